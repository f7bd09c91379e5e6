/*
 * Runs models through the renderer's import and checks the prefab files it leaves behind. A test
 * writes a model file, reads it into the renderer's scenes table, enters its name in sceneNames
 * under the same id, and calls TestImportScene. The prefabs land in the redirected Resources
 * folder, where they are compared as text or turned back into live objects. Both tables belong to
 * a single renderer shared by all tests, so the fixture clears them on either side of each one.
 */
#include "factory/graphics/Graphics.h"
#include "factory/graphics/components/MaterialComponent.h"
#include "factory/graphics/components/MeshComponent.h"
#include "factory/scenefbx/tests/ModelTestSupport.h"
#include "runtime/Transform.h"
#include "runtime/tests/FactoryFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{

// A ship whose root places nothing; its first child "Hull" nothing either,
// its second child "Gun" mesh 3. The name carries folders of both kinds.
std::string ShipJson()
{
    // The doubled backslash is JSON's escape for one, so the name read is art/models\Ship, and the
    // import has to cut at both kinds of separator. Four empty mesh entries make 3 a valid index.
    // The moves of Ship and Gun are not zero, so the test would notice if the import applied them.
    return R"({
  "Scene Name": "art/models\\Ship",
  "m_GlobalInverseTransform": )" + IdentityJson() + R"(,
  "Meshes": [{}, {}, {}, {}],
  "rootNode": {"NodeName": "Ship", "mTransformation": )" + TranslationJson(4.0f, 0.0f, 0.0f) + R"(, "Children": [
    {"NodeName": "Hull", "mTransformation": )" + IdentityJson() + R"(, "Children": []},
    {"NodeName": "Gun", "mTransformation": )" + TranslationJson(0.0f, 3.0f, 0.0f) + R"(, "MeshID": 3,
     "Children": []}
  ]}
}
)";
}

// The factory's "Resources" folder is a temporary one; the renderer's model
// tables start and end empty.
class ModelImportTest : public FactoryTest
{
protected:
    void SetUp() override
    {
        FactoryTest::SetUp();
        factory.RegisterCoreComponents();
        // The folder exists even when a test imports nothing; fs::is_empty throws on a path that
        // is missing.
        fs::create_directories(folder.root / "Resources" / "Prefabs");
        factory.RedirectResourceFolder("Resources", (folder.root / "Resources").string());
        ClearModels();
    }

    void TearDown() override
    {
        // The models are dropped while the factory is still up, before the base class takes it
        // down.
        ClearModels();
        factory.RedirectResourceFolder("Resources", "");
        FactoryTest::TearDown();
    }

    void ClearModels()
    {
        graphics::GetInstance().scenes.clear();
        graphics::GetInstance().sceneNames.clear();
    }

    // The prefab's file without the lines that carry object ids, which
    // every import draws anew.
    std::string PrefabText(const std::string& name) const
    {
        // A prefab that was never written gives an empty string, which the tests use to tell
        // whether a file exists.
        std::ifstream in(folder.root / "Resources" / "Prefabs" / (name + ".PREFAB"), std::ios::binary);
        std::string text;
        std::string line;
        while (std::getline(in, line))
        {
            // rfind with position 0 can match only at the start of the line, so this is a prefix
            // test; an id name further along a line does not drop it.
            if (line.rfind("long familyID:", 0) != 0 && line.rfind("int gameObjID:", 0) != 0 &&
                line.rfind("string sceneID:", 0) != 0)
            {
                text += line + "\n";
            }
        }
        return text;
    }

    // The map holds groups of objects, so the sizes of the groups are added up; the map's own size
    // would count families, not objects.
    size_t LiveObjectCount()
    {
        size_t count = 0;
        for (const GameObjectMap::value_type& group : factory.GetGameObjectMap())
        {
            count += group.second.size();
        }
        return count;
    }

    // gtest builds the fixture anew for each test, so no test sees another's prefabs, and the
    // folder is deleted only after TearDown has run.
    ModelFolder folder;
};

