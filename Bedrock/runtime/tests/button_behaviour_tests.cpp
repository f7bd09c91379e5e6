/*
 * Tests how ButtonBehaviour turns state names into frame ranges on the sprite of the same object.
 * A test writes requestedState and calls ApplyState; a request that differs from currentState
 * becomes current and, if the state is known, copies its start, end, bounce-back and play-once
 * settings into the SpriteComponent. The fixtures build the button through the factory, the second
 * one giving the five states distinct settings. The named action loadNextLevel is checked through
 * the scene name it leaves in LevelManager.
 */
#include "runtime/tests/FactoryFixture.h"

#include "factory/graphics/components/SpriteComponent.h"
#include "runtime/ButtonBehaviour.h"
#include "runtime/LevelManager.h"

#include <iterator>
#include <string>
#include <vector>

namespace
{

class ButtonBehaviourTest : public FactoryTest
{
protected:
    void SetUp() override
    {
        FactoryTest::SetUp();
        button = factory.CreateGameObject("Button", false);
        // The sprite arrives after the behaviour, and one test removes it again, so ApplyState has
        // to cope with both situations.
        behaviour = dynamic_cast<ButtonBehaviour*>(factory.AddComponent(button, "ButtonBehaviour", false));
        sprite = dynamic_cast<SpriteComponent*>(factory.AddComponent(button, "SpriteComponent", false));
        behaviour->Idle_Start = 10;
        behaviour->Idle_End = 20;
        behaviour->Hover_Start = 30;
        behaviour->Hover_End = 40;
        // A nonzero int becomes true in the sprite's playOnce; 5 shows that it is not compared
        // with 1.
        behaviour->Hover_PlayOnce = 5;
    }

    void Request(const std::string& state)
    {
        behaviour->requestedState = state;
        behaviour->ApplyState();
    }

