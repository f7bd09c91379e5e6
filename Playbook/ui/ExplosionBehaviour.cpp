/*
 * Runs a fireball through waiting, swelling and collapsing on one shared timer. Update fetches the
 * three child emitters afresh, advances the timer and stops there until TimeToExplode has passed;
 * the exploded flag then decides between growing Fire and Flame and handing all three to Collapse.
 * The end of the swelling resets the timer, so the same delay applies a second time and the
 * object's remaining life counts from there.
 */
#include "ui/ExplosionBehaviour.h"

#include "factory/graphics/components/ParticleEmitterComponent.h"
#include "reflection/ClassRegistry.h"
#include "runtime/ComponentOf.h"
#include "runtime/GameObject.h"
#include "runtime/ZTime.h"

#include <string>

namespace
{

// The constant exists for its initialiser's side effect: the comma operator registers the type,
// then yields true.
[[maybe_unused]] const bool cRegistered = (RegisterComponentType<ExplosionBehaviour>(), true);

const char* const cFire = "Fire";
const char* const cSmoke = "Smoke";
const char* const cFlame = "Flame";
// Seconds after the swelling at which the fireball goes.
const float cLifeAfterSwell = 10.0f;
// Particle speed gained a frame while collapsing.
const float cCollapseSpeedUp = 5.0f;

} // namespace

ExplosionBehaviour::ExplosionBehaviour()
{
    Reflect();
}

ExplosionBehaviour::ExplosionBehaviour(const ExplosionBehaviour& other)
    : Monobehaviour(other)
    , Speed(other.Speed)
    , Scale(other.Scale)
    , PartScale(other.PartScale)
    , exploded(other.exploded)
    , timer(other.timer)
    , TimeToExplode(other.TimeToExplode)
{
    // Registration takes field addresses, so the copy has to register its own.
    Reflect();
}

void ExplosionBehaviour::Reflect()
{
    AddVariable("Speed", &Speed);
    AddVariable("Scale", &Scale);
    AddVariable("TimeToExplode", &TimeToExplode);
    AddVariable("PartScale", &PartScale);
}

Component* ExplosionBehaviour::GetClass()
{
    return new ExplosionBehaviour();
}

Component* ExplosionBehaviour::Clone()
{
    return new ExplosionBehaviour(*this);
}

ExplosionBehaviour::~ExplosionBehaviour() = default;

void ExplosionBehaviour::Start()
{
    // The swelling adds to ScaleBegin, so it must start from zero.
    for (const char* const child : { cFire, cSmoke, cFlame })
    {
        ParticleEmitterComponent* const emitter = Emitter(child);
        if (emitter != nullptr)
        {
            emitter->ScaleBegin = 0.0f;
        }
    }
}

ParticleEmitterComponent* ExplosionBehaviour::Emitter(const char* const child)
{
    ParticleEmitterComponent* const emitter = ComponentOf<ParticleEmitterComponent>(owner->GetChildByName(child));
    if (emitter == nullptr)
    {
        missing.Report("ExplosionBehaviour", std::string("child \"") + child + "\" with an emitter on \"" +
                                                 owner->name + "\": the fireball does not swell");
    }
    return emitter;
}

void ExplosionBehaviour::Update()
{
    ParticleEmitterComponent* const fire = Emitter(cFire);
    ParticleEmitterComponent* const smoke = Emitter(cSmoke);
    ParticleEmitterComponent* const flame = Emitter(cFlame);
    timer += ZTime::GetInstance().deltaTime;
    if (timer <= TimeToExplode)
    {
        return;
    }
    // Once exploded, a lost emitter skips the collapse but not the destruction below.
    const bool whole = fire != nullptr && smoke != nullptr && flame != nullptr;
    if (!exploded)
    {
        if (!whole)
        {
            return;
        }
        // With Speed 0.3 and Scale 5, 17 frames bring the scale to about 5.1 and the next one ends
        // the swelling.
        if (fire->ScaleBegin < Scale)
        {
            fire->ScaleBegin += Speed;
            flame->ScaleBegin += Speed;
            return;
        }
        exploded = true;
        // Control falls through, so one collapse step runs in this frame before the reset timer
        // holds back the rest.
        timer = 0.0f;
    }
    if (whole && fire->ScaleBegin > 0.0f)
    {
        Collapse(*fire, *smoke, *flame);
    }
    if (timer > cLifeAfterSwell)
    {
        owner->Destroy();
    }
}

// Steps are per call, not per second. From 5.1 with PartScale 1, six calls take Fire to about
// -0.9, where Update stops calling, and Smoke gains 0.6.
void ExplosionBehaviour::Collapse(ParticleEmitterComponent& fire, ParticleEmitterComponent& smoke,
                                  ParticleEmitterComponent& flame) const
{
    fire.Speed += cCollapseSpeedUp;
    flame.Speed += cCollapseSpeedUp;
    fire.ScaleBegin -= PartScale;
    smoke.ScaleBegin += PartScale / 10.0f;
    flame.ScaleBegin -= PartScale;
}
