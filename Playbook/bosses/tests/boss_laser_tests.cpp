#include "tests/GameplayTest.h"

#include "bosses/TBoss_LaserBall.h"
#include "bosses/TBoss_LaserBehaviour.h"
#include "factory/graphics/Graphics.h"
#include "math/Vector2.h"
#include "physics/Collision.h"
#include "player/CommonShipSys.h"
#include "player/FlatController.h"
#include "runtime/Transform.h"

#include <cmath>
#include <string>

using MathLib::ZVector2;
using MathLib::ZVector3;

namespace
{

const float cDepth = 20.0f;

std::string MarkerPrefab(const std::string& name)
{
    return "Prefab:\nGameObject:\nstring gameObjName:" + name + "\nstring prefabName:" + name +
           "\n---\nTransform:\nVector3 m_scale:1,1,1\n";
}

// The boss controller ahead of the camera, the player's ship at its depth
// and the two marker prefabs.
class BossLaserTest : public GameplayTest
{
protected:
    void SetUp() override
    {
        GameplayTest::SetUp();
        WriteSound("Boss_Laser");
        WriteSound("AI_LaserHit_1");
        WritePrefab("LaserWarning", MarkerPrefab("LaserWarning"));
        WritePrefab("WarningTri", MarkerPrefab("WarningTri"));
        boss = Spawn("Boss", "BossController", ZVector3(0.0f, 0.0f, -cDepth));
        ship = Spawn("Ship", "Player", ZVector3(0.0f, -2.0f, -cDepth));
        hull = Add<CommonShipSys>(ship);
        hull->maxShieldHealth = 0.0f;
        hull->invinTime = 0.0f;
        Add<FlatController>(ship)->depth = cDepth;
        laserObject = Spawn("Laser");
    }

    TBoss_LaserBehaviour* TopdownLaser(const int next, const float speed)
    {
        TBoss_LaserBehaviour* const laser = Add<TBoss_LaserBehaviour>(laserObject);
        laser->targettingTopdown = false;
        laser->randomSection = false;
        laser->nextSection = next;
        laser->speedTopdown = speed;
        laser->maxSpeedTopdown = speed;
        laser->laserRadTopdown = 0.25f;
        return laser;
    }

    static ZVector3 At(GameObject* object)
    {
        return object->GetComponent<Transform>()->m_position;
    }

