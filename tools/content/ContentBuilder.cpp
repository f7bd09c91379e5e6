/*
 * Fills the factory's live object store with game objects and writes it out as scene and prefab
 * files, with materials saved straight from a temporary component. Objects and components are
 * added first; saving a scene or prefab then empties the store, so a GameObject or component
 * pointer taken before such a save must not be used after it. A failed step is printed and counted
 * and the run goes on. Store, object counter and current scene name belong to the one factory
 * instance, so they are shared by whatever else uses it.
 */
#include "ContentBuilder.h"

#include "factory/graphics/components/MaterialComponent.h"
#include "factory/graphics/components/MeshComponent.h"
#include "factory/graphics/components/SpriteComponent.h"
#include "physics/Rigidbody.h"
#include "physics/SphereCollider.h"
#include "runtime/Factory.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace
{

// Saves of a scene before its file must have settled.
const int cSettleRounds = 4;

// A file that cannot be opened gives an empty string, not an error. Binary mode keeps line endings
// as written, so SaveScene compares the real bytes.
std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The model files of one folder in name order, as the renderer lists them.
std::vector<std::string> ModelNames(const fs::path& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    // The error_code forms keep a missing folder from throwing: the iterator starts at the end and
    // the list stays empty.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    {
        if (it->path().extension() == ".Brimwick")
        {
            names.push_back(it->path().filename().string());
        }
    }
    // Directory order is unspecified, so the sort is what makes the numbers repeatable. It must
    // run on full file names, before the cut below: "a-b.Brimwick" sorts before "a.Brimwick"
    // because '-' precedes '.', while the bare names would sort the other way round.
    std::sort(names.begin(), names.end());
    for (std::string& name : names)
    {
        // Cuts at the first dot, not the last: "Ship.low.Brimwick" becomes "Ship".
        name = name.substr(0, name.find('.'));
    }
    return names;
}

} // namespace

ContentBuilder::ContentBuilder(const std::string& resourceFolder, const std::string& assetsFolder)
    : factory(*Interface::Factory::GetInstance()), resourceFolder(resourceFolder), assetsFolder(assetsFolder)
{
    for (const char* const folder : { "Scenes", "Prefabs", "Materials" })
    {
        // Does nothing for a folder that already exists, but throws when one cannot be made, so
        // this error is not counted by Fail.
        fs::create_directories(fs::path(resourceFolder) / folder);
    }
    // Has to come before the first Add, which can only make registered classes.
    factory.RegisterCoreComponents();
    factory.RedirectResourceFolder("Resources", resourceFolder);
    FreshStore();
}

GameObject* ContentBuilder::MakeObject(const std::string& name, const MathLib::ZVector3& position)
{
    GameObject* const object = factory.CreateGameObject(name, false);
    // A null here has already been counted by Add; the object is still returned, without a
    // Transform.
    if (Transform* const transform = Add<Transform>(object, "Transform"))
    {
        transform->m_position = position;
        transform->m_scale = MathLib::ZVector3(1.0f, 1.0f, 1.0f);
    }
    return object;
}

GameObject* ContentBuilder::MakeObject(const std::string& name, const std::string& tag,
                                       const MathLib::ZVector3& position)
{
    GameObject* const object = MakeObject(name, position);
    object->tag = tag;
    return object;
}

GameObject* ContentBuilder::MakeChild(GameObject* parent, const std::string& name, const MathLib::ZVector3& position)
{
    GameObject* const child = MakeObject(name, position);
    // The link is made by id, and parent must not be null. If it fails, the child stays in the
    // store without that parent and is still returned.
    if (!child->SetParent(parent->id))
    {
        Fail("parent of " + name);
    }
    return child;
}

Component* ContentBuilder::AddComponent(GameObject* object, const std::string& className)
{
    Component* const component = factory.AddComponent(object, className, false);
    if (component == nullptr)
    {
        Fail("component " + className + " on " + object->name);
    }
    return component;
}

void ContentBuilder::AddModel(GameObject* object, const std::string& modelName, const std::string& materialName)
{
    if (MeshComponent* const mesh = Add<MeshComponent>(object, "MeshComponent"))
    {
        mesh->m_SceneName = modelName;
        mesh->m_SceneID = ModelID(modelName);
        mesh->m_MeshEntryID = 0;
        mesh->m_EntryName = modelName;
    }
    MaterialComponent* const material = Add<MaterialComponent>(object, "MaterialComponent");
    // Looked up even when the component could not be added, so a missing material is counted as
    // well. Using find leaves the map unchanged, where operator[] would insert a null entry for an
    // unknown name.
    const MaterialMap::const_iterator asset = factory.GetMaterialMap().find(materialName);
    if (asset == factory.GetMaterialMap().end() || asset->second == nullptr)
    {
        Fail("material " + materialName);
    }
    else if (material != nullptr)
    {
        material->ApplyAsset(*asset->second);
    }
}

void ContentBuilder::AddSprite(GameObject* object, const std::string& textureName, const int sortOrder)
{
    if (SpriteComponent* const sprite = Add<SpriteComponent>(object, "SpriteComponent"))
    {
        sprite->textureName = textureName;
        sprite->sortOrder = sortOrder;
        sprite->isPlaying = false;
    }
}

GameObject* ContentBuilder::MakeSprite(GameObject* parent, const std::string& name, const std::string& textureName,
                                       const MathLib::ZVector3& position, const MathLib::ZVector3& size)
{
    GameObject* const sprite = parent != nullptr ? MakeChild(parent, name, position) : MakeObject(name, position);
    if (Transform* const transform = sprite->GetComponent<Transform>())
    {
        // Replaces the scale of 1 that MakeObject set.
        transform->m_scale = size;
    }
    // Sort order starts at 0; callers that need another layer change it on the returned object.
    AddSprite(sprite, textureName, 0);
    return sprite;
}

