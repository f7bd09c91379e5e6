#include "runtime/tests/FactoryFixture.h"

#include "platform/SharedLibrary.h"
#include "runtime/FactoryReload.h"
#include "runtime/FileWatcher.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// How long a test waits for the watcher before it gives up on a hung one.
const std::chrono::seconds PATIENCE(20);

// Standard output of the process and of the builds it starts, kept out of the
// test log.
class StdoutCapture
{
public:
    StdoutCapture() { ::testing::internal::CaptureStdout(); }
    ~StdoutCapture() { Text(); }

    std::string Text()
    {
        if (!taken)
        {
            text = ::testing::internal::GetCapturedStdout();
            taken = true;
        }
        return text;
    }

private:
    std::string text;
    bool        taken = false;
};

// A behaviours library of two classes, built against the engine under test.
const char* const PROJECT_TEXT = R"(cmake_minimum_required(VERSION 3.25)
project(ReloadTestLibrary LANGUAGES CXX)
set(CMAKE_CXX_STANDARD 20)
string(REPLACE "|" ";" bedrock_includes "${TEST_INCLUDES}")
add_library(Playbook SHARED Alpha.cpp Beta.cpp)
target_include_directories(Playbook PRIVATE ${bedrock_includes})
target_link_libraries(Playbook PRIVATE ${TEST_BEDROCK})
target_link_options(Playbook PRIVATE -Wl,-Bsymbolic)
set_target_properties(Playbook PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${ORRELUNE_PLAYBOOK_OUTPUT_DIR})
)";

std::string ClassHeader(const std::string& className, const std::string& members)
{
    return "#pragma once\n\n#include \"runtime/Monobehaviour.h\"\n\nclass " + className
         + " : public Monobehaviour\n{\npublic:\n    " + className
         + "();\n    Component* GetClass() override;\n    Component* Clone() override;\n"
           "    void PrintVariable(std::ostream& out) override;\n\n"
         + members + "};\n";
}

// PrintVariable says which build of the class runs.
std::string ClassSource(const std::string& className, const std::vector<std::string>& variables,
                        const std::string& build, const std::string& extra = "")
{
    std::string text = "#include \"" + className + ".h\"\n\n#include \"reflection/ClassRegistry.h\"\n\n#include <ostream>\n\n"
                     + className + "::" + className + "()\n{\n";
    for (const std::string& variable : variables)
    {
        text += "    AddVariable(\"" + variable + "\", &" + variable + ");\n";
    }
    text += "}\n\nComponent* " + className + "::GetClass()\n{\n    return new " + className + "();\n}\n\n"
          + "Component* " + className + "::Clone()\n{\n    return new " + className + "(*this);\n}\n\n"
          + "void " + className + "::PrintVariable(std::ostream& out)\n{\n    out << \"" + className + " " + build
          + "\";\n}\n\nnamespace\n{\nconst bool registered = (RegisterComponentType<" + className
          + ">(), true);\n}\n" + extra;
    return text;
}

std::string Printed(Component* component)
{
    std::ostringstream out;
    component->PrintVariable(out);
    return out.str();
}

template<typename T>
T Value(Component* component, const std::string& name)
{
    return GetVariableValue<T>(component->varMap, name);
}

// Whether the component runs that library's code: its virtual table is there.
bool FromLibrary(const Component* component, platform::LibraryHandle library)
{
    return component != nullptr
        && platform::AddressInLibrary(*reinterpret_cast<const void* const*>(component), library);
}