    GameObject*    boss = nullptr;
    GameObject*    ship = nullptr;
    CommonShipSys* hull = nullptr;
    GameObject*    laserObject = nullptr;
};

// Three sections picked in turn: the line runs at 0.5, 0 or -0.5 with the
// markers at the right edge; the beam reaches from the boss to the running
// point and goes with its markers and its sound past the line's end.
TEST_F(BossLaserTest, TopdownSectionsPlaceTheLineAndTheMarkersAndTheBeamFollowsThePoint)
{
    const float heights[] = { 0.5f, 0.0f, -0.5f };
    for (int next = 0; next < 3; ++next)
    {
        SCOPED_TRACE(next);
        TearDown();
        SetUp();
        TBoss_LaserBehaviour* const laser = TopdownLaser(next, 1.5f);
        BeginPlay();
        RunFrames(1);
        EXPECT_EQ(laser->nextSection, next + 1);
        GameObject* const warning = Find("LaserWarning");
        GameObject* const tri = Find("WarningTri");
        ASSERT_NE(warning, nullptr);
        ASSERT_NE(tri, nullptr);
        EXPECT_FLOAT_EQ(At(warning).x, 0.93f);
        EXPECT_FLOAT_EQ(At(warning).y, heights[next]);
        EXPECT_FLOAT_EQ(warning->GetComponent<Transform>()->m_rotationAxis.z, 180.0f);
        EXPECT_FLOAT_EQ(At(tri).x, 0.8f);
        EXPECT_FLOAT_EQ(At(tri).y, heights[next]);
        const std::vector<SoundCall> plays = SoundCalls("Boss_Laser");
        ASSERT_EQ(plays.size(), 1u);
        EXPECT_TRUE(plays[0].loop);
        EXPECT_FLOAT_EQ(plays[0].value, 0.2f);

        RunFrames(29);
        // The 30th frame placed the beam at the point 29 steps of 1/40 from x 0.5.
        const ZVector3 point =
            graphics::GetInstance().Screen2World(ZVector2(-0.225f, heights[next]), cDepth, false).GetVec3();
        const ZVector3 beam = At(laserObject);
        const ZVector3 middle = (point + At(boss)) / 2.0f;
        EXPECT_NEAR(beam.x, middle.x, 0.05f);
        EXPECT_NEAR(beam.y, middle.y, 0.05f);
        EXPECT_NEAR(beam.z, middle.z, 0.05f);
        const Transform* const t = laserObject->GetComponent<Transform>();
        EXPECT_NEAR(t->m_scale.z, (point - At(boss)).Length(), 0.1f);
        EXPECT_FLOAT_EQ(t->m_scale.x, 0.25f);

        // 2.4 to run at 1.5 a second: 96 frames.
        RunFrames(62);
        EXPECT_NE(Find("Laser"), nullptr);
        RunFrames(8);
        EXPECT_EQ(Find("Laser"), nullptr);
        EXPECT_EQ(Find("LaserWarning"), nullptr);
        EXPECT_EQ(Find("WarningTri"), nullptr);
        ASSERT_EQ(SoundCalls("Boss_Laser").size(), 2u);
        EXPECT_EQ(SoundCalls("Boss_Laser")[1].kind, SoundCall::Stop);
    }
}

// A beam that never moves stays; without a boss it goes at once; no sections
// draw the one there is.
TEST_F(BossLaserTest, TopdownEdges)
{
    TBoss_LaserBehaviour* laser = TopdownLaser(0, 0.0f);
    BeginPlay();
    RunFrames(600);
    EXPECT_NE(Find("Laser"), nullptr);

    TearDown();
    SetUp();
    laser = TopdownLaser(0, 0.0f);
    laser->accelTopdown = 0.0f;
    laser->maxSpeedTopdown = 5.0f;
    BeginPlay();
    RunFrames(600);
    EXPECT_NE(Find("Laser"), nullptr);

    TearDown();
    SetUp();
    boss->Destroy();
    TopdownLaser(0, 1.0f);
    BeginPlay();
    RunFrames(1);
    EXPECT_EQ(Find("Laser"), nullptr);
    EXPECT_EQ(Find("LaserWarning"), nullptr);
    EXPECT_EQ(Find("WarningTri"), nullptr);
    ASSERT_EQ(SoundCalls("Boss_Laser").size(), 2u);
    EXPECT_EQ(SoundCalls("Boss_Laser")[1].kind, SoundCall::Stop);

    for (const int sections : { 0, -2 })
    {
        SCOPED_TRACE(sections);
        TearDown();
        SetUp();
        laser = TopdownLaser(0, 0.0f);
        laser->screenSectionsTopdown = sections;
        laser->randomSection = true;
        BeginPlay();
        RunFrames(2);
        EXPECT_EQ(laser->nextSection, 1);
        ASSERT_NE(Find("LaserWarning"), nullptr);
        EXPECT_FLOAT_EQ(At(Find("LaserWarning")).y, 0.0f);
    }
}

// The arc beam turns about its up axis: 0 to 60 ends within a degree of
// 60, 0 to 150 once it is 90 degrees from where it began; the markers stand
// left or right by the sweep's direction.
TEST_F(BossLaserTest, ArcSweepsEndAtTheirEndOrAQuarterTurn)
{
    struct Case
    {
        float maxAngle;
        bool  direction;
        // From the first direction: the last one seen, a frame before the end.
        float endAngle;
        float tolerance;
    };
    // Half a degree a frame: within a degree of the end is up to two frames early.
    const Case cases[] = {
        { 60.0f, true, 60.0f, 2.05f },
        { 150.0f, true, 90.0f, 0.5f },
        { 60.0f, false, 0.0f, 2.05f },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.maxAngle);
        TearDown();
        SetUp();
        TBoss_LaserBehaviour* const laser = Add<TBoss_LaserBehaviour>(laserObject);
        laser->cameraView = 3;
        laser->sweepDirection = c.direction;
        laser->minSweepAngle = 0.0f;
        laser->maxSweepAngle = c.maxAngle;
        laser->speedArc = 30.0f;
        laser->maxSpeedArc = 30.0f;
        laser->laserLength = 10.0f;
        laser->laserOrigin = ZVector3(10.0f, 0.0f, -cDepth);
        laser->randomSection = false;
        BeginPlay();
        RunFrames(1);
        const float side = c.direction ? -1.0f : 1.0f;
        ASSERT_NE(Find("LaserWarning"), nullptr);
        EXPECT_FLOAT_EQ(At(Find("LaserWarning")).x, side * 0.93f);
        EXPECT_FLOAT_EQ(At(Find("WarningTri")).x, side * 0.8f);
        EXPECT_FLOAT_EQ(Find("LaserWarning")->GetComponent<Transform>()->m_rotationAxis.z,
                        c.direction ? 0.0f : 180.0f);
        // The laser is freed once it has gone: keep what the check reads.
        const ZVector3 first = laser->initDir;
        ZVector3 last = laser->currDir;
        const int frames = RunUntil([&] {
            if (Find("Laser") == nullptr)
            {
                return true;
            }
            last = laser->currDir;
            return false;
        }, 600);
        EXPECT_LT(frames, 600);
        const float turned = std::acos(std::fmin(1.0f, last.Dot(first))) * 180.0f / 3.14159265f;
        EXPECT_NEAR(turned, c.endAngle, c.tolerance);
    }
}

