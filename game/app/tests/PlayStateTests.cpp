/*
 * Steps the application one Update at a time and checks how it moves between the Stopped,
 * Starting, Playing and Paused states, in the game build and in the editor. The renderer's
 * assetsLoading flag and pendingScenes list decide whether a frame counts as loading, InputSeam
 * supplies keys and pad buttons, and a fixed ZTime step turns fade durations into frame counts.
 * Recorders planted in the factory's component map write to one shared log, which makes the call
 * order across objects comparable. What a test plants in the factory is taken out again before the
 * base fixture tears down.
 */
#include "app/tests/ApplicationFixture.h"

#include "app/PlayState.h"
#include "factory/graphics/Graphics.h"
#include "factory/graphics/components/SpriteComponent.h"
#include "platform/InputSeam.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/LevelManager.h"
#include "runtime/PauseMenuSystem.h"
#include "runtime/ZTime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace
{

// Writes "label:Start", "label:LateStart" and "label:Update" into a shared log.
class RecordingBehaviour : public Monobehaviour
{
public:
    void Start() override       { log->push_back(label + ":Start"); }
    void LateStart() override   { log->push_back(label + ":LateStart"); }
    void Update() override      { log->push_back(label + ":Update"); }

    std::string                 label;
    // Must be set before the first callback, since each callback dereferences it unchecked.
    std::vector<std::string>*   log = nullptr;
};

// One recorder to plant. className is the group key in the component map, the owner's name and the
// first part of the label, so { "Alpha", 3, true } logs as "Alpha3".
struct RecorderCase
{
    const char* className;
    int         componentID;
    // Written to the owner's active state as 1 or 0; the behaviour itself is left alone.
    bool        active;
};

} // namespace

class PlayStateTest : public ApplicationTest
{
protected:
    // The recorders are elements of a fixture vector, so their map entries have to go first;
    // otherwise the factory would be left holding pointers to destroyed objects.
    void TearDown() override
    {
        Interface::FactoryInterface* const factory = GetFactory();
        for (RecordingBehaviour& recorder : recorders)
        {
            ComponentMap::iterator group = factory->GetComponentMap().find(recorder.className);
            group->second.erase(recorder.componentID);
            // Alpha with IDs 9 and 3 keeps its group after the first erase and loses it after the
            // second. The lookup for a later recorder of the same class therefore still finds the
            // group, and no empty group stays behind.
            if (group->second.empty())
            {
                factory->GetComponentMap().erase(group);
            }
        }
        for (GameObject* const prefab : templates)
        {
            factory->DestroyPrefab(prefab, nullptr, nullptr);
        }
        // The fixed step and the simulated input are set through static calls, not fixture
        // members, so they would carry over into the next test.
        ZTime::ClearFixedStep();
        InputSeam::Clear();
        ApplicationTest::TearDown();
    }

    // A template straight in the prefab store, with components of the classes given.
    GameObject* AddTemplate(const std::string& name, const std::vector<std::string>& classes)
    {
        GameObject* const prefab = new GameObject();
        prefab->prefabName = name;
        prefab->name = name;
        // Names have to be unique within a test: a second template of the same name would replace
        // this entry while both pointers stay in templates.
        GetFactory()->GetPrefabMap()[name] = prefab;
        for (const std::string& className : classes)
        {
            GetFactory()->AddComponent(prefab, className, true);
        }
        templates.push_back(prefab);
        return prefab;
    }

    // Meant for one call per test, because the addresses of the vector's elements end up in the
    // component map.
    void AddRecorders(const std::vector<RecorderCase>& cases)
    {
        // Sized before the loop: growing the vector step by step could reallocate it and leave the
        // map with stale addresses.
        recorders.resize(cases.size());
        for (std::size_t i = 0; i < cases.size(); ++i)
        {
            GameObject* const owner = GetFactory()->CreateGameObject(cases[i].className, false);
            owner->DontDestroyOnLoad();
            GetFactory()->AddComponent(owner, "Transform", false);
            owner->GetActiveState() = cases[i].active ? 1 : 0;
            RecordingBehaviour& recorder = recorders[i];
            recorder.className = cases[i].className;
            recorder.componentID = cases[i].componentID;
            recorder.owner = owner;
            recorder.label = std::string(cases[i].className) + std::to_string(cases[i].componentID);
            recorder.log = &log;
            // Entered directly instead of through AddComponent, so the recorder stays owned by the
            // vector and gets the ID the test chose.
            GetFactory()->GetComponentMap()[recorder.className][recorder.componentID] = &recorder;
        }
    }

