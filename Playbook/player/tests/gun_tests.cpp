/*
 * Runs the gun, its missiles and their range sensors through simulated frames of 1/64 second, then
 * checks what was spawned, heard, logged and hurt. The fixture writes small prefabs to spawn from;
 * a test places its objects, adjusts their fields, calls BeginPlay and only then advances frames.
 * Firing tests go through BuildGun and a held mouse button, while homing tests make a missile with
 * Seeker and often hand it a target with Latch, so no gun is involved. Tests that loop over cases
 * in fresh worlds call TearDown and SetUp themselves.
 */
#include "tests/GameplayTest.h"
#include "player/tests/WeaponTestSupport.h"

#include "cutscenes/CamTransit.h"
#include "factory/graphics/components/AnimationComponent.h"
#include "math/Random.h"
#include "physics/Rigidbody.h"
#include "physics/SphereCollider.h"
#include "platform/InputSeam.h"
#include "player/CommonShipSys.h"
#include "player/FlatController.h"
#include "player/MicroTrack.h"
#include "player/RangeCol.h"
#include "player/Shoot.h"
#include "runtime/Transform.h"

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

using MathLib::ZVector3;

namespace
{

// A power of two, so times such as 0.5 s come to a whole number of steps (32) with no rounding
// error in the float.
const float cStep = 1.0f / 64.0f;

// Builds the component part of a missile prefab: a body, a trigger sphere of radius 0.5 and a
// MicroTrack, where only the tracking flag varies. The text is appended to what WeaponPrefab
// writes, so it has to start with its own separator line.
std::string Missile(const bool tracking)
{
    return std::string("---\nRigidbody:\n---\nSphereCollider:\nbool isTrigger:True\nfloat m_sphere.mRadius:0.5\n"
                       "---\nMicroTrack:\nbool tracking:") +
           (tracking ? "True" : "False") + "\n";
}

// Gives an object a body and a sphere of the wanted size. Both radius fields are set to the same
// value before Init is called, so the sphere does not start from two different sizes.
void Collide(GameObject* object, const float radius)
{
    GetFactory()->AddComponent(object, "Rigidbody", false);
    SphereCollider* const sphere =
        dynamic_cast<SphereCollider*>(GetFactory()->AddComponent(object, "SphereCollider", false));
    sphere->radius = radius;
    sphere->m_sphere.mRadius = radius;
    sphere->Init();
}

// The explosions and micro-missile prefabs; the rig "MainCamera" in a mode
// and the ship tagged "Player" at the origin, heading +z.
class GunTest : public GameplayTest
{
protected:
    void SetUp() override
    {
        GameplayTest::SetUp();
        SetStep(cStep);
        // The explosions carry no components of their own. The tests only need to find them by
        // name, count them and read where they stand.
        for (const char* const effect : { "SpecExp", "C_exp1", "C_exp2", "superExp" })
        {
            WritePrefab(effect, WeaponPrefab(effect, "NONE", "", ""));
        }
        WritePrefab("bob_1", WeaponPrefab("bob_1", "NONE", "", Missile(false)));
        WritePrefab("bob_2", WeaponPrefab("bob_2", "NONE", "", Missile(false)));
        // A tracking missile whose range trigger is its first child.
        WritePrefab("Seeker",
                    WeaponPrefab("Seeker", "NONE", "list|int childrenID:Seeker_child0, \n", Missile(true)));
        // The sensor child has its own body and a trigger of radius 4, eight times the missile's
        // 0.5, so it can touch an enemy that the missile itself would miss. SensorOf and Latch
        // rely on it being the first child.
        WritePrefab("Seeker_child0", WeaponPrefab("Seeker_child0", "NONE", "",
                                           "---\nRigidbody:\n---\nSphereCollider:\nbool isTrigger:True\n"
                                           "float m_sphere.mRadius:4\n---\nRangeCol:\n"));
    }

