/*
 * Plays explosions, fireballs, timed blast sequences and trail bursts one frame at a time and
 * checks what each leaves in the world. A test spawns an object, adds the component, sets its
 * fields and then calls BeginPlay, so the component starts with the values the case needs. After
 * that, frames are run and the results are read from live components, the sound log and the
 * collected output text. The fixtures share one base, and the tests that loop over cases call
 * TearDown and SetUp themselves, so that each case starts in a fresh world.
 */
#include "tests/GameplayTest.h"
#include "tests/PrefabText.h"

#include "factory/graphics/components/ParticleEmitterComponent.h"
#include "infrastructure/DestroyTime.h"
#include "infrastructure/SeedSource.h"
#include "physics/Rigidbody.h"
#include "runtime/Transform.h"
#include "ui/ExploSeq.h"
#include "ui/ExplodeTrails.h"
#include "ui/Explosion.h"
#include "ui/ExplosionBehaviour.h"

#include <cmath>
#include <string>
#include <vector>

using MathLib::ZVector3;

namespace
{

class ExplosionTest : public GameplayTest
{
protected:
    void TearDown() override
    {
        // TrailsTest installs its own seed source. Clearing it in the shared base means no derived
        // fixture needs a teardown for it.
        SetSeedSource(nullptr);
        GameplayTest::TearDown();
    }

    // Gives the live Transform, so a test can both set and read it. The object must still exist
    // and have one, as the pointer is not checked.
    static Transform& Placed(GameObject* object) { return *object->GetComponent<Transform>(); }

    // The first frame, counted from now, at which done() holds; -1 if not
    // within limit frames.
    int FirstFrame(const std::function<bool()>& done, int limit)
    {
        // The count from RunUntil could equal the limit whether or not the condition was met on
        // the last frame, so done() is asked again. The condition must therefore be free of side
        // effects.
        const int frames = RunUntil(done, limit);
        return done() ? frames : -1;
    }
};

// From scale 1 at 40 a second, the ball passes 30 on the first frame past
// 29/40 s: the 44th at 1/60 s.
TEST_F(ExplosionTest, AnExplosionGrowsPastItsMaxScaleThenSoundsAndGoes)
{
    GameObject* const ball = Spawn("Explosion");
    Placed(ball).m_scale = ZVector3(1.0f, 1.0f, 1.0f);
    Add<Explosion>(ball);
    WriteSound("explosion");
    BeginPlay();
    // Each frame adds 40/60, so 43 frames give 29.67, still under 30, and the 44th gives 30.33.
    RunFrames(43);
    // An ASSERT, because the next line reads the ball's Transform through a pointer that is only
    // good while the ball exists.
    ASSERT_NE(Find("Explosion"), nullptr);
    EXPECT_NEAR(Placed(ball).m_scale.z, 1.0f + 43.0f * 40.0f / 60.0f, 1e-3f);
    EXPECT_TRUE(SoundCalls("explosion").empty());
    RunFrames(1);
    EXPECT_EQ(Find("Explosion"), nullptr);
    ASSERT_EQ(SoundCalls("explosion").size(), 1u);
    EXPECT_EQ(SoundCalls("explosion")[0].value, 0.0f);
}

// Builds a fireball from named children, so a test can leave one out and see how the behaviour
// copes.
class FireballTest : public ExplosionTest
{
protected:
    GameObject* Fireball(const std::vector<std::string>& children)
    {
        GameObject* const fireball = Spawn("Fireball");
        for (const std::string& name : children)
        {
            GameObject* const child = Spawn(name);
            EXPECT_TRUE(child->SetParent(fireball->id));
            // A start value other than 0, so that reading 0 after BeginPlay proves the behaviour
            // reset the emitter.
            Add<ParticleEmitterComponent>(child)->ScaleBegin = 0.7f;
        }
        // Added once the children are parented, so they are in place before the behaviour starts.
        Add<ExplosionBehaviour>(fireball);
        return fireball;
    }

