#pragma once

#include "ai/LeafNode.h"

#include "math/Vector3.h"
#include "physics/OwnerComponents.h"

#include <string>

// Seek and arrive: turns "moveTarget" into the velocity of the owner's
// Rigidbody, written directly once a tick without a time step, plus the
// steering vectors other leaves publish, and faces the motion. Success
// within stopRadius of the target.
class L_Steering : public LeafNode
{
public:
    explicit L_Steering(BehaviourTree* owner);

    NodeStatus        Update() override;

    // Starting values of the keys of the same names; the keys rule after.
    MathLib::ZVector3 moveTarget;
    float             maxSteeringForce = 0.8f;
    float             maxSpeed = 20.0f;
    float             stopRadius = 0.5f;

protected:
    L_Steering(BehaviourTree* owner, int nodeType);

    BlackboardSlot<float>             speedKey{ BlackboardKey::maxSpeed };
    BlackboardSlot<float>             forceKey{ BlackboardKey::maxSteeringForce };

private:
    BlackboardSlot<MathLib::ZVector3> moveTargetKey{ BlackboardKey::moveTarget };
    BlackboardSlot<bool>              withArrivalKey{ BlackboardKey::withArrival };
    BlackboardSlot<float>             arrivalRadKey{ BlackboardKey::arrivalRad };
    BlackboardSlot<MathLib::ZVector3> steeringKeys[5] = {
        BlackboardSlot<MathLib::ZVector3>(BlackboardKey::steeringVectors[0]),
        BlackboardSlot<MathLib::ZVector3>(BlackboardKey::steeringVectors[1]),
        BlackboardSlot<MathLib::ZVector3>(BlackboardKey::steeringVectors[2]),
        BlackboardSlot<MathLib::ZVector3>(BlackboardKey::steeringVectors[3]),
        BlackboardSlot<MathLib::ZVector3>(BlackboardKey::steeringVectors[4]),
    };
};

// Steering whose speed limit follows the distance to a target: farSpeed at
// farDistance and beyond, nearSpeed within nearDistance, a blend between.
// Its ship's engine is the looped "AI_MovementLoop_Long", one channel for all
// ships, louder as the target comes near; it stops once the last leaf that
// asked for it is gone.
class L_DistBasedSteering : public L_Steering
{
public:
    explicit L_DistBasedSteering(BehaviourTree* owner);
    ~L_DistBasedSteering() override;

    void            OnInitialise() override;
    NodeStatus      Update() override;

    bool            useExternal = false;
    std::string     targetTag = "Player";
    float           farDistance = 70.0f;
    // The far speed rises to the target's own speed when that is higher.
    bool            matchTargetSpeed = true;
    float           farSpeed = 70.0f;
    float           nearDistance = 40.0f;
    float           nearSpeed = 10.0f;

private:
    // The speed limit and the engine's volume from the target's distance.
    void            FollowTarget();
    void            HoldEngineLoop();

    bool            holdsEngineLoop = false;
    OwnerComponents targetParts;
};