    // Sets up the rig, the ship and the gun but does not begin play, so that a test can still
    // change fields or add components. The expected values come from these numbers: missiles at 10
    // units a second, 2 units ahead, dealing 5, with volleys at least 0.5 / (1/64) = 32 frames
    // apart.
    void BuildGun(const int mode)
    {
        rig = Add<CamTransit>(Spawn("Rig", "MainCamera"));
        rig->mode = mode;
        ship = Spawn("Ship", "Player");
        gun = Add<Shoot>(ship);
        gun->speed = 10.0f;
        gun->fireCD = 0.5f;
        gun->offset = 2.0f;
        gun->damage = 5.0f;
    }

    // Makes something that can be hit and hurt: a collider for contacts and a CommonShipSys for
    // the health. The tests count damage down from a starting health of 100. The object is named
    // "Target" whatever its tag, so tests keep the returned pointer to tell two of them apart.
    GameObject* Target(const std::string& tag, const ZVector3& position, const float radius = 1.0f)
    {
        GameObject* const target = Spawn("Target", tag, position);
        Collide(target, radius);
        Add<CommonShipSys>(target);
        return target;
    }

    // Every new object of the prefab, by the frame in which it appeared.
    std::map<int, std::vector<GameObject*>> Launches(const std::string& prefab, const int frames)
    {
        std::map<int, std::vector<GameObject*>> launches;
        // Ids already filed. A missile is found again in each later frame of its flight, and
        // without this set it would be listed as a new launch each time.
        std::set<int> seen;
        for (int i = 0; i < frames; ++i)
        {
            // One frame at a time, so that a missile is filed under the exact frame in which it
            // was first seen. The map holds plain pointers, so callers must read them while the
            // missiles still exist.
            RunFrames(1);
            for (GameObject* const missile : GetFactory()->FindGameObjects(prefab))
            {
                if (seen.insert(missile->id).second)
                {
                    launches[Frame()].push_back(missile);
                }
            }
        }
        return launches;
    }

    // Makes a tracking missile without a gun. Its damage of 12 is what leaves a hit target at 88
    // in the tests below. Range, lifetime and the mode flags keep their defaults unless the test
    // sets them before play.
    MicroTrack* Seeker(const ZVector3& position, const ZVector3& direction, const float speed)
    {
        GameObject* const missile = GetFactory()->InstantiatePrefab("Seeker");
        missile->GetComponent<Transform>()->m_position = position;
        MicroTrack* const micro = missile->GetComponent<MicroTrack>();
        micro->direction = direction;
        micro->speed = speed;
        micro->damage = 12.0f;
        return micro;
    }

    // The sensor of a missile made by Seeker, given a target as a contact
    // would.
    static RangeCol& SensorOf(MicroTrack* micro)
    {
        return *micro->owner->GetChildren().front()->GetComponent<RangeCol>();
    }

    // Calls the sensor's handler directly instead of waiting for physics, so a target can be
    // latched from any distance, even 40 units away with a trigger of radius 4. The target has to
    // go in as transformA, because the sensor ignores a shootable object that comes second.
    static void Latch(MicroTrack* micro, GameObject* target)
    {
        Collision contact;
        contact.transformA = target->GetComponent<Transform>();
        contact.transformB = micro->owner->GetChildren().front()->GetComponent<Transform>();
        SensorOf(micro).OnCollisionEnter(contact);
    }

