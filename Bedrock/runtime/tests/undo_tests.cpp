/*
 * Exercises how the factory copies, destroys and restores a scene. The first tests call the copy
 * and destroy functions directly; the later ones share a fixture with one ship and run changes,
 * pushes, undos and redos in turn. A component is found through its id together with a store, so
 * one id can name a live component, a template or a copy, and many checks ask which object an id
 * leads to. An undo puts restored copies in place of live objects, so the tests look objects up by
 * id again afterwards instead of keeping the old pointer.
 */
#include "runtime/tests/UndoFixture.h"

#include "physics/BoxCollider.h"
#include "physics/SphereCollider.h"
#include "runtime/Transform.h"

#include <string>
#include <vector>

namespace
{

// The copy has to match the source in the fields that are saved and in its component ids, while
// links and flags that belong to the running scene stay at their defaults. The source gets values
// that differ from those defaults, so a field that was skipped shows up.
TEST_F(UndoTest, CopyGameObjectCopiesTheSavedFieldsAndClonesComponentsWithTheirIds)
{
    GameObject* const parent = Create("Carrier", {});
    GameObject* const source = Create("Ship", { "Transform", "BoxCollider" });
    source->SetParent(parent->id);
    source->sceneID = "Level1|7";
    source->tag = "Enemy";
    source->isActive = 0;
    source->toBeDestroyed = 1;
    source->childrenID = { 11, 12 };
    source->dontDestroyOnLoad = true;
    source->pendingChildSceneIDs = { "Level1|9" };
    LiveComponent<Transform>(source)->m_position = MathLib::ZVector3(4.0f, 5.0f, 6.0f);

    // The clones go into this separate map because they share their ids with the originals and
    // would collide with them in the live store.
    ComponentMap copies;
    GameObject copy;
    factory.CopyGameObject(&copy, copies, source, factory.GetComponentMap());

    EXPECT_EQ(copy.name, "Ship");
    EXPECT_EQ(copy.id, source->id);
    EXPECT_EQ(copy.sceneID, "Level1|7");
    EXPECT_EQ(copy.prefabName, "Ship");
    EXPECT_EQ(copy.tag, "Enemy");
    EXPECT_EQ(copy.isActive, 0);
    EXPECT_EQ(copy.toBeDestroyed, 1);
    EXPECT_EQ(copy.parentID, parent->id);
    EXPECT_EQ(copy.childrenID, (std::list<int>{ 11, 12 }));
    EXPECT_EQ(copy.familyID, source->familyID);
    // The source has this flag set and a pending child scene id, so these checks prove that the
    // values are left out rather than copied. The parent is carried over as an id, not as a
    // pointer.
    EXPECT_FALSE(copy.dontDestroyOnLoad);
    EXPECT_EQ(copy.parent, nullptr);
    EXPECT_TRUE(copy.pendingChildSceneIDs.empty());
    EXPECT_TRUE(copy.children.empty());

    EXPECT_EQ(copy.components, source->components);
    for (const auto& entry : source->components)
    {
        SCOPED_TRACE(entry.first);
        Component* const original = source->GetComponent(entry.first);
        // Both objects list the same id for this class, so the store passed here decides which
        // instance comes back. Without it the lookup would not be aimed at the clones.
        Component* const clone = copy.GetComponent(entry.first, &copies);
        ASSERT_NE(clone, nullptr);
        EXPECT_NE(clone, original);
        EXPECT_EQ(clone->componentID, original->componentID);
        EXPECT_EQ(clone->owner, &copy);
    }
    EXPECT_EQ(copy.GetComponent<Transform>(&copies)->m_position, MathLib::ZVector3(4.0f, 5.0f, 6.0f));
    // The map holds plain pointers and does not free them, so the test deletes the clones itself.
    for (ComponentMap::value_type& group : copies)
    {
        for (ComponentGroup::value_type& entry : group.second)
        {
            delete entry.second;
        }
    }
}

// Unlike a plain copy, a copy into the prefab store takes new component ids, whether it starts
// from a live object or from a template. Both cases run the same checks.
TEST_F(UndoTest, CopyToPrefabClonesIntoThePrefabStoreWithNewIdsOutOfPhysics)
{
    struct Case
    {
        const char* name;
        bool        fromPrefabStore;
    };
    for (const Case& c : { Case{ "from a live object", false }, Case{ "from a template", true } })
    {
        SCOPED_TRACE(c.name);
        GameObject* const source =
            c.fromPrefabStore ? AddPrefab("Turret", { "Transform", "SphereCollider" })
                              : Create("Turret", { "Transform", "SphereCollider" });
        // The source's components live in a different store in each case, and an id looked up in
        // the wrong one would not find the collider.
        ComponentMap& sourceStore = c.fromPrefabStore ? factory.GetPrefabComponentMap() : factory.GetComponentMap();
        SphereCollider* const original = source->GetComponent<SphereCollider>(&sourceStore);
        original->isTrigger = true;
        // Read after the source is built, so that ids handed out for the source do not count. If
        // the counter stands at 10 here, the clones' ids start no lower than 10 and the counter
        // must end at 12, one step for each of the two components.
        const int firstNewID = Interface::componentCounter;

        GameObject* const destination = new GameObject();
        // A clone that joined physics on its own must leave it.
        PhysicsSystem::GetInstance().colliderList.clear();
        factory.CopyToPrefab(destination, source, c.fromPrefabStore);

        EXPECT_EQ(destination->name, "Turret");
        EXPECT_EQ(destination->id, source->id);
        ASSERT_EQ(destination->components.size(), 2u);
        SphereCollider* const clone = PrefabComponent<SphereCollider>(destination);
        ASSERT_NE(clone, nullptr);
        EXPECT_NE(clone, original);
        EXPECT_TRUE(clone->isTrigger);
        EXPECT_GE(clone->componentID, firstNewID);
        EXPECT_NE(PrefabComponent<Transform>(destination)->componentID, clone->componentID);
        EXPECT_EQ(TimesInPhysics(clone), 0);
        EXPECT_EQ(Interface::componentCounter, firstNewID + 2);
        for (const auto& entry : destination->components)
        {
            // The new ids must be absent from the live store, which shows that the clones were
            // registered with the prefabs alone.
            EXPECT_FALSE(factory.GetComponentMap()[entry.first].count(entry.second)) << entry.first;
        }
        delete destination;
    }
}

// An object marked to outlive a load is kept when the play state is 1 or 2, but not when it is 0.
// An unmarked object goes in either state, which the plain rock checks in every case.
TEST_F(UndoTest, DestroyAllGameObjectsKeepsMarkedObjectsOnlyDuringPlay)
{
    struct Case
    {
        int  playState;
        bool marked;
        bool kept;
    };
    const std::vector<Case> cases = {
        { 0, false, false },
        { 0, true, false },
        { 1, false, false },
        { 1, true, true },
        { 2, true, true },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "play state " << c.playState << ", marked " << c.marked);
        GameObject* const plain = Create("Rock", { "Transform", "BoxCollider" });
        GameObject* const marked = Create("Player", { "Transform", "BoxCollider" });
        marked->dontDestroyOnLoad = c.marked;
        BoxCollider* const markedCollider = LiveComponent<BoxCollider>(marked);
        // The marked object's collider joins physics first and the other one second. Destroying
        // the rock must take out its own entry and leave the marked one in the list.
        markedCollider->AddToPhysics();
        LiveComponent<BoxCollider>(plain)->AddToPhysics();
        // Indexing the map creates an empty group, and the next line adds an entry without an
        // object. The destroy call has to drop the empty group and step over the null entry, which
        // keeps the "Rock" group alive with size 1.
        factory.GetGameObjectMap()["Empty"];
        factory.GetGameObjectMap()["Rock"][99] = nullptr;
        const int keptBefore = KeptObjectCount();
        const std::vector<int> families = factory.GetFamilyIDList();
        factory.GetPlayState() = c.playState;

        factory.DestroyAllGameObjects(factory.GetGameObjectMap(), factory.GetComponentMap());

        GameObjectMap& live = factory.GetGameObjectMap();
        EXPECT_FALSE(live.count("Empty"));
        ASSERT_TRUE(live.count("Rock"));
        EXPECT_EQ(live["Rock"].size(), 1u) << "only the null entry stays";
        EXPECT_EQ(live.count("Player") == 1, c.kept);
        EXPECT_EQ(KeptObjectCount(), keptBefore + (c.kept ? 1 : 0));
        EXPECT_EQ(factory.GetComponentMap()["Transform"].size(), c.kept ? 1u : 0u);
        const std::vector<Collider*>& colliders = PhysicsSystem::GetInstance().colliderList;
        EXPECT_EQ(colliders.size(), c.kept ? 1u : 0u);
        if (c.kept)
        {
            EXPECT_EQ(colliders.front(), markedCollider);
            EXPECT_EQ(factory.GetGameObjectByID(marked->id), marked);
        }
        // The family-id list belongs to the caller's stores and stays.
        EXPECT_EQ(factory.GetFamilyIDList(), families);

        // With play state 0 the second call destroys a kept object too. The null entry and the
        // family ids survive that call, so they are cleared by hand before the next case starts
        // from an empty scene.
        factory.GetPlayState() = 0;
        factory.DestroyAllGameObjects(factory.GetGameObjectMap(), factory.GetComponentMap());
        factory.GetGameObjectMap().clear();
        factory.GetFamilyIDList().clear();
    }
}


