/*
 * Runs top-down minions, a gliding swarm enemy and two scripted prop animations on small stages
 * and checks their timing, movement, sounds and log lines. BuildStage supplies the objects a
 * minion looks up by tag or name, and tests leave some out or change their fields before BeginPlay
 * to reach a certain path. The minion tests follow one course: start delay, volleys with a pause
 * between them, then a death set off by an empty hull. Recorded sound calls serve as a timeline,
 * since each carries its frame. The animation tests sample the transform every frame and share one
 * check of the final pose.
 */
#include "tests/GameplayTest.h"
#include "enemies/tests/EnemyFixtures.h"

#include "cutscenes/CamTransit.h"
#include "enemies/BH_MinionController.h"
#include "enemies/BulwarkShield.h"
#include "enemies/EnemyStates.h"
#include "enemies/MinionAnimL1.h"
#include "enemies/MinionAnimL2.h"
#include "enemies/MinionState.h"
#include "enemies/SCRUB_enemy.h"
#include "enemies/TopDownBackUpMinion.h"
#include "factory/graphics/components/MaterialComponent.h"
#include "factory/graphics/components/TrailRenderer.h"
#include "physics/Collision.h"
#include "physics/Rigidbody.h"
#include "player/CommonShipSys.h"
#include "runtime/Transform.h"
#include "ui/LVL1S2BGM.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using MathLib::ZVector3;

namespace
{

// Exact in float, so seconds turn into whole frames: 0.5 s is 32 frames and 3 s is 192.
const float    cStep = 1.0f / 64.0f;
const ZVector3 cMinionAt(0.0f, 0.0f, 20.0f);

// A top-down stage: the player at the origin, the minion 20 ahead on z, the
// watched "Enemy" ship, the tracker, the camera rig, the music and the boss
// bar.
class TopDownMinionTest : public GameplayTest
{
protected:
    void SetUp() override
    {
        GameplayTest::SetUp();
        SetStep(cStep);
        // The body and the trail are needed because the volley test reads the velocity and the
        // trail width from each shot.
        WritePrefab("TDArcProjectiles", PrefabText("TDArcProjectiles", "Vector3 m_scale:x:1, y:1, z:1\n"
                                                                       "---\nRigidbody:\n---\nTrailRenderer:\n"));
        WritePrefab("bulwark_shield", PrefabText("bulwark_shield", "---\nMaterialComponent:\n---\nBulwarkShield:\n"));
        WritePrefab("SmallSparks", PrefabText("SmallSparks"));
        WritePrefab("PowerUpPart", PrefabText("PowerUpPart"));
        // Still clear: the stage does not end while the test watches.
        WritePrefab("White", PrefabText("White", "---\nSpriteComponent:\nVector4 color:x:1, y:1, z:1, w:0\n"));
    }

    // Without partners only the player and the minion exist, and the members for the rest stay
    // null. A test that needs just one partner adds it itself, before BeginPlay.
    void BuildStage(bool withPartners = true)
    {
        Spawn("Player", "Player", ZVector3());
        if (withPartners)
        {
            rig = Add<CamTransit>(Spawn("MainCamera", "MainCamera"));
            // The stage's minion has no hull of its own and is not tagged "Enemy", so its life
            // hangs on this ship: emptying this hull kills it.
            ship = Add<CommonShipSys>(Spawn("EnemyShip", "Enemy"));
            tracker = Add<EnemyStates>(Spawn("Tracker", "EnemyStates"));
            // All three names are the same, so the death of one minion counts as the defeat of the
            // whole group and sets off the end of the stage.
            tracker->enemy1 = "Minion1";
            tracker->enemy2 = "Minion1";
            tracker->enemy3 = "Minion1";
            music = Add<LVL1S2BGM>(Spawn("SoundObjectS2"));
            Spawn("BossHp");
            spawner = Add<BH_MinionController>(Spawn("Spawner", "MinionSpawner"));
        }
        minionObject = Spawn("Minion", "NONE", cMinionAt);
        minion = Add<TopDownBackUpMinion>(minionObject);
        minion->ENEMY_NAME = "Minion1";
        // 32 frames, the earliest a volley may come.
        minion->m_start_delay = 0.5f;
    }