    // These stay null until BuildGun runs; the tests that use Seeker alone never set them. After a
    // manual TearDown and SetUp they must be built again before use.
    CamTransit* rig = nullptr;
    GameObject* ship = nullptr;
    Shoot*      gun = nullptr;
};

// Fire held in the arc mode: pairs of "bob_1" either side of the ship,
// ahead by "offset", every "fireCD" seconds, each within the cone around
// the ship's heading, each pair with its firing sound.
TEST_F(GunTest, HeldFireLaunchesPairsAtTheCooldown)
{
    BuildGun(1);
    BeginPlay();
    InputSeam::PressMouseButton("left");
    // 192 frames are 3 seconds. Even at the widest accepted gap of 35 frames, five volleys span
    // only 4 * 35 = 140 frames, so at least five must fit.
    const std::map<int, std::vector<GameObject*>> launches = Launches("bob_1", 192);
    ASSERT_GE(launches.size(), 5u);
    // Where each pair left from; the missiles have flown on since.
    std::map<GameObject*, ZVector3> origins;
    for (const auto& [frame, pair] : launches)
    {
        for (GameObject* const missile : pair)
        {
            const ZVector3 velocity = missile->GetComponent<Rigidbody>()->velocity;
            // The missile flies at a constant velocity, so its start is found by taking back the
            // frames flown since it was first seen. After 10 frames at 10 units a second that is
            // 10 * 10 / 64 = 1.5625 units.
            const int flown = Frame() - frame;
            origins[missile] = missile->GetComponent<Transform>()->m_position - velocity * (cStep * flown);
        }
    }
    // A negative value means that no pair has been seen yet, so the first one has no gap to check.
    // The map is ordered by frame, which keeps the later differences positive.
    int previous = -1;
    for (const auto& [frame, pair] : launches)
    {
        SCOPED_TRACE(frame);
        ASSERT_EQ(pair.size(), 2u);
        std::vector<float> sides;
        for (GameObject* const missile : pair)
        {
            const ZVector3 at = origins[missile];
            // Rounded to hundredths so that a start worked out as 0.9998 counts as 1. The set
            // comparison below needs exact values, and it fails if both missiles of a pair left
            // from the same side.
            sides.push_back(std::round(at.x * 100.0f) / 100.0f);
            EXPECT_NEAR(at.y, 0.0f, 1e-3f);
            EXPECT_NEAR(at.z, 2.0f, 1e-3f);
            const MicroTrack* const micro = missile->GetComponent<MicroTrack>();
            EXPECT_LT(Degrees(micro->direction, ZVector3(0.0f, 0.0f, 1.0f)), 2.0f);
            EXPECT_EQ(micro->damage, 5.0f);
            // Still flying, as it left.
            const ZVector3 velocity = missile->GetComponent<Rigidbody>()->velocity;
            EXPECT_NEAR(velocity.Length(), 10.0f, 1e-4f);
            EXPECT_LT(Degrees(velocity, ZVector3(0.0f, 0.0f, 1.0f)), 2.0f);
        }
        EXPECT_EQ(std::set<float>(sides.begin(), sides.end()), (std::set<float>{ -1.0f, 1.0f }));
        if (previous >= 0)
        {
            EXPECT_GE(frame - previous, 32);
            EXPECT_LE(frame - previous, 35) << "fireCD plus at most three frames";
        }
        previous = frame;
    }
    size_t fireSounds = 0;
    for (const SoundCall& call : SoundLog())
    {
        // A search that may only match at position 0, which makes it a test for the prefix. The
        // six characters of "NFIRE_" are then cut off, so "NFIRE_3" gives variant 3.
        if (call.name.rfind("NFIRE_", 0) == 0)
        {
            ++fireSounds;
            const int variant = std::stoi(call.name.substr(6));
            EXPECT_TRUE(variant >= 1 && variant <= 8) << call.name;
            EXPECT_FLOAT_EQ(call.value, 0.4f);
        }
    }
    // One sound for a volley, not one for each of its two missiles.
    EXPECT_EQ(fireSounds, launches.size());
    EXPECT_TRUE(GetFactory()->FindGameObjects("bob_2").empty());
}

// Top-down fires "bob_2"; the track mode, a transit and a frozen ship fire
// nothing.
TEST_F(GunTest, TheModeAndTheShipsStateDecideWhatFires)
{
    // "fired" names the prefab to count and "fires" says whether there should be any. "frozen" has
    // an effect only together with "withController", since it is a field of the controller.
    struct ModeCase
    {
        const char* name;
        int         mode;
        bool        inTransit;
        bool        withController;
        bool        frozen;
        const char* fired;
        bool        fires;
    };
    const ModeCase cases[] = {
        { "top-down", 3, false, false, false, "bob_2", true },
        { "track", 2, false, false, false, "bob_1", false },
        { "in transit", 1, true, false, false, "bob_1", false },
        { "flat controller", 1, false, true, false, "bob_1", true },
        { "frozen", 1, false, true, true, "bob_1", false },
    };
    for (const ModeCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh world. The first TearDown closes the SetUp that the test
        // framework ran, and the framework's own TearDown closes the last SetUp made here, so the
        // calls stay paired.
        TearDown();
        SetUp();
        BuildGun(c.mode);
        rig->inTransit = c.inTransit;
        if (c.withController)
        {
            Add<FlatController>(ship)->frozen = c.frozen;
        }
        BeginPlay();
        InputSeam::PressMouseButton("left");
        // 80 frames are 1.25 seconds, more than two cooldowns, so a gun that is merely waiting is
        // not mistaken for one that refuses to fire.
        RunFrames(80);
        const size_t fired = GetFactory()->FindGameObjects(c.fired).size();
        EXPECT_EQ(fired > 0, c.fires) << fired;
        EXPECT_EQ(fired % 2, 0u);
        // A case that should not fire must launch neither kind of missile, not just lack the one
        // it names.
        if (!c.fires)
        {
            EXPECT_TRUE(GetFactory()->FindGameObjects("bob_1").empty());
            EXPECT_TRUE(GetFactory()->FindGameObjects("bob_2").empty());
        }
    }
}

// In the arc mode each volley replays the top half's firing frames, 31 to
// 46 at 120 a second, once; top-down leaves it alone.
TEST_F(GunTest, ArcVolleysReplayTheTopHalf)
{
    for (const int mode : { 1, 3 })
    {
        SCOPED_TRACE(mode);
        TearDown();
        SetUp();
        BuildGun(mode);
        AnimationComponent* const top = dynamic_cast<AnimationComponent*>(
            GetFactory()->AddComponent(Spawn("Top", "PlayerTop"), "AnimationComponent", false));
        ASSERT_NE(top, nullptr);
        // Stopped before play begins, so that a running animation afterwards can only have been
        // started by the volley.
        top->Pause();
        BeginPlay();
        InputSeam::PressMouseButton("left");
        // Stops at the first frame with a missile. The firing clip is short: 15 frames at 120 a
        // second last 0.125 s, or 8 steps, so a longer run could find it already finished.
        RunUntil([&]() { return !GetFactory()->FindGameObjects(mode == 1 ? "bob_1" : "bob_2").empty(); }, 40);
        unsigned id = 0;
        ASSERT_TRUE(top->GetID("default", id));
        // Mode 1 must show the firing clip's settings. Mode 3 must show the values the component
        // had before, still paused.
        EXPECT_EQ(top->Playing(), mode == 1);
        EXPECT_EQ(top->m_starts[id], mode == 1 ? 31.0f : 0.0f);
        EXPECT_EQ(top->m_ends[id], mode == 1 ? 46.0f : 30.0f);
        EXPECT_EQ(top->m_fps[id], mode == 1 ? 120 : 24);
        EXPECT_EQ(top->m_loops[id], mode == 1 ? 0 : 1);
        EXPECT_EQ(Output().find("PlayerTop"), std::string::npos);
    }
}

// A heavy volley (the shared sequence's draw modulo 5 is 4): both missiles
// burst with "superExp"; a contact deals 30, whatever their damage.
TEST_F(GunTest, AHeavyVolleyBurstsWithSuperExplosions)
{
    // Looks for a seed whose first draw gives 4 modulo 5, instead of fixing one that depends on
    // the generator.
    unsigned seed = 1;
    for (;; ++seed)
    {
        MathLib::SeedRand(seed);
        if (MathLib::Rand() % 5 == 4)
        {
            break;
        }
    }
    // The search used up the draw it was looking for, so the same seed is set again to bring it
    // back. Anything that takes a number from the shared sequence between here and the volley
    // would change which kind of shot is fired.
    MathLib::SeedRand(seed);
    BuildGun(1);
    // The missiles leave from x = -1 and x = 1, so a sphere of radius 2.5 on the centre line is
    // wide enough to stop both. They have less than 5 units to fly from z = 2, about half a second
    // at most, which the 40 frames below cover.
    GameObject* const enemy = Target("Enemy", ZVector3(0.0f, 0.0f, 7.0f), 2.5f);
    BeginPlay();
    InputSeam::PressMouseButton("left");
    RunUntil([&]() { return Find("bob_1") != nullptr; }, 40);
    // Released before the loop looks at the trigger again: one volley.
    InputSeam::ReleaseMouseButton("left");
    RunFrames(40);
    EXPECT_EQ(GetFactory()->FindGameObjects("superExp").size(), 2u);
    EXPECT_TRUE(GetFactory()->FindGameObjects("C_exp2").empty());
    EXPECT_TRUE(GetFactory()->FindGameObjects("bob_1").empty());
    // Two hits of 30 leave 40. The gun's own damage of 5 would have left 90, so this tells the two
    // apart.
    EXPECT_FLOAT_EQ(enemy->GetComponent<CommonShipSys>()->currHullHealth, 100.0f - 2 * 30.0f);
    // Each of the two bursts may play any of the four sounds, so only their sum is fixed.
    EXPECT_EQ(SoundCalls("LH1_L1").size() + SoundCalls("LH2_L1").size() + SoundCalls("LH3_L1").size() +
                  SoundCalls("LH4_L1").size(),
              2u);
}

// Without the rig or the ship the loop ends at the first trigger; without
// "PlayerTop" the gun fires all the same.
TEST_F(GunTest, MissingPartnersEndOrSkip)
{
    for (const bool withRig : { false, true })
    {
        SCOPED_TRACE(withRig ? "no PlayerTop" : "no rig");
        TearDown();
        SetUp();
        BuildGun(1);
        if (!withRig)
        {
            // The frame after Destroy lets the rig go before play begins, so the gun never sees
            // it.
            rig->owner->Destroy();
            RunFrames(1);
        }
        BeginPlay();
        InputSeam::PressMouseButton("left");
        // 120 frames cover more than three cooldowns, time enough for a loop that had not ended to
        // report again.
        RunFrames(120);
        const std::string output = Output();
        EXPECT_EQ(GetFactory()->FindGameObjects("bob_1").empty(), !withRig);
        EXPECT_EQ(output.find("SHOOT ZEnum Stop") != std::string::npos, !withRig) << output;
        // The first and the last match are the same, so the message was logged at most once. When
        // it is absent, both searches return npos and the check still holds.
        EXPECT_EQ(output.find("SHOOT ZEnum Stop"), output.rfind("SHOOT ZEnum Stop"));
        EXPECT_NE(output.find("Shoot: no AnimationComponent on the object tagged \"PlayerTop\""), std::string::npos);
    }
}

// The sensor takes the first shootable object of a contact that comes as
// the record's first object, and keeps it.
TEST_F(GunTest, TheSensorLatchesTheFirstObjectOfAContactOnce)
{
    // Play begins once for all cases and no frame is run afterwards. The handler is called
    // directly on a new sensor each time, so nothing moves and no real contact interferes.
    BeginPlay();
    struct LatchCase
    {
        // tagA belongs to the first object of the contact, the only one the sensor looks at.
        // "NONE" with "Enemy" second therefore latches nothing, although "Enemy" first does.
        const char* tagA;
        const char* tagB;
        bool        latches;
        bool        boss;
    };
    const LatchCase cases[] = {
        { "Enemy", "NONE", true, false }, { "Boss", "NONE", true, true }, { "ClawHP", "NONE", true, false },
        { "NONE", "Enemy", false, false }, { "Player", "NONE", false, false },
    };
    for (const LatchCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.tagA) + " / " + c.tagB);
        MicroTrack* const micro = Seeker(ZVector3(), ZVector3(0.0f, 0.0f, 1.0f), 0.0f);
        GameObject* const a = Spawn("A", c.tagA);
        GameObject* const b = Spawn("B", c.tagB);
        Collision contact;
        contact.transformA = a->GetComponent<Transform>();
        contact.transformB = b->GetComponent<Transform>();
        RangeCol& sensor = SensorOf(micro);
        sensor.OnCollisionEnter(contact);
        EXPECT_EQ(sensor.latched, c.latches);
        EXPECT_EQ(sensor.targetIsBoss, c.boss);
        // The handle is a pointer to an object pointer: null until something is latched, and read
        // through once more to reach the target.
        EXPECT_EQ(sensor.targetHandle != nullptr, c.latches);
        if (c.latches)
        {
            EXPECT_EQ(*sensor.targetHandle, a);
            GameObject* const later = Spawn("Later", "Enemy");
            // Only the first object is replaced. This one is tagged "Enemy" and would latch on an
            // unused sensor, so a handle that still gives the first object shows that the earlier
            // latch is what blocks it.
            contact.transformA = later->GetComponent<Transform>();
            sensor.OnCollisionEnter(contact);
            EXPECT_EQ(*sensor.targetHandle, a) << "later contacts change nothing";
        }
    }
}

