#pragma once

#include "ai/DecoratorNode.h"

// Waits delay seconds of frame time, then runs its child; every new run
// waits again.
class D_Delay : public DecoratorNode
{
public:
    explicit D_Delay(BehaviourTree* owner);

    void       OnInitialise() override;
    NodeStatus Update() override;

    float      elapsed = 0.0f;
    float      delay = 0.0f;
};

// Runs its child while less than timeLimit seconds of frame time have passed
// in this run; then aborts it and fails, or succeeds when failOnTimeout is 0.
class D_Timer : public DecoratorNode
{
public:
    explicit D_Timer(BehaviourTree* owner);

    void       OnInitialise() override;
    NodeStatus Update() override;

    float      elapsed = 0.0f;
    int        failOnTimeout = 1;
    float      timeLimit = 0.0f;
};
