/*
 * Checks ChargeRing and ChargingParticles by running them frame by frame in a small scene, at 60
 * frames a second. The fixtures write the prefabs the components will load, spawn an owner and add
 * the component; a test then begins play, runs frames and examines the spawned objects and the
 * reported output. Comparing the whole output proves both that an expected report came once and
 * that nothing else was reported.
 */
#include "tests/GameplayTest.h"
#include "tests/PrefabText.h"

#include "factory/graphics/components/MaterialComponent.h"
#include "factory/graphics/components/TrailRenderer.h"
#include "infrastructure/Coroutines.h"
#include "infrastructure/SeedSource.h"
#include "physics/Rigidbody.h"
#include "runtime/Transform.h"
#include "ui/ChargeRing.h"
#include "ui/ChargingParticles.h"

#include <cmath>
#include <map>
#include <tuple>
#include <string>
#include <vector>

using MathLib::ZVector3;

namespace
{

// Serves purely as a key: its text is not run, but both starts in the first test must pass the
// same string to collide.
const char* const cChargeKey = "mgrPtr->GetComponent<ChargeRing>()->Charge(5, 2.0f, 3.0f, "
                               "GetComponent<Transform>()->m_world_pos)";

// Gives the ring tests a loadable ring prefab, a boss carrying the ChargeRing, and a record of the
// rings as they appear.
class ChargeEffectTest : public GameplayTest
{
protected:
    // A ring as it was first seen: its frame and its look then.
    struct SeenRing
    {
        int      frame = 0;
        float    alpha = 0.0f;
        ZVector3 position;
        ZVector3 tilt;
    };

    void SetUp() override
    {
        GameplayTest::SetUp();
        // The MaterialComponent section is there so that rings have an alpha to read; Watch
        // dereferences it without a check.
        WritePrefab("RingCharge", PrefabObjectText("RingCharge", "RingCharge", "NONE", {}, "---\nMaterialComponent:\n"));
    }

    void TearDown() override
    {
        SetSeedSource(nullptr);
        GameplayTest::TearDown();
    }

    ChargeRing* Charger()
    {
        // The boss is kept in the fixture because the tests also start their coroutines on it.
        boss = Spawn("Boss");
        return Add<ChargeRing>(boss);
    }

    // Frames run one at a time, noting every ring on its first frame.
    void Watch(int frames)
    {
        for (int i = 0; i < frames; ++i)
        {
            RunFrames(1);
            for (GameObject* const ring : GetFactory()->FindGameObjects("RingCharge"))
            {
                // Only the first sighting is stored, since a ring shrinks and vanishes while later
                // ones are still being watched.
                if (seen.count(ring->id) == 0)
                {
                    const Transform& placed = *ring->GetComponent<Transform>();
                    seen[ring->id] = { Frame(), ring->GetComponent<MaterialComponent>()->m_color.w,
                                       placed.m_position, placed.m_rotationAxis };
                }
            }
        }
    }