// A tracking missile passes through an enemy it has not latched; once its
// sensor takes the enemy it homes and bursts within "detRange" (16 for a
// boss), dealing its damage.
TEST_F(GunTest, ATrackingMissileBurstsByProximityOnly)
{
    // "detRange" is what the missile is given and "burstRange" is where it should burst. The boss
    // row sets 0.1 and still expects 16, so the boss distance cannot come from the field.
    struct RangeCase
    {
        const char* tag;
        float       detRange;
        float       burstRange;
    };
    for (const RangeCase& c : { RangeCase{ "Enemy", 1.5f, 1.5f }, RangeCase{ "Boss", 0.1f, 16.0f } })
    {
        SCOPED_TRACE(c.tag);
        TearDown();
        SetUp();
        GameObject* const target = Target(c.tag, ZVector3(0.0f, 0.0f, 40.0f), 1.0f);
        MicroTrack* const micro = Seeker(ZVector3(), ZVector3(0.0f, 0.0f, 1.0f), 8.0f);
        micro->detRange = c.detRange;
        // Long enough that the missile cannot expire first: 40 units at 8 a second take 5 seconds.
        micro->lifetime = 20.0f;
        // Its own collider touches this one on the way without effect.
        GameObject* const bystander = Target("Enemy", ZVector3(0.0f, 0.0f, 10.0f), 1.0f);
        // The sensor is switched off because its radius of 4 would latch the bystander in passing.
        // Only the missile's own sphere is left to touch it.
        SensorOf(micro).owner->GetComponent<SphereCollider>()->enabled = false;
        BeginPlay();
        // 120 frames at 8 units a second cover 15 units, clear of the bystander, which ends at z =
        // 11.
        RunFrames(120);
        EXPECT_FLOAT_EQ(bystander->GetComponent<CommonShipSys>()->currHullHealth, 100.0f) << "contacts ignored";
        EXPECT_NE(Find("Seeker"), nullptr);
        const float travelled = micro->owner->GetComponent<Transform>()->m_position.z;
        EXPECT_GT(travelled, 12.0f) << "straight on through";
        Latch(micro, target);
        const int frames = RunUntil([&]() { return Find("Seeker") == nullptr; }, 400);
        ASSERT_LT(frames, 400);
        ASSERT_EQ(GetFactory()->FindGameObjects("C_exp2").size(), 1u);
        // The missile is gone by now, so the place of its explosion stands in for where it burst.
        const ZVector3 burst = Find("C_exp2")->GetComponent<Transform>()->m_position;
        const float distance = (burst - ZVector3(0.0f, 0.0f, 40.0f)).Length();
        EXPECT_LT(distance, c.burstRange);
        // The missile moves 8 / 64 = 0.125 units a step, and two steps of slack are allowed. A
        // range of 1.5 must therefore give a burst between 1.25 and 1.5 from the target.
        EXPECT_GT(distance, c.burstRange - 8.0f * cStep * 2.0f) << "not before it came in range";
        EXPECT_FLOAT_EQ(target->GetComponent<CommonShipSys>()->currHullHealth, 100.0f - 12.0f);
    }
}

