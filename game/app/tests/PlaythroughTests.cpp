// The game build played from its start through the program's own frame, on
// the committed content: the splash and loading, the main menu, then the
// first stage of level one flown by a scripted player. Everything asserted
// is what a player sees or hears by name; the screenshots only have to show
// more than the clear colour.

#include "app/tests/ApplicationFixture.h"

#include "app/MainLoop.h"
#include "app/PlayState.h"
#include "cutscenes/CamAxis.h"
#include "cutscenes/CamTransit.h"
#include "cutscenes/CutSceneL1S1toS2.h"
#include "factory/graphics/Graphics.h"
#include "factory/graphics/components/SpriteComponent.h"
#include "infrastructure/MarkerTrigger.h"
#include "platform/InputSeam.h"
#include "platform/SoundManager.h"
#include "platform/SystemWindow.h"
#include "player/CommonShipSys.h"
#include "player/FlatController.h"
#include "player/Targetter.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/LevelManager.h"
#include "runtime/PauseMenuSystem.h"
#include "runtime/Transform.h"
#include "runtime/ZTime.h"
#include "tests/ScriptedPilot.h"
#include "tests/StillPointer.h"
#include "ui/PlayerUI.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{

const float cStep = 1.0f / 64.0f;
const int   cFramesPerSecond = 64;
// A picture of the clear colour alone, or of one flat sprite over it, has
// no more.
const size_t cFewColours = 16;

class PlaythroughTest : public ApplicationTest
{
protected:
    void SetUp() override
    {
        ZTime::SetFixedStep(cStep);
        // The software renderer clears the whole shadow target every frame,
        // though nothing is drawn into it; a small one keeps the test quick.
        graphics& renderer = graphics::GetInstance();
        savedShadowSize = { renderer.shadowWidth, renderer.shadowHeight };
        renderer.shadowWidth = 256;
        renderer.shadowHeight = 256;
        // A window of the small render size; the frame is the same at any
        // size, and FullSizeScreenshot draws the game's own.
        windowWidth = smallRenderSize.first;
        windowHeight = smallRenderSize.second;
        screenshotFolder = std::filesystem::current_path() / "screenshots";
        std::filesystem::create_directories(screenshotFolder);
        StartInRunTree(Mode::Game);
        // What the program's main does before its first frame.
        GetFactory()->Init();
        GetFactory()->PushUndoState(1);
        LevelManager::GetInstance().wantedScene = "ZQ_MainMenu";
    }

    void TearDown() override
    {
        InputSeam::Clear();
        ZTime::ClearFixedStep();
        ApplicationTest::TearDown();
        graphics::GetInstance().shadowWidth = savedShadowSize.first;
        graphics::GetInstance().shadowHeight = savedShadowSize.second;
    }

    // One frame of the program under its crash guard, noting each scene it
    // shows.
    void Frame()
    {
        RunGuardedFrame(*application);
        const std::string scene = GetFactory()->GetCurrentSceneName();
        if (CurrentPlayState() == Playing && (scenes.empty() || scenes.back() != scene))
        {
            scenes.push_back(scene);
        }
    }

    void RunSeconds(float seconds)
    {
        for (int frame = 0; frame < static_cast<int>(seconds * cFramesPerSecond); ++frame)
        {
            Frame();
        }
    }

    // Frames until done() holds, at most the given seconds; whether it held.
    bool RunUntil(const std::function<bool()>& done, float seconds)
    {
        for (int frame = 0; frame < static_cast<int>(seconds * cFramesPerSecond); ++frame)
        {
            if (done())
            {
                return true;
            }
            Frame();
        }
        return done();
    }

    std::vector<GameObject*> Live(const std::string& name) const
    {
        return GetFactory()->FindGameObjects(name);
    }

