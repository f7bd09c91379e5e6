/*
 * Ticks the two steering leaves once per case and compares the ship's velocity and facing, its
 * speed limit and the engine's volume with values worked out by hand. The leaves meet on the
 * blackboard: the one driven by distance writes "maxSpeed" and "maxSteeringForce", which the other
 * reads along with "moveTarget". The steering cases share one ship, so each must set the body's
 * velocity and mass again before it ticks.
 */
#include "ai/tests/AiSceneTest.h"

#include "ai/SteeringLeaves.h"
#include "physics/Rigidbody.h"
#include "runtime/Transform.h"

#include <string>
#include <vector>

using MathLib::ZVector3;

namespace
{

class SteeringLeafTest : public LeafTest
{
protected:
    // A fresh leaf on an empty blackboard, its keys set as given.
    L_Steering& Steering(const ZVector3& target, const float maxSpeed, const float maxSteeringForce)
    {
        // Emptied before the leaf is made and its keys are set, so optional keys of an earlier
        // case do not linger.
        tree.blackboard = Blackboard();
        L_Steering& steering = Make<L_Steering>();
        tree.blackboard.Write("moveTarget", target);
        tree.blackboard.Write("maxSpeed", maxSpeed);
        tree.blackboard.Write("maxSteeringForce", maxSteeringForce);
        return steering;
    }
};

struct SteerCase
{
    const char* name;
    ZVector3    target;
    ZVector3    velocity;
    float       mass;
    // -1: no "withArrival" key.
    int         withArrival;
    // Both limits work on each component by itself, not on the length of the vector.
    float       maxSpeed;
    float       maxSteeringForce;
    // An "obsAvoidanceVec" key, when given.
    bool        avoids;
    // Written only when avoids is set, so a zero vector and an absent key are different cases.
    ZVector3    avoidance;
    NodeStatus  status;
    ZVector3    result;
};

// The ship at the origin, stopRadius 0.5, "arrivalRad" 20.
const SteerCase cSteerCases[] = {
    { "at stopRadius: done, untouched", ZVector3(0.5f, 0.0f, 0.0f), ZVector3(1.0f, 2.0f, 3.0f), 1.0f, -1, 20.0f,
      100.0f, false, ZVector3(), BTBaseNode::SUCCESS, ZVector3(1.0f, 2.0f, 3.0f) },
    { "just outside: steers", ZVector3(0.51f, 0.0f, 0.0f), ZVector3(), 1.0f, -1, 20.0f, 100.0f, false, ZVector3(),
      BTBaseNode::RUNNING, ZVector3(20.0f, 0.0f, 0.0f) },
    { "arriving halfway in: half speed", ZVector3(10.5f, 0.0f, 0.0f), ZVector3(), 1.0f, 1, 20.0f, 100.0f, false,
      ZVector3(), BTBaseNode::RUNNING, ZVector3(10.0f, 0.0f, 0.0f) },
    { "arriving near stopRadius: near standstill", ZVector3(0.7f, 0.0f, 0.0f), ZVector3(), 1.0f, 1, 20.0f, 100.0f,
      false, ZVector3(), BTBaseNode::RUNNING, ZVector3(0.2f, 0.0f, 0.0f) },
    { "arrival off: full speed", ZVector3(10.5f, 0.0f, 0.0f), ZVector3(), 1.0f, 0, 20.0f, 100.0f, false,
      ZVector3(), BTBaseNode::RUNNING, ZVector3(20.0f, 0.0f, 0.0f) },
    { "arrival absent: full speed", ZVector3(10.5f, 0.0f, 0.0f), ZVector3(), 1.0f, -1, 20.0f, 100.0f, false,
      ZVector3(), BTBaseNode::RUNNING, ZVector3(20.0f, 0.0f, 0.0f) },
    { "beyond the arrival radius: full speed", ZVector3(30.0f, 0.0f, 0.0f), ZVector3(), 1.0f, 1, 20.0f, 100.0f,
      false, ZVector3(), BTBaseNode::RUNNING, ZVector3(20.0f, 0.0f, 0.0f) },
    { "a steering vector, clamped and divided by the mass", ZVector3(0.0f, 1000.0f, 0.0f), ZVector3(0.0f, 20.0f, 0.0f),
      2.0f, -1, 20.0f, 0.8f, true, ZVector3(10.0f, 0.0f, 0.0f), BTBaseNode::RUNNING, ZVector3(0.4f, 20.0f, 0.0f) },
    { "a zero steering vector adds nothing", ZVector3(0.0f, 1000.0f, 0.0f), ZVector3(0.0f, 20.0f, 0.0f), 2.0f, -1,
      20.0f, 0.8f, true, ZVector3(), BTBaseNode::RUNNING, ZVector3(0.0f, 20.0f, 0.0f) },
    { "the force clamps each component", ZVector3(0.0f, 0.0f, -1000.0f), ZVector3(), 1.0f, -1, 20.0f, 0.8f, false,
      ZVector3(), BTBaseNode::RUNNING, ZVector3(0.0f, 0.0f, -0.8f) },
    { "the speed clamps each component", ZVector3(1000.0f, 1000.0f, 0.0f), ZVector3(30.0f, 30.0f, 0.0f), 1.0f, -1,
      20.0f, 0.8f, false, ZVector3(), BTBaseNode::RUNNING, ZVector3(20.0f, 20.0f, 0.0f) },
};

// The results follow from the wanted velocity, at maxSpeed towards the target: its difference from
// the present one is clamped to maxSteeringForce, divided by the mass and added, and the sum is
// clamped to maxSpeed. So from (30, 30, 0), where about 14.1 is wanted on each axis, -0.8 gives
// 29.2 and the last clamp 20. An avoidance of 10 becomes 0.8, then 0.8 / 2 = 0.4.
TEST_F(SteeringLeafTest, SteeringSeeksArrivesAndClampsPerComponent)
{
    for (const SteerCase& c : cSteerCases)
    {
        SCOPED_TRACE(c.name);
        L_Steering& steering = Steering(c.target, c.maxSpeed, c.maxSteeringForce);
        // Arriving, the wanted speed shrinks with what is left beyond stopRadius: at 10.5 it is 20
        // * (10.5 - 0.5) / 20 = 10, at 0.7 it is 0.2.
        if (c.withArrival >= 0)
        {
            tree.blackboard.Write("withArrival", c.withArrival == 1);
            tree.blackboard.Write("arrivalRad", 20.0f);
        }
        if (c.avoids)
        {
            tree.blackboard.Write("obsAvoidanceVec", c.avoidance);
        }
        Rigidbody& body = BodyOf(ship);
        body.velocity = c.velocity;
        body.mass = c.mass;
        EXPECT_EQ(steering.Tick(), c.status);
        ExpectNear(body.velocity, c.result);
    }
    EXPECT_EQ(Output(), "");
}

// It faces its motion, heading down its -Z axis; brought to a standstill it
// keeps the facing it had.
TEST_F(SteeringLeafTest, SteeringTurnsTheShipToItsMotionAndKeepsItsFacingAtAStandstill)
{
    L_Steering& steering = Steering(ZVector3(100.0f, 0.0f, 0.0f), 20.0f, 100.0f);
    steering.Tick();
    Place(ship, ZVector3());
    // Motion is along +X and the ship heads down its -Z axis, so m_forward, its +Z axis, points
    // back along -X.
    ExpectNear(TransformOf(ship).m_forward, ZVector3(-1.0f, 0.0f, 0.0f));

    Place(ship, ZVector3(), ZVector3(0.0f, 90.0f, 0.0f));
    const ZVector3 facing = TransformOf(ship).m_forward;
    BodyOf(ship).velocity = ZVector3();
    // A limit of 0 clamps the velocity to zero, which leaves no direction to face, while the
    // target 100 units off keeps the leaf running.
    L_Steering& halted = Steering(ZVector3(100.0f, 0.0f, 0.0f), 0.0f, 100.0f);
    EXPECT_EQ(halted.Tick(), BTBaseNode::RUNNING);
    EXPECT_EQ(BodyOf(ship).velocity, ZVector3());
    Place(ship, ZVector3(), ZVector3(0.0f, 90.0f, 0.0f));
    ExpectNear(TransformOf(ship).m_forward, facing);
    EXPECT_TRUE(TransformOf(ship).m_forward.Valid());
}

struct LimitCase
{
    const char* name;
    float       distance;
    bool        matchTargetSpeed;
    // Counts only when it exceeds farSpeed and matchTargetSpeed is set: then 90 takes the place of
    // 70 at the far end.
    float       targetSpeed;
    // Linear between the two distances and constant outside them: at 55 it is 10 + (55 - 40) / (70
    // - 40) * 60 = 40.
    float       maxSpeed;
    float       volume;
};

// farDistance 70, nearDistance 40, farSpeed 70, nearSpeed 10; the engine's
// volume 0.05 at the target, falling to 0 at farDistance and staying there.
const LimitCase cLimitCases[] = {
    { "beyond farDistance", 140.0f, true, 0.0f, 70.0f, 0.0f },
    { "at farDistance", 70.0f, true, 0.0f, 70.0f, 0.0f },
    { "halfway", 55.0f, true, 0.0f, 40.0f, 0.05f * (1.0f - 55.0f / 70.0f) },
    { "at nearDistance", 40.0f, true, 0.0f, 10.0f, 0.05f * (1.0f - 40.0f / 70.0f) },
    { "within nearDistance", 7.0f, true, 0.0f, 10.0f, 0.045f },
    { "a faster target raises the far speed", 70.0f, true, 90.0f, 90.0f, 0.0f },
    { "unless told not to match it", 70.0f, false, 90.0f, 70.0f, 0.0f },
};

TEST_F(SteeringLeafTest, DistanceBasedSteeringSetsTheSpeedLimitAndTheEngineVolumeFromTheTargetsDistance)
{
    GameObject* const player = SpawnPlayer(ZVector3());
    for (const LimitCase& c : cLimitCases)
    {
        SCOPED_TRACE(c.name);
        tree.blackboard = Blackboard();
        L_DistBasedSteering& steering = Make<L_DistBasedSteering>();
        steering.matchTargetSpeed = c.matchTargetSpeed;
        Place(player, ZVector3(0.0f, 0.0f, -c.distance));
        BodyOf(player).velocity = ZVector3(c.targetSpeed, 0.0f, 0.0f);
        steering.Tick();
        EXPECT_FLOAT_EQ(*tree.blackboard.Read<float>("maxSpeed"), c.maxSpeed);
        EXPECT_FLOAT_EQ(*tree.blackboard.Read<float>("maxSteeringForce"), c.maxSpeed / 50.0f);
        std::vector<SoundCall> volumes;
        // Calls of other kinds can bear the same sound name, and the loop does not clear those of
        // earlier cases, so the last Volume call is the one made by this tick.
        for (const SoundCall& call : SoundCalls("AI_MovementLoop_Long"))
        {
            if (call.kind == SoundCall::Volume)
            {
                volumes.push_back(call);
            }
        }
        ASSERT_FALSE(volumes.empty());
        EXPECT_NEAR(volumes.back().value, c.volume, 1e-6f);
    }
}

} // namespace