// Objects whose Transform x records the state a push took.
class UndoListTest : public UndoTest
{
protected:
    void SetUp() override
    {
        UndoTest::SetUp();
        ship = Create("Ship", { "Transform", "BoxCollider" });
        shipID = ship->id;
    }

    // Looks the ship up by id each time because an undo can put another object behind that id.
    // Gives null when no live object has the id.
    Transform* ShipTransform()
    {
        GameObject* const live = factory.GetGameObjectByID(shipID);
        return live != nullptr ? LiveComponent<Transform>(live) : nullptr;
    }

    // Pushes with the ship at x = 0, 1, ... count - 1.
    void PushStates(int count)
    {
        for (int state = 0; state < count; ++state)
        {
            // The position is set before the push so that the snapshot with index n holds x = n.
            // Later checks read the restored index straight from x.
            ShipTransform()->m_position.x = static_cast<float>(state);
            factory.PushUndoState(1);
        }
    }

    GameObject* ship = nullptr;
    int         shipID = -1;
};

// Before any push the index is -1, and the first push makes it 0. A single snapshot has no
// neighbour on either side, so both directions answer -2, the value for a refused step.
TEST_F(UndoListTest, TheFirstPushGivesIndexZeroAndNothingToUndoOrRedo)
{
    EXPECT_EQ(UndoIndex(), -1);
    EXPECT_EQ(factory.PushUndoState(0), 0);
    EXPECT_EQ(UndoList().size(), 1u);
    EXPECT_EQ(LastUndoIndex(), 0);
    EXPECT_EQ(factory.Undo(), -2);
    EXPECT_EQ(factory.Redo(), -2);
    EXPECT_EQ(factory.GetGameObjectByID(shipID), ship) << "a refused undo leaves the live scene alone";
}

