/*
 * Saves prefabs and materials to real files and reads them back, checking the text on disk, the
 * stores in memory and the messages printed. The usual path is to build live objects, save them,
 * empty all stores with FreshStart, load the folder again and compare the result. Folder and
 * redirection outlast that emptying, so only what reached the disk can come back. Other tests
 * write files by hand, some of them malformed, or make saving impossible, and check what is left
 * in the stores and on disk.
 */
#include "factory/graphics/components/MaterialComponent.h"
#include "factory/graphics/components/TextComponent.h"
#include "runtime/Transform.h"
#include "runtime/tests/FactoryFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{

// The factory's "Resources" folder is a fresh temporary folder with empty
// "Prefabs" and "Materials" folders.
class PrefabFileTest : public FactoryTest
{
protected:
    void SetUp() override
    {
        FactoryTest::SetUp();
        factory.RegisterCoreComponents();
        std::string pattern = (fs::temp_directory_path() / "prefab_files_XXXXXX").string();
        // mkdtemp overwrites the six X's in the buffer it is given, so the pattern must be a
        // writable string and holds the real folder name afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        fs::create_directories(folder / "Prefabs");
        fs::create_directories(folder / "Materials");
        factory.RedirectResourceFolder("Resources", folder.string());
    }

    void TearDown() override
    {
        // Materials are deleted here by the fixture itself, ahead of the base class's own
        // cleaning.
        ClearMaterials();
        factory.RedirectResourceFolder("Resources", "");
        fs::remove_all(folder);
        FactoryTest::TearDown();
    }

    // Every store empty and every counter back at 0, as a new start has them.
    void FreshStart()
    {
        ClearMaterials();
        // Calls the base class's version on purpose: this class's TearDown would also remove the
        // folder, and there would be nothing left to read back.
        FactoryTest::TearDown();
    }

    // The map holds plain pointers that own their materials, so each is deleted before the map is
    // cleared. A second call finds an empty map and does nothing. Pointers kept from an earlier
    // save are dead after this.
    void ClearMaterials()
    {
        for (MaterialMap::value_type& entry : factory.GetMaterialMap())
        {
            delete entry.second;
        }
        factory.GetMaterialMap().clear();
    }

    void WriteFile(const std::string& relative, const std::string& text) const
    {
        // Binary mode keeps line ends byte for byte, and the temporary stream is closed at the end
        // of the statement, so the file is complete when the call returns. An existing file is
        // replaced.
        std::ofstream(folder / relative, std::ios::binary) << text;
    }

    // A file that cannot be opened reads as an empty string, so a missing file shows up as a
    // failed comparison in the caller.
    std::string ReadFile(const std::string& relative) const
    {
        std::ifstream file(folder / relative, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    std::vector<std::string> FilesIn(const std::string& relative) const
    {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder / relative))
        {
            names.push_back(entry.path().filename().string());
        }
        // Directory iteration has no fixed order, so the names are sorted to be comparable with a
        // fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Names come in the order of the map, which the expected lists in the tests follow.
    std::vector<std::string> PrefabNames()
    {
        std::vector<std::string> names;
        for (const PrefabMap::value_type& entry : factory.GetPrefabMap())
        {
            names.push_back(entry.first);
        }
        return names;
    }

    // Every component of the prefab component store belongs to a stored
    // template, under the id that template lists.
    void ExpectNoOrphanPrefabComponents()
    {
        // Works on addresses: first gather the component that each template finds under its listed
        // class, then demand that every component in the store is among them. One left by a
        // dropped prefab has no template to name it and fails the check.
        std::set<const Component*> owned;
        for (const PrefabMap::value_type& entry : factory.GetPrefabMap())
        {
            for (const std::map<std::string, int>::value_type& listed : entry.second->components)
            {
                owned.insert(entry.second->GetComponent(listed.first, &factory.GetPrefabComponentMap()));
            }
        }
        for (const ComponentMap::value_type& group : factory.GetPrefabComponentMap())
        {
            for (const ComponentGroup::value_type& entry : group.second)
            {
                EXPECT_EQ(owned.count(entry.second), 1u) << group.first << " " << entry.first;
            }
        }
    }

    GameObject* LiveWithTransform(const std::string& name, const MathLib::ZVector3& position)
    {
        GameObject* const object = factory.CreateGameObject(name, false);
        Transform* const transform = dynamic_cast<Transform*>(factory.AddComponent(object, "Transform", false));
        // The fatal assertions of GoogleTest work only in functions returning void, so this one
        // uses the non-fatal form and guards the pointer itself.
        EXPECT_NE(transform, nullptr);
        if (transform != nullptr)
        {
            transform->m_position = position;
        }
        return object;
    }

    fs::path folder;
};

// The store decides what is found: live objects keep their components in one map and prefab
// templates in another, so the caller must pass the one the object belongs to.
Transform* TransformOf(GameObject* object, ComponentMap& store)
{
    return dynamic_cast<Transform*>(object->GetComponent("Transform", &store));
}

// The newline is dropped but a carriage return would stay in the line. A newline at the very end
// of the text adds no empty last line.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
    {
        lines.push_back(line);
    }
    return lines;
}

