#pragma once

#include "physics/Collider.h"
#include "physics/Shapes.h"

// A box collider. Of its box only e_scale, m_halfExtents and offsetC are
// settings: every physics refresh rebuilds the rest from the owner.
class BoxCollider : public Collider
{
public:
    BoxCollider();
    BoxCollider(const BoxCollider& other) = default;

    Component* GetClass() override;
    Component* Clone() override;
    // Joins physics.
    void       Init() override;
               ~BoxCollider() override;

    OBB        m_box;
};
