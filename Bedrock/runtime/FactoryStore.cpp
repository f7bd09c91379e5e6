/*
 * Hands out the factory's containers by reference and answers lookups by id, scene id, name, tag
 * and component class. Objects are filed in gameObjectMap by name and then by id, while idTable
 * holds one pointer slot per id; a handle is the address of such a slot, so it can outlast the
 * object it points to. ClearDeletedPtrs retires the table, which nulls the slots but keeps their
 * memory, ReassignDeletedPtrs fills the table from the store, and ReleaseRetiredIdEntries frees
 * the retired slots.
 */
#include "runtime/Factory.h"

#include "runtime/Component.h"
#include "runtime/GameObject.h"

#include <algorithm>

namespace Interface
{

GameObjectMap& Factory::GetGameObjectMap()
{
    return gameObjectMap;
}

ComponentMap& Factory::GetComponentMap()
{
    return componentMap;
}

ComponentMap& Factory::GetPrefabComponentMap()
{
    return prefabComponentMap;
}

PrefabMap& Factory::GetPrefabMap()
{
    return prefabMap;
}

MaterialMap& Factory::GetMaterialMap()
{
    return materialMap;
}

std::string Factory::GetCurrentSceneName()
{
    return currentSceneName;
}

std::vector<int>& Factory::GetFamilyIDList()
{
    return familyIDList;
}

bool& Factory::GetSceneLoadedFlag()
{
    return sceneLoaded;
}

bool& Factory::GetHierarchyChangedFlag()
{
    return hierarchyChanged;
}

// The first object of the id in store order, found through the index.
GameObject* Factory::GetGameObjectByID(const int& id)
{
    return FindLiveByID(id);
}

// The entry is made empty when missing, even though the object is live: it
// reads the object once the table is refreshed.
GameObject** Factory::GetGameObjectHandleByID(const int& id)
{
    // Testing the id first keeps a lookup of an unknown id from adding a slot. When the slot
    // exists, try_emplace leaves its pointer untouched.
    if (!IsLiveID(id))
    {
        return nullptr;
    }
    return &idTable.try_emplace(id, nullptr).first->second;
}

GameObject* Factory::GetGameObjectBySceneID(const std::string& sceneID)
{
    for (const GameObjectMap::value_type& group : gameObjectMap)
    {
        for (const GameObjectGroup::value_type& entry : group.second)
        {
            if (entry.second != nullptr && entry.second->sceneID == sceneID)
            {
                return entry.second;
            }
        }
    }
    return nullptr;
}

// A name without a group gets an empty one.
GameObject* Factory::GetGameObjectByNameIDPair(const std::pair<std::string, int>& nameID)
{
    const GameObjectGroup& group = gameObjectMap[nameID.first];
    const GameObjectGroup::const_iterator found = group.find(nameID.second);
    // An id missing from the group and an id filed with a null pointer give the same answer.
    return found != group.end() ? found->second : nullptr;
}

// Walks the groups instead of using the name as a key, so it matches the object's own name even
// where that differs from the name it is filed under.
GameObject* Factory::FindGameObject(const std::string_view& name)
{
    for (const GameObjectMap::value_type& group : gameObjectMap)
    {
        for (const GameObjectGroup::value_type& entry : group.second)
        {
            if (entry.second != nullptr && entry.second->name == name)
            {
                return entry.second;
            }
        }
    }
    return nullptr;
}

GameObject** Factory::FindGameObjectHandle(const std::string_view& name)
{
    GameObject* const found = FindGameObject(name);
    if (found == nullptr)
    {
        return nullptr;
    }
    // The slot is keyed by the object's own id. One made here starts out null, so the caller can
    // hold a handle that reads null although the object was just found.
    return &idTable.try_emplace(found->id, nullptr).first->second;
}

std::vector<GameObject*> Factory::FindGameObjects(const std::string_view& name)
{
    std::vector<GameObject*> found;
    for (const GameObjectMap::value_type& group : gameObjectMap)
    {
        for (const GameObjectGroup::value_type& entry : group.second)
        {
            if (entry.second != nullptr && entry.second->name == name)
            {
                found.push_back(entry.second);
            }
        }
    }
    return found;
}

// Searches idTable, not the store: an object whose slot is missing or still null is not found
// here, though FindGameObjectsWithTag would list it.
GameObject* Factory::FindGameObjectWithTag(const std::string_view& tag)
{
    GameObject** const entry = FindGameObjectHandleWithTag(tag);
    return entry != nullptr ? *entry : nullptr;
}

std::vector<GameObject*> Factory::FindGameObjectsWithTag(const std::string_view& tag)
{
    std::vector<GameObject*> found;
    for (const GameObjectMap::value_type& group : gameObjectMap)
    {
        for (const GameObjectGroup::value_type& entry : group.second)
        {
            if (entry.second != nullptr && entry.second->tag == tag)
            {
                found.push_back(entry.second);
            }
        }
    }
    return found;
}

std::vector<GameObject**> Factory::FindGameObjectHandlesWithTag(const std::string_view& tag)
{
    std::vector<GameObject**> found;
    for (IdTable::value_type& entry : idTable)
    {
        if (entry.second != nullptr && entry.second->tag == tag)
        {
            found.push_back(&entry.second);
        }
    }
    return found;
}

GameObject** Factory::FindGameObjectHandleWithTag(const std::string_view& tag)
{
    for (IdTable::value_type& entry : idTable)
    {
        if (entry.second != nullptr && entry.second->tag == tag)
        {
            return &entry.second;
        }
    }
    return nullptr;
}

// The name ends at its first zero byte, and never past the view.
std::vector<GameObject*> Factory::FindGameObjectsWithComponent(const std::string_view& className)
{
    const std::string name(className.substr(0, className.find('\0')));
    std::vector<GameObject*> owners;
    // Indexing files an empty group for a class not seen before. An owner is listed once per
    // component in the group, so one with two of them appears twice.
    for (const ComponentGroup::value_type& entry : componentMap[name])
    {
        if (entry.second != nullptr && entry.second->owner != nullptr)
        {
            owners.push_back(entry.second->owner);
        }
    }
    return owners;
}

void Factory::ClearDeletedPtrs()
{
    RetireIdTable();
}

void Factory::RetireIdTable()
{
    // Ids are given out again from here on; the index starts afresh.
    ForgetAllIndexedIDs();
    while (!idTable.empty())
    {
        // Extracting moves the node itself, so the slot keeps its address and a handle taken
        // earlier reads null. Clearing the table here would free the slot under that handle.
        IdTable::node_type node = idTable.extract(idTable.begin());
        node.mapped() = nullptr;
        retiredIdEntries.push_back(std::move(node));
    }
    ++storeGeneration;
}

void Factory::ReleaseRetiredIdEntries()
{
    // Handles taken before the table was retired must not be read after this.
    retiredIdEntries.clear();
}

// The counter is never set below the highest live id plus one: gaps left by
// deleted objects must not hand a live object's id to a new one.
void Factory::ReassignDeletedPtrs()
{
    ForgetAllIndexedIDs();
    int liveCount = 0;
    int highestID = -1;
    for (const GameObjectMap::value_type& group : gameObjectMap)
    {
        for (const GameObjectGroup::value_type& entry : group.second)
        {
            idTable[entry.first] = entry.second;
            ++liveCount;
            highestID = std::max(highestID, entry.first);
        }
    }
    // With ids 0, 1 and 5 filed, the count gives 4 and the highest id gives 6, so the counter
    // becomes 6. With an empty store the two give 1 and 0, so it becomes 1.
    objectCounter = std::max(liveCount + 1, highestID + 1);
    ++storeGeneration;
}

} // namespace Interface
