/*
 * Gates a child by frame time added up since the run began.
 */
#include "ai/Decorators.h"

#include "runtime/ZTime.h"

D_Delay::D_Delay(BehaviourTree* const tree) : DecoratorNode(tree, NodeKind::D_Delay)
{
}

void D_Delay::OnInitialise()
{
    elapsed = 0.0f;
}

NodeStatus D_Delay::Update()
{
    elapsed += ZTime::GetInstance().deltaTime;
    // Elapsed is kept once the delay is over, so later ticks go straight to the child. With delay
    // 1 and frames of 0.4 seconds the child first runs on the third tick, at 1.2.
    if (!(elapsed >= delay))
    {
        return RUNNING;
    }
    return TickChild();
}

D_Timer::D_Timer(BehaviourTree* const tree) : DecoratorNode(tree, NodeKind::D_Timer)
{
}

void D_Timer::OnInitialise()
{
    elapsed = 0.0f;
}

NodeStatus D_Timer::Update()
{
    elapsed += ZTime::GetInstance().deltaTime;
    if (elapsed < timeLimit)
    {
        return TickChild();
    }
    if (child != nullptr && child->status == RUNNING)
    {
        child->Abort();
    }
    return failOnTimeout != 0 ? FAILURE : SUCCESS;
}
