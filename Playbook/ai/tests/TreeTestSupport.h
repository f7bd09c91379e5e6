#pragma once

#include "ai/BehaviourTree.h"
#include "ai/CompositeNode.h"
#include "ai/LeafNode.h"

#include "runtime/tests/FactoryFixture.h"

#include <functional>
#include <string>

// What the parents did to a leaf.
struct LeafCounts
{
    int ticks = 0;
    int initialises = 0;
    int terminates = 0;
    int aborts = 0;

    bool operator==(const LeafCounts& other) const = default;
};

std::ostream& operator<<(std::ostream& out, const LeafCounts& counts);

// Statuses written as letters: R running, S success, F failure.
NodeStatus  StatusOf(char letter);
char        LetterOf(NodeStatus status);

// A leaf that, when ticked in the tree's tick k, returns the k-th letter of
// its script (the last one once the script is used up) and counts what is
// done to it; its destruction counts in *destroyed.
class ScriptedLeaf : public LeafNode
{
public:
    ScriptedLeaf(BehaviourTree* owner, std::string script, const int* tick, int* destroyed = nullptr);
    ~ScriptedLeaf() override;

    void                  OnInitialise() override;
    NodeStatus            Update() override;
    void                  OnTerminate() override;
    bool                  Abort() override;

    LeafCounts            counts;
    // Runs inside every Update, before the status is given.
    std::function<void()> duringUpdate;

private:
    std::string           script;
    const int*            tick;
    int*                  destroyed;
};

// Trees ticked by hand at a fixed frame time, against the process's one
// factory, empty at the start and the end of each test. Message boxes print
// to standard error.
class TreeTest : public FactoryTest
{
protected:
    void          SetUp() override;
    void          TearDown() override;

    ScriptedLeaf* Leaf(const std::string& script, BehaviourTree* tree = nullptr);
    // Ticks node count times, one tree tick each; the results as letters.
    std::string   TickTimes(BTBaseNode& node, int count);
    // A live object with a Transform at position.
    GameObject*   AddPlaced(const std::string& objectName, const std::string& objectTag,
                            const MathLib::ZVector3& position);

    // Before the tree: its nodes count here as they go.
    int           tick = 0;
    int           destroyed = 0;
    BehaviourTree tree;

private:
    bool          hadCI = false;
    std::string   previousCI;
};
