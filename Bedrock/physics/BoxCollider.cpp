/*
 * Registers the box collider's settings by name and rebuilds its oriented box from the owner's
 * Transform. Init hands the collider to physics. Each Update then recomputes axes, centre, half
 * extents and scaled axes in that order, since each step reads the ones before it, and finally
 * copies the box into the Transform.
 */
#include "physics/BoxCollider.h"

#include "runtime/Transform.h"

using MathLib::ZVector3;

BoxCollider::BoxCollider()
{
    colliderType = 0;
    m_box.e = MathLib::ZVector3(0.5f, 0.5f, 0.5f);
    AddVariable("enabled", &enabled);
    AddVariable("isTrigger", &isTrigger);
    AddVariable("toDraw", &toDraw);
    AddVariable("OnlyPlayer", &OnlyPlayer);
    AddVariable("offsetC", &offsetC);
    AddVariable("m_box.c", &m_box.c);
    AddVariable("m_box.e", &m_box.e);
    AddVariable("m_box.u[0]", &m_box.u[0]);
    AddVariable("m_box.u[1]", &m_box.u[1]);
    AddVariable("m_box.u[2]", &m_box.u[2]);
    AddVariable("m_box.m_halfExtents", &m_box.m_halfExtents);
    AddVariable("mApplyToParent", &mApplyToParent);
    AddVariable("m_box.e_scale", &m_box.e_scale);
}

BoxCollider::BoxCollider(const ZVector3& cornerA, const ZVector3& cornerB)
    : m_box(Aabb{ cornerA, cornerB })
{
}

Component* BoxCollider::GetClass()
{
    return new BoxCollider();
}

Component* BoxCollider::Clone()
{
    return new BoxCollider(*this);
}

void BoxCollider::Init()
{
    AddToPhysics();
}

BoxCollider::~BoxCollider() = default;

void BoxCollider::Update()
{
    transform = OwnerTransform();
    if (transform == nullptr)
    {
        return;
    }
    worldMatrix = transform->ApplyTRS();
    for (unsigned i = 0; i < 3; ++i)
    {
        // A zero row stays as it is: the division leaves it unchanged.
        const ZVector3 row = worldMatrix.Basis3(i);
        // Normalised so that scale enters through e alone; offsetC below then counts plain units
        // along each axis.
        m_box.u[i] = row / row.Length();
    }
    m_box.c = transform->m_world_pos + m_box.u[0] * offsetC.x + m_box.u[1] * offsetC.y + m_box.u[2] * offsetC.z;
    // A scale of 4 with an e_scale of 1 gives a half extent of 2.
    m_box.e = transform->m_scale * 0.5f * m_box.e_scale;
    for (int i = 0; i < 3; ++i)
    {
        m_box.scaledAxes[i] = m_box.u[i] * m_box.e[i];
    }
    // Copied last, so the Transform gets the scaled axes of this same refresh.
    transform->m_box = m_box;
}
