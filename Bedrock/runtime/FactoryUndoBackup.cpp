/*
 * Empties an object store, and keeps a second copy of the scene that can trade places with the
 * live one. BackupScene fills the backup maps with copies; SwapLiveAndBackup exchanges the maps
 * without copying objects, then points the id table at the scene that is now live. Prefabs take no
 * part in either.
 */
#include "runtime/Factory.h"

#include "runtime/GameObject.h"

#include <iterator>
#include <utility>

namespace Interface
{

// Objects marked to survive a scene change stay only while the game plays.
void Factory::DestroyAllGameObjects(GameObjectMap& objects, ComponentMap& components)
{
    for (GameObjectMap::iterator group = objects.begin(); group != objects.end();)
    {
        for (GameObjectGroup::iterator entry = group->second.begin(); entry != group->second.end();)
        {
            GameObject* const object = entry->second;
            // Fetched before the object is destroyed, since that can remove its entry and leave
            // the current iterator unusable.
            const GameObjectGroup::iterator next = std::next(entry);
            if (object == nullptr)
            {
                entry = next;
                continue;
            }
            if (object->dontDestroyOnLoad && playState != 0)
            {
                ++keptObjectCount;
                entry = next;
                continue;
            }
            DestroyGameObject(object, &objects, &components, 0);
            entry = next;
        }
        // A group still holding a kept object or a null entry stays.
        group = group->second.empty() ? objects.erase(group) : std::next(group);
    }
    ++storeGeneration;
}

void Factory::BackupScene()
{
    CopyScene(backupGameObjectMap, backupComponentMap, gameObjectMap, componentMap, backupFamilyIDList, familyIDList);
}

void Factory::SwapLiveAndBackup()
{
    std::swap(gameObjectMap, backupGameObjectMap);
    std::swap(familyIDList, backupFamilyIDList);
    std::swap(componentMap, backupComponentMap);
    for (const GameObjectMap::value_type& group : gameObjectMap)
    {
        for (const GameObjectGroup::value_type& entry : group.second)
        {
            if (entry.second != nullptr)
            {
                // Assigning through the existing slot keeps its address, so a handle to this id
                // now reads the object swapped in.
                idTable[entry.second->id] = entry.second;
            }
        }
    }
    ForgetAllIndexedIDs();
    ++storeGeneration;
}

void Factory::SetCurrentSceneName(const std::string& sceneName)
{
    currentSceneName = sceneName;
}

} // namespace Interface
