// 200 homing missiles updated a frame: MissleSwarm's own update, which
// looks its target up by id every frame as the game does, against a plain
// loop holding each target's Transform by pointer (unchecked: it would
// follow a destroyed target) and doing the same steering. Before timing
// both sides run a frame from the same state and must leave the same
// velocities.
//
// 200 missiles whose targets were destroyed, in a store of 40 groups as a
// level files its objects: each missile looks its dead target up by id every
// frame and finds nothing. The plain loop asks a hash set of the live ids.
// Each frame ends with the end-of-frame flush, which deletes nothing; both
// sides stop their clocks around it alike.

#include "Compare.h"

#include "physics/Rigidbody.h"
#include "player/MissleSwarm.h"
#include "runtime/Factory.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"
#include "runtime/ZTime.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

using MathLib::ZVector3;

namespace
{

// Missile i takes target i % 40, so each target is shared by five missiles: target 3 belongs to
// missiles 3, 43, 83, 123 and 163.
constexpr int   cMissiles = 200;
constexpr int   cTargets = 40;
constexpr int   cSceneryGroups = 40;
constexpr int   cSceneryPerGroup = 10;
constexpr float cFrameTime = 1.0f / 60.0f;
const ZVector3  cUp(0.0f, 1.0f, 0.0f);

// Both scenes build through this one instance, so objects of one stay in the store while the other
// is timed.
Interface::Factory& Factory()
{
    return *Interface::Factory::GetInstance();
}

// The fields are written directly, so ApplyTRS has to come after them for the transform to take
// the new position and scale into account.
GameObject* Placed(const std::string& name, const ZVector3& position)
{
    GameObject* const object = Factory().CreateGameObject(name, false);
    Factory().AddComponent(object, "Transform", false);
    Transform* const transform = object->GetComponent<Transform>();
    transform->m_position = position;
    transform->m_scale = ZVector3(1.0f, 1.0f, 1.0f);
    transform->ApplyTRS();
    return object;
}

// What the plain loop holds: the same missile state, the target by pointer.
struct PlainMissile
{
    Transform*       own = nullptr;
    Rigidbody*       body = nullptr;
    const Transform* target = nullptr;
    MissleSwarm*     state = nullptr;
};

struct Scene
{
    Scene()
    {
        // No game loop runs here to set the frame time. Both scenes store the same value, so it
        // doesn't matter which is built first.
        ZTime::GetInstance().deltaTime = cFrameTime;
        Factory().RegisterCoreComponents();
        std::vector<GameObject*> targets;
        for (int i = 0; i < cTargets; ++i)
        {
            // Far out: no missile reaches its target while timed.
            targets.push_back(Placed("Target", ZVector3(static_cast<float>(i) * 10.0f - 200.0f, 50.0f, 1000.0f)));
        }
        // The missiles form a grid 20 wide and 10 high at z = 0: missile 27 stands at (7, 1, 0).
        // With the targets at z = 1000, each starts about a thousand units from its own.
        for (int i = 0; i < cMissiles; ++i)
        {
            GameObject* const object = Placed("Missile", ZVector3(static_cast<float>(i % 20), static_cast<float>(i / 20), 0.0f));
            Factory().AddComponent(object, "Rigidbody", false);
            // The cast gives null both when the factory returns nothing and when it returns
            // another type; either way there is nothing to measure, so the run ends.
            MissleSwarm* const missile = dynamic_cast<MissleSwarm*>(Factory().AddComponent(object, "MissleSwarm", false));
            if (missile == nullptr)
            {
                std::fprintf(stderr, "MissleSwarm is not registered\n");
                std::exit(1);
            }
            GameObject* const target = targets[static_cast<size_t>(i % cTargets)];
            missile->ownTransform = object->GetComponent<Transform>();
            missile->ownBody = object->GetComponent<Rigidbody>();
            // One side gets the target's id, the other the Transform of that same target, so both
            // must steer to the same point.
            missile->targetID = target->id;
            missile->speed = 3000.0f;
            // At 1/60 s a frame this would take some 6e10 frames to reach, so no missile expires
            // during a run.
            missile->lifetime = 1e9f;
            missiles.push_back(missile);
            plain.push_back({ missile->ownTransform, missile->ownBody, target->GetComponent<Transform>(), missile });
        }
    }