    // Looks the child up afresh on each call and does not check the result, so the named child
    // must be alive and hold an emitter.
    ParticleEmitterComponent& Emitter(const std::string& name)
    {
        return *Find(name)->GetComponent<ParticleEmitterComponent>();
    }
};

// Two seconds idle, the swell by 0.3 a frame to 5.0, a collapse step, two
// seconds held, then the collapse by 1.0 a frame; gone 10 s after the swell.
TEST_F(FireballTest, TheDefaultsWaitSwellHoldCollapseAndGo)
{
    Fireball({ "Fire", "Smoke", "Flame" });
    BeginPlay();
    EXPECT_EQ(Emitter("Fire").ScaleBegin, 0.0f);
    EXPECT_EQ(Emitter("Smoke").ScaleBegin, 0.0f);
    const int idle = FirstFrame([this] { return Emitter("Fire").ScaleBegin > 0.0f; }, 200);
    // Two seconds are 120 frames and the first swell step shows on the next one. One frame of
    // slack covers rounding in the summed time.
    EXPECT_NEAR(idle, 121, 1);
    EXPECT_NEAR(Emitter("Fire").ScaleBegin, 0.3f, 1e-5f);
    EXPECT_NEAR(Emitter("Flame").ScaleBegin, 0.3f, 1e-5f);
    // The frame that ended the wait already took the first step, so 16 more make 17. Sixteen steps
    // give only 4.8, which is below 5.0, and the seventeenth gives 5.1.
    RunFrames(16);
    EXPECT_NEAR(Emitter("Fire").ScaleBegin, 5.1f, 1e-4f) << "17 steps reach 5.0";
    RunFrames(1);
    EXPECT_NEAR(Emitter("Fire").ScaleBegin, 4.1f, 1e-4f) << "one collapse step as the swell ends";
    EXPECT_NEAR(Emitter("Smoke").ScaleBegin, 0.1f, 1e-5f);
    EXPECT_NEAR(Emitter("Fire").Speed, 6.0f, 1e-5f);
    // Kept as the origin for the removal check below, since the frames run in between vary
    // slightly.
    const int swellEnd = Frame();
    // Two frames short of the two-second hold, so the size must not have moved yet.
    RunFrames(118);
    EXPECT_NEAR(Emitter("Fire").ScaleBegin, 4.1f, 1e-4f) << "held";
    // Up to five frames to meet the first step after the hold, wherever rounding puts it.
    RunUntil([this] { return Emitter("Fire").ScaleBegin < 4.0f; }, 5);
    // The collapse goes on while the size is above 0: 0.1 still takes a full step to -0.9, and
    // there it stops. The repeated last value checks that no further step follows.
    const float expected[] = { 3.1f, 2.1f, 1.1f, 0.1f, -0.9f, -0.9f, -0.9f };
    for (const float fire : expected)
    {
        EXPECT_NEAR(Emitter("Fire").ScaleBegin, fire, 1e-4f);
        RunFrames(1);
    }
    // Six collapse steps in all, one at the end of the swell and five after the hold, at 0.1 each.
    EXPECT_NEAR(Emitter("Smoke").ScaleBegin, 0.6f, 1e-4f) << "a tenth of each collapse step";
    EXPECT_NEAR(Emitter("Flame").ScaleBegin, Emitter("Fire").ScaleBegin, 1e-4f);
    const int gone = FirstFrame([this] { return Find("Fireball") == nullptr; }, 700);
    // Ten seconds are 600 frames, counted from the end of the swell. The frames this last wait
    // took are only printed on failure.
    EXPECT_NEAR(Frame() - swellEnd, 601, 2) << gone;
    EXPECT_EQ(Output(), "");
}

TEST_F(FireballTest, WithAnEmitterMissingItNeverSwellsAndSaysSo)
{
    Fireball({ "Fire", "Flame" });
    BeginPlay();
    // Far beyond the 120 idle frames, so a swell would have shown by now. The emitters that are
    // present are still set to 0, and the fireball is not removed.
    RunFrames(400);
    EXPECT_EQ(Emitter("Fire").ScaleBegin, 0.0f);
    EXPECT_NE(Find("Fireball"), nullptr);
    EXPECT_EQ(Output(), "ExplosionBehaviour: no child \"Smoke\" with an emitter on \"Fireball\": "
                        "the fireball does not swell\n");
}

// Supplies two bare prefabs and a sequence with short timings, so a whole run fits in 200 frames.
class SequenceTest : public ExplosionTest
{
protected:
    void SetUp() override
    {
        ExplosionTest::SetUp();
        WritePrefab("SubBoom", PrefabObjectText("SubBoom", "SubBoom", "NONE", {}, ""));
        WritePrefab("MainBoom", PrefabObjectText("MainBoom", "MainBoom", "NONE", {}, ""));
    }

