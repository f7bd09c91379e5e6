/*
 * Exercises the process-wide map from type names to component prototypes, where
 * RegisterComponentType puts entries and Registered reads them back. One registration runs during
 * static initialisation and leaves its before and after pointers for a later test. The core
 * classes are examined in a process of their own, because entries made earlier in this one would
 * hide whether they were there at start-up. The reload tests first raise the recompiling flag and
 * fill the list of changed classes, since these two decide whether a registration keeps, replaces
 * or skips an entry.
 */
#include "runtime/tests/FactoryFixture.h"
#include "tests/PhysicsLists.h"

#include "factory/graphics/components/AnimationComponent.h"
#include "factory/graphics/components/ButtonComponent.h"
#include "factory/graphics/components/CameraComponent.h"
#include "factory/graphics/components/GraphicsComponent.h"
#include "factory/graphics/components/JointComponent.h"
#include "factory/graphics/components/LightComponent.h"
#include "factory/graphics/components/MaterialComponent.h"
#include "factory/graphics/components/MeshComponent.h"
#include "factory/graphics/components/ParticleEmitterComponent.h"
#include "factory/graphics/components/SpriteComponent.h"
#include "factory/graphics/components/TrailRenderer.h"
#include "factory/graphics/components/TweenComponent.h"
#include "physics/CapsuleCollider.h"
#include "physics/Collider.h"
#include "physics/PhysicsSystem.h"
#include "platform/AudioSource.h"
#include "reflection/ClassRegistry.h"
#include "runtime/ButtonBehaviour.h"
#include "runtime/tests/probe/FactoryProbe.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

// Registered classes live at global scope: their type names are their keys.

// Counts its constructions, so a registration that makes no prototype shows.
class RegistryCounted : public Component
{
public:
    // Constructors of the derived test classes run this one too, so a single counter sees every
    // prototype they make. The copy constructor that Clone uses is implicit and leaves the counter
    // alone.
    RegistryCounted() { ++made; }
    Component* GetClass() override { return new RegistryCounted(); }
    Component* Clone() override { return new RegistryCounted(*this); }
    void       AddToImGUIPlusPlus() override {}

    // Shared by the whole family of test classes and not reset between tests, so a test notes the
    // value first and looks at the difference.
    static int made;
};

int RegistryCounted::made = 0;

class RegistryReloaded : public RegistryCounted
{
public:
    Component* GetClass() override { return new RegistryReloaded(); }
};

// The reload test expects a null old prototype for this class, so nothing may register it before
// that test runs.
class RegistryNewInReload : public RegistryCounted
{
public:
    Component* GetClass() override { return new RegistryNewInReload(); }
};

// Must stay without an entry: a registration of this class outside a reload would give it one, and
// the test that expects null for it would fail.
class RegistryNeverListed : public RegistryCounted
{
public:
    Component* GetClass() override { return new RegistryNeverListed(); }
};

// Joins physics as soon as it exists, which a prototype must not do.
class RegistryEagerCollider : public Collider
{
public:
    RegistryEagerCollider() { AddToPhysics(); }
    Component* GetClass() override { return new RegistryEagerCollider(); }
};

