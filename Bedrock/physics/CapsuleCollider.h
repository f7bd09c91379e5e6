#pragma once

#include "physics/Collider.h"
#include "physics/Shapes.h"

// A capsule collider. Physics never tests capsules; they are drawn only.
class CapsuleCollider : public Collider
{
public:
    CapsuleCollider();
    // Keeps this capsule: Initialize leaves it alone. Of no kind and without
    // variables.
    CapsuleCollider(const MathLib::ZVector3& capsuleStart, const MathLib::ZVector3& capsuleEnd, float capsuleRadius);
    CapsuleCollider(const CapsuleCollider& other) = default;

    Component* GetClass() override;
    Component* Clone() override;
               ~CapsuleCollider() override;

    // Fits the capsule to the owner: along its longest scaled axis, with the
    // root of the squares of the other two as its radius.
    void       Initialize();

    Capsule    c;
    bool       presized = false;
    int        axis = 0;
};
