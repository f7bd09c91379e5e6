/*
 * Checks the ways to reach the factory, its initial state, its logs and counters, the late start
 * list and Init. Most tests work on the process's shared factory, which the fixture resets around
 * each of them. The initial state can't be seen there once another test has used the factory, so
 * that test runs in a child process.
 */
#include "runtime/tests/FactoryFixture.h"

#include "math/FreeListAllocator.h"
#include "runtime/FileWatcher.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace
{

TEST(FactoryAccess, EveryPathReachesTheOneFactory)
{
    Interface::FactoryInterface* const first = GetFactory();
    EXPECT_EQ(GetFactory(), first);
    EXPECT_EQ(Interface::Factory::GetInstance(), first);
    EXPECT_EQ(&Interface::Factory::GetClassDataMap(), &Interface::FactoryInterface::GetClassDataMap());
    // The index makes no difference here: 0 and 7 both give the global allocator.
    EXPECT_EQ(&Interface::FactoryInterface::GetAllocator(0), &GetGlobalAllocator());
    EXPECT_EQ(&Interface::Factory::GetAllocator(7), &GetGlobalAllocator());
}

// A fresh process: the state right after the first GetFactory.
TEST(FactoryConstruction, StartsEmptyWithTheDefaultScene)
{
    // The threadsafe style runs the test program again for the child instead of continuing from a
    // fork, so the factory below is built anew.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A failed expectation inside the child would not reach the parent, so the child reports
    // through its exit code: 0 when no check failed, otherwise 1 with the names of the failed
    // checks on stderr.
    EXPECT_EXIT(
        {
            Interface::Factory& factory = *Interface::Factory::GetInstance();
            std::ostringstream printed;
            std::streambuf* const previous = std::cout.rdbuf(printed.rdbuf());
            factory.PrintObjectCount();
            std::cout.rdbuf(previous);

            std::string failures;
            const auto check = [&failures](bool holds, const char* what) {
                // Collects the name and carries on, so one run reports each check that failed.
                if (!holds)
                {
                    failures += std::string(what) + "; ";
                }
            };
            check(factory.GetCurrentSceneName() == "Default", "scene name");
            check(printed.str() == "Obj Count : 0\n", "object count text");
            check(factory.GetGameObjectMap().empty() && factory.GetComponentMap().empty(), "live stores");
            check(factory.GetPrefabMap().empty() && factory.GetPrefabComponentMap().empty(), "prefab stores");
            check(factory.GetMaterialMap().empty() && factory.GetFamilyIDList().empty(), "materials, families");
            check(factory.GetLogMessages().empty() && factory.GetLateStartList().empty(), "logs, late starts");
            check(factory.GetChangedClasses().empty() && factory.GetOldPrototypes().empty(), "reload lists");
            check(factory.GetPlayState() == 0 && factory.GetObjectCounter() == 0, "play state, counter");
            check(!factory.GetSceneLoadedFlag() && !factory.GetHierarchyChangedFlag(), "flags");
            check(!factory.IsRecompiling(), "recompiling");
            check(factory.FindGameObjectWithTag("NONE") == nullptr, "id table");
            std::fputs(failures.c_str(), stderr);
            std::exit(failures.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(FactoryTest, LogMessagesAppendAndBothClearsEmptyThem)
{
    // Both ways of clearing go through the same steps. The second round also relies on the first
    // clear: leftovers would show up as extra messages before "first".
    const std::vector<std::function<void()>> clears = {
        [this] { factory.ResetLogMessages(); },
        [this] { factory.ClearLogMessages(); },
    };
    for (const std::function<void()>& clear : clears)
    {
        factory.PushLogMessage("first");
        factory.PushLogMessage("second");
        EXPECT_EQ(factory.GetLogMessages(), (std::vector<std::string>{ "first", "second" }));
        clear();
        EXPECT_TRUE(factory.GetLogMessages().empty());
    }
}

TEST_F(FactoryTest, PlayStateAndObjectCounterAreWrittenThroughTheirReferences)
{
    // The getters return references, so these assignments change the factory itself. The counter
    // is the same variable as Interface::objectCounter, which is why the 7 turns up there and in
    // the printed text.
    factory.GetPlayState() = 2;
    factory.GetObjectCounter() = 7;
    EXPECT_EQ(factory.GetPlayState(), 2);
    EXPECT_EQ(Interface::objectCounter, 7);

    CoutCapture capture;
    std::ostream& returned = factory.PrintObjectCount();
    EXPECT_EQ(&returned, &std::cout);
    EXPECT_EQ(capture.Text(), "Obj Count : 7\n");
}

TEST_F(FactoryTest, LateStartListKeepsWhatIsAdded)
{
    Monobehaviour first;
    Monobehaviour second;
    EXPECT_TRUE(factory.AddToLateStartList(&first));
    EXPECT_TRUE(factory.AddToLateStartList(&second));
    EXPECT_EQ(factory.GetLateStartList(), (std::vector<Component*>{ &first, &second }));
    // Both behaviours are destroyed when the test body ends, before TearDown runs, so the list
    // must let go of their addresses here.
    factory.GetLateStartList().clear();
}

class InitProbe : public Monobehaviour
{
public:
    Component* GetClass() override { return new InitProbe(); }
    Component* Clone() override { return new InitProbe(*this); }
    // Writes entries such as "Beta1" to one static list, which keeps the order of the calls across
    // instances.
    void       Init() override { initialised.push_back(className + std::to_string(componentID)); }

    static std::vector<std::string> initialised;
};

std::vector<std::string> InitProbe::initialised;

// Init starts the watcher thread, which the teardown stops at exit.
TEST_F(FactoryTest, InitInitialisesLiveComponentsInStoreOrderAndStartsTheWatcherOnce)
{
    GameObject* const ship = AddLive("Ship", 1);
    GameObject* const turret = AddLive("Turret", 2);
    // Added against the expected order on purpose: Init has to follow class name and then id,
    // giving Alpha9, Beta1, Beta3, whatever the order of adding or the owner.
    AddLiveComponent<InitProbe>(turret, "Beta", 3);
    AddLiveComponent<InitProbe>(ship, "Beta", 1);
    AddLiveComponent<InitProbe>(ship, "Alpha", 9);
    // A store entry may be null. Init has to pass over it, so no Alpha10 is expected.
    factory.GetComponentMap()["Alpha"][10] = nullptr;

    CoutCapture capture;
    EXPECT_FALSE(factory.Init());
    EXPECT_EQ(InitProbe::initialised, (std::vector<std::string>{ "Alpha9", "Beta1", "Beta3" }));
    EXPECT_TRUE(FileWatcher::GetInstance().thread.joinable());

    // The second call must keep the running thread and just print a line. Assigning a new thread
    // over a joinable std::thread would terminate the program.
    EXPECT_FALSE(factory.Init());
    EXPECT_TRUE(FileWatcher::GetInstance().thread.joinable());
    EXPECT_NE(capture.Text().find("Init: the folder watcher runs already\n"), std::string::npos) << capture.Text();
}

} // namespace
