#include "physics/BoxCollider.h"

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
