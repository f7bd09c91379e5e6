// The trail burst of an explosion: 64 trails thrown out of one point, each
// with a freshly seeded generator, two turns of its direction and the
// writes of its speed, place, size and lifetime, against instantiating the
// same 64 trail prefabs with no effect work. A burst ends with its trails
// destroyed and the factory's flush on both sides.

#include "Compare.h"

#include "runtime/Factory.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"
#include "ui/ExplodeTrails.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using MathLib::ZVector3;

namespace
{

constexpr int     cTrails = 64;
// Written to the prefab as both object name and prefab name, and used again by Clear to find the
// trails, whichever side made them.
const char* const cTrail = "bench_trail";

Interface::Factory& Factory()
{
    return *Interface::Factory::GetInstance();
}

// The prefab and the burst object that both cases share. No behaviour step runs here, so the
// trails leave through Clear and not by ageing.
struct Scene
{
    Scene()
    {
        Factory().RegisterCoreComponents();
        const std::filesystem::path prefab = std::filesystem::temp_directory_path() / "effects_bench_trail.PREFAB";
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // on disk before it is read and then removed.
        std::ofstream(prefab) << "Prefab:\nGameObject:\nstring gameObjName:" << cTrail << "\nstring prefabName:"
                              << cTrail << "\n---\nTransform:\nVector3 m_scale:x:0.3, y:0.3, z:0.3\n"
                              << "---\nRigidbody:\n---\nParticleEmitterComponent:\n"
                              << "---\nDestroyTime:\nfloat TimeToDestroy:1\n";
        Factory().ReadResourceFile(prefab.string());
        std::filesystem::remove(prefab);
        GameObject* const source = Factory().CreateGameObject("Burst", false);
        Factory().AddComponent(source, "Transform", false);
        // The cast gives null if the component was not created or is of another type; the check
        // below stops the program before burst is used.
        burst = dynamic_cast<ExplodeTrails*>(Factory().AddComponent(source, "ExplodeTrails", false));
        if (burst == nullptr)
        {
            std::fprintf(stderr, "no ExplodeTrails to benchmark\n");
            std::exit(1);
        }
        burst->prefabName = cTrail;
        burst->spawnAmt = cTrails;
        burst->force = 12.0f;
        burst->lifetime = 0.6f;
        burst->lifetimeVariance = 6;
        burst->scaleVariance = 3;
        burst->forceVariance = 80;
    }

    void Clear()
    {
        // Both frames end here, so the cost of clearing counts for both sides. Without it trails
        // would pile up and each pass would work on a fuller factory than the last.
        for (GameObject* const trail : Factory().FindGameObjects(cTrail))
        {
            trail->Destroy();
        }
        Factory().FlushPendingChanges();
    }

    void BurstFrame()
    {
        burst->Burst(ZVector3(1.0f, 2.0f, 3.0f));
        Clear();
    }

    void InstantiatedFrame()
    {
        for (int i = 0; i < cTrails; ++i)
        {
            Factory().InstantiatePrefab(cTrail);
        }
        Clear();
    }

    ExplodeTrails* burst = nullptr;
};

// Built on first use and then kept, since the library may call a benchmark function several times,
// for repetitions and to settle the iteration count.
Scene& TheScene()
{
    static std::unique_ptr<Scene> scene;
    if (scene == nullptr)
    {
        scene = std::make_unique<Scene>();
        // An untimed trial burst: unless it makes exactly 64 trails, the program exits rather than
        // compare unequal work.
        scene->burst->Burst(ZVector3());
        const size_t made = Factory().FindGameObjects(cTrail).size();
        if (made != cTrails)
        {
            std::fprintf(stderr, "the burst made %zu trails\n", made);
            std::exit(1);
        }
        // Removes the trial's trails, so the first timed pass starts with none.
        scene->Clear();
    }
    return *scene;
}

void BurstOurs(benchmark::State& state)
{
    Scene& scene = TheScene();
    for (auto _ : state)
    {
        scene.BurstFrame();
    }
    // Counts trails rather than bursts: 100 passes report 6,400 items.
    state.SetItemsProcessed(state.iterations() * cTrails);
}

void BurstTheirs(benchmark::State& state)
{
    Scene& scene = TheScene();
    for (auto _ : state)
    {
        scene.InstantiatedFrame();
    }
    state.SetItemsProcessed(state.iterations() * cTrails);
}

// Needs at least one time, since the result of min_element is dereferenced; ten repetitions supply
// ten.
double Fastest(const std::vector<double>& times)
{
    return *std::min_element(times.begin(), times.end());
}

} // namespace

// The label "min" is what RatioReporter looks for, and it then prefers this value to the median.
BENCHMARK(BurstOurs)->Name("TrailBurst64/ours")->Repetitions(10)->ComputeStatistics("min", Fastest)
    ->ReportAggregatesOnly(true);
BENCHMARK(BurstTheirs)->Name("TrailBurst64/theirs")->Repetitions(10)->ComputeStatistics("min", Fastest)
    ->ReportAggregatesOnly(true);

ORRELUNE_BENCH_MAIN()
