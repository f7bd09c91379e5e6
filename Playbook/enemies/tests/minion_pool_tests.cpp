/*
 * Tests of BH_MinionController against a running factory: handing out and parking pooled bullets,
 * dropping power-ups, spawning and aiming emitters, and keeping the spawn list. The fixture writes
 * small prefabs as text and gives the manager object its controller; each test then starts play
 * where it needs to, calls the controller directly and advances whole frames. Those frames matter,
 * because set-up, list upkeep and the removal of destroyed objects happen in them and not inside
 * the calls. Objects are watched through GameObjectHolder handles, which compare equal to null
 * once the object is gone, and dereferencing a handle gives the pointer used to compare identity.
 */
#include "tests/GameplayTest.h"

#include "enemies/BH_MinionController.h"
#include "enemies/BulletHell_BaseBullet.h"
#include "enemies/BulletHell_BulletSpawner.h"
#include "factory/graphics/Graphics.h"
#include "math/Vector2.h"
#include "math/Vector4.h"
#include "physics/SphereCollider.h"
#include "runtime/Transform.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

using MathLib::ZVector2;
using MathLib::ZVector3;
using MathLib::ZVector4;

namespace
{

// A power of two, so the step is exact in binary and adding it up over frames brings in no
// rounding of its own.
const float       cStep = 1.0f / 64.0f;
const char* const cPooled = "BulletHell_StraightBullet";

// Builds the text of a prefab whose object and prefab names are the same. The Transform part ends
// with a newline but no separator, so components must open with its own "---" line; an empty
// string gives an object with nothing but a Transform.
std::string Block(const std::string& prefab, const std::string& components)
{
    return "Prefab:\nGameObject:\nstring gameObjName:" + prefab + "\nstring prefabName:" + prefab +
           "\n---\nTransform:\nVector3 m_scale:x:1, y:1, z:1\n" + components;
}

// The first roll of a generator seeded with seed, below 100 as the drop
// draws it.
unsigned FirstRoll(const std::uint32_t seed)
{
    std::mt19937 generator(seed);
    std::uint32_t drawn = generator();
    // 2^32 is not a multiple of 100: the 96 values from 4294967200 up would make the rolls 0 to 95
    // slightly likelier than 96 to 99. They are drawn again, and this must match the drop's own
    // rule or the seeds picked here would roll something else there.
    while (drawn >= 4294967200u)
    {
        drawn = generator();
    }
    return drawn % 100;
}

// The first seed from 1 up whose first roll satisfies wanted.
std::uint32_t SeedRolling(bool (*wanted)(unsigned))
{
    std::uint32_t seed = 1;
    // There is no upper bound, so wanted must accept at least one roll in 0 to 99 that some seed
    // produces; otherwise the search does not end.
    while (!wanted(FirstRoll(seed)))
    {
        ++seed;
    }
    return seed;
}

// The tolerance is absolute and applies to each component by itself, which suits the unit
// directions compared here.
void ExpectNear(const ZVector3& actual, const ZVector3& expected, const float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The manager "Mgr" with its pools, and the prefabs it handles: the pooled
// bullet with its collider, an unpooled bullet, an emitter, a plain minion,
// the portal and the power-up.
class MinionPoolTest : public GameplayTest
{
protected:
    void SetUp() override
    {
        GameplayTest::SetUp();
        SetStep(cStep);
        // Both bullet prefabs share this text, so only the name decides whether a returned object
        // is parked or destroyed. The speed of 4 is what the reuse test expects to see restored.
        const std::string bullet = "---\nSphereCollider:\nfloat m_sphere.mRadius:0.5\n---\nBulletHell_BaseBullet:\n"
                                   "float initSpeed:4\nfloat maxSpeed:4\n";
        WritePrefab(cPooled, Block(cPooled, bullet));
        WritePrefab("Unpooled", Block("Unpooled", bullet));
        // Written switched off, so that a spawn which ends up active shows the controller turned
        // it on.
        WritePrefab("Emitter", Block("Emitter", "---\nBulletHell_BulletSpawner:\nbool active:False\n"));
        WritePrefab("Minion", Block("Minion", ""));
        WritePrefab("MinionPortal", Block("MinionPortal", ""));
        // The 7 comes back in the power-up test as the seekDuration of a homing drop.
        WritePrefab("PowerUpPart", Block("PowerUpPart", "---\nBulletHell_BaseBullet:\nfloat maxDuration:7\n"));
        // The offset tests add to this position: an offset of 3 along x lands at 13, with z
        // staying at -4. Its height of 1 differs from the heights they ask for, so a mix-up would
        // show.
        manager = Spawn("Manager", "Mgr", ZVector3(10.0f, 1.0f, -4.0f));
        controller = Add<BH_MinionController>(manager);
        ASSERT_NE(controller, nullptr);
        // Far from each position the tests place a bullet at, so a parked one can't be mistaken
        // for one in flight.
        controller->holdingWorldPos = ZVector3(0.0f, -500.0f, 0.0f);
    }

    void TearDown() override
    {
        // The seed source is static and outlives the fixture. The power-up test installs a lambda
        // that refers to its own locals, so leaving it in place would let a later test call into
        // variables that no longer exist.
        BH_MinionController::SetSeedSource(nullptr);
        GameplayTest::TearDown();
    }

    // Counts the instances of a prefab that the factory holds, parked ones included, which is what
    // lets the tests tell reuse from instantiation. A prefab without a group counts as 0.
    size_t Population(const std::string& prefab) const
    {
        const GameObjectMap& objects = GetFactory()->GetGameObjectMap();
        const GameObjectMap::const_iterator group = objects.find(prefab);
        return group != objects.end() ? group->second.size() : 0;
    }

    static Transform& TransformOf(GameObject* object)
    {
        return *object->GetComponent<Transform>();
    }

    // Checks together the three switches that a return turns off and a take must turn on again.
    // The components are used unchecked, so the object needs both a SphereCollider and a
    // BulletHell_BaseBullet.
    static bool Live(GameObject* object)
    {
        return object->GetActiveState() == 1 && object->GetComponent<SphereCollider>()->enabled &&
               object->GetComponent<BulletHell_BaseBullet>()->active;
    }

    GameObject*          manager = nullptr;
    BH_MinionController* controller = nullptr;
};

// Follows one bullet through take, return and second take, comparing object pointers and the
// population to show that the same instance comes back.
TEST_F(MinionPoolTest, AReturnedBulletIsParkedAndTakenAgain)
{
    BeginPlay();
    RunFrames(1);
    const GameObjectHolder first = controller->TakeFromPool(cPooled);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Population(cPooled), 1u) << "the first take instantiates";
    EXPECT_TRUE(Live(*first));
    TransformOf(*first).m_position = ZVector3(4.0f, 0.0f, -2.0f);
    // The position is written after the take and before these frames, because the set-up that
    // records startPos runs in them and not in TakeFromPool.
    RunFrames(2);
    EXPECT_EQ(first->GetComponent<BulletHell_BaseBullet>()->startPos, ZVector3(4.0f, 0.0f, -2.0f));

    controller->ReturnToPool(first);
    controller->ReturnToPool(first);
    EXPECT_EQ(controller->freeLists[cPooled].size(), 1u) << "a double return is listed once";
    EXPECT_EQ(first->GetActiveState(), 0);
    EXPECT_FALSE(first->GetComponent<SphereCollider>()->enabled);
    EXPECT_FALSE(first->GetComponent<BulletHell_BaseBullet>()->active);
    EXPECT_EQ(TransformOf(*first).m_position, controller->holdingWorldPos);
    RunFrames(3);

    const GameObjectHolder again = controller->TakeFromPool(cPooled);
    EXPECT_EQ(*again, *first);
    EXPECT_TRUE(Live(*again));
    EXPECT_EQ(Population(cPooled), 1u);
    // The taker places it; the set-up a frame later starts from there.
    TransformOf(*again).m_position = ZVector3(-3.0f, 2.0f, -1.0f);
    // Spoils the speed by hand; first and again name the same object. Reading 4 afterwards shows
    // that the set-up ran anew for the second flight instead of keeping what the last one left.
    first->GetComponent<BulletHell_BaseBullet>()->speed = 0.0f;
    RunFrames(2);
    EXPECT_EQ(again->GetComponent<BulletHell_BaseBullet>()->startPos, ZVector3(-3.0f, 2.0f, -1.0f));
    EXPECT_EQ(again->GetComponent<BulletHell_BaseBullet>()->speed, 4.0f);

    // The pool is empty again: the next take instantiates.
    const GameObjectHolder second = controller->TakeFromPool(cPooled);
    EXPECT_NE(*second, *first);
    EXPECT_EQ(Population(cPooled), 2u);
}

// An object of a prefab without a pool is destroyed on return; a take of
// such a prefab gives a fresh, live instance all the same.
TEST_F(MinionPoolTest, UnpooledObjectsComeFreshAndGoOnReturn)
{
    BeginPlay();
    RunFrames(1);
    const GameObjectHolder taken = controller->TakeFromPool("Unpooled");
    ASSERT_NE(taken, nullptr);
    EXPECT_TRUE(Live(*taken));
    controller->ReturnToPool(taken);
    EXPECT_NE(taken, nullptr) << "gone at the end of the frame";
    RunFrames(1);
    EXPECT_EQ(taken, nullptr);
    EXPECT_EQ(Population("Unpooled"), 0u);

    // An empty handle and one whose object is already gone must both be accepted and do nothing.
    controller->ReturnToPool(GameObjectHolder());
    controller->ReturnToPool(taken);
    EXPECT_EQ(controller->TakeFromPool("NoSuchPrefab"), nullptr);
    EXPECT_EQ(controller->TakeFromPool("NoSuchPrefab"), nullptr);
    const std::string output = Output();
    EXPECT_NE(output.find("BH_MinionController: no prefab \"NoSuchPrefab\""), std::string::npos) << output;
    // The first and last occurrence coincide only if the name was printed once, although two takes
    // failed. Both searches would also agree on npos, so the check above has to establish that the
    // message is there at all.
    EXPECT_EQ(output.find("NoSuchPrefab"), output.rfind("NoSuchPrefab")) << "one message";
}

// A parked bullet that something else destroyed is never handed out.
TEST_F(MinionPoolTest, AParkedBulletDestroyedMeanwhileIsDropped)
{
    BeginPlay();
    RunFrames(1);
    const GameObjectHolder a = controller->TakeFromPool(cPooled);
    const GameObjectHolder b = controller->TakeFromPool(cPooled);
    controller->ReturnToPool(a);
    controller->ReturnToPool(b);
    // Destroy only takes effect at the end of the frame, so b's handle still resolves during the
    // next take. Testing the handle for null is not enough to pass it over.
    b->Destroy();
    const GameObjectHolder same = controller->TakeFromPool(cPooled);
    EXPECT_EQ(*same, *a) << "the doomed one is passed over";
    controller->ReturnToPool(same);
    // The other case: here a frame passes before the next take, so the list is left with a handle
    // that has gone null.
    same->Destroy();
    RunFrames(1);
    EXPECT_EQ(a, nullptr);
    const GameObjectHolder fresh = controller->TakeFromPool(cPooled);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(Live(*fresh));
    EXPECT_TRUE(controller->freeLists[cPooled].empty());
    // Both a and b are gone by now, which leaves the fresh bullet as the only instance.
    EXPECT_EQ(Population(cPooled), 1u);
}

// Many shots a frame over many frames: the pool never holds more objects
// than were live at once, and lists each parked one once.
TEST_F(MinionPoolTest, ThePopulationStaysAtThePeakLiveCount)
{
    BeginPlay();
    RunFrames(1);
    struct Shot
    {
        GameObjectHolder bullet;
        int              returnFrame = 0;
    };
    std::vector<Shot> live;
    size_t peak = 0;
    for (int frame = 0; frame < 600; ++frame)
    {
        // Returns come before this frame's takes, so bullets landing now can be handed out again
        // at once. With the takes first, the population could exceed the peak measured below.
        // Since erase yields the next element, only the other branch advances.
        for (std::vector<Shot>::iterator shot = live.begin(); shot != live.end();)
        {
            if (shot->returnFrame <= frame)
            {
                controller->ReturnToPool(shot->bullet);
                shot = live.erase(shot);
            }
            else
            {
                ++shot;
            }
        }
        // Staggered: from one to eight frames of flight, more at first.
        const int shots = frame < 300 ? 100 : 100 - (frame - 300) / 4;
        // The count stays at 100 until frame 300 and then falls by one every four frames, to 26 at
        // frame 599, so the pool is also exercised while it holds far more than is asked of it.
        for (int i = 0; i < shots; ++i)
        {
            const GameObjectHolder bullet = controller->TakeFromPool(cPooled);
            ASSERT_NE(bullet, nullptr);
            TransformOf(*bullet).m_position = ZVector3(static_cast<float>(i), 0.0f, -10.0f);
            // With i = 3 and frame = 6 the remainder is 1, so the bullet returns in frame 8 after
            // two frames of flight. Flights average about 4.5 frames, which puts the peak near
            // 450.
            live.push_back({ bullet, frame + 1 + (i + frame) % 8 });
        }
        peak = std::max(peak, live.size());
        RunFrames(1);
    }
    // More than the peak would mean a take instantiated while a parked bullet was available; fewer
    // would mean parked bullets were lost.
    EXPECT_EQ(Population(cPooled), peak);
    for (const auto& pool : controller->freeLists)
    {
        std::set<GameObject*> seen;
        for (const GameObjectHolder& parked : pool.second)
        {
            // The insertion fails for a pointer already in the set, that is, for an object listed
            // twice and liable to be handed to two takers.
            EXPECT_TRUE(seen.insert(*parked).second) << pool.first;
        }
    }
}

// Every miss raises the chance by 2 points; a drop sets it back; 100 forces
// a drop. Each roll seeds a generator of its own from the seed source.
TEST_F(MinionPoolTest, ThePowerUpChanceGrowsUntilADrop)
{
    const std::uint32_t miss = SeedRolling([](unsigned roll) { return roll >= 11; });
    // A roll of 9 or 10 lies below the chance of 11 that three misses build up from 5, but not
    // below the 9 before it. The miss rolls of 11 or more fail at 5, 7 and 9 alike, which gives
    // the sequence 7, 9, 11, 5.
    const std::uint32_t hit = SeedRolling([](unsigned roll) { return roll >= 9 && roll < 11; });
    std::vector<std::uint32_t> seeds = { miss, miss, miss, hit, miss, miss };
    size_t next = 0;
    // The index wraps around the list, so it does not matter to this source how many seeds a call
    // draws. Both next and seeds are held by reference and must outlive its use.
    BH_MinionController::SetSeedSource([&]() { return seeds[next++ % seeds.size()]; });
    BeginPlay();
    RunFrames(1);
    EXPECT_EQ(controller->powerupChance, 5);
    std::vector<int> chances;
    for (int i = 0; i < 4; ++i)
    {
        controller->TrySpawnPowerUp(ZVector3(1.0f, 2.0f, 3.0f), false);
        chances.push_back(controller->powerupChance);
    }
    EXPECT_EQ(chances, (std::vector<int>{ 7, 9, 11, 5 }));
    ASSERT_EQ(GetFactory()->FindGameObjects("PowerUpPart").size(), 1u);
    GameObject* const plain = Find("PowerUpPart");
    EXPECT_EQ(TransformOf(plain).m_position, ZVector3(1.0f, 2.0f, 3.0f));
    BulletHell_BaseBullet* const plainBullet = plain->GetComponent<BulletHell_BaseBullet>();
    EXPECT_TRUE(plainBullet->presetDir);
    EXPECT_FALSE(plainBullet->seekPlayer);
    EXPECT_NEAR(plainBullet->moveDir.Length(), 1.0f, 1e-5f);
    EXPECT_NEAR(plainBullet->moveDir.y, 0.0f, 1e-6f) << "a heading in the horizontal plane";

    controller->TrySpawnPowerUp(ZVector3(), false);
    EXPECT_EQ(controller->powerupChance, 7);
    // Set by hand so that the drop is certain whatever the next seed rolls; the chance must then
    // fall back to 5 as after an ordinary drop.
    controller->powerupChance = 100;
    controller->TrySpawnPowerUp(ZVector3(0.0f, 0.0f, -8.0f), true);
    EXPECT_EQ(controller->powerupChance, 5);
    const std::vector<GameObject*> drops = GetFactory()->FindGameObjects("PowerUpPart");
    ASSERT_EQ(drops.size(), 2u);
    // Picks the drop that isn't the earlier one, so the test does not depend on the order in which
    // the factory lists them.
    GameObject* const homing = drops[0] == plain ? drops[1] : drops[0];
    BulletHell_BaseBullet* const seeker = homing->GetComponent<BulletHell_BaseBullet>();
    EXPECT_TRUE(seeker->seekPlayer);
    EXPECT_EQ(seeker->seekDuration, 7.0f) << "its own maxDuration";
    EXPECT_EQ(seeker->angularVel, 60.0f);
    // Its set-up keeps the heading it was given.
    const ZVector3 heading = seeker->moveDir;
    RunFrames(1);
    EXPECT_EQ(seeker->moveDir, heading);
}

// Two readings in a row may fall within the same tick, so the clock is read up to 1000 more times
// and the loop stops at the first change. Only a clock that stands still throughout fails.
TEST_F(MinionPoolTest, TheClockSeedChangesWithTime)
{
    const std::uint32_t a = BH_MinionController::ClockSeed();
    std::uint32_t b = BH_MinionController::ClockSeed();
    for (int i = 0; i < 1000 && b == a; ++i)
    {
        b = BH_MinionController::ClockSeed();
    }
    EXPECT_NE(a, b) << "100-ns ticks";
}

// An emitter spawned at an offset stands there at the given height, aims
// along the offset and answers to this manager; a portal opens beside it.
TEST_F(MinionPoolTest, SpawnAtOffsetPlacesAndAimsTheEmitter)
{
    BeginPlay();
    RunFrames(1);
    const GameObjectHolder spawn = controller->SpawnAtOffset("Emitter", ZVector3(3.0f, 5.0f, 0.0f), 2.0f);
    ASSERT_NE(spawn, nullptr);
    // x and z are the manager's plus the offset's, 10 + 3 and -4 + 0, while the height 2 is taken
    // as given: neither the manager's 1 nor the offset's 5 enters into it.
    EXPECT_EQ(TransformOf(*spawn).m_position, ZVector3(13.0f, 2.0f, -4.0f));
    ASSERT_NE(Find("MinionPortal"), nullptr);
    EXPECT_EQ(TransformOf(Find("MinionPortal")).m_position, ZVector3(13.0f, 2.0f, -4.0f));
    BulletHell_BulletSpawner* const emitter = spawn->GetComponent<BulletHell_BulletSpawner>();
    EXPECT_TRUE(emitter->presetDir);
    // The aim does use the offset's height: (3, 5, 0) normalized is about (0.514, 0.857, 0).
    ExpectNear(emitter->moveDir, ZVector3(3.0f, 5.0f, 0.0f).Normalized());
    ExpectNear(emitter->upDir, ZVector3(0.0f, 1.0f, 0.0f));
    EXPECT_TRUE(emitter->active) << "switched on, though its file says otherwise";
    EXPECT_EQ(*emitter->spawnOwner, manager);
    EXPECT_EQ(*emitter->mgr, manager);
    ASSERT_EQ(controller->spawnList.size(), 1u);
    EXPECT_EQ(*controller->spawnList[0], *spawn);
    RunFrames(1);
    // The emitter has an active of its own that hides the one inherited from the bullet, so the
    // base flag needs the qualified name. It is read after a frame because it is brought into line
    // at Start.
    EXPECT_TRUE(emitter->BulletHell_BaseBullet::active) << "the bullet's flag follows the switch";
    // Checked again after the frame, since the emitter's set-up must leave a preset direction as
    // it is.
    ExpectNear(emitter->moveDir, ZVector3(3.0f, 5.0f, 0.0f).Normalized());

    // A zero offset aims nowhere.
    const GameObjectHolder still = controller->SpawnAtOffset("Emitter", ZVector3(), 0.0f);
    // A zero vector has no direction to normalize, so moveDir must come out as exactly zero and
    // not as a division by zero length.
    EXPECT_EQ(still->GetComponent<BulletHell_BulletSpawner>()->moveDir, ZVector3());
}

// Spawned at a screen point, the object appears there on the screen, the
// given distance ahead; aimed at another point, its emitter flies at it.
TEST_F(MinionPoolTest, SpawnsAtScreenPointsAppearThere)
{
    BeginPlay();
    RunFrames(1);
    graphics& renderer = graphics::GetInstance();
    const GameObjectHolder minion = controller->SpawnAtScreenPos("Minion", ZVector2(0.5f, -0.25f), 54.0f);
    ASSERT_NE(minion, nullptr);
    const ZVector3 at = TransformOf(*minion).m_position;
    // Projecting the world position back must give the requested screen point, which tests the
    // placement without repeating its arithmetic.
    const ZVector2 seen = renderer.World2Screen(ZVector4(at, 1.0f));
    EXPECT_NEAR(seen.x, 0.5f, 1e-4f);
    EXPECT_NEAR(seen.y, -0.25f, 1e-4f);
    // The distance is measured along negative z, not along the slanted line to the point.
    EXPECT_NEAR(-at.z, 54.0f, 1e-3f);

    const GameObjectHolder aimed =
        controller->SpawnAtScreenPosToward("Emitter", ZVector2(-0.5f, 0.0f), 54.0f, ZVector2(0.5f, 0.5f));
    ASSERT_NE(aimed, nullptr);
    BulletHell_BulletSpawner* const emitter = aimed->GetComponent<BulletHell_BulletSpawner>();
    EXPECT_TRUE(emitter->presetDir);
    EXPECT_TRUE(emitter->active);
    const ZVector3 from = TransformOf(*aimed).m_position;
    const ZVector3 target = renderer.Screen2World(ZVector2(0.5f, 0.5f), 54.0f, false).GetVec3();
    ExpectNear(emitter->moveDir, (target - from).Normalized());
    // Going from the start along the unit heading for the full distance must end on the target.
    // The looser tolerance leaves room for the error of both conversions and the normalization.
    const ZVector2 ahead = renderer.World2Screen(ZVector4(from + emitter->moveDir * (target - from).Length(), 1.0f));
    EXPECT_NEAR(ahead.x, 0.5f, 1e-3f);
    EXPECT_NEAR(ahead.y, 0.5f, 1e-3f);
    // The plain minion is listed as well as the emitter, and each of the two has opened a portal.
    EXPECT_EQ(controller->spawnList.size(), 2u);
    EXPECT_EQ(GetFactory()->FindGameObjects("MinionPortal").size(), 2u);
}

// Aiming needs an emitter: without one the object is spawned and listed,
// unaimed, with one message; an unknown prefab spawns nothing.
TEST_F(MinionPoolTest, AimingWithoutAnEmitterOnlySpawns)
{
    BeginPlay();
    RunFrames(1);
    // Three rounds make each failure happen repeatedly, so that a message printed once per call
    // would be noticed. Each round lists two minions, hence the 6 below; the unknown prefab adds
    // none.
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_NE(controller->SpawnAtOffset("Minion", ZVector3(1.0f, 0.0f, 0.0f), 0.0f), nullptr);
        EXPECT_NE(controller->SpawnAtScreenPosToward("Minion", ZVector2(), 54.0f, ZVector2(0.5f, 0.0f)), nullptr);
        EXPECT_EQ(controller->SpawnAtScreenPos("Ghost", ZVector2(), 54.0f), nullptr);
    }
    EXPECT_EQ(controller->spawnList.size(), 6u);
    EXPECT_EQ(TransformOf(*controller->spawnList[0]).m_position, ZVector3(11.0f, 0.0f, -4.0f));
    const std::string output = Output();
    for (const char* const message :
         { "BH_MinionController: no BulletHell_BulletSpawner on \"Minion\": SpawnAtOffset",
           "BH_MinionController: no BulletHell_BulletSpawner on \"Minion\": SpawnAtScreenPosToward",
           "BH_MinionController: no prefab \"Ghost\"" })
    {
        const size_t first = output.find(message);
        EXPECT_NE(first, std::string::npos) << message << "\n" << output;
        // Looks for a second copy from just past the first. If there was no first, npos + 1 wraps
        // to 0 and the search merely covers the whole text again, so only the check above fails.
        EXPECT_EQ(output.find(message, first + 1), std::string::npos) << message;
    }
}

