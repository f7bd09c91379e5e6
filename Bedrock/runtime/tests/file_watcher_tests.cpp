#include "runtime/FileWatcher.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// How long a test waits for the watcher before it gives up on a hung one. A
// safety net, not a measure of speed.
const std::chrono::seconds PATIENCE(10);

const std::vector<std::string> NONE;

// A watcher of the test's own: the process's one watcher belongs to the factory.
class TestWatcher : public FileWatcher
{
public:
    TestWatcher() = default;
};

std::string Declaration(const std::string& className)
{
    return "#pragma once\n\nclass " + className + " : public Monobehaviour\n{\n};\n";
}

class FileWatcherTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const ::testing::TestInfo* const test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The watched folder sits in a scratch folder of its own, so a test can
        // move folders out of it and in.
        scratch = fs::temp_directory_path() / ("file_watcher_tests-" + std::to_string(getpid()) + "-" + test->name());
        fs::remove_all(scratch);
        root = scratch / "Playbook";
        fs::create_directories(root);
        folder = root.string();
    }

    void TearDown() override
    {
        watcher.Stop();
        fs::remove_all(scratch);
    }

    void Write(const std::string& relative, const std::string& text)
    {
        const fs::path path = root / relative;
        fs::create_directories(path.parent_path());
        std::ofstream file(path);
        file << text;
    }

    // Starts the thread and returns once it sees changes: a file written
    // before its watch is in place would go unseen.
    bool Start()
    {
        probes.push_back("WatchReady");
        watcher.thread = std::thread(&FileWatcher::Watch, &watcher, folder.c_str());
        const auto giveUp = std::chrono::steady_clock::now() + PATIENCE;
        while (std::chrono::steady_clock::now() < giveUp)
        {
            Write("WatchReady.h", Declaration("WatchReady"));
            if (WaitFor("WatchReady", std::chrono::milliseconds(20)))
            {
                return true;
            }
        }
        return false;
    }

    bool WaitFor(const std::string& className, std::chrono::milliseconds patience = PATIENCE)
    {
        const auto giveUp = std::chrono::steady_clock::now() + patience;
        while (std::chrono::steady_clock::now() < giveUp)
        {
            const std::vector<std::string> listed = watcher.CopyChangedClasses();
            if (std::find(listed.begin(), listed.end(), className) != listed.end())
            {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    // The watcher takes changes in the order they happen: once a file written
    // now is listed, everything before it has been dealt with.
    bool Settle()
    {
        const std::string sentinel = "Sentinel" + std::to_string(probes.size());
        probes.push_back(sentinel);
        Write(sentinel + ".h", Declaration(sentinel));
        return WaitFor(sentinel);
    }

    // The list without the test's own probes.
    std::vector<std::string> Listed()
    {
        std::vector<std::string> listed = watcher.CopyChangedClasses();
        for (const std::string& probe : probes)
        {
            listed.erase(std::remove(listed.begin(), listed.end(), probe), listed.end());
        }
        return listed;
    }

    fs::path                    scratch;
    fs::path                    root;
    std::string                 folder;
    TestWatcher                 watcher;
    std::vector<std::string>    probes;
};

TEST_F(FileWatcherTest, SavingASourceListsItsClassOnceUntilTheListIsEmptied)
{
    Write("Player/PlayerController.h", Declaration("PlayerController"));
    Write("Player/PlayerController.cpp", "#include \"PlayerController.h\"\n");
    ASSERT_TRUE(Start());

    for (int save = 0; save < 3; ++save)
    {
        Write("Player/PlayerController.cpp", "#include \"PlayerController.h\"\n// save " + std::to_string(save) + "\n");
    }
    Write("Player/PlayerController.h", Declaration("PlayerController") + "// edited\n");
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Listed(), std::vector<std::string>{ "PlayerController" });

    // Its own reads of the files it was told about must not come back as
    // changes once the rebuild has taken the list.
    watcher.ClearChangedClasses();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Listed(), NONE);

    Write("Player/PlayerController.cpp", "// saved after the rebuild\n");
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Listed(), std::vector<std::string>{ "PlayerController" });
}

TEST_F(FileWatcherTest, ClassesAreListedInTheOrderOfTheirFirstChange)
{
    Write("Enemies/Drone.h", Declaration("Drone"));
    Write("Player/Ship.h", Declaration("Ship"));
    ASSERT_TRUE(Start());

    Write("Player/Ship.cpp", "// ship\n");
    Write("Enemies/Drone.cpp", "// drone\n");
    Write("Player/Ship.cpp", "// ship again\n");
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Listed(), (std::vector<std::string>{ "Ship", "Drone" }));
}

