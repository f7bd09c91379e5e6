// The main menu in its hangar, played on the harness: the menu made from its
// prefabs, the selection by keyboard and pad, the four buttons and the
// launch into the next scene; and a hangar that lacks its partners.

#include "cutscenes/MainMenuCam.h"
#include "factory/graphics/components/LightComponent.h"
#include "factory/graphics/components/SpriteComponent.h"
#include "platform/InputSeam.h"
#include "runtime/LevelManager.h"
#include "runtime/PauseMenuSystem.h"
#include "runtime/Transform.h"
#include "tests/GameplayTest.h"
#include "tests/PrefabText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using MathLib::ZVector3;

namespace
{

const char* const cSounds[] = { "BGM_Menu", "Btn_hover", "Btn_start_pressed", "launch_countdown",
                                "launch_blast_off" };

std::string Sprite(const std::string& texture, const float alpha = 1.0f, const int endFrame = 0)
{
    return "---\nSpriteComponent:\nstring textureName:" + texture + "\nint endFrame:" + std::to_string(endFrame) +
           "\nVector4 color:x:1, y:1, z:1, w:" + std::to_string(alpha) + "\n";
}

std::string Button(const std::string& texture, const int position)
{
    return Sprite(texture) + "---\nButtonChild:\nint btnPosition:" + std::to_string(position) + "\n";
}

class MainMenuTest : public GameplayTest
{
protected:
    void SetUp() override
    {
        GameplayTest::SetUp();
        savedWanted = LevelManager::GetInstance().wantedScene;
        LevelManager::GetInstance().wantedScene = "ZQ_MainMenu";
        for (const char* const sound : cSounds)
        {
            WriteSound(sound, 0.2f);
        }
    }

    void TearDown() override
    {
        LevelManager::GetInstance().wantedScene = savedWanted;
        PauseMenuSystem::GetInstance().quitRequested = false;
        GameplayTest::TearDown();
    }

    // The menu prefabs; the buttons' positions 3, 1, 0, 2 in child order
    // put them in the order quit, start, settings, credits.
    void WriteMenu(const int logoEndFrame = 0, const bool withSettings = true)
    {
        WritePrefab("MainMenu_Panel", PrefabObjectText("MainMenu_Panel", "MainMenu_Panel", "NONE", {}, Sprite("MenuPanel")));
        std::vector<std::string> children = { "AllMainMenuButtons_child0", "AllMainMenuButtons_child1", "AllMainMenuButtons_child2", "AllMainMenuButtons_child3",
                                              "AllMainMenuButtons_child4" };
        if (withSettings)
        {
            children.push_back("AllMainMenuButtons_child5");
        }
        WritePrefab("AllMainMenuButtons_child0", PrefabObjectText("AllMainMenuButtons_child0", "CreditsBtn", "MenuChild", {}, Button("creditsBtn_in", 3)));
        WritePrefab("AllMainMenuButtons_child1", PrefabObjectText("AllMainMenuButtons_child1", "StartBtn", "MenuChild", {}, Button("StartBtn_In", 1)));
        WritePrefab("AllMainMenuButtons_child2", PrefabObjectText("AllMainMenuButtons_child2", "QuitBtn", "MenuChild", {}, Button("quitBtn_in", 0)));
        WritePrefab("AllMainMenuButtons_child3", PrefabObjectText("AllMainMenuButtons_child3", "SettingsBtn", "MenuChild", {}, Button("settingsBtn_in", 2)));
        WritePrefab("AllMainMenuButtons_child4", PrefabObjectText("AllMainMenuButtons_child4", "Logo", "MenuLogo", {}, Sprite("logo.anim", 1.0f, logoEndFrame)));
        WritePrefab("AllMainMenuButtons_child5_child0", PrefabObjectText("AllMainMenuButtons_child5_child0", "1080p", "NONE", {}, Sprite("highestResBtn", 0.0f)));
        WritePrefab("AllMainMenuButtons_child5", PrefabObjectText("AllMainMenuButtons_child5", "Settings", "MenuSetting", { "AllMainMenuButtons_child5_child0" },
                                         "---\nSettingMgr:\n"));
        WritePrefab("AllMainMenuButtons", PrefabObjectText("AllMainMenuButtons", "AllMainMenuButtons", "NONE", children, ""));
    }

