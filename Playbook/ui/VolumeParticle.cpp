/*
 * Compares the object's world position with that of the last spawn in every frame and, past the
 * threshold, places a batch of lights around it. Each light with a sprite is handed to its own
 * LightRoutine, which drives the sprite's alpha and finally destroys the light. Update and the
 * routines share the settings but no per-light state: a routine knows its light only through the
 * handle it was given.
 */
#include "ui/VolumeParticle.h"

#include "factory/graphics/components/SpriteComponent.h"
#include "infrastructure/BoundedDraw.h"
#include "infrastructure/Coroutines.h"
#include "infrastructure/SeedSource.h"
#include "reflection/ClassRegistry.h"
#include "runtime/CoroutineSystem.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"
#include "runtime/ZTime.h"

#include <random>

using MathLib::ZVector3;

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<VolumeParticle>(), true);

const char* const cName = "VolumeParticle";
const char* const cLightPrefab = "volumeParticleLight";
// The generator of the lights' distances starts from its default seed every
// frame: the n-th light of every trigger lies at the same distance.
const unsigned    cMagnitudeSeed = 5489u;

// Null once the light, or its sprite, is gone.
SpriteComponent* LiveSprite(const GameObjectHolder& light)
{
    // A light already marked for destruction counts as gone, even while its handle can still reach
    // it.
    if (light == nullptr || light->GetToBeDestroyed() != 0)
    {
        return nullptr;
    }
    return light->GetComponent<SpriteComponent>();
}

} // namespace

VolumeParticle::VolumeParticle()
{
    Reflect();
}

VolumeParticle::VolumeParticle(const VolumeParticle& other)
    : Monobehaviour(other)
    , spread(other.spread)
    , amount(other.amount)
    , rateOverDistance(other.rateOverDistance)
    , particleLifetime(other.particleLifetime)
    , decay(other.decay)
    , triggerTreshold(other.triggerTreshold)
    , maxPoint(other.maxPoint)
    , minPoint(other.minPoint)
    , transform(other.transform)
    , lastSpawnPosition(other.lastSpawnPosition)
    , currentPosition(other.currentPosition)
{
    // The copied transform still points at the source's Transform until FindTransform replaces it
    // in Start or Update.
    Reflect();
}

void VolumeParticle::Reflect()
{
    AddVariable("spread", &spread);
    AddVariable("amount", &amount);
    AddVariable("maxPoint", &maxPoint);
    AddVariable("minPoint", &minPoint);
    AddVariable("particleLifetime", &particleLifetime);
    AddVariable("rateOverDistance", &rateOverDistance);
    AddVariable("decay", &decay);
    AddVariable("triggerTreshold", &triggerTreshold);
}

Component* VolumeParticle::GetClass()
{
    return new VolumeParticle();
}

Component* VolumeParticle::Clone()
{
    return new VolumeParticle(*this);
}

VolumeParticle::~VolumeParticle() = default;

void VolumeParticle::Start()
{
    if (FindTransform())
    {
        currentPosition = transform->m_world_pos;
    }
}

bool VolumeParticle::FindTransform()
{
    // Looked up at every call, so a Transform removed during play gives null here and not a stale
    // pointer.
    transform = owner->GetComponent<Transform>();
    if (transform == nullptr)
    {
        missing.Report(cName, "Transform on \"" + owner->name + "\": no wake");
    }
    return transform != nullptr;
}

void VolumeParticle::Update()
{
    if (!FindTransform())
    {
        return;
    }
    currentPosition = transform->m_world_pos;
    // Both this generator and the normal distribution are local to the frame. A distribution may
    // keep a spare value between calls, so one that outlived the frame could break the fixed
    // sequence of distances.
    std::mt19937 magnitudes(cMagnitudeSeed);
    std::mt19937 directions(FreshSeed(&DeviceSeed));
    std::normal_distribution<double> normal(0.0, 1.0);
    if (MathLib::Distance(currentPosition, lastSpawnPosition) <= triggerTreshold || rateOverDistance <= 0.0f)
    {
        return;
    }
    int count = 0;
    // The count is raised before the test, so a positive rate gives at least one light: 0.5 gives
    // one, 2.5 gives three.
    do
    {
        ++count;
        // The factor can be negative, which puts the light on the opposite side of the drawn
        // direction.
        const float magnitude = static_cast<float>(normal(magnitudes)) * spread;
        // The casts cut the limits towards zero before the draw: a box from -1.5 to 2.9 is drawn
        // from -1 to 2.
        const int x = DrawIntBetween(directions, static_cast<int>(minPoint.x), static_cast<int>(maxPoint.x));
        const int y = DrawIntBetween(directions, static_cast<int>(minPoint.y), static_cast<int>(maxPoint.y));
        const int z = DrawIntBetween(directions, static_cast<int>(minPoint.z), static_cast<int>(maxPoint.z));
        const ZVector3 direction = ZVector3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)).Normalized();
        GameObjectHolder light = GetFactory()->InstantiatePrefabHandle(cLightPrefab);
        // When the first light fails, lastSpawnPosition is left unchanged, so the next frame tries
        // again as long as the object is still beyond the threshold.
        if (light == nullptr)
        {
            missing.Report(cName, std::string("prefab \"") + cLightPrefab + "\": no wake");
            return;
        }
        Transform* const placed = light->GetComponent<Transform>();
        if (placed != nullptr)
        {
            placed->m_position = direction * magnitude + transform->m_world_pos;
        }
        if (light->GetComponent<SpriteComponent>() == nullptr)
        {
            missing.Report(cName, std::string("SpriteComponent on the light \"") + cLightPrefab + "\": it is removed");
            // LightRoutine would end at once for a light without a sprite and never destroy it, so
            // it is destroyed here.
            light->Destroy();
        }
        else
        {
            StartCoroutine(LightRoutine(light), owner);
        }
        // Moves the reference point only after a light has been made; the next batch is measured
        // from here.
        lastSpawnPosition = currentPosition;
    } while (rateOverDistance > static_cast<float>(count));
}

// The handle is taken by value so that the coroutine holds its own copy across the waits. The
// settings are read from the component as the routine runs, so changing particleLifetime or decay
// also affects lights already shown.
ZEnum<void> VolumeParticle::LightRoutine(const GameObjectHolder light)
{
    // Looked up at every step: something else may destroy the light meanwhile.
    SpriteComponent* sprite = LiveSprite(light);
    if (sprite == nullptr)
    {
        co_return;
    }
    sprite->color.w = 0.0f;
    // Ends on the first alpha above 1, so the fade out may start slightly over full.
    while (sprite->color.w <= 1.0f)
    {
        sprite->color.w += ZTime::GetInstance().deltaTime;
        co_yield WaitSeconds(0.0f);
        if ((sprite = LiveSprite(light)) == nullptr)
        {
            co_return;
        }
    }
    // The sprite is not touched while holding, so one lookup after the loop is enough. A lifetime
    // of 0 still waits one frame.
    for (float t = 0.0f; t <= particleLifetime; t += ZTime::GetInstance().deltaTime)
    {
        co_yield WaitSeconds(0.0f);
    }
    if ((sprite = LiveSprite(light)) == nullptr)
    {
        co_return;
    }
    // Needs a positive decay to end: at decay 2 the fall from 1 to 0.1 takes about 0.45 seconds,
    // while at 0 the light never goes.
    while (sprite->color.w >= 0.1f)
    {
        sprite->color.w -= ZTime::GetInstance().deltaTime * decay;
        co_yield WaitSeconds(0.0f);
        if ((sprite = LiveSprite(light)) == nullptr)
        {
            co_return;
        }
    }
    light->Destroy();
}
