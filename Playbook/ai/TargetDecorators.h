#pragma once

#include "ai/DecoratorNode.h"

#include "math/Vector3.h"

#include <string>
#include <vector>

class GameObject;

// Finds a target object and writes it into the blackboard's four target keys
// ("targetID", "targetName", "targetTag", "targetPos") for the length of its
// child's run; when the run ends the keys get back what they held when its
// last tick began.
class D_SetTarget : public DecoratorNode
{
public:
    static constexpr int cByID = 0;
    static constexpr int cByName = 1;
    static constexpr int cByTag = 2;
    static constexpr int cFixedPosition = 3;

    explicit D_SetTarget(BehaviourTree* owner);

    NodeStatus        Update() override;
    void              OnTerminate() override;

    // Write to the owner tree's External Blackboard instead of its own one.
    bool              useExternal = false;
    int               targetMode = cByTag;
    int               searchID = -1;
    std::string       searchName = "Fighter";
    std::string       searchTag = "Player";
    MathLib::ZVector3 fixedPos;
    int               savedID = -1;
    std::string       savedName = "Fighter";
    std::string       savedTag = "Player";
    MathLib::ZVector3 savedPos;

protected:
    D_SetTarget(BehaviourTree* owner, int nodeType);

private:
    // Null when the keys cannot be reached; a missing External Blackboard is
    // reported once per node.
    Blackboard*       TargetBlackboard();
    GameObject*       FindTarget() const;
    void              SaveTargetKeys(const Blackboard& blackboard);

    bool              missingExternalReported = false;
};

// Picks the nearest object carrying one of searchTags, then acts as
// D_SetTarget on it with its targetMode.
class D_FindClosestTarget : public D_SetTarget
{
public:
    explicit D_FindClosestTarget(BehaviourTree* owner);

    NodeStatus               Update() override;

    std::vector<std::string> searchTags;

private:
    GameObject*              FindClosest() const;
};
