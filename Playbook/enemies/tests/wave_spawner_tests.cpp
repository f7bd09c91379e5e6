/*
 * Tests the scripted spawners of the flat sections by running the game one frame at a time and
 * recording what appears, where and when. FlatSectionTest writes the prefabs and builds the scene;
 * a test then adds the script it needs, calls BeginPlay and usually lets Watch fill seenAt, which
 * the expectations read directly or through Seen. Times are compared as frame numbers counted from
 * BeginPlay, and places as points that OnPlane projects from the screen. MiniBossFight adds a boss
 * with a hull to the same scene.
 */
#include "tests/GameplayTest.h"
#include "enemies/tests/EnemyFixtures.h"

#include "cutscenes/CamTransit.h"
#include "enemies/BH_MiniBossController.h"
#include "enemies/BH_MinionController.h"
#include "enemies/BH_MinionSpawnL2S2.h"
#include "enemies/MinionSpawnL1S3.h"
#include "factory/graphics/Graphics.h"
#include "math/Vector2.h"
#include "player/CommonShipSys.h"
#include "player/FlatController.h"
#include "runtime/LevelManager.h"
#include "runtime/Transform.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using MathLib::ZVector2;
using MathLib::ZVector3;

namespace
{

// A power of two has an exact float value, so summed steps do not drift and whole seconds are
// whole frame counts: 1 s is 64 frames and 6 s is 384.
const float cStep = 1.0f / 64.0f;
const float cDepth = 54.0f;

// An object that appeared during a frame: what a player sees spawn.
struct Appearance
{
    int         frame;
    std::string prefab;
    ZVector3    position;
};

ZVector3 OnPlane(float x, float y)
{
    return graphics::GetInstance().Screen2World(ZVector2(x, y), cDepth, false).GetVec3();
}

// A flat section: the ship tagged "Player" with its controller, "Mgr", the
// rig on "MainCamera" and the spawner object tagged "MinionSpawner" with its
// BH_MinionController; a prefab for every name the scripts spawn.
class FlatSectionTest : public GameplayTest
{
protected:
    void SetUp() override
    {
        GameplayTest::SetUp();
        SetStep(cStep);
        for (const char* const name :
             { "Enemy_FishV2", "BH_LineSpread_Burst", "BH_OrbitSpawner", "BH_LineSpread_Bomber",
               "BH_LineCurveSpawner", "BH_WaveAccelSpawner", "Enemy_MiniBossBall_Flat", "MiniBB_Atk1", "MiniBB_Atk2",
               "MiniBB_Atk3", "MiniBB_Atk4", "MiniBossHp", "MinionPortal", "PowerUpPart" })
        {
            WritePrefab(name, PrefabText(name));
        }
        WritePrefab("White", PrefabText("White", "---\nFade:\n"));
    }

    // The flags leave out the ship or the camera for the missing-partner test; without the camera,
    // rig stays null. The spawner and its controller are built either way, and the spawn script is
    // left for the test to add.
    void BuildSection(bool withPlayer = true, bool withCamera = true)
    {
        if (withPlayer)
        {
            Add<FlatController>(Spawn("Ship", "Player"))->depth = cDepth;
        }
        Spawn("Mgr", "Mgr");
        if (withCamera)
        {
            rig = Add<CamTransit>(Spawn("MainCamera", "MainCamera"));
            rig->mode = 1;
        }
        spawnerObject = Spawn("Spawner", "MinionSpawner");
        controller = Add<BH_MinionController>(spawnerObject);
    }

