/*
 * Checks the search for a named file or folder that begins in the folder of a program path and
 * climbs at most four parents. The answer is the full path of the nearest exact match, or the text
 * "NULL" if there is none. Most cases use made-up program paths below a temporary root, and the
 * last test starts from the program that is really running.
 */
#include "runtime/ResourceDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <climits>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{

class ResourceDirectoryTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The process id and the test name keep the folders of runs at the same time apart.
        root = fs::temp_directory_path() / ("orrelune_resources_" + std::to_string(getpid()) + "_"
                                            + testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run with the same process id may have left, since a stray
        // folder could be found by the search.
        fs::remove_all(root);
        fs::create_directories(root);
    }

    void TearDown() override
    {
        fs::remove_all(root);
    }

    // A program file at the given path below the root; returns its full path.
    std::string MakeProgram(const std::string& relative) const
    {
        const fs::path path = root / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "program";
        return path.string();
    }

    fs::path root;
};

struct SearchCase
{
    const char* label;
    const char* program;      // below the root
    const char* folder;       // made below the root; null for none
    const char* file;         // made below the root; null for none
    const char* name;
    const char* expected;     // below the root, or "NULL"
};

TEST_F(ResourceDirectoryTest, SearchesTheProgramFolderAndFourParents)
{
    // The limit counts from the program's own folder: for a/b/c/d/bin/prog the search begins in
    // bin and goes up through d, c and b to a, the fourth parent. With one more level above, as in
    // x/a/b/c/d/bin/prog, x is out of reach.
    const std::vector<SearchCase> cases =
    {
        { "beside the program",       "g/bin/prog",         "g/bin/Resources",  nullptr,         "Resources", "g/bin/Resources" },
        { "one folder up",            "g/bin/prog",         "g/Resources",      nullptr,         "Resources", "g/Resources" },
        { "four folders up",          "a/b/c/d/bin/prog",   "a/Resources",      nullptr,         "Resources", "a/Resources" },
        { "five folders up",          "x/a/b/c/d/bin/prog", "x/Resources",      nullptr,         "Resources", "NULL" },
        { "a file of the name",       "g/bin/prog",         nullptr,            "g/bin/Sandtable", "Sandtable", "g/bin/Sandtable" },
        { "case matters",             "g/bin/prog",         "g/resources",      nullptr,         "Resources", "NULL" },
        { "the nearest wins",         "g/bin/prog",         "g/bin/Resources",  "g/Resources",   "Resources", "g/bin/Resources" },
        { "no part of a name",        "g/bin/prog",         "g/Resources2",     nullptr,         "Resources", "NULL" },
    };
    for (const SearchCase& test : cases)
    {
        SCOPED_TRACE(test.label);
        // The cases share one root, so each has to start empty, or a folder of an earlier case
        // would be found.
        fs::remove_all(root);
        fs::create_directories(root);
        const std::string program = MakeProgram(test.program);
        if (test.folder != nullptr)
        {
            fs::create_directories(root / test.folder);
        }
        if (test.file != nullptr)
        {
            fs::create_directories((root / test.file).parent_path());
            std::ofstream(root / test.file) << "x";
        }
        const std::string expected = std::string(test.expected) == "NULL" ? "NULL" : (root / test.expected).string();
        EXPECT_EQ(FindResourceDirectory(program, test.name), expected);
    }
}

TEST_F(ResourceDirectoryTest, JoinsWithSlashEvenAfterBackslashes)
{
    fs::create_directories(root / "g" / "Resources");
    // The last separator is a backslash, so the program's folder must come out as g for the search
    // to find g/Resources.
    const std::string program = root.string() + "/g\\prog";
    EXPECT_EQ(FindResourceDirectory(program, "Resources"), root.string() + "/g/Resources");
}

TEST(ResourceDirectory, StartsBesideTheRunningProgram)
{
    char buffer[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer));
    // readlink returns a length and adds no terminating zero, so the string below is built from
    // exactly that many bytes.
    ASSERT_GT(length, 0);
    const fs::path program(std::string(buffer, static_cast<size_t>(length)));

    // A plain file counts as a match, so asking for the program's own file name must give back its
    // full path.
    EXPECT_EQ(GetResourceDirectory(program.filename().string()), program.string());
    EXPECT_EQ(GetResourceDirectory("no such entry, anywhere near"), "NULL");
}

}
