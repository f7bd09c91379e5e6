#include "tests/GameplayTest.h"
#include "enemies/tests/EnemyFixtures.h"

#include "cutscenes/CamTransit.h"
#include "cutscenes/CutSceneL1S2toS3.h"
#include "enemies/BH_MinionController.h"
#include "enemies/BulletHell_BaseBullet.h"
#include "enemies/BulwarkShield.h"
#include "enemies/EnemyArcProjectiles.h"
#include "enemies/EnemyStates.h"
#include "enemies/BurstMinion.h"
#include "enemies/SCRUB_enemy.h"
#include "enemies/TopDownBackUpTwo.h"
#include "factory/graphics/Graphics.h"
#include "factory/graphics/components/MaterialComponent.h"
#include "factory/graphics/components/ParticleEmitterComponent.h"
#include "factory/graphics/components/SpriteComponent.h"
#include "factory/graphics/components/TrailRenderer.h"
#include "physics/Rigidbody.h"
#include "player/CommonShipSys.h"
#include "player/SwarmTrack.h"
#include "runtime/Transform.h"
#include "ui/HitPointIndicator.h"
#include "ui/LVL1S2BGM.h"
#include "ui/PlayerUI.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

using MathLib::ZVector3;

namespace
{

const float    cStep = 1.0f / 64.0f;
// Straight ahead of the camera, at the depth the minions move at.
const ZVector3 cMinionAt(0.0f, 0.0f, -15.0f);
const ZVector3 cFarAway(1e7f, 1e7f, 1e7f);

ZVector3 PositionOf(GameObject* object)
{
    return object->GetComponent<Transform>()->m_position;
}

std::vector<GameObject*> InIdOrder(std::vector<GameObject*> objects)
{
    std::sort(objects.begin(), objects.end(), [](GameObject* a, GameObject* b) { return a->id < b->id; });
    return objects;
}

// What both minions' stages hold: the player at the camera, the rig, the
// Mgr object with its indicator, the stage music and the boss bar.
class MinionStageTest : public GameplayTest
{
protected:
    void SetUp() override
    {
        GameplayTest::SetUp();
        SetStep(cStep);
        const std::string shot = "Vector3 m_scale:x:1, y:1, z:1\n---\nRigidbody:\n---\nTrailRenderer:\nfloat Width:0.5\n";
        WritePrefab("TDArcProjectiles", PrefabText("TDArcProjectiles", shot));
        WritePrefab("ArcProjectiles", PrefabText("ArcProjectiles", shot));
        WritePrefab("bulwark_shield", PrefabText("bulwark_shield", "---\nMaterialComponent:\n---\nBulwarkShield:\n"));
        WritePrefab("SmallSparks", PrefabText("SmallSparks"));
        WritePrefab("PowerUpPart", PrefabText("PowerUpPart", "---\nBulletHell_BaseBullet:\nfloat maxDuration:7\n"));
        WritePrefab("White", PrefabText("White", "---\nSpriteComponent:\nVector4 color:x:1, y:1, z:1, w:0\n"));
        playerObject = Spawn("Player", "Player", ZVector3());
        rig = Add<CamTransit>(Spawn("MainCamera", "MainCamera"));
        indicator = Add<HitPointIndicator>(Spawn("Mgr", "Mgr"));
        music = Add<LVL1S2BGM>(Spawn("SoundObjectS2"));
        Spawn("BossHp");
    }

    // A partner gone before play: neither its tag nor its name is found.
    void TakeAway(const std::string& gone)
    {
        for (GameObject* const object : GetFactory()->FindGameObjectsWithTag(gone))
        {
            object->tag = "NONE";
        }
        GameObject* const named = Find(gone);
        if (named != nullptr)
        {
            named->name = "Gone";
        }
    }

    // 120 frames run without a crash, the line comes once.
    void ExpectSaidOnce(const std::string& line)
    {
        RunFrames(120);
        const std::string output = Output();
        EXPECT_NE(output.find(line), std::string::npos) << output;
        EXPECT_EQ(output.find(line), output.rfind(line)) << output;
    }

    std::vector<GameObject*> Shots(const std::string& prefab) const
    {
        return InIdOrder(GetFactory()->FindGameObjects(prefab));
    }

