/*
 * Checks how behaviour trees are registered, made, copied, ticked and destroyed, first as bare
 * objects and then on game objects played frame by frame. For the second part two scripted trees
 * are registered like real ones; the factory makes them by class name, so their leaves reach the
 * tests through one global record. A tree gets its nodes in Start, owns them through its root and
 * ticks them in Update, which for T_WingDrone waits on treeEnabled.
 */
#include "ai/BehaviourTree.h"
#include "ai/Composites.h"
#include "ai/Decorators.h"
#include "ai/T_Fighter.h"
#include "ai/T_FighterMissile.h"
#include "ai/T_Test.h"
#include "ai/T_WingDrone.h"

#include "ai/tests/TreeTestSupport.h"
#include "reflection/ClassRegistry.h"
#include "tests/GameplayTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// What the scripted trees that the factory makes share with the tests.
struct ScriptedNodes
{
    // The leaves hold pointers to these two counters, so the record must outlive them.
    int                        tick = 0;
    int                        destroyed = 0;
    // Not owned: the sequencer frees them, and after that only the counters may be read.
    std::vector<ScriptedLeaf*> leaves;
};

ScriptedNodes scriptedNodes;

// A sequencer over two running leaves: three nodes.
void BuildScriptedNodes(BehaviourTree& tree)
{
    // Nodes come from new because the tree frees them with its root.
    C_Sequencer* const sequencer = new C_Sequencer(&tree);
    tree.root = sequencer;
    for (int i = 0; i < 2; ++i)
    {
        scriptedNodes.leaves.push_back(new ScriptedLeaf(&tree, "R", &scriptedNodes.tick, &scriptedNodes.destroyed));
        sequencer->AddChild(scriptedNodes.leaves.back());
    }
}

// Registered classes live at global scope: their type names are their keys.

// A tree that ticks its root every frame, as T_Test does.
class ScriptedTree : public T_Test
{
public:
    // Both overrides are needed: with the inherited ones the factory, which makes objects through
    // the registered prototype, would get a plain T_Test.
    Component* GetClass() override { return new ScriptedTree(); }
    Component* Clone() override { return new ScriptedTree(*this); }
    void       Start() override { BuildScriptedNodes(*this); }
};

// Gated like every T_WingDrone.
class GatedScriptedTree : public T_WingDrone
{
public:
    Component* GetClass() override { return new GatedScriptedTree(); }
    Component* Clone() override { return new GatedScriptedTree(*this); }
    // treeEnabled stays clear, as nothing here sets it, so these nodes are built and not ticked.
    void       Start() override { BuildScriptedNodes(*this); }
};

