/*
 * Keeps the child list of a composite and passes an abort down to the children that are running.
 * Each edit of the list calls NoteTreeShapeChange, because the tree gathers its memory lines again
 * only when a shape change is noted.
 */
#include "ai/CompositeNode.h"

#include <algorithm>

CompositeNode::CompositeNode(BehaviourTree* const tree, const int kind) : BTBaseNode(tree, cComposite, kind)
{
}

CompositeNode::~CompositeNode()
{
    for (BTBaseNode* const child : children)
    {
        delete child;
    }
}

bool CompositeNode::Abort()
{
    if (notAbortable)
    {
        return false;
    }
    for (BTBaseNode* const child : children)
    {
        if (child->status == RUNNING)
        {
            child->Abort();
        }
    }
    // The answers of the children are not looked at: even if one refuses the abort, the composite
    // itself ends as FAILURE.
    status = FAILURE;
    OnTerminate();
    return true;
}

void CompositeNode::AddChild(BTBaseNode* const node)
{
    if (node == nullptr || std::find(children.begin(), children.end(), node) != children.end())
    {
        return;
    }
    if (LinkWouldCycle(node))
    {
        return;
    }
    children.push_back(node);
    NoteTreeShapeChange();
}

void CompositeNode::RemoveChild(BTBaseNode* const node)
{
    const std::vector<BTBaseNode*>::iterator found = std::find(children.begin(), children.end(), node);
    if (found == children.end())
    {
        return;
    }
    children.erase(found);
    // Erasing shifts the later children down by one, so the old index could skip a child or point
    // past the end.
    currentChild = 0;
    NoteTreeShapeChange();
}

int CompositeNode::GetChildIndex(BTBaseNode* const node)
{
    const std::vector<BTBaseNode*>::const_iterator found = std::find(children.begin(), children.end(), node);
    return found == children.end() ? -1 : static_cast<int>(found - children.begin());
}

void CompositeNode::ClearChildren()
{
    children.clear();
    currentChild = 0;
    NoteTreeShapeChange();
}