    // Game build frames while the renderer still loads models.
    // Frames while a model is still being read: the renderer stays at its
    // loading overlay.
    void RunLoadingFrames(int count)
    {
        graphics& renderer = graphics::GetInstance();
        SceneFBX reading;
        reading.loadState = LoadState::Reading;
        renderer.pendingScenes.push_back(&reading);
        for (int frame = 0; frame < count; ++frame)
        {
            // Set again before each Update, so the frame starts as a loading one whatever the
            // previous frame did to the flag.
            renderer.assetsLoading = true;
            application->Update();
        }
        // The scene is a local of this function, so its pointer must leave the list before
        // returning. Searching by address finds it even if its position has changed.
        renderer.pendingScenes.erase(std::find(renderer.pendingScenes.begin(), renderer.pendingScenes.end(), &reading));
    }

    // Loading frames until the splash sprite shows the texture; the frames taken.
    int RunUntilTexture(const SpriteComponent& sprite, const std::string& textureName)
    {
        int frames = 0;
        // The cap ends the loop if the texture never comes; the caller's upper bound on the frames
        // then fails. A texture already shown gives 0.
        while (frames < 1000 && sprite.textureName != textureName)
        {
            RunLoadingFrames(1);
            ++frames;
        }
        return frames;
    }

    // Holds the key for one Update. The release is not seen until the caller runs another.
    void PressEsc()
    {
        InputSeam::PressKey("esc");
        application->Update();
        InputSeam::ReleaseKey("esc");
    }

    // A window of a test beside this one taking the focus makes the input
    // forget a held key, so a press gets a few tries; each is one frame.
    void PressUntilPaused(void (*press)(), void (*release)(), bool paused)
    {
        // The state is checked before each press, so nothing is pressed once it is as wanted; a
        // further press would toggle it back. It gives up silently after five attempts, so callers
        // check the result themselves.
        for (int attempt = 0; attempt < 5 && PauseMenuSystem::GetInstance().IsGamePaused() != paused; ++attempt)
        {
            // An attempt takes two updates, one with the key down and one with it up, which makes
            // the next attempt a fresh press.
            press();
            application->Update();
            release();
            application->Update();
        }
    }

    std::vector<RecordingBehaviour> recorders;
    // Shared by all recorders, so the entries show the order across objects as well as within one.
    std::vector<std::string>        log;
    std::vector<GameObject*>        templates;
};

// The frame that enters play runs Start and LateStart but no Update; the first Update comes one
// frame later.
TEST_F(ApplicationTest, GameBuildStartsPlayOnItsFirstFullFrameOnceModelsAreLoaded)
{
    StartApplication(Mode::Game);
    ProbeBehaviour& behaviour = AddProbe();
    GetFactory()->AddToLateStartList(&behaviour);
    DrainMessages();
    ASSERT_EQ(CurrentPlayState(), Stopped);

    graphics::GetInstance().assetsLoading = false;
    application->Update();
    EXPECT_EQ(CurrentPlayState(), Playing);
    EXPECT_EQ(behaviour.startCount, 1);
    EXPECT_EQ(behaviour.lateStartCount, 1);
    EXPECT_EQ(behaviour.updateCount, 0);
    EXPECT_TRUE(GetFactory()->GetLateStartList().empty());

    application->Update();
    EXPECT_EQ(behaviour.startCount, 1);
    EXPECT_EQ(behaviour.updateCount, 1);
}

