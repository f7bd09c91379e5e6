/*
 * Ties a bone attachment to its model by name: the panel's combo box sets the model's id and name
 * together, and Init finds the id again from the name, keeping the saved id if no model has it.
 */
#include "factory/graphics/components/JointComponent.h"

#include "factory/graphics/Graphics.h"
#include "factory/graphics/components/ComponentLookups.h"
#include "factory/graphics/components/ComponentPickers.h"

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

// The bone's name is edited in the generic panel.
void JointComponent::AddToImGUIPlusPlus()
{
    PickFromCombo("SceneName", graphics::GetInstance().sceneNames, m_SceneID, m_SceneName);
}

void JointComponent::Init()
{
    FindSceneId(m_SceneName, m_SceneID);
}

JointComponent::~JointComponent() = default;
