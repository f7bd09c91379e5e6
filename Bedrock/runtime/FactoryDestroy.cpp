/*
 * Removes objects and templates from their stores and carries out the deferred changes.
 * ChangeScene merely notes a scene name, and objects are marked through toBeDestroyed;
 * FlushPendingChanges later walks the live store, destroys what is marked or does not survive the
 * scene change, and then loads the new scene. DestroyGameObject frees the components first, clears
 * the lists and tables that refer to the object, and deletes it last. It returns the next position
 * in the group so that such a walk can go on.
 */
#include "runtime/Factory.h"

#include "physics/Collider.h"
#include "runtime/Component.h"
#include "runtime/GameObject.h"
#include "runtime/PauseMenuSystem.h"

#include <algorithm>
#include <vector>

namespace
{

// Supplies a valid end iterator when there is no group to take one from. It belongs to this shared
// empty group, so it must not be compared with the end of a group in a store.
GameObjectGroup& NoGroup()
{
    static GameObjectGroup none;
    return none;
}

bool IsMenuScene(const std::string& sceneName)
{
    return sceneName == "ZQ_MainMenu" || sceneName == "Level1S0" || sceneName == "Level1S1_2";
}

// The group that holds the object: the one of its prefab name, or, for an
// object whose prefab name changed since it was filed, the one that holds it.
GameObjectMap::iterator FindGroupHolding(GameObjectMap& objects, const GameObject* object)
{
    const GameObjectMap::iterator named = objects.find(object->prefabName);
    if (named != objects.end())
    {
        const GameObjectGroup::const_iterator filed = named->second.find(object->id);
        // The pointer is compared as well as the id, because the entry with this id may belong to
        // a different object.
        if (filed != named->second.end() && filed->second == object)
        {
            return named;
        }
    }
    for (GameObjectMap::iterator group = objects.begin(); group != objects.end(); ++group)
    {
        const GameObjectGroup::const_iterator filed = group->second.find(object->id);
        if (filed != group->second.end() && filed->second == object)
        {
            return group;
        }
    }
    return objects.end();
}

} // namespace