// Dead spawns leave the list in Update; until then IsSpawnListEmpty still
// counts them. Clearing the list leaves the objects and the count alone.
TEST_F(MinionPoolTest, TheSpawnListDropsDeadSpawnsInUpdate)
{
    BeginPlay();
    RunFrames(1);
    const GameObjectHolder a = controller->SpawnAtOffset("Emitter", ZVector3(1.0f, 0.0f, 0.0f), 0.0f);
    const GameObjectHolder b = controller->SpawnAtOffset("Emitter", ZVector3(2.0f, 0.0f, 0.0f), 0.0f);
    const GameObjectHolder c = controller->SpawnAtOffset("Emitter", ZVector3(3.0f, 0.0f, 0.0f), 0.0f);
    RunFrames(1);
    EXPECT_EQ(controller->spawnCount, 3);
    b->Destroy();
    // This frame's Update still finds b, which is removed at the end of the frame. The entry
    // therefore goes dead after the list was last tidied, and it takes the next frame to drop it.
    RunFrames(1);
    EXPECT_EQ(b, nullptr);
    EXPECT_FALSE(controller->IsSpawnListEmpty());
    EXPECT_EQ(controller->spawnCount, 3) << "the dead entry counts until Update";
    RunFrames(1);
    EXPECT_EQ(controller->spawnCount, 2);
    ASSERT_EQ(controller->spawnList.size(), 2u);
    EXPECT_EQ(*controller->spawnList[0], *a);
    // The survivors keep their order when the entry between them is removed.
    EXPECT_EQ(*controller->spawnList[1], *c);
    EXPECT_FALSE(controller->spawnListEmpty);

    controller->ClearSpawnList();
    EXPECT_TRUE(controller->IsSpawnListEmpty());
    EXPECT_EQ(controller->spawnCount, 0);
    // The field holds the answer of the last Update, whereas IsSpawnListEmpty already reflects the
    // cleared list.
    EXPECT_FALSE(controller->spawnListEmpty) << "until Update";
    EXPECT_NE(a, nullptr);
    RunFrames(1);
    EXPECT_TRUE(controller->spawnListEmpty);
}

