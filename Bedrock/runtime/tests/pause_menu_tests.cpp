/*
 * Drives the pause menu's list of objects and its pause state without a running game. Listed
 * objects are held as pointers to entries of the factory's id table, so an entry can turn null
 * while it is listed, and a menu round runs the start or update handlers of the behaviours behind
 * them. A recording behaviour writes each handler run into one shared list, which the tests
 * compare in order. The menu and the renderer are single instances shared by all tests, so the
 * fixture clears the menu before and after each one.
 */
#include "runtime/tests/FactoryFixture.h"

#include "factory/graphics/Graphics.h"
#include "platform/audio/AudioSystem.h"
#include "runtime/PauseMenuSystem.h"

#include <functional>
#include <string>
#include <vector>

namespace
{

// Shared by all recorders, which know nothing of the running test; the fixture empties it around
// each test.
std::vector<std::string> calls;

// Writes "<object>.<class>:<handler>" for every handler the menu runs.
class Recorder : public Monobehaviour
{
public:
    void Start() override { Record("Start"); }
    void LateStart() override { Record("LateStart"); }
    void Update() override
    {
        Record("Update");
        // An empty std::function throws when called, so the hook is optional. It runs after the
        // entry is written, which puts its own effects later in the order.
        if (onUpdate)
        {
            onUpdate();
        }
    }

    std::function<void()> onUpdate;

private:
    // Reads the owner and the class name, so a recorder must be attached to an object before a
    // handler runs.
    void Record(const char* handler) { calls.push_back(owner->name + "." + className + ":" + handler); }
};

// A component that is no behaviour: the menu passes it by.
class Plain : public Component
{
public:
    Component* GetClass() override { return new Plain(); }
    Component* Clone() override { return new Plain(*this); }
    void       AddToImGUIPlusPlus() override {}
};

class PauseMenuTest : public FactoryTest
{
protected:
    void SetUp() override
    {
        FactoryTest::SetUp();
        audio::UseLoopbackOnly(true);    // pausing touches every sound slot
        Clear();
    }

    void TearDown() override
    {
        // The menu lets go of its id-table entries before the base class takes the factory down.
        Clear();
        FactoryTest::TearDown();
    }

    // Root 1 with children 2 and 3; 2 has child 4. Each enters the id table.
    void MakeFamily()
    {
        root = AddLive("Root", 1);
        AddLive("Left", 2);
        AddLive("Right", 3);
        AddLive("LeftLeaf", 4);
        root->childrenID = {2, 3};
        factory.GetGameObjectByID(2)->childrenID = {4};
        factory.ReassignDeletedPtrs();
    }

    // Gives -1 both for a null entry and for an entry whose object is gone.
    std::vector<int> ListedIds() const
    {
        std::vector<int> ids;
        for (GameObject** entry : menu.menuEntries)
        {
            ids.push_back(entry != nullptr && *entry != nullptr ? (*entry)->id : -1);
        }
        return ids;
    }

    PauseMenuSystem& menu = PauseMenuSystem::GetInstance();
    // Null until MakeFamily has run.
    GameObject*      root = nullptr;

private:
    // Reset leaves the three flags and the menu object as they are, so they are put back by hand
    // here.
    void Clear()
    {
        menu.Reset();
        menu.popupOpen = false;
        menu.quitRequested = false;
        menu.pauseLocked = false;
        menu.pauseMenu = GameObjectHolder();
        calls.clear();
    }
};

}

// The walk goes down before it goes across: 1, its child 2, then 4 below that, and 3 last. Adding
// the root or a child again finds them listed and changes nothing.
TEST_F(PauseMenuTest, AddingListsTheWholeFamilyParentsFirstOnce)
{
    MakeFamily();
    menu.AddToPauseMenu(root);
    EXPECT_EQ(ListedIds(), (std::vector<int>{1, 2, 4, 3}));
    for (GameObject** entry : menu.menuEntries)
    {
        EXPECT_EQ(entry, factory.GetGameObjectHandleByID((*entry)->id)) << "entries are id-table entries";
    }

    menu.AddToPauseMenu(root);
    menu.AddToPauseMenu(factory.GetGameObjectByID(2));
    EXPECT_EQ(ListedIds(), (std::vector<int>{1, 2, 4, 3}));
}

// The links now run 1, 2, 4 and back to 1. Without the check for listed objects the walk would
// never end.
TEST_F(PauseMenuTest, AChildLinkThatLoopsBackIsFollowedOnce)
{
    MakeFamily();
    factory.GetGameObjectByID(4)->childrenID = {1};
    menu.AddToPauseMenu(root);
    EXPECT_EQ(ListedIds(), (std::vector<int>{1, 2, 4, 3}));
}

// The stray object was never entered in the id table, so there is no entry to store or to compare:
// each call appends a null, and a menu round has to step over them.
TEST_F(PauseMenuTest, AnObjectWithoutAnEntryIsListedAsNullEveryTime)
{
    GameObject stray;
    stray.id = 77;
    menu.AddToPauseMenu(&stray);
    menu.AddToPauseMenu(&stray);
    EXPECT_EQ(ListedIds(), (std::vector<int>{-1, -1}));
    menu.UpdatePauseMenu();
    EXPECT_TRUE(calls.empty());
}

// Removal does not go down to the children. Taking out an object that is not listed, or is listed
// no more, leaves the list alone.
TEST_F(PauseMenuTest, RemovingTakesOutTheFirstMatchOnly)
{
    MakeFamily();
    menu.AddToPauseMenu(root);
    menu.RemoveFromPauseMenu(root);
    EXPECT_EQ(ListedIds(), (std::vector<int>{2, 4, 3})) << "children stay listed";

    GameObject stray;
    stray.id = 77;
    menu.RemoveFromPauseMenu(&stray);
    menu.RemoveFromPauseMenu(root);
    EXPECT_EQ(ListedIds(), (std::vector<int>{2, 4, 3}));
}

