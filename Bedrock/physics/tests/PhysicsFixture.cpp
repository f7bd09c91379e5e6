/*
 * Builds small physics scenes through the factory, runs detection on them and turns the outcome
 * into text that tests can compare. The physics system is one shared instance, so SetUp and
 * TearDown both empty its lists and put its switches back. A test makes objects, adds colliders
 * and listeners, calls Detect, then reads RecordNames or the log that the listeners share.
 */
#include "physics/tests/PhysicsFixture.h"

#include "runtime/GameObject.h"

using MathLib::ZVector3;

void ExpectNear(const ZVector3& actual, const ZVector3& expected, float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

void CollisionListener::OnCollisionEnter(Collision collision)
{
    if (log != nullptr)
    {
        log->push_back(label);
    }
    // The action may remove this listener: it runs from a copy.
    const std::function<void(const Collision&)> run = action;
    if (run)
    {
        run(collision);
    }
}

void PhysicsTest::SetUp()
{
    FactoryTest::SetUp();
    factory.RegisterCoreComponents();
    physics.colliderList.clear();
    physics.playerOnlyList.clear();
    physics.collisions.clear();
    physics.updateBehaviours = false;
    physics.useBroadPhase = true;
}

void PhysicsTest::TearDown()
{
    FactoryTest::TearDown();
    // The base class has cleaned up by now, so anything its teardown left in these lists goes too.
    physics.colliderList.clear();
    physics.playerOnlyList.clear();
    physics.collisions.clear();
    physics.updateBehaviours = false;
    physics.useBroadPhase = true;
}

GameObject* PhysicsTest::MakeObject(const std::string& objectName, const ZVector3& position, const ZVector3& scale,
                                    bool withBody)
{
    GameObject* const object = factory.CreateGameObject(objectName, false);
    Transform* const transform = dynamic_cast<Transform*>(factory.AddComponent(object, "Transform", false));
    transform->m_position = position;
    transform->m_scale = scale;
    if (withBody)
    {
        factory.AddComponent(object, "Rigidbody", false);
    }
    return object;
}

BoxCollider* PhysicsTest::AddBox(GameObject* object)
{
    Component* const box = factory.AddComponent(object, "BoxCollider", false);
    box->Init();
    return dynamic_cast<BoxCollider*>(box);
}

SphereCollider* PhysicsTest::AddSphere(GameObject* object, float radius)
{
    SphereCollider* const sphere = dynamic_cast<SphereCollider*>(factory.AddComponent(object, "SphereCollider", false));
    // Update reads the radius in m_sphere when it makes the box, so that one is set, not the
    // collider's separate radius field.
    sphere->m_sphere.mRadius = radius;
    sphere->Init();
    return sphere;
}

MeshCollider* PhysicsTest::AddMesh(GameObject* object, const OBB& box, const Sphere& sphere)
{
    MeshCollider* const mesh = dynamic_cast<MeshCollider*>(factory.AddComponent(object, "MeshCollider", false));
    mesh->Init();
    // The shapes are written after Init, so the test's values stand whatever Init does with them.
    mesh->bc = box;
    mesh->sc = sphere;
    return mesh;
}

CollisionListener& PhysicsTest::AddListener(GameObject* object, const std::string& className, const std::string& label)
{
    // Ids count up from 500000, so two listeners of one test never share one.
    CollisionListener* const listener = AddLiveComponent<CollisionListener>(object, className, nextListenerId++);
    listener->label = label;
    listener->log = &log;
    listener->started = true;
    return *listener;
}

Transform* PhysicsTest::TransformOf(GameObject* object)
{
    return object->GetComponent<Transform>();
}

Rigidbody* PhysicsTest::BodyOf(GameObject* object)
{
    return object->GetComponent<Rigidbody>();
}

void PhysicsTest::Detect(float dt)
{
    physics.CollisionDetection(dt);
    // Clearing comes after the pass, so a Transform moved between two calls is not still marked as
    // having a valid matrix.
    ClearMatrixFlags();
}

void PhysicsTest::ClearMatrixFlags()
{
    for (GameObjectMap::value_type& group : factory.GetGameObjectMap())
    {
        for (GameObjectGroup::value_type& entry : group.second)
        {
            Transform* const transform = entry.second->GetComponent<Transform>();
            if (transform != nullptr)
            {
                transform->m_matrixValid = false;
            }
        }
    }
}

void PhysicsTest::DestroyEverything()
{
    for (GameObjectMap::value_type& group : factory.GetGameObjectMap())
    {
        for (GameObjectGroup::value_type& entry : group.second)
        {
            entry.second->Destroy();
        }
    }
    // The flush waits until both loops are done, because erasing map entries during the walk would
    // invalidate its iterators.
    factory.FlushPendingChanges();
}

std::vector<std::string> PhysicsTest::RecordNames()
{
    std::vector<std::string> names;
    for (const Collision& record : physics.GetCollisions())
    {
        // Colliders of objects "a" and "b" in a record of type 1 give "a-b:1". The names are read
        // through the owners, so call this while the objects still exist.
        names.push_back(record.colliderA->owner->name + "-" + record.colliderB->owner->name + ":" +
                        std::to_string(record.type));
    }
    return names;
}
