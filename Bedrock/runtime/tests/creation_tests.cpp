/*
 * Exercises the factory that makes, copies, finds and deletes game objects and their components,
 * and checks ids, stores and lookup results after each step. Live objects are filed by prefab name
 * and id, components by class name and id, and templates have maps of their own. Destroy only
 * marks an object and ChangeScene only records a request; FlushPendingChanges carries both out.
 * Ids come from shared counters, so many expected numbers depend on the order in which a test
 * creates things. Lookups by id are cached, and several tests change the stores directly to see
 * when the cache must give way.
 */
#include "runtime/tests/FactoryFixture.h"
#include "runtime/tests/UndoFixture.h"
#include "tests/PhysicsLists.h"
#include "tests/SceneFolder.h"

#include "factory/graphics/Graphics.h"
#include "factory/graphics/components/MaterialComponent.h"
#include "factory/graphics/components/MeshComponent.h"
#include "physics/BoxCollider.h"
#include "physics/PhysicsSystem.h"
#include "physics/SphereCollider.h"
#include "reflection/ClassRegistry.h"
#include "runtime/GameObjectHolder.h"
#include "runtime/PauseMenuSystem.h"
#include "runtime/Transform.h"
#include "runtime/tests/probe/FactoryProbe.h"

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

// Registered classes live at global scope: their type names are their keys.

// Records whether Init ran: behaviours are not initialised by instantiation.
class CreationBehaviour : public Monobehaviour
{
public:
    // Enters this instance's own hp under its name, the way variables become reachable by name for
    // copying.
    CreationBehaviour() { AddVariable("hp", &hp); }
    Component* GetClass() override { return new CreationBehaviour(); }
    Component* Clone() override { return new CreationBehaviour(*this); }
    void       Init() override { initialised = true; }

    int  hp = 10;
    bool initialised = false;
};

// Joins physics as soon as it exists, so a removal from physics shows.
class CreationEagerCollider : public Collider
{
public:
    CreationEagerCollider() { AddToPhysics(); }
    Component* GetClass() override { return new CreationEagerCollider(); }
};

namespace
{

class CreationTest : public FactoryTest
{
protected:
    void SetUp() override
    {
        FactoryTest::SetUp();
        factory.RegisterCoreComponents();
        // Registration makes the class names usable in AddComponent, so it must come before any
        // test body that lists them in AddPrefab or Create.
        RegisterComponentType<CreationBehaviour>();
        RegisterComponentType<CreationEagerCollider>();
    }

    void TearDown() override
    {
        // The texture names sit in the graphics singleton, which outlives the test; left in place
        // they would reach the tests that run later in the same process.
        graphics::GetInstance().textureNames.clear();
        FactoryTest::TearDown();
    }

    // A template with components of the classes given and one pending child
    // entry per child count; its components take the ids from 1000 on, so
    // those of instances start at 0.
    GameObject* AddPrefab(const std::string& prefabName, const std::vector<std::string>& classes, int children = 0)
    {
        GameObject* const prefab = new GameObject();
        prefab->prefabName = prefabName;
        prefab->name = prefabName;
        factory.GetPrefabMap()[prefabName] = prefab;
        // The live counter is set aside while the template's components are numbered. A first
        // template with two components takes 1000 and 1001, the next one starts at 1002, and the
        // live counter returns to 0, so an instance made afterwards still gets component id 0.
        const int counter = Interface::componentCounter;
        Interface::componentCounter = nextPrefabComponentID;
        for (const std::string& className : classes)
        {
            factory.AddComponent(prefab, className, true);
        }
        // Must be read before the line below puts the live counter back, or the next template
        // would reuse ids from the live range.
        nextPrefabComponentID = Interface::componentCounter;
        Interface::componentCounter = counter;
        // Only the number of entries counts here, not their text: child number i is looked up as
        // the template named after the parent with "_child" and i added, such as Ship_child0.
        prefab->pendingChildSceneIDs.assign(static_cast<std::size_t>(children), "unused");
        return prefab;
    }

    template<typename T>
    T* PrefabComponent(GameObject* prefab, const std::string& className)
    {
        // The cast gives null if the component found is not a T. Several callers dereference the
        // result at once, so ask only for a class that was listed in AddPrefab.
        return dynamic_cast<T*>(prefab->GetComponent(className, &factory.GetPrefabComponentMap()));
    }

    // The live counterpart of AddPrefab. Components are numbered in the order listed: on a fresh
    // counter { "Transform", "MeshComponent" } gives ids 0 and 1.
    GameObject* Create(const std::string& name, const std::vector<std::string>& classes)
    {
        GameObject* const object = factory.CreateGameObject(name, false);
        for (const std::string& className : classes)
        {
            factory.AddComponent(object, className, false);
        }
        return object;
    }

