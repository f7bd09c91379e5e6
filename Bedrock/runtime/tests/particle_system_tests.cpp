// Particle systems without a display: the renderer's particle step makes,
// matches and removes them; their timers, spawn counter and texture pick run
// as they would with one.
#include "runtime/tests/FactoryFixture.h"

#include "factory/graphics/Graphics.h"
#include "factory/graphics/ParticleSystem.h"
#include "factory/graphics/components/ParticleEmitterComponent.h"
#include "runtime/Transform.h"
#include "tests/FrameLists.h"

#include <map>
#include <string>
#include <vector>

using MathLib::ZVector3;
using MathLib::ZVector4;

namespace
{

// The renderer is one process-wide instance, so its systems, pause flag and texture names would
// leak from one test into the next. The fixture empties the systems on both sides of a test and
// puts the other two back afterwards.
class ParticleTest : public FactoryTest
{
protected:
    void SetUp() override
    {
        FactoryTest::SetUp();
        factory.RegisterCoreComponents();
        // Several tests compare the exact number of systems, so none may be left over from earlier
        // work.
        renderer.particleSystems.clear();
        savedTextures = renderer.textureNames;
    }

    void TearDown() override
    {
        renderer.particleSystems.clear();
        // A pause left on would hold every timer in the tests that follow.
        renderer.paused = false;
        renderer.textureNames = savedTextures;
        FactoryTest::TearDown();
    }

    // Passing false for withTransform leaves the object without the component that the particle
    // step needs before it makes a system.
    ParticleEmitterComponent* Emitter(const std::string& name, bool withTransform = true)
    {
        GameObject* const object = factory.CreateGameObject(name, false);
        if (withTransform)
        {
            dynamic_cast<Transform*>(factory.AddComponent(object, "Transform", false))->m_scale = ZVector3(1.0f);
        }
        return dynamic_cast<ParticleEmitterComponent*>(
            factory.AddComponent(object, "ParticleEmitterComponent", false));
    }

    // Runs one particle step of dt seconds. The emitter list is asked for anew at each call, so a
    // test may add or destroy emitters between two frames.
    void Frame(float dt)
    {
        renderer.RenderParticles(FrameList<ParticleEmitterComponent>("ParticleEmitterComponent"), dt);
    }

    // Matches on the system id stored in the emitter and gives null when no system carries it. The
    // renderer keeps ownership: the pointer is good only until that system is removed, and a frame
    // must have run before there is one to find.
    ParticleSystem* SystemOf(const ParticleEmitterComponent* emitter) const
    {
        for (const std::unique_ptr<ParticleSystem>& system : renderer.particleSystems)
        {
            if (system->id == emitter->systemId)
            {
                return system.get();
            }
        }
        return nullptr;
    }

    graphics&                  renderer = graphics::GetInstance();
    std::map<int, std::string> savedTextures;
};

} // namespace

// The size rises by (3 - 1) / 2 = 1 per second, so by 0.5 each frame. The fifth frame brings the
// timer to 2.5 and the size to 3.5, past the end value; only then is the timer put back, to 0 with
// the reset flag and to the life time of 2 without it.
TEST_F(ParticleTest, BillboardSizeGrowsPastTheEndOnceThenHoldsOrRestarts)
{
    for (const bool reset : { false, true })
    {
        ParticleEmitterComponent* const emitter = Emitter(reset ? "Resetting" : "Holding");
        emitter->ScaleBegin = 1.0f;
        emitter->ScaleEnd = 3.0f;
        emitter->ScaleLifeTime = 2.0f;
        emitter->ScaleLifeTimeReset = reset;
        // A frame of no length makes the system without moving its timers, so that the test can
        // take hold of it first.
        Frame(0.0f);
        const ParticleSystem* const system = SystemOf(emitter);
        ASSERT_NE(system, nullptr);
        emitter->scaleTimer = 0.0f;
        std::vector<float> sizes;
        for (int frame = 0; frame < 5; ++frame)
        {
            Frame(0.5f);
            sizes.push_back(system->billboardSize);
        }
        // Steps of 0.5 are exact in binary floating point, so whole vectors can be compared with
        // plain equality.
        EXPECT_EQ(sizes, (std::vector<float>{ 1.5f, 2.0f, 2.5f, 3.0f, 3.5f })) << reset;
        EXPECT_FLOAT_EQ(emitter->scaleTimer, reset ? 0.0f : 2.0f);
        // The object goes before the next round, which then starts with an emitter of its own.
        emitter->owner->Destroy();
        factory.FlushPendingChanges();
    }
}

