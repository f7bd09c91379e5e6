/*
 * Checks the bullets, the bullet spawner and the movement and scaling behaviours by running a
 * small world in fixed frames. A test sets public fields, begins play, runs a counted number of
 * frames and compares positions, sounds, pool lists or output. BulletTest supplies the pool and
 * the camera, SpawnerTest adds an emitter and reads its shots from the hit-point indicator, and
 * MovementTest stands apart with a single mover. Table tests call TearDown and SetUp for each
 * case, so pointers from one case must not be used in the next.
 */
#include "tests/GameplayTest.h"
#include "tests/ContactSphere.h"

#include "cutscenes/CamTransit.h"
#include "enemies/BH_MinionController.h"
#include "enemies/BH_PersistMovement.h"
#include "enemies/BH_ScalingBehaviour.h"
#include "enemies/BulletHell_BaseBullet.h"
#include "enemies/BulletHell_BulletSpawner.h"
#include "factory/graphics/Graphics.h"
#include "math/Random.h"
#include "math/Vector2.h"
#include "math/Vector4.h"
#include "player/CommonShipSys.h"
#include "player/PlayerHitShield.h"
#include "runtime/Transform.h"
#include "ui/HitPointIndicator.h"

#include <cmath>
#include <set>
#include <string>
#include <vector>

using MathLib::ZVector2;
using MathLib::ZVector3;
using MathLib::ZVector4;

namespace
{

// A power of two, so adding up steps is exact in floating point: 32 frames are 0.5 s and 64 are 1
// s. The frame counts expected below rest on that.
const float       cStep = 1.0f / 64.0f;
const char* const cPooled = "BulletHell_StraightBullet";
// The prefab behind this name sets no bullet keys; ShotSpreads expects its shots to be still at
// the emitter after three frames.
const char* const cStill = "BH_TargettingBullet";
const float       cPi = 3.14159265f;

// Builds the text of a one-object prefab file with a scale of 1. Further component blocks are
// appended as they are, so each must bring its own "---" separator.
std::string Block(const std::string& prefab, const std::string& components)
{
    return "Prefab:\nGameObject:\nstring gameObjName:" + prefab + "\nstring prefabName:" + prefab +
           "\n---\nTransform:\nVector3 m_scale:x:1, y:1, z:1\n" + components;
}

// Dereferences without a check, so the object must have a Transform.
Transform& TransformOf(GameObject* object)
{
    return *object->GetComponent<Transform>();
}

float Degrees(const float radians)
{
    return radians * 180.0f / cPi;
}

// Works in the opposite direction to WorldAt. A trip through both can be off by a rounding error,
// which the tests on an exact screen edge correct for.
ZVector2 ScreenOf(const ZVector3& point)
{
    return graphics::GetInstance().World2Screen(ZVector4(point, 1.0f));
}

// Lets a test name a place by its screen position and its depth from the camera; the visible width
// runs from -1 to 1.
ZVector3 WorldAt(const ZVector2& screen, const float depth)
{
    return graphics::GetInstance().Screen2World(screen, depth, false).GetVec3();
}

// The Mgr with its pool, the pooled bullet (speed 10, range 5, pooled) and
// the camera rig "MainCamera", unturned: its view axis is +z.
class BulletTest : public GameplayTest
{
protected:
    void SetUp() override
    {
        GameplayTest::SetUp();
        SetStep(cStep);
        WritePrefab(cPooled, Block(cPooled, "---\nBulletHell_BaseBullet:\nbool usePooling:True\n"
                                            "float initSpeed:10\nfloat maxSpeed:10\nfloat maxRange:5\n"));
        WritePrefab(cStill, Block(cStill, "---\nBulletHell_BaseBullet:\n"));
        // What a successful power-up roll leaves in the world; AnEmitterOutOfHealth counts these
        // objects.
        WritePrefab("PowerUpPart", Block("PowerUpPart", "---\nBulletHell_BaseBullet:\n"));
        mgr = Spawn("Mgr", "Mgr", ZVector3(0.0f, -500.0f, 0.0f));
        pool = Add<BH_MinionController>(mgr);
        // Returned bullets wait far below the scene, at the Mgr's own position, where they touch
        // nothing the tests place.
        pool->holdingWorldPos = ZVector3(0.0f, -500.0f, 0.0f);
        camera = Spawn("MainCamera");
    }

    // Play begins with count bullets started and parked, so that takes
    // reuse them as in a running stage: a new one spends its first frame on
    // Start.
    void BeginWithParked(const int count = 4)
    {
        BeginPlay();
        std::vector<GameObjectHolder> taken;
        // The bullets are held together before any goes back. Returned one by one, the same bullet
        // could be handed out again and fewer than count would be warmed up.
        for (int i = 0; i < count; ++i)
        {
            taken.push_back(pool->TakeFromPool(cPooled));
        }
        // Gives the new bullets the frame they spend on Start, before they are returned.
        RunFrames(1);
        for (const GameObjectHolder& bullet : taken)
        {
            pool->ReturnToPool(bullet);
        }
        RunFrames(1);
    }