    // Kept between AddPrefab calls so that two templates in one test never share a component id.
    int nextPrefabComponentID = 1000;
};

TEST_F(CreationTest, NewObjectsTakeTheCountersAndTheDefaultSceneKey)
{
    // The two calls differ in the second argument, and nothing checked below may depend on it.
    // They share a name, so both objects are filed in the one "Ship" group under different ids.
    GameObject* const first = factory.CreateGameObject("Ship", true);
    GameObject* const second = factory.CreateGameObject("Ship", false);

    struct Row
    {
        GameObject* object;
        int         id;
        const char* sceneID;
    };
    // The scene key is the scene's name, a bar and the object's id, so ids 0 and 1 in the default
    // scene give "Default|0" and "Default|1". An object without a parent is its own family.
    for (const Row& row : { Row{ first, 0, "Default|0" }, Row{ second, 1, "Default|1" } })
    {
        SCOPED_TRACE(row.sceneID);
        EXPECT_EQ(row.object->id, row.id);
        EXPECT_EQ(row.object->familyID, row.id);
        EXPECT_EQ(row.object->sceneID, row.sceneID);
        EXPECT_EQ(row.object->name, "Ship");
        EXPECT_EQ(row.object->prefabName, "Ship");
        EXPECT_TRUE(row.object->components.empty());
        EXPECT_EQ(factory.GetGameObjectMap()["Ship"][row.id], row.object);
        // A handle points at the store's entry for the object, not at the object, hence the second
        // dereference below.
        GameObject** const entry = factory.GetGameObjectHandleByID(row.id);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(*entry, row.object);
    }
    EXPECT_EQ(factory.GetObjectCounter(), 2);
    EXPECT_EQ(factory.GetFamilyIDList(), (std::vector<int>{ 0, 1 }));
    EXPECT_TRUE(factory.GetHierarchyChangedFlag());
    // A bare object has no components at all, not even a Transform; whoever needs one has to add
    // it.
    EXPECT_EQ(first->GetComponent<Transform>(), nullptr);
}

// Lookups by id remember where they found an object, but the store decides:
// objects moved, added or taken out behind the factory's back are followed.
TEST_F(CreationTest, LookupsByIdFollowTheStoreAndItsFirstMatch)
{
    GameObject* const first = AddLive("First", 5, "Zeta");
    EXPECT_EQ(factory.GetGameObjectByID(5), first);

    // The object changes groups without the factory being told. The remembered place is now wrong,
    // so the lookup has to check it against the store and search again.
    factory.GetGameObjectMap()["Zeta"].erase(5);
    factory.GetGameObjectMap()["Mu"][5] = first;
    EXPECT_EQ(factory.GetGameObjectByID(5), first);

    // Setting the counter back to 5 gives the new object an id that is already taken. "Alpha"
    // sorts before "Mu", so the new object is now the first match and must win over the remembered
    // one.
    factory.GetObjectCounter() = 5;
    GameObject* const second = factory.CreateGameObject("Alpha", false);
    ASSERT_EQ(second->id, 5);
    EXPECT_EQ(factory.GetGameObjectByID(5), second);

    // Out of the store first, deleted second, so that the store never holds a pointer to a dead
    // object while a lookup runs.
    factory.GetGameObjectMap()["Alpha"].erase(5);
    delete second;
    EXPECT_EQ(factory.GetGameObjectByID(5), first);
    factory.GetGameObjectMap()["Mu"].erase(5);
    EXPECT_EQ(factory.GetGameObjectByID(5), nullptr);
    EXPECT_EQ(factory.GetGameObjectHandleByID(5), nullptr);
    // The object left the store above, so nothing but this test can still delete it.
    delete first;
}

// A look-up that finds nothing is not searched again until the store's layout
// moves: an object filed behind the factory's back under that id stays unseen
// however many quiet frames end, and is found once the layout moves.
TEST_F(CreationTest, AMissedIdIsFinalUntilTheStoreLayoutMoves)
{
    GameObject* const ship = Create("Ship", { "Transform" });
    // This miss is the one remembered; without it the first lookup after the filing below would
    // search the store and find the object.
    EXPECT_EQ(factory.GetGameObjectByID(42), nullptr);
    GameObject* const stowaway = new GameObject();
    stowaway->name = "Stowaway";
    stowaway->prefabName = "Stowaway";
    stowaway->id = 42;
    // Writing through the map reference does not count as a layout move, so the remembered miss
    // for 42 stays in force.
    factory.GetGameObjectMap()["Stowaway"][42] = stowaway;
    for (int frame = 0; frame < 3; ++frame)
    {
        SCOPED_TRACE(frame);
        factory.FlushPendingChanges();
        EXPECT_EQ(factory.GetGameObjectByID(42), nullptr);
        EXPECT_EQ(factory.GetGameObjectHandleByID(42), nullptr);
        EXPECT_EQ(factory.GetGameObjectByID(ship->id), ship);
    }
    // What code that files objects through the store's reference does.
    ++Interface::storeGeneration;
    // Raising the generation ends every remembered miss, so this lookup searches the store again
    // and reaches the object filed before the loop.
    EXPECT_EQ(factory.GetGameObjectByID(42), stowaway);
    EXPECT_NE(factory.GetGameObjectHandleByID(42), nullptr);
}

// Every way an object comes under an id, as the editor and the game run them.
enum class Arrival
{
    Created,
    Instantiated,
    InstantiatedWithHandle,
    Duplicated,
    SceneLoaded,
    SceneChanged,
    Undone,
    Redone,
    // The live objects are destroyed and the backup taken during play is swapped in.
    PlayStopped,
    // The object is put into the store's map by hand, and ReassignDeletedPtrs is then called.
    FiledAndReassigned,
};

// The name serves twice: as the suffix of the generated test's name, where GoogleTest wants unique
// names of letters, digits and underscores, and as the printed value of the parameter.
struct ArrivalCase
{
    const char* name;
    Arrival     way;
};

// GoogleTest finds this through the argument's namespace, so it must stay beside ArrivalCase;
// otherwise a failing case would be shown as the raw bytes of the struct.
void PrintTo(const ArrivalCase& arrival, std::ostream* out)
{
    *out << arrival.name;
}

// Splits each way into two halves around the lookups: Prepare goes as far as it can without the
// object being live, the test then asks for the id in vain, and Arrive finishes the job. AddPrefab
// and Create come from the fixtures included above, not from CreationTest.
class MissedIdTest : public UndoTest, public ::testing::WithParamInterface<ArrivalCase>
{
protected:
    // Readies the way; returns the id the object will come under, which no
    // live object has yet.
    int Prepare(Arrival way)
    {
        switch (way)
        {
        case Arrival::Created:
            // The counter holds the id the next object will take; reading it does not use it up.
            return factory.GetObjectCounter();
        case Arrival::Instantiated:
        case Arrival::InstantiatedWithHandle:
            AddPrefab("Ship", { "Transform" });
            return factory.GetObjectCounter();
        case Arrival::Duplicated:
            source = Create("Ship", { "Transform" });
            // Read after the source is made. If the source takes id 0, the copy will take 1; read
            // earlier, the counter would name the source, which is live.
            return factory.GetObjectCounter();
        case Arrival::SceneLoaded:
        case Arrival::SceneChanged:
            resources.WriteScene("Arrival", "Scene:\n"
                                            "==============================\n"
                                            "GameObject:\n"
                                            "string gameObjName:Ship_copy\n"
                                            "int gameObjID:1\n"
                                            "string prefabName:Ship\n"
                                            "string sceneID:Arrival|1\n");
            // Has to equal gameObjID in the scene text above, as a loaded object keeps the id
            // written there.
            return 1;
        case Arrival::Undone:
        {
            const int id = Create("Ship_copy", { "Transform" })->id;
            // The first state pushed contains Ship_copy and the second does not, so the Undo in
            // Arrive brings the object back under its old id. The flush between them is needed
            // because Destroy alone leaves the object live and findable.
            factory.PushUndoState(1);
            factory.FindGameObject("Ship_copy")->Destroy();
            factory.FlushPendingChanges();
            factory.PushUndoState(1);
            return id;
        }
        case Arrival::Redone:
        {
            // The reverse of the case above: the first state lacks the object and the second has
            // it. Undoing here takes it away again, which leaves the id free to be missed until
            // Arrive redoes.
            factory.PushUndoState(1);
            const int id = Create("Ship_copy", { "Transform" })->id;
            factory.PushUndoState(1);
            EXPECT_EQ(factory.Undo(), 0);
            return id;
        }
        case Arrival::PlayStopped:
        {
            const int id = Create("Ship_copy", { "Transform" })->id;
            factory.GetPlayState() = 1;
            // The backup is taken while Ship_copy still lives. Destroying the live object
            // afterwards makes its id go missing, while the backup keeps a copy under the same id
            // for Arrive to swap in.
            factory.BackupScene();
            factory.ReassignDeletedPtrs();
            factory.FindGameObject("Ship_copy")->Destroy();
            factory.FlushPendingChanges();
            return id;
        }
        case Arrival::FiledAndReassigned:
            // The same 7 is written into the object that Arrive files; change both together.
            return 7;
        }
        // Each enumerator returns from the switch; this only gives the function a value on the
        // path after it.
        return -1;
    }

