/*
 * Passes ticks and aborts on to a single child, and deletes whichever child is linked when the
 * decorator is destroyed.
 */
#include "ai/DecoratorNode.h"


DecoratorNode::DecoratorNode(BehaviourTree* const tree, const int kind) : BTBaseNode(tree, cDecorator, kind)
{
}

DecoratorNode::~DecoratorNode()
{
    delete child;
}

bool DecoratorNode::Abort()
{
    if (notAbortable)
    {
        return false;
    }
    if (child != nullptr && child->status == RUNNING)
    {
        child->Abort();
    }
    // Set even when the child refused its abort, so the decorator ends as FAILURE either way.
    status = FAILURE;
    OnTerminate();
    return true;
}

void DecoratorNode::AddChild(BTBaseNode* const node)
{
    if (LinkWouldCycle(node))
    {
        return;
    }
    child = node;
    NoteTreeShapeChange();
}

void DecoratorNode::RemoveChild()
{
    child = nullptr;
    NoteTreeShapeChange();
}

NodeStatus DecoratorNode::TickChild()
{
    return child != nullptr ? child->Tick() : FAILURE;
}