    // A bullet from the pool at a point, flying along direction.
    BulletHell_BaseBullet* Take(const ZVector3& at, const ZVector3& direction = ZVector3(1.0f, 0.0f, 0.0f))
    {
        const GameObjectHolder taken = pool->TakeFromPool(cPooled);
        EXPECT_NE(taken, nullptr);
        TransformOf(*taken).m_position = at;
        BulletHell_BaseBullet* const bullet = taken->GetComponent<BulletHell_BaseBullet>();
        bullet->presetDir = true;
        bullet->moveDir = direction;
        return bullet;
    }

    static Transform& Of(BulletHell_BaseBullet* bullet)
    {
        return TransformOf(bullet->owner);
    }

    // Asks for both the bullet's own flag and the object's active state to be off. This works
    // because a pooled object outlives its flight; HitsOnThePlayer, whose shot is destroyed,
    // searches by name instead.
    static bool Parked(BulletHell_BaseBullet* bullet)
    {
        return !bullet->active && bullet->owner->GetActiveState() == 0;
    }

    // The tests add the rig before play begins, with its mode and transit state already fixed.
    CamTransit* AddRig(const int mode, const bool inTransit)
    {
        CamTransit* const rig = Add<CamTransit>(camera);
        rig->mode = mode;
        rig->inTransit = inTransit;
        return rig;
    }