TEST_F(ModelImportTest, ARootWithTwoChildrenBecomesAPrefabFamilyOfThreeAndLeavesNoObjects)
{
    graphics& renderer = graphics::GetInstance();
    // A reference to the table's own entry, not a copy, so the name shortened by the import can be
    // read through it.
    SceneFBX& ship = renderer.scenes[5];
    ReadModelFile(ship, folder.Write("Ship.Brimwick", ShipJson()));
    ASSERT_EQ(ship.loadState, LoadState::Parsed);
    renderer.sceneNames[5] = "Ship";

    renderer.TestImportScene(5);
    EXPECT_EQ(LiveObjectCount(), 0u);
    EXPECT_EQ(ship.sceneName, "Ship");
    const std::vector<std::string> first = { PrefabText("Ship"), PrefabText("Ship_child0"), PrefabText("Ship_child1") };
    // Three missing files would also compare equal after the second import; this makes sure there
    // is text to compare.
    ASSERT_FALSE(first[2].empty());

    GameObject* const instance = factory.InstantiatePrefab("Ship");
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->name, "Ship");
    const std::list<GameObject*> children = instance->GetChildren();
    ASSERT_EQ(children.size(), 2u);
    GameObject* const hull = children.front();
    GameObject* const gun = children.back();
    EXPECT_EQ(hull->name, "Hull");
    EXPECT_EQ(gun->name, "Gun");
    EXPECT_EQ(instance->GetComponent<MeshComponent>(), nullptr);
    EXPECT_EQ(hull->GetComponent<MeshComponent>(), nullptr);
    EXPECT_EQ(hull->GetComponent<MaterialComponent>(), nullptr);
    const MeshComponent* const mesh = gun->GetComponent<MeshComponent>();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->m_MeshEntryID, 3);
    EXPECT_EQ(mesh->m_SceneID, 5);
    EXPECT_EQ(mesh->m_SceneName, "Ship");
    EXPECT_NE(gun->GetComponent<MaterialComponent>(), nullptr);
    // The nodes' own transforms are not applied.
    for (GameObject* const object : { instance, hull, gun })
    {
        const Transform* const transform = object->GetComponent<Transform>();
        ASSERT_NE(transform, nullptr) << object->name;
        EXPECT_EQ(transform->m_position, MathLib::ZVector3(0.0f, 0.0f, 0.0f)) << object->name;
        EXPECT_EQ(transform->m_scale, MathLib::ZVector3(1.0f, 1.0f, 1.0f)) << object->name;
    }
    // The instance has to be gone before the last count, which is meant to find only what the
    // second import might have left.
    instance->Destroy();
    factory.FlushPendingChanges();

    // The same files again: the name is already short, the prefab the same.
    renderer.TestImportScene(5);
    EXPECT_EQ(std::vector<std::string>({ PrefabText("Ship"), PrefabText("Ship_child0"), PrefabText("Ship_child1") }),
              first);
    EXPECT_EQ(LiveObjectCount(), 0u);
}

TEST_F(ModelImportTest, AnIdWithoutAModelImportsAndInsertsNothing)
{
    graphics& renderer = graphics::GetInstance();
    // Id 2 has a name but no model, id 9 has neither. A look-up with operator[] would enter an
    // empty model for them, which the checks on the table sizes would catch.
    renderer.sceneNames[2] = "Orphan";
    CoutCapture printed;
    renderer.TestImportScene(2);
    renderer.TestImportScene(9);
    EXPECT_TRUE(renderer.scenes.empty());
    EXPECT_EQ(renderer.sceneNames.size(), 1u);
    EXPECT_TRUE(fs::is_empty(folder.root / "Resources" / "Prefabs"));
    EXPECT_EQ(printed.Text(), "TestImportScene: no model 2 to import\nTestImportScene: no model 9 to import\n");
}

// The program is not used: nothing draws.
TEST_F(ModelImportTest, TheFormWithAProgramImportsEveryModelInIdOrder)
{
    graphics& renderer = graphics::GetInstance();
    ReadModelFile(renderer.scenes[0], folder.Write("Ship.Brimwick", ShipJson()));
    renderer.sceneNames[0] = "Ship";
    ReadModelFile(renderer.scenes[4], folder.Write("Pair.Brimwick", StaticPairJson()));
    renderer.sceneNames[4] = "Pair";
    // Known by id but not by name: passed by with its line.
    renderer.scenes[2] = SceneFBX();

    Shader unused;
    CoutCapture printed;
    renderer.TestImportScene(unused);
    EXPECT_EQ(printed.Text(), "TestImportScene: no model 2 to import\n");
    EXPECT_FALSE(PrefabText("Ship_child1").empty());
    // Pair's root carries mesh 0 itself, so its mesh component, and with it the model's id 4, is
    // in the root's own prefab and not in a child's.
    EXPECT_NE(PrefabText("Pair").find("int m_SceneID:4"), std::string::npos);
    EXPECT_EQ(renderer.scenes[4].sceneName, "Pair");
    // The model passed by stays in its table, and no name is made up for it.
    EXPECT_EQ(renderer.scenes.size(), 3u);
    EXPECT_EQ(renderer.sceneNames.size(), 2u);
    EXPECT_EQ(LiveObjectCount(), 0u);
}

} // namespace
