/*
 * Runs physics steps in which a collision callback destroys an object, removes a component or
 * spawns a prefab, and checks that the collision records afterwards name just what is still alive.
 * The fixture builds a row of touching spheres whose listeners walk the whole record list when
 * called. Each case swaps one listener's action for one that also changes the scene, then compares
 * the records and the order of calls with a table. The check for live parts is repeated after
 * pending changes are flushed and after a further step. A second test takes colliders out between
 * steps.
 */
#include "physics/tests/PhysicsFixture.h"

#include "runtime/GameObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using MathLib::ZVector3;

namespace
{

using Names = std::vector<std::string>;

} // namespace

// A behaviour changes the scene inside OnCollisionEnter: the step goes on
// over what is left, with no record or call naming what is gone.
class DispatchTest : public PhysicsTest
{
protected:
    // Four spheres of radius 1 in a row, each touching the next, each with a
    // listener that reads every record of the step whenever it is called.
    void BuildRow()
    {
        for (const char* const objectName : { "A", "B", "C", "D" })
        {
            // The row's size before the push gives the place: x = 0, 1.5, 3 and 4.5. Neighbours
            // 1.5 apart overlap, as their radii add up to 2, while spheres 3 apart do not, so a
            // step finds A-B, B-C and C-D.
            GameObject* const object =
                MakeObject(objectName, ZVector3(1.5f * static_cast<float>(row.size()), 0.0f, 0.0f));
            AddSphere(object, 1.0f);
            CollisionListener& listener = AddListener(object, "Probe", objectName);
            listener.action = [this](const Collision&) { ReadEveryRecord(); };
            row.push_back(object);
        }
    }

    // Under the address sanitizer a freed collider, body or Transform in a
    // record stops the test here.
    void ReadEveryRecord()
    {
        for (const Collision& record : physics.GetCollisions())
        {
            // The sums go to a member so that the reads have a use and are not dropped.
            touched += record.colliderA->enabled ? 1.0f : 0.0f;
            touched += record.colliderB->owner->familyID;
            touched += record.bodyA->mass + record.bodyB->mass;
            touched += record.transformA->m_position.x + record.transformB->m_position.x;
        }
    }

    // Every record names listed colliders of live objects, with their
    // owners' current bodies and Transforms.
    void ExpectRecordsNameLiveParts()
    {
        for (const Collision& record : physics.GetCollisions())
        {
            for (Collider* const collider : { record.colliderA, record.colliderB })
            {
                EXPECT_NE(std::find(physics.colliderList.begin(), physics.colliderList.end(), collider),
                          physics.colliderList.end());
                EXPECT_EQ(factory.GetGameObjectByID(collider->owner->id), collider->owner);
            }
            // Looked up afresh from the owner, so a record still holding a part that was removed
            // fails here even if its collider is listed.
            EXPECT_EQ(record.bodyA, BodyOf(record.colliderA->owner));
            EXPECT_EQ(record.bodyB, BodyOf(record.colliderB->owner));
            EXPECT_EQ(record.transformA, TransformOf(record.colliderA->owner));
            EXPECT_EQ(record.transformB, TransformOf(record.colliderB->owner));
        }
    }

    // At x = 6 the shard lies 1.5 from D and 3 from C, so an instance adds one pair, D-Shard. It
    // has no listener, so its side of the pair leaves nothing in the log.
    GameObject* MakeShardTemplate()
    {
        GameObject* const prefab = new GameObject();
        prefab->name = "Shard";
        prefab->prefabName = "Shard";
        factory.GetPrefabMap()["Shard"] = prefab;
        dynamic_cast<Transform*>(factory.AddComponent(prefab, "Transform", true))->m_position =
            ZVector3(6.0f, 0.0f, 0.0f);
        factory.AddComponent(prefab, "Rigidbody", true);
        SphereCollider* const sphere = dynamic_cast<SphereCollider*>(factory.AddComponent(prefab, "SphereCollider", true));
        sphere->m_sphere = Sphere{ ZVector3(6.0f, 0.0f, 0.0f), 1.0f };
        return prefab;
    }

    // In the order A to D: the cases pick objects by index, and BuildRow places by size, so this
    // must be empty before a new row is built.
    std::vector<GameObject*> row;
    float                    touched = 0.0f;
};

