/*
 * Drives the composite nodes with scripted leaves and checks two results: the letters a run of
 * ticks returns (R running, S success, F failure) and how often each leaf was ticked, initialised,
 * terminated and aborted. One table test covers the five composite kinds; the tests after it cover
 * refusing an abort, linking and unlinking children, rejecting cycles and editing a running
 * sequencer. They share the fixture's tree, its leaf maker and its count of destroyed leaves. A
 * linked node belongs to its parent, so leaves are made on the heap and a test deletes only those
 * it has unlinked.
 */
#include "ai/Composites.h"

#include "ai/Decorators.h"
#include "ai/tests/TreeTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

// The two policies reach only the parallel; the other four kinds ignore them, which is why their
// rows pass 0, 0. A kind without a case of its own also ends up as a parallel, so a new composite
// kind needs a case here.
std::unique_ptr<CompositeNode> MakeComposite(const int kind, BehaviourTree* const tree, const int successPolicy,
                                             const int failurePolicy)
{
    switch (kind)
    {
    case NodeKind::C_Selector:
        return std::make_unique<C_Selector>(tree);
    case NodeKind::C_Sequencer:
        return std::make_unique<C_Sequencer>(tree);
    case NodeKind::C_ActiveSelector:
        return std::make_unique<C_ActiveSelector>(tree);
    case NodeKind::C_ActiveSequencer:
        return std::make_unique<C_ActiveSequencer>(tree);
    default:
    {
        std::unique_ptr<C_Parallel> parallel = std::make_unique<C_Parallel>(tree);
        parallel->successPolicy = successPolicy;
        parallel->failurePolicy = failurePolicy;
        return parallel;
    }
    }
}

// The length of expected sets how many ticks are run. counts must hold one entry per child,
// because the test indexes it by child position without checking its size.
struct CompositeCase
{
    const char*              label;
    int                      kind;
    // For the parallel, 0 means one child with that result is enough and 1 means it takes them
    // all. With 1/1 the results F, S, S satisfy neither policy and give R; with 0/0 the results S,
    // F, S satisfy both and failure wins.
    int                      successPolicy;
    int                      failurePolicy;
    // Per child: its status in each tick it is ticked in.
    std::vector<std::string> children;
    // The composite's status per tick.
    std::string              expected;
    // Per child, after the last tick.
    std::vector<LeafCounts>  counts;
};

class CompositeTest : public TreeTest
{
};

