#include "runtime/tests/FactoryFixture.h"

#include "factory/graphics/components/MaterialComponent.h"
#include "physics/Collider.h"
#include "physics/PhysicsSystem.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

// The clean-up program is started from the working folder's parent, and the
// engine does not wait for it.
TEST(FactoryTeardown, StartsTheCleanUpProgramOnce)
{
    namespace fs = std::filesystem;
    // Beside the test, not keyed by process: the death-test child runs this
    // body again and must build the same folder.
    const fs::path root = fs::absolute("teardown-cleanup");
    fs::remove_all(root);
    fs::create_directories(root / "work");
    {
        std::ofstream script(root / "Sweepling");
        script << "#!/bin/sh\necho started >> ../cleanup-ran\n";
    }
    fs::permissions(root / "Sweepling", fs::perms::owner_all);

    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            if (chdir((root / "work").c_str()) != 0)
            {
                std::exit(2);
            }
            GetFactory();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");

    const fs::path ran = root / "cleanup-ran";
    for (int tries = 0; tries < 3000 && !fs::exists(ran); ++tries)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(fs::exists(ran));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::ifstream lines(ran);
    std::string line;
    int starts = 0;
    while (std::getline(lines, line))
    {
        ++starts;
    }
    EXPECT_EQ(starts, 1);
    fs::remove_all(root);
}

} // namespace
