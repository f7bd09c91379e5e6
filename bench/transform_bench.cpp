// One frame of Transform::ApplyTRS over 5,000 live objects, half of them
// children of the other half, against a flat glm loop that builds the same
// 5,000 model matrices, parents before children.

#include "Compare.h"

#include "runtime/Factory.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/transform.hpp>

#include <random>
#include <string>
#include <vector>

namespace
{

// Roots fill indices 0 to 2499 and children 2500 to 4999. The benchmark names spell out 5000 as
// text, so they must be edited by hand if either count changes.
constexpr int cRoots = 2500;
constexpr int cChildren = 2500;
// Objects are filed under a few dozen prefab names, as in a level.
constexpr int cPrefabNames = 40;

// One object's input, read by both sides so that they build matrices from the same numbers.
struct Placement
{
    glm::vec3 position;
    glm::vec3 degrees;
    glm::vec3 scale;
    int       parent;    // index of the parent, -1 for a root
};

// The fixed seed repeats the same scene on every run of a build. Roots come before children and a
// child draws its parent from 0 to cRoots - 1, so a parent's index is always below its child's and
// the hierarchy is two levels deep.
std::vector<Placement> MakePlacements()
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> offset(-50.0f, 50.0f);
    std::uniform_real_distribution<float> angle(-180.0f, 180.0f);
    std::uniform_real_distribution<float> size(0.5f, 2.0f);
    std::uniform_int_distribution<int> root(0, cRoots - 1);
    std::vector<Placement> placements;
    for (int i = 0; i < cRoots + cChildren; ++i)
    {
        placements.push_back({ glm::vec3(offset(rng), offset(rng), offset(rng)),
                               glm::vec3(angle(rng), angle(rng), angle(rng)),
                               glm::vec3(size(rng), size(rng), size(rng)), i < cRoots ? -1 : root(rng) });
    }
    return placements;
}

const std::vector<Placement>& Placements()
{
    static const std::vector<Placement> placements = MakePlacements();
    return placements;
}

// The live scene, built once through the factory.
const std::vector<Transform*>& SceneTransforms()
{
    // Doubles as the built flag: while it is empty the scene has not been made. Entries keep the
    // order of Placements().
    static std::vector<Transform*> transforms;
    if (!transforms.empty())
    {
        return transforms;
    }
    Interface::FactoryInterface* const factory = GetFactory();
    factory->RegisterCoreComponents();
    std::vector<GameObject*> objects;
    for (const Placement& placement : Placements())
    {
        // The size is read before this object is pushed, so it is the object's own index: object
        // 41 becomes "Prefab1", and each name ends up with 125 objects.
        const std::string name = "Prefab" + std::to_string(objects.size() % cPrefabNames);
        GameObject* const object = factory->CreateGameObject(name, false);
        Transform* const transform = dynamic_cast<Transform*>(factory->AddComponent(object, "Transform", false));
        transform->m_position = MathLib::ZVector3(placement.position.x, placement.position.y, placement.position.z);
        transform->m_rotationAxis = MathLib::ZVector3(placement.degrees.x, placement.degrees.y, placement.degrees.z);
        transform->m_scale = MathLib::ZVector3(placement.scale.x, placement.scale.y, placement.scale.z);
        if (placement.parent >= 0)
        {
            // The parent is already in the list, because only indices from 2500 up have one and it
            // lies below 2500.
            object->SetParent(objects[static_cast<std::size_t>(placement.parent)]->id);
        }
        objects.push_back(object);
        transforms.push_back(transform);
    }
    // As a scene load ends.
    factory->ReassignDeletedPtrs();
    return transforms;
}

// The scene is fetched before the loop, so building it is not timed; clearing the flags is.
void ApplyTRSOurs(benchmark::State& state)
{
    const std::vector<Transform*>& transforms = SceneTransforms();
    for (auto _ : state)
    {
        // The frame's end: every transform recomputes once in the next one.
        for (Transform* const transform : transforms)
        {
            // Without this, later iterations could time the return of a kept matrix instead of its
            // computation.
            transform->m_matrixValid = false;
        }
        for (Transform* const transform : transforms)
        {
            const MathLib::ZMatrix4 model = transform->ApplyTRS();
            benchmark::DoNotOptimize(model);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(transforms.size()));
}

void ApplyTRSTheirs(benchmark::State& state)
{
    const std::vector<Placement>& placements = Placements();
    // Degrees to radians, about pi / 180: 90 degrees gives 1.5708.
    const float factor = 0.01745328f;
    // Allocated once outside the timed loop and overwritten by each iteration.
    std::vector<glm::mat4> models(placements.size());
    for (auto _ : state)
    {
        for (std::size_t i = 0; i < placements.size(); ++i)
        {
            const Placement& p = placements[i];
            // The rightmost factor acts first: the turn about x, then y, then z.
            const glm::quat rotation = glm::angleAxis(p.degrees.z * factor, glm::vec3(0.0f, 0.0f, 1.0f)) *
                                       glm::angleAxis(p.degrees.y * factor, glm::vec3(0.0f, 1.0f, 0.0f)) *
                                       glm::angleAxis(p.degrees.x * factor, glm::vec3(1.0f, 0.0f, 0.0f));
            glm::mat4 model = glm::translate(p.position) * glm::mat4_cast(rotation) * glm::scale(p.scale);
            if (p.parent >= 0)
            {
                // The parent's entry was already written in this same pass, since its index is
                // lower: object 2500 with parent 17 reads models[17], computed 2483 steps earlier.
                model = models[static_cast<std::size_t>(p.parent)] * model;
            }
            models[i] = model;
            benchmark::DoNotOptimize(models[i]);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(placements.size()));
}

BENCHMARK(ApplyTRSOurs)->Name("ApplyTRS5000/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(ApplyTRSTheirs)->Name("ApplyTRS5000/theirs")->Unit(benchmark::kMicrosecond);

} // namespace

ORRELUNE_BENCH_MAIN()
