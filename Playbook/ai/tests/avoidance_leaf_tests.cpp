/*
 * Checks how L_ObsAvoidance turns the obstacles touching the ship's probe into a push, and how it
 * resizes and finds that probe. Physics has to run a frame before a tick, because the leaf works
 * from the contacts found there. The result is read from the blackboard key "obsAvoidanceVec",
 * while "maxSpeed" and the ship's velocity control the probe's length.
 */
#include "ai/tests/AiSceneTest.h"

#include "ai/ObstacleAvoidance.h"
#include "physics/Rigidbody.h"
#include "physics/SphereCollider.h"
#include "runtime/Transform.h"

#include <string>
#include <vector>

using MathLib::ZVector3;

namespace
{

// The ship heads down -Z; its probe "ObsCol", a sphere of radius 3, sits 3
// ahead of it. Obstacles are spheres of radius 1 that physics finds
// touching the probe.
class AvoidanceLeafTest : public LeafTest
{
protected:
    void SetUp() override
    {
        LeafTest::SetUp();
        probe = Spawn("ObsCol");
        ASSERT_TRUE(probe->SetParent(ship->id));
        // The probe is a child of a ship at the origin, so its local position is also its world
        // position.
        Place(probe, ZVector3(0.0f, 0.0f, -3.0f));
        Collide(probe, 3.0f);
        BeginPlay();
    }

    void Collide(GameObject* object, const float radius)
    {
        Add<Rigidbody>(object);
        SphereCollider* const sphere = Add<SphereCollider>(object);
        // The radius is set before Init, so the collider is initialised with its final size.
        sphere->m_sphere.mRadius = radius;
        sphere->Init();
    }

    GameObject* Obstacle(const std::string& tag, const ZVector3& position)
    {
        GameObject* const rock = Spawn("Rock", tag);
        Place(rock, position);
        Collide(rock, 1.0f);
        return rock;
    }

