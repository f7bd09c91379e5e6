// The targeting HUD with 500 tracked objects a frame: the Targetter's whole
// update (pruning, new reticles, placing and the choice of target, objects
// found by id as the game does) against a plain loop that holds the same
// targets and reticles by pointer, projects the same positions and writes the
// same reticle fields. Each of our frames ends with the factory's end-of-frame
// flush, untimed, as the game's do. Before timing, both sides run 600 frames
// and must leave every reticle alike.

#include "Compare.h"

#include "factory/graphics/Graphics.h"
#include "factory/graphics/components/SpriteComponent.h"
#include "math/MathFunctions.h"
#include "math/Rotation.h"
#include "player/Targetter.h"
#include "player/WeaponsController.h"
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

using MathLib::ZVector2;
using MathLib::ZVector3;
using MathLib::ZVector4;

namespace
{

// The 25 by 20 grid in TargetPosition has exactly 500 cells, so a larger count starts to repeat x
// and y: target 500 stands in the column and row of target 0. The benchmark names below spell out
// 500 as text and don't follow this constant.
constexpr int   cTargets = 500;
constexpr int   cCheckedFrames = 600;
constexpr float cFrameTime = 1.0f / 60.0f;

Interface::Factory& Factory()
{
    return *Interface::Factory::GetInstance();
}

// Writes the position to both m_position and m_world_pos. PlainFrame projects from m_world_pos but
// measures distance from m_position, so the two have to agree for its choice of target to make
// sense.
GameObject* Placed(const std::string& name, const ZVector3& position)
{
    GameObject* const object = Factory().CreateGameObject(name, false);
    Factory().AddComponent(object, "Transform", false);
    Transform* const transform = object->GetComponent<Transform>();
    transform->m_position = position;
    transform->m_world_pos = position;
    transform->m_scale = ZVector3(1.0f, 1.0f, 1.0f);
    transform->ApplyTRS();
    return object;
}

// Spread in front of, beside and behind the camera: centred, on screen, at
// the edge and invisible reticles all occur.
ZVector3 TargetPosition(const int i)
{
    // Columns run from -12 to 12 and rows from -10 to 9 before the 0.8 scaling. Every seventh
    // target goes behind the camera at z 20, the others to between -30 and -34. Target 37, for
    // example, is in column 12 and row 1, with 37 % 7 = 2 and 37 % 5 = 2, which gives (0, -7.2,
    // -32).
    const float x = static_cast<float>(i % 25) - 12.0f;
    const float y = static_cast<float>((i / 25) % 20) - 10.0f;
    const float z = i % 7 == 0 ? 20.0f : -30.0f - static_cast<float>(i % 5);
    return ZVector3(x * 0.8f, y * 0.8f, z);
}

// What the plain loop holds: the same objects, by pointer.
struct PlainReticle
{
    // These pointers are borrowed from objects made through the factory. They are looked up once
    // in Scene's constructor, so the objects must outlive the plain loop's last frame.
    const Transform* target = nullptr;
    Transform*       reticle = nullptr;
    SpriteComponent* sprite = nullptr;
    int              targetID = -1;
    bool             waypoint = false;
};

struct Scene
{
    Scene()
    {
        ZTime::GetInstance().deltaTime = cFrameTime;
        Factory().RegisterCoreComponents();
        graphics& renderer = graphics::GetInstance();
        renderer.camera = MakeDefaultCamera(640, 480);
        // At the origin looking down -z, as the ship's camera rig is here.
        Camera& eye = renderer.camera;
        eye.Position = ZVector3();
        eye.Front = ZVector3(0.0f, 0.0f, -1.0f);
        eye.Up = ZVector3(0.0f, 1.0f, 0.0f);
        // Front (0, 0, -1) crossed with up (0, 1, 0) gives right as (1, 0, 0). The view and
        // projection are updated only after all the camera's vectors are set.
        eye.Right = eye.Front.Cross(eye.Up).Normalized();
        eye.WorldUp = eye.Up;
        renderer.UpdateViewProjection();
        const std::filesystem::path prefab = std::filesystem::temp_directory_path() / "hud_bench_TargetReticle.PREFAB";
        // The stream is a temporary, closed at the end of this statement, so the whole text is on
        // disk before ReadResourceFile opens it. The file can go once it has been read.
        std::ofstream(prefab) << "Prefab:\nGameObject:\nstring gameObjName:TargetReticle\n"
                                 "string prefabName:TargetReticle\n---\nTransform:\n---\nSpriteComponent:\n";
        Factory().ReadResourceFile(prefab.string());
        std::filesystem::remove(prefab);

        camera = Placed("MainCamera", ZVector3());
        GameObject* const ship = Placed("Ship", ZVector3());
        Factory().AddComponent(ship, "WeaponsController", false);
        targetter = dynamic_cast<Targetter*>(Factory().AddComponent(ship, "Targetter", false));
        targetter->Start();
        for (int i = 0; i < cTargets; ++i)
        {
            GameObject* const target = Placed("Target", TargetPosition(i));
            // Multiples of 11 become waypoints, 46 of the 500. They get their own texture and
            // can't be chosen as the target.
            target->tag = i % 11 == 0 ? "waypoint" : "Enemy";
            targetter->trackedIDs.push_back(target->id);
        }
        // One update has to run before the loop below, which copies the reticle pairs the
        // Targetter holds by then. PlainFrame works only on the pairs found here.
        targetter->Update();
        for (const ReticlePair& pair : targetter->reticles)
        {
            GameObject* const target = Factory().GetGameObjectByID(pair.targetID);
            GameObject* const reticle = Factory().GetGameObjectByID(pair.reticleID);
            plain.push_back({ target->GetComponent<Transform>(), reticle->GetComponent<Transform>(),
                              reticle->GetComponent<SpriteComponent>(), target->id, target->tag == "waypoint" });
        }
        view = -camera->GetComponent<Transform>()->m_modelMatrix.Basis3Z();
    }

