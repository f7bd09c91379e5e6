#pragma once

#include "ai/LeafNode.h"

#include "math/Vector3.h"
#include "physics/OwnerComponents.h"

#include <limits>
#include <string>
#include <vector>

// Pushes the ship sideways, across its line of flight, away from the nearest
// obstacle its probe touched in the last physics step: the child probeName,
// whose collider stretches forward with the ship's speed. The push goes to
// "obsAvoidanceVec", which steering adds in the same tick; (0, 0, 0) when
// nothing is touched, or the obstacle lies dead ahead.
class L_ObsAvoidance : public LeafNode
{
public:
    explicit L_ObsAvoidance(BehaviourTree* owner);

    void                     OnInitialise() override;
    NodeStatus               Update() override;

    std::string              probeName = "ObsCol";
    std::vector<std::string> obstacleTags = { "Player", "Terrain", "Enemy" };
    // Depth scale of the probe at a standstill and at full speed.
    float                    minProbeLength = 1.0f;
    float                    maxProbeLength = 3.0f;
    float                    avoidanceStrength = 0.8f;
    float                    closestDistanceSq = std::numeric_limits<float>::infinity();
    MathLib::ZVector3        obsAvoidanceVec;

private:
    // The probe grows forward from a fixed rear end.
    void                     StretchProbe(GameObject* probe);
    // Whether an obstacle was touched; its world position into nearest.
    bool                     FindNearest(const GameObject* ship, const GameObject* probe,
                                         const MathLib::ZVector3& from, MathLib::ZVector3& nearest);
    bool                     IsObstacle(const GameObject* object) const;
    // The child named probeName, looked up again after the stores changed or
    // once it is no longer the ship's child of that name.
    GameObject*              FindProbe(GameObject* ship);

    GameObject*                       probe = nullptr;
    unsigned long long                probeGeneration = 0;
    OwnerComponents                   probeParts;
    BlackboardSlot<MathLib::ZVector3> pushKey{ BlackboardKey::obsAvoidanceVec };
    BlackboardSlot<float>             speedKey{ BlackboardKey::maxSpeed };
};