// Compares whole lines, so "string prefabName:Ship" is not satisfied by a line that reads "string
// prefabName:Ship_child0".
bool HasLine(const std::string& text, const std::string& wanted)
{
    const std::vector<std::string> lines = Lines(text);
    return std::find(lines.begin(), lines.end(), wanted) != lines.end();
}

// Each child gets a file named after its parent with "_child" and its place in the list, counted
// from 0: Gun becomes Ship_child0 and Engine Ship_child1. The parent's file refers to its children
// by these names, and loading then instantiating has to rebuild the family in the same order.
TEST_F(PrefabFileTest, ShipWithTwoLiveChildrenSavesThreeFilesAndComesBackAsAFamilyOfThree)
{
    GameObject* const ship = LiveWithTransform("Ship", MathLib::ZVector3(1.0f, 2.0f, 3.0f));
    GameObject* const gun = LiveWithTransform("Gun", MathLib::ZVector3(0.5f, 0.0f, 0.0f));
    GameObject* const engine = LiveWithTransform("Engine", MathLib::ZVector3(0.0f, 0.0f, -2.0f));
    ASSERT_TRUE(gun->SetParent(ship->id));
    ASSERT_TRUE(engine->SetParent(ship->id));
    // An id that names no live object is passed over and uses up no number.
    ship->childrenID.push_front(9999);

    CoutCapture capture;
    GameObject* const prefab = factory.SavePrefab("Ship", ship);
    ASSERT_NE(prefab, nullptr);
    // What is stored is a template apart from the live ship.
    EXPECT_NE(prefab, ship);
    EXPECT_EQ(factory.GetPrefabMap()["Ship"], prefab);
    EXPECT_EQ(prefab->pendingChildSceneIDs, (std::vector<std::string>{ "Ship_child0", "Ship_child1" }));
    EXPECT_EQ(FilesIn("Prefabs"), (std::vector<std::string>{ "Ship.PREFAB", "Ship_child0.PREFAB", "Ship_child1.PREFAB" }));

    const std::string shipFile = ReadFile("Prefabs/Ship.PREFAB");
    // A reverse search limited to position 0 can only match at the start, so this is a test for a
    // prefix.
    EXPECT_EQ(shipFile.rfind("Prefab:\nGameObject:\n", 0), 0u) << shipFile;
    // Every name in the list is followed by a comma and a blank, the last one too.
    EXPECT_TRUE(HasLine(shipFile, "list|int childrenID:Ship_child0, Ship_child1, ")) << shipFile;
    EXPECT_TRUE(HasLine(shipFile, "string prefabName:Ship")) << shipFile;
    EXPECT_TRUE(HasLine(ReadFile("Prefabs/Ship_child0.PREFAB"), "string gameObjName:Gun"));
    EXPECT_TRUE(HasLine(ReadFile("Prefabs/Ship_child1.PREFAB"), "string gameObjName:Engine"));
    EXPECT_TRUE(HasLine(ReadFile("Prefabs/Ship_child1.PREFAB"), "string prefabName:Ship_child1"));

    // From here on ship, gun, engine and prefab must not be used: what they pointed to belonged to
    // the emptied stores.
    FreshStart();
    factory.Init();
    EXPECT_EQ(PrefabNames(), (std::vector<std::string>{ "Ship", "Ship_child0", "Ship_child1" }));
    ExpectNoOrphanPrefabComponents();

    GameObject* const instance = factory.InstantiatePrefab("Ship");
    ASSERT_NE(instance, nullptr);
    std::list<GameObject*>& children = instance->GetChildren();
    ASSERT_EQ(children.size(), 2u);
    // The child saved first comes back first, so the numbering also keeps the order of the
    // children.
    EXPECT_EQ(children.front()->name, "Gun");
    EXPECT_EQ(children.back()->name, "Engine");
    EXPECT_EQ(children.front()->GetParent(), instance);
    EXPECT_EQ(TransformOf(instance, factory.GetComponentMap())->m_position, MathLib::ZVector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(TransformOf(children.back(), factory.GetComponentMap())->m_position,
              MathLib::ZVector3(0.0f, 0.0f, -2.0f));
}

// The gun names the ship as its child and the ship names itself. A link to an object already saved
// in the same run gives neither a file nor a name in the list, so saving ends after two files and
// the gun's own list is written empty.
TEST_F(PrefabFileTest, ChildListLeadingBackToASavedObjectIsNotFollowed)
{
    GameObject* const ship = LiveWithTransform("Ship", MathLib::ZVector3(0.0f, 0.0f, 0.0f));
    GameObject* const gun = LiveWithTransform("Gun", MathLib::ZVector3(0.0f, 0.0f, 0.0f));
    ASSERT_TRUE(gun->SetParent(ship->id));
    gun->childrenID.push_back(ship->id);
    ship->childrenID.push_back(ship->id);

    CoutCapture capture;
    ASSERT_NE(factory.SavePrefab("Ship", ship), nullptr);
    EXPECT_EQ(FilesIn("Prefabs"), (std::vector<std::string>{ "Ship.PREFAB", "Ship_child0.PREFAB" }));
    EXPECT_TRUE(HasLine(ReadFile("Prefabs/Ship.PREFAB"), "list|int childrenID:Ship_child0, "));
    EXPECT_TRUE(HasLine(ReadFile("Prefabs/Ship_child0.PREFAB"), "list|int childrenID:"));
}

TEST_F(PrefabFileTest, SavingTheSameParentAgainReplacesItsChildTemplates)
{
    GameObject* const ship = LiveWithTransform("Ship", MathLib::ZVector3(0.0f, 0.0f, 0.0f));
    GameObject* const gun = LiveWithTransform("Gun", MathLib::ZVector3(0.0f, 0.0f, 0.0f));
    ASSERT_TRUE(gun->SetParent(ship->id));
    CoutCapture capture;
    ASSERT_NE(factory.SavePrefab("Ship", ship), nullptr);
    // Kept for its address alone. The second save replaces the child's template, so this pointer
    // may not be followed afterwards.
    GameObject* const firstChild = factory.GetPrefabMap()["Ship_child0"];

    gun->name = "Cannon";
    ASSERT_NE(factory.SavePrefab("Ship", ship), nullptr);
    EXPECT_NE(factory.GetPrefabMap()["Ship_child0"], firstChild);
    EXPECT_EQ(factory.GetPrefabMap()["Ship_child0"]->name, "Cannon");
    EXPECT_TRUE(HasLine(ReadFile("Prefabs/Ship_child0.PREFAB"), "string gameObjName:Cannon"));
}

// A template read from a file knows its children by template name and has an empty list of ids, so
// saving it has to follow the names. If it followed the ids alone, the children would be lost on
// the second save.
TEST_F(PrefabFileTest, SavingATemplateReadFromAFileKeepsItsChildren)
{
    GameObject* const ship = LiveWithTransform("Ship", MathLib::ZVector3(0.0f, 0.0f, 0.0f));
    GameObject* const gun = LiveWithTransform("Gun", MathLib::ZVector3(0.0f, 0.0f, 0.0f));
    GameObject* const turret = LiveWithTransform("Turret", MathLib::ZVector3(0.0f, 1.0f, 0.0f));
    ASSERT_TRUE(gun->SetParent(ship->id));
    ASSERT_TRUE(turret->SetParent(gun->id));
    CoutCapture capture;
    ASSERT_NE(factory.SavePrefab("Ship", ship), nullptr);

    FreshStart();
    factory.Init();
    ASSERT_EQ(PrefabNames(), (std::vector<std::string>{ "Ship", "Ship_child0", "Ship_child0_child0" }));
    GameObject* const readShip = factory.GetPrefabMap()["Ship"];
    EXPECT_TRUE(readShip->childrenID.empty());

    // Under its own name, and under another one.
    ASSERT_NE(factory.SavePrefab("Ship", readShip), nullptr);
    // Fetched from the map again, since saving the template under its own name may have put
    // another object in its place. The new root name carries down the whole chain:
    // Ship_child0_child0 becomes Cruiser_child0_child0.
    ASSERT_NE(factory.SavePrefab("Cruiser", factory.GetPrefabMap()["Ship"]), nullptr);
    EXPECT_TRUE(HasLine(ReadFile("Prefabs/Ship.PREFAB"), "list|int childrenID:Ship_child0, "));
    EXPECT_TRUE(HasLine(ReadFile("Prefabs/Cruiser.PREFAB"), "list|int childrenID:Cruiser_child0, "));
    EXPECT_TRUE(HasLine(ReadFile("Prefabs/Cruiser_child0.PREFAB"), "list|int childrenID:Cruiser_child0_child0, "));
    EXPECT_TRUE(HasLine(ReadFile("Prefabs/Cruiser_child0_child0.PREFAB"), "string gameObjName:Turret"));

    // The second load shows that both families stand on their own files, three levels deep.
    FreshStart();
    factory.Init();
    for (const char* const name : { "Ship", "Cruiser" })
    {
        SCOPED_TRACE(name);
        GameObject* const instance = factory.InstantiatePrefab(name);
        ASSERT_NE(instance, nullptr);
        ASSERT_EQ(instance->GetChildren().size(), 1u);
        GameObject* const child = instance->GetChildren().front();
        EXPECT_EQ(child->name, "Gun");
        ASSERT_EQ(child->GetChildren().size(), 1u);
        EXPECT_EQ(child->GetChildren().front()->name, "Turret");
    }
}

// Follows one material through a first save, an update under the same name and a load from the
// file. The stored copy takes the name it is saved under, while the source keeps its own.
TEST_F(PrefabFileTest, MaterialSavesACopyAndReadsBack)
{
    MaterialComponent source;
    source.materialName = "Scratch";
    source.m_AlbedoName = "hull_albedo";
    source.m_color = MathLib::ZVector4(0.25f, 0.5f, 1.0f, 0.75f);
    source.m_ao = 0.3f;
    source.m_reflectSkyBox = false;
    source.m_hasNormal = 1;

    CoutCapture capture;
    MaterialComponent* const saved = factory.SaveMaterial("Hull", &source);
    ASSERT_NE(saved, nullptr);
    EXPECT_NE(saved, &source);
    EXPECT_EQ(factory.GetMaterialMap()["Hull"], saved);
    EXPECT_EQ(saved->materialName, "Hull");
    EXPECT_EQ(saved->className, "MaterialComponent");
    EXPECT_EQ(source.materialName, "Scratch");
    // A copy: later changes of the source do not reach the stored material.
    source.m_ao = 0.9f;
    EXPECT_EQ(saved->m_ao, 0.3f);

    const std::string text = ReadFile("Materials/Hull.MATERIAL");
    // Unlike a prefab, a material file has its separator directly after the heading, before the
    // class line.
    EXPECT_EQ(text.rfind("Material:\n---\nMaterialComponent:\n", 0), 0u) << text;
    EXPECT_TRUE(HasLine(text, "string materialName:Hull")) << text;
    EXPECT_TRUE(HasLine(text, "bool m_reflectSkyBox:False")) << text;

    // Saving under a stored name updates that material.
    source.m_ao = 0.6f;
    // The same pointer comes back, so whoever holds the stored material sees the new values and
    // the map does not grow.
    EXPECT_EQ(factory.SaveMaterial("Hull", &source), saved);
    EXPECT_EQ(saved->m_ao, 0.6f);
    EXPECT_EQ(factory.GetMaterialMap().size(), 1u);

    // The stored material is deleted here, so the pointer saved is dead from now on.
    FreshStart();
    factory.LoadResourceFolder("Materials", "Resources");
    ASSERT_EQ(factory.GetMaterialMap().size(), 1u);
    MaterialComponent* const read = factory.GetMaterialMap()["Hull"];
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->materialName, "Hull");
    EXPECT_EQ(read->m_AlbedoName, "hull_albedo");
    EXPECT_EQ(read->m_color, MathLib::ZVector4(0.25f, 0.5f, 1.0f, 0.75f));
    // The value of the second save, which shows that the update reached the file and not just the
    // memory.
    EXPECT_EQ(read->m_ao, 0.6f);
    EXPECT_FALSE(read->m_reflectSkyBox);
    EXPECT_EQ(read->m_hasNormal, 1);
    // Both saves and the load stay silent when nothing is wrong.
    EXPECT_EQ(capture.Text(), "");
}

