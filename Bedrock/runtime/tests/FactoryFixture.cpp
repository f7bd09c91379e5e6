#include "runtime/tests/FactoryFixture.h"

GameObject* FactoryTest::AddLive(const std::string& objectName, int objectId, const std::string& group,
                                 const std::string& objectTag)
{
    GameObject* const object = new GameObject();
    object->name = objectName;
    object->prefabName = group.empty() ? objectName : group;
    object->tag = objectTag;
    object->id = objectId;
    object->familyID = objectId;
    factory.GetGameObjectMap()[object->prefabName][objectId] = object;
    factory.GetFamilyIDList().push_back(objectId);
    ++Interface::storeGeneration;
    return object;
}

void FactoryTest::SetRecompiling(bool recompiling)
{
    factory.recompiling = recompiling;
}

std::vector<GameObject*>& FactoryTest::PendingParentLinks()
{
    return factory.pendingParentLinks;
}

std::vector<Interface::Factory::LoadedLibrary>& FactoryTest::LoadedLibraries()
{
    return factory.loadedLibraries;
}

int& FactoryTest::BuildCount()
{
    return factory.buildCount;
}

void FactoryTest::UnloadLibraryCopies()
{
    factory.UnloadLibraryCopies();
}

void FactoryTest::Reset()
{
    factory.recompiling = false;
    factory.GetChangedClasses().clear();
    factory.GetOldPrototypes().clear();
    for (ComponentMap* const store : { &factory.GetComponentMap(), &factory.GetPrefabComponentMap() })
    {
        for (ComponentMap::value_type& group : *store)
        {
            for (ComponentGroup::value_type& entry : group.second)
            {
                delete entry.second;
            }
        }
        store->clear();
    }
    for (GameObjectMap::value_type& group : factory.GetGameObjectMap())
    {
        for (GameObjectGroup::value_type& entry : group.second)
        {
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
    factory.pendingParentLinks.clear();
    factory.sceneKeyCounter = 0;
    factory.currentSceneName = "Default";
    factory.pendingSceneName.clear();
    factory.keptObjectCount = 0;
    factory.GetSceneLoadedFlag() = false;
    factory.GetHierarchyChangedFlag() = false;
    Interface::componentCounter = 0;
    factory.GetFamilyIDList().clear();
    factory.ClearDeletedPtrs();
    factory.ClearLogMessages();
    factory.GetObjectCounter() = 0;
    factory.GetPlayState() = 0;
}