// The list holds at most five snapshots, but indices go on counting. After seven pushes, 0 to 6,
// the two oldest are gone and the trim offset is -2, so index 6 sits at position 4, the last of
// five.
TEST_F(UndoListTest, SevenPushesKeepFiveSnapshotsAndFourUndos)
{
    PushStates(7);
    EXPECT_EQ(UndoList().size(), 5u);
    EXPECT_EQ(UndoIndex(), 6);
    EXPECT_EQ(Interface::undoTrimOffset, -2);

    // Four steps back lead from index 6 to 2, the oldest snapshot left. The next undo is refused
    // and must leave x at 2.
    for (int expected = 5; expected >= 2; --expected)
    {
        SCOPED_TRACE(expected);
        EXPECT_EQ(factory.Undo(), expected);
        ASSERT_NE(ShipTransform(), nullptr);
        EXPECT_EQ(ShipTransform()->m_position.x, static_cast<float>(expected));
    }
    EXPECT_EQ(factory.Undo(), -2);
    EXPECT_EQ(ShipTransform()->m_position.x, 2.0f);
    EXPECT_EQ(UndoList().size(), 5u) << "undo keeps every snapshot";

    for (int expected = 3; expected <= 6; ++expected)
    {
        SCOPED_TRACE(expected);
        EXPECT_EQ(factory.Redo(), expected);
        EXPECT_EQ(ShipTransform()->m_position.x, static_cast<float>(expected));
    }
    EXPECT_EQ(factory.Redo(), -2);
}

