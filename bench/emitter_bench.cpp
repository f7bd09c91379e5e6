// Twenty fixed emitters keep about 2,000 bullets in the air, each bullet
// leaving 4 s after it was fired: a frame of the behaviours (the emitters,
// the bullets' set-up, the pool's wake-ups), the bullets' leaving and the
// end-of-frame flush. Ours takes the bullets from the Mgr pool and hands
// them back; theirs is the same emitters on a Mgr without a pool, which
// instantiate every bullet and destroy it. Each case runs 600 frames after
// 300 frames that bring the bullets up to their steady number.

#include "BulletHellScene.h"
#include "Compare.h"

#include "enemies/BH_BulletSpawnerStandalone.h"
#include "enemies/BH_MinionController.h"
#include "enemies/BulletHellRules.h"
#include "runtime/GameObject.h"
#include "runtime/PlayStep.h"
#include "runtime/Transform.h"
#include "ui/HitPointIndicator.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>

using MathLib::ZVector3;
using bench::Factory;
using bench::Placed;

namespace
{

constexpr int         cEmitters = 20;
constexpr int         cWarmUpFrames = 300;
constexpr int         cTimedFrames = 600;
constexpr float       cFrameTime = 1.0f / 60.0f;
constexpr int         cLifeFrames = 240;
const char* const     cBullet = "BulletHell_StraightBullet";

// The scene: the Mgr with the watched list (and the pool on our side), and
// twenty emitters of five bullets every 12 frames (0.18 s and the firing frame), a fan of 40 degrees.
class Volleys
{
public:
    explicit Volleys(bool pooled) : pooled(pooled)
    {
        bench::ResetScene(cFrameTime);
        // Active in the file too: instantiated bullets fly as taken ones do.
        bench::ReadBulletPrefab(cBullet, "bool active:True\n");
        GameObject* const mgrObject = Placed("Mgr", "Mgr", ZVector3(0.0f, -500.0f, 0.0f));
        if (pooled)
        {
            Factory().AddComponent(mgrObject, "BH_MinionController", false);
        }
        indicator = dynamic_cast<HitPointIndicator*>(Factory().AddComponent(mgrObject, "HitPointIndicator", false));
        mgr = Factory().GetGameObjectHandleByID(mgrObject->id);
        for (int i = 0; i < cEmitters; ++i)
        {
            GameObject* const object = Placed("Emitter", "Enemy", ZVector3(static_cast<float>(i) - 10.0f, 0.0f, -30.0f));
            BH_BulletSpawnerStandalone* const emitter = dynamic_cast<BH_BulletSpawnerStandalone*>(
                Factory().AddComponent(object, "BH_BulletSpawnerStandalone", false));
            emitter->bulletPrefabName = cBullet;
            emitter->shotNum = 1000000;
            emitter->spawnsPerShot = 5;
            emitter->shotinterval = 0.18f;
            emitter->shotSpreadPolicy = 1;
            emitter->shotSpreadAngleMin = -20.0f;
            emitter->shotSpreadAngleMax = 20.0f;
        }
        StartOfPlayWalk();
        for (int frame = 0; frame < cWarmUpFrames; ++frame)
        {
            Frame();
        }
    }

    ~Volleys()
    {
        bench::EndScene();
    }

    void Frame()
    {
        UpdateBehaviours();
        for (const GameObjectHolder& fired : indicator->targets)
        {
            inFlight.push_back({ fired, frame });
        }
        indicator->targets.clear();
        while (!inFlight.empty() && inFlight.front().fired + cLifeFrames <= frame)
        {
            if (inFlight.front().bullet != nullptr)
            {
                Despawn(*inFlight.front().bullet, pooled, mgr);
            }
            inFlight.pop_front();
        }
        ClearTransformFlags();
        Factory().FlushPendingChanges();
        ++frame;
    }

    size_t Live() const
    {
        return inFlight.size();
    }

private:
    struct Flight
    {
        GameObjectHolder bullet;
        int              fired = 0;
    };

    bool                pooled = false;
    HitPointIndicator*  indicator = nullptr;
    GameObjectHolder    mgr;
    std::deque<Flight>  inFlight;
    int                 frame = 0;
};

void Run(benchmark::State& state, const bool pooled)
{
    Volleys scene(pooled);
    if (scene.Live() < 1900 || scene.Live() > 2100)
    {
        std::fprintf(stderr, "%zu bullets in the air, not about 2,000\n", scene.Live());
        std::exit(1);
    }
    for (auto _ : state)
    {
        scene.Frame();
    }
    state.counters["bullets"] = static_cast<double>(scene.Live());
}

void VolleysOurs(benchmark::State& state)
{
    Run(state, true);
}

void VolleysTheirs(benchmark::State& state)
{
    Run(state, false);
}

double Fastest(const std::vector<double>& times)
{
    return *std::min_element(times.begin(), times.end());
}

} // namespace

BENCHMARK(VolleysOurs)->Name("Emitters20/ours")->Iterations(cTimedFrames)->Repetitions(5)
    ->ComputeStatistics("min", Fastest)->ReportAggregatesOnly(true);
BENCHMARK(VolleysTheirs)->Name("Emitters20/theirs")->Iterations(cTimedFrames)->Repetitions(5)
    ->ComputeStatistics("min", Fastest)->ReportAggregatesOnly(true);

ORRELUNE_BENCH_MAIN()