// Behaviours run by class name within an object, so Alpha comes before Beta although it was added
// later. A new one gets Start and LateStart in its first round and Update from the second on. The
// plain component sorts first and neither records a call nor stops the round.
TEST_F(PauseMenuTest, UpdateStartsNewBehavioursAndUpdatesStartedOnes)
{
    MakeFamily();
    AddLiveComponent<Recorder>(root, "Beta", 1);
    AddLiveComponent<Recorder>(root, "Alpha", 2);
    AddLiveComponent<Recorder>(factory.GetGameObjectByID(3), "Alpha", 3)->started = true;
    AddLiveComponent<Plain>(root, "Aardvark", 4);
    menu.AddToPauseMenu(root);

    menu.UpdatePauseMenu();
    EXPECT_EQ(calls, (std::vector<std::string>{"Root.Alpha:Start", "Root.Alpha:LateStart", "Root.Beta:Start",
                                               "Root.Beta:LateStart", "Right.Alpha:Update"}));
    calls.clear();
    menu.UpdatePauseMenu();
    EXPECT_EQ(calls, (std::vector<std::string>{"Root.Alpha:Update", "Root.Beta:Update", "Right.Alpha:Update"}));
}

// The list still holds the root's entry, which now reads null. Only that object is passed over;
// its child has an entry of its own and still runs.
TEST_F(PauseMenuTest, UpdateSkipsObjectsDestroyedWhileListed)
{
    MakeFamily();
    AddLiveComponent<Recorder>(root, "Alpha", 1);
    AddLiveComponent<Recorder>(factory.GetGameObjectByID(2), "Alpha", 2);
    menu.AddToPauseMenu(root);
    *factory.GetGameObjectHandleByID(1) = nullptr;    // what the end of the frame does to a destroyed object
    menu.UpdatePauseMenu();
    EXPECT_EQ(calls, (std::vector<std::string>{"Left.Alpha:Start", "Left.Alpha:LateStart"}));
}

// The hook empties and refills the list in the middle of a round. Right still gets its update
// because the round does not walk the live list, whose iterators the change would break; the new
// list, holding only 4, counts from the next round.
TEST_F(PauseMenuTest, BehavioursMayChangeTheListWhileItRuns)
{
    MakeFamily();
    Recorder* const first = AddLiveComponent<Recorder>(root, "Alpha", 1);
    AddLiveComponent<Recorder>(factory.GetGameObjectByID(3), "Alpha", 2)->started = true;
    first->started = true;
    first->onUpdate = [this]
    {
        menu.Reset();
        menu.AddToPauseMenu(factory.GetGameObjectByID(4));
    };
    menu.AddToPauseMenu(root);
    menu.UpdatePauseMenu();
    EXPECT_EQ(calls, (std::vector<std::string>{"Root.Alpha:Update", "Right.Alpha:Update"}))
        << "the round goes on over the list it started with";
    EXPECT_EQ(ListedIds(), (std::vector<int>{4}));
}

// Copying the menu copies the pointers to the entries and not the objects, so a round of the copy
// reaches the same behaviour.
TEST_F(PauseMenuTest, ACopySharesTheListedEntries)
{
    MakeFamily();
    AddLiveComponent<Recorder>(root, "Alpha", 1)->started = true;
    menu.AddToPauseMenu(root);
    PauseMenuSystem copy = menu;
    copy.UpdatePauseMenu();
    EXPECT_EQ(calls, (std::vector<std::string>{"Root.Alpha:Update"}));
    EXPECT_EQ(copy.menuEntries, menu.menuEntries);
}

TEST_F(PauseMenuTest, PauseHidesTextsAndUnpauseShowsThemAndClearsTheMirror)
{
    graphics& renderer = graphics::GetInstance();
    // Turned on first, so the check after the pause does not rest on what an earlier test left.
    renderer.textManager.setEnabled(true);
    menu.PauseGame();
    EXPECT_TRUE(menu.IsGamePaused());
    EXPECT_FALSE(renderer.textManager.getEnabled());

    renderer.paused = true;    // the frame mirrors the pause every frame
    menu.UnpauseGame();
    EXPECT_FALSE(menu.IsGamePaused());
    EXPECT_TRUE(renderer.textManager.getEnabled());
    // The renderer's own flag is cleared by the call itself, with no frame in between.
    EXPECT_FALSE(renderer.paused);
}

TEST_F(PauseMenuTest, ResetUnpausesAndEmptiesTheListButKeepsTheFlags)
{
    MakeFamily();
    menu.AddToPauseMenu(root);
    // Holds the id-table entry, so the last check reads the root through it after the reset.
    menu.pauseMenu = factory.GetGameObjectHandleByID(1);
    menu.popupOpen = true;
    menu.quitRequested = true;
    menu.pauseLocked = true;
    menu.PauseGame();
    graphics::GetInstance().paused = true;

    menu.Reset();
    EXPECT_FALSE(menu.paused);
    EXPECT_TRUE(menu.menuEntries.empty());
    EXPECT_TRUE(graphics::GetInstance().textManager.getEnabled());
    EXPECT_FALSE(graphics::GetInstance().paused);
    EXPECT_TRUE(menu.popupOpen);
    EXPECT_TRUE(menu.quitRequested);
    EXPECT_TRUE(menu.pauseLocked);
    EXPECT_EQ(*menu.pauseMenu, root);
}
