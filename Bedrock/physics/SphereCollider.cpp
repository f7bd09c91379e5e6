/*
 * Binds a sphere's fields to variable names and keeps its world centre in step with the owner. The
 * default constructor registers the variables, Init takes the Transform and joins physics, and
 * Update rebuilds the centre from that Transform and writes the sphere's box back into it.
 */
#include "physics/SphereCollider.h"

#include "runtime/GameObject.h"
#include "runtime/Transform.h"

SphereCollider::SphereCollider()
{
    colliderType = 1;
    AddVariable("enabled", &enabled);
    AddVariable("isTrigger", &isTrigger);
    AddVariable("toDraw", &toDraw);
    AddVariable("OnlyPlayer", &OnlyPlayer);
    AddVariable("m_sphere.mCenter", &m_sphere.mCenter);
    AddVariable("m_sphere.mRadius", &m_sphere.mRadius);
    AddVariable("offsetC", &offsetC);
    AddVariable("radius", &radius);
    AddVariable("mApplyToParent", &mApplyToParent);
}

SphereCollider::SphereCollider(const MathLib::ZVector3& centre, float sphereRadius)
    : radius(1.0f)
    , m_sphere{ centre, sphereRadius }
{
}

Component* SphereCollider::GetClass()
{
    return new SphereCollider();
}

Component* SphereCollider::Clone()
{
    return new SphereCollider(*this);
}

void SphereCollider::Init()
{
    if (owner != nullptr)
    {
        transform = owner->GetComponent<Transform>();
    }
    colliderType = 1;
    AddToPhysics();
}

SphereCollider::~SphereCollider() = default;

void SphereCollider::Update()
{
    if (owner != nullptr)
    {
        transform = OwnerTransform();
    }
    if (transform == nullptr)
    {
        return;
    }
    worldMatrix = transform->ApplyTRS();
    // The offset runs along the axes of the matrix just built: with an unparented, unturned owner
    // scaled by 2, offsetC (0.5, 0, 0) moves the centre 1 unit along x.
    m_sphere.mCenter = transform->m_world_pos + worldMatrix.Basis3(0) * offsetC.x +
                       worldMatrix.Basis3(1) * offsetC.y + worldMatrix.Basis3(2) * offsetC.z;
    transform->m_box = OBB(m_sphere.mCenter, MathLib::ZVector3(m_sphere.mRadius));
}
