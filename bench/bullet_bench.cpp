// Twenty moving emitters keep about 1,000 pooled bullets in the air, each
// bullet turning about the camera's view axis, facing its way and leaving
// after a second: a frame of the play step (the emitters, the bullets, the
// set-up coroutines). The end-of-frame flush runs untimed; the renderer's
// matrices and the frame flags, which neither side needs, are left out.
// Ours is the behaviours, with every look-up they make; theirs is a plain
// loop of the same motion maths (speed, turn, facing, step) over the same
// bullets' Transforms, held by pointer, with nothing looked up, spawned or
// parked.

#include "BulletHellScene.h"
#include "Compare.h"

#include "ai/LeafNode.h"
#include "enemies/BulletHell_BaseBullet.h"
#include "enemies/BulletHell_BulletSpawner.h"
#include "runtime/GameObject.h"
#include "runtime/PlayStep.h"
#include "runtime/Transform.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using MathLib::ZVector3;
using bench::Factory;
using bench::Placed;

namespace
{

constexpr int     cEmitters = 20;
constexpr int     cWarmUpFrames = 120;
constexpr int     cTimedFrames = 600;
constexpr float   cFrameTime = 1.0f / 60.0f;
const char* const cBullet = "BulletHell_StraightBullet";

// Speed 10, a turn of 30 degrees a second, gone after a second.
const char* const cBulletLines = "bool usePooling:True\nfloat initSpeed:10\nfloat maxSpeed:10\nfloat angularVel:30\n"
                                 "int despawnPolicy:2\nfloat maxDuration:1\n";

// What the plain loop keeps of one bullet.
struct Motion
{
    Transform* transform = nullptr;
    ZVector3   startPos;
    ZVector3   moveDir;
    ZVector3   upDir;
    float      elapsed = 0.0f;
    float      speed = 0.0f;
    float      maxSpeed = 0.0f;
    float      angularVel = 0.0f;
    float      maxDuration = 0.0f;
    bool       due = false;
};

// The Mgr with its pool, the camera and the player, and twenty emitters
// drifting slowly, each a shot of five every sixth frame, fanned over 40
// degrees.
class Swarm
{
public:
    Swarm()
    {
        bench::ResetScene(cFrameTime);
        bench::ReadBulletPrefab(cBullet, cBulletLines);
        GameObject* const mgr = Placed("Mgr", "Mgr", ZVector3(0.0f, -500.0f, 0.0f));
        Factory().AddComponent(mgr, "BH_MinionController", false);
        Placed("MainCamera", "MainCamera", ZVector3());
        Placed("Ship", "Player", ZVector3(0.0f, 0.0f, -20.0f));
        for (int i = 0; i < cEmitters; ++i)
        {
            GameObject* const object = Placed("Emitter", "Enemy", ZVector3(static_cast<float>(i) - 10.0f, 0.0f, -30.0f));
            BulletHell_BulletSpawner* const emitter = dynamic_cast<BulletHell_BulletSpawner*>(
                Factory().AddComponent(object, "BulletHell_BulletSpawner", false));
            emitter->bulletPrefabName = cBullet;
            emitter->usePooling = true;
            emitter->initSpeed = 0.5f;
            emitter->maxSpeed = 0.5f;
            emitter->shotNum = 1000000;
            emitter->spawnsPerShot = 5;
            emitter->shotinterval = 5.0f * cFrameTime - 0.001f;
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

    ~Swarm()
    {
        bench::EndScene();
    }

    void Frame()
    {
        UpdateBehaviours();
        Flush();
    }

    void Flush()
    {
        Factory().FlushPendingChanges();
    }

    // The bullets in the air now, for the plain loop.
    std::vector<Motion> Flying() const
    {
        std::vector<Motion> flying;
        for (GameObject* const object : Factory().FindGameObjects(cBullet))
        {
            BulletHell_BaseBullet* const bullet = object->GetComponent<BulletHell_BaseBullet>();
            if (object->GetActiveState() == 0 || bullet == nullptr || !bullet->active)
            {
                continue;
            }
            flying.push_back({ object->GetComponent<Transform>(), bullet->startPos, bullet->moveDir, bullet->upDir,
                               bullet->elapsed, bullet->speed, bullet->maxSpeed, bullet->angularVel,
                               bullet->maxDuration, false });
        }
        return flying;
    }
};

// The same maths as the bullet's own steps: its age and the lifetime test
// (noted, not acted on), the speed bound, the turn about the view axis, the
// facing and the step.
void PlainFrame(std::vector<Motion>& flying, const ZVector3& viewAxis)
{
    for (Motion& bullet : flying)
    {
        bullet.elapsed += cFrameTime;
        bullet.due = bullet.due || bullet.elapsed >= bullet.maxDuration;
        if (std::fabs(bullet.speed) > bullet.maxSpeed)
        {
            bullet.speed = bullet.speed >= 0.0f ? bullet.maxSpeed : -bullet.maxSpeed;
        }
        bullet.moveDir = RotatedAbout(bullet.moveDir, viewAxis, bullet.angularVel * cFrameTime);
        bullet.transform->LookAt(bullet.moveDir, false, bullet.upDir);
        bullet.transform->m_position += bullet.moveDir.Normalized() * (bullet.speed * cFrameTime);
    }
}

void Check(const size_t live)
{
    if (live < 900 || live > 1100)
    {
        std::fprintf(stderr, "%zu bullets in the air, not about 1,000\n", live);
        std::exit(1);
    }
}

void BulletsOurs(benchmark::State& state)
{
    Swarm swarm;
    Check(swarm.Flying().size());
    for (auto _ : state)
    {
        UpdateBehaviours();
        // Nothing is destroyed once the pool has grown: the flush is the
        // frame's, not the play step's.
        state.PauseTiming();
        swarm.Flush();
        state.ResumeTiming();
    }
    state.counters["bullets"] = static_cast<double>(swarm.Flying().size());
}

void BulletsTheirs(benchmark::State& state)
{
    Swarm swarm;
    std::vector<Motion> flying = swarm.Flying();
    Check(flying.size());
    const ZVector3 viewAxis(0.0f, 0.0f, 1.0f);
    for (auto _ : state)
    {
        PlainFrame(flying, viewAxis);
    }
    benchmark::DoNotOptimize(flying.data());
    state.counters["bullets"] = static_cast<double>(flying.size());
}

} // namespace

BENCHMARK(BulletsOurs)->Name("Bullets1000/ours")->Iterations(cTimedFrames)->Repetitions(5)
    ->ComputeStatistics("min", bench::Fastest)->ReportAggregatesOnly(true);
BENCHMARK(BulletsTheirs)->Name("Bullets1000/theirs")->Iterations(cTimedFrames)->Repetitions(5)
    ->ComputeStatistics("min", bench::Fastest)->ReportAggregatesOnly(true);

ORRELUNE_BENCH_MAIN()