    GameObject*          mgr = nullptr;
    BH_MinionController* pool = nullptr;
    GameObject*          camera = nullptr;
};

// Range, stop and speed rules at speed 10 and range 5.
TEST_F(BulletTest, RangeStopAndSpeedRules)
{
    // The last two fields bound the distance covered up to the last frame in which the bullet was
    // not parked.
    struct RuleCase
    {
        const char* name;
        int         despawnPolicy;
        bool        stopAtMaxRange;
        bool        stopAtMaxDur;
        float       maxSpeed;
        int         accelPolicy;
        float       accel;
        bool        parks;
        float       fewest;
        float       most;
    };
    // At speed 10 a frame covers 0.15625, so the range of 5 is reached after 32 frames, and 5.2
    // leaves room for one more. The duration of 1 s gives 10, with 9.8 allowing a frame less. In
    // the last case a steady speed of 1 would cover 1.5625 in 100 frames, so 20 to 22 shows that
    // the negative accel still speeds the bullet up.
    const RuleCase cases[] = {
        { "range despawn", 1, false, false, 10.0f, 0, 0.0f, true, 5.0f, 5.2f },
        { "stop at the range", 0, true, false, 10.0f, 0, 0.0f, false, 5.0f, 5.0f + 10.0f * cStep },
        { "the duration beats the range", 0, true, true, 10.0f, 0, 0.0f, false, 9.8f, 10.0f },
        { "range or lifetime with a stop", 3, true, false, 10.0f, 0, 0.0f, true, 5.0f, 5.2f },
        { "no top speed", 0, false, false, 0.0f, 0, 0.0f, false, 0.0f, 0.0f },
        { "squared, negative accel", 0, false, false, 100.0f, 2, -4.0f, false, 20.0f, 22.0f },
    };
    for (const RuleCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        BeginWithParked();
        const ZVector3 start(0.0f, 0.0f, -20.0f);
        BulletHell_BaseBullet* const bullet = Take(start);
        bullet->despawnPolicy = c.despawnPolicy;
        bullet->stopAtMaxRange = c.stopAtMaxRange;
        bullet->stopAtMaxDur = c.stopAtMaxDur;
        bullet->maxDuration = 1.0f;
        bullet->maxSpeed = c.maxSpeed;
        bullet->accelPolicy = c.accelPolicy;
        bullet->accel = c.accel;
        // The accelerating case starts slowly, so nearly all of its distance comes from the
        // acceleration.
        bullet->initSpeed = c.accelPolicy != 0 ? 1.0f : 10.0f;
        bullet->stopSound = "Halt";
        float travelled = 0.0f;
        // A hundred frames are about 1.56 s, well past both the range at 32 frames and the
        // duration at 64.
        for (int frame = 0; frame < 100 && !Parked(bullet); ++frame)
        {
            // Pooled in the first frame that starts at the range; before the
            // first, the world position is still the parked one.
            const float reached = frame > 0 ? (Of(bullet).m_world_pos - start).Length() : 0.0f;
            RunFrames(1);
            // Checked in both directions: the bullet may leave neither before the range nor a
            // frame late. Policy 0 has no such moment.
            if (c.despawnPolicy != 0)
            {
                EXPECT_EQ(Parked(bullet), reached >= 5.0f) << "frame " << Frame();
            }
            // Read while the bullet is flying, since parking puts it at the holding place and
            // would spoil the distance.
            if (!Parked(bullet))
            {
                travelled = (Of(bullet).m_position - start).Length();
            }
        }
        EXPECT_EQ(Parked(bullet), c.parks);
        EXPECT_GE(travelled, c.fewest - 1e-4f);
        EXPECT_LE(travelled, c.most + 1e-4f);
        // One sound in the whole run shows that the stop is announced when it happens and not
        // again in the frames at rest.
        if (c.stopAtMaxRange && !c.parks)
        {
            const std::vector<SoundCall> halts = SoundCalls("Halt");
            ASSERT_EQ(halts.size(), 1u);
            EXPECT_FLOAT_EQ(halts[0].value, 0.7f);
        }
    }
}

// A turn rate of 90 turns the way a quarter about the view axis in a second;
// homing ends with "seekDuration"; the wave adds its offset once a frame.
TEST_F(BulletTest, TurningHomingAndTheWave)
{
    BeginWithParked();
    BulletHell_BaseBullet* const turner = Take(ZVector3(0.0f, 0.0f, -20.0f), ZVector3(-1.0f, 0.0f, 0.0f));
    turner->angularVel = 90.0f;
    // With no top speed the bullet stays in place and its direction alone changes.
    turner->maxSpeed = 0.0f;
    // 64 frames of 90/64 degrees make a quarter turn, which takes the angle from 180 to 270
    // degrees, read back by atan2 as -90.
    RunFrames(64);
    const ZVector3 way = turner->moveDir.Normalized();
    EXPECT_NEAR(Degrees(std::atan2(way.y, way.x)), -90.0f, 0.5f) << "from -x towards -y about +z";
    EXPECT_NEAR(way.z, 0.0f, 1e-5f);

    TearDown();
    SetUp();
    // Ten units above the seeker, at right angles to its first direction, so homing shows up as a
    // growing y.
    Spawn("Ship", "Player", ZVector3(0.0f, 10.0f, -20.0f));
    BeginWithParked();
    BulletHell_BaseBullet* const seeker = Take(ZVector3(0.0f, 0.0f, -20.0f), ZVector3(1.0f, 0.0f, 0.0f));
    seeker->seekPlayer = true;
    seeker->angularVel = 90.0f;
    seeker->seekDuration = 0.5f;
    seeker->maxSpeed = 0.0f;
    // 30 frames are 0.469 s, still within the seek time.
    RunFrames(30);
    const ZVector3 homing = seeker->moveDir;
    EXPECT_GT(homing.y, 0.1f) << "turned towards the ship";
    // The 31st frame is the last under 0.5 s.
    RunFrames(1);
    const ZVector3 settled = seeker->moveDir;
    EXPECT_NE(settled, homing);
    // Long enough for any further turning to show; the exact comparison holds only if nothing
    // writes the direction any more.
    RunFrames(30);
    EXPECT_EQ(seeker->moveDir, settled) << "straight after the seek";

    // Two frame lengths show that the offset is added whole per frame and not scaled by the step.
    // The expected height after two frames is about 0.047 at cStep and 0.094 at twice that.
    for (const float step : { cStep, 2.0f * cStep })
    {
        SCOPED_TRACE(step);
        TearDown();
        SetUp();
        SetStep(step);
        BeginWithParked();
        const ZVector3 start(0.0f, 0.0f, -20.0f);
        BulletHell_BaseBullet* const waver = Take(start, ZVector3(-1.0f, 0.0f, 0.0f));
        waver->waveMotion = true;
        waver->waveMag = 0.5f;
        waver->wavePeriod = 2.0f;
        // Without forward motion the wave is the one thing that moves the bullet, so x must stay
        // at 0.
        waver->maxSpeed = 0.0f;
        RunFrames(2);
        // Sideways is the way crossed with the view axis: +y.
        const float expected = 0.5f * (std::sin((step + 3.14159f) * 2.0f) + std::sin((2.0f * step + 3.14159f) * 2.0f));
        EXPECT_NEAR(Of(waver).m_position.y, expected, 1e-5f);
        EXPECT_NEAR(Of(waver).m_position.x, 0.0f, 1e-6f);
    }
}

// The camera is what a fresh search finds now: renamed away it turns nothing,
// another object given its name turns the bullets again.
TEST_F(BulletTest, TheCameraIsTheOneNamedSoNow)
{
    GameObject* const spare = Spawn("Spare");
    BeginWithParked();
    BulletHell_BaseBullet* const turner = Take(ZVector3(0.0f, 0.0f, -20.0f), ZVector3(-1.0f, 0.0f, 0.0f));
    turner->angularVel = 90.0f;
    turner->maxSpeed = 0.0f;
    // Eight frames turn the direction by 11.25 degrees, enough to tell it from the start value.
    RunFrames(8);
    const ZVector3 turned = turner->moveDir;
    EXPECT_NE(turned, ZVector3(-1.0f, 0.0f, 0.0f));
    // The object stays alive under another name, so a bullet that kept a pointer to it would go on
    // turning and fail the next check.
    camera->name = "Retired";
    RunFrames(8);
    EXPECT_EQ(turner->moveDir, turned);
    spare->name = "MainCamera";
    RunFrames(8);
    EXPECT_NE(turner->moveDir, turned);
}

// In the top-down view a bullet at screen x 1.1 stays; beyond, it leaves once
// 0.1 s off screen add up, over two excursions. In the other views only a
// transit takes it, and only with "destroyWhenTransit".
TEST_F(BulletTest, CameraRules)
{
    // The transit flag is on in the top-down mode on purpose: the bullet that stays on the edge
    // shows that the flag has no effect there.
    AddRig(3, true);
    BeginWithParked();
    ZVector3 edge = WorldAt(ZVector2(1.1f, 0.0f), 20.0f);
    // Rounding may place the point just outside 1.1. Moving x by the smallest float step towards 0
    // brings it to the edge or barely inside.
    while (ScreenOf(edge).x > 1.1f)
    {
        edge.x = std::nextafter(edge.x, 0.0f);
    }
    const ZVector3 beyond = WorldAt(ZVector2(1.2f, 0.0f), 20.0f);
    BulletHell_BaseBullet* const bullet = Take(edge);
    bullet->maxSpeed = 0.0f;
    // 0.31 s on the edge, three times what a bullet off screen is allowed.
    RunFrames(20);
    EXPECT_FALSE(Parked(bullet)) << "on the edge, and no transit rule in this view";
    Of(bullet).m_position = beyond;
    // Four frames outside, ten inside, then two outside make 0.094 s off screen. The stay inside
    // must not clear the count, or the seventh frame would not park the bullet.
    RunFrames(4);
    Of(bullet).m_position = edge;
    RunFrames(10);
    Of(bullet).m_position = beyond;
    RunFrames(2);
    EXPECT_FALSE(Parked(bullet)) << "6 frames off screen";
    RunFrames(1);
    EXPECT_TRUE(Parked(bullet)) << "7 frames: 0.109 s";

    struct TransitCase
    {
        const char* name;
        int         mode;
        bool        inTransit;
        bool        destroyWhenTransit;
        bool        parks;
    };
    const TransitCase cases[] = {
        { "arc, in transit", 1, true, true, true },
        { "track, in transit, kept", 2, true, false, false },
        { "track, arrived", 2, false, true, false },
    };
    for (const TransitCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        AddRig(c.mode, c.inTransit);
        BeginWithParked();
        // Started off screen and kept there for 0.156 s, so the two cases that stay also show that
        // the 0.1 s rule does not apply in these modes.
        BulletHell_BaseBullet* const flying = Take(beyond);
        flying->destroyWhenTransit = c.destroyWhenTransit;
        RunFrames(10);
        EXPECT_EQ(Parked(flying), c.parks);
    }
}

// Three steps of contact with the ship as either side: three times the damage,
// one sound, one shield bubble; "destroyUponCollision" parks the bullet, but
// only with a Mgr.
TEST_F(BulletTest, HitsOnThePlayer)
{
    struct HitCase
    {
        const char* name;
        bool        shipFirst;
        bool        destroyUponCollision;
        bool        withMgr;
        int         hits;
        bool        stays;
    };
    const HitCase cases[] = {
        { "ship as A", true, false, true, 3, true },
        { "ship as B", false, false, true, 3, true },
        { "leaves on the hit", true, true, true, 1, false },
        { "no Mgr to leave by", false, true, false, 3, true },
    };
    for (const HitCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Add<PlayerHitShield>(mgr);
        // Changing the tag hides the Mgr from searches by tag while the object itself remains.
        if (!c.withMgr)
        {
            mgr->tag = "NONE";
        }
        GameObject* ship = nullptr;
        GameObject* shot = nullptr;
        const ZVector3 at(0.0f, 0.0f, -20.0f);
        // The order of spawning decides which object is side A of the contact, so the table covers
        // both orders.
        if (c.shipFirst)
        {
            ship = Spawn("Ship", "Player", at);
        }
        shot = Spawn("Shot", "NONE", at);
        if (!c.shipFirst)
        {
            ship = Spawn("Ship", "Player", at);
        }
        AddContactSphere(ship, 1.0f);
        CommonShipSys* const health = Add<CommonShipSys>(ship);
        health->maxHullHealth = 1000.0f;
        AddContactSphere(shot, 1.0f);
        BulletHell_BaseBullet* const bullet = Add<BulletHell_BaseBullet>(shot);
        // This shot is spawned directly, so no pool switches it on.
        bullet->active = true;
        bullet->damage = 3.0f;
        bullet->destroyUponCollision = c.destroyUponCollision;
        BeginPlay();
        // Set after play has begun, so the expected losses count from exactly 1000: 991 after
        // three hits of 3, 997 after one.
        health->currHullHealth = 1000.0f;
        RunFrames(3);
        EXPECT_FLOAT_EQ(health->currHullHealth, 1000.0f - 3.0f * static_cast<float>(c.hits));
        ASSERT_EQ(SoundCalls("AI_LaserHit_1").size(), 1u);
        EXPECT_FLOAT_EQ(SoundCalls("AI_LaserHit_1")[0].value, 0.2f);
        const std::string output = Output();
        // The PlayerShield prefab does not exist in this world, so the message about it serves as
        // proof that a bubble was asked for.
        const std::string bubble = "PlayerHitShield: no prefab \"PlayerShield\"";
        EXPECT_EQ(output.find(bubble) != std::string::npos, c.withMgr) << output;
        // The first and the last match are the same place when the text occurs once. Without a Mgr
        // both searches find nothing, and the comparison still holds.
        EXPECT_EQ(output.find(bubble), output.rfind(bubble)) << "one bubble";
        EXPECT_EQ(Find("Shot") != nullptr, c.stays);
    }
}

// A pooled bullet that leaves on its hit goes back to the pool, parked.
TEST_F(BulletTest, APooledBulletLeavesItsHitForThePool)
{
    const ZVector3 at(0.0f, 0.0f, -20.0f);
    GameObject* const ship = Spawn("Ship", "Player", at);
    AddContactSphere(ship, 1.0f);
    CommonShipSys* const health = Add<CommonShipSys>(ship);
    health->maxHullHealth = 1000.0f;
    // With one parked bullet the free list must end at size 1, which also catches a bullet that is
    // returned twice.
    BeginWithParked(1);
    health->currHullHealth = 1000.0f;
    BulletHell_BaseBullet* const bullet = Take(at);
    AddContactSphere(bullet->owner, 1.0f);
    bullet->damage = 3.0f;
    bullet->maxSpeed = 0.0f;
    RunFrames(3);
    // A single loss of 3 although three frames run: the bullet leaves at the first contact.
    EXPECT_FLOAT_EQ(health->currHullHealth, 997.0f);
    EXPECT_TRUE(Parked(bullet));
    EXPECT_EQ(pool->freeLists[cPooled].size(), 1u);
    EXPECT_EQ(SoundCalls("AI_LaserHit_1").size(), 1u);
}

// A lifetime bullet taken twice flies its whole "maxDuration" from where
// the taker put it each time. The first life hits the ship, with the sound;
// a hit in the second costs hull, silently.
TEST_F(BulletTest, AReusedBulletStartsAfresh)
{
    // 50 units from the place of the second life, so that life meets the ship when the test moves
    // the bullet there and not earlier.
    const ZVector3 onShip(50.0f, 0.0f, -20.0f);
    GameObject* const ship = Spawn("Ship", "Player", onShip);
    AddContactSphere(ship, 1.0f);
    CommonShipSys* const health = Add<CommonShipSys>(ship);
    health->maxHullHealth = 1000.0f;
    // One bullet in the pool means that the second take receives the same object as the first.
    BeginWithParked(1);
    health->currHullHealth = 1000.0f;
    const ZVector3 places[] = { onShip, ZVector3(0.0f, 0.0f, -20.0f) };
    for (int life = 0; life < 2; ++life)
    {
        SCOPED_TRACE(life);
        BulletHell_BaseBullet* const bullet = Take(places[life]);
        if (life == 0)
        {
            // Added once: the component stays on the pooled object and serves the second life too.
            AddContactSphere(bullet->owner, 0.5f);
        }
        bullet->despawnPolicy = 2;
        bullet->maxDuration = 0.5f;
        // Keeps the contact from ending the flight, so the lifetime alone decides when the bullet
        // parks.
        bullet->destroyUponCollision = false;
        bullet->maxSpeed = 0.0f;
        RunFrames(1);
        // Checked after a frame, by which time the start position must be where the taker put the
        // bullet and no longer the one from its former life.
        EXPECT_EQ(bullet->startPos, places[life]);
        RunFrames(19);
        EXPECT_EQ(Of(bullet).m_position, places[life]);
        const float before = health->currHullHealth;
        // Frame 21 of this life. In the second life it is the first contact; in the first the
        // bullet has been on the ship all along.
        Of(bullet).m_position = onShip;
        RunFrames(1);
        EXPECT_LT(health->currHullHealth, before);
        RunFrames(10);
        EXPECT_FALSE(Parked(bullet)) << "31 frames of 32";
        // The 32nd frame completes 0.5 s. A clock carried over from the first life would park the
        // second one early.
        RunFrames(1);
        EXPECT_TRUE(Parked(bullet));
        // Counted over both lives, so the second round proves that the later hit made no sound.
        EXPECT_EQ(SoundCalls("AI_LaserHit_1").size(), 1u);
        RunFrames(1);
    }
}

// An emitter that stays where it is, facing -x with +y up.
class SpawnerTest : public BulletTest
{
protected:
    // Must follow each SetUp, because the indicator it adds belongs to the current Mgr. The
    // indicator's target list is how these tests find the shots.
    BulletHell_BulletSpawner* PlaceSpawner(const ZVector3& at = ZVector3(0.0f, 0.0f, -20.0f))
    {
        GameObject* const object = Spawn("Spawner", "Enemy", at);
        BulletHell_BulletSpawner* const spawner = Add<BulletHell_BulletSpawner>(object);
        spawner->bulletPrefabName = cStill;
        spawner->usePooling = true;
        indicator = Add<HitPointIndicator>(mgr);
        return spawner;
    }

