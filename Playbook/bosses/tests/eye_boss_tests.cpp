#include "tests/GameplayTest.h"

#include "bosses/BossBehaviour.h"
#include "enemies/AIProjectileBehaviour.h"
#include "physics/Rigidbody.h"
#include "platform/InputSeam.h"
#include "runtime/Transform.h"
#include "ui/Explosion.h"

#include <algorithm>
#include <string>

using MathLib::ZVector3;

namespace
{

std::string PrefabText(const std::string& name, const std::string& components = "")
{
    return "Prefab:\nGameObject:\nstring gameObjName:" + name + "\nstring prefabName:" + name +
           "\n---\nTransform:\nVector3 m_scale:1,1,1\n" + components;
}

// The boss and its named parts, the player "Fighter" ahead of it, a camera
// at the origin, and the prefabs it makes.
class EyeBossTest : public GameplayTest
{
protected:
    void SetUp() override
    {
        GameplayTest::SetUp();
        WriteSound("move");
        WritePrefab("TargettingLaser", PrefabText("TargettingLaser"));
        WritePrefab("ScatterLaser", PrefabText("ScatterLaser", "---\nRigidbody:\n---\nAIProjectileBehaviour:\n"));
        WritePrefab("Explosion", PrefabText("Explosion", "---\nExplosion:\n"));
        WritePrefab("HPBarBG", PrefabText("HPBarBG"));
        WritePrefab("HPBar", PrefabText("HPBar"));
        Spawn("MainCamera");
        Spawn("UpperEyeLid");
        Spawn("AlienBody", "NONE", ZVector3(0.0f, 0.0f, 2.0f));
        Spawn("Eye", "NONE", ZVector3(0.0f, 0.0f, 3.0f));
        fighter = Spawn("Fighter", "Player", ZVector3(0.0f, 0.0f, 10.0f));
        bossObject = Spawn("EyeBoss");
        boss = Add<BossBehaviour>(bossObject);
    }

    static ZVector3 At(GameObject* object)
    {
        return object->GetComponent<Transform>()->m_position;
    }

    int Count(const std::string& name) const
    {
        int count = 0;
        for (GameObject* const object : GetFactory()->FindGameObjects(name))
        {
            if (object->GetToBeDestroyed() == 0)
            {
                ++count;
            }
        }
        return count;
    }

    void PressB()
    {
        InputSeam::PressKey("B");
        RunFrames(1);
        InputSeam::ReleaseKey("B");
        RunFrames(1);
    }

