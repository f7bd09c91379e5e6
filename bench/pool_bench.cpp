// The bullet pool: 2,000 shots a frame taken from the spawn manager's pool,
// placed and returned, against instantiating the same prefab, placing it and
// destroying it. A frame ends with the factory's flush on both sides. The
// bullet's set-up is left out on both: a new bullet would run Start, a pooled
// one its set-up coroutine, once per shot either way; the pooled side still
// pays for making and dropping that coroutine.

#include "Compare.h"

#include "enemies/BH_MinionController.h"
#include "runtime/CoroutineSystem.h"
#include "runtime/Factory.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"
#include "runtime/ZTime.h"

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

constexpr int     cShots = 2000;
const char* const cBullet = "BulletHell_StraightBullet";

Interface::Factory& Factory()
{
    return *Interface::Factory::GetInstance();
}

GameObject* Placed(const std::string& name, const std::string& tag)
{
    GameObject* const object = Factory().CreateGameObject(name, false);
    object->tag = tag;
    Factory().AddComponent(object, "Transform", false);
    return object;
}

ZVector3 ShotPosition(const int i)
{
    return ZVector3(static_cast<float>(i % 50), static_cast<float>(i / 50), -30.0f);
}

struct Scene
{
    Scene()
    {
        ZTime::GetInstance().deltaTime = 1.0f / 60.0f;
        Factory().RegisterCoreComponents();
        const std::filesystem::path prefab = std::filesystem::temp_directory_path() / "pool_bench_bullet.PREFAB";
        std::ofstream(prefab) << "Prefab:\nGameObject:\nstring gameObjName:" << cBullet << "\nstring prefabName:"
                              << cBullet << "\n---\nTransform:\n---\nSphereCollider:\nfloat m_sphere.mRadius:0.3\n"
                              << "---\nBulletHell_BaseBullet:\nbool usePooling:True\n";
        Factory().ReadResourceFile(prefab.string());
        std::filesystem::remove(prefab);
        // The partners the bullets look up come first, as a level has them.
        Placed("Ship", "Player");
        Placed("MainCamera", "MainCamera");
        GameObject* const manager = Placed("Manager", "Mgr");
        pool = dynamic_cast<BH_MinionController*>(Factory().AddComponent(manager, "BH_MinionController", false));
        if (pool == nullptr)
        {
            std::fprintf(stderr, "no BH_MinionController to benchmark\n");
            std::exit(1);
        }
        pool->Start();
        shots.resize(cShots);
    }

    void PooledFrame()
    {
        for (int i = 0; i < cShots; ++i)
        {
            shots[i] = pool->TakeFromPool(cBullet);
            shots[i]->GetComponent<Transform>()->m_position = ShotPosition(i);
        }
        for (const GameObjectHolder& shot : shots)
        {
            pool->ReturnToPool(shot);
        }
        CoroutineSystem::GetInstance().ClearCoroutines();
        Factory().FlushPendingChanges();
    }

    void InstantiatedFrame()
    {
        for (int i = 0; i < cShots; ++i)
        {
            shots[i] = Factory().InstantiatePrefabHandle(cBullet);
            shots[i]->GetComponent<Transform>()->m_position = ShotPosition(i);
        }
        for (const GameObjectHolder& shot : shots)
        {
            shot->Destroy();
        }
        Factory().FlushPendingChanges();
    }

    size_t Population() const
    {
        const GameObjectMap& objects = Factory().GetGameObjectMap();
        const GameObjectMap::const_iterator group = objects.find(cBullet);
        return group != objects.end() ? group->second.size() : 0;
    }

    BH_MinionController*          pool = nullptr;
    std::vector<GameObjectHolder> shots;
};

Scene& TheScene()
{
    static std::unique_ptr<Scene> scene;
    if (scene == nullptr)
    {
        scene = std::make_unique<Scene>();
        // Both sides leave what they should: a full pool, and nothing.
        scene->PooledFrame();
        scene->PooledFrame();
        if (scene->Population() != cShots || scene->pool->freeLists[cBullet].size() != cShots)
        {
            std::fprintf(stderr, "the pool holds %zu bullets, %zu parked\n", scene->Population(),
                         scene->pool->freeLists[cBullet].size());
            std::exit(1);
        }
    }
    return *scene;
}

void ShotsOurs(benchmark::State& state)
{
    Scene& scene = TheScene();
    for (auto _ : state)
    {
        scene.PooledFrame();
    }
    state.SetItemsProcessed(state.iterations() * cShots);
}

void ShotsTheirs(benchmark::State& state)
{
    Scene& scene = TheScene();
    const size_t pooled = scene.Population();
    for (auto _ : state)
    {
        scene.InstantiatedFrame();
    }
    if (scene.Population() != pooled)
    {
        state.SkipWithError("instantiated shots were left behind");
    }
    state.SetItemsProcessed(state.iterations() * cShots);
}

double Fastest(const std::vector<double>& times)
{
    return *std::min_element(times.begin(), times.end());
}

} // namespace

BENCHMARK(ShotsOurs)->Name("PooledShots2000/ours")->Repetitions(5)->ComputeStatistics("min", Fastest)
    ->ReportAggregatesOnly(true);
BENCHMARK(ShotsTheirs)->Name("PooledShots2000/theirs")->Repetitions(5)->ComputeStatistics("min", Fastest)
    ->ReportAggregatesOnly(true);

ORRELUNE_BENCH_MAIN()
