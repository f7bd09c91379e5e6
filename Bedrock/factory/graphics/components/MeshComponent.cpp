#include "factory/graphics/components/MeshComponent.h"

MeshComponent::MeshComponent()
{
    AddVariable("m_SceneID", &m_SceneID, cHidden);
    AddVariable("m_MeshEntryID", &m_MeshEntryID, cHidden);
    AddVariable("m_SceneName", &m_SceneName);
    AddVariable("m_EntryName", &m_EntryName);
    AddVariable("m_isInstance", &m_isInstance);
    AddVariable("m_isMain", &m_isMain);
}

Component* MeshComponent::GetClass()
{
    return new MeshComponent();
}

Component* MeshComponent::Clone()
{
    return new MeshComponent(*this);
}

void MeshComponent::AddToImGUIPlusPlus()
{
}

MeshComponent::~MeshComponent() = default;
