#pragma once

#include "ai/CompositeNode.h"

// Runs its children in order until one does not fail; resumes at the child
// that was running.
class C_Selector : public CompositeNode
{
public:
    explicit C_Selector(BehaviourTree* owner);

    void       OnInitialise() override;
    NodeStatus Update() override;

protected:
    C_Selector(BehaviourTree* owner, int nodeType);
};

// Runs its children in order until one does not succeed; resumes at the child
// that was running.
class C_Sequencer : public CompositeNode
{
public:
    explicit C_Sequencer(BehaviourTree* owner);

    void       OnInitialise() override;
    NodeStatus Update() override;

protected:
    C_Sequencer(BehaviourTree* owner, int nodeType);
};

// A selector that starts again from its first child every tick and aborts
// the child it was running when another one decides.
class C_ActiveSelector : public C_Selector
{
public:
    explicit C_ActiveSelector(BehaviourTree* owner);

    NodeStatus Update() override;
};

// A sequencer that starts again from its first child every tick and aborts
// the child it was running when the walk ends elsewhere.
class C_ActiveSequencer : public C_Sequencer
{
public:
    explicit C_ActiveSequencer(BehaviourTree* owner);

    NodeStatus Update() override;
};

// Ticks every child every tick. A policy of 0 lets one child decide, 1 needs
// every child; failure is tested first.
class C_Parallel : public CompositeNode
{
public:
    explicit C_Parallel(BehaviourTree* owner);

    void       OnInitialise() override;
    NodeStatus Update() override;
    // Aborts the children still running.
    void       OnTerminate() override;

    int        successCount = 0;
    int        failureCount = 0;
    int        successPolicy = 0;
    int        failurePolicy = 0;
};
