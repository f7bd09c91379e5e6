/*
 * Tests decorators, nodes that wrap one child: first the delay and the timer, which count frame
 * time, then the nodes that pick a target and pass it to the child through blackboard keys. For
 * the targets, a watcher leaf copies the keys while it runs, so a test can compare what the child
 * saw with what is left afterwards. The game objects come from the fixture's factory. A decorator
 * owns its child until the child is removed.
 */
#include "ai/Composites.h"
#include "ai/Decorators.h"
#include "ai/TargetDecorators.h"

#include "ai/tests/TreeTestSupport.h"
#include "runtime/Transform.h"
#include "runtime/ZTime.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

using MathLib::ZVector3;

class DecoratorTest : public TreeTest
{
};

// make builds a new decorator for a given tree, so one table can hold delays and timers and the
// loop need not know which it has. The child's script may be shorter than the run: a lone R keeps
// the child running for 40 ticks in the last row.
struct TimedCase
{
    const char*                                               label;
    std::function<std::unique_ptr<DecoratorNode>(BehaviourTree*)> make;
    float                                                     frameTime;
    std::string                                               child;
    std::string                                               expected;
    LeafCounts                                                counts;
};

std::unique_ptr<DecoratorNode> Delay(BehaviourTree* const tree, const float seconds)
{
    std::unique_ptr<D_Delay> delay = std::make_unique<D_Delay>(tree);
    delay->delay = seconds;
    return delay;
}

// failOnTimeout decides only the result of a timeout, 1 for failure and 0 for success; the child
// is aborted either way.
std::unique_ptr<DecoratorNode> Timer(BehaviourTree* const tree, const float seconds, const int failOnTimeout)
{
    std::unique_ptr<D_Timer> timer = std::make_unique<D_Timer>(tree);
    timer->timeLimit = seconds;
    timer->failOnTimeout = failOnTimeout;
    return timer;
}

// Frame times exact in binary, except where the sum's rounding is the point.
TEST_F(DecoratorTest, DelayAndTimerCountFrameTimeFromTheStartOfEachRun)
{
    // A frame's time is added before the limit is tested, and reaching the limit counts. At 0.125
    // a frame, a delay of 0.25 stands at 0.125 after the first tick and gives R, then reaches 0.25
    // in the second and runs its child there. A timer of 0.5 gives R at 0.125, 0.25 and 0.375 and
    // times out at 0.5 without ticking the child again, hence 3 child ticks.
    const std::vector<TimedCase> cases = {
        { "delay 0.25: the child runs in the tick the wait runs out, then a new wait starts",
          [](BehaviourTree* t) { return Delay(t, 0.25f); }, 0.125f, "SSSS", "RSRS", { 2, 2, 2, 0 } },
        { "delay 0: the child runs on the first tick",
          [](BehaviourTree* t) { return Delay(t, 0.0f); }, 0.125f, "RS", "RS", { 2, 1, 1, 0 } },
        { "timer 0.5: the child is aborted at the tick that reaches the limit",
          [](BehaviourTree* t) { return Timer(t, 0.5f, 1); }, 0.125f, "R", "RRRF", { 3, 1, 1, 1 } },
        { "timer 0.5 without failOnTimeout succeeds on timeout",
          [](BehaviourTree* t) { return Timer(t, 0.5f, 0); }, 0.125f, "R", "RRRS", { 3, 1, 1, 1 } },
        { "timer 0: the child never runs",
          [](BehaviourTree* t) { return Timer(t, 0.0f, 1); }, 0.125f, "R", "FF", { 0, 0, 0, 0 } },
        { "timer: a child that succeeds ends the run, the next run counts from 0",
          [](BehaviourTree* t) { return Timer(t, 0.5f, 1); }, 0.125f, "RSRRRR", "RSRRRF", { 5, 2, 2, 1 } },
        { "timer 4.0 at 0.1: forty steps of 0.1 sum to just under 4 in float",
          [](BehaviourTree* t) { return Timer(t, 4.0f, 1); }, 0.1f, "R", std::string(40, 'R') + "F",
          { 40, 1, 1, 1 } },
    };
    // In the row that ends on RSRRRF, the child's success in tick 2 ends the first run. Tick 3
    // counts from zero again, so the limit is reached in tick 6. The child is ticked 2 + 3 = 5
    // times over two runs, and only the second run ends in an abort.
    for (const TimedCase& row : cases)
    {
        SCOPED_TRACE(row.label);
        // ZTime is one shared instance, so each row sets its own frame time before its first tick
        // instead of relying on the row before.
        ZTime::GetInstance().deltaTime = row.frameTime;
        std::unique_ptr<DecoratorNode> decorator = row.make(&tree);
        EXPECT_EQ(decorator->category, BTBaseNode::cDecorator);
        ScriptedLeaf* const child = Leaf(row.child);
        decorator->AddChild(child);

        EXPECT_EQ(TickTimes(*decorator, static_cast<int>(row.expected.size())), row.expected);
        EXPECT_EQ(child->counts, row.counts);
    }
}

