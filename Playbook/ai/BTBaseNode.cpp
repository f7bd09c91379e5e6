/*
 * Holds what all behaviour tree nodes share: kind names, default hooks, access to the owner's
 * blackboards and the check against cycles. A process-wide counter marks changes of shape, so
 * anything gathered from a tree can be compared with it and rebuilt when it has moved on.
 */
#include "ai/BTBaseNode.h"

#include "ai/BehaviourTree.h"
#include "ai/CompositeNode.h"
#include "ai/DecoratorNode.h"

#include <iostream>

namespace
{

// Indexed by NodeKind, so the order must match that enum exactly: kind 5 is D_Delay in both.
const char* const cKindNames[NodeKind::Count] = {
    "C_ActiveSelector", "C_ActiveSequencer", "C_Parallel", "C_Selector", "C_Sequencer",
    "D_Delay", "D_FindClosestTarget", "D_Repeat", "D_SetTarget", "D_Timer",
    "L_Alignment", "L_Chase", "L_CheckDeath", "L_Cohesion", "L_Disengage", "L_DistBasedSound",
    "L_DistBasedSteering", "L_Explode", "L_FighterMissiles", "L_FireWingProj", "L_Flee",
    "L_HealthShieldDetection", "L_LaserProj", "L_MoveToObjFront", "L_ObsAvoidance", "L_Patrol",
    "L_ProximityDetection", "L_Seperation", "L_Steering",
};

unsigned long long treeShapeGeneration = 1;

} // namespace

const char* NodeKindName(const int nodeType)
{
    return nodeType >= 0 && nodeType < NodeKind::Count ? cKindNames[nodeType] : "";
}

unsigned long long TreeShapeGeneration()
{
    return treeShapeGeneration;
}

// One counter serves every tree, so a change in one also makes the others gather again.
void NoteTreeShapeChange()
{
    ++treeShapeGeneration;
}

BTBaseNode::BTBaseNode(BehaviourTree* const tree, const int nodeCategory, const int kind)
    : nodeType(kind), category(nodeCategory), owner(tree)
{
}

BTBaseNode::~BTBaseNode() = default;

void BTBaseNode::OnInitialise()
{
}

void BTBaseNode::OnTerminate()
{
}

// Agrees by default and leaves status as it is.
bool BTBaseNode::Abort()
{
    return true;
}

Blackboard* BTBaseNode::OwnBlackboard() const
{
    return owner != nullptr ? &owner->blackboard : nullptr;
}

Blackboard* BTBaseNode::ExternalBlackboard() const
{
    return owner != nullptr ? owner->externalBlackboard : nullptr;
}

// Searches depth first through composites and decorators; other nodes have nothing below them. A
// null subtree holds nothing, so empty decorators need no check.
bool BTBaseNode::InSubtree(const BTBaseNode* const subtree, const BTBaseNode* const node)
{
    if (subtree == nullptr)
    {
        return false;
    }
    if (subtree == node)
    {
        return true;
    }
    if (const CompositeNode* const composite = dynamic_cast<const CompositeNode*>(subtree))
    {
        for (const BTBaseNode* const child : composite->children)
        {
            if (InSubtree(child, node))
            {
                return true;
            }
        }
        return false;
    }
    if (const DecoratorNode* const decorator = dynamic_cast<const DecoratorNode*>(subtree))
    {
        return InSubtree(decorator->child, node);
    }
    return false;
}

bool BTBaseNode::LinkWouldCycle(const BTBaseNode* const node) const
{
    // The question is asked upwards: if A holds B, linking A under B finds B inside A and is
    // refused. A null node gives false here, so its name below can be read.
    if (!InSubtree(node, this))
    {
        return false;
    }
    std::cout << "Behaviour tree: \"" << node->name << "\" not linked under \"" << name << "\", which it holds"
              << std::endl;
    return true;
}
