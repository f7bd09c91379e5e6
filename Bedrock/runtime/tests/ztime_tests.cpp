/*
 * Checks the frame clock and the pacer that holds frames to a rate. The fixed step is shared by
 * all clocks and also switches the pacer's waiting off, so the fixture clears it after each test.
 * Real sleeps drive the measured cases, whose bounds leave room for timer rounding.
 */
#include "runtime/FramePacer.h"
#include "runtime/ZTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <thread>

namespace
{

class ZTimeTest : public ::testing::Test
{
protected:
    // The step is static state, so one left set would replace the measured time in the next test.
    void TearDown() override { ZTime::ClearFixedStep(); }
};

TEST_F(ZTimeTest, StartsWithNoDeltaAndTheTimerAtTheClocksZero)
{
    const ZTime clock;
    EXPECT_EQ(clock.deltaTime, 0.0f);
    EXPECT_EQ(clock.timerStart.time_since_epoch().count(), 0);
    // The delta must stay the first member of the class.
    EXPECT_EQ(offsetof(ZTime, deltaTime), 0u);
}

TEST_F(ZTimeTest, AFixedStepGivesEveryClockExactlyThatStep)
{
    ZTime own;
    ZTime::SetFixedStep(0.1f);
    EXPECT_TRUE(ZTime::HasFixedStep());
    for (int frame = 0; frame < 3; ++frame)
    {
        ZTime::GetInstance().CalculateDeltaTime();
        own.CalculateDeltaTime();
        EXPECT_EQ(ZTime::GetInstance().deltaTime, 0.1f);
        EXPECT_EQ(own.deltaTime, 0.1f);
    }
    // A step of zero still counts as a fixed step: the delta is exactly 0, not the measured time.
    ZTime::SetFixedStep(0.0f);
    own.CalculateDeltaTime();
    EXPECT_EQ(own.deltaTime, 0.0f);
}

TEST_F(ZTimeTest, WithoutAFixedStepTheMeasuredTimeIsUsed)
{
    // The step is far longer than this test takes, so a delta below 5 proves that it was cleared.
    ZTime::SetFixedStep(5.0f);
    ZTime::ClearFixedStep();
    EXPECT_FALSE(ZTime::HasFixedStep());
    ZTime clock;
    clock.CalculateDeltaTime();
    EXPECT_GE(clock.deltaTime, 0.0f);
    EXPECT_LT(clock.deltaTime, 5.0f);
}

// Lower bounds only: a sleep lasts at least as long as asked.
TEST_F(ZTimeTest, AStallGivesOneLongFrameWithoutClamp)
{
    ZTime clock;
    // Ends the first interval, so that the next call measures the sleep.
    clock.CalculateDeltaTime();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    clock.CalculateDeltaTime();
    EXPECT_GE(clock.deltaTime, 0.29f);
}

TEST_F(ZTimeTest, TheTimerKeepsRunningAfterItIsRead)
{
    ZTime clock;
    clock.TimerStart();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const float first = clock.TimerEnd();
    const float second = clock.TimeSinceStart();
    EXPECT_GE(first, 0.019f);
    // If the first read restarted the timer, the second would fall back to nearly zero.
    EXPECT_GE(second, first);
}

} // namespace

namespace
{

double SecondsForFrames(FramePacer& pacer, int frames, std::chrono::milliseconds work)
{
    const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < frames; ++frame)
    {
        std::this_thread::sleep_for(work);
        pacer.EndFrame();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST_F(ZTimeTest, ThePacerHoldsCheapFramesToTheirRateAndWaitsForNoneOnAFixedStep)
{
    FramePacer paced;
    // Sixty frames need at least 59 full frame times, about 0.98 s, because the first frame may
    // have no earlier one to wait from.
    EXPECT_GE(SecondsForFrames(paced, 60, std::chrono::milliseconds(0)), 59.0 / 60.0);
    EXPECT_GT(paced.waitedSeconds, 0.5);

    ZTime::SetFixedStep(1.0f / 60.0f);
    FramePacer fixed;
    SecondsForFrames(fixed, 60, std::chrono::milliseconds(0));
    EXPECT_EQ(fixed.waitedSeconds, 0.0);
}

// A frame longer than the frame time waits for nothing, and the next one is
// not shortened to catch up.
TEST_F(ZTimeTest, ThePacerLetsALongFrameGoAndStartsTheCountAgain)
{
    // At 100 frames per second a frame lasts 10 ms, so the 30 ms sleep overruns it and adds no
    // wait. The frame after it must still take its full time; the bound of 9 ms leaves a little
    // slack.
    FramePacer pacer(100.0);
    pacer.EndFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const double before = pacer.waitedSeconds;
    pacer.EndFrame();
    EXPECT_EQ(pacer.waitedSeconds, before);
    const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    pacer.EndFrame();
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(9));
}

}