// An active sequencer whose condition fails while its delay waits aborts the
// delay; unless the delay refuses, its next run waits from the start again.
TEST_F(DecoratorTest, AnAbortedDelayWaitsAnew)
{
    struct Case
    {
        bool        notAbortable;
        std::string expected;
        int         childTicks;
    };
    // In both rows the delay waits in ticks 1 and 2, and in tick 3 the condition fails before the
    // delay is reached. An aborted delay starts from zero in tick 4 and still waits in tick 5. One
    // that refuses keeps the two ticks it has waited, so tick 4 completes the wait and runs the
    // child, and tick 5 begins a new wait.
    for (const Case& row : { Case{ false, "RRFRR", 0 }, Case{ true, "RRFSR", 1 } })
    {
        SCOPED_TRACE(row.notAbortable ? "not abortable" : "abortable");
        C_ActiveSequencer sequencer(&tree);
        sequencer.AddChild(Leaf("SSFSS"));
        D_Delay* const delay = new D_Delay(&tree);
        delay->delay = 0.375f;
        delay->notAbortable = row.notAbortable;
        ScriptedLeaf* const child = Leaf("S");
        delay->AddChild(child);
        sequencer.AddChild(delay);

        EXPECT_EQ(TickTimes(sequencer, 5), row.expected);
        EXPECT_EQ(child->counts.ticks, row.childTicks);
    }
}

TEST_F(DecoratorTest, ADecoratorWithoutAChildFails)
{
    D_Delay delay(&tree);
    ScriptedLeaf* const child = Leaf("R");
    delay.AddChild(child);
    // RemoveChild hands the child back to the caller, which is why the test deletes it at the end.
    delay.RemoveChild();
    EXPECT_EQ(TickTimes(delay, 2), "FF");
    EXPECT_TRUE(delay.Abort());
    EXPECT_EQ(child->counts.ticks, 0);
    delete child;
}

// The four target keys as one value, so that a single comparison covers them. Positions are
// compared exactly, which works because the tests use whole numbers that are copied and not
// calculated.
struct TargetKeys
{
    int         id = 0;
    std::string name;
    std::string tag;
    ZVector3    position;

    bool operator==(const TargetKeys& other) const
    {
        return id == other.id && name == other.name && tag == other.tag && position == other.position;
    }
};

std::ostream& operator<<(std::ostream& out, const TargetKeys& keys)
{
    return out << "{" << keys.id << ", " << keys.name << ", " << keys.tag << ", " << keys.position << "}";
}

// The four keys must already exist with these types, because the pointers from Read are
// dereferenced unchecked. Constructing a D_SetTarget publishes them, so a test needs such a node
// on the blackboard before it calls this.
TargetKeys ReadTargetKeys(const Blackboard& blackboard)
{
    TargetKeys keys;
    keys.id = *blackboard.Read<int>("targetID");
    keys.name = *blackboard.Read<std::string>("targetName");
    keys.tag = *blackboard.Read<std::string>("targetTag");
    keys.position = *blackboard.Read<ZVector3>("targetPos");
    return keys;
}

// What the keys hold once a target node has been constructed and before it has run; the tests
// compare against it to see that keys were restored or never touched.
const TargetKeys cConstructionKeys = { -1, "Fighter", "Player", ZVector3(0.0f, 0.0f, 0.0f) };

class TargetTest : public DecoratorTest
{
protected:
    // A child that notes the keys it sees.
    ScriptedLeaf* Watcher(const std::string& script, const Blackboard& blackboard, TargetKeys& seen)
    {
        ScriptedLeaf* const child = Leaf(script);
        // The lambda keeps references, so the blackboard and seen must both live until the leaf's
        // last tick.
        child->duringUpdate = [&blackboard, &seen] { seen = ReadTargetKeys(blackboard); };
        return child;
    }
};

