#include "tests/GameplayTest.h"
#include "enemies/tests/EnemyFixtures.h"

#include "cutscenes/CamArc.h"
#include "cutscenes/CamTransit.h"
#include "enemies/EnemyArmBehaviour.h"
#include "enemies/EnemyArmJointBehaviour.h"
#include "physics/Collision.h"
#include "player/CommonShipSys.h"
#include "player/FlatController.h"
#include "player/PlayerHitShield.h"
#include "runtime/ComponentOf.h"
#include "runtime/Transform.h"

#include <cmath>
#include <string>
#include <vector>

using MathLib::ZVector2;
using MathLib::ZVector3;

namespace
{

const float    cStep = 1.0f / 64.0f;
const float    cDepth = 20.0f;
const int      cJoints = 5;
const ZVector3 cArmAt(0.0f, 0.0f, -20.0f);
const char*    cShieldLine = "PlayerHitShield: no prefab \"PlayerShield\"";

Transform& TransformOf(GameObject* object)
{
    return *object->GetComponent<Transform>();
}

// The ground-plane distance the arm measures in mode 0.
float PlanarDistance(const ZVector3& a, const ZVector3& b)
{
    return std::hypot(a.x - b.x, a.z - b.z);
}

size_t Count(const std::string& text, const std::string& line)
{
    size_t count = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
    {
        ++count;
    }
    return count;
}

// An arm of five joints in a line along +x (the tip at the arm's origin,
// the base farthest), a claw under the tip, and the ship tagged "Player"
// with a held FlatController ahead of it.
class ClawArmTest : public GameplayTest
{
protected:
    void SetUp() override
    {
        GameplayTest::SetUp();
        SetStep(cStep);
        for (const char* const sound : { "ClawMoveStart", "ClawMoveEnd", "ClawMoveLoop", "AI_LaserHit_1" })
        {
            WriteSound(sound);
        }
    }

    EnemyArmBehaviour* BuildArm(const std::string& name = "Arm", const ZVector3& at = cArmAt)
    {
        GameObject* const armObject = Spawn(name, "NONE", at);
        std::vector<GameObject*> built;
        for (int i = 0; i < cJoints; ++i)
        {
            GameObject* const joint = Spawn(name + "Joint" + std::to_string(i), "NONE",
                                            ZVector3(2.0f * static_cast<float>(i), 0.0f, 0.0f));
            joint->SetParent(armObject->id);
            built.push_back(joint);
        }
        GameObject* const claw = Spawn(name + "Claw", "NONE", ZVector3(-1.0f, 0.0f, 0.0f));
        claw->SetParent(built.front()->id);
        joints.push_back(built);
        EnemyArmBehaviour* const arm = Add<EnemyArmBehaviour>(armObject);
        arm->targetName = "Player";
        arm->cameraTag = "MainCamera";
        return arm;
    }

    GameObject* BuildShip(const ZVector3& at)
    {
        ship = Spawn("Ship", "Player", at);
        FlatController* const flight = Add<FlatController>(ship);
        flight->depth = cDepth;
        flight->frozen = true;
        health = Add<CommonShipSys>(ship);
        health->invinTime = 0.0f;
        return ship;
    }

    // World matrices first, then play: Start reads world positions.
    void Play()
    {
        RunFrames(1);
        BeginPlay();
        RunFrames(1);
    }

    void PressCtrl(const char* key)
    {
        DuringNextFrame([key]() {
            InputSeam::PressKey("ctrl");
            InputSeam::PressKey(key);
        });
        RunFrames(1);
        DuringNextFrame([key]() {
            InputSeam::ReleaseKey(key);
            InputSeam::ReleaseKey("ctrl");
        });
        RunFrames(1);
    }