    int PlayCount(const std::string& name) const
    {
        const std::vector<SoundCall>& calls = SoundManager::GetInstance().callLog;
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&name](const SoundCall& call)
        {
            return call.kind == SoundCall::Play && call.name == name;
        }));
    }

    // The next frame's picture, read before it is presented, kept beside the
    // tests as a CI artifact; the number of distinct colours in it.
    size_t Screenshot(const std::string& name)
    {
        graphics& renderer = graphics::GetInstance();
        renderer.Render(0.0f);
        std::vector<uint8_t> pixels(static_cast<size_t>(renderer.width) * renderer.height * 4);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, renderer.width, renderer.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        WriteBmp((screenshotFolder / (name + ".bmp")).string(), renderer.width, renderer.height, pixels);
        std::set<uint32_t> colours;
        for (size_t at = 0; at + 3 < pixels.size(); at += 4)
        {
            colours.insert(static_cast<uint32_t>(pixels[at]) << 16 | static_cast<uint32_t>(pixels[at + 1]) << 8 |
                           pixels[at + 2]);
        }
        return colours.size();
    }

    // The stage's one picture at the game's render size, drawn into the
    // window; the render size is the small one again afterwards.
    size_t FullSizeScreenshot(const std::string& name)
    {
        graphics& renderer = graphics::GetInstance();
        const std::pair<int, int> small = { renderWidth, renderHeight };
        renderer.ChangeResolution(gameRenderSize.first, gameRenderSize.second);
        const size_t colours = Screenshot(name);
        renderer.ChangeResolution(small.first, small.second);
        return colours;
    }

    // The loading overlay drawn into the window: the pixels in the blue of
    // its dots, which neither the sky nor the hangar has.
    size_t LoadingOverlayPixels()
    {
        graphics& renderer = graphics::GetInstance();
        if (!renderer.DrawLoadingOverlay())
        {
            return 0;
        }
        std::vector<uint8_t> pixels(static_cast<size_t>(renderer.width) * renderer.height * 4);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, renderer.width, renderer.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        size_t shown = 0;
        for (size_t at = 0; at + 3 < pixels.size(); at += 4)
        {
            shown += pixels[at + 2] > 200 && pixels[at] < 140 && pixels[at + 1] < 140 ? 1 : 0;
        }
        return shown;
    }

    // The cursor in the middle of the window steers straight on.
    void CentreCursor()
    {
        int width = 0;
        int height = 0;
        platform::GetWindowSize(application->windowManager.windows.front(), &width, &height);
        InputSeam::MoveMouse(width / 2, height / 2);
    }

    // The scripted player turns towards the nearest object of that name;
    // the ship reads the cursor against the picture's size.
    void SteerFor(const std::string& name)
    {
        SteerTowardsNearest(name, graphics::GetInstance().width, graphics::GetInstance().height);
    }

    std::string MissingContent() const
    {
        std::string found;
        std::string line;
        std::istringstream lines(realCout.str());
        while (std::getline(lines, line))
        {
            if (line.find(": no ") != std::string::npos || line.find("Error") != std::string::npos)
            {
                found += line + "\n";
            }
        }
        return found;
    }

    std::filesystem::path    screenshotFolder;
    std::vector<std::string> scenes;
    std::pair<int, int>      savedShadowSize;
};