TEST_F(TargetTest, EachModeWritesTheTargetForTheChildsRunAndRestoresTheKeysAfterIt)
{
    // The decoy is made first and carries another tag, so a lookup that simply took the first
    // object would be caught.
    AddPlaced("Decoy", "Enemy", ZVector3(9.0f, 9.0f, 9.0f));
    GameObject* const hero = AddPlaced("Hero", "Player", ZVector3(1.0f, 2.0f, 3.0f));
    const TargetKeys heroKeys = { hero->id, "Hero", "Player", ZVector3(1.0f, 2.0f, 3.0f) };

    struct Case
    {
        const char*                     label;
        std::function<void(D_SetTarget&)> configure;
        TargetKeys                      during;
    };
    // The row by tag sets no tag and so relies on the node's default, Player. A fixed position
    // changes targetPos alone and leaves the other three keys as constructed. An unknown mode
    // still runs the child, which then sees unchanged keys.
    const std::vector<Case> cases = {
        { "by id", [&](D_SetTarget& node) { node.targetMode = D_SetTarget::cByID; node.searchID = hero->id; },
          heroKeys },
        { "by name", [](D_SetTarget& node) { node.targetMode = D_SetTarget::cByName; node.searchName = "Hero"; },
          heroKeys },
        { "by tag", [](D_SetTarget& node) { node.targetMode = D_SetTarget::cByTag; }, heroKeys },
        { "a fixed position",
          [](D_SetTarget& node) {
              node.targetMode = D_SetTarget::cFixedPosition;
              node.fixedPos = ZVector3(4.0f, 5.0f, 6.0f);
          },
          { -1, "Fighter", "Player", ZVector3(4.0f, 5.0f, 6.0f) } },
        { "an unknown mode writes nothing", [](D_SetTarget& node) { node.targetMode = 7; }, cConstructionKeys },
    };
    for (const Case& row : cases)
    {
        SCOPED_TRACE(row.label);
        BehaviourTree owner;
        D_SetTarget node(&owner);
        EXPECT_EQ(node.nodeType, NodeKind::D_SetTarget);
        EXPECT_EQ(ReadTargetKeys(owner.blackboard), cConstructionKeys);
        row.configure(node);
        TargetKeys seen;
        node.AddChild(Watcher("S", owner.blackboard, seen));

        EXPECT_EQ(TickTimes(node, 1), "S");
        EXPECT_EQ(seen, row.during);
        EXPECT_EQ(ReadTargetKeys(owner.blackboard), cConstructionKeys);
    }
}

// Every tick saves the keys first, so a longer run ends with what its last
// tick found.
TEST_F(TargetTest, ARunOfSeveralTicksEndsWithTheKeysItsLastTickFound)
{
    GameObject* const hero = AddPlaced("Hero", "Player", ZVector3(1.0f, 2.0f, 3.0f));
    D_SetTarget node(&tree);
    TargetKeys seen;
    node.AddChild(Watcher("RS", tree.blackboard, seen));

    // Tick 1 saves the construction keys, writes Hero's and leaves them there, since the child is
    // still running. Tick 2 saves Hero's keys in turn, so the restore at its end brings back
    // those.
    EXPECT_EQ(TickTimes(node, 2), "RS");
    const TargetKeys heroKeys = { hero->id, "Hero", "Player", ZVector3(1.0f, 2.0f, 3.0f) };
    EXPECT_EQ(ReadTargetKeys(tree.blackboard), heroKeys);
}

TEST_F(TargetTest, WithoutATargetTheNodeFailsAndTheKeysStayAsTheyWere)
{
    AddPlaced("Decoy", "Enemy", ZVector3(9.0f, 9.0f, 9.0f));
    // Left at its defaults, the node looks for the tag Player, and the only object here is an
    // Enemy.
    D_SetTarget node(&tree);
    ScriptedLeaf* const child = Leaf("S");
    node.AddChild(child);

    EXPECT_EQ(TickTimes(node, 2), "FF");
    EXPECT_EQ(child->counts.ticks, 0);
    EXPECT_EQ(ReadTargetKeys(tree.blackboard), cConstructionKeys);
}

TEST_F(TargetTest, ATargetWithoutATransformLeavesThePositionAsItWas)
{
    GameObject* const bare = factory.CreateGameObject("Bare", false);
    bare->tag = "Player";
    D_SetTarget node(&tree);
    TargetKeys seen;
    node.AddChild(Watcher("S", tree.blackboard, seen));

    EXPECT_EQ(TickTimes(node, 1), "S");
    EXPECT_EQ(seen, (TargetKeys{ bare->id, "Bare", "Player", ZVector3(0.0f, 0.0f, 0.0f) }));
}