    void Arrive(Arrival way)
    {
        CoutCapture capture;
        switch (way)
        {
        case Arrival::Created:
            Create("Ship_copy", { "Transform" });
            break;
        case Arrival::Instantiated:
            // An instance takes its template's name, so it is renamed to the one name the test
            // searches for in all the ways.
            factory.InstantiatePrefab("Ship")->name = "Ship_copy";
            break;
        case Arrival::InstantiatedWithHandle:
            (*factory.InstantiatePrefabHandle("Ship"))->name = "Ship_copy";
            break;
        case Arrival::Duplicated:
            // No renaming here: the factory itself adds "_copy" to the source's name, which is
            // where the common name Ship_copy comes from.
            factory.DuplicateGameObject(source, factory.GetGameObjectMap(), factory.GetComponentMap(), false);
            break;
        case Arrival::SceneLoaded:
            EXPECT_TRUE(factory.LoadScene("Arrival"));
            break;
        case Arrival::SceneChanged:
            EXPECT_TRUE(factory.ChangeScene("Arrival"));
            // ChangeScene only notes the request; the scene is loaded, and the object with it,
            // during this flush.
            factory.FlushPendingChanges();
            break;
        case Arrival::Undone:
            EXPECT_EQ(factory.Undo(), 0);
            break;
        case Arrival::Redone:
            EXPECT_EQ(factory.Redo(), 1);
            break;
        case Arrival::PlayStopped:
            factory.GetPlayState() = 0;
            // The live objects must go before the swap. After it the live maps hold the restored
            // scene, and destroying then would take the very object the test is waiting for.
            factory.DestroyAllGameObjects(factory.GetGameObjectMap(), factory.GetComponentMap());
            factory.ClearDeletedPtrs();
            factory.SwapLiveAndBackup();
            break;
        case Arrival::FiledAndReassigned:
        {
            GameObject* const filed = new GameObject();
            filed->name = "Ship_copy";
            filed->prefabName = "Ship";
            filed->id = 7;
            factory.GetGameObjectMap()["Ship"][7] = filed;
            // Without this call the hand-filed object would stay hidden behind the earlier misses,
            // since writing to the map does not move the layout.
            factory.ReassignDeletedPtrs();
            break;
        }
        }
    }

    SceneFolder resources;
    GameObject* source = nullptr;
};

// Missed twice, then made live: the object is found at once, by id and by
// handle, and no older miss hides it.
TEST_P(MissedIdTest, AnObjectComingUnderAMissedIdIsFoundAtOnce)
{
    const int id = Prepare(GetParam().way);
    // Asked twice so that the second miss can come from the cache and not from a search; each
    // round covers the lookup by id and the one by handle.
    for (int asked = 0; asked < 2; ++asked)
    {
        ASSERT_EQ(factory.GetGameObjectByID(id), nullptr);
        ASSERT_EQ(factory.GetGameObjectHandleByID(id), nullptr);
    }
    Arrive(GetParam().way);
    GameObject* const arrived = factory.FindGameObject("Ship_copy");
    ASSERT_NE(arrived, nullptr);
    // If the object came under another id, the checks below would say nothing about the missed
    // one, so the test stops here.
    ASSERT_EQ(arrived->id, id);
    EXPECT_EQ(factory.GetGameObjectByID(id), arrived);
    GameObject** const entry = factory.GetGameObjectHandleByID(id);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(*entry, arrived);
}

// The lambda puts the case's name at the end of each test's name, as in
// Ways/MissedIdTest.AnObjectComingUnderAMissedIdIsFoundAtOnce/Undone, so that one way can be run
// alone.
INSTANTIATE_TEST_SUITE_P(
    Ways, MissedIdTest,
    ::testing::Values(ArrivalCase{ "Created", Arrival::Created },
                      ArrivalCase{ "Instantiated", Arrival::Instantiated },
                      ArrivalCase{ "InstantiatedWithHandle", Arrival::InstantiatedWithHandle },
                      ArrivalCase{ "Duplicated", Arrival::Duplicated },
                      ArrivalCase{ "SceneLoaded", Arrival::SceneLoaded },
                      ArrivalCase{ "SceneChanged", Arrival::SceneChanged },
                      ArrivalCase{ "Undone", Arrival::Undone },
                      ArrivalCase{ "Redone", Arrival::Redone },
                      ArrivalCase{ "PlayStopped", Arrival::PlayStopped },
                      ArrivalCase{ "FiledAndReassigned", Arrival::FiledAndReassigned }),
    [](const ::testing::TestParamInfo<ArrivalCase>& info) { return std::string(info.param.name); });

TEST_F(CreationTest, InstantiationFindsThePrefabByTheNameBeforeTheFirstDot)
{
    GameObject* const prefab = AddPrefab("Ship", { "Transform" });
    // The template's own name now differs from its key in the prefab map. The instance is found by
    // the key and still takes this name, which shows the two are not mixed up.
    prefab->name = "Flagship";
    prefab->tag = "Player";
    prefab->isActive = 0;

    // Everything from the first dot on is dropped before the search, so "Ship.PREFAB" finds the
    // entry "Ship".
    GameObject* const instance = factory.InstantiatePrefab("Ship.PREFAB");
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->prefabName, "Ship");
    EXPECT_EQ(instance->name, "Flagship");
    EXPECT_EQ(instance->tag, "Player");
    EXPECT_EQ(instance->isActive, 0);
    EXPECT_EQ(factory.GetGameObjectMap()["Ship"][instance->id], instance);
    EXPECT_NE(instance->GetComponent<Transform>(), nullptr);

    // No prefab of that name: nothing at all changes.
    const int objects = factory.GetObjectCounter();
    const int components = Interface::componentCounter;
    EXPECT_EQ(factory.InstantiatePrefab("Frigate"), nullptr);
    EXPECT_EQ(factory.InstantiatePrefabHandle("Frigate.PREFAB"), nullptr);
    EXPECT_EQ(factory.GetObjectCounter(), objects);
    EXPECT_EQ(Interface::componentCounter, components);
    // The instance above took id 0 and the two failures took none, so the next object gets 1 in
    // its id and in its scene key.
    EXPECT_EQ(factory.CreateGameObject("Probe", false)->sceneID, "Default|1");
}

