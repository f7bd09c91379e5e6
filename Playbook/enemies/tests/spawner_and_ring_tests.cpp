/*
 * Plays small stages frame by frame to check two ways of placing enemies: a spawner that releases
 * prefabs at its child points, and a ring of asteroids laid out about the world origin. Each
 * fixture writes its prefabs as text in SetUp, and its Build creates the objects and sets public
 * fields before play begins, so the components start with the test's values. Results are read back
 * by object name through the factory, from transforms, bodies and colliders, and from the logged
 * text. Delays given in seconds are checked as frame counts at 64 frames a second.
 */
#include "tests/GameplayTest.h"
#include "enemies/tests/EnemyFixtures.h"

#include "enemies/AsteroidBehaviour.h"
#include "enemies/SpawnerBehaviour.h"
#include "math/Random.h"
#include "physics/Collision.h"
#include "physics/Rigidbody.h"
#include "physics/SphereCollider.h"
#include "player/Targetter.h"
#include "runtime/ComponentOf.h"
#include "runtime/Transform.h"

#include <cmath>
#include <set>
#include <string>
#include <vector>

using MathLib::ZVector3;

namespace
{

// A power of two, so the step and its sums are exact in float: 64 steps make exactly one second,
// and the frame counts expected below do not drift.
const float cStep = 1.0f / 64.0f;

// The object must exist and have a Transform, as both pointers are dereferenced directly. The
// reference is good only while the object lives.
Transform& TransformOf(GameObject* object)
{
    return *object->GetComponent<Transform>();
}

// A spawner at (10, 0, 0) with its points as children, the "Grunt" and
// "EnemyBS" prefabs, and the ship tagged "Player" with its Targetter.
class SpawnerBehaviourTest : public GameplayTest
{
protected:
    void SetUp() override
    {
        GameplayTest::SetUp();
        SetStep(cStep);
        WritePrefab("Grunt", PrefabText("Grunt"));
        WritePrefab("EnemyBS", PrefabText("EnemyBS"));
    }

    // Must come before Play, so that the points and the fields are in place when the spawner
    // starts. The returned pointer lets a test change further fields first.
    SpawnerBehaviour* Build(int points, float delay, float interval)
    {
        GameObject* const holder = Spawn("Spawner", "NONE", ZVector3(10.0f, 0.0f, 0.0f));
        for (int i = 0; i < points; ++i)
        {
            // The position is relative to the holder at x 10: point 2 is given (2, 2, -5) and its
            // enemy is expected at world (12, 2, -5).
            GameObject* const point = Spawn("Point" + std::to_string(i), "NONE",
                                            ZVector3(static_cast<float>(i), 2.0f, -5.0f));
            point->SetParent(holder->id);
        }
        targetter = Add<Targetter>(Spawn("Ship", "Player"));
        SpawnerBehaviour* const spawner = Add<SpawnerBehaviour>(holder);
        spawner->prefabName = "Grunt";
        spawner->spawnDelay = delay;
        spawner->spawninterval = interval;
        return spawner;
    }

    void Play()
    {
        RunFrames(1);
        BeginPlay();
    }

    // The frames of each release, over count frames.
    std::vector<int> ReleaseFrames(int count)
    {
        std::vector<int> frames;
        // Enemies already there are not counted as releases.
        size_t seen = Grunts().size();
        for (int i = 0; i < count; ++i)
        {
            RunFrames(1);
            // One entry for each new enemy, so two released in the same frame would give that
            // frame number twice. This counts by the size of the list, so enemies must not be
            // destroyed while it runs.
            for (; seen < Grunts().size(); ++seen)
            {
                frames.push_back(Frame());
            }
        }
        return frames;
    }

    std::vector<GameObject*> Grunts() const
    {
        return GetFactory()->FindGameObjects("Grunt");
    }

    size_t Finals() const
    {
        return GetFactory()->FindGameObjects("EnemyBS").size();
    }

