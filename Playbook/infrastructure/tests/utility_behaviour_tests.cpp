#include "tests/GameplayTest.h"

#include "cutscenes/CutSceneL1S1toS2.h"
#include "factory/graphics/components/ParticleEmitterComponent.h"
#include "factory/graphics/components/SpriteComponent.h"
#include "infrastructure/DestroyTime.h"
#include "infrastructure/LookAtBehaviour.h"
#include "infrastructure/LookRotation.h"
#include "infrastructure/MarkerTrigger.h"
#include "infrastructure/PiggyBack.h"
#include "runtime/Transform.h"
#include "ui/BGMController.h"

#include <cmath>
#include <string>
#include <vector>

using MathLib::ZVector3;

namespace
{

// Utility behaviours run at a quarter of a second per frame.
class UtilityTest : public GameplayTest
{
protected:
    void SetUp() override
    {
        GameplayTest::SetUp();
        SetStep(0.25f);
    }

    DestroyTime* Timed(GameObject* object, float seconds)
    {
        DestroyTime* const timer = Add<DestroyTime>(object);
        timer->TimeToDestroy = seconds;
        return timer;
    }

    static Transform& Placed(GameObject* object) { return *object->GetComponent<Transform>(); }
};

// The coroutine's first step comes with the first frame; each later step adds
// its frame time, and the step that finds 2.0 s summed destroys the object.
TEST_F(UtilityTest, DestroyTimeGoesTwoSecondsAfterItsFirstStepAndNotAFrameEarlier)
{
    Timed(Spawn("Flash"), 2.0f);
    BeginPlay();
    RunFrames(1);
    RunFrames(8);
    EXPECT_NE(Find("Flash"), nullptr) << "2.0 s after the first step the object is still there";
    RunFrames(1);
    EXPECT_EQ(Find("Flash"), nullptr);
}

// The emitters of the object and its children stop after "TimeToDestroy",
// the object goes "partDelayTime" later. A child destroyed during the wait
// is passed by.
TEST_F(UtilityTest, DestroyTimeStopsTheEmittersFirstAndSkipsAChildGoneMeanwhile)
{
    GameObject* const burst = Spawn("Burst");
    GameObject* const spark = Spawn("Spark");
    GameObject* const ember = Spawn("Ember");
    ASSERT_TRUE(spark->SetParent(burst->id));
    ASSERT_TRUE(ember->SetParent(burst->id));
    ParticleEmitterComponent* const burstEmitter = Add<ParticleEmitterComponent>(burst);
    ParticleEmitterComponent* const sparkEmitter = Add<ParticleEmitterComponent>(spark);
    Add<ParticleEmitterComponent>(ember);
    Timed(burst, 1.0f)->particleDelay = true;
    BeginPlay();

    RunFrames(2);
    ember->Destroy();
    RunFrames(3);
    EXPECT_EQ(Find("Ember"), nullptr);
    EXPECT_EQ(burstEmitter->EmitRate, 0.0f);
    RunFrames(1);
    EXPECT_EQ(burstEmitter->EmitRate, 99999.0f);
    EXPECT_EQ(sparkEmitter->EmitRate, 99999.0f);
    RunFrames(2);
    EXPECT_NE(Find("Burst"), nullptr);
    RunFrames(1);
    EXPECT_EQ(Find("Burst"), nullptr);
    EXPECT_EQ(Find("Spark"), nullptr) << "children go with their parent";
}

TEST_F(UtilityTest, DestroyTimeSparesAnObjectDeactivatedWhileItWaits)
{
    GameObject* const flash = Spawn("Flash");
    Timed(flash, 1.0f);
    BeginPlay();
    RunFrames(2);
    flash->isActive = 0;
    RunFrames(2);
    flash->isActive = 1;
    RunFrames(20);
    EXPECT_NE(Find("Flash"), nullptr);
}

// Detached at Start, the object stays where its parent put it and, with a
// PiggyBack, keeps following the former parent. Without a parent the start
// only begins the countdown.
TEST_F(UtilityTest, DestroyTimeUnparentsAndHandsTheParentToPiggyBack)
{
    GameObject* const ship = Spawn("Ship", "NONE", ZVector3(5.0f, 0.0f, 0.0f));
    GameObject* const trail = Spawn("Trail", "NONE", ZVector3(1.0f, 0.0f, 0.0f));
    ASSERT_TRUE(trail->SetParent(ship->id));
    Timed(trail, 100.0f)->autoUnparent = true;
    Add<PiggyBack>(trail);
    GameObject* const loner = Spawn("Loner", "NONE", ZVector3(2.0f, 0.0f, 0.0f));
    Timed(loner, 0.25f)->autoUnparent = true;
    BeginPlay();

    EXPECT_EQ(trail->GetParent(), nullptr);
    EXPECT_EQ(Placed(trail).m_position, ZVector3(5.0f, 0.0f, 0.0f));
    Placed(ship).m_position = ZVector3(7.0f, 1.0f, 0.0f);
    RunFrames(3);
    EXPECT_EQ(Placed(trail).m_position, ZVector3(7.0f, 1.0f, 0.0f));
    EXPECT_EQ(Find("Loner"), nullptr);
    EXPECT_EQ(Output(), "");
}

TEST_F(UtilityTest, PiggyBackFollowsTheNamedObjectAndFacesTheOther)
{
    GameObject* const rider = Spawn("Rider");
    PiggyBack* const piggy = Add<PiggyBack>(rider);
    piggy->objToFollow = "Horse";
    piggy->objToLookAt = "Goal";
    piggy->lookAt = true;
    GameObject* const horse = Spawn("Horse", "NONE", ZVector3(0.0f, 0.0f, 0.0f));
    Spawn("Goal", "NONE", ZVector3(10.0f, 0.0f, 0.0f));
    BeginPlay();
    Placed(horse).m_position = ZVector3(0.0f, 3.0f, 0.0f);
    RunFrames(2);
    EXPECT_EQ(Placed(rider).m_position, ZVector3(0.0f, 3.0f, 0.0f));
    // The rotation of the last frame's matrix: its z row points away from
    // the goal, which lies along (10, -3, 0) from the rider.
    const MathLib::ZVector4 z = Placed(rider).m_modelMatrix.BasisZ();
    EXPECT_NEAR(z.x, -10.0f / std::sqrt(109.0f), 1e-5f);
    EXPECT_NEAR(z.y, 3.0f / std::sqrt(109.0f), 1e-5f);
}

// The rider goes to "posToBe", then the targets one by one as their sprites
// fade; past the last one the object is gone.
TEST_F(UtilityTest, LookAtBehaviourWorksThroughItsTargetsAndThenGoes)
{
    GameObject* const eye = Spawn("Eye");
    LookAtBehaviour* const look = Add<LookAtBehaviour>(eye);
    look->objToLookAt = "A";
    look->objToLookAt2 = "B";
    look->objToLookAt3 = "C";
    look->posToBe = "Perch";
    Spawn("Perch", "NONE", ZVector3(0.0f, 4.0f, 0.0f));
    std::vector<SpriteComponent*> sprites;
    for (const char* const name : { "A", "B", "C" })
    {
        sprites.push_back(Add<SpriteComponent>(Spawn(name, "NONE", ZVector3(5.0f, 0.0f, 0.0f))));
    }
    BeginPlay();
    RunFrames(2);
    EXPECT_EQ(Placed(eye).m_position, ZVector3(0.0f, 4.0f, 0.0f));
    for (SpriteComponent* const sprite : sprites)
    {
        RunFrames(3);
        EXPECT_NE(Find("Eye"), nullptr);
        sprite->color.w = 0.0f;
        RunFrames(1);
    }
    RunFrames(1);
    EXPECT_EQ(Find("Eye"), nullptr);
}

TEST_F(UtilityTest, LookAtBehaviourWaitsForeverOnATargetThatNeverExists)
{
    LookAtBehaviour* const look = Add<LookAtBehaviour>(Spawn("Eye"));
    look->objToLookAt = "A";
    look->posToBe = "Perch";
    Spawn("Perch");
    SpriteComponent* const sprite = Add<SpriteComponent>(Spawn("A"));
    BeginPlay();
    sprite->color.w = 0.0f;
    RunFrames(40);
    EXPECT_NE(Find("Eye"), nullptr);
}

// The first level's checkpoints: three markers in a row down -z, the camera
// flown from one to the next.
class MarkerTriggerTest : public UtilityTest
{
protected:
    void SetUp() override
    {
        UtilityTest::SetUp();
        for (const char* const sound : { "Checkpoint", "Calm", "Rising" })
        {
            WriteSound(sound, 0.1f);
        }
        camera = Spawn("MainCamera", "MainCamera", ZVector3(0.0f, 0.0f, 100.0f));
        const char* const names[] = { "Marker", "Marker2", "Marker3" };
        for (int i = 0; i < 3; ++i)
        {
            sprites.push_back(Add<SpriteComponent>(Spawn(names[i], "NONE", ZVector3(0.0f, 0.0f, -50.0f * i))));
        }
        Add<MarkerTrigger>(Spawn("Checkpoints"));
    }

