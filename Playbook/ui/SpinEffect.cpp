/*
 * Feeds a particle emitter a direction that circles and climbs with elapsed time. Both counters
 * advance even when the emitter is missing.
 */
#include "ui/SpinEffect.h"

#include "factory/graphics/components/ParticleEmitterComponent.h"
#include "reflection/ClassRegistry.h"
#include "runtime/GameObject.h"
#include "runtime/ZTime.h"

#include <cmath>

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<SpinEffect>(), true);

} // namespace

SpinEffect::SpinEffect()
{
    Reflect();
}

SpinEffect::SpinEffect(const SpinEffect& other)
    : Monobehaviour(other)
    , angle(other.angle)
    , Speed(other.Speed)
    , MaxHeight(other.MaxHeight)
    , height(other.height)
{
    Reflect();
}

void SpinEffect::Reflect()
{
    AddVariable("Speed", &Speed);
    AddVariable("MaxHeight", &MaxHeight);
}

Component* SpinEffect::GetClass()
{
    return new SpinEffect();
}

Component* SpinEffect::Clone()
{
    return new SpinEffect(*this);
}

SpinEffect::~SpinEffect() = default;

void SpinEffect::Update()
{
    const float dt = ZTime::GetInstance().deltaTime;
    angle += Speed * dt;
    // Height grows by 1 a second, so MaxHeight is also the period in seconds. At its default of 0
    // the direction stays flat.
    height += dt;
    if (height > MaxHeight)
    {
        height = 0.0f;
    }
    ParticleEmitterComponent* const emitter = owner->GetComponent<ParticleEmitterComponent>();
    if (emitter == nullptr)
    {
        missing.Report("SpinEffect", "ParticleEmitterComponent on \"" + owner->name + "\": nothing spins");
        return;
    }
    // Angle 0 points along +Z and a quarter turn along +X. The horizontal part keeps length 1, so
    // the vector lengthens as it rises: height 1 tilts it 45 degrees.
    emitter->Direction = MathLib::ZVector3(std::sin(angle), height, std::cos(angle));
}