TEST_F(PlaythroughTest, FromTheSplashThroughTheMainMenuIntoTheFirstStageOfLevelOne)
{
    DrainMessages();
    ASSERT_TRUE(RunUntil([] { return CurrentPlayState() == Playing; }, 30.0f)) << "the splash never ended";
    RunSeconds(2.0f);
    EXPECT_EQ(GetFactory()->GetCurrentSceneName(), "ZQ_MainMenu");
    EXPECT_NE(GetFactory()->FindGameObject("AllMainMenuButtons"), nullptr);
    EXPECT_GT(FullSizeScreenshot("ZQ_MainMenu"), cFewColours);

    // Start is selected first; its launch ends by wanting the stage, which
    // the level manager switches to.
    // The launch's turn and flight go a step a frame, its light, tilt and
    // door by the clock: about a thousand frames at this step, and the
    // switch itself costs none.
    InputSeam::PressKey("enter");
    Frame();
    InputSeam::ReleaseKey("enter");
    CentreCursor();
    int launchFrames = 0;
    bool warpShot = false;
    ASSERT_TRUE(RunUntil([this, &launchFrames, &warpShot] {
        ++launchFrames;
        GameObject* const warp = GetFactory()->FindGameObject("WarpUI");
        if (!warpShot && warp != nullptr && warp->GetComponent<Transform>()->m_position.y == 0.0f)
        {
            EXPECT_GT(Screenshot("ZQ_MainMenu_warp"), cFewColours);
            warpShot = true;
        }
        return GetFactory()->GetCurrentSceneName() == "Level1S1";
    }, 30.0f)) << "the launch never ended";
    EXPECT_TRUE(warpShot);
    EXPECT_LT(launchFrames, 1100);
    // The frame of the switch put the loading overlay on the screen while
    // the stage loaded.
    EXPECT_TRUE(graphics::GetInstance().frameRecord.loadingOverlay);
    EXPECT_GT(LoadingOverlayPixels(), 100u);
    EXPECT_EQ(PlayCount("Btn_start_pressed"), 1);
    EXPECT_EQ(PlayCount("launch_countdown"), 1);
    EXPECT_EQ(PlayCount("launch_blast_off"), 1);
    EXPECT_EQ(Live("AI_Fighter").size(), 3u);

    // Idling, the fighters come for the player and shoot it; the hull bar
    // follows.
    CommonShipSys* const ship = GetFactory()->FindGameObject("MainCamera")->GetComponent<CommonShipSys>();
    ASSERT_NE(ship, nullptr);
    RunSeconds(2.0f);
    EXPECT_GT(FullSizeScreenshot("Level1S1"), cFewColours);
    EXPECT_TRUE(RunUntil([ship] { return ship->currHullHealth < ship->maxHullHealth; }, 20.0f));
    EXPECT_GT(PlayCount("AI_LaserFire"), 0);
    EXPECT_GT(PlayCount("AI_LaserHit_1"), 0);
    RunSeconds(0.5f);
    const SpriteComponent* const bar = GetFactory()->FindGameObject("HpBar")->GetComponent<SpriteComponent>();
    EXPECT_GT(bar->currentFrame, 0);

    // The stage places its fighters rather than spawning them, so they are
    // marked for the targeting as a spawner marks what it spawns. Steering
    // for them, the gun fires a second's bullets; then the laser is
    // selected: the gun bodies are thrown off and new ones fly in and attach.
    GameObject* const player = GetFactory()->FindGameObject("MainCamera");
    for (GameObject* const fighter : Live("AI_Fighter"))
    {
        player->GetComponent<Targetter>()->trackedIDs.push_back(fighter->id);
    }
    const size_t fighters = Live("AI_Fighter").size();
    // The bullets glow: they are drawn unlit, in the transparent pass.
    InputSeam::PressMouseButton("left");
    size_t glowingShots = 0;
    for (int frame = 0; frame < cFramesPerSecond; ++frame)
    {
        SteerFor("AI_Fighter");
        Frame();
        // The frame's tail may have destroyed what the record holds: the
        // entries are matched with the live bullets, not read.
        const std::vector<GameObject*>& unlit = graphics::GetInstance().frameRecord.transparents;
        const std::vector<GameObject*> bullets = Live("KineticProjectile");
        glowingShots = std::max(glowingShots, static_cast<size_t>(std::count_if(unlit.begin(), unlit.end(),
            [&bullets](GameObject* const object) {
                return std::find(bullets.begin(), bullets.end(), object) != bullets.end();
            })));
    }
    EXPECT_GT(Screenshot("Level1S1_firing"), cFewColours);
    InputSeam::ReleaseMouseButton("left");
    EXPECT_GT(glowingShots, 2u);
    EXPECT_GT(PlayCount("KF_ALT"), 5);
    const auto selectLaser = [this] {
        InputSeam::PressKey("2");
        Frame();
        InputSeam::ReleaseKey("2");
    };
    selectLaser();
    EXPECT_TRUE(RunUntil([this] { return PlayCount("WS_ATTACH") > 0; }, 5.0f));
    EXPECT_GT(PlayCount("WS_JET"), 0);

    // Fire held, each fighter takes laser bursts until its shield and hull
    // are gone and it breaks apart; an empty click sends the player to
    // reload the laser.
    // A fighter that breaks apart throws its trails and swells its shock
    // ball until the blast is heard; the laser's hits sound as they land.
    InputSeam::PressMouseButton("left");
    int clicks = 0;
    bool burstShot = false;
    EXPECT_TRUE(RunUntil([this, &clicks, &selectLaser, &burstShot] {
        SteerFor("AI_Fighter");
        if (PlayCount("E_2") > clicks)
        {
            clicks = PlayCount("E_2");
            selectLaser();
        }
        if (!burstShot && !Live("ShockBall").empty() && !Live("ExplodeTrail").empty())
        {
            EXPECT_GT(Screenshot("Level1S1_explosion"), cFewColours);
            burstShot = true;
        }
        return Live("AI_Fighter").empty();
    }, 20.0f));
    InputSeam::ReleaseMouseButton("left");
    EXPECT_GT(PlayCount("L_FIRE"), 0);
    EXPECT_EQ(fighters, 3u);
    EXPECT_FALSE(Live("BoomObj").empty());
    EXPECT_TRUE(burstShot);
    EXPECT_GT(PlayCount("explosion"), 0);
    EXPECT_GT(PlayCount("LH1_L1") + PlayCount("LH2_L1") + PlayCount("LH3_L1") + PlayCount("LH4_L1"), 0);
    EXPECT_GT(PlayCount("LH1_L2") + PlayCount("LH2_L2"), 0);

    // Full boost through the three checkpoints, steering for each, a chime
    // at each that shows the next; past the last the stage's cutscene is
    // under way.
    InputSeam::PressKey("w");
    InputSeam::PressKey("shift");
    GameObject* const scripts = GetFactory()->FindGameObject("AllScripts");
    MarkerTrigger* const markers = scripts->GetComponent<MarkerTrigger>();
    EXPECT_TRUE(RunUntil([this, markers] {
        const char* const checkpoints[] = { "Marker", "Marker2", "Marker3" };
        if (markers->currentTrigger < 3)
        {
            SteerFor(checkpoints[markers->currentTrigger]);
        }
        return markers->currentTrigger >= 3;
    }, 20.0f));
    EXPECT_EQ(PlayCount("Checkpoint"), 2);
    EXPECT_GT(PlayCount("BOOST_LOOP"), 0);
    EXPECT_TRUE(scripts->GetComponent<CutSceneL1S1toS2>()->active);

    EXPECT_EQ(scenes, (std::vector<std::string>{ "ZQ_MainMenu", "Level1S1" }));
    EXPECT_EQ(MissingContent(), "");
}