// With equal begin and end sizes there is nothing to blend: the timer stays at 0 although half a
// second passes and a life time is set.
TEST_F(ParticleTest, BillboardSizeIsTheBeginningWithoutABlend)
{
    ParticleEmitterComponent* const emitter = Emitter("Flat");
    emitter->ScaleBegin = 0.7f;
    emitter->ScaleEnd = 0.7f;
    emitter->ScaleLifeTime = 2.0f;
    Frame(0.5f);
    EXPECT_FLOAT_EQ(SystemOf(emitter)->billboardSize, 0.7f);
    EXPECT_FLOAT_EQ(emitter->scaleTimer, 0.0f);
}

TEST_F(ParticleTest, DrawColourBlendsOnlyWithAColourLifeTime)
{
    const ZVector4 red(1.0f, 0.0f, 0.0f, 1.0f);
    const ZVector4 blue(0.0f, 0.0f, 1.0f, 0.0f);
    // One frame of 0.5 s out of 2 s is a quarter of the way: x falls from 1 to 0.75, z rises from
    // 0 to 0.25 and w falls from 1 to 0.75. Four frames arrive at the second colour. A life time
    // of 0 keeps the first colour however many frames run.
    const struct
    {
        float    lifeTime;
        int      frames;
        ZVector4 expected;
    } cases[] = {
        { 0.0f, 3, red },
        { 2.0f, 1, ZVector4(0.75f, 0.0f, 0.25f, 0.75f) },
        { 2.0f, 4, blue },
    };
    for (const auto& c : cases)
    {
        ParticleEmitterComponent* const emitter = Emitter("Glow");
        emitter->color = red;
        emitter->colorSecondary = blue;
        emitter->colorLifeTime = c.lifeTime;
        for (int frame = 0; frame < c.frames; ++frame)
        {
            Frame(0.5f);
        }
        const ZVector4 colour = SystemOf(emitter)->drawColor;
        EXPECT_FLOAT_EQ(colour.x, c.expected.x) << c.lifeTime << " " << c.frames;
        EXPECT_FLOAT_EQ(colour.z, c.expected.z) << c.lifeTime << " " << c.frames;
        EXPECT_FLOAT_EQ(colour.w, c.expected.w) << c.lifeTime << " " << c.frames;
        emitter->owner->Destroy();
        factory.FlushPendingChanges();
    }
}

// The counter goes up by one per frame and not by seconds, so the tiny dt does not matter. With a
// limit of 3 the flag stays down for three frames and rises on the fourth. Setting the limit to 0
// takes the flag down and the counter back to 0 on the next frame.
TEST_F(ParticleTest, TimeUpRisesAfterTheSpawnPassesAndFallsWhenTurnedOff)
{
    ParticleEmitterComponent* const emitter = Emitter("Burst");
    emitter->timeForSpawn = 3.0f;
    std::vector<bool> timeUp;
    for (int frame = 0; frame < 5; ++frame)
    {
        Frame(0.016f);
        timeUp.push_back(emitter->timeUp);
    }
    EXPECT_EQ(timeUp, (std::vector<bool>{ false, false, false, true, true }));
    emitter->timeForSpawn = 0.0f;
    Frame(0.016f);
    EXPECT_FALSE(emitter->timeUp);
    EXPECT_FLOAT_EQ(emitter->spawnCounter, 0.0f);
}