// In play: an enemy already in the scene comes first in the contact, so
// the trigger passing it takes it, and the missile turns and hits it.
TEST_F(GunTest, ASensorPassingAnEnemyLatchesIt)
{
    // Created before the missile, which puts it first in the contact. It stands 3 units off the
    // flight path, and the two spheres together reach 4 + 1 = 5, so they meet when the missile is
    // 4 units short of it, at about z = 6.
    GameObject* const enemy = Target("Enemy", ZVector3(3.0f, 0.0f, 10.0f), 1.0f);
    MicroTrack* const micro = Seeker(ZVector3(), ZVector3(0.0f, 0.0f, 1.0f), 8.0f);
    // Less than the 3 units by which a straight flight would pass the enemy, so the missile bursts
    // only if it really turned.
    micro->detRange = 1.0f;
    BeginPlay();
    const int frames = RunUntil([&]() { return Find("Seeker") == nullptr; }, 200);
    EXPECT_LT(frames, 200);
    EXPECT_FLOAT_EQ(enemy->GetComponent<CommonShipSys>()->currHullHealth, 100.0f - 12.0f);
    EXPECT_EQ(GetFactory()->FindGameObjects("C_exp2").size(), 1u);
}

// What a hit looks like: the swarm's, the credits', a heavy shot's and the
// ordinary explosion.
TEST_F(GunTest, TheExplosionFollowsTheShot)
{
    struct EffectCase
    {
        bool        swarm;
        bool        heavy;
        bool        credits;
        const char* effect;
    };
    // The rows show which flag wins. With all three set the swarm's effect is used, then the
    // credits' effect comes before the heavy one, and with no flag the ordinary explosion is left.
    const EffectCase cases[] = {
        { true, true, true, "SpecExp" },
        { false, true, true, "C_exp1" },
        { false, true, false, "superExp" },
        { false, false, false, "C_exp2" },
    };
    for (const EffectCase& c : cases)
    {
        SCOPED_TRACE(c.effect);
        TearDown();
        SetUp();
        if (c.credits)
        {
            // The scene is empty, so its name alone can make the difference.
            WriteScene("LevelCredits", "Scene:\n");
            ASSERT_TRUE(LoadScene("LevelCredits")) << Output();
        }
        GameObject* const target = Target("Enemy", ZVector3(0.0f, 0.0f, 3.0f));
        MicroTrack* const micro = Seeker(ZVector3(), ZVector3(0.0f, 0.0f, 1.0f), 10.0f);
        micro->swarmMode = c.swarm;
        micro->heavyShot = c.heavy;
        micro->detRange = 1.0f;
        Latch(micro, target);
        BeginPlay();
        // From 3 units away down to a range of 1 is 2 units, 0.2 s at this speed, or about 13
        // frames. The rest is margin.
        RunFrames(40);
        EXPECT_EQ(Find("Seeker"), nullptr);
        for (const char* const effect : { "SpecExp", "C_exp1", "C_exp2", "superExp" })
        {
            // Compared as std::string, because comparing the two character pointers would not
            // compare their text.
            EXPECT_EQ(GetFactory()->FindGameObjects(effect).size(), effect == std::string(c.effect) ? 1u : 0u)
                << effect;
        }
    }
}

