/*
 * Exercises the coroutine system: the order in which an update steps numbered slots and named
 * handles, the effect of adding, stopping or clearing from inside a step, and the camera shake.
 * Scripted handles write their steps and their deletion into one trace, and comparing whole traces
 * checks order and lifetime together. The system is a singleton, so the fixture clears it around
 * each test and also resets the shake and the clock. Shake tests advance the clock before each
 * update, while most coroutine tests call the update directly.
 */
#include "runtime/CoroutineSystem.h"
#include "runtime/Transform.h"
#include "runtime/ZEnumBase.h"
#include "runtime/ZTime.h"
#include "runtime/tests/FactoryFixture.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace
{

// A handle whose steps run a scripted action and leave a trace.
class ScriptedHandle : public ZEnumBase
{
public:
    // The trace is borrowed and must outlive the handle, because the destructor writes to it too.
    ScriptedHandle(std::string handleName, std::vector<std::string>* traceLog,
                   std::function<void()> onStep = nullptr)
        : name(std::move(handleName)), trace(traceLog), action(std::move(onStep))
    {
    }
    // Makes the moment of deletion visible in the trace.
    ~ScriptedHandle() override { trace->push_back("delete " + name); }

    bool       IsDone() const override { return done; }
    // With no wait, a handle is due in every update, even when the clock has not moved.
    float      GetWaitTime() const override { return 0.0f; }
    bool       MoveNext() override
    {
        // Entries between "step" and "stepped" were caused by the action itself. If the action
        // throws, the second entry is missing.
        trace->push_back("step " + name);
        if (action)
        {
            action();
        }
        // Reads members after the action has run, so a handle must not be deleted while its own
        // step is under way.
        trace->push_back("stepped " + name);
        return true;
    }
    ZEnumBase* CloneFor(GameObject*) override { return nullptr; }

    // Public so that a test can finish a handle from outside, without a step.
    bool                      done = false;
    std::string               name;
    std::vector<std::string>* trace;
    std::function<void()>     action;
};

class CoroutineSystemTest : public FactoryTest
{
protected:
    void SetUp() override
    {
        FactoryTest::SetUp();
        // Removes whatever the singleton still holds, so the slot numbers start at 0.
        system.ClearCoroutines();
        // Every calculated delta is now 0.1, whatever the real time between calls.
        ZTime::SetFixedStep(0.1f);
    }
    void TearDown() override
    {
        // Handles left over are deleted here, while the trace they write to still exists.
        system.ClearCoroutines();
        // Clearing the coroutines does not end a shake, so its state is reset by hand. The target
        // usually points at a local variable of the finished test.
        system.shaking = false;
        system.shakeTarget = nullptr;
        system.shakeAccumulator = 0.0f;
        ZTime::ClearFixedStep();
        ZTime::GetInstance().deltaTime = 0.0f;
        FactoryTest::TearDown();
    }

    // The system owns the handle; the returned pointer holds only until the system deletes it.
    // Slots are numbered in the order of the calls, starting at 0 after a clear.
    ScriptedHandle* Add(const std::string& name, std::function<void()> action = nullptr)
    {
        ScriptedHandle* const handle = new ScriptedHandle(name, &trace, std::move(action));
        system.Start(handle);
        return handle;
    }
    // Writes into the map directly instead of going through Start. The key should be free, since
    // an earlier handle under it would be replaced without being deleted.
    ScriptedHandle* AddNamed(const std::string& key, std::function<void()> action = nullptr)
    {
        ScriptedHandle* const handle = new ScriptedHandle(key, &trace, std::move(action));
        system.uniqueCoroutines[key] = handle;
        return handle;
    }
    void RunFrame()
    {
        // Comes first so that the update works with this frame's delta.
        ZTime::GetInstance().CalculateDeltaTime();
        system.UpdateCoroutines();
    }
    void RunFrames(const int count)
    {
        for (int i = 0; i < count; ++i)
        {
            RunFrame();
        }
    }
    // Empties the trace as it returns it, so the next comparison sees only newer entries.
    std::vector<std::string> TakeTrace() { return std::exchange(trace, {}); }

    CoroutineSystem&         system = CoroutineSystem::GetInstance();
    std::vector<std::string> trace;
};

using Trace = std::vector<std::string>;

TEST(WaitSeconds, ReturnsItsArgument)
{
    EXPECT_EQ(WaitSeconds(0.5f), 0.5f);
    EXPECT_EQ(WaitSeconds(0.0f), 0.0f);
}

TEST_F(CoroutineSystemTest, StepsTheListThenTheNamesAndDropsDoneHandles)
{
    Add("0");
    Add("1");
    // No walk is running, so the handle is deleted at once and slot 1 stays empty; the next Add
    // still gets slot 2.
    system.StopCoroutine(1);
    // A handle that is already done is deleted without another step.
    Add("2")->done = true;
    // Added as b, then a, but stepped as a, then b: the names run in key order.
    AddNamed("b");
    AddNamed("a");
    // An entry may be null, and the walk must pass over it.
    system.uniqueCoroutines["c"] = nullptr;
    EXPECT_EQ(TakeTrace(), Trace{ "delete 1" });

    system.UpdateCoroutines();
    EXPECT_EQ(TakeTrace(), (Trace{ "step 0", "stepped 0", "delete 2", "step a", "stepped a", "step b", "stepped b" }));
    EXPECT_EQ(system.Find(1), nullptr);
    EXPECT_EQ(system.Find(2), nullptr);
    EXPECT_NE(system.Find(0), nullptr);
    // Slots 1 and 2 are empty after the pass, and the count falls from 3 to 1.
    EXPECT_EQ(system.SlotCount(), 1u);
}

// Enough appends to move the vector's storage while the walk is on it.
TEST_F(CoroutineSystemTest, HandlesAddedDuringTheWalkWaitForTheNextUpdate)
{
    Add("first", [this] {
        for (int i = 0; i < 100; ++i)
        {
            Add("new" + std::to_string(i));
        }
    });
    Add("second");

    system.UpdateCoroutines();
    EXPECT_EQ(TakeTrace(), (Trace{ "step first", "stepped first", "step second", "stepped second" }));
    system.UpdateCoroutines();
    // Two old and 100 new handles write two entries each. The first handle adds another 100 in
    // this pass, and those wait again.
    EXPECT_EQ(TakeTrace().size(), 2u * 102u);
}

TEST_F(CoroutineSystemTest, NamesAddedDuringTheMapWalkRunWhenTheWalkReachesThem)
{
    // The walk stands at m, so z is still ahead and runs in this pass, while a is already behind
    // and does not.
    AddNamed("m", [this] {
        AddNamed("a");
        AddNamed("z");
    });

    system.UpdateCoroutines();
    EXPECT_EQ(TakeTrace(), (Trace{ "step m", "stepped m", "step z", "stepped z" }));
}

TEST_F(CoroutineSystemTest, ASlotStoppedDuringTheWalkIsSkipped)
{
    // The victim is not the handle under way, so it is deleted right inside the stopper's step.
    Add("stopper", [this] { system.StopCoroutine(1); });
    Add("victim");

    system.UpdateCoroutines();
    EXPECT_EQ(TakeTrace(), (Trace{ "step stopper", "delete victim", "stepped stopper" }));
}

// The handle under way is deleted once its step has returned, not inside it.
TEST_F(CoroutineSystemTest, AHandleStoppingItselfIsDeletedAfterItsStep)
{
    struct Case
    {
        const char*           name;
        std::function<void()> stop;
    };
    const Case cases[] = {
        { "by id", [this] { system.StopCoroutine(0); } },
        { "by name", [this] { system.StopUniqueCoroutine("self"); } },
        { "by clear", [this] { system.ClearCoroutines(); } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Stopping by name needs the handle in the map; the other two cases need it in slot 0.
        if (std::string(c.name) == "by name")
        {
            AddNamed("self", c.stop);
        }
        else
        {
            Add("self", c.stop);
        }
        system.UpdateCoroutines();
        EXPECT_EQ(TakeTrace(), (Trace{ "step self", "stepped self", "delete self" }));
        // Leaves no handle and no trace entry for the next case.
        system.ClearCoroutines();
        TakeTrace();
    }
}

TEST_F(CoroutineSystemTest, AClearDuringTheWalkEndsThePass)
{
    Add("clearer", [this] {
        // Deletes the waiting handles immediately but puts off the running one until its step has
        // returned.
        system.ClearCoroutines();
        // Neither new handle runs in this pass, not even the named one, which a walk without a
        // clear could still reach.
        Add("fresh");
        AddNamed("freshName");
    });
    Add("later");
    AddNamed("name");

    system.UpdateCoroutines();
    EXPECT_EQ(TakeTrace(), (Trace{ "step clearer", "delete later", "delete name", "stepped clearer",
                                   "delete clearer" }));
    system.UpdateCoroutines();
    EXPECT_EQ(TakeTrace(), (Trace{ "step fresh", "stepped fresh", "step freshName", "stepped freshName" }));
}

TEST_F(CoroutineSystemTest, StoppingAnEmptyOrUnknownPlaceDoesNothing)
{
    Add("0");
    Add("1");
    // Slot 1 keeps its number when slot 0 is emptied.
    system.StopCoroutine(0);
    TakeTrace();

    // Three places without a handle: an emptied slot, a negative number, and the number just past
    // the last slot.
    system.StopCoroutine(0);
    system.StopCoroutine(-1);
    system.StopCoroutine(2);
    EXPECT_TRUE(TakeTrace().empty());
    EXPECT_EQ(system.Find(0), nullptr);
    EXPECT_NE(system.Find(1), nullptr);

    system.StopUniqueCoroutine("never");
    // Stopping an unknown name leaves a null entry behind. The count is checked first because
    // operator[] would create the entry itself.
    ASSERT_EQ(system.uniqueCoroutines.count("never"), 1u);
    EXPECT_EQ(system.uniqueCoroutines["never"], nullptr);
}

TEST_F(CoroutineSystemTest, ClearEmptiesBothContainers)
{
    Add("0");
    AddNamed("a");

    system.ClearCoroutines();
    // Slots are emptied before names.
    EXPECT_EQ(TakeTrace(), (Trace{ "delete 0", "delete a" }));
    EXPECT_EQ(system.SlotCount(), 0u);
    EXPECT_TRUE(system.uniqueCoroutines.empty());
}

// The frame's crash guard gets it; the system is ready for the next pass.
TEST_F(CoroutineSystemTest, AnExceptionOfAStepLeavesThroughTheUpdate)
{
    ScriptedHandle* const thrower = Add("thrower", [] { throw std::runtime_error("bad step"); });
    Add("later");

    EXPECT_THROW(system.UpdateCoroutines(), std::runtime_error);
    // The exception cuts the pass short: the thrower never finishes its step, and the later handle
    // is not reached.
    EXPECT_EQ(TakeTrace(), Trace{ "step thrower" });

    thrower->action = nullptr;
    // Deletion at once shows that the system no longer takes the thrower for the handle under way.
    system.StopCoroutine(0);
    EXPECT_EQ(TakeTrace(), Trace{ "delete thrower" });
    system.UpdateCoroutines();
    EXPECT_EQ(TakeTrace(), (Trace{ "step later", "stepped later" }));
}

struct ShakeCase
{
    // Becomes part of the test's name, so it has to be unique and made of letters and digits.
    const char*       name;
    float             duration;
    // Time to gather before a move. At 0.0 each shaking frame moves the target; at 0.15 a single
    // step of 0.1 is too short, and three moves are expected instead of six.
    float             interval;
    // Lowest offset in x and highest in y, used for all three axes.
    MathLib::ZVector2 range;
    int               frames;
    int               movedFrames; // frames in which the target changed
    // After five steps 0.05 of the 0.55 is left, so the sixth frame still shakes and only the
    // seventh finds the time used up.
    bool              shakingAfter;
};

class ShakeTest : public CoroutineSystemTest, public ::testing::WithParamInterface<ShakeCase>
{
};

TEST_P(ShakeTest, MovesTheTargetOnTheIntervals)
{
    const ShakeCase& c = GetParam();
    const MathLib::ZVector3 base(1.0f, 2.0f, 3.0f);
    // Starts well outside the shaken area, so the first move cannot go unnoticed.
    MathLib::ZVector3 target(-5.0f, -5.0f, -5.0f);
    system.ShakeCam(&target, base, c.duration, c.interval, c.range, c.range, c.range);

    int moved = 0;
    for (int i = 0; i < c.frames; ++i)
    {
        const MathLib::ZVector3 before = target;
        RunFrame();
        if (target.x != before.x || target.y != before.y || target.z != before.z)
        {
            ++moved;
            for (int axis = 0; axis < 3; ++axis)
            {
                // Offsets count from the base and do not add up: with base 1 and a range of 0.5 to
                // 1, x stays between 1.5 and 2 however many moves came before.
                EXPECT_GE(target[axis], base[axis] + c.range.x);
                EXPECT_LE(target[axis], base[axis] + c.range.y);
            }
        }
    }
    EXPECT_EQ(moved, c.movedFrames);
    EXPECT_EQ(system.shaking, c.shakingAfter);
}

// Time left 0.55 at a step of 0.1: six shaking frames, the seventh ends it.
INSTANTIATE_TEST_SUITE_P(
    Table, ShakeTest,
    ::testing::Values(ShakeCase{ "ZeroDurationEndsWithoutMoving", 0.0f, 0.0f, { -1.0f, 1.0f }, 1, 0, false },
                      ShakeCase{ "ZeroIntervalMovesEveryFrame", 0.55f, 0.0f, { 0.5f, 1.0f }, 7, 6, false },
                      ShakeCase{ "IntervalSkipsFrames", 0.55f, 0.15f, { 0.5f, 1.0f }, 7, 3, false },
                      ShakeCase{ "StillShakingBeforeTheTimeRunsOut", 0.55f, 0.0f, { 0.5f, 1.0f }, 6, 6, true }),
    [](const ::testing::TestParamInfo<ShakeCase>& info) { return std::string(info.param.name); });

TEST_F(CoroutineSystemTest, AShakeWithoutRangeLandsOnTheBaseAndStaysThere)
{
    MathLib::ZVector3 target(9.0f, 9.0f, 9.0f);
    const MathLib::ZVector2 none(0.0f, 0.0f);
    system.ShakeCam(&target, MathLib::ZVector3(1.0f, 2.0f, 3.0f), 0.2f, 0.0f, none, none, none);

    RunFrame();
    EXPECT_EQ(target.x, 1.0f);
    EXPECT_EQ(target.y, 2.0f);
    EXPECT_EQ(target.z, 3.0f);
    // The second shaking frame must put the target back on the base, which shows that each move
    // writes the position anew.
    target = MathLib::ZVector3(7.0f, 7.0f, 7.0f);
    RunFrames(3);
    EXPECT_FALSE(system.shaking);
    EXPECT_EQ(target.x, 1.0f); // the last offset stays; nothing restores it
}

TEST_F(CoroutineSystemTest, AShakeKeepsTheAccumulatorAndSurvivesAClear)
{
    MathLib::ZVector3 target;
    const MathLib::ZVector2 none(0.0f, 0.0f);
    // An interval of 10 is never reached, so no move uses up the gathered time: two frames leave
    // 0.1 + 0.1 = 0.2.
    system.ShakeCam(&target, MathLib::ZVector3(), 1.0f, 10.0f, none, none, none);
    RunFrame();
    RunFrame();

    system.ShakeCam(&target, MathLib::ZVector3(), 1.0f, 10.0f, none, none, none);
    system.ClearCoroutines();
    EXPECT_TRUE(system.shaking);
    EXPECT_FLOAT_EQ(system.shakeAccumulator, 0.2f);
}

class ShakeTargetTest : public CoroutineSystemTest, public ::testing::WithParamInterface<bool>
{
};

// A dying ship's Transform goes at the end of a frame, or with a scene load;
// with the parameter a new Transform, likely at the freed address, is filed
// under a new key, as a load does.
TEST_P(ShakeTargetTest, AShakeEndsWithItsTransform)
{
    GameObject* const ship = AddLive("Ship", 1);
    Transform* const transform = AddLiveComponent<Transform>(ship, "Transform", 5);
    const MathLib::ZVector2 range(1.0f, 2.0f);
    // The target lies inside the Transform, so the pointer dangles once that is deleted. With a
    // duration of 1.0 the shake cannot run out by itself within two frames.
    system.ShakeCam(&transform->m_world_pos, MathLib::ZVector3(), 1.0f, 0.0f, range, range, range);
    RunFrame();
    // Proves that the shake was really moving the target before the Transform goes.
    EXPECT_GE(transform->m_world_pos.x, 1.0f);

    // The entry leaves the map before the object is deleted, so the map never holds a dead
    // pointer.
    factory.GetComponentMap()["Transform"].erase(5);
    delete transform;
    if (GetParam())
    {
        AddLiveComponent<Transform>(ship, "Transform", 6);
    }
    // This update has to notice the loss and drop the target instead of writing through it.
    RunFrame();
    EXPECT_FALSE(system.shaking);
    EXPECT_EQ(system.shakeTarget, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Store, ShakeTargetTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Replaced" : "Removed"; });

} // namespace