// The blanks put in on saving are not taken out on reading, so the text that comes back differs
// from the one saved whenever there is a run.
struct SeparatorRunCase
{
    std::string value;
    std::string readBack;
    int         runs;       // in one value
};

// Builds the message expected for one file. No runs means no message at all, so the result is
// empty; one run is worded in the singular, so 1 gives ": 1 run of three" and 2 gives ": 2 runs of
// three".
std::string SpacedRunsLine(const std::string& path, int runs)
{
    if (runs == 0)
    {
        return "";
    }
    return path + ": " + std::to_string(runs) + (runs == 1 ? " run" : " runs") +
           " of three or more '-' or '=' inside values saved with blanks between\n";
}

// A run of three '-' inside a value would end its block on reading: the
// prefab or material would be gone at the next start.
TEST_F(PrefabFileTest, SeparatorRunsInsideValuesAreSavedSpacedAndComeBackWhole)
{
    // A run counts once however long it is: five dashes are one run and get a blank between each
    // pair. "--- PAUSED ---" has two runs, and pairs such as "--" are too short to be touched.
    const std::vector<SeparatorRunCase> cases = {
        { "---", "- - -", 1 },
        { "===", "= = =", 1 },
        { "--- PAUSED ---", "- - - PAUSED - - -", 2 },
        { "-----", "- - - - -", 1 },
        { "a--b==c", "a--b==c", 0 },
    };
    for (const SeparatorRunCase& test : cases)
    {
        SCOPED_TRACE(test.value);
        GameObject* const sign = LiveWithTransform("Sign", MathLib::ZVector3(1.0f, 2.0f, 3.0f));
        sign->tag = test.value;
        TextComponent* const text = AddLiveComponent<TextComponent>(sign, "TextComponent", 900);
        text->m_data.text = test.value;
        // The scale, the position and the rough colour are plain values beside the altered text.
        // They come back only if the blocks around it were read whole.
        text->m_data.scale = 2.5f;
        MaterialComponent material;
        material.m_AlbedoName = test.value;
        material.m_roughColor = 0.4f;
        {
            CoutCapture capture;
            ASSERT_NE(factory.SavePrefab("Sign", sign), nullptr);
            ASSERT_NE(factory.SaveMaterial("Paint", &material), nullptr);
            // The prefab's tag and text; the material's albedo name.
            EXPECT_EQ(capture.Text(), SpacedRunsLine(folder.string() + "/Prefabs/Sign.PREFAB", 2 * test.runs) +
                                          SpacedRunsLine(folder.string() + "/Materials/Paint.MATERIAL", test.runs));
        }
        // The one line in either file that may still hold three such signs in a row is the
        // separator itself, which must then be the entire line.
        for (const std::string& line : Lines(ReadFile("Prefabs/Sign.PREFAB") + ReadFile("Materials/Paint.MATERIAL")))
        {
            if (line.find("---") != std::string::npos || line.find("===") != std::string::npos)
            {
                EXPECT_EQ(line, "---");
            }
        }

        FreshStart();
        {
            CoutCapture capture;
            factory.LoadResourceFolder("Prefabs", "Resources");
            factory.LoadResourceFolder("Materials", "Resources");
            // The spaced values are ordinary text to the reader, so loading has nothing to report.
            EXPECT_EQ(capture.Text(), "");
        }
        GameObject* const prefab = factory.GetPrefabMap()["Sign"];
        ASSERT_NE(prefab, nullptr);
        EXPECT_EQ(prefab->tag, test.readBack);
        const TextComponent* const readText =
            dynamic_cast<TextComponent*>(prefab->GetComponent("TextComponent", &factory.GetPrefabComponentMap()));
        ASSERT_NE(readText, nullptr);
        EXPECT_EQ(readText->m_data.text, test.readBack);
        EXPECT_EQ(readText->m_data.scale, 2.5f);
        const Transform* const readTransform = TransformOf(prefab, factory.GetPrefabComponentMap());
        ASSERT_NE(readTransform, nullptr);
        EXPECT_EQ(readTransform->m_position, MathLib::ZVector3(1.0f, 2.0f, 3.0f));
        const MaterialComponent* const readMaterial = factory.GetMaterialMap()["Paint"];
        ASSERT_NE(readMaterial, nullptr);
        EXPECT_EQ(readMaterial->m_AlbedoName, test.readBack);
        EXPECT_EQ(readMaterial->m_roughColor, 0.4f);
        // The next round saves under the same two names and has to find the stores empty.
        FreshStart();
    }
}