    // Every object of the watched names that appeared, frame by frame; with
    // clear set each is destroyed as soon as it is seen, but for "White".
    void Watch(int frames, const std::set<std::string>& names, bool clear)
    {
        for (int i = 0; i < frames; ++i)
        {
            RunFrames(1);
            // In the order they were made.
            std::vector<GameObject*> fresh;
            for (const std::string& name : names)
            {
                for (GameObject* const object : GetFactory()->FindGameObjects(name))
                {
                    // The seen set outlives the call, so an object left alive is recorded once,
                    // however many frames or Watch calls it lasts. One made during frames run
                    // without Watch is stamped with the first frame of the next Watch.
                    if (seen.insert(object->id).second)
                    {
                        fresh.push_back(object);
                    }
                    if (clear && name != "White")
                    {
                        // The pointer may still be in fresh and is read again below for the name
                        // and position, so this relies on Destroy not freeing the object at once.
                        object->Destroy();
                    }
                }
            }
            // The search goes name by name in the set's sorted order, so a mixed row such as
            // burst, orbit, orbit, burst arrives grouped by name; sorting by id restores the order
            // the tests expect.
            std::sort(fresh.begin(), fresh.end(), [](GameObject* a, GameObject* b) { return a->id < b->id; });
            for (GameObject* const object : fresh)
            {
                seenAt.push_back({ Frame(), object->name, object->GetComponent<Transform>()->m_position });
            }
        }
    }

    std::vector<Appearance> Seen(const std::string& prefab) const
    {
        std::vector<Appearance> found;
        std::copy_if(seenAt.begin(), seenAt.end(), std::back_inserter(found),
                     [&](const Appearance& a) { return a.prefab == prefab; });
        return found;
    }