TEST_F(CreationTest, ChildPrefabsAreNamedAfterTheInstanceAndAMissingOneIsSkipped)
{
    // Three child entries but no template called Ship_child1: the gap must not end the walk, so
    // Ship_child2 is still made, along with its own child one level down.
    AddPrefab("Ship", { "Transform" }, 3);
    AddPrefab("Ship_child0", { "Transform" });
    AddPrefab("Ship_child2", { "Transform" }, 1);
    AddPrefab("Ship_child2_child0", { "Transform" });

    GameObject* const ship = factory.InstantiatePrefab("Ship");
    ASSERT_NE(ship, nullptr);
    std::vector<std::string> childNames;
    for (GameObject* const child : ship->GetChildren())
    {
        ASSERT_NE(child, nullptr);
        childNames.push_back(child->name);
        EXPECT_EQ(child->parentID, ship->id);
        EXPECT_EQ(child->familyID, ship->familyID);
    }
    EXPECT_EQ(childNames, (std::vector<std::string>{ "Ship_child0", "Ship_child2" }));
    GameObject* const grandChild = ship->GetChildByName("Ship_child2")->GetChildByName("Ship_child2_child0");
    EXPECT_NE(grandChild, nullptr);
    // The family list names roots only; children and grandchildren carry the root's family id and
    // add no entry.
    EXPECT_EQ(factory.GetFamilyIDList(), std::vector<int>{ ship->id });
}

// The plain form makes the parent's Transform, the children, then the
// parent's other components; the handle form all of the parent's first.
TEST_F(CreationTest, TheTwoInstantiationsGiveOutComponentIdsInDifferentOrders)
{
    AddPrefab("Ship", { "Transform", "MeshComponent" }, 1);
    AddPrefab("Ship_child0", { "Transform", "MeshComponent" });

    struct Ids
    {
        int parentTransform;
        int parentMesh;
        int childTransform;
        int childMesh;
    };
    // An object's components map leads from class name to component id, so the ids can be read
    // without fetching the components.
    const auto idsOf = [](GameObject* parent) {
        GameObject* const child = parent->GetChildByName("Ship_child0");
        return Ids{ parent->components["Transform"], parent->components["MeshComponent"],
                    child->components["Transform"], child->components["MeshComponent"] };
    };

    GameObject* const plain = factory.InstantiatePrefab("Ship");
    const Ids plainIds = idsOf(plain);
    EXPECT_EQ(plainIds.parentTransform, 0);
    EXPECT_EQ(plainIds.childTransform, 1);
    EXPECT_EQ(plainIds.childMesh, 2);
    EXPECT_EQ(plainIds.parentMesh, 3);

    GameObject** const handle = factory.InstantiatePrefabHandle("Ship");
    ASSERT_NE(handle, nullptr);
    GameObject* const viaHandle = *handle;
    // The handle returned is the store's own entry for the object, the same address a lookup by id
    // gives, and not a pointer to some temporary.
    EXPECT_EQ(handle, factory.GetGameObjectHandleByID(viaHandle->id));
    const Ids handleIds = idsOf(viaHandle);
    // The plain form used up ids 0 to 3, so this family starts at 4.
    EXPECT_EQ(handleIds.parentTransform, 4);
    EXPECT_EQ(handleIds.parentMesh, 5);
    EXPECT_EQ(handleIds.childTransform, 6);
    EXPECT_EQ(handleIds.childMesh, 7);
    // The objects themselves come in the same order: parent, then child.
    EXPECT_EQ(plain->id + 1, plain->GetChildByName("Ship_child0")->id);
    EXPECT_EQ(viaHandle->id + 1, viaHandle->GetChildByName("Ship_child0")->id);
}

TEST_F(CreationTest, InstancesCopyValuesByNameIntoTheirOwnMembers)
{
    GameObject* const prefab = AddPrefab("Ship", { "Transform", "MeshComponent", "CreationBehaviour" });
    PrefabComponent<MeshComponent>(prefab, "MeshComponent")->m_SceneID = 5;
    PrefabComponent<Transform>(prefab, "Transform")->m_position = MathLib::ZVector3(1.0f, 2.0f, 3.0f);

    GameObject* const instance = factory.InstantiatePrefab("Ship");
    MeshComponent* const mesh = instance->GetComponent<MeshComponent>();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->m_SceneID, 5);
    EXPECT_EQ(mesh->owner, instance);
    EXPECT_EQ(mesh->className, "MeshComponent");
    // The variable table stores pointers to members. After the copy, the instance's entry must
    // point into the instance; had the template's pointer been copied, a change by name would
    // write into the template.
    EXPECT_EQ(AnyCastOrNew<int>(&mesh->varMap["m_SceneID"].second), &mesh->m_SceneID);
    // Changing the instance has to leave the template at 5, or every later instance would start
    // with the altered value.
    mesh->m_SceneID = 8;
    EXPECT_EQ(PrefabComponent<MeshComponent>(prefab, "MeshComponent")->m_SceneID, 5);
    EXPECT_EQ(instance->GetComponent<Transform>()->m_position, MathLib::ZVector3(1.0f, 2.0f, 3.0f));
}

TEST_F(CreationTest, InstantiationInitialisesOnlyTheListedClasses)
{
    // The material holds only a texture name; initialising it looks that name up in this table. An
    // m_Albedo of 7 further down therefore proves that its initialisation ran.
    graphics::GetInstance().textureNames = { { 7, "rock.dds" } };
    GameObject* const prefab =
        AddPrefab("Crate", { "Transform", "MaterialComponent", "BoxCollider", "CreationBehaviour" });
    PrefabComponent<MaterialComponent>(prefab, "MaterialComponent")->m_AlbedoName = "rock.dds";

    // The two forms take different paths through the parent's components, so each has to
    // initialise the same classes.
    for (const bool handleForm : { false, true })
    {
        SCOPED_TRACE(handleForm ? "handle form" : "plain form");
        GameObject* const crate = handleForm ? *factory.InstantiatePrefabHandle("Crate")
                                             : factory.InstantiatePrefab("Crate");
        EXPECT_EQ(crate->GetComponent<MaterialComponent>()->m_Albedo, 7);
        EXPECT_TRUE(InPhysics(crate->GetComponent<BoxCollider>()));
        EXPECT_FALSE(crate->GetComponent<CreationBehaviour>()->initialised);
    }
    // The template's own components stay as they were.
    EXPECT_FALSE(InPhysics(PrefabComponent<BoxCollider>(prefab, "BoxCollider")));
}

