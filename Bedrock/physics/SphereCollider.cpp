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
