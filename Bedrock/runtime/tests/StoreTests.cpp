/*
 * Checks how the factory finds live objects and components, in what order matches come back, and
 * how its id table is kept up. Two structures are involved: the live store, grouped by prefab name
 * and then id, and a table of entries by id whose addresses serve as handles. The table follows
 * the store only when ReassignDeletedPtrs runs, so tests that read handles call it after adding
 * objects. Several tests put the two out of step on purpose to show which one a search reads.
 */
#include "runtime/tests/FactoryFixture.h"

#include "runtime/GameObjectHolder.h"

#include <string>
#include <string_view>
#include <vector>

namespace
{

// Reduces a result to its ids so that order can be compared in one check. Every pointer is
// dereferenced, so the list must hold no null.
std::vector<int> IdsOf(const std::vector<GameObject*>& objects)
{
    std::vector<int> ids;
    for (const GameObject* object : objects)
    {
        ids.push_back(object->id);
    }
    return ids;
}

// The same for handles, which need two steps: neither the entry nor the object pointer in it may
// be null.
std::vector<int> IdsOf(const std::vector<GameObject**>& entries)
{
    std::vector<int> ids;
    for (GameObject* const* entry : entries)
    {
        ids.push_back((*entry)->id);
    }
    return ids;
}

TEST_F(FactoryTest, LookupsByIdWalkTheLiveStore)
{
    GameObject* const ship = AddLive("Ship", 4);
    AddLive("Turret", 9);
    EXPECT_EQ(factory.GetGameObjectByID(4), ship);
    EXPECT_EQ(factory.GetGameObjectByID(5), nullptr);

    // An entry of the table does not make an object live.
    factory.ReassignDeletedPtrs();
    // The table was filled for id 4 just before this. The store entry has to go together with the
    // object, or the next walk would read freed memory.
    delete ship;
    factory.GetGameObjectMap()["Ship"].erase(4);
    EXPECT_EQ(factory.GetGameObjectByID(4), nullptr);
    EXPECT_EQ(factory.GetGameObjectHandleByID(4), nullptr);
}

TEST_F(FactoryTest, AHandleByIdIsAnEntryThatReadsEmptyUntilTheTableIsRefreshed)
{
    GameObject* const ship = AddLive("Ship", 4);
    GameObject** const entry = factory.GetGameObjectHandleByID(4);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(*entry, nullptr);
    // Asking again gives the same address, and the refresh fills that entry in place, so a handle
    // taken early starts to work without being fetched again.
    EXPECT_EQ(factory.GetGameObjectHandleByID(4), entry);
    factory.ReassignDeletedPtrs();
    EXPECT_EQ(*entry, ship);
}

TEST_F(FactoryTest, LookupsBySceneIdAndByNameIdPair)
{
    GameObject* const ship = AddLive("Ship", 4);
    ship->sceneID = "Level1S1|4";
    GameObject* const other = AddLive("Other", 5);
    // The first scene id is a prefix of this one, so a prefix comparison could return the wrong
    // object.
    other->sceneID = "Level1S1|40";

    EXPECT_EQ(factory.GetGameObjectBySceneID("Level1S1|4"), ship);
    EXPECT_EQ(factory.GetGameObjectBySceneID("Level1S1|"), nullptr);
    EXPECT_EQ(factory.GetGameObjectByNameIDPair(ship->GetNameIDPair()), ship);
    EXPECT_EQ(factory.GetGameObjectByNameIDPair({ "Ship", 5 }), nullptr);

    // Looking up an unknown prefab name returns null but leaves an empty group for it in the
    // store, so code that walks the store must cope with groups without objects.
    EXPECT_EQ(factory.GetGameObjectByNameIDPair({ "Ghost", 4 }), nullptr);
    ASSERT_EQ(factory.GetGameObjectMap().count("Ghost"), 1u);
    EXPECT_TRUE(factory.GetGameObjectMap().at("Ghost").empty());
}

// Name searches visit prefab groups in name order, then ids; tag searches
// that give one object or handles follow the id table, by id.
TEST_F(FactoryTest, FindOrdersDecideWhichMatchComesFirst)
{
    // Groups are visited as Aardvark, Alpha, Beta, so a name search for "Twin" gives 7, 40, 3,
    // while a tag search by id meets 3 before 40. "Twins" and "Enemys" sit in the first group and
    // at the lowest id, where a prefix match would return them first.
    AddLive("Twin", 40, "Alpha", "Enemy");
    AddLive("Twin", 3, "Beta", "Enemy");
    AddLive("Twin", 7, "Alpha", "Friend");
    AddLive("Twins", 1, "Aardvark", "Enemys");
    // A null object in the group visited first: the refresh and the store walks must step over it.
    factory.GetGameObjectMap()["Aardvark"][2] = nullptr;
    factory.ReassignDeletedPtrs();

    ASSERT_NE(factory.FindGameObject("Twin"), nullptr);
    EXPECT_EQ(factory.FindGameObject("Twin")->id, 7);
    EXPECT_EQ(*factory.FindGameObjectHandle("Twin"), factory.FindGameObject("Twin"));
    EXPECT_EQ(IdsOf(factory.FindGameObjects("Twin")), (std::vector<int>{ 7, 40, 3 }));

    ASSERT_NE(factory.FindGameObjectWithTag("Enemy"), nullptr);
    EXPECT_EQ(factory.FindGameObjectWithTag("Enemy")->id, 3);
    EXPECT_EQ((*factory.FindGameObjectHandleWithTag("Enemy"))->id, 3);
    EXPECT_EQ(IdsOf(factory.FindGameObjectHandlesWithTag("Enemy")), (std::vector<int>{ 3, 40 }));
    EXPECT_EQ(IdsOf(factory.FindGameObjectsWithTag("Enemy")), (std::vector<int>{ 40, 3 }));
}

TEST_F(FactoryTest, FindComparesWholeNamesAndTags)
{
    AddLive("Ship", 1, "Ship", "Player");
    // Handle searches read the table, so without this refresh they would miss for the wrong
    // reason.
    factory.ReassignDeletedPtrs();
    const std::string longer = "Ship2";
    const std::vector<std::string_view> misses = { "ship", "Shi", longer, "Ship ", "" };
    for (const std::string_view& miss : misses)
    {
        SCOPED_TRACE(std::string(miss));
        EXPECT_EQ(factory.FindGameObject(miss), nullptr);
        EXPECT_EQ(factory.FindGameObjectHandle(miss), nullptr);
        EXPECT_TRUE(factory.FindGameObjects(miss).empty());
        EXPECT_EQ(factory.FindGameObjectWithTag(miss), nullptr);
        EXPECT_TRUE(factory.FindGameObjectsWithTag(miss).empty());
    }
    // A view into a longer text compares by its own length.
    const std::string_view prefix = std::string_view(longer).substr(0, 4);
    // The view covers four characters, but the text behind it goes on with "2". Reading it as a
    // zero-terminated string would look for "Ship2" and miss.
    EXPECT_NE(factory.FindGameObject(prefix), nullptr);
}

TEST_F(FactoryTest, TagSearchesThroughTheTableSkipEmptiedEntries)
{
    GameObject* const scout = AddLive("Scout", 2, "Scout", "Enemy");
    AddLive("Tank", 5, "Tank", "Enemy");
    // Fills both entries first, so that emptying the one for id 2 leaves the table and the store
    // disagreeing about that object.
    factory.ReassignDeletedPtrs();
    *factory.GetGameObjectHandleByID(2) = nullptr;
    EXPECT_EQ(factory.FindGameObjectWithTag("Enemy")->id, 5);
    EXPECT_EQ(IdsOf(factory.FindGameObjectHandlesWithTag("Enemy")), (std::vector<int>{ 5 }));
    // The store still holds the object, so the store-order search lists it.
    EXPECT_EQ(factory.FindGameObjectsWithTag("Enemy").front(), scout);
}

TEST_F(FactoryTest, FindWithComponentListsOwnersInComponentIdOrder)
{
    GameObject* const first = AddLive("First", 1);
    GameObject* const second = AddLive("Second", 2);
    // Component 3 belongs to second and 8 to first, so the result runs against object id order.
    // The entry "Other" has the lowest id but another key, and must not affect it.
    AddLiveComponent<Monobehaviour>(second, "CameraComponent", 3);
    AddLiveComponent<Monobehaviour>(first, "CameraComponent", 8);
    AddLiveComponent<Monobehaviour>(first, "Other", 1);

    // The length is given because the literal holds a zero: 15 letters, the zero and "Junk" make
    // 20. This search ends the name at the zero, or at the view's length if that comes first.
    const std::string withZero("CameraComponent\0Junk", 20);
    const std::string longer = "CameraComponentX";
    const std::vector<std::string_view> names = {
        "CameraComponent",
        withZero,
        std::string_view(longer).substr(0, 15),
    };
    for (const std::string_view& name : names)
    {
        EXPECT_EQ(factory.FindGameObjectsWithComponent(name), (std::vector<GameObject*>{ second, first }));
    }

    EXPECT_TRUE(factory.FindGameObjectsWithComponent("LightComponent").empty());
    // As with prefab names, a miss leaves an empty group behind.
    EXPECT_EQ(factory.GetComponentMap().count("LightComponent"), 1u);
}

// Ids must never be handed to two live objects: the counter ends past the
// highest live id, even where gaps make the live count smaller.
TEST_F(FactoryTest, ReassignDeletedPtrsEntersEveryLiveObjectAndMovesTheCounterPastTheirIds)
{
    struct Case
    {
        std::vector<int> ids;
        int              counter;
    };
    // The expected values fit the larger of live count plus one and highest id plus one: ids 0, 1,
    // 2 give 4 from the count, while 3 and 7 give 8 from the highest id.
    const std::vector<Case> cases = {
        { {}, 1 },
        { { 0, 1, 2 }, 4 },
        { { 3, 7 }, 8 },
        { { 5 }, 6 },
        { { 0, 9, 2, 1 }, 10 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::PrintToString(c.ids));
        TearDown();
        for (const int id : c.ids)
        {
            AddLive("Object" + std::to_string(id), id);
        }
        // Starts far above every expected value, which shows that the counter is worked out anew
        // and may go down.
        factory.GetObjectCounter() = 100;
        factory.ReassignDeletedPtrs();
        EXPECT_EQ(factory.GetObjectCounter(), c.counter);
        for (const int id : c.ids)
        {
            const GameObjectHolder holder = factory.GetGameObjectHandleByID(id);
            EXPECT_EQ(*holder, factory.GetGameObjectByID(id));
        }
    }
}

TEST_F(FactoryTest, StoresAreHandedOutByReference)
{
    EXPECT_EQ(&factory.GetGameObjectMap(), &factory.GetGameObjectMap());
    EXPECT_EQ(&factory.GetComponentMap(), &factory.GetComponentMap());
    EXPECT_NE(&factory.GetComponentMap(), &factory.GetPrefabComponentMap());
    factory.GetPrefabMap()["Ship"] = nullptr;
    EXPECT_EQ(factory.GetPrefabMap().count("Ship"), 1u);
    // Drops the null template so that no later walk over the prefabs meets it.
    factory.GetPrefabMap().clear();
    factory.GetSceneLoadedFlag() = true;
    factory.GetHierarchyChangedFlag() = true;
    EXPECT_TRUE(factory.GetSceneLoadedFlag() && factory.GetHierarchyChangedFlag());
    factory.GetSceneLoadedFlag() = false;
    factory.GetHierarchyChangedFlag() = false;
}

} // namespace