TEST_F(UndoListTest, APushAfterAnUndoDropsTheRedo)
{
    PushStates(2);
    EXPECT_EQ(factory.Undo(), 0);
    // A value that no earlier push recorded, so the new snapshot at index 1 can be told from the
    // one it replaces, which held x = 1.
    ShipTransform()->m_position.x = 9.0f;
    EXPECT_EQ(factory.PushUndoState(1), 1);

    EXPECT_EQ(UndoList().size(), 2u);
    EXPECT_EQ(LastUndoIndex(), 1);
    EXPECT_EQ(factory.Redo(), -2);
    EXPECT_EQ(factory.Undo(), 0);
    EXPECT_EQ(ShipTransform()->m_position.x, 0.0f);
    // The redo must bring back 9, not 1. That proves the dropped snapshot was replaced and not
    // merely hidden.
    EXPECT_EQ(factory.Redo(), 1);
    EXPECT_EQ(ShipTransform()->m_position.x, 9.0f);
}

TEST_F(UndoListTest, UndoRestoresObjectsWithTheirIdsForOldHandles)
{
    GameObject* const child = Create("Wing", { "Transform" });
    child->SetParent(shipID);
    const int childID = child->id;
    // The handle is the address of a slot in the id table, not of the object. It stays usable
    // while the slot goes from the ship to null and then to the restored ship.
    GameObject** const handle = factory.GetGameObjectHandleByID(shipID);
    ASSERT_NE(handle, nullptr);
    ASSERT_EQ(*handle, ship);
    const std::vector<int> families = factory.GetFamilyIDList();
    factory.PushUndoState(1);
    EXPECT_EQ(*handle, ship) << "a push leaves live handles alone";

    ship->Destroy();
    // The slot is checked after the flush, when the destruction has been carried out.
    factory.FlushPendingChanges();
    EXPECT_EQ(*handle, nullptr);
    // Created after the first push, so the undo has to remove it and return the family-id list to
    // its earlier content.
    Create("Rock", { "Transform" });
    factory.PushUndoState(1);

    ASSERT_EQ(factory.Undo(), 0);
    GameObject* const restored = factory.GetGameObjectByID(shipID);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(*handle, restored);
    EXPECT_EQ(restored->name, "Ship");
    EXPECT_FALSE(factory.GetGameObjectMap().count("Rock"));
    EXPECT_EQ(factory.GetFamilyIDList(), families);
    GameObject* const restoredChild = factory.GetGameObjectByID(childID);
    ASSERT_NE(restoredChild, nullptr);
    EXPECT_EQ(restoredChild->parentID, shipID);
    EXPECT_EQ(restored->childrenID, std::list<int>{ restoredChild->id });

    // The restored collider is back in physics once, its copies never.
    BoxCollider* const collider = LiveComponent<BoxCollider>(restored);
    ASSERT_NE(collider, nullptr);
    EXPECT_EQ(TimesInPhysics(collider), 1);
    EXPECT_EQ(PhysicsSystem::GetInstance().colliderList.size(), 1u);
}

TEST_F(UndoListTest, UndoBringsBackThePrefabTemplates)
{
    GameObject* const prefab = AddPrefab("Mine", { "Transform", "SphereCollider" });
    PrefabComponent<Transform>(prefab)->m_scale = MathLib::ZVector3(2.0f, 2.0f, 2.0f);
    // Saved by value before the undo, since the template is looked up anew afterwards and its
    // component ids are compared with these.
    const std::map<std::string, int> componentIDs = prefab->components;
    factory.PushUndoState(1);
    PrefabComponent<Transform>(prefab)->m_scale = MathLib::ZVector3(5.0f, 5.0f, 5.0f);
    // Added after the first push, so going back to index 0 must leave "Mine" as the single
    // template, with scale 2 instead of 5.
    AddPrefab("Flare", { "Transform" });
    factory.PushUndoState(1);

    ASSERT_EQ(factory.Undo(), 0);
    PrefabMap& prefabs = factory.GetPrefabMap();
    ASSERT_EQ(prefabs.size(), 1u);
    GameObject* const restored = prefabs["Mine"];
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(PrefabComponent<Transform>(restored)->m_scale, MathLib::ZVector3(2.0f, 2.0f, 2.0f));
    EXPECT_EQ(TimesInPhysics(PrefabComponent<SphereCollider>(restored)), 0);
    EXPECT_EQ(restored->components, componentIDs) << "template components keep their ids";
}

