// One physics step of N bodies (radius-0.5 spheres and unit boxes in turn,
// mass 1, no gravity, spread over [-30, 30] cubed and moving at up to 5 units
// a second on each axis) against a Bullet dynamics world of the same bodies;
// the same for 1,000 bodies packed into a 12-unit cube, where most touch;
// then collision detection through the broad phase against the plain loop of
// every pair, and how detection grows with N.

#include "Compare.h"

#include "physics/PhysicsSystem.h"
#include "physics/Rigidbody.h"
#include "physics/SphereCollider.h"
#include "runtime/Factory.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{

// Both engines advance by this many seconds per step, so the 600 timed steps cover 10 simulated
// seconds.
const float cStep = 1.0f / 60.0f;
// Untimed steps run before the timed loop of the Step and Detect cases, half a second of motion.
const int cWarmUp = 30;
// Fixed, so both sides step the same spread of bodies.
const int cSteps = 600;
// PrintSlope reads these same counts and fits those from 500 up, so at most three points feed the
// slope.
const int cCounts[] = { 100, 500, 1000, 2000 };
const float cSpread = 30.0f;
const int cDenseCount = 1000;
// Half the edge of the cube: 6 gives 12 x 12 x 12 = 1728 cubic units for 1,000 bodies, under two
// units each, while a crate alone fills one.
const float cDenseSpread = 6.0f;
// Steps timed from each packed start, and packed scenes stepped.
const int cDenseSteps = 10;
// Used as the iteration count, so a dense case times 20 x 10 = 200 steps in all.
const int cDenseScenes = 20;

// One body described without either engine's types, so that both scenes can be built from the same
// list.
struct Start
{
    bool              sphere;
    MathLib::ZVector3 position;
    MathLib::ZVector3 velocity;
};

// The generator is seeded with the same value on every call, so equal arguments give equal lists
// and both engines start alike. A smaller count at the same spread is the beginning of a larger
// list.
std::vector<Start> MakeStarts(int count, float spread)
{
    std::mt19937 random(1);
    std::uniform_real_distribution<float> place(-spread, spread);
    std::uniform_real_distribution<float> speed(-5.0f, 5.0f);
    std::vector<Start> starts;
    for (int i = 0; i < count; ++i)
    {
        Start start;
        start.sphere = i % 2 == 0;
        // C++ leaves the order of these three draws to the compiler. The two scenes still match
        // because both take their bodies from this one function.
        start.position = MathLib::ZVector3(place(random), place(random), place(random));
        start.velocity = MathLib::ZVector3(speed(random), speed(random), speed(random));
        starts.push_back(start);
    }
    return starts;
}

// The bodies as live objects of the factory, as a loaded scene has them.
class OurScene
{
public:
    explicit OurScene(int count, float spread = cSpread)
    {
        Interface::FactoryInterface* const factory = GetFactory();
        // Components are asked for by name below, so registration has to come before the first
        // AddComponent.
        factory->RegisterCoreComponents();
        for (const Start& start : MakeStarts(count, spread))
        {
            GameObject* const object = factory->CreateGameObject(start.sphere ? "Ball" : "Crate", false);
            Transform* const transform = dynamic_cast<Transform*>(factory->AddComponent(object, "Transform", false));
            transform->m_position = start.position;
            transform->m_scale = MathLib::ZVector3(1.0f);
            dynamic_cast<Rigidbody*>(factory->AddComponent(object, "Rigidbody", false))->velocity = start.velocity;
            Component* const collider = factory->AddComponent(object, start.sphere ? "SphereCollider" : "BoxCollider",
                                                              false);
            // Only the sphere is sized here. A crate keeps the collider's default size, so the
            // match with Bullet's unit box rests on that default.
            if (start.sphere)
            {
                dynamic_cast<SphereCollider*>(collider)->m_sphere.mRadius = 0.5f;
            }
            // Runs last, once the position, the scale and the radius hold their final values.
            collider->Init();
            objects.push_back(object);
            transforms.push_back(transform);
        }
    }

    // The objects live in the factory, not in this class, so they are destroyed through it and the
    // flush follows before another scene is built. Detect may have switched the broad phase off on
    // the shared PhysicsSystem; without the reset the next scene would warm up with the plain pair
    // loop.
    ~OurScene()
    {
        for (GameObject* const object : objects)
        {
            object->Destroy();
        }
        GetFactory()->FlushPendingChanges();
        PhysicsSystem::GetInstance().useBroadPhase = true;
    }

    // A copy would hold the same pointers and destroy every object a second time.
    OurScene(const OurScene&) = delete;
    OurScene& operator=(const OurScene&) = delete;