// Physics tests the sphere; "radius" is the editor's copy of its size.
SphereCollider* ContentBuilder::AddSphere(GameObject* object, const float radius)
{
    SphereCollider* const collider = Add<SphereCollider>(object, "SphereCollider");
    if (collider != nullptr)
    {
        collider->radius = radius;
        collider->m_sphere.mRadius = radius;
    }
    return collider;
}

void ContentBuilder::AddTriggerBody(GameObject* object, const float radius)
{
    if (Rigidbody* const body = Add<Rigidbody>(object, "Rigidbody"))
    {
        body->useGravity = false;
    }
    if (SphereCollider* const collider = AddSphere(object, radius))
    {
        collider->isTrigger = true;
    }
}

GameObject* ContentBuilder::Instantiate(const std::string& prefabName, const MathLib::ZVector3& position)
{
    GameObject* const instance = factory.InstantiatePrefab(prefabName);
    if (instance == nullptr)
    {
        Fail("instance of " + prefabName);
        return nullptr;
    }
    if (Transform* const transform = instance->GetComponent<Transform>())
    {
        // Only the position is replaced; scale and rotation stay as the prefab gives them.
        transform->m_position = position;
    }
    return instance;
}

void ContentBuilder::SaveMaterial(const std::string& name, const std::string& albedo, const float metal,
                                  const float rough)
{
    // A local component serves as the carrier of the values. It is never attached to an object, so
    // saving a material needs no fresh store.
    MaterialComponent material;
    material.m_AlbedoName = albedo;
    material.m_metalColor = metal;
    material.m_roughColor = rough;
    if (factory.SaveMaterial(name, &material) == nullptr)
    {
        Fail("material file " + name);
    }
}

// Objects whose material is less than opaque go to the transparent pass,
// which draws texture times colour without lighting.
void ContentBuilder::SaveGlowMaterial(const std::string& name, const std::string& albedo,
                                      const MathLib::ZVector4& colour)
{
    // Refused before anything is written: an opacity of 0.6 passes, 1.0 counts as a failure and
    // leaves no new file.
    if (colour.w >= 1.0f)
    {
        Fail("glow material " + name + " is opaque");
        return;
    }
    MaterialComponent material;
    material.m_AlbedoName = albedo;
    material.m_color = colour;
    material.t_color = 1.0f;
    material.m_metalColor = 0.0f;
    material.m_roughColor = 1.0f;
    material.m_reflectSkyBox = false;
    if (factory.SaveMaterial(name, &material) == nullptr)
    {
        Fail("material file " + name);
    }
}

void ContentBuilder::SavePrefab(const std::string& name, GameObject* root)
{
    if (factory.SavePrefab(name, root) == nullptr)
    {
        Fail("prefab file " + name);
    }
    // Destroys root and its children too, so the next prefab has to be built from new objects.
    FreshStore();
}

void ContentBuilder::BeginScene(const std::string& name)
{
    FreshStore();
    factory.SetCurrentSceneName(name);
}

// The first save numbers the objects in the order they were made; a load
// files them by name, so the next save may number them again. Saved until a
// load and a save change nothing, the file reads back to the same bytes.
void ContentBuilder::SaveScene(const std::string& name)
{
    std::string previous;
    for (int round = 0; round < cSettleRounds; ++round)
    {
        if (!factory.SaveScene(name, false))
        {
            Fail("scene file " + name);
            break;
        }
        // For a file with content, the first round only sets the text to compare with. If the
        // second save gives the same bytes, the loop ends after two saves and one load; otherwise
        // it goes on, up to cSettleRounds saves.
        const std::string saved = FileText(SceneFile(name));
        if (saved == previous)
        {
            break;
        }
        previous = saved;
        // Without this the load would add its objects to those just saved, and the ids would not
        // start from 0.
        FreshStore();
        if (!factory.LoadScene(name))
        {
            Fail("scene " + name + " read back");
            break;
        }
    }
    // Reached from every way out of the loop, so a failed save or load leaves no objects for the
    // next file.
    FreshStore();
}

std::string ContentBuilder::SceneFile(const std::string& name) const
{
    return resourceFolder + "/Scenes/" + name + ".txt";
}

int ContentBuilder::Failures() const
{
    return failures;
}

void ContentBuilder::Fail(const std::string& what)
{
    // The text completes the sentence, as in "cannot make the material ShipHull".
    std::cerr << "ContentBuilder: cannot make the " << what << '\n';
    ++failures;
}

void ContentBuilder::FreshStore()
{
    factory.DestroyAllGameObjects(factory.GetGameObjectMap(), factory.GetComponentMap());
    factory.ClearDeletedPtrs();
    // The getter returns a reference, so this resets the factory's own counter.
    factory.GetObjectCounter() = 0;
}

int ContentBuilder::ModelID(const std::string& modelName)
{
    std::vector<std::string> names = ModelNames(fs::path(assetsFolder) / "primitives");
    const std::vector<std::string> scenes = ModelNames(fs::path(assetsFolder) / "Scenes");
    // Scene models are numbered after the primitives: with four primitives, the second scene model
    // gets 4 + 1 = 5. A name in both folders resolves to the primitive, as find stops at the first
    // match.
    names.insert(names.end(), scenes.begin(), scenes.end());
    const std::vector<std::string>::const_iterator found = std::find(names.begin(), names.end(), modelName);
    if (found == names.end())
    {
        Fail("model " + modelName);
        // 0 is also the first model's valid number, so only the failure count tells the two apart.
        return 0;
    }
    return static_cast<int>(found - names.begin());
}