    // States in the order they came, each once per stretch, over at most
    // limit frames or until the arm is idle again after moving.
    std::vector<int> StatesUntilIdle(EnemyArmBehaviour* arm, int limit)
    {
        std::vector<int> seen{ arm->state };
        for (int i = 0; i < limit; ++i)
        {
            RunFrames(1);
            if (arm->state != seen.back())
            {
                seen.push_back(arm->state);
            }
            if (seen.size() > 1 && arm->state == ArmIdle)
            {
                break;
            }
        }
        return seen;
    }

    ZVector3 TipAt(int arm = 0) const
    {
        return joints[arm].front()->GetComponent<Transform>()->m_world_pos;
    }

    void ExpectAtRest(int arm = 0)
    {
        for (int i = 0; i < cJoints; ++i)
        {
            const ZVector3 at = TransformOf(joints[arm][i]).m_position;
            EXPECT_LT((at - ZVector3(2.0f * static_cast<float>(i), 0.0f, 0.0f)).Length(), 0.23f) << "joint " << i;
        }
    }

    std::vector<std::vector<GameObject*>> joints;
    GameObject*                           ship = nullptr;
    CommonShipSys*                        health = nullptr;
};

// A lunge aims where the ship is when the wait ends, not at the request;
// it runs idle, lunge, hold, retract, rest, idle with its three sounds, and
// the loop stops with the joints back at rest.
TEST_F(ClawArmTest, ALungeAimsAtTheShipAfterTheWaitAndSettlesBackAtRest)
{
    EnemyArmBehaviour* const arm = BuildArm();
    arm->timeTillLunge = 0.5f;
    BuildShip(ZVector3(-2.0f, 0.0f, -26.0f));
    Play();
    ASSERT_EQ(arm->state, ArmIdle) << Output();
    PressCtrl("1");
    const ZVector3 moved(-6.0f, 0.0f, -24.0f);
    TransformOf(ship).m_position = moved;
    RunFrames(30);
    EXPECT_EQ(arm->state, ArmIdle) << "still waiting";
    EXPECT_TRUE(SoundCalls("ClawMoveStart").empty());
    const int held = RunUntil([arm]() { return arm->state == ArmLungeHold; }, 64 * 10);
    ASSERT_EQ(arm->state, ArmLungeHold);
    EXPECT_GT(held, 32);
    EXPECT_LT(PlanarDistance(TipAt(), moved), 0.5f + 3.0f * cStep);

    const std::vector<int> states = StatesUntilIdle(arm, 64 * 60);
    EXPECT_EQ(states, (std::vector<int>{ ArmLungeHold, ArmRetract, ArmReturnToRest, ArmIdle }));
    ExpectAtRest();

    std::vector<std::string> order;
    for (const SoundCall& call : SoundLog())
    {
        if (call.name.rfind("ClawMove", 0) == 0 && (order.empty() || order.back() != call.name))
        {
            order.push_back(call.name);
        }
    }
    EXPECT_EQ(order, (std::vector<std::string>{ "ClawMoveStart", "ClawMoveEnd", "ClawMoveLoop" }));
    const std::vector<SoundCall> loop = SoundCalls("ClawMoveLoop");
    ASSERT_FALSE(loop.empty());
    EXPECT_EQ(loop.back().kind, SoundCall::Stop);
    EXPECT_FALSE(loop.front().loop);
    EXPECT_EQ(LinesFrom(Output(), "EnemyArm"), "");
}

// A lunge request during a lunge sends the arm into the retract.
TEST_F(ClawArmTest, ALungeRequestDuringALungeRetracts)
{
    EnemyArmBehaviour* const arm = BuildArm();
    BuildShip(ZVector3(-2.0f, 0.0f, -30.0f));
    Play();
    PressCtrl("1");
    RunUntil([arm]() { return arm->state == ArmLunge; }, 64);
    ASSERT_EQ(arm->state, ArmLunge);
    RunFrames(8);
    const size_t starts = SoundCalls("ClawMoveStart").size();
    PressCtrl("1");
    EXPECT_EQ(arm->state, ArmRetract);
    RunFrames(64);
    EXPECT_EQ(SoundCalls("ClawMoveStart").size(), starts) << "no second lunge";
}

// The hold's timer is keyed for every arm: the second arm's 0.3 s starts
// when the first's ends.
TEST_F(ClawArmTest, TwoArmsInHoldTakeTurns)
{
    EnemyArmBehaviour* const first = BuildArm("Left", ZVector3(0.0f, 0.0f, -20.0f));
    EnemyArmBehaviour* const second = BuildArm("Right", ZVector3(0.0f, 5.0f, -20.0f));
    BuildShip(ZVector3(-6.0f, 0.0f, -24.0f));
    Play();
    first->state = ArmLungeHold;
    second->state = ArmLungeHold;
    int firstOut = 0;
    int secondOut = 0;
    for (int frame = 1; frame <= 64 && secondOut == 0; ++frame)
    {
        RunFrames(1);
        if (firstOut == 0 && first->state != ArmLungeHold)
        {
            firstOut = frame;
        }
        if (second->state != ArmLungeHold)
        {
            secondOut = frame;
        }
    }
    EXPECT_EQ(first->state, ArmRetract);
    EXPECT_EQ(second->state, ArmRetract);
    // 0.3 s is 20 steps, and a step or two to start.
    EXPECT_GE(firstOut, 20);
    EXPECT_LE(firstOut, 23);
    EXPECT_GE(secondOut - firstOut, 20);
    EXPECT_LE(secondOut - firstOut, 24);
}

// ctrl+"2": the tip goes to the screen point, waits "timeTillSweep", swings
// past "sweepMaxRotation" and comes back to within a degree of rest.
TEST_F(ClawArmTest, ASweepSwingsToItsLimitAndReturnsToRest)
{
    EnemyArmBehaviour* const arm = BuildArm();
    arm->targetScreenPos[0] = ZVector2(-0.2f, 0.0f);
    arm->timeTillSweep = 1.0f;
    arm->sweepRotationSpeed = 20.0f;
    BuildShip(ZVector3(0.0f, 0.0f, -20.0f));
    Play();
    PressCtrl("2");
    ASSERT_EQ(arm->state, ArmSweepPrep);
    const int reached = RunUntil([arm]() { return arm->state == ArmSweepDown; }, 64 * 20);
    ASSERT_EQ(arm->state, ArmSweepDown) << Output();
    EXPECT_GT(reached, 64);
    const std::vector<int> states = StatesUntilIdle(arm, 64 * 60);
    EXPECT_EQ(states, (std::vector<int>{ ArmSweepDown, ArmLungeHold, ArmRetract, ArmReturnToRest, ArmIdle }));
    EXPECT_LE(std::fabs(TransformOf(Find("Arm")).m_rotationAxis.y), 1.0f);
    EXPECT_EQ(LinesFrom(Output(), "EnemyArm"), "");
}

// The swing reaches the limit on either side before the hold.
TEST_F(ClawArmTest, TheSweepTurnsTheArmToItsLimit)
{
    for (const bool sweepDir : { false, true })
    {
        SCOPED_TRACE(sweepDir ? "sweepDir" : "plain");
        TearDown();
        SetUp();
        joints.clear();
        EnemyArmBehaviour* const arm = BuildArm();
        arm->sweepDir = sweepDir;
        arm->timeTillSweep = 0.25f;
        arm->sweepRotationSpeed = 20.0f;
        BuildShip(ZVector3(0.0f, 0.0f, -20.0f));
        Play();
        PressCtrl("2");
        RunUntil([arm]() { return arm->state == ArmSweepDown; }, 64 * 20);
        ASSERT_EQ(arm->state, ArmSweepDown);
        float widest = 0.0f;
        RunUntil(
            [&]() {
                widest = std::max(widest, std::fabs(TransformOf(Find("Arm")).m_rotationAxis.y));
                return arm->state != ArmSweepDown;
            },
            64 * 5);
        EXPECT_EQ(arm->state, ArmLungeHold);
        EXPECT_GT(widest, 10.0f);
        EXPECT_LT(widest, 11.0f);
        const std::vector<int> states = StatesUntilIdle(arm, 64 * 60);
        EXPECT_EQ(states.back(), ArmIdle);
        EXPECT_LE(std::fabs(TransformOf(Find("Arm")).m_rotationAxis.y), 1.0f);
    }
}

// An arm turned to the far side of rest (as the boss may leave it) still
// swings back and turns idle.
TEST_F(ClawArmTest, AnArmTurnedEitherWayOfRestSettles)
{
    for (const float turned : { 12.0f, -12.0f })
    {
        for (const bool sweepDir : { false, true })
        {
            SCOPED_TRACE(std::to_string(turned) + (sweepDir ? " sweepDir" : ""));
            TearDown();
            SetUp();
            joints.clear();
            EnemyArmBehaviour* const arm = BuildArm();
            arm->sweepDir = sweepDir;
            BuildShip(ZVector3(-6.0f, 0.0f, -24.0f));
            Play();
            PressCtrl("1");
            RunUntil([arm]() { return arm->state == ArmLungeHold; }, 64 * 10);
            ASSERT_EQ(arm->state, ArmLungeHold);
            TransformOf(Find("Arm")).m_rotationAxis.y = turned;
            const std::vector<int> states = StatesUntilIdle(arm, 64 * 60);
            EXPECT_EQ(states.back(), ArmIdle);
            EXPECT_LE(std::fabs(TransformOf(Find("Arm")).m_rotationAxis.y), 1.0f);
        }
    }
}

// A rig in arc mode with its ends written puts the arm into the arc view;
// a target at greater x than the tip reverses the path: the tip goes out to
// the target and the path ends back where it began.
TEST_F(ClawArmTest, InTheArcViewALungeAtGreaterXRunsTheReversedPath)
{
    GameObject* const camera = Spawn("MainCamera", "MainCamera");
    CamTransit* const rig = Add<CamTransit>(camera);
    CamArc* const arc = Add<CamArc>(camera);
    EnemyArmBehaviour* const arm = BuildArm();
    BuildShip(ZVector3(6.0f, 0.0f, -20.0f));
    Play();
    rig->mode = 1;
    arc->minArcPos = ZVector3(-30.0f, 0.0f, 0.0f);
    arc->maxArcPos = ZVector3(30.0f, 0.0f, 0.0f);
    RunFrames(1);
    EXPECT_EQ(arm->cameraMode, 2);
    const ZVector3 start = TipAt();
    const ZVector3 target = TransformOf(ship).m_world_pos;
    PressCtrl("1");
    float nearest = 1e9f;
    RunUntil(
        [&]() {
            nearest = std::min(nearest, (TipAt() - target).Length());
            return arm->state == ArmLungeHold;
        },
        64 * 20);
    ASSERT_EQ(arm->state, ArmLungeHold);
    EXPECT_LT(nearest, 0.6f);
    EXPECT_LT((TipAt() - start).Length(), 0.6f);
}

// The screen points are reflected under their indexed names.
TEST_F(ClawArmTest, APrefabSetsTheScreenPoints)
{
    WritePrefab("ClawArm", PrefabText("ClawArm", "---\nEnemyArmBehaviour:\nVector2 targetScreenPos[0]:x:-0.5, y:0.25\n"
                                                 "Vector2 targetScreenPos[1]:x:0.75, y:-0.5\nint cameraMode:1\n"));
    GameObject* const made = GetFactory()->InstantiatePrefab("ClawArm");
    ASSERT_NE(made, nullptr) << Output();
    const EnemyArmBehaviour* const arm = made->GetComponent<EnemyArmBehaviour>();
    ASSERT_NE(arm, nullptr);
    EXPECT_EQ(arm->targetScreenPos[0], ZVector2(-0.5f, 0.25f));
    EXPECT_EQ(arm->targetScreenPos[1], ZVector2(0.75f, -0.5f));
    EXPECT_EQ(arm->cameraMode, 1);
    EXPECT_EQ(Output(), "");
}

// The ship destroyed during the wait: the lunge aims at where it was asked.
TEST_F(ClawArmTest, AShipDestroyedDuringTheWaitLeavesTheLungeOnTheCopy)
{
    EnemyArmBehaviour* const arm = BuildArm();
    arm->timeTillLunge = 0.5f;
    BuildShip(ZVector3(-6.0f, 0.0f, -24.0f));
    Play();
    arm->StartLunge(TransformOf(ship).m_world_pos);
    RunFrames(2);
    ship->Destroy();
    RunFrames(1);
    // The next ship arrives elsewhere; the arm keeps the first aim.
    BuildShip(ZVector3(10.0f, 0.0f, -40.0f));
    RunUntil([arm]() { return arm->state == ArmLungeHold; }, 64 * 10);
    ASSERT_EQ(arm->state, ArmLungeHold);
    EXPECT_LT(PlanarDistance(TipAt(), ZVector3(-6.0f, 0.0f, -24.0f)), 0.6f);
}

// Without joints the arm stays starting and says so once, as it does of a
// target without a FlatController; without a claw it still lunges, the
// claw's steps skipped with one line.
TEST_F(ClawArmTest, WhatTheArmLacksIsSkippedWithOneLine)
{
    EnemyArmBehaviour* const bare = Add<EnemyArmBehaviour>(Spawn("Bare", "NONE", cArmAt));
    bare->targetName = "Player";
    Spawn("Ship", "Player", ZVector3(-6.0f, 0.0f, -24.0f));
    Play();
    PressCtrl("1");
    RunFrames(64);
    EXPECT_EQ(bare->state, ArmStarting);
    EXPECT_EQ(Output(), "EnemyArmBehaviour: no joints under \"Bare\": the arm stays still\n"
                        "EnemyArmBehaviour: no FlatController on the target tagged \"Player\": its screen points are "
                        "not converted\n");

    TearDown();
    SetUp();
    joints.clear();
    EnemyArmBehaviour* const clawless = BuildArm();
    Find("ArmClaw")->Destroy();
    BuildShip(ZVector3(-6.0f, 0.0f, -24.0f));
    Play();
    PressCtrl("1");
    RunUntil([clawless]() { return clawless->state == ArmRetract; }, 64 * 10);
    EXPECT_EQ(clawless->state, ArmRetract);
    EXPECT_EQ(LinesFrom(Output(), "EnemyArm"),
              "EnemyArmBehaviour: no claw under the tip joint \"ArmJoint0\": the claw is not turned\n");
}

// The joint's contacts, with the ship on either side of the pair.
class ArmJointTest : public ClawArmTest
{
protected:
    void BuildJointArm()
    {
        arm = BuildArm();
        joint = Add<EnemyArmJointBehaviour>(Find("ArmClaw"));
        mgr = Spawn("Mgr", "Mgr");
        Add<PlayerHitShield>(mgr);
        BuildShip(ZVector3(-6.0f, 0.0f, -24.0f));
        boss = Add<CommonShipSys>(Spawn("Boss", "Boss"));
        boss->invinTime = 0.0f;
        Play();
    }