    GameObject*              boss = nullptr;
    // Ordered by object id; the first test reads this order as the order of spawning.
    std::map<int, SeenRing>  seen;
};

// Five rings at p, each more opaque, at whole angles; the first wait is
// 0.4 s, later ones shorter by 2/60 s each but never below 0.1 s; the key
// keeps a second charge from starting while one runs.
TEST_F(ChargeEffectTest, AChargeSpawnsFiveRingsAtShorteningIntervals)
{
    ChargeRing* const charger = Charger();
    BeginPlay();
    const ZVector3 p(1.0f, 2.0f, -3.0f);
    EXPECT_NE(StartUniqueCoroutine(cChargeKey, charger->Charge(5, 2.0f, 3.0f, p), boss), "");
    // The empty string means the start was refused; without that refusal ten rings would be seen,
    // not five.
    EXPECT_EQ(StartUniqueCoroutine(cChargeKey, charger->Charge(5, 2.0f, 3.0f, p), boss), "");
    // The four waits of about 0.4, 0.37, 0.33 and 0.3 seconds put the last ring at 1.4 seconds.
    // The 150 frames, 2.5 seconds, leave it time to shrink away as well.
    Watch(150);
    ASSERT_EQ(seen.size(), 5u);
    std::vector<int> frames;
    int i = 0;
    for (const auto& [id, ring] : seen)
    {
        SCOPED_TRACE(i);
        // Steps of 0.02 from 0.001: the fifth ring is expected at 0.081.
        EXPECT_NEAR(ring.alpha, 0.001f + 0.02f * static_cast<float>(i), 1e-6f);
        EXPECT_EQ(ring.position, p);
        // Only x and z are drawn at random, as whole degrees from 0 to 359; y has to stay exactly
        // 0.
        for (const float angle : { ring.tilt.x, ring.tilt.z })
        {
            EXPECT_EQ(angle, std::floor(angle));
            EXPECT_GE(angle, 0.0f);
            EXPECT_LE(angle, 359.0f);
        }
        EXPECT_EQ(ring.tilt.y, 0.0f);
        frames.push_back(ring.frame);
        ++i;
    }
    // 0.4 seconds is 24 frames, and the tolerance of a frame and a half accepts 23 to 25.
    EXPECT_NEAR(static_cast<float>(frames[1] - frames[0]) / 60.0f, 0.4f, 1.5f / 60.0f);
    // Starts at 2 because the first gap is the yardstick for the others. The floor of 6 frames is
    // the 0.1 second minimum.
    for (size_t k = 2; k < frames.size(); ++k)
    {
        EXPECT_LT(frames[k] - frames[k - 1], frames[1] - frames[0]);
        EXPECT_GE(frames[k] - frames[k - 1], 6);
    }
    // A finished charge leaves its counters at zero, with no ring behind.
    EXPECT_EQ(charger->ringCount, 0.0f);
    EXPECT_EQ(charger->ringInterval, 0.0f);
    EXPECT_TRUE(GetFactory()->FindGameObjects("RingCharge").empty());
    EXPECT_EQ(Output(), "");
}

// Scale 1 at 3 a second: below 0.01 after 20 steps, gone at the end of the
// next frame.
TEST_F(ChargeEffectTest, ARingOfScaleOneGoesAfterAThirdOfASecond)
{
    ChargeRing* const charger = Charger();
    BeginPlay();
    StartCoroutine(charger->Charge(1, 10.0f, 3.0f, ZVector3()), boss);
    // One frame is enough for the first ring to appear; the count below starts from there.
    RunFrames(1);
    ASSERT_NE(Find("RingCharge"), nullptr);
    // The limit of 60 frames keeps a ring that never goes from hanging the test. About 20 frames
    // are expected, give or take three.
    const int frames = RunUntil([this]() { return Find("RingCharge") == nullptr; }, 60);
    EXPECT_NEAR(static_cast<float>(frames) / 60.0f, 1.0f / 3.0f, 3.0f / 60.0f);
}

// A ring destroyed by something else mid-shrink ends its routine; the
// charge goes on with the next ring.
TEST_F(ChargeEffectTest, ARingDestroyedMidShrinkEndsItsRoutine)
{
    ChargeRing* const charger = Charger();
    BeginPlay();
    StartCoroutine(charger->Charge(2, 1.0f, 1.0f, ZVector3()), boss);
    // At a shrink speed of 1 a second, five frames take off less than a tenth of the scale, so the
    // ring is still well in mid-shrink.
    RunFrames(5);
    GameObject* const first = Find("RingCharge");
    ASSERT_NE(first, nullptr);
    // The id is saved before Destroy, because the pointer must not be read once the object has
    // been removed.
    const int firstId = first->id;
    first->Destroy();
    RunFrames(60);
    GameObject* const second = Find("RingCharge");
    ASSERT_NE(second, nullptr);
    // A different id shows that this is the next ring and not the first one surviving.
    EXPECT_NE(second->id, firstId);
    EXPECT_EQ(Output(), "");
}

// A ring prefab that does not load, or lacks a material, is reported once;
// the charge still runs its course.
TEST_F(ChargeEffectTest, AMissingRingOrMaterialIsReportedOnce)
{
    ChargeRing* const charger = Charger();
    BeginPlay();
    charger->prefabName = "NoSuchRing";
    StartCoroutine(charger->Charge(3, 0.3f, 3.0f, ZVector3()), boss);
    RunFrames(40);
    // A zero count shows that the charge ran to its end although no ring could be made.
    EXPECT_EQ(charger->ringCount, 0.0f);
    EXPECT_NE(Output().find("ChargeRing: no prefab \"NoSuchRing\": no ring\n"), std::string::npos);
    // The second search starts just past the beginning of the first "no ring", so it can only
    // match a repeated report.
    EXPECT_EQ(Output().find("ChargeRing: no prefab \"NoSuchRing\": no ring\n", Output().find("no ring") + 1),
              std::string::npos);
}

// Two rings are spawned without a material, yet the exact output holds a single line, so the
// report is made once per charger and not once per ring. Both rings must still be gone after 60
// frames.
TEST_F(ChargeEffectTest, ARingWithoutAMaterialKeepsItsAlphaAndShrinks)
{
    WritePrefab("BareRing", PrefabObjectText("BareRing", "BareRing", "NONE", {}, ""));
    ChargeRing* const charger = Charger();
    BeginPlay();
    charger->prefabName = "BareRing";
    StartCoroutine(charger->Charge(2, 0.2f, 3.0f, ZVector3()), boss);
    RunFrames(60);
    EXPECT_EQ(Find("BareRing"), nullptr);
    EXPECT_EQ(Output(), "ChargeRing: no MaterialComponent on the ring \"BareRing\": it keeps its alpha\n");
}

// Sets up a core with ChargingParticles and reads the streaks it makes. The helpers search by name
// on every call, so a streak destroyed in between drops out of the result.
class ChargingParticlesTest : public GameplayTest
{
protected:
    ChargingParticles* Charging(const ZVector3& position,
                                const std::string& streak = "---\nRigidbody:\n---\nTrailRenderer:\n")
    {
        // Written before the component is added, so that the prefab can be loaded when play
        // begins. Passing other text for streak leaves out its trail or body.
        WritePrefab("ChargingPoint_child0",
                    PrefabObjectText("ChargingPoint_child0", "ChargingPoint_child0", "NONE", {}, streak));
        core = Spawn("Core", "NONE", position);
        return Add<ChargingParticles>(core);
    }

