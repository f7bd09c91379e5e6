/*
 * Drives the level manager through hand-stepped frames and checks scene switches, keyboard
 * shortcuts, the main menu slide, boss music and scene listing. A test writes small scene files to
 * a temporary folder, sets wantedScene or presses keys through the input seam, then runs a frame
 * and reads the result from the factory, renderer or sound manager. Those are process-wide
 * singletons, so state changed here must be put back for later tests. Order within a frame
 * matters: input is stepped before the behaviours, the manager updates after them, and the factory
 * flush comes last.
 */
#include "runtime/tests/FactoryFixture.h"

#include "factory/graphics/Graphics.h"
#include "platform/InputManager.h"
#include "platform/InputSeam.h"
#include "platform/SoundManager.h"
#include "platform/audio/AudioSystem.h"
#include "runtime/ButtonBehaviour.h"
#include "runtime/LevelManager.h"
#include "runtime/Transform.h"
#include "runtime/ZTime.h"

#include <SDL2/SDL.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace
{

// What the behaviours library relies on: the first five members, in order.
static_assert(std::is_same_v<decltype(LevelManager::wantedScene), std::string>);
// Types are compared exactly, so changing one of these members fails the build here rather than in
// the library that reads them. The asserts cover types; the order still has to be kept by hand.
static_assert(std::is_same_v<decltype(LevelManager::towerExitPoint), MathLib::ZVector3>);
static_assert(std::is_same_v<decltype(LevelManager::tower1Done), bool>);
static_assert(std::is_same_v<decltype(LevelManager::tower2Done), bool>);
static_assert(std::is_same_v<decltype(LevelManager::lastTowerScene), std::string>);

constexpr float cStep = 1.0f / 60.0f;

// The game build's frame as far as the level manager takes part in it, at a
// fixed step, with the scene files in a folder of the test's own. The
// singleton outlives the test: what a test changes in it is put back.
class LevelManagerTest : public FactoryTest
{
protected:
    void SetUp() override
    {
        FactoryTest::SetUp();
        // With a fixed step the frame time doesn't depend on the machine, so a test can compare it
        // for exact equality with cStep.
        ZTime::SetFixedStep(cStep);
        InputSeam::Clear();
        // Process id plus test name keeps test programs running side by side out of each other's
        // folders. Whatever an earlier run left under the same name is removed before the folder
        // is built.
        root = fs::temp_directory_path() /
               ("orrelune_levels_" + std::to_string(getpid()) + "_" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "Resources" / "Scenes");
        factory.SetResourcesFolder((root / "Resources").string());
        // Must come before Init and the resets below, which overwrite these members; saving later
        // would record the test's values instead of the ones to restore.
        saved.wantedScene = levels.wantedScene;
        saved.inputManager = levels.inputManager;
        saved.bossMusicStarted = levels.bossMusicStarted;
        saved.menuPressed = levels.menuPressed;
        levels.Init(&InputManager::GetInstance(), nullptr);
        levels.bossMusicStarted = false;
        levels.menuPressed = false;
        // Needs the resources folder to be set already. No file is written for "Start", so each
        // test begins in a named scene that gets no objects from disk. If the assertion inside
        // fails, googletest skips the test body.
        EnterScene("Start");
        // The tests present no frame: a switch's held present is dropped.
        graphics::GetInstance().presentHeld = false;
    }

    // Input, clock and manager are reset while the factory is still up; the base fixture is torn
    // down last, the reverse of SetUp. The scene folder is deleted after the factory has stopped
    // pointing at it.
    void TearDown() override
    {
        InputSeam::Clear();
        ZTime::ClearFixedStep();
        levels.wantedScene = saved.wantedScene;
        levels.inputManager = saved.inputManager;
        levels.bossMusicStarted = saved.bossMusicStarted;
        levels.menuPressed = saved.menuPressed;
        graphics::GetInstance().presentHeld = false;
        factory.SetResourcesFolder("");
        fs::remove_all(root);
        FactoryTest::TearDown();
    }

    // A scene file holding one object of that name with a Transform.
    void WriteScene(const std::string& sceneName, const std::string& objectName) const
    {
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file, so a scene can be loaded as soon as this returns. The file name without ".txt"
        // is the name to put in wantedScene.
        std::ofstream(root / "Resources" / "Scenes" / (sceneName + ".txt"))
            << "Scene:\n"
            << "currentSceneID:1\n"
            << "==============================\n"
            << "GameObject:\n"
            << "string gameObjName:" << objectName << "\n"
            << "string prefabName:" << objectName << "\n"
            << "---\n"
            << "Transform:\n"
            << "Vector3 m_position:x:0, y:1, z:0\n";
    }

    // Makes sceneName current, as if the game were already in it.
    void EnterScene(const std::string& sceneName)
    {
        // ChangeScene queues the request and the flush carries it out. Setting wantedScene to the
        // same name afterwards matters: if the two differed, the next Update would take it as a
        // switch and load another scene.
        factory.ChangeScene(sceneName);
        factory.FlushPendingChanges();
        levels.wantedScene = sceneName;
        ASSERT_EQ(factory.GetCurrentSceneName(), sceneName);
    }

    // One playing frame: clock, input, the behaviours' part, the level
    // manager after them, then the end-of-frame flush.
    template<typename Behaviours>
    void RunFrame(Behaviours behaviours)
    {
        // Keys pressed before the call become visible at StepFrame, so behaviours and manager see
        // the same input. Behaviours run ahead of Update so that a wantedScene they write is acted
        // on in this frame and not the next.
        ZTime::GetInstance().CalculateDeltaTime();
        InputSeam::StepFrame();
        behaviours();
        levels.Update();
        factory.FlushPendingChanges();
    }

    void RunFrame()
    {
        RunFrame([] {});
    }

    // The slide looks its target up by the name "Screen". Call this after EnterScene, since the
    // object belongs to the current scene and goes away with it.
    GameObject* AddScreen(const float y)
    {
        GameObject* const screen = factory.CreateGameObject("Screen", false);
        Transform* const transform = dynamic_cast<Transform*>(factory.AddComponent(screen, "Transform", false));
        transform->m_position = MathLib::ZVector3(0.0f, y, 0.0f);
        return screen;
    }

    static float ScreenHeight(GameObject* screen)
    {
        return dynamic_cast<Transform*>(screen->GetComponent("Transform"))->m_position.y;
    }

    // Holds the manager members that the tests overwrite. A test that changes another member needs
    // it added here and in both SetUp and TearDown, or the value leaks into the next test.
    struct SavedState
    {
        std::string   wantedScene;
        InputManager* inputManager = nullptr;
        bool          bossMusicStarted = false;
        bool          menuPressed = false;
    };

    LevelManager& levels = LevelManager::GetInstance();
    SavedState    saved;
    fs::path      root;
};

TEST_F(LevelManagerTest, AWantedSceneWrittenByABehaviourLoadsInTheSameFrame)
{
    WriteScene("Level1S3", "Ship");
    factory.CreateGameObject("OldShip", false);

    // The frame is written out instead of calling RunFrame so that the factory can be examined
    // between Update and the flush.
    ZTime::GetInstance().CalculateDeltaTime();
    EXPECT_EQ(ZTime::GetInstance().deltaTime, cStep);
    InputSeam::StepFrame();
    levels.wantedScene = "Level1S3";
    levels.Update();
    // Loaded inside the update, before the frame's own flush.
    EXPECT_EQ(factory.GetCurrentSceneName(), "Level1S3");
    EXPECT_EQ(factory.FindGameObject("OldShip"), nullptr);
    GameObject* const ship = factory.FindGameObject("Ship");
    ASSERT_NE(ship, nullptr);

    factory.FlushPendingChanges();
    // A second load would replace the scene's objects, so finding the same pointer shows that the
    // flush had nothing left to load.
    EXPECT_EQ(factory.FindGameObject("Ship"), ship);
    // The request is not repeated in later frames.
    RunFrame();
    EXPECT_EQ(factory.FindGameObject("Ship"), ship);
}

// The renderer follows the new scene: its first camera, its tween sequence.
TEST_F(LevelManagerTest, ASwitchHandsTheNewScenesCameraToTheRendererAndStartsItsTweens)
{
    std::ofstream(root / "Resources" / "Scenes" / "Level1S4.txt")
        << "Scene:\n"
        << "==============================\n"
        << "GameObject:\n"
        << "string gameObjName:Eye\n"
        << "string prefabName:Eye\n"
        << "---\n"
        << "Transform:\n"
        << "Vector3 m_position:x:1, y:2, z:3\n"
        << "Vector3 m_rotationAxis:x:0, y:90, z:0\n"
        << "Vector3 m_scale:x:1, y:1, z:1\n"
        << "---\n"
        << "CameraComponent:\n"
        << "float nearPlane:0.5\n"
        << "float farPlane:200\n"
        << "float topPlane:0.25\n";
    graphics& renderer = graphics::GetInstance();
    // A full copy, because the switch overwrites the renderer's camera and the fixture's TearDown
    // doesn't restore it.
    const Camera editorCamera = renderer.camera;
    // Both flags start false, so finding them true after Update proves that the switch set them.
    renderer.playTweens = false;
    renderer.followSceneCamera = false;

    levels.wantedScene = "Level1S4";
    levels.Update();

    EXPECT_TRUE(renderer.followSceneCamera);
    EXPECT_TRUE(renderer.playTweens);
    // Turned a quarter about y, the camera looks down -x.
    EXPECT_NEAR(renderer.camera.Front.x, -1.0f, 1e-5f);
    // Compared with a tolerance because the sine and cosine of 90 degrees carry rounding error.
    // The planes below are plain values read from the file and can be compared exactly.
    EXPECT_NEAR(renderer.camera.Front.z, 0.0f, 1e-5f);
    EXPECT_NEAR(renderer.camera.Up.y, 1.0f, 1e-5f);
    EXPECT_EQ(renderer.camera.nearPlane, 0.5f);
    EXPECT_EQ(renderer.camera.farPlane, 200.0f);
    EXPECT_EQ(renderer.camera.topPlane, 0.25f);
    // The scene file has no bottomPlane line, so this checks the value that stays when a property
    // is left out. It isn't mirrored from topPlane, which would give -0.25.
    EXPECT_EQ(renderer.camera.bottomPlane, -0.2f);
    // The eye is the position as last computed: one frame on it is there.
    renderer.Render(cStep);
    EXPECT_EQ(renderer.camera.Position, MathLib::ZVector3(1.0f, 2.0f, 3.0f));

    renderer.playTweens = false;
    renderer.followSceneCamera = false;
    renderer.camera = editorCamera;
}

// Each scene's sequences count from the first: after one scene's have played
// the next scene's first one still starts.
TEST_F(LevelManagerTest, TheNextScenesTweenSequencePlaysFromItsFirstNumber)
{
    // Both scenes hold an object of the same name with sequence 1. If the renderer's count carried
    // over from the first scene, the second scene's tween would be passed over and its object
    // would stay at x = 0.
    for (const char* const sceneName : { "Level1S1", "Level1S2" })
    {
        std::ofstream(root / "Resources" / "Scenes" / (std::string(sceneName) + ".txt"))
            << "Scene:\n"
            << "==============================\n"
            << "GameObject:\n"
            << "string gameObjName:Slide\n"
            << "string prefabName:Slide\n"
            << "---\n"
            << "Transform:\n"
            << "Vector3 m_scale:x:1, y:1, z:1\n"
            << "---\n"
            << "TweenComponent:\n"
            << "Vector3 endPos:x:0.2, y:0, z:0\n"
            << "float steps:0.1\n"
            << "int Sequence:1\n";
    }
    graphics& renderer = graphics::GetInstance();
    // Looks the object up on each call because a switch replaces it, and a kept pointer would
    // dangle. The fallback of -1 lies outside the tween's path from 0 to 0.2, so a missing object
    // fails the comparison.
    const auto slideX = [this]
    {
        GameObject* const slide = factory.FindGameObject("Slide");
        return slide != nullptr ? slide->GetComponent<Transform>()->m_position.x : -1.0f;
    };
    const auto frames = [&renderer](int count)
    {
        for (int i = 0; i < count; ++i)
        {
            renderer.Render2D({}, cStep, MathLib::ZMatrix4::cIdentity, MathLib::ZMatrix4::cIdentity);
        }
    };
    levels.wantedScene = "Level1S1";
    levels.Update();
    frames(3);
    EXPECT_NEAR(slideX(), 0.2f, 1e-6f);
    // Extra frames after the end position is reached let the first scene's sequence finish, so the
    // next scene starts from a renderer whose count has moved on.
    frames(5);

    levels.wantedScene = "Level1S2";
    levels.Update();
    frames(2);
    // Two frames give 0.1 here, while three gave 0.2 in the first scene: one frame passes before
    // the object moves, then it advances by steps = 0.1 per frame.
    EXPECT_NEAR(slideX(), 0.1f, 1e-6f);

    // The renderer outlives the test, and the fixture doesn't reset its tween state, so the
    // counters go back to rest here.
    renderer.playTweens = false;
    renderer.tweenOrder = 0;
    renderer.tweensRunning = 0;
}

// A switch puts the loading overlay on the screen before the scene loads; it
// is that frame's one present. Frames without a switch present as ever.
TEST_F(LevelManagerTest, ASwitchPresentsTheLoadingOverlayAsItsFramesPicture)
{
    WriteScene("Level1S3", "Ship");
    graphics& renderer = graphics::GetInstance();
    struct Step
    {
        const char* wanted;
        bool        overlay;
    };
    // The order makes the cases: "Start" is already current, so no switch; "Level1S3" then differs
    // and switches; asking for it again finds it current and shows no overlay.
    for (const Step& step : { Step{ "Start", false }, Step{ "Level1S3", true }, Step{ "Level1S3", false } })
    {
        SCOPED_TRACE(step.wanted);
        // Cleared for each step, otherwise the overlay flag of the switching frame would still be
        // set when the third step is checked.
        renderer.frameRecord.Clear();
        const unsigned presented = renderer.presentCount;
        levels.wantedScene = step.wanted;
        RunFrame();
        renderer.Draw();
        EXPECT_EQ(factory.GetCurrentSceneName(), step.wanted);
        EXPECT_EQ(renderer.frameRecord.loadingOverlay, step.overlay);
        // A switching frame presents the overlay during the update, and Draw then holds back its
        // own present, so the count rises by one and not two. The hold must be used up by then, or
        // the following frame would show nothing.
        EXPECT_EQ(renderer.presentCount, presented + 1);
        EXPECT_FALSE(renderer.presentHeld);
    }
}

TEST_F(LevelManagerTest, AWantedSceneWithoutAFileStillBecomesCurrentOnce)
{
    levels.wantedScene = "NoSuchLevel";
    RunFrame();
    EXPECT_EQ(factory.GetCurrentSceneName(), "NoSuchLevel");
    // Created after the switch, so it serves as a probe: if the missing scene were requested again
    // in the next frame, the reload would remove it.
    GameObject* const marker = factory.CreateGameObject("Marker", false);
    RunFrame();
    EXPECT_EQ(factory.FindGameObject("Marker"), marker);
}

TEST_F(LevelManagerTest, ButtonsLoadNextLevelSwitchesToTheSecondMainMenuOnTheNextUpdate)
{
    WriteScene("MainMenu2", "Title");
    GameObject* const button = factory.CreateGameObject("Button", false);
    ButtonBehaviour* const behaviour =
        dynamic_cast<ButtonBehaviour*>(factory.AddComponent(button, "ButtonBehaviour", false));
    ASSERT_NE(behaviour, nullptr);
    // The button's action runs in the behaviours' place, ahead of the manager's update, so the new
    // scene is current by the time this one frame ends.
    RunFrame([behaviour] { behaviour->namedActions.at("loadNextLevel")(); });
    EXPECT_EQ(factory.GetCurrentSceneName(), "MainMenu2");
    EXPECT_NE(factory.FindGameObject("Title"), nullptr);
    EXPECT_EQ(factory.FindGameObject("Button"), nullptr);
}

struct ShortcutCase
{
    const char*              label;
    std::vector<const char*> held;      // pressed first, in order
    const char*              pressed;
    const char*              scene;     // null: nothing happens
};

TEST_F(LevelManagerTest, CtrlShortcutsLoadTheirLevelsAndALoneLetterDoesNothing)
{
    // The digit rows fix the precedence. With f7, 1 selects "Level2S3" while 2 changes nothing;
    // with k a digit is required, and 1 wins when both are down. None of these levels has a file,
    // so the test checks names and not contents.
    const std::vector<ShortcutCase> cases = {
        { "ctrl f1", { "ctrl" }, "f1", "Level1S2" },
        { "ctrl f2", { "ctrl" }, "f2", "Level1S3" },
        { "ctrl f3", { "ctrl" }, "f3", "Level1S4" },
        { "ctrl f4", { "ctrl" }, "f4", "Level1S5" },
        { "ctrl f5", { "ctrl" }, "f5", "Level1S6" },
        { "ctrl f6", { "ctrl" }, "f6", "Level2S0" },
        { "ctrl f7", { "ctrl" }, "f7", "Level2S1" },
        { "ctrl 1 f7", { "ctrl", "1" }, "f7", "Level2S3" },
        { "ctrl 2 f7", { "ctrl", "2" }, "f7", "Level2S1" },
        { "ctrl f8", { "ctrl" }, "f8", "Level2S2" },
        { "ctrl 1 k", { "ctrl", "1" }, "k", "Level2S6" },
        { "ctrl 2 k", { "ctrl", "2" }, "k", "Level2S7" },
        { "ctrl 1 2 k", { "ctrl", "1", "2" }, "k", "Level2S6" },
        { "ctrl k", { "ctrl" }, "k", nullptr },
        { "ctrl f9", { "ctrl" }, "f9", nullptr },
        { "ctrl 1", { "ctrl" }, "1", nullptr },
        { "f1 without ctrl", {}, "f1", nullptr },
        { "shift f1", { "shift" }, "f1", nullptr },
        { "k alone", {}, "k", nullptr },
        { "1 k without ctrl", { "1" }, "k", nullptr },
    };
    for (const ShortcutCase& test : cases)
    {
        SCOPED_TRACE(test.label);
        // Returning to "Start" gives each case the same starting point, since the previous one may
        // have left another level current. The cases that expect nothing to happen rely on this
        // name.
        EnterScene("Start");
        // The held keys and the final key go down before the same StepFrame, so a modifier counts
        // even when it arrives in the same frame as the letter.
        for (const char* const key : test.held)
        {
            InputSeam::PressKey(key);
        }
        InputSeam::PressKey(test.pressed);
        RunFrame();
        const std::string expected = test.scene != nullptr ? test.scene : "Start";
        EXPECT_EQ(levels.wantedScene, expected);
        EXPECT_EQ(factory.GetCurrentSceneName(), expected);
        InputSeam::Clear();
    }
}

TEST_F(LevelManagerTest, AShortcutLoadsItsLevelOnceWhileTheKeysStayDown)
{
    WriteScene("Level1S2", "Ship");
    InputSeam::PressKey("ctrl");
    InputSeam::PressKey("f1");
    RunFrame();
    GameObject* const ship = factory.FindGameObject("Ship");
    ASSERT_NE(ship, nullptr);
    // The keys are still down, but no longer newly pressed. If holding them repeated the shortcut,
    // the level would reload, as it does for a fresh press in its own level, and the Ship pointer
    // would change.
    RunFrame();
    RunFrame();
    EXPECT_EQ(factory.FindGameObject("Ship"), ship);
}

// The scene is already the wanted one, so the update only requests it; the
// frame's own flush then loads it again.
TEST_F(LevelManagerTest, AShortcutToTheCurrentLevelReloadsItAtTheEndOfTheFrame)
{
    WriteScene("Level1S2", "Ship");
    EnterScene("Level1S2");
    GameObject* const before = factory.FindGameObject("Ship");
    ASSERT_NE(before, nullptr);
    // Renaming the loaded object tells the two loads apart by name: "Old" is the first instance,
    // and a "Ship" can come only from reading the file again.
    before->name = "Old";

    ZTime::GetInstance().CalculateDeltaTime();
    InputSeam::PressKey("ctrl");
    InputSeam::PressKey("f1");
    InputSeam::StepFrame();
    levels.Update();
    EXPECT_NE(factory.FindGameObject("Old"), nullptr);
    EXPECT_EQ(factory.FindGameObject("Ship"), nullptr);

    factory.FlushPendingChanges();
    EXPECT_EQ(factory.FindGameObject("Old"), nullptr);
    EXPECT_NE(factory.FindGameObject("Ship"), nullptr);
    EXPECT_EQ(factory.GetCurrentSceneName(), "Level1S2");
}

// Plain function pointers are enough because the lambdas in the table capture nothing. Prepare
// exists for devices that must be known before a press on them counts.
struct PressCase
{
    const char* label;
    void        (*Prepare)();   // before the frames without a press; may be null
    void        (*Press)();
};

TEST_F(LevelManagerTest, AfterAnyPressTheMenuScreenRisesAFifthEveryFrameForGood)
{
    const std::vector<PressCase> cases = {
        { "a key", nullptr, [] { InputSeam::PressKey("space"); } },
        { "the left button", nullptr, [] { InputSeam::PressMouseButton("left"); } },
        { "the right button", nullptr, [] { InputSeam::PressMouseButton("right"); } },
        // A pad is read from the frame after the one that finds it plugged in.
        { "a on a pad", [] { InputSeam::SetPadState(2, platform::PadState()); }, [] { InputSeam::PressPadButton(2, "a"); } },
    };
    for (const PressCase& test : cases)
    {
        SCOPED_TRACE(test.label);
        EnterScene("ZQ_MainMenu");
        // The latch stays set once a press is seen, so without this reset the second case would
        // start with its screen already rising.
        levels.menuPressed = false;
        GameObject* const screen = AddScreen(2.0f);
        if (test.Prepare != nullptr)
        {
            test.Prepare();
        }
        // Two frames without a press let a newly plugged pad be found and then read, and show that
        // the screen rests until something is pressed.
        RunFrame();
        RunFrame();
        EXPECT_EQ(ScreenHeight(screen), 2.0f);

        // Grows by repeated addition of 0.2f, as the position does, so both round alike and exact
        // equality holds: 2.0, 2.2, 2.4, 2.6, then 2.8 after release. Computing 2.0 + n * 0.2
        // could differ in the last bit.
        float expected = 2.0f;
        test.Press();
        for (int frame = 0; frame < 3; ++frame)
        {
            RunFrame();
            expected += 0.2f;
            EXPECT_EQ(ScreenHeight(screen), expected);
        }
        // With no input left, the further rise below can come only from the latch and not from a
        // button still held.
        InputSeam::Clear();
        RunFrame();
        expected += 0.2f;
        EXPECT_EQ(ScreenHeight(screen), expected);
        EXPECT_TRUE(levels.menuPressed);
    }
}

TEST_F(LevelManagerTest, TheMiddleButtonDoesNotStartTheSlide)
{
    EnterScene("ZQ_MainMenu");
    GameObject* const screen = AddScreen(2.0f);
    // Held across two frames, so neither the press nor the hold is taken for one of the inputs
    // that start the slide.
    InputSeam::PressMouseButton("middle");
    RunFrame();
    RunFrame();
    EXPECT_EQ(ScreenHeight(screen), 2.0f);
    EXPECT_FALSE(levels.menuPressed);
}

TEST_F(LevelManagerTest, BackOnTheMainMenuAfterAPressTheScreenRisesAtOnce)
{
    InputSeam::PressKey("space");
    RunFrame();
    InputSeam::Clear();
    // The press outside the main menu is not noticed.
    EXPECT_FALSE(levels.menuPressed);

    EnterScene("ZQ_MainMenu");
    InputSeam::PressKey("enter");
    RunFrame();
    InputSeam::Clear();
    // The latch is set by now, yet a "Screen" in another scene keeps its height: the movement
    // depends on the current scene as well as on the latch.
    EnterScene("Level1S1");
    GameObject* const elsewhere = AddScreen(2.0f);
    RunFrame();
    EXPECT_EQ(ScreenHeight(elsewhere), 2.0f);

    EnterScene("ZQ_MainMenu");
    GameObject* const screen = AddScreen(5.0f);
    RunFrame();
    // One frame without a press moves it from 5.0 to 5.2, since the latch survived the visit to
    // the other level.
    EXPECT_EQ(ScreenHeight(screen), 5.0f + 0.2f);
}

TEST_F(LevelManagerTest, TheSlideSkipsAScreenWithoutATransformAndAManagerWithoutInput)
{
    EnterScene("ZQ_MainMenu");
    // Set directly so the slide runs without a press, which sends the update straight to the
    // object that has no Transform.
    levels.menuPressed = true;
    GameObject* const bare = factory.CreateGameObject("Screen", false);
    RunFrame();
    EXPECT_EQ(bare->GetComponent("Transform"), nullptr);

    // Without Init there is no input to read, and the latch keeps its value.
    bare->name = "Backdrop";
    // The first object was renamed, so the lookup by name now finds this one, which does have a
    // Transform.
    GameObject* const screen = AddScreen(1.0f);
    levels.inputManager = nullptr;
    InputSeam::PressKey("space");
    RunFrame();
    EXPECT_EQ(ScreenHeight(screen), 1.0f + 0.2f);
    // With the latch off and space still down, a manager that could read input would set it again
    // and move the screen to 1.4. The height stays at 1.2.
    levels.menuPressed = false;
    RunFrame();
    EXPECT_EQ(ScreenHeight(screen), 1.0f + 0.2f);
}

// The manager plays on the loopback output when this program made it first.
class BossMusicTest : public LevelManagerTest
{
protected:
    void SetUp() override
    {
        // The base comes first because it readies the factory and manager. The loopback choice
        // must precede the first GetInstance on the sound manager, whose output is set up when it
        // is created.
        LevelManagerTest::SetUp();
        audio::UseLoopbackOnly(true);
        SoundManager& sound = SoundManager::GetInstance();
        ASSERT_NE(sound.system, nullptr);
        sound.StopAllAudio();
        // Swapping with the empty maps sets aside sounds loaded earlier in the program, so the
        // manager starts with none and the "not loaded yet" case can be tested.
        savedSounds.swap(sound.sounds);
        savedPaths.swap(sound.paths);
    }

    void TearDown() override
    {
        SoundManager& sound = SoundManager::GetInstance();
        // Playback stops before the sounds are released. The test's own sounds must be released
        // while the map still holds them, because assigning the saved maps drops those pointers.
        sound.StopAllAudio();
        for (SoundSlot& slot : sound.slots)
        {
            slot.name.clear();
        }
        for (const std::pair<const std::string, audio::Sound*>& made : sound.sounds)
        {
            // Reading the map with [] inserts a null entry for an unknown name, so entries without
            // a sound can occur.
            if (made.second != nullptr)
            {
                made.second->Release();
            }
        }
        sound.sounds = savedSounds;
        sound.paths = savedPaths;
        LevelManagerTest::TearDown();
    }

    static void LoadBossMusic()
    {
        SoundManager& sound = SoundManager::GetInstance();
        sound.paths["BossBGM"] = std::string(ORRELUNE_TEST_DATA) + "/BossBGM.ogg";
        // Registering a path loads nothing by itself; Update reads the file and fills the matching
        // entry in sounds.
        sound.Update();
        ASSERT_NE(sound.sounds["BossBGM"], nullptr);
    }

    static int SlotsPlaying(const std::string& name)
    {
        int playing = 0;
        for (const SoundSlot& slot : SoundManager::GetInstance().slots)
        {
            // A slot counts when it carries the name and has a channel, so a name left behind
            // after StopAllAudio isn't taken for playing music.
            playing += slot.name == name && !slot.channel.IsNull() ? 1 : 0;
        }
        return playing;
    }

    std::map<std::string, audio::Sound*> savedSounds;
    std::map<std::string, std::string>   savedPaths;
};

TEST_F(BossMusicTest, StartsOnceOnTheFirstFrameWithSoundsLoadedAndHidesTheCursorEveryFrame)
{
    EnterScene("CoolFighter");
    // Shown on purpose, so that finding it disabled after the frame proves the manager hid it,
    // even though no sound is loaded yet.
    SDL_ShowCursor(SDL_ENABLE);
    RunFrame();
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    // With nothing loaded the start is put off rather than used up; the flag stays false, so a
    // later frame can still begin the music.
    EXPECT_FALSE(levels.bossMusicStarted);

    LoadBossMusic();
    RunFrame();
    EXPECT_TRUE(levels.bossMusicStarted);
    EXPECT_EQ(SlotsPlaying("BossBGM"), 1);
    unsigned mode = 0;
    SoundManager::GetInstance().sounds["BossBGM"]->GetMode(&mode);
    EXPECT_NE(mode & audio::ModeLoopNormal, 0u);
    RunFrame();
    EXPECT_EQ(SlotsPlaying("BossBGM"), 1);

    // Entering the scene again later in the run does not start it again.
    SoundManager::GetInstance().StopAllAudio();
    EnterScene("Level2S7");
    RunFrame();
    EnterScene("CoolFighter");
    // Shown again to prove that hiding the cursor is independent of the music, which doesn't start
    // on this visit because its flag is already set.
    SDL_ShowCursor(SDL_ENABLE);
    RunFrame();
    EXPECT_EQ(SlotsPlaying("BossBGM"), 0);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    // Cursor visibility is global to SDL and isn't restored by TearDown.
    SDL_ShowCursor(SDL_ENABLE);
}

TEST_F(BossMusicTest, OtherScenesNeitherPlayItNorHideTheCursor)
{
    // Loaded first, so silence in these scenes is due to their names and not to a missing sound.
    LoadBossMusic();
    SDL_ShowCursor(SDL_ENABLE);
    // Near misses of "CoolFighter": one differs in case and one has a suffix, so the match must be
    // exact and neither case-blind nor by prefix.
    for (const char* const scene : { "Level2S7", "coolfighter", "CoolFighter2" })
    {
        SCOPED_TRACE(scene);
        EnterScene(scene);
        RunFrame();
        EXPECT_FALSE(levels.bossMusicStarted);
        EXPECT_EQ(SlotsPlaying("BossBGM"), 0);
        EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    }
}

// Works on a bare folder without factory or manager instance, since ListScenes is static and takes
// the path as an argument.
class SceneListTest : public testing::Test
{
protected:
    void SetUp() override
    {
        root = fs::temp_directory_path() / ("orrelune_scene_list_" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
    }

    void TearDown() override { fs::remove_all(root); }

    // Creates parent folders too, so a relative path such as "old/deeper/Level00.txt" works in one
    // call.
    void Make(const std::string& relative) const
    {
        fs::create_directories((root / relative).parent_path());
        std::ofstream(root / relative) << "Scene:\n";
    }

    fs::path root;
};

TEST_F(SceneListTest, ListsTheStemsOfTxtFilesInSubfoldersToo)
{
    Make("Level1S1.txt");
    Make("Level1S2.txt");
    Make("old/Level0.txt");
    Make("old/deeper/Level00.txt");
    // From here on come entries that must be left out: the extension test is case-sensitive,
    // "a.txt.bak" has the extension ".bak", and the standard library treats ".txt" as a stem
    // without an extension. The directory named "folder.txt" shows that a matching name isn't
    // enough.
    Make("UPPER.TXT");
    Make("a.txt.bak");
    Make("notes.md");
    Make(".txt");
    fs::create_directories(root / "folder.txt");
    // Order is compared as well: files of a folder come before those of its subfolders, so
    // "Level0" follows "Level1S2" although it would sort ahead of it alphabetically.
    EXPECT_EQ(LevelManager::ListScenes(root.string()),
              (std::vector<std::string>{ "Level1S1", "Level1S2", "Level0", "Level00" }));
}

TEST_F(SceneListTest, AMissingFolderOrAFileGivesAnEmptyList)
{
    // Gives the second check a path that exists but isn't a folder, a different failure from a
    // path that doesn't exist. Both must end in an empty list and not in an exception.
    Make("file.txt");
    EXPECT_TRUE(LevelManager::ListScenes((root / "missing").string()).empty());
    EXPECT_TRUE(LevelManager::ListScenes((root / "file.txt").string()).empty());
}

} // namespace