    // The hangar: the camera hangs from its pivot behind the fighter.
    void BuildHangar()
    {
        pivot = Spawn("CameraPivot", "NONE", ZVector3(0.0f, 2.5f, 8.0f));
        camera = Spawn("MainCamera", "MainCamera");
        camera->SetParent(pivot->id);
        fighter = Spawn("Fighter", "NONE", ZVector3(0.0f, 1.0f, 0.0f));
        Spawn("DummyCamLookAt", "NONE", ZVector3(0.0f, 1.0f, 0.0f));
        lamp = Add<LightComponent>(Spawn("Light"));
        door = Spawn("Door", "NONE", ZVector3(0.0f, 3.2f, -22.0f));
        warp = Spawn("WarpUI", "NONE", ZVector3(0.0f, 5.0f, 0.0f));
        Add<SpriteComponent>(warp)->isPlaying = false;
    }

    MainMenuCam* Begin(const int logoEndFrame = 0)
    {
        WriteMenu(logoEndFrame);
        BuildHangar();
        MainMenuCam* const menu = Add<MainMenuCam>(camera);
        menu->next_lvl_str = "Level1S1";
        BeginPlay();
        RunFrames(1);
        return menu;
    }

    void Tap(const std::string& key)
    {
        InputSeam::PressKey(key);
        RunFrames(1);
        InputSeam::ReleaseKey(key);
        RunFrames(1);
    }

    std::string Texture(const std::string& name) const
    {
        GameObject* const object = Find(name);
        const SpriteComponent* const sprite = object != nullptr ? object->GetComponent<SpriteComponent>() : nullptr;
        return sprite != nullptr ? sprite->textureName : "";
    }

    // The one button that shows its selected look.
    std::string Selected() const
    {
        std::string found;
        for (const char* const name : { "QuitBtn", "StartBtn", "SettingsBtn", "CreditsBtn" })
        {
            if (Texture(name).find("selected") != std::string::npos)
            {
                found += name;
            }
        }
        return found;
    }

    float Alpha(const std::string& name) const
    {
        return Find(name)->GetComponent<SpriteComponent>()->color.w;
    }

    Transform* TransformOf(GameObject* const object) const
    {
        return object->GetComponent<Transform>();
    }

    std::string      savedWanted;
    GameObject*      pivot = nullptr;
    GameObject*      camera = nullptr;
    GameObject*      fighter = nullptr;
    GameObject*      door = nullptr;
    GameObject*      warp = nullptr;
    LightComponent*  lamp = nullptr;
};

// The menu comes from its prefabs, the button of position 1 selected, and
// the menu music loops from the first frame the sounds are known.
TEST_F(MainMenuTest, MakesTheMenuWithTheSecondButtonSelectedAndLoopsTheMusic)
{
    Begin();
    RunFrames(1);
    EXPECT_NE(Find("MainMenu_Panel"), nullptr);
    EXPECT_EQ(Selected(), "StartBtn");
    EXPECT_EQ(Texture("StartBtn"), "startBtn_selected");
    EXPECT_EQ(Texture("QuitBtn"), "quitBtn_in");
    const std::vector<SoundCall> music = SoundCalls("BGM_Menu");
    ASSERT_EQ(music.size(), 1u);
    EXPECT_TRUE(music.front().loop);
    EXPECT_EQ(Output(), "");
}

// "up" goes to the next position, "down" to the one before, both wrapping,
// each with the hover sound.
TEST_F(MainMenuTest, KeysMoveTheSelectionAndWrap)
{
    struct Case
    {
        std::vector<std::string> keys;
        std::string              selected;
    };
    const Case cases[] = {
        { { "up" }, "SettingsBtn" },
        { { "up", "up" }, "CreditsBtn" },
        { { "up", "up", "up" }, "QuitBtn" },
        { { "down" }, "QuitBtn" },
        { { "down", "down" }, "CreditsBtn" },
        { { "down", "up" }, "StartBtn" },
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.selected);
        TearDown();
        SetUp();
        Begin();
        for (const std::string& key : test.keys)
        {
            Tap(key);
        }
        RunFrames(1);
        EXPECT_EQ(Selected(), test.selected);
        EXPECT_EQ(SoundCalls("Btn_hover").size(), test.keys.size());
    }
}