    static std::vector<GameObject*> Streaks() { return GetFactory()->FindGameObjects("ChargingPoint_child0"); }
    // Needs a streak with a TrailRenderer, as the default prefab text gives it; Velocity likewise
    // needs a Rigidbody.
    static float Width(GameObject* streak) { return streak->GetComponent<TrailRenderer>()->Width; }
    static ZVector3 Place(GameObject* streak) { return streak->GetComponent<Transform>()->m_position; }
    static ZVector3 Velocity(GameObject* streak) { return streak->GetComponent<Rigidbody>()->velocity; }

    // Frames until the first relaunch (the last streak of the pool, 0.1 s
    // from the end of its cycle); that streak.
    GameObject* FirstLaunched()
    {
        // Gives up after 120 frames, two seconds, and then returns null, which the callers assert
        // against.
        RunUntil([this]() { return Launched() != nullptr; }, 120);
        return Launched();
    }

    static GameObject* Launched()
    {
        for (GameObject* const streak : Streaks())
        {
            // A streak has no velocity until its first relaunch, so any velocity other than zero
            // marks one that has been launched.
            if (Velocity(streak) != ZVector3())
            {
                return streak;
            }
        }
        return nullptr;
    }

    GameObject* core = nullptr;
};

// The pool's cycles are staggered by 0.1 s; after each relaunch a streak is
// hidden for 0.5 s, then drawn at the set width, flying towards the core.
TEST_F(ChargingParticlesTest, FifteenStreaksHideAfterEachLaunchThenConverge)
{
    const ZVector3 centre(0.0f, 0.0f, -10.0f);
    ChargingParticles* const charging = Charging(centre);
    BeginPlay();
    // The pool is complete as soon as play begins, before any frame has run.
    ASSERT_EQ(Streaks().size(), 15u);
    EXPECT_EQ(Streaks()[0]->GetComponent<TrailRenderer>()->Lifetime, 0.5f);
    RunFrames(1);
    // With cycles 0.1 seconds apart, streak 0 starts inside its hidden half second, while streak 5
    // is already 0.5 seconds in and drawn.
    EXPECT_EQ(Width(Streaks()[0]), 0.0f);
    EXPECT_EQ(Width(Streaks()[5]), 0.01f);
    GameObject* const first = FirstLaunched();
    ASSERT_NE(first, nullptr);
    // Saved at once, because target is a single field and a later launch may replace it while this
    // streak is still being followed.
    const ZVector3 launched = charging->target;
    EXPECT_NEAR((Velocity(first) - (centre - launched).Normalized() * 5.0f).Length(), 0.0f, 1e-4f);
    // Allows for one frame of flight at speed 5, about 0.083 units, since the streak may already
    // have moved.
    EXPECT_NEAR((Place(first) - launched).Length(), 0.0f, 5.0f / 60.0f + 1e-4f);
    // The x range lies wholly on one side of the core, so a launch point is always at least 1 away
    // from it.
    for (const auto& [value, low, high] : { std::tuple(launched.x - centre.x, -5.0f, -1.0f),
                                            std::tuple(launched.y - centre.y, -5.0f, 5.0f),
                                            std::tuple(launched.z - centre.z, -5.0f, 5.0f) })
    {
        EXPECT_GE(value, low);
        EXPECT_LE(value, high);
    }
    // 25 frames are about 0.42 seconds, still inside the hidden half second; the 10 after them
    // bring it to about 0.58, when the streak must be drawn.
    RunFrames(25);
    EXPECT_EQ(Width(first), 0.0f);
    EXPECT_LT((Place(first) - centre).Length(), (launched - centre).Length());
    RunFrames(10);
    EXPECT_EQ(Width(first), 0.01f);
    EXPECT_EQ(first->GetComponent<TrailRenderer>()->StartScale, 1.0f);
    EXPECT_EQ(Output(), "");
}

// The count is set to zero before play begins, as that is when the pool is made; the 100 frames
// then show that none is added later.
TEST_F(ChargingParticlesTest, NoParticleTimesMakesNoStreaks)
{
    Charging(ZVector3())->particleTimes = 0;
    BeginPlay();
    RunFrames(100);
    EXPECT_TRUE(Streaks().empty());
}

// From the core outwards: launched at the core, moving away from the point.
TEST_F(ChargingParticlesTest, FromTheOriginTheStreaksFlyOutwards)
{
    const ZVector3 centre(2.0f, 1.0f, 0.0f);
    ChargingParticles* const charging = Charging(centre);
    charging->origin = true;
    BeginPlay();
    GameObject* const first = FirstLaunched();
    ASSERT_NE(first, nullptr);
    EXPECT_NEAR((Place(first) - centre).Length(), 0.0f, 5.0f / 60.0f + 1e-4f);
    // Computed before more frames run, as the next launch may change target. In this mode target
    // is the point the streak flies away from, not its launch place.
    const ZVector3 away = (centre - charging->target).Normalized();
    RunFrames(10);
    // A positive dot product means that the streak has moved to the side of the core opposite the
    // target.
    EXPECT_GT(MathLib::Dot(Place(first) - centre, away), 0.0f);
}

// A trail that should end at 0.2 seconds but only start at 0.5 has no time in which to be drawn,
// so the width must be 0 in each of 200 frames, over three seconds.
TEST_F(ChargingParticlesTest, AnEndBeforeTheDelayIsNeverDrawn)
{
    ChargingParticles* const charging = Charging(ZVector3());
    charging->endTime = 0.2f;
    charging->delayTime = 0.5f;
    BeginPlay();
    for (int i = 0; i < 200; ++i)
    {
        RunFrames(1);
        for (GameObject* const streak : Streaks())
        {
            ASSERT_EQ(Width(streak), 0.0f) << "frame " << Frame();
        }
    }
}

// Reversed ranges are swapped; a streak destroyed by something else is
// skipped from then on.
TEST_F(ChargingParticlesTest, ReversedRangesStayInsideAndADestroyedStreakIsSkipped)
{
    ChargingParticles* const charging = Charging(ZVector3());
    // All three ranges are given with the larger value first and set before play begins.
    charging->randX = MathLib::ZVector2(3.0f, 1.0f);
    charging->randY = MathLib::ZVector2(-1.0f, -2.0f);
    charging->randZ = MathLib::ZVector2(0.5f, 0.25f);
    BeginPlay();
    Streaks()[3]->Destroy();
    for (int i = 0; i < 200; ++i)
    {
        RunFrames(1);
        // A zero target means no launch yet. Zero lies outside all three ranges, so a drawn target
        // cannot be mistaken for it.
        if (charging->target != ZVector3())
        {
            ASSERT_GE(charging->target.x, 1.0f);
            ASSERT_LE(charging->target.x, 3.0f);
            ASSERT_GE(charging->target.y, -2.0f);
            ASSERT_LE(charging->target.y, -1.0f);
            ASSERT_GE(charging->target.z, 0.25f);
            ASSERT_LE(charging->target.z, 0.5f);
        }
    }
    // The destroyed streak is neither replaced nor reported, which leaves 14 of the 15.
    EXPECT_EQ(Streaks().size(), 14u);
    EXPECT_EQ(Output(), "");
}

// A streak without a trail or body is reported once; missing prefab, once.
TEST_F(ChargingParticlesTest, MissingPartsAreReportedOnce)
{
    Charging(ZVector3(), "");
    BeginPlay();
    // The missing body only matters at a relaunch, so the run must be long enough to include some.
    // All 15 streaks lack both parts, yet one line for each part is expected.
    RunFrames(120);
    EXPECT_EQ(Output(), "ChargingParticles: no TrailRenderer on the streak \"ChargingPoint_child0\": it is not drawn\n"
                        "ChargingParticles: no Rigidbody on the streak \"ChargingPoint_child0\": it does not fly\n");
}

} // namespace
