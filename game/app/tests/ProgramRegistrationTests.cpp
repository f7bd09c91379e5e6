/*
 * Checks which classes the factory's registry holds and how that decides whether a resource file
 * loads. The fixture resets the shared factory and points it at a temporary folder; tests write a
 * prefab or scene there, load it through the factory, then compare the printed text and the
 * objects found. The last test needs no factory and examines two behaviour classes directly,
 * through their reflection maps and a clone.
 */
#include "app/ProgramRegistrations.h"
#include "app/TestBehaviour.h"

#include "ai/T_Fighter.h"
#include "ai/T_FighterMissile.h"
#include "ai/T_Test.h"
#include "ai/T_WingDrone.h"
#include "runtime/Factory.h"
#include "runtime/GameObject.h"
#include "tests/FactoryReset.h"
#include "tests/OutputCapture.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace
{

// A fresh factory whose resource files live in a folder of the test's own.
class ProgramRegistrationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FactoryTestAccess::Reset();
        factory.RegisterCoreComponents();
        std::string pattern = (fs::temp_directory_path() / "program-registrations-XXXXXX").string();
        // mkdtemp fills in the six X's in place, so it needs the string's own buffer, and folder
        // is assigned only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        fs::create_directories(folder / "Prefabs");
        fs::create_directories(folder / "Scenes");
        factory.RedirectResourceFolder("Resources", folder.string());
    }

    void TearDown() override
    {
        FactoryTestAccess::Reset();
        // The factory outlives the test, so its redirection is replaced before the folder it named
        // is deleted.
        factory.RedirectResourceFolder("Resources", "");
        fs::remove_all(folder);
    }

    void Write(const std::string& relative, const std::string& text) const
    {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the factory reads it. The parent folder must already exist, because ofstream creates
        // none.
        std::ofstream(folder / relative, std::ios::binary) << text;
    }

    Interface::Factory& factory = *Interface::Factory::GetInstance();
    fs::path            folder;
};

const char* const cProgramTrees[] = { "T_Fighter", "T_FighterMissile", "T_WingDrone" };

// The behaviours library registered the trees before the program's
// registrars ran; running those again changes no prototype either.
TEST_F(ProgramRegistrationTest, TheProgramsTreeRegistrarsLeaveTheLibrarysPrototypes)
{
    const ClassDataMap& registry = Interface::FactoryInterface::GetClassDataMap();
    std::vector<Component*> before;
    for (const char* const name : cProgramTrees)
    {
        // Stops the test here, since at() on the next line would throw for a missing name.
        ASSERT_EQ(registry.count(name), 1u) << name;
        before.push_back(registry.at(name));
    }
    const std::size_t classCount = registry.size();
    RegisterProgramClasses();
    EXPECT_EQ(registry.size(), classCount);
    for (std::size_t i = 0; i < before.size(); ++i)
    {
        // Compares pointers, because an equal class count would not reveal a prototype replaced by
        // a new object under the same name.
        EXPECT_EQ(registry.at(cProgramTrees[i]), before[i]) << cProgramTrees[i];
    }
    EXPECT_NE(dynamic_cast<T_Fighter*>(registry.at("T_Fighter")), nullptr);
}

TEST_F(ProgramRegistrationTest, APrefabNamingATreeLoads)
{
    Write("Prefabs/Fighter.PREFAB", "Prefab:\nGameObject:\nstring gameObjName:Fighter\nstring prefabName:Fighter\n"
                                    "---\nTransform:\n---\nT_Fighter:\n");
    CoutCapture capture;
    factory.Init();
    EXPECT_EQ(capture.Text(), "");
    GameObject* const fighter = factory.InstantiatePrefab("Fighter");
    // Must be an ASSERT, as the next line dereferences the pointer.
    ASSERT_NE(fighter, nullptr);
    EXPECT_NE(fighter->GetComponent<T_Fighter>(), nullptr);
}

// The program's test behaviours have no registrar: a file that names one
// stops at that line.
TEST_F(ProgramRegistrationTest, TheTestBehavioursAreNotRegisteredAndAFileNamingOneFails)
{
    const ClassDataMap& registry = Interface::FactoryInterface::GetClassDataMap();
    EXPECT_EQ(registry.count("TestBehaviour"), 0u);
    EXPECT_EQ(registry.count("TestBehaviourContainerGO"), 0u);
    for (const char* const className : { "TestBehaviour", "TestBehaviourContainerGO" })
    {
        SCOPED_TRACE(className);
        Write("Scenes/Test.txt", std::string("Scene:\n==============================\nGameObject:\n"
                                             "string gameObjName:Ship\nint gameObjID:1\nstring prefabName:Ship\n"
                                             "string sceneID:Test|1\n---\n") +
                                     className + ":\nfloat hp:5\n");
        CoutCapture capture;
        EXPECT_FALSE(factory.LoadScene("Test"));
        EXPECT_EQ(capture.Text(), (folder / "Scenes" / "Test.txt").string() + ":9: unknown class \"" + className +
                                      "\"\n");
        // Ship is described before the line that fails, so finding nothing shows that a failed
        // load leaves no half-read object behind.
        EXPECT_EQ(factory.FindGameObject("Ship"), nullptr);
    }
}

// Complete components all the same: their words, and copies that reflect
// their own members.
TEST(TestBehaviours, ReflectTheirMembersAndCopiesReflectTheirOwn)
{
    TestBehaviourContainerGO source;
    source.hp = 7.0f;
    EXPECT_EQ(source.varMap.at("go").first, "vec|GameObject");
    EXPECT_EQ(source.varMap.at("vec").first, "vec|int");
    EXPECT_EQ(source.varMap.at("name").first, "string");
    std::unique_ptr<Component> copy(source.Clone());
    // Casting to a reference throws if Clone returned another type, so no null check is needed.
    TestBehaviourContainerGO& clone = dynamic_cast<TestBehaviourContainerGO&>(*copy);
    EXPECT_EQ(GetVariableValue<float>(clone.varMap, "hp"), 7.0f);
    clone.hp = 9.0f;
    // Both objects held 7 until now, so only this change tells the maps apart: a map still bound
    // to the source would read 7 here instead of 9.
    EXPECT_EQ(GetVariableValue<float>(clone.varMap, "hp"), 9.0f);
    EXPECT_EQ(source.hp, 7.0f);

    const TestBehaviour plain;
    EXPECT_EQ(plain.vec, (std::vector<int>{ 1, 2, 3 }));
    EXPECT_EQ(GetVariableValue<std::string>(plain.varMap, "name"), "Ship");
    EXPECT_EQ(plain.varMap.size(), 5u);
}

} // namespace
