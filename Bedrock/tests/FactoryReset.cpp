/*
 * Puts the process's single factory back to an empty state between tests and gives tests a way to
 * its inner state. Reset frees what the stores own before it empties them and sets the counters
 * back; the remaining functions each reach one part of the same instance, so a change made through
 * them lasts until something resets it.
 */
#include "tests/FactoryReset.h"

#include "runtime/GameObject.h"

void FactoryTestAccess::Reset()
{
    Interface::Factory& factory = *Interface::Factory::GetInstance();
    factory.recompiling = false;
    factory.GetChangedClasses().clear();
    factory.GetOldPrototypes().clear();
    for (ComponentMap* const store : { &factory.GetComponentMap(), &factory.GetPrefabComponentMap() })
    {
        for (ComponentMap::value_type& group : *store)
        {
            for (ComponentGroup::value_type& entry : group.second)
            {
                // The map still holds the freed pointer until the clear below, so nothing may read
                // the store in between.
                delete entry.second;
            }
        }
        store->clear();
    }
    for (GameObjectMap::value_type& group : factory.GetGameObjectMap())
    {
        for (GameObjectGroup::value_type& entry : group.second)
        {
            // An entry may be null, and deleting a null pointer does nothing.
            delete entry.second;
        }
    }
    factory.GetGameObjectMap().clear();
    for (PrefabMap::value_type& entry : factory.GetPrefabMap())
    {
        delete entry.second;
    }
    factory.GetPrefabMap().clear();
    factory.GetLateStartList().clear();
    // The list points at objects that were just deleted, so it must not outlive them.
    factory.pendingParentLinks.clear();
    factory.sceneKeyCounter = 0;
    factory.currentSceneName = "Default";
    factory.pendingSceneName.clear();
    factory.keptObjectCount = 0;
    factory.GetSceneLoadedFlag() = false;
    factory.GetHierarchyChangedFlag() = false;
    // Ids can start again from 0 because both component stores are empty by now; earlier, new ids
    // could meet old entries.
    Interface::componentCounter = 0;
    factory.GetFamilyIDList().clear();
    factory.ClearDeletedPtrs();
    factory.ClearLogMessages();
    factory.GetObjectCounter() = 0;
    factory.GetPlayState() = 0;
}

// Sets the flag alone and starts no reload.
void FactoryTestAccess::SetRecompiling(bool recompiling)
{
    Interface::Factory::GetInstance()->recompiling = recompiling;
}

// Returns the factory's own list, so a test can fill it as well as read it.
std::vector<GameObject*>& FactoryTestAccess::PendingParentLinks()
{
    return Interface::Factory::GetInstance()->pendingParentLinks;
}

std::vector<Interface::Factory::LoadedLibrary>& FactoryTestAccess::LoadedLibraries()
{
    return Interface::Factory::GetInstance()->loadedLibraries;
}

int& FactoryTestAccess::BuildCount()
{
    return Interface::Factory::GetInstance()->buildCount;
}

void FactoryTestAccess::UnloadLibraryCopies()
{
    Interface::Factory::GetInstance()->UnloadLibraryCopies();
}

const std::string& FactoryTestAccess::PendingSceneName()
{
    return Interface::Factory::GetInstance()->pendingSceneName;
}

int FactoryTestAccess::UndoIndex()
{
    return Interface::Factory::GetInstance()->undoIndex;
}