    GameObject*        playerObject = nullptr;
    CamTransit*        rig = nullptr;
    HitPointIndicator* indicator = nullptr;
    LVL1S2BGM*         music = nullptr;
};

// Shots of a burst along aim: speed 2 along it plus an offset in the
// quarter disc x, y >= 0 of radius 3, scaled by size.
void ExpectBurst(const std::vector<GameObject*>& shots, const ZVector3& aim, const float size)
{
    ASSERT_EQ(shots.size(), 4u);
    for (GameObject* const shot : shots)
    {
        const ZVector3 offset = shot->GetComponent<Rigidbody>()->velocity - aim * 2.0f;
        EXPECT_GE(offset.x, 0.0f);
        EXPECT_GE(offset.y, 0.0f);
        EXPECT_NEAR(offset.z, 0.0f, 1e-5f);
        EXPECT_LE(offset.x * offset.x + offset.y * offset.y, 9.0f + 1e-4f);
        EXPECT_EQ(shot->GetComponent<Transform>()->m_scale, ZVector3(size, size, size));
        EXPECT_FLOAT_EQ(shot->GetComponent<TrailRenderer>()->Width, 0.5f * size);
    }
}

class TopDownBackUpTwoTest : public MinionStageTest
{
protected:
    // The minion is its own hull and the stage's first "Enemy": its shield
    // follows it.
    void BuildStage()
    {
        tracker = Add<EnemyStates>(Spawn("Tracker", "EnemyStates"));
        tracker->enemy1 = "Minion1";
        tracker->enemy2 = "Minion2";
        tracker->enemy3 = "Minion3";
        spawner = Add<BH_MinionController>(Spawn("Spawner", "MinionSpawner"));
        minionObject = Spawn("Minion1", "Enemy", cMinionAt);
        hull = Add<CommonShipSys>(minionObject);
        hull->maxShieldHealth = 0.0f;
        minion = Add<TopDownBackUpTwo>(minionObject);
        minion->ENEMY_NAME = "Minion1";
    }