TEST_F(FileWatcherTest, BuildOutputsAndDottedFoldersListNothing)
{
    Write("x64/Release/Playbook.so", "");
    Write("my.folder/A.h", Declaration("A"));
    ASSERT_TRUE(Start());

    Write("x64/Release/Playbook.so", "class Playbook : binary\n");
    Write("x64/Release/Playbook_0.so", "class Playbook : binary\n");
    Write("x64/Release/Playbook.pdb", "class Playbook : symbols\n");
    Write("x64/Release/CMakeFiles/Playbook.dir/Player/PlayerController.cpp.o", "class PlayerController : object\n");
    Write("x64/Release/CMakeCache.txt", "class Cache : text\n");
    Write("my.folder/A.cpp", "// the first dot is the folder's\n");
    Write("Notes.txt", "class Notes : text\n");
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Listed(), NONE);
}

struct SourceCase
{
    const char* fileName;
    const char* expected;
};

// Reads the one class of a file's header, or of its other spellings.
TEST_F(FileWatcherTest, TurnsAChangedFileIntoTheClassItDeclares)
{
    Write("Player/PlayerController.h", "#include \"Monobehaviour.h\"\n" + Declaration("PlayerController"));
    Write("Player/PlayerController.cpp", Declaration("NotTheHeader"));
    Write("Foo.cpp", Declaration("Foo"));
    Write("Bar.hpp", Declaration("Bar"));
    Write("Bar.cpp", Declaration("NotTheHpp"));
    Write("OnlySource.cpp", Declaration("OnlySource"));
    Write("Picky.h", "class Early: public Monobehaviour\nclass Late : public Monobehaviour\n");
    Write("Plain.h", "struct Plain\n{\n};\n");
    Write("my.folder/Hidden.h", Declaration("Hidden"));
    Write("x64/Release/Playbook.so", Declaration("Binary"));
    Write("Readme.txt", Declaration("Readme"));
    fs::create_directories(root / "NewFolder");
    ASSERT_TRUE(Start());

    const std::vector<SourceCase> cases = {
        { "Player/PlayerController.cpp", "PlayerController" },
        { "Player/PlayerController.h", "PlayerController" },
        { "Foo.cpp", "Foo" },                  // no header: the source itself
        { "Foo.h", "Foo" },                    // a deleted header: the source instead
        { "Bar.cpp", "Bar" },                  // no .h: the .hpp before the source
        { "OnlySource.hpp", "OnlySource" },
        { "Picky.h", "Late" },                 // no blank before the colon: not a declaration
        { "Plain.h", "" },
        { "Missing.cpp", "" },
        { "my.folder/Hidden.h", "" },
        { "x64/Release/Playbook.so", "" },
        { "Readme.txt", "" },
        { "Foo.H", "" },
        { "Foo.cpp.bak", "" },
        { "NewFolder", "" },
    };
    for (const SourceCase& test : cases)
    {
        EXPECT_EQ(watcher.GetClassNameFromSource(test.fileName), test.expected) << test.fileName;
    }
}

// A folder's name has no dot: only a file named ".hpp" or ".cpp" at the top
// can give it a class.
TEST_F(FileWatcherTest, MakingAFolderListsNothingUnlessTheTopHoldsADotCpp)
{
    ASSERT_TRUE(Start());
    fs::create_directories(root / "Weapons");
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Listed(), NONE);

    Write(".cpp", Declaration("Nameless"));
    ASSERT_TRUE(Settle());
    watcher.ClearChangedClasses();
    fs::create_directories(root / "Cutscenes");
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Listed(), std::vector<std::string>{ "Nameless" });
}

TEST_F(FileWatcherTest, AFolderMadeAfterTheStartIsWatched)
{
    ASSERT_TRUE(Start());
    fs::create_directories(root / "Enemies");
    ASSERT_TRUE(Settle());

    Write("Enemies/Drone.h", Declaration("Drone"));
    ASSERT_TRUE(WaitFor("Drone"));
    watcher.ClearChangedClasses();
    Write("Enemies/Drone.cpp", "// saved\n");
    ASSERT_TRUE(WaitFor("Drone"));
}

// Files written into a new folder tree before its watches are in place are
// still seen, and so are later changes deep in it.
TEST_F(FileWatcherTest, ANewFolderTreeIsWatchedWithWhatItAlreadyHolds)
{
    ASSERT_TRUE(Start());
    Write("Bosses/Dragon/Arc/DragonBossArc.h", Declaration("DragonBossArc"));
    ASSERT_TRUE(WaitFor("DragonBossArc"));

    Write("Bosses/Dragon/Arc/Late/Tail.h", Declaration("Tail"));
    ASSERT_TRUE(WaitFor("Tail"));
    watcher.ClearChangedClasses();
    Write("Bosses/Dragon/Arc/DragonBossArc.cpp", "// saved\n");
    ASSERT_TRUE(WaitFor("DragonBossArc"));
}