namespace Interface
{

GameObjectGroup::iterator Factory::DestroyGameObject(GameObject* object, GameObjectMap* objects,
                                                     ComponentMap* components, int)
{
    if (object == nullptr)
    {
        return NoGroup().end();
    }
    // A null objects argument selects the live store, and the components argument is then ignored.
    // With a store of the caller's own and null components, the components are not freed, yet the
    // object still loses its entries for them.
    const bool live = objects == nullptr;
    GameObjectMap& store = live ? gameObjectMap : *objects;
    ComponentMap* const componentStore = live ? &componentMap : components;

    if (componentStore != nullptr)
    {
        for (const std::map<std::string, int>::value_type& entry : object->components)
        {
            const ComponentMap::iterator group = componentStore->find(entry.first);
            if (group == componentStore->end())
            {
                continue;
            }
            const ComponentGroup::iterator found = group->second.find(entry.second);
            if (found == group->second.end())
            {
                continue;
            }
            Component* const component = found->second;
            // The pointer is saved first because erase invalidates the iterator. Unfiling before
            // the delete means no lookup in the store can return a component that is being
            // destroyed.
            group->second.erase(found);
            if (component != nullptr)
            {
                CheckAndRemoveFromPhysics(component);
                component->owner = nullptr;
                // lateStartList holds raw pointers, so the component must leave it before the
                // delete or the list would keep a dangling one.
                ForgetLateStart(component);
                delete component;
            }
        }
    }
    object->components.clear();

    if (live)
    {
        object->RemoveParent();
        // Only a root stands for its family in the list. A child whose parent
        // went first still carries the root's family id, which must stay.
        const std::vector<int>::iterator family =
            std::find(familyIDList.begin(), familyIDList.end(), static_cast<int>(object->familyID));
        // An object with id 5 and family 5 takes 5 out of the list; one with id 6 and family 5
        // leaves it there.
        if (object->familyID == object->id && family != familyIDList.end())
        {
            familyIDList.erase(family);
        }
    }
    // The slot is set to null instead of removed, so handles from InstantiatePrefabHandle read
    // null from now on.
    idTable[object->id] = nullptr;
    ForgetIndexedID(object->id);

    GameObjectGroup::iterator next = NoGroup().end();
    const GameObjectMap::iterator group = FindGroupHolding(store, object);
    if (group != store.end())
    {
        // The inner find cannot fail, as FindGroupHolding has just confirmed the entry. Both steps
        // read the object's fields and so come before its delete.
        next = group->second.erase(group->second.find(object->id));
    }
    delete object;
    ++storeGeneration;
    return next;
}

PrefabMap::iterator Factory::DestroyPrefab(GameObject* prefab, PrefabMap* prefabs, ComponentMap* prefabComponents)
{
    // Each null argument falls back to the factory's own map independently of the other. A null
    // prefab, or one whose name is not filed, returns the end iterator and nothing is deleted.
    PrefabMap& templates = prefabs != nullptr ? *prefabs : prefabMap;
    ComponentMap& components = prefabComponents != nullptr ? *prefabComponents : prefabComponentMap;
    if (prefab == nullptr)
    {
        return templates.end();
    }
    const PrefabMap::iterator found = templates.find(prefab->prefabName);
    if (found == templates.end())
    {
        return templates.end();
    }
    for (const std::map<std::string, int>::value_type& entry : prefab->components)
    {
        const ComponentMap::iterator group = components.find(entry.first);
        if (group == components.end())
        {
            continue;
        }
        const ComponentGroup::iterator held = group->second.find(entry.second);
        if (held != group->second.end())
        {
            // An entry that is already null passes through harmlessly, since deleting a null
            // pointer does nothing.
            delete held->second;
            // The entry stays, empty.
            held->second = nullptr;
        }
    }
    prefab->components.clear();
    const PrefabMap::iterator next = templates.erase(found);
    delete prefab;
    ++storeGeneration;
    return next;
}

void Factory::FlushPendingChanges()
{
    const bool sceneChangePending = !pendingSceneName.empty();
    bool layoutChanged = sceneChangePending;
    for (GameObjectMap::iterator group = gameObjectMap.begin(); group != gameObjectMap.end();)
    {
        for (GameObjectGroup::iterator entry = group->second.begin(); entry != group->second.end();)
        {
            GameObject* const object = entry->second;
            // An object goes if it is marked with 1, or if a scene change is pending and it lacks
            // dontDestroyOnLoad. The mark wins over dontDestroyOnLoad.
            const bool doomed = object != nullptr &&
                                (object->toBeDestroyed == 1 || (sceneChangePending && !object->dontDestroyOnLoad));
            if (doomed)
            {
                // The returned iterator has to replace the current one, whose entry is now erased.
                // The group itself stays in the map even when emptied, so the outer iterator
                // remains valid.
                entry = DestroyGameObject(object, nullptr, nullptr, 0);
                hierarchyChanged = true;
                layoutChanged = true;
            }
            else
            {
                ++entry;
            }
        }
        // Checked before the erase below. A group emptied by a direct DestroyGameObject call
        // between flushes also counts as a layout change when it is dropped here.
        layoutChanged = layoutChanged || group->second.empty();
        group = group->second.empty() ? gameObjectMap.erase(group) : std::next(group);
    }
    ++storeGeneration;
    if (!layoutChanged)
    {
        // storeGeneration rises on each flush, even an idle one. Flushes that moved nothing are
        // counted here, so they can be told apart from real layout changes.
        ++quietStoreRaises;
    }
    if (!sceneChangePending)
    {
        return;
    }
    objectCounter = 0;
    // A scene with no file, or one that cannot be read, still becomes the
    // current one, empty but for the kept objects.
    ReplaceLiveScene(pendingSceneName, "ChangeScene", true);
    ++storeGeneration;
    sceneLoaded = true;
    // pendingSceneName is still needed here and in the load above, so it is cleared last. Left
    // set, it would make the next flush change the scene again.
    currentSceneName = pendingSceneName;
    pendingSceneName.clear();
}

// The pause lock takes effect at once, the scene itself at the next flush. A second call before
// that flush replaces the first name, and an empty name leaves nothing pending.
bool Factory::ChangeScene(const std::string& sceneName)
{
    PauseMenuSystem::GetInstance().pauseLocked = IsMenuScene(sceneName);
    pendingSceneName = sceneName;
    keptObjectCount = 0;
    return true;
}

// A component already listed is not added twice; the result is true either way.
bool Factory::AddToLateStartList(Component* component)
{
    if (std::find(lateStartList.begin(), lateStartList.end(), component) == lateStartList.end())
    {
        lateStartList.push_back(component);
    }
    return true;
}

// Compares addresses without reading the component, and does nothing if it is not listed.
void Factory::ForgetLateStart(const Component* component)
{
    lateStartList.erase(std::remove(lateStartList.begin(), lateStartList.end(), component), lateStartList.end());
}

} // namespace Interface