TEST_F(DispatchTest, BehavioursMayChangeTheSceneInTheMiddleOfTheStep)
{
    struct Case
    {
        const char*                                    label;
        // Run inside the actor's callback, once per case.
        std::function<void()>                          act;
        // Records left when the step returns, before the flush.
        Names                                          during;
        // Listener names in the order of the calls, colliderA's side before colliderB's.
        Names                                          heard;
        // Records after the flush, with no step in between.
        Names                                          afterFlush;
        // Acts when it first hears of a pair whose record it leads.
        std::size_t                                    actor = 0;
    };
    const Names all = { "A-B:12", "B-C:12", "C-D:12" };
    const Names heardAll = { "A", "B", "B", "C", "C", "D" };
    // Destroy waits for the flush, so records and calls stay whole during the step.
    // RemoveComponent acts at once: when A hears of A-B and removes B's collider, A-B and B-C both
    // go, B is not called, and C and D still hear of C-D. In the last row C acts when it leads
    // C-D, after A-B and B-C have been told, so the calls are complete though B's records are
    // gone.
    const std::vector<Case> cases = {
        { "destroys its own object", [this] { row[0]->Destroy(); }, all, heardAll,
          { "B-C:12", "C-D:12" } },
        { "destroys the other object", [this] { row[1]->Destroy(); }, all, heardAll,
          { "C-D:12" } },
        { "removes its collider",
          [this] { factory.RemoveComponent(row[0], "SphereCollider", false); },
          { "B-C:12", "C-D:12" }, { "A", "B", "C", "C", "D" }, { "B-C:12", "C-D:12" } },
        { "removes the other's collider",
          [this] { factory.RemoveComponent(row[1], "SphereCollider", false); },
          { "C-D:12" }, { "A", "C", "D" }, { "C-D:12" } },
        { "removes the other's Rigidbody",
          [this] { factory.RemoveComponent(row[1], "Rigidbody", false); }, { "C-D:12" },
          { "A", "C", "D" }, { "C-D:12" } },
        { "removes itself", [this] { factory.RemoveComponent(row[0], "Probe", false); },
          all, heardAll, all },
        { "spawns a prefab with a collider",
          [this]
          {
              MakeShardTemplate();
              factory.InstantiatePrefab("Shard");
          },
          { "A-B:12", "B-C:12", "C-D:12", "D-Shard:12" }, { "A", "B", "B", "C", "C", "D", "D" },
          { "A-B:12", "B-C:12", "C-D:12", "D-Shard:12" } },
        { "removes an earlier partner's Rigidbody",
          [this] { factory.RemoveComponent(row[1], "Rigidbody", false); }, { "C-D:12" }, heardAll, { "C-D:12" },
          2 },
    };
    // Both ways of finding pairs must give the same records in the same order.
    for (const bool broadPhase : { false, true })
    {
        physics.useBroadPhase = broadPhase;
        for (const Case& test : cases)
        {
            SCOPED_TRACE(std::string(test.label) + (broadPhase ? ", broad phase" : ", plain loop"));
            BuildRow();
            bool acted = false;
            GameObject* const actor = row[test.actor];
            CollisionListener& listener = *dynamic_cast<CollisionListener*>(actor->GetComponent("Probe"));
            // Replaces the action from BuildRow, so the read of all records is repeated inside.
            // The lambda refers to acted, which lives for one pass of the loop, so the row has to
            // be destroyed before the pass ends.
            listener.action = [this, &test, &acted, actor](const Collision& record)
            {
                ReadEveryRecord();
                if (!acted && record.colliderA->owner == actor)
                {
                    // Set before acting, as act may remove the very listener that is running. It
                    // also keeps the second Detect from acting again.
                    acted = true;
                    test.act();
                }
            };
            physics.setUpdateBehaviours(true);
            log.clear();
            Detect();
            EXPECT_EQ(RecordNames(), test.during);
            EXPECT_EQ(log, test.heard);
            ExpectRecordsNameLiveParts();

            // Carries out what Destroy put off; the records of the destroyed object must go with
            // it.
            factory.FlushPendingChanges();
            EXPECT_EQ(RecordNames(), test.afterFlush);
            ExpectRecordsNameLiveParts();
            // The next step runs over what is left.
            Detect();
            ExpectRecordsNameLiveParts();

            DestroyEverything();
            factory.DestroyPrefab(factory.GetPrefabMap()["Shard"], nullptr, nullptr);
            row.clear();
        }
    }
}

// A collider leaving between steps takes its records along.
TEST_F(DispatchTest, ALeavingColliderTakesItsRecordsAlong)
{
    BuildRow();
    Detect();
    ASSERT_EQ(physics.GetCollisions().size(), 3u);
    // C is in B-C and C-D, so both go without another step.
    factory.RemoveComponent(row[2], "SphereCollider", false);
    EXPECT_EQ(RecordNames(), Names({ "A-B:12" }));
    // Here the collider is withdrawn by its own call instead of by removing the component.
    row[0]->GetComponent<SphereCollider>()->RemoveFromPhysics();
    EXPECT_TRUE(physics.GetCollisions().empty());
}
