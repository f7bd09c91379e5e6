// The sprite-button menus played on the harness: the pause menu the frame
// opens on esc with its quit confirmation and how-to-play page, the death
// screen's choice and the main menu's settings panel; each built from a
// prefab written here, and each with parts left out.

#include "factory/graphics/Graphics.h"
#include "factory/graphics/components/SpriteComponent.h"
#include "platform/InputSeam.h"
#include "runtime/PauseMenuSystem.h"
#include "tests/GameplayTest.h"
#include "tests/PrefabText.h"
#include "ui/ButtonFunctions.h"
#include "ui/ButtonSelectorMgr.h"
#include "ui/ChangeReso.h"
#include "ui/ConfirmationFunction.h"
#include "ui/LoseMenu.h"
#include "ui/SettingMgr.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace
{

const char* const cSounds[] = { "Btn_hover", "Btn_start_pressed", "Lose_Lower" };

std::string Sprite(const std::string& texture, const float alpha = 1.0f)
{
    return "---\nSpriteComponent:\nstring textureName:" + texture + "\nVector4 color:x:1, y:1, z:1, w:" +
           std::to_string(alpha) + "\n";
}

// One child of a prefab: its file name, object name, tag and blocks.
struct Part
{
    std::string name;
    std::string tag;
    std::string components;
    std::vector<Part> children;
};

class SpriteMenuTest : public GameplayTest
{
protected:
    void SetUp() override
    {
        GameplayTest::SetUp();
        for (const char* const sound : cSounds)
        {
            WriteSound(sound, 0.2f);
        }
    }

    void TearDown() override
    {
        PauseMenuSystem::GetInstance().quitRequested = false;
        PauseMenuSystem::GetInstance().popupOpen = false;
        GameplayTest::TearDown();
    }

    // The prefab file of the part and of each of its children, as the
    // factory names them.
    void WriteParts(const std::string& file, const Part& part)
    {
        std::vector<std::string> childFiles;
        for (size_t index = 0; index < part.children.size(); ++index)
        {
            childFiles.push_back(file + "_child" + std::to_string(index));
            WriteParts(childFiles.back(), part.children[index]);
        }
        WritePrefab(file, PrefabObjectText(file, part.name, part.tag, childFiles, part.components));
    }

    static Part PauseButton(const std::string& name, const std::string& texture)
    {
        return { name, "NONE", Sprite(texture), {} };
    }

    // The whole pause menu; leave names out by listing them.
    static Part PauseMenu(const std::vector<std::string>& without = {})
    {
        const auto kept = [&without](const std::string& name) {
            return std::find(without.begin(), without.end(), name) == without.end();
        };
        Part menu{ "PauseMenu2", "NONE", Sprite("MenuPanel") + "---\nButtonSelectorMgr:\n", {} };
        if (kept("ResumeBtn"))
        {
            menu.children.push_back({ "ResumeBtn", "NONE",
                                      Sprite("resumegame") + "---\nButtonFunctions:\n---\nButtonChild:\n"
                                      "string scriptToCall:ButtonFunctions\nstring functionToCall:ReturnToGame\n",
                                      {} });
        }
        const std::pair<const char*, const char*> others[] = { { "SettingBtn", "howtoplay" },
                                                               { "ReturnMainBtn", "toMainMenu" },
                                                               { "ExitBtn", "quitgame" } };
        for (const auto& other : others)
        {
            if (kept(other.first))
            {
                menu.children.push_back(PauseButton(other.first, other.second));
            }
        }
        menu.children.push_back({ "CloseMenuText", "CloseMenuText", Sprite("closepause_kb"), {} });
        if (kept("ConfirmScreen"))
        {
            menu.children.push_back({ "ConfirmScreen", "ConfirmScreen",
                                      Sprite("confirmPanel", 0.0f) + "---\nConfirmationFunction:\n",
                                      { { "Yes", "ConfirmChild", Sprite("confirmation_yes", 0.0f), {} },
                                        { "No", "ConfirmChild", Sprite("confirmation_no", 0.0f), {} } } });
        }
        if (kept("HowToScreen"))
        {
            menu.children.push_back({ "HowToScreen", "HowToScreen",
                                      Sprite("howtoplay_kb", 0.0f) + "---\nHowToPlayFunction:\n", {} });
        }
        if (kept("WhiteBg"))
        {
            menu.children.push_back({ "WhiteBg", "NONE", Sprite("White", 0.0f), {} });
        }
        return menu;
    }

    // Play with the pause menu's prefab; esc opens it in the next frame.
    void BeginWithPauseMenu(const Part& menu = PauseMenu())
    {
        WriteParts("PauseMenu2", menu);
        Spawn("Fighter");
        BeginPlay();
        RunFrames(1);
        Tap("esc");
        RunFrames(1);
    }

    void Tap(const std::string& key)
    {
        InputSeam::PressKey(key);
        RunFrames(1);
        InputSeam::ReleaseKey(key);
        RunFrames(1);
    }

    void TapPad(const std::string& button)
    {
        InputSeam::PressPadButton(1, button);
        RunFrames(1);
        InputSeam::ReleasePadButton(1, button);
        RunFrames(1);
    }

    SpriteComponent* SpriteOf(const std::string& name) const
    {
        GameObject* const object = Find(name);
        return object != nullptr ? object->GetComponent<SpriteComponent>() : nullptr;
    }

    std::string Texture(const std::string& name) const
    {
        const SpriteComponent* const sprite = SpriteOf(name);
        return sprite != nullptr ? sprite->textureName : "<none>";
    }

    float Alpha(const std::string& name) const
    {
        const SpriteComponent* const sprite = SpriteOf(name);
        return sprite != nullptr ? sprite->color.w : -1.0f;
    }

    // The buttons that show a selected texture.
    std::vector<std::string> Selected(const std::vector<std::string>& names) const
    {
        std::vector<std::string> selected;
        for (const std::string& name : names)
        {
            const std::string texture = Texture(name);
            if (texture.size() > 9 && texture.compare(texture.size() - 9, 9, "_selected") == 0)
            {
                selected.push_back(name);
            }
        }
        return selected;
    }

    size_t Plays(const std::string& name) const
    {
        return SoundCalls(name).size();
    }

    bool Paused() const
    {
        return PauseMenuSystem::GetInstance().IsGamePaused();
    }

    const std::vector<std::string> pauseButtons = { "ResumeBtn", "SettingBtn", "ReturnMainBtn", "ExitBtn" };
};

// The selection rule, alike in the four menus: an index past either end
// wraps, an empty list is safe, one button shows "_selected", a texture of
// no base name is never touched.
TEST_F(SpriteMenuTest, TheSelectionRuleWrapsAndMarksOneButtonInEveryMenu)
{
    struct MenuCase
    {
        const char*              menu;
        std::vector<std::string> textures;
    };
    const MenuCase menus[] = {
        { "ButtonSelectorMgr", { "resumegame", "howtoplay_selected", "toMainMenu", "quitgame" } },
        { "ConfirmationFunction", { "confirmation_yes", "confirmation_no_selected" } },
        { "LoseMenu", { "confirmation_yes_selected", "confirmation_no" } },
        { "SettingMgr", { "highestResBtn", "highResBtn", "mediumResBtn_selected", "lowResBtn", "muteBtn",
                          "unmuteBtn", "backBtn" } },
    };
    for (const MenuCase& c : menus)
    {
        const int count = static_cast<int>(c.textures.size());
        // The index asked for, the one that follows; the foreign button
        // after the menu's own takes a place too.
        const std::pair<int, int> indices[] = { { -1, count }, { count + 1, 0 }, { 1, 1 } };
        for (const std::pair<int, int>& index : indices)
        {
            SCOPED_TRACE(std::string(c.menu) + " index " + std::to_string(index.first));
            GameObject* const holder = Spawn(c.menu);
            std::vector<GameObject*> buttons;
            std::vector<std::string> names;
            for (int at = 0; at < count; ++at)
            {
                names.push_back(std::string(c.menu) + std::to_string(holder->id) + "_" + std::to_string(at));
                buttons.push_back(Spawn(names.back()));
                Add<SpriteComponent>(buttons.back())->textureName = c.textures[at];
            }
            buttons.push_back(Spawn("Foreign"));
            Add<SpriteComponent>(buttons.back())->textureName = "quitgame_glow";
            // A menu's Update starts with the rule.
            std::function<void()> update;
            int* selected = nullptr;
            const std::string menu = c.menu;
            if (menu == "ButtonSelectorMgr")
            {
                ButtonSelectorMgr* const m = Add<ButtonSelectorMgr>(holder);
                m->buttons = buttons;
                selected = &m->selectedIndex;
                update = [m] { m->Update(); };
            }
            else if (menu == "ConfirmationFunction")
            {
                ConfirmationFunction* const m = Add<ConfirmationFunction>(holder);
                m->buttons = buttons;
                selected = &m->selectedIndex;
                update = [m] { m->Update(); };
            }
            else if (menu == "LoseMenu")
            {
                LoseMenu* const m = Add<LoseMenu>(holder);
                m->buttons = buttons;
                selected = &m->selectedIndex;
                update = [m] { m->Update(); };
            }
            else
            {
                SettingMgr* const m = Add<SettingMgr>(holder);
                m->buttons = buttons;
                selected = &m->selectedIndex;
                update = [m] { m->Update(); };
            }
            *selected = index.first;
            update();
            const int expected = index.second;
            EXPECT_EQ(*selected, expected);
            std::vector<std::string> expectedSelected;
            if (expected < count)
            {
                expectedSelected.push_back(names[expected]);
            }
            EXPECT_EQ(Selected(names), expectedSelected);
            EXPECT_EQ(Texture("Foreign"), "quitgame_glow");
            Find("Foreign")->Destroy();
            RunFrames(1);

            // No buttons at all: the index is 0 and nothing breaks.
            buttons.clear();
            if (menu == "ButtonSelectorMgr")
            {
                holder->GetComponent<ButtonSelectorMgr>()->buttons.clear();
            }
            else if (menu == "ConfirmationFunction")
            {
                holder->GetComponent<ConfirmationFunction>()->buttons.clear();
            }
            else if (menu == "LoseMenu")
            {
                holder->GetComponent<LoseMenu>()->buttons.clear();
            }
            else
            {
                holder->GetComponent<SettingMgr>()->buttons.clear();
            }
            *selected = 3;
            update();
            EXPECT_EQ(*selected, 0);
        }
    }
}

// Esc pauses with the menu; up from the first button reaches the last;
// resume unpauses and the menu is gone after the frame.
TEST_F(SpriteMenuTest, ThePauseMenuMovesAndResumes)
{
    BeginWithPauseMenu();
    ASSERT_NE(Find("PauseMenu2"), nullptr);
    EXPECT_TRUE(Paused());
    EXPECT_EQ(Selected(pauseButtons), std::vector<std::string>{ "ResumeBtn" });
    EXPECT_EQ(Texture("CloseMenuText"), "closepause_kb");
    Tap("up");
    EXPECT_EQ(Selected(pauseButtons), std::vector<std::string>{ "ExitBtn" });
    Tap("down");
    Tap("down");
    EXPECT_EQ(Selected(pauseButtons), std::vector<std::string>{ "SettingBtn" });
    EXPECT_EQ(Plays("Btn_hover"), 3u);
    Tap("up");
    InputSeam::PressKey("enter");
    RunFrames(1);
    InputSeam::ReleaseKey("enter");
    EXPECT_FALSE(Paused());
    EXPECT_EQ(Find("PauseMenu2"), nullptr);
    EXPECT_EQ(Find("ResumeBtn"), nullptr);
    EXPECT_EQ(Plays("Btn_start_pressed"), 1u);
    // Esc opens a new one, from the first button again.
    RunFrames(1);
    Tap("esc");
    RunFrames(1);
    EXPECT_TRUE(Paused());
    EXPECT_EQ(Selected(pauseButtons), std::vector<std::string>{ "ResumeBtn" });
}

// Quit opens the confirmation with no selected; the enter that opened it is
// no confirm there; the buttons dim from the next frame; esc closes it
// silently and the menu takes input again; yes asks the program to end.
TEST_F(SpriteMenuTest, QuitAsksForConfirmation)
{
    BeginWithPauseMenu();
    Tap("up");
    InputSeam::PressKey("enter");
    RunFrames(1);
    EXPECT_EQ(Plays("Btn_start_pressed"), 1u);
    EXPECT_FLOAT_EQ(Alpha("ConfirmScreen"), 1.0f);
    EXPECT_FLOAT_EQ(Alpha("Yes"), 1.0f);
    EXPECT_FLOAT_EQ(Alpha("ExitBtn"), 1.0f);
    EXPECT_TRUE(PauseMenuSystem::GetInstance().popupOpen);
    InputSeam::ReleaseKey("enter");
    RunFrames(1);
    EXPECT_EQ(Texture("No"), "confirmation_no_selected");
    EXPECT_EQ(Texture("Yes"), "confirmation_yes");
    EXPECT_FLOAT_EQ(Alpha("ExitBtn"), 0.5f);
    EXPECT_FLOAT_EQ(Alpha("ConfirmScreen"), 1.0f);
    EXPECT_EQ(Plays("Btn_start_pressed"), 1u);
    // The menu's input waits: up moves the pop-up's selection only.
    Tap("up");
    EXPECT_EQ(Texture("Yes"), "confirmation_yes_selected");
    EXPECT_EQ(Selected(pauseButtons), std::vector<std::string>{ "ExitBtn" });
    Tap("esc");
    EXPECT_TRUE(Paused());
    EXPECT_NE(Find("PauseMenu2"), nullptr);
    EXPECT_FLOAT_EQ(Alpha("ConfirmScreen"), 0.0f);
    EXPECT_FLOAT_EQ(Alpha("Yes"), 0.0f);
    EXPECT_EQ(Plays("Btn_start_pressed"), 1u);
    RunFrames(1);
    EXPECT_FLOAT_EQ(Alpha("ExitBtn"), 1.0f);
    EXPECT_FALSE(PauseMenuSystem::GetInstance().popupOpen);

    // Opened again, no is selected again; no closes with the press.
    Tap("enter");
    Tap("enter");
    EXPECT_FLOAT_EQ(Alpha("ConfirmScreen"), 0.0f);
    EXPECT_EQ(Plays("Btn_start_pressed"), 3u);
    EXPECT_FALSE(PauseMenuSystem::GetInstance().quitRequested);
    RunFrames(1);
    Tap("enter");
    Tap("down");
    Tap("enter");
    EXPECT_TRUE(PauseMenuSystem::GetInstance().quitRequested);
}

// With a pad the page shows the pad's controls; esc leaves it open, pad
// "a" closes it; the close hint names the pad's button.
TEST_F(SpriteMenuTest, HowToPlayShowsThePadPageAndClosesOnlyOnConfirm)
{
    InputSeam::SetPadState(1, platform::PadState());
    BeginWithPauseMenu();
    EXPECT_EQ(Texture("CloseMenuText"), "closepause_con");
    Tap("down");
    TapPad("a");
    EXPECT_EQ(Texture("HowToScreen"), "howtoplay_con");
    EXPECT_FLOAT_EQ(Alpha("HowToScreen"), 1.0f);
    Tap("esc");
    EXPECT_TRUE(Paused());
    EXPECT_FLOAT_EQ(Alpha("HowToScreen"), 1.0f);
    EXPECT_FLOAT_EQ(Alpha("SettingBtn"), 0.5f);
    TapPad("a");
    EXPECT_FLOAT_EQ(Alpha("HowToScreen"), 0.0f);
    EXPECT_EQ(Plays("Btn_start_pressed"), 2u);
    RunFrames(1);
    EXPECT_FLOAT_EQ(Alpha("SettingBtn"), 1.0f);
    EXPECT_TRUE(Paused());
}

// Main menu: the white rises a unit a second with the buttons dimmed, then
// the sound fades over 3 s and the main menu is asked for.
TEST_F(SpriteMenuTest, ToMainMenuFadesInTheWhiteFirst)
{
    BeginWithPauseMenu();
    Tap("down");
    Tap("down");
    InputSeam::PressKey("enter");
    RunFrames(1);
    const int pressed = Frame();
    InputSeam::ReleaseKey("enter");
    RunFrames(30);
    EXPECT_NEAR(Alpha("WhiteBg"), 0.5f, 0.02f);
    EXPECT_FLOAT_EQ(Alpha("ResumeBtn"), 0.5f);
    Tap("up");
    EXPECT_EQ(Selected(pauseButtons), std::vector<std::string>{ "ReturnMainBtn" });
    EXPECT_TRUE(SceneRequests().empty());
    RunUntil([this] { return !SceneRequests().empty(); }, 60);
    ASSERT_FALSE(SceneRequests().empty());
    EXPECT_EQ(SceneRequests().front().scene, "ZQ_MainMenu");
    EXPECT_NEAR(SceneRequests().front().frame - pressed, 60, 2);
    const std::vector<SoundCall> fades = [this] {
        std::vector<SoundCall> found;
        for (const SoundCall& call : SoundLog())
        {
            if (call.kind == SoundCall::FadeOutAll)
            {
                found.push_back(call);
            }
        }
        return found;
    }();
    ASSERT_FALSE(fades.empty());
    EXPECT_FLOAT_EQ(fades.front().value, 3.0f);
}

// A held stick moves the selection once, until it is back in the dead zone.
TEST_F(SpriteMenuTest, AHeldStickMovesThePauseMenuOnce)
{
    InputSeam::SetPadState(1, platform::PadState());
    BeginWithPauseMenu();
    InputSeam::SetPadSticks(1, 0, -30000, 0, 0);
    RunFrames(20);
    EXPECT_EQ(Selected(pauseButtons), std::vector<std::string>{ "SettingBtn" });
    InputSeam::SetPadSticks(1, 0, 0, 0, 0);
    RunFrames(1);
    InputSeam::SetPadSticks(1, 0, -30000, 0, 0);
    RunFrames(2);
    EXPECT_EQ(Selected(pauseButtons), std::vector<std::string>{ "ReturnMainBtn" });
    EXPECT_EQ(Plays("Btn_hover"), 2u);
}

// A menu built from what its prefab holds: each missing part said once, a
// missing pop-up's button only sounds, and without the white the main menu
// comes at once.
TEST_F(SpriteMenuTest, APauseMenuWithoutItsPartsGoesOnWithWhatItHas)
{
    BeginWithPauseMenu(PauseMenu({ "SettingBtn", "ConfirmScreen", "HowToScreen", "WhiteBg" }));
    const std::vector<std::string> kept = { "ResumeBtn", "ReturnMainBtn", "ExitBtn" };
    EXPECT_EQ(Selected(kept), std::vector<std::string>{ "ResumeBtn" });
    for (const char* const line : { "ButtonSelectorMgr: no button \"SettingBtn\"\n",
                                    "ButtonSelectorMgr: no child tagged \"ConfirmScreen\"",
                                    "ButtonSelectorMgr: no child tagged \"HowToScreen\"" })
    {
        EXPECT_NE(Output().find(line), std::string::npos) << line;
    }
    Tap("up");
    Tap("enter");
    EXPECT_EQ(Plays("Btn_start_pressed"), 1u);
    EXPECT_FALSE(PauseMenuSystem::GetInstance().popupOpen);
    Tap("up");
    EXPECT_EQ(Selected(kept), std::vector<std::string>{ "ReturnMainBtn" });
    Tap("enter");
    ASSERT_FALSE(SceneRequests().empty());
    EXPECT_EQ(SceneRequests().front().scene, "ZQ_MainMenu");
    EXPECT_NE(Output().find("ButtonSelectorMgr: no sprite \"WhiteBg\""), std::string::npos);
}

// With no buttons a confirm does nothing; a resume button outside any menu
// only unpauses, and the frame removes the menu it keeps.
TEST_F(SpriteMenuTest, ConfirmsWithoutButtonsOrMenu)
{
    BeginWithPauseMenu(PauseMenu({ "ResumeBtn", "SettingBtn", "ReturnMainBtn", "ExitBtn" }));
    Tap("enter");
    EXPECT_EQ(Plays("Btn_start_pressed"), 0u);
    EXPECT_TRUE(Paused());

    GameObject* const loose = Spawn("LooseResume");
    Add<ButtonFunctions>(loose);
    loose->GetComponent<ButtonFunctions>()->namedActions.at("ReturnToGame")();
    EXPECT_FALSE(Paused());
    EXPECT_NE(Find("PauseMenu2"), nullptr);
    RunFrames(1);
    EXPECT_EQ(Find("PauseMenu2"), nullptr);
    EXPECT_NE(Find("LooseResume"), nullptr);
}

// The confirmation's listed edge: with no buttons enter quits; with three,
// the third counts as no.
TEST_F(SpriteMenuTest, TheConfirmationWithNoneOrThreeButtons)
{
    struct ButtonsCase
    {
        int  count;
        int  ups;
        bool quits;
    };
    const ButtonsCase cases[] = { { 0, 0, true }, { 3, 1, false } };
    for (const ButtonsCase& c : cases)
    {
        SCOPED_TRACE(c.count);
        GameObject* const screen = Spawn("Pop" + std::to_string(c.count));
        Add<SpriteComponent>(screen)->color.w = 1.0f;
        ConfirmationFunction* const confirmation = Add<ConfirmationFunction>(screen);
        for (int at = 0; at < c.count; ++at)
        {
            GameObject* const button = Spawn("Choice" + std::to_string(at));
            Add<SpriteComponent>(button)->textureName = at == 0 ? "confirmation_yes" : "confirmation_no";
            button->SetParent(screen->id);
            confirmation->buttons.push_back(button);
        }
        confirmation->selectedIndex = 1;
        BeginPlay();
        RunFrames(1);
        for (int up = 0; up < c.ups; ++up)
        {
            Tap("up");
        }
        Tap("enter");
        EXPECT_EQ(PauseMenuSystem::GetInstance().quitRequested, c.quits);
        EXPECT_FLOAT_EQ(SpriteOf(screen->GetName())->color.w, c.quits ? 1.0f : 0.0f);
        EXPECT_TRUE(confirmation->buttons.empty());
        PauseMenuSystem::GetInstance().quitRequested = false;
        screen->Destroy();
        RunFrames(1);
    }
}

class LoseMenuTest : public SpriteMenuTest
{
protected:
    // The death screen over a stage, paused as the ship's death leaves it.
    void BeginDeathScreen(const int buttons = 2)
    {
        Part screen{ "DeathScreen", "NONE", "---\nLoseMenu:\n", { { "Title", "NONE", Sprite("gameover"), {} } } };
        for (int at = 0; at < buttons; ++at)
        {
            screen.children.push_back({ "Choice" + std::to_string(at), "LoseChild",
                                        Sprite(at == 1 ? "confirmation_no" : "confirmation_yes"), {} });
        }
        WriteParts("DeathScreen", screen);
        WriteScene("Stage", "Scene:\n");
        ASSERT_TRUE(LoadScene("Stage"));
        Spawn("Fighter");
        BeginPlay();
        GameObject* const made = GetFactory()->InstantiatePrefab("DeathScreen");
        ASSERT_NE(made, nullptr);
        PauseMenuSystem::GetInstance().PauseGame();
        PauseMenuSystem::GetInstance().AddToPauseMenu(made);
        RunFrames(2);
    }

    const std::vector<std::string> choices = { "Choice0", "Choice1" };
};

// Enter on the first button plays the stage again, on the second goes to
// the main menu; without a pad the menu unpauses and goes itself; esc and
// start do nothing.
TEST_F(LoseMenuTest, TheChoiceReloadsTheStageOrGoesToTheMainMenu)
{
    struct ChoiceCase
    {
        bool        pad;
        int         moves;
        const char* scene;
    };
    const ChoiceCase cases[] = { { false, 0, "Stage" }, { false, 1, "ZQ_MainMenu" }, { true, 1, "ZQ_MainMenu" } };
    for (const ChoiceCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.scene) + (c.pad ? " with a pad" : ""));
        if (c.pad)
        {
            InputSeam::SetPadState(1, platform::PadState());
        }
        BeginDeathScreen();
        EXPECT_EQ(Selected(choices), std::vector<std::string>{ "Choice0" });
        EXPECT_EQ(Texture("Choice0"), "confirmation_yes_selected");
        Tap("esc");
        EXPECT_TRUE(Paused());
        EXPECT_NE(Find("DeathScreen"), nullptr);
        for (int move = 0; move < c.moves; ++move)
        {
            Tap("up");
        }
        // The scene's load at the frame's end unpauses and clears in any
        // case: the menu's own part is seen in the pass itself.
        const size_t requests = SceneRequests().size();
        InputSeam::PressKey("enter");
        InputSeam::StepFrame();
        GameObject* const screen = Find("DeathScreen");
        ASSERT_NE(screen, nullptr);
        screen->GetComponent<LoseMenu>()->HandleInput();
        EXPECT_EQ(Paused(), c.pad);
        EXPECT_EQ(screen->GetToBeDestroyed() != 0, !c.pad);
        RunFrames(1);
        InputSeam::ReleaseKey("enter");
        ASSERT_EQ(SceneRequests().size(), requests + 1);
        EXPECT_EQ(SceneRequests().back().scene, c.scene);
        InputSeam::Clear();
        PauseMenuSystem::GetInstance().Reset();
        GameObject* const left = Find("DeathScreen");
        if (left != nullptr)
        {
            left->Destroy();
        }
        RunFrames(1);
    }
}