TEST_F(FileWatcherTest, AFolderRenamedInsideIsWatchedUnderItsNewName)
{
    Write("Old/Ship.h", Declaration("Ship"));
    Write("Old/Deep/Hull.h", Declaration("Hull"));
    ASSERT_TRUE(Start());

    fs::rename(root / "Old", root / "Renamed");
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Listed(), NONE);

    Write("Renamed/Ship.cpp", "// saved\n");
    Write("Renamed/Deep/Hull.cpp", "// saved\n");
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Listed(), (std::vector<std::string>{ "Ship", "Hull" }));
}

// Watches follow a folder out of the tree and into it: a change outside
// must not be taken for one in the folder that now has the old name.
TEST_F(FileWatcherTest, AFolderMovedOutIsLetGoAndOneMovedInIsWatched)
{
    const fs::path left = scratch / "Left";
    const fs::path arriving = scratch / "Arriving";
    fs::create_directories(root / "Swap");
    fs::create_directories(arriving);
    {
        std::ofstream header(arriving / "Hull.h");
        header << Declaration("Hull");
    }
    ASSERT_TRUE(Start());

    fs::rename(root / "Swap", left);
    fs::rename(arriving, root / "Swap");
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Listed(), NONE);

    {
        std::ofstream source(left / "Hull.cpp");
        source << "// saved outside\n";
    }
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Listed(), NONE);

    Write("Swap/Hull.cpp", "// saved inside\n");
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Listed(), std::vector<std::string>{ "Hull" });
}

// A name must fit a buffer of 260 characters with its terminator; a longer
// one is skipped rather than cut into the name of another file.
TEST_F(FileWatcherTest, NamesTooLongForTheNameBufferAreSkipped)
{
    const std::string deep(200, 'd');
    const std::string fits = deep + "/" + std::string(259 - 201 - 2, 'f') + ".h";
    const std::string tooLong = deep + "/" + std::string(260 - 201 - 2, 'l') + ".h";
    ASSERT_EQ(fits.size(), 259u);
    ASSERT_EQ(tooLong.size(), 260u);
    fs::create_directories(root / deep);
    ASSERT_TRUE(Start());

    Write(fits, Declaration("Fits"));
    Write(tooLong, Declaration("TooLong"));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Listed(), std::vector<std::string>{ "Fits" });
}

TEST_F(FileWatcherTest, StopJoinsTheThreadAndMayBeCalledAgain)
{
    ASSERT_TRUE(Start());
    EXPECT_TRUE(watcher.Stop());
    EXPECT_FALSE(watcher.thread.joinable());
    EXPECT_TRUE(watcher.Stop());
}

// There is no restart: a stop before the start, or a folder that is not
// there, ends the watch at once.
TEST_F(FileWatcherTest, WatchReturnsAtOnceWhenStoppedBeforeOrWhenTheFolderIsMissing)
{
    Write("Ship.h", Declaration("Ship"));
    TestWatcher missing;
    missing.Watch((root / "NotThere").c_str());

    watcher.Stop();
    watcher.Watch(folder.c_str());
    EXPECT_TRUE(watcher.CopyChangedClasses().empty());
    EXPECT_TRUE(missing.CopyChangedClasses().empty());
}

// The process's watcher parses a stream of changes while the program ends:
// whatever it reads must still be there until it has stopped. The sanitizer
// builds turn a use of anything released under it into a failed exit.
void ExitWhileFilesChange(const fs::path& watched)
{
    fs::create_directories(watched);
    FileWatcher& watcher = FileWatcher::GetInstance();
    if (!watcher.Start(watched.string()))
    {
        std::exit(2);
    }
    std::thread([watched]
    {
        for (int file = 0;; ++file)
        {
            const std::string name = "Churn" + std::to_string(file % 50);
            std::ofstream(watched / (name + ".h")) << Declaration(name);
        }
    }).detach();
    const auto giveUp = std::chrono::steady_clock::now() + PATIENCE;
    while (watcher.CopyChangedClasses().size() < 10 && std::chrono::steady_clock::now() < giveUp)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::exit(watcher.CopyChangedClasses().size() >= 10 ? 0 : 3);
}

TEST(FileWatcherExit, TheProcessWatcherStopsBeforeWhatItUsesIsReleased)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const fs::path watched = fs::temp_directory_path() / ("file_watcher_exit-" + std::to_string(getpid()));
    for (int round = 0; round < 4; ++round)
    {
        EXPECT_EXIT(ExitWhileFilesChange(watched / std::to_string(round)), ::testing::ExitedWithCode(0), "");
    }
    fs::remove_all(watched);
}

} // namespace
