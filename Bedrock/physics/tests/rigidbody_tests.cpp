/*
 * Checks how a body moves in one step, first on bare Rigidbody and Transform objects and then in a
 * world built by the fixture. The bare tests call Integrate directly, its last argument telling
 * whether the body is in contact, and compare the end state with fixed numbers. The fixture tests
 * run physics.Update, which finds bodies and contacts itself. The numbers depend on the order
 * within a step: acceleration changes first, velocity takes the new acceleration, and position
 * takes the new velocity.
 */
#include "physics/tests/PhysicsFixture.h"

#include "runtime/GameObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using MathLib::ZVector3;

// Each row: a body set up, stepped a number of times by dt; where it ends.
TEST(RigidbodyIntegration, EulerStepsOfForcesGravityDampingAndFreezing)
{
    // prepare runs once, before the first step, so a row with several steps also shows which
    // inputs persist and which are used up. The last four fields are the state after the final
    // step.
    struct Row
    {
        const char*                                 label;
        std::function<void(Rigidbody&, Transform&)> prepare;
        int                                         steps;
        float                                       dt;
        ZVector3                                    position;
        ZVector3                                    velocity;
        ZVector3                                    acceleration;
        ZVector3                                    rotation;
    };
    // In the gravity row each step adds -1.5 to acceleration.y. Step one gives velocity -0.75 and
    // position -0.375; step two gives acceleration -3, velocity -0.75 - 1.5 = -2.25 and position
    // -0.375 - 1.125 = -1.5.
    const std::vector<Row> rows = {
        { "gravity accumulates in the acceleration",
          [](Rigidbody& body, Transform&) { body.useGravity = true; }, 2, 0.5f, ZVector3(0.0f, -1.5f, 0.0f),
          ZVector3(0.0f, -2.25f, 0.0f), ZVector3(0.0f, -3.0f, 0.0f), ZVector3() },
        { "full linear damping removes gravity again",
          [](Rigidbody& body, Transform&)
          {
              body.useGravity = true;
              // At 100 the damping leaves no trace of gravity, not even in the acceleration, which
              // would otherwise grow from step to step.
              body.linearDamping = 100.0f;
          },
          3, 0.5f, ZVector3(), ZVector3(), ZVector3(), ZVector3() },
        { "full slow-down stops all but the acceleration's share",
          [](Rigidbody& body, Transform&)
          {
              // The old velocity of 10 is wiped out before the acceleration is added, so 2 * 1.0
              // is what remains. The reverse order would end at 0.
              body.slowDown = 100.0f;
              body.velocity = ZVector3(10.0f, 0.0f, 0.0f);
              body.acceleration = ZVector3(2.0f, 0.0f, 0.0f);
          },
          1, 1.0f, ZVector3(2.0f, 0.0f, 0.0f), ZVector3(2.0f, 0.0f, 0.0f), ZVector3(2.0f, 0.0f, 0.0f), ZVector3() },
        { "force over mass, once",
          [](Rigidbody& body, Transform&)
          {
              // 4 / 2 gives an acceleration of 2 that stays, while the force itself is spent in
              // the first step. Velocity runs 2, 4 and position 2, 6; a force applied again in
              // step two would leave the acceleration at 4.
              body.mass = 2.0f;
              body.AddForce(ZVector3(4.0f, 0.0f, 0.0f));
          },
          2, 1.0f, ZVector3(6.0f, 0.0f, 0.0f), ZVector3(4.0f, 0.0f, 0.0f), ZVector3(2.0f, 0.0f, 0.0f), ZVector3() },
        { "zero mass takes the force whole",
          [](Rigidbody& body, Transform&)
          {
              // There is no division by a zero mass: the force of 3 becomes the acceleration
              // unchanged.
              body.mass = 0.0f;
              body.AddForce(ZVector3(0.0f, 0.0f, 3.0f));
          },
          1, 1.0f, ZVector3(0.0f, 0.0f, 3.0f), ZVector3(0.0f, 0.0f, 3.0f), ZVector3(0.0f, 0.0f, 3.0f), ZVector3() },
        { "a frozen y moves by acceleration times dt squared",
          [](Rigidbody& body, Transform&)
          {
              // Freezing clears the velocity of that axis before the acceleration is added: y
              // restarts at 0, gains 4 * 0.5 = 2 and moves 2 * 0.5 = 1. The free x axis moves 1 *
              // 0.5 as usual.
              body.freezePos = ZVector3(0.0f, 1.0f, 0.0f);
              body.velocity = ZVector3(1.0f, 1.0f, 0.0f);
              body.acceleration = ZVector3(0.0f, 4.0f, 0.0f);
          },
          1, 0.5f, ZVector3(0.5f, 1.0f, 0.0f), ZVector3(1.0f, 2.0f, 0.0f), ZVector3(0.0f, 4.0f, 0.0f), ZVector3() },
        { "a frozen x holds every axis",
          [](Rigidbody& body, Transform&)
          {
              // Only x loses its velocity, yet the position stays put on all three axes, so y and
              // z keep speeds that move nothing.
              body.freezePos = ZVector3(1.0f, 0.0f, 0.0f);
              body.velocity = ZVector3(3.0f, 4.0f, 5.0f);
          },
          2, 1.0f, ZVector3(), ZVector3(0.0f, 4.0f, 5.0f), ZVector3(), ZVector3() },
        { "the speed cap keeps the direction",
          [](Rigidbody& body, Transform&)
          {
              // The speed is sqrt(144 + 256) = 20, twice the cap, so both components are halved.
              // The position already uses the capped velocity.
              body.clampSpeed = true;
              body.maxSpeed = 10.0f;
              body.velocity = ZVector3(0.0f, 12.0f, 16.0f);
          },
          1, 1.0f, ZVector3(0.0f, 6.0f, 8.0f), ZVector3(0.0f, 6.0f, 8.0f), ZVector3(), ZVector3() },
        { "350 plus 20 wraps to 10",
          [](Rigidbody& body, Transform& transform)
          {
              // Angles wrap at both ends: 350 + 20 = 370 becomes 10, and 0 - 10 becomes 350. The
              // next row sets the limits: 360 itself is kept, and one turn at most is taken off or
              // added, so 800 ends at 440 and -400 at -40.
              transform.m_rotationAxis = ZVector3(350.0f, 0.0f, 0.0f);
              body.angularVelocity = ZVector3(20.0f, -10.0f, 0.0f);
          },
          1, 1.0f, ZVector3(), ZVector3(), ZVector3(), ZVector3(10.0f, 350.0f, 0.0f) },
        { "exactly 360 stays, one turn only",
          [](Rigidbody& body, Transform&) { body.angularVelocity = ZVector3(360.0f, 800.0f, -400.0f); }, 1, 1.0f,
          ZVector3(), ZVector3(), ZVector3(), ZVector3(360.0f, 440.0f, -40.0f) },
        { "a frozen rotation axis holds",
          [](Rigidbody& body, Transform& transform)
          {
              transform.m_rotationAxis = ZVector3(0.0f, 30.0f, 0.0f);
              // Unlike a frozen x position, a frozen rotation axis holds only itself: x still
              // turns by 10 while y stays at 30.
              body.freezeRot = ZVector3(0.0f, 1.0f, 0.0f);
              body.angularVelocity = ZVector3(10.0f, 10.0f, 0.0f);
          },
          1, 1.0f, ZVector3(), ZVector3(), ZVector3(), ZVector3(10.0f, 30.0f, 0.0f) },
        { "torque over mass turns",
          [](Rigidbody& body, Transform&) { body.torque = ZVector3(0.0f, 0.0f, 30.0f); }, 1, 1.0f, ZVector3(),
          ZVector3(), ZVector3(), ZVector3(0.0f, 0.0f, 30.0f) },
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.label);
        Rigidbody body;
        Transform transform;
        // Starting from the origin makes the expected position equal to the distance moved.
        transform.m_position = ZVector3();
        row.prepare(body, transform);
        for (int step = 0; step < row.steps; ++step)
        {
            body.Integrate(transform, row.dt, false);
        }
        ExpectNear(transform.m_position, row.position);
        ExpectNear(body.velocity, row.velocity);
        ExpectNear(body.acceleration, row.acceleration);
        ExpectNear(transform.m_rotationAxis, row.rotation);
        // Integrate clears force and torque in every row, so a lasting push has to be applied
        // again before each step.
        EXPECT_EQ(body.force, ZVector3());
        EXPECT_EQ(body.torque, ZVector3());
    }
}

