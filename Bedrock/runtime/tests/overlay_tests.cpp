// The 2D overlay without a context: tweens and their sequences, buttons,
// sprite frames and look-ups, text lines and colours.
#include "runtime/tests/FactoryFixture.h"

#include "factory/graphics/Graphics.h"
#include "factory/graphics/TextManager.h"
#include "factory/graphics/components/ButtonComponent.h"
#include "factory/graphics/components/SpriteComponent.h"
#include "factory/graphics/components/TextComponent.h"
#include "factory/graphics/components/TweenComponent.h"
#include "runtime/ButtonBehaviour.h"
#include "runtime/Transform.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

using MathLib::ZMatrix4;
using MathLib::ZVector2;
using MathLib::ZVector3;
using MathLib::ZVector4;

namespace
{

// The renderer's overlay state as a test sets it; the run's own comes back.
class OverlayTest : public FactoryTest
{
protected:
    // Runs the base set-up first, then saves the settings before changing them. The renderer is a
    // singleton, so a value left behind would reach the tests that run later.
    void SetUp() override
    {
        FactoryTest::SetUp();
        factory.RegisterCoreComponents();
        saved.playTweens = renderer.playTweens;
        saved.stepAllTweens = renderer.stepAllTweens;
        saved.enabled = renderer.textManager.getEnabled();
        saved.width = renderer.width;
        saved.height = renderer.height;
        saved.textureNames = renderer.textureNames;
        saved.animFrames = renderer.animFrames;
        // Playback starts switched off, so a test can build its tweens before any sequence begins.
        // Both counters go to zero because a leftover order would make the driver start in the
        // middle of the sequences.
        renderer.playTweens = false;
        renderer.stepAllTweens = false;
        renderer.tweenOrder = 0;
        renderer.tweensRunning = 0;
        renderer.textManager.setEnabled(true);
    }

    // Undoes SetUp and runs the base tear-down last. The two tween counters are not in Saved; they
    // go back to zero, the state from which playback starts.
    void TearDown() override
    {
        renderer.playTweens = saved.playTweens;
        renderer.stepAllTweens = saved.stepAllTweens;
        renderer.tweenOrder = 0;
        renderer.tweensRunning = 0;
        renderer.textManager.setEnabled(saved.enabled);
        // A test may have handed the renderer the address of a map on its own stack. Dropping it
        // here keeps the singleton from holding a dangling pointer, even when a fatal assertion
        // ended the test early.
        renderer.SetTextCompMap(nullptr);
        renderer.width = saved.width;
        renderer.height = saved.height;
        renderer.textureNames = saved.textureNames;
        renderer.animFrames = saved.animFrames;
        FactoryTest::TearDown();
    }

    // Makes an object with a Transform, which the tween pass and sprite placement read. Position
    // and scale are set explicitly, so expected values don't depend on the component's defaults.
    GameObject* Placed(const std::string& objectName, const ZVector3& position = ZVector3(0.0f, 0.0f, 0.0f))
    {
        GameObject* const object = factory.CreateGameObject(objectName, false);
        Transform* const transform = dynamic_cast<Transform*>(factory.AddComponent(object, "Transform", false));
        transform->m_position = position;
        transform->m_scale = ZVector3(1.0f, 1.0f, 1.0f);
        return object;
    }

    // Builds a tween that is ready but not running: isTweening is left alone, so the sequence
    // driver or the test has to start it. The start stays at the component's default, the origin;
    // with the default step an end of 0.2 is reached in two steps.
    TweenComponent* Tween(const std::string& objectName, int sequence, float endX, float steps = 0.1f)
    {
        GameObject* const object = Placed(objectName);
        TweenComponent* const tween =
            dynamic_cast<TweenComponent*>(factory.AddComponent(object, "TweenComponent", false));
        tween->Sequence = sequence;
        tween->endPos = ZVector3(endX, 0.0f, 0.0f);
        tween->steps = steps;
        return tween;
    }

    // Reads the x that the overlay pass wrote to the Transform, not the tween's own currentPos, so
    // the hand-over between the two is tested as well. The component must have an owner with a
    // Transform.
    static float PlacedX(const Component* component)
    {
        return component->owner->GetComponent<Transform>()->m_position.x;
    }

    // Runs one overlay pass. With the default dt of zero sprite timers do not grow, while tweens
    // still move, because their step is a distance per frame and takes no time into account.
    void Frame(const std::vector<SpriteComponent*>& sprites = {}, float dt = 0.0f)
    {
        renderer.Render2D(sprites, dt, ZMatrix4::cIdentity, ZMatrix4::cIdentity);
    }

    // Holds what SetUp read from the renderer until TearDown writes it back.
    struct Saved
    {
        bool                                    playTweens = false;
        bool                                    stepAllTweens = false;
        bool                                    enabled = false;
        int                                     width = 0;
        int                                     height = 0;
        std::map<int, std::string>              textureNames;
        std::map<std::string, std::vector<int>> animFrames;
    };

