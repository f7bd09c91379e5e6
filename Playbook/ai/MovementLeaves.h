#pragma once

#include "ai/LeafNode.h"

#include "math/Vector3.h"
#include "physics/OwnerComponents.h"

#include <string>
#include <vector>

// The leaves that choose where a ship steers for. They never touch its
// Rigidbody: they write "moveTarget" and, except L_Disengage, how to arrive
// ("withArrival", "arrivalRad"), which a steering leaf reads. Those that
// write the arrival keys reset them when they stop (false and 0), so a
// steering leaf that runs on goes at full speed. Without their target they
// run on and write nothing.

// The keys a mover writes: where to go and how to arrive there.
class MoveKeys
{
public:
    void                              Announce(Blackboard* blackboard, const MathLib::ZVector3& target,
                                               bool withArrival, float arrivalRad);
    void                              Retarget(Blackboard* blackboard, const MathLib::ZVector3& target);
    // No arrival: false and 0.
    void                              Reset(Blackboard* blackboard);

private:
    BlackboardSlot<MathLib::ZVector3> moveTarget{ BlackboardKey::moveTarget };
    BlackboardSlot<bool>              withArrival{ BlackboardKey::withArrival };
    BlackboardSlot<float>             arrivalRad{ BlackboardKey::arrivalRad };
};

// Goes to the target object, optionally to where it will be by the time the
// ship gets there at full speed.
class L_Chase : public LeafNode
{
public:
    explicit L_Chase(BehaviourTree* owner);

    void            OnInitialise() override;
    NodeStatus      Update() override;
    void            OnTerminate() override;

    bool            useExternal = false;
    std::string     targetTag = "Player";
    bool            withArrival = false;
    float           arrivalRad = 20.0f;
    bool            predictTarget = false;

private:
    OwnerComponents       targetParts;
    MoveKeys              keys;
    BlackboardSlot<float> speedKey{ BlackboardKey::maxSpeed };
};

// Goes to a point fleeDistance away from the target, on the ship's side.
class L_Flee : public LeafNode
{
public:
    explicit L_Flee(BehaviourTree* owner);

    void            OnInitialise() override;
    NodeStatus      Update() override;
    void            OnTerminate() override;

    bool            useExternal = false;
    std::string     targetTag = "Player";
    float           fleeDistance = 100.0f;
    bool            withArrival = true;
    float           arrivalRad = 20.0f;
    // Flee from where the target will be, judged at a fixed speed of 20.
    bool            predictTarget = false;

private:
    OwnerComponents targetParts;
    MoveKeys        keys;
};

// Visits patrolPoints in order; succeeds after the last unless it loops.
// currentPoint survives stops and aborts. Without points it succeeds.
class L_Patrol : public LeafNode
{
public:
    explicit L_Patrol(BehaviourTree* owner);

    void                           OnInitialise() override;
    NodeStatus                     Update() override;
    void                           OnTerminate() override;

    std::vector<MathLib::ZVector3> patrolPoints;
    int                            currentPoint = 0;
    bool                           loop = false;
    float                          reachRadius = 0.5f;
    bool                           withArrival = false;
    float                          arrivalRad = 20.0f;

protected:
    L_Patrol(BehaviourTree* owner, int nodeType);

    // The current point and how to arrive there, into the keys.
    void                           AnnounceCurrentPoint();

private:
    MoveKeys                       keys;
};

// Each start adds a random point frontDistance from the target, on a cone of
// frontConeAngle degrees around its Z axis, and patrols the points. The list
// is never cleared and currentPoint is not moved, so it announces the point
// at currentPoint, the oldest at 0.
class L_MoveToObjFront : public L_Patrol
{
public:
    explicit L_MoveToObjFront(BehaviourTree* owner);

    void              OnInitialise() override;
    NodeStatus        Update() override;

    bool              useExternal = false;
    std::string       targetTag = "Player";
    float             frontDistance = 50.0f;
    float             frontConeAngle = 45.0f;
    MathLib::ZVector3 frontPoint;

private:
    // False without the target; the point is then chosen once it is there.
    bool              ChooseFrontPoint();

    bool              frontChosen = false;
    OwnerComponents   targetParts;
};

// Breaks away to a random point: tilted fleeAngle degrees (give or take
// fleeAngleJitter) off the ship's heading, "disengageFleeDistance" (give or
// take fleeDistanceJitter) away, drawn at each start. Succeeds there.
class L_Disengage : public LeafNode
{
public:
    explicit L_Disengage(BehaviourTree* owner);

    void              OnInitialise() override;
    NodeStatus        Update() override;

    float             fleeAngle = 70.0f;
    int               fleeAngleJitter = 20;
    float             disengageFleeDistance = 30.0f;
    int               fleeDistanceJitter = 5;
    float             reachRadius = 1.0f;
    float             chosenAngle = 0.0f;
    float             chosenDistance = 0.0f;
    MathLib::ZVector3 fleePoint;

private:
    bool                              pointChosen = false;
    BlackboardSlot<MathLib::ZVector3> moveTargetKey{ BlackboardKey::moveTarget };
    BlackboardSlot<float>             fleeDistanceKey{ BlackboardKey::disengageFleeDistance };
};