TEST_F(CreationTest, ATemplateWithoutATransformGivesAnInstanceWithoutOne)
{
    // The plain form handles the Transform apart from the other components, ahead of the children,
    // so a template that has none must pass that step without harm.
    AddPrefab("Marker", { "MeshComponent" });
    GameObject* const marker = factory.InstantiatePrefab("Marker");
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->GetComponent<Transform>(), nullptr);
    EXPECT_NE(marker->GetComponent<MeshComponent>(), nullptr);
}

TEST_F(CreationTest, AComponentOfAnUnregisteredClassIsLeftOutWithOneMessage)
{
    GameObject* const prefab = AddPrefab("Ship", { "Transform" });
    // Built and filed by hand because AddComponent refuses an unregistered class. Id 1500 is well
    // clear of those AddPrefab hands out from 1000 on.
    Monobehaviour* const stray = new Monobehaviour();
    stray->className = "CreationNeverRegistered";
    factory.GetPrefabComponentMap()["CreationNeverRegistered"][1500] = stray;
    prefab->components["CreationNeverRegistered"] = 1500;

    CoutCapture capture;
    GameObject* const instance = factory.InstantiatePrefab("Ship");
    EXPECT_EQ(capture.Text(), "CloneComponent: no registered class makes a \"CreationNeverRegistered\"\n");
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->components.count("CreationNeverRegistered"), 0u);
    EXPECT_EQ(instance->components.count("Transform"), 1u);
    // The failed copy must not leave an empty group behind in the live store. Count is used for
    // the check since indexing the map would create the group.
    EXPECT_EQ(factory.GetComponentMap().count("CreationNeverRegistered"), 0u);
}

TEST_F(CreationTest, DuplicatesCopyTheFamilyWithCopyNames)
{
    GameObject* const base = Create("Base", { "Transform" });
    GameObject* const ship = Create("Ship", { "Transform", "MeshComponent" });
    GameObject* const gun = Create("Gun", { "Transform" });
    // The tree is Base, then Ship, then Gun. Copying Ship, in the middle, shows both sides: the
    // copy hangs under Base beside its source, and Gun is copied beneath it.
    ship->SetParent(base->id);
    gun->SetParent(ship->id);
    ship->GetComponent<MeshComponent>()->m_SceneID = 3;

    GameObject* const copy =
        factory.DuplicateGameObject(ship, factory.GetGameObjectMap(), factory.GetComponentMap(), false);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, "Ship_copy");
    EXPECT_EQ(copy->prefabName, "Ship");
    // A copy of a child has its source's parent.
    EXPECT_EQ(copy->parentID, base->id);
    EXPECT_EQ(copy->familyID, base->familyID);
    EXPECT_EQ(copy->GetComponent<MeshComponent>()->m_SceneID, 3);
    EXPECT_NE(copy->GetComponent<MeshComponent>(), ship->GetComponent<MeshComponent>());

    GameObject* const gunCopy = copy->GetChildByName("Gun_copy");
    ASSERT_NE(gunCopy, nullptr);
    EXPECT_EQ(gunCopy->parentID, copy->id);
    EXPECT_NE(gunCopy->GetComponent<Transform>(), gun->GetComponent<Transform>());
    // Ship keeps only the original Gun, while Base now has Ship and Ship_copy.
    EXPECT_EQ(ship->GetChildren().size(), 1u);
    EXPECT_EQ(base->GetChildren().size(), 2u);
}

// The children are read from the store, not from a list cached before one of
// them was deleted.
TEST_F(CreationTest, ADuplicateSkipsChildrenDeletedSinceTheyWereListed)
{
    GameObject* const ship = Create("Ship", { "Transform" });
    GameObject* const left = Create("Left", { "Transform" });
    GameObject* const right = Create("Right", { "Transform" });
    left->SetParent(ship->id);
    right->SetParent(ship->id);
    // This call also makes the object list its children, so a cached list with Left in it exists
    // before Left is deleted.
    EXPECT_EQ(ship->GetChildren().size(), 2u);
    // Deletes at once, without waiting for a flush; the null stores stand for the live ones.
    factory.DestroyGameObject(left, nullptr, nullptr, 0);
    // No object has id 99. A child id that leads nowhere has to be passed over, just like the
    // deleted child.
    ship->childrenID.push_front(99);

    GameObject* const copy =
        factory.DuplicateGameObject(ship, factory.GetGameObjectMap(), factory.GetComponentMap(), false);
    std::vector<std::string> copied;
    for (GameObject* const child : copy->GetChildren())
    {
        copied.push_back(child->name);
    }
    EXPECT_EQ(copied, std::vector<std::string>{ "Right_copy" });
    // A parent id of -1 means no parent, which the copy of a root shares with its source.
    EXPECT_EQ(copy->parentID, -1);
}

TEST_F(CreationTest, ADuplicateInitialisesOnlyItsFirstCollider)
{
    // BoxCollider comes before SphereCollider both in this list and by name, so the test fixes
    // which one is initialised but not which of the two orders decides it.
    GameObject* const ship = Create("Ship", { "Transform", "BoxCollider", "SphereCollider" });
    GameObject* const copy =
        factory.DuplicateGameObject(ship, factory.GetGameObjectMap(), factory.GetComponentMap(), false);
    EXPECT_TRUE(InPhysics(copy->GetComponent<BoxCollider>()));
    EXPECT_FALSE(InPhysics(copy->GetComponent<SphereCollider>()));
}

TEST_F(CreationTest, AddingAClassTheObjectHasReturnsItsComponent)
{
    GameObject* const ship = factory.CreateGameObject("Ship", false);
    Component* const transform = factory.AddComponent(ship, "Transform", false);
    ASSERT_NE(transform, nullptr);
    EXPECT_EQ(transform->owner, ship);
    EXPECT_EQ(transform->className, "Transform");
    EXPECT_EQ(transform->componentID, 0);
    EXPECT_EQ(factory.GetComponentMap()["Transform"][0], transform);

    // A second request gives back the existing component and uses up no id: the counter stays at
    // 1.
    EXPECT_EQ(factory.AddComponent(ship, "Transform", false), transform);
    EXPECT_EQ(Interface::componentCounter, 1);
}

TEST_F(CreationTest, AddingAnUnregisteredClassChangesNothing)
{
    GameObject* const ship = factory.CreateGameObject("Ship", false);
    for (const bool toPrefab : { false, true })
    {
        // Declared inside the loop so that each turn starts with an empty text and is compared
        // with exactly one message.
        CoutCapture capture;
        EXPECT_EQ(factory.AddComponent(ship, "CreationNeverRegistered", toPrefab), nullptr);
        EXPECT_EQ(capture.Text(), "AddComponent: no registered class makes a \"CreationNeverRegistered\"\n");
    }
    EXPECT_TRUE(ship->components.empty());
    EXPECT_EQ(Interface::componentCounter, 0);
    // Neither store may gain an empty group for the refused class, so count is asked and not the
    // index operator, which would add one.
    EXPECT_EQ(factory.GetComponentMap().count("CreationNeverRegistered"), 0u);
    EXPECT_EQ(factory.GetPrefabComponentMap().count("CreationNeverRegistered"), 0u);
}

