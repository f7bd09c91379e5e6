/*
 * Drives two components frame by frame: one that moves a particle cloud to random points of a box
 * while switching its emitter between bursts and pauses, and one that leaves fading lights behind
 * a moving ship. Each test builds its object with a helper or by hand, adjusts the fields, calls
 * BeginPlay, then runs frames and inspects positions, emitter values, alphas or printed output.
 * The fixture's pointers refer to the object built last, so a helper must run before they are
 * used. Durations are checked as frame counts divided by 60, with a few frames of tolerance.
 */
#include "tests/GameplayTest.h"
#include "tests/PrefabText.h"

#include "factory/graphics/components/ParticleEmitterComponent.h"
#include "factory/graphics/components/SpriteComponent.h"
#include "infrastructure/SeedSource.h"
#include "runtime/Transform.h"
#include "ui/VolumeParticle.h"
#include "ui/VolumeParticleVol.h"

#include <string>
#include <vector>

using MathLib::ZVector3;

namespace
{

class VolumeParticleTest : public GameplayTest
{
protected:
    void SetUp() override
    {
        GameplayTest::SetUp();
        // The lambda keeps its own counter, so each test starts again at seed 11 and receives 11,
        // 12, 13 and so on, whatever ran before it.
        unsigned next = 11;
        SetSeedSource([next]() mutable { return next++; });
    }

    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the seed source goes before the base fixture does.
        SetSeedSource(nullptr);
        GameplayTest::TearDown();
    }

    // Dereferences without a check, so the object must still exist and carry a Transform.
    static Transform& Placed(GameObject* object) { return *object->GetComponent<Transform>(); }

    // A dust cloud of 2 s bursts and 1 s pauses at position.
    VolumeParticleVol* Cloud(const ZVector3& position, const ZVector3& low, const ZVector3& high)
    {
        cloud = Spawn("Cloud", "NONE", position);
        // The cast gives null if the factory returns anything other than a
        // ParticleEmitterComponent.
        emitter = dynamic_cast<ParticleEmitterComponent*>(GetFactory()->AddComponent(cloud, "ParticleEmitterComponent", false));
        VolumeParticleVol* const vol = Add<VolumeParticleVol>(cloud);
        vol->minPoint = low;
        vol->maxPoint = high;
        vol->spawnDuration = 2.0f;
        vol->interval = 1.0f;
        vol->emitRate = 0.05f;
        vol->lifetime = 3.0f;
        vol->speed = 4.0f;
        return vol;
    }

    // Bounds are inclusive, and low must not exceed high on any axis; with swapped corners no
    // point would pass.
    static bool Inside(const ZVector3& point, const ZVector3& low, const ZVector3& high)
    {
        return point.x >= low.x && point.x <= high.x && point.y >= low.y && point.y <= high.y && point.z >= low.z &&
               point.z <= high.z;
    }

    GameObject*               cloud = nullptr;
    ParticleEmitterComponent* emitter = nullptr;
};

// The set rate for about 2 s at one point, silent for about 1 s, then the
// set rate again at a new point of the box.
TEST_F(VolumeParticleTest, ACloudRunsPausesAndJumpsWithinItsBox)
{
    const ZVector3 start(10.0f, 0.0f, 0.0f);
    const ZVector3 offset(0.0f, 5.0f, 0.0f);
    Cloud(start, ZVector3(-1.0f, -1.0f, -1.0f), ZVector3(1.0f, 1.0f, 1.0f))->offset = offset;
    BeginPlay();
    RunFrames(1);
    // A copy, not a reference, so the later comparisons are against the first burst's point and
    // not the live position.
    const ZVector3 first = Placed(cloud).m_position;
    EXPECT_TRUE(Inside(first, start + offset - ZVector3(1.0f, 1.0f, 1.0f), start + offset + ZVector3(1.0f, 1.0f, 1.0f)));
    EXPECT_EQ(emitter->EmitRate, 0.05f);
    EXPECT_EQ(emitter->LifeTime, 3.0f);
    EXPECT_EQ(emitter->Speed, 4.0f);
    // The frame already run above belongs to the burst, hence the + 1 below: 119 more frames make
    // 120 / 60 = 2 s.
    const int running = RunUntil([this]() { return emitter->EmitRate != 0.05f; }, 300);
    EXPECT_NEAR(static_cast<float>(running + 1) / 60.0f, 2.0f, 4.0f / 60.0f);
    EXPECT_EQ(emitter->EmitRate, 99999.0f);
    // The jump belongs to the start of the next burst; entering the pause leaves the cloud where
    // it was.
    EXPECT_EQ(Placed(cloud).m_position, first);
    const int silent = RunUntil([this]() { return emitter->EmitRate != 99999.0f; }, 300);
    EXPECT_NEAR(static_cast<float>(silent) / 60.0f, 1.0f, 4.0f / 60.0f);
    EXPECT_EQ(emitter->EmitRate, 0.05f);
    EXPECT_NE(Placed(cloud).m_position, first);
    EXPECT_TRUE(Inside(Placed(cloud).m_position, start + offset - ZVector3(1.0f, 1.0f, 1.0f),
                       start + offset + ZVector3(1.0f, 1.0f, 1.0f)));
    EXPECT_EQ(Output(), "");
}