// A third button only sounds.
TEST_F(LoseMenuTest, AThirdButtonOnlySounds)
{
    BeginDeathScreen(3);
    Tap("down");
    EXPECT_EQ(Texture("Choice2"), "confirmation_yes_selected");
    Tap("enter");
    EXPECT_EQ(Plays("Btn_start_pressed"), 1u);
    EXPECT_TRUE(SceneRequests().empty());
    EXPECT_TRUE(Paused());
}

class SettingsTest : public SpriteMenuTest
{
protected:
    // The panel, shown; a frame later it takes input.
    SettingMgr* BeginPanel(const bool withReso = true)
    {
        GameObject* const panel = Spawn("SettingsPanel", "MenuSetting");
        const char* const buttons[][2] = { { "1080p", "highestResBtn" }, { "900p", "highResBtn" },
                                           { "720p", "mediumResBtn" },   { "480p", "lowResBtn" },
                                           { "muteBtn", "muteBtn" },     { "Back", "backBtn" } };
        for (const auto& button : buttons)
        {
            GameObject* const sprite = Spawn(button[0]);
            SpriteComponent* const look = Add<SpriteComponent>(sprite);
            look->textureName = button[1];
            look->color.w = 0.0f;
            sprite->SetParent(panel->id);
        }
        SettingMgr* const settings = Add<SettingMgr>(panel);
        settings->changeResolution = [this](int width, int height) { changes.emplace_back(width, height); };
        if (withReso)
        {
            Add<ChangeReso>(panel);
        }
        BeginPlay();
        RunFrames(1);
        settings->Show();
        RunFrames(1);
        return settings;
    }

