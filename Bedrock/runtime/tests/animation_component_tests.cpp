/*
 * Tests playback, named ranges, uneven lists and copying of AnimationComponent. The playback tests
 * put ZTime on a fixed step, then Run calls Step once per frame and clears stepped, because a
 * component whose flag is still set does not advance again. Ranges live in five parallel lists
 * (names, rates, loop flags, starts, ends), and animationIndex maps a name to its position in
 * them. The later tests check that edits by name, deletions and lists of unequal length do not
 * pair a name with another range's values or read past a list.
 */
#include "factory/graphics/components/AnimationComponent.h"
#include "runtime/ZTime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// The playback tests use 24 frames per second, so one step plays 24 / 60 = 0.4 frames and the
// expected values are built from multiples of that.
constexpr float cStep = 1.0f / 60.0f;

// Frames at a fixed step of 1/60 s, the renderer clearing stepped after each
// as the end of a frame does.
class AnimationStepTest : public ::testing::Test
{
protected:
    // The fixed step is shared through ZTime, so TearDown has to clear it or later tests would run
    // on it.
    void SetUp() override { ZTime::SetFixedStep(cStep); }
    void TearDown() override { ZTime::ClearFixedStep(); }

    // The frames shown over count frames; frame k of the result is shown
    // k + 1 steps in.
    std::vector<float> Run(int count)
    {
        std::vector<float> frames;
        for (int k = 0; k < count; ++k)
        {
            frames.push_back(animation.Step());
            // Left set, the flag would make the next Step return the same frame without advancing.
            animation.stepped = false;
        }
        return frames;
    }

    AnimationComponent animation;
};

TEST_F(AnimationStepTest, TheDefaultPlaysZeroToThirtyAtTwentyFourAndWrapsAfterOneAndAQuarterSeconds)
{
    const std::vector<float> frames = Run(80);
    // The loop stops at 74 because step 75 lands on 30.0, the end of the range, where float
    // rounding decides between the last frame and the wrap to 0.
    for (int k = 1; k <= 74; ++k)
    {
        EXPECT_NEAR(frames[k - 1], 0.4f * static_cast<float>(k), 1e-3f) << "after " << k << " steps";
    }
    // 76 steps are 1.2667 s: 30.4 frames played, shown as 0.4.
    EXPECT_NEAR(frames[75], 0.4f, 1e-3f);
    EXPECT_EQ(animation.frameIndex, 2) << "32 frames played at step 80";

    // 74 steps: 29.6 shown, rounded to 30 in frameIndex.
    AnimationComponent again;
    // Run is no use here: it steps the fixture's own component, which has already wrapped.
    for (int k = 0; k < 74; ++k)
    {
        again.Step();
        again.stepped = false;
    }
    EXPECT_EQ(again.frameIndex, 30);
}

TEST_F(AnimationStepTest, ARangeEndingBeforeItsStartPlaysBackwardsAndWrapsToItsStart)
{
    // With start 10 and end 0 the frame falls as time passes. 5 steps play 2 frames and show 10 -
    // 2 = 8, 20 steps show 10 - 8 = 2, and 26 steps play 10.4, which is 0.4 past the end and shows
    // 10 - 0.4 = 9.6.
    animation.CreateAnimation("rewind", 10.0f, 0.0f, 1, 24);
    ASSERT_TRUE(animation.SetCurrentAnimation("rewind"));
    const std::vector<float> frames = Run(26);
    EXPECT_NEAR(frames[4], 8.0f, 1e-3f);
    EXPECT_NEAR(frames[19], 2.0f, 1e-3f);
    EXPECT_NEAR(frames[25], 9.6f, 1e-3f) << "10.4 frames played wrap back below 10";
}

TEST_F(AnimationStepTest, AOnceOnlyRangeHoldsItsLastFrameAndKeepsPlaying)
{
    // A loop value of 0 plays once. 9 steps reach 3.6, which frameIndex rounds to 4 before the
    // range has ended.
    animation.CreateAnimation("once", 0.0f, 4.0f, 0, 24);
    ASSERT_TRUE(animation.SetCurrentAnimation("once"));
    const std::vector<float> frames = Run(9);
    EXPECT_NEAR(frames[8], 3.6f, 1e-3f);
    EXPECT_EQ(animation.frameIndex, 4);

    // 12 steps would play 4.8 frames, past the end at 4, so the next Step returns exactly 4 and
    // leaves stepped as Run cleared it. Playing stays true, since reaching the end is not a pause.
    Run(3);
    EXPECT_EQ(animation.Step(), 4.0f);
    EXPECT_FALSE(animation.stepped) << "an ended range does not count as stepped";
    EXPECT_TRUE(animation.Playing());
    EXPECT_EQ(animation.Step(), 4.0f) << "the pose is still given every frame";
}

