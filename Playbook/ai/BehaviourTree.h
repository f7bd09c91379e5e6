#pragma once

#include "ai/BTBaseNode.h"
#include "ai/Blackboard.h"

#include "physics/OwnerComponents.h"
#include "runtime/Monobehaviour.h"

#include <cstdint>
#include <string>

// The component that carries a behaviour tree: it owns the root node, and
// through it every node, and its own blackboard. The tree classes build their
// nodes in Start; the first tick comes with the next frame's Update. Nothing
// here is reflected: files carry only the class name.
class BehaviourTree : public Monobehaviour
{
public:
    BehaviourTree();
    // No nodes, and a blackboard of its own: a copy builds its nodes in its
    // own Start, and shares nothing with its source.
    BehaviourTree(const BehaviourTree& other);
    BehaviourTree& operator=(const BehaviourTree&) = delete;

    Component*   GetClass() override;
    Component*   Clone() override;
    // Never frees the External Blackboard.
                 ~BehaviourTree() override;

    virtual void Initialise();

    // One tick of the root; nothing before Start has set one.
    void         TickRoot();
    // The Transform and Rigidbody of the object carrying the tree, looked up
    // again only after the stores changed; null without either.
    Transform*   OwnerTransform();
    Rigidbody*   OwnerBody();

    std::string  name;
    BTBaseNode*  root = nullptr;
    // Owned elsewhere; nodes told to use it write there instead.
    Blackboard*  externalBlackboard = nullptr;
    Blackboard   blackboard;
    // Only T_WingDrone looks at it.
    bool         treeEnabled = false;

protected:
    // A Start run again builds afresh: the old nodes go, and the keys
    // and values they published.
    void         ClearNodes();
    // A node of this tree named nodeName, linked under parent, or the root
    // without one.
    template<typename Node>
    Node*        AddNode(BTBaseNode* parent, const char* nodeName);

private:
    void         Link(BTBaseNode* parent, BTBaseNode* node);
    // The memory a tick reads, as a few runs of lines, gathered again once
    // the root or the shape of any tree has changed. Fetched together before
    // the tick, the lines arrive side by side instead of one node after the
    // other.
    void         GatherHotLines();
    void         FetchHotLines();

    static constexpr int cHotRuns = 6;

    OwnerComponents ownerParts;
    const BTBaseNode*  hotLinesRoot = nullptr;
    unsigned long long hotLinesShape = 0;
    std::uintptr_t     hotRunStart[cHotRuns] = {};
    std::uint16_t      hotRunLines[cHotRuns] = {};
};

template<typename Node>
Node* BehaviourTree::AddNode(BTBaseNode* parent, const char* nodeName)
{
    Node* const node = new Node(this);
    node->name = nodeName;
    Link(parent, node);
    return node;
}