// A zero box lands on start + offset every cycle; a reversed one keeps every
// point inside the box its bounds span.
TEST_F(VolumeParticleTest, AZeroBoxLandsOnTheOffsetAndAReversedBoxStaysInside)
{
    struct Case
    {
        const char* name;
        ZVector3    low;
        ZVector3    high;
    };
    const Case cases[] = {
        { "zero", ZVector3(), ZVector3() },
        { "reversed", ZVector3(2.0f, -1.0f, 3.0f), ZVector3(-2.0f, -3.0f, 1.0f) },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const ZVector3 start(0.0f, 1.0f, -4.0f);
        VolumeParticleVol* const vol = Cloud(start, c.low, c.high);
        vol->offset = ZVector3(1.0f, 0.0f, 0.0f);
        // About three frames each for burst and pause, so 120 frames cover many jumps instead of
        // one.
        vol->spawnDuration = 0.05f;
        vol->interval = 0.05f;
        BeginPlay();
        // The reversed case's corners put in ascending order, as Inside needs. With the base at
        // (1, 1, -4) the box runs from (-1, -2, -3) to (3, 0, -1).
        const ZVector3 low = start + vol->offset + ZVector3(-2.0f, -3.0f, 1.0f);
        const ZVector3 high = start + vol->offset + ZVector3(2.0f, -1.0f, 3.0f);
        for (int i = 0; i < 120; ++i)
        {
            RunFrames(1);
            if (c.low == c.high)
            {
                ASSERT_EQ(Placed(cloud).m_position, start + vol->offset);
            }
            else
            {
                ASSERT_TRUE(Inside(Placed(cloud).m_position, low, high));
            }
        }
        // The old cloud is removed and a frame run before the next case spawns another of the same
        // name.
        cloud->Destroy();
        RunFrames(1);
    }
}

// Without a tagged object the cloud goes at Start; once its parent has gone
// it goes at the end of the pause.
TEST_F(VolumeParticleTest, ACloudGoesWithoutItsParent)
{
    // No object tagged "Ship" is spawned in this test, so the search for a parent finds nothing.
    Cloud(ZVector3(), ZVector3(), ZVector3())->parent = true;
    cloud->GetComponent<VolumeParticleVol>()->parentTag = "Ship";
    BeginPlay();
    RunFrames(1);
    EXPECT_EQ(Find("Cloud"), nullptr);
}