namespace
{

// Looks the name up with find, so asking for an absent class adds nothing to the map. Null stands
// for a missing entry, and the pointer returned still belongs to the registry.
Component* Registered(const std::string& name)
{
    const ClassDataMap& registry = Interface::FactoryInterface::GetClassDataMap();
    const ClassDataMap::const_iterator found = registry.find(name);
    return found != registry.end() ? found->second : nullptr;
}

// This program registers the probe's class at its own start-up, after the
// probe library has: the name is taken by then.
struct TestSideRegistration
{
    Component* before = nullptr;
    Component* after = nullptr;
};

// The map is read on both sides of the registration. Equal pointers mean that the call left an
// existing entry alone; a null before would mean that this program came first.
TestSideRegistration RegisterFromTestProgram()
{
    TestSideRegistration seen;
    seen.before = Registered("ProbeWidget");
    RegisterComponentType<ProbeWidget>();
    seen.after = Registered("ProbeWidget");
    return seen;
}

// The initialiser runs before main and so before the first test, which makes this a start-up
// registration like those of the libraries.
const TestSideRegistration cTestSideRegistration = RegisterFromTestProgram();

// Pairs each name with a cast to the class it should stand for, so a prototype filed under the
// wrong name fails as well as a missing one. The test shows that these classes are present, not
// that there are no others.
TEST(EngineRegistrations, TheEngineRegistersItsFifteenStartUpClasses)
{
    struct Row
    {
        std::string                          name;
        // Gives false for null too, because a dynamic_cast of a null pointer is null.
        std::function<bool(Component*)>      isOfClass;
    };
    const std::vector<Row> rows = {
        { "AudioSource", [](Component* c) { return dynamic_cast<AudioSource*>(c) != nullptr; } },
        { "TrailRenderer", [](Component* c) { return dynamic_cast<TrailRenderer*>(c) != nullptr; } },
        { "JointComponent", [](Component* c) { return dynamic_cast<JointComponent*>(c) != nullptr; } },
        { "MeshComponent", [](Component* c) { return dynamic_cast<MeshComponent*>(c) != nullptr; } },
        { "GraphicsComponent", [](Component* c) { return dynamic_cast<GraphicsComponent*>(c) != nullptr; } },
        { "MaterialComponent", [](Component* c) { return dynamic_cast<MaterialComponent*>(c) != nullptr; } },
        { "LightComponent", [](Component* c) { return dynamic_cast<LightComponent*>(c) != nullptr; } },
        { "SpriteComponent", [](Component* c) { return dynamic_cast<SpriteComponent*>(c) != nullptr; } },
        { "CameraComponent", [](Component* c) { return dynamic_cast<CameraComponent*>(c) != nullptr; } },
        { "TweenComponent", [](Component* c) { return dynamic_cast<TweenComponent*>(c) != nullptr; } },
        { "AnimationComponent", [](Component* c) { return dynamic_cast<AnimationComponent*>(c) != nullptr; } },
        { "ParticleEmitterComponent",
          [](Component* c) { return dynamic_cast<ParticleEmitterComponent*>(c) != nullptr; } },
        { "CapsuleCollider", [](Component* c) { return dynamic_cast<CapsuleCollider*>(c) != nullptr; } },
        { "ButtonComponent", [](Component* c) { return dynamic_cast<ButtonComponent*>(c) != nullptr; } },
        { "ButtonBehaviour", [](Component* c) { return dynamic_cast<ButtonBehaviour*>(c) != nullptr; } },
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        Component* const prototype = Registered(row.name);
        // Stops the test here, as the checks below dereference the prototype.
        ASSERT_NE(prototype, nullptr);
        EXPECT_TRUE(row.isOfClass(prototype));
        // Prototypes carry the id 9999, while an object fresh from its constructor has -1, as the
        // instance below shows. The id therefore tells the two apart.
        EXPECT_EQ(prototype->componentID, 9999);
        EXPECT_EQ(prototype->owner, nullptr);
        EXPECT_EQ(prototype->className, "");
        EXPECT_FALSE(InPhysics(prototype));

        // New instances come from the prototype with the constructor's values.
        Component* const instance = prototype->GetClass();
        EXPECT_TRUE(row.isOfClass(instance));
        EXPECT_EQ(instance->componentID, -1);
        EXPECT_EQ(instance->className, "");
        // GetClass hands over a new object. It was never given to the factory, so the test has to
        // free it.
        delete instance;
    }
    // The engine's own bases never enter the registry.
    EXPECT_EQ(Registered("Collider"), nullptr);
    EXPECT_EQ(Registered("Monobehaviour"), nullptr);
}

// What is wrong with the core classes' registration, as seen from a fresh
// process; empty when nothing is.
std::string CoreRegistrationFailures()
{
    const std::vector<std::string> core = { "Transform", "Rigidbody", "SphereCollider",
                                            "BoxCollider", "MeshCollider", "TextComponent" };
    // Problems are gathered as text because this runs in the child of a death test, where failed
    // expectations would not reach the parent's report.
    std::string failures;
    // This pass has to come before the first RegisterCoreComponents; afterwards every name would
    // have an entry and the check would mean nothing.
    for (const std::string& name : core)
    {
        if (Registered(name) != nullptr)
        {
            failures += name + " registered at start-up; ";
        }
    }
    Interface::FactoryInterface* const factory = GetFactory();
    factory->RegisterCoreComponents();
    std::vector<Component*> first;
    for (const std::string& name : core)
    {
        Component* const prototype = Registered(name);
        // Stored even when null, so that first[i] keeps matching core[i] in the last loop.
        first.push_back(prototype);
        // The null test stands first and guards the two that read the prototype.
        if (prototype == nullptr || prototype->componentID != 9999 || InPhysics(prototype))
        {
            failures += name + " has no proper prototype; ";
        }
    }
    // A repeated call must keep the same objects, not equal ones, which is why the loop below
    // compares addresses.
    factory->RegisterCoreComponents();
    for (std::size_t i = 0; i < core.size(); ++i)
    {
        if (Registered(core[i]) != first[i])
        {
            failures += core[i] + " replaced by the second call; ";
        }
    }
    return failures;
}

// A fresh process: the core classes wait for the first RegisterCoreComponents.
TEST(EngineRegistrations, CoreClassesComeWithTheFirstCoreRegistrationOnly)
{
    // The threadsafe style starts the test program anew for the child and runs only this test
    // there. A plain fork would copy the current map, in which an earlier test may already have
    // registered the core classes.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const std::string failures = CoreRegistrationFailures();
            std::fputs(failures.c_str(), stderr);
            std::exit(failures.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(EngineRegistrations, TheLibraryLoadedFirstKeepsItsPrototype)
{
    // The probe library is loaded before this program and registered first.
    const ProbeRegistrations probe = ProbeStartUpRegistrations();
    // Without this check two missing prototypes would compare equal, and the expectations below
    // would pass with nothing registered.
    ASSERT_NE(probe.widget, nullptr);
    EXPECT_EQ(cTestSideRegistration.before, probe.widget);
    EXPECT_EQ(cTestSideRegistration.after, probe.widget);
    EXPECT_EQ(Registered("ProbeWidget"), probe.widget);

    // The engine is loaded before both: the probe's run of an engine class's
    // registrar found the engine's prototype and left it.
    ASSERT_NE(probe.meshBefore, nullptr);
    EXPECT_EQ(probe.meshAfter, probe.meshBefore);
    EXPECT_EQ(Registered("MeshComponent"), probe.meshBefore);
}

TEST_F(FactoryTest, OutsideAReloadTheFirstRegistrantWins)
{
    RegisterComponentType<RegistryCounted>();
    Component* const prototype = Registered("RegistryCounted");
    ASSERT_NE(prototype, nullptr);
    EXPECT_EQ(prototype->componentID, 9999);
    EXPECT_EQ(prototype->className, "");

    // A second registration makes no prototype at all.
    const int made = RegistryCounted::made;
    RegisterComponentType<RegistryCounted>();
    EXPECT_EQ(Registered("RegistryCounted"), prototype);
    // The pointer check alone would miss a prototype that was built and then thrown away; the
    // unchanged count rules that out.
    EXPECT_EQ(RegistryCounted::made, made);
}

TEST_F(FactoryTest, APrototypeTakesNoPartInPhysics)
{
    RegisterComponentType<RegistryEagerCollider>();
    Component* const prototype = Registered("RegistryEagerCollider");
    ASSERT_NE(prototype, nullptr);
    // The constructor adds the object to physics by itself, so this holds only if the registration
    // keeps it out or takes it out again.
    EXPECT_FALSE(InPhysics(prototype));
}

TEST_F(FactoryTest, AReloadLeavesClassesItDoesNotListAsTheyAre)
{
    RegisterComponentType<RegistryCounted>();
    Component* const kept = Registered("RegistryCounted");
    // Raised only after the first registration. With the flag already up, RegistryCounted would be
    // an unlisted class in a reload and would get no entry, just like RegistryNeverListed below.
    SetRecompiling(true);
    factory.GetChangedClasses() = { "SomethingElse" };

    RegisterComponentType<RegistryCounted>();
    RegisterComponentType<RegistryNeverListed>();
    EXPECT_EQ(Registered("RegistryCounted"), kept);
    // Not even registered when it has no entry yet.
    EXPECT_EQ(Registered("RegistryNeverListed"), nullptr);
    EXPECT_TRUE(factory.GetOldPrototypes().empty());
    EXPECT_EQ(factory.GetChangedClasses(), std::vector<std::string>{ "SomethingElse" });
}

TEST_F(FactoryTest, AReloadReplacesAListedClassOnceAndKeepsTheOldPrototype)
{
    RegisterComponentType<RegistryReloaded>();
    Component* const previous = Registered("RegistryReloaded");
    SetRecompiling(true);
    // The name stands twice on purpose, with another between, to show that one registration clears
    // both occurrences and leaves the rest.
    factory.GetChangedClasses() = { "RegistryReloaded", "Other", "RegistryReloaded" };

    const int madeBefore = RegistryCounted::made;
    // The first call swaps the prototype and takes the name off the list. The second then finds
    // the class unlisted and leaves the replacement, so made rises by 1 and not by 2.
    RegisterComponentType<RegistryReloaded>();
    RegisterComponentType<RegistryReloaded>();
    Component* const replacement = Registered("RegistryReloaded");
    EXPECT_EQ(RegistryCounted::made - madeBefore, 1);
    ASSERT_NE(replacement, previous);
    // A prototype made in a reload carries its class name, unlike one registered outside a reload,
    // whose className is empty.
    EXPECT_EQ(replacement->className, "RegistryReloaded");
    EXPECT_EQ(replacement->componentID, 9999);
    // Every occurrence of the name leaves the list with the first run.
    EXPECT_EQ(factory.GetChangedClasses(), std::vector<std::string>{ "Other" });
    ASSERT_EQ(factory.GetOldPrototypes().count("RegistryReloaded"), 1u);
    EXPECT_EQ(factory.GetOldPrototypes()["RegistryReloaded"], previous);

    // Deleting the old prototypes is the reload's work, after its swap.
    delete previous;
}

TEST_F(FactoryTest, AReloadRegistersAListedClassThatHadNoEntry)
{
    SetRecompiling(true);
    factory.GetChangedClasses() = { "RegistryNewInReload" };
    RegisterComponentType<RegistryNewInReload>();

    Component* const prototype = Registered("RegistryNewInReload");
    ASSERT_NE(prototype, nullptr);
    EXPECT_EQ(prototype->className, "RegistryNewInReload");
    // The count comes first because operator[] would add a missing key with a null value, and the
    // next line would then pass by itself. A null entry records that the class was new and had no
    // prototype to replace.
    ASSERT_EQ(factory.GetOldPrototypes().count("RegistryNewInReload"), 1u);
    EXPECT_EQ(factory.GetOldPrototypes()["RegistryNewInReload"], nullptr);
    EXPECT_TRUE(factory.GetChangedClasses().empty());
}

} // namespace
