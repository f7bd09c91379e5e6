/*
 * Keeps a short list of deep copies of the scene and its prefabs, and rebuilds the live store from
 * one of them on Undo or Redo. undoIndex is the current snapshot's number and lastUndoIndex the
 * newest one's; both keep counting while old snapshots fall off the front, so undoTrimOffset is
 * added to turn a number into a list position. PushUndoState must run after a change for that
 * state to be reachable, because Undo and Redo discard the live scene without saving it.
 */
#include "runtime/Factory.h"

#include "physics/Collider.h"
#include "runtime/Component.h"
#include "runtime/GameObject.h"

#include <iterator>
#include <utility>
#include <vector>

namespace
{

// Positions start at 0, so up to five snapshots are kept.
constexpr int cMaxSnapshotPosition = 4;

const char* const cRestoredColliderClasses[] = { "BoxCollider", "Collider", "SphereCollider", "MeshCollider" };

// The position must lie within the list; nothing here checks it, so callers compare their indices
// first.
std::list<UndoState>::iterator SnapshotAt(std::list<UndoState>& undoList, int position)
{
    return std::next(undoList.begin(), position);
}

} // namespace

namespace Interface
{

int Factory::PushUndoState(int)
{
    ++undoIndex;
    UndoState snapshot;
    CopyScene(snapshot.objects, snapshot.components, gameObjectMap, componentMap, snapshot.familyIDs, familyIDList);
    CopyPrefabs(snapshot.prefabs, snapshot.prefabComponents, prefabMap, prefabComponentMap);

    // At the newest snapshot the list grows. With undoIndex stepped back from 4 to 2 and no
    // trimming so far, a push makes it 3: positions 3 and 4 are deleted, the new copy takes
    // position 3, and lastUndoIndex drops to 3.
    if (lastUndoIndex < undoIndex)
    {
        undoList.push_back(std::move(snapshot));
        ++lastUndoIndex;
    }
    else
    {
        // After an Undo: the redo branch goes.
        const std::list<UndoState>::iterator replaced = SnapshotAt(undoList, undoIndex + undoTrimOffset);
        for (std::list<UndoState>::iterator dropped = replaced; dropped != undoList.end(); ++dropped)
        {
            // Erasing the list entry does not stand in for this: the copies are held by raw
            // pointers and are deleted explicitly.
            DeleteSnapshotCopies(*dropped);
        }
        undoList.erase(std::next(replaced), undoList.end());
        *replaced = std::move(snapshot);
        lastUndoIndex = undoIndex;
    }

    // When lastUndoIndex reaches 5 with an offset of 0, the front goes and the offset becomes -1,
    // so snapshot 5 is found at position 4.
    if (lastUndoIndex + undoTrimOffset > cMaxSnapshotPosition)
    {
        DeleteSnapshotCopies(undoList.front());
        undoList.pop_front();
        --undoTrimOffset;
    }

    // Destroying copies empties the id-table entries of their ids.
    for (IdTable::value_type& entry : idTable)
    {
        // Runs after the deletions, so that ids shared with deleted copies point to the live
        // object again, or to null where there is none.
        entry.second = GetGameObjectByID(entry.first);
    }
    ++storeGeneration;
    return undoIndex;
}

// Kept objects would lose their slots to the restored copies without being
// deleted, so neither runs while the game plays.
int Factory::Undo()
{
    // Position 0 is the oldest snapshot held and has nothing before it, so the current one must be
    // at 1 or higher. Refusal gives -2 and changes nothing.
    if (playState != 0 || undoIndex + undoTrimOffset < 1)
    {
        return -2;
    }
    --undoIndex;
    RestoreSnapshot(*SnapshotAt(undoList, undoIndex + undoTrimOffset));
    return undoIndex;
}

int Factory::Redo()
{
    if (playState != 0 || undoIndex >= lastUndoIndex)
    {
        return -2;
    }
    ++undoIndex;
    RestoreSnapshot(*SnapshotAt(undoList, undoIndex + undoTrimOffset));
    return undoIndex;
}

void Factory::DeleteSnapshotCopies(UndoState& snapshot)
{
    DestroyAllGameObjects(snapshot.objects, snapshot.components);
    DestroyAllPrefabs(snapshot.prefabs, snapshot.prefabComponents);
    // Whatever no copy listed would otherwise outlive the snapshot.
    DeleteComponents(snapshot.components);
    DeleteComponents(snapshot.prefabComponents);
    snapshot.components.clear();
    snapshot.prefabComponents.clear();
    ++storeGeneration;
}

// A template filed under a name other than its own is out of DestroyPrefab's
// reach; it goes the same way by hand.
void Factory::DestroyAllPrefabs(PrefabMap& prefabs, ComponentMap& prefabComponents)
{
    while (!prefabs.empty())
    {
        // Taken afresh on each pass, since DestroyPrefab works on this same map. The loop ends
        // only because each pass removes an entry.
        const PrefabMap::iterator first = prefabs.begin();
        GameObject* const prefab = first->second;
        if (prefab != nullptr && prefab->prefabName == first->first)
        {
            DestroyPrefab(prefab, &prefabs, &prefabComponents);
            continue;
        }
        if (prefab != nullptr)
        {
            for (const std::map<std::string, int>::value_type& entry : prefab->components)
            {
                const ComponentMap::iterator group = prefabComponents.find(entry.first);
                if (group != prefabComponents.end() && group->second.count(entry.second) != 0)
                {
                    delete group->second[entry.second];
                    // The nulled slot lets a later DeleteComponents pass over the same map without
                    // deleting the component twice.
                    group->second[entry.second] = nullptr;
                }
            }
            delete prefab;
        }
        prefabs.erase(first);
    }
    ++storeGeneration;
}

// The live scene and the templates become new copies of the snapshot, which
// stays as it is.
void Factory::RestoreSnapshot(const UndoState& snapshot)
{
    // The old scene has to go first, because the copies are filed into these same maps.
    DestroyAllGameObjects(gameObjectMap, componentMap);
    DestroyAllPrefabs(prefabMap, prefabComponentMap);
    CopyScene(gameObjectMap, componentMap, snapshot.objects, snapshot.components, familyIDList, snapshot.familyIDs);
    CopyPrefabs(prefabMap, prefabComponentMap, snapshot.prefabs, snapshot.prefabComponents);
    for (GameObjectMap::value_type& group : gameObjectMap)
    {
        for (GameObjectGroup::value_type& entry : group.second)
        {
            GameObject* const object = entry.second;
            if (object == nullptr)
            {
                continue;
            }
            for (const char* const className : cRestoredColliderClasses)
            {
                // A missing component comes back as null and the cast keeps it null, so an object
                // can have several of these classes or none.
                Collider* const collider = dynamic_cast<Collider*>(object->GetComponent(className, &componentMap));
                if (collider != nullptr)
                {
                    collider->AddToPhysics();
                }
            }
            Component* const text = object->GetComponent("TextComponent", &componentMap);
            if (text != nullptr)
            {
                text->Init();
            }
        }
    }
    ++storeGeneration;
}

} // namespace Interface