    void Touch(GameObject* other, bool otherFirst)
    {
        Collision contact;
        contact.transformA = &TransformOf(otherFirst ? other : Find("ArmClaw"));
        contact.transformB = &TransformOf(otherFirst ? Find("ArmClaw") : other);
        joint->OnCollisionEnter(contact);
    }

    // Contact on every frame for count frames.
    void Rest(GameObject* other, bool otherFirst, int count)
    {
        for (int i = 0; i < count; ++i)
        {
            Touch(other, otherFirst);
            RunFrames(1);
        }
    }

    EnemyArmBehaviour*      arm = nullptr;
    EnemyArmJointBehaviour* joint = nullptr;
    GameObject*             mgr = nullptr;
    CommonShipSys*          boss = nullptr;
};

// Resting on the ship 60 steps: damage each step, one sound, one shield
// flash, the lunge ended ("ClawMoveEnd" too when the ship is second); 5 s
// on a contact sounds again.
TEST_F(ArmJointTest, TheShipRestingOnAJointIsHurtEveryStepAndHearsItOnce)
{
    for (const bool shipFirst : { true, false })
    {
        SCOPED_TRACE(shipFirst ? "ship first" : "ship second");
        TearDown();
        SetUp();
        joints.clear();
        BuildJointArm();
        health->maxHullHealth = 10000.0f;
        health->currHullHealth = 10000.0f;
        PressCtrl("1");
        RunUntil([this]() { return arm->state == ArmLunge; }, 64);
        ASSERT_EQ(arm->state, ArmLunge);
        const size_t ends = SoundCalls("ClawMoveEnd").size();
        Touch(ship, shipFirst);
        EXPECT_EQ(arm->state, ArmLungeHold);
        EXPECT_EQ(SoundCalls("ClawMoveEnd").size(), ends + (shipFirst ? 0u : 1u));
        RunFrames(1);
        Rest(ship, shipFirst, 59);
        EXPECT_FLOAT_EQ(health->currHullHealth, 10000.0f - 60.0f * 20.0f);
        EXPECT_EQ(SoundCalls("AI_LaserHit_1").size(), 1u);
        EXPECT_EQ(Count(Output(), cShieldLine), 1u) << Output();
        RunFrames(64 * 5);
        Touch(ship, shipFirst);
        EXPECT_EQ(SoundCalls("AI_LaserHit_1").size(), 2u);
    }
}

// Outside a lunge a contact hurts but leaves the arm's state alone.
TEST_F(ArmJointTest, AContactOutsideALungeLeavesTheArmAlone)
{
    BuildJointArm();
    const float full = health->currHullHealth;
    Touch(ship, false);
    EXPECT_EQ(arm->state, ArmIdle);
    EXPECT_FLOAT_EQ(health->currHullHealth, full - 20.0f);
    EXPECT_TRUE(SoundCalls("ClawMoveEnd").empty());
}

// A shot ("bob") on either side costs the boss 2 per step, the arm idle.
TEST_F(ArmJointTest, AShotOnAJointCostsTheBossTwoAStep)
{
    BuildJointArm();
    GameObject* const shot = Spawn("Shot", "bob");
    const float full = boss->currHullHealth;
    Rest(shot, true, 3);
    Rest(shot, false, 3);
    EXPECT_FLOAT_EQ(boss->currHullHealth, full - 12.0f);
    EXPECT_EQ(arm->state, ArmIdle);
}

// A joint with no arm above and a boss without health: the contact's other
// steps still run, each lack said once.
TEST_F(ArmJointTest, ALooseJointAndABossWithoutHealthAreSaidOnce)
{
    GameObject* const loose = Spawn("Loose");
    EnemyArmJointBehaviour* const lone = Add<EnemyArmJointBehaviour>(loose);
    BuildShip(ZVector3(0.0f, 0.0f, -10.0f));
    Spawn("Boss", "Boss");
    GameObject* const shot = Spawn("Shot", "bob");
    Play();
    const float full = health->currHullHealth;
    for (int i = 0; i < 3; ++i)
    {
        Collision contact;
        contact.transformA = &TransformOf(ship);
        contact.transformB = &TransformOf(shot);
        lone->OnCollisionEnter(contact);
        RunFrames(64 * 6);
    }
    EXPECT_FLOAT_EQ(health->currHullHealth, full - 60.0f);
    EXPECT_EQ(LinesFrom(Output(), "EnemyArm"),
              "EnemyArmJointBehaviour: no CommonShipSys on the object tagged \"Boss\": shots on the arm "
              "cost the boss nothing\n"
              "EnemyArmJointBehaviour: no EnemyArmBehaviour two levels above \"Loose\": no lunge is ended\n");
}

} // namespace
