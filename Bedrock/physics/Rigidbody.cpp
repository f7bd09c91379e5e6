/*
 * Moves one object through a physics step, from the pushes gathered since the last one to a new
 * position and rotation. The Add methods only accumulate into members, so their order between two
 * steps makes no difference beyond rounding. Integrate then uses up force and torque, while
 * acceleration and velocity carry over into the next step. It writes straight into the Transform
 * it is given.
 */
#include "physics/Rigidbody.h"

#include "runtime/ComponentOf.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"

using MathLib::ZVector3;

namespace
{

const float cInelasticCooldown = 0.03f;
const float cFullTurn = 360.0f;

bool AnyNonZero(const ZVector3& flags)
{
    return flags.x != 0.0f || flags.y != 0.0f || flags.z != 0.0f;
}

// Percent per step.
float Remaining(float percent)
{
    // 25 percent gives a factor of 0.75, 0 leaves the value as it is and 100 clears it. The factor
    // does not depend on dt.
    return 1.0f - percent / 100.0f;
}

// One turn off above 360, then one turn on below 0: a step that turns more
// than a full turn stays out of range.
float WrapDegrees(float degrees)
{
    // 370 becomes 10 and -10 becomes 350, exactly 360 stays 360, and 800 only comes down to 440.
    if (degrees > cFullTurn)
    {
        degrees -= cFullTurn;
    }
    if (degrees < 0.0f)
    {
        degrees += cFullTurn;
    }
    return degrees;
}

} // namespace

Rigidbody::Rigidbody()
{
    // Registers members by name and address. Acceleration, the saved position and rotation, the
    // cooldown and the collided flag get no name.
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
    Transform* const transform = ComponentOf<Transform>(owner);
    if (transform != nullptr)
    {
        // The lever arm crossed with the force: an arm of (1, 0, 0) and a force of (0, 2, 0) add
        // (0, 0, 2).
        torque += (point - transform->m_position).Cross(f);
    }
}

Transform* Rigidbody::OwnerTransform()
{
    return ownerComponents.GetTransform(owner);
}

// A zero mass adds force and torque undivided: the division leaves them so.
void Rigidbody::Integrate(Transform& ownerTransform, float dt, bool inContact)
{
    acceleration += force / mass;
    angularAcceleration += torque / mass;
    // Emptied once they are in the accelerations, or the same push would be added again in every
    // later step.
    force = ZVector3();
    torque = ZVector3();

    // Taking the flag back lets one contact start one cooldown; a contact in a later step sets it
    // again and restarts the time at 0.03.
    if (collided && !AnyNonZero(freezePos) && !haveElasticCollision)
    {
        contactCooldown = cInelasticCooldown;
        collided = false;
    }
    if (contactCooldown > 0.0f)
    {
        contactCooldown -= dt;
    }
    if (useGravity)
    {
        acceleration.y += gravityScale * dt;
    }

    if (AnyNonZero(freezePos))
    {
        savedPosition = ownerTransform.m_position;
    }
    if (AnyNonZero(freezeRot))
    {
        savedRotation = ownerTransform.m_rotationAxis;
    }
    acceleration *= Remaining(linearDamping);
    velocity *= Remaining(slowDown);
    angularAcceleration *= Remaining(angularDamping);
    angularVelocity *= Remaining(angularSlowDown);
    for (unsigned axis = 0; axis < 3; ++axis)
    {
        if (freezePos[axis] != 0.0f)
        {
            ownerTransform.m_position[axis] = savedPosition[axis];
            velocity[axis] = 0.0f;
        }
        if (freezeRot[axis] != 0.0f)
        {
            ownerTransform.m_rotationAxis[axis] = savedRotation[axis];
            angularVelocity[axis] = 0.0f;
        }
    }

    // With velocity 1, acceleration 10 and dt 0.02 the velocity becomes 1.2, and the position
    // below moves by 0.024.
    velocity += acceleration * dt;
    // Squares are compared to spare a root. With maxSpeed 5, (6, 0, 8) has a squared length of 100
    // against 25 and becomes (3, 0, 4): the direction stays, only the length is cut.
    if (clampSpeed && !inContact && velocity.LengthSq() > maxSpeed * maxSpeed)
    {
        velocity = velocity.Normalized() * maxSpeed;
    }
    // Only the first flag stops the motion; the others act through the
    // freezing above.
    if (freezePos.x == 0.0f)
    {
        ownerTransform.m_position += velocity * dt;
    }

    angularVelocity += angularAcceleration * dt;
    ownerTransform.m_rotationAxis += angularVelocity * dt;
    for (unsigned axis = 0; axis < 3; ++axis)
    {
        ownerTransform.m_rotationAxis[axis] = WrapDegrees(ownerTransform.m_rotationAxis[axis]);
    }
}
