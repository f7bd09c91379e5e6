#pragma once

#include "ai/Blackboard.h"

#include "math/Vector2.h"

#include <string>

class BehaviourTree;

// A node's last status, a plain int the tree editor reads as stored.
using NodeStatus = int;

// The kind numbers by which the tree editor names a node (NodeKindName).
namespace NodeKind
{
enum : int
{
    C_ActiveSelector, C_ActiveSequencer, C_Parallel, C_Selector, C_Sequencer,
    D_Delay, D_FindClosestTarget, D_Repeat, D_SetTarget, D_Timer,
    L_Alignment, L_Chase, L_CheckDeath, L_Cohesion, L_Disengage, L_DistBasedSound, L_DistBasedSteering,
    L_Explode, L_FighterMissiles, L_FireWingProj, L_Flee, L_HealthShieldDetection, L_LaserProj,
    L_MoveToObjFront, L_ObsAvoidance, L_Patrol, L_ProximityDetection, L_Seperation, L_Steering,
    Count
};
}

// The class name of a kind number; "" outside the table.
const char* NodeKindName(int nodeType);

// Raised whenever any node gains or loses a child: what a tree gathered
// about its nodes stays valid while it holds.
unsigned long long TreeShapeGeneration();
void               NoteTreeShapeChange();

// Every node of a behaviour tree. A parent runs a child with Tick; a node that
// finished (or never ran) is initialised again the next time it is ticked.
class BTBaseNode
{
public:
    static constexpr NodeStatus NOT_RUN = 0;
    static constexpr NodeStatus RUNNING = 1;
    static constexpr NodeStatus SUCCESS = 2;
    static constexpr NodeStatus FAILURE = 3;

    static constexpr int        cComposite = 0;
    static constexpr int        cDecorator = 1;
    static constexpr int        cLeaf = 2;

    BTBaseNode(BehaviourTree* owner, int category, int nodeType);
    BTBaseNode(const BTBaseNode&) = delete;
    BTBaseNode& operator=(const BTBaseNode&) = delete;

    virtual            ~BTBaseNode();
    virtual void       OnInitialise();
    virtual NodeStatus Update() = 0;
    virtual void       OnTerminate();
    // Asked by a parent to stop a running node; false when it refuses.
    virtual bool       Abort();

    // OnInitialise unless running, Update into status, OnTerminate unless
    // still running; the result is the new status.
    NodeStatus         Tick();
    // Publishes key with *value into the owner tree's own blackboard, unless
    // the key is there already; nothing without an owner.
    template<typename T>
    void               AddBlackboardKey(const std::string& key, T* value);
    // The owner tree's own blackboard and its External Blackboard; null when
    // the node has no owner or the tree no External Blackboard.
    Blackboard*        OwnBlackboard() const;
    Blackboard*        ExternalBlackboard() const;

    // Whether node is subtree itself or lies below it.
    static bool        InSubtree(const BTBaseNode* subtree, const BTBaseNode* node);
    // Whether linking node below this one would make a cycle (node is this
    // one or holds it); says so when it would.
    bool               LinkWouldCycle(const BTBaseNode* node) const;

    std::string        name;
    int                nodeType = 0;
    int                category = 0;
    NodeStatus         status = NOT_RUN;
    BehaviourTree*     owner = nullptr;
    bool               notAbortable = false;
    // Canvas units of the tree editor, before zoom.
    MathLib::ZVector2  editorPos;
    bool               editorExpanded = true;
};

template<typename T>
void BTBaseNode::AddBlackboardKey(const std::string& key, T* value)
{
    Blackboard* const blackboard = OwnBlackboard();
    if (blackboard != nullptr && value != nullptr)
    {
        blackboard->Publish(key, *value);
    }
}

inline NodeStatus BTBaseNode::Tick()
{
    if (status != RUNNING)
    {
        OnInitialise();
    }
    status = Update();
    if (status != RUNNING)
    {
        OnTerminate();
    }
    return status;
}