    // A reference to the one shared instance, not a copy: whatever a test sets here is seen by
    // Render2D and by the components that look up textures or the window size.
    graphics& renderer = graphics::GetInstance();
    Saved     saved;
};

// ---- Tween step ------------------------------------------------------------

TEST(TweenStep, MovesByStepsPerAxisUntilBothDistancesAreCovered)
{
    struct Row
    {
        const char* name;
        ZVector3    start;
        ZVector3    end;
        float       steps;
        bool        tweening;
        int         count;      // steps taken
        ZVector3    reached;
        bool        done;       // after count steps, never before
    };
    // The end position is not clamped. With steps of 0.3 towards 1, three steps cover 0.9, so a
    // fourth is taken and the tween rests at 1.2. Each axis stops by itself: in the row with both
    // axes x covers its 0.2 in two steps, while y needs five for its 0.5, and done waits for the
    // slower one.
    const Row rows[] = {
        { "overshoots by less than a step", ZVector3(0, 0, 5), ZVector3(1, 0, 5), 0.3f, true, 4, ZVector3(1.2f, 0, 5),
          true },
        { "tenths add up past the end", ZVector3(0, 0, 0), ZVector3(1, 0, 0), 0.1f, true, 10,
          ZVector3(1.0000001f, 0, 0), true },
        { "both axes on their own", ZVector3(0, 1, 0), ZVector3(-0.2f, 0.5f, 0), 0.1f, true, 5,
          ZVector3(-0.2f, 0.5f, 0), true },
        { "equal ends are done at once", ZVector3(2, 3, 0), ZVector3(2, 3, 0), 0.1f, true, 1, ZVector3(2, 3, 0),
          true },
        { "idle sits at its start", ZVector3(4, 5, 6), ZVector3(9, 9, 9), 0.1f, false, 3, ZVector3(4, 5, 6), false },
        { "no step is done at its start", ZVector3(-1, 2, 0), ZVector3(3, 2, 0), 0.0f, true, 1, ZVector3(-1, 2, 0),
          true },
        { "a negative step too", ZVector3(-1, 2, 0), ZVector3(3, 2, 0), -0.5f, true, 1, ZVector3(-1, 2, 0), true },
        // Runs start at startPos, not at the origin the component starts at.
        { "a run starts at the start", ZVector3(-2, 1, 7), ZVector3(0, 1, 7), 0.5f, true, 4, ZVector3(0, 1, 7),
          true },
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        TweenComponent tween;
        tween.startPos = row.start;
        tween.endPos = row.end;
        tween.steps = row.steps;
        tween.isTweening = row.tweening;
        ZVector2 returned;
        for (int i = 0; i < row.count; ++i)
        {
            // Checked before each step, so done has to turn true on exactly the last counted step.
            // Checking only after the loop would let a tween that finished too early pass.
            EXPECT_FALSE(tween.done) << "step " << i;
            returned = tween.Step();
        }
        EXPECT_FLOAT_EQ(tween.currentPos.x, row.reached.x);
        EXPECT_FLOAT_EQ(tween.currentPos.y, row.reached.y);
        EXPECT_FLOAT_EQ(tween.currentPos.z, row.reached.z);
        EXPECT_EQ(returned, ZVector2(tween.currentPos.x, tween.currentPos.y));
        EXPECT_EQ(tween.done, row.done);
        // A finished tween stays where it finished.
        tween.Step();
        EXPECT_FLOAT_EQ(tween.currentPos.x, row.reached.x);
    }
}

// Switching isTweening off is followed by a Step, and the reset is checked after that Step. Steps
// and startPos are not set here, so the test also relies on their defaults, 0.1 and the origin.
TEST(TweenStep, SwitchedOffAndSteppedOnceItIsBackAtTheStartReadyToRunAgain)
{
    TweenComponent tween;
    tween.endPos = ZVector3(0.2f, 0.0f, 0.0f);
    tween.isTweening = true;
    tween.Step();
    tween.Step();
    ASSERT_TRUE(tween.done);
    tween.isTweening = false;
    tween.Step();
    EXPECT_FALSE(tween.done);
    // The covered distance has to be cleared along with done. If 0.2 were still counted, the next
    // run would be finished after its first step instead of starting over.
    EXPECT_EQ(tween.travelledX, 0.0f);
    EXPECT_EQ(tween.currentPos.x, 0.0f);
    tween.isTweening = true;
    tween.Step();
    EXPECT_FLOAT_EQ(tween.currentPos.x, 0.1f);
}

// ---- Sequence driver -------------------------------------------------------

// Each frame's x of the tweens, in the order given.
using Track = std::vector<std::vector<float>>;

// Compares the positions after every frame with a table. In the first row frame 0 only starts
// sequence 1, frames 1 and 2 move it to 0.1 and 0.2, frame 3 starts sequence 2, and frame 4 shows
// its first step. Changing when the driver starts or counts tweens shifts these rows.
TEST_F(OverlayTest, SequencesPlayOneAfterAnotherAFrameApart)
{
    struct Row
    {
        const char*      name;
        std::vector<int> sequences;     // one tween per entry, each 0 to 0.2
        Track            frames;
    };
    // A gap in the numbering costs one frame and does not end playback: with sequences 1 and 3,
    // frame 3 goes to the unused number 2, frame 4 starts number 3, and frame 5 shows it at 0.1.
    const Row rows[] = {
        { "the first starts a frame after playback",
          { 1, 2 },
          { { 0, 0 }, { 0.1f, 0 }, { 0.2f, 0 }, { 0.2f, 0 }, { 0.2f, 0.1f }, { 0.2f, 0.2f }, { 0.2f, 0.2f } } },
        { "a number no tween carries ends at once",
          { 1, 3 },
          { { 0, 0 }, { 0.1f, 0 }, { 0.2f, 0 }, { 0.2f, 0 }, { 0.2f, 0 }, { 0.2f, 0.1f } } },
        { "tweens of one number run together",
          { 1, 1, 2 },
          { { 0, 0, 0 }, { 0.1f, 0.1f, 0 }, { 0.2f, 0.2f, 0 }, { 0.2f, 0.2f, 0 }, { 0.2f, 0.2f, 0.1f } } },
        { "number 0 never plays",
          { 0, 1 },
          { { 0, 0 }, { 0, 0.1f }, { 0, 0.2f }, { 0, 0.2f } } },
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Only the base set-up is repeated for a row. Calling the one of OverlayTest would save
        // playTweens as the previous row left it, true, and TearDown would then restore that
        // instead of the value from before the test.
        FactoryTest::SetUp();
        renderer.tweenOrder = 0;
        renderer.tweensRunning = 0;
        std::vector<TweenComponent*> tweens;
        for (size_t i = 0; i < row.sequences.size(); ++i)
        {
            tweens.push_back(Tween("T" + std::to_string(i), row.sequences[i], 0.2f));
        }
        renderer.playTweens = true;
        for (size_t frame = 0; frame < row.frames.size(); ++frame)
        {
            Frame();
            for (size_t i = 0; i < tweens.size(); ++i)
            {
                // The positions are sums of float steps, so they are compared with a small
                // tolerance.
                EXPECT_NEAR(PlacedX(tweens[i]), row.frames[frame][i], 1e-6f) << "frame " << frame << " tween " << i;
            }
        }
    }
}

// With playTweens off the order stays at 0, the value before the first sequence, however many
// frames pass. The tween is otherwise ready to run, so only the switch holds it back.
TEST_F(OverlayTest, WithoutPlaybackNoSequenceStarts)
{
    TweenComponent* const tween = Tween("T", 1, 0.2f);
    Frame();
    Frame();
    EXPECT_EQ(renderer.tweenOrder, 0);
    EXPECT_FALSE(tween->isTweening);
    EXPECT_EQ(PlacedX(tween), 0.0f);
}

// Both tweens of sequence 1 are at 0.1 when the longer one is removed; it would have needed five
// steps. The remaining one finishes on the third frame and sequence 2 starts on the fourth. A
// running count that still included the removed tween would never reach zero, and Next would wait
// for ever.
TEST_F(OverlayTest, ATweenDestroyedMidSequenceDoesNotHoldTheNextOneBack)
{
    TweenComponent* const kept = Tween("Kept", 1, 0.2f);
    TweenComponent* const gone = Tween("Gone", 1, 0.5f);
    TweenComponent* const next = Tween("Next", 2, 0.2f);
    renderer.playTweens = true;
    Frame();
    Frame();
    factory.RemoveComponent(gone->owner, "TweenComponent", false);
    Frame();
    ASSERT_TRUE(kept->done);
    Frame();
    EXPECT_TRUE(next->isTweening);
    Frame();
    EXPECT_NEAR(PlacedX(next), 0.1f, 1e-6f);
}

// Playback is off here, so the sequence numbers 5 and 7 play no part. A tween started by hand
// moves from the first frame on, 0.1 and then 0.2, while an idle one has its start position
// written to its Transform, which was placed at the origin.
TEST_F(OverlayTest, StepAllTweensHoldsIdleOnesAtTheirStartAndMovesRunningOnes)
{
    TweenComponent* const idle = Tween("Idle", 5, 1.0f);
    idle->startPos = ZVector3(0.5f, -0.25f, 0.0f);
    TweenComponent* const running = Tween("Running", 7, 1.0f);
    running->isTweening = true;
    renderer.stepAllTweens = true;
    Frame();
    Frame();
    const Transform* const held = idle->owner->GetComponent<Transform>();
    EXPECT_EQ(held->m_position.x, 0.5f);
    EXPECT_EQ(held->m_position.y, -0.25f);
    EXPECT_FALSE(idle->done);
    EXPECT_NEAR(PlacedX(running), 0.2f, 1e-6f);
}

// The only tween of sequence 1 has no Transform, so that sequence counts as empty and the second
// frame already starts sequence 2. Were the tween counted as running without being stepped,
// nothing would ever finish it.
TEST_F(OverlayTest, ATweenWithoutATransformIsNeitherSteppedNorCounted)
{
    GameObject* const bare = factory.CreateGameObject("Bare", false);
    TweenComponent* const loose = dynamic_cast<TweenComponent*>(factory.AddComponent(bare, "TweenComponent", false));
    loose->Sequence = 1;
    loose->endPos = ZVector3(1.0f, 0.0f, 0.0f);
    TweenComponent* const next = Tween("Next", 2, 0.2f);
    renderer.playTweens = true;
    Frame();
    EXPECT_FALSE(loose->isTweening);
    Frame();
    EXPECT_TRUE(next->isTweening);
}

// ---- Buttons ---------------------------------------------------------------

class ButtonTest : public OverlayTest
{
protected:
    // Leaves the behaviour out, because one test needs a button without it; the others call
    // AddBehaviour.
    void SetUp() override
    {
        OverlayTest::SetUp();
        object = Placed("Button");
        sprite = dynamic_cast<SpriteComponent*>(factory.AddComponent(object, "SpriteComponent", false));
        button = dynamic_cast<ButtonComponent*>(factory.AddComponent(object, "ButtonComponent", false));
    }

