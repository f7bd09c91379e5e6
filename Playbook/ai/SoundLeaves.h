#pragma once

#include "ai/LeafNode.h"

#include "physics/OwnerComponents.h"

#include <string>

// A cue that repeats faster as the target comes closer: nearInterval within
// innerDistance, farInterval from midDistance to outerDistance, a blend
// between; at or beyond outerDistance the interval stays as it was. The
// first tick of a run plays at once. Silent without its target.
class L_DistBasedSound : public LeafNode
{
public:
    explicit L_DistBasedSound(BehaviourTree* owner);

    void            OnInitialise() override;
    NodeStatus      Update() override;

    bool            useExternal = false;
    std::string     targetTag = "Player";
    std::string     soundName = "AI_MovementLoop_Short";
    float           nearInterval = 0.1f;
    float           farInterval = 2.0f;
    float           innerDistance = 3.0f;
    float           midDistance = 60.0f;
    float           outerDistance = 70.0f;
    float           volume = 0.2f;
    // 0 until a target comes within outerDistance.
    float           interval = 0.0f;
    float           countdown = 0.0f;

private:
    void            FollowDistance(float distanceSq);

    OwnerComponents targetParts;
};