    GameObject*      button = nullptr;
    ButtonBehaviour* behaviour = nullptr;
    SpriteComponent* sprite = nullptr;
};

TEST_F(ButtonBehaviourTest, ARequestDifferentFromTheCurrentStateRestartsTheSprite)
{
    // Constructed into its initial state, with no sprite to show it on.
    EXPECT_EQ(behaviour->currentState, "rollin");
    Request("rollin");
    // The request equals currentState, so nothing is applied and startFrame keeps the sprite's own
    // 0.
    EXPECT_EQ(sprite->startFrame, 0);

    Request("idle");
    EXPECT_EQ(sprite->startFrame, 10);
    EXPECT_EQ(sprite->currentFrame, 10);
    EXPECT_EQ(sprite->endFrame, 20);
    EXPECT_FALSE(sprite->playOnce);

    Request("hover");
    EXPECT_EQ(sprite->endFrame, 40);
    EXPECT_TRUE(sprite->playOnce);
    // 35 is a hover range partly played; repeating the request must not send it back to 30.
    sprite->currentFrame = 35;
    Request("hover");
    EXPECT_EQ(sprite->currentFrame, 35);

    // An unknown state becomes current and leaves the sprite alone.
    Request("Hover");
    EXPECT_EQ(behaviour->currentState, "Hover");
    EXPECT_EQ(sprite->currentFrame, 35);
    Request("idle");
    EXPECT_EQ(sprite->currentFrame, 10);
}

TEST_F(ButtonBehaviourTest, WithoutASpriteOnlyTheStateChanges)
{
    factory.RemoveComponent(button, "SpriteComponent", false);
    Request("hover");
    EXPECT_EQ(behaviour->currentState, "hover");
}

TEST_F(ButtonBehaviourTest, LoadNextLevelAsksTheLevelManagerForTheMainMenu)
{
    // LevelManager is shared by the whole run, so wantedScene is put back at the end. Clearing it
    // first makes sure that the name found came from the action.
    LevelManager& levels = LevelManager::GetInstance();
    const std::string wanted = levels.wantedScene;
    levels.wantedScene.clear();
    behaviour->namedActions.at("loadNextLevel")();
    EXPECT_EQ(levels.wantedScene, "MainMenu2");
    levels.wantedScene = wanted;
}

// Every state's four settings differ from every other's, so a state that
// read another state's settings shows.
class ButtonStateTest : public ButtonBehaviourTest
{
protected:
    void SetUp() override
    {
        ButtonBehaviourTest::SetUp();
        ASSERT_NE(behaviour, nullptr);
        ASSERT_NE(sprite, nullptr);
        int* const settings[] = {
            &behaviour->RollIn_Start,    &behaviour->RollIn_End,    &behaviour->RollIn_BounceBack,
            &behaviour->RollIn_PlayOnce, &behaviour->Idle_Start,    &behaviour->Idle_End,
            &behaviour->Idle_BounceBack, &behaviour->Idle_PlayOnce, &behaviour->Hover_Start,
            &behaviour->Hover_End,       &behaviour->Hover_BounceBack, &behaviour->Hover_PlayOnce,
            &behaviour->Clicked_Start,   &behaviour->Clicked_End,   &behaviour->Clicked_BounceBack,
            &behaviour->Clicked_PlayOnce, &behaviour->RollOut_Start, &behaviour->RollOut_End,
            &behaviour->RollOut_BounceBack, &behaviour->RollOut_PlayOnce,
        };
        // Four values per state: start, end, bounce back, play once. Idle, for example, gets 10,
        // 19, 2, 0, so it bounces back and does not play once. Flags such as 2, -1 and 7 have to
        // be read as true.
        const int values[] = { 1, 9, 0, 5, 10, 19, 2, 0, 20, 29, 0, 0, 30, 39, -1, 1, 40, 49, 3, 7 };
        // The loop counts values but writes through settings, so both arrays must keep the same 20
        // entries in the same order.
        for (size_t i = 0; i < std::size(values); ++i)
        {
            *settings[i] = values[i];
        }
    }
};

// A transition and what the sprite must show after it. from has to differ from state, or the
// request would be ignored.
struct StateCase
{
    const char* from;
    const char* state;
    int         start;
    int         end;
    bool        bounceBack;
    bool        playOnce;
};

TEST_F(ButtonStateTest, EachStateShowsItsOwnFrameRangeAndFlags)
{
    const std::vector<StateCase> cases = {
        { "idle", "rollin", 1, 9, false, true },
        { "rollin", "idle", 10, 19, true, false },
        { "idle", "hover", 20, 29, false, false },
        { "hover", "clicked", 30, 39, true, true },
        { "clicked", "rollout", 40, 49, true, true },
    };
    for (const StateCase& test : cases)
    {
        SCOPED_TRACE(test.state);
        Request(test.from);
        // 77 lies outside the five ranges, so the checks show that a change of state rewrites the
        // current frame. isPlaying must stay false, as applying a state does not start playback.
        sprite->currentFrame = 77;
        sprite->isPlaying = false;
        Request(test.state);
        EXPECT_EQ(behaviour->currentState, test.state);
        EXPECT_EQ(behaviour->requestedState, test.state);
        EXPECT_EQ(sprite->startFrame, test.start);
        EXPECT_EQ(sprite->currentFrame, test.start);
        EXPECT_EQ(sprite->endFrame, test.end);
        EXPECT_EQ(sprite->bounceBack, test.bounceBack);
        EXPECT_EQ(sprite->playOnce, test.playOnce);
        EXPECT_FALSE(sprite->isPlaying);
    }
}

TEST_F(ButtonStateTest, AFreshButtonIsRollingInSoTheFirstRollInRequestChangesNothing)
{
    const ButtonBehaviour fresh;
    EXPECT_EQ(fresh.currentState, "rollin");
    EXPECT_EQ(fresh.requestedState, "rollin");
    EXPECT_EQ(fresh.initialState, "rollin");
    EXPECT_EQ(fresh.namedActions.count("loadNextLevel"), 1u);
    // Four settings for each of the five states, plus initSeq, make 21.
    EXPECT_EQ(fresh.varMap.size(), 21u);
    EXPECT_EQ(fresh.varMap.at("initSeq").first, "string");
    EXPECT_EQ(fresh.varMap.at("RollOut_PlayOnce").first, "int");

    // A marker outside the ranges: had the request been applied, startFrame would be 1.
    sprite->startFrame = 77;
    Request("rollin");
    EXPECT_EQ(sprite->startFrame, 77);
}

} // namespace