    void OurFrame()
    {
        for (MissleSwarm* const missile : missiles)
        {
            missile->Update();
        }
    }

    // The steering of a missile whose target lives, on held pointers.
    void PlainFrame()
    {
        const float dt = ZTime::GetInstance().deltaTime;
        for (PlainMissile& m : plain)
        {
            MissleSwarm& s = *m.state;
            s.age += dt;
            s.timer += dt;
            const ZVector3 at = m.target->m_position;
            s.dir = (at - m.own->m_position).Normalized();
            // LookAt must run before the velocity is set, because the heading is read back from
            // the rotation matrix. With a speed of 3000 and a frame of 1/60 s the velocity is 50
            // along that axis.
            m.own->LookAt(at - m.own->m_position, true, cUp);
            m.body->velocity = m.own->m_rotationMatrix.Basis3Z() * (s.speed * dt);
            // The hit test is part of the work being compared. Its sum should stay 0, and TheScene
            // checks that after the first frame.
            exploded += (m.own->m_position - at).Length() < 1.5f ? 1 : 0;
        }
    }

    // Returns the velocities in missile order and zeroes the bodies, so that the side run next
    // can't pass the comparison on values left by the side before it.
    std::vector<ZVector3> TakeAndClear()
    {
        std::vector<ZVector3> velocities;
        for (PlainMissile& m : plain)
        {
            velocities.push_back(m.body->velocity);
            m.body->velocity = ZVector3();
        }
        return velocities;
    }

    // Entry i here and entry i of plain describe the same missile.
    std::vector<MissleSwarm*>  missiles;
    std::vector<PlainMissile>  plain;
    int                        exploded = 0;
};

// Built and checked on the first call, before the caller's timing loop starts; later calls return
// the same scene with its state as the last frame left it.
Scene& TheScene()
{
    static std::unique_ptr<Scene> scene;
    if (scene == nullptr)
    {
        scene = std::make_unique<Scene>();
        scene->OurFrame();
        const std::vector<ZVector3> ours = scene->TakeAndClear();
        scene->PlainFrame();
        const std::vector<ZVector3> theirs = scene->TakeAndClear();
        // The test against zero catches the case where neither side wrote a velocity: two lists of
        // zeros would otherwise compare equal.
        if (ours != theirs || scene->exploded != 0 || ours.front() == ZVector3())
        {
            std::fprintf(stderr, "the missiles and the plain loop disagree on the velocities\n");
            std::exit(1);
        }
    }
    return *scene;
}

// The order of construction matters: the missiles copy the ids while the targets still exist, then
// the targets are destroyed and flushed, and only then are the live ids collected.
struct DeadTargetScene
{
    DeadTargetScene()
    {
        ZTime::GetInstance().deltaTime = cFrameTime;
        Factory().RegisterCoreComponents();
        for (int group = 0; group < cSceneryGroups; ++group)
        {
            for (int i = 0; i < cSceneryPerGroup; ++i)
            {
                Placed("Scenery" + std::to_string(group), ZVector3(static_cast<float>(i), 0.0f, 0.0f));
            }
        }
        std::vector<GameObject*> targets;
        for (int i = 0; i < cTargets; ++i)
        {
            targets.push_back(Placed("DeadTarget", ZVector3(static_cast<float>(i), 50.0f, 1000.0f)));
        }
        for (int i = 0; i < cMissiles; ++i)
        {
            GameObject* const object = Placed("DeadMissile", ZVector3(static_cast<float>(i), 0.0f, 0.0f));
            MissleSwarm* const missile = dynamic_cast<MissleSwarm*>(Factory().AddComponent(object, "MissleSwarm", false));
            if (missile == nullptr)
            {
                std::fprintf(stderr, "MissleSwarm is not registered\n");
                std::exit(1);
            }
            missile->ownTransform = object->GetComponent<Transform>();
            missile->targetID = targets[static_cast<size_t>(i % cTargets)]->id;
            missile->lifetime = 1e9f;
            missiles.push_back(missile);
        }
        // The pointers in targets aren't used after this loop; from here on a target is known only
        // by the id its missiles hold.
        for (GameObject* const target : targets)
        {
            target->Destroy();
        }
        Factory().FlushPendingChanges();
        // This walks the whole store, so if the other scene has been built already, its 240
        // objects are counted among the live ids too.
        for (const GameObjectMap::value_type& group : Factory().GetGameObjectMap())
        {
            for (const GameObjectGroup::value_type& entry : group.second)
            {
                liveIDs.insert(entry.first);
            }
        }
    }

