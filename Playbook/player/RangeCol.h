#pragma once

#include "runtime/GameObjectHolder.h"
#include "runtime/Monobehaviour.h"

class Transform;

// The range trigger of a micro-missile, its first child: it takes the first
// "Enemy", "Boss" or "ClawHP" that touches it and keeps it for good.
class RangeCol : public Monobehaviour
{
public:
    RangeCol() = default;
    RangeCol(const RangeCol& other) = default;

    Component*       GetClass() override;
    Component*       Clone() override;
                     ~RangeCol() override;

    void             OnCollisionEnter(Collision collision) override;

    // Whether a target was given, alive or gone since; target itself is
    // never followed, the handle is.
    bool             TargetGiven() const;
    // The target's Transform while it lives; null otherwise.
    Transform*       TargetTransform() const;

    bool             latched = false;
    GameObjectHolder targetHandle;
    GameObject*      target = nullptr;
    Transform*       targetTransform = nullptr;
    bool             targetIsBoss = false;
};