// Laser and ball share one contact rule: the player first hurts it on every
// step with the sound each time; the player second or another tag does
// nothing.
TEST_F(BossLaserTest, ContactsHurtOnlyThePlayerFirst)
{
    struct Case
    {
        bool        ball;
        bool        playerFirst;
        const char* tag;
        bool        hurts;
    };
    const Case cases[] = {
        { false, true, "Player", true },  { false, false, "Player", false }, { false, true, "Enemy", false },
        { true, true, "Player", true },   { true, false, "Player", false },  { true, true, "Players", false },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.ball ? "ball " : "laser ") + c.tag + (c.playerFirst ? " first" : " second"));
        TearDown();
        SetUp();
        ship->tag = c.tag;
        Monobehaviour* hurter = nullptr;
        if (c.ball)
        {
            TBoss_LaserBall* const ball = Add<TBoss_LaserBall>(laserObject);
            ball->damage = 4.0f;
            hurter = ball;
        }
        else
        {
            TBoss_LaserBehaviour* const laser = Add<TBoss_LaserBehaviour>(laserObject);
            laser->damage = 4.0f;
            laser->cameraView = 1;
            hurter = laser;
        }
        Collision contact;
        contact.transformA = (c.playerFirst ? ship : laserObject)->GetComponent<Transform>();
        contact.transformB = (c.playerFirst ? laserObject : ship)->GetComponent<Transform>();
        for (int step = 0; step < 3; ++step)
        {
            hurter->OnCollisionEnter(contact);
        }
        RunFrames(1);
        EXPECT_FLOAT_EQ(hull->currHullHealth, c.hurts ? 100.0f - 12.0f : 100.0f);
        const std::vector<SoundCall> hits = SoundCalls("AI_LaserHit_1");
        ASSERT_EQ(hits.size(), c.hurts ? 3u : 0u);
        for (const SoundCall& hit : hits)
        {
            EXPECT_FLOAT_EQ(hit.value, 0.2f);
            EXPECT_FALSE(hit.loop);
        }
    }
}