namespace
{

// Registers both classes while the program's globals are initialised, before any test runs. The
// comma operator drops the results of the calls; the constant is there for their effect alone.
[[maybe_unused]] const bool cScriptedTreesRegistered =
    (RegisterComponentType<ScriptedTree>(), RegisterComponentType<GatedScriptedTree>(), true);

Component* Registered(const std::string& name)
{
    const ClassDataMap& registry = Interface::FactoryInterface::GetClassDataMap();
    // Looked up with find, since operator[] would add an entry for an unknown name.
    const ClassDataMap::const_iterator found = registry.find(name);
    return found != registry.end() ? found->second : nullptr;
}

struct TreeClass
{
    const char*                          name;
    std::function<bool(Component*)>      isOfClass;
    // Whether Update ticks the root while treeEnabled is clear.
    bool                                 ungated;
};

const std::vector<TreeClass> cTreeClasses = {
    { "T_Fighter", [](Component* c) { return dynamic_cast<T_Fighter*>(c) != nullptr; }, true },
    { "T_FighterMissile", [](Component* c) { return dynamic_cast<T_FighterMissile*>(c) != nullptr; }, true },
    { "T_Test", [](Component* c) { return dynamic_cast<T_Test*>(c) != nullptr; }, true },
    { "T_WingDrone", [](Component* c) { return dynamic_cast<T_WingDrone*>(c) != nullptr; }, false },
};

std::unique_ptr<BehaviourTree> MakeTree(const char* name)
{
    // GetClass makes a new object that the caller owns. The name must be a registered one.
    return std::unique_ptr<BehaviourTree>(dynamic_cast<BehaviourTree*>(Registered(name)->GetClass()));
}

class BehaviourTreeTest : public TreeTest
{
};

TEST_F(BehaviourTreeTest, TheFourTreesRegisterAnEmptyPrototype)
{
    for (const TreeClass& row : cTreeClasses)
    {
        SCOPED_TRACE(row.name);
        Component* const prototype = Registered(row.name);
        ASSERT_NE(prototype, nullptr);
        EXPECT_TRUE(row.isOfClass(prototype));
        EXPECT_EQ(prototype->componentID, 9999);

        const std::unique_ptr<BehaviourTree> tree = MakeTree(row.name);
        ASSERT_NE(tree, nullptr);
        EXPECT_TRUE(row.isOfClass(tree.get()));
        EXPECT_EQ(tree->name, "");
        EXPECT_EQ(tree->root, nullptr);
        EXPECT_EQ(tree->externalBlackboard, nullptr);
        EXPECT_TRUE(tree->blackboard.Entries().empty());
        EXPECT_FALSE(tree->treeEnabled);
        EXPECT_TRUE(tree->varMap.empty());
    }
}

TEST_F(BehaviourTreeTest, UpdateTicksTheRootOnceAndTheWingDroneOnlyWhileEnabled)
{
    for (const TreeClass& row : cTreeClasses)
    {
        for (const bool enabled : { false, true })
        {
            SCOPED_TRACE(std::string(row.name) + (enabled ? " enabled" : " not enabled"));
            const std::unique_ptr<BehaviourTree> tree = MakeTree(row.name);
            tree->treeEnabled = enabled;
            // Before its nodes exist a tree ticks nothing.
            tree->Update();

            // Two ticks running and one succeeding are a single run, so three ticks initialise the
            // leaf once.
            ScriptedLeaf* const root = Leaf("RRS", tree.get());
            tree->root = root;
            for (tick = 0; tick < 3; ++tick)
            {
                tree->Update();
            }
            // Reads as (ungated || enabled) ? 3 : 0; the 0 belongs to T_WingDrone while it is not
            // enabled.
            const int expected = row.ungated || enabled ? 3 : 0;
            EXPECT_EQ(root->counts.ticks, expected);
            EXPECT_EQ(root->counts.initialises, expected > 0 ? 1 : 0);
        }
    }
}

TEST_F(BehaviourTreeTest, ACopyHasNoNodesAndABlackboardOfItsOwn)
{
    Blackboard external;
    auto source = std::make_unique<T_Fighter>();
    source->name = "Wing";
    // The external blackboard is shared by pointer: the copy points to the same one, and neither
    // tree frees it.
    source->externalBlackboard = &external;
    source->treeEnabled = true;
    source->root = Leaf("R", source.get());
    source->blackboard.Publish("targetName", std::string("Fighter"));
    source->blackboard.Publish("maxSpeed", 20.0f);

    const std::unique_ptr<BehaviourTree> copy(dynamic_cast<BehaviourTree*>(source->Clone()));
    ASSERT_NE(dynamic_cast<T_Fighter*>(copy.get()), nullptr);
    // Nodes stay with the source: if both trees held them, each would free them.
    EXPECT_EQ(copy->root, nullptr);
    EXPECT_EQ(copy->name, "Wing");
    EXPECT_EQ(copy->externalBlackboard, &external);
    EXPECT_TRUE(copy->treeEnabled);
    ASSERT_NE(copy->blackboard.Read<std::string>("targetName"), nullptr);
    // Differing addresses: the values were copied into storage of the copy's own.
    EXPECT_NE(copy->blackboard.Read<std::string>("targetName"), source->blackboard.Read<std::string>("targetName"));

    // The source goes first, so what is read from the copy below cannot lean on it.
    source.reset();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(*copy->blackboard.Read<std::string>("targetName"), "Fighter");
    EXPECT_EQ(*copy->blackboard.Read<float>("maxSpeed"), 20.0f);
    copy->Update();
}

TEST_F(BehaviourTreeTest, DestroyingATreeFreesEveryNodeButOneRemovedBefore)
{
    Blackboard external;
    external.Publish("targetTag", std::string("Player"));
    auto tree = std::make_unique<T_Test>();
    tree->externalBlackboard = &external;
    C_Parallel* const root = new C_Parallel(tree.get());
    tree->root = root;
    C_Selector* const selector = new C_Selector(tree.get());
    root->AddChild(selector);
    D_Timer* const timer = new D_Timer(tree.get());
    root->AddChild(timer);
    timer->AddChild(Leaf("R", tree.get()));
    ScriptedLeaf* const removed = Leaf("R", tree.get());
    for (int i = 0; i < 3; ++i)
    {
        selector->AddChild(Leaf("F", tree.get()));
    }
    selector->AddChild(removed);
    // The parent gives up the leaf here, so the test has to delete it.
    selector->RemoveChild(removed);

    tree.reset();
    // Only scripted leaves count: three under the selector and one under the timer.
    EXPECT_EQ(destroyed, 4);
    EXPECT_EQ(removed->counts.ticks, 0);
    delete removed;
    EXPECT_EQ(destroyed, 5);
    // Owned elsewhere, so left alone.
    EXPECT_EQ(*external.Read<std::string>("targetTag"), "Player");
}

// Trees on objects in play, frame by frame through the gameplay harness.
class TreeFrameTest : public GameplayTest
{
protected:
    void SetUp() override
    {
        GameplayTest::SetUp();
        scriptedNodes = ScriptedNodes();
    }