    // Set by Build and owned by the stage: after a TearDown it must not be used until Build has
    // run again.
    Targetter* targetter = nullptr;
};

// Three points, delay 1, interval 1: one release a second at each point's
// world position, each id marked; "EnemyBS" once, after all three are gone.
TEST_F(SpawnerBehaviourTest, ReleasesOneEnemyPerPointAnIntervalApartThenTheFinalOnce)
{
    Build(3, 1.0f, 1.0f);
    Play();
    // Four seconds: three releases at about 1, 2 and 3 s, and one more second in which a fourth
    // would show.
    const std::vector<int> frames = ReleaseFrames(64 * 4);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[1] - frames[0], 64);
    EXPECT_EQ(frames[2] - frames[1], 64);
    // The delay and the first interval overlap rather than add up: with 1 s each the first release
    // comes near frame 66, not near 130.
    EXPECT_NEAR(static_cast<float>(frames[0]), 66.0f, 2.0f);
    std::vector<GameObject*> grunts = Grunts();
    std::set<int> ids;
    for (GameObject* const grunt : grunts)
    {
        ids.insert(grunt->id);
        const ZVector3 at = TransformOf(grunt).m_position;
        // Accepts any whole x, since the enemies are not matched to points here: 11.00005 passes
        // and 11.5 fails. The check on grunts[0] below ties the first enemy to the first point.
        EXPECT_NEAR(at.x, 10.0f + std::round(at.x - 10.0f), 1e-4f);
        EXPECT_FLOAT_EQ(at.y, 2.0f);
        EXPECT_FLOAT_EQ(at.z, -5.0f);
    }
    // Compared as sets, because the order in which the ids were marked does not matter.
    EXPECT_EQ(std::set<int>(targetter->trackedIDs.begin(), targetter->trackedIDs.end()), ids);
    EXPECT_EQ(TransformOf(grunts[0]).m_position.x, 10.0f);
    EXPECT_EQ(Finals(), 0u);
    // Two of three gone is not enough: a full second passes with one enemy alive and the final
    // must still be absent.
    grunts[0]->Destroy();
    grunts[1]->Destroy();
    RunFrames(64);
    EXPECT_EQ(Finals(), 0u);
    grunts[2]->Destroy();
    RunFrames(64);
    EXPECT_EQ(Finals(), 1u);
    RunFrames(64);
    EXPECT_EQ(Finals(), 1u);
    EXPECT_EQ(LinesFrom(Output(), "SpawnerBehaviour"), "");
}

// The final comes whenever no released enemy is alive: at once when spawning
// begins before the first interval has passed, and at once without points.
TEST_F(SpawnerBehaviourTest, TheFinalComesAtOnceWithNothingReleasedAlive)
{
    struct Case
    {
        int   points;
        float delay;
        float interval;
    };
    for (const Case c : { Case{ 3, 0.0f, 2.0f }, Case{ 0, 0.0f, 1.0f } })
    {
        SCOPED_TRACE(c.points);
        // The framework has already called SetUp once, so each case first clears that stage, then
        // builds its own. The last one is torn down by the framework.
        TearDown();
        SetUp();
        Build(c.points, c.delay, c.interval);
        Play();
        RunFrames(3);
        EXPECT_EQ(Finals(), 1u);
        EXPECT_TRUE(Grunts().empty());
        // Seven seconds cover the slower case, whose three releases 2 s apart need about six. The
        // enemies that come after the final must not bring a second one.
        RunFrames(64 * 7);
        EXPECT_EQ(Grunts().size(), static_cast<size_t>(c.points));
        EXPECT_EQ(Finals(), 1u);
    }
}

// By trigger: only a touch by "targetTag", on either side, starts the wave.
TEST_F(SpawnerBehaviourTest, ATouchByTheTargetTagStartsTheWave)
{
    for (const bool tagFirst : { true, false })
    {
        SCOPED_TRACE(tagFirst ? "first" : "second");
        TearDown();
        SetUp();
        SpawnerBehaviour* const spawner = Build(2, 0.0f, 0.5f);
        spawner->spawnByTrigger = true;
        Play();
        RunFrames(64);
        Collision touch;
        // Neither side carries the wanted tag, so this touch must leave the spawner waiting.
        touch.transformA = &TransformOf(Spawn("Rock", "Rock"));
        touch.transformB = &TransformOf(Find("Spawner"));
        spawner->OnCollisionEnter(touch);
        RunFrames(64);
        EXPECT_TRUE(Grunts().empty());
        EXPECT_EQ(Finals(), 0u);
        // The ship replaces one side of the same touch: the first pass gives ship and spawner, the
        // second gives rock and ship.
        Transform* const ship = &TransformOf(Find("Ship"));
        (tagFirst ? touch.transformA : touch.transformB) = ship;
        spawner->OnCollisionEnter(touch);
        // The 128 frames already waited exceed the 32-frame interval, so the first enemy is due in
        // the very next frame and not half a second later.
        RunFrames(1);
        EXPECT_EQ(Grunts().size(), 1u);
        // The second enemy is due 32 frames after the first, which leaves eight frames to spare.
        RunFrames(40);
        EXPECT_EQ(Grunts().size(), 2u);
    }
}