// Kept objects would lose their slots to the restored copies.
TEST_F(UndoListTest, UndoAndRedoAreRefusedWhileTheGamePlays)
{
    PushStates(3);
    // One step back from index 2 leaves a snapshot on both sides. Undo and redo could each succeed
    // here, so a refusal below comes from the play state alone.
    ASSERT_EQ(factory.Undo(), 1);
    GameObject* const live = factory.GetGameObjectByID(shipID);
    for (const int playState : { 1, 2 })
    {
        SCOPED_TRACE(playState);
        factory.GetPlayState() = playState;
        const unsigned long long generation = Interface::storeGeneration;
        EXPECT_EQ(factory.Undo(), -2);
        EXPECT_EQ(factory.Redo(), -2);
        EXPECT_EQ(UndoIndex(), 1);
        EXPECT_EQ(factory.GetGameObjectByID(shipID), live);
        EXPECT_EQ(Interface::storeGeneration, generation);
    }
    factory.GetPlayState() = 0;
    // Back in play state 0 the redo moves from 1 to 2, which shows that the refused calls did not
    // shift the index.
    EXPECT_EQ(factory.Redo(), 2);
}

TEST_F(UndoListTest, SwappingLiveAndBackupTwiceGivesBackBothSides)
{
    factory.BackupScene();
    // Created after the backup, so the two sides differ and a swap that did nothing would be
    // noticed.
    GameObject* const played = Create("Bullet", {});
    // These map copies hold the same object pointers as the stores. The comparisons below
    // therefore ask for the very same objects, not for objects with equal content.
    GameObjectMap live = factory.GetGameObjectMap();
    GameObjectMap backup = BackupObjects();
    const std::vector<int> families = factory.GetFamilyIDList();
    ComponentMap components = factory.GetComponentMap();

    factory.SwapLiveAndBackup();
    EXPECT_EQ(factory.GetGameObjectMap(), backup);
    EXPECT_EQ(BackupObjects(), live);
    // The id table has to follow the swap: the ship's slot now leads to the backup's ship, and
    // after the second swap to the first one again.
    EXPECT_EQ(*factory.GetGameObjectHandleByID(shipID), backup["Ship"][shipID]);

    factory.SwapLiveAndBackup();
    EXPECT_EQ(factory.GetGameObjectMap(), live);
    EXPECT_EQ(BackupObjects(), backup);
    EXPECT_EQ(factory.GetFamilyIDList(), families);
    EXPECT_EQ(factory.GetComponentMap(), components);
    EXPECT_EQ(*factory.GetGameObjectHandleByID(shipID), ship);
    EXPECT_EQ(*factory.GetGameObjectHandleByID(played->id), played);
}

// The copy keeps the ship's id but must not take its slot in the id table or join physics.
// Otherwise a lookup by id or a collision would reach the backup in place of the live ship.
TEST_F(UndoListTest, BackupCopiesTheSceneWithItsIdsOutsideTheIdTable)
{
    LiveComponent<BoxCollider>(ship)->AddToPhysics();
    ShipTransform()->m_position = MathLib::ZVector3(1.0f, 2.0f, 3.0f);
    factory.BackupScene();

    ASSERT_TRUE(BackupObjects()["Ship"].count(shipID));
    GameObject* const copy = BackupObjects()["Ship"][shipID];
    EXPECT_NE(copy, ship);
    EXPECT_EQ(copy->GetComponent<Transform>(&BackupComponents())->m_position, MathLib::ZVector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(BackupFamilyIDs(), factory.GetFamilyIDList());
    EXPECT_EQ(factory.GetGameObjectByID(shipID), ship);
    EXPECT_EQ(*factory.GetGameObjectHandleByID(shipID), ship);
    EXPECT_EQ(TimesInPhysics(copy->GetComponent<BoxCollider>(&BackupComponents())), 0);
    EXPECT_EQ(TimesInPhysics(LiveComponent<BoxCollider>(ship)), 1);
}

} // namespace