    CamTransit*             rig = nullptr;
    GameObject*             spawnerObject = nullptr;
    BH_MinionController*    controller = nullptr;
    std::set<int>           seen;
    std::vector<Appearance> seenAt;
};

const std::set<std::string> cWaveNames = { "Enemy_FishV2",        "BH_LineSpread_Burst", "BH_OrbitSpawner",
                                           "BH_LineSpread_Bomber", "BH_LineCurveSpawner", "BH_WaveAccelSpawner",
                                           "Enemy_MiniBossBall_Flat" };

using WaveSpawnerTest = FlatSectionTest;

// The script as a player sees it, with every spawn killed on sight: each
// step on its frame, its prefabs in order at their screen points on the
// plane, the portal sound; the next wave only once all are gone; then the
// white fade and the next stage.
TEST_F(WaveSpawnerTest, FiveWavesOnTheirFramesThenTheFadeAndLevelTwoStageThree)
{
    BuildSection();
    // The table below expects the first step of each wave at this x and a second step at 0.9.
    Add<BH_MinionSpawnL2S2>(spawnerObject)->screenXSpawnPos = 0.8f;
    BeginPlay();
    std::set<std::string> watched = cWaveNames;
    watched.insert("White");
    Watch(2000, watched, true);
    const std::vector<Appearance> whites = Seen("White");
    seenAt.erase(std::remove_if(seenAt.begin(), seenAt.end(), [](const Appearance& a) { return a.prefab == "White"; }),
                 seenAt.end());

    // The time counts seconds from the start of the step's wave. The lists prefabs and ys run in
    // parallel, one y per spawn, and the whole step shares one x and one sound.
    struct Step
    {
        float                    time;
        float                    x;
        std::vector<std::string> prefabs;
        std::vector<float>       ys;
        float                    volume;
    };
    const std::string f = "Enemy_FishV2", b = "BH_LineSpread_Burst", o = "BH_OrbitSpawner",
                      m = "BH_LineSpread_Bomber", c = "BH_LineCurveSpawner", a = "BH_WaveAccelSpawner";
    const std::vector<std::vector<Step>> waves = {
        { { 4.0f, 0.8f, { f, f, f, f }, { -0.6f, -0.2f, 0.2f, 0.6f }, 0.7f },
          { 6.0f, 0.9f, { f, f, f, f, f }, { -0.8f, -0.4f, 0.0f, 0.4f, 0.8f }, 0.7f } },
        { { 1.0f, 0.8f, { b, o, o, b }, { -0.6f, -0.2f, 0.2f, 0.6f }, 0.7f },
          { 4.0f, 0.9f, { o, m, b, m, o }, { -0.8f, -0.4f, 0.0f, 0.4f, 0.8f }, 0.7f } },
        { { 1.0f, 0.8f, { c, c, c }, { -0.5f, 0.0f, 0.5f }, 0.7f },
          { 4.0f, 0.9f, { o, f, f, o }, { -0.75f, -0.25f, 0.25f, 0.75f }, 0.7f } },
        { { 1.0f, 0.8f, { c, a, c }, { -0.5f, 0.0f, 0.5f }, 0.7f },
          { 4.0f, 0.9f, { a, b, b, a }, { -0.75f, -0.25f, 0.25f, 0.75f }, 0.7f } },
        { { 2.0f, 0.8f, { "Enemy_MiniBossBall_Flat" }, { 0.0f }, 1.0f } },
    };
    const std::vector<SoundCall> sounds = SoundCalls("Minion_Spawn");
    // Walks the recorded spawns while sound walks the portal sounds, one per step; both must end
    // at the size of their list, which rules out extras.
    size_t next = 0;
    size_t sound = 0;
    int waveStart = 0;
    int drain = -1;
    int lastStep = 0;
    for (size_t w = 0; w < waves.size(); ++w)
    {
        for (const Step& step : waves[w])
        {
            SCOPED_TRACE("wave " + std::to_string(w) + " at " + std::to_string(step.time));
            ASSERT_LE(next + step.prefabs.size(), seenAt.size());
            const int frame = seenAt[next].frame;
            // Since step refers into waves[w], comparing addresses tells a wave's first step from
            // a later one. The first wave counts from frame 0, giving frames 256 and 384; later
            // steps count from the waveStart found in the other branch.
            if (w == 0 || &step != &waves[w][0])
            {
                EXPECT_EQ(frame, waveStart + static_cast<int>(step.time * 64.0f));
            }
            else
            {
                // Killed on sight: the list empties a frame or two later,
                // the same for every wave.
                const int gap = frame - lastStep - static_cast<int>(step.time * 64.0f);
                // A drain of -1 means not measured yet: the second wave sets it and the later
                // waves must repeat it.
                drain = drain < 0 ? gap : drain;
                EXPECT_EQ(gap, drain);
                EXPECT_GE(gap, 1);
                EXPECT_LE(gap, 3);
                waveStart = frame - static_cast<int>(step.time * 64.0f);
            }
            for (size_t i = 0; i < step.prefabs.size(); ++i, ++next)
            {
                EXPECT_EQ(seenAt[next].frame, frame);
                EXPECT_EQ(seenAt[next].prefab, step.prefabs[i]);
                const ZVector3 expected = OnPlane(step.x, step.ys[i]);
                EXPECT_NEAR((seenAt[next].position - expected).Length(), 0.0f, 1e-3f);
            }
            ASSERT_LT(sound, sounds.size());
            EXPECT_EQ(sounds[sound].frame, frame);
            EXPECT_FLOAT_EQ(sounds[sound].value, step.volume);
            EXPECT_FALSE(sounds[sound].loop);
            ++sound;
            lastStep = frame;
        }
        if (w == 0)
        {
            waveStart = 0;
        }
    }
    EXPECT_EQ(next, seenAt.size());
    EXPECT_EQ(sound, sounds.size());

    // After the ball: white 2 s later, the fade-out and the scene at 3 s.
    const int ballGone = seenAt.back().frame + drain;
    ASSERT_EQ(SceneRequests().size(), 1u);
    EXPECT_EQ(SceneRequests()[0].scene, "Level2S3");
    EXPECT_NEAR((SceneRequests()[0].frame - ballGone) * cStep, 3.0f, 3 * cStep);
    EXPECT_EQ(LevelManager::GetInstance().wantedScene, "Level2S3");
    int fades = 0;
    for (const SoundCall& call : SoundLog())
    {
        if (call.kind == SoundCall::FadeOutAll)
        {
            ++fades;
            EXPECT_FLOAT_EQ(call.value, 3.0f);
            EXPECT_EQ(call.frame, SceneRequests()[0].frame);
        }
    }
    EXPECT_EQ(fades, 1);
    // The opening fade and the closing one.
    ASSERT_EQ(whites.size(), 2u);
    EXPECT_EQ(whites[0].frame, 1);
    EXPECT_NEAR((whites[1].frame - ballGone) * cStep, 2.0f, 3 * cStep);
}

TEST_F(WaveSpawnerTest, AWaveWaitsForTheLastSpawnOfTheOneBefore)
{
    BuildSection();
    Add<BH_MinionSpawnL2S2>(spawnerObject);
    BeginPlay();
    // 384 frames are 6 s, enough for both steps of the first wave: 4 fish on frame 256 and 5 on
    // frame 384.
    Watch(384, cWaveNames, false);
    ASSERT_EQ(seenAt.size(), 9u);
    // One fish left alive for 10 s.
    std::vector<GameObject*> fish = GetFactory()->FindGameObjects("Enemy_FishV2");
    for (size_t i = 1; i < fish.size(); ++i)
    {
        fish[i]->Destroy();
    }
    Watch(640, cWaveNames, false);
    EXPECT_EQ(seenAt.size(), 9u);
    fish[0]->Destroy();
    // 70 frames cover the 1 s delay and up to 6 frames for noticing the empty list, and end well
    // before the wave's second step at 4 s, so only its first 4 spawns join the 9.
    Watch(70, cWaveNames, false);
    ASSERT_EQ(seenAt.size(), 13u);
    EXPECT_EQ(seenAt[9].prefab, "BH_LineSpread_Burst");
    // 1024 is 384 + 640, the frame after which the last fish was destroyed.
    EXPECT_NEAR((seenAt[9].frame - 1024) * cStep, 1.0f, 3 * cStep);
}

TEST_F(WaveSpawnerTest, TheFirstWaveMovesTheCameraToTopDownUnlessItIsThere)
{
    struct Case
    {
        const char* label;
        int         mode;
        bool        inTransit;
        int         expectedMode;
        int         expectedSide;
    };
    const Case cases[] = {
        { "from the arc", 1, false, 3, 3 },
        { "already top-down: no request", 3, false, 3, -1 },
        { "while a transit runs: dropped", 1, true, 1, -1 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        // Each case needs an untouched world. The first TearDown here closes the SetUp that the
        // test framework ran, and the framework's own TearDown closes the last SetUp of the loop.
        TearDown();
        SetUp();
        BuildSection();
        rig->mode = c.mode;
        // A marker that a transit would overwrite; finding -1 afterwards shows that none was
        // started.
        rig->side = -1;
        rig->inTransit = c.inTransit;
        Add<BH_MinionSpawnL2S2>(spawnerObject);
        BeginPlay();
        RunFrames(2);
        EXPECT_EQ(rig->mode, c.expectedMode);
        EXPECT_EQ(rig->side, c.expectedSide);
        if (c.expectedSide == 3)
        {
            EXPECT_EQ(rig->config.depth, 54.0f);
            EXPECT_EQ(rig->config.basePos, ZVector3(-10.0f, 0.0f, 0.0f));
        }
    }
}

TEST_F(WaveSpawnerTest, InactiveAtLoadItSpawnsNothingAndLeavesTheCamera)
{
    BuildSection();
    BH_MinionSpawnL2S2* const spawner = Add<BH_MinionSpawnL2S2>(spawnerObject);
    spawner->active = false;
    rig->side = -1;
    BeginPlay();
    // 700 frames are nearly 11 s, beyond both steps of the first wave on frames 256 and 384.
    Watch(700, cWaveNames, false);
    EXPECT_TRUE(seenAt.empty());
    EXPECT_EQ(rig->mode, 1);
    EXPECT_EQ(rig->side, -1);
    EXPECT_TRUE(SoundCalls("Minion_Spawn").empty());
}

using MiniBossTest = FlatSectionTest;

class MiniBossFight : public FlatSectionTest
{
protected:
    void BuildBoss()
    {
        BuildSection();
        // A drop only because the mini-boss forces it.
        controller->powerupBaseRate = 0;
        controller->powerupChance = 0;
        bossObject = Spawn("MiniBoss", "Enemy", ZVector3(5.0f, 6.0f, 7.0f));
        ship = Add<CommonShipSys>(bossObject);
        boss = Add<BH_MiniBossController>(bossObject);
        boss->screenXSpawnPos = 0.5f;
    }

    GameObject*            bossObject = nullptr;
    CommonShipSys*         ship = nullptr;
    BH_MiniBossController* boss = nullptr;
};

const std::set<std::string> cBossNames = { "MiniBB_Atk1", "MiniBB_Atk2", "MiniBB_Atk3", "MiniBB_Atk4", "PowerUpPart" };

TEST_F(MiniBossFight, PowerUpsEveryEightSecondsAndTwoAttacksAPatternAlternating)
{
    BuildBoss();
    BeginPlay();
    // The run ends after the third pattern's first attack on frame 2560 but before its second
    // would come on 2432 + 320 = 2752, so a single attack is alive at the end.
    Watch(2600, cBossNames, false);

    const std::vector<Appearance> drops = Seen("PowerUpPart");
    ASSERT_GE(drops.size(), 5u);
    for (size_t i = 0; i < drops.size(); ++i)
    {
        // The first drop comes on frame 1 and the period of 8 s is 512 frames, which gives 1, 513,
        // 1025 and so on.
        EXPECT_EQ(drops[i].frame, 1 + 512 * static_cast<int>(i));
        EXPECT_EQ(drops[i].position, ZVector3(5.0f, 6.0f, 7.0f));
    }
    // The frames follow from a pattern of 5 s + 14 s, or 1216 frames: the first opens at 0 with
    // attacks on 128 and 320, the second at 1216 with attacks on 1344 and 1536, the third at 2432
    // with one on 2560.
    struct Attack
    {
        const char* prefab;
        int         frame;
        int         goneAfter;
    };
    // 2 s and 5 s into a pattern; both kept until 14 s after the second.
    const Attack attacks[] = {
        { "MiniBB_Atk1", 128, 1216 }, { "MiniBB_Atk3", 320, 1216 }, { "MiniBB_Atk2", 1344, 2432 },
        { "MiniBB_Atk4", 1536, 2432 }, { "MiniBB_Atk1", 2560, 0 },
    };
    std::vector<Appearance> launched = seenAt;
    launched.erase(std::remove_if(launched.begin(), launched.end(),
                                  [](const Appearance& a) { return a.prefab == "PowerUpPart"; }),
                   launched.end());
    ASSERT_EQ(launched.size(), std::size(attacks));
    for (size_t i = 0; i < launched.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(launched[i].prefab, attacks[i].prefab);
        EXPECT_EQ(launched[i].frame, attacks[i].frame);
        EXPECT_NEAR((launched[i].position - OnPlane(0.5f, 0.0f)).Length(), 0.0f, 1e-3f);
    }
    EXPECT_EQ(GetFactory()->FindGameObjects("MiniBB_Atk3").size(), 0u);
    EXPECT_EQ(GetFactory()->FindGameObjects("MiniBB_Atk4").size(), 0u);
    EXPECT_EQ(GetFactory()->FindGameObjects("MiniBB_Atk1").size(), 1u);
}

TEST_F(MiniBossFight, AnAttackGoneEarlyIsSkippedAndDeathTakesAttacksBarAndBoss)
{
    BuildBoss();
    BeginPlay();
    RunFrames(400);
    ASSERT_NE(Find("MiniBB_Atk1"), nullptr);
    Find("MiniBB_Atk1")->Destroy();
    // Runs to the end of the first pattern, where the surviving attack must go as usual; the next
    // one is then due on 1216 + 128 = 1344, so losing an attack early does not shift the schedule.
    RunFrames(1216 - 400);
    EXPECT_EQ(Find("MiniBB_Atk3"), nullptr);
    RunFrames(1344 - 1216);
    ASSERT_NE(Find("MiniBB_Atk2"), nullptr);
    ASSERT_NE(Find("MiniBossHp"), nullptr);

    ship->currHullHealth = 0.0f;
    RunFrames(2);
    EXPECT_EQ(Find("MiniBB_Atk2"), nullptr);
    EXPECT_EQ(Find("MiniBossHp"), nullptr);
    EXPECT_EQ(Find("MiniBoss"), nullptr);
    // Reaches frame 1646, past 1536 where the pattern's second attack was due, so its absence
    // shows that the pattern ended with the boss.
    RunFrames(300);
    EXPECT_EQ(Find("MiniBB_Atk4"), nullptr);
}

using MinionSpawnL1S3Test = FlatSectionTest;

TEST_F(MinionSpawnL1S3Test, TracksTheStagesEnemiesAndRollsEveryFifteenSecondsAtTheMiddleMinion)
{
    BuildSection();
    controller->powerupBaseRate = 100;
    std::vector<GameObject*> enemies;
    for (int i = 0; i < 3; ++i)
    {
        enemies.push_back(Spawn("Placed", "Enemy"));
    }
    Spawn("Middle", "MiddleMinion", ZVector3(1.0f, -2.0f, 3.0f));
    // Left over from before: replaced, not kept.
    controller->spawnList.push_back(GetFactory()->GetGameObjectHandleByID(Spawn("Leftover")->id));
    Add<MinionSpawnL1S3>(spawnerObject);
    BeginPlay();
    RunFrames(2);
    EXPECT_FALSE(controller->IsSpawnListEmpty());
    for (GameObject* const enemy : enemies)
    {
        enemy->Destroy();
    }
    RunFrames(2);
    // The leftover object is still alive, so an empty list shows that its handle was replaced, and
    // not just that the three tracked enemies are gone.
    EXPECT_TRUE(controller->IsSpawnListEmpty());

    // Four frames have already run, so this ends on frame 2004: past the rolls at 15 s (960) and
    // 30 s (1920) and before the one at 45 s (2880).
    Watch(2000, { "PowerUpPart" }, false);
    const std::vector<Appearance> drops = Seen("PowerUpPart");
    ASSERT_EQ(drops.size(), 2u);
    EXPECT_EQ(drops[0].frame, 960);
    EXPECT_EQ(drops[1].frame, 1920);
    EXPECT_EQ(drops[0].position, ZVector3(1.0f, -2.0f, 3.0f));
}

TEST_F(MinionSpawnL1S3Test, WithoutAControllerNothingIsTrackedOrRolled)
{
    Spawn("Middle", "MiddleMinion");
    Add<MinionSpawnL1S3>(Spawn("Spawner", "MinionSpawner"));
    BeginPlay();
    Watch(2000, { "PowerUpPart" }, false);
    EXPECT_TRUE(seenAt.empty());
    EXPECT_EQ(Output(), "MinionSpawnL1S3: no BH_MinionController on its own object: no enemies tracked, no power-ups\n");
}

// The partners the flat-section scripts look up, all missing: each says so
// once and nothing breaks.
TEST_F(FlatSectionTest, WithoutTheirPartnersTheScriptsSaySoOnceAndDoNothing)
{
    BuildSection(false, false);
    Add<BH_MinionSpawnL2S2>(spawnerObject);
    BH_MiniBossController* const boss = Add<BH_MiniBossController>(Spawn("MiniBoss"));
    Add<BH_MinionSpawnL2S2>(Spawn("Lonely"));
    BeginPlay();
    Watch(300, cWaveNames, false);
    EXPECT_TRUE(seenAt.empty());
    // The boss looks the controller up by tag, so changing the tag hides it without removing it.
    // With a ship now present, the second Start gets past the player check and reaches the other
    // message.
    GetFactory()->FindGameObjects("Spawner")[0]->tag = "NONE";
    Add<FlatController>(Spawn("Ship", "Player"));
    boss->Start();
    RunFrames(300);
    const std::string output = Output();
    for (const char* const line :
         { "BH_MinionSpawnL2S2: no FlatController on an object tagged \"Player\": the waves wait\n",
           "BH_MinionSpawnL2S2: no BH_MinionController on its own object: no wave spawns\n",
           "BH_MiniBossController: no FlatController on an object tagged \"Player\": it waits\n",
           "BH_MiniBossController: no BH_MinionController on an object tagged \"MinionSpawner\": it does nothing\n" })
    {
        // Needed beside the next check, which would also hold for an absent line because find and
        // rfind would both give npos. For a line that is present, equal positions mean it was
        // printed once.
        EXPECT_NE(output.find(line), std::string::npos) << line;
        EXPECT_EQ(output.find(line), output.rfind(line)) << line;
    }
}

} // namespace