    void OurFrame()
    {
        for (MissleSwarm* const missile : missiles)
        {
            missile->Update();
        }
    }

    void PlainFrame()
    {
        const float dt = ZTime::GetInstance().deltaTime;
        for (MissleSwarm* const missile : missiles)
        {
            missile->age += dt;
            missile->timer += dt;
            // count gives 0 or 1 for a set, so found grows by one for each target id that is still
            // live.
            found += static_cast<int>(liveIDs.count(missile->targetID));
        }
    }

    std::vector<MissleSwarm*> missiles;
    std::unordered_set<int>   liveIDs;
    int                       found = 0;
};

DeadTargetScene& TheDeadTargetScene()
{
    static std::unique_ptr<DeadTargetScene> scene;
    if (scene == nullptr)
    {
        scene = std::make_unique<DeadTargetScene>();
        scene->OurFrame();
        scene->PlainFrame();
        // A dir still at zero shows that Update set no heading, which confirms the path for a lost
        // target was the one taken.
        for (const MissleSwarm* const missile : scene->missiles)
        {
            if (Factory().GetGameObjectByID(missile->targetID) != nullptr || missile->dir != ZVector3())
            {
                std::fprintf(stderr, "a missile of the dead-target case found its target\n");
                std::exit(1);
            }
        }
        if (scene->found != 0)
        {
            std::fprintf(stderr, "the plain loop of the dead-target case found a target\n");
            std::exit(1);
        }
    }
    return *scene;
}

void DeadTargetsOurs(benchmark::State& state)
{
    DeadTargetScene& scene = TheDeadTargetScene();
    for (auto _ : state)
    {
        scene.OurFrame();
        state.PauseTiming();
        Factory().FlushPendingChanges();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * cMissiles);
}

void DeadTargetsTheirs(benchmark::State& state)
{
    DeadTargetScene& scene = TheDeadTargetScene();
    for (auto _ : state)
    {
        scene.PlainFrame();
        benchmark::DoNotOptimize(scene.found);
        // Stopping and starting the clock has a cost of its own, which can show in so short a
        // frame. Without this pair only the other side would bear it.
        state.PauseTiming();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * cMissiles);
}

void MissilesOurs(benchmark::State& state)
{
    Scene& scene = TheScene();
    for (auto _ : state)
    {
        scene.OurFrame();
    }
    state.SetItemsProcessed(state.iterations() * cMissiles);
}

void MissilesTheirs(benchmark::State& state)
{
    Scene& scene = TheScene();
    for (auto _ : state)
    {
        scene.PlainFrame();
        // Keeps the hit count observable, so the compiler can't drop the distance test from the
        // loop.
        benchmark::DoNotOptimize(scene.exploded);
    }
    state.SetItemsProcessed(state.iterations() * cMissiles);
}

} // namespace

// Each case runs nine times and reports only the aggregates, with "min" added to the library's own
// statistics.
BENCHMARK(MissilesOurs)->Name("Missiles200/ours")->Repetitions(9)->ComputeStatistics("min", bench::Fastest)
    ->ReportAggregatesOnly(true);
BENCHMARK(MissilesTheirs)->Name("Missiles200/theirs")->Repetitions(9)->ComputeStatistics("min", bench::Fastest)
    ->ReportAggregatesOnly(true);

BENCHMARK(DeadTargetsOurs)->Name("DeadTargets200/ours")->Repetitions(9)->ComputeStatistics("min", bench::Fastest)
    ->ReportAggregatesOnly(true);
BENCHMARK(DeadTargetsTheirs)->Name("DeadTargets200/theirs")->Repetitions(9)->ComputeStatistics("min", bench::Fastest)
    ->ReportAggregatesOnly(true);

ORRELUNE_BENCH_MAIN()