// The game build enters play by itself, so it must also tell the factory it
// plays: else the level manager's scene change destroys what is marked to
// outlive it.
TEST_F(ApplicationTest, GameBuildKeepsObjectsMarkedToOutliveASceneChange)
{
    StartApplication(Mode::Game);
    std::ofstream(projectFolder + "Resources/Scenes/Elsewhere.txt") << "Scene:\n==============================\n";
    ProbeBehaviour& behaviour = AddProbe();
    // The control object: it is not marked, so it must vanish. Without it the test would also pass
    // if the scene change destroyed nothing.
    GameObject* const plain = GetFactory()->CreateGameObject("Plain", false);
    GetFactory()->AddComponent(plain, "Transform", false);
    RunUntilPlaying();
    EXPECT_EQ(GetFactory()->GetPlayState(), 1);

    // This is just a request; the switch happens inside the next Update.
    LevelManager::GetInstance().wantedScene = "Elsewhere";
    application->Update();
    EXPECT_EQ(GetFactory()->GetCurrentSceneName(), "Elsewhere");
    EXPECT_EQ(GetFactory()->FindGameObject("Probe"), probeOwner);
    EXPECT_EQ(GetFactory()->FindGameObject("Plain"), nullptr);
    // Counted from after the switch, so it doesn't matter whether the frame of the switch itself
    // updated the behaviour.
    const int updates = behaviour.updateCount;
    application->Update();
    EXPECT_EQ(behaviour.updateCount, updates + 1);
}

// An object inactive when play begins is passed over, then goes through the same sequence once
// activated: Start and LateStart in one frame, Update from the next.
TEST_F(ApplicationTest, BehaviourActivatedDuringPlayStartsThenUpdates)
{
    StartApplication(Mode::Game);
    ProbeBehaviour& behaviour = AddProbe();
    probeOwner->GetActiveState() = 0;
    RunUntilPlaying();
    application->Update();
    EXPECT_EQ(behaviour.startCount, 0);

    probeOwner->GetActiveState() = 1;
    application->Update();
    EXPECT_EQ(behaviour.startCount, 1);
    EXPECT_EQ(behaviour.lateStartCount, 1);
    EXPECT_EQ(behaviour.updateCount, 0);
    application->Update();
    EXPECT_EQ(behaviour.updateCount, 1);
}

TEST_F(ApplicationTest, StoppedEditorClearsStartedFlagsAndLogMessages)
{
    StartApplication(Mode::Editor);
    ProbeBehaviour& behaviour = AddProbe();
    DrainMessages();
    behaviour.started = true;
    // The factory keeps a play state of its own beside CurrentPlayState(). Here it is made to
    // disagree with the stopped application, and one stopped frame must bring it back to 0.
    GetFactory()->GetPlayState() = 2;
    GetFactory()->PushLogMessage("stale");

    application->Update();
    EXPECT_FALSE(behaviour.started);
    EXPECT_EQ(behaviour.startCount, 0);
    EXPECT_EQ(GetFactory()->GetPlayState(), 0);
    EXPECT_TRUE(GetFactory()->GetLogMessages().empty());
}

TEST_F(PlayStateTest, EditorPlayStartsAndUpdatesActiveBehavioursInStoreOrder)
{
    StartApplication(Mode::Editor);
    // Listed out of order on purpose. The map sorts by class and then by ID, giving Alpha 3, Alpha
    // 9, Beta 5; Gamma 1 is inactive and must not appear.
    AddRecorders({
        { "Beta", 5, true },
        { "Alpha", 9, true },
        { "Gamma", 1, false },
        { "Alpha", 3, true },
    });
    DrainMessages();
    application->Update();
    EXPECT_TRUE(log.empty());

    CurrentPlayState() = Starting;
    // recorders[0] is Beta 5, the one recorder put on the list, so the log must hold a single
    // LateStart, after all the Starts.
    GetFactory()->AddToLateStartList(&recorders[0]);
    application->Update();
    EXPECT_EQ(CurrentPlayState(), Playing);
    EXPECT_EQ(log, (std::vector<std::string>{ "Alpha3:Start", "Alpha9:Start", "Beta5:Start", "Beta5:LateStart" }));

    log.clear();
    application->Update();
    EXPECT_EQ(log, (std::vector<std::string>{ "Alpha3:Update", "Alpha9:Update", "Beta5:Update" }));
    EXPECT_FALSE(recorders[2].started);

    CurrentPlayState() = Paused;
    log.clear();
    application->Update();
    EXPECT_TRUE(log.empty());

    // Stopping clears the started flags without calling any behaviour, hence the log that stays
    // empty.
    CurrentPlayState() = Stopped;
    application->Update();
    for (const RecordingBehaviour& recorder : recorders)
    {
        EXPECT_FALSE(recorder.started) << recorder.label;
    }
    EXPECT_TRUE(log.empty());
}

