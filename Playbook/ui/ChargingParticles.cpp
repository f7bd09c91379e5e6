/*
 * Runs a pool of trail objects through an endless cycle of launch, hidden flight and visible
 * flight. Start fills two parallel vectors, a handle and a timer for each streak, and staggers the
 * timers so that the launches spread over the cycle. Update advances each timer and picks the
 * phase from its value alone; at the end of the cycle it calls Launch, which draws a new point and
 * sets place and velocity. ShowTrail touches only the trail's width and scales, so a hidden streak
 * keeps its velocity.
 */
#include "ui/ChargingParticles.h"

#include "factory/graphics/components/TrailRenderer.h"
#include "infrastructure/BoundedDraw.h"
#include "infrastructure/SeedSource.h"
#include "physics/Rigidbody.h"
#include "reflection/ClassRegistry.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"
#include "runtime/ZTime.h"

#include <random>

using MathLib::ZVector3;

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<ChargingParticles>(), true);

const char* const cName = "ChargingParticles";
const char* const cStreakPrefab = "ChargingPoint_child0";
const int         cStreaksPerTime = 15;
const float       cCyclePerTime = 1.5f;

} // namespace

ChargingParticles::ChargingParticles()
{
    Reflect();
}

// The copy takes over the handles and timers, so it drives the same streaks as its source and its
// Start makes no new ones. Reflect runs again because AddVariable is given the addresses of this
// object's own members.
ChargingParticles::ChargingParticles(const ChargingParticles& other)
    : Monobehaviour(other)
    , particles(other.particles)
    , particleTimers(other.particleTimers)
    , particleSpeed(other.particleSpeed)
    , randX(other.randX)
    , randY(other.randY)
    , randZ(other.randZ)
    , particleLifeTime(other.particleLifeTime)
    , target(other.target)
    , origin(other.origin)
    , particleWidth(other.particleWidth)
    , particleTimes(other.particleTimes)
    , endTime(other.endTime)
    , delayTime(other.delayTime)
{
    Reflect();
}

void ChargingParticles::Reflect()
{
    AddVariable("particleSpeed", &particleSpeed);
    AddVariable("randX", &randX);
    AddVariable("randY", &randY);
    AddVariable("randZ", &randZ);
    AddVariable("particleLifeTime", &particleLifeTime);
    AddVariable("origin", &origin);
    AddVariable("particleWidth", &particleWidth);
    AddVariable("particleTimes", &particleTimes);
    AddVariable("endTime", &endTime);
    AddVariable("delayTime", &delayTime);
}

Component* ChargingParticles::GetClass()
{
    return new ChargingParticles();
}

Component* ChargingParticles::Clone()
{
    return new ChargingParticles(*this);
}

ChargingParticles::~ChargingParticles() = default;

void ChargingParticles::Start()
{
    if (!particles.empty())
    {
        return;
    }
    for (int i = 0; i < particleTimes * cStreaksPerTime; ++i)
    {
        GameObjectHolder particle = GetFactory()->InstantiatePrefabHandle(cStreakPrefab);
        if (particle == nullptr)
        {
            missing.Report(cName, std::string("prefab \"") + cStreakPrefab + "\": no streaks");
            return;
        }
        particles.push_back(particle);
        // With particleTimes 1 the 15 timers start at 0.0 to 1.4 and the cycle lasts 1.5 s, so the
        // last streak is launched first, after about 0.1 s. Count and cycle both grow with
        // particleTimes, which keeps the spacing: 30 streaks over 3.0 s at 2.
        particleTimers.push_back(static_cast<float>(i) * 0.1f);
        ShowTrail(**particle, false);
        TrailRenderer* const trail = particle->GetComponent<TrailRenderer>();
        if (trail != nullptr)
        {
            trail->Lifetime = particleLifeTime;
        }
        Rigidbody* const body = particle->GetComponent<Rigidbody>();
        if (body != nullptr)
        {
            body->velocity = ZVector3();
        }
        else
        {
            missing.Report(cName, std::string("Rigidbody on the streak \"") + cStreakPrefab + "\": it does not fly");
        }
    }
}

void ChargingParticles::Update()
{
    Transform* const transform = owner->GetComponent<Transform>();
    if (transform == nullptr)
    {
        missing.Report(cName, "Transform on \"" + owner->name + "\": the streaks stay");
        return;
    }
    const float dt = ZTime::GetInstance().deltaTime;
    for (size_t i = 0; i < particles.size(); ++i)
    {
        if (particles[i] == nullptr)
        {
            // The empty entry stays in place: erasing it from particles alone would pair the later
            // streaks with the wrong timers.
            continue;
        }
        GameObject& particle = **particles[i];
        float& timer = particleTimers[i];
        timer += dt;
        if (timer >= static_cast<float>(particleTimes) * cCyclePerTime)
        {
            // Hidden before the jump to the new launch point, and kept so until delayTime has
            // passed again.
            ShowTrail(particle, false);
            Launch(particle, transform->m_position);
            timer = 0.0f;
            continue;
        }
        if (timer >= delayTime)
        {
            ShowTrail(particle, true);
        }
        // Tested after delayTime so that it wins once both have passed. At the defaults the cycle
        // ends at 1.5, long before endTime 100, and the streak stays visible until its relaunch.
        if (timer >= endTime)
        {
            ShowTrail(particle, false);
        }
    }
}

void ChargingParticles::Launch(GameObject& particle, const ZVector3& centre)
{
    std::mt19937 generator(FreshSeed(&DeviceSeed));
    const float z = static_cast<float>(DrawBetween(generator, randZ.x, randZ.y));
    const float y = static_cast<float>(DrawBetween(generator, randY.x, randY.y));
    const float x = static_cast<float>(DrawBetween(generator, randX.x, randX.y));
    target = centre + ZVector3(x, y, z);
    Transform* const placed = particle.GetComponent<Transform>();
    if (placed != nullptr)
    {
        placed->m_position = origin ? centre : target;
    }
    Rigidbody* const body = particle.GetComponent<Rigidbody>();
    if (body != nullptr)
    {
        // The velocity points from target to centre whichever end the streak starts at. With
        // centre (0, 0, 0), target (-3, 0, 4) and speed 5 it is (3, 0, -4): a streak placed at the
        // centre leaves on the side opposite target.
        body->velocity = (centre - target).Normalized() * particleSpeed;
    }
}

void ChargingParticles::ShowTrail(GameObject& particle, const bool shown)
{
    TrailRenderer* const trail = particle.GetComponent<TrailRenderer>();
    if (trail == nullptr)
    {
        missing.Report(cName, std::string("TrailRenderer on the streak \"") + cStreakPrefab + "\": it is not drawn");
        return;
    }
    trail->Width = shown ? particleWidth : 0.0f;
    trail->StartScale = shown ? 1.0f : 0.0f;
    trail->EndScale = shown ? 1.0f : 0.0f;
}