TEST_F(AnimationStepTest, AnEmptyRangeShowsItsStartAndOneFrameStepsOnce)
{
    // Start equals end, so the range has length 0 and there is nothing to wrap by; the start
    // itself has to come back.
    animation.CreateAnimation("still", 7.0f, 7.0f, 1, 24);
    ASSERT_TRUE(animation.SetCurrentAnimation("still"));
    EXPECT_EQ(animation.Step(), 7.0f);
    EXPECT_TRUE(animation.stepped);
    // Nothing has cleared stepped since the first call, so the second must leave elapsedTime as it
    // is.
    const float elapsed = animation.elapsedTime;
    // A second step in the same frame reads no clock.
    EXPECT_EQ(animation.Step(), 7.0f);
    EXPECT_EQ(animation.elapsedTime, elapsed);
    EXPECT_EQ(animation.frameIndex, 7);
}

TEST_F(AnimationStepTest, PauseResumesWhereItStoppedAndStopStartsOver)
{
    const std::vector<float> played = Run(10);
    EXPECT_NEAR(played.back(), 4.0f, 1e-3f);

    animation.Pause();
    const std::vector<float> paused = Run(5);
    // The exact comparison holds because a component that is not playing returns frameIndex, a
    // whole number, and not the frame computed from elapsedTime.
    EXPECT_EQ(paused, std::vector<float>(5, 4.0f));
    animation.Play();
    // The elapsed time survived the pause: 11 steps were played in all, and 11 * 0.4 = 4.4.
    EXPECT_NEAR(Run(1).back(), 4.4f, 1e-3f);

    animation.CreateAnimation("late", 12.7f, 20.0f, 1, 24);
    ASSERT_TRUE(animation.SetCurrentAnimation("late"));
    // Stop zeroes the clock and stores the start in frameIndex as an int, 12.7 becoming 12.
    // Stopped frames therefore show 12, while the first step played afterwards counts from the
    // real start: 12.7 + 0.4 = 13.1.
    animation.Stop();
    EXPECT_FALSE(animation.Playing());
    EXPECT_EQ(animation.frameIndex, 12) << "the start frame truncated";
    EXPECT_EQ(Run(3), std::vector<float>(3, 12.0f));
    animation.Play();
    EXPECT_NEAR(Run(1).back(), 13.1f, 1e-3f);

    // ResetAnim rewinds and keeps playing.
    Run(5);
    animation.ResetAnim();
    EXPECT_TRUE(animation.Playing());
    EXPECT_EQ(animation.elapsedTime, 0.0f);
    EXPECT_EQ(animation.frameIndex, 12);
}

TEST(AnimationComponent, NameBasedOperationsChangeOnlyWhatTheirNameHolds)
{
    AnimationComponent animation;
    // The rate is stored as an int, truncated toward zero: 23.9 becomes 23 and -3.7 becomes -3. A
    // value no int can hold has to be clamped first, as converting it directly is undefined.
    EXPECT_TRUE(animation.SetFps("default", 23.9f));
    EXPECT_EQ(animation.m_fps, std::vector<int>{ 23 });
    EXPECT_TRUE(animation.SetFps("default", -3.7f));
    EXPECT_EQ(animation.m_fps, std::vector<int>{ -3 });
    EXPECT_TRUE(animation.SetFps("default", 1e20f)) << "far out of range, clamped";
    EXPECT_EQ(animation.m_fps.front(), 2147483647);
    EXPECT_TRUE(animation.SetStart("default", 2.5f));
    EXPECT_TRUE(animation.SetEnd("default", 9.0f));
    EXPECT_TRUE(animation.SetLoop("default", false));
    EXPECT_EQ(animation.m_starts, std::vector<float>{ 2.5f });
    EXPECT_EQ(animation.m_ends, std::vector<float>{ 9.0f });
    EXPECT_EQ(animation.m_loops, std::vector<int>{ 0 });

    // The copy is the reference for the misses below: an unknown name must return false and leave
    // the lists unchanged, and GetID must leave its output at 77.
    const AnimationComponent before = animation;
    unsigned id = 77;
    EXPECT_FALSE(animation.SetStart("missing", 1.0f));
    EXPECT_FALSE(animation.SetEnd("missing", 1.0f));
    EXPECT_FALSE(animation.SetFps("missing", 1.0f));
    EXPECT_FALSE(animation.SetLoop("missing", true));
    EXPECT_FALSE(animation.SetCurrentAnimation("missing"));
    EXPECT_FALSE(animation.GetID("missing", id));
    EXPECT_EQ(id, 77u);
    EXPECT_EQ(animation.m_starts, before.m_starts);
    EXPECT_EQ(animation.m_ends, before.m_ends);
    EXPECT_EQ(animation.m_fps, before.m_fps);
    EXPECT_EQ(animation.m_loops, before.m_loops);
    EXPECT_EQ(animation.currentAnimation, "");
}

