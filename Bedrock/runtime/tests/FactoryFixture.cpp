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
    return object;
}

void FactoryTest::Reset()
{
    for (ComponentMap::value_type& group : factory.GetComponentMap())
    {
        for (ComponentGroup::value_type& entry : group.second)
        {
            delete entry.second;
        }
    }
    factory.GetComponentMap().clear();
    for (GameObjectMap::value_type& group : factory.GetGameObjectMap())
    {
        for (GameObjectGroup::value_type& entry : group.second)
        {
            delete entry.second;
        }
    }
    factory.GetGameObjectMap().clear();
    factory.GetFamilyIDList().clear();
    factory.ClearDeletedPtrs();
    factory.ClearLogMessages();
    factory.GetObjectCounter() = 0;
    factory.GetPlayState() = 0;
}