// A run tree of the test's own: the working folder Sandtable, the locator
// beside it, the library's project in ../Playbook and its build tree in
// ../Playbook-build.
class HotReloadTest : public FactoryTest
{
protected:
    void SetUp() override
    {
        FactoryTest::SetUp();
        const ::testing::TestInfo* const test = ::testing::UnitTest::GetInstance()->current_test_info();
        root = fs::temp_directory_path() / ("hot_reload_tests-" + std::to_string(getpid()) + "-" + test->name());
        fs::remove_all(root);
        fs::create_directories(root / "Sandtable");
        fs::create_directories(root / "Playbook");
        fs::create_symlink(RELOAD_TEST_LOCATOR, root / "findms.bat");
        previousFolder = fs::current_path();
        fs::current_path(root / "Sandtable");

        savedRebuild = GetLibraryRebuild();
        LibraryRebuild& rebuild = GetLibraryRebuild();
        // The locator, its file and the output folder are found beside the
        // program, which is not in this tree: name them here.
        rebuild.locator = (root / "findms.bat").string();
        rebuild.toolPathFile = (root / "MSBuildPath.txt").string();
        rebuild.outputFolder = (root / "Playbook" / "x64" / "Release").string();
        rebuild.sourceFolder = "../Playbook";
        rebuild.buildFolder = "../Playbook-build";
        rebuild.configureArguments = { "-G", RELOAD_TEST_GENERATOR, "-DCMAKE_BUILD_TYPE=Release",
                                       "-DCMAKE_CXX_COMPILER=" RELOAD_TEST_COMPILER,
                                       "-DTEST_BEDROCK=" RELOAD_TEST_BEDROCK,
                                       "-DTEST_INCLUDES=" RELOAD_TEST_INCLUDES };
        // Messages go to standard error, never to a box that waits for a click.
        const char* const ci = std::getenv("CI");
        previousCI = ci != nullptr ? ci : "";
        hadCI = ci != nullptr;
        setenv("CI", "1", 1);
        ASSERT_TRUE(LoadedLibraries().empty());
        BuildCount() = 0;
    }

    void TearDown() override
    {
        // Everything made from the libraries goes before they are unloaded.
        FactoryTest::TearDown();
        ClassDataMap& registry = Interface::FactoryInterface::GetClassDataMap();
        for (const char* const className : { "Alpha", "Beta" })
        {
            const ClassDataMap::iterator entry = registry.find(className);
            if (entry != registry.end())
            {
                delete entry->second;
                registry.erase(entry);
            }
        }
        {
            StdoutCapture quiet;
            UnloadLibraryCopies();
        }
        LoadedLibraries().clear();
        platform::UnloadSharedLibrary(linked);
        BuildCount() = 0;
        GetLibraryRebuild() = savedRebuild;
        if (hadCI)
        {
            setenv("CI", previousCI.c_str(), 1);
        }
        else
        {
            unsetenv("CI");
        }
        fs::current_path(previousFolder);
        fs::remove_all(root);
    }

    void Write(const std::string& relative, const std::string& text)
    {
        const fs::path path = root / "Playbook" / relative;
        fs::create_directories(path.parent_path());
        std::ofstream file(path);
        file << text;
    }

    // Beta's defaults and variables change between builds; Alpha's never do.
    void WriteProject()
    {
        Write("CMakeLists.txt", PROJECT_TEXT);
        Write("Alpha.h", ClassHeader("Alpha", "    int power = 3;\n"));
        Write("Alpha.cpp", ClassSource("Alpha", { "power" }, "1"));
        Write("Beta.h", ClassHeader("Beta", "    int speed = 5;\n    int armour = 1;\n    int range = 4;\n"
                                            "    int fuel = 10;\n"));
        Write("Beta.cpp", ClassSource("Beta", { "speed", "armour", "range", "fuel" }, "1"));
    }

    // Builds the first version and loads it under a name of its own, as the
    // program loads the library it was linked with: its registrars install
    // the first prototypes.
    void LoadFirstBuild()
    {
        WriteProject();
        {
            StdoutCapture quiet;
            ASSERT_TRUE(StartAProcess(GetMSBuildPath().c_str()));
        }
        const std::string path = GetLibraryRebuild().outputFolder + "/Linked.so";
        fs::rename(BuiltLibraryPath(), path);
        linked = platform::LoadSharedLibrary(path);
        ASSERT_NE(linked, nullptr);
    }

    Component* Prototype(const std::string& className)
    {
        const ClassDataMap& registry = Interface::FactoryInterface::GetClassDataMap();
        const ClassDataMap::const_iterator entry = registry.find(className);
        return entry != registry.end() ? entry->second : nullptr;
    }

    Component* Live(const std::string& className, int id)
    {
        return factory.GetComponentMap()[className][id];
    }

