/*
 * Checks that a handle reads its object through an entry: it keeps the entry's address, so a
 * change to the entry shows in the handles that point to it. The first tests use local pointers as
 * entries; the last uses the factory's id table, across a clear and the reuse of an id.
 */
#include "runtime/tests/FactoryFixture.h"

#include "runtime/GameObjectHolder.h"

#include <string>
#include <vector>

namespace
{

TEST(GameObjectHolder, ReadsTheObjectItsEntryHolds)
{
    GameObject ship;
    GameObject* entry = &ship;
    GameObjectHolder holder(&entry);
    EXPECT_EQ(holder.operator->(), &ship);
    EXPECT_EQ(*holder, &ship);
    EXPECT_TRUE(holder != nullptr);
    EXPECT_FALSE(holder == nullptr);

    GameObject turret;
    GameObject* other = &turret;
    holder = &other;
    EXPECT_EQ(*holder, &turret);
}

TEST(GameObjectHolder, AnEmptyHandlePrintsALineEndAndYieldsNull)
{
    GameObject* emptied = nullptr;
    // Two kinds of empty: a handle never given an entry, and one whose entry holds null.
    const std::vector<GameObjectHolder> empties = { GameObjectHolder(), GameObjectHolder(&emptied) };
    for (const GameObjectHolder& holder : empties)
    {
        EXPECT_TRUE(holder == nullptr);
        EXPECT_FALSE(holder != nullptr);
        CoutCapture capture;
        EXPECT_EQ(holder.operator->(), nullptr);
        EXPECT_EQ(*holder, nullptr);
        // One line end for each of the two reads above; the comparisons with nullptr ran before
        // the capture began.
        EXPECT_EQ(capture.Text(), "\n\n");
    }
}

TEST(GameObjectHolder, ComparesTheObjectsOfTwoSetHandles)
{
    GameObject ship;
    GameObject turret;
    GameObject* shipEntry = &ship;
    GameObject* shipCopy = &ship;
    GameObject* turretEntry = &turret;
    GameObject* emptied = nullptr;
    GameObject* alsoEmptied = nullptr;

    struct Case
    {
        std::string      label;
        GameObjectHolder left;
        GameObjectHolder right;
        bool             equal;
        // Kept apart from equal because it is not always its opposite: with a never set handle on
        // either side, both comparisons give false.
        bool             unequal;
    };
    // The objects decide, not the entries' addresses: shipEntry and shipCopy are two entries for
    // one ship and compare equal, as do two emptied entries.
    const std::vector<Case> cases = {
        { "same entry", &shipEntry, &shipEntry, true, false },
        { "entries holding the same object", &shipEntry, &shipCopy, true, false },
        { "different objects", &shipEntry, &turretEntry, false, true },
        { "both emptied", &emptied, &alsoEmptied, true, false },
        { "one emptied", &shipEntry, &emptied, false, true },
        { "never set on the left", GameObjectHolder(), &shipEntry, false, false },
        { "never set on the right", &shipEntry, GameObjectHolder(), false, false },
        { "never set on both", GameObjectHolder(), GameObjectHolder(), false, false },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.left == c.right, c.equal);
        EXPECT_EQ(c.left != c.right, c.unequal);
    }
}

// Clearing the table is what a scene load does; the handles of objects kept
// over it must not reach the objects that later receive their ids.
TEST_F(FactoryTest, HandlesTakenBeforeTheTableIsClearedReadEmptyForGood)
{
    GameObject* const ship = AddLive("Ship", 12);
    factory.ReassignDeletedPtrs();
    const GameObjectHolder before = factory.GetGameObjectHandleByID(12);
    const GameObjectHolder sameBefore = factory.FindGameObjectHandle("Ship");
    ASSERT_EQ(*before, ship);
    ASSERT_TRUE(before == sameBefore);

    factory.ClearDeletedPtrs();
    EXPECT_TRUE(before == nullptr);
    // Still equal, because both handles remain set and read null. Never set handles would compare
    // false here.
    EXPECT_TRUE(before == sameBefore);
    EXPECT_EQ(factory.FindGameObjectWithTag("NONE"), nullptr);

    // The same id, a new object: only a new handle reads it.
    delete ship;
    // The store must drop the deleted ship, since ReassignDeletedPtrs goes through the live
    // objects again below.
    factory.GetGameObjectMap()["Ship"].clear();
    GameObject* const newcomer = AddLive("Newcomer", 12, "Ship");
    const GameObjectHolder fresh = factory.GetGameObjectHandleByID(12);
    // A handle can be taken before its object is entered: it reads null until ReassignDeletedPtrs
    // fills the entry for id 12.
    EXPECT_TRUE(fresh == nullptr);
    factory.ReassignDeletedPtrs();
    EXPECT_EQ(*fresh, newcomer);
    EXPECT_TRUE(before == nullptr);
    // Both were asked for by id 12, yet they read different entries: the old one stays null while
    // the new one holds the newcomer.
    EXPECT_TRUE(before != fresh);
}

} // namespace