class BossLaserBallTest : public BossLaserTest
{
protected:
    // Aimed at a point distance away to the side of the boss, at its height.
    TBoss_LaserBall* Ball(GameObject* object, const float distance, const float initDur)
    {
        TBoss_LaserBall* const ball = Add<TBoss_LaserBall>(object);
        ball->initDur = initDur;
        ball->randomSection = false;
        ball->sections = 1;
        // One section: its height is the top - 1 - range / 2.
        ball->sectionTop = 1.0f;
        ball->sectionRange = 0.0f;
        ball->targetPoint = ZVector3(distance - 1.6f, 0.0f, -cDepth);
        ball->minSweepAngle = 0.0f;
        ball->maxSweepAngle = 60.0f;
        ball->speedArc = 10.0f;
        ball->maxSpeedArc = 100.0f;
        ball->accelArc = 2.0f;
        ball->laserRadArc = 0.5f;
        return ball;
    }

    float Distance() const
    {
        return (At(laserObject) - At(boss)).Length();
    }
};

// Out to the full distance in "initDur" without turning, then the sweep
// speeds up and the ball goes at its end, stopping the sound.
TEST_F(BossLaserBallTest, FliesOutThenSweepsFasterAndGoes)
{
    TBoss_LaserBall* const ball = Ball(laserObject, 10.0f, 0.5f);
    BeginPlay();
    RunFrames(1);
    EXPECT_FLOAT_EQ(laserObject->GetComponent<Transform>()->m_scale.x, 0.5f);
    ASSERT_EQ(SoundCalls("Boss_Laser").size(), 1u);
    EXPECT_FLOAT_EQ(SoundCalls("Boss_Laser")[0].value, 0.03f);
    EXPECT_TRUE(SoundCalls("Boss_Laser")[0].loop);
    RunFrames(28);
    EXPECT_LT(Distance(), 10.0f);
    EXPECT_FLOAT_EQ(ball->currAngle, 0.0f);
    RunFrames(2);
    EXPECT_NEAR(Distance(), 10.0f, 0.35f);
    float speed = ball->speedArc;
    RunFrames(5);
    EXPECT_GT(ball->currAngle, 0.0f);
    EXPECT_GT(ball->speedArc, speed);
    EXPECT_NEAR(Distance(), 10.0f, 0.35f);
    speed = ball->speedArc;
    EXPECT_LT(RunUntil([&] { return Find("Laser") == nullptr; }, 600), 600);
    ASSERT_EQ(SoundCalls("Boss_Laser").size(), 2u);
    EXPECT_EQ(SoundCalls("Boss_Laser")[1].kind, SoundCall::Stop);
}

// Near the boss it sweeps at once; without "initDur" it stands out at once;
// two balls with the same next section fly at one height; no sections or no
// boss do not crash.
TEST_F(BossLaserBallTest, Edges)
{
    TBoss_LaserBall* ball = Ball(laserObject, 0.5f, 0.5f);
    BeginPlay();
    RunFrames(1);
    EXPECT_GT(ball->currAngle, 0.0f);

    TearDown();
    SetUp();
    Ball(laserObject, 10.0f, 0.0f);
    BeginPlay();
    RunFrames(1);
    EXPECT_NEAR(Distance(), 10.0f, 0.01f);

    TearDown();
    SetUp();
    GameObject* const other = Spawn("Other");
    ball = Ball(laserObject, 10.0f, 0.5f);
    TBoss_LaserBall* const second = Ball(other, 10.0f, 0.5f);
    for (TBoss_LaserBall* const each : { ball, second })
    {
        each->sections = 3;
        each->sectionRange = 4.0f;
        each->nextSection = 1;
    }
    BeginPlay();
    RunFrames(10);
    EXPECT_FLOAT_EQ(At(laserObject).y, At(other).y);
    EXPECT_FLOAT_EQ(ball->targetPoint.y, 1.0f - 1.0f - 2.0f * 1.0f);

    TearDown();
    SetUp();
    ball = Ball(laserObject, 10.0f, 0.5f);
    ball->sections = 0;
    ball->randomSection = true;
    BeginPlay();
    RunFrames(2);
    EXPECT_EQ(ball->nextSection, 1);

    TearDown();
    SetUp();
    boss->Destroy();
    Ball(laserObject, 10.0f, 0.5f);
    BeginPlay();
    RunFrames(1);
    EXPECT_EQ(Find("Laser"), nullptr);
}

} // namespace