TEST(RigidbodyIntegration, ContactsArmTheCooldownOfInelasticBodiesOnly)
{
    Transform transform;
    Rigidbody inelastic;
    inelastic.haveElasticCollision = false;
    // A step uses up the contact flag of an inelastic body and leaves a cooldown of 0.02. The next
    // step of 0.03 counts it down past zero.
    inelastic.collided = true;
    inelastic.Integrate(transform, 0.01f, false);
    EXPECT_FALSE(inelastic.collided);
    EXPECT_FLOAT_EQ(inelastic.contactCooldown, 0.02f);
    inelastic.Integrate(transform, 0.03f, false);
    EXPECT_LT(inelastic.contactCooldown, 0.0f);

    Rigidbody elastic;
    // An elastic body keeps its flag and the cooldown stays at -1, the value that means none is
    // running.
    elastic.collided = true;
    elastic.Integrate(transform, 0.01f, false);
    EXPECT_TRUE(elastic.collided);
    EXPECT_FLOAT_EQ(elastic.contactCooldown, -1.0f);

    Rigidbody frozen;
    frozen.haveElasticCollision = false;
    // One frozen position axis is enough to skip the contact handling, so the flag survives
    // although the body is inelastic.
    frozen.freezePos = ZVector3(0.0f, 0.0f, 1.0f);
    frozen.collided = true;
    frozen.Integrate(transform, 0.01f, false);
    EXPECT_TRUE(frozen.collided);

    // In contact the cap does not hold.
    Rigidbody capped;
    capped.clampSpeed = true;
    capped.maxSpeed = 1.0f;
    capped.velocity = ZVector3(5.0f, 0.0f, 0.0f);
    capped.Integrate(transform, 0.1f, true);
    EXPECT_EQ(capped.velocity, ZVector3(5.0f, 0.0f, 0.0f));
}