TEST_F(VolumeParticleTest, ACloudAroundItsParentGoesAfterThePauseOnceTheParentHasGone)
{
    GameObject* const ship = Spawn("Ship", "Ship", ZVector3(0.0f, 0.0f, 50.0f));
    VolumeParticleVol* const vol = Cloud(ZVector3(), ZVector3(), ZVector3());
    vol->parent = true;
    vol->parentTag = "Ship";
    vol->offset = ZVector3(0.0f, 2.0f, 0.0f);
    BeginPlay();
    RunFrames(1);
    // The ship's position plus the offset; the cloud's own spawn point at the origin plays no
    // part.
    EXPECT_EQ(Placed(cloud).m_position, ZVector3(0.0f, 2.0f, 50.0f));
    RunFrames(30);
    // Frame 31, about half a second into the 2 s burst; the 60 frames after it end at 91, still
    // inside the burst.
    ship->Destroy();
    RunFrames(60);
    // Still running its burst, then pausing.
    EXPECT_NE(Find("Cloud"), nullptr);
    const int frames = RunUntil([this]() { return Find("Cloud") == nullptr; }, 300);
    // Burst and pause together last 3 s, or 180 frames, so about 89 should remain after the first
    // 91.
    EXPECT_NEAR(static_cast<float>(31 + 60 + frames) / 60.0f, 3.0f, 6.0f / 60.0f);
}

TEST_F(VolumeParticleTest, ACloudWithoutAnEmitterStillMovesAndSaysSoOnce)
{
    cloud = Spawn("Cloud");
    VolumeParticleVol* const vol = Add<VolumeParticleVol>(cloud);
    vol->maxPoint = ZVector3(1.0f, 1.0f, 1.0f);
    vol->spawnDuration = 0.1f;
    vol->interval = 0.1f;
    BeginPlay();
    RunFrames(60);
    // Comparing the whole output proves the message appears once, although 60 frames span several
    // 0.1 s bursts and pauses.
    EXPECT_EQ(Output(), "VolumeParticleVol: no ParticleEmitterComponent on \"Cloud\": nothing is emitted\n");
}

class WakeTest : public VolumeParticleTest
{
protected:
    VolumeParticle* Wake(const ZVector3& position, const std::string& light = "---\nSpriteComponent:\n")
    {
        // The prefab is written once per test, so the light text of the first Wake call holds for
        // later calls in that test.
        if (!lightWritten)
        {
            WritePrefab("volumeParticleLight",
                        PrefabObjectText("volumeParticleLight", "volumeParticleLight", "NONE", {}, light));
            lightWritten = true;
        }
        ship = Spawn("Ship", "NONE", position);
        VolumeParticle* const wake = Add<VolumeParticle>(ship);
        wake->spread = 1.0f;
        wake->rateOverDistance = 1.0f;
        wake->particleLifetime = 1.0f;
        wake->decay = 1.0f;
        wake->minPoint = ZVector3(-1.0f, -1.0f, -1.0f);
        wake->maxPoint = ZVector3(1.0f, 1.0f, 1.0f);
        return wake;
    }

    // Searches by name on each call, so a list already fetched does not follow later spawns or
    // removals.
    static std::vector<GameObject*> Lights() { return GetFactory()->FindGameObjects("volumeParticleLight"); }
    static float Alpha(GameObject* light) { return light->GetComponent<SpriteComponent>()->color.w; }

    // A step of the ship along x, then a frame.
    void Fly(float step)
    {
        Placed(ship).m_position.x += step;
        RunFrames(1);
    }

    GameObject* ship = nullptr;
    bool        lightWritten = false;
};

// ceil(rateOverDistance) lights per trigger, none at 0 or less.
TEST_F(WakeTest, EachTriggerMakesTheRoundedUpRateOfLights)
{
    const std::pair<float, size_t> cases[] = { { 2.5f, 3u }, { 1.0f, 1u }, { 0.0f, 0u }, { -1.0f, 0u } };
    for (const auto& [rate, perTrigger] : cases)
    {
        SCOPED_TRACE(rate);
        // Starting at the origin matters: a ship placed elsewhere lights up at once, which would
        // add to the count.
        VolumeParticle* const wake = Wake(ZVector3());
        wake->rateOverDistance = rate;
        BeginPlay();
        RunFrames(1);
        for (int i = 0; i < 4; ++i)
        {
            Fly(1.0f);
        }
        // The last move is seen on the next frame's world position.
        RunFrames(1);
        // Four steps of 1, each one trigger: a rate of 2.5 gives 4 * 3 = 12 lights. The few frames
        // run are far shorter than a light's life, so none has faded out yet.
        EXPECT_EQ(Lights().size(), 4u * perTrigger);
        ship->Destroy();
        // Lights outlive the ship and are counted by name, so leftovers would be added to the next
        // case.
        for (GameObject* const light : Lights())
        {
            light->Destroy();
        }
        RunFrames(1);
    }
    EXPECT_EQ(Output(), "");
}

