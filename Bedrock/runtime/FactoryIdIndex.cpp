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
// is filled from the whole store at once. A walk that finds nothing is not
// repeated while the layout holds: the ids of destroyed objects that behaviours
// still track are asked for every frame.
bool Factory::LookUpLiveID(int id, GameObject*& object)
{
    if (ConfirmedIndexEntry(id, object))
    {
        return true;
    }
    if (KnownMiss(id))
    {
        object = nullptr;
        return false;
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
    missedIDs.insert(id);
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

// Every object filed in the live store moves the layout, so a miss found
// under the layout of now still holds.
bool Factory::KnownMiss(int id)
{
    const unsigned long long layout = StoreLayoutGeneration();
    if (missesLayout != layout)
    {
        missedIDs.clear();
        missesLayout = layout;
        return false;
    }
    return missedIDs.count(id) != 0;
}

// The id may be asked for between an object's filing and the layout's move.
void Factory::ForgetIndexedID(int id)
{
    idIndex.erase(id);
    missedIDs.erase(id);
}

void Factory::ForgetAllIndexedIDs()
{
    idIndex.clear();
    missedIDs.clear();
}

} // namespace Interface