// Gives these tests a suite name of their own; TEST_F needs a class of that name, and everything
// else comes from PhysicsTest.
class RigidbodyTest : public PhysicsTest
{
};

TEST_F(RigidbodyTest, ForcesAtPointsClonesAndTheStepOverTheStore)
{
    GameObject* const ship = MakeObject("Ship", ZVector3(1.0f, 2.0f, 3.0f));
    Rigidbody& body = *BodyOf(ship);
    // Torque is the lever arm crossed with the force. Here the point is the body's own position,
    // so the arm is zero. The second call has the arm (1, 0, 0), and crossed with (0, 5, 0) that
    // gives (0, 0, 5). Both calls add to the force in full.
    body.AddForceAtPoint(ZVector3(0.0f, 5.0f, 0.0f), ZVector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(body.torque, ZVector3());
    body.AddForceAtPoint(ZVector3(0.0f, 5.0f, 0.0f), ZVector3(2.0f, 2.0f, 3.0f));
    EXPECT_EQ(body.torque, ZVector3(0.0f, 0.0f, 5.0f));
    EXPECT_EQ(body.force, ZVector3(0.0f, 10.0f, 0.0f));

    body.velocity = ZVector3(1.0f, 0.0f, 0.0f);
    body.acceleration = ZVector3(0.0f, 1.0f, 0.0f);
    body.contactCooldown = 0.5f;
    body.collided = true;
    // Running state has to survive cloning along with the settings. Clone returns a new object
    // that belongs to no GameObject here, so the test deletes it.
    Rigidbody* const copy = dynamic_cast<Rigidbody*>(body.Clone());
    EXPECT_EQ(copy->velocity, body.velocity);
    EXPECT_EQ(copy->acceleration, body.acceleration);
    EXPECT_EQ(copy->contactCooldown, 0.5f);
    EXPECT_TRUE(copy->collided);
    delete copy;

    // The step moves every live body with a Transform; one without is left.
    body.force = ZVector3();
    // With force, torque and acceleration cleared, only the velocity is left to move the ship: 1 +
    // 1 * 0.5 = 1.5.
    body.torque = ZVector3();
    body.acceleration = ZVector3();
    GameObject* const ghost = MakeObject("Ghost", ZVector3());
    BodyOf(ghost)->velocity = ZVector3(1.0f, 0.0f, 0.0f);
    factory.RemoveComponent(ghost, "Transform", false);
    physics.Update(0.5f);
    EXPECT_EQ(TransformOf(ship)->m_position, ZVector3(1.5f, 2.0f, 3.0f));
    EXPECT_EQ(BodyOf(ghost)->velocity, ZVector3(1.0f, 0.0f, 0.0f));
}

// A body touching a solid collider keeps its speed; a trigger's does not
// count as contact.
TEST_F(RigidbodyTest, TheSpeedCapWaitsWhileTheBodyTouchesASolidCollider)
{
    for (const bool trigger : { false, true })
    {
        SCOPED_TRACE(trigger ? "trigger" : "solid");
        GameObject* const ship = MakeObject("Ship", ZVector3());
        AddSphere(ship, 1.0f);
        Rigidbody& body = *BodyOf(ship);
        body.clampSpeed = true;
        body.maxSpeed = 1.0f;
        body.velocity = ZVector3(0.0f, 0.0f, 4.0f);
        GameObject* const wall = MakeObject("Wall", ZVector3(1.2f, 0.0f, 0.0f));
        AddBox(wall)->isTrigger = trigger;
        physics.Update(cStep);
        // A trigger overlap is still reported as a collision, so the difference below comes from
        // how the step treats the contact and not from a missed overlap.
        ASSERT_EQ(physics.GetCollisions().size(), 1u);
        EXPECT_EQ(body.velocity.z, trigger ? 1.0f : 4.0f);
        EXPECT_EQ(body.collided, !trigger);
        // Both objects have to be gone before the second pass puts a new pair in the same places,
        // or the old ones would overlap it and the count of one collision would fail.
        ship->Destroy();
        wall->Destroy();
        factory.FlushPendingChanges();
    }
}
