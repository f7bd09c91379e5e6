/*
 * Creates live game objects: empty ones, instances of prefab templates and copies of existing
 * objects. All three paths go through CreateGameObject, which hands out the id and files the
 * object in gameObjectMap and idTable before its fields and components are filled in. Components
 * are then cloned one at a time, and the object records the id of the clone under its class name,
 * while the pointer itself is found through the component map. Children are built by recursion and
 * attached to their parent once they are complete. Steps that change the store raise
 * storeGeneration.
 */
#include "runtime/Factory.h"

#include "runtime/Component.h"
#include "runtime/GameObject.h"

#include <algorithm>
#include <list>
#include <vector>

namespace
{

// Components that a new instance or copy initialises at once, in this order;
// the others, behaviours included, wait for a scene load or play.
const char* const cInstanceInitClasses[] = {
    "GraphicsComponent", "MeshComponent", "MaterialComponent", "TextComponent",
    "BoxCollider", "SphereCollider", "MeshCollider", "AnimationComponent",
};

bool InitsOnInstantiation(const std::string& className)
{
    return std::find(std::begin(cInstanceInitClasses), std::end(cInstanceInitClasses), className) !=
           std::end(cInstanceInitClasses);
}

// The component filed under the object's entry for the class, or null.
Component* StoredComponent(ComponentMap& store, const std::string& className, int componentId)
{
    // Looks up with find rather than operator[], so asking for a class that was never filed does
    // not leave an empty group behind. The result can also be null for an id that is present,
    // since DestroyPrefab keeps emptied entries.
    const ComponentMap::iterator group = store.find(className);
    if (group == store.end())
    {
        return nullptr;
    }
    const ComponentGroup::iterator found = group->second.find(componentId);
    return found != group->second.end() ? found->second : nullptr;
}

} // namespace

