// One undo snapshot of an editor scene: 1,000 live objects, each with a
// Transform and one or two more components, and 300 prefab templates. A
// property drag takes one snapshot per frame, so the time of a push bounds the
// frame rate of the drag; "frames/s" reports that bound. Once five snapshots
// are held every push also drops the oldest, as during a long drag. The other
// side copies the same stores with each component's plain copy constructor:
// the least a deep copy of polymorphic components can cost.

#include "Compare.h"

#include "physics/Collider.h"
#include "runtime/Component.h"
#include "runtime/Factory.h"
#include "runtime/GameObject.h"

#include <string>
#include <vector>

namespace
{

constexpr int cLiveObjects = 1000;
constexpr int cPrefabs = 300;
constexpr int cPrefabNames = 40;

const char* const cExtraClasses[] = { "BoxCollider", "SphereCollider", "Rigidbody" };

void BuildScene()
{
    static bool built = false;
    if (built)
    {
        return;
    }
    built = true;
    Interface::Factory* const factory = Interface::Factory::GetInstance();
    factory->RegisterCoreComponents();
    for (int i = 0; i < cLiveObjects; ++i)
    {
        GameObject* const object = factory->CreateGameObject("Prefab" + std::to_string(i % cPrefabNames), false);
        factory->AddComponent(object, "Transform", false);
        for (int extra = 0; extra < (i % 2 == 0 ? 2 : 1); ++extra)
        {
            // As after a load: the live colliders are in physics.
            Collider* const collider =
                dynamic_cast<Collider*>(factory->AddComponent(object, cExtraClasses[(i + extra) % 3], false));
            if (collider != nullptr)
            {
                collider->AddToPhysics();
            }
        }
    }
    for (int i = 0; i < cPrefabs; ++i)
    {
        GameObject* const prefab = new GameObject();
        prefab->prefabName = "Template" + std::to_string(i);
        prefab->name = prefab->prefabName;
        factory->GetPrefabMap()[prefab->prefabName] = prefab;
        factory->AddComponent(prefab, "Transform", true);
        factory->AddComponent(prefab, cExtraClasses[i % 3], true);
    }
    factory->ReassignDeletedPtrs();
}

void PushUndoStateOurs(benchmark::State& state)
{
    BuildScene();
    Interface::FactoryInterface* const factory = GetFactory();
    for (int i = 0; i < 5; ++i)
    {
        factory->PushUndoState(1);
    }
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(factory->PushUndoState(1));
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Plain copies held as a snapshot would hold them.
struct PlainSnapshot
{
    GameObjectMap objects;
    ComponentMap  components;
    PrefabMap     prefabs;
    ComponentMap  prefabComponents;
};

void CopyComponents(ComponentMap& destination, const ComponentMap& source)
{
    for (const ComponentMap::value_type& group : source)
    {
        ComponentGroup& copies = destination[group.first];
        for (const ComponentGroup::value_type& entry : group.second)
        {
            if (entry.second != nullptr)
            {
                copies[entry.first] = entry.second->Clone();
            }
        }
    }
}

void DeleteSnapshot(PlainSnapshot& snapshot)
{
    for (ComponentMap* const store : { &snapshot.components, &snapshot.prefabComponents })
    {
        for (ComponentMap::value_type& group : *store)
        {
            for (ComponentGroup::value_type& entry : group.second)
            {
                delete entry.second;
            }
        }
    }
    for (GameObjectMap::value_type& group : snapshot.objects)
    {
        for (GameObjectGroup::value_type& entry : group.second)
        {
            delete entry.second;
        }
    }
    for (PrefabMap::value_type& entry : snapshot.prefabs)
    {
        delete entry.second;
    }
}

void PushUndoStateTheirs(benchmark::State& state)
{
    BuildScene();
    Interface::FactoryInterface* const factory = GetFactory();
    std::vector<PlainSnapshot> held(5);
    std::size_t next = 0;
    for (auto _ : state)
    {
        PlainSnapshot& snapshot = held[next];
        DeleteSnapshot(snapshot);
        snapshot = PlainSnapshot();
        for (const GameObjectMap::value_type& group : factory->GetGameObjectMap())
        {
            for (const GameObjectGroup::value_type& entry : group.second)
            {
                snapshot.objects[group.first][entry.first] = new GameObject(*entry.second);
            }
        }
        CopyComponents(snapshot.components, factory->GetComponentMap());
        for (const PrefabMap::value_type& entry : factory->GetPrefabMap())
        {
            snapshot.prefabs[entry.first] = new GameObject(*entry.second);
        }
        CopyComponents(snapshot.prefabComponents, factory->GetPrefabComponentMap());
        benchmark::DoNotOptimize(snapshot);
        next = (next + 1) % held.size();
    }
    for (PlainSnapshot& snapshot : held)
    {
        DeleteSnapshot(snapshot);
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(PushUndoStateOurs)->Name("PushUndoState1000x300/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(PushUndoStateTheirs)->Name("PushUndoState1000x300/theirs")->Unit(benchmark::kMillisecond);

} // namespace

ORRELUNE_BENCH_MAIN()