// A point destroyed before its turn is passed over; a prefab that does not
// instantiate uses its points up with one line.
TEST_F(SpawnerBehaviourTest, GonePointsAndAMissingPrefabAreSkipped)
{
    Build(3, 0.0f, 0.5f);
    Find("Point1")->Destroy();
    Play();
    // Three turns of 0.5 s fit well within three seconds. Points 0 and 2 remain, hence x 10 and x
    // 12 below.
    RunFrames(64 * 3);
    std::vector<GameObject*> grunts = Grunts();
    ASSERT_EQ(grunts.size(), 2u);
    EXPECT_FLOAT_EQ(TransformOf(grunts[0]).m_position.x, 10.0f);
    EXPECT_FLOAT_EQ(TransformOf(grunts[1]).m_position.x, 12.0f);
    EXPECT_EQ(LinesFrom(Output(), "SpawnerBehaviour"), "");

    TearDown();
    SetUp();
    Build(3, 0.0f, 0.25f)->prefabName = "NoSuchEnemy";
    Play();
    // Three turns of 0.25 s take 48 of these 128 frames, so all the points have had their turn and
    // the message must still stand there just once. The final comes too, as nothing is alive.
    RunFrames(64 * 2);
    EXPECT_EQ(Finals(), 1u);
    EXPECT_EQ(LinesFrom(Output(), "SpawnerBehaviour"),
              "SpawnerBehaviour: no prefab \"NoSuchEnemy\": its spawn points stay empty\n");
}

// The ring: "Asteroid" prefabs about the world origin, a "Sphere" under each.
class AsteroidRingTest : public GameplayTest
{
protected:
    void SetUp() override
    {
        GameplayTest::SetUp();
        SetStep(cStep);
        WritePrefab("Asteroid_child0", "Prefab:\nGameObject:\nstring gameObjName:Sphere\n"
                                       "string prefabName:Asteroid_child0\n---\nTransform:\n");
        // The child is listed by its prefab name, while its object name is "Sphere", the name by
        // which the sizing finds it.
        WritePrefab("Asteroid", "Prefab:\nGameObject:\nstring gameObjName:Asteroid\nstring prefabName:Asteroid\n"
                                "list|int childrenID:Asteroid_child0, \n---\nTransform:\n");
    }

    AsteroidBehaviour* Build(int height = 10)
    {
        // A fixed seed makes the random heights and steps the same in every run.
        MathLib::SeedRand(1);
        // Placed away from the origin on purpose: a ring centred on this object instead of the
        // world origin would fail the radius check.
        AsteroidBehaviour* const ring = Add<AsteroidBehaviour>(Spawn("Ring", "NONE", ZVector3(50.0f, 7.0f, 3.0f)));
        ring->Height = height;
        return ring;
    }

    std::vector<GameObject*> Asteroids() const
    {
        return GetFactory()->FindGameObjects("Asteroid");
    }
};