TEST(AnimationComponent, DeletingKeepsTheIndexInLineWithTheLists)
{
    AnimationComponent animation;
    animation.CreateAnimation("walk", 1.0f, 2.0f, 1, 24);
    animation.CreateAnimation("run", 3.0f, 4.0f, 0, 30);
    // Erasing position 1 moves "run" from 2 to 1, so the index has to be renumbered along with the
    // lists; a stale 2 would point past their end.
    animation.DeleteAnimation("walk");
    unsigned id = 0;
    ASSERT_TRUE(animation.GetID("run", id));
    EXPECT_EQ(id, 1u);
    EXPECT_FALSE(animation.GetID("walk", id));
    EXPECT_EQ(animation.m_names, (std::vector<std::string>{ "default", "run" }));
    EXPECT_EQ(animation.m_starts, (std::vector<float>{ 0.0f, 3.0f }));
    EXPECT_EQ(animation.m_fps, (std::vector<int>{ 24, 30 }));
    animation.DeleteAnimation("walk");
    EXPECT_EQ(animation.m_names.size(), 2u) << "a name not listed deletes nothing";

    // A second "run" takes the name; the first stays listed.
    animation.CreateAnimation("run", 5.0f, 6.0f, 1, 12);
    // The index holds one position per name, so the older "run" at position 1 cannot be reached by
    // name until the newer one is gone.
    ASSERT_TRUE(animation.GetID("run", id));
    EXPECT_EQ(id, 2u);
    EXPECT_EQ(animation.m_names, (std::vector<std::string>{ "default", "run", "run" }));
    // Deleting the newer gives the name back to the older.
    animation.DeleteAnimation("run");
    ASSERT_TRUE(animation.GetID("run", id));
    EXPECT_EQ(id, 1u);
    EXPECT_TRUE(animation.SetStart("run", 8.0f));
    // The write lands at position 1, which shows that the name leads to the older range again.
    EXPECT_EQ(animation.m_starts, (std::vector<float>{ 0.0f, 8.0f }));
    animation.DeleteAnimation("run");
    EXPECT_FALSE(animation.GetID("run", id));

    animation.DeleteAnimation("default");
    EXPECT_TRUE(animation.m_names.empty());
    // The lists are already empty, so the second delete finds no name and has nothing to erase.
    animation.DeleteAnimation("default");
    EXPECT_TRUE(animation.animationIndex.empty());
}

// Emptied with its storage, so a read past the end is caught.
template<typename T>
void Release(std::vector<T>& list)
{
    // clear() would keep the capacity, and a stray read could still land in memory the vector
    // owns.
    std::vector<T>().swap(list);
}

// Lists read from a file need not match: a position is used only where all
// five lists have it.
TEST_F(AnimationStepTest, PositionsTheListsLackHoldTheFrame)
{
    struct Case
    {
        const char* label;
        // A plain function pointer is enough, as the lambdas below capture nothing.
        void        (*Break)(AnimationComponent&);
    };
    const std::vector<Case> cases = {
        { "every list empty", [](AnimationComponent& a) { Release(a.m_names); Release(a.m_fps); Release(a.m_loops);
                                                          Release(a.m_starts); Release(a.m_ends); } },
        { "no fps", [](AnimationComponent& a) { Release(a.m_fps); } },
        { "no loop", [](AnimationComponent& a) { Release(a.m_loops); } },
        { "no start", [](AnimationComponent& a) { Release(a.m_starts); } },
        { "no end", [](AnimationComponent& a) { Release(a.m_ends); } },
        { "no name", [](AnimationComponent& a) { Release(a.m_names); } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        AnimationComponent broken;
        c.Break(broken);
        broken.frameIndex = 7;
        broken.elapsedTime = 3.0f;
        // Without a usable range Step falls back to frameIndex, here 7, and does not count as
        // stepped.
        EXPECT_EQ(broken.Step(), 7.0f);
        EXPECT_FALSE(broken.stepped);
        // Rewinding still zeroes the clock but keeps frameIndex. In the "no fps" case a start does
        // exist, yet it is not used, since the position is not in all five lists.
        broken.ResetAnim();
        EXPECT_EQ(broken.frameIndex, 7);
        EXPECT_EQ(broken.elapsedTime, 0.0f);
        broken.Stop();
        EXPECT_EQ(broken.frameIndex, 7);
        EXPECT_FALSE(broken.Playing());
        EXPECT_FALSE(broken.SetStart("default", 1.0f));
        EXPECT_FALSE(broken.SetFps("default", 1.0f));
        // Deleting has to skip a list that lacks the position, and the held frame has to survive
        // it.
        broken.DeleteAnimation("default");
        broken.Play();
        EXPECT_EQ(broken.Step(), 7.0f);
    }
}

TEST(AnimationComponent, AClonedComponentCarriesItsClockAndIndex)
{
    AnimationComponent animation;
    animation.CreateAnimation("roll", 4.0f, 8.0f, 0, 12);
    animation.SetCurrentAnimation("roll");
    animation.elapsedTime = 0.5f;
    animation.stepped = true;
    animation.frameIndex = 6;
    Component* const copy = animation.Clone();
    const AnimationComponent& clone = *static_cast<AnimationComponent*>(copy);
    EXPECT_EQ(clone.animationIndex, animation.animationIndex);
    EXPECT_EQ(clone.elapsedTime, 0.5f);
    EXPECT_TRUE(clone.stepped);
    EXPECT_EQ(clone.frameIndex, 6);
    EXPECT_EQ(clone.animationClock.lastTime, animation.animationClock.lastTime);
    EXPECT_EQ(clone.currentAnimation, "roll");
    // Clone returns a new object that the caller has to delete.
    delete copy;
}

} // namespace
