#include "runtime/Factory.h"

#include "runtime/GameObject.h"

namespace Interface
{

GameObject* Factory::FindLiveByID(int id)
{
    GameObject* object = nullptr;
    LookUpLiveID(id, object);
    return object;
}

bool Factory::IsLiveID(int id)
{
    GameObject* object = nullptr;
    return LookUpLiveID(id, object);
}

// An indexed id is confirmed against the store; any other is looked up by a
// walk of the groups, whose first match is remembered. Entries never decide
// alone: an entry may name an object that is gone or has moved. An empty index
// is filled from the whole store at once.
bool Factory::LookUpLiveID(int id, GameObject*& object)
{
    if (ConfirmedIndexEntry(id, object))
    {
        return true;
    }
    if (idIndex.empty())
    {
        IndexWholeStore();
        if (ConfirmedIndexEntry(id, object))
        {
            return true;
        }
    }
    idIndex.erase(id);
    for (const GameObjectMap::value_type& group : gameObjectMap)
    {
        const GameObjectGroup::const_iterator filed = group.second.find(id);
        if (filed != group.second.end())
        {
            idIndex.emplace(id, IdIndexEntry{ group.first, filed->second });
            object = filed->second;
            return true;
        }
    }
    object = nullptr;
    return false;
}

void Factory::IndexWholeStore()
{
    for (const GameObjectMap::value_type& group : gameObjectMap)
    {
        for (const GameObjectGroup::value_type& entry : group.second)
        {
            idIndex.try_emplace(entry.first, IdIndexEntry{ group.first, entry.second });
        }
    }
}

bool Factory::ConfirmedIndexEntry(int id, GameObject*& object) const
{
    const std::unordered_map<int, IdIndexEntry>::const_iterator entry = idIndex.find(id);
    if (entry == idIndex.end())
    {
        return false;
    }
    const GameObjectMap::const_iterator group = gameObjectMap.find(entry->second.group);
    if (group == gameObjectMap.end())
    {
        return false;
    }
    const GameObjectGroup::const_iterator filed = group->second.find(id);
    if (filed == group->second.end() || filed->second != entry->second.object)
    {
        return false;
    }
    object = filed->second;
    return true;
}

void Factory::ForgetIndexedID(int id)
{
    idIndex.erase(id);
}

} // namespace Interface
