/*
 * Runs a free timer that blacks out the owner's light each time it reaches lifetime, then starts
 * again from zero. Nothing here resets the timer on a shot, so a flash lasts at most about one
 * period and may be shorter.
 */
#include "ui/BarrelFlash.h"

#include "factory/graphics/components/LightComponent.h"
#include "reflection/ClassRegistry.h"
#include "runtime/GameObject.h"
#include "runtime/ZTime.h"

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<BarrelFlash>(), true);

} // namespace

BarrelFlash::BarrelFlash()
{
    Reflect();
}

BarrelFlash::BarrelFlash(const BarrelFlash& other)
    : Monobehaviour(other)
    , timer(other.timer)
    , lifetime(other.lifetime)
    , light(other.light)
{
    Reflect();
}

void BarrelFlash::Reflect()
{
    AddVariable("lifetime", &lifetime);
}

Component* BarrelFlash::GetClass()
{
    return new BarrelFlash();
}

Component* BarrelFlash::Clone()
{
    return new BarrelFlash(*this);
}

BarrelFlash::~BarrelFlash() = default;

void BarrelFlash::Start()
{
    light = owner->GetComponent<LightComponent>();
}

void BarrelFlash::Update()
{
    timer += ZTime::GetInstance().deltaTime;
    // With a lifetime of 0.1 and frames of 0.04 the third frame darkens the light, at 0.12; the
    // excess is dropped. A lifetime of 0 darkens it on every frame.
    if (timer < lifetime)
    {
        return;
    }
    // Looked up again: the light may have been removed since Start.
    light = owner->GetComponent<LightComponent>();
    if (light != nullptr)
    {
        light->m_diffuseIntensity = MathLib::ZVector4(0.0f, 0.0f, 0.0f, 1.0f);
    }
    else
    {
        missing.Report("BarrelFlash", "LightComponent on \"" + owner->name + "\": nothing to darken");
    }
    timer = 0.0f;
}
