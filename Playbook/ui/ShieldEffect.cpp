/*
 * Moves a material's alpha and a transform's rotation by fixed amounts per Update, regardless of
 * frame time, so both run faster at a higher frame rate. A missing component is reported and stops
 * only its own half of the effect.
 */
#include "ui/ShieldEffect.h"

#include "factory/graphics/components/MaterialComponent.h"
#include "reflection/ClassRegistry.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<ShieldEffect>(), true);

const float cAlphaStep = 0.0001f;

} // namespace

ShieldEffect::ShieldEffect()
{
    Reflect();
}

ShieldEffect::ShieldEffect(const ShieldEffect& other)
    : Monobehaviour(other)
    , rotationSpeed(other.rotationSpeed)
    , alphaStep(other.alphaStep)
    , maxAlpha(other.maxAlpha)
    , minAlpha(other.minAlpha)
{
    // AddVariable receives the addresses of members, so a copy has to register its own.
    Reflect();
}

void ShieldEffect::Reflect()
{
    AddVariable("rotationSpeed", &rotationSpeed);
    AddVariable("maxAlpha", &maxAlpha);
    AddVariable("minAlpha", &minAlpha);
}

Component* ShieldEffect::GetClass()
{
    return new ShieldEffect();
}

Component* ShieldEffect::Clone()
{
    return new ShieldEffect(*this);
}

ShieldEffect::~ShieldEffect() = default;

void ShieldEffect::Update()
{
    MaterialComponent* const material = owner->GetComponent<MaterialComponent>();
    if (material != nullptr)
    {
        const float alpha = material->m_color.w;
        // With the default bounds, an alpha of 0.0101 is above 0.01, so the step turns to -0.0001.
        // It keeps that sign between the bounds, about 100 frames, until alpha falls below 0.
        if (alpha > maxAlpha)
        {
            alphaStep = -cAlphaStep;
        }
        if (alpha < minAlpha)
        {
            alphaStep = cAlphaStep;
        }
        material->m_color.w = alpha + alphaStep;
    }
    else
    {
        missing.Report("ShieldEffect", "MaterialComponent on \"" + owner->name + "\": the shell does not pulse");
    }
    Transform* const transform = owner->GetComponent<Transform>();
    if (transform != nullptr)
    {
        transform->m_rotationAxis.y += rotationSpeed;
    }
    else
    {
        missing.Report("ShieldEffect", "Transform on \"" + owner->name + "\": the shell does not spin");
    }
}