    EnemyStates*         tracker = nullptr;
    BH_MinionController* spawner = nullptr;
    GameObject*          minionObject = nullptr;
    CommonShipSys*       hull = nullptr;
    TopDownBackUpTwo*    minion = nullptr;
};

// With the defaults: nothing for 3 s, then a burst of 4 at the player with
// one "Explosion_4", a half-second pause and a 45-frame glide to a point
// of the screen box at depth 15, then the next burst.
TEST_F(TopDownBackUpTwoTest, AfterItsDelayItBurstsPausesAndGlidesInsideTheBox)
{
    BuildStage();
    minion->m_burst_proj_size = 2.0f;
    BeginPlay();
    const int first = RunUntil([&] { return !SoundCalls("Explosion_4").empty(); }, 400);
    EXPECT_NEAR(first * cStep, 3.0f, 2.0f * cStep);
    ExpectBurst(Shots("TDArcProjectiles"), ZVector3(0.0f, 0.0f, 1.0f), 2.0f);
    EXPECT_EQ(indicator->targets.size(), 4u);
    ASSERT_EQ(SoundCalls("Explosion_4").size(), 1u);
    EXPECT_FLOAT_EQ(SoundCalls("Explosion_4")[0].value, 0.6f);

    const int still = RunUntil([&] { return PositionOf(minionObject) != cMinionAt; }, 100);
    EXPECT_EQ(still, 34);
    int gliding = 1;
    ZVector3 last = PositionOf(minionObject);
    while (gliding < 100)
    {
        RunFrames(1);
        if (PositionOf(minionObject) == last)
        {
            break;
        }
        last = PositionOf(minionObject);
        ++gliding;
    }
    EXPECT_EQ(gliding, 45);
    const ZVector3 low = ScreenPoint(-0.5f, -0.5f, 15.0f);
    const ZVector3 high = ScreenPoint(0.5f, 0.5f, 15.0f);
    EXPECT_FLOAT_EQ(last.z, -15.0f);
    EXPECT_GE(last.x, low.x - 1e-3f);
    EXPECT_LE(last.x, high.x + 1e-3f);
    EXPECT_GE(last.y, low.y - 1e-3f);
    EXPECT_LE(last.y, high.y + 1e-3f);
    // The next frame turns back to a burst, the one after fires it.
    EXPECT_EQ(SoundCalls("Explosion_4").size(), 1u);
    RunFrames(1);
    EXPECT_EQ(SoundCalls("Explosion_4").size(), 2u);
    EXPECT_EQ(Shots("TDArcProjectiles").size(), 8u);
}

// While the rig flies nothing happens, though the delay runs out.
TEST_F(TopDownBackUpTwoTest, NothingHappensDuringATransit)
{
    BuildStage();
    rig->inTransit = true;
    BeginPlay();
    RunFrames(400);
    EXPECT_TRUE(SoundCalls("Explosion_4").empty());
    EXPECT_EQ(PositionOf(minionObject), cMinionAt);
    rig->inTransit = false;
    RunFrames(1);
    EXPECT_EQ(SoundCalls("Explosion_4").size(), 1u);
}

// Its hull out, once: the shield broken and sent far away, the sparks where
// it died, the object gone, its name reported, the final track, a power-up
// there.
TEST_F(TopDownBackUpTwoTest, ItDiesOnceAndTheShieldWaitsFarAway)
{
    BuildStage();
    BeginPlay();
    spawner->powerupChance = 100;
    RunFrames(10);
    GameObject* const shield = Find("bulwark_shield");
    ASSERT_NE(shield, nullptr);
    minionObject->GetComponent<Transform>()->m_position = ZVector3(1.0f, 2.0f, -15.0f);
    hull->currHullHealth = 0.0f;
    RunFrames(1);
    EXPECT_EQ(Find("Minion1"), nullptr);
    EXPECT_TRUE(shield->GetComponent<BulwarkShield>()->disabled);
    EXPECT_EQ(shield->GetComponent<MaterialComponent>()->m_color.w, 0.0f);
    ASSERT_NE(Find("SmallSparks"), nullptr);
    EXPECT_EQ(PositionOf(Find("SmallSparks")), ZVector3(1.0f, 2.0f, -15.0f));
    EXPECT_TRUE(tracker->defeated.at("Minion1"));
    EXPECT_TRUE(music->finalPlaying);
    EXPECT_EQ(PositionOf(Find("BossHp")), cFarAway);
    ASSERT_NE(Find("PowerUpPart"), nullptr);
    EXPECT_EQ(PositionOf(Find("PowerUpPart")), ZVector3(1.0f, 2.0f, -15.0f));

    RunFrames(120);
    EXPECT_EQ(PositionOf(shield), cFarAway) << "its enemy gone, the shield keeps its place";
    EXPECT_EQ(GetFactory()->FindGameObjects("SmallSparks").size(), 1u);
    EXPECT_EQ(GetFactory()->FindGameObjects("PowerUpPart").size(), 1u);
    ASSERT_EQ(SoundCalls("SFX_DVA_POST_EXPLODE").size(), 1u);
    EXPECT_FLOAT_EQ(SoundCalls("SFX_DVA_POST_EXPLODE")[0].value, 0.6f);
}

// A hull already out on the first frame dies at once, delay or not.
TEST_F(TopDownBackUpTwoTest, AHullOutAtTheStartDiesAtOnce)
{
    BuildStage();
    BeginPlay();
    hull->currHullHealth = 0.0f;
    RunFrames(1);
    EXPECT_EQ(Find("Minion1"), nullptr);
    EXPECT_EQ(SoundCalls("SFX_DVA_POST_EXPLODE").size(), 1u);
    EXPECT_TRUE(SoundCalls("Explosion_4").empty());
}

// Reversed bounds and a radius of 0 or less are drawn all the same: the
// glide target stays inside the box either way round, and the shots fly
// along the aim without offset.
TEST_F(TopDownBackUpTwoTest, ReversedBoundsAndANonPositiveRadiusAreDrawnSafely)
{
    for (const float radius : { 0.0f, -2.0f })
    {
        SCOPED_TRACE(radius);
        TearDown();
        SetUp();
        BuildStage();
        minion->m_start_delay = 0.0f;
        minion->m_burst_radius = radius;
        minion->movement_start_x = 0.25f;
        minion->movement_end_x = 0.0f;
        minion->movement_start_y = 0.1f;
        minion->movement_end_y = 0.1f;
        BeginPlay();
        RunFrames(1);
        const std::vector<GameObject*> shots = Shots("TDArcProjectiles");
        ASSERT_EQ(shots.size(), 4u);
        for (GameObject* const shot : shots)
        {
            EXPECT_EQ(shot->GetComponent<Rigidbody>()->velocity, ZVector3(0.0f, 0.0f, 2.0f));
        }
        RunFrames(100);
        const ZVector3 low = ScreenPoint(0.0f, 0.1f, 15.0f);
        const ZVector3 high = ScreenPoint(0.25f, 0.1f, 15.0f);
        const ZVector3 at = PositionOf(minionObject);
        EXPECT_GE(at.x, low.x - 1e-3f);
        EXPECT_LE(at.x, high.x + 1e-3f);
        EXPECT_NEAR(at.y, low.y, 1e-3f);
    }
    std::mt19937 generator(7u);
    for (int i = 0; i < 1000; ++i)
    {
        const float drawn = UniformDraw(generator, 1.0f, -1.0f);
        ASSERT_GT(drawn, -1.0f);
        ASSERT_LE(drawn, 1.0f);
    }
}

const ZVector3 cFocusAt(3.0f, 1.0f, -15.0f);
const int      cSwarmSize = 5;

// The arc stage: the minion on "AllCutSceneProps" is its own hull and the
// first "Enemy"; the stand's focus point, the cutscene, the HUD, the swarm
// tracker on the player, five swarm targets (the last without its swarm
// behaviour) and the five zaps.
class EnemyArcProjectilesTest : public MinionStageTest
{
protected:
    void BuildStage()
    {
        minionObject = Spawn("AllCutSceneProps", "Enemy", cMinionAt);
        hull = Add<CommonShipSys>(minionObject);
        hull->maxShieldHealth = 0.0f;
        minion = Add<EnemyArcProjectiles>(minionObject);
        Spawn("FocusPoint", "FocusPoint", cFocusAt);
        cutscene = Add<CutSceneL1S2toS3>(Spawn("AllScripts"));
        hud = Add<PlayerUI>(Spawn("UI"));
        tracker = Add<SwarmTrack>(playerObject);
        for (int i = 0; i < cSwarmSize; ++i)
        {
            GameObject* const target = Spawn("SCRUB_0" + std::to_string(i), "NONE", ZVector3(0.0f, -50.0f, 0.0f));
            if (i < cSwarmSize - 1)
            {
                Add<SCRUB_enemy>(target);
            }
            targets.push_back(target);
        }
        for (int i = 1; i <= 3; ++i)
        {
            Add<ParticleEmitterComponent>(Spawn("Zap" + std::to_string(i)))->color.w = 0.0f;
        }
        for (int i = 4; i <= 5; ++i)
        {
            Add<SpriteComponent>(Spawn("Zap" + std::to_string(i)))->color.w = 0.0f;
        }
    }

