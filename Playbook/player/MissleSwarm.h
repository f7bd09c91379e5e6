#pragma once

#include "infrastructure/Missing.h"
#include "math/Vector3.h"
#include "runtime/Monobehaviour.h"

class Rigidbody;
class Transform;

// A player's homing missile: it faces its target every frame and flies at
// "speed" along its facing, explodes within 1.5 of the target (damaging it)
// or when "lifetime" runs out. A target being destroyed sends it towards a
// point far ahead of the ship; once the target is gone it coasts. Without a
// target it flies straight on.
class MissleSwarm : public Monobehaviour
{
public:
    MissleSwarm();
    // The copy's variables are its own; it refers to the same Transform and
    // body.
    MissleSwarm(const MissleSwarm& other);

    Component*        GetClass() override;
    Component*        Clone() override;
                      ~MissleSwarm() override;

    void              Start() override;
    void              Update() override;

    void              Explode();

    MathLib::ZVector3 dir;
    float             trackingStr = 0.0f;
    float             speed = 0.0f;
    float             lifetime = 0.0f;
    float             timer = 0.0f;
    // -1: no target, until a barrel hands one over.
    int               targetID = -1;
    MathLib::ZVector3 aimPoint;
    float             age = 0.0f;
    float             steerDelay = 0.2f;
    float             damage = 0.0f;
    Transform*        ownTransform = nullptr;
    // Cached with it: every frame writes its velocity.
    Rigidbody*        ownBody = nullptr;

private:
    void              Reflect();
    // The velocity along the facing: "speed" scaled by the frame time.
    void              FlyAlongFacing(float dt);
    void              SteerToAimPoint(float dt);
    const Transform*  TargetTransform(GameObject& target);

    MissingReports    missing;
    // The target's Transform as last found, and what it was found for.
    GameObject*       cachedTarget = nullptr;
    int               cachedTransformID = -1;
    const Transform*  cachedTransform = nullptr;
};