    // The same rules as the Targetter's placing and choice.
    void PlainFrame()
    {
        // Works in three steps: project and style each reticle, collect those that may be chosen,
        // then pick the nearest. The alpha tests run in order and later ones win: centred gives 1,
        // behind the camera gives 0, and the screen edge gives 1 again, even for a target behind.
        const graphics& renderer = graphics::GetInstance();
        candidates.clear();
        for (PlainReticle& r : plain)
        {
            const ZVector3& world = r.target->m_world_pos;
            const ZVector2 s = renderer.World2Screen(ZVector4(world.x, world.y, world.z, 1.0f));
            r.reticle->m_scale = ZVector3(0.1f, 0.1f, 1.0f);
            r.reticle->m_position.x = s.x;
            r.reticle->m_position.y = s.y;
            float alpha = 0.5f;
            const float facing = view.Dot(world);
            if (s.x > -0.07f && s.x < 0.07f && s.y > -0.07f && s.y < 0.07f)
            {
                alpha = 1.0f;
                // The camera stands at the origin, so the target's position is also the offset
                // from the camera, and its dot product with the view direction is positive only in
                // front.
                if (facing > 0.0f && !r.waypoint)
                {
                    candidates.push_back(&r);
                }
            }
            if (facing < 0.0f)
            {
                alpha = 0.0f;
            }
            const char* texture = r.waypoint ? "waypoint" : "target";
            // A target projected to (1.4, 0.2), for example, becomes a small opaque arrow and ends
            // up at (0.9, 0.2) after the clamp.
            if (s.x >= 0.9f || s.x <= -0.9f || s.y >= 0.9f || s.y <= -0.9f)
            {
                r.reticle->m_scale = ZVector3(0.05f, 0.05f, 1.0f);
                texture = "arrow";
                alpha = 1.0f;
                // The angle from straight up doesn't tell left from right, so the sign comes from
                // x: a reticle directly to the right gets -90 degrees. This must use the position
                // before it is clamped, since clamping one axis would change the direction.
                float angle =
                    MathLib::RadToDeg(MathLib::Angle(ZVector3(0.0f, 1.0f, 0.0f), r.reticle->m_position.Normalized()));
                r.reticle->m_rotationAxis.z = r.reticle->m_position.x > 0.0f ? -angle : angle;
            }
            else
            {
                // Clears the turn left by an earlier frame in which this reticle was an arrow.
                r.reticle->m_rotationAxis = ZVector3();
            }
            r.reticle->m_position.x = std::clamp(s.x, -0.9f, 0.9f);
            r.reticle->m_position.y = std::clamp(s.y, -0.9f, 0.9f);
            r.sprite->color.w = alpha;
            r.sprite->textureName = texture;
        }
        float nearest = 9999.0f;
        chosen = -1;
        for (const PlainReticle* const candidate : candidates)
        {
            // Distance is measured from the origin, where the ship and camera stand. On a tie the
            // earlier candidate stays, and with no candidates chosen remains -1.
            const float distance = candidate->target->m_position.Length();
            if (distance < nearest)
            {
                nearest = distance;
                chosen = candidate->targetID;
            }
        }
    }

    struct Snapshot
    {
        std::vector<ZVector3>    positions;
        std::vector<ZVector3>    rotations;
        std::vector<float>       alphas;
        std::vector<std::string> textures;

