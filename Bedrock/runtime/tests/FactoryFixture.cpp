/*
 * Builds live objects for the factory tests and passes the fixture's other calls on to
 * FactoryTestAccess.
 */
#include "runtime/tests/FactoryFixture.h"

#include "tests/FactoryReset.h"

GameObject* FactoryTest::AddLive(const std::string& objectName, int objectId, const std::string& group,
                                 const std::string& objectTag)
{
    GameObject* const object = new GameObject();
    object->name = objectName;
    // Without a group the object's own name is the key: AddLive("Ship", 6) files it under "Ship",
    // then 6.
    object->prefabName = group.empty() ? objectName : group;
    object->tag = objectTag;
    object->id = objectId;
    object->familyID = objectId;
    factory.GetGameObjectMap()[object->prefabName][objectId] = object;
    factory.GetFamilyIDList().push_back(objectId);
    // Lookups kept per store generation, such as Transform's parent, are made again only once this
    // number differs.
    ++Interface::storeGeneration;
    return object;
}

void FactoryTest::SetRecompiling(bool recompiling)
{
    FactoryTestAccess::SetRecompiling(recompiling);
}

std::vector<GameObject*>& FactoryTest::PendingParentLinks()
{
    return FactoryTestAccess::PendingParentLinks();
}

std::vector<Interface::Factory::LoadedLibrary>& FactoryTest::LoadedLibraries()
{
    return FactoryTestAccess::LoadedLibraries();
}

int& FactoryTest::BuildCount()
{
    return FactoryTestAccess::BuildCount();
}

void FactoryTest::UnloadLibraryCopies()
{
    FactoryTestAccess::UnloadLibraryCopies();
}

void FactoryTest::Reset()
{
    FactoryTestAccess::Reset();
}
