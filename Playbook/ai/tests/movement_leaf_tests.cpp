/*
 * Ticks the movement leaves one at a time on a ship and reads back the target and arrival settings
 * they write to the blackboard. Each test takes a leaf from Fresh, then sets its fields and keys,
 * then ticks it; keys written before Fresh would be lost. Fixed scenes are compared with points
 * worked out by hand, random ones with the distances and angles the draw may give.
 */
#include "ai/tests/AiSceneTest.h"

#include "ai/MovementLeaves.h"
#include "physics/Rigidbody.h"
#include "runtime/Transform.h"

#include <functional>
#include <string>
#include <vector>

using MathLib::ZVector3;

namespace
{

class MovementLeafTest : public LeafTest
{
protected:
    // The blackboard is emptied first and the leaf made second, so keys put there by the making
    // survive and those of an earlier leaf do not.
    template<typename Leaf>
    Leaf& Fresh()
    {
        tree.blackboard = Blackboard();
        return Make<Leaf>();
    }

    // Read gives a pointer and these follow it at once: the key must exist with exactly that type.
    ZVector3 MoveTarget() const { return *tree.blackboard.Read<ZVector3>("moveTarget"); }
    bool     WithArrival() const { return *tree.blackboard.Read<bool>("withArrival"); }
    float    ArrivalRad() const { return *tree.blackboard.Read<float>("arrivalRad"); }
};

// Each mover announces how to arrive; stopped by its parent it leaves the
// steering at full speed.
TEST_F(MovementLeafTest, AMoverAbortedLeavesNoArrival)
{
    SpawnPlayer(ZVector3(0.0f, 0.0f, -40.0f));
    // A generic lambda, as the leaves have differing types. The values true and 7 differ from the
    // false and 20 that a chase announces by default, so what is read back must come from these
    // fields.
    const auto check = [this](auto& mover) {
        mover.withArrival = true;
        mover.arrivalRad = 7.0f;
        EXPECT_EQ(mover.Tick(), BTBaseNode::RUNNING);
        EXPECT_TRUE(WithArrival());
        EXPECT_EQ(ArrivalRad(), 7.0f);
        EXPECT_TRUE(mover.Abort());
        EXPECT_EQ(mover.status, BTBaseNode::FAILURE);
        EXPECT_FALSE(WithArrival());
        EXPECT_EQ(ArrivalRad(), 0.0f);
    };
    {
        SCOPED_TRACE("L_Chase");
        check(Fresh<L_Chase>());
    }
    {
        SCOPED_TRACE("L_Flee");
        check(Fresh<L_Flee>());
    }
    {
        SCOPED_TRACE("L_Patrol");
        L_Patrol& patrol = Fresh<L_Patrol>();
        patrol.patrolPoints = { ZVector3(0.0f, 50.0f, 0.0f) };
        check(patrol);
    }
    {
        SCOPED_TRACE("L_MoveToObjFront");
        check(Fresh<L_MoveToObjFront>());
    }
    EXPECT_EQ(Output(), "");
}

struct ChaseCase
{
    const char* name;
    bool        predictTarget;
    bool        targetHasBody;
    // Goes into the "maxSpeed" key. The lead time is the distance divided by it: 40 / 20 = 2 s,
    // times 10, gives x = 20. At 0 there is no lead.
    float       maxSpeed;
    ZVector3    moveTarget;
};

// The target 40 ahead, moving at (10, 0, 0): at speed 20 the ship needs 2 s.
const ChaseCase cChaseCases[] = {
    { "straight at it", false, true, 20.0f, ZVector3(0.0f, 0.0f, -40.0f) },
    { "leading it", true, true, 20.0f, ZVector3(20.0f, 0.0f, -40.0f) },
    { "no lead without a speed", true, true, 0.0f, ZVector3(0.0f, 0.0f, -40.0f) },
    { "no lead without the target's body", true, false, 20.0f, ZVector3(0.0f, 0.0f, -40.0f) },
};

TEST_F(MovementLeafTest, ChaseGoesForTheTargetOrWhereItWillBe)
{
    for (const ChaseCase& c : cChaseCases)
    {
        SCOPED_TRACE(c.name);
        // SpawnPlayer makes a target with a Rigidbody; the plain object has the tag alone, hence
        // no velocity to lead by.
        GameObject* const target = c.targetHasBody ? SpawnPlayer(ZVector3(0.0f, 0.0f, -40.0f))
                                                   : Spawn("Drifter", "Player", ZVector3(0.0f, 0.0f, -40.0f));
        Place(target, ZVector3(0.0f, 0.0f, -40.0f));
        if (c.targetHasBody)
        {
            BodyOf(target).velocity = ZVector3(10.0f, 0.0f, 0.0f);
        }
        L_Chase& chase = Fresh<L_Chase>();
        chase.predictTarget = c.predictTarget;
        tree.blackboard.Write("maxSpeed", c.maxSpeed);
        EXPECT_EQ(chase.Tick(), BTBaseNode::RUNNING);
        ExpectNear(MoveTarget(), c.moveTarget);
        EXPECT_FALSE(WithArrival());
        EXPECT_EQ(ArrivalRad(), 20.0f);
        // Destruction takes effect within the frame that follows. Without it the next row would
        // have two objects tagged "Player".
        target->Destroy();
        RunFrames(1);
    }
}

TEST_F(MovementLeafTest, FleeGoesFleeDistanceAwayFromTheTargetOrFromWhereItWillBe)
{
    GameObject* const player = SpawnPlayer(ZVector3(0.0f, 0.0f, -40.0f));
    BodyOf(player).velocity = ZVector3(10.0f, 0.0f, 0.0f);
    L_Flee& flee = Fresh<L_Flee>();
    EXPECT_EQ(flee.Tick(), BTBaseNode::RUNNING);
    // The ship is at the origin, so away from the player is +Z, 100 units out.
    ExpectNear(MoveTarget(), ZVector3(0.0f, 0.0f, 100.0f));
    EXPECT_TRUE(WithArrival());

    // In 40 / 20 = 2 s the player is at (20, 0, -40), whatever the ship's speed.
    flee.predictTarget = true;
    // Taken from this key the lead would be 40 / 75 = 0.53 s and put the player at x = 5.3, not
    // 20.
    tree.blackboard.Write("maxSpeed", 75.0f);
    flee.Tick();
    const ZVector3 predicted(20.0f, 0.0f, -40.0f);
    // The predicted point is 44.7 from the ship; 100 units from it, through the ship, lies about
    // (-24.7, 0, 49.4).
    ExpectNear(MoveTarget(), predicted - predicted.Normalized() * 100.0f);
}

TEST_F(MovementLeafTest, PatrolVisitsItsPointsInOrderAndLoopsOnlyWhenTold)
{
    L_Patrol& patrol = Fresh<L_Patrol>();
    patrol.patrolPoints = { ZVector3(0.0f, 0.0f, 0.0f), ZVector3(5.0f, 0.0f, 0.0f) };
    EXPECT_EQ(patrol.Tick(), BTBaseNode::RUNNING) << "the ship is at the first point: on to the second";
    EXPECT_EQ(patrol.currentPoint, 1);
    EXPECT_EQ(MoveTarget(), ZVector3(5.0f, 0.0f, 0.0f));
    EXPECT_EQ(patrol.Tick(), BTBaseNode::RUNNING);
    // 0.3 off the last point counts as being there. Without loop that ends the patrol and sets it
    // back to its first point.
    Place(ship, ZVector3(5.0f, 0.0f, 0.3f));
    EXPECT_EQ(patrol.Tick(), BTBaseNode::SUCCESS);
    EXPECT_EQ(patrol.currentPoint, 0);

    L_Patrol& single = Fresh<L_Patrol>();
    single.patrolPoints = { ZVector3(5.0f, 0.0f, 0.0f) };
    EXPECT_EQ(single.Tick(), BTBaseNode::SUCCESS);
    EXPECT_EQ(single.currentPoint, 0);
    single.loop = true;
    tree.blackboard.Write("moveTarget", ZVector3());
    EXPECT_EQ(single.Tick(), BTBaseNode::RUNNING);
    EXPECT_EQ(single.currentPoint, 0);
    EXPECT_EQ(MoveTarget(), ZVector3(5.0f, 0.0f, 0.0f));

    // Nothing to visit: done at once, nothing written.
    L_Patrol& idle = Fresh<L_Patrol>();
    tree.blackboard.Write("moveTarget", ZVector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(idle.Tick(), BTBaseNode::SUCCESS);
    EXPECT_EQ(MoveTarget(), ZVector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(Output(), "");
}

// The player at (10, 0, 0) turned a quarter about y: each start adds a point
// 50 from it, 45 degrees off its Z axis; the oldest stays announced.
TEST_F(MovementLeafTest, MoveToObjFrontAddsAPointOnTheTargetsConeAtEachStart)
{
    GameObject* const player = SpawnPlayer(ZVector3());
    Place(player, ZVector3(10.0f, 0.0f, 0.0f), ZVector3(0.0f, 90.0f, 0.0f));
    // The target's Z axis in the world, turned with it; each added point must lie 45 degrees from
    // this.
    const ZVector3 axis = TransformOf(player).m_modelMatrix.Basis3Z().Normalized();
    L_MoveToObjFront& front = Fresh<L_MoveToObjFront>();
    for (int start = 1; start <= 3; ++start)
    {
        SCOPED_TRACE(start);
        front.Tick();
        // Ends the run, so that the next Tick counts as a new start and adds another point.
        front.Abort();
        ASSERT_EQ(front.patrolPoints.size(), static_cast<std::size_t>(start));
        const ZVector3 offset = front.patrolPoints.back() - ZVector3(10.0f, 0.0f, 0.0f);
        EXPECT_NEAR(offset.Length(), 50.0f, 1e-3f);
        EXPECT_NEAR(Degrees(offset, axis), 45.0f, 1e-2f);
        EXPECT_EQ(front.frontPoint, front.patrolPoints.back());
    }
    front.Tick();
    EXPECT_EQ(front.currentPoint, 0);
    EXPECT_EQ(MoveTarget(), front.patrolPoints.front());
    EXPECT_NE(front.patrolPoints[0], front.patrolPoints[1]) << "a new random turn about the axis each start";
}

// The flee point lies chosenDistance off, chosenAngle degrees off the
// ship's heading, both drawn within their jitter at each start.
TEST_F(MovementLeafTest, DisengageDrawsAFleePointOffTheHeadingAndSucceedsThere)
{
    Place(ship, ZVector3(1.0f, 2.0f, 3.0f), ZVector3(0.0f, 30.0f, 0.0f));
    // Ships head down -Z while m_forward points along +Z, hence the sign.
    const ZVector3 heading = -TransformOf(ship).m_forward;
    L_Disengage& disengage = Fresh<L_Disengage>();
    // The draws are random, so one start would show little of the range: 70 give or take 20
    // degrees, 30 give or take 5 units.
    for (int start = 0; start < 20; ++start)
    {
        SCOPED_TRACE(start);
        EXPECT_EQ(disengage.Tick(), BTBaseNode::RUNNING);
        disengage.Abort();
        EXPECT_GE(disengage.chosenAngle, 50.0f);
        EXPECT_LE(disengage.chosenAngle, 90.0f);
        EXPECT_GE(disengage.chosenDistance, 25.0f);
        EXPECT_LE(disengage.chosenDistance, 35.0f);
        const ZVector3 away = disengage.fleePoint - ZVector3(1.0f, 2.0f, 3.0f);
        EXPECT_NEAR(away.Length(), disengage.chosenDistance, 1e-3f);
        EXPECT_NEAR(Degrees(away, heading), disengage.chosenAngle, 1e-2f);
        EXPECT_EQ(MoveTarget(), disengage.fleePoint);
    }
    // The key, not the field, gives the distance; a jitter below 0 draws 0.
    tree.blackboard.Write("disengageFleeDistance", 12.0f);
    disengage.fleeAngleJitter = -1;
    disengage.fleeDistanceJitter = -2;
    disengage.Tick();
    // From the middle of 70 the jitter of -1 leads to 71, and from the key's 12 the jitter of -2
    // leads to 14.
    EXPECT_EQ(disengage.chosenAngle, 71.0f);
    EXPECT_EQ(disengage.chosenDistance, 14.0f);
    disengage.Abort();

    Place(ship, disengage.fleePoint + ZVector3(0.0f, 0.9f, 0.0f), ZVector3(0.0f, 30.0f, 0.0f));
    // Aborted, the leaf would begin anew and draw another flee point; marked as running, it goes
    // on to the one the ship has just been put beside.
    disengage.status = BTBaseNode::RUNNING;
    EXPECT_EQ(disengage.Tick(), BTBaseNode::SUCCESS);
}

// The target is whichever object carries the tag now: the first one gone
// or retagged, the next one is chased.
TEST_F(MovementLeafTest, ChaseFollowsTheTagFromObjectToObject)
{
    GameObject* const first = SpawnPlayer(ZVector3(0.0f, 0.0f, -10.0f));
    GameObject* const second = SpawnPlayer(ZVector3(0.0f, 0.0f, -20.0f));
    L_Chase& chase = Fresh<L_Chase>();
    chase.Tick();
    EXPECT_EQ(MoveTarget(), ZVector3(0.0f, 0.0f, -10.0f));
    // Same leaf, no new start: the target is looked up by tag at each tick, not kept from the
    // first.
    first->tag = "Wreck";
    chase.Tick();
    EXPECT_EQ(MoveTarget(), ZVector3(0.0f, 0.0f, -20.0f));
    first->tag = "Player";
    second->Destroy();
    RunFrames(1);
    chase.Tick();
    EXPECT_EQ(MoveTarget(), ZVector3(0.0f, 0.0f, -10.0f));
    first->Destroy();
    RunFrames(1);
    tree.blackboard.Write("moveTarget", ZVector3(1.0f, 1.0f, 1.0f));
    chase.Tick();
    EXPECT_EQ(MoveTarget(), ZVector3(1.0f, 1.0f, 1.0f)) << "no target: nothing written";
    SpawnPlayer(ZVector3(0.0f, 0.0f, -30.0f));
    chase.Tick();
    EXPECT_EQ(MoveTarget(), ZVector3(0.0f, 0.0f, -30.0f));
}

} // namespace