// Ten at radius 100 about the origin, 36 degrees apart, at whole heights in
// -10..9; each turns by its own step every frame.
TEST_F(AsteroidRingTest, TenAsteroidsEvenlyOnTheRingStepEveryFrame)
{
    Build();
    BeginPlay();
    const std::vector<GameObject*> ring = Asteroids();
    ASSERT_EQ(ring.size(), 10u) << Output();
    std::set<float> angles;
    std::vector<ZVector3> placed;
    std::vector<float> steps;
    for (GameObject* const asteroid : ring)
    {
        const Transform& at = TransformOf(asteroid);
        EXPECT_NEAR(std::hypot(at.m_position.x, at.m_position.z), 100.0f, 1e-3f);
        EXPECT_EQ(at.m_position.y, std::round(at.m_position.y));
        EXPECT_GE(at.m_position.y, -10.0f);
        EXPECT_LE(at.m_position.y, 9.0f);
        EXPECT_EQ(at.m_scale, ZVector3(0.01f, 0.01f, 0.01f));
        angles.insert(at.m_rotationAxis.y);
        placed.push_back(at.m_position);
        // The z angle holds the asteroid's own step in degrees per frame, and the y angle its
        // place on the ring.
        steps.push_back(at.m_rotationAxis.z);
    }
    std::set<float> expected;
    for (int i = 0; i < 10; ++i)
    {
        expected.insert(36.0f * static_cast<float>(i));
    }
    // Exact comparison works because multiples of 36 are whole numbers in float. Two asteroids at
    // one angle would leave the set short.
    EXPECT_EQ(angles, expected);
    RunFrames(3);
    for (size_t i = 0; i < ring.size(); ++i)
    {
        const Transform& at = TransformOf(ring[i]);
        // Relies on the factory listing the asteroids in the order they were placed. With a step
        // of 4, asteroid 2 goes from 72 to 72 + 3 * 4 = 84 degrees.
        EXPECT_NEAR(at.m_rotationAxis.y, 36.0f * static_cast<float>(i) + 3.0f * steps[i], 1e-3f);
        // The position must follow the turned angle, with x from the cosine and z from the sine,
        // while the height stays as placed.
        const float r = at.m_rotationAxis.y * 3.14159f / 180.0f;
        EXPECT_NEAR(at.m_position.x, std::cos(r) * 100.0f, 1e-3f);
        EXPECT_NEAR(at.m_position.z, std::sin(r) * 100.0f, 1e-3f);
        EXPECT_EQ(at.m_position.y, placed[i].y);
        EXPECT_GE(steps[i], 0.0f);
        EXPECT_LE(steps[i], 9.0f);
    }
    EXPECT_EQ(Output(), "");
}

// "Height" 0 puts every asteroid at height 0; one destroyed drops out.
TEST_F(AsteroidRingTest, HeightZeroAndADestroyedAsteroid)
{
    Build(0);
    BeginPlay();
    std::vector<GameObject*> ring = Asteroids();
    ASSERT_EQ(ring.size(), 10u);
    for (GameObject* const asteroid : ring)
    {
        EXPECT_EQ(TransformOf(asteroid).m_position.y, 0.0f);
    }
    ring[3]->Destroy();
    // The ring keeps stepping with a member gone, and must do so without logging anything.
    RunFrames(5);
    EXPECT_EQ(Asteroids().size(), 9u);
    EXPECT_EQ(Output(), "");
}

// Every "Sphere" parent gets a body of 10000 and a collider of 70 per unit
// of its largest scale; ones it had are resized; a loose "Sphere" is passed
// over with one line.
TEST_F(AsteroidRingTest, SpheresAreSizedFromTheirParents)
{
    GameObject* const rock = Spawn("Rock");
    // The largest axis counts, here y with 2: a mass of 2 * 10000 and a radius of 2 * 70.
    TransformOf(rock).m_scale = ZVector3(0.5f, 2.0f, 1.0f);
    // Added beforehand to check that the same components are kept and resized, not replaced by new
    // ones.
    Rigidbody* const rockBody = Add<Rigidbody>(rock);
    SphereCollider* const rockSphere = Add<SphereCollider>(rock);
    Spawn("Sphere")->SetParent(rock->id);
    Spawn("Sphere");
    AsteroidBehaviour* const ring = Build();
    ring->AsteroidCount = 2;
    BeginPlay();
    EXPECT_EQ(rock->GetComponent<Rigidbody>(), rockBody);
    EXPECT_EQ(rock->GetComponent<SphereCollider>(), rockSphere);
    EXPECT_FLOAT_EQ(rockBody->mass, 20000.0f);
    EXPECT_FLOAT_EQ(rockSphere->m_sphere.mRadius, 140.0f);
    for (GameObject* const asteroid : Asteroids())
    {
        const SphereCollider* const sphere = asteroid->GetComponent<SphereCollider>();
        const Rigidbody* const body = asteroid->GetComponent<Rigidbody>();
        ASSERT_NE(sphere, nullptr);
        ASSERT_NE(body, nullptr);
        // The ring scales its asteroids to 0.01, which gives 0.01 * 70 and 0.01 * 10000.
        EXPECT_FLOAT_EQ(sphere->m_sphere.mRadius, 0.7f);
        EXPECT_FLOAT_EQ(body->mass, 100.0f);
    }
    EXPECT_EQ(Output(), "AsteroidBehaviour: no parent of a \"Sphere\": that one is not sized\n");
}

} // namespace
