/*
 * Raises the alpha of two child materials on request and lets Update bring it back by a fixed step
 * per frame. Flash and Update both look the materials up before WriteAlpha uses them, so the
 * stored pointers serve only within one call. Flash also takes the current alpha as the level to
 * return to.
 */
#include "ui/ShieldFlash.h"

#include "factory/graphics/components/MaterialComponent.h"
#include "reflection/ClassRegistry.h"
#include "runtime/ComponentOf.h"
#include "runtime/GameObject.h"

#include <algorithm>
#include <list>

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<ShieldFlash>(), true);

// If the bounds are crossed, low wins.
float Clamped(float value, float low, float high)
{
    return std::max(low, std::min(high, value));
}

} // namespace

ShieldFlash::ShieldFlash()
{
    Reflect();
}

ShieldFlash::ShieldFlash(const ShieldFlash& other)
    : Monobehaviour(other)
    , currentTransparency(other.currentTransparency)
    , restTransparency(other.restTransparency)
    , minTransparency(other.minTransparency)
    , maxTransparency(other.maxTransparency)
    , decayRate(other.decayRate)
    , firstMaterial(other.firstMaterial)
    , lastMaterial(other.lastMaterial)
    , disabled(other.disabled)
{
    Reflect();
}

// The resting and current values are not registered, as AcquireHalves reads them from the first
// material.
void ShieldFlash::Reflect()
{
    AddVariable("minTransparency", &minTransparency);
    AddVariable("maxTransparency", &maxTransparency);
    AddVariable("decayRate", &decayRate);
}

Component* ShieldFlash::GetClass()
{
    return new ShieldFlash();
}

Component* ShieldFlash::Clone()
{
    return new ShieldFlash(*this);
}

ShieldFlash::~ShieldFlash() = default;

// The children must be attached with their materials by now, because a failed search here disables
// the flash for good.
void ShieldFlash::Start()
{
    AcquireHalves();
}

// Looked up anew at each use: a child destroyed since leaves no pointer
// behind.
bool ShieldFlash::FindMaterials()
{
    if (owner == nullptr)
    {
        return false;
    }
    const std::list<GameObject*> children = owner->GetChildren();
    GameObject* const first = children.empty() ? nullptr : children.front();
    GameObject* const last = children.empty() ? nullptr : children.back();
    firstMaterial = ComponentOf<MaterialComponent>(first);
    lastMaterial = ComponentOf<MaterialComponent>(last);
    return firstMaterial != nullptr && lastMaterial != nullptr;
}

void ShieldFlash::AcquireHalves()
{
    if (!FindMaterials())
    {
        disabled = true;
        return;
    }
    restTransparency = firstMaterial->m_color.w;
    currentTransparency = firstMaterial->m_color.w;
}

void ShieldFlash::Flash(float amount)
{
    if (disabled)
    {
        return;
    }
    AcquireHalves();
    // AcquireHalves may have just set the flag; past this check both material pointers are valid
    // for WriteAlpha.
    if (disabled)
    {
        return;
    }
    currentTransparency = Clamped(currentTransparency + amount, minTransparency, maxTransparency);
    WriteAlpha();
}

void ShieldFlash::Update()
{
    // A failed search only skips this frame; it is AcquireHalves that disables.
    if (disabled || !FindMaterials())
    {
        return;
    }
    // Clamping to the resting value lets the exact comparison end the return. From 0.8 with rest
    // 0.5 and decay 0.1, alpha steps down by 0.1, and a step that would pass 0.5 lands on it
    // exactly. A negative flash amount climbs back the same way.
    if (currentTransparency < restTransparency)
    {
        currentTransparency = Clamped(currentTransparency + decayRate, minTransparency, restTransparency);
    }
    else if (currentTransparency > restTransparency)
    {
        currentTransparency = Clamped(currentTransparency - decayRate, restTransparency, maxTransparency);
    }
    else
    {
        return;
    }
    WriteAlpha();
}

// Call only after FindMaterials has succeeded, since neither pointer is checked here.
void ShieldFlash::WriteAlpha()
{
    firstMaterial->m_color.w = currentTransparency;
    lastMaterial->m_color.w = currentTransparency;
}