TEST_F(PlayStateTest, GameBuildWaitsWhileModelsLoadThenRemovesTheLoadingScreen)
{
    StartApplication(Mode::Game);
    ProbeBehaviour& behaviour = AddProbe();
    // Removed in the same frame that enters play, not while the models load.
    GameObject* const loadingScreen = GetFactory()->CreateGameObject("LoadingScreen", false);
    GetFactory()->AddComponent(loadingScreen, "Transform", false);
    DrainMessages();

    RunLoadingFrames(5);
    EXPECT_EQ(CurrentPlayState(), Starting);
    EXPECT_EQ(behaviour.startCount, 0);
    EXPECT_NE(GetFactory()->FindGameObject("LoadingScreen"), nullptr);

    graphics::GetInstance().assetsLoading = false;
    application->Update();
    EXPECT_EQ(CurrentPlayState(), Playing);
    EXPECT_EQ(behaviour.startCount, 1);
    EXPECT_EQ(GetFactory()->FindGameObject("LoadingScreen"), nullptr);
}

TEST_F(PlayStateTest, SplashFadesIntoItsAnimationsAtSixtyFramesPerSecond)
{
    AddTemplate("White", { "Transform", "SpriteComponent" });
    AddTemplate("SplashScreen", { "Transform", "SpriteComponent" });
    StartApplication(Mode::Game);
    DrainMessages();
    // At this step three seconds are 180 frames, which the frame counts below build on.
    ZTime::SetFixedStep(1.0f / 60.0f);

    RunLoadingFrames(1);
    ASSERT_NE(application->splashObject, nullptr);
    GameObject* const white = GetFactory()->FindGameObject("White");
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(white->GetComponent<SpriteComponent>()->sortOrder, 1);
    // The same component is read to the end: the splash changes its texture and frame range and
    // keeps the object.
    const SpriteComponent& sprite = *application->splashObject->GetComponent<SpriteComponent>();
    EXPECT_EQ(sprite.sortOrder, 0);

    // Three seconds unchanged, then 0.005 per frame down to nothing.
    RunLoadingFrames(178);
    EXPECT_EQ(sprite.color.w, 1.0f);
    RunLoadingFrames(10);
    EXPECT_LT(sprite.color.w, 1.0f);
    // 189 is the 1 + 178 + 10 frames already run. The expected total is 180 frames of waiting plus
    // 1.0 / 0.005 = 200 of fading, so 380, with two to spare for rounding.
    const int firstFade = 189 + RunUntilTexture(sprite, "SplashScreen");
    EXPECT_GE(firstFade, 380);
    EXPECT_LE(firstFade, 382);
    EXPECT_EQ(sprite.color.w, 1.0f);
    EXPECT_EQ(sprite.currentFrame, 0);
    EXPECT_EQ(sprite.startFrame, 0);
    EXPECT_EQ(sprite.endFrame, 80);
    EXPECT_TRUE(sprite.isPlaying);
    // The timer restarts with the new texture, so the next wait is again a full three seconds.
    EXPECT_EQ(application->splashTimer, 0.0f);

    // Three seconds again, then 0.01 per frame.
    const int secondFade = RunUntilTexture(sprite, "Loading");
    EXPECT_GE(secondFade, 280);
    EXPECT_LE(secondFade, 282);
    EXPECT_EQ(sprite.color.w, 1.0f);
    EXPECT_EQ(sprite.currentFrame, 0);
    EXPECT_EQ(sprite.startFrame, 0);
    EXPECT_EQ(sprite.endFrame, 74);

    // The loading animation stays until the loads are over.
    const float timer = application->splashTimer;
    // Half a second of frames; a timer still running would have moved by about 0.5.
    RunLoadingFrames(30);
    EXPECT_EQ(application->splashTimer, timer);
    EXPECT_EQ(sprite.textureName, "Loading");
    EXPECT_EQ(CurrentPlayState(), Starting);
    graphics::GetInstance().assetsLoading = false;
    application->Update();
    EXPECT_EQ(CurrentPlayState(), Playing);
}

