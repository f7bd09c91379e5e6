#pragma once

#include "physics/Collider.h"
#include "physics/Shapes.h"

// A box collider. Of its box only e_scale, m_halfExtents and offsetC are
// settings: every physics refresh rebuilds the rest from the owner.
class BoxCollider : public Collider
{
public:
    BoxCollider();
    // The box between two corners; of no kind and without variables.
    BoxCollider(const MathLib::ZVector3& cornerA, const MathLib::ZVector3& cornerB);
    BoxCollider(const BoxCollider& other) = default;

    Component* GetClass() override;
    Component* Clone() override;
    // Joins physics.
    void       Init() override;
               ~BoxCollider() override;
    // The owner's unit cube, scaled by the object and by e_scale, turned
    // with it and moved by offsetC along its axes (not scaled); copied into
    // the Transform's box.
    void       Update() override;

    OBB        m_box;
};