    void AddScripts()
    {
        GameObject* const scripts = Spawn("AllScripts");
        BGMController* const music = Add<BGMController>(scripts);
        music->BGM = { "Opening", "Calm", "Rising" };
        cutscene = Add<CutSceneL1S1toS2>(scripts);
    }

    // Flies the camera next to a marker and runs a frame.
    void ReachMarker(int index)
    {
        Placed(camera).m_position = ZVector3(0.0f, 2.0f, -50.0f * index);
        RunFrames(1);
    }

    std::vector<float> Alphas() const
    {
        std::vector<float> alphas;
        for (const SpriteComponent* const sprite : sprites)
        {
            alphas.push_back(sprite->color.w);
        }
        return alphas;
    }

    GameObject*                   camera = nullptr;
    std::vector<SpriteComponent*> sprites;
    CutSceneL1S1toS2*             cutscene = nullptr;
};

TEST_F(MarkerTriggerTest, EachMarkerChimesStartsTheNextTrackAndTheLastStartsTheCutscene)
{
    AddScripts();
    BeginPlay();
    EXPECT_EQ(Alphas(), (std::vector<float>{ 1.0f, 0.0f, 0.0f }));
    RunFrames(3);
    EXPECT_TRUE(SoundLog().empty()) << "far from the first marker nothing happens";

    ReachMarker(0);
    EXPECT_EQ(Output(), "currentTrigger: 0\n");
    EXPECT_EQ(Alphas(), (std::vector<float>{ 0.0f, 1.0f, 0.0f }));
    ASSERT_EQ(SoundLog().size(), 2u);
    EXPECT_EQ(SoundLog()[0].name, "Checkpoint");
    EXPECT_FALSE(SoundLog()[0].loop);
    EXPECT_EQ(SoundLog()[0].value, 0.7f);
    EXPECT_TRUE(SoundLog()[0].sounded);
    EXPECT_EQ(SoundLog()[1].name, "Calm");
    EXPECT_EQ(SoundLog()[1].value, 0.001f);
    EXPECT_FALSE(SoundLog()[1].loop);

    RunFrames(2);
    ReachMarker(1);
    EXPECT_EQ(Output(), "currentTrigger: 0\ncurrentTrigger: 1\n");
    ASSERT_EQ(SoundLog().size(), 4u);
    EXPECT_EQ(SoundLog()[2].name, "Checkpoint");
    EXPECT_EQ(SoundLog()[3].name, "Rising");
    EXPECT_EQ(SoundLog()[3].value, 0.5f);
    EXPECT_TRUE(SoundLog()[3].loop);
    EXPECT_EQ(SoundLog()[3].frame, Frame());
    EXPECT_FALSE(cutscene->active);

    ReachMarker(2);
    EXPECT_EQ(Output(), "currentTrigger: 0\ncurrentTrigger: 1\ncurrentTrigger: 2\n");
    EXPECT_EQ(SoundLog().size(), 4u) << "the last marker plays nothing";
    EXPECT_EQ(Alphas(), (std::vector<float>{ 0.0f, 0.0f, 0.0f }));
    EXPECT_TRUE(cutscene->active);
    cutscene->active = false;
    RunFrames(1);
    EXPECT_TRUE(cutscene->active) << "it keeps the cutscene running";
}

// Without "AllScripts" the chime still plays; the music and the cutscene
// are skipped with one message each, however many frames pass.
TEST_F(MarkerTriggerTest, MissingScriptsAreSkippedWithOneMessageEach)
{
    BeginPlay();
    for (int marker = 0; marker < 3; ++marker)
    {
        ReachMarker(marker);
    }
    RunFrames(10);
    EXPECT_EQ(Output(), "currentTrigger: 0\nMarkerTrigger: no BGMController on \"AllScripts\"\n"
                        "currentTrigger: 1\ncurrentTrigger: 2\n"
                        "MarkerTrigger: no CutSceneL1S1toS2 on \"AllScripts\"\n");
    EXPECT_EQ(SoundCalls("Checkpoint").size(), 2u);
}

// A missing marker is reported at Start and holds the sequence there.
TEST_F(MarkerTriggerTest, AMissingMarkerHoldsTheSequence)
{
    AddScripts();
    Find("Marker2")->Destroy();
    RunFrames(1);
    BeginPlay();
    EXPECT_EQ(Output(), "MarkerTrigger: no marker \"Marker2\"\n");
    ReachMarker(0);
    ReachMarker(1);
    ReachMarker(2);
    RunFrames(5);
    EXPECT_EQ(Output(), "MarkerTrigger: no marker \"Marker2\"\ncurrentTrigger: 0\n");
    EXPECT_FALSE(cutscene->active);
}

struct EulerCase
{
    const char* label;
    bool        lookAt;     // LookAtToEuler from the origin, else DirectionToEuler
    ZVector3    toward;
    ZVector3    angles;
};

TEST(LookRotation, TurnsDirectionsIntoEulerAngles)
{
    const ZVector3 up(0.0f, 1.0f, 0.0f);
    const EulerCase cases[] = {
        { "look at +x", true, ZVector3(1.0f, 0.0f, 0.0f), ZVector3(0.0f, 90.0f, 0.0f) },
        { "direction +x", false, ZVector3(1.0f, 0.0f, 0.0f), ZVector3(0.0f, 90.0f, 0.0f) },
        // x exactly (1, 0, 0): the special case, atan2(0, 0).
        { "look at -z", true, ZVector3(0.0f, 0.0f, -1.0f), ZVector3(0.0f, 180.0f, 0.0f) },
        { "direction -z", false, ZVector3(0.0f, 0.0f, -1.0f), ZVector3(0.0f, 0.0f, 0.0f) },
        { "look at -x, far", true, ZVector3(-20.0f, 0.0f, 0.0f), ZVector3(0.0f, 270.0f, 0.0f) },
    };
    for (const EulerCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        const ZVector3 angles = c.lookAt ? LookAtToEuler(ZVector3(), c.toward, up) : DirectionToEuler(c.toward, up);
        EXPECT_NEAR(angles.x, c.angles.x, 1e-4f);
        EXPECT_NEAR(angles.y, c.angles.y, 1e-4f);
        EXPECT_NEAR(angles.z, c.angles.z, 1e-4f);
    }
}

} // namespace
