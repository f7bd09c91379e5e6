#include "factory/graphics/components/JointComponent.h"

namespace
{

const int cHidden = 0;

} // namespace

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
