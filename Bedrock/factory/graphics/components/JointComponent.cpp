#include "factory/graphics/components/JointComponent.h"

JointComponent::JointComponent()
{
    AddVariable("m_SceneName", &m_SceneName, cHidden);
    AddVariable("m_SceneID", &m_SceneID, cHidden);
    AddVariable("m_JointName", &m_JointName);
}

Component* JointComponent::GetClass()
{
    return new JointComponent();
}

Component* JointComponent::Clone()
{
    return new JointComponent(*this);
}

void JointComponent::AddToImGUIPlusPlus()
{
}

JointComponent::~JointComponent() = default;