TEST_F(PrefabFileTest, FirstFileInNameOrderWinsAndEveryEntryIsRead)
{
    const std::string body = "Prefab:\nGameObject:\nstring prefabName:Ship\nstring tagName:";
    // Written out of name order.
    WriteFile("Prefabs/B.PREFAB", body + "Second\n---\nTransform:\n");
    WriteFile("Prefabs/A.PREFAB", body + "First\n---\nTransform:\n");
    WriteFile("Prefabs/notes.txt", "Prefab:\nGameObject:\nstring prefabName:Other\n");
    fs::create_directories(folder / "Prefabs" / "Sub.PREFAB");

    CoutCapture capture;
    factory.LoadResourceFolder("Prefabs", "Resources");
    EXPECT_EQ(PrefabNames(), (std::vector<std::string>{ "Other", "Ship" }));
    EXPECT_EQ(factory.GetPrefabMap()["Ship"]->tag, "First");
    EXPECT_NE(capture.Text().find("B.PREFAB:3: prefab \"Ship\" is read already; this one is dropped\n"),
              std::string::npos) << capture.Text();
    ExpectNoOrphanPrefabComponents();
}

// A pipe would block the start-up forever and a device never end: only
// regular files are read, through a link too, and none beyond 256 MB.
TEST_F(PrefabFileTest, OnlyRegularFilesOfASaneSizeAreRead)
{
    const std::string body = "Prefab:\nGameObject:\nstring prefabName:";
    WriteFile("Prefabs/Ship.PREFAB", body + "Ship\n---\nTransform:\n");
    WriteFile("Outside.txt", body + "Linked\n---\nTransform:\n");
    // A link to a regular file counts as one, even when its target lies outside the folder that is
    // read; the link to a device further down does not.
    fs::create_symlink(folder / "Outside.txt", folder / "Prefabs" / "Link.PREFAB");
    // Opening a pipe for reading waits for a writer, and none comes here, so the reader must look
    // at the kind of file before it opens it.
    ASSERT_EQ(mkfifo((folder / "Prefabs" / "Pipe.PREFAB").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", folder / "Prefabs" / "Zero.PREFAB");
    WriteFile("Prefabs/Huge.PREFAB", body + "Huge\n---\nTransform:\n");
    // Growing the file fills it with zeros, without writing them one by one. The size is one byte
    // over the limit: 256 * 1024 * 1024 is 268435456, hence the 268435457 in the message.
    fs::resize_file(folder / "Prefabs" / "Huge.PREFAB", 256ull * 1024 * 1024 + 1);
    // What a save that never finished left behind.
    WriteFile("Prefabs/Ship.PREFAB.x1Y2z3.saving", body + "Stale\n---\nTransform:\n");

    CoutCapture capture;
    factory.LoadResourceFolder("Prefabs", "Resources");
    EXPECT_EQ(PrefabNames(), (std::vector<std::string>{ "Linked", "Ship" }));
    const std::string prefabs = (folder / "Prefabs").string();
    // The messages come in order of name, and the whole text is compared: the file left by an
    // unfinished save is skipped without a word.
    EXPECT_EQ(capture.Text(),
              "\"" + prefabs + "/Huge.PREFAB\" holds 268435457 bytes, more than the 256 MB a file may have; "
              "it is not read\n"
              "\"" + prefabs + "/Pipe.PREFAB\" is not a regular file; it is not read\n"
              "\"" + prefabs + "/Zero.PREFAB\" is not a regular file; it is not read\n");
}

// The id and scene id in the file are kept as they are, but a look-up by id does not find the
// template, so a prefab with id 42 cannot stand in for a live object with that number. The lines
// end in a carriage return and a newline, and the values must come back without the former.
TEST_F(PrefabFileTest, ReadTemplateKeepsTheIdsOfItsFileOutsideTheIdTable)
{
    WriteFile("Prefabs/Rock.PREFAB", "Prefab:\r\nGameObject:\r\nint gameObjID:42\r\nstring prefabName:Rock\r\n"
                                     "string sceneID:Level1|42\r\n---\r\nTransform:\r\n");
    factory.LoadResourceFolder("Prefabs", "Resources");
    ASSERT_EQ(PrefabNames(), (std::vector<std::string>{ "Rock" }));
    EXPECT_EQ(factory.GetPrefabMap()["Rock"]->id, 42);
    EXPECT_EQ(factory.GetPrefabMap()["Rock"]->sceneID, "Level1|42");
    EXPECT_EQ(factory.GetGameObjectByID(42), nullptr);
}

// The message is searched for as part of the output, so it may stop early where a reason follows,
// as in the cases with a bad number.
struct MalformedCase
{
    const char* label;
    const char* file;     // in the folder with a good file before and after it
    const char* text;
    const char* message;  // the one line about the file, after its path
};

TEST_F(PrefabFileTest, MalformedFilesSayWhereAndLeaveNothingBehind)
{
    // Line numbers count from 1. In the first case the sixth line has no newline at its end, so
    // the file is held to be cut off there and the message says 6. A duplicate is reported at the
    // line holding its name, which is why the tag put before it moves the number to 4.
    const std::vector<MalformedCase> cases =
    {
        { "truncated prefab", "Prefabs/Bad.PREFAB",
          "Prefab:\nGameObject:\nstring prefabName:Bad\n---\nTransform:\nVector3 m_scale:x:2, y:2, z:2",
          ":6: the file ends inside a line" },
        { "prefab ending after a separator", "Prefabs/Bad.PREFAB",
          "Prefab:\nGameObject:\nstring prefabName:Bad\n---\n",
          ":4: the prefab ends after \"---\"" },
        { "prefab without object lines", "Prefabs/Bad.PREFAB",
          "Prefab:\n",
          ":1: the prefab has no object lines" },
        // The later lines would start a prefab of their own if the scan went on.
        { "unknown class", "Prefabs/Bad.PREFAB",
          "Prefab:\nGameObject:\nstring prefabName:Bad\n---\nTransform:\n---\nNoSuchClass:\n"
          "string spawnPrefabName:Bogus\nstring prefabName:Bogus\n---\nTransform:\n",
          ":7: unknown class \"NoSuchClass\"" },
        { "second component of a class", "Prefabs/Bad.PREFAB",
          "Prefab:\nGameObject:\nstring prefabName:Bad\n---\nTransform:\n---\nTransform:\n",
          ":7: a second \"Transform\" component" },
        { "bad number in the object", "Prefabs/Bad.PREFAB",
          "Prefab:\nGameObject:\nstring prefabName:Bad\nint isActive:yes\n---\nTransform:\n",
          ":4: bad number (" },
        { "bad number in a component", "Prefabs/Bad.PREFAB",
          "Prefab:\nGameObject:\nstring prefabName:Bad\n---\nTransform:\nVector3 m_position:x:., y:1, z:2\n",
          ":6: bad number (" },
        { "number out of range", "Prefabs/Bad.PREFAB",
          "Prefab:\nGameObject:\nstring prefabName:Bad\nint isActive:99999999999999\n---\nTransform:\n",
          ":4: bad number (" },
        { "duplicate prefab name", "Prefabs/Bad.PREFAB",
          "Prefab:\nGameObject:\nstring tagName:Late\nstring prefabName:Alpha\n---\nTransform:\n",
          ":4: prefab \"Alpha\" is read already; this one is dropped" },
        { "unknown material class", "Materials/Bad.MATERIAL",
          "Material:\n---\nTransform:\nstring materialName:Bad\n",
          ":3: unknown material class \"Transform\"" },
        { "bad number in a material", "Materials/Bad.MATERIAL",
          "Material:\n---\nMaterialComponent:\nstring materialName:Bad\nint m_Albedo:x\n",
          ":5: bad number (" },
        { "truncated material", "Materials/Bad.MATERIAL",
          "Material:\n---\nMaterialComponent:\nstring materialName:Bad\nfloat m_a",
          ":5: the file ends inside a line" },
        { "material without variable lines", "Materials/Bad.MATERIAL",
          "Material:\n---\nMaterialComponent:\n",
          ":3: the material has no variable lines" },
        { "duplicate material name", "Materials/Bad.MATERIAL",
          "Material:\n---\nMaterialComponent:\nstring materialName:Alpha\nfloat m_ao:0.5\n",
          ":4: material \"Alpha\" is read already; this one is dropped" },
    };
    for (const MalformedCase& test : cases)
    {
        SCOPED_TRACE(test.label);
        // Stores and folder both start anew, so that nothing from the case before can hide or
        // cause a failure.
        FreshStart();
        fs::remove_all(folder);
        fs::create_directories(folder / "Prefabs");
        fs::create_directories(folder / "Materials");
        // In order of name the bad file falls between Aa and Zed. Alpha must already be there for
        // the duplicate cases, and Zed shows that reading goes on after the bad file.
        WriteFile("Prefabs/Aa.PREFAB", "Prefab:\nGameObject:\nstring prefabName:Alpha\n---\nTransform:\n");
        WriteFile("Prefabs/Zed.PREFAB", "Prefab:\nGameObject:\nstring prefabName:Zed\n---\nTransform:\n");
        WriteFile("Materials/Aa.MATERIAL", "Material:\n---\nMaterialComponent:\nstring materialName:Alpha\n");
        WriteFile("Materials/Zed.MATERIAL", "Material:\n---\nMaterialComponent:\nstring materialName:Zed\n");
        WriteFile(test.file, test.text);

        CoutCapture capture;
        factory.Init();
        const std::string badPath = (folder / test.file).string();
        const std::string output = capture.Text();
        // The path is joined to the message, so the complaint has to name the right file and the
        // right line together.
        const size_t at = output.find(badPath + test.message);
        EXPECT_NE(at, std::string::npos) << output;
        // The search goes on just after the first hit, so a second line about the same file fails.
        // If there was no hit, npos + 1 wraps round to 0 and the whole output is searched.
        EXPECT_EQ(output.find(badPath, at + 1), std::string::npos) << output;

        EXPECT_EQ(PrefabNames(), (std::vector<std::string>{ "Alpha", "Zed" }));
        // The duplicate prefab carries the tag Late. Finding NONE here shows that none of its
        // values reached the one read first.
        EXPECT_EQ(factory.GetPrefabMap()["Alpha"]->tag, "NONE");
        ExpectNoOrphanPrefabComponents();
        std::vector<std::string> materials;
        for (const MaterialMap::value_type& entry : factory.GetMaterialMap())
        {
            materials.push_back(entry.first);
        }
        EXPECT_EQ(materials, (std::vector<std::string>{ "Alpha", "Zed" }));
    }
}

TEST_F(PrefabFileTest, NamesThatCannotNameAFileAreRefused)
{
    GameObject* const ship = LiveWithTransform("Ship", MathLib::ZVector3(0.0f, 0.0f, 0.0f));
    MaterialComponent material;
    // These would leave the folder, name a place below it, or make no usable file name. The string
    // with a zero byte needs its length given, or it would end at "Sh". The 300 letters exceed the
    // 255 bytes that common file systems allow for a name.
    const std::vector<std::string> refused = { "../Ship", "Sub/Ship", "Sub\\Ship", "..", "",
                                               std::string("Sh\0ip", 5), std::string(300, 'x') };
    for (const std::string& name : refused)
    {
        SCOPED_TRACE(name);
        CoutCapture capture;
        EXPECT_EQ(factory.SavePrefab(name, ship), nullptr);
        EXPECT_EQ(factory.SaveMaterial(name, &material), nullptr);
        EXPECT_NE(capture.Text().find("SavePrefab: refused the name \""), std::string::npos) << capture.Text();
        EXPECT_NE(capture.Text().find("SaveMaterial: refused the name \""), std::string::npos) << capture.Text();
    }
    // Refusal comes before anything is stored, so the maps stay as empty as the folders.
    EXPECT_TRUE(factory.GetPrefabMap().empty());
    EXPECT_TRUE(factory.GetMaterialMap().empty());
    EXPECT_TRUE(FilesIn("Prefabs").empty());
    EXPECT_TRUE(FilesIn("Materials").empty());
    // This is where "../Ship" would have ended up, one level above the prefab folder.
    EXPECT_FALSE(fs::exists(folder / "Ship.PREFAB"));

    // Two dots inside a word make no path.
    CoutCapture capture;
    EXPECT_NE(factory.SavePrefab("a..b", ship), nullptr);
    EXPECT_NE(factory.SaveMaterial("a..b", &material), nullptr);
    EXPECT_EQ(FilesIn("Prefabs"), std::vector<std::string>({ "a..b.PREFAB" }));
    EXPECT_EQ(FilesIn("Materials"), std::vector<std::string>({ "a..b.MATERIAL" }));
}

// A null result speaks of the file alone. The template and the material are in the stores all the
// same, so a caller must not take null to mean that nothing changed in memory.
TEST_F(PrefabFileTest, FailedSaveKeepsTheOldFileAndReportsNull)
{
    GameObject* const ship = LiveWithTransform("Ship", MathLib::ZVector3(0.0f, 0.0f, 0.0f));
    MaterialComponent material;
    WriteFile("Prefabs/Ship.PREFAB", "old prefab\n");
    WriteFile("Materials/Hull.MATERIAL", "old material\n");

    CoutCapture capture;
    {
        // The new files do not fit: their writes fail half-way.
        const FileSizeLimit limit(16);
        // The limit of 16 bytes holds inside this block only; the checks that follow run without
        // it.
        EXPECT_EQ(factory.SavePrefab("Ship", ship), nullptr);
        EXPECT_EQ(factory.SaveMaterial("Hull", &material), nullptr);
    }
    EXPECT_NE(factory.GetPrefabMap()["Ship"], nullptr);
    EXPECT_NE(factory.GetMaterialMap()["Hull"], nullptr);
    // The old content is whole, so the new text is not written straight over it.
    EXPECT_EQ(ReadFile("Prefabs/Ship.PREFAB"), "old prefab\n");
    EXPECT_EQ(ReadFile("Materials/Hull.MATERIAL"), "old material\n");
    // The half-written file must be gone as well, so only the old one is listed.
    EXPECT_EQ(FilesIn("Prefabs"), std::vector<std::string>({ "Ship.PREFAB" }));
    EXPECT_EQ(FilesIn("Materials"), std::vector<std::string>({ "Hull.MATERIAL" }));
    // One line each, naming the file and the reason.
    const std::string prefabPath = folder.string() + "/Prefabs/Ship.PREFAB";
    const std::string materialPath = folder.string() + "/Materials/Hull.MATERIAL";
    EXPECT_EQ(capture.Text(), "SavePrefab: cannot save \"" + prefabPath + "\": File too large\n"
                              "SaveMaterial: cannot save \"" + materialPath + "\": File too large\n");

    // With no folder to write into at all, and with a file in the place of one.
    capture.Clear();
    // Saving does not make a missing folder: it fails and says so.
    fs::remove_all(folder / "Prefabs");
    EXPECT_EQ(factory.SavePrefab("Ship", ship), nullptr);
    fs::remove_all(folder / "Materials");
    // A regular file now has the folder's name, which the system reports with a different error
    // from a missing folder.
    std::ofstream(folder / "Materials") << "x\n";
    EXPECT_EQ(factory.SaveMaterial("Hull", &material), nullptr);
    EXPECT_EQ(capture.Text(), "SavePrefab: cannot save \"" + prefabPath + "\": No such file or directory\n"
                              "SaveMaterial: cannot save \"" + materialPath + "\": Not a directory\n");
}

// The redirection to "NULL" makes the factory report that there is no resource folder. A real
// folder of that name is set up in the working directory, so taking the word for a relative path
// would be noticed: the planted prefab would be read or a new file written beside it.
TEST_F(PrefabFileTest, WithoutAResourcesFolderNothingIsSavedOrRead)
{
    GameObject* const ship = LiveWithTransform("Ship", MathLib::ZVector3(0.0f, 0.0f, 0.0f));
    MaterialComponent material;
    const fs::path work = folder / "work";
    fs::create_directories(work / "NULL" / "Prefabs");
    std::ofstream(work / "NULL" / "Prefabs" / "Planted.PREFAB") << "Prefab:\nGameObject:\nstring prefabName:Planted\n";
    // The working directory belongs to the whole process and is changed to a place inside the
    // temporary folder. It is put back before the checks and before TearDown removes that folder.
    const fs::path previous = fs::current_path();
    fs::current_path(work);
    factory.RedirectResourceFolder("Resources", "NULL");
    std::string printed;
    {
        CoutCapture capture;
        EXPECT_EQ(factory.SavePrefab("Ship", ship), nullptr);
        EXPECT_EQ(factory.SaveMaterial("Hull", &material), nullptr);
        factory.LoadResourceFolder("Prefabs", "Resources");
        // Copied out because the capture ends with the block, while the comparison comes after the
        // directory is restored.
        printed = capture.Text();
    }
    fs::current_path(previous);
    const std::string missing = "no \"Resources\" folder beside the program or above it\n";
    // Two messages for three calls: each save reports the missing folder, while loading passes
    // over it in silence.
    EXPECT_EQ(printed, "SavePrefab: " + missing + "SaveMaterial: " + missing);
    EXPECT_TRUE(factory.GetPrefabMap().empty());
    EXPECT_TRUE(factory.GetMaterialMap().empty());
    EXPECT_FALSE(fs::exists(work / "NULL" / "Prefabs" / "Ship.PREFAB"));
}

} // namespace