// Plain composites resume at the running child, active ones start again from the first child in
// each tick. The scripts FF and RS give RS under both selectors, but the first child is ticked
// once by the plain one and twice by the active one.
TEST_F(CompositeTest, TheCompositesTickInitialiseTerminateAndAbortTheirChildren)
{
    // The four counts are ticks, initialises, terminates and aborts. An abort also terminates the
    // child, so a child aborted after one running tick ends on 1, 1, 1, 1. In the active sequencer
    // row that returns RS, the second child terminates on its own success and again when the
    // sequencer aborts it, giving 2, 1, 2, 1.
    const std::vector<CompositeCase> cases = {
        { "selector: a failure moves on in the same tick, the next tick resumes at the running child",
          NodeKind::C_Selector, 0, 0, { "FF", "RS" }, "RS", { { 1, 1, 1, 0 }, { 2, 1, 1, 0 } } },
        { "selector: past its last child it fails",
          NodeKind::C_Selector, 0, 0, { "F", "F" }, "F", { { 1, 1, 1, 0 }, { 1, 1, 1, 0 } } },
        { "sequencer: resumes at the running child",
          NodeKind::C_Sequencer, 0, 0, { "SS", "RS" }, "RS", { { 1, 1, 1, 0 }, { 2, 1, 1, 0 } } },
        { "sequencer: a failure starts the next run from the first child",
          NodeKind::C_Sequencer, 0, 0, { "SSS", "RFS" }, "RFS", { { 2, 2, 2, 0 }, { 3, 2, 2, 0 } } },
        { "active selector: a first child that now succeeds aborts the running second one",
          NodeKind::C_ActiveSelector, 0, 0, { "FS", "RR" }, "RS", { { 2, 2, 2, 0 }, { 1, 1, 1, 1 } } },
        { "active selector: staying on the running child aborts nothing",
          NodeKind::C_ActiveSelector, 0, 0, { "FF", "RS" }, "RS", { { 2, 2, 2, 0 }, { 2, 1, 1, 0 } } },
        { "active sequencer: all succeeding aborts the child it was running on",
          NodeKind::C_ActiveSequencer, 0, 0, { "SS", "RS" }, "RS", { { 2, 2, 2, 0 }, { 2, 1, 2, 1 } } },
        { "active sequencer: an earlier failure aborts the running child",
          NodeKind::C_ActiveSequencer, 0, 0, { "SF", "RR" }, "RF", { { 2, 2, 2, 0 }, { 1, 1, 1, 1 } } },
        { "parallel 1/1: two succeeding and one running keep it running, finished children run again",
          NodeKind::C_Parallel, 1, 1, { "SS", "SS", "RR" }, "RR",
          { { 2, 2, 2, 0 }, { 2, 2, 2, 0 }, { 2, 1, 0, 0 } } },
        { "parallel 1/1: all three succeeding in one tick",
          NodeKind::C_Parallel, 1, 1, { "S", "S", "S" }, "S", { { 1, 1, 1, 0 }, { 1, 1, 1, 0 }, { 1, 1, 1, 0 } } },
        { "parallel 1/1: one failure of three is not enough",
          NodeKind::C_Parallel, 1, 1, { "F", "S", "S" }, "R", { { 1, 1, 1, 0 }, { 1, 1, 1, 0 }, { 1, 1, 1, 0 } } },
        { "parallel 0/0: failure is tested first",
          NodeKind::C_Parallel, 0, 0, { "S", "F", "S" }, "F", { { 1, 1, 1, 0 }, { 1, 1, 1, 0 }, { 1, 1, 1, 0 } } },
        { "parallel 0/1: finishing aborts the children still running",
          NodeKind::C_Parallel, 0, 1, { "S", "R" }, "S", { { 1, 1, 1, 0 }, { 1, 1, 1, 1 } } },
        { "empty selector", NodeKind::C_Selector, 0, 0, {}, "FF", {} },
        { "empty active selector", NodeKind::C_ActiveSelector, 0, 0, {}, "FF", {} },
        { "empty sequencer", NodeKind::C_Sequencer, 0, 0, {}, "SS", {} },
        { "empty active sequencer", NodeKind::C_ActiveSequencer, 0, 0, {}, "SS", {} },
        { "empty parallel runs for ever", NodeKind::C_Parallel, 0, 0, {}, "RRR", {} },
    };
    for (const CompositeCase& row : cases)
    {
        SCOPED_TRACE(row.label);
        // A new composite per row keeps running state from carrying over. It deletes the row's
        // leaves when it goes out of scope, so the raw pointers in leaves are good only inside the
        // loop body.
        std::unique_ptr<CompositeNode> composite = MakeComposite(row.kind, &tree, row.successPolicy,
                                                                 row.failurePolicy);
        EXPECT_EQ(composite->nodeType, row.kind);
        EXPECT_EQ(composite->category, BTBaseNode::cComposite);
        std::vector<ScriptedLeaf*> leaves;
        for (const std::string& script : row.children)
        {
            leaves.push_back(Leaf(script));
            composite->AddChild(leaves.back());
        }

        EXPECT_EQ(TickTimes(*composite, static_cast<int>(row.expected.size())), row.expected);
        for (std::size_t i = 0; i < leaves.size(); ++i)
        {
            EXPECT_EQ(leaves[i]->counts, row.counts[i]) << "child " << i;
        }
    }
}

TEST_F(CompositeTest, ANotAbortableCompositeRefusesAndKeepsRunning)
{
    C_Sequencer sequencer(&tree);
    ScriptedLeaf* const running = Leaf("R");
    sequencer.AddChild(running);
    sequencer.Tick();

    // A refused abort has to stop before it reaches the child, otherwise the child would end while
    // the sequencer still counts as running.
    sequencer.notAbortable = true;
    EXPECT_FALSE(sequencer.Abort());
    EXPECT_EQ(sequencer.status, BTBaseNode::RUNNING);
    EXPECT_EQ(running->counts.aborts, 0);

    sequencer.notAbortable = false;
    EXPECT_TRUE(sequencer.Abort());
    EXPECT_EQ(sequencer.status, BTBaseNode::FAILURE);
    EXPECT_EQ(running->status, BTBaseNode::FAILURE);
    EXPECT_EQ(running->counts.aborts, 1);
}

