/*
 * Gives undo tests a factory with empty history and backups, plus helpers that build live objects
 * and prefabs and read them back. Snapshots are reset both before and after each test, around the
 * base fixture's own steps. Live and prefab helpers differ in the store they use, so a component
 * must be read with the helper matching the one that made it.
 */
#pragma once

#include "runtime/tests/FactoryFixture.h"

#include "physics/Collider.h"
#include "physics/PhysicsSystem.h"

#include <algorithm>
#include <list>
#include <string>
#include <vector>

// A factory fixture whose undo list, backups and registered classes are
// fresh too.
class UndoTest : public FactoryTest
{
protected:
    void SetUp() override
    {
        ResetSnapshots();
        FactoryTest::SetUp();
        // Comes last in the set-up; Create and AddPrefab need the classes registered before they
        // can add components by name.
        factory.RegisterCoreComponents();
    }

    void TearDown() override
    {
        ResetSnapshots();
        FactoryTest::TearDown();
    }

    // The containers are returned by reference, so a test can change the factory's own data; the
    // indexes are copies.
    std::list<UndoState>& UndoList() { return factory.undoList; }
    int                   UndoIndex() const { return factory.undoIndex; }
    int                   LastUndoIndex() const { return factory.lastUndoIndex; }
    int                   KeptObjectCount() const { return factory.keptObjectCount; }
    GameObjectMap&        BackupObjects() { return factory.backupGameObjectMap; }
    ComponentMap&         BackupComponents() { return factory.backupComponentMap; }
    std::vector<int>&     BackupFamilyIDs() { return factory.backupFamilyIDList; }

    // A live object made the way the editor makes one, with components of
    // the classes given.
    GameObject* Create(const std::string& objectName, const std::vector<std::string>& classes)
    {
        GameObject* const object = factory.CreateGameObject(objectName, false);
        for (const std::string& className : classes)
        {
            factory.AddComponent(object, className, false);
        }
        return object;
    }

    // A template in the prefab store with components of the classes given.
    GameObject* AddPrefab(const std::string& prefabName, const std::vector<std::string>& classes)
    {
        // The map entry is overwritten, so use a prefab name once per test.
        GameObject* const prefab = new GameObject();
        prefab->prefabName = prefabName;
        prefab->name = prefabName;
        factory.GetPrefabMap()[prefabName] = prefab;
        for (const std::string& className : classes)
        {
            // True files the component in the prefab store, where PrefabComponent looks; Create
            // passes false for the live one.
            factory.AddComponent(prefab, className, true);
        }
        return prefab;
    }

    template<typename T>
    T* LiveComponent(GameObject* object)
    {
        // Null if the object has no such component or the one filed under the name is of another
        // class.
        return object->GetComponent<T>(&factory.GetComponentMap());
    }

    template<typename T>
    T* PrefabComponent(GameObject* prefab)
    {
        return prefab->GetComponent<T>(&factory.GetPrefabComponentMap());
    }

    // Adds up both collider lists: 0 means not listed, and 2 means listed twice or once in each.
    static int TimesInPhysics(const Component* component)
    {
        const PhysicsSystem& physics = PhysicsSystem::GetInstance();
        return static_cast<int>(std::count(physics.colliderList.begin(), physics.colliderList.end(), component) +
                                std::count(physics.playerOnlyList.begin(), physics.playerOnlyList.end(), component));
    }

private:
    void ResetSnapshots()
    {
        factory.DeleteUndoCopies();
        factory.undoList.clear();
        // With the list empty there is no state to point at, so both indexes go to -1.
        factory.undoIndex = -1;
        factory.lastUndoIndex = -1;
        // A namespace variable, not a factory member, so it has to be reset separately.
        Interface::undoTrimOffset = 0;
        factory.DeleteComponents(factory.backupComponentMap);
        factory.DeleteObjects(factory.backupGameObjectMap);
        // The maps still hold the pointers just passed for deletion, so they are emptied before
        // anything reads them.
        factory.backupComponentMap.clear();
        factory.backupGameObjectMap.clear();
        factory.backupFamilyIDList.clear();
        PhysicsSystem::GetInstance().colliderList.clear();
        PhysicsSystem::GetInstance().playerOnlyList.clear();
    }
};