    // Every state gets frame numbers of its own, so an operation that read another state's range
    // would show. Only roll-out bounces back and only hover plays once, which makes a mixed-up
    // flag visible too.
    ButtonBehaviour* AddBehaviour()
    {
        ButtonBehaviour* const behaviour =
            dynamic_cast<ButtonBehaviour*>(factory.AddComponent(object, "ButtonBehaviour", false));
        behaviour->RollIn_Start = 1;
        behaviour->RollIn_End = 2;
        behaviour->RollOut_Start = 3;
        behaviour->RollOut_End = 4;
        behaviour->RollOut_BounceBack = 1;
        behaviour->Idle_Start = 5;
        behaviour->Idle_End = 6;
        behaviour->Hover_Start = 7;
        behaviour->Hover_End = 8;
        behaviour->Hover_PlayOnce = 1;
        behaviour->Clicked_Start = 9;
        behaviour->Clicked_End = 10;
        // Neither state, so every operation asks for a change.
        behaviour->requestedState = "none";
        behaviour->currentState = "none";
        return behaviour;
    }

    GameObject*      object = nullptr;
    SpriteComponent* sprite = nullptr;
    ButtonComponent* button = nullptr;
};

// One button operation together with what the sprite must show after it. The numbers and flags
// repeat those set in AddBehaviour, so the two have to be changed together.
struct ButtonRow
{
    const char*                          state;
    std::function<void(ButtonComponent&)> operation;
    int                                  start;
    int                                  end;
    bool                                 bounceBack;
    bool                                 playOnce;
};

const ButtonRow cButtonRows[] = {
    { "rollin", [](ButtonComponent& b) { b.ButtonRollIn(); }, 1, 2, false, false },
    { "rollout", [](ButtonComponent& b) { b.ButtonRollOut(); }, 3, 4, true, false },
    { "idle", [](ButtonComponent& b) { b.ButtonIdle(); }, 5, 6, false, false },
    { "hover", [](ButtonComponent& b) { b.ButtonHover(); }, 7, 8, false, true },
    { "clicked", [](ButtonComponent& b) { b.ButtonClicked(); }, 9, 10, false, false },
};

// Runs each operation twice. The first call changes the state and loads range, flags and first
// frame into the sprite; the second finds the state already current and must leave the sprite
// alone.
TEST_F(ButtonTest, EachOperationShowsItsStatesFramesOnceAndOnlyOnce)
{
    ButtonBehaviour* const behaviour = AddBehaviour();
    for (const ButtonRow& row : cButtonRows)
    {
        SCOPED_TRACE(row.state);
        behaviour->requestedState = "none";
        behaviour->currentState = "none";
        row.operation(*button);
        EXPECT_EQ(behaviour->currentState, row.state);
        EXPECT_EQ(sprite->currentFrame, row.start);
        EXPECT_EQ(sprite->startFrame, row.start);
        EXPECT_EQ(sprite->endFrame, row.end);
        EXPECT_EQ(sprite->bounceBack, row.bounceBack);
        EXPECT_EQ(sprite->playOnce, row.playOnce);
        // The animation runs on; asking again does not restart it.
        sprite->currentFrame = 99;
        row.operation(*button);
        // Frame 99 lies outside all the ranges, so a restart could not go unnoticed: it would put
        // the state's start frame back.
        EXPECT_EQ(sprite->currentFrame, 99);
    }
}

// Covers two ways of lacking a behaviour: an owner that has none, and a button with no owner at
// all. The sprite's frames 11 to 13 lie outside the ranges in the table, so any write from there
// would show.
TEST_F(ButtonTest, WithoutAButtonBehaviourNoOperationTouchesTheSprite)
{
    sprite->currentFrame = 12;
    sprite->startFrame = 11;
    sprite->endFrame = 13;
    for (const ButtonRow& row : cButtonRows)
    {
        row.operation(*button);
    }
    ButtonComponent loose;
    cButtonRows[0].operation(loose);
    EXPECT_EQ(sprite->currentFrame, 12);
    EXPECT_EQ(sprite->startFrame, 11);
    EXPECT_EQ(sprite->endFrame, 13);
}

// Both names have to match before the action runs, and the comparison is case-sensitive: Press
// does not find press. Naming a component the object does not have calls nothing.
TEST_F(ButtonTest, AClickRunsTheNamedActionOfTheNamedComponentOnce)
{
    ButtonBehaviour* const behaviour = AddBehaviour();
    int calls = 0;
    behaviour->namedActions["press"] = [&calls] { ++calls; };
    struct Row
    {
        const char* script;
        const char* function;
        int         calls;
    };
    const Row rows[] = {
        { "ButtonBehaviour", "press", 1 },
        { "ButtonBehaviour", "Press", 0 },
        { "PlayerController", "press", 0 },
        { "", "", 0 },
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::string(row.script) + "." + row.function);
        // The action counts through a reference to this variable, so it is cleared for each row;
        // otherwise the call from the first row would be counted in the later ones.
        calls = 0;
        button->scriptName = row.script;
        button->functionName = row.function;
        button->ButtonClickedResponse();
        EXPECT_EQ(calls, row.calls);
    }
    ButtonComponent loose;
    loose.ButtonClickedResponse();
}

