/*
 * Throws out a number of trail objects once, after a delay. Start lengthens the delay by a random
 * amount, and Update waits for it, sets the spawned flag and calls Burst. Burst settles the main
 * direction and the spread from the object's velocity; for each trail, Scattered then draws a
 * direction and LaunchTrail writes speed, place, size and lifetime into the new object's
 * components. Burst itself does not look at the timer or the flag, so a direct call works at once
 * and leaves the timed burst pending.
 */
#include "ui/ExplodeTrails.h"

#include "ai/LeafNode.h"
#include "factory/graphics/components/ParticleEmitterComponent.h"
#include "infrastructure/DestroyTime.h"
#include "infrastructure/SeedSource.h"
#include "math/Random.h"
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

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<ExplodeTrails>(), true);

const char* const cName = "ExplodeTrails";
const ZVector3    cWorldUp(0.0f, 1.0f, 0.0f);

// A trail's direction: dir tilted off itself by up to tiltRange degrees,
// then turned about itself by up to twistRange.
ZVector3 Scattered(const ZVector3& dir, const float tiltRange, const float twistRange)
{
    std::mt19937 generator(FreshSeed(&DeviceSeed));
    ZVector3 side = MathLib::Cross(dir, cWorldUp);
    // A dir parallel to the world's up axis gives a zero cross product and so no axis to tilt
    // about. The X axis stands in: for dir (0, 1, 0) the tilt axis becomes (0, 0, 1).
    if (side.LengthSq() == 0.0f)
    {
        side = ZVector3(1.0f, 0.0f, 0.0f);
    }
    const ZVector3 axis = MathLib::Cross(side, dir);
    const float tilt = std::uniform_real_distribution<float>(0.0f, tiltRange)(generator);
    const float twist = std::uniform_real_distribution<float>(0.0f, twistRange)(generator);
    // The tilt has to come first, since turning dir about itself changes nothing. The angles are
    // drawn evenly, not the area they cover, so trails lie denser near dir than far from it.
    return RotatedAbout(RotatedAbout(dir, axis, tilt), dir, twist).Normalized();
}

} // namespace

ExplodeTrails::ExplodeTrails()
{
    Reflect();
}

ExplodeTrails::ExplodeTrails(const ExplodeTrails& other)
    : Monobehaviour(other)
    , prefabName(other.prefabName)
    , spawnAmt(other.spawnAmt)
    , force(other.force)
    , lifetime(other.lifetime)
    , lifetimeVariance(other.lifetimeVariance)
    , scaleVariance(other.scaleVariance)
    , forceVariance(other.forceVariance)
    , initDelayVariance(other.initDelayVariance)
    , initDelay(other.initDelay)
    , timer(other.timer)
    , spawned(other.spawned)
    , destroyOnComplete(other.destroyOnComplete)
    , rigidbody(other.rigidbody)
{
    Reflect();
}

void ExplodeTrails::Reflect()
{
    AddVariable("prefabName", &prefabName);
    AddVariable("spawnAmt", &spawnAmt);
    AddVariable("force", &force);
    AddVariable("lifetime", &lifetime);
    AddVariable("lifetimeVariance", &lifetimeVariance);
    AddVariable("scaleVariance", &scaleVariance);
    AddVariable("initDelay", &initDelay);
    AddVariable("destroyOnComplete", &destroyOnComplete);
    AddVariable("forceVariance", &forceVariance);
    AddVariable("initDelayVariance", &initDelayVariance);
}

Component* ExplodeTrails::GetClass()
{
    return new ExplodeTrails();
}

Component* ExplodeTrails::Clone()
{
    return new ExplodeTrails(*this);
}

ExplodeTrails::~ExplodeTrails() = default;

void ExplodeTrails::Start()
{
    // A variance of 5 adds 0.0 to 0.4 s. The sum is kept in initDelay itself, which is what Update
    // compares with.
    initDelay += static_cast<float>(MathLib::RandBelow(initDelayVariance)) * 0.1f;
    rigidbody = owner->GetComponent<Rigidbody>();
}