namespace Interface
{

GameObject* Factory::CreateGameObject(const std::string& name, bool)
{
    GameObject* const object = new GameObject();
    object->name = name;
    object->prefabName = name;
    // Id and family id start out equal, which marks the object as the root of its own family.
    // DestroyGameObject relies on this equality when it decides whether to drop the family from
    // familyIDList.
    object->id = objectCounter;
    object->familyID = objectCounter;
    ++objectCounter;
    // The scene key has its own counter because objectCounter goes back to 0 on a scene change. In
    // scene "Cave" with the counter at 7 the key is "Cave|7".
    object->sceneID = currentSceneName + "|" + std::to_string(sceneKeyCounter);
    ++sceneKeyCounter;

    // The group is chosen by the name given here. If prefabName is changed later, the object stays
    // in this group, and FindGroupHolding then has to walk the groups to find it.
    gameObjectMap[name][object->id] = object;
    // The id may have been asked for before and remembered as a miss, or may still be indexed for
    // an earlier object. Dropping both makes the next lookup see this one.
    ForgetIndexedID(object->id);
    ++storeGeneration;
    idTable[object->id] = object;
    if (std::find(familyIDList.begin(), familyIDList.end(), object->familyID) == familyIDList.end())
    {
        familyIDList.push_back(static_cast<int>(object->familyID));
    }
    hierarchyChanged = true;
    return object;
}

GameObject* Factory::InstantiatePrefab(const std::string_view& prefabName)
{
    // Cuts at the first dot: "Crate.prefab" and "Crate.old.prefab" both give "Crate". Without a
    // dot, find returns npos and substr keeps the whole name.
    const std::string name(prefabName.substr(0, prefabName.find('.')));
    return InstantiateTemplate(name, false);
}

GameObject** Factory::InstantiatePrefabHandle(const std::string& prefabName)
{
    const std::string name = prefabName.substr(0, prefabName.find('.'));
    GameObject* const instance = InstantiateTemplate(name, true);
    if (instance == nullptr)
    {
        return nullptr;
    }
    // The handle is the address of the table slot, not of the object. DestroyGameObject sets the
    // slot to null, so a holder of the handle can see that the object is gone.
    GameObject*& entry = idTable[instance->id];
    entry = instance;
    return &entry;
}

// The handle form copies the template's fields first and makes the parent's
// components before its children, so the parent's components take the lower
// ids; the plain form clones the Transform, makes the children, then the
// parent's other components.
GameObject* Factory::InstantiateTemplate(const std::string& prefabName, bool componentsFirst)
{
    const PrefabMap::const_iterator found = prefabMap.find(prefabName);
    if (found == prefabMap.end() || found->second == nullptr)
    {
        return nullptr;
    }
    GameObject* const prefab = found->second;
    // The parent takes its id before the recursion starts. With objectCounter at 10 and two
    // childless child templates, the parent gets 10 and the children 11 and 12.
    GameObject* const instance = CreateGameObject(prefabName, false);
    if (componentsFirst)
    {
        CopyTemplateFields(instance, prefab);
        CloneTemplateTransform(instance, prefab);
        CloneTemplateComponents(instance, prefab);
        InstantiateTemplateChildren(instance, prefab, componentsFirst);
    }
    else
    {
        CloneTemplateTransform(instance, prefab);
        // Must come before the children in either form: their template names are built from
        // instance->prefabName, which is set here.
        CopyTemplateFields(instance, prefab);
        InstantiateTemplateChildren(instance, prefab, componentsFirst);
        CloneTemplateComponents(instance, prefab);
    }
    hierarchyChanged = true;
    return instance;
}

void Factory::CopyTemplateFields(GameObject* instance, const GameObject* prefab)
{
    instance->prefabName = prefab->prefabName;
    instance->name = prefab->name;
    instance->tag = prefab->tag;
    instance->isActive = prefab->isActive;
    instance->toBeDestroyed = prefab->toBeDestroyed;
}

// A template without a Transform gives an instance without one.
void Factory::CloneTemplateTransform(GameObject* instance, GameObject* prefab)
{
    const std::map<std::string, int>::const_iterator entry = prefab->components.find("Transform");
    if (entry == prefab->components.end())
    {
        return;
    }
    Component* const source = StoredComponent(prefabComponentMap, entry->first, entry->second);
    if (source == nullptr)
    {
        return;
    }
    Component* const clone = CloneComponent(instance, source, componentMap, prefabComponentMap, true);
    if (clone != nullptr)
    {
        instance->components[entry->first] = clone->componentID;
        ++storeGeneration;
    }
}

void Factory::CloneTemplateComponents(GameObject* instance, GameObject* prefab)
{
    for (const std::map<std::string, int>::value_type& entry : prefab->components)
    {
        // CloneTemplateTransform has already handled this class. A second clone would overwrite
        // the entry, and DestroyGameObject, which follows these entries, would no longer reach the
        // first one.
        if (entry.first == "Transform")
        {
            continue;
        }
        Component* const source = StoredComponent(prefabComponentMap, entry.first, entry.second);
        if (source == nullptr)
        {
            continue;
        }
        Component* const clone = CloneComponent(instance, source, componentMap, prefabComponentMap, true);
        if (clone == nullptr)
        {
            continue;
        }
        instance->components[entry.first] = clone->componentID;
        ++storeGeneration;
        // The loop runs in the key order of std::map, so a BoxCollider is initialised before a
        // GraphicsComponent. The class list serves here as a membership test.
        if (InitsOnInstantiation(entry.first))
        {
            clone->Init();
        }
    }
}

// One child per entry of the template's child list, from the prefabs named
// after the instance with "_child" and the entry's position; a missing child
// prefab is skipped.
void Factory::InstantiateTemplateChildren(GameObject* instance, GameObject* prefab, bool componentsFirst)
{
    const std::size_t childCount = prefab->pendingChildSceneIDs.size();
    for (std::size_t i = 0; i < childCount; ++i)
    {
        // Just the length of the child list matters, not the ids in it. A prefabName of "Tree"
        // with two entries asks for "Tree_child0" and "Tree_child1". The recursion ends at
        // templates with an empty list or at names that have no template.
        const std::string childName = instance->prefabName + "_child" + std::to_string(i);
        GameObject* const child = InstantiateTemplate(childName, componentsFirst);
        if (child != nullptr)
        {
            child->SetParent(instance->id);
        }
    }
}

// The components map is both source and destination: originals are looked up in it and clones are
// filed in it. With asChild set, the link to the source's parent is left out, because the
// recursive caller attaches the copy to the new parent instead.
GameObject* Factory::DuplicateGameObject(GameObject* source, GameObjectMap&, ComponentMap& components, bool asChild)
{
    if (source == nullptr)
    {
        return nullptr;
    }
    GameObject* const copy = CreateGameObject(source->prefabName, false);
    for (const std::map<std::string, int>::value_type& entry : source->components)
    {
        Component* const original = StoredComponent(components, entry.first, entry.second);
        if (original == nullptr)
        {
            continue;
        }
        Component* const clone = CloneComponent(copy, original, components, components, true);
        if (clone != nullptr)
        {
            copy->components[entry.first] = clone->componentID;
            ++storeGeneration;
        }
    }
    copy->prefabName = source->prefabName;
    // Children pass through here too, so a "Cart" with a "Wheel" becomes "Cart_copy" with
    // "Wheel_copy". The prefab name stays the same, which keeps the copy in the group it was filed
    // under.
    copy->name = source->name + "_copy";
    copy->tag = source->tag;
    copy->isActive = source->isActive;
    copy->toBeDestroyed = source->toBeDestroyed;

    // A parentID of -1 means no parent. Otherwise the copy becomes a sibling of its source.
    if (!asChild && source->parentID != -1)
    {
        GameObject* const parent = GetGameObjectByID(source->parentID);
        if (parent != nullptr)
        {
            copy->SetParent(parent->id);
        }
    }
    // The children as the store has them now: a list cached earlier may name
    // objects deleted since.
    const std::list<GameObject*> children = source->GetChildren();
    // The list is a local copy, so the objects that the recursive calls file cannot disturb this
    // walk.
    for (GameObject* const child : children)
    {
        if (child == nullptr)
        {
            continue;
        }
        GameObject* const childCopy = DuplicateGameObject(child, gameObjectMap, components, true);
        childCopy->SetParent(copy->id);
    }

    // Initialised in this fixed order, after the fields are set and the children are attached. The
    // children have already run their own Init calls by then.
    InitIfPresent(copy, "GraphicsComponent");
    InitIfPresent(copy, "MeshComponent");
    InitIfPresent(copy, "MaterialComponent");
    // Only the first collider found.
    for (const char* const collider : { "BoxCollider", "SphereCollider", "MeshCollider" })
    {
        if (copy->GetComponent(collider) != nullptr)
        {
            InitIfPresent(copy, collider);
            break;
        }
    }
    InitIfPresent(copy, "TextComponent");
    return copy;
}

void Factory::InitIfPresent(GameObject* object, const std::string& className)
{
    Component* const component = object->GetComponent(className, &componentMap);
    if (component != nullptr)
    {
        component->Init();
    }
}

} // namespace Interface