    // Frames of the sound's calls from the frame given on.
    std::vector<int> FramesOf(const std::string& sound, int from) const
    {
        std::vector<int> frames;
        for (const SoundCall& call : SoundCalls(sound))
        {
            if (call.frame >= from)
            {
                frames.push_back(call.frame);
            }
        }
        return frames;
    }

    BulwarkShield* Shield() const
    {
        GameObject* const shield = Find("bulwark_shield");
        return shield != nullptr ? shield->GetComponent<BulwarkShield>() : nullptr;
    }

    GameObject*              minionObject = nullptr;
    CommonShipSys*           hull = nullptr;
    EnemyArcProjectiles*     minion = nullptr;
    CutSceneL1S2toS3*        cutscene = nullptr;
    PlayerUI*                hud = nullptr;
    SwarmTrack*              tracker = nullptr;
    std::vector<GameObject*> targets;
};

// With the defaults the first series is empty: 3 s of delay, 3 s of
// pause, the shield re-armed and the walk to "FocusPoint" without a shot;
// there the stand fires 3 bursts and a wall, 3 s apart, cycle after cycle,
// until 15 % of the hull it began with is lost; then a new series leads to
// a new stand.
TEST_F(EnemyArcProjectilesTest, TheFirstSeriesIsEmptyThenItStandsAtTheFocusPointUntilHurt)
{
    BuildStage();
    BeginPlay();
    RunFrames(10);
    ASSERT_NE(Shield(), nullptr);
    Shield()->Break();
    const int still = RunUntil([&] { return PositionOf(minionObject) != cMinionAt; }, 1000);
    EXPECT_NEAR((10 + still) * cStep, 6.0f, 4.0f * cStep);
    EXPECT_FALSE(Shield()->disabled);
    EXPECT_EQ(Shield()->health, 10);
    EXPECT_FLOAT_EQ(Find("bulwark_shield")->GetComponent<MaterialComponent>()->m_color.w, 0.99f);
    EXPECT_TRUE(SoundCalls("Explosion_4").empty());
    EXPECT_TRUE(SoundCalls("Explosion_3").empty());

    // The walk eases in at 0.3 of the way a second, from where it is.
    const int walk = RunUntil([&] { return !SoundCalls("Explosion_4").empty(); }, 1000);
    EXPECT_NEAR(walk * cStep, 1.0f / 0.3f, 4.0f * cStep);
    EXPECT_NEAR((PositionOf(minionObject) - cFocusAt).Length(), 0.0f, 1e-2f);
    ExpectBurst(Shots("ArcProjectiles"), (ZVector3() - PositionOf(minionObject)).Normalized(), 1.0f);

    const int standFrom = Frame();
    RunFrames(8 * 194 + 10);
    const std::vector<int> bursts = FramesOf("Explosion_4", standFrom);
    const std::vector<int> walls = FramesOf("Explosion_3", standFrom);
    ASSERT_EQ(bursts.size(), 7u);
    ASSERT_EQ(walls.size(), 8u) << "two walls of four columns";
    // Burst, burst, burst, wall, 3 s apart, and a frame to begin a cycle.
    const int volleys[] = { bursts[0], bursts[1], bursts[2], walls[0], bursts[3], bursts[4], bursts[5], walls[4] };
    for (int i = 1; i < 8; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_NEAR((volleys[i] - volleys[i - 1]) * cStep, 3.0f, 3.0f * cStep);
    }

    hull->currHullHealth = hull->currHullHealth * 0.8f;
    Shield()->Break();
    const int quiet = Frame();
    // The burst that follows the cycle's wall.
    const auto burstAfterWall = [&] {
        const std::vector<int> wallsSince = FramesOf("Explosion_3", quiet);
        return wallsSince.empty() ? std::vector<int>() : FramesOf("Explosion_4", wallsSince.back() + 1);
    };
    EXPECT_LT(RunUntil([&] { return !burstAfterWall().empty(); }, 3000), 3000);
    // The wall's pause, an empty series with its 3 s and the short walk to
    // where it stands, in place of the next cycle's 3 s.
    ASSERT_FALSE(burstAfterWall().empty());
    EXPECT_GT((burstAfterWall().front() - FramesOf("Explosion_3", quiet).back()) * cStep, 6.0f);
    EXPECT_FALSE(Shield()->disabled);
}

// Four columns by eight rows across the screen from the target's column,
// aimed at depth 10 at "m_wall_speed": 32 shots, each watched, and one
// "Explosion_3" a column. Rows of 0 or less make no shot, the column
// sounds still play; no columns, nothing.
TEST_F(EnemyArcProjectilesTest, AWallIsFourColumnsOfEightShotsWithASoundAColumn)
{
    BuildStage();
    minion->m_burst_proj_size = 2.0f;
    BeginPlay();
    const ZVector3 target(1.5f, 0.0f, -10.0f);
    minion->FireWall(target);
    const std::vector<GameObject*> shots = Shots("ArcProjectiles");
    ASSERT_EQ(shots.size(), 32u);
    const float px = graphics::GetInstance().World2Screen(MathLib::ZVector4(target, 1.0f)).x;
    for (int column = 0; column < 4; ++column)
    {
        for (int row = 0; row < 8; ++row)
        {
            SCOPED_TRACE(column * 8 + row);
            const ZVector3 aimed = ScreenPoint(px - 1.0f + 0.5f * column, -1.0f + 0.25f * row, 10.0f);
            const ZVector3 expected = (aimed - cMinionAt).Normalized() * 5.0f;
            const ZVector3 velocity = shots[column * 8 + row]->GetComponent<Rigidbody>()->velocity;
            EXPECT_NEAR((velocity - expected).Length(), 0.0f, 1e-3f);
            EXPECT_EQ(PositionOf(shots[column * 8 + row]), cMinionAt);
            EXPECT_EQ(shots[column * 8 + row]->GetComponent<Transform>()->m_scale, ZVector3(2.0f, 2.0f, 2.0f));
        }
    }
    EXPECT_EQ(indicator->targets.size(), 32u);
    const std::vector<SoundCall> columns = SoundCalls("Explosion_3");
    ASSERT_EQ(columns.size(), 4u);
    EXPECT_FLOAT_EQ(columns[0].value, 0.6f);

    TearDown();
    SetUp();
    BuildStage();
    minion->m_wall_y_amount = -1;
    BeginPlay();
    minion->FireWall(target);
    RunFrames(1);
    EXPECT_TRUE(Shots("ArcProjectiles").empty());
    EXPECT_EQ(SoundCalls("Explosion_3").size(), 4u);
    minion->m_wall_x_amount = 0;
    minion->FireWall(target);
    RunFrames(1);
    EXPECT_EQ(SoundCalls("Explosion_3").size(), 4u);
}

// Beaten, it stays: zaps shown, a homing charge dropped; once the player
// holds a charge it glides to the screen centre and rings up the swarm
// targets, which fly in; it holds at step 5 until the lesson sets 4, then
// blows up the hit targets in ring order as far as the first one not hit,
// and with all gone starts the cutscene.
TEST_F(EnemyArcProjectilesTest, BeatenItRingsUpTheSwarmAndEndsTheFightWhenAllAreHit)
{
    BuildStage();
    BeginPlay();
    RunFrames(5);
    const ZVector3 deathSpot(4.0f, 2.0f, -15.0f);
    minionObject->GetComponent<Transform>()->m_position = deathSpot;
    hull->currHullHealth = 0.0f;
    RunFrames(1);
    EXPECT_NE(Find("AllCutSceneProps"), nullptr);
    EXPECT_EQ(Find("bulwark_shield"), nullptr);
    EXPECT_EQ(Find("BossHp"), nullptr);
    ASSERT_NE(Find("SmallSparks"), nullptr);
    EXPECT_EQ(PositionOf(Find("SmallSparks")), deathSpot);
    EXPECT_TRUE(music->finalPlaying);
    EXPECT_EQ(SoundCalls("SFX_DVA_POST_EXPLODE").size(), 1u);
    for (int i = 1; i <= 3; ++i)
    {
        EXPECT_EQ(Find("Zap" + std::to_string(i))->GetComponent<ParticleEmitterComponent>()->color.w, 1.0f);
    }
    for (int i = 4; i <= 5; ++i)
    {
        EXPECT_EQ(Find("Zap" + std::to_string(i))->GetComponent<SpriteComponent>()->color.w, 1.0f);
    }

    RunFrames(1);
    GameObject* const charge = Find("PowerUpPart");
    ASSERT_NE(charge, nullptr);
    const BulletHell_BaseBullet* const homing = charge->GetComponent<BulletHell_BaseBullet>();
    EXPECT_EQ(homing->angularVel, 60.0f);
    EXPECT_EQ(homing->seekDuration, 7.0f);
    EXPECT_TRUE(homing->seekPlayer);

    RunFrames(60);
    EXPECT_EQ(PositionOf(minionObject), deathSpot) << "it waits for a charge";
    hud->chargeCount = 1;
    RunFrames(66);
    EXPECT_NEAR((PositionOf(minionObject) - ScreenPoint(0.0f, 0.0f, 15.0f)).Length(), 0.0f, 1e-3f);

    RunFrames(60);
    EXPECT_EQ(minion->arcPhase, 5);
    EXPECT_EQ(tracker->trackedTargets.size() + tracker->targetList.size(), 5u);
    for (int i = 0; i < cSwarmSize; ++i)
    {
        SCOPED_TRACE(i);
        const float angle = static_cast<float>(i) * 1.256636f;
        const ZVector3 ring =
            ScreenPoint(std::clamp(std::cos(angle), -0.5f, 0.5f), std::clamp(std::sin(angle), -0.5f, 0.5f), 30.0f);
        const ZVector3 expected = i < cSwarmSize - 1 ? ring : ring - ZVector3(0.0f, 0.0f, 50.0f);
        EXPECT_NEAR((PositionOf(targets[i]) - expected).Length(), 0.0f, 1e-3f);
    }
    EXPECT_FALSE(cutscene->active);

    minion->arcPhase = 4;
    targets[0]->GetComponent<SCRUB_enemy>()->hit = true;
    targets[1]->GetComponent<SCRUB_enemy>()->hit = true;
    targets[3]->GetComponent<SCRUB_enemy>()->hit = true;
    RunFrames(3);
    EXPECT_EQ(Find("SCRUB_00"), nullptr);
    EXPECT_EQ(Find("SCRUB_01"), nullptr);
    EXPECT_NE(Find("SCRUB_02"), nullptr);
    EXPECT_NE(Find("SCRUB_03"), nullptr);
    EXPECT_EQ(GetFactory()->FindGameObjects("SmallSparks").size(), 3u);
    EXPECT_FALSE(cutscene->active);

    targets[2]->GetComponent<SCRUB_enemy>()->hit = true;
    RunFrames(2);
    for (int i = 0; i < cSwarmSize; ++i)
    {
        EXPECT_EQ(Find("SCRUB_0" + std::to_string(i)), nullptr) << i;
    }
    EXPECT_EQ(GetFactory()->FindGameObjects("SmallSparks").size(), 6u);
    EXPECT_TRUE(cutscene->active);
    EXPECT_EQ(minion->arcPhase, 7);
    EXPECT_NE(Find("AllCutSceneProps"), nullptr);
    EXPECT_EQ(SoundCalls("SFX_DVA_POST_EXPLODE").size(), 1u);
}

// A charge prefab that is no bullet is dropped as it is; a target without
// its swarm behaviour counts as hit.
TEST_F(EnemyArcProjectilesTest, AChargeWithoutABulletIsDroppedAsItIs)
{
    WritePrefab("PowerUpPart", PrefabText("PowerUpPart"));
    BuildStage();
    BeginPlay();
    hull->currHullHealth = 0.0f;
    RunFrames(2);
    ASSERT_NE(Find("PowerUpPart"), nullptr);
    EXPECT_EQ(PositionOf(Find("PowerUpPart")), cMinionAt);
    hud->chargeCount = 1;
    RunFrames(200);
    EXPECT_EQ(minion->arcPhase, 5);
    for (int i = 0; i < cSwarmSize - 1; ++i)
    {
        targets[i]->GetComponent<SCRUB_enemy>()->hit = true;
    }
    minion->arcPhase = 4;
    RunFrames(2);
    EXPECT_EQ(Find("SCRUB_04"), nullptr);
    EXPECT_TRUE(cutscene->active);
}

// Each partner missing in turn: 120 frames run, the line naming it comes
// once, nothing crashes.
TEST_F(EnemyArcProjectilesTest, WithoutAPartnerItSaysSoOnceAndSkipsThatStep)
{
    struct Case
    {
        const char* gone;
        const char* line;
    };
    const Case cases[] = {
        { "Player", "EnemyArcProjectiles: no object tagged \"Player\": it does not fire\n" },
        { "Enemy", "EnemyArcProjectiles: no CommonShipSys on an object tagged \"Enemy\": it cannot be beaten\n" },
        { "FocusPoint", "EnemyArcProjectiles: no object tagged \"FocusPoint\": it does not take its stand\n" },
        { "Mgr", "EnemyArcProjectiles: no HitPointIndicator on an object tagged \"Mgr\": its shots are not watched\n" },
        { "UI", "EnemyArcProjectiles: no PlayerUI on an object named \"UI\": it waits for a charge\n" },
        { "Zap1", "EnemyArcProjectiles: no object \"Zap1\" with its ParticleEmitterComponent: that zap is skipped\n" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.gone);
        TearDown();
        SetUp();
        BuildStage();
        minion->m_start_delay = 0.0f;
        minion->m_sets_to_still = 0;
        const std::string gone = c.gone;
        TakeAway(gone);
        if (gone == "Mgr")
        {
            minion->m_sets_to_still = 1;
            minion->m_number_of_burst = 1;
        }
        BeginPlay();
        if (gone == "UI" || gone == "Zap1")
        {
            hull->currHullHealth = 0.0f;
        }
        ExpectSaidOnce(c.line);
    }
}

// The top-down minion's partners likewise.
TEST_F(TopDownBackUpTwoTest, WithoutAPartnerItSaysSoOnceAndSkipsThatStep)
{
    struct Case
    {
        const char* gone;
        const char* line;
    };
    const Case cases[] = {
        { "Player", "TopDownBackUpTwo: no object tagged \"Player\": it does not fire\n" },
        { "MainCamera", "TopDownBackUpTwo: no CamTransit on an object tagged \"MainCamera\"\n" },
        { "Minion1", "TopDownBackUpTwo: no CommonShipSys on an object named \"Minion1\": it cannot die\n" },
        { "Mgr", "TopDownBackUpTwo: no HitPointIndicator on an object tagged \"Mgr\": its shots are not watched\n" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.gone);
        TearDown();
        SetUp();
        BuildStage();
        minion->m_start_delay = 0.0f;
        TakeAway(c.gone);
        BeginPlay();
        ExpectSaidOnce(c.line);
    }
}

} // namespace
