/*
 * Deep-copies objects, whole scenes and prefab maps. The plain fields are copied first, then each
 * listed component is looked up in the source store and cloned through CloneComponent into the
 * destination store, and the copy's own list is filled from the clones. Scene and prefab-map
 * copies keep component ids and therefore need separate stores, while CopyToPrefab gives new ids.
 * Copied colliders are then taken out of physics.
 */
#include "runtime/Factory.h"

#include "physics/Collider.h"
#include "runtime/Component.h"
#include "runtime/GameObject.h"

#include <initializer_list>

namespace
{

// Takes the object's colliders of the named classes out of physics.
void RemoveCollidersFromPhysics(GameObject* object, ComponentMap& store, std::initializer_list<const char*> classes)
{
    // An object without the class, or whose component is no Collider, gives null from the cast and
    // is passed over.
    for (const char* const className : classes)
    {
        Collider* const collider = dynamic_cast<Collider*>(object->GetComponent(className, &store));
        if (collider != nullptr)
        {
            collider->RemoveFromPhysics();
        }
    }
}

// Parent, children and family are copied as ids, not pointers, so they fit whichever store the
// copy is filed in. The component list is left out because the clones may get other ids.
void CopyObjectFields(GameObject* destination, const GameObject* source)
{
    destination->name = source->name;
    destination->id = source->id;
    destination->sceneID = source->sceneID;
    destination->prefabName = source->prefabName;
    destination->tag = source->tag;
    destination->isActive = source->isActive;
    destination->toBeDestroyed = source->toBeDestroyed;
    destination->parentID = source->parentID;
    destination->childrenID = source->childrenID;
    destination->familyID = source->familyID;
}

} // namespace

namespace Interface
{

void Factory::CopyGameObject(GameObject* destination, ComponentMap& destinationComponents, GameObject* source,
                             ComponentMap& sourceComponents)
{
    CopyObjectFields(destination, source);
    for (const std::map<std::string, int>::value_type& entry : source->components)
    {
        Component* const original = source->GetComponent(entry.first, &sourceComponents);
        Component* const clone = CloneComponent(destination, original, destinationComponents, sourceComponents, false);
        // A component missing from the store, or of a class that can't be made, is left out of the
        // copy's list, so the list names only clones that were filed.
        if (clone != nullptr)
        {
            destination->components[entry.first] = clone->componentID;
        }
    }
    // CloneComponent raised the counter before the clone entered the list; this raise covers the
    // list change too.
    ++storeGeneration;
}

// The object keeps its source's id and scene id; only the components are renumbered.
void Factory::CopyToPrefab(GameObject* destination, GameObject* source, bool fromPrefabStore)
{
    CopyObjectFields(destination, source);
    ComponentMap& sourceComponents = fromPrefabStore ? prefabComponentMap : componentMap;
    for (const std::map<std::string, int>::value_type& entry : source->components)
    {
        Component* const original = source->GetComponent(entry.first, &sourceComponents);
        // New ids matter because source and destination can both be the prefab store: a source
        // component with id 4, cloned while the counter is at 9, is filed under 9 and the original
        // stays under 4.
        Component* const clone = CloneComponent(destination, original, prefabComponentMap, sourceComponents, true);
        if (clone == nullptr)
        {
            continue;
        }
        CheckAndRemoveFromPhysics(clone);
        destination->components[entry.first] = clone->componentID;
    }
    ++storeGeneration;
}

void Factory::CopyScene(GameObjectMap& destinationObjects, ComponentMap& destinationComponents,
                        const GameObjectMap& sourceObjects, const ComponentMap& sourceComponents,
                        std::vector<int>& destinationFamilyIDs, const std::vector<int>& sourceFamilyIDs)
{
    // Compared by address: only a copy into the factory's own live map may touch the id table and
    // index, so filling a snapshot or backup leaves live look-ups alone.
    const bool intoLive = &destinationObjects == &gameObjectMap;
    // The clone reads its source through the store, which it never changes.
    ComponentMap& readable = const_cast<ComponentMap&>(sourceComponents);
    for (const GameObjectMap::value_type& group : sourceObjects)
    {
        for (const GameObjectGroup::value_type& entry : group.second)
        {
            if (entry.second == nullptr)
            {
                continue;
            }
            GameObject* const copy = new GameObject();
            CopyGameObject(copy, destinationComponents, entry.second, readable);
            // An object already filed under this key would be replaced without being deleted, so
            // the destination has to be emptied beforehand.
            destinationObjects[group.first][entry.first] = copy;
            if (intoLive)
            {
                // The table's entry is overwritten in place, so a handle to it now reads the new
                // copy. The remembered first match for the id may be another object and is
                // dropped.
                idTable[entry.first] = copy;
                ForgetIndexedID(entry.first);
            }
            RemoveCollidersFromPhysics(copy, destinationComponents, { "BoxCollider", "SphereCollider", "Collider" });
        }
    }
    if (&destinationFamilyIDs != &sourceFamilyIDs)
    {
        destinationFamilyIDs = sourceFamilyIDs;
    }
    ++storeGeneration;
}

// Templates are filed by name in one flat map and never enter the id table. As with scenes, the
// destination maps should be empty, since an overwritten entry is not deleted.
void Factory::CopyPrefabs(PrefabMap& destinationPrefabs, ComponentMap& destinationPrefabComponents,
                          const PrefabMap& sourcePrefabs, const ComponentMap& sourcePrefabComponents)
{
    ComponentMap& readable = const_cast<ComponentMap&>(sourcePrefabComponents);
    for (const PrefabMap::value_type& entry : sourcePrefabs)
    {
        if (entry.second == nullptr)
        {
            continue;
        }
        GameObject* const copy = new GameObject();
        CopyGameObject(copy, destinationPrefabComponents, entry.second, readable);
        destinationPrefabs[entry.first] = copy;
        RemoveCollidersFromPhysics(copy, destinationPrefabComponents,
                                   { "BoxCollider", "SphereCollider", "MeshCollider", "Collider" });
    }
    ++storeGeneration;
}

} // namespace Interface
