#pragma once

#include "ai/BTBaseNode.h"

#include <vector>

// A node with ordered children, which it owns. currentChild is an index, not
// an iterator: the tree editor may link and unlink children while the tree
// runs, and an edit that removes children sends it back to the first one.
class CompositeNode : public BTBaseNode
{
public:
    CompositeNode(BehaviourTree* owner, int nodeType);
    ~CompositeNode() override;

    bool        Abort() override;

    // Appends node, unless it is there already or the link would make a
    // cycle (node is this one or holds it); the composite then owns it.
    void        AddChild(BTBaseNode* node);
    // The first entry equal to node leaves, not destroyed: it is the
    // caller's again.
    void        RemoveChild(BTBaseNode* node);
    // -1 when node is not a child.
    int         GetChildIndex(BTBaseNode* node);
    // Drops every child without destroying it.
    void        ClearChildren();

    std::vector<BTBaseNode*> children;
    int                      currentChild = 0;
};
