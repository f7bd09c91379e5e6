/*
 * Ties an object to one mesh entry of a loaded model, held as an id and a name for both model and
 * entry. The panel's second picker works on the scene id as it stands after the first, so their
 * order matters.
 */
#include "factory/graphics/components/MeshComponent.h"

#include "factory/graphics/Graphics.h"
#include "factory/graphics/components/ComponentLookups.h"
#include "factory/graphics/components/ComponentPickers.h"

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

// A model id that is not loaded lists no mesh names.
void MeshComponent::AddToImGUIPlusPlus()
{
    const graphics& renderer = graphics::GetInstance();
    PickFromCombo("Scene Name", renderer.sceneNames, m_SceneID, m_SceneName);
    const std::map<unsigned, SceneFBX>::const_iterator model = renderer.scenes.find(static_cast<unsigned>(m_SceneID));
    // The id is signed while the map's key is not: -1 would be cast to 4294967295, so the sign is
    // tested separately.
    if (m_SceneID >= 0 && model != renderer.scenes.end())
    {
        PickFromCombo("Mesh Name", model->second.meshNames, m_MeshEntryID, m_EntryName);
    }
}

void MeshComponent::Init()
{
    if (FindSceneId(m_SceneName, m_SceneID))
    {
        // Runs only after the lookup succeeded, since the check needs the id of a model that was
        // found.
        HasMeshEntry(m_SceneID, m_SceneName, m_EntryName);
    }
}

MeshComponent::~MeshComponent() = default;