// A target that goes takes its missiles along; an unlatched missile lives
// "lifetime" seconds; a target without health is not hurt, the missile
// goes without a burst.
TEST_F(GunTest, MissilesEndWithTheirTargetOrTheirLifetime)
{
    // Three missiles fly side by side, each ending for its own reason. This target is 30 units
    // away from a missile that makes 1 unit a second, so its missile cannot arrive before the
    // target is destroyed.
    GameObject* const target = Target("Enemy", ZVector3(0.0f, 0.0f, 30.0f));
    MicroTrack* const homing = Seeker(ZVector3(), ZVector3(0.0f, 0.0f, 1.0f), 1.0f);
    Latch(homing, target);
    MicroTrack* const straight = Seeker(ZVector3(5.0f, 0.0f, 0.0f), ZVector3(0.0f, 1.0f, 0.0f), 1.0f);
    straight->lifetime = 0.5f;
    // Made with Spawn rather than Target, so it has the right tag but no CommonShipSys to take the
    // damage.
    GameObject* const husk = Spawn("Husk", "Enemy", ZVector3(-5.0f, 0.0f, 2.0f));
    MicroTrack* const wasted = Seeker(ZVector3(-5.0f, 0.0f, 0.0f), ZVector3(0.0f, 0.0f, 1.0f), 20.0f);
    wasted->detRange = 1.0f;
    Latch(wasted, husk);
    BeginPlay();
    // The wasted missile moves 20 / 64 = 0.3125 units a step and must close from 2 units to within
    // 1, which takes four steps.
    RunFrames(5);
    target->Destroy();
    RunFrames(2);
    EXPECT_EQ(GetFactory()->FindGameObjects("Seeker").size(), 1u) << "the homing and the wasted one are gone";
    EXPECT_TRUE(GetFactory()->FindGameObjects("C_exp2").empty());
    const int frames = RunUntil([&]() { return Find("Seeker") == nullptr; }, 100);
    // Seven frames had already run before the count began. Half a second is 32 steps, and 33 with
    // one frame either way allows for the frame in which the missile is removed.
    EXPECT_NEAR(frames + 7, 33, 1) << "half a second";
}

