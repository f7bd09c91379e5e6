/*
 * Registers an emitter's settings by name and adds a hint to its panel; nothing here moves or
 * draws particles. The running state, such as the timers, the spawn counter and the particle
 * system's id, is not registered in the constructor.
 */
#include "factory/graphics/components/ParticleEmitterComponent.h"

#include <imgui.h>

ParticleEmitterComponent::ParticleEmitterComponent()
{
    AddVariable("Direction", &Direction);
    AddVariable("EmitRate", &EmitRate);
    AddVariable("TextureName", &TextureName);
    AddVariable("ScaleBegin", &ScaleBegin);
    AddVariable("ScaleEnd", &ScaleEnd);
    AddVariable("ScaleLifeTime", &ScaleLifeTime);
    AddVariable("ScaleLifeTimeReset", &ScaleLifeTimeReset);
    AddVariable("ScaleUniform", &ScaleUniform);
    AddVariable("ScaleUp", &ScaleUp);
    AddVariable("ScaleDecaySpeed", &ScaleDecaySpeed);
    AddVariable("LifeTime", &LifeTime);
    AddVariable("Speed", &Speed);
    AddVariable("Rotation", &Rotation);
    AddVariable("Radius", &Radius);
    AddVariable("color", &color);
    AddVariable("colorSecondary", &colorSecondary);
    AddVariable("colorLifeTime", &colorLifeTime);
    AddVariable("colorLifeTimeReset", &colorLifeTimeReset);
    AddVariable("colorUniform", &colorUniform);
    AddVariable("timeForSpawn", &timeForSpawn);
    AddVariable("isBillBoarded", &isBillBoarded);
}

Component* ParticleEmitterComponent::GetClass()
{
    return new ParticleEmitterComponent();
}

Component* ParticleEmitterComponent::Clone()
{
    // Where GetClass gives default settings, this copy keeps the running state as well: cloning an
    // emitter whose timeUp is already raised gives one that starts with it raised.
    return new ParticleEmitterComponent(*this);
}

void ParticleEmitterComponent::AddToImGUIPlusPlus()
{
    ImGui::Separator();
    ImGui::TextColored(ImVec4(1.0f, 1.0f, 1.0f, 1.0f), "*ScaleUp only works with ScaleUniform unchecked");
}

ParticleEmitterComponent::~ParticleEmitterComponent() = default;