    // Down to the button, then enter.
    void Choose(const int place)
    {
        for (int move = 0; move < place; ++move)
        {
            Tap("down");
        }
        Tap("enter");
        for (int move = 0; move < place; ++move)
        {
            Tap("up");
        }
    }

    const std::vector<std::string> names = { "1080p", "900p", "720p", "480p", "muteBtn", "Back" };
    std::vector<std::pair<int, int>> changes;
};

// The resolution buttons change the render size only when it is not the
// one in force, which the panel reads from the renderer as the scene starts.
TEST_F(SettingsTest, AResolutionChangesOnlyWhenItIsNotTheSizeInForce)
{
    struct SizeCase
    {
        std::pair<int, int>              start;
        std::vector<int>                 places;
        std::vector<std::pair<int, int>> changes;
    };
    const SizeCase cases[] = {
        { { 1280, 720 }, { 0 }, { { 1920, 1080 } } },
        { { 1280, 720 }, { 3, 0 }, { { 640, 480 }, { 1920, 1080 } } },
        { { 1280, 720 }, { 3, 3 }, { { 640, 480 } } },
        { { 1920, 1080 }, { 0 }, {} },
        { { 1600, 900 }, { 0, 2 }, { { 1920, 1080 }, { 1280, 720 } } },
        { { 800, 600 }, { 2 }, { { 1280, 720 } } },
    };
    const std::pair<int, int> saved = { renderWidth, renderHeight };
    for (const SizeCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.start.first) + " then " + std::to_string(c.places.size()) + " choices");
        renderWidth = c.start.first;
        renderHeight = c.start.second;
        changes.clear();
        SettingMgr* const settings = BeginPanel();
        EXPECT_EQ(Selected(names), std::vector<std::string>{ "1080p" });
        for (const int place : c.places)
        {
            Choose(place);
        }
        EXPECT_EQ(changes, c.changes);
        EXPECT_FLOAT_EQ(Alpha("1080p"), 1.0f);
        settings->owner->Destroy();
        for (const std::string& name : names)
        {
            Find(name)->Destroy();
        }
        RunFrames(1);
    }
    renderWidth = saved.first;
    renderHeight = saved.second;
}