// A manager that goes takes its parked objects along, not the live ones;
// its copy parks into lists of its own.
TEST_F(MinionPoolTest, ParkedObjectsGoWithTheirManager)
{
    BeginPlay();
    RunFrames(1);
    const GameObjectHolder parked = controller->TakeFromPool(cPooled);
    const GameObjectHolder flying = controller->TakeFromPool(cPooled);
    controller->ReturnToPool(parked);
    std::unique_ptr<Component> copy(controller->Clone());
    BH_MinionController& twin = dynamic_cast<BH_MinionController&>(*copy);
    // The copy starts with the same parked bullet listed, but in a list of its own, so clearing it
    // must leave the controller's entry in place.
    EXPECT_EQ(twin.freeLists[cPooled].size(), 1u);
    twin.freeLists[cPooled].clear();
    EXPECT_EQ(controller->freeLists[cPooled].size(), 1u);
    // With its list already emptied, the copy has no parked bullet to take along when it goes. The
    // loss seen below is then the manager's doing.
    copy.reset();
    manager->Destroy();
    // Two frames leave room for the manager to go at the end of the first and its parked bullet by
    // the end of the second.
    RunFrames(2);
    EXPECT_EQ(parked, nullptr);
    EXPECT_NE(flying, nullptr);
}

// Files set the emitter's own switch; the bullet's flag follows it at Start.
TEST_F(MinionPoolTest, AnEmittersFileSetsItsOwnSwitch)
{
    WritePrefab("OnEmitter", Block("OnEmitter", "---\nBulletHell_BulletSpawner:\nbool active:True\n"
                                                "string bulletPrefabName:Bolt\nVector3 spawnOffset:x:1, y:2, z:3\n"));
    // Both emitters are created before play begins and without the controller's help, so what they
    // hold afterwards comes from their files and their own set-up.
    GameObject* const off = GetFactory()->InstantiatePrefab("Emitter");
    GameObject* const on = GetFactory()->InstantiatePrefab("OnEmitter");
    ASSERT_NE(on, nullptr);
    BeginPlay();
    RunFrames(1);
    BulletHell_BulletSpawner* const idle = off->GetComponent<BulletHell_BulletSpawner>();
    BulletHell_BulletSpawner* const firing = on->GetComponent<BulletHell_BulletSpawner>();
    EXPECT_FALSE(idle->active);
    EXPECT_FALSE(idle->BulletHell_BaseBullet::active);
    EXPECT_TRUE(firing->active);
    EXPECT_TRUE(firing->BulletHell_BaseBullet::active);
    EXPECT_EQ(firing->bulletPrefabName, "Bolt");
    EXPECT_EQ(firing->spawnOffset, ZVector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(firing->moveDir, ZVector3(-1.0f, 0.0f, 0.0f)) << "no preset direction";
    EXPECT_EQ(firing->upDir, ZVector3(0.0f, 1.0f, 0.0f));
    // Nothing here assigned mgr; the emitter found the manager during its set-up.
    EXPECT_EQ(*firing->mgr, manager);
}

// A copy of an emitter owns its strings and names the same objects.
TEST_F(MinionPoolTest, ACopiedEmitterOwnsItsStrings)
{
    GameObject* const emitterObject = GetFactory()->InstantiatePrefab("Emitter");
    BulletHell_BulletSpawner* const source = emitterObject->GetComponent<BulletHell_BulletSpawner>();
    source->stopSound = "X";
    source->bulletPrefabName = "Bolt";
    source->spawnOwner = GetFactory()->GetGameObjectHandleByID(manager->id);
    std::unique_ptr<Component> copy(source->Clone());
    BulletHell_BulletSpawner& twin = dynamic_cast<BulletHell_BulletSpawner&>(*copy);
    // The source is changed only after the copy was made, so strings shared between the two would
    // show up as "Y" and an empty name in the twin.
    source->stopSound = "Y";
    source->bulletPrefabName.clear();
    EXPECT_EQ(twin.stopSound, "X");
    EXPECT_EQ(twin.bulletPrefabName, "Bolt");
    EXPECT_EQ(*twin.spawnOwner, manager);
    copy.reset();
    // The copy named the manager without owning it. The frame gives a destruction wrongly
    // requested by the copy time to take effect before both objects are looked up.
    RunFrames(1);
    EXPECT_NE(Find("Manager"), nullptr);
    EXPECT_NE(Find("Emitter"), nullptr);
}

} // namespace
