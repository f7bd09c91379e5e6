#pragma once

#include "math/Vector3.h"
#include "math/Vector4.h"

#include <string>

class Component;
class GameObject;
class SphereCollider;

namespace Interface
{
class Factory;
}

// Makes the game's scenes, prefabs and materials through the factory's own
// calls and writes them only with SaveScene, SavePrefab and SaveMaterial, so
// every file is in the engine's own form. Each file starts from an empty live
// store with object ids from 0.
class ContentBuilder
{
public:
    // Files go to the "Scenes", "Prefabs" and "Materials" folders of
    // resourceFolder; models are looked up in assetsFolder's "primitives" and
    // "Scenes" folders, in the order the renderer numbers them.
    ContentBuilder(const std::string& resourceFolder, const std::string& assetsFolder);

    // An object with a Transform at position, scale 1.
    GameObject*       MakeObject(const std::string& name, const MathLib::ZVector3& position);
    GameObject*       MakeObject(const std::string& name, const std::string& tag, const MathLib::ZVector3& position);
    GameObject*       MakeChild(GameObject* parent, const std::string& name, const MathLib::ZVector3& position);
    // The component of that class added to object; a class that is not
    // registered, or of another type, counts as a failure.
    template<typename T>
    T*                Add(GameObject* object, const std::string& className);
    // A mesh component drawing the first entry of the model, and a material
    // component taking the material asset of that name.
    void              AddModel(GameObject* object, const std::string& modelName, const std::string& materialName);
    // A 2D sprite, not animating.
    void              AddSprite(GameObject* object, const std::string& textureName, int sortOrder);
    // An object with a screen sprite centred at position in window units (-1
    // to 1), scaled to size; a child when parent is given.
    GameObject*       MakeSprite(GameObject* parent, const std::string& name, const std::string& textureName,
                                 const MathLib::ZVector3& position, const MathLib::ZVector3& size);
    // A collision sphere of that radius about the object's centre.
    SphereCollider*   AddSphere(GameObject* object, float radius);
    // A trigger sphere on a body that only moves where it is told.
    void              AddTriggerBody(GameObject* object, float radius);
    // An instance of a prefab this run saved.
    GameObject*       Instantiate(const std::string& prefabName, const MathLib::ZVector3& position);

    // A material asset with an albedo texture and its surface values.
    void              SaveMaterial(const std::string& name, const std::string& albedo, float metal, float rough);
    // A material that glows: drawn unlit, its texture times colour, whose
    // parts above 1 brighten it, at colour.w (below 1) opacity.
    void              SaveGlowMaterial(const std::string& name, const std::string& albedo,
                                       const MathLib::ZVector4& colour);
    // Saves root, with its children, as the prefab, then empties the store.
    void              SavePrefab(const std::string& name, GameObject* root);
    // Saves the live store as the scene, then empties it. Call BeginScene
    // first, so the objects are keyed with the scene's name.
    void              BeginScene(const std::string& name);
    void              SaveScene(const std::string& name);

    // Every failure seen so far; the program exits non-zero when there is one.
    int               Failures() const;
    void              Fail(const std::string& what);

private:
    // The component added through the factory; null, counted as a failure,
    // when the class is not registered.
    Component*        AddComponent(GameObject* object, const std::string& className);
    // The live store empty, object ids from 0 again.
    void              FreshStore();
    // The renderer's number of the model file of that name.
    int               ModelID(const std::string& modelName);
    std::string       SceneFile(const std::string& name) const;

    Interface::Factory& factory;
    std::string         resourceFolder;
    std::string         assetsFolder;
    int                 failures = 0;
};

template<typename T>
T* ContentBuilder::Add(GameObject* object, const std::string& className)
{
    Component* const added = AddComponent(object, className);
    T* const component = dynamic_cast<T*>(added);
    if (added != nullptr && component == nullptr)
    {
        Fail("component " + className + " of the wrong type");
    }
    return component;
}