TEST_F(CompositeTest, LinkingKeepsOneEntryPerNodeAndRemovingKeepsTheOrder)
{
    auto composite = std::make_unique<C_Sequencer>(&tree);
    ScriptedLeaf* const first = Leaf("S");
    ScriptedLeaf* const middle = Leaf("S");
    ScriptedLeaf* const last = Leaf("S");
    // first comes twice, and the second link must add nothing: with two entries for one node, the
    // composite could delete it twice.
    for (BTBaseNode* const node : { first, middle, last, first })
    {
        composite->AddChild(node);
    }
    EXPECT_EQ(composite->children, (std::vector<BTBaseNode*>{ first, middle, last }));

    composite->RemoveChild(middle);
    EXPECT_EQ(composite->children, (std::vector<BTBaseNode*>{ first, last }));
    EXPECT_EQ(composite->GetChildIndex(last), 1);
    EXPECT_EQ(composite->GetChildIndex(middle), -1);
    composite->RemoveChild(middle);
    EXPECT_EQ(composite->children.size(), 2u);

    // The removed node is the caller's: the composite takes only its own.
    composite.reset();
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(middle->counts.ticks, 0);
    delete middle;
    EXPECT_EQ(destroyed, 3);
}

TEST_F(CompositeTest, ALinkThatWouldMakeACycleIsRefusedWithOneMessage)
{
    C_Sequencer top(&tree);
    top.name = "Top";
    // Allocated on the heap because top takes ownership of delay, and delay of inner. top itself
    // lives on the stack, so neither of them may ever own it.
    D_Delay* const delay = new D_Delay(&tree);
    delay->name = "Delay";
    C_Selector* const inner = new C_Selector(&tree);
    inner->name = "Inner";
    top.AddChild(delay);
    delay->AddChild(inner);

    struct Link
    {
        const char*          label;
        std::function<void()> link;
    };
    const std::vector<Link> links = {
        { "a composite under itself", [&] { top.AddChild(&top); } },
        { "a decorator under itself", [&] { delay->AddChild(delay); } },
        { "an ancestor under a composite below it", [&] { inner->AddChild(&top); } },
        { "an ancestor under a decorator below it", [&] { delay->AddChild(&top); } },
    };
    for (const Link& row : links)
    {
        SCOPED_TRACE(row.label);
        CoutCapture capture;
        row.link();
        const std::string text = capture.Text();
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
    }
    EXPECT_EQ(top.children, std::vector<BTBaseNode*>{ delay });
    // delay already had a child when the two links under it were tried, so the refusal has to come
    // before the old child is given up.
    EXPECT_EQ(delay->child, inner);
    EXPECT_TRUE(inner->children.empty());

    // The tree still runs and ends.
    inner->AddChild(Leaf("S"));
    EXPECT_EQ(TickTimes(top, 1), "S");
}

TEST_F(CompositeTest, EditsWhileRunningSendTheCompositeBackToItsFirstChild)
{
    C_Sequencer sequencer(&tree);
    ScriptedLeaf* const first = Leaf("S");
    ScriptedLeaf* const second = Leaf("S");
    ScriptedLeaf* const third = Leaf("RR");
    for (BTBaseNode* const node : { first, second, third })
    {
        sequencer.AddChild(node);
    }
    tick = 0;
    EXPECT_EQ(sequencer.Tick(), BTBaseNode::RUNNING);
    EXPECT_EQ(sequencer.currentChild, 2);

    // Appending leaves the running child where it is.
    ScriptedLeaf* const appended = Leaf("S");
    sequencer.AddChild(appended);
    EXPECT_EQ(sequencer.currentChild, 2);

    // With first gone, the old index 2 would point at appended and skip third, which is still
    // running. Going back to 0 runs second once more but skips nothing: second and third both
    // reach 2 ticks and appended stays at 0.
    sequencer.RemoveChild(first);
    delete first;
    EXPECT_EQ(sequencer.currentChild, 0);
    tick = 1;
    EXPECT_EQ(sequencer.Tick(), BTBaseNode::RUNNING);
    EXPECT_EQ(second->counts.ticks, 2);
    EXPECT_EQ(third->counts.ticks, 2);
    EXPECT_EQ(appended->counts.ticks, 0);

    // Clearing unlinks the children without deleting them, so the three that are left are deleted
    // by hand below; together with first that makes 4 destroyed. The emptied sequencer succeeds,
    // like the empty one in the table.
    sequencer.ClearChildren();
    EXPECT_EQ(sequencer.currentChild, 0);
    EXPECT_EQ(sequencer.Tick(), BTBaseNode::SUCCESS);
    for (ScriptedLeaf* const node : { second, third, appended })
    {
        delete node;
    }
    EXPECT_EQ(destroyed, 4);
}

} // namespace