        bool operator==(const Snapshot& other) const
        {
            return positions == other.positions && rotations == other.rotations && alphas == other.alphas &&
                   textures == other.textures;
        }
    };

    // Resets every field it records, so the second run can't pass the comparison on values left
    // over from the first.
    Snapshot TakeAndClear()
    {
        Snapshot shot;
        for (PlainReticle& r : plain)
        {
            shot.positions.push_back(r.reticle->m_position);
            shot.rotations.push_back(r.reticle->m_rotationAxis);
            shot.alphas.push_back(r.sprite->color.w);
            shot.textures.push_back(r.sprite->textureName);
            r.reticle->m_position = ZVector3();
            r.reticle->m_rotationAxis = ZVector3();
            r.sprite->color.w = 0.0f;
            r.sprite->textureName.clear();
        }
        return shot;
    }

    GameObject*                camera = nullptr;
    Targetter*                 targetter = nullptr;
    std::vector<PlainReticle>  plain;
    // Points into the elements of plain, which therefore mustn't grow or be reordered after the
    // constructor. Clearing it each frame keeps its capacity.
    std::vector<PlainReticle*> candidates;
    ZVector3                   view;
    int                        chosen = -1;
};

// Builds and checks the scene on the first call, then returns the same one to both benchmarks.
// They call it ahead of their timed loops, so this work isn't measured.
Scene& TheScene()
{
    static std::unique_ptr<Scene> scene;
    if (scene == nullptr)
    {
        scene = std::make_unique<Scene>();
        for (int frame = 0; frame < cCheckedFrames; ++frame)
        {
            scene->targetter->Update();
            Factory().FlushPendingChanges();
        }
        const int ourChoice = scene->targetter->currentTargetID;
        const Scene::Snapshot ours = scene->TakeAndClear();
        for (int frame = 0; frame < cCheckedFrames; ++frame)
        {
            scene->PlainFrame();
        }
        const Scene::Snapshot theirs = scene->TakeAndClear();
        // A choice of -1 fails too, because two sides that both chose nothing would agree without
        // testing the choice.
        if (!(theirs == ours) || scene->chosen != ourChoice || ourChoice == -1)
        {
            for (size_t i = 0; i < ours.positions.size(); ++i)
            {
                if (!(ours.positions[i] == theirs.positions[i]) || ours.alphas[i] != theirs.alphas[i] ||
                    ours.textures[i] != theirs.textures[i] || !(ours.rotations[i] == theirs.rotations[i]))
                {
                    std::fprintf(stderr, "%zu: %f %f / %f %f, %f/%f %s/%s %f/%f\n", i, ours.positions[i].x,
                                 ours.positions[i].y, theirs.positions[i].x, theirs.positions[i].y, ours.alphas[i],
                                 theirs.alphas[i], ours.textures[i].c_str(), theirs.textures[i].c_str(),
                                 ours.rotations[i].z, theirs.rotations[i].z);
                    // Only the first differing reticle is printed. If the reticles match and just
                    // the choice differs, the line after the loop is the one that shows it.
                    break;
                }
            }
            std::fprintf(stderr, "choice %d %d\n", ourChoice, scene->chosen);
            std::fprintf(stderr, "the targetter and the plain loop disagree on the reticles\n");
            std::exit(1);
        }
    }
    return *scene;
}

void TargetsOurs(benchmark::State& state)
{
    Scene& scene = TheScene();
    for (auto _ : state)
    {
        scene.targetter->Update();
        state.PauseTiming();
        Factory().FlushPendingChanges();
        state.ResumeTiming();
    }
    // Counts each target as an item, so the reported rate is targets per second, not frames.
    state.SetItemsProcessed(state.iterations() * cTargets);
}

void TargetsTheirs(benchmark::State& state)
{
    Scene& scene = TheScene();
    for (auto _ : state)
    {
        scene.PlainFrame();
        // Makes the compiler treat the choice as used, so it can't drop the work that leads to it.
        benchmark::DoNotOptimize(scene.chosen);
    }
    state.SetItemsProcessed(state.iterations() * cTargets);
}

} // namespace

// Runs nine repetitions and reports only the aggregates, with an added "min" figure. Both
// benchmarks need the same settings for their figures to be comparable.
BENCHMARK(TargetsOurs)->Name("Targets500/ours")->Repetitions(9)->ComputeStatistics("min", bench::Fastest)
    ->ReportAggregatesOnly(true);
BENCHMARK(TargetsTheirs)->Name("Targets500/theirs")->Repetitions(9)->ComputeStatistics("min", bench::Fastest)
    ->ReportAggregatesOnly(true);

ORRELUNE_BENCH_MAIN()
