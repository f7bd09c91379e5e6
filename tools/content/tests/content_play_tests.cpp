// The committed prefabs and sounds in play: what the landed behaviours make
// and play by name is there, so they never reach their missing-content path.

#include "enemies/EnemyStates.h"
#include "factory/graphics/components/ParticleEmitterComponent.h"
#include "physics/Rigidbody.h"
#include "ui/Fade.h"
#include "cutscenes/CutSceneL1S1toS2.h"
#include "infrastructure/MarkerTrigger.h"
#include "player/CommonShipSys.h"
#include "player/Targetter.h"
#include "factory/graphics/Graphics.h"
#include "factory/graphics/components/SpriteComponent.h"
#include "platform/InputSeam.h"
#include "runtime/LevelManager.h"
#include "runtime/PauseMenuSystem.h"
#include "runtime/Transform.h"
#include "tests/GameplayTest.h"
#include "tests/LoopbackSound.h"
#include "tests/ScriptedPilot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace
{

const fs::path cSource = ORRELUNE_SOURCE_DIR;
// The harness's window.
const int cWidth = 640;
const int cHeight = 480;

// The program's camera follows the scene's, as the game's does: the player
// aims by what is on the screen.
struct FollowTheSceneCamera
{
    FollowTheSceneCamera() { graphics::GetInstance().SwitchCam(); }
    ~FollowTheSceneCamera() { graphics::GetInstance().followSceneCamera = false; }
};

// The run folder holds the committed prefabs and sounds.
class CommittedContentInPlay : public GameplayTest
{
protected:
    void SetUp() override
    {
        GameplayTest::SetUp();
        for (const fs::directory_entry& entry : fs::directory_iterator(cSource / "Resources" / "Prefabs"))
        {
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            WritePrefab(entry.path().stem().string(), text.str());
        }
        fs::copy(cSource / "assets" / "Sounds", RunFolder() / "assets" / "Sounds", fs::copy_options::recursive);
        LoopbackSoundManager().LoadAudio();
    }

    // The committed first stage, loaded at the stages' step.
    bool LoadTheFirstStage()
    {
        std::ifstream in(cSource / "Resources" / "Scenes" / "Level1S1.txt", std::ios::binary);
        std::ostringstream scene;
        scene << in.rdbuf();
        WriteScene("Level1S1", scene.str());
        SetStep(1.0f / 64.0f);
        return LoadScene("Level1S1");
    }

    bool Sounded(const std::string& name) const
    {
        const std::vector<SoundCall> calls = SoundCalls(name);
        return std::any_of(calls.begin(), calls.end(), [](const SoundCall& call) { return call.sounded; });
    }

    // The player's ship at the origin and an instance of the prefab at
    // position, in play; null when the prefab makes nothing.
    GameObject* PlayAgainstThePlayer(const std::string& prefab, const MathLib::ZVector3& position)
    {
        GameObject* const player = Spawn("Fighter", "Player", MathLib::ZVector3(0.0f, 0.0f, 0.0f));
        Add<Rigidbody>(player);
        GameObject* const instance = GetFactory()->InstantiatePrefab(prefab);
        if (instance != nullptr)
        {
            instance->GetComponent<Transform>()->m_position = position;
        }
        BeginPlay();
        return instance;
    }
};

TEST_F(CommittedContentInPlay, AFighterHuntsFiresAndBreaksApartWithNoMissingContent)
{
    GameObject* const fighter = PlayAgainstThePlayer("AI_Fighter", MathLib::ZVector3(0.0f, 0.0f, -40.0f));
    ASSERT_NE(fighter, nullptr);

    const int firstShot = RunUntil([this] { return Find("LaserProj") != nullptr; }, 600);
    EXPECT_LT(firstShot, 600);
    EXPECT_TRUE(Sounded("AI_LaserFire"));
    EXPECT_TRUE(Sounded("AI_MovementLoop_Long"));

    // Its shield shell turns while it flies.
    GameObject* const shell = Find("ShieldShell");
    ASSERT_NE(shell, nullptr);
    EXPECT_GT(shell->GetComponent<Transform>()->m_rotationAxis.y, 10.0f);

    // It breaks apart: trails thrown out all round and the shock ball that
    // swells until its blast is heard.
    fighter->GetComponent<CommonShipSys>()->currHullHealth = 0.0f;
    size_t trails = 0;
    const int gone = RunUntil([this, &trails] {
        trails = std::max(trails, GetFactory()->FindGameObjects("ExplodeTrail").size());
        return Find("AI_Fighter") == nullptr;
    }, 300);
    EXPECT_LT(gone, 300);
    EXPECT_EQ(trails, 10u);
    EXPECT_TRUE(Sounded("explosion"));
    EXPECT_EQ(Find("ShockBall"), nullptr);
    EXPECT_EQ(Output(), "");
}

// A heavy hit: three small flashes round it, then a missile's fireball that
// swells and collapses; all of it gone within a second.
TEST_F(CommittedContentInPlay, AHeavyHitScattersFlashesThenAFireball)
{
    ASSERT_NE(PlayAgainstThePlayer("superExp", MathLib::ZVector3(0.0f, 0.0f, -20.0f)), nullptr);
    size_t flashes = 0;
    float fire = 0.0f;
    const int gone = RunUntil([this, &flashes, &fire] {
        flashes = std::max(flashes, GetFactory()->FindGameObjects("C_exp2").size());
        GameObject* const part = Find("Fire");
        if (part != nullptr)
        {
            fire = std::max(fire, part->GetComponent<ParticleEmitterComponent>()->ScaleBegin);
        }
        return Find("superExp") == nullptr;
    }, 120);
    EXPECT_LT(gone, 60);
    EXPECT_EQ(flashes, 3u);
    EXPECT_GE(fire, 3.0f) << "the fireball swelled";
    EXPECT_EQ(Find("C_exp2"), nullptr);
    EXPECT_EQ(Find("AI_Explosion"), nullptr);
    EXPECT_EQ(Output(), "");
}

// The white fades in by itself, from nothing to past opaque in about two
// seconds; the wave spawner's fade out of it removes it, and the stage end
// waiting for it asks for the next scene.
TEST_F(CommittedContentInPlay, TheWhiteFadesInPastOpaqueAndEveryWaitOnItEnds)
{
    SpriteComponent* const white = GetFactory()->InstantiatePrefab("White")->GetComponent<SpriteComponent>();
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(white->color.w, 0.0f);
    EnemyStates* const states = Add<EnemyStates>(Spawn("EnemyStates", "EnemyStates"));
    states->enemy1 = "MinionLeft";
    states->enemy2 = "MinionMiddle";
    states->enemy3 = "MinionRight";
    BeginPlay();
    const int opaque = RunUntil([white] { return white->color.w > 1.0f; }, 200);
    EXPECT_NEAR(opaque, 116, 2);
    const float last = white->color.w;
    RunFrames(10);
    EXPECT_EQ(white->color.w, last) << "left alone once past 1";

    GameObject* const opening = GetFactory()->InstantiatePrefab("White");
    Fade* const fade = opening->GetComponent<Fade>();
    fade->fadeIn = true;
    fade->destroyWhenDone = true;
    const int cleared = RunUntil([this] { return GetFactory()->FindGameObjects("White").size() == 1; }, 200);
    EXPECT_NEAR(cleared, 117, 2);

    WriteScene("Level1S3_2", "Scene:\n==============================\n");
    for (const char* const name : { "MinionLeft", "MinionMiddle", "MinionRight" })
    {
        states->EnemyDefeated(name);
    }
    const int ended = RunUntil([this] { return !SceneRequests().empty(); }, 200);
    EXPECT_NEAR(ended, 116, 3);
    EXPECT_EQ(Output(), "");
}

// A missile homes in on the player and bursts beside it, with its sound.
TEST_F(CommittedContentInPlay, AMissileHomesInAndExplodesWithNoMissingContent)
{
    ASSERT_NE(PlayAgainstThePlayer("AI_Missile", MathLib::ZVector3(10.0f, 0.0f, -20.0f)), nullptr);

    const int burst = RunUntil([this] { return Find("AI_Explosion") != nullptr; }, 240);
    EXPECT_LT(burst, 240);
    EXPECT_EQ(Find("AI_Missile"), nullptr);
    EXPECT_TRUE(Sounded("AI_MissileExplosion"));
    EXPECT_TRUE(Sounded("AI_MissileWarning_1"));
    EXPECT_EQ(Output(), "");
}


// The first stage of level one on the harness: the fighters hunt the player
// and their bolts wear its hull down; the player fires the gun, switches to
// the laser (the gun bodies fly off and new ones attach) and shoots each
// fighter until it breaks apart; flown on at full boost, the ship passes the
// three checkpoints, a chime at each that shows the next, and starts the
// cutscene.
TEST_F(CommittedContentInPlay, TheFirstStageOfLevelOnePlaysWithNoMissingContent)
{
    ASSERT_TRUE(LoadTheFirstStage());
    const FollowTheSceneCamera follow;
    InputSeam::MoveMouse(320, 240);
    BeginPlay();
    CommonShipSys* const ship = Find("MainCamera")->GetComponent<CommonShipSys>();
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(GetFactory()->FindGameObjects("AI_Fighter").size(), 3u);

    EXPECT_LT(RunUntil([ship] { return ship->currHullHealth < ship->maxHullHealth; }, 64 * 20), 64 * 20);
    EXPECT_TRUE(Sounded("AI_LaserFire"));
    EXPECT_FALSE(SoundCalls("AI_LaserHit_1").empty());

    // The stage places its fighters rather than spawning them, so they are
    // marked for the targeting as a spawner marks what it spawns.
    Targetter* const targetter = Find("MainCamera")->GetComponent<Targetter>();
    for (GameObject* const fighter : GetFactory()->FindGameObjects("AI_Fighter"))
    {
        targetter->trackedIDs.push_back(fighter->id);
    }
    InputSeam::PressMouseButton("left");
    RunFrames(64);
    EXPECT_TRUE(Sounded("KF_ALT"));
    InputSeam::ReleaseMouseButton("left");

    const auto selectLaser = [this] {
        DuringNextFrame([] { InputSeam::PressKey("2"); });
        RunFrames(1);
        InputSeam::ReleaseKey("2");
    };
    selectLaser();
    EXPECT_LT(RunUntil([this] { return !SoundCalls("WS_ATTACH").empty(); }, 64 * 5), 64 * 5);
    EXPECT_FALSE(SoundCalls("WS_JET").empty());
    EXPECT_NE(Find("GunbodyL"), nullptr);

    // Fire held; an empty click sends the player to reload the laser.
    InputSeam::PressMouseButton("left");
    size_t clicks = 0;
    const auto shootEveryFighter = [this, &clicks, &selectLaser] {
        SteerTowardsNearest("AI_Fighter", cWidth, cHeight);
        if (SoundCalls("E_2").size() > clicks)
        {
            clicks = SoundCalls("E_2").size();
            selectLaser();
        }
        return GetFactory()->FindGameObjects("AI_Fighter").empty();
    };
    EXPECT_LT(RunUntil(shootEveryFighter, 64 * 20), 64 * 20);
    InputSeam::ReleaseMouseButton("left");
    EXPECT_TRUE(Sounded("L_FIRE"));
    EXPECT_FALSE(GetFactory()->FindGameObjects("BoomObj").empty());

    // Full boost, steering for the next checkpoint.
    InputSeam::PressKey("w");
    InputSeam::PressKey("shift");
    MarkerTrigger* const markers = Find("AllScripts")->GetComponent<MarkerTrigger>();
    const auto throughTheCheckpoints = [markers] {
        const char* const checkpoints[] = { "Marker", "Marker2", "Marker3" };
        if (markers->currentTrigger < 3)
        {
            SteerTowardsNearest(checkpoints[markers->currentTrigger], cWidth, cHeight);
        }
        return markers->currentTrigger >= 3;
    };
    EXPECT_LT(RunUntil(throughTheCheckpoints, 64 * 30), 64 * 30);
    EXPECT_EQ(SoundCalls("Checkpoint").size(), 2u);
    EXPECT_TRUE(Find("AllScripts")->GetComponent<CutSceneL1S1toS2>()->active);
    EXPECT_EQ(Output().find(": no "), std::string::npos) << Output();
}

// A fighter that rams the ship knocks it, as two spheres do, but the ship
// keeps the heading its controller gives it: a still pointer flies on
// straight after the knock.
TEST_F(CommittedContentInPlay, AFighterRammingTheShipLeavesItsHeading)
{
    ASSERT_TRUE(LoadTheFirstStage());
    const FollowTheSceneCamera follow;
    InputSeam::MoveMouse(cWidth / 2, cHeight / 2);
    BeginPlay();
    RunFrames(2);
    Transform* const view = Find("MainCamera")->GetComponent<Transform>();
    ASSERT_NE(view, nullptr);
    const MathLib::ZVector3 heading = view->m_rotationAxis;

    GameObject* const fighter = GetFactory()->FindGameObjects("AI_Fighter").front();
    fighter->GetComponent<Transform>()->m_position = view->m_position + MathLib::ZVector3(1.0f, 1.0f, 1.0f);
    fighter->GetComponent<Rigidbody>()->velocity = MathLib::ZVector3(-20.0f, -20.0f, -20.0f);
    RunFrames(64);
    EXPECT_NEAR(view->m_rotationAxis.x, heading.x, 0.01f);
    EXPECT_NEAR(view->m_rotationAxis.y, heading.y, 0.01f);
    EXPECT_NEAR(view->m_rotationAxis.z, heading.z, 0.01f);
    EXPECT_EQ(Find("MainCamera")->GetComponent<Rigidbody>()->angularVelocity.Length(), 0.0f);
}

// The main menu on the harness: every name its behaviour looks up is in the
// scene or the menu prefabs; settings opens and closes, and start's launch
// ends by wanting the first stage.
TEST_F(CommittedContentInPlay, TheMainMenuLaunchesTheFirstStageWithNoMissingContent)
{
    std::ifstream in(cSource / "Resources" / "Scenes" / "ZQ_MainMenu.txt", std::ios::binary);
    std::ostringstream scene;
    scene << in.rdbuf();
    WriteScene("ZQ_MainMenu", scene.str());
    SetStep(1.0f / 64.0f);
    ASSERT_TRUE(LoadScene("ZQ_MainMenu"));
    // As the game's change to the menu scene does: "esc" opens no pause menu.
    PauseMenuSystem::GetInstance().pauseLocked = true;
    std::string& wanted = LevelManager::GetInstance().wantedScene;
    const std::string savedWanted = wanted;
    wanted = "ZQ_MainMenu";
    BeginPlay();
    RunFrames(2);
    const auto tap = [this](const char* const key) {
        InputSeam::PressKey(key);
        RunFrames(1);
        InputSeam::ReleaseKey(key);
        RunFrames(1);
    };
    EXPECT_TRUE(Sounded("BGM_Menu"));
    tap("up");
    tap("enter");
    tap("esc");
    RunFrames(1);
    // The warp flash stays off the screen until the launch's last stretch,
    // and then covers its centre until the stage is asked for.
    const auto warpShows = [this] {
        GameObject* const warp = Find("WarpUI");
        const SpriteComponent* const sprite = warp != nullptr ? warp->GetComponent<SpriteComponent>() : nullptr;
        return sprite != nullptr && sprite->color.w > 0.0f &&
               std::abs(warp->GetComponent<Transform>()->m_position.y) < 1.0f;
    };
    EXPECT_FALSE(warpShows());
    tap("down");
    tap("enter");
    EXPECT_LT(RunUntil([&wanted, &warpShows] { return warpShows() || wanted == "Level1S1"; }, 64 * 30), 64 * 30);
    EXPECT_NE(wanted, "Level1S1") << "the stage was asked for before the warp showed";
    EXPECT_LT(RunUntil([&wanted] { return wanted == "Level1S1"; }, 64 * 30), 64 * 30);
    EXPECT_TRUE(warpShows());
    wanted = savedWanted;
    EXPECT_TRUE(Sounded("Btn_hover"));
    EXPECT_TRUE(Sounded("launch_countdown"));
    EXPECT_TRUE(Sounded("launch_blast_off"));
    EXPECT_EQ(Output().find(": no "), std::string::npos) << Output();
}

}