// Placed away from the origin it lights up at once; standing still after
// that, never again. A zero box puts every light on the ship.
TEST_F(WakeTest, AStillShipMakesNoMoreLightsAndAZeroBoxPutsThemOnTheShip)
{
    const ZVector3 place(5.0f, 0.0f, 0.0f);
    VolumeParticle* const wake = Wake(place);
    wake->minPoint = ZVector3();
    // The box is 0.9 wide, yet the lights are expected exactly on the ship: this fraction of a
    // unit adds no offset.
    wake->maxPoint = ZVector3(0.9f, 0.9f, 0.9f);
    wake->rateOverDistance = 2.0f;
    BeginPlay();
    RunFrames(3);
    ASSERT_EQ(Lights().size(), 2u);
    for (GameObject* const light : Lights())
    {
        EXPECT_EQ(Placed(light).m_position, place);
    }
    RunFrames(120);
    // After 123 frames, about 2 s, the first two lights are still within their life of nearly 3 s,
    // so an unchanged count means none was added.
    EXPECT_EQ(Lights().size(), 2u);
}

// In over about a second, held for particleLifetime, out at decay times
// the step until below 0.1, then gone.
TEST_F(WakeTest, ALightFadesInHoldsFadesOutAndGoes)
{
    Wake(ZVector3(1.0f, 0.0f, 0.0f));
    BeginPlay();
    RunFrames(2);
    ASSERT_EQ(Lights().size(), 1u);
    GameObject* const light = Lights()[0];
    RunFrames(29);
    // 31 frames in, roughly half of the one-second fade-in; the tolerance is two frames' worth of
    // alpha.
    EXPECT_NEAR(Alpha(light), 0.5f, 2.0f / 60.0f);
    RunFrames(60);
    // The fade-in ends slightly above 1 and the hold keeps that value, so being above 1 marks the
    // hold here and at frame 121.
    EXPECT_GT(Alpha(light), 1.0f);
    RunFrames(30);
    EXPECT_GT(Alpha(light), 1.0f);
    RunFrames(30);
    EXPECT_LT(Alpha(light), 1.0f);
    EXPECT_GT(Alpha(light), 0.1f);
    const int frames = RunUntil([]() { return Lights().empty(); }, 200);
    // One second in, one held, then about 0.92 s to fall from just above 1 to below 0.1 at a decay
    // of 1 per second: some 175 frames in all.
    EXPECT_NEAR(static_cast<float>(2 + 29 + 60 + 30 + 30 + frames) / 60.0f, 1.0f + 1.0f + 0.92f, 0.1f);
}

// A light destroyed by something else ends its routine; the others go on.
TEST_F(WakeTest, ALightDestroyedMidRoutineIsLeftAlone)
{
    VolumeParticle* const wake = Wake(ZVector3(1.0f, 0.0f, 0.0f));
    wake->rateOverDistance = 3.0f;
    BeginPlay();
    RunFrames(10);
    ASSERT_EQ(Lights().size(), 3u);
    // Ten frames in, the light is still fading in, so its routine is cut off partway.
    Lights()[1]->Destroy();
    RunFrames(1);
    EXPECT_EQ(Lights().size(), 2u);
    RunUntil([]() { return Lights().empty(); }, 400);
    EXPECT_TRUE(Lights().empty());
    EXPECT_EQ(Output(), "");
}

TEST_F(WakeTest, ALightWithoutASpriteGoesAtOnceAndIsReportedOnce)
{
    // The empty component text builds a prefab without a sprite; it takes effect because this is
    // the test's first Wake call.
    Wake(ZVector3(1.0f, 0.0f, 0.0f), "");
    BeginPlay();
    for (int i = 0; i < 5; ++i)
    {
        Fly(1.0f);
    }
    EXPECT_TRUE(Lights().empty());
    EXPECT_EQ(Output(), "VolumeParticle: no SpriteComponent on the light \"volumeParticleLight\": it is removed\n");
}

} // namespace