    // The turn of a shot's way from -x about +y, in degrees.
    static float Heading(const GameObjectHolder& shot)
    {
        // The way -x gives atan2(0, 1), which is 0 degrees, and +z gives 90.
        const ZVector3 d = shot->GetComponent<BulletHell_BaseBullet>()->moveDir;
        return Degrees(std::atan2(d.z, -d.x));
    }

    std::vector<int> WatchedHeadings(size_t from = 0) const
    {
        std::vector<int> headings;
        for (size_t i = from; i < indicator->targets.size(); ++i)
        {
            // Rounded to whole degrees so that lists of headings can be compared exactly.
            headings.push_back(static_cast<int>(std::lround(Heading(indicator->targets[i]))));
        }
        return headings;
    }

    HitPointIndicator* indicator = nullptr;
};

// Three shots of five, evenly -20 to 20 about Y, the sweep reversed after
// every shot; random spreads of whole degrees.
TEST_F(SpawnerTest, ShotSpreads)
{
    // Five bullets over 40 degrees leave four gaps of 10. With ping-pong the second shot runs from
    // 20 down to -20, and the third runs upwards again.
    BulletHell_BulletSpawner* const spawner = PlaceSpawner();
    spawner->shotNum = 3;
    spawner->spawnsPerShot = 5;
    spawner->shotSpreadPolicy = 1;
    spawner->shotSpreadAngleMin = -20.0f;
    spawner->shotSpreadAngleMax = 20.0f;
    spawner->shotSpreadPingPong = true;
    spawner->shotSound = "Shot";
    BeginPlay();
    RunFrames(3);
    EXPECT_EQ(WatchedHeadings(), (std::vector<int>{ -20, -10, 0, 10, 20, 20, 10, 0, -10, -20, -20, -10, 0, 10, 20 }));
    // Three sounds for fifteen bullets: the sound belongs to the shot, not to the bullet.
    EXPECT_EQ(SoundCalls("Shot").size(), 3u);
    EXPECT_FLOAT_EQ(SoundCalls("Shot")[0].value, 0.07f);
    for (const GameObjectHolder& shot : indicator->targets)
    {
        EXPECT_EQ(TransformOf(*shot).m_position, ZVector3(0.0f, 0.0f, -20.0f));
        EXPECT_EQ(shot->GetComponent<BulletHell_BaseBullet>()->upDir, ZVector3(0.0f, 1.0f, 0.0f));
    }

    struct RandomCase
    {
        const char* name;
        float       low;
        float       high;
        int         fewest;
        int         most;
    };
    // The expected results leave the low end out: 0 to 10 gives the ten values 1 to 10. A span
    // under one degree gives its low end alone.
    const RandomCase cases[] = { { "0 to 10", 0.0f, 10.0f, 1, 10 }, { "a span of 0.5", 3.0f, 3.5f, 3, 3 } };
    for (const RandomCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // A fixed seed makes the draws the same in each run; it is set before play, when the shots
        // are drawn.
        MathLib::SeedRand(1);
        BulletHell_BulletSpawner* const random = PlaceSpawner();
        random->shotNum = 1;
        random->spawnsPerShot = 200;
        random->shotSpreadPolicy = 2;
        random->shotSpreadAngleMin = c.low;
        random->shotSpreadAngleMax = c.high;
        BeginPlay();
        RunFrames(1);
        ASSERT_EQ(indicator->targets.size(), 200u);
        std::set<int> headings;
        for (const GameObjectHolder& shot : indicator->targets)
        {
            EXPECT_NEAR(Heading(shot), std::round(Heading(shot)), 1e-3f);
            headings.insert(static_cast<int>(std::lround(Heading(shot))));
        }
        EXPECT_EQ(*headings.begin(), c.fewest);
        EXPECT_EQ(*headings.rbegin(), c.most);
        // With whole degrees and both ends known, this size means that no value between them is
        // missing. 200 draws over ten values leave ample room for that.
        EXPECT_EQ(headings.size(), static_cast<size_t>(c.most - c.fewest + 1));
    }
}

// The first shot leaves at once; a later volley's first "shotinterval" after
// its cooldown. Without shots every cooldown ends in a volley end.
TEST_F(SpawnerTest, VolleyTiming)
{
    // An interval of four steps puts the two shots five frames apart, at 1 and 6, and the volley
    // ends in frame 7. The cooldown of eight steps and another shot interval lead to frame 20, the
    // next shot follows at 25 and the second end at 26.
    BulletHell_BulletSpawner* const spawner = PlaceSpawner();
    spawner->shotNum = 2;
    spawner->spawnsPerShot = 1;
    spawner->shotinterval = 4.0f * cStep;
    spawner->volleyInterval = 8.0f * cStep;
    spawner->volleySound = "Volley";
    spawner->volleySpreadPolicy = 1;
    spawner->volleySpreadAngleMin = -30.0f;
    spawner->volleySpreadAngleMax = 30.0f;
    spawner->volleySpreadPingPong = true;
    BeginPlay();
    std::vector<int> shotFrames;
    for (int i = 0; i < 26; ++i)
    {
        const size_t before = indicator->targets.size();
        RunFrames(1);
        // Growth of the target list marks the frame of a shot.
        if (indicator->targets.size() > before)
        {
            shotFrames.push_back(Frame());
        }
    }
    EXPECT_EQ(shotFrames, (std::vector<int>{ 1, 6, 20, 25 }));
    // Two shots take the two ends of the spread, and the second volley takes them in reverse.
    EXPECT_EQ(WatchedHeadings(), (std::vector<int>{ -30, 30, 30, -30 })) << "reversed after the volley";
    ASSERT_EQ(SoundCalls("Volley").size(), 2u);
    EXPECT_EQ(SoundCalls("Volley")[0].frame, 7);
    EXPECT_EQ(SoundCalls("Volley")[1].frame, 26);

    TearDown();
    SetUp();
    BulletHell_BulletSpawner* const idle = PlaceSpawner();
    // No shots are configured here, so the volley sound alone marks the rhythm: a cooldown of four
    // steps gives ends five frames apart.
    idle->volleyInterval = 4.0f * cStep;
    idle->volleySound = "Volley";
    BeginPlay();
    RunFrames(12);
    std::vector<int> ends;
    for (const SoundCall& call : SoundCalls("Volley"))
    {
        ends.push_back(call.frame);
        EXPECT_FLOAT_EQ(call.value, 0.07f);
    }
    EXPECT_EQ(ends, (std::vector<int>{ 1, 6, 11 }));
    EXPECT_TRUE(indicator->targets.empty());
}

// With "shootWithinScreen" an emitter on the screen's edge fires, one beyond
// it does not.
TEST_F(SpawnerTest, TheScreenGate)
{
    for (const float x : { 1.0f, -1.0f, 1.05f })
    {
        SCOPED_TRACE(x);
        TearDown();
        SetUp();
        ZVector3 at = WorldAt(ZVector2(x, 0.0f), 20.0f);
        // Runs for the two edge positions and moves the point inwards past any rounding error. The
        // position at 1.05 is meant to lie outside and is left alone.
        while (x <= 1.0f && std::fabs(ScreenOf(at).x) > 1.0f)
        {
            at.x = std::nextafter(at.x, 0.0f);
        }
        BulletHell_BulletSpawner* const spawner = PlaceSpawner(at);
        spawner->shootWithinScreen = true;
        spawner->shotNum = 1;
        spawner->spawnsPerShot = 1;
        BeginPlay();
        RunFrames(2);
        EXPECT_EQ(indicator->targets.size(), std::fabs(x) <= 1.0f ? 1u : 0u);
    }
}

// Out of health: with "handleDestruction" one roll for a power-up and gone;
// without, a roll every frame.
TEST_F(SpawnerTest, AnEmitterOutOfHealth)
{
    for (const bool handles : { true, false })
    {
        SCOPED_TRACE(handles);
        TearDown();
        SetUp();
        BulletHell_BulletSpawner* const spawner = PlaceSpawner();
        spawner->handleDestruction = handles;
        // The Mgr carries the pool component whose power-up settings are changed below.
        spawner->spawnOwner = GetFactory()->GetGameObjectHandleByID(mgr->id);
        CommonShipSys* const health = Add<CommonShipSys>(spawner->owner);
        BeginPlay();
        // Emptied after play has begun, so the three frames that follow all see an emitter without
        // health.
        health->currHullHealth = 0.0f;
        // With these rates each roll yields a power-up, so the number of parts equals the number
        // of rolls: one when the emitter goes, three when it stays for three frames.
        pool->powerupRateIncre = 0;
        pool->powerupBaseRate = 100;
        pool->powerupChance = 100;
        RunFrames(3);
        EXPECT_EQ(GetFactory()->FindGameObjects("PowerUpPart").size(), handles ? 1u : 3u);
        EXPECT_EQ(Find("Spawner") != nullptr, !handles);
    }
}

// A prefab that does not instantiate: no shot, one message.
TEST_F(SpawnerTest, AShotThatDoesNotInstantiateIsSkipped)
{
    BulletHell_BulletSpawner* const spawner = PlaceSpawner();
    spawner->bulletPrefabName = "NoSuchBullet";
    // Takes the path that instantiates the prefab directly instead of asking the pool.
    spawner->usePooling = false;
    spawner->shotNum = 3;
    spawner->spawnsPerShot = 2;
    BeginPlay();
    RunFrames(5);
    EXPECT_TRUE(indicator->targets.empty());
    const std::string line = "BulletHell_BulletSpawner: no bullet from the prefab \"NoSuchBullet\"";
    const std::string output = Output();
    ASSERT_NE(output.find(line), std::string::npos) << output;
    // Three shots of two bullets fail more than once, yet the message must appear a single time.
    EXPECT_EQ(output.find(line), output.rfind(line));
}

// Movement over the screen plane, 20 ahead of the camera.
class MovementTest : public GameplayTest
{
protected:
    // Builds on GameplayTest directly, so there is no Mgr, pool or rig here. The mover starts at
    // the centre of the screen.
    void SetUp() override
    {
        GameplayTest::SetUp();
        SetStep(cStep);
        mover = Spawn("Mover", "Enemy", WorldAt(ZVector2(), 20.0f));
        movement = Add<BH_PersistMovement>(mover);
        movement->stopSound = "Stop";
    }