TEST_F(CreationTest, APrefabComponentStaysOutOfTheLiveStoreAndOutOfPhysics)
{
    GameObject* const prefab = AddPrefab("Crate", {});
    // The constructor of this class joins physics before the factory gets hold of the object, so
    // being outside afterwards means that the factory took it out again.
    Component* const prefabCollider = factory.AddComponent(prefab, "CreationEagerCollider", true);
    ASSERT_NE(prefabCollider, nullptr);
    EXPECT_FALSE(InPhysics(prefabCollider));
    EXPECT_EQ(factory.GetComponentMap().count("CreationEagerCollider"), 0u);
    EXPECT_EQ(PrefabComponent<Component>(prefab, "CreationEagerCollider"), prefabCollider);

    GameObject* const crate = factory.CreateGameObject("Crate", false);
    EXPECT_TRUE(InPhysics(factory.AddComponent(crate, "CreationEagerCollider", false)));
}

TEST_F(CreationTest, RemovingAComponentDeletesItWhereItIsFound)
{
    GameObject* const ship = Create("Ship", { "Transform", "CreationEagerCollider" });
    Component* const collider = ship->GetComponent("CreationEagerCollider");
    ASSERT_TRUE(InPhysics(collider));
    // Puts the component in a second place that keeps a raw pointer to it; removal has to clear
    // this list as well as the store and physics.
    factory.AddToLateStartList(collider);

    CoutCapture capture;
    // The object has no MeshComponent, and asking to remove it is silently ignored.
    factory.RemoveComponent(ship, "MeshComponent", false);
    factory.RemoveComponent(ship, "CreationEagerCollider", false);
    EXPECT_EQ(capture.Text(), "");
    EXPECT_EQ(ship->components.count("CreationEagerCollider"), 0u);
    EXPECT_TRUE(factory.GetComponentMap()["CreationEagerCollider"].empty());
    EXPECT_FALSE(InPhysics(collider));
    EXPECT_TRUE(factory.GetLateStartList().empty());

    // Listed by the object but not in the store searched.
    factory.RemoveComponent(ship, "Transform", true);
    EXPECT_EQ(capture.Text(), "");
    // Id 40 exists in no store. In the live store such a dangling entry is reported, and the
    // object's entry is left in place.
    ship->components["MeshComponent"] = 40;
    factory.RemoveComponent(ship, "MeshComponent", false);
    // The capture covers all the removals so far, so an exact match also shows that the earlier
    // ones printed nothing.
    EXPECT_EQ(capture.Text(), "Cannot find gameobj's comp\n");
    EXPECT_EQ(ship->components.count("MeshComponent"), 1u);
}

// After a reload a source's table can lack names its class has now and hold
// names it dropped: only the names both share are copied.
TEST_F(CreationTest, ACloneCopiesTheVariablesItsSourceShares)
{
    GameObject* const ship = Create("Ship", { "MeshComponent" });
    MeshComponent* const source = ship->GetComponent<MeshComponent>();
    source->m_SceneID = 7;
    source->m_EntryName = "wing";
    source->m_SceneName = "hull";
    source->m_isMain = true;
    // Stands for variables the class gained since the source was made: the clone has them, the
    // source's table does not, and the clone must keep its own defaults.
    source->varMap.erase("m_MeshEntryID");
    source->varMap.erase("m_isInstance");
    int dropped = 5;
    // Stands for variables the class has dropped. One name shares the m_ prefix of the real ones
    // and the other sorts ahead of them, so an unshared name turns up at different places in the
    // table.
    AssignVariable(source->varMap["m_Dropped"], std::pair<std::string, int*>("int", &dropped));
    AssignVariable(source->varMap["a_Dropped"], std::pair<std::string, int*>("int", &dropped));
    ComponentMap backup;

    // Backup is passed for both component maps, so the clone is filed there and the live store
    // stays as it was.
    MeshComponent* const clone = dynamic_cast<MeshComponent*>(factory.CloneComponent(ship, source, backup, backup, false));
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->m_SceneID, 7);
    EXPECT_EQ(clone->m_EntryName, "wing");
    EXPECT_EQ(clone->m_SceneName, "hull");
    EXPECT_TRUE(clone->m_isMain);
    EXPECT_EQ(clone->m_MeshEntryID, 0);
    EXPECT_EQ(clone->varMap.count("m_Dropped"), 0u);
    EXPECT_EQ(clone->varMap.count("a_Dropped"), 0u);
    // These entries point at the local variable dropped and must be gone before it is, because the
    // source lives on until the fixture's teardown.
    source->varMap.erase("m_Dropped");
    source->varMap.erase("a_Dropped");
    // Only the local backup map refers to the clone, and a map of raw pointers deletes nothing.
    delete clone;
}

TEST_F(CreationTest, ACloneKeepsItsSourcesIdOrTakesANewOne)
{
    GameObject* const ship = Create("Ship", { "MeshComponent" });
    MeshComponent* const source = ship->GetComponent<MeshComponent>();
    source->m_SceneName = "hull";
    ComponentMap backup;

    // With the last argument false, the clone shares its source's id. That works because it is
    // filed in another map; in the same one the two would compete for one entry.
    Component* const kept = factory.CloneComponent(ship, source, backup, backup, false);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->componentID, source->componentID);
    EXPECT_EQ(backup["MeshComponent"][source->componentID], kept);
    EXPECT_EQ(dynamic_cast<MeshComponent*>(kept)->m_SceneName, "hull");
    EXPECT_EQ(kept->owner, ship);
    // Callers enter clones in their owners' maps.
    EXPECT_EQ(ship->components["MeshComponent"], source->componentID);

    // With true it takes the next number: the source has 0, the clone gets 1 and the counter moves
    // on to 2.
    Component* const renumbered = factory.CloneComponent(ship, source, backup, backup, true);
    EXPECT_EQ(renumbered->componentID, 1);
    EXPECT_EQ(Interface::componentCounter, 2);

    source->className = "CreationNeverRegistered";
    CoutCapture capture;
    EXPECT_EQ(factory.CloneComponent(ship, source, backup, backup, true), nullptr);
    EXPECT_EQ(capture.Text(), "CloneComponent: no registered class makes a \"CreationNeverRegistered\"\n");
    // The source is still filed under "MeshComponent" in the live store, so its class name has to
    // match that group again before teardown.
    source->className = "MeshComponent";
    // Both clones, under ids 0 and 1, belong to this test and not to the factory.
    for (ComponentMap::value_type& group : backup)
    {
        for (ComponentGroup::value_type& entry : group.second)
        {
            delete entry.second;
        }
    }
}

