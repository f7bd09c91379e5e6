#pragma once

#include "physics/BoxCollider.h"
#include "physics/MeshCollider.h"
#include "physics/PhysicsSystem.h"
#include "physics/Rigidbody.h"
#include "physics/SphereCollider.h"
#include "runtime/Monobehaviour.h"
#include "runtime/Transform.h"
#include "runtime/tests/FactoryFixture.h"

#include <functional>
#include <string>
#include <vector>

// Each component within tolerance of the expected one.
void ExpectNear(const MathLib::ZVector3& actual, const MathLib::ZVector3& expected, float tolerance = 1e-5f);

// Writes its label into a shared log on every collision and runs the test's
// action, if any.
class CollisionListener : public Monobehaviour
{
public:
    void                                  OnCollisionEnter(Collision collision) override;

    std::string                           label;
    std::vector<std::string>*             log = nullptr;
    std::function<void(const Collision&)> action;
};

// Scenes of objects made through the factory, with physics emptied before and
// after every test.
class PhysicsTest : public FactoryTest
{
protected:
    static constexpr float cStep = 1.0f / 60.0f;

    void               SetUp() override;
    void               TearDown() override;

    // An object of its own family with a Transform at position and scale,
    // and a Rigidbody unless withBody is false.
    GameObject*        MakeObject(const std::string& objectName, const MathLib::ZVector3& position,
                                  const MathLib::ZVector3& scale = MathLib::ZVector3(1.0f), bool withBody = true);
    // Colliders added as a scene load leaves them: initialised, in physics.
    BoxCollider*       AddBox(GameObject* object);
    SphereCollider*    AddSphere(GameObject* object, float radius);
    MeshCollider*      AddMesh(GameObject* object, const OBB& box, const Sphere& sphere);
    // A started listener filed under the class name given.
    CollisionListener& AddListener(GameObject* object, const std::string& className, const std::string& label);

    Transform*         TransformOf(GameObject* object);
    Rigidbody*         BodyOf(GameObject* object);
    // Detection, then the frame's clearing of every matrix flag.
    void               Detect(float dt = cStep);
    void               ClearMatrixFlags();
    // Every live object destroyed and flushed.
    void               DestroyEverything();
    // "A-B:type" per record, by object name, in record order.
    std::vector<std::string> RecordNames();

    PhysicsSystem&           physics = PhysicsSystem::GetInstance();
    std::vector<std::string> log;
    int                      nextListenerId = 500000;
};
