#include "physics/CapsuleCollider.h"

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

Component* CapsuleCollider::GetClass()
{
    return new CapsuleCollider();
}

Component* CapsuleCollider::Clone()
{
    return new CapsuleCollider(*this);
}

CapsuleCollider::~CapsuleCollider() = default;
