#include "runtime/tests/FactoryFixture.h"

#include "factory/graphics/components/MaterialComponent.h"
#include "physics/Collider.h"
#include "physics/PhysicsSystem.h"
#include "platform/Process.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace
{

// Says, as it goes, how many colliders physics still lists: its own entry is
// still there while this destructor runs, and gone once the base one has.
class TeardownProbe : public Collider
{
public:
    TeardownProbe() = default;
    explicit TeardownProbe(const char* probeLabel) : label(probeLabel) {}
    ~TeardownProbe() override
    {
        const PhysicsSystem& physics = PhysicsSystem::GetInstance();
        std::fprintf(stderr, "%s deleted, %zu listed\n", label,
                     physics.colliderList.size() + physics.playerOnlyList.size());
    }

    Component* GetClass() override { return new TeardownProbe(); }
    Component* Clone() override { return new TeardownProbe(*this); }

    const char* label = "made";
};

class MaterialProbe : public MaterialComponent
{
public:
    ~MaterialProbe() override { std::fprintf(stderr, "material deleted\n"); }
};

GameObject* FileLive(Interface::Factory& factory, const char* name, int id)
{
    GameObject* const object = new GameObject();
    object->name = name;
    object->prefabName = name;
    object->id = id;
    factory.GetGameObjectMap()[name][id] = object;
    return object;
}

TeardownProbe* FileComponent(ComponentMap& store, GameObject* owner, const char* label, int id)
{
    TeardownProbe* const component = new TeardownProbe(label);
    component->owner = owner;
    component->componentID = id;
    store["TeardownProbe"][id] = component;
    owner->components["TeardownProbe"] = id;
    return component;
}

// The process ends with every store filled and the watcher running: the
// teardown must delete everything in order while physics, the registry and
// the watcher still exist. The sanitizer build turns any use after their
// release, and any object left behind, into a failed exit.
TEST(FactoryTeardown, AProcessWithFilledStoresExitsCleanly)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Interface::Factory& factory = *Interface::Factory::GetInstance();
            GameObject* const ship = FileLive(factory, "Ship", 1);
            GameObject* const wing = FileLive(factory, "Wing", 2);
            ship->childrenID = { 2 };
            factory.ReassignDeletedPtrs();

            FileComponent(factory.GetComponentMap(), ship, "live ship", 1)->AddToPhysics();
            TeardownProbe* const onlyPlayer = FileComponent(factory.GetComponentMap(), wing, "live wing", 2);
            onlyPlayer->OnlyPlayer = true;
            onlyPlayer->AddToPhysics();

            GameObject* const templateObject = new GameObject();
            factory.GetPrefabMap()["Ship"] = templateObject;
            FileComponent(factory.GetPrefabComponentMap(), templateObject, "prefab", 3);
            Interface::Factory::GetClassDataMap()["TeardownProbe"] = new TeardownProbe("registered");
            factory.GetOldPrototypes()["TeardownProbe"] = new TeardownProbe("replaced");
            factory.GetMaterialMap()["Hull"] = new MaterialProbe();

            factory.Init();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0),
        "live ship deleted, 2 listed\n"
        "live wing deleted, 1 listed\n"
        ".*prefab deleted, 0 listed\n"
        "material deleted\n"
        ".*registered deleted, 0 listed\n"
        ".*replaced deleted, 0 listed\n");
}

// A run tree of the test's own with the probe program in bin/: the
// clean-up program and the build-tool locator beside bin/ are the ones
// started, once, never those planted beside the working folder; the watched
// source folder and the rebuild's output are beside bin/ too.
TEST(RunTree, TheCleanUpProgramTheLocatorAndTheRebuildFoldersAreTakenFromBesideTheProgram)
{
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("run_tree-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "bin");
    fs::create_directories(root / "work" / "inner");
    fs::create_directories(root / "work" / "Playbook" / "x64" / "Release");
    fs::copy_file(RUN_TREE_PROBE, root / "bin" / "run_tree_probe");
    const auto script = [](const fs::path& path, const std::string& body)
    {
        std::ofstream(path) << "#!/bin/sh\n" << body;
        fs::permissions(path, fs::perms::owner_all);
    };
    const std::string ran = (root / "ran").string();
    script(root / "Sweepling", "echo beside >> '" + ran + "'\n");
    script(root / "findms.bat", "printf '\"%s\"\\n' /beside/cmake > \"$1\"\n");
    script(root / "work" / "Sweepling", "echo planted >> '" + ran + "'\n");
    script(root / "work" / "findms.bat", "printf '\"%s\"\\n' /planted/cmake > \"$1\"\n");
    std::ofstream(root / "work" / "MSBuildPath.txt") << "\"/planted/cmake\"\n";

    const fs::path previous = fs::current_path();
    fs::current_path(root / "work" / "inner");
    int exitCode = -1;
    const bool started = platform::StartProcess((root / "bin" / "run_tree_probe").string(),
                                                { (root / "found").string() }, true, &exitCode);
    fs::current_path(previous);
    ASSERT_TRUE(started);
    EXPECT_EQ(exitCode, 0);

    std::ifstream found(root / "found");
    std::string tool;
    std::getline(found, tool);
    EXPECT_EQ(tool, "/beside/cmake");
    std::string watched;
    std::string built;
    std::getline(found, watched);
    std::getline(found, built);
    EXPECT_EQ(fs::path(watched).lexically_normal(), root / "Playbook");
    EXPECT_EQ(fs::path(built).lexically_normal(), root / "Playbook" / "x64" / "Release" / "Playbook.so");
    // The clean-up program is not waited for.
    for (int tries = 0; tries < 3000 && !fs::exists(ran); ++tries)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::ifstream lines(ran);
    std::ostringstream text;
    text << lines.rdbuf();
    EXPECT_EQ(text.str(), "beside\n");
    fs::remove_all(root);
}

} // namespace
