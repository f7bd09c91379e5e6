// The hit-point indicator's walk over 200 watched shots, each projected to
// the screen and back onto the player's plane, against glm::project and
// glm::unProject of the same points with the same matrices. Also 50 wakes
// standing still for a frame, each building its two generators afresh,
// against the same frame with generators kept from frame to frame.

#include "Compare.h"

#include "cutscenes/CamAxis.h"
#include "cutscenes/CamTransit.h"
#include "factory/graphics/Graphics.h"
#include "infrastructure/SeedSource.h"
#include "player/FlatController.h"
#include "runtime/Factory.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"
#include "ui/HitPointIndicator.h"
#include "ui/VolumeParticle.h"

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

using MathLib::ZVector3;

namespace
{

// WalkOurs and WalkTheirs both multiply their iteration count by this, so the reported rate is per
// target. TheScene insists that the walk really holds this many.
constexpr int cTargets = 200;
constexpr int cWakes = 50;

Interface::Factory& Factory()
{
    return *Interface::Factory::GetInstance();
}

// AddComponent is asked by name and returns a general component. The dynamic_cast gives null both
// when nothing came back and when the component is of another type, so one test covers both. The
// program ends there, since going on would time a scene with a piece absent.
template<typename T>
T* Added(GameObject* object, const char* name)
{
    T* const component = dynamic_cast<T*>(Factory().AddComponent(object, name, false));
    if (component == nullptr)
    {
        std::fprintf(stderr, "no %s to benchmark\n", name);
        std::exit(1);
    }
    return component;
}

// The Transform has to be added before it is fetched and written through. Both positions get the
// same value because they have different readers here: Scene copies m_position into points, while
// WakesTheirs reads m_world_pos.
GameObject* Placed(const std::string& name, const ZVector3& position)
{
    GameObject* const object = Factory().CreateGameObject(name, false);
    Factory().AddComponent(object, "Transform", false);
    object->GetComponent<Transform>()->m_position = position;
    object->GetComponent<Transform>()->m_world_pos = position;
    return object;
}

struct Scene
{
    // The order matters: core components are registered before any is added by name, and the
    // camera is set before the view and projection are updated, because WalkTheirs later copies
    // those matrices from the renderer. The indicator is started once the camera, axes and ship
    // exist, and only then receives its targets.
    Scene()
    {
        Factory().RegisterCoreComponents();
        graphics& renderer = graphics::GetInstance();
        renderer.camera = MakeDefaultCamera(1600, 900);
        renderer.UpdateViewProjection();
        GameObject* const camera = Placed("MainCamera", ZVector3());
        Added<CamTransit>(camera, "CamTransit")->mode = 1;
        GameObject* const axes = Placed("CamAxis", ZVector3());
        axes->tag = "camAxis";
        Added<CamAxis>(axes, "CamAxis")->endVecLookAt = ZVector3(0.0f, 0.0f, -1.0f);
        GameObject* const ship = Placed("Ship", ZVector3(0.0f, 0.0f, -10.0f));
        ship->tag = "Player";
        Added<FlatController>(ship, "FlatController")->depth = 10.0f;
        indicator = Added<HitPointIndicator>(Placed("Mgr", ZVector3()), "HitPointIndicator");
        indicator->Start();
        // All beyond 50 from the plane: every walk keeps every one.
        std::mt19937 rng(3);
        std::uniform_real_distribution<float> side(-8.0f, 8.0f);
        // The ship stands at z = -10, so a shot at -70 is 60 away along z and one at -200 is 190
        // away. The sideways draws can only lengthen that, which keeps each shot beyond 50.
        std::uniform_real_distribution<float> far(-200.0f, -70.0f);
        for (int i = 0; i < cTargets; ++i)
        {
            GameObject* const shot = Placed("Shot", ZVector3(side(rng), side(rng), far(rng)));
            indicator->AddTarget(Factory().GetGameObjectHandleByID(shot->id));
            // The glm side projects these copies, so both sides work on identical coordinates
            // however the three draws above were ordered.
            points.push_back(shot->GetComponent<Transform>()->m_position);
        }
        for (int i = 0; i < cWakes; ++i)
        {
            VolumeParticle* const wake = Added<VolumeParticle>(Placed("Wake", ZVector3()), "VolumeParticle");
            wake->rateOverDistance = 1.0f;
            wake->Start();
            wakes.push_back(wake);
        }
    }