TEST_F(CreationTest, AMarkedObjectLivesUntilTheEndOfTheFrame)
{
    GameObject* const ship = Create("Ship", { "Transform", "CreationEagerCollider" });
    GameObject* const gun = Create("Gun", { "Transform" });
    GameObject* const base = Create("Base", { "Transform" });
    ship->SetParent(base->id);
    gun->SetParent(ship->id);
    Component* const collider = ship->GetComponent("CreationEagerCollider");
    // One holder for the object that gets marked and one for its child, which goes only because
    // its parent does; the flush must empty both.
    const GameObjectHolder shipHandle = factory.GetGameObjectHandleByID(ship->id);
    const GameObjectHolder gunHandle = factory.FindGameObjectHandle("Gun");
    const int gunID = gun->id;
    // Creating and parenting the objects affects this flag, so it is cleared here to let the last
    // check see what the flush does.
    factory.GetHierarchyChangedFlag() = false;

    ship->Destroy(nullptr);
    EXPECT_EQ(factory.FindGameObject("Ship"), ship);
    EXPECT_EQ(factory.GetGameObjectByID(gunID), gun);
    EXPECT_EQ(*shipHandle, ship);
    EXPECT_TRUE(gunHandle != nullptr);
    EXPECT_TRUE(InPhysics(collider));

    factory.FlushPendingChanges();
    EXPECT_TRUE(shipHandle == nullptr);
    EXPECT_TRUE(gunHandle == nullptr);
    EXPECT_EQ(factory.FindGameObject("Ship"), nullptr);
    EXPECT_EQ(factory.GetGameObjectByID(gunID), nullptr);
    EXPECT_FALSE(InPhysics(collider));
    // Ship and Gun took their Transforms with them; the one left is Base's.
    EXPECT_EQ(factory.GetComponentMap()["Transform"].size(), 1u);
    // Removing the last object of a group removes the group's key too.
    EXPECT_EQ(factory.GetGameObjectMap().count("Ship"), 0u);
    EXPECT_TRUE(base->GetChildren().empty());
    EXPECT_EQ(factory.GetFamilyIDList(), std::vector<int>{ base->id });
    EXPECT_TRUE(factory.GetHierarchyChangedFlag());
}

// Caches of what ids and class names resolve to hold across frames that made
// and deleted nothing; every change to what the stores hold moves the layout.
TEST_F(CreationTest, TheStoreLayoutMovesOnlyWhenObjectsOrComponentsComeOrGo)
{
    GameObject* const ship = Create("Ship", { "Transform" });
    Create("Gun", { "Transform" });
    struct Step
    {
        const char*           name;
        std::function<void()> run;
        bool                  moves;
    };
    // The steps depend on their order: the mark prepares the deleting flush, and the component
    // added is the one removed later. Each lambda works on what the steps before it left behind.
    const Step steps[] = {
        { "a flush with nothing marked", [&] { factory.FlushPendingChanges(); }, false },
        { "a look-up", [&] { factory.GetGameObjectByID(ship->id)->GetComponent<Transform>(); }, false },
        { "a mark", [&] { factory.FindGameObject("Gun")->Destroy(); }, false },
        { "the flush that deletes it", [&] { factory.FlushPendingChanges(); }, true },
        { "a new object", [&] { factory.CreateGameObject("Crate", false); }, true },
        { "a new component", [&] { factory.AddComponent(ship, "CreationBehaviour", false); }, true },
        { "a component removed", [&] { factory.RemoveComponent(ship, "CreationBehaviour", false); }, true },
        { "a flush with nothing marked again", [&] { factory.FlushPendingChanges(); }, false },
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.name);
        const unsigned long long layout = Interface::StoreLayoutGeneration();
        step.run();
        // Only a difference counts, not its size; a step may raise the generation more than once.
        EXPECT_EQ(Interface::StoreLayoutGeneration() != layout, step.moves);
    }
    // The request is accepted although no such scene was written. The layout is read after it, so
    // that only the flush is measured.
    EXPECT_TRUE(factory.ChangeScene("StoreLayoutNoSuchScene"));
    const unsigned long long beforeLoad = Interface::StoreLayoutGeneration();
    CoutCapture capture;
    factory.FlushPendingChanges();
    EXPECT_NE(Interface::StoreLayoutGeneration(), beforeLoad) << "a scene change always moves it";
}

TEST_F(CreationTest, HandlesReadEmptyAfterTheFlushInEveryBinary)
{
    GameObject* const ship = Create("Ship", { "Transform" });
    const GameObjectHolder here = factory.GetGameObjectHandleByID(ship->id);
    // The Probe functions find, mark, read and flush through calls of their own, so a holder made
    // on one side is read on the other.
    const GameObjectHolder fromProbe = ProbeFindHandle("Ship");

    ProbeDestroy("Ship");
    // The mark alone changes nothing for holders: until the flush both still lead to the live
    // object.
    EXPECT_EQ(ship->toBeDestroyed, 1);
    EXPECT_EQ(ProbeReadName(fromProbe), "Ship");
    EXPECT_EQ(ProbeReadName(here), "Ship");
    EXPECT_EQ(*here, ship);

    ProbeFlush();
    EXPECT_EQ(ProbeReadName(fromProbe), "<empty>");
    EXPECT_EQ(ProbeReadName(here), "<empty>");
    EXPECT_TRUE(here == nullptr);
    // Emptied holders compare equal to each other as well as to null, whichever side made them.
    EXPECT_TRUE(here == fromProbe);
}

TEST_F(CreationTest, ASceneChangeTakesEveryObjectNotKeptOnLoad)
{
    // While the editor plays, the load keeps the marked objects too.
    factory.GetPlayState() = 1;
    GameObject* const player = Create("Player", { "Transform" });
    player->DontDestroyOnLoad(nullptr);
    Create("Enemy", { "Transform" });
    EXPECT_TRUE(factory.ChangeScene("Level1S2"));
    // A second request before the flush replaces the first, so Level1S3 is the scene that becomes
    // current.
    EXPECT_TRUE(factory.ChangeScene("Level1S3"));

    CoutCapture capture;
    factory.FlushPendingChanges();
    EXPECT_EQ(factory.FindGameObject("Enemy"), nullptr);
    EXPECT_EQ(factory.FindGameObject("Player"), player);
    EXPECT_TRUE(factory.GetSceneLoadedFlag());
    EXPECT_EQ(factory.GetCurrentSceneName(), "Level1S3");

    // Nothing is pending any more.
    factory.GetSceneLoadedFlag() = false;
    factory.FlushPendingChanges();
    EXPECT_FALSE(factory.GetSceneLoadedFlag());
    EXPECT_EQ(factory.FindGameObject("Player"), player);
}