// ---- Sprite frames ---------------------------------------------------------

// The frame shown after each forced advance.
std::vector<int> Advances(SpriteComponent& sprite, int count, const std::vector<int>* frames = nullptr)
{
    std::vector<int> shown;
    for (int i = 0; i < count; ++i)
    {
        // A timer above 1 makes the next StepFrame advance. The advance resets the timer to zero,
        // so it has to be raised again for each call; with a dt of zero the sprite's speed has no
        // influence.
        sprite.frameTimer = 2.0f;
        sprite.StepFrame(0.0f, frames);
        shown.push_back(sprite.currentFrame);
    }
    return shown;
}

TEST(SpriteFrames, RunsForthWrapsBouncesAndStopsAsItsFlagsSay)
{
    struct Row
    {
        const char*      name;
        bool             bounceBack;
        bool             playOnce;
        std::vector<int> shown;
        bool             playing;
    };
    // Turning round takes an advance of its own, so a bouncing sprite shows its end frames twice:
    // 1, 2, 2, 1, 0, 0, 1. With playOnce as well it stops on its return to the start. Without a
    // bounce playOnce stays on the last frame, and in both cases isPlaying becomes false.
    const Row rows[] = {
        { "wraps to the start", false, false, { 1, 2, 0, 1, 2, 0 }, true },
        { "stops at the end", false, true, { 1, 2, 2, 2 }, false },
        { "bounces for ever", true, false, { 1, 2, 2, 1, 0, 0, 1 }, true },
        { "bounces back once", true, true, { 1, 2, 2, 1, 0, 0, 0 }, false },
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        SpriteComponent sprite;
        sprite.endFrame = 2;
        sprite.bounceBack = row.bounceBack;
        sprite.playOnce = row.playOnce;
        EXPECT_EQ(Advances(sprite, static_cast<int>(row.shown.size())), row.shown);
        EXPECT_EQ(sprite.isPlaying, row.playing);
    }
}