// The pointer already sits at the centre of the picture, where the ship's
// start puts it, and nobody touches it: no motion ever comes, and the ship
// still flies straight on, through the first checkpoint ahead.
TEST_F(PlaythroughTest, TheFirstStageFliesStraightFromAnUntouchedPointerAtTheCentre)
{
    DrainMessages();
    ASSERT_TRUE(RunUntil([] { return CurrentPlayState() == Playing; }, 30.0f)) << "the splash never ended";
    graphics& renderer = graphics::GetInstance();
    RunSeconds(2.0f);
    const StillPointer pointer(application->windowManager.windows.front(), renderer.width / 2, renderer.height / 2);
    InputSeam::PressKey("enter");
    Frame();
    InputSeam::ReleaseKey("enter");
    ASSERT_TRUE(RunUntil([] { return GetFactory()->GetCurrentSceneName() == "Level1S1"; }, 30.0f))
        << "the launch never ended";

    Transform* const view = GetFactory()->FindGameObject("MainCamera")->GetComponent<Transform>();
    ASSERT_NE(view, nullptr);
    const MathLib::ZVector3 heading = view->m_rotationAxis;
    InputSeam::PressKey("w");
    InputSeam::PressKey("shift");
    EXPECT_TRUE(RunUntil([this] { return PlayCount("Checkpoint") > 0; }, 20.0f)) << "the first checkpoint was missed";
    EXPECT_NEAR(view->m_rotationAxis.x, heading.x, 1.0f);
    EXPECT_NEAR(view->m_rotationAxis.y, heading.y, 1.0f);
    InputSeam::ReleaseKey("shift");
    InputSeam::ReleaseKey("w");
}

} // namespace

