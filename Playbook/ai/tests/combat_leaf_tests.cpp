/*
 * Ticks the combat leaves one at a time and checks what they leave behind: statuses, spawned
 * objects, velocities and recorded sounds. Each test places the ship and a player, sets the leaf's
 * public fields, ticks it and then inspects the scene. The detection leaves run through tables of
 * cases with a new leaf for each row, so no state carries over. The timed leaves depend on the
 * frame time, which their tests set by hand before ticking.
 */
#include "ai/tests/AiSceneTest.h"

#include "ai/DeathLeaves.h"
#include "ai/SensingLeaves.h"
#include "ai/SoundLeaves.h"
#include "ai/WeaponLeaves.h"
#include "enemies/AIProjectileBehaviour.h"
#include "physics/Rigidbody.h"
#include "player/CommonShipSys.h"
#include "runtime/Transform.h"
#include "runtime/ZTime.h"

#include <cmath>
#include <string>
#include <vector>

using MathLib::ZVector3;

namespace
{

const float cPi = 3.14159265f;

using CombatLeafTest = LeafTest;

// One placement of the player and the status expected for it; the angle is measured from the
// ship's heading down -Z.
struct SightCase
{
    const char* name;
    // Off the heading, and the distance.
    float       degrees;
    float       distance;
    int         fieldOfView;
    bool        detectOutside;
    bool        skipDistanceTest;
    NodeStatus  status;
};

// detectionRange 10.
const SightCase cSightCases[] = {
    { "16 degrees off a 30 degree view", 16.0f, 5.0f, 30, false, false, BTBaseNode::FAILURE },
    { "14 degrees off a 30 degree view", 14.0f, 5.0f, 30, false, false, BTBaseNode::SUCCESS },
    { "behind, all round view", 180.0f, 5.0f, 360, false, false, BTBaseNode::SUCCESS },
    { "exactly at the range", 0.0f, 10.0f, 360, false, false, BTBaseNode::FAILURE },
    { "exactly at the range, outside wanted", 0.0f, 10.0f, 360, true, false, BTBaseNode::FAILURE },
    { "beyond the range, outside wanted", 0.0f, 11.0f, 360, true, false, BTBaseNode::SUCCESS },
    { "within the range, outside wanted", 0.0f, 9.0f, 360, true, false, BTBaseNode::FAILURE },
    { "in view, no distance test", 0.0f, 500.0f, 30, false, true, BTBaseNode::NOT_RUN },
    { "out of view, no distance test", 90.0f, 5.0f, 30, false, true, BTBaseNode::FAILURE },
};

// The view is split evenly about the heading, so 30 degrees reach 15 to each side: 14 is seen and
// 16 is not. The range is exclusive both ways, so a player at exactly 10 is neither inside nor
// outside and fails with either setting. With the distance test skipped, a player in view gives
// NOT_RUN rather than SUCCESS.
TEST_F(CombatLeafTest, ProximityDetectionLooksWithinItsViewAndRange)
{
    GameObject* const player = SpawnPlayer(ZVector3());
    for (const SightCase& c : cSightCases)
    {
        SCOPED_TRACE(c.name);
        const float radians = c.degrees * cPi / 180.0f;
        // At 0 degrees this is (0, 0, -1), straight ahead; 90 degrees gives (1, 0, 0) and 180
        // gives (0, 0, 1), behind the ship.
        Place(player, ZVector3(std::sin(radians), 0.0f, -std::cos(radians)) * c.distance);
        L_ProximityDetection& sight = Make<L_ProximityDetection>();
        sight.detectionRange = 10.0f;
        sight.fieldOfView = c.fieldOfView;
        sight.detectOutside = c.detectOutside;
        sight.skipDistanceTest = c.skipDistanceTest;
        EXPECT_EQ(sight.Tick(), c.status);
    }
}

// healthKind 0 compares the hull and 1 the shield; passAbove selects which side of the threshold
// succeeds.
struct HealthCase
{
    const char* name;
    int         healthKind;
    bool        passAbove;
    float       thresholdPercent;
    float       hull;
    float       shield;
    NodeStatus  status;
};

// Maxima of 100.
const HealthCase cHealthCases[] = {
    { "hull at the threshold, below wanted", 0, false, 50.0f, 50.0f, 0.0f, BTBaseNode::FAILURE },
    { "hull at the threshold, above wanted", 0, true, 50.0f, 50.0f, 0.0f, BTBaseNode::FAILURE },
    { "hull below", 0, false, 50.0f, 20.0f, 0.0f, BTBaseNode::SUCCESS },
    { "hull gone, above 0 wanted", 0, true, 0.0f, 0.0f, 0.0f, BTBaseNode::FAILURE },
    { "hull whole, above 0 wanted", 0, true, 0.0f, 100.0f, 0.0f, BTBaseNode::SUCCESS },
    { "shield above", 1, true, 50.0f, 10.0f, 80.0f, BTBaseNode::SUCCESS },
    { "shield below", 1, false, 50.0f, 100.0f, 80.0f, BTBaseNode::FAILURE },
    { "another kind", 2, false, 50.0f, 20.0f, 20.0f, BTBaseNode::NOT_RUN },
};

// The comparison is strict on both sides: a hull of 50 out of 100 is neither above nor below 50
// percent and fails both ways. A kind other than 0 and 1 yields NOT_RUN.
TEST_F(CombatLeafTest, HealthDetectionComparesHullOrShieldWithItsThreshold)
{
    // This leaf is ticked before the ship has a CommonShipSys, which must count as a failure.
    L_HealthShieldDetection& unarmoured = Make<L_HealthShieldDetection>();
    EXPECT_EQ(unarmoured.Tick(), BTBaseNode::FAILURE) << "no CommonShipSys";
    CommonShipSys* const health = Add<CommonShipSys>(ship);
    for (const HealthCase& c : cHealthCases)
    {
        SCOPED_TRACE(c.name);
        // Both values are set in each row, so a leaf reading the wrong one is caught: with a hull
        // of 10 and a shield of 80, only the shield is above 50.
        health->currHullHealth = c.hull;
        health->currShieldHealth = c.shield;
        L_HealthShieldDetection& detection = Make<L_HealthShieldDetection>();
        detection.healthKind = c.healthKind;
        detection.passAbove = c.passAbove;
        detection.thresholdPercent = c.thresholdPercent;
        EXPECT_EQ(detection.Tick(), c.status);
    }
}

// The ship stands off the origin, is turned by 40 degrees and moves, so a bolt that ignored its
// position, heading or velocity would fail the checks.
class LaserTest : public CombatLeafTest
{
protected:
    void SetUp() override
    {
        CombatLeafTest::SetUp();
        WriteEffectPrefabs();
        Place(ship, ZVector3(1.0f, 2.0f, 3.0f), ZVector3(0.0f, 40.0f, 0.0f));
        BodyOf(ship).velocity = ZVector3(1.0f, 2.0f, 3.0f);
    }