// A stick held up moves the selection once, and again only after it has
// been back inside the dead zone; the d-pad moves it too.
TEST_F(MainMenuTest, APadStickMovesTheSelectionOncePerPush)
{
    InputSeam::SetPadSticks(1, 0, 0, 0, 0);
    Begin();
    InputSeam::SetPadSticks(1, 0, 30000, 0, 0);
    RunFrames(10);
    EXPECT_EQ(Selected(), "SettingsBtn");
    InputSeam::SetPadSticks(1, 0, 0, 0, 0);
    RunFrames(2);
    InputSeam::SetPadSticks(1, 0, -30000, 0, 0);
    RunFrames(10);
    InputSeam::SetPadSticks(1, 0, 0, 0, 0);
    RunFrames(2);
    EXPECT_EQ(Selected(), "StartBtn");
    InputSeam::PressPadButton(1, "ddown");
    RunFrames(2);
    InputSeam::ReleasePadButton(1, "ddown");
    RunFrames(2);
    EXPECT_EQ(Selected(), "QuitBtn");
    EXPECT_EQ(SoundCalls("Btn_hover").size(), 3u);
}

// No button shows a selected look before the logo's first run has ended.
TEST_F(MainMenuTest, ButtonsKeepTheirLookUntilTheLogoHasPlayed)
{
    Begin(40);
    RunFrames(5);
    EXPECT_EQ(Selected(), "");
    EXPECT_EQ(Texture("StartBtn"), "StartBtn_In");
    Find("Logo")->GetComponent<SpriteComponent>()->currentFrame = 40;
    RunFrames(1);
    EXPECT_EQ(Selected(), "StartBtn");
    EXPECT_EQ(Texture("Logo"), "orrelune_sus");
}

// Start: the light flickers, the pivot turns, the countdown, the door rises,
// the fighter blasts off and the warp plays; then the next scene is wanted.
// Input does nothing after the press.
TEST_F(MainMenuTest, StartPlaysTheLaunchAndWantsTheNextScene)
{
    Begin();
    InputSeam::PressKey("enter");
    RunFrames(1);
    InputSeam::ReleaseKey("enter");
    EXPECT_EQ(SoundCalls("Btn_start_pressed").size(), 1u);
    std::set<float> intensities;
    float doorTop = 0.0f;
    Tap("down");
    const int frames = RunUntil([&] {
        intensities.insert(lamp->m_diffuseIntensity.x);
        doorTop = std::max(doorTop, TransformOf(door)->m_position.y);
        return LevelManager::GetInstance().wantedScene == "Level1S1";
    }, 3000);
    ASSERT_LT(frames, 3000);
    EXPECT_TRUE(SoundCalls("Btn_hover").empty());
    EXPECT_EQ(intensities, (std::set<float>{ 5.0f, 50.0f }));
    EXPECT_FLOAT_EQ(doorTop, 90.0f);
    EXPECT_FLOAT_EQ(TransformOf(pivot)->m_rotationAxis.y, 127.0f);
    EXPECT_GT(TransformOf(fighter)->m_position.z, 1100.0f);
    const SpriteComponent* const warpSprite = warp->GetComponent<SpriteComponent>();
    EXPECT_TRUE(warpSprite->isPlaying);
    EXPECT_FLOAT_EQ(TransformOf(warp)->m_position.y, 0.0f);
    const std::vector<SoundCall> countdown = SoundCalls("launch_countdown");
    const std::vector<SoundCall> blast = SoundCalls("launch_blast_off");
    ASSERT_EQ(countdown.size(), 1u);
    ASSERT_EQ(blast.size(), 1u);
    // The door takes 5 s after the countdown.
    EXPECT_NEAR(static_cast<float>(blast.front().frame - countdown.front().frame) / 60.0f, 5.0f, 0.1f);
    EXPECT_EQ(Output(), "");
}

// Through the whole launch the camera faces the stand-in of the fighter, then
// the fighter itself, however far its pivot has turned. It aims before the
// pivot moves on: only the frame the tilt sets the pivot down by the fighter
// lags.
TEST_F(MainMenuTest, TheCameraKeepsFacingTheFighterThroughTheLaunch)
{
    MainMenuCam* const menu = Begin();
    Tap("enter");
    int away = 0;
    int flown = 0;
    const int frames = RunUntil([&] {
        const Transform* const eye = TransformOf(camera);
        const ZVector3 looking = -eye->m_hierarchyMatrix.Basis3Z().Normalized();
        const ZVector3 target = menu->launched ? TransformOf(fighter)->m_position : ZVector3(0.0f, 1.0f, 0.0f);
        away += looking.Dot((target - eye->m_world_pos).Normalized()) < 0.995f ? 1 : 0;
        flown += menu->launched ? 1 : 0;
        return LevelManager::GetInstance().wantedScene == "Level1S1";
    }, 3000);
    ASSERT_LT(frames, 3000);
    EXPECT_GT(flown, 100);
    EXPECT_FLOAT_EQ(TransformOf(pivot)->m_rotationAxis.y, 127.0f);
    EXPECT_LE(away, 1) << "of " << frames << " frames";
}