namespace
{

// The rig's flight into the top-down view is over: its mode, the ship let go.
bool ArrivedTopDown(const CamTransit& rig, const FlatController& flat)
{
    return !rig.inTransit && rig.mode == 3 && !flat.inTransit && flat.arrivedMode == 1;
}

// A picture drawn between frames takes the camera's angles from the scene
// file; inside a frame the ship controller turns the camera to the rig's
// view, so the camera is given that view again before the picture.
void LookAsTheFrameDoes(const CamTransit& rig)
{
    GameObject* const camera = GetFactory()->FindGameObject("MainCamera");
    GameObject* const axes = GetFactory()->FindGameObjectWithTag("camAxis");
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(axes, nullptr);
    camera->GetComponent<Transform>()->LookAt(axes->GetComponent<CamAxis>()->endVecLookAt, false, rig.up);
}

// The top-down stage of level one. Each half opens with the camera rig's
// flight into the top-down view, which holds the ship until it arrives;
// the rest is the stage's own: the minions fan bolts at the ship,
// the gun's micro-missiles home on them, and when all three are down the
// white fades in and the stage hands over to its second half, where the
// champion fish falls and the stage after (not built yet) is asked for.
TEST_F(PlaythroughTest, TheTopDownStageOfLevelOneIsFoughtToItsEnd)
{
    DrainMessages();
    ASSERT_TRUE(RunUntil([] { return CurrentPlayState() == Playing; }, 30.0f)) << "the splash never ended";
    LevelManager::GetInstance().wantedScene = "Level1S3";
    CentreCursor();
    Frame();
    ASSERT_EQ(GetFactory()->GetCurrentSceneName(), "Level1S3");
    Frame();
    GameObject* const player = GetFactory()->FindGameObject("Player");
    ASSERT_NE(player, nullptr);
    FlatController* const flat = player->GetComponent<FlatController>();
    CommonShipSys* const hull = player->GetComponent<CommonShipSys>();
    ASSERT_NE(flat, nullptr);
    ASSERT_NE(hull, nullptr);
    CamTransit* const rig = GetFactory()->FindGameObject("MainCamera")->GetComponent<CamTransit>();
    ASSERT_NE(rig, nullptr);
    ASSERT_TRUE(RunUntil([rig, flat] { return ArrivedTopDown(*rig, *flat); }, 5.0f)) << "the rig never arrived";

    // Flown right and back, the ship follows on the plane.
    const float startX = player->GetComponent<Transform>()->m_position.x;
    InputSeam::PressKey("d");
    RunSeconds(0.5f);
    InputSeam::ReleaseKey("d");
    // The screen's right is the world's +x, seen from above with -z up.
    const float rightward = player->GetComponent<Transform>()->m_position.x - startX;
    EXPECT_GT(rightward, 1.0f);

    // The minions' volleys reach the ship and the hull bar shows it.
    EXPECT_TRUE(RunUntil([hull] { return hull->currHullHealth < hull->maxHullHealth; }, 15.0f));
    EXPECT_GT(PlayCount("Explosion_4"), 0);
    EXPECT_GT(PlayCount("AI_LaserHit_1"), 0);
    RunSeconds(0.5f);
    EXPECT_GT(GetFactory()->FindGameObject("HpBar")->GetComponent<SpriteComponent>()->currentFrame, 0);
    LookAsTheFrameDoes(*rig);
    EXPECT_GT(FullSizeScreenshot("Level1S3"), cFewColours);

    // Firing under each minion in turn until it breaks apart.
    InputSeam::PressMouseButton("left");
    for (const char* const name : { "MinionMiddle", "MinionLeft", "MinionRight" })
    {
        SCOPED_TRACE(name);
        GameObject* const minion = GetFactory()->FindGameObject(name);
        ASSERT_NE(minion, nullptr);
        const MathLib::ZVector3 target = minion->GetComponent<Transform>()->m_position;
        CommonShipSys* const minionHull = minion->GetComponent<CommonShipSys>();
        const float before = minionHull->currHullHealth;
        EXPECT_TRUE(RunUntil([&] {
            const float x = player->GetComponent<Transform>()->m_position.x;
            InputSeam::ReleaseKey("a");
            InputSeam::ReleaseKey("d");
            if (x < target.x - 1.0f)
            {
                InputSeam::PressKey("d");
            }
            else if (x > target.x + 1.0f)
            {
                InputSeam::PressKey("a");
            }
            return minion->GetComponent<Transform>()->m_position.x > 1e6f;
        }, 8.0f)) << "hull " << minionHull->currHullHealth << " of " << before;
    }
    InputSeam::ReleaseMouseButton("left");
    EXPECT_GT(PlayCount("NFIRE_1") + PlayCount("NFIRE_2") + PlayCount("NFIRE_3") + PlayCount("NFIRE_4") +
                  PlayCount("NFIRE_5") + PlayCount("NFIRE_6") + PlayCount("NFIRE_7") + PlayCount("NFIRE_8"),
              0);
    EXPECT_EQ(PlayCount("SFX_DVA_POST_EXPLODE"), 3);

    ASSERT_TRUE(RunUntil([] { return GetFactory()->GetCurrentSceneName() == "Level1S3_2"; }, 5.0f));
    Frame();

    // The second half: the champion fish sweeps across the top; the gun
    // brings its hull down, and then the sound fades and the next stage is
    // asked for.
    GameObject* const ship = GetFactory()->FindGameObject("Player");
    ASSERT_NE(ship, nullptr);
    GameObject* const fish = GetFactory()->FindGameObject("TriggeredEnemy");
    ASSERT_NE(fish, nullptr);
    CamTransit* const secondRig = GetFactory()->FindGameObject("MainCamera")->GetComponent<CamTransit>();
    ASSERT_NE(secondRig, nullptr);
    FlatController* const secondFlat = ship->GetComponent<FlatController>();
    ASSERT_TRUE(RunUntil([secondRig, secondFlat] { return ArrivedTopDown(*secondRig, *secondFlat); }, 5.0f))
        << "the rig never arrived";
    const MathLib::ZVector3 fishStart = fish->GetComponent<Transform>()->m_position;
    RunSeconds(1.0f);
    LookAsTheFrameDoes(*secondRig);
    EXPECT_GT(FullSizeScreenshot("Level1S3_2"), cFewColours);
    EXPECT_GT(Distance(fish->GetComponent<Transform>()->m_position, fishStart), 1.0f) << "the fish swims";
    CommonShipSys* const fishHull = fish->GetComponent<CommonShipSys>();
    InputSeam::PressMouseButton("left");
    float lastFishHull = fishHull->currHullHealth;
    EXPECT_TRUE(RunUntil([&lastFishHull] {
        if (LevelManager::GetInstance().wantedScene == "Level1S4")
        {
            return true;
        }
        // Looked up each frame: the stage's end removes them.
        GameObject* const flyer = GetFactory()->FindGameObject("Player");
        GameObject* const target = GetFactory()->FindGameObject("TriggeredEnemy");
        if (flyer == nullptr || target == nullptr)
        {
            return false;
        }
        lastFishHull = target->GetComponent<CommonShipSys>()->currHullHealth;
        const float x = flyer->GetComponent<Transform>()->m_position.x;
        const float fishX = target->GetComponent<Transform>()->m_position.x;
        InputSeam::ReleaseKey("a");
        InputSeam::ReleaseKey("d");
        InputSeam::PressKey(x < fishX ? "d" : "a");
        return false;
    }, 20.0f)) << "fish hull " << lastFishHull;
    InputSeam::ReleaseMouseButton("left");
    InputSeam::ReleaseKey("a");
    InputSeam::ReleaseKey("d");
    EXPECT_LE(lastFishHull, 0.0f);
    EXPECT_GT(PlayCount("LH1_L1") + PlayCount("LH2_L1") + PlayCount("LH3_L1") + PlayCount("LH4_L1"), 0);

    // The stage after it is not built yet: the loader says so and the
    // program goes on.
    RunSeconds(0.25f);
    EXPECT_EQ(scenes, (std::vector<std::string>{ "ZQ_MainMenu", "Level1S3", "Level1S3_2", "Level1S4" }));
    EXPECT_NE(realCout.str().find("Level1S4.txt"), std::string::npos);
    EXPECT_EQ(MissingContent(), "");
}

} // namespace