    // The largest tilt off the heading of count shots, each checked.
    float LargestTilt(L_LaserProj& laser, const int count)
    {
        const Transform& transform = TransformOf(ship);
        // Ships fly towards their negative forward axis.
        const ZVector3 heading = -transform.m_forward;
        float largest = 0.0f;
        for (int shot = 0; shot < count; ++shot)
        {
            EXPECT_EQ(laser.Tick(), BTBaseNode::SUCCESS);
            const std::vector<GameObject*> bolts = GetFactory()->FindGameObjects("LaserProj");
            // The previous bolt is gone by the next shot, so the one found here belongs to this
            // tick.
            GameObject* const bolt = bolts.back();
            // A bolt's velocity is the ship's plus direction times speed, and this undoes it. At
            // speed 20, (1, 2, -17) minus (1, 2, 3) is (0, 0, -20), which divides to (0, 0, -1).
            const ZVector3 direction = (BodyOf(bolt).velocity - ZVector3(1.0f, 2.0f, 3.0f)) / laser.projectileSpeed;
            EXPECT_NEAR(direction.Length(), 1.0f, 1e-5f);
            ExpectNear(bolt->GetComponent<AIProjectileBehaviour>()->faceDir, direction);
            // The bolt starts on the untilted heading; the tilt affects only its direction.
            ExpectNear(TransformOf(bolt).m_position, ZVector3(1.0f, 2.0f, 3.0f) + heading * laser.spawnDistance);
            EXPECT_EQ(TransformOf(bolt).m_scale.z, 0.3f);
            const float tilt = Degrees(direction, heading);
            largest = tilt > largest ? tilt : largest;
            bolt->Destroy();
            // A frame has to pass for the destroyed bolt to leave the scene before the next shot.
            RunFrames(1);
        }
        return largest;
    }
};

// Seeded draws: 200 shots reach near the edge of the cone and never pass it.
TEST_F(LaserTest, BoltsTiltUpToTheSpreadAndTwiceItAgainstATargetFacingAway)
{
    GameObject* const player = SpawnPlayer(ZVector3());
    // The player has the ship's own angle of 40 degrees, so the headings agree and the narrow
    // bound of 10 applies.
    Place(player, ZVector3(1.0f, 2.0f, -17.0f), ZVector3(0.0f, 40.0f, 0.0f));
    L_LaserProj& laser = Make<L_LaserProj>();
    laser.spreadAngle = 10;
    laser.projectileSpeed = 20.0f;
    const float alike = LargestTilt(laser, 200);
    EXPECT_LE(alike, 10.001f);
    // The lower bound shows that the spread is really used; without it, bolts flying dead straight
    // would pass as well.
    EXPECT_GE(alike, 9.0f);

    // Only the angle changes: 220 is 180 degrees from the ship's 40, which doubles the bound to
    // 20.
    Place(player, ZVector3(1.0f, 2.0f, -17.0f), ZVector3(0.0f, 220.0f, 0.0f));
    const float opposed = LargestTilt(laser, 200);
    EXPECT_LE(opposed, 20.001f);
    EXPECT_GE(opposed, 19.0f);
    EXPECT_EQ(Output(), "");
}

// Without anything tagged "Player" the laser fires all the same, on the
// narrow cone and without a sound.
TEST_F(LaserTest, WithoutItsTargetTheLaserFiresNarrowAndSilent)
{
    L_LaserProj& laser = Make<L_LaserProj>();
    EXPECT_LE(LargestTilt(laser, 100), 10.001f);
    EXPECT_TRUE(SoundCalls("AI_LaserFire").empty());
    // A hundred shots without a player print the message once, not once per shot.
    EXPECT_EQ(OutputCount("L_LaserProj \"\": no object tagged \"Player\"\n"), 1) << Output();
}

// sounds is the number of fire sounds that a single shot should add.
struct FireSoundCase
{
    const char* name;
    float       distance;
    std::size_t sounds;
};

// The laser's sound fades out at 51 units; beyond, it is not played.
TEST_F(LaserTest, TheLaserSoundFadesWithTheDistanceToThePlayerAndStopsBeyond51Units)
{
    GameObject* const player = SpawnPlayer(ZVector3());
    const FireSoundCase cases[] = { { "near", 40.0f, 1 }, { "at 51", 51.0f, 0 }, { "beyond 51", 52.0f, 0 } };
    for (const FireSoundCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The player is moved along Z only, so its distance from the ship at (1, 2, 3) is exactly
        // c.distance.
        Place(player, ZVector3(1.0f, 2.0f, 3.0f + c.distance));
        // Recorded sounds pile up over the cases, so each shot is judged by the difference.
        const std::size_t before = SoundCalls("AI_LaserFire").size();
        Make<L_LaserProj>().Tick();
        const std::vector<SoundCall> sounds = SoundCalls("AI_LaserFire");
        ASSERT_EQ(sounds.size() - before, c.sounds);
        if (c.sounds > 0)
        {
            // The volume falls linearly from 0.15: at 40 units it is 0.15 * (1 - 40 / 51), about
            // 0.032. At 51 it reaches 0 and no call is made.
            EXPECT_NEAR(sounds.back().value, 0.15f * (1.0f - c.distance / 51.0f), 1e-6f);
        }
    }
    EXPECT_EQ(Count("LaserProj"), 3) << "a silent shot is fired all the same";
}

// Three missiles at 0, 120 and 240 degrees about the ship's Z axis from its
// Y axis, 2 out and 0.5 along Z, one sound each; none beyond 71 units.
TEST_F(CombatLeafTest, MissilesLeaveOnARingAroundTheShipsAxis)
{
    WriteEffectPrefabs();
    GameObject* const player = SpawnPlayer(ZVector3(0.0f, 0.0f, -60.0f));
    L_FighterMissiles& volley = Make<L_FighterMissiles>();
    EXPECT_EQ(volley.Tick(), BTBaseNode::SUCCESS);
    const std::vector<GameObject*> missiles = GetFactory()->FindGameObjects("AI_Missile");
    ASSERT_EQ(missiles.size(), 3u);
    std::vector<ZVector3> radials;
    for (GameObject* const missile : missiles)
    {
        // The ship is at the origin without rotation, so a missile's position is also its offset
        // from the ship.
        const ZVector3 offset = TransformOf(missile).m_position;
        EXPECT_NEAR(offset.z, 0.5f, 1e-5f);
        radials.push_back(ZVector3(offset.x, offset.y, 0.0f));
        EXPECT_NEAR(radials.back().Length(), 2.0f, 1e-5f);
    }
    ExpectNear(radials[0], ZVector3(0.0f, 2.0f, 0.0f));
    // All three pairs are measured, which proves even spacing but leaves open which way round the
    // ring runs.
    EXPECT_NEAR(Degrees(radials[0], radials[1]), 120.0f, 1e-2f);
    EXPECT_NEAR(Degrees(radials[1], radials[2]), 120.0f, 1e-2f);
    EXPECT_NEAR(Degrees(radials[2], radials[0]), 120.0f, 1e-2f);
    EXPECT_EQ(SoundCalls("AI_MissileFire").size(), 3u);

    // At 72 units the volley still fires, bringing the missiles to 6, while the sound count stays
    // at 3.
    Place(player, ZVector3(0.0f, 0.0f, -72.0f));
    volley.Tick();
    EXPECT_EQ(Count("AI_Missile"), 6);
    EXPECT_EQ(SoundCalls("AI_MissileFire").size(), 3u) << "beyond 71 units the volley is silent";

    // A count of 0 is allowed and spawns nothing.
    volley.missileCount = 0;
    volley.Tick();
    EXPECT_EQ(Count("AI_Missile"), 6);
}

// A ship flying along its own Z axis with no scatter angle throws each part
// along that axis, whatever the turn about it; a speed jitter of 0 draws 0.
TEST_F(CombatLeafTest, DeathThrowsTheDebrisOffTheShipsVelocityAndRemovesTheShipAfterTheDelay)
{
    WriteEffectPrefabs();
    // The parts hang two levels down, as in the fighter prefab: ship, then "EnemyFighter", then
    // the wings.
    GameObject* const debris = Spawn("EnemyFighter");
    ASSERT_TRUE(debris->SetParent(ship->id));
    std::vector<GameObject*> parts;
    for (int i = 0; i < 2; ++i)
    {
        parts.push_back(Spawn("Wing"));
        ASSERT_TRUE(parts.back()->SetParent(debris->id));
        // Each part starts with a sideways velocity of its own, so the test can tell adding to it
        // from overwriting it.
        Add<Rigidbody>(parts.back())->velocity = ZVector3(1.0f, 0.0f, 0.0f);
    }
    BodyOf(ship).velocity = ZVector3(0.0f, 0.0f, -4.0f);
    L_CheckDeath& death = Make<L_CheckDeath>();
    death.scatterAngle = 0;
    death.scatterSpeed = 2;
    death.scatterSpeedJitter = 0;
    death.destroyDelay = 0.5f;
    // A ship without health data counts as alive, so no explosion may appear.
    EXPECT_EQ(death.Tick(), BTBaseNode::SUCCESS) << "no CommonShipSys: alive";
    EXPECT_EQ(Count("BoomObj"), 0);

    CommonShipSys* const health = Add<CommonShipSys>(ship);
    health->currHullHealth = 0.0f;
    ZTime::GetInstance().deltaTime = 0.25f;
    EXPECT_EQ(death.Tick(), BTBaseNode::SUCCESS);
    for (GameObject* const part : parts)
    {
        // The part keeps its own 1 on X. The -12 on Z is the ship's -4 plus twice -4 for a
        // scatterSpeed of 2.
        ExpectNear(BodyOf(part).velocity, ZVector3(1.0f, 0.0f, -12.0f));
    }
    EXPECT_EQ(death.Tick(), BTBaseNode::SUCCESS);
    // Two dead ticks have passed, yet there is one explosion: it is set off once, not per tick.
    EXPECT_EQ(Count("BoomObj"), 1);
    EXPECT_EQ(ship->toBeDestroyed, 0);
    // The ship outlasts the first two dead ticks of 0.25 s and is marked for destruction on this
    // third one.
    death.Tick();
    EXPECT_NE(ship->toBeDestroyed, 0) << "0.5 s of dead ticks";
    for (GameObject* const part : parts)
    {
        // Unchanged velocities after three dead ticks show that the scatter, too, was applied only
        // once.
        ExpectNear(BodyOf(part).velocity, ZVector3(1.0f, 0.0f, -12.0f));
    }
}

// nearInterval 0.1 within 3, farInterval 2.0 from 60, outerDistance 70.
TEST_F(CombatLeafTest, TheCueRepeatsFasterAsTheTargetComesCloser)
{
    // 31.5 is the midpoint between 3 and 60, so the interval should be (0.1 + 2.0) / 2 = 1.05.
    GameObject* const player = SpawnPlayer(ZVector3(0.0f, 0.0f, -31.5f));
    ZTime::GetInstance().deltaTime = 0.25f;
    L_DistBasedSound& cue = Make<L_DistBasedSound>();
    std::vector<int> plays;
    for (int tick = 1; tick <= 12; ++tick)
    {
        const std::size_t before = SoundCalls("AI_MovementLoop_Short").size();
        EXPECT_EQ(cue.Tick(), BTBaseNode::RUNNING);
        if (SoundCalls("AI_MovementLoop_Short").size() > before)
        {
            plays.push_back(tick);
        }
    }
    EXPECT_FLOAT_EQ(cue.interval, 1.05f) << "halfway: the mean of the two";
    // The cue plays at once on tick 1. Four ticks of 0.25 s fall short of 1.05 and five exceed it,
    // so after ticks 2 to 6 it plays again on tick 7.
    EXPECT_EQ(plays, (std::vector<int>{ 1, 7 }));
    EXPECT_EQ(SoundCalls("AI_MovementLoop_Short").back().value, 0.2f);

    Place(player, ZVector3(0.0f, 0.0f, -500.0f));
    cue.Tick();
    EXPECT_FLOAT_EQ(cue.interval, 1.05f) << "beyond outerDistance it keeps the last";
    // Closer than 3 the interval stays at nearInterval and does not shrink further.
    Place(player, ZVector3(0.0f, 0.0f, -2.0f));
    cue.Tick();
    EXPECT_FLOAT_EQ(cue.interval, 0.1f);
}

} // namespace