    // Returns a live reference, so a test that compares across frames has to copy the value first.
    ZVector3& Position()
    {
        return TransformOf(mover).m_position;
    }

    GameObject*         mover = nullptr;
    BH_PersistMovement* movement = nullptr;
};

// Three patrol points in order, again and again, a stop sound at each and
// "stayDur" there.
TEST_F(MovementTest, PatrolPointsInOrder)
{
    const std::vector<ZVector2> points = { ZVector2(0.5f, 0.0f), ZVector2(0.0f, 0.5f), ZVector2(-0.5f, -0.5f) };
    movement->useRandRange = false;
    movement->patrolPtVec = points;
    movement->withArrival = false;
    movement->moveSpeed = 20.0f;
    movement->proximityRange = 0.2f;
    movement->stayDur = 4.0f * cStep;
    BeginPlay();
    size_t heard = 0;
    std::vector<int> visited;
    for (int frame = 0; frame < 400; ++frame)
    {
        RunFrames(1);
        // A new stop sound is the sign of an arrival; the other frames are skipped.
        if (SoundCalls("Stop").size() == heard)
        {
            continue;
        }
        heard = SoundCalls("Stop").size();
        const ZVector3 stop = Position();
        for (size_t i = 0; i < points.size(); ++i)
        {
            // If no point is within the proximity range, nothing is recorded, and the comparison
            // with the number of sounds at the end fails.
            if ((WorldAt(points[i], 20.0f) - stop).Length() <= 0.2f)
            {
                visited.push_back(static_cast<int>(i));
            }
        }
        // The stay of four steps: the position must not change for four frames and must change in
        // the fifth. The counter is moved along so that the limit of 400 still counts real frames.
        RunFrames(4);
        frame += 4;
        EXPECT_EQ(Position(), stop) << "staying";
        RunFrames(1);
        frame += 1;
        EXPECT_NE(Position(), stop) << "on again";
    }
    // A fourth stop is needed to see the patrol wrap round from the third point to the first.
    ASSERT_GE(visited.size(), 4u);
    for (size_t i = 0; i < visited.size(); ++i)
    {
        EXPECT_EQ(visited[i], static_cast<int>(i % 3));
    }
    EXPECT_EQ(visited.size(), SoundCalls("Stop").size());
    EXPECT_FLOAT_EQ(SoundCalls("Stop")[0].value, 0.06f);
}

// No points: no movement. An index past a shortened list starts over at the
// first point.
TEST_F(MovementTest, PatrolListsEmptyOrShortened)
{
    movement->useRandRange = false;
    const ZVector3 start = Position();
    BeginPlay();
    RunFrames(10);
    EXPECT_EQ(Position(), start);
    // Filled in during play, after ten frames with an empty list, so the behaviour must read the
    // list afresh. Index 5 lies beyond its two points.
    movement->patrolPtVec = { ZVector2(0.5f, 0.0f), ZVector2(-0.5f, 0.0f) };
    movement->patrolIndex = 5;
    RunFrames(1);
    EXPECT_GT(Position().x, start.x) << "towards the first point";
    EXPECT_EQ(movement->patrolIndex, 0);
}

// Random points lie in the box, also with its bounds reversed; policy 1
// takes "moveDur" for a leg; a leg of no duration lands on its point.
TEST_F(MovementTest, RandomPointsAndLegDurations)
{
    movement->screenXRangeVec = ZVector2(-0.5f, 0.5f);
    movement->screenYRangeVec = ZVector2(0.2f, -0.3f);
    // So wide that any point counts as reached at once; this gives a new pick and a stop sound in
    // each of the 50 frames.
    movement->proximityRange = 1000.0f;
    BeginPlay();
    std::set<float> xs;
    for (int pick = 0; pick < 50; ++pick)
    {
        RunFrames(1);
        const ZVector2 screen = ScreenOf(movement->targetPos);
        EXPECT_GE(screen.x, -0.5f - 1e-4f);
        EXPECT_LE(screen.x, 0.5f + 1e-4f);
        EXPECT_GE(screen.y, -0.3f - 1e-4f);
        EXPECT_LE(screen.y, 0.2f + 1e-4f);
        xs.insert(screen.x);
    }
    // Well over half must differ, which leaves room for a few equal draws.
    EXPECT_GT(xs.size(), 40u) << "a fresh point every pick";
    EXPECT_EQ(SoundCalls("Stop").size(), 50u);

    for (const float legTime : { 0.5f, 0.0f })
    {
        SCOPED_TRACE(legTime);
        TearDown();
        SetUp();
        // Equal bounds reduce the random box to one point, so the target is known in advance.
        movement->screenXRangeVec = ZVector2(0.5f, 0.5f);
        movement->screenYRangeVec = ZVector2(0.25f, 0.25f);
        movement->movePolicy = 1;
        movement->moveDur = legTime;
        movement->proximityRange = 0.01f;
        const ZVector3 target = WorldAt(ZVector2(0.5f, 0.25f), 20.0f);
        BeginPlay();
        // The stop sound ends the run; the limit of 100 frames lies far beyond the 34 allowed for
        // the longer leg.
        const int arrival = RunUntil([this]() { return !SoundCalls("Stop").empty(); }, 100);
        // Moving for 32 frames, ± 1, then the frame of arrival.
        if (legTime > 0.0f)
        {
            EXPECT_GE(arrival, 32);
            EXPECT_LE(arrival, 34);
        }
        else
        {
            EXPECT_LE(arrival, 2);
        }
        // Also guards the leg of no duration: a position that is not a number would fail this
        // comparison.
        EXPECT_LE((Position() - target).Length(), 0.01f);
    }
}

// Growth stops at "maxScale"; "duration" 0 never destroys, 0.25 s does.
TEST_F(MovementTest, ScalingStopsAndEnds)
{
    for (const float duration : { 0.0f, 0.25f })
    {
        SCOPED_TRACE(duration);
        TearDown();
        SetUp();
        GameObject* const grower = Spawn("Grower");
        TransformOf(grower).m_scale = ZVector3(1.0f, 1.0f, 1.0f);
        BH_ScalingBehaviour* const scaling = Add<BH_ScalingBehaviour>(grower);
        scaling->scalingRate = 1.1f;
        scaling->maxScale = 2.0f;
        scaling->duration = duration;
        BeginPlay();
        // 15 frames are 0.234 s, just short of the duration, so both objects must still be there.
        RunFrames(15);
        ASSERT_NE(Find("Grower"), nullptr);
        RunFrames(1);
        if (duration > 0.0f)
        {
            EXPECT_EQ(Find("Grower"), nullptr) << "16 frames: 0.25 s";
            // The object is gone in this case, so the pointer must not be read below.
            continue;
        }
        RunFrames(100);
        ASSERT_NE(Find("Grower"), nullptr);
        const ZVector3 scale = TransformOf(grower).m_scale;
        EXPECT_GE(scale.x, 2.0f);
        // Growth may overshoot by the last step: a scale just under 2, times 1.1, is still under
        // 2.2.
        EXPECT_LT(scale.x, 2.2f);
        EXPECT_EQ(scale.y, scale.x);
    }
}

} // namespace
