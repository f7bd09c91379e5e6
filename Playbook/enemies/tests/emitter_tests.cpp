#include "tests/GameplayTest.h"
#include "tests/ContactSphere.h"

#include "cutscenes/CamAxis.h"
#include "enemies/BH_Bouncer.h"
#include "enemies/BH_BulletSpawnerStandalone.h"
#include "enemies/BH_LineSpread.h"
#include "enemies/BH_MinionController.h"
#include "enemies/BH_OrbitingProjectile.h"
#include "enemies/BH_Tether.h"
#include "enemies/BulletHell_BaseBullet.h"
#include "factory/graphics/components/MaterialComponent.h"
#include "math/Random.h"
#include "player/CommonShipSys.h"
#include "player/PlayerHitShield.h"
#include "runtime/Transform.h"
#include "ui/HitPointIndicator.h"

#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using MathLib::ZVector2;
using MathLib::ZVector3;

namespace
{

const float       cStep = 1.0f / 64.0f;
const char* const cPooled = "BulletHell_StraightBullet";
const float       cPi = 3.14159265f;

std::string Block(const std::string& prefab, const std::string& components)
{
    return "Prefab:\nGameObject:\nstring gameObjName:" + prefab + "\nstring prefabName:" + prefab +
           "\n---\nTransform:\nVector3 m_scale:x:1, y:1, z:1\n" + components;
}

float Degrees(const float radians)
{
    return radians * 180.0f / cPi;
}

Transform& TransformOf(GameObject* object)
{
    return *object->GetComponent<Transform>();
}

BulletHell_BaseBullet& BulletOf(GameObject* object)
{
    return *object->GetComponent<BulletHell_BaseBullet>();
}

void ExpectNear(const ZVector3& actual, const ZVector3& expected, const float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The Mgr with its pools and the watched list, and the pooled bullet.
class EmitterTest : public GameplayTest
{
protected:
    void SetUp() override
    {
        GameplayTest::SetUp();
        SetStep(cStep);
        WritePrefab(cPooled, Block(cPooled, "---\nBulletHell_BaseBullet:\n"));
        mgr = Spawn("Mgr", "Mgr", ZVector3(0.0f, -500.0f, 0.0f));
        pool = Add<BH_MinionController>(mgr);
        indicator = Add<HitPointIndicator>(mgr);
        pool->holdingWorldPos = ZVector3(0.0f, -500.0f, 0.0f);
    }

    // An unturned emitter 10 ahead of the camera: it faces -z, its Y row up.
    BH_BulletSpawnerStandalone* PlaceEmitter(int shots, int perShot)
    {
        BH_BulletSpawnerStandalone* const emitter =
            Add<BH_BulletSpawnerStandalone>(Spawn("Emitter", "Enemy", ZVector3(0.0f, 0.0f, -10.0f)));
        emitter->bulletPrefabName = cPooled;
        emitter->shotNum = shots;
        emitter->spawnsPerShot = perShot;
        return emitter;
    }

    // The live bullets of the pooled prefab, by object.
    std::set<GameObject*> LiveBullets() const
    {
        std::set<GameObject*> live;
        const GameObjectMap& objects = GetFactory()->GetGameObjectMap();
        const GameObjectMap::const_iterator group = objects.find(cPooled);
        if (group == objects.end())
        {
            return live;
        }
        for (const GameObjectGroup::value_type& entry : group->second)
        {
            if (entry.second != nullptr && entry.second->GetActiveState() == 1)
            {
                live.insert(entry.second);
            }
        }
        return live;
    }

    // The turn of a bullet's direction from -z about +y, in degrees.
    static float Heading(GameObject* bullet)
    {
        const ZVector3 d = BulletOf(bullet).moveDir;
        return Degrees(std::atan2(-d.x, -d.z));
    }

    GameObject*          mgr = nullptr;
    BH_MinionController* pool = nullptr;
    HitPointIndicator*   indicator = nullptr;
};

// Each shot fans its five bullets at -20, -10, 0, 10 and 20 degrees about the
// emitter's Y row, from the pool, watched by the Mgr; the first shot on the
// first frame, the next "shotinterval" and a frame later, the next volley's
// first "volleyInterval" + "shotinterval" + 2 frames after the last shot.
TEST_F(EmitterTest, AFixedEmitterFiresVolleysOfEvenFans)
{
    BH_BulletSpawnerStandalone* const emitter = PlaceEmitter(3, 5);
    emitter->shotSpreadPolicy = 1;
    emitter->shotSpreadAngleMin = -20.0f;
    emitter->shotSpreadAngleMax = 20.0f;
    emitter->shotinterval = 4.0f * cStep;
    emitter->volleyInterval = 8.0f * cStep;
    BeginPlay();
    std::vector<int> shotFrames;
    std::set<GameObject*> seen;
    for (int i = 0; i < 40; ++i)
    {
        RunFrames(1);
        std::vector<GameObject*> fresh;
        for (GameObject* const bullet : LiveBullets())
        {
            if (seen.insert(bullet).second)
            {
                fresh.push_back(bullet);
            }
        }
        if (fresh.empty())
        {
            continue;
        }
        shotFrames.push_back(Frame());
        ASSERT_EQ(fresh.size(), 5u) << "frame " << Frame();
        std::multiset<int> headings;
        for (GameObject* const bullet : fresh)
        {
            headings.insert(static_cast<int>(std::lround(Heading(bullet))));
            EXPECT_NEAR(std::fabs(Heading(bullet) - std::round(Heading(bullet))), 0.0f, 1e-3f);
            EXPECT_EQ(TransformOf(bullet).m_position, ZVector3(0.0f, 0.0f, -10.0f));
            EXPECT_NEAR(BulletOf(bullet).moveDir.y, 0.0f, 1e-6f);
        }
        EXPECT_EQ(headings, (std::multiset<int>{ -20, -10, 0, 10, 20 }));
    }
    EXPECT_EQ(shotFrames, (std::vector<int>{ 1, 6, 11, 25, 30, 35 }));
    EXPECT_EQ(indicator->targets.size(), 30u);
    // Without the camera rig the indicator shows no markers: the shots stay
    // listed. Nothing else is missing.
    std::istringstream lines(Output());
    for (std::string line; std::getline(lines, line);)
    {
        if (line.rfind("HitPointIndicator: ", 0) != 0)
        {
            EXPECT_EQ(line.find("no "), std::string::npos) << line;
        }
    }
}

// A bullet handed back to the pool is the one the next shot takes.
TEST_F(EmitterTest, AFixedEmitterReusesReturnedBullets)
{
    BH_BulletSpawnerStandalone* const emitter = PlaceEmitter(2, 2);
    emitter->shotinterval = 2.0f * cStep;
    BeginPlay();
    RunFrames(1);
    const std::set<GameObject*> first = LiveBullets();
    ASSERT_EQ(first.size(), 2u);
    GameObject* const returned = *first.begin();
    pool->ReturnToPool(GetFactory()->GetGameObjectHandleByID(returned->id));
    RunFrames(3);
    const std::set<GameObject*> after = LiveBullets();
    EXPECT_EQ(after.size(), 4u - 1u + 0u) << "three objects, the returned one live again";
    EXPECT_EQ(after.count(returned), 1u);
}

// Spread rules: one bullet or one shot is never turned; "shotNum" 0 never
// fires; a random spread of 0 to 10 gives whole degrees 1 to 10; one whose
// span is under a degree gives the minimum.
TEST_F(EmitterTest, SpreadRulesAndTheirEdges)
{
    struct SpreadCase
    {
        const char* name;
        int         shots;
        int         perShot;
        int         policy;
        float       low;
        float       high;
        int         bullets;
        int         fewest;
        int         most;
    };
    const SpreadCase cases[] = {
        { "even, one bullet", 1, 1, 1, -20.0f, 20.0f, 1, 0, 0 },
        { "no shots", 0, 5, 1, -20.0f, 20.0f, 0, 0, 0 },
        { "random 0 to 10", 1, 200, 2, 0.0f, 10.0f, 200, 1, 10 },
        { "random span 0.5", 1, 20, 2, 3.0f, 3.5f, 20, 3, 3 },
    };
    for (const SpreadCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        MathLib::SeedRand(1);
        BH_BulletSpawnerStandalone* const emitter = PlaceEmitter(c.shots, c.perShot);
        emitter->shotSpreadPolicy = c.policy;
        emitter->shotSpreadAngleMin = c.low;
        emitter->shotSpreadAngleMax = c.high;
        emitter->volleySpreadPolicy = 1;
        emitter->volleySpreadAngleMin = -45.0f;
        emitter->volleySpreadAngleMax = 45.0f;
        emitter->shotinterval = 100.0f;
        BeginPlay();
        RunFrames(3);
        const std::set<GameObject*> bullets = LiveBullets();
        ASSERT_EQ(bullets.size(), static_cast<size_t>(c.bullets));
        std::set<int> headings;
        for (GameObject* const bullet : bullets)
        {
            const float heading = Heading(bullet);
            EXPECT_NEAR(heading, std::round(heading), 1e-3f);
            headings.insert(static_cast<int>(std::lround(heading)));
        }
        if (c.bullets == 0)
        {
            continue;
        }
        EXPECT_EQ(*headings.begin(), c.fewest);
        EXPECT_EQ(*headings.rbegin(), c.most);
        if (c.policy == 2 && c.most > c.fewest)
        {
            EXPECT_EQ(headings.size(), 10u) << "every whole degree turns up in 200 draws";
        }
    }
}

// A prefab that does not instantiate: no bullet, one message, no crash.
TEST_F(EmitterTest, ABulletThatDoesNotInstantiateIsSkipped)
{
    for (const bool pooled : { true, false })
    {
        SCOPED_TRACE(pooled ? "through the pool" : "instantiated");
        TearDown();
        SetUp();
        if (!pooled)
        {
            GetFactory()->RemoveComponent(mgr, "BH_MinionController", false);
        }
        BH_BulletSpawnerStandalone* const emitter = PlaceEmitter(2, 3);
        emitter->bulletPrefabName = "NoSuchBullet";
        emitter->shotinterval = cStep;
        BeginPlay();
        RunFrames(8);
        EXPECT_TRUE(indicator->targets.empty());
        const std::string output = Output();
        const std::string line = "BH_BulletSpawnerStandalone: no bullet from the prefab \"NoSuchBullet\"";
        ASSERT_NE(output.find(line), std::string::npos) << output;
        EXPECT_EQ(output.find(line), output.rfind(line));
    }
}

// The emitter hurts the player on contact only with "damages": on every
// step of contact, with the hit sound and the shield bubble once.
TEST_F(EmitterTest, ContactWithThePlayer)
{
    for (const bool damages : { true, false })
    {
        SCOPED_TRACE(damages ? "damages" : "harmless");
        TearDown();
        SetUp();
        Add<PlayerHitShield>(mgr);
        GameObject* const ship = Spawn("Ship", "Player", ZVector3(0.0f, 0.0f, -10.0f));
        AddContactSphere(ship, 1.0f);
        CommonShipSys* const health = Add<CommonShipSys>(ship);
        BH_BulletSpawnerStandalone* const emitter = PlaceEmitter(0, 0);
        emitter->damages = damages;
        emitter->damage = 3.0f;
        AddContactSphere(Find("Emitter"), 1.0f);
        BeginPlay();
        const float full = health->currHullHealth;
        RunFrames(4);
        EXPECT_EQ(health->currHullHealth, damages ? full - 12.0f : full);
        const std::vector<SoundCall> hits = SoundCalls("AI_LaserHit_1");
        ASSERT_EQ(hits.size(), damages ? 1u : 0u);
        if (damages)
        {
            EXPECT_FLOAT_EQ(hits[0].value, 0.2f);
        }
        const std::string output = Output();
        const std::string bubble = "PlayerHitShield: no prefab \"PlayerShield\"";
        EXPECT_EQ(output.find(bubble) != std::string::npos, damages) << output;
        EXPECT_EQ(output.find(bubble), output.rfind(bubble)) << "one bubble";
    }
}

// A line of 4 with squared steps of 0.4 from speed 10: three clones, all in
// the frame the timer reaches "initDur", 4, 16 and 36 faster, at the placed
// bullet's point along its direction, watched; clones never clone.
TEST_F(EmitterTest, ALineSpreadClonesItselfOnce)
{
    WritePrefab("Line", Block("Line", "---\nBulletHell_BaseBullet:\nfloat initSpeed:10\n---\nBH_LineSpread:\n"
                                      "float initDur:0.25\nint bulletCount:4\nint velIncrementPolicy:1\n"));
    GameObject* const placed = GetFactory()->InstantiatePrefab("Line");
    ASSERT_NE(placed, nullptr) << Output();
    TransformOf(placed).m_position = ZVector3(1.0f, 2.0f, -10.0f);
    BulletOf(placed).presetDir = true;
    BulletOf(placed).moveDir = ZVector3(0.0f, -1.0f, 0.0f);
    BeginPlay();
    RunFrames(15);
    EXPECT_EQ(GetFactory()->FindGameObjects("Line").size(), 1u);
    RunFrames(1);
    std::vector<GameObject*> line = GetFactory()->FindGameObjects("Line");
    ASSERT_EQ(line.size(), 4u);
    std::multiset<float> speeds;
    for (GameObject* const bullet : line)
    {
        if (bullet == placed)
        {
            continue;
        }
        speeds.insert(BulletOf(bullet).initSpeed);
        EXPECT_EQ(TransformOf(bullet).m_position, ZVector3(1.0f, 2.0f, -10.0f));
        EXPECT_EQ(BulletOf(bullet).moveDir, ZVector3(0.0f, -1.0f, 0.0f));
    }
    EXPECT_EQ(speeds, (std::multiset<float>{ 14.0f, 26.0f, 46.0f }));
    EXPECT_EQ(indicator->targets.size(), 3u);
    RunFrames(40);
    EXPECT_EQ(GetFactory()->FindGameObjects("Line").size(), 4u);
}

// A ring of 3 over (0, 240) about Y: at the end of the opening the orbiters
// stand at 0, 120 and 240 degrees at "initRad"; then within "initRad" ±
// "radialWaveMag"; they go with the centre. A lone orbiter stands at angle 0.
TEST_F(EmitterTest, AnOrbitRingOpensSwingsAndGoesWithItsCentre)
{
    for (const int count : { 3, 1 })
    {
        SCOPED_TRACE(count);
        TearDown();
        SetUp();
        WritePrefab("Orb", Block("Orb", "---\nBulletHell_BaseBullet:\n"));
        GameObject* const centre = Spawn("Ring", "Enemy", ZVector3(0.0f, 0.0f, -10.0f));
        BH_OrbitingProjectile* const ring = Add<BH_OrbitingProjectile>(centre);
        ring->prefabName = "Orb";
        ring->orbiterCount = count;
        ring->spawnArcRange = ZVector2(0.0f, 240.0f);
        ring->orbitAxis = 1;
        BeginPlay();
        RunFrames(32);
        const std::vector<GameObject*> orbs = GetFactory()->FindGameObjects("Orb");
        ASSERT_EQ(orbs.size(), static_cast<size_t>(count));
        std::set<int> angles;
        for (GameObject* const orb : orbs)
        {
            const ZVector3 offset = TransformOf(orb).m_position - ZVector3(0.0f, 0.0f, -10.0f);
            EXPECT_NEAR(offset.Length(), 5.0f, 1e-4f);
            EXPECT_NEAR(offset.y, 0.0f, 1e-4f);
            float angle = Degrees(std::atan2(offset.x, offset.z));
            angle = angle < -0.5f ? angle + 360.0f : angle;
            angles.insert(static_cast<int>(std::lround(angle)));
            EXPECT_TRUE(BulletOf(orb).customDir);
        }
        EXPECT_EQ(angles, count == 3 ? (std::set<int>{ 0, 120, 240 }) : (std::set<int>{ 0 }));
        for (int frame = 0; frame < 100; ++frame)
        {
            RunFrames(1);
            for (GameObject* const orb : orbs)
            {
                const float radius = (TransformOf(orb).m_position - ZVector3(0.0f, 0.0f, -10.0f)).Length();
                ASSERT_GE(radius, 4.0f - 1e-4f);
                ASSERT_LE(radius, 6.0f + 1e-4f);
            }
        }
        centre->Destroy();
        RunFrames(2);
        EXPECT_TRUE(GetFactory()->FindGameObjects("Orb").empty());
    }
}

// A bouncer beyond an edge turns back about the camera axis of that edge,
// once per edge crossed, with a sound each time.
TEST_F(EmitterTest, ABouncerReflectsOffTheEdges)
{
    struct EdgeCase
    {
        const char* name;
        ZVector3    at;
        ZVector3    reflected;
        int         bounces;
    };
    const EdgeCase cases[] = {
        { "beyond the right edge", ZVector3(1000.0f, 0.0f, -10.0f), ZVector3(-0.6f, 0.8f, 0.0f), 1 },
        { "beyond the top", ZVector3(0.0f, 1000.0f, -10.0f), ZVector3(0.6f, -0.8f, 0.0f), 1 },
        { "beyond a corner", ZVector3(1000.0f, 1000.0f, -10.0f), ZVector3(-0.6f, -0.8f, 0.0f), 2 },
        { "on the screen", ZVector3(0.0f, 0.0f, -10.0f), ZVector3(0.6f, 0.8f, 0.0f), 0 },
    };
    for (const EdgeCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        CamAxis* const axes = Add<CamAxis>(Spawn("Axes", "camAxis"));
        CamAxis::SetLookAt(*axes, ZVector3(0.0f, 0.0f, -1.0f));
        GameObject* const ball = Spawn("Ball", "NONE", c.at);
        BulletHell_BaseBullet* const bullet = Add<BulletHell_BaseBullet>(ball);
        bullet->presetDir = true;
        bullet->moveDir = ZVector3(0.6f, 0.8f, 0.0f);
        BH_Bouncer* const bouncer = Add<BH_Bouncer>(ball);
        bouncer->active = true;
        BeginPlay();
        RunFrames(1);
        ExpectNear(bullet->moveDir, c.reflected);
        EXPECT_EQ(bouncer->bounceCount, c.bounces);
        const std::vector<SoundCall> sounds = SoundCalls("Electric_Ball2");
        ASSERT_EQ(sounds.size(), static_cast<size_t>(c.bounces));
        for (const SoundCall& sound : sounds)
        {
            EXPECT_FLOAT_EQ(sound.value, 0.4f);
            EXPECT_FALSE(sound.loop);
        }
    }
}

// "maxBounces" 1 under policy 1: gone the frame after the bounce, back to the
// pool when pooled, else destroyed. A second of frames beyond an edge
// despawns under any policy.
TEST_F(EmitterTest, ABouncerLeavesAfterItsBouncesOrASecondOffScreen)
{
    struct LeaveCase
    {
        const char* name;
        int         policy;
        bool        pooled;
        int         frames;
    };
    const LeaveCase cases[] = {
        { "one bounce, pooled", 1, true, 2 },
        { "one bounce, destroyed", 1, false, 2 },
        { "a second off screen", 0, false, 65 },
    };
    for (const LeaveCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // The other pooled prefab.
        const char* const ballPrefab = "BH_TargettingBullet";
        WritePrefab(ballPrefab, Block(ballPrefab, "---\nBulletHell_BaseBullet:\n---\nBH_Bouncer:\nbool active:True\n"));
        Add<CamAxis>(Spawn("Axes", "camAxis"));
        GameObject* const ball = GetFactory()->InstantiatePrefab(ballPrefab);
        ASSERT_NE(ball, nullptr) << Output();
        TransformOf(ball).m_position = ZVector3(1000.0f, 0.0f, -10.0f);
        BH_Bouncer* const bouncer = ball->GetComponent<BH_Bouncer>();
        ASSERT_NE(bouncer, nullptr) << Output();
        bouncer->despawnPolicy = c.policy;
        bouncer->maxBounces = 1;
        bouncer->usePooling = c.pooled;
        const GameObjectHolder handle = GetFactory()->GetGameObjectHandleByID(ball->id);
        BeginPlay();
        RunFrames(c.frames - 1);
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(handle->GetActiveState(), 1);
        RunFrames(1);
        if (c.pooled)
        {
            ASSERT_NE(handle, nullptr);
            EXPECT_EQ(handle->GetActiveState(), 0);
            EXPECT_EQ(pool->freeLists[ballPrefab].size(), 1u);
        }
        else
        {
            EXPECT_EQ(handle, nullptr);
        }
    }
}

// The tether between two anchors 4 apart, by the defaults: fading in over
// 2 s, the warning line to 3 s, the laser to 6 s, then again; it spans the
// anchors and hurts the player only while the laser is on.
class TetherTest : public EmitterTest
{
protected:
    BH_Tether* PlaceTether(int anchorCount)
    {
        tether = Spawn("Tether", "NONE", ZVector3(0.0f, 5.0f, -10.0f));
        material = dynamic_cast<MaterialComponent*>(GetFactory()->AddComponent(tether, "MaterialComponent", false));
        BH_Tether* const laser = Add<BH_Tether>(tether);
        laser->active = true;
        const ZVector3 ends[] = { ZVector3(-2.0f, 0.0f, -10.0f), ZVector3(2.0f, 0.0f, -10.0f) };
        for (int i = 0; i < anchorCount; ++i)
        {
            GameObject* const anchor = Spawn("Anchor" + std::to_string(i), "NONE", ends[i]);
            laser->anchors.push_back({ GetFactory()->GetGameObjectHandleByID(anchor->id), false });
        }
        return laser;
    }

    float Alpha() const
    {
        return material->m_color.w;
    }

    GameObject*        tether = nullptr;
    MaterialComponent* material = nullptr;
};

TEST_F(TetherTest, ATetherWarnsFiresAndRestsInALoop)
{
    // The ship first: a contact hurts only when the ship is its first side.
    GameObject* const ship = Spawn("Ship", "Player", ZVector3(0.0f, 0.0f, -10.0f));
    AddContactSphere(ship, 1.0f);
    CommonShipSys* const health = Add<CommonShipSys>(ship);
    health->maxHullHealth = 100000.0f;
    BH_Tether* const laser = PlaceTether(2);
    ASSERT_NE(material, nullptr);
    AddContactSphere(tether, 1.0f);
    BeginPlay();
    EXPECT_EQ(TransformOf(tether).m_position, ZVector3(0.0f, 0.0f, -10.0f)) << "midway at Start";
    const float full = health->currHullHealth;
    struct Moment
    {
        int   frames;
        float alpha;
        bool  hurting;
    };
    const Moment moments[] = {
        { 64, 0.05f, false }, { 160, 0.1f, false }, { 256, 0.99f, true }, { 384, 0.0f, false }, { 448, 0.05f, false },
    };
    int run = 0;
    for (const Moment& m : moments)
    {
        SCOPED_TRACE(m.frames);
        RunFrames(m.frames - run);
        run = m.frames;
        EXPECT_FLOAT_EQ(Alpha(), m.alpha);
        const float before = health->currHullHealth;
        RunFrames(1);
        ++run;
        EXPECT_EQ(health->currHullHealth < before, m.hurting);
    }
    EXPECT_LT(health->currHullHealth, full);
    EXPECT_EQ(SoundCalls("AI_LaserHit_1").size(), 1u);
    EXPECT_FLOAT_EQ(TransformOf(tether).m_scale.x, 4.0f) << "2 |d|, the distance between the anchors";
    EXPECT_NE(laser, nullptr);
}

// Under policy 0 a lost anchor despawns the tether; one with a single anchor
// goes at Start; an anchor list emptied later under policy 1 leaves the
// tether where it is until its time is up.
TEST_F(TetherTest, ATetherLeavesWithItsAnchorsOrItsTime)
{
    BH_Tether* laser = PlaceTether(2);
    BeginPlay();
    RunFrames(3);
    Find("Anchor1")->Destroy();
    RunFrames(3);
    EXPECT_EQ(Find("Tether"), nullptr);

    TearDown();
    SetUp();
    PlaceTether(1);
    BeginPlay();
    RunFrames(1);
    EXPECT_EQ(Find("Tether"), nullptr);

    TearDown();
    SetUp();
    laser = PlaceTether(2);
    laser->despawnPolicy = 1;
    laser->maxDuration = 1.0f;
    BeginPlay();
    RunFrames(3);
    laser->anchors.clear();
    RunFrames(3);
    ASSERT_NE(Find("Tether"), nullptr);
    EXPECT_EQ(TransformOf(tether).m_position, ZVector3(0.0f, 0.0f, -10.0f));
    RunFrames(64);
    EXPECT_EQ(Find("Tether"), nullptr);
}

} // namespace
