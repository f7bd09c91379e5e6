#include "factory/graphics/components/ButtonComponent.h"

ButtonComponent::ButtonComponent()
{
    AddVariable("scriptName", &scriptName);
    AddVariable("functionName", &functionName);
}

Component* ButtonComponent::GetClass()
{
    return new ButtonComponent();
}

Component* ButtonComponent::Clone()
{
    return new ButtonComponent(*this);
}

void ButtonComponent::AddToImGUIPlusPlus()
{
}

ButtonComponent::~ButtonComponent() = default;