    GameObject*    fighter = nullptr;
    GameObject*    bossObject = nullptr;
    BossBehaviour* boss = nullptr;
};

// With the defaults: 3 s waiting, the lid opens in one frame, the targeting
// laser stays 5 s, the lid closes in one frame, and the next opening comes
// 3 s later.
TEST_F(EyeBossTest, TheTargetingCycleWithTheDefaults)
{
    BeginPlay();
    const int opened = RunUntil([&] { return Find("TargettingLaser") != nullptr; }, 400);
    EXPECT_NEAR(opened, 181, 2);
    EXPECT_FLOAT_EQ(At(Find("UpperEyeLid")).x, 350.0f);
    const int held = RunUntil([&] { return Find("TargettingLaser") == nullptr; }, 400);
    EXPECT_NEAR(held, 300, 2);
    RunFrames(1);
    EXPECT_FLOAT_EQ(At(Find("UpperEyeLid")).x, 0.0f);
    const int waited = RunUntil([&] { return Find("TargettingLaser") != nullptr; }, 400);
    EXPECT_NEAR(waited, 181, 3);
    ASSERT_EQ(SoundCalls("move").size(), 2u);
    EXPECT_FLOAT_EQ(SoundCalls("move")[0].value, 0.0f);
}

// A player out of reach leaves the boss waiting, unturned.
TEST_F(EyeBossTest, APlayerOutOfReachIsNeverTargeted)
{
    fighter->GetComponent<Transform>()->m_position = ZVector3(0.0f, 0.0f, 200.0f);
    boss->bossRotSpeed = 1.0f;
    BeginPlay();
    RunFrames(600);
    EXPECT_EQ(Find("TargettingLaser"), nullptr);
    const ZVector3 turned = bossObject->GetComponent<Transform>()->m_rotationAxis;
    EXPECT_FLOAT_EQ(turned.x, 0.0f);
    EXPECT_FLOAT_EQ(turned.y, 0.0f);
}

// Ten presses of "B": the bar shrinks by 0.1 and moves 0.029 left each time;
// at zero the laser goes, one large explosion stands where the boss was, and
// the boss is moved far away.
TEST_F(EyeBossTest, TenPressesOfBKillTheBoss)
{
    bossObject->GetComponent<Transform>()->m_position = ZVector3(1.0f, 2.0f, 3.0f);
    fighter->GetComponent<Transform>()->m_position = ZVector3(1.0f, 2.0f, 13.0f);
    BeginPlay();
    RunUntil([&] { return Find("TargettingLaser") != nullptr; }, 400);
    GameObject* const bar = Find("HPBar");
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(At(bar).y, 0.9f);
    EXPECT_FLOAT_EQ(bar->GetComponent<Transform>()->m_rotationAxis.z, 180.0f);
    const float left = At(bar).x;
    for (int press = 1; press <= 10; ++press)
    {
        SCOPED_TRACE(press);
        PressB();
        EXPECT_NEAR(bar->GetComponent<Transform>()->m_scale.x, 1.0f - 0.1f * press, 1e-4f);
        EXPECT_NEAR(At(bar).x, left - 0.029f * press, 1e-4f);
    }
    EXPECT_EQ(Find("TargettingLaser"), nullptr);
    ASSERT_EQ(Count("Explosion"), 1);
    GameObject* const blast = Find("Explosion");
    EXPECT_FLOAT_EQ(blast->GetComponent<Explosion>()->maxScale, 1000.0f);
    const ZVector3 where = At(blast);
    EXPECT_FLOAT_EQ(where.x, 1.0f);
    EXPECT_FLOAT_EQ(where.y, 2.0f);
    EXPECT_FLOAT_EQ(where.z, 3.0f);
    const ZVector3 gone = At(bossObject);
    EXPECT_FLOAT_EQ(gone.x, 10000.0f);
    EXPECT_FLOAT_EQ(gone.y, 10000.0f);
    EXPECT_FLOAT_EQ(gone.z, 10000.0f);
}

// At half health the boss swivels, plants its main laser and four
// sub-lasers, and fires volleys of scatter lasers pushed with "scatterForce"
// and facing their way.
TEST_F(EyeBossTest, AtHalfHealthTheScatterPhaseFiresVolleys)
{
    boss->bossMaxHP = 100.0f;
    boss->subLaserCount = 4;
    boss->lasersPerVolley = 3;
    boss->scatterVolleyInterval = 0.5f;
    boss->eyeMoveDuration = 0.5f;
    boss->timeBetweenTargetting = 0.0f;
    boss->scatterLidHeight = 10.0f;
    boss->deviationRange = 4.0f;
    boss->minVolleyRad = 2.0f;
    boss->maxVolleyRad = 6.0f;
    boss->scatterForce = 60.0f;
    boss->subLaserLength = 5.0f;
    boss->subLaserRotSpeed = 90.0f;
    boss->dotThreshold = 0.9f;
    BeginPlay();
    for (int press = 0; press < 5; ++press)
    {
        PressB();
    }
    RunUntil([&] { return Find("TargettingLaser") == nullptr; }, 400);
    // The next opening swivels for half a second and enters the scatter.
    RunFrames(60);
    EXPECT_EQ(Count("TargettingLaser"), 5);
    const ZVector3 body = At(Find("AlienBody"));
    EXPECT_NEAR(body.x, 2.0f, 1e-3f);
    EXPECT_NEAR(body.z, 0.0f, 1e-3f);
    const int shots = Count("ScatterLaser");
    EXPECT_GT(shots, 0);
    EXPECT_EQ(shots % 3, 0);
    RunFrames(30);
    EXPECT_EQ(Count("ScatterLaser"), shots + 3);
    for (GameObject* const object : GetFactory()->FindGameObjects("ScatterLaser"))
    {
        // A unit mass keeps the push as its acceleration; the bolt faces the
        // way it is pushed, back from the scatter point 18 out along x.
        const Rigidbody* const body = object->GetComponent<Rigidbody>();
        EXPECT_NEAR(body->acceleration.Length(), 60.0f, 1e-3f);
        const ZVector3 face = object->GetComponent<AIProjectileBehaviour>()->faceDir;
        EXPECT_NEAR(face.Normalized().Dot(body->acceleration.Normalized()), 1.0f, 1e-4f);
        EXPECT_FLOAT_EQ(face.x, -18.0f);
    }
}

// The player within the capture zone, in the first sub-laser's sector, draws
// that sub-laser onto it; the others keep wandering near their bases.
TEST_F(EyeBossTest, TheSubLaserOfThePlayersSectorAimsAtThePlayer)
{
    boss->bossMaxHP = 100.0f;
    boss->health = 50.0f;
    boss->subLaserCount = 4;
    boss->timeBetweenTargetting = 0.0f;
    boss->eyeMoveDuration = 0.1f;
    boss->scatterLidHeight = 10.0f;
    boss->deviationRange = 6.0f;
    boss->subLaserLength = 4.0f;
    boss->subLaserRotSpeed = 180.0f;
    boss->dotThreshold = 0.99f;
    boss->minVolleyRad = 2.0f;
    boss->maxVolleyRad = 6.0f;
    BeginPlay();
    RunFrames(240);
    const ZVector3 scatter(18.0f, 0.0f, 0.0f);
    const ZVector3 toPlayer = (At(fighter) - scatter).Normalized();
    int aiming = 0;
    for (GameObject* const laser : GetFactory()->FindGameObjects("TargettingLaser"))
    {
        const ZVector3 from = At(laser) - scatter;
        if (from.LengthSq() > 0.0f && from.Normalized().Dot(toPlayer) > 0.9999f)
        {
            EXPECT_NEAR(from.Length(), 2.0f, 1e-3f);
            ++aiming;
        }
    }
    EXPECT_EQ(aiming, 1);
}

// A missing lid skips its step with one line a run; the cycle goes on.
TEST_F(EyeBossTest, AMissingPartIsReportedOnceAndSkipped)
{
    Find("UpperEyeLid")->Destroy();
    boss->timeBetweenTargetting = 0.5f;
    boss->targetingLaserDuration = 0.5f;
    BeginPlay();
    RunFrames(400);
    EXPECT_GE(SoundCalls("move").size(), 3u);
    const std::string out = Output();
    const std::string lid = "BossBehaviour: no \"UpperEyeLid\"\n";
    EXPECT_NE(out.find(lid), std::string::npos) << out;
    EXPECT_EQ(out.find(lid), out.rfind(lid)) << out;
}

// Zero-width ranges, no sub-lasers and no swivel time run without dividing
// by zero.
TEST_F(EyeBossTest, ZeroRangesRunWithoutCrashing)
{
    struct Case
    {
        int   subLasers;
        float deviation;
        float minRad;
        float maxRad;
        float swivel;
    };
    const Case cases[] = {
        { 4, 0.5f, 2.0f, 2.5f, 0.1f },
        { 0, 4.0f, 2.0f, 6.0f, 0.1f },
        { -3, 0.0f, 3.0f, 3.0f, 0.0f },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.subLasers);
        TearDown();
        SetUp();
        boss->bossMaxHP = 100.0f;
        boss->health = 50.0f;
        boss->timeBetweenTargetting = 0.0f;
        boss->eyeMoveDuration = c.swivel;
        boss->lasersPerVolley = 2;
        boss->subLaserCount = c.subLasers;
        boss->deviationRange = c.deviation;
        boss->minVolleyRad = c.minRad;
        boss->maxVolleyRad = c.maxRad;
        BeginPlay();
        RunFrames(300);
        EXPECT_EQ(Count("TargettingLaser"), 1 + std::max(c.subLasers, 0));
        EXPECT_GT(Count("ScatterLaser"), 0);
        // The body ends turned onto the boss's X axis, never lost to NaN.
        EXPECT_NEAR(At(Find("AlienBody")).x, 2.0f, 1e-3f);
    }
}

} // namespace