// The timer is compared before the new time is added, and it must be greater than 1, not equal. It
// runs 0.5, 1.0, 1.5, and the fourth call advances and sets it to zero, dropping the excess. The
// steps are exact in binary, so reaching exactly 1 is reliable.
TEST(SpriteFrames, TheTimerGrowsBySpeedAndRestartsFromZero)
{
    SpriteComponent sprite;
    sprite.endFrame = 100;
    sprite.speed = 2.0f;
    // 0.5 a frame: past 1 after three frames, advanced on the fourth.
    for (int frame = 0; frame < 3; ++frame)
    {
        sprite.StepFrame(0.25f, nullptr);
    }
    EXPECT_EQ(sprite.currentFrame, 0);
    EXPECT_FLOAT_EQ(sprite.frameTimer, 1.5f);
    sprite.StepFrame(0.25f, nullptr);
    EXPECT_EQ(sprite.currentFrame, 1);
    EXPECT_EQ(sprite.frameTimer, 0.0f);
    // A quarter a frame: four frames to reach 1, a fifth to pass it, the
    // advance on the sixth, so speed 2 at 8 frames a second shows 1.33.
    sprite.speed = 2.0f;
    for (int frame = 0; frame < 60; ++frame)
    {
        sprite.StepFrame(0.125f, nullptr);
    }
    // Sixty calls at six per advance give ten advances on top of frame 1.
    EXPECT_EQ(sprite.currentFrame, 11);
}