TEST_F(TargetTest, TheClosestTargetIsTheNearestTaggedObjectOfEqualsTheFirstInStoreOrder)
{
    GameObject* const drone = AddPlaced("Drone", "Player", ZVector3(0.0f, 0.0f, 0.0f));
    // The search needs a place to measure from, so the tree is a component of the placed drone.
    // The drone's own tag is in neither list of search tags.
    BehaviourTree* const owner = dynamic_cast<BehaviourTree*>(factory.AddComponent(drone, "T_WingDrone", false));
    ASSERT_NE(owner, nullptr);
    AddPlaced("Far", "Enemy", ZVector3(10.0f, 0.0f, 0.0f));
    GameObject* const nearer = AddPlaced("Near", "Enemy", ZVector3(0.0f, 5.0f, 0.0f));
    // Made after "Zulu" yet first in the store, which orders by prefab name.
    GameObject* const zulu = AddPlaced("Zulu", "Boss", ZVector3(0.0f, 0.0f, 3.0f));
    GameObject* const alpha = AddPlaced("Alpha", "Boss", ZVector3(0.0f, -3.0f, 0.0f));
    // From the drone at the origin, Near is at 5, Far at 10, and Zulu and Alpha tie at 3. Zulu has
    // the lower id, so a tie settled by id would go to Zulu; Alpha can win only by store order.
    ASSERT_LT(zulu->id, alpha->id);

    struct Case
    {
        std::vector<std::string> tags;
        GameObject*              expected;
    };
    for (const Case& row : { Case{ { "Enemy" }, nearer }, Case{ { "Enemy", "Boss" }, alpha } })
    {
        SCOPED_TRACE(row.expected->name);
        D_FindClosestTarget node(owner);
        EXPECT_EQ(node.nodeType, NodeKind::D_FindClosestTarget);
        node.searchTags = row.tags;
        // The search leaves the id it found in searchID, and this mode then looks the object up by
        // that id to fill the keys.
        node.targetMode = D_SetTarget::cByID;
        TargetKeys seen;
        node.AddChild(Watcher("S", owner->blackboard, seen));

        EXPECT_EQ(TickTimes(node, 1), "S");
        EXPECT_EQ(seen.id, row.expected->id);
        EXPECT_EQ(seen.name, row.expected->name);
        EXPECT_EQ(node.searchID, row.expected->id);
    }
}

TEST_F(TargetTest, NoObjectWithTheTagsFailsWithoutRunningTheChild)
{
    GameObject* const drone = AddPlaced("Drone", "Player", ZVector3(0.0f, 0.0f, 0.0f));
    BehaviourTree* const owner = dynamic_cast<BehaviourTree*>(factory.AddComponent(drone, "T_WingDrone", false));
    AddPlaced("Other", "Enemy", ZVector3(1.0f, 0.0f, 0.0f));
    D_FindClosestTarget node(owner);
    node.searchTags = { "Boss" };
    ScriptedLeaf* const child = Leaf("S");
    node.AddChild(child);

    EXPECT_EQ(TickTimes(node, 2), "FF");
    EXPECT_EQ(child->counts.ticks, 0);
    // A search that finds nothing leaves both search fields at their construction values.
    EXPECT_EQ(node.searchID, -1);
    EXPECT_EQ(node.searchName, "Fighter");
}

TEST_F(TargetTest, UseExternalWritesIntoTheExternalBlackboard)
{
    GameObject* const hero = AddPlaced("Hero", "Player", ZVector3(1.0f, 2.0f, 3.0f));
    BehaviourTree external;
    // This node is never ticked. Constructing it publishes the target keys in the external
    // blackboard, where node then writes them and the watcher reads them.
    D_SetTarget publisher(&external);
    tree.externalBlackboard = &external.blackboard;
    D_SetTarget node(&tree);
    node.useExternal = true;
    TargetKeys seen;
    node.AddChild(Watcher("S", external.blackboard, seen));

    EXPECT_EQ(TickTimes(node, 1), "S");
    EXPECT_EQ(seen, (TargetKeys{ hero->id, "Hero", "Player", ZVector3(1.0f, 2.0f, 3.0f) }));
    EXPECT_EQ(ReadTargetKeys(external.blackboard), cConstructionKeys);
    // tree belongs to the fixture and outlives external, so the pointer is cleared before it can
    // dangle.
    tree.externalBlackboard = nullptr;
}

TEST_F(TargetTest, WithoutAnExternalBlackboardTheNodeFailsEveryTickAndSaysSoOnce)
{
    AddPlaced("Hero", "Player", ZVector3(1.0f, 2.0f, 3.0f));
    D_SetTarget node(&tree);
    node.useExternal = true;
    ScriptedLeaf* const child = Leaf("S");
    node.AddChild(child);

    ::testing::internal::CaptureStderr();
    // Three ticks may produce just one message: the text is compared as a whole, so a repeat in a
    // later tick would fail the test.
    const std::string results = TickTimes(node, 3);
    const std::string text = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(results, "FFF");
    EXPECT_EQ(text, "External Blackboard not found\n");
    EXPECT_EQ(child->counts.ticks, 0);
    EXPECT_EQ(ReadTargetKeys(tree.blackboard), cConstructionKeys);
}

} // namespace