namespace
{

// The menus of the running game: the pause menu in the first stage with its
// pop-ups, the way back to the main menu and its settings panel, the death
// screen of the top-down stage and the quit.
class MenuPlaythroughTest : public PlaythroughTest
{
protected:
    // Past the splash, straight into the scene.
    void EnterScene(const std::string& scene)
    {
        DrainMessages();
        ASSERT_TRUE(RunUntil([] { return CurrentPlayState() == Playing; }, 30.0f)) << "the splash never ended";
        LevelManager::GetInstance().wantedScene = scene;
        CentreCursor();
        Frame();
        ASSERT_EQ(GetFactory()->GetCurrentSceneName(), scene);
        Frame();
    }

    // Down one frame, up the next.
    void Tap(const std::string& key, const int times = 1)
    {
        for (int tap = 0; tap < times; ++tap)
        {
            InputSeam::PressKey(key);
            Frame();
            InputSeam::ReleaseKey(key);
            Frame();
        }
    }

    SpriteComponent* SpriteOf(const std::string& name) const
    {
        GameObject* const object = GetFactory()->FindGameObject(name);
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

    static bool Paused()
    {
        return PauseMenuSystem::GetInstance().IsGamePaused();
    }
};

TEST_F(MenuPlaythroughTest, ThePauseMenuItsPopUpsAndTheSettingsPanel)
{
    EnterScene("Level1S1");
    RunSeconds(1.0f);

    // Esc pauses with the menu; the fighters' behaviours stand still under
    // it: none fires. Physics steps on while paused, so they glide.
    Tap("esc");
    ASSERT_NE(GetFactory()->FindGameObject("PauseMenu2"), nullptr);
    EXPECT_TRUE(Paused());
    ASSERT_FALSE(Live("AI_Fighter").empty());
    const int shots = PlayCount("AI_LaserFire");
    RunSeconds(2.0f);
    EXPECT_EQ(PlayCount("AI_LaserFire"), shots);
    EXPECT_EQ(Texture("ResumeBtn"), "resumegame_selected");
    EXPECT_EQ(Texture("CloseMenuText"), "closepause_kb");
    EXPECT_GT(FullSizeScreenshot("PauseMenu2"), cFewColours);

    // How to play shows the keyboard page until enter.
    Tap("down");
    Tap("enter");
    EXPECT_FLOAT_EQ(Alpha("HowToScreen"), 1.0f);
    EXPECT_EQ(Texture("HowToScreen"), "howtoplay_kb");
    EXPECT_FLOAT_EQ(Alpha("ResumeBtn"), 0.5f);
    Tap("enter");
    EXPECT_FLOAT_EQ(Alpha("HowToScreen"), 0.0f);
    Frame();
    EXPECT_FLOAT_EQ(Alpha("ResumeBtn"), 1.0f);

    // Quit asks first; no is selected, and no closes the question.
    Tap("down", 2);
    EXPECT_EQ(Texture("ExitBtn"), "quitgame_selected");
    Tap("enter");
    EXPECT_FLOAT_EQ(Alpha("ConfirmScreen"), 1.0f);
    EXPECT_EQ(Texture("ConfirmNo"), "confirmation_no_selected");
    EXPECT_EQ(Texture("ConfirmYes"), "confirmation_yes");
    EXPECT_GT(FullSizeScreenshot("PauseMenu2_confirm"), cFewColours);
    Tap("enter");
    EXPECT_FLOAT_EQ(Alpha("ConfirmScreen"), 0.0f);
    EXPECT_FALSE(PauseMenuSystem::GetInstance().quitRequested);
    Frame();

    // Resume: the menu goes and the fighters fight on.
    Tap("down");
    EXPECT_EQ(Texture("ResumeBtn"), "resumegame_selected");
    Tap("enter");
    EXPECT_FALSE(Paused());
    EXPECT_EQ(GetFactory()->FindGameObject("PauseMenu2"), nullptr);
    EXPECT_TRUE(RunUntil([this, shots] { return PlayCount("AI_LaserFire") > shots; }, 15.0f));

    // Later, back to the main menu through the white.
    Tap("esc");
    Frame();
    Tap("down", 2);
    Tap("enter");
    EXPECT_TRUE(RunUntil([this] { return Alpha("WhiteBg") >= 0.5f; }, 1.0f));
    EXPECT_EQ(GetFactory()->GetCurrentSceneName(), "Level1S1");
    ASSERT_TRUE(RunUntil([] { return GetFactory()->GetCurrentSceneName() == "ZQ_MainMenu"; }, 2.0f));
    EXPECT_FALSE(Paused());
    // The title rises away at the first key.
    Tap("space");
    RunSeconds(2.0f);

    // The settings panel: the resolutions, the mute twice and back.
    Tap("up");
    Tap("enter");
    Frame();
    EXPECT_FLOAT_EQ(Alpha("1080p"), 1.0f);
    EXPECT_EQ(Texture("1080p"), "highestResBtn_selected");
    EXPECT_GT(FullSizeScreenshot("SettingsPanel"), cFewColours);
    Tap("down", 3);
    Tap("enter");
    EXPECT_EQ(std::make_pair(renderWidth, renderHeight), std::make_pair(640, 480));
    Tap("up", 3);
    Tap("enter");
    EXPECT_EQ(std::make_pair(renderWidth, renderHeight), std::make_pair(1920, 1080));
    // The rest need not be drawn that large.
    graphics::GetInstance().ChangeResolution(smallRenderSize.first, smallRenderSize.second);
    Tap("down", 4);
    Tap("enter");
    EXPECT_EQ(Texture("muteBtn"), "unmuteBtn_selected");
    Tap("enter");
    EXPECT_EQ(Texture("muteBtn"), "muteBtn_selected");
    Tap("down");
    Tap("enter");
    EXPECT_FLOAT_EQ(Alpha("1080p"), 0.0f);
    Frame();
    EXPECT_FLOAT_EQ(Alpha("SettingsBtn"), 1.0f);

    EXPECT_EQ(scenes, (std::vector<std::string>{ "ZQ_MainMenu", "Level1S1", "ZQ_MainMenu" }));
    EXPECT_EQ(MissingContent(), "");
}

// The hull emptied until no heart is left brings the death screen; its
// first answer plays the stage again, its second goes to the main menu.
TEST_F(MenuPlaythroughTest, TheDeathScreenPlaysTheStageAgainOrGoesToTheMainMenu)
{
    EnterScene("Level1S3");
    const auto dieUntilTheDeathScreen = [this] {
        return RunUntil([] {
            GameObject* const ship = GetFactory()->FindGameObject("Player");
            CommonShipSys* const hull = ship != nullptr ? ship->GetComponent<CommonShipSys>() : nullptr;
            if (hull != nullptr && hull->currHullHealth >= hull->maxHullHealth)
            {
                hull->currHullHealth = 0.0f;
            }
            return GetFactory()->FindGameObject("DeathScreen") != nullptr;
        }, 15.0f);
    };
    ASSERT_TRUE(dieUntilTheDeathScreen()) << "no death screen";
    EXPECT_TRUE(Paused());
    EXPECT_EQ(PlayCount("Lose_Lower"), 1);
    EXPECT_EQ(GetFactory()->FindGameObject("UI")->GetComponent<PlayerUI>()->hearts, 0);
    Frame();
    EXPECT_EQ(Texture("RetryBtn"), "confirmation_yes_selected");
    EXPECT_GT(FullSizeScreenshot("DeathScreen"), cFewColours);
    Tap("esc");
    EXPECT_NE(GetFactory()->FindGameObject("DeathScreen"), nullptr);
    EXPECT_EQ(GetFactory()->FindGameObject("PauseMenu2"), nullptr);

    Tap("enter");
    EXPECT_EQ(GetFactory()->GetCurrentSceneName(), "Level1S3");
    EXPECT_EQ(GetFactory()->FindGameObject("DeathScreen"), nullptr);
    EXPECT_FALSE(Paused());
    EXPECT_EQ(GetFactory()->FindGameObject("UI")->GetComponent<PlayerUI>()->hearts, 3);

    ASSERT_TRUE(dieUntilTheDeathScreen()) << "no second death screen";
    Frame();
    Tap("down");
    EXPECT_EQ(Texture("LoseMainMenuBtn"), "confirmation_no_selected");
    Tap("enter");
    EXPECT_EQ(GetFactory()->GetCurrentSceneName(), "ZQ_MainMenu");
    EXPECT_FALSE(Paused());
    EXPECT_EQ(scenes, (std::vector<std::string>{ "ZQ_MainMenu", "Level1S3", "ZQ_MainMenu" }));
    EXPECT_EQ(MissingContent(), "");
}

// Quit, then yes: the program stops after the frame.
TEST_F(MenuPlaythroughTest, QuitConfirmedEndsTheProgram)
{
    EnterScene("Level1S1");
    Tap("esc");
    Tap("up");
    Tap("enter");
    Tap("up");
    EXPECT_EQ(Texture("ConfirmYes"), "confirmation_yes_selected");
    EXPECT_TRUE(application->running);
    Tap("enter");
    EXPECT_FALSE(application->running);
}

} // namespace
