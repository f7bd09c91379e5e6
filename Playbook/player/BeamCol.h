#pragma once

#include "runtime/GameObjectHolder.h"
#include "runtime/Monobehaviour.h"

class Collision;
class Transform;

// On the charge beam's body: the "Boss"-tagged object its collider touched,
// so the shot keeps damaging a boss that lies outside its screen band. Kept
// for the life of the body; reads empty once the boss is destroyed.
class BeamCol : public Monobehaviour
{
public:
    BeamCol() = default;
    BeamCol(const BeamCol& other) = default;

    Component*       GetClass() override;
    Component*       Clone() override;
                     ~BeamCol() override;

    void             OnCollisionEnter(Collision collision) override;

    GameObjectHolder hitBoss;
    Transform*       bossTransform = nullptr;

private:
    bool             Remember(Transform* side);
};