TEST_F(PlayStateTest, MenuKeyOpensThePauseMenuAndALaterPressClosesIt)
{
    struct MenuKeyCase
    {
        const char* name;
        void        (*press)();
        void        (*release)();
    };
    // The lambdas capture nothing, which lets them convert to the plain function pointers
    // PressUntilPaused takes.
    const std::vector<MenuKeyCase> cases = {
        { "esc", []() { InputSeam::PressKey("esc"); }, []() { InputSeam::ReleaseKey("esc"); } },
        { "pad start", []() { InputSeam::PressPadButton(1, "start"); }, []() { InputSeam::ReleasePadButton(1, "start"); } },
    };
    AddTemplate("PauseMenu2", { "Transform" });
    StartApplication(Mode::Game);
    ProbeBehaviour& behaviour = AddProbe();
    graphics::GetInstance().assetsLoading = false;
    RunUntilPlaying();
    PauseMenuSystem& pauseMenu = PauseMenuSystem::GetInstance();
    // The pause menu system is a singleton and another test sets this lock, so it is set here
    // rather than assumed.
    pauseMenu.pauseLocked = false;
    InputSeam::SetPadState(1, platform::PadState());
    application->Update();

    // The second case starts from what the first leaves behind, so each pass has to end with the
    // menu closed.
    for (const MenuKeyCase& menuKey : cases)
    {
        SCOPED_TRACE(menuKey.name);
        PressUntilPaused(menuKey.press, menuKey.release, true);
        ASSERT_TRUE(pauseMenu.IsGamePaused());
        ASSERT_NE(pauseMenu.pauseMenu, nullptr);
        EXPECT_EQ(pauseMenu.pauseMenu->GetName(), "PauseMenu2");
        // Taken while paused: the count must stand still for the next frame and grow again once
        // the menu has closed.
        const int updates = behaviour.updateCount;
        application->Update();
        EXPECT_TRUE(pauseMenu.IsGamePaused());
        EXPECT_EQ(behaviour.updateCount, updates);

        // The closing press must not open the menu again.
        PressUntilPaused(menuKey.press, menuKey.release, false);
        EXPECT_FALSE(pauseMenu.IsGamePaused());
        EXPECT_EQ(pauseMenu.pauseMenu, nullptr);
        EXPECT_EQ(GetFactory()->FindGameObject("PauseMenu2"), nullptr);
        EXPECT_GT(behaviour.updateCount, updates);
    }
}

TEST_F(PlayStateTest, BlockedPauseMenuIgnoresEscButClearsTheActivationFlag)
{
    AddTemplate("PauseMenu2", { "Transform" });
    StartApplication(Mode::Game);
    graphics::GetInstance().assetsLoading = false;
    RunUntilPlaying();
    PauseMenuSystem& pauseMenu = PauseMenuSystem::GetInstance();
    pauseMenu.pauseLocked = true;

    // Raised by hand so that one frame has to clear it even though the lock keeps the menu shut.
    application->windowManager.focusLost = true;
    PressEsc();
    EXPECT_FALSE(pauseMenu.IsGamePaused());
    EXPECT_EQ(pauseMenu.pauseMenu, nullptr);
    EXPECT_FALSE(application->windowManager.focusLost);
}

TEST_F(PlayStateTest, SplashStepForgetsADestroyedSplashObject)
{
    AddTemplate("SplashScreen", { "Transform", "SpriteComponent" });
    StartApplication(Mode::Game);
    DrainMessages();
    ZTime::SetFixedStep(1.0f / 60.0f);
    RunLoadingFrames(1);
    ASSERT_NE(application->splashObject, nullptr);

    // What a crash recovery does to the live objects.
    application->splashObject->Destroy();
    // Carries out the destruction between frames, so the next splash step meets an object that is
    // already gone.
    GetFactory()->FlushPendingChanges();
    // Longer than the roughly 380 frames of the first wait and fade, so the run covers the points
    // where the sprite would have been faded and given its next texture.
    RunLoadingFrames(400);
    EXPECT_EQ(application->splashObject, nullptr);
    EXPECT_EQ(CurrentPlayState(), Starting);
    graphics::GetInstance().assetsLoading = false;
    application->Update();
    EXPECT_EQ(CurrentPlayState(), Playing);
}