// The returned offset belongs to the frame before the advance. Cell 3 of a 2 by 2 sheet is column
// 3 % 2 = 1 and row 3 / 2 = 1, each divided by 2, which gives 0.5 and 0.5. A sprite that is not
// playing returns zero and keeps its frame.
TEST(SpriteFrames, TheCellIsTakenBeforeTheAdvanceAndSlicesBelowOneCountAsOne)
{
    struct Row
    {
        const char* name;
        int         sliceX;
        int         sliceY;
        int         frame;
        bool        playing;
        ZVector2    offset;
    };
    // The row is not wrapped to the sheet. With no columns counted as one, frame 3 is row 3 of 2,
    // an offset of 1.5; with both slices counted as one, frame 2 gives 2.0.
    const Row rows[] = {
        { "2 by 2, cell 3", 2, 2, 3, true, ZVector2(0.5f, 0.5f) },
        { "4 by 1, cell 2", 4, 1, 2, true, ZVector2(0.5f, 0.0f) },
        { "not playing", 4, 1, 2, false, ZVector2(0.0f, 0.0f) },
        { "no columns", 0, 2, 3, true, ZVector2(0.0f, 1.5f) },
        { "negative slices", -3, -1, 2, true, ZVector2(0.0f, 2.0f) },
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        SpriteComponent sprite;
        sprite.sliceX = row.sliceX;
        sprite.sliceY = row.sliceY;
        sprite.currentFrame = row.frame;
        sprite.endFrame = 10;
        sprite.isPlaying = row.playing;
        sprite.frameTimer = 2.0f;
        EXPECT_EQ(sprite.StepFrame(0.0f, nullptr), row.offset);
        EXPECT_EQ(sprite.currentFrame, row.playing ? row.frame + 1 : row.frame);
    }
}

// A name is tried as a folder animation first, with or without its .anim ending, and then as a
// texture. A name found nowhere gives index 0, whereas a folder that exists but holds no frames
// gives -1, so callers have to tell the two apart.
TEST_F(OverlayTest, SpritesFindFolderFramesFirstThenTheLastTextureOfTheName)
{
    renderer.textureNames = { { 0, "white.dds" }, { 1, "hull.dds" },  { 2, "Boom.dds" },
                              { 3, "hull.dds" },  { 4, "hull" },      { 5, "f0.dds" },
                              { 6, "f1.dds" },    { 7, "Boom.dds" } };
    renderer.animFrames = { { "Boom.anim", { 5, 6 } }, { "Empty.anim", {} } };
    struct Row
    {
        const char* name;
        int         frame;
        int         index;
    };
    const Row rows[] = {
        { "Boom", 1, 6 },          // the folder wins over "Boom.dds"
        { "Boom.anim", 0, 5 },
        { "Boom.dds", 0, 7 },      // the greatest index of the name
        { "hull", 0, 4 },          // the exact name before the ".dds" one
        { "hull.dds", 0, 3 },
        { "Boom", 9, 6 },          // frames past the list show its last
        { "Boom", -2, 5 },
        { "Empty", 0, -1 },        // an empty folder: no texture
        { "missing", 0, 0 },
        { "", 0, 0 },
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::string(row.name) + " frame " + std::to_string(row.frame));
        SpriteComponent sprite;
        sprite.textureName = row.name;
        sprite.currentFrame = row.frame;
        EXPECT_EQ(sprite.TextureIndex(sprite.AnimFrames()), row.index);
        // The look-up tries endings but must not write them back into the component's name.
        EXPECT_EQ(sprite.textureName, row.name);
    }
}

// The list has three frames, so the range -4 to 30 is held to 0 to 2 and stored back in the
// sprite.
TEST_F(OverlayTest, AFolderAnimationKeepsItsRangeInsideTheList)
{
    renderer.textureNames = { { 0, "a.dds" }, { 1, "b.dds" }, { 2, "c.dds" } };
    renderer.animFrames = { { "Spin.anim", { 0, 1, 2 } } };
    GameObject* const object = Placed("Spin");
    SpriteComponent* const sprite =
        dynamic_cast<SpriteComponent*>(factory.AddComponent(object, "SpriteComponent", false));
    sprite->textureName = "Spin";
    sprite->startFrame = -4;
    sprite->endFrame = 30;
    sprite->currentFrame = 2;
    sprite->frameTimer = 2.0f;
    Frame({ sprite });
    EXPECT_EQ(sprite->endFrame, 2);
    EXPECT_EQ(sprite->startFrame, 0);
    // The current frame itself is not held to the list: the first advance leaves it at 3, one past
    // the end. TextureIndex then shows the last entry, index 2, and the following advance wraps to
    // 0.
    EXPECT_EQ(sprite->currentFrame, 3);
    EXPECT_EQ(sprite->TextureIndex(sprite->AnimFrames()), 2);
    sprite->frameTimer = 2.0f;
    Frame({ sprite });
    EXPECT_EQ(sprite->currentFrame, 0);
}

// An inactive owner does not stop the animation. Null entries and sprites without an owner are
// skipped, so the list passed to Render2D may contain both.
TEST_F(OverlayTest, ThePassStepsSpritesOnInactiveObjectsButNotLooseOnes)
{
    GameObject* const object = Placed("Hidden");
    object->isActive = 0;
    SpriteComponent* const hidden =
        dynamic_cast<SpriteComponent*>(factory.AddComponent(object, "SpriteComponent", false));
    hidden->endFrame = 5;
    hidden->frameTimer = 2.0f;
    SpriteComponent loose;
    loose.endFrame = 5;
    loose.frameTimer = 2.0f;
    Frame({ hidden, nullptr, &loose });
    EXPECT_EQ(hidden->currentFrame, 1);
    EXPECT_EQ(loose.currentFrame, 0);
}