    fs::path                root;
    fs::path                previousFolder;
    LibraryRebuild          savedRebuild;
    std::string             previousCI;
    bool                    hadCI = false;
    platform::LibraryHandle linked = nullptr;
};

// The watcher's list for the rebuild, as the rebuild takes it.
bool WaitForListed(FileWatcher& watcher, const std::string& className)
{
    const auto giveUp = std::chrono::steady_clock::now() + PATIENCE;
    while (std::chrono::steady_clock::now() < giveUp)
    {
        const std::vector<std::string> listed = watcher.CopyChangedClasses();
        if (std::find(listed.begin(), listed.end(), className) != listed.end())
        {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

TEST_F(HotReloadTest, AChangedClassIsRebuiltAndItsLiveInstancesTakeTheNewCode)
{
    FileWatcher& watcher = FileWatcher::GetInstance();
    if (watcher.thread.joinable())
    {
        GTEST_SKIP() << "the process's folder watcher was started elsewhere and cannot be restarted";
    }
    ASSERT_NO_FATAL_FAILURE(LoadFirstBuild());
    Component* const alphaPrototype = Prototype("Alpha");
    Component* const firstBetaPrototype = Prototype("Beta");
    ASSERT_NE(alphaPrototype, nullptr);
    ASSERT_NE(firstBetaPrototype, nullptr);
    EXPECT_TRUE(FromLibrary(firstBetaPrototype, linked));

    GameObject* const ship = AddLive("Ship", 1);
    Component* const alpha = factory.AddComponent(ship, "Alpha", false);
    Component* const oldBeta = factory.AddComponent(ship, "Beta", false);
    ASSERT_NE(alpha, nullptr);
    ASSERT_NE(oldBeta, nullptr);
    const int betaID = oldBeta->componentID;
    *AnyCastOrNew<int>(&oldBeta->varMap["speed"].second) = 9;
    *AnyCastOrNew<int>(&oldBeta->varMap["range"].second) = 8;
    *AnyCastOrNew<int>(&oldBeta->varMap["fuel"].second) = 12;
    factory.AddToLateStartList(oldBeta);

    // The watcher lists what changes from now on.
    // The thread may read it until it has started watching.
    static std::string watched;
    watched = (root / "Playbook").string();
    watcher.thread = std::thread(&FileWatcher::Watch, &watcher, watched.c_str());
    const auto giveUp = std::chrono::steady_clock::now() + PATIENCE;
    bool ready = false;
    while (!ready && std::chrono::steady_clock::now() < giveUp)
    {
        Write("Ready.h", "class Ready : public Monobehaviour\n");
        ready = !watcher.CopyChangedClasses().empty();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(ready);
    watcher.ClearChangedClasses();

    // New defaults for armour and range, range now a float, fuel gone, a new
    // variable.
    Write("Beta.h", ClassHeader("Beta", "    int speed = 5;\n    int armour = 7;\n    float range = 4.5f;\n"
                                        "    int cargo = 2;\n"));
    Write("Beta.cpp", ClassSource("Beta", { "speed", "armour", "range", "cargo" }, "2"));
    ASSERT_TRUE(WaitForListed(watcher, "Beta"));

    {
        StdoutCapture quiet;
        EXPECT_TRUE(factory.RecompileScripts(false));
    }
    ASSERT_EQ(LoadedLibraries().size(), 1u);
    const platform::LibraryHandle copy0 = LoadedLibraries()[0].handle;
    EXPECT_EQ(LoadedLibraries()[0].number, 0);
    ASSERT_NE(copy0, nullptr);
    EXPECT_TRUE(fs::exists("../Playbook/x64/Release/Playbook_0.so"));
    EXPECT_FALSE(fs::exists("../Playbook/x64/Release/Playbook.so"));
    EXPECT_FALSE(factory.IsRecompiling());
    EXPECT_TRUE(factory.GetChangedClasses().empty());
    EXPECT_TRUE(factory.GetOldPrototypes().empty());
    EXPECT_TRUE(watcher.CopyChangedClasses().empty());

    // Only Beta's prototype is new, and it is copy 0's.
    EXPECT_EQ(Prototype("Alpha"), alphaPrototype);
    Component* const secondBetaPrototype = Prototype("Beta");
    ASSERT_NE(secondBetaPrototype, firstBetaPrototype);
    EXPECT_TRUE(FromLibrary(secondBetaPrototype, copy0));

    EXPECT_EQ(Live("Alpha", alpha->componentID), alpha);
    Component* const newBeta = Live("Beta", betaID);
    ASSERT_NE(newBeta, oldBeta);
    EXPECT_TRUE(FromLibrary(newBeta, copy0));
    EXPECT_EQ(Printed(newBeta), "Beta 2");
    EXPECT_EQ(newBeta->owner, ship);
    EXPECT_EQ(newBeta->componentID, betaID);
    EXPECT_EQ(newBeta->className, "Beta");
    EXPECT_FALSE(dynamic_cast<Monobehaviour*>(newBeta)->started);
    // Changed from the old default: kept. Left at it, or of another type now:
    // the new default.
    EXPECT_EQ(Value<int>(newBeta, "speed"), 9);
    EXPECT_EQ(Value<int>(newBeta, "armour"), 7);
    EXPECT_EQ(Value<float>(newBeta, "range"), 4.5f);
    EXPECT_EQ(Value<int>(newBeta, "cargo"), 2);
    EXPECT_EQ(newBeta->varMap.count("fuel"), 0u);
    EXPECT_EQ(factory.GetLateStartList(), std::vector<Component*>{ newBeta });
    EXPECT_EQ(Printed(alpha), "Alpha 1");

    // A build that fails keeps the running code and the list; a library left
    // from before is never loaded as the new copy.
    fs::copy_file("../Playbook/x64/Release/Playbook_0.so", "../Playbook/x64/Release/Playbook.so");
    Write("Beta.cpp", ClassSource("Beta", { "speed", "armour", "range", "cargo" }, "3", "this is not C++\n"));
    ASSERT_TRUE(WaitForListed(watcher, "Beta"));
    std::string errors;
    {
        StdoutCapture quiet;
        ::testing::internal::CaptureStderr();
        EXPECT_TRUE(factory.RecompileScripts(false));
        errors = ::testing::internal::GetCapturedStderr();
    }
    EXPECT_NE(errors.find("Compile Error."), std::string::npos) << errors;
    EXPECT_EQ(LoadedLibraries().size(), 1u);
    EXPECT_FALSE(fs::exists("../Playbook/x64/Release/Playbook_1.so"));
    EXPECT_FALSE(fs::exists("../Playbook/x64/Release/Playbook.so"));
    EXPECT_EQ(Prototype("Beta"), secondBetaPrototype);
    EXPECT_EQ(Live("Beta", betaID), newBeta);
    EXPECT_EQ(Printed(newBeta), "Beta 2");
    const std::vector<std::string> kept = watcher.CopyChangedClasses();
    EXPECT_NE(std::find(kept.begin(), kept.end(), "Beta"), kept.end());
    EXPECT_FALSE(factory.IsRecompiling());
    EXPECT_TRUE(factory.GetChangedClasses().empty());

    // Mended, it is rebuilt from the kept list as the next number.
    Write("Beta.cpp", ClassSource("Beta", { "speed", "armour", "range", "cargo" }, "3"));
    {
        StdoutCapture quiet;
        EXPECT_TRUE(factory.RecompileScripts(false));
    }
    ASSERT_EQ(LoadedLibraries().size(), 2u);
    EXPECT_EQ(LoadedLibraries()[1].number, 2);
    const platform::LibraryHandle copy2 = LoadedLibraries()[1].handle;
    Component* const thirdBeta = Live("Beta", betaID);
    EXPECT_EQ(Printed(thirdBeta), "Beta 3");
    EXPECT_TRUE(FromLibrary(thirdBeta, copy2));
    EXPECT_EQ(Value<int>(thirdBeta, "speed"), 9);

    // Copies go by their own numbers, and only once nothing runs their code:
    // nothing comes from copy 0 any more, Beta's prototype and instance come
    // from copy 2.
    std::string printed;
    {
        StdoutCapture captured;
        UnloadLibraryCopies();
        printed = captured.Text();
    }
    EXPECT_EQ(printed, "File successfully deleted dll file\n");
    ASSERT_EQ(LoadedLibraries().size(), 1u);
    EXPECT_EQ(LoadedLibraries()[0].number, 2);
    EXPECT_FALSE(fs::exists("../Playbook/x64/Release/Playbook_0.so"));
    EXPECT_TRUE(fs::exists("../Playbook/x64/Release/Playbook_2.so"));
    EXPECT_EQ(Printed(thirdBeta), "Beta 3");
}

// More than 50 copies: the next rebuild replaces every class and unloads the
// older copies by their own numbers, except one that a stored instance still
// runs. Asked for as "Compile All Scripts", it unloads nothing.
TEST_F(HotReloadTest, PastFiftyCopiesARebuildReplacesEverythingAndUnloadsWhatIsUnused)
{
    WriteProject();
    {
        StdoutCapture quiet;
        ASSERT_TRUE(StartAProcess(GetMSBuildPath().c_str()));
    }
    // Numbered with a gap, as failed builds leave them.
    std::vector<int> numbers = { 0 };
    for (int number = 2; number <= 51; ++number)
    {
        numbers.push_back(number);
    }
    for (const int number : numbers)
    {
        fs::copy_file(BuiltLibraryPath(), LibraryCopyPath(number));
        const platform::LibraryHandle copy = platform::LoadSharedLibrary(LibraryCopyPath(number));
        ASSERT_NE(copy, nullptr);
        LoadedLibraries().push_back({ copy, number });
    }
    BuildCount() = 52;
    const platform::LibraryHandle copy0 = LoadedLibraries()[0].handle;
    Component* const oldAlphaPrototype = Prototype("Alpha");
    ASSERT_NE(oldAlphaPrototype, nullptr);
    ASSERT_TRUE(FromLibrary(oldAlphaPrototype, copy0));
    // A prefab's instance made from copy 0.
    Component* const prefabBeta = Prototype("Beta")->GetClass();
    factory.GetPrefabComponentMap()["Beta"][40] = prefabBeta;

    std::string errors;
    {
        StdoutCapture quiet;
        ::testing::internal::CaptureStderr();
        EXPECT_TRUE(factory.RecompileScripts(false));
        errors = ::testing::internal::GetCapturedStderr();
    }
    EXPECT_EQ(errors.find("Error deleting dll file"), std::string::npos) << errors;
    ASSERT_EQ(LoadedLibraries().size(), 2u);
    EXPECT_EQ(LoadedLibraries()[0].number, 0);
    EXPECT_EQ(LoadedLibraries()[1].number, 52);
    const platform::LibraryHandle copy52 = LoadedLibraries()[1].handle;
    EXPECT_TRUE(FromLibrary(Prototype("Alpha"), copy52));
    EXPECT_TRUE(FromLibrary(Prototype("Beta"), copy52));
    EXPECT_TRUE(fs::exists(LibraryCopyPath(0)));
    EXPECT_TRUE(fs::exists(LibraryCopyPath(52)));
    for (int number = 1; number <= 51; ++number)
    {
        EXPECT_FALSE(fs::exists(LibraryCopyPath(number))) << number;
    }
    EXPECT_EQ(Printed(prefabBeta), "Beta 1");

    {
        StdoutCapture quiet;
        EXPECT_TRUE(factory.RecompileScripts(true));
    }
    ASSERT_EQ(LoadedLibraries().size(), 3u);
    EXPECT_EQ(LoadedLibraries()[2].number, 53);
    EXPECT_TRUE(FromLibrary(Prototype("Beta"), LoadedLibraries()[2].handle));
    EXPECT_TRUE(fs::exists(LibraryCopyPath(0)));
    EXPECT_TRUE(fs::exists(LibraryCopyPath(52)));
}

struct FailedBuildCase
{
    const char* name;
    // The build tool the locator names, or none.
    const char* tool;
    bool        showsError;
};

// Nothing is loaded, and a library from an earlier build is removed rather
// than taken for the new one.
TEST_F(HotReloadTest, AFailedBuildLoadsNothing)
{
    const std::vector<FailedBuildCase> cases = {
        { "exit code above 1", "#!/bin/sh\nexit 2\n", true },
        { "exit code 1", "#!/bin/sh\nexit 1\n", true },
        { "no library made", "#!/bin/sh\nexit 0\n", true },
        { "no build tool", nullptr, false },
    };
    GetLibraryRebuild().locator = (root / "locator.sh").string();
    for (const FailedBuildCase& test : cases)
    {
        const fs::path tool = root / "tool.sh";
        {
            std::ofstream locator(root / "locator.sh");
            if (test.tool != nullptr)
            {
                locator << "#!/bin/sh\nprintf '\"%s\"\\n' '" << tool.string() << "' > \"$1\"\n";
            }
            else
            {
                locator << "#!/bin/sh\nrm -f \"$1\"\nexit 1\n";
            }
            std::ofstream script(tool);
            script << (test.tool != nullptr ? test.tool : "");
        }
        fs::permissions(root / "locator.sh", fs::perms::owner_all);
        fs::permissions(tool, fs::perms::owner_all);
        fs::create_directories(GetLibraryRebuild().outputFolder);
        std::ofstream(BuiltLibraryPath()) << "left from an earlier build";

        platform::LibraryHandle module = &root;
        std::string errors;
        {
            StdoutCapture quiet;
            ::testing::internal::CaptureStderr();
            EXPECT_TRUE(Recompile(module, 4)) << test.name;
            errors = ::testing::internal::GetCapturedStderr();
        }
        EXPECT_EQ(module, nullptr) << test.name;
        EXPECT_FALSE(fs::exists(BuiltLibraryPath())) << test.name;
        EXPECT_FALSE(fs::exists(LibraryCopyPath(4))) << test.name;
        EXPECT_EQ(errors.find("Compile Error.") != std::string::npos, test.showsError) << test.name << ": " << errors;
    }
}

struct ToolPathCase
{
    const char* line;
    int         exitCode;
    const char* expected;
};

TEST_F(HotReloadTest, TheToolPathIsReadBetweenTheQuotesOfTheFirstLine)
{
    const std::vector<ToolPathCase> cases = {
        { "\"/usr/bin/cmake\"", 0, "/usr/bin/cmake" },
        { "\"/opt/build tools/cmake\" after the quote", 0, "/opt/build tools/cmake" },
        { "found: \"/opt/build tools/cmake\"", 0, "/opt/build tools/cmake" },
        { "  \"/usr/bin/cmake\" \t", 0, "/usr/bin/cmake" },
        { "/usr/bin/cmake", 0, "/usr/bin/cmake" },
        { "\"/usr/bin/cmake\"", 1, "NO MSBUILD" },
        { nullptr, 0, "NO MSBUILD" },
    };
    GetLibraryRebuild().locator = (root / "locator.sh").string();
    for (const ToolPathCase& test : cases)
    {
        fs::remove(root / "MSBuildPath.txt");
        {
            std::ofstream locator(root / "locator.sh");
            locator << "#!/bin/sh\n";
            if (test.line != nullptr)
            {
                locator << "cat > \"$1\" <<'END'\n" << test.line << "\nsecond line\nEND\n";
            }
            locator << "exit " << test.exitCode << "\n";
        }
        fs::permissions(root / "locator.sh", fs::perms::owner_all);
        EXPECT_EQ(GetMSBuildPath(), test.expected) << (test.line != nullptr ? test.line : "no file");
    }
}

// The locator of the run tree names a build tool that is there.
TEST_F(HotReloadTest, TheLocatorWritesTheQuotedPathOfTheBuildTool)
{
    fs::remove(root / "MSBuildPath.txt");
    const std::string tool = GetMSBuildPath();
    ASSERT_NE(tool, "NO MSBUILD");
    EXPECT_EQ(access(tool.c_str(), X_OK), 0) << tool;
    std::ifstream written(root / "MSBuildPath.txt");
    std::string line;
    std::getline(written, line);
    EXPECT_EQ(line, "\"" + tool + "\"");
}

} // namespace