    // As the frame does after drawing: every matrix is computed again next time.
    void EndFrame()
    {
        for (Transform* const transform : transforms)
        {
            transform->m_matrixValid = false;
        }
    }

private:
    std::vector<GameObject*> objects;
    // Kept beside the objects so that EndFrame, which runs inside the timed loops, needs no
    // component lookup.
    std::vector<Transform*>  transforms;
};

class BulletScene
{
public:
    explicit BulletScene(int count, float spread = cSpread)
        : dispatcher(&configuration)
        , world(&dispatcher, &broadphase, &solver, &configuration)
        , sphereShape(0.5f)
        , boxShape(btVector3(0.5f, 0.5f, 0.5f))
    {
        // A new Bullet world pulls bodies down the y axis by default, so gravity has to be
        // switched off explicitly.
        world.setGravity(btVector3(0.0f, 0.0f, 0.0f));
        for (const Start& start : MakeStarts(count, spread))
        {
            btCollisionShape* const shape = start.sphere ? static_cast<btCollisionShape*>(&sphereShape) : &boxShape;
            btVector3 inertia(0.0f, 0.0f, 0.0f);
            // Bullet does not derive inertia from the mass by itself. For mass 1 this gives 0.4 x
            // 0.5 x 0.5 = 0.1 per axis for the sphere and (1 + 1) / 12, about 0.167, for the box.
            shape->calculateLocalInertia(1.0f, inertia);
            btTransform place;
            place.setIdentity();
            place.setOrigin(btVector3(start.position.x, start.position.y, start.position.z));
            // The body keeps a raw pointer to its motion state. Holding each state through a
            // unique_ptr keeps its address fixed while the vector grows.
            states.push_back(std::make_unique<btDefaultMotionState>(place));
            bodies.push_back(std::make_unique<btRigidBody>(
                btRigidBody::btRigidBodyConstructionInfo(1.0f, states.back().get(), shape, inertia)));
            btRigidBody& body = *bodies.back();
            body.setLinearVelocity(btVector3(start.velocity.x, start.velocity.y, start.velocity.z));
            // Bullet puts slow bodies to sleep and then skips work on them; this keeps all of them
            // simulated in every step.
            body.setActivationState(DISABLE_DEACTIVATION);
            world.addRigidBody(&body);
        }
    }

    // The bodies are freed before the world, because members are destroyed in reverse order of
    // declaration. They must leave the world first, or it would be torn down with pointers to
    // freed bodies.
    ~BulletScene()
    {
        for (const std::unique_ptr<btRigidBody>& body : bodies)
        {
            world.removeRigidBody(body.get());
        }
    }

    BulletScene(const BulletScene&) = delete;
    BulletScene& operator=(const BulletScene&) = delete;

    void Step()
    {
        // With zero substeps Bullet advances once by exactly the time given, instead of collecting
        // time and cutting it into fixed steps. One call is therefore one step, like one Update on
        // the other side.
        world.stepSimulation(cStep, 0);
    }

private:
    // The order of these members matters: the dispatcher needs the configuration, and the world
    // needs the four members above it. The bodies come last so that they are destroyed before the
    // states and shapes they point to.
    btDefaultCollisionConfiguration                    configuration;
    btCollisionDispatcher                              dispatcher;
    btDbvtBroadphase                                   broadphase;
    btSequentialImpulseConstraintSolver                solver;
    btDiscreteDynamicsWorld                            world;
    btSphereShape                                      sphereShape;
    btBoxShape                                         boxShape;
    std::vector<std::unique_ptr<btDefaultMotionState>> states;
    std::vector<std::unique_ptr<btRigidBody>>          bodies;
};

void StepOurs(benchmark::State& state, int count)
{
    OurScene scene(count);
    PhysicsSystem& physics = PhysicsSystem::GetInstance();
    for (int i = 0; i < cWarmUp; ++i)
    {
        physics.Update(cStep);
        scene.EndFrame();
    }
    double records = 0.0;
    for (auto _ : state)
    {
        physics.Update(cStep);
        scene.EndFrame();
        records += static_cast<double>(physics.GetCollisions().size());
    }
    // The mean number of collision records per timed step; warm-up steps are not counted.
    state.counters["records"] = records / static_cast<double>(state.iterations());
}

void StepTheirs(benchmark::State& state, int count)
{
    BulletScene scene(count);
    for (int i = 0; i < cWarmUp; ++i)
    {
        scene.Step();
    }
    for (auto _ : state)
    {
        scene.Step();
    }
}