// Credits asks for the credits level at once; quit ends the program after
// the frame and locks the menu.
TEST_F(MainMenuTest, CreditsLoadsTheCreditsLevelAndQuitEndsTheProgram)
{
    Begin();
    Tap("down");
    Tap("down");
    Tap("enter");
    EXPECT_EQ(LevelManager::GetInstance().wantedScene, "LevelCredits");
    ASSERT_FALSE(SceneRequests().empty());
    EXPECT_EQ(SceneRequests().back().scene, "LevelCredits");

    TearDown();
    SetUp();
    Begin();
    Tap("down");
    Tap("enter");
    EXPECT_TRUE(PauseMenuSystem::GetInstance().quitRequested);
    EXPECT_EQ(SoundCalls("Btn_start_pressed").size(), 1u);
    Tap("up");
    EXPECT_TRUE(SoundCalls("Btn_hover").size() == 1u);
    EXPECT_EQ(Selected(), "QuitBtn");
}

// Settings shows the panel in place of the four buttons, and the menu waits
// until it is hidden again; then the buttons are back.
TEST_F(MainMenuTest, SettingsShowsThePanelAndTheMenuWaitsUntilItCloses)
{
    const auto buttonAlphas = [this] {
        std::vector<float> alphas;
        for (const char* const name : { "QuitBtn", "StartBtn", "SettingsBtn", "CreditsBtn" })
        {
            alphas.push_back(Alpha(name));
        }
        return alphas;
    };
    const std::vector<float> shown(4, 1.0f);
    const std::vector<float> hidden(4, 0.0f);
    Begin();
    Tap("up");
    EXPECT_EQ(buttonAlphas(), shown);
    Tap("enter");
    EXPECT_FLOAT_EQ(Alpha("1080p"), 1.0f);
    EXPECT_EQ(buttonAlphas(), hidden);
    Tap("up");
    EXPECT_EQ(Selected(), "SettingsBtn");
    RunFrames(30);
    EXPECT_EQ(buttonAlphas(), hidden);
    Tap("esc");
    EXPECT_FLOAT_EQ(Alpha("1080p"), 0.0f);
    EXPECT_EQ(buttonAlphas(), shown);
    RunFrames(1);
    Tap("up");
    EXPECT_EQ(Selected(), "CreditsBtn");
    EXPECT_EQ(buttonAlphas(), shown);
    EXPECT_EQ(SoundCalls("Btn_start_pressed").size(), 2u);

    // Opened again, the panel hides them again.
    Tap("down");
    Tap("enter");
    EXPECT_FLOAT_EQ(Alpha("1080p"), 1.0f);
    EXPECT_EQ(buttonAlphas(), hidden);
}

// Without its prefabs or hangar the menu says once what is missing and the
// frames go on; a settings button without a panel keeps the menu usable.
TEST_F(MainMenuTest, MissingPartnersAreReportedOnceEach)
{
    Add<MainMenuCam>(Spawn("Menu"));
    BeginPlay();
    InputSeam::PressKey("enter");
    RunFrames(30);
    const std::string output = Output();
    for (const char* const what : { "prefab \"MainMenu_Panel\"", "prefab \"AllMainMenuButtons\"",
                                    "object \"Fighter\"", "object \"MainCamera\"", "object \"CameraPivot\"" })
    {
        SCOPED_TRACE(what);
        const std::string line = std::string("MainMenuCam: no ") + what + "\n";
        const size_t first = output.find(line);
        EXPECT_NE(first, std::string::npos);
        EXPECT_EQ(output.find(line, first + 1), std::string::npos);
    }

    TearDown();
    SetUp();
    WriteMenu(0, false);
    Add<MainMenuCam>(Spawn("Menu"));
    BeginPlay();
    RunFrames(1);
    Tap("up");
    Tap("enter");
    EXPECT_NE(Output().find("MainMenuCam: no SettingMgr tagged \"MenuSetting\"\n"), std::string::npos);
    Tap("down");
    Tap("enter");
    Tap("enter");
    RunFrames(1000);
    // The launch runs as far as the hangar allows.
    EXPECT_EQ(SoundCalls("Btn_start_pressed").size(), 2u);
    EXPECT_NE(Output().find("MainMenuCam: no object \"Light\"\n"), std::string::npos);
}

} // namespace
