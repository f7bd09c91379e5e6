#include "factory/graphics/Graphics.h"

#include "factory/graphics/components/MeshComponent.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"

#include <iostream>
#include <vector>

namespace
{

// A name with a folder keeps only what follows its last separator; the model
// keeps the shortened name.
void ShortenSceneName(SceneFBX& model)
{
    const size_t separator = model.sceneName.find_last_of("\\/");
    if (separator != std::string::npos)
    {
        model.sceneName = model.sceneName.substr(separator + 1);
    }
}

// One object per node, children in order. The node's own transform is not
// applied: every object starts at the origin, unscaled.
void ImportSceneNode(unsigned id, SceneFBX& model, GameObject* object, const SceneNode& node)
{
    Interface::FactoryInterface* const factory = GetFactory();
    Transform* const transform = dynamic_cast<Transform*>(factory->AddComponent(object, "Transform", false));
    if (transform != nullptr)
    {
        transform->m_position = MathLib::ZVector3(0.0f, 0.0f, 0.0f);
        transform->m_scale = MathLib::ZVector3(1.0f, 1.0f, 1.0f);
    }
    if (node.hasMesh)
    {
        MeshComponent* const mesh = dynamic_cast<MeshComponent*>(factory->AddComponent(object, "MeshComponent", false));
        ShortenSceneName(model);
        if (mesh != nullptr)
        {
            mesh->m_MeshEntryID = static_cast<int>(node.meshId);
            mesh->m_SceneName = model.sceneName;
            mesh->m_SceneID = static_cast<int>(id);
        }
        factory->AddComponent(object, "MaterialComponent", false);
    }
    for (const SceneNode& child : node.children)
    {
        GameObject* const childObject = factory->CreateGameObject(child.name, false);
        object->SetChildren(childObject->id);
        childObject->SetParent(object->id);
        ImportSceneNode(id, model, childObject, child);
    }
}

}

void graphics::TestImportScene(const unsigned& id)
{
    const std::map<unsigned, SceneFBX>::iterator model = scenes.find(id);
    const std::map<unsigned, std::string>::const_iterator name = sceneNames.find(id);
    if (model == scenes.end() || name == sceneNames.end())
    {
        std::cout << "TestImportScene: no model " << id << " to import" << std::endl;
        return;
    }
    // Shortened before the root is named, so a second import of the same
    // model writes the same prefab.
    ShortenSceneName(model->second);
    Interface::FactoryInterface* const factory = GetFactory();
    GameObject* const root = factory->CreateGameObject(model->second.sceneName, false);
    ImportSceneNode(id, model->second, root, model->second.root);
    factory->SavePrefab(name->second, root);
    if (root->toBeDestroyed == 0)
    {
        root->Destroy();
    }
    factory->FlushPendingChanges();
}

void graphics::TestImportScene(Shader&)
{
    // The ids first: an import may shorten names but adds no model.
    std::vector<unsigned> ids;
    for (const std::pair<const unsigned, SceneFBX>& model : scenes)
    {
        ids.push_back(model.first);
    }
    for (const unsigned id : ids)
    {
        TestImportScene(id);
    }
}