    std::vector<GameObject*> Shots() const
    {
        std::vector<GameObject*> shots = GetFactory()->FindGameObjects("TDArcProjectiles");
        // Sorted by id so that shot i can be compared with offset i, whatever order the factory
        // lists them in.
        std::sort(shots.begin(), shots.end(), [](GameObject* a, GameObject* b) { return a->id < b->id; });
        return shots;
    }

    // These point into the current stage and are owned by it. After TearDown and SetUp they are
    // stale until BuildStage sets them again.
    CamTransit*          rig = nullptr;
    CommonShipSys*       ship = nullptr;
    EnemyStates*         tracker = nullptr;
    LVL1S2BGM*           music = nullptr;
    BH_MinionController* spawner = nullptr;
    GameObject*          minionObject = nullptr;
    TopDownBackUpMinion* minion = nullptr;
};

TEST_F(TopDownMinionTest, AVolleyFansAcrossThePlayerOneStepShortOfTheFarEnd)
{
    BuildStage();
    minion->m_burst_proj_size = 2.0f;
    BeginPlay();
    // Stops on the frame in which the volley appears, so the velocities are read as they were set
    // at launch. The limit of 200 leaves ample room after the 32-frame delay.
    RunUntil([&] { return !Shots().empty(); }, 200);
    const std::vector<GameObject*> shots = Shots();
    ASSERT_EQ(shots.size(), 5u);
    // Looking down -z from the minion the side axis is -x.
    const ZVector3 side(-1.0f, 0.0f, 0.0f);
    // Five shots over a width of 1 are 0.2 apart. Starting at -0.5, the last lands at 0.3, so the
    // far end at 0.5 gets none.
    const float offsets[] = { -0.5f, -0.3f, -0.1f, 0.1f, 0.3f };
    for (size_t i = 0; i < shots.size(); ++i)
    {
        SCOPED_TRACE(i);
        // Aims from the minion at a point beside the player, at speed 5. For offset -0.5 that
        // point is (0.5, 0, 0), the direction (0.5, 0, -20), and the velocity about (0.125, 0,
        // -4.998).
        const ZVector3 expected = (side * offsets[i] - cMinionAt).Normalized() * 5.0f;
        const ZVector3 velocity = shots[i]->GetComponent<Rigidbody>()->velocity;
        EXPECT_NEAR(velocity.x, expected.x, 1e-4f);
        EXPECT_NEAR(velocity.y, expected.y, 1e-4f);
        EXPECT_NEAR(velocity.z, expected.z, 1e-4f);
        // The prefab's scale of 1 times the burst size of 2.
        EXPECT_EQ(shots[i]->GetComponent<Transform>()->m_scale, ZVector3(2.0f, 2.0f, 2.0f));
        EXPECT_FLOAT_EQ(shots[i]->GetComponent<TrailRenderer>()->Width, 1.0f);
    }
    const std::vector<SoundCall> booms = SoundCalls("Explosion_4");
    // One sound for the whole volley, not one per shot. The timing tests depend on this when they
    // count volleys by their sound.
    ASSERT_EQ(booms.size(), 1u);
    EXPECT_FLOAT_EQ(booms[0].value, 0.6f);
}

TEST_F(TopDownMinionTest, FiresAfterItsStartDelayOutsideTransitsEveryPause)
{
    BuildStage();
    // A volley of no shots still makes its sound, so the timing can be read without any
    // projectiles on the stage.
    minion->m_spread_amount = 0;
    rig->inTransit = true;
    BeginPlay();
    // Well past the 32-frame delay, so only the transit can be holding the volley back.
    RunFrames(100);
    EXPECT_TRUE(SoundCalls("Explosion_4").empty());
    rig->inTransit = false;
    // The start delay has run on during the transit: the volley follows in the first frame after
    // it instead of another half second later.
    RunFrames(1);
    ASSERT_EQ(SoundCalls("Explosion_4").size(), 1u);
    EXPECT_TRUE(Shots().empty());

    TearDown();
    SetUp();
    BuildStage();
    minion->m_spread_amount = 0;
    BeginPlay();
    // About 9.4 s, enough for volleys near 0.5, 3.5 and 6.5 s.
    RunFrames(600);
    const std::vector<SoundCall> volleys = SoundCalls("Explosion_4");
    ASSERT_GE(volleys.size(), 3u);
    // Not before 0.5 s; then the 3 s pause and the frames the states take.
    EXPECT_EQ(volleys[0].frame, 32);
    EXPECT_NEAR((volleys[1].frame - volleys[0].frame) * cStep, 3.0f, 3 * cStep);
    // The extra frames taken by the states must be the same each round, so the period stays
    // constant.
    EXPECT_EQ(volleys[2].frame - volleys[1].frame, volleys[1].frame - volleys[0].frame);
}

TEST_F(TopDownMinionTest, TheDeathSequenceRunsOnceAndLeavesTheMinionFarAway)
{
    BuildStage();
    BeginPlay();
    // Past the first volley at frame 32, so the shield is up and the minion is in its normal cycle
    // when it dies.
    RunFrames(40);
    GameObject* const shield = Find("bulwark_shield");
    ASSERT_NE(shield, nullptr);
    const size_t volleys = SoundCalls("Explosion_4").size();
    // Differs both from where it began and from where it ends up, so the sparks and the power-up
    // show which position they were given.
    minionObject->GetComponent<Transform>()->m_position = ZVector3(1.0f, 2.0f, 3.0f);

    // At 100 percent the drop is certain, which keeps chance out of the test.
    spawner->powerupChance = 100;
    ship->currHullHealth = 0.0f;
    // The frame's behaviour step, watched before the frame ends.
    minion->Update();
    EXPECT_TRUE(shield->GetComponent<BulwarkShield>()->disabled);
    EXPECT_EQ(shield->GetComponent<MaterialComponent>()->m_color.w, 0.0f);
    ASSERT_NE(Find("SmallSparks"), nullptr);
    EXPECT_EQ(Find("SmallSparks")->GetComponent<Transform>()->m_position, ZVector3(1.0f, 2.0f, 3.0f));
    EXPECT_TRUE(music->finalPlaying);
    EXPECT_NE(Find("White"), nullptr);
    // The hull is filled up again as part of the death.
    EXPECT_EQ(ship->currHullHealth, 1000.0f);
    // Where it died, not where it waits.
    ASSERT_NE(Find("PowerUpPart"), nullptr);
    EXPECT_EQ(Find("PowerUpPart")->GetComponent<Transform>()->m_position, ZVector3(1.0f, 2.0f, 3.0f));

    // Empties the hull a second time: a death already under way must not start over, so the counts
    // below stay at one.
    ship->currHullHealth = 0.0f;
    // 6.25 s is longer than two firing pauses, so a minion still fighting would have added to the
    // volley count.
    RunFrames(400);
    EXPECT_EQ(Find("bulwark_shield"), nullptr);
    EXPECT_EQ(Find("BossHp"), nullptr);
    EXPECT_EQ(GetFactory()->FindGameObjects("SmallSparks").size(), 1u);
    EXPECT_EQ(GetFactory()->FindGameObjects("White").size(), 1u);
    EXPECT_EQ(GetFactory()->FindGameObjects("PowerUpPart").size(), 1u);
    const std::vector<SoundCall> explosions = SoundCalls("SFX_DVA_POST_EXPLODE");
    ASSERT_EQ(explosions.size(), 1u);
    EXPECT_FLOAT_EQ(explosions[0].value, 0.6f);
    EXPECT_EQ(SoundCalls("Explosion_4").size(), volleys);
    // The object is not destroyed but parked far away.
    EXPECT_EQ(minionObject->GetComponent<Transform>()->m_position, ZVector3(1e7f, 1e7f, 1e7f));
}

// Three minions, each tagged "Enemy" with a hull of its own: the one whose
// hull runs out dies, the others fight on.
TEST_F(TopDownMinionTest, AMinionWithItsOwnHullDiesOfItsOwnWoundsOnly)
{
    BuildStage();
    std::vector<CommonShipSys*> hulls;
    std::vector<GameObject*>    minions;
    for (const char* const name : { "Left", "Middle", "Right" })
    {
        // The stage's own minion is still there too, living off the first "Enemy" ship. That hull
        // stays full, so the single explosion expected below can only be the middle minion's.
        GameObject* const object = Spawn(name, "Enemy", cMinionAt);
        hulls.push_back(Add<CommonShipSys>(object));
        hulls.back()->maxHullHealth = 40.0f;
        Add<TopDownBackUpMinion>(object)->ENEMY_NAME = name;
        minions.push_back(object);
    }
    // With three different names one defeat no longer completes the group, and the white screen of
    // the stage's end must stay away.
    tracker->enemy1 = "Left";
    tracker->enemy2 = "Middle";
    tracker->enemy3 = "Right";
    BeginPlay();
    RunFrames(10);
    hulls[1]->currHullHealth = 0.0f;
    RunFrames(2);
    EXPECT_EQ(minions[0]->GetComponent<Transform>()->m_position, cMinionAt);
    EXPECT_EQ(minions[1]->GetComponent<Transform>()->m_position, ZVector3(1e7f, 1e7f, 1e7f));
    EXPECT_EQ(minions[2]->GetComponent<Transform>()->m_position, cMinionAt);
    EXPECT_EQ(SoundCalls("SFX_DVA_POST_EXPLODE").size(), 1u);
    EXPECT_EQ(ship->currHullHealth, ship->maxHullHealth) << "the stage's first \"Enemy\" is untouched";
    EXPECT_EQ(Find("White"), nullptr) << "two names are still to come";
}

TEST_F(TopDownMinionTest, WithoutItsPartnersItSaysSoOnceAndFiresNothing)
{
    BuildStage(false);
    minion->shieldPrefab = "no_shield";
    // The object stays on the stage but can no longer be found by its tag.
    GetFactory()->FindGameObjects("Player")[0]->tag = "NONE";
    BeginPlay();
    // Nearly 4.7 s, past the start delay and a whole pause, so a message repeated at each attempt
    // to fire would show up. The exact comparison also fixes the order of the lines.
    RunFrames(300);
    EXPECT_TRUE(Shots().empty());
    EXPECT_EQ(Output(), "TopDownBackUpMinion: no prefab \"no_shield\"\n"
                        "TopDownBackUpMinion: no CommonShipSys on an object tagged \"Enemy\": it cannot die\n"
                        "TopDownBackUpMinion: no CamTransit on an object tagged \"MainCamera\"\n"
                        "TopDownBackUpMinion: no object tagged \"Player\": it does not fire\n");
}

// A minion that dies with neither tracker nor spawner still dies once.
TEST_F(TopDownMinionTest, ADeathWithoutTrackerOrSpawnerSaysSoOnce)
{
    BuildStage(false);
    // Gives the minion a hull to die by, while the tracker and the spawner stay absent.
    ship = Add<CommonShipSys>(Spawn("EnemyShip", "Enemy"));
    BeginPlay();
    RunFrames(10);
    ship->currHullHealth = 0.0f;
    RunFrames(290);
    EXPECT_EQ(SoundCalls("SFX_DVA_POST_EXPLODE").size(), 1u);
    EXPECT_EQ(Find("bulwark_shield"), nullptr);
    const std::string output = Output();
    for (const char* const line :
         { "TopDownBackUpMinion: no EnemyStates on an object tagged \"EnemyStates\": its defeat is not counted\n",
           "TopDownBackUpMinion: no BH_MinionController on an object tagged \"MinionSpawner\": no power-up\n" })
    {
        // Checked first, because for a line that is missing both searches below would return npos
        // and compare equal. Equal positions then mean the line occurs once. Other lines, such as
        // the one about the camera rig, are allowed.
        EXPECT_NE(output.find(line), std::string::npos) << line;
        EXPECT_EQ(output.find(line), output.rfind(line)) << line;
    }
}

TEST(MinionStateTest, EveryStateHasItsName)
{
    // The names are looked up by the state's integer value, so a new state needs its entry in the
    // table and a new count here.
    ASSERT_EQ(MinionStateNames().size(), 12u);
    EXPECT_EQ(MinionStateNames().at(static_cast<int>(MinionState::Burst)), "Burst");
    EXPECT_EQ(MinionStateNames().at(static_cast<int>(MinionState::WALL)), "WALL");
    EXPECT_EQ(MinionStateNames().at(static_cast<int>(MinionState::TRANSIT_SINGLE_MOVE)), "TRANSIT_SINGLE_MOVE");
    EXPECT_EQ(MinionStateNames().at(static_cast<int>(MinionState::IDLE)), "IDLE");
}

class ScrubTest : public GameplayTest
{
};

// Each contact with "bob" must hit: standing still, in mid-glide and after arrival. The flag is
// cleared by hand in between, so that every contact has to set it anew.
TEST_F(ScrubTest, GlidesInOneTwentiethOfASecondThenFacesThePlayerAndEveryBobContactHits)
{
    SetStep(cStep);
    Spawn("Player", "Player", ZVector3(0.0f, 0.0f, -50.0f));
    GameObject* const swarm = Spawn("Scrub", "Enemy");
    SCRUB_enemy* const scrub = Add<SCRUB_enemy>(swarm);
    Transform* const own = swarm->GetComponent<Transform>();
    GameObject* const bob = Spawn("bob");
    GameObject* const other = Spawn("rock");
    Collision contact;
    contact.transformA = own;
    BeginPlay();

    // An object of another name comes first and must leave the flag unset.
    contact.transformB = other->GetComponent<Transform>();
    scrub->OnCollisionEnter(contact);
    EXPECT_FALSE(scrub->hit);
    contact.transformB = bob->GetComponent<Transform>();
    scrub->OnCollisionEnter(contact);
    EXPECT_TRUE(scrub->hit);

    scrub->hit = false;
    // Filling these fields and setting moving starts the glide directly. Each frame covers 20 / 64
    // of the way, so the first ends at x = 3.125.
    scrub->moveFrom = ZVector3(0.0f, 0.0f, 0.0f);
    scrub->moveTo = ZVector3(10.0f, 0.0f, 0.0f);
    scrub->moving = true;
    RunFrames(1);
    EXPECT_NEAR(own->m_position.x, 10.0f * 20.0f * cStep, 1e-4f);
    scrub->OnCollisionEnter(contact);
    EXPECT_TRUE(scrub->hit);
    scrub->hit = false;
    // 0.05 s at 1/64 s a frame: there within the fourth frame.
    RunFrames(3);
    // Three frames cover 0.9375 of the way and the fourth would overshoot to 1.25, so the exact
    // match shows that the glide ends on its target.
    EXPECT_EQ(own->m_position, ZVector3(10.0f, 0.0f, 0.0f));
    RunFrames(2);
    // Facing the player: the look row points from the player to the minion.
    const ZVector3 away = ZVector3(10.0f, 0.0f, 50.0f).Normalized();
    EXPECT_NEAR(own->m_rotationMatrix[2].x, away.x, 1e-4f);
    EXPECT_NEAR(own->m_rotationMatrix[2].z, away.z, 1e-4f);
    EXPECT_EQ(own->m_position, ZVector3(10.0f, 0.0f, 0.0f));
    scrub->OnCollisionEnter(contact);
    EXPECT_TRUE(scrub->hit);
    // One sound for each of the three contacts with "bob" and none for the rock.
    EXPECT_EQ(SoundCalls("SFX_DVA_POST_EXPLODE").size(), 3u);
}

// A prop settles at its start pose within one nudge step above it.
void ExpectSettled(const Transform& t, const ZVector3& position, const ZVector3& tilt, float stepY,
                   const ZVector3& tiltSteps)
{
    EXPECT_FLOAT_EQ(t.m_position.x, position.x);
    // The prop moves in fixed steps that need not land on the start exactly, so a rest is accepted
    // from the start up to, but not including, one step above. From y 1 with a step of 0.5 that is
    // 1.0 to just under 1.5.
    EXPECT_GE(t.m_position.y, position.y);
    EXPECT_LT(t.m_position.y, position.y + stepY);
    // Each axis has its own step: a tilt of -7 with a step of 5 may rest from -7 to just under -2.
    for (unsigned axis = 0; axis < 3; ++axis)
    {
        SCOPED_TRACE(axis);
        EXPECT_GE(t.m_rotationAxis[axis], tilt[axis]);
        EXPECT_LT(t.m_rotationAxis[axis], tilt[axis] + tiltSteps[axis]);
    }
}

class MinionAnimTest : public GameplayTest
{
};

TEST_F(MinionAnimTest, TheSwoopFliesItsLegsAndSettlesAtItsStartPose)
{
    SetStep(cStep);
    const ZVector3 start(4.0f, 1.0f, -2.0f);
    // Not zero on any axis, so that settling back at the start tilt cannot be mistaken for
    // settling at zero.
    const ZVector3 tilt(5.0f, -7.0f, 12.0f);
    GameObject* const prop = Spawn("Prop", "NONE", start);
    Transform* const t = prop->GetComponent<Transform>();
    t->m_rotationAxis = tilt;
    MinionAnimL1* const anim = Add<MinionAnimL1>(prop);
    BeginPlay();
    // The prop must hold still for these first 79 frames, about 1.23 s.
    RunFrames(79);
    EXPECT_EQ(t->m_position, start);
    float highest = start.y;
    float lowest = start.y;
    // The condition doubles as a probe: it samples the height each time it is asked. A result of
    // 2000 would mean the limit was reached before the animation finished.
    const int run = RunUntil([&] {
        highest = std::max(highest, t->m_position.y);
        lowest = std::min(lowest, t->m_position.y);
        return anim->finished;
    }, 2000);
    EXPECT_LT(run, 2000);
    EXPECT_FLOAT_EQ(highest, start.y + 3.0f);
    EXPECT_FLOAT_EQ(lowest, start.y - 3.5f);
    // The flag comes before the prop is at rest, so it gets more frames to settle.
    RunFrames(100);
    ExpectSettled(*t, start, tilt, 0.5f, ZVector3(3.0f, 5.0f, 2.0f));
    // The shared check leaves out z, which is tested here because the swoop is expected to return
    // along it.
    EXPECT_NEAR(t->m_position.z, start.z, 0.1f);
}

TEST_F(MinionAnimTest, TheShowBobsSpinsTwiceLeansAndSettlesAtItsStartPose)
{
    SetStep(cStep);
    const ZVector3 start(0.0f, 2.0f, 0.0f);
    GameObject* const prop = Spawn("Prop", "NONE", start);
    Transform* const t = prop->GetComponent<Transform>();
    MinionAnimL2* const anim = Add<MinionAnimL2>(prop);
    BeginPlay();
    // The z tilt's turning points in order.
    std::vector<float> turns;
    float previous = 0.0f;
    float direction = 0.0f;
    float highestLean = 0.0f;
    const int run = RunUntil([&] {
        const float z = t->m_rotationAxis.z;
        const float moved = z - previous;
        // A turn is a move against the last real move. Going 178, 180, 178 the change is -2 after
        // +2, and the 180 before it is recorded. Frames without movement neither count as turns
        // nor reset the direction.
        if (moved != 0.0f && direction != 0.0f && (moved > 0.0f) != (direction > 0.0f))
        {
            turns.push_back(previous);
        }
        if (moved != 0.0f)
        {
            direction = moved;
        }
        previous = z;
        highestLean = std::max(highestLean, t->m_rotationAxis.x);
        return anim->finished;
    }, 5000);
    EXPECT_LT(run, 5000);
    // Two swings from 180 to -180. The way back from the last -180 to rest has no turn and adds no
    // entry.
    EXPECT_EQ(turns, (std::vector<float>{ 180.0f, -180.0f, 180.0f, -180.0f }));
    EXPECT_FLOAT_EQ(highestLean, 30.0f);
    RunFrames(200);
    ExpectSettled(*t, start, ZVector3(), 0.05f, ZVector3(3.0f, 5.0f, 2.0f));
}

} // namespace
