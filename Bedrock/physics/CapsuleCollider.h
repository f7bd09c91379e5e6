#pragma once

#include "physics/Collider.h"
#include "physics/Shapes.h"

// A capsule collider. Physics never tests capsules; they are drawn only.
class CapsuleCollider : public Collider
{
public:
    CapsuleCollider();
    CapsuleCollider(const CapsuleCollider& other) = default;

    Component* GetClass() override;
    Component* Clone() override;
               ~CapsuleCollider() override;

    Capsule    c;
    bool       presized = false;
    int        axis = 0;
};