// The life times of 10 and the spawn limit of 100 lie far beyond the few frames run here, so no
// value can stand still or jump because it reached its end.
TEST_F(ParticleTest, PausedOrInactiveHoldsTimeTimersAndCounter)
{
    ParticleEmitterComponent* const emitter = Emitter("Held");
    emitter->ScaleBegin = 1.0f;
    emitter->ScaleEnd = 2.0f;
    emitter->ScaleLifeTime = 10.0f;
    emitter->colorLifeTime = 10.0f;
    emitter->timeForSpawn = 100.0f;
    Frame(0.5f);
    const ParticleSystem* const system = SystemOf(emitter);
    const float time = system->time;
    const float scaleTimer = emitter->scaleTimer;
    const float colorTimer = emitter->colorTimer;
    const float counter = emitter->spawnCounter;
    // Each round tests one cause alone: first paused with an active object, then running with an
    // inactive one.
    for (const bool paused : { true, false })
    {
        renderer.paused = paused;
        emitter->owner->isActive = paused ? 1 : 0;
        Frame(0.5f);
        EXPECT_FLOAT_EQ(system->time, time);
        EXPECT_FLOAT_EQ(emitter->scaleTimer, scaleTimer);
        EXPECT_FLOAT_EQ(emitter->colorTimer, colorTimer);
        EXPECT_FLOAT_EQ(emitter->spawnCounter, counter);
    }
    renderer.paused = false;
    emitter->owner->isActive = 1;
    Frame(0.5f);
    // The held frames are not made up for later: one running frame adds just its own 0.5 s and one
    // count.
    EXPECT_FLOAT_EQ(system->time, time + 0.5f);
    EXPECT_FLOAT_EQ(emitter->spawnCounter, counter + 1.0f);
}

// Destroying and flushing removes the emitter only. Its system goes at the next particle step,
// which is why a frame runs before each count.
TEST_F(ParticleTest, DestroyedEmittersLoseTheirSystemsTheNextFrame)
{
    ParticleEmitterComponent* const first = Emitter("First");
    ParticleEmitterComponent* const second = Emitter("Second");
    Frame(0.016f);
    ASSERT_EQ(renderer.particleSystems.size(), 2u);
    EXPECT_NE(first->systemId, second->systemId);
    const int secondId = second->systemId;
    first->owner->Destroy();
    factory.FlushPendingChanges();
    Frame(0.016f);
    ASSERT_EQ(renderer.particleSystems.size(), 1u);
    // An unchanged id shows that the survivor kept its system and was not given a new one.
    EXPECT_EQ(renderer.particleSystems[0]->id, secondId);
    second->owner->Destroy();
    factory.FlushPendingChanges();
    Frame(0.016f);
    EXPECT_TRUE(renderer.particleSystems.empty());
}

// A copy made by Clone carries its source's system id; one made by the
// factory's duplicate does not. Either gets a system of its own, and the
// source keeps its one.
TEST_F(ParticleTest, CopiedLiveEmitterGetsASystemOfItsOwn)
{
    for (const bool cloned : { true, false })
    {
        ParticleEmitterComponent* const source = Emitter("Source");
        Frame(0.016f);
        const int sourceSystem = source->systemId;
        GameObject* copy = nullptr;
        if (cloned)
        {
            copy = factory.CreateGameObject("Copy", false);
            factory.AddComponent(copy, "Transform", false);
            const ParticleEmitterComponent* const clone =
                FileClone(source, "ParticleEmitterComponent", copy, 900);
            // The clone must start out with the source's id, or the check for separate systems
            // below would prove nothing in this round.
            EXPECT_EQ(clone->systemId, sourceSystem);
        }
        else
        {
            copy = factory.DuplicateGameObject(source->owner, factory.GetGameObjectMap(), factory.GetComponentMap(),
                                               false);
        }
        const ParticleEmitterComponent* const copied = copy->GetComponent<ParticleEmitterComponent>();
        ASSERT_NE(copied, nullptr);
        Frame(0.016f);
        ASSERT_EQ(renderer.particleSystems.size(), 2u) << cloned;
        EXPECT_EQ(source->systemId, sourceSystem);
        // Asserted before the look-ups below, because a shared id would make both of them return
        // the same system.
        ASSERT_NE(copied->systemId, sourceSystem);
        EXPECT_EQ(SystemOf(copied)->objectId, copy->id);
        EXPECT_EQ(SystemOf(source)->objectId, source->owner->id);
        // The base class empties the factory and SetUp clears the renderer's systems, so the
        // second round counts from nothing again.
        FactoryTest::TearDown();
        SetUp();
    }
}