    void TearDown() override
    {
        // The base comes first: objects destroyed there may still count their leaves in the
        // record, which is then cleared for the next test.
        GameplayTest::TearDown();
        scriptedNodes = ScriptedNodes();
    }

    BehaviourTree* AddTree(const std::string& className)
    {
        return dynamic_cast<BehaviourTree*>(GetFactory()->AddComponent(Spawn("Fighter"), className, false));
    }

    // Follows the leaves' pointers, so it may be called only while the tree lives.
    int Ticks() const
    {
        int ticks = 0;
        for (const ScriptedLeaf* const leaf : scriptedNodes.leaves)
        {
            ticks += leaf->counts.ticks;
        }
        return ticks;
    }
};

TEST_F(TreeFrameTest, ATreeBuiltInStartTicksFirstOneFrameLater)
{
    BehaviourTree* const tree = AddTree("ScriptedTree");
    ASSERT_NE(tree, nullptr);
    // Start runs in here and builds the nodes, but no tick has been made yet.
    BeginPlay();
    ASSERT_NE(tree->root, nullptr);
    EXPECT_EQ(scriptedNodes.leaves.size(), 2u);
    EXPECT_EQ(Ticks(), 0);

    RunFrames(1);
    // The sequencer stays on its first, running leaf.
    EXPECT_EQ(scriptedNodes.leaves[0]->counts.ticks, 1);
    RunFrames(1);
    EXPECT_EQ(scriptedNodes.leaves[0]->counts.ticks, 2);
    EXPECT_EQ(tree->root->status, BTBaseNode::RUNNING);
}

TEST_F(TreeFrameTest, AGatedTreeBuildsItsNodesButNeverTicks)
{
    BehaviourTree* const tree = AddTree("GatedScriptedTree");
    ASSERT_NE(tree, nullptr);
    BeginPlay();
    RunFrames(4);
    // Start does not look at treeEnabled, only Update does.
    EXPECT_NE(tree->root, nullptr);
    EXPECT_EQ(scriptedNodes.leaves.size(), 2u);
    EXPECT_EQ(Ticks(), 0);
    EXPECT_EQ(tree->root->status, BTBaseNode::NOT_RUN);
}

TEST_F(TreeFrameTest, DestroyingTheObjectFreesEveryNodeAtTheEndOfTheFrame)
{
    BehaviourTree* const tree = AddTree("ScriptedTree");
    ASSERT_NE(tree, nullptr);
    BeginPlay();
    RunFrames(1);

    GameObject* const object = tree->owner;
    object->Destroy();
    // Destroy only marks the object: the nodes are still there until the frame has run.
    EXPECT_EQ(scriptedNodes.destroyed, 0);
    // After this frame tree, object and leaves are gone, so only the counters and the factory's
    // map are read.
    RunFrames(1);
    // The leaves go with the sequencer that holds them.
    EXPECT_EQ(scriptedNodes.destroyed, 2);
    EXPECT_TRUE(GetFactory()->GetComponentMap()["ScriptedTree"].empty());
}

} // namespace
