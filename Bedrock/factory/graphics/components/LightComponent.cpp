/*
 * Registers the light's editable values under their saved names; there is no panel or set-up of
 * its own. volumeMeshId is not registered, so a new light starts with its default of 1.
 */
#include "factory/graphics/components/LightComponent.h"

LightComponent::LightComponent()
{
    AddVariable("m_diffuseIntensity", &m_diffuseIntensity);
    AddVariable("m_lookAt", &m_lookAt);
    AddVariable("m_lightType", &m_lightType);
    AddVariable("umbra", &umbra);
    AddVariable("penumbra", &penumbra);
    AddVariable("m_cs", &m_cs);
    AddVariable("m_scale", &m_scale);
    AddVariable("m_makeVisible", &m_makeVisible);
}

Component* LightComponent::GetClass()
{
    return new LightComponent();
}

Component* LightComponent::Clone()
{
    return new LightComponent(*this);
}

void LightComponent::AddToImGUIPlusPlus()
{
}

LightComponent::~LightComponent() = default;