// Init maps positions from -1 to 1 onto the window and ignores z.
TEST_F(OverlayTest, InitPlacesTheSpriteInWindowPixelsAndLooksItsMaskUp)
{
    renderer.width = 1600;
    renderer.height = 900;
    renderer.textureNames = { { 0, "white.dds" }, { 3, "ring.dds" }, { 5, "ring.dds" } };
    struct Row
    {
        ZVector3    position;
        const char* mask;
        int         x;
        int         y;
        int         maskIndex;
    };
    // The pixel is (position + 1) / 2 times the window size: x 0.5 gives 0.75 * 1600 = 1200, and y
    // -0.5 gives 0.25 * 900 = 225. Of two textures with the mask's name the lowest index wins, 3
    // and not 5, the opposite of the sprite's own texture. An unknown mask falls back to 0.
    const Row rows[] = {
        { ZVector3(0.0f, 0.0f, 4.0f), "ring", 800, 450, 3 },
        { ZVector3(-1.0f, -1.0f, 0.0f), "ring.dds", 0, 0, 3 },
        { ZVector3(0.5f, -0.5f, 0.0f), "square", 1200, 225, 0 },
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.mask);
        GameObject* const object = Placed("Sprite", row.position);
        SpriteComponent* const sprite =
            dynamic_cast<SpriteComponent*>(factory.AddComponent(object, "SpriteComponent", false));
        sprite->MaskTexture = row.mask;
        sprite->Init();
        EXPECT_TRUE(sprite->initialised);
        EXPECT_EQ(sprite->X, row.x);
        EXPECT_EQ(sprite->Y, row.y);
        EXPECT_EQ(sprite->maskTextureIndex, row.maskIndex);
        EXPECT_EQ(sprite->MaskTexture, row.mask);
    }
    // Without an owner there is no position to read, yet Init must still mark the sprite as
    // initialised.
    SpriteComponent loose;
    loose.Init();
    EXPECT_TRUE(loose.initialised);
}

// ---- Text ------------------------------------------------------------------

// Every printable character the given width in whole pixels.
GlyphTable EvenGlyphs(uint32_t width)
{
    GlyphTable glyphs;
    for (int c = 32; c < 127; ++c)
    {
        Glyph glyph;
        // Advances are stored in 64ths of a pixel, hence the factor. Control characters such as
        // tab and newline get no glyph in this table.
        glyph.advance = width * 64;
        glyphs[static_cast<char>(c)] = glyph;
    }
    return glyphs;
}

// Turns the lines' offsets and lengths back into strings. The offsets refer to the text that was
// broken, so the same text has to be passed here.
std::vector<std::string> LineTexts(const std::string& text, const std::vector<TextLine>& lines)
{
    std::vector<std::string> texts;
    for (const TextLine& line : lines)
    {
        texts.push_back(text.substr(line.first, line.count));
    }
    return texts;
}

TEST(TextLines, WrapAfterTheLastBlankOrBeforeTheOverflowingCharacter)
{
    struct Row
    {
        const char*              text;
        float                    wrap;
        std::vector<std::string> lines;
    };
    // At 10 pixels a character, the second b of the first row reaches 50 and exceeds 45, so the
    // line ends at the blank before it. A word with no blank is cut before the character that
    // overflows. Reaching the limit exactly, as with 50, is no overflow. A line takes at least one
    // character even when that is too wide, so the loop always moves on.
    const Row rows[] = {
        { "aa bb cc", 45.0f, { "aa", "bb", "cc" } },
        { "aaaaaa", 25.0f, { "aa", "aa", "aa" } },
        { "aa bbbbbb", 45.0f, { "aa", "bbbb", "bb" } },
        { "abc", 5.0f, { "a", "b", "c" } },
        { "aa bb", 50.0f, { "aa bb" } },
        { "aa   bb  ", 25.0f, { "aa", "bb" } },
        { "a\tb\nc", 15.0f, { "a", "b", "c" } },
        { "", 10.0f, { "" } },
        { "abc", 0.0f, { "a", "b", "c" } },
    };
    const GlyphTable glyphs = EvenGlyphs(10);
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.text);
        const std::vector<TextLine> lines = BreakLines(row.text, glyphs, row.wrap, 100.0f, 1.0f, false);
        EXPECT_EQ(LineTexts(row.text, lines), row.lines);
        for (const TextLine& line : lines)
        {
            // Without centring every line starts at the x passed in, whatever its width.
            EXPECT_EQ(line.x, 100.0f);
        }
    }
}