void ExplodeTrails::Update()
{
    timer += ZTime::GetInstance().deltaTime;
    if (timer < initDelay || spawned)
    {
        return;
    }
    spawned = true;
    Transform* const transform = owner->GetComponent<Transform>();
    if (transform == nullptr)
    {
        missing.Report(cName, "Transform on \"" + owner->name + "\": the trails start at the origin");
    }
    Burst(transform != nullptr ? transform->m_position : ZVector3());
    if (destroyOnComplete)
    {
        owner->Destroy();
    }
}

void ExplodeTrails::Burst(const ZVector3& position)
{
    // Looked up again: the body may have gone since Start. One at rest has
    // no direction to keep.
    rigidbody = owner->GetComponent<Rigidbody>();
    const bool moving = rigidbody != nullptr && rigidbody->velocity.LengthSq() > 0.0f;
    const ZVector3 dir = moving ? rigidbody->velocity.Normalized() : ZVector3(0.0f, 0.0f, 1.0f);
    // At rest, a tilt of up to 180 and a twist of up to 360 degrees reach every direction. In
    // motion the trails stay within 60 degrees of the velocity and cover a third of the turn about
    // it.
    const float tiltRange = moving ? 60.0f : 180.0f;
    const float twistRange = moving ? 120.0f : 360.0f;
    for (int i = 0; i < spawnAmt; ++i)
    {
        const ZVector3 direction = Scattered(dir, tiltRange, twistRange);
        GameObject* const trail = GetFactory()->InstantiatePrefab(prefabName);
        if (trail == nullptr)
        {
            missing.Report(cName, "prefab \"" + prefabName + "\": no trails");
            // Each trail uses the same prefab name, so the first failure ends the burst.
            return;
        }
        LaunchTrail(*trail, direction, position);
    }
}

void ExplodeTrails::LaunchTrail(GameObject& trail, const ZVector3& direction, const ZVector3& position)
{
    // All three numbers are drawn before any component is looked up, so a trail that lacks one
    // uses up as many draws as a complete one.
    const int extraLife = MathLib::RandBelow(lifetimeVariance);
    const int extraForce = MathLib::RandBelow(forceVariance);
    const int extraScale = MathLib::RandBelow(scaleVariance);
    Rigidbody* const body = trail.GetComponent<Rigidbody>();
    if (body != nullptr)
    {
        // The direction has length 1, so the factor is the speed: force 5 with forceVariance 20
        // gives 5.0 to 6.9.
        body->velocity = direction * (static_cast<float>(extraForce) * 0.1f + force);
    }
    else
    {
        missing.Report(cName, "Rigidbody" + OnTrail() + ": it does not fly");
    }
    Transform* const transform = trail.GetComponent<Transform>();
    if (transform == nullptr)
    {
        missing.Report(cName, "Transform" + OnTrail() + ": it is not placed");
        // Size, particle scale and lifetime are skipped too; such a trail keeps the prefab's
        // values but has its velocity already.
        return;
    }
    transform->m_position = position;
    // Only the prefab's x scale counts, and the result is used on all three axes. From 1.0 with
    // scaleVariance 5 the size is 1.0 to 1.4, and ScaleBegin below 3.0 to 4.2.
    const float size = static_cast<float>(extraScale) * 0.1f + transform->m_scale.x;
    transform->m_scale = ZVector3(size, size, size);
    ParticleEmitterComponent* const emitter = trail.GetComponent<ParticleEmitterComponent>();
    if (emitter != nullptr)
    {
        emitter->ScaleBegin = 3.0f * size;
    }
    else
    {
        missing.Report(cName, "ParticleEmitterComponent" + OnTrail() + ": its particles keep their size");
    }
    // With lifetime 0 the variance has no effect either.
    if (lifetime == 0.0f)
    {
        return;
    }
    // This timer is the trail's component and hides the member of the same name.
    DestroyTime* const timer = trail.GetComponent<DestroyTime>();
    if (timer != nullptr)
    {
        timer->TimeToDestroy = static_cast<float>(extraLife) * 0.1f + lifetime;
    }
    else
    {
        missing.Report(cName, "DestroyTime" + OnTrail() + ": it keeps its lifetime");
    }
}

std::string ExplodeTrails::OnTrail() const
{
    return " on the trail \"" + prefabName + "\"";
}