// The swarm's re-aim turns its missile by less than a degree, far off or
// straight above the target; before the fix, far off it swung by tens of
// degrees.
TEST_F(GunTest, TheSwarmReaimStaysOnTarget)
{
    // Checks the calculation alone first: a far target, one straight above, one straight below and
    // one very near.
    for (const ZVector3& offset : { ZVector3(50.0f, 3.0f, -20.0f), ZVector3(0.0f, 60.0f, 0.0f),
                                    ZVector3(0.0f, -45.0f, 0.0f), ZVector3(0.5f, 0.0f, 0.2f) })
    {
        for (int i = 0; i < 20; ++i)
        {
            // Dividing by 19 makes the last of the 20 steps reach the full 0.999. The third
            // argument grows by 18 a step, from 0 to 342, so small and large tilts are tried in
            // different directions.
            const float tilt = 0.999f * static_cast<float>(i) / 19.0f;
            const ZVector3 turned = MicroTrack::Jittered(offset, tilt, 18.0f * static_cast<float>(i));
            EXPECT_LT(Degrees(turned, offset), 1.0f);
            // The tolerance grows with the distance, since the rounding error of a float does too.
            EXPECT_NEAR(turned.Length(), offset.Length(), offset.Length() * 1e-4f);
        }
    }
    for (const ZVector3& offset : { ZVector3(50.0f, 0.0f, 0.0f), ZVector3(0.0f, 50.0f, 0.0f) })
    {
        SCOPED_TRACE(offset.y);
        TearDown();
        SetUp();
        GameObject* const target = Spawn("Target", "Enemy", offset);
        MicroTrack* const micro = Seeker(ZVector3(), ZVector3(0.0f, 0.0f, 1.0f), 4.0f);
        micro->swarmMode = true;
        Latch(micro, target);
        BeginPlay();
        Rigidbody* const body = micro->owner->GetComponent<Rigidbody>();
        // The first frame is left out, so that the change from the starting heading to the first
        // aim is not counted.
        RunFrames(1);
        int reaims = 0;
        for (int frame = 0; frame < 64; ++frame)
        {
            // Where the missile stands when it re-aims.
            const ZVector3 at = micro->owner->GetComponent<Transform>()->m_world_pos;
            const ZVector3 before = body->velocity;
            RunFrames(1);
            // An exact comparison is enough: between re-aims the velocity is left as it is, so any
            // difference is a new aim.
            if (!(body->velocity == before))
            {
                ++reaims;
                EXPECT_LT(Degrees(body->velocity, offset - at), 1.0f);
                EXPECT_NEAR(body->velocity.Length(), 4.0f, 1e-4f);
            }
        }
        // The 64 frames are one second. A tenth of a second is 6.4 steps, and a wait rounded up to
        // 7 still gives nine re-aims, so eight leaves a little room.
        EXPECT_GE(reaims, 8) << "ten times a second";
    }
}

} // namespace