TEST(TextLines, CentredLinesStartHalfTheirAccumulatedWidthLeft)
{
    const GlyphTable glyphs = EvenGlyphs(10);
    // "aa" breaks at the second b: 50 pixels counted, the line drawn from
    // 25 left of centre; the last line counts its own 20.
    const std::vector<TextLine> wrapped = BreakLines("aa bb cc", glyphs, 45.0f, 100.0f, 1.0f, true);
    ASSERT_EQ(wrapped.size(), 3u);
    EXPECT_EQ(wrapped[0].x, 75.0f);
    EXPECT_EQ(wrapped[2].x, 90.0f);
    // Cut inside a word, a line is centred on what it shows.
    const std::vector<TextLine> cut = BreakLines("aaaaaa", glyphs, 25.0f, 100.0f, 0.5f, true);
    // Three lines at scale 0.5 show that wrapping measures unscaled widths: 30 exceeds 25 at the
    // third character. The scale enters only into the start: 20 pixels become 10, and half of that
    // left of 100 is 95.
    ASSERT_EQ(cut.size(), 3u);
    EXPECT_EQ(cut[0].x, 95.0f);

    GlyphTable ab;
    ab['A'].advance = 30 * 64;
    ab['B'].advance = 20 * 64;
    // A is 30 and B 20 pixels wide, so the line starts 25 left of 100. At scale 0.5 it is 12.5,
    // and without centring the start is unchanged.
    EXPECT_EQ(LineStart("AB", ab, 100.0f, 1.0f, true), 75.0f);
    EXPECT_EQ(LineStart("AB", ab, 100.0f, 0.5f, true), 87.5f);
    EXPECT_EQ(LineStart("AB", ab, 100.0f, 1.0f, false), 100.0f);
    // Characters the font lacks, 128 and above among them, are 0 wide.
    EXPECT_EQ(LineStart("A\xC3\xA9", ab, 100.0f, 1.0f, true), 85.0f);
    EXPECT_EQ(GlyphWidth(ab, 'C'), 0u);
}

// Each channel is held between 0 and 255 and the result is written back to the component, so 300
// becomes 255, -4 becomes 0 and 255.5 becomes 255. A text that is switched off keeps its values,
// which shows that the pass skipped it.
TEST_F(OverlayTest, TextColoursAreHeldToTheirRangeAndStoredBack)
{
    GameObject* const object = Placed("Label");
    TextComponent* const text = dynamic_cast<TextComponent*>(factory.AddComponent(object, "TextComponent", false));
    text->m_data.color = ZVector4(300.0f, -4.0f, 128.0f, 255.5f);
    TextComponent* const off =
        dynamic_cast<TextComponent*>(factory.AddComponent(Placed("Off"), "TextComponent", false));
    off->text_enabled = false;
    off->m_data.color = ZVector4(300.0f, 0.0f, 0.0f, 0.0f);
    Frame();
    EXPECT_EQ(text->m_data.color, ZVector4(255.0f, 0.0f, 128.0f, 255.0f));
    EXPECT_EQ(off->m_data.color.x, 300.0f);

    // Hidden texts are left as they are.
    text->m_data.color.x = 400.0f;
    renderer.textManager.setEnabled(false);
    Frame();
    EXPECT_EQ(text->m_data.color.x, 400.0f);
}

// While a map is set, only its entries are drawn, and the live text keeps its 300. Null entries
// and texts without an owner are skipped. Setting the map back to null brings the live store's
// texts back on the next frame.
TEST_F(OverlayTest, AGivenMapReplacesTheLiveStoresTexts)
{
    GameObject* const object = Placed("Label");
    TextComponent* const live = dynamic_cast<TextComponent*>(factory.AddComponent(object, "TextComponent", false));
    live->m_data.color.x = 300.0f;
    TextComponent given;
    given.owner = object;
    given.m_data.color.x = 300.0f;
    TextComponent ownerless;
    ownerless.m_data.color.x = 300.0f;
    std::map<int, Component*> map = { { 1, &given }, { 2, &ownerless }, { 3, nullptr } };
    renderer.SetTextCompMap(&map);
    Frame();
    EXPECT_EQ(given.m_data.color.x, 255.0f);
    EXPECT_EQ(ownerless.m_data.color.x, 300.0f);
    EXPECT_EQ(live->m_data.color.x, 300.0f);
    // The owner was set by hand, and the object was never given this component, so the link is cut
    // before the local component is destroyed.
    given.owner = nullptr;

    renderer.SetTextCompMap(nullptr);
    Frame();
    EXPECT_EQ(live->m_data.color.x, 255.0f);
}

TEST_F(OverlayTest, ATextIsListedOnceWhileItLivesWithAnOwner)
{
    // A reference into the shared text manager, so later reads see its changes. Sizes are compared
    // with the count at the start, as the list may already hold other ids.
    std::vector<int>& ids = renderer.textManager.textComponentIds;
    const size_t before = ids.size();
    GameObject* const object = Placed("Label");
    TextComponent* const text = dynamic_cast<TextComponent*>(factory.AddComponent(object, "TextComponent", false));
    text->Init();
    // A second Init must not list the same id again.
    text->Init();
    EXPECT_EQ(ids.size(), before + 1);
    EXPECT_EQ(ids.back(), text->componentID);
    TextComponent ownerless;
    ownerless.Init();
    EXPECT_EQ(ids.size(), before + 1);
    factory.RemoveComponent(object, "TextComponent", false);
    // The size is checked after the pending changes are flushed, by which time the removed text's
    // id has to be gone.
    factory.FlushPendingChanges();
    EXPECT_EQ(ids.size(), before);
}

} // namespace