    GameObject* probe = nullptr;
};

// One row of the table: the tag applies to all its rocks, and push is the vector expected at a
// strength of 2.
struct ObstacleCase
{
    const char*           name;
    std::vector<ZVector3> rocks;
    std::string           tag;
    ZVector3              push;
};

// Only the part of an obstacle's offset that lies across the heading counts. A rock at (0, 1, -5)
// leaves (0, 1, 0), and the push is the opposite direction at length 2: (0, -2, 0). At (0, 0, -4)
// nothing is left and the push is zero. Spheres of radius 3 and 1 touch up to a distance of 4, so
// the rock at (20, 0, 0) is out of reach.
const ObstacleCase cObstacleCases[] = {
    { "on the right: pushed left", { ZVector3(2.0f, 0.0f, -3.0f) }, "Terrain", ZVector3(-2.0f, 0.0f, 0.0f) },
    { "on the left: pushed right", { ZVector3(-2.0f, 0.0f, -3.0f) }, "Enemy", ZVector3(2.0f, 0.0f, 0.0f) },
    { "above, ahead: pushed down", { ZVector3(0.0f, 1.0f, -5.0f) }, "Player", ZVector3(0.0f, -2.0f, 0.0f) },
    { "dead ahead: no way to turn", { ZVector3(0.0f, 0.0f, -4.0f) }, "Terrain", ZVector3() },
    { "nothing touched", { ZVector3(20.0f, 0.0f, 0.0f) }, "Terrain", ZVector3() },
    { "not an obstacle", { ZVector3(2.0f, 0.0f, -3.0f) }, "Pickup", ZVector3() },
    { "the nearer wins", { ZVector3(-2.5f, 0.0f, -3.0f), ZVector3(1.5f, 0.0f, -3.0f) }, "Terrain",
      ZVector3(-2.0f, 0.0f, 0.0f) },
};

TEST_F(AvoidanceLeafTest, ThePushGoesAcrossTheHeadingAwayFromTheNearestObstacleTheProbeTouched)
{
    for (const ObstacleCase& c : cObstacleCases)
    {
        SCOPED_TRACE(c.name);
        std::vector<GameObject*> rocks;
        for (const ZVector3& position : c.rocks)
        {
            rocks.push_back(Obstacle(c.tag, position));
        }
        // One frame lets physics find the contacts that the leaf is about to use.
        RunFrames(1);
        L_ObsAvoidance& avoidance = Make<L_ObsAvoidance>();
        avoidance.avoidanceStrength = 2.0f;
        // A stale value is put in first, so the rows expecting zero prove that the leaf writes
        // zero rather than leaving the key alone.
        tree.blackboard.Write("obsAvoidanceVec", ZVector3(9.0f, 9.0f, 9.0f));
        EXPECT_EQ(avoidance.Tick(), BTBaseNode::SUCCESS);
        ExpectNear(*tree.blackboard.Read<ZVector3>("obsAvoidanceVec"), c.push);
        for (GameObject* const rock : rocks)
        {
            rock->Destroy();
        }
        // Another frame clears the destroyed rocks away before the next row places its own.
        RunFrames(1);
    }
    EXPECT_EQ(Output(), "");
}

// At full speed the probe is maxProbeLength deep, its rear end where it was.
TEST_F(AvoidanceLeafTest, TheProbeStretchesForwardWithTheShipsSpeed)
{
    L_ObsAvoidance& avoidance = Make<L_ObsAvoidance>();
    tree.blackboard.Write("maxSpeed", 20.0f);
    BodyOf(ship).velocity = ZVector3(0.0f, 0.0f, -20.0f);
    avoidance.Tick();
    // The depth grows from 1 to 3 with the share of the top speed, and the centre moves forward by
    // half the growth. At full speed that is -3 - 1 = -4, which keeps the rear end at -4 + 1.5 =
    // -2.5.
    EXPECT_EQ(TransformOf(probe).m_scale.z, 3.0f);
    EXPECT_EQ(TransformOf(probe).m_position.z, -4.0f);

    BodyOf(ship).velocity = ZVector3(0.0f, 0.0f, -10.0f);
    avoidance.Tick();
    // Half speed gives a depth of 2 and a centre of -3.5, with the rear end again at -2.5.
    EXPECT_EQ(TransformOf(probe).m_scale.z, 2.0f);
    EXPECT_EQ(TransformOf(probe).m_position.z, -3.5f);

    // Without a speed limit the probe is at its shortest.
    tree.blackboard.Write("maxSpeed", 0.0f);
    avoidance.Tick();
    EXPECT_EQ(TransformOf(probe).m_scale.z, 1.0f);
    EXPECT_EQ(TransformOf(probe).m_position.z, -3.0f);
}

// A probe replaced, renamed or taken off the ship is looked for again.
TEST_F(AvoidanceLeafTest, TheProbeIsFoundAgainWhenItChanges)
{
    L_ObsAvoidance& avoidance = Make<L_ObsAvoidance>();
    tree.blackboard.Write("maxSpeed", 20.0f);
    BodyOf(ship).velocity = ZVector3(0.0f, 0.0f, -20.0f);
    avoidance.Tick();
    EXPECT_EQ(TransformOf(probe).m_scale.z, 3.0f);

    // The old probe is still a child of the ship, so only its name rules it out.
    probe->name = "Spare";
    GameObject* const second = Spawn("ObsCol");
    ASSERT_TRUE(second->SetParent(ship->id));
    avoidance.Tick();
    EXPECT_EQ(TransformOf(second).m_scale.z, 3.0f);

    second->RemoveParent();
    avoidance.Tick();
    // The whole output is compared, so the two earlier ticks must have printed nothing. Without a
    // probe the push is written as zero.
    EXPECT_EQ(Output(), "L_ObsAvoidance \"\": no child \"ObsCol\" carrying the probe\n");
    EXPECT_EQ(*tree.blackboard.Read<ZVector3>("obsAvoidanceVec"), ZVector3());
}

} // namespace
