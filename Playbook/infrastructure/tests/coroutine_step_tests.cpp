/*
 * Checks in which frames a coroutine's body runs and when its slot in the registry empties. The
 * table-driven test takes a row through eight frames: it starts the coroutine, applies the row's
 * event before the pass of its event frame, then compares the logged frames and the removal frame.
 * Each Recorder holds a pointer to the fixture's frame counter, so a segment is logged with the
 * frame it ran in. The other tests work on the handles themselves: copies, owners and the results
 * of MoveNext.
 */
#include "infrastructure/tests/CoroutineFixture.h"

#include <cmath>
#include <limits>

namespace
{

// What happens to the owner, or to the behaviour, before the pass of a frame.
enum class Event
{
    None,
    Deactivate,
    DeactivateThenReactivate, // reactivated two frames later
    ActivateLate,             // inactive from the start, activated at the event frame
    Destroy,
    RemoveBehaviour,
    RaiseFlag,
};

enum class Body
{
    Seconds,
    Flag,
};

// One run and its expected outcome. With step 0.1 and wait 0.25 the first segment runs in frame 1,
// the wait counts 0.1, 0.2 and 0.3 in frames 2 to 4, the body resumes in frame 5 and the slot is
// empty after frame 6.
struct StepCase
{
    const char*      name;
    Body             body;
    float            step;
    // Read for Body::Seconds alone; the Flag rows leave it at 0.
    float            wait;
    Event            event;
    // The loop counts from 1, so 0 matches no frame, and 99 lies beyond its last frame, which
    // leaves the event undone.
    int              eventFrame;
    std::vector<int> segments;  // frames in which the body ran
    int              removedAt; // frame after whose pass the slot is null; 0 never
};

// NaN compares false with every number, so a wait test can go either way on it; its row demands
// the same frames as a zero wait.
const float cNaN = std::numeric_limits<float>::quiet_NaN();

// A coroutine that ends or is stopped in one pass leaves its slot in the next, so removedAt is one
// more than that frame: a body ending in frame 2 gives 3, an owner destroyed before frame 3 gives
// 4.
const std::vector<StepCase> cStepCases = {
    { "ZeroWaitResumesAtTheNextStep", Body::Seconds, 0.1f, 0.0f, Event::None, 0, { 1, 2 }, 3 },
    { "NegativeWaitResumesAtTheNextStep", Body::Seconds, 0.1f, -1.0f, Event::None, 0, { 1, 2 }, 3 },
    { "NaNWaitResumesAtTheNextStep", Body::Seconds, 0.1f, cNaN, Event::None, 0, { 1, 2 }, 3 },
    { "WaitOfOneStepResumesAtTheSecond", Body::Seconds, 0.1f, 0.1f, Event::None, 0, { 1, 3 }, 4 },
    { "WaitOfTwoStepsResumesAtTheThird", Body::Seconds, 0.5f, 1.0f, Event::None, 0, { 1, 4 }, 5 },
    { "QuarterSecondAtATenthResumesAtTheFourth", Body::Seconds, 0.1f, 0.25f, Event::None, 0, { 1, 5 }, 6 },
    { "ConditionResumesInTheStepThatFindsItTrue", Body::Flag, 0.1f, 0.0f, Event::RaiseFlag, 4, { 1, 4 }, 5 },
    { "TrueConditionResumesAtTheNextStep", Body::Flag, 0.1f, 0.0f, Event::RaiseFlag, 1, { 1, 2 }, 3 },
    { "FalseConditionNeverResumes", Body::Flag, 0.1f, 0.0f, Event::None, 0, { 1 }, 0 },
    { "DeactivatedOwnerStopsIt", Body::Seconds, 0.1f, 0.3f, Event::Deactivate, 2, { 1 }, 3 },
    { "ReactivationDoesNotResume", Body::Seconds, 0.1f, 0.3f, Event::DeactivateThenReactivate, 2, { 1 }, 3 },
    { "InactiveOwnerAtTheFirstStepKeepsItWaiting", Body::Seconds, 0.1f, 0.0f, Event::ActivateLate, 3, { 3 }, 4 },
    { "OwnerNeverActiveKeepsItRegistered", Body::Seconds, 0.1f, 0.0f, Event::ActivateLate, 99, {}, 0 },
    { "DestroyedOwnerStopsIt", Body::Seconds, 0.1f, 0.3f, Event::Destroy, 3, { 1 }, 4 },
    { "RemovedBehaviourEndsIt", Body::Seconds, 0.1f, 0.3f, Event::RemoveBehaviour, 2, { 1 }, 3 },
    { "BehaviourRemovedBeforeTheFirstStepNeverRuns", Body::Seconds, 0.1f, 0.0f, Event::RemoveBehaviour, 1, {}, 2 },
};

class CoroutineStepTest : public CoroutineTest, public ::testing::WithParamInterface<StepCase>
{
};

TEST_P(CoroutineStepTest, RunsItsSegmentsInTheGivenFrames)
{
    const StepCase& c = GetParam();
    ZTime::SetFixedStep(c.step);
    GameObject* owner = AddLive("Ship");
    Script* script = AddScript(owner);
    Recorder log{ &frame, {} };
    if (c.event == Event::ActivateLate)
    {
        // Must precede StartCoroutine and the first pass, so that the coroutine has not run a
        // segment when its owner is found inactive.
        owner->isActive = 0;
    }

    const int id = StartCoroutine(c.body == Body::Seconds ? script->Segments(c.wait, &log) : script->AwaitFlag(&log),
                                  owner);
    int removedAt = 0;
    // The latest removal in the table is frame 6; the extra frames would reveal a segment that
    // runs too late or a coroutine that resumes after it was stopped.
    for (int next = 1; next <= 8; ++next)
    {
        if (next == c.eventFrame)
        {
            switch (c.event)
            {
            case Event::Deactivate:
            case Event::DeactivateThenReactivate:
                owner->isActive = 0;
                break;
            case Event::ActivateLate:
                owner->isActive = 1;
                break;
            case Event::Destroy:
                DeleteLive(owner);
                // Both pointers are cleared because the script belonged to the deleted owner; a
                // row has a single event, so no later pass of the loop uses them.
                owner = nullptr;
                script = nullptr;
                break;
            case Event::RemoveBehaviour:
                RemoveLive(script);
                script = nullptr;
                break;
            case Event::RaiseFlag:
                script->flag = true;
                break;
            case Event::None:
                break;
            }
        }
        // With event frame 2 this falls before frame 4, when the slot is already expected to be
        // empty since frame 3.
        if (c.event == Event::DeactivateThenReactivate && next == c.eventFrame + 2)
        {
            owner->isActive = 1;
        }
        RunFrame();
        // Only the first frame with an empty slot is kept; without the test for 0, later frames
        // would overwrite it.
        if (removedAt == 0 && coroutines.Find(id) == nullptr)
        {
            removedAt = frame;
        }
    }

    EXPECT_EQ(log.segments, c.segments);
    EXPECT_EQ(removedAt, c.removedAt);
}

// The row name becomes the test's suffix, so it must be unique and made of letters, digits and
// underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Table, CoroutineStepTest, ::testing::ValuesIn(cStepCases),
                         [](const ::testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

ZEnum<void> NoYield(Recorder* const log)
{
    log->Mark();
    co_return;
}

TEST_F(CoroutineTest, ABodyWithoutYieldEndsInItsFirstStepAndGoesAtTheNext)
{
    GameObject* const owner = AddLive("Ship");
    Recorder log{ &frame, {} };
    const int id = StartCoroutine(NoYield(&log), owner);

    RunFrame();
    EXPECT_EQ(log.segments, std::vector<int>{ 1 });
    // Fatal on failure, because the next line dereferences the result.
    ASSERT_NE(coroutines.Find(id), nullptr);
    EXPECT_TRUE(coroutines.Find(id)->IsDone());

    RunFrame();
    EXPECT_EQ(coroutines.Find(id), nullptr);
}

TEST_F(CoroutineTest, TheCalledHandleIsNeverStepped)
{
    GameObject* const owner = AddLive("Ship");
    Script* const script = AddScript(owner);
    Recorder log{ &frame, {} };
    ZEnum<void> handle = script->Segments(0.0f, &log);

    RunFrames(3);
    EXPECT_TRUE(log.segments.empty());
    EXPECT_FALSE(handle.IsDone());

    // A copy is registered, so the caller's handle stays unstarted even after the body has run
    // through the copy in frame 4.
    StartCoroutine(handle, owner);
    RunFrame();
    EXPECT_EQ(log.segments, std::vector<int>{ 4 });
    EXPECT_FALSE(handle.started);
}

TEST_F(CoroutineTest, AHandleWithoutOwnerStopsWithoutRunning)
{
    Recorder log{ &frame, {} };
    ZEnum<void> handle = NoYield(&log);

    EXPECT_TRUE(handle.MoveNext());
    EXPECT_TRUE(handle.stopped);
    EXPECT_FALSE(handle.IsDone());
    EXPECT_TRUE(log.segments.empty());
}

TEST_F(CoroutineTest, MoveNextTellsWhetherTheBodyIsStillRunning)
{
    GameObject* const owner = AddLive("Ship");
    Script* const script = AddScript(owner);
    Recorder log{ &frame, {} };
    ZEnum<void> source = script->Segments(0.2f, &log);
    ZEnumBase* const handle = source.CloneFor(owner);
    // No frame runs in this test, so the time that each MoveNext adds to the wait is set by hand.
    ZTime::GetInstance().deltaTime = 0.1f;

    EXPECT_TRUE(handle->MoveNext());  // first segment, then the wait
    EXPECT_FLOAT_EQ(handle->GetWaitTime(), 0.2f);
    EXPECT_FALSE(handle->MoveNext()); // elapsed 0.1
    EXPECT_FALSE(handle->MoveNext()); // elapsed 0.2
    EXPECT_FALSE(handle->MoveNext()); // resumed to its end
    EXPECT_TRUE(handle->IsDone());
    EXPECT_TRUE(handle->MoveNext());
    // The frame counter stands still here, so the segments are counted rather than compared by
    // frame.
    EXPECT_EQ(log.segments.size(), 2u);
    delete handle;
}

// Endless, with one increment per resume, so the counter equals the number of times the body was
// resumed.
ZEnum<void> CountSteps(int* const steps)
{
    for (;;)
    {
        ++*steps;
        co_yield WaitSeconds(0);
    }
}

// Two registered copies of one unstarted handle both resume the one body.
TEST_F(CoroutineTest, CopiesOfOneHandleShareTheBody)
{
    GameObject* const owner = AddLive("Ship");
    int steps = 0;
    ZEnum<void> handle = CountSteps(&steps);
    StartCoroutine(handle, owner);
    StartCoroutine(handle, owner);

    // Two copies resume the body once each per frame: 2 after the first frame, 4 after the second.
    RunFrame();
    EXPECT_EQ(steps, 2);
    RunFrame();
    EXPECT_EQ(steps, 4);
}

// The second copy finds the body already at its end and must not resume it.
TEST_F(CoroutineTest, ACopyOfAFinishedBodyDoesNotResumeIt)
{
    GameObject* const owner = AddLive("Ship");
    Recorder log{ &frame, {} };
    ZEnum<void> handle = NoYield(&log);
    const int first = StartCoroutine(handle, owner);
    const int second = StartCoroutine(handle, owner);

    RunFrame();
    EXPECT_EQ(log.segments, std::vector<int>{ 1 });
    RunFrame();
    EXPECT_EQ(coroutines.Find(first), nullptr);
    EXPECT_EQ(coroutines.Find(second), nullptr);
}

TEST_F(CoroutineTest, CloneForBindsTheGivenOwnerOrKeepsTheOldOne)
{
    GameObject* const ship = AddLive("Ship");
    GameObject* const camera = AddLive("MainCamera");
    Recorder log{ &frame, {} };
    ZEnum<void> handle = NoYield(&log);

    // The clones are never registered, so the test owns them and deletes them itself.
    ZEnumBase* const onShip = handle.CloneFor(ship);
    ZEnumBase* const onCamera = onShip->CloneFor(camera);
    ZEnumBase* const keeps = onCamera->CloneFor(nullptr);
    EXPECT_EQ(*onShip->owner, ship);
    EXPECT_EQ(*onCamera->owner, camera);
    EXPECT_EQ(*keeps->owner, camera);
    delete onShip;
    delete onCamera;
    delete keeps;
}

} // namespace
