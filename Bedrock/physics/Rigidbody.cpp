#include "physics/Rigidbody.h"

#include "runtime/GameObject.h"
#include "runtime/Transform.h"

using MathLib::ZVector3;

Rigidbody::Rigidbody()
{
    AddVariable("torque", &torque);
    AddVariable("linearDamping", &linearDamping);
    AddVariable("slowDown", &slowDown);
    AddVariable("angularDamping", &angularDamping);
    AddVariable("angularSlowDown", &angularSlowDown);
    AddVariable("mass", &mass);
    AddVariable("inverseMass", &inverseMass);
    AddVariable("gravityScale", &gravityScale);
    AddVariable("useGravity", &useGravity);
    AddVariable("angularVelocity", &angularVelocity);
    AddVariable("angularAcceleration", &angularAcceleration);
    AddVariable("restitution", &restitution);
    AddVariable("bodyType", &bodyType);
    AddVariable("velocity", &velocity);
    AddVariable("force", &force);
    AddVariable("freezePos", &freezePos);
    AddVariable("freezeRot", &freezeRot);
    AddVariable("haveElasticCollision", &haveElasticCollision);
    AddVariable("clampSpeed", &clampSpeed);
    AddVariable("maxSpeed", &maxSpeed);
}

Component* Rigidbody::GetClass()
{
    return new Rigidbody();
}

Component* Rigidbody::Clone()
{
    return new Rigidbody(*this);
}

void Rigidbody::AddToImGUIPlusPlus()
{
}

Rigidbody::~Rigidbody() = default;

void Rigidbody::AddForce(const ZVector3& f)
{
    force += f;
}

void Rigidbody::AddAcceleration(const ZVector3& a)
{
    acceleration += a;
}

void Rigidbody::AddVelocity(const ZVector3& v)
{
    velocity += v;
}

void Rigidbody::AddForceAtPoint(const ZVector3& f, const ZVector3& point)
{
    force += f;
    Transform* const transform = owner != nullptr ? owner->GetComponent<Transform>() : nullptr;
    if (transform != nullptr)
    {
        torque += (point - transform->m_position).Cross(f);
    }
}