    // Returns the component before BeginPlay, so a test can override single fields of this common
    // set-up.
    ExploSeq* Sequence(const ZVector3& position)
    {
        ExploSeq* const sequence = Add<ExploSeq>(Spawn("Sequence", "NONE", position));
        sequence->subExplosionName = "SubBoom";
        sequence->mainExplosionName = "MainBoom";
        sequence->subExplosionAmount = 3;
        sequence->subExplosionOffset = 4.0f;
        sequence->timeBetweenExplosions = 0.5f;
        sequence->despawnTime = 1.0f;
        sequence->coneAngle = 30;
        return sequence;
    }

    // Counts the sub-explosions alive now, not those ever made, so it falls back to 0 once they
    // are removed.
    size_t Subs() const { return GetFactory()->FindGameObjects("SubBoom").size(); }
};

// Sub-explosions at about 0, 0.5 and 1.0 s, the main one at 1.5 s, and
// "despawnTime" later all of them go with the sequence.
TEST_F(SequenceTest, SubExplosionsComeAtTheirIntervalsThenTheMainOneThenAllGo)
{
    Sequence(ZVector3(1.0f, 2.0f, 3.0f));
    BeginPlay();
    std::vector<int> subFrames;
    int mainFrame = -1;
    int goneFrame = -1;
    for (int frame = 1; frame <= 200 && goneFrame < 0; ++frame)
    {
        // A birth is seen as a rise in the count across one frame. Two in the same frame would
        // give a single entry, and the check for three entries would fail.
        const size_t before = Subs();
        RunFrames(1);
        if (Subs() > before)
        {
            subFrames.push_back(frame);
        }
        if (mainFrame < 0 && Find("MainBoom") != nullptr)
        {
            mainFrame = frame;
        }
        if (Find("Sequence") == nullptr)
        {
            goneFrame = frame;
        }
    }
    ASSERT_EQ(subFrames.size(), 3u);
    EXPECT_EQ(subFrames[0], 1);
    EXPECT_NEAR(subFrames[1], 31, 1);
    // Each wait of half a second is 30 frames and may end a frame late, so the tolerance widens
    // with every wait: 1, then 2, then 3 for the main explosion.
    EXPECT_NEAR(subFrames[2], 61, 2);
    EXPECT_NEAR(mainFrame, 91, 3);
    // Measured from the frame the main explosion was really seen, so earlier drift does not count
    // again. One second of despawnTime is 60 frames.
    EXPECT_NEAR(goneFrame, mainFrame + 60, 2);
    EXPECT_EQ(Subs(), 0u);
    EXPECT_EQ(Find("MainBoom"), nullptr);
    EXPECT_EQ(Output(), "");
}

// With no cone, or a negative one, every sub-explosion sits on the Z axis.
TEST_F(SequenceTest, ANoneOrNegativeConePutsEverySubOnTheZAxis)
{
    for (const int cone : { 0, -1, -7 })
    {
        SCOPED_TRACE(cone);
        // The framework has already run SetUp once for the test, so each pass, the first included,
        // tears that world down before building its own.
        TearDown();
        SetUp();
        ExploSeq* const sequence = Sequence(ZVector3(1.0f, 2.0f, 3.0f));
        sequence->coneAngle = cone;
        // With no wait between them, all three sub-explosions appear within the three frames run
        // below.
        sequence->timeBetweenExplosions = 0.0f;
        BeginPlay();
        RunFrames(3);
        const std::vector<GameObject*> subs = GetFactory()->FindGameObjects("SubBoom");
        ASSERT_EQ(subs.size(), 3u);
        // The owner must still be alive here. It is, since despawnTime leaves it a second and only
        // three frames have passed.
        const ZVector3 forward = Placed(sequence->owner).m_forward;
        for (GameObject* const sub : subs)
        {
            const ZVector3 at = Placed(sub).m_position;
            // The expected point is subExplosionOffset, 4 units, along the owner's own m_forward,
            // with no sideways part.
            const ZVector3 expected = ZVector3(1.0f, 2.0f, 3.0f) + forward * 4.0f;
            EXPECT_NEAR(at.x, expected.x, 1e-4f);
            EXPECT_NEAR(at.y, expected.y, 1e-4f);
            EXPECT_NEAR(at.z, expected.z, 1e-4f);
        }
    }
}

// A main explosion that makes nothing still ends the sequence, with one
// message, whether it comes first or last.
TEST_F(SequenceTest, AMainExplosionThatMakesNothingStillEndsTheSequence)
{
    for (const bool first : { false, true })
    {
        SCOPED_TRACE(first);
        TearDown();
        SetUp();
        ExploSeq* const sequence = Sequence(ZVector3());
        sequence->mainExplosionName = "NoSuchBoom";
        sequence->mainExplosionFirst = first;
        BeginPlay();
        // The longest case needs 1.5 s for the explosions and 1 s to despawn, about 150 frames, so
        // 200 leave room to spare.
        RunFrames(200);
        EXPECT_EQ(Find("Sequence"), nullptr);
        EXPECT_EQ(Subs(), 0u);
        // The whole output is compared, so a second message of any kind would fail too.
        EXPECT_EQ(Output(), "ExploSeq: no prefab \"NoSuchBoom\" with a Transform: no main explosion\n");
    }
}

// Provides a trail prefab with all the parts a burst writes to, and seeds that repeat from run to
// run.
class TrailsTest : public ExplosionTest
{
protected:
    void SetUp() override
    {
        ExplosionTest::SetUp();
        // TimeToDestroy is 5 here, the value the lifetime cases expect when a burst leaves it
        // alone.
        WritePrefab("Trail", PrefabObjectText("Trail", "Trail", "NONE", {},
                                              "---\nRigidbody:\n---\nParticleEmitterComponent:\n"
                                              "---\nDestroyTime:\nfloat TimeToDestroy:5\n"));
        // The lambda keeps its own counter, so seeds run 7, 8, 9 and start again at 7 with every
        // SetUp.
        unsigned next = 7;
        SetSeedSource([next]() mutable { return next++; });
    }

