#pragma once

#include "runtime/Component.h"

#include <string>

// Names one mesh entry of a loaded model; drawn with the MaterialComponent of
// the same object.
class MeshComponent : public Component
{
public:
    MeshComponent();
    MeshComponent(const MeshComponent& other) = default;

    Component*  GetClass() override;
    Component*  Clone() override;
    void        AddToImGUIPlusPlus() override;
    // The model by m_SceneName; the saved id stays when no model has it. The
    // saved mesh entry is the reference: it is not looked up by name, only
    // said missing when the model is read and has no entry of that name.
    void        Init() override;
                ~MeshComponent() override;

    int         m_SceneID = 0;
    int         m_MeshEntryID = 0;
    std::string m_EntryName;
    std::string m_SceneName;
    // Drawn in the instanced batch of its model and mesh entry.
    bool        m_isInstance = false;
    // Its object's material is the batch's material.
    bool        m_isMain = false;
};
