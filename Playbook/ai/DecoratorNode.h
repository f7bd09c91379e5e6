#pragma once

#include "ai/BTBaseNode.h"

// A node with one child, which it owns, and which it runs in its own way.
class DecoratorNode : public BTBaseNode
{
public:
    DecoratorNode(BehaviourTree* owner, int nodeType);
    ~DecoratorNode() override;

    bool        Abort() override;

    // node becomes the child, unless the link would make a cycle (node is
    // this one or holds it). A previous child is not destroyed.
    void        AddChild(BTBaseNode* node);
    // The child is the caller's again.
    void        RemoveChild();

    BTBaseNode* child = nullptr;

protected:
    // The child's new status; FAILURE while the editor has unlinked it.
    NodeStatus  TickChild();
};