    // Sets a base speed of 10 that the velocity checks rely on. The caller may change any field
    // until BeginPlay.
    ExplodeTrails* Burst(GameObject* object, int amount)
    {
        ExplodeTrails* const trails = Add<ExplodeTrails>(object);
        trails->prefabName = "Trail";
        trails->spawnAmt = amount;
        trails->force = 10.0f;
        return trails;
    }

    std::vector<GameObject*> Trails() const { return GetFactory()->FindGameObjects("Trail"); }
};

// Without a body, at rest or along Y, every trail flies off at the base
// speed in a finite direction; a moving body keeps them within 60 degrees
// of its heading.
TEST_F(TrailsTest, EveryBurstThrowsFiniteVelocities)
{
    // The last field is the widest angle allowed between a trail and the heading, and 180 accepts
    // any direction.
    struct BodyCase
    {
        const char* name;
        bool        body;
        ZVector3    velocity;
        float       widest;
    };
    const BodyCase cases[] = {
        { "no Rigidbody", false, ZVector3(), 180.0f },
        { "at rest", true, ZVector3(), 180.0f },
        { "along Y", true, ZVector3(0.0f, 6.0f, 0.0f), 60.0f },
        { "along Z", true, ZVector3(0.0f, 0.0f, -3.0f), 60.0f },
    };
    for (const BodyCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        GameObject* const source = Spawn("Burst", "NONE", ZVector3(5.0f, 0.0f, 0.0f));
        Burst(source, 16);
        if (c.body)
        {
            AddSphereBody(source, 1.0f);
            source->GetComponent<Rigidbody>()->velocity = c.velocity;
        }
        BeginPlay();
        // A zero velocity has no direction to normalize. The stand-by axis used then has no effect
        // on the result, as those cases allow 180 degrees.
        const ZVector3 heading = c.velocity.LengthSq() > 0.0f ? c.velocity.Normalized() : ZVector3(0.0f, 0.0f, 1.0f);
        RunFrames(1);
        const std::vector<GameObject*> trails = Trails();
        ASSERT_EQ(trails.size(), 16u);
        for (GameObject* const trail : trails)
        {
            const ZVector3 v = trail->GetComponent<Rigidbody>()->velocity;
            ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
            EXPECT_NEAR(v.Length(), 10.0f, 1e-3f);
            // Rounding can push the dot product of two unit vectors just above 1, where acos gives
            // NaN, so it is capped first. The factor turns radians into degrees.
            const float degrees = std::acos(std::fmin(1.0f, v.Normalized().Dot(heading))) * 57.29578f;
            EXPECT_LE(degrees, c.widest + 0.01f);
        }
        EXPECT_EQ(Output(), "");
    }
}

TEST_F(TrailsTest, NothingToSpawnWithDestroyOnCompleteRemovesTheObjectAfterItsDelay)
{
    ExplodeTrails* const trails = Burst(Spawn("Burst"), 0);
    trails->destroyOnComplete = true;
    trails->initDelay = 0.5f;
    BeginPlay();
    // The delay of 0.5 s is 30 frames, so the object must still be there after 28 and be gone
    // after 32.
    RunFrames(28);
    EXPECT_NE(Find("Burst"), nullptr);
    RunFrames(4);
    EXPECT_EQ(Find("Burst"), nullptr);
    EXPECT_TRUE(Trails().empty());
}

// "lifetime" 0 keeps the prefab's; otherwise it and the variances in tenths
// are written, the variances' draws below their bounds.
TEST_F(TrailsTest, LifetimeSizeAndSpeedFollowTheirBasesAndVariances)
{
    // A variance of 5 draws at most 4 tenths, so life 2 ends at 2.4, size 1 at 1.4 and speed 10 at
    // 10.4. With a lifetime of 0 the variance does not touch the life, which stays at exactly 5.
    struct LifetimeCase
    {
        float lifetime;
        int   variance;
        float lowestLife;
        float highestLife;
        float highestSize;
        float highestSpeed;
    };
    const LifetimeCase cases[] = {
        { 0.0f, 0, 5.0f, 5.0f, 1.0f, 10.0f },
        { 0.0f, 5, 5.0f, 5.0f, 1.4f, 10.4f },
        { 2.0f, 0, 2.0f, 2.0f, 1.0f, 10.0f },
        { 2.0f, 5, 2.0f, 2.4f, 1.4f, 10.4f },
    };
    for (const LifetimeCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.lifetime) + " " + std::to_string(c.variance));
        TearDown();
        SetUp();
        ExplodeTrails* const trails = Burst(Spawn("Burst", "NONE", ZVector3(0.0f, 3.0f, 0.0f)), 24);
        trails->lifetime = c.lifetime;
        trails->lifetimeVariance = c.variance;
        trails->scaleVariance = c.variance;
        trails->forceVariance = c.variance;
        BeginPlay();
        RunFrames(1);
        for (GameObject* const trail : Trails())
        {
            const float life = trail->GetComponent<DestroyTime>()->TimeToDestroy;
            EXPECT_GE(life, c.lowestLife - 1e-5f);
            EXPECT_LE(life, c.highestLife + 1e-5f);
            const Transform& placed = Placed(trail);
            // Placed at the burst, then a physics step of flight.
            const ZVector3 v = trail->GetComponent<Rigidbody>()->velocity;
            // Taking one step of motion back off gives the start height: at v.y = 6 the trail is
            // at 3.1, less 0.1 is 3.0.
            EXPECT_NEAR(placed.m_position.y - v.y / 60.0f, 3.0f, 1e-4f);
            EXPECT_EQ(placed.m_scale.x, placed.m_scale.z);
            EXPECT_GE(placed.m_scale.x, 1.0f);
            EXPECT_LE(placed.m_scale.x, c.highestSize + 1e-5f);
            // The particle size follows the drawn scale threefold, so a scale of 1.4 gives 4.2.
            EXPECT_NEAR(trail->GetComponent<ParticleEmitterComponent>()->ScaleBegin, 3.0f * placed.m_scale.x, 1e-5f);
            const float speed = v.Length();
            EXPECT_GE(speed, 10.0f - 1e-3f);
            EXPECT_LE(speed, c.highestSpeed + 1e-3f);
        }
        EXPECT_EQ(Output(), "");
    }
}

// A trail prefab without the parts written: each write skipped, one line
// each.
TEST_F(TrailsTest, ATrailWithoutItsPartsSkipsThoseWrites)
{
    WritePrefab("BareTrail", PrefabObjectText("BareTrail", "BareTrail", "NONE", {}, ""));
    ExplodeTrails* const trails = Burst(Spawn("Burst"), 4);
    trails->prefabName = "BareTrail";
    // Other than 0, so that the burst tries to write a DestroyTime and notices that there is none.
    trails->lifetime = 1.0f;
    BeginPlay();
    RunFrames(2);
    // All four trails still appear, although each message below is printed just once for them
    // together.
    EXPECT_EQ(GetFactory()->FindGameObjects("BareTrail").size(), 4u);
    EXPECT_EQ(Output(), "ExplodeTrails: no Rigidbody on the trail \"BareTrail\": it does not fly\n"
                        "ExplodeTrails: no ParticleEmitterComponent on the trail \"BareTrail\": its particles keep "
                        "their size\n"
                        "ExplodeTrails: no DestroyTime on the trail \"BareTrail\": it keeps its lifetime\n");
}

} // namespace