// A missing Transform is no lasting failure: the emitter is tried again on later frames and gets
// its system once the component is there.
TEST_F(ParticleTest, EmitterWithoutTransformWaitsForOne)
{
    ParticleEmitterComponent* const emitter = Emitter("Bare", false);
    Frame(0.016f);
    EXPECT_FALSE(emitter->systemCreated);
    EXPECT_TRUE(renderer.particleSystems.empty());
    factory.AddComponent(emitter->owner, "Transform", false);
    Frame(0.016f);
    EXPECT_TRUE(emitter->systemCreated);
    ASSERT_EQ(renderer.particleSystems.size(), 1u);
    EXPECT_EQ(renderer.particleSystems[0]->objectId, emitter->owner->id);
}

// The texture pick runs on the names alone: exact or with ".dds", first in
// index order; an empty name takes the smallest index, or 0 with none.
TEST_F(ParticleTest, TexturePickFollowsTheName)
{
    ParticleEmitterComponent* const emitter = Emitter("Sparks");
    // The id held before matters only when a name matches nothing. With two textures, "missing"
    // keeps a valid 1 but turns 7 into 0. Where two entries share a name, as 1 and 2 do for
    // "spark.dds", the lower index wins.
    const struct
    {
        std::map<int, std::string> textures;
        std::string                name;
        int                        before;
        int                        expected;
    } cases[] = {
        { {}, "", 5, 0 },
        { { { 0, "x_neg.dds" }, { 1, "spark.dds" }, { 2, "smoke.dds" } }, "", 2, 0 },
        { { { 0, "x_neg.dds" }, { 1, "spark.dds" }, { 2, "smoke.dds" } }, "smoke", 0, 2 },
        { { { 0, "x_neg.dds" }, { 1, "spark.dds" }, { 2, "spark.dds" } }, "spark.dds", 0, 1 },
        { { { 0, "x_neg.dds" }, { 1, "spark.dds" } }, "missing", 1, 1 },
        // An index past the table is taken back to 0.
        { { { 0, "x_neg.dds" }, { 1, "spark.dds" } }, "missing", 7, 0 },
    };
    // The system has to exist before the loop, since each case clears the name it remembers.
    Frame(0.0f);
    ParticleSystem* const system = SystemOf(emitter);
    ASSERT_NE(system, nullptr);
    for (const auto& c : cases)
    {
        renderer.textureNames = c.textures;
        emitter->TextureName = c.name;
        emitter->textureId = c.before;
        // The look-up runs when the name changes: each case starts afresh.
        system->cachedTextureName.clear();
        Frame(0.016f);
        EXPECT_EQ(emitter->textureId, c.expected) << "\"" << c.name << "\"";
    }
}

// The empty name has to replace the remembered one. Otherwise the second "smoke" would look
// unchanged, no look-up would run and the id would stay at 0.
TEST_F(ParticleTest, NameGivenAgainAfterAnEmptyOneIsLookedUpAgain)
{
    renderer.textureNames = { { 0, "x_neg.dds" }, { 1, "smoke.dds" } };
    ParticleEmitterComponent* const emitter = Emitter("Smoke");
    std::vector<int> picked;
    for (const char* const name : { "smoke", "", "smoke" })
    {
        emitter->TextureName = name;
        Frame(0.016f);
        picked.push_back(emitter->textureId);
    }
    EXPECT_EQ(picked, (std::vector<int>{ 1, 0, 1 }));
}
