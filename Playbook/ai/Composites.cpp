/*
 * Decides in which order children are ticked and how their results combine. The selector and
 * sequencer keep their place in currentChild between ticks; the active variants reset it, reuse
 * the same walk and then abort the child they moved away from. The parallel node ignores that
 * place and judges by counts taken afresh each tick.
 */
#include "ai/Composites.h"

namespace
{

// An active composite that was running on another child stops that one.
void AbortLeftChild(CompositeNode& composite, const int previousChild)
{
    const bool wasRunning = composite.status == BTBaseNode::RUNNING;
    const bool leftIt = composite.currentChild != previousChild;
    // The old index can lie outside the list: a selector whose children all fail stops at the
    // child count, and in an empty composite even 0 is out of range.
    const bool exists = previousChild >= 0 && previousChild < static_cast<int>(composite.children.size());
    if (wasRunning && leftIt && exists)
    {
        composite.children[previousChild]->Abort();
    }
}

} // namespace

C_Selector::C_Selector(BehaviourTree* const tree) : C_Selector(tree, NodeKind::C_Selector)
{
}

C_Selector::C_Selector(BehaviourTree* const tree, const int kind) : CompositeNode(tree, kind)
{
}

void C_Selector::OnInitialise()
{
    currentChild = 0;
}

NodeStatus C_Selector::Update()
{
    const int count = static_cast<int>(children.size());
    // The walk goes on from currentChild rather than 0. If child 0 fails and child 1 is running,
    // currentChild stays 1 and the next tick of the same run begins there.
    for (; currentChild < count; ++currentChild)
    {
        const NodeStatus result = children[currentChild]->Tick();
        if (result == SUCCESS)
        {
            return SUCCESS;
        }
        if (result != FAILURE)
        {
            return RUNNING;
        }
    }
    // Reached when every remaining child failed, and also by a selector without children.
    return FAILURE;
}

C_Sequencer::C_Sequencer(BehaviourTree* const tree) : C_Sequencer(tree, NodeKind::C_Sequencer)
{
}

C_Sequencer::C_Sequencer(BehaviourTree* const tree, const int kind) : CompositeNode(tree, kind)
{
}

void C_Sequencer::OnInitialise()
{
    currentChild = 0;
}

NodeStatus C_Sequencer::Update()
{
    const int count = static_cast<int>(children.size());
    for (; currentChild < count; ++currentChild)
    {
        const NodeStatus result = children[currentChild]->Tick();
        if (result == FAILURE)
        {
            currentChild = 0;
            return FAILURE;
        }
        if (result != SUCCESS)
        {
            return RUNNING;
        }
    }
    // A sequencer without children comes straight here and succeeds.
    currentChild = 0;
    return SUCCESS;
}

C_ActiveSelector::C_ActiveSelector(BehaviourTree* const tree) : C_Selector(tree, NodeKind::C_ActiveSelector)
{
}

NodeStatus C_ActiveSelector::Update()
{
    // Saved before the reset, since the walk overwrites it. If child 2 was running and child 0 now
    // returns RUNNING, the walk stops at 0 and child 2 is aborted, after child 0 has already been
    // ticked.
    const int previousChild = currentChild;
    currentChild = 0;
    const NodeStatus result = C_Selector::Update();
    AbortLeftChild(*this, previousChild);
    return result;
}

C_ActiveSequencer::C_ActiveSequencer(BehaviourTree* const tree) : C_Sequencer(tree, NodeKind::C_ActiveSequencer)
{
}

NodeStatus C_ActiveSequencer::Update()
{
    const int previousChild = currentChild;
    currentChild = 0;
    const NodeStatus result = C_Sequencer::Update();
    AbortLeftChild(*this, previousChild);
    return result;
}

C_Parallel::C_Parallel(BehaviourTree* const tree) : CompositeNode(tree, NodeKind::C_Parallel)
{
}

void C_Parallel::OnInitialise()
{
    currentChild = 0;
    successCount = 0;
    failureCount = 0;
}

NodeStatus C_Parallel::Update()
{
    currentChild = 0;
    successCount = 0;
    failureCount = 0;
    for (BTBaseNode* const child : children)
    {
        const NodeStatus result = child->Tick();
        if (result == SUCCESS)
        {
            ++successCount;
        }
        else if (result == FAILURE)
        {
            ++failureCount;
        }
    }
    const int count = static_cast<int>(children.size());
    // With three children, failurePolicy 1 and successPolicy 0, one failure, one success and one
    // running child give SUCCESS: 1 of 3 failures is too few, but one success is enough. The test
    // for more than 0 keeps an empty node from matching 0 of 0, so it stays RUNNING.
    if (failureCount > 0 && (failurePolicy == 0 || failureCount == count))
    {
        return FAILURE;
    }
    if (successCount > 0 && (successPolicy == 0 || successCount == count))
    {
        return SUCCESS;
    }
    return RUNNING;
}

void C_Parallel::OnTerminate()
{
    // A policy can decide while other children are still running; without this they would be left
    // in that state.
    for (BTBaseNode* const child : children)
    {
        if (child->status == RUNNING)
        {
            child->Abort();
        }
    }
}
