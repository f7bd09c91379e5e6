#pragma once

#include "runtime/Component.h"

#include "math/Vector3.h"
#include "physics/OwnerComponents.h"

class Transform;

// Makes its object move under physics: mass, velocity and acceleration, the
// forces and torques behaviours push, gravity, damping and axis freezing.
// Physics finds it through the live component store; it joins no list.
class Rigidbody : public Component
{
public:
    Rigidbody();
    // Copies every member, the run-time ones included.
    Rigidbody(const Rigidbody& other) = default;

    Component*        GetClass() override;
    Component*        Clone() override;
    void              AddToImGUIPlusPlus() override;
                      ~Rigidbody() override;

    // Pushed between two steps, each acts in the next one.
    void              AddForce(const MathLib::ZVector3& f);
    void              AddAcceleration(const MathLib::ZVector3& a);
    void              AddVelocity(const MathLib::ZVector3& v);
    // Also adds the torque of f about the owner's position; only the force
    // when the owner has no Transform.
    void              AddForceAtPoint(const MathLib::ZVector3& f, const MathLib::ZVector3& point);

    // One explicit Euler step of dt: forces into accelerations, gravity,
    // damping, axis freezing, velocity, then position and rotation with the
    // new velocity. The speed cap holds only while the body is not in
    // contact this step.
    void              Integrate(Transform& ownerTransform, float dt, bool inContact);
    // The owner's Transform, looked up again only after a store change.
    Transform*        OwnerTransform();

    MathLib::ZVector3 torque;
    // Percentages removed per step.
    float             linearDamping = 0.0f;
    float             slowDown = 0.0f;
    float             angularDamping = 0.0f;
    float             angularSlowDown = 0.0f;
    float             mass = 1.0f;
    // Saved in files; nothing reads them.
    float             inverseMass = 0.0f;
    float             gravityScale = -3.0f;
    bool              useGravity = false;
    // Degrees per second, and per second squared.
    MathLib::ZVector3 angularVelocity;
    MathLib::ZVector3 angularAcceleration;
    float             restitution = 0.0f;
    int               bodyType = 0;
    MathLib::ZVector3 velocity;
    MathLib::ZVector3 force;
    // Non-zero components freeze their axis.
    MathLib::ZVector3 freezePos;
    MathLib::ZVector3 freezeRot;
    bool              haveElasticCollision = true;
    bool              clampSpeed = false;
    float             maxSpeed = 0.0f;

    MathLib::ZVector3 acceleration;
    MathLib::ZVector3 savedPosition;
    MathLib::ZVector3 savedRotation;
    // Seconds left of the pause after an inelastic contact.
    float             contactCooldown = -1.0f;
    bool              collided = false;

private:
    OwnerComponents   ownerComponents;
};