TEST_F(SettingsTest, MuteTogglesTwiceAndBackAndEscHideThePanel)
{
    SettingMgr* const settings = BeginPanel();
    SoundManager::GetInstance().PlayAudio("Lose_Lower", true, 0.0f);
    RunFrames(1);
    const auto musicMuted = [] {
        for (SoundSlot& slot : SoundManager::GetInstance().slots)
        {
            bool mute = false;
            if (slot.name == "Lose_Lower" && slot.channel.GetMute(&mute) == audio::Result::Ok)
            {
                return mute;
            }
        }
        return false;
    };
    EXPECT_FALSE(musicMuted());
    Choose(4);
    EXPECT_TRUE(musicMuted());
    Tap("down");
    Tap("down");
    Tap("down");
    Tap("down");
    EXPECT_EQ(Texture("muteBtn"), "unmuteBtn_selected");
    Tap("enter");
    EXPECT_EQ(Texture("muteBtn"), "muteBtn_selected");
    EXPECT_FALSE(musicMuted());
    // Each confirm sounds the press, two of them.
    EXPECT_EQ(Plays("Btn_start_pressed"), 2u);

    // Back: the press for the confirm and once more for back.
    Tap("down");
    Tap("enter");
    EXPECT_EQ(Plays("Btn_start_pressed"), 4u);
    EXPECT_FLOAT_EQ(Alpha("1080p"), 0.0f);
    EXPECT_FLOAT_EQ(Alpha("Back"), 0.0f);
    EXPECT_TRUE(settings->buttons.empty());
    Tap("enter");
    EXPECT_EQ(Plays("Btn_start_pressed"), 4u);

    // Esc, or pad "b", only the once.
    settings->Show();
    RunFrames(1);
    EXPECT_EQ(Selected(names), std::vector<std::string>{ "1080p" });
    Tap("esc");
    EXPECT_EQ(Plays("Btn_start_pressed"), 5u);
    EXPECT_FLOAT_EQ(Alpha("480p"), 0.0f);
    InputSeam::SetPadState(1, platform::PadState());
    settings->Show();
    RunFrames(1);
    TapPad("b");
    EXPECT_EQ(Plays("Btn_start_pressed"), 6u);
    EXPECT_FLOAT_EQ(Alpha("480p"), 0.0f);
}

// Without its ChangeReso the panel says so once and leaves the size alone.
TEST_F(SettingsTest, WithoutChangeResoTheSizeStays)
{
    BeginPanel(false);
    Choose(3);
    Choose(0);
    EXPECT_TRUE(changes.empty());
    const std::string line = "SettingMgr: no ChangeReso on \"SettingsPanel\"";
    const size_t first = Output().find(line);
    EXPECT_NE(first, std::string::npos);
    EXPECT_EQ(Output().find(line, first + 1), std::string::npos);
}

} // namespace