    HitPointIndicator*           indicator = nullptr;
    std::vector<ZVector3>        points;
    // Plain pointers to components the factory made. Scene never deletes them.
    std::vector<VolumeParticle*> wakes;
};

// The scene is built on the first call, which each benchmark makes before its timed loop, so
// set-up is not measured. Later calls share the same objects.
Scene& TheScene()
{
    static std::unique_ptr<Scene> scene;
    if (scene == nullptr)
    {
        scene = std::make_unique<Scene>();
        scene->indicator->Update();
        // A walk that dropped targets would do less work than cTargets claims and look faster than
        // it is, so the run stops instead of reporting such a figure.
        if (scene->indicator->targets.size() != cTargets)
        {
            std::fprintf(stderr, "the walk kept %zu targets\n", scene->indicator->targets.size());
            std::exit(1);
        }
    }
    return *scene;
}

// glm indexes by column first while the source is read here as row, then column, so the indices
// swap: m[0][3] lands in out[3][0].
glm::mat4 ToGlm(const MathLib::ZMatrix4& m)
{
    glm::mat4 out;
    for (int c = 0; c < 4; ++c)
    {
        for (int r = 0; r < 4; ++r)
        {
            out[c][r] = m[r][c];
        }
    }
    return out;
}

void WalkOurs(benchmark::State& state)
{
    Scene& scene = TheScene();
    for (auto _ : state)
    {
        scene.indicator->Update();
        benchmark::DoNotOptimize(scene.indicator->targets.data());
    }
    state.SetItemsProcessed(state.iterations() * cTargets);
}

void WalkTheirs(benchmark::State& state)
{
    Scene& scene = TheScene();
    const graphics& renderer = graphics::GetInstance();
    // Converted once before the loop, so the change of layout is not charged to glm.
    const glm::mat4 view = ToGlm(renderer.view);
    const glm::mat4 projection = ToGlm(renderer.projection);
    // Has to match the 1600 by 900 given to MakeDefaultCamera in Scene.
    const glm::vec4 viewport(0.0f, 0.0f, 1600.0f, 900.0f);
    for (auto _ : state)
    {
        int near = 0;
        for (const ZVector3& p : scene.points)
        {
            const glm::vec3 point(p.x, p.y, p.z);
            const glm::vec3 window = glm::project(point, view, projection, viewport);
            // The window point keeps its own depth, so this returns close to the starting point.
            // The count below gives the result a use, so the compiler cannot drop the work.
            const glm::vec3 back = glm::unProject(window, view, projection, viewport);
            near += glm::distance(point, back) <= 50.0f ? 1 : 0;
        }
        benchmark::DoNotOptimize(near);
    }
    state.SetItemsProcessed(state.iterations() * cTargets);
}

void WakesOurs(benchmark::State& state)
{
    Scene& scene = TheScene();
    for (auto _ : state)
    {
        // Nothing in this benchmark moves a wake between updates, so each iteration is another
        // frame of standing still.
        for (VolumeParticle* const wake : scene.wakes)
        {
            wake->Update();
        }
    }
    state.SetItemsProcessed(state.iterations() * cWakes);
}

// The same still frame with each wake's generators made once.
void WakesTheirs(benchmark::State& state)
{
    Scene& scene = TheScene();
    // 5489 is the default seed the C++ standard gives mt19937, so each copy starts in the state a
    // default-constructed generator would have.
    std::vector<std::mt19937> magnitudes(cWakes, std::mt19937(5489u));
    std::vector<std::mt19937> directions;
    for (int i = 0; i < cWakes; ++i)
    {
        // Seeds are drawn before timing starts, so the loop below carries no seeding cost.
        directions.emplace_back(FreshSeed(&DeviceSeed));
    }
    for (auto _ : state)
    {
        int moved = 0;
        for (VolumeParticle* const wake : scene.wakes)
        {
            const ZVector3 now = wake->owner->GetComponent<Transform>()->m_world_pos;
            // The comparison is strict: a wake that has moved exactly the threshold still counts
            // as standing.
            moved += MathLib::Distance(now, wake->lastSpawnPosition) > wake->triggerTreshold ? 1 : 0;
        }
        benchmark::DoNotOptimize(moved);
        benchmark::DoNotOptimize(magnitudes.data());
        benchmark::DoNotOptimize(directions.data());
    }
    state.SetItemsProcessed(state.iterations() * cWakes);
}

} // namespace

// The two names of a pair differ only after the slash. The 200 and 50 in them are typed by hand
// and must follow cTargets and cWakes if those change.
BENCHMARK(WalkOurs)->Name("IndicatorWalk200/ours");
BENCHMARK(WalkTheirs)->Name("IndicatorWalk200/theirs");
BENCHMARK(WakesOurs)->Name("StillWakes50/ours");
BENCHMARK(WakesTheirs)->Name("StillWakes50/theirs");

ORRELUNE_BENCH_MAIN()
