/*
 * Moves one emitter about and switches it on and off through its emit period. Start records the
 * starting position, finds the tagged parent if one is wanted and launches EmitRoutine, which does
 * the rest without any Update. FindParts refreshes the component pointers at the start of a pass
 * and again after the burst, because other code may remove the parts during a wait.
 */
#include "ui/VolumeParticleVol.h"

#include "factory/graphics/components/ParticleEmitterComponent.h"
#include "infrastructure/BoundedDraw.h"
#include "infrastructure/Coroutines.h"
#include "infrastructure/SeedSource.h"
#include "reflection/ClassRegistry.h"
#include "runtime/CoroutineSystem.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"

#include <random>

using MathLib::ZVector3;

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<VolumeParticleVol>(), true);

const char* const cName = "VolumeParticleVol";
// An emit period this long stops new particles in practice.
const float       cSilentRate = 99999.0f;

} // namespace

VolumeParticleVol::VolumeParticleVol()
{
    Reflect();
}

VolumeParticleVol::VolumeParticleVol(const VolumeParticleVol& other)
    : Monobehaviour(other)
    , emitter(other.emitter)
    , transform(other.transform)
    , interval(other.interval)
    , spawnDuration(other.spawnDuration)
    , emitRate(other.emitRate)
    , speed(other.speed)
    , lifetime(other.lifetime)
    , parentHolder(other.parentHolder)
    , parentTransform(other.parentTransform)
    , parent(other.parent)
    , parentTag(other.parentTag)
    , startPosition(other.startPosition)
    , maxPoint(other.maxPoint)
    , minPoint(other.minPoint)
    , offset(other.offset)
{
    // The copied pointers refer to the source's components until FindParts runs. A copied
    // parentHolder that is not null makes Start skip the search by tag.
    Reflect();
}

void VolumeParticleVol::Reflect()
{
    AddVariable("maxPoint", &maxPoint);
    AddVariable("minPoint", &minPoint);
    AddVariable("offset", &offset);
    AddVariable("interval", &interval);
    AddVariable("emitRate", &emitRate);
    AddVariable("spawnDuration", &spawnDuration);
    AddVariable("lifetime", &lifetime);
    AddVariable("speed", &speed);
    AddVariable("parent", &parent);
    AddVariable("parentTag", &parentTag);
}

Component* VolumeParticleVol::GetClass()
{
    return new VolumeParticleVol();
}

Component* VolumeParticleVol::Clone()
{
    return new VolumeParticleVol(*this);
}

VolumeParticleVol::~VolumeParticleVol() = default;

void VolumeParticleVol::Start()
{
    FindParts();
    if (transform != nullptr)
    {
        // Taken before the routine first moves the object; later jumps are measured from this
        // point and so do not add up.
        startPosition = transform->m_position;
    }
    // The parent is found before the first jump, so that it lands in the
    // parent's box.
    if (parent && parentHolder == nullptr)
    {
        parentHolder = GetFactory()->FindGameObjectHandleWithTag(parentTag);
        if (parentHolder == nullptr)
        {
            // A cloud that wants a parent but finds none removes itself and starts no routine.
            owner->Destroy();
            return;
        }
    }
    StartCoroutine(EmitRoutine(), owner);
}

void VolumeParticleVol::FindParts()
{
    emitter = owner->GetComponent<ParticleEmitterComponent>();
    if (emitter == nullptr)
    {
        missing.Report(cName, "ParticleEmitterComponent on \"" + owner->name + "\": nothing is emitted");
    }
    transform = owner->GetComponent<Transform>();
    if (transform == nullptr)
    {
        missing.Report(cName, "Transform on \"" + owner->name + "\": the emitter stays where it is");
    }
    // ParentGone is tested first because the holder may be null, as it is when no parent is
    // wanted.
    parentTransform = ParentGone() ? nullptr : parentHolder->GetComponent<Transform>();
}

bool VolumeParticleVol::ParentGone() const
{
    // A parent marked for destruction already counts as gone.
    return parentHolder == nullptr || parentHolder->GetToBeDestroyed() != 0;
}

ZEnum<void> VolumeParticleVol::EmitRoutine()
{
    // Seeded once per routine, so successive passes continue one random sequence.
    std::mt19937 generator(FreshSeed(&DeviceSeed));
    const ZVector3 low = minPoint;
    const ZVector3 high = maxPoint;
    while (true)
    {
        FindParts();
        if (emitter != nullptr)
        {
            // Written on every pass, since the silent phase overwrote EmitRate; changed settings
            // therefore take effect at the next burst.
            emitter->EmitRate = emitRate;
            emitter->LifeTime = lifetime;
            emitter->Speed = speed;
        }
        const float x = static_cast<float>(DrawBetween(generator, low.x, high.x));
        const float y = static_cast<float>(DrawBetween(generator, low.y, high.y));
        const float z = static_cast<float>(DrawBetween(generator, low.z, high.z));
        // A parent that has gone or has no Transform gives a null pointer here, and the box then
        // falls back to startPosition.
        const bool aroundParent = parent && parentTransform != nullptr;
        const ZVector3 centre = aroundParent ? parentTransform->m_position : startPosition;
        if (transform != nullptr)
        {
            // With the centre at (10, 0, 0), offset (0, 1, 0) and a draw of (-2, 0.5, 3), the
            // emitter lands at (8, 1.5, 3).
            transform->m_position = centre + offset + ZVector3(x, y, z);
        }
        co_yield WaitSeconds(spawnDuration);
        // The emitter may have been removed during the burst, so the pointer from before the wait
        // cannot be used.
        FindParts();
        if (emitter != nullptr)
        {
            emitter->EmitRate = cSilentRate;
        }
        co_yield WaitSeconds(interval);
        // The parent is checked only here, so the cloud may outlast it by up to one burst and one
        // silence.
        if (parent && ParentGone())
        {
            // Destroying the owner does not leave this function; co_return keeps the loop from
            // starting another pass.
            owner->Destroy();
            co_return;
        }
    }
}