TEST_F(CreationTest, OnlyTheMenuScenesLockThePauseMenu)
{
    struct Row
    {
        const char* scene;
        bool        locked;
    };
    // Names are compared whole and with case: "Level1S1_2" locks the menu while its beginning
    // "Level1S1" does not, and neither does the lower-case spelling of the main menu.
    const Row rows[] = {
        { "ZQ_MainMenu", true }, { "Level1S0", true }, { "Level1S1_2", true },
        { "Level1S1", false },   { "zq_mainmenu", false }, { "", false },
    };
    PauseMenuSystem& pause = PauseMenuSystem::GetInstance();
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.scene);
        // Starts each row at the opposite of the expected value, so a ChangeScene that left the
        // lock alone would fail in every row.
        pause.pauseLocked = !row.locked;
        // No flush follows, so the lock has to be set by the request itself and not by the load.
        EXPECT_TRUE(factory.ChangeScene(row.scene));
        EXPECT_EQ(pause.pauseLocked, row.locked);
    }
    // The pause menu is a singleton, so its lock would otherwise carry over into later tests.
    pause.pauseLocked = false;
}

TEST_F(CreationTest, DestroyingIntoAnotherStoreLeavesTheHierarchyAlone)
{
    GameObject* const ship = new GameObject();
    ship->id = 4;
    ship->familyID = 4;
    ship->prefabName = "Ship";
    GameObjectMap backupObjects;
    ComponentMap backupComponents;
    backupObjects["Ship"][4] = ship;
    Transform* const transform = new Transform();
    backupComponents["Transform"][9] = transform;
    ship->components["Transform"] = 9;
    GameObject* const livePlayer = factory.CreateGameObject("Player", false);
    // Live entries are made to mention id 4, the id of the object in the backup store. If the
    // destruction treated that object as a live one, it would strike 4 from this list and from the
    // family list set below.
    livePlayer->childrenID = { 4 };
    ship->parentID = livePlayer->id;
    factory.GetFamilyIDList() = { 4 };

    const GameObjectGroup::iterator next = factory.DestroyGameObject(ship, &backupObjects, &backupComponents, 0);
    // The returned iterator points to the next object of the same group; Ship was the only one, so
    // that is the group's end.
    EXPECT_EQ(next, backupObjects["Ship"].end());
    EXPECT_TRUE(backupObjects["Ship"].empty());
    EXPECT_TRUE(backupComponents["Transform"].empty());
    EXPECT_EQ(factory.GetFamilyIDList(), std::vector<int>{ 4 });
    EXPECT_EQ(livePlayer->childrenID, std::list<int>{ 4 });
}

// Flushed in name order, a grandchild goes after its parent, when it has no
// live parent to leave any more: the root it belonged to stays listed.
TEST_F(CreationTest, DestroyingABranchKeepsItsRootInTheFamilyList)
{
    GameObject* const root = Create("Root", {});
    GameObject* const branch = Create("Branch", {});
    GameObject* const leaf = Create("Leaf", {});
    branch->SetParent(root->id);
    leaf->SetParent(branch->id);
    // Leaf joined Branch after Branch had joined Root, so the root's family id was handed down to
    // it.
    ASSERT_EQ(leaf->familyID, root->id);

    branch->Destroy(nullptr);
    factory.FlushPendingChanges();
    // Branch is deleted before Leaf. By then Leaf looks like an object without a parent, yet its
    // family id is Root's, and removing that id would strike a living root from the list.
    EXPECT_EQ(factory.GetFamilyIDList(), std::vector<int>{ root->id });
    EXPECT_TRUE(root->GetChildren().empty());
}

TEST_F(CreationTest, DestroyingATemplateDeletesItsComponentsAndLeavesEmptyEntries)
{
    GameObject* const prefab = AddPrefab("Ship", { "Transform", "MeshComponent" });
    // Sorts after "Ship", so the iterator returned has a real entry to point at.
    AddPrefab("Zebra", {});
    const int transformID = prefab->components["Transform"];

    const PrefabMap::iterator next = factory.DestroyPrefab(prefab, nullptr, nullptr);
    ASSERT_NE(next, factory.GetPrefabMap().end());
    EXPECT_EQ(next->first, "Zebra");
    EXPECT_EQ(factory.GetPrefabMap().count("Ship"), 0u);
    // Count has to be asked first: indexing a missing id would insert a null, and the check below
    // would pass without the entry having been kept.
    ASSERT_EQ(factory.GetPrefabComponentMap()["Transform"].count(transformID), 1u);
    EXPECT_EQ(factory.GetPrefabComponentMap()["Transform"][transformID], nullptr);

    // Lives on the stack and is in no map. The search by prefab name must fail and give the end
    // iterator without deleting anything.
    GameObject stranger;
    stranger.prefabName = "Frigate";
    EXPECT_EQ(factory.DestroyPrefab(&stranger, nullptr, nullptr), factory.GetPrefabMap().end());
}

TEST_F(CreationTest, TheLateStartListHoldsEachComponentOnce)
{
    GameObject* const ship = Create("Ship", { "Transform", "CreationBehaviour" });
    Component* const behaviour = ship->GetComponent("CreationBehaviour");
    Component* const transform = ship->GetComponent("Transform");
    EXPECT_TRUE(factory.AddToLateStartList(behaviour));
    EXPECT_TRUE(factory.AddToLateStartList(transform));
    // Adding a component again still reports success; it neither gains a second entry nor loses
    // its place in front of the Transform.
    EXPECT_TRUE(factory.AddToLateStartList(behaviour));
    EXPECT_EQ(factory.GetLateStartList(), (std::vector<Component*>{ behaviour, transform }));

    // A deleted component leaves the list with its object.
    ship->Destroy(nullptr);
    factory.FlushPendingChanges();
    EXPECT_TRUE(factory.GetLateStartList().empty());
}

TEST_F(CreationTest, LoadedChildrenJoinTheirParentsBySceneId)
{
    GameObject* const ship = Create("Ship", {});
    GameObject* const left = Create("Left", {});
    GameObject* const right = Create("Right", {});
    // The listed order is right, an id that no object has, then left. The unknown one is skipped,
    // and the children are linked in listed order, not in order of creation: ids 2 and 1, not 1
    // and 2.
    ship->pendingChildSceneIDs = { right->sceneID, "Level1S1|99", left->sceneID };
    // Resolving works through this shared list and must leave it empty, or the same parents would
    // be linked again the next time.
    PendingParentLinks() = { ship };

    factory.ResolveParentLinks();
    EXPECT_EQ(ship->childrenID, (std::list<int>{ right->id, left->id }));
    EXPECT_EQ(left->parentID, ship->id);
    EXPECT_TRUE(PendingParentLinks().empty());
}

} // namespace
