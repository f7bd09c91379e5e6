#pragma once

#include "runtime/Component.h"

#include <string>

// Attaches its object to a bone of a skinned model: the object's Transform
// composes the bone's current matrix into its model matrix.
class JointComponent : public Component
{
public:
    JointComponent();
    JointComponent(const JointComponent& other) = default;

    Component*  GetClass() override;
    Component*  Clone() override;
    void        AddToImGUIPlusPlus() override;
    // The model by m_SceneName, as MeshComponent finds it.
    void        Init() override;
                ~JointComponent() override;

    // The model's id among the renderer's models.
    int         m_SceneID = 0;
    // The bone's name in that model.
    std::string m_JointName;
    std::string m_SceneName;
};