// Packed bodies push one another apart within a few steps, so every
// iteration times the first steps of a new scene; making and removing it is
// not timed.
void DenseOurs(benchmark::State& state)
{
    PhysicsSystem& physics = PhysicsSystem::GetInstance();
    double records = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        std::unique_ptr<OurScene> scene = std::make_unique<OurScene>(cDenseCount, cDenseSpread);
        state.ResumeTiming();
        // One iteration covers all ten steps, so the reported time is for ten steps and not for
        // one.
        for (int i = 0; i < cDenseSteps; ++i)
        {
            physics.Update(cStep);
            scene->EndFrame();
            records += static_cast<double>(physics.GetCollisions().size());
        }
        state.PauseTiming();
        // Freed by hand while the clock is stopped; left to the end of the loop body, the teardown
        // would be timed.
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["records"] = records / static_cast<double>(state.iterations() * cDenseSteps);
}

// There is no warm-up here or in DenseOurs, since the packed start is itself what is measured.
void DenseTheirs(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        std::unique_ptr<BulletScene> scene = std::make_unique<BulletScene>(cDenseCount, cDenseSpread);
        state.ResumeTiming();
        for (int i = 0; i < cDenseSteps; ++i)
        {
            scene->Step();
        }
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
}

void Detect(benchmark::State& state, int count, bool broadPhase)
{
    OurScene scene(count);
    PhysicsSystem& physics = PhysicsSystem::GetInstance();
    for (int i = 0; i < cWarmUp; ++i)
    {
        physics.Update(cStep);
        scene.EndFrame();
    }
    // Switched only after the warm-up, so both settings warm up the same way and are timed from
    // the same kind of spread.
    physics.useBroadPhase = broadPhase;
    for (auto _ : state)
    {
        physics.CollisionDetection(cStep);
        scene.EndFrame();
    }
    // Unlike the counter in StepOurs this is no average, only the number of records left by the
    // last detection.
    state.counters["records"] = static_cast<double>(physics.GetCollisions().size());
}

void RegisterAll()
{
    for (const int count : cCounts)
    {
        // The part before the slash joins the two sides of a comparison, so both names must be
        // built from the same prefix.
        const std::string step = "Step" + std::to_string(count);
        benchmark::RegisterBenchmark((step + "/ours").c_str(), StepOurs, count)
            ->Iterations(cSteps)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((step + "/theirs").c_str(), StepTheirs, count)
            ->Iterations(cSteps)
            ->Unit(benchmark::kMicrosecond);
    }
    const std::string dense = "Dense" + std::to_string(cDenseCount);
    benchmark::RegisterBenchmark((dense + "/ours").c_str(), DenseOurs)->Iterations(cDenseScenes)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((dense + "/theirs").c_str(), DenseTheirs)
        ->Iterations(cDenseScenes)
        ->Unit(benchmark::kMicrosecond);
    for (const int count : cCounts)
    {
        const std::string detect = "Detect" + std::to_string(count);
        benchmark::RegisterBenchmark((detect + "/ours").c_str(), Detect, count, true)->Unit(benchmark::kMicrosecond);
        // Here "theirs" is not Bullet but the same PhysicsSystem with its broad phase off.
        benchmark::RegisterBenchmark((detect + "/theirs").c_str(), Detect, count, false)
            ->Unit(benchmark::kMicrosecond);
    }
}

// The least-squares slope of log time against log N over the detections of
// 500 colliders and more: 1 is linear, 2 the growth of all pairs.
void PrintSlope(const bench::RatioReporter& reporter)
{
    double sumX = 0.0;
    double sumY = 0.0;
    double sumXX = 0.0;
    double sumXY = 0.0;
    int points = 0;
    for (const int count : cCounts)
    {
        double seconds = 0.0;
        // A count is left out when it is below 500, when the reporter has no time for it, or when
        // the time is not positive and so has no logarithm.
        if (count < 500 || !reporter.OursSeconds("Detect" + std::to_string(count), seconds) || seconds <= 0.0)
        {
            continue;
        }
        const double x = std::log(static_cast<double>(count));
        const double y = std::log(seconds);
        sumX += x;
        sumY += y;
        sumXX += x * x;
        sumXY += x * y;
        ++points;
    }
    // With a single point the divisor below would be x * x - x * x = 0, so no slope is printed.
    if (points < 2)
    {
        return;
    }
    // Times of 1, 2 and 4 for 500, 1000 and 2000 colliders give a slope of 1; times of 1, 4 and 16
    // give 2.
    const double slope = (points * sumXY - sumX * sumY) / (points * sumXX - sumX * sumX);
    // The range is fixed text, to be changed by hand together with cCounts or the limit of 500.
    std::printf("\nDetect log-log slope, 500 to 2000 colliders: %.3f\n", slope);
}

} // namespace

int main(int argc, char** argv)
{
    // Initialize takes the library's own flags out of the arguments before anything is registered.
    // The ratios and the slope come after the run because they read the times the reporter
    // gathered.
    benchmark::Initialize(&argc, argv);
    RegisterAll();
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    PrintSlope(reporter);
    benchmark::Shutdown();
    return 0;
}
