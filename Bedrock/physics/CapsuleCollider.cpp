/*
 * Sets up capsule colliders and fits their capsule to the owner. Initialize measures the three
 * matrix rows with the object's scale, picks one as the axis and derives the radius from the other
 * two. It then places the two ends around the object's position. A capsule built from explicit
 * ends is marked presized and keeps its shape.
 */
#include "physics/CapsuleCollider.h"

#include "runtime/Transform.h"

#include <cmath>

using MathLib::ZVector3;

CapsuleCollider::CapsuleCollider()
{
    colliderType = 3;
    c.start = MathLib::ZVector3(0.0f, 1.0f, 0.0f);
    c.r = 0.5f;
    AddVariable("enabled", &enabled);
    AddVariable("isTrigger", &isTrigger);
    AddVariable("toDraw", &toDraw);
    AddVariable("OnlyPlayer", &OnlyPlayer);
    AddVariable("offsetC", &offsetC);
    AddVariable("c.start", &c.start);
    AddVariable("c.end", &c.end);
    AddVariable("c.r", &c.r);
}

CapsuleCollider::CapsuleCollider(const ZVector3& capsuleStart, const ZVector3& capsuleEnd, float capsuleRadius)
    : c{ capsuleStart, capsuleEnd, capsuleRadius }
    , presized(true)
{
}

Component* CapsuleCollider::GetClass()
{
    return new CapsuleCollider();
}

Component* CapsuleCollider::Clone()
{
    return new CapsuleCollider(*this);
}

CapsuleCollider::~CapsuleCollider() = default;

void CapsuleCollider::Initialize()
{
    if (owner == nullptr)
    {
        return;
    }
    // Looked up before the presized test, so such a capsule still gets its transform pointer.
    transform = OwnerTransform();
    if (presized || transform == nullptr)
    {
        return;
    }
    worldMatrix = transform->m_modelMatrix;
    float lengths[3];
    for (unsigned i = 0; i < 3; ++i)
    {
        lengths[i] = worldMatrix.Basis3(i).Length() * transform->m_scale[i];
    }
    axis = lengths[0] > lengths[1] ? 0 : (lengths[1] > lengths[2] ? 1 : 2);
    const float across = lengths[(axis + 1) % 3];
    const float other = lengths[(axis + 2) % 3];
    // Lengths of 3 and 4 across the axis give a radius of 5.
    c.r = std::sqrt(across * across + other * other);
    const ZVector3 row = worldMatrix.Basis3(static_cast<unsigned>(axis));
    // The radius comes off because the round caps add it again: scale 6 and radius 2 leave 4 times
    // the row each way.
    const float half = transform->m_scale[static_cast<unsigned>(axis)] - c.r;
    c.start = transform->m_position - row * half;
    c.end = transform->m_position + row * half;
}
