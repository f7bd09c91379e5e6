/*
 * Checks that text scene files load into the factory's object and component maps and save back
 * out. A test writes scene text or builds live objects, runs a load or save, then compares the
 * objects, the render settings, the printed messages and the bytes of the file. SceneProbe offers
 * variables of many types, so that one component can exercise most of the format. The render
 * settings belong to one global graphics object, so the fixture takes them before each test and
 * puts them back after it. A scene asked for with ChangeScene is loaded by FlushPendingChanges.
 */
#include "runtime/tests/FactoryFixture.h"

#include "factory/graphics/Graphics.h"
#include "math/Vector2.h"
#include "math/Vector3.h"
#include "math/Vector4.h"
#include "physics/Collider.h"
#include "physics/PhysicsSystem.h"
#include "reflection/ClassRegistry.h"
#include "reflection/ObjectBlocks.h"
#include "runtime/Transform.h"
#include "tests/SceneFolder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <list>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

using MathLib::ZVector2;
using MathLib::ZVector3;
using MathLib::ZVector4;

// Registered classes live at global scope: their type names are their keys.

// One variable of every word the files know, and a few they do not write.
class SceneProbe : public Monobehaviour
{
public:
    // Ties each name to the address of its member; lines in a file are matched by this name and
    // the type word. The order of these calls does not show in a file, where the variables come
    // sorted by name: armed, big, colour, count and so on.
    SceneProbe()
    {
        AddVariable("count", &count);
        AddVariable("big", &big);
        AddVariable("speed", &speed);
        AddVariable("armed", &armed);
        AddVariable("label", &label);
        AddVariable("offset", &offset);
        AddVariable("heading", &heading);
        AddVariable("colour", &colour);
        AddVariable("ids", &ids);
        AddVariable("longs", &longs);
        AddVariable("weights", &weights);
        AddVariable("flags", &flags);
        AddVariable("names", &names);
        AddVariable("path", &path);
        AddVariable("parts", &parts);
        AddVariable("targets", &targets);
        AddVariable("order", &order);
        AddVariable("leader", &leader);
    }
    Component* GetClass() override { return new SceneProbe(); }
    Component* Clone() override { return new SceneProbe(*this); }
    // Counts the calls, so a test can tell that a load initialised a component exactly once and
    // that a refused load did not do it again.
    void       Init() override { ++initCount; }

    int                      count = 0;
    long                     big = 0;
    float                    speed = 0.0f;
    bool                     armed = false;
    std::string              label;
    ZVector2                 offset;
    ZVector3                 heading;
    ZVector4                 colour;
    std::vector<int>         ids;
    std::vector<long>        longs;
    std::vector<float>       weights;
    std::vector<bool>        flags;
    std::vector<std::string> names;
    std::vector<ZVector3>    path;
    std::vector<Component*>  parts;
    std::vector<GameObject*> targets;
    std::list<int>           order;
    // A single object pointer has no line in a written block, even when it is set; the block test
    // shows this.
    GameObject*              leader = nullptr;
    int                      initCount = 0;
};

// Joins physics as soon as it exists, so one left behind shows.
class SceneEagerCollider : public Collider
{
public:
    SceneEagerCollider() { AddToPhysics(); }
    Component* GetClass() override { return new SceneEagerCollider(); }
};

namespace
{

namespace fs = std::filesystem;

// Written exactly as a save writes it, apart from the counter, which a save puts back to 1. A line
// of '=' opens each object and a line of '-' each component, so the text doubles as the expected
// output.
const char* const cWorkedExample =
    "Scene:\n"
    "bool LensFlare:1\n"
    "float LensAlpha:0.25\n"
    "float GlowThreshold:1\n"
    "bool RenderSkybox:1\n"
    "int uGhosts:4\n"
    "float uGhostDispersal:0.37\n"
    "float uHaloWidth:0.45\n"
    "float uDistortion:1.5\n"
    "float R_fxaaSpanMax:8\n"
    "float R_fxaaReduceMin:0.0078125\n"
    "float R_fxaaReduceMul:0.125\n"
    "currentSceneID:2\n"
    "==============================\n"
    "GameObject:\n"
    "list|int childrenID:\n"
    "bool dontDestroyOnLoad:False\n"
    "long familyID:1\n"
    "int gameObjID:1\n"
    "string gameObjName:Ship\n"
    "int isActive:1\n"
    "GameObject parent:\n"
    "string prefabName:Ship\n"
    "string sceneID:Level1S1|1\n"
    "string tagName:Player\n"
    "int toBeDestroyed:0\n"
    "---\n"
    "Transform:\n"
    "Vector3 m_box.e:x:1, y:1, z:1\n"
    "Vector3 m_box.m_halfExtents:x:0.5, y:0.5, z:0.5\n"
    "Vector3 m_position:x:3, y:2, z:0\n"
    "float m_rotation:0\n"
    "Vector3 m_rotationAxis:x:0, y:1, z:0\n"
    "Vector3 m_scale:x:1, y:1, z:1\n";

// An object block with only the lines a test cares about.
std::string Block(const std::string& name, int id, const std::string& extra = "")
{
    return "==============================\n"
           "GameObject:\n"
           "string gameObjName:" + name + "\n"
           "int gameObjID:" + std::to_string(id) + "\n"
           "string prefabName:" + name + "\n"
           "string sceneID:Bad|" + std::to_string(id) + "\n" + extra;
}

// Holds by value the settings that the head of a scene file can change, so they can be put back
// after a test.
struct RenderSettings
{
    bool  renderSkybox;
    bool  lensFlare;
    float lensAlpha;
    int   ghosts;
    float ghostDispersal;
    float haloWidth;
    float distortion;
    float glowThreshold;
    float spanMax;
    float reduceMin;
    float reduceMul;
};

RenderSettings TakeSettings()
{
    // The values fill the struct by position. Their order must follow the declaration of the
    // fields, because most are floats and two swapped ones would still compile.
    const graphics& g = graphics::GetInstance();
    return { g.RenderSkybox, g.LensFlare, g.LensAlpha, g.uGhosts, g.uGhostDispersal, g.uHaloWidth,
             g.uDistortion, g.GlowThreshold, g.R_fxaaSpanMax, g.R_fxaaReduceMin, g.R_fxaaReduceMul };
}

void PutSettings(const RenderSettings& s)
{
    graphics& g = graphics::GetInstance();
    g.RenderSkybox = s.renderSkybox;
    g.LensFlare = s.lensFlare;
    g.LensAlpha = s.lensAlpha;
    g.uGhosts = s.ghosts;
    g.uGhostDispersal = s.ghostDispersal;
    g.uHaloWidth = s.haloWidth;
    g.uDistortion = s.distortion;
    g.GlowThreshold = s.glowThreshold;
    g.R_fxaaSpanMax = s.spanMax;
    g.R_fxaaReduceMin = s.reduceMin;
    g.R_fxaaReduceMul = s.reduceMul;
}

class SceneFileTest : public FactoryTest
{
protected:
    // The base fixture is set up first, as the registrations need its factory. Registering the
    // test classes again for each test is harmless, since outside a reload the first prototype
    // stays. The settings are taken before a test can load a scene.
    void SetUp() override
    {
        FactoryTest::SetUp();
        factory.RegisterCoreComponents();
        RegisterComponentType<SceneProbe>();
        RegisterComponentType<SceneEagerCollider>();
        settings = TakeSettings();
    }

    // The settings live in a global object, so without this step a scene loaded by one test would
    // change the starting values of the next.
    void TearDown() override
    {
        PutSettings(settings);
        FactoryTest::TearDown();
    }

    std::string ScenePath(const std::string& sceneName) const
    {
        return resources.ScenePath(sceneName);
    }

    void WriteScene(const std::string& sceneName, const std::string& text) const
    {
        resources.WriteScene(sceneName, text);
    }

    std::string ReadScene(const std::string& sceneName) const
    {
        // Read as raw bytes, because tests compare whole files and carriage returns matter here. A
        // file that cannot be opened gives an empty string.
        std::ifstream file(ScenePath(sceneName), std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    std::vector<std::string> SceneFolderNames() const
    {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder / "Scenes"))
        {
            names.push_back(entry.path().filename().string());
        }
        // A directory is listed in no fixed order, so the names are sorted before they are
        // compared.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Loads with standard output captured; the text goes to printed.
    bool Load(const std::string& sceneName, std::string* printed = nullptr)
    {
        // Must live across the load, since the messages are read from it afterwards. The text is
        // dropped when the caller gives no string for it.
        CoutCapture capture;
        const bool loaded = factory.LoadScene(sceneName);
        if (printed != nullptr)
        {
            *printed = capture.Text();
        }
        return loaded;
    }

    // Drops whatever the save prints; tests that check the messages call the factory directly
    // under a capture of their own. With makeCurrent false the current scene name stays as it was.
    bool Save(const std::string& sceneName, bool makeCurrent = true)
    {
        CoutCapture capture;
        return factory.SaveScene(sceneName, makeCurrent);
    }

    // Object names in store order.
    std::vector<std::string> LiveNames()
    {
        std::vector<std::string> names;
        for (const GameObjectMap::value_type& group : factory.GetGameObjectMap())
        {
            for (const GameObjectGroup::value_type& entry : group.second)
            {
                names.push_back(entry.second->name);
            }
        }
        return names;
    }

    GameObject* Named(const std::string& objectName)
    {
        return factory.FindGameObject(objectName);
    }

    // Every stored component belongs to a stored object that lists it, and
    // every listed component is stored.
    void ExpectNoOrphans()
    {
        // Works in two passes: the first collects the addresses of the stored objects and checks
        // their component lists, and the second checks each stored component against that set.
        std::set<const GameObject*> live;
        for (const GameObjectMap::value_type& group : factory.GetGameObjectMap())
        {
            for (const GameObjectGroup::value_type& entry : group.second)
            {
                live.insert(entry.second);
                for (const std::map<std::string, int>::value_type& listed : entry.second->components)
                {
                    // Looks the component up with and without a map given; both ways have to reach
                    // the same object.
                    EXPECT_EQ(entry.second->GetComponent(listed.first), entry.second->GetComponent(listed.first,
                              &factory.GetComponentMap())) << listed.first;
                    EXPECT_NE(entry.second->GetComponent(listed.first), nullptr) << listed.first;
                }
            }
        }
        for (const ComponentMap::value_type& group : factory.GetComponentMap())
        {
            for (const ComponentGroup::value_type& entry : group.second)
            {
                // Ends only this helper, not the test that called it; the lines below read the
                // component.
                ASSERT_NE(entry.second, nullptr);
                EXPECT_EQ(live.count(entry.second->owner), 1u) << group.first << " " << entry.first;
                // The expectation above does not stop on failure. An owner that is not among the
                // live objects may be a dangling pointer, so it is read only after its address was
                // found in the set.
                if (live.count(entry.second->owner) != 0)
                {
                    const std::map<std::string, int>& listed = entry.second->owner->components;
                    // The object's list maps a class name to a component id, and the store is
                    // keyed by the same two values, so both must agree.
                    const std::map<std::string, int>::const_iterator found = listed.find(group.first);
                    EXPECT_TRUE(found != listed.end() && found->second == entry.first) << group.first;
                }
            }
        }
    }

    SceneFolder     resources;
    // A reference into resources, not a copy, so it has to stay declared after the object it
    // refers to.
    const fs::path& folder = resources.root;
    RenderSettings  settings {};
};

// The first save differs from the text only in the counter. A second load and save must then give
// the same bytes, which shows that the written form is stable.
TEST_F(SceneFileTest, WorkedExampleLoadsAndSavesBackWithTheCounterReset)
{
    WriteScene("Level1S1", cWorkedExample);
    ASSERT_TRUE(Load("Level1S1"));

    const graphics& g = graphics::GetInstance();
    EXPECT_TRUE(g.LensFlare);
    EXPECT_EQ(g.LensAlpha, 0.25f);
    EXPECT_EQ(g.uGhosts, 4);
    EXPECT_EQ(g.uGhostDispersal, 0.37f);
    EXPECT_EQ(g.R_fxaaReduceMin, 0.0078125f);
    GameObject* const ship = Named("Ship");
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->id, 1);
    EXPECT_EQ(ship->tag, "Player");
    EXPECT_EQ(ship->sceneID, "Level1S1|1");
    EXPECT_EQ(factory.GetGameObjectByID(1), ship);
    const Transform* const transform = ship->GetComponent<Transform>();
    ASSERT_NE(transform, nullptr);
    EXPECT_EQ(transform->m_position.x, 3.0f);
    EXPECT_EQ(transform->m_position.y, 2.0f);
    EXPECT_EQ(factory.GetCurrentSceneName(), "Level1S1");

    ASSERT_TRUE(Save("Level1S1"));
    std::string expected = cWorkedExample;
    // "currentSceneID:2" is 16 characters long, so exactly that text is exchanged and the line end
    // stays. The saved counter is the number of kept objects plus one, and nothing was kept here.
    expected.replace(expected.find("currentSceneID:2"), 16, "currentSceneID:1");
    const std::string firstSave = ReadScene("Level1S1");
    EXPECT_EQ(firstSave, expected);
    // A finished save leaves no temporary file under this name.
    EXPECT_FALSE(fs::exists(ScenePath("Level1S1") + ".saving"));

    ASSERT_TRUE(Load("Level1S1"));
    ASSERT_TRUE(Save("Level1S1"));
    EXPECT_EQ(ReadScene("Level1S1"), firstSave);
    // One Ship, not two: the second load replaced the live objects instead of adding to them.
    EXPECT_EQ(LiveNames(), std::vector<std::string>({ "Ship" }));
}

TEST_F(SceneFileTest, HeadLinesAreFoundByKeyInAnyOrderAndTheCounterIsNeverRead)
{
    graphics& g = graphics::GetInstance();
    // Set before the load and missing from the file, so 0.75 must survive: a head line that is
    // absent leaves its setting alone.
    g.uHaloWidth = 0.75f;
    g.RenderSkybox = true;
    // The head has no "Scene:" line, its keys are out of order, its lines end in a carriage return
    // and line feed, and one number follows blanks. All of it must still be read.
    WriteScene("Head", "float GlowThreshold:1e+06\r\n"
                       "bool RenderSkybox:0\r\n"
                       "currentSceneID:40\r\n"
                       "int uGhosts:-2\r\n"
                       "float LensAlpha:0.5\r\n"
                       "float uDistortion:  7\r\n");
    ASSERT_TRUE(Load("Head"));
    EXPECT_EQ(g.GlowThreshold, 1000000.0f);
    EXPECT_FALSE(g.RenderSkybox);
    EXPECT_EQ(g.uGhosts, -2);
    EXPECT_EQ(g.LensAlpha, 0.5f);
    EXPECT_EQ(g.uDistortion, 7.0f);
    EXPECT_EQ(g.uHaloWidth, 0.75f);

    ASSERT_TRUE(Save("Head"));
    const std::string saved = ReadScene("Head");
    // The search text begins with a line break, so it can only match at the start of a line and
    // with the whole key.
    EXPECT_NE(saved.find("\nfloat GlowThreshold:1e+06\n"), std::string::npos);
    EXPECT_NE(saved.find("\nbool RenderSkybox:0\n"), std::string::npos);
    EXPECT_NE(saved.find("\nfloat uHaloWidth:0.75\n"), std::string::npos);
    // The file said 40 and the save says 1, so the counter is worked out afresh and not carried
    // over.
    EXPECT_NE(saved.find("\ncurrentSceneID:1\n"), std::string::npos);
}

TEST_F(SceneFileTest, ObjectsTakeNewIdsInFileOrder)
{
    // The ids in the file run 7 then 3, and the load gives 1 then 2: position in the file decides,
    // not the old id.
    WriteScene("Order", std::string("Scene:\n") + Block("Beta", 7, "long familyID:7\n") +
                            Block("Alpha", 3, "long familyID:3\n"));
    ASSERT_TRUE(Load("Order"));
    GameObject* const beta = Named("Beta");
    GameObject* const alpha = Named("Alpha");
    ASSERT_NE(beta, nullptr);
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(beta->id, 1);
    EXPECT_EQ(beta->familyID, 1);
    EXPECT_EQ(alpha->id, 2);
    EXPECT_EQ(alpha->familyID, 2);
    // The scene key keeps the text from the file although the id is now 2. References are matched
    // through that key, so it must not follow the renumbering during the load.
    EXPECT_EQ(alpha->sceneID, "Bad|3");
    // The counter stands at the next free id, one above the last one given.
    EXPECT_EQ(factory.GetObjectCounter(), 3);
    EXPECT_EQ(factory.GetFamilyIDList(), std::vector<int>({ 1, 2 }));
}

// Ids are given against file order, so the load renumbers every object and
// references written with stale ids would land on other objects.
TEST_F(SceneFileTest, ChildrenAndReferencesSurviveTwoRoundTrips)
{
    // Starting high keeps the ids made here well away from the 1 to 4 that the load hands out, so
    // a reference still holding an old id could not resolve by luck.
    factory.GetObjectCounter() = 10;
    GameObject* const wing = factory.CreateGameObject("Wing", false);
    GameObject* const turret = factory.CreateGameObject("Turret", false);
    GameObject* const target = factory.CreateGameObject("Target", false);
    GameObject* const ship = factory.CreateGameObject("Ship", false);
    factory.ReassignDeletedPtrs();
    ASSERT_TRUE(wing->SetParent(ship->id));
    ASSERT_TRUE(turret->SetParent(ship->id));
    for (GameObject* const object : { wing, turret, target, ship })
    {
        factory.AddComponent(object, "Transform", false);
    }
    SceneProbe* const shipProbe = static_cast<SceneProbe*>(factory.AddComponent(ship, "SceneProbe", false));
    SceneProbe* const targetProbe = static_cast<SceneProbe*>(factory.AddComponent(target, "SceneProbe", false));
    ASSERT_NE(shipProbe, nullptr);
    // Neither in order of name nor of creation, so a load that sorted or regrouped the references
    // would be caught.
    shipProbe->targets = { turret, target, wing };
    targetProbe->targets = { ship };
    shipProbe->heading = ZVector3(1.0f, -2.5f, 0.125f);

    ASSERT_TRUE(Save("Fleet"));
    // The first trip reads the file with the original ids, and the second reads the one written
    // after renumbering.
    for (int trip = 0; trip < 2; ++trip)
    {
        SCOPED_TRACE(trip);
        ASSERT_TRUE(Load("Fleet"));
        ExpectNoOrphans();
        EXPECT_EQ(LiveNames(), std::vector<std::string>({ "Ship", "Target", "Turret", "Wing" }));
        GameObject* const loadedShip = Named("Ship");
        ASSERT_NE(loadedShip, nullptr);
        EXPECT_EQ(loadedShip->id, 1);
        EXPECT_EQ(Named("Wing")->GetParent(), loadedShip);
        EXPECT_EQ(Named("Turret")->GetParent(), loadedShip);
        EXPECT_EQ(Named("Target")->GetParent(), nullptr);
        EXPECT_EQ(Named("Wing")->familyID, 1);
        // Ship and its two children share family 1, and Target, which has no parent, forms family
        // 2.
        EXPECT_EQ(factory.GetFamilyIDList(), std::vector<int>({ 1, 2 }));

        SceneProbe* const loadedShipProbe = loadedShip->GetComponent<SceneProbe>();
        SceneProbe* const loadedTargetProbe = Named("Target")->GetComponent<SceneProbe>();
        ASSERT_NE(loadedShipProbe, nullptr);
        ASSERT_NE(loadedTargetProbe, nullptr);
        std::vector<std::string> targetNames;
        for (const GameObject* const object : loadedShipProbe->targets)
        {
            targetNames.push_back(object->name);
        }
        // Every key names an object later in the file, so all wait and keep
        // their order.
        EXPECT_EQ(targetNames, std::vector<std::string>({ "Turret", "Target", "Wing" }));
        ASSERT_EQ(loadedTargetProbe->targets.size(), 1u);
        EXPECT_EQ(loadedTargetProbe->targets[0], loadedShip);
        EXPECT_EQ(loadedShipProbe->heading.y, -2.5f);
        // Each load builds a new component, so the count is 1 on both trips and does not add up.
        EXPECT_EQ(loadedShipProbe->initCount, 1);

        ASSERT_TRUE(Save("Fleet"));
    }
    // The first file was written before any renumbering; the next two agree
    // byte for byte.
    const std::string secondSave = ReadScene("Fleet");
    ASSERT_TRUE(Load("Fleet"));
    ASSERT_TRUE(Save("Fleet"));
    EXPECT_EQ(ReadScene("Fleet"), secondSave);
    // The loaded ids follow the file: Ship 1, Target 2, Turret 3, Wing 4. The probe's targets
    // Turret, Target and Wing therefore read 3, 2, 4, and the children read 4, 3 because Wing was
    // attached before Turret.
    EXPECT_NE(secondSave.find("vec|GameObject targets:Fleet|3,Fleet|2,Fleet|4\n"), std::string::npos);
    EXPECT_NE(secondSave.find("list|int childrenID:Fleet|4,Fleet|3\n"), std::string::npos);
    EXPECT_NE(secondSave.find("GameObject parent:Fleet|1\n"), std::string::npos);
}

// The files have no escape: a line break inside a value would end its line,
// a trailing carriage return would be taken for part of the line end.
TEST_F(SceneFileTest, LineBreaksInsideValuesAreSavedAsBlanks)
{
    GameObject* const ship = factory.CreateGameObject("Two\nLines", false);
    // The carriage return and the line feed count as two breaks, and each becomes one blank, so
    // the tag comes back as "Crlf" with two blanks after it.
    ship->tag = "Crlf\r\n";
    SceneProbe* const probe = static_cast<SceneProbe*>(factory.AddComponent(ship, "SceneProbe", false));
    ASSERT_NE(probe, nullptr);
    probe->label = "ends with\r";
    probe->names = { "a\nb", "c" };
    std::string printed;
    {
        // The factory is called directly, as the Save helper would throw the message away.
        CoutCapture capture;
        ASSERT_TRUE(factory.SaveScene("Breaks", true));
        printed = capture.Text();
    }
    // The name, the prefab name it was made with, the tag's two, the label and
    // one element.
    EXPECT_EQ(printed, ScenePath("Breaks") + ": 6 line breaks inside values saved as blanks\n");

    ASSERT_TRUE(Load("Breaks"));
    EXPECT_EQ(LiveNames(), std::vector<std::string>({ "Two Lines" }));
    GameObject* const loaded = Named("Two Lines");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->tag, "Crlf  ");
    SceneProbe* const loadedProbe = loaded->GetComponent<SceneProbe>();
    ASSERT_NE(loadedProbe, nullptr);
    EXPECT_EQ(loadedProbe->label, "ends with ");
    EXPECT_EQ(loadedProbe->names, std::vector<std::string>({ "a b", "c" }));

    {
        CoutCapture capture;
        ASSERT_TRUE(factory.SaveScene("Breaks", true));
        // The live values were read from the cleaned file and hold no breaks any more, so a second
        // save has nothing to report.
        EXPECT_EQ(capture.Text(), "");
    }
    const std::string settled = ReadScene("Breaks");
    ASSERT_TRUE(Load("Breaks"));
    ASSERT_TRUE(Save("Breaks"));
    EXPECT_EQ(ReadScene("Breaks"), settled);
}

// One value, the form in which it comes back, and how many separator runs it holds. With no runs
// the value must stay as it is and the save must print nothing.
struct SeparatorRunCase
{
    std::string value;
    std::string readBack;
    int         runs;       // in one value
};

// A run of three '-' or '=' inside a value would end its block on reading:
// the rest of the object, or the whole scene, would be lost.
TEST_F(SceneFileTest, SeparatorRunsInsideValuesAreSavedSpacedAndTheObjectsComeBackWhole)
{
    // A run is taken as long as it goes: five dashes are one run and come back as five dashes with
    // four blanks between them. Pairs, as in "a--b==c", are too short to end a block and stay.
    const std::vector<SeparatorRunCase> cases = {
        { "---", "- - -", 1 },
        { "===", "= = =", 1 },
        { "--- PAUSED ---", "- - - PAUSED - - -", 2 },
        { "-----", "- - - - -", 1 },
        { "A === B", "A = = = B", 1 },
        { "a--b==c", "a--b==c", 0 },
    };
    for (const SeparatorRunCase& test : cases)
    {
        SCOPED_TRACE(test.value);
        // The cases share one factory, so objects of the previous case have to go before the next
        // pair is made.
        factory.DestroyAllGameObjects(factory.GetGameObjectMap(), factory.GetComponentMap());
        GameObject* const sign = factory.CreateGameObject("Sign", false);
        sign->tag = test.value;
        SceneProbe* const probe = static_cast<SceneProbe*>(factory.AddComponent(sign, "SceneProbe", false));
        ASSERT_NE(probe, nullptr);
        probe->label = test.value;
        // Speed is written after label, so this value would be lost if the label's dashes ended
        // the component block early.
        probe->speed = 7.5f;
        Transform* const signTransform = static_cast<Transform*>(factory.AddComponent(sign, "Transform", false));
        ASSERT_NE(signTransform, nullptr);
        signTransform->m_position = ZVector3(1.0f, 2.0f, 3.0f);
        // A second object, which would be missing after the load if a run of '=' in Sign ended the
        // scene early.
        factory.CreateGameObject("Tail", false);

        std::string printed;
        {
            CoutCapture capture;
            ASSERT_TRUE(factory.SaveScene("Runs", true));
            printed = capture.Text();
        }
        // The tag and the label.
        const int runs = 2 * test.runs;
        // With "--- PAUSED ---" both the tag and the label hold two runs, so the message says 4.
        // No case here gives exactly 1, so the plural wording fits them all.
        EXPECT_EQ(printed, runs == 0 ? std::string() : ScenePath("Runs") + ": " + std::to_string(runs) +
                               " runs of three or more '-' or '=' inside values saved with blanks between\n");

        std::string loadPrinted;
        ASSERT_TRUE(Load("Runs", &loadPrinted));
        EXPECT_EQ(loadPrinted, "");
        EXPECT_EQ(LiveNames(), std::vector<std::string>({ "Sign", "Tail" }));
        GameObject* const loaded = Named("Sign");
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->tag, test.readBack);
        const SceneProbe* const loadedProbe = loaded->GetComponent<SceneProbe>();
        ASSERT_NE(loadedProbe, nullptr);
        EXPECT_EQ(loadedProbe->label, test.readBack);
        EXPECT_EQ(loadedProbe->speed, 7.5f);
        const Transform* const loadedTransform = loaded->GetComponent<Transform>();
        ASSERT_NE(loadedTransform, nullptr);
        EXPECT_EQ(loadedTransform->m_position, ZVector3(1.0f, 2.0f, 3.0f));
        const std::string saved = ReadScene("Runs");
        // Looks at the raw file as well, because the values read back do not show by themselves
        // what was written.
        EXPECT_EQ(saved.find("PAUSED ---"), std::string::npos);
        EXPECT_EQ(saved.find("A ==="), std::string::npos);

        // What was read back saves unchanged, without a word.
        {
            CoutCapture capture;
            ASSERT_TRUE(factory.SaveScene("Runs", true));
            EXPECT_EQ(capture.Text(), "");
        }
    }
}

// Both kinds of change of one save are told in its one line.
TEST_F(SceneFileTest, LineBreaksAndSeparatorRunsOfOneSaveAreToldInOneLine)
{
    GameObject* const ship = factory.CreateGameObject("Ship", false);
    // Holds one line break and one run of dashes, so both halves of the message appear in their
    // singular form.
    ship->tag = "a\nb ---";
    CoutCapture capture;
    ASSERT_TRUE(factory.SaveScene("Both", true));
    EXPECT_EQ(capture.Text(), ScenePath("Both") + ": 1 line break inside values saved as blanks; 1 run of three or "
                                                 "more '-' or '=' inside values saved with blanks between\n");
}

TEST_F(SceneFileTest, ReferencesInTheEarlierFormStillLoad)
{
    // The scene is saved under "Bad" because the keys made by Block begin with that name. In the
    // list "Bad|2,3,Other|2" the first names Target, the bare 3 is completed to Bad|3 and names
    // Turret, and the last matches nothing.
    WriteScene("Bad", std::string("Scene:\n") +
                          Block("Ship", 1, "---\nSceneProbe:\nvec|GameObject targets:Bad|2,3,Other|2\n") +
                          Block("Target", 2) + Block("Turret", 3));
    ASSERT_TRUE(Load("Bad"));
    SceneProbe* const probe = Named("Ship")->GetComponent<SceneProbe>();
    ASSERT_NE(probe, nullptr);
    // A bare id is taken in the scene being loaded; a key of no object is
    // dropped.
    EXPECT_EQ(probe->targets, std::vector<GameObject*>({ Named("Target"), Named("Turret") }));
}

struct MalformedCase
{
    const char* label;
    std::string text;
    // Begins with the number of the line at which reading stopped.
    std::string fault;   // after "<path>:"
};

// Bytes of no scene, the last one inside a line.
std::string RandomBytes(unsigned seed, size_t count)
{
    // A fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 generator(seed);
    std::string bytes;
    for (size_t i = 0; i < count; ++i)
    {
        bytes += static_cast<char>(generator() & 0xff);
    }
    // Overwrites the last byte so that it cannot be a line break and the text surely ends inside a
    // line. The count must be above zero, since back needs a byte to refer to.
    bytes.back() = 'x';
    return bytes;
}

std::string LastLineOf(const std::string& text)
{
    // Meant for text that ends inside a line: the number of line breaks plus one is then the
    // number of the unfinished line.
    return std::to_string(std::count(text.begin(), text.end(), '\n') + 1);
}

// The file is read whole before anything changes: one that stops early says
// where, and the live scene, its name and the render settings stay as they
// were; nothing of the file is built, initialised or left in physics.
TEST_F(SceneFileTest, AFileThatStopsEarlySaysWhereAndChangesNothing)
{
    // The scene that must survive every failed load. Its LensAlpha of 0.25 and the position 4, 5,
    // 6 differ from the values in the broken files, so any of those that slipped through would
    // show.
    WriteScene("Before", "Scene:\nfloat LensAlpha:0.25\n" +
                             Block("Old", 1, "---\nSceneProbe:\nstring label:old\n---\nTransform:\n"
                                             "Vector3 m_position:x:4, y:5, z:6\n"));
    ASSERT_TRUE(Load("Before"));
    GameObject* const old = Named("Old");
    ASSERT_NE(old, nullptr);
    const SceneProbe* const oldProbe = old->GetComponent<SceneProbe>();
    ASSERT_NE(oldProbe, nullptr);
    ASSERT_EQ(oldProbe->initCount, 1);

    // A sound object placed before the fault in most cases. Loading piece by piece would build it
    // before the fault was met, and the name "Good" would then appear among the live objects.
    const std::string good = Block("Good", 1, "---\nTransform:\nVector3 m_position:x:1, y:2, z:3\n");
    const std::string noise = RandomBytes(41, 4096);
    // Has a valid head, a valid object and then a value that breaks off, so settings applied too
    // early would leave LensAlpha at 0.875.
    const std::string cutValue = "Scene:\nfloat LensAlpha:0.875\n" + good +
                                 Block("Cut", 2, "---\nSceneProbe:\nstring label:PAUS");
    const std::vector<MalformedCase> cases = {
        { "cut after a component separator", "Scene:\n" + good + Block("Cut", 2, "---\nSceneEagerCollider:\n---\n"),
          "19: the file ends before the class line of a component" },
        { "a block left open", "Scene:\n" + good + Block("Open", 2, "---\n"),
          "17: the file ends before the class line of a component" },
        { "cut inside a class line", "Scene:\n" + good + Block("Cut", 2, "---\nSceneEagerCollider:\n---\nTransf"),
          "20: unknown class \"Transf\"" },
        { "unknown class", "Scene:\n" + good + Block("Odd", 2, "---\nTransform:\n---\nFoo:\nint hp:3\n"),
          "20: unknown class \"Foo\"" },
        { "bad int", "Scene:\n" + good + Block("Odd", 2, "---\nSceneEagerCollider:\n---\nSceneProbe:\nint count:x1\n"),
          "21: invalid stoi argument" },
        { "bad object int", "Scene:\n" + Block("Odd", 2, "int isActive:yes\n"), "8: invalid stoi argument" },
        { "long beyond 32 bits", "Scene:\n" + good + Block("Odd", 2, "---\nSceneProbe:\nlong big:3000000000\n"),
          "19: stol argument out of range" },
        { "lone point in a vector", "Scene:\n" + good + Block("Odd", 2, "---\nTransform:\nVector3 m_scale:x:., y:1, z:1\n"),
          "19: invalid stof argument" },
        { "bad number in a list", "Scene:\n" + good + Block("Odd", 2, "---\nSceneProbe:\nvec|int ids:1|.|3\n"),
          "19: invalid stoi argument" },
        { "head value", "Scene:\nfloat LensAlpha:0.875\nbool LensFlare:True\n" + good, "3: invalid stoi argument" },
        { "head line without a colon", "int uGhosts 3\n" + good, "1: invalid stoi argument" },
        { "cut inside an object line", "Scene:\n" + good + Block("Cut", 2, "int isActive:1"),
          "17: the file ends inside a line" },
        { "cut inside a component line", "Scene:\n" + good + Block("Cut", 2, "---\nSceneEagerCollider:\nfloat m_r"),
          "19: the file ends inside a line" },
        { "cut inside a value", cutValue, LastLineOf(cutValue) + ": the file ends inside a line" },
        { "cut in the head", "Scene:\nbool LensFl", "2: the file ends inside a line" },
        { "random bytes", noise, LastLineOf(noise) + ": the file ends inside a line" },
    };
    for (const MalformedCase& test : cases)
    {
        SCOPED_TRACE(test.label);
        WriteScene("Bad", test.text);
        std::string printed;
        EXPECT_FALSE(Load("Bad", &printed));
        EXPECT_EQ(printed, ScenePath("Bad") + ":" + test.fault + "\n");
        EXPECT_EQ(factory.GetCurrentSceneName(), "Before");
        EXPECT_EQ(LiveNames(), std::vector<std::string>({ "Old" }));
        // Compares addresses: the very same object must still be there, not an equal one built
        // again.
        EXPECT_EQ(Named("Old"), old);
        EXPECT_EQ(factory.GetGameObjectByID(1), old);
        EXPECT_EQ(factory.GetGameObjectByID(2), nullptr);
        EXPECT_EQ(old->GetComponent<SceneProbe>(), oldProbe);
        EXPECT_EQ(oldProbe->label, "old");
        // Still 1, so the failed load did not initialise the old component a second time.
        EXPECT_EQ(oldProbe->initCount, 1);
        const Transform* const oldTransform = old->GetComponent<Transform>();
        ASSERT_NE(oldTransform, nullptr);
        EXPECT_EQ(oldTransform->m_position, ZVector3(4.0f, 5.0f, 6.0f));
        EXPECT_EQ(graphics::GetInstance().LensAlpha, 0.25f);
        ExpectNoOrphans();
        // Some of the broken files name SceneEagerCollider before their fault. That class joins
        // physics in its constructor, so one built and then forgotten would still be in this list.
        for (const Collider* const collider : PhysicsSystem::GetInstance().colliderList)
        {
            EXPECT_EQ(dynamic_cast<const SceneEagerCollider*>(collider), nullptr);
        }
    }

    // A scene change still happens: to the scene, empty but for kept objects,
    // with nothing of the file built.
    WriteScene("Bad", cutValue);
    // Only asks for the change; the load and its message come with FlushPendingChanges below,
    // which is why the capture starts there.
    factory.ChangeScene("Bad");
    std::string printed;
    {
        CoutCapture capture;
        factory.FlushPendingChanges();
        printed = capture.Text();
    }
    EXPECT_EQ(printed, ScenePath("Bad") + ":" + LastLineOf(cutValue) + ": the file ends inside a line\n");
    // Unlike a direct LoadScene, which left the name at "Before", a scene change takes the new
    // name even when the file cannot be read.
    EXPECT_EQ(factory.GetCurrentSceneName(), "Bad");
    EXPECT_TRUE(LiveNames().empty());
    // The head of the broken file held 0.875, so the settings were not taken from it in this path
    // either.
    EXPECT_EQ(graphics::GetInstance().LensAlpha, 0.25f);
    ExpectNoOrphans();
}

struct KeptIdCase
{
    int keptId;
    int loadedCount;
};

// An object kept over a load during play keeps its id, whatever it is; the
// loaded ones are numbered above it, so no id names two live objects. The
// file's own ids (the kept one's among them) and prefab names change nothing.
TEST_F(SceneFileTest, ObjectsLoadedBesideAKeptOneTakeIdsOfTheirOwn)
{
    // Ids 1 and 2 clash with ids written in the file, while 7 lies above all of them, so both a
    // clash and a gap are covered.
    const KeptIdCase cases[] = { { 1, 2 }, { 1, 3 }, { 2, 2 }, { 2, 3 }, { 7, 2 }, { 7, 3 } };
    for (const KeptIdCase& test : cases)
    {
        SCOPED_TRACE("kept id " + std::to_string(test.keptId) + ", " + std::to_string(test.loadedCount) + " loaded");
        std::string text = "Scene:\n";
        for (int i = 1; i <= test.loadedCount; ++i)
        {
            // The first loaded object takes the name of the kept one, and so its prefab name as
            // well, to show that equal names do not mix the two up.
            text += Block(i == 1 ? "Keeper" : "Loaded" + std::to_string(i), i,
                          "long familyID:" + std::to_string(i) + "\n---\nSceneEagerCollider:\n");
        }
        WriteScene("Next", text);
        GameObject* const keeper = AddLive("Keeper", test.keptId);
        // Together with the play state set below, this flag carries the object over the scene
        // change.
        keeper->dontDestroyOnLoad = true;
        factory.ReassignDeletedPtrs();
        factory.GetPlayState() = 1;

        factory.ChangeScene("Next");
        {
            CoutCapture capture;
            factory.FlushPendingChanges();
            EXPECT_EQ(capture.Text(), "");
        }
        // The loaded objects and the kept one, so nothing was lost and the keeper was not replaced
        // by its namesake in the file.
        ASSERT_EQ(LiveNames().size(), static_cast<size_t>(test.loadedCount + 1));
        std::set<int> ids;
        for (const GameObjectMap::value_type& group : factory.GetGameObjectMap())
        {
            for (const GameObjectGroup::value_type& entry : group.second)
            {
                GameObject* const object = entry.second;
                // Insert reports false for an id already in the set, which would mean that two
                // live objects share it.
                EXPECT_TRUE(ids.insert(object->id).second) << "id " << object->id << " twice";
                EXPECT_EQ(object->familyID, object->id);
                EXPECT_EQ(factory.GetGameObjectByID(object->id), object) << object->name;
                // The look-up by handle must lead to the same object as the one by id. The handle
                // is a pointer to a pointer, so it is checked for null before it is followed.
                GameObject** const handle = factory.GetGameObjectHandleByID(object->id);
                ASSERT_NE(handle, nullptr);
                EXPECT_EQ(*handle, object) << object->name;
            }
        }
        EXPECT_EQ(keeper->id, test.keptId);
        const std::vector<int>& families = factory.GetFamilyIDList();
        // A set drops duplicates, so equal sizes mean that no family id is listed twice.
        EXPECT_EQ(std::set<int>(families.begin(), families.end()).size(), families.size());
        // The scene key counter is the kept count plus one, as before.
        ASSERT_TRUE(Save("Next"));
        EXPECT_NE(ReadScene("Next").find("\ncurrentSceneID:2\n"), std::string::npos);
        // A new object takes an id no live one holds.
        GameObject* const made = factory.CreateGameObject("Made", false);
        // Checked against the ids gathered before the object was made, so a counter that had
        // fallen behind the kept id would show.
        EXPECT_EQ(ids.count(made->id), 0u);

        // Brings play state, objects and family list back to their start by hand, since the next
        // case runs inside the same test and expects only its own objects.
        factory.GetPlayState() = 0;
        factory.DestroyAllGameObjects(factory.GetGameObjectMap(), factory.GetComponentMap());
        factory.GetFamilyIDList().clear();
        ExpectNoOrphans();
    }
}

TEST_F(SceneFileTest, CyclicParentIdsAreRefusedAndTheLoadEnds)
{
    // Alpha claims object 2, Beta claims object 1 in return, and Gamma claims itself. The links
    // are made in file order, so Alpha gets Beta first, Beta's claim is refused because it would
    // close the loop, and Gamma's because parent and child are one.
    WriteScene("Loop", "Scene:\n" + Block("Alpha", 1, "list|int childrenID:Bad|2\n") +
                           Block("Beta", 2, "list|int childrenID:Bad|1\n") +
                           Block("Gamma", 3, "list|int childrenID:Bad|3\n"));
    std::string printed;
    // The load still counts as a success; each refused link costs one message and no object.
    EXPECT_TRUE(Load("Loop", &printed));
    EXPECT_NE(printed.find("Cannot make object 2 the parent of object 1"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Cannot make object 3 the parent of object 3"), std::string::npos) << printed;
    EXPECT_EQ(Named("Beta")->GetParent(), Named("Alpha"));
    EXPECT_EQ(Named("Alpha")->GetParent(), nullptr);
    EXPECT_EQ(Named("Gamma")->GetParent(), nullptr);
    ExpectNoOrphans();
}

// A typed name that has no file changes nothing.
TEST_F(SceneFileTest, AMissingFileChangesNothing)
{
    GameObject* const old = AddLive("Old", 1);
    factory.ReassignDeletedPtrs();
    std::string printed;
    EXPECT_FALSE(Load("Nowhere", &printed));
    // The line names the full path and adds the system's own text for the error.
    EXPECT_EQ(printed, "LoadScene: cannot open \"" + ScenePath("Nowhere") + "\": No such file or directory\n");
    EXPECT_EQ(LiveNames(), std::vector<std::string>({ "Old" }));
    EXPECT_EQ(factory.GetGameObjectByID(1), old);
    EXPECT_EQ(factory.GetCurrentSceneName(), "Default");
}

TEST_F(SceneFileTest, AFailedSaveKeepsTheOldFile)
{
    WriteScene("Kept", "old text\n");
    factory.CreateGameObject("Ship", false);
    {
        // The new file does not fit: the write fails half-way.
        const FileSizeLimit limit(16);
        EXPECT_FALSE(Save("Kept"));
    }
    EXPECT_EQ(ReadScene("Kept"), "old text\n");
    // Only the old file is there, so the half-written new one was cleared away.
    EXPECT_EQ(SceneFolderNames(), std::vector<std::string>({ "Kept.txt" }));

    // A save does not create a missing scenes folder; it fails and leaves nothing behind.
    fs::remove_all(folder / "Scenes");
    EXPECT_FALSE(Save("Kept"));
    EXPECT_FALSE(fs::exists(ScenePath("Kept")));
}

struct FailedSaveCase
{
    const char*                  label;
    // Puts the scenes folder into the state that makes the save fail, and is run just before it.
    std::function<void()>        arrange;
    std::string                  reason;
};

// Each of these fails for root too. The save says why in one line.
TEST_F(SceneFileTest, AFailedSaveSaysWhyInOneLine)
{
    factory.CreateGameObject("Ship", false);
    // The arranging functions below hold this path by reference, so it has to outlive them.
    const fs::path scenes = folder / "Scenes";
    const std::vector<FailedSaveCase> cases = {
        { "the scenes folder is a file", [&]() { fs::remove_all(scenes); std::ofstream(scenes) << "x\n"; },
          "Not a directory" },
        { "no scenes folder", [&]() { fs::remove_all(scenes); }, "No such file or directory" },
        { "a folder holds the scene's name", [&]() { fs::create_directories(scenes / "Failing.txt"); },
          "Is a directory" },
    };
    for (const FailedSaveCase& test : cases)
    {
        SCOPED_TRACE(test.label);
        test.arrange();
        CoutCapture capture;
        EXPECT_FALSE(factory.SaveScene("Failing", true));
        EXPECT_EQ(capture.Text(), "SaveScene: cannot save \"" + ScenePath("Failing") + "\": " + test.reason + "\n");
        // Works whether the case left a file, a folder or nothing at all, and gives the next case
        // an empty scenes folder.
        fs::remove_all(scenes);
        fs::create_directories(scenes);
    }
    // Declared outside the inner block so that the text is compared after the size limit has
    // ended.
    CoutCapture capture;
    {
        // The disk fills half-way.
        const FileSizeLimit limit(16);
        EXPECT_FALSE(factory.SaveScene("Failing", true));
    }
    EXPECT_EQ(capture.Text(), "SaveScene: cannot save \"" + ScenePath("Failing") + "\": File too large\n");
    EXPECT_TRUE(SceneFolderNames().empty());
}

// A link planted at the name a save once wrote through, or at the scene
// itself, is never written through: the save puts a file of its own in place.
TEST_F(SceneFileTest, ASaveWritesThroughNoPlantedLink)
{
    // Stands outside the scenes folder and is reached only through the links, so any change to its
    // text means that a save wrote through one.
    const fs::path victim = folder / "victim.txt";
    std::ofstream(victim) << "precious\n";
    factory.CreateGameObject("Ship", false);
    // First the link sits at the temporary name, then at the scene's own name; the save has to
    // succeed in both cases.
    for (const std::string& planted : { ScenePath("Linked") + ".saving", ScenePath("Linked") })
    {
        SCOPED_TRACE(planted);
        fs::create_symlink(victim, planted);
        ASSERT_TRUE(Save("Linked"));
        // A search from the end limited to position 0 can match only at the very start, so this
        // tests that the file begins with the scene head.
        EXPECT_EQ(ReadScene("Linked").rfind("Scene:\n", 0), 0u);
        EXPECT_FALSE(fs::is_symlink(ScenePath("Linked")));
        std::ifstream kept(victim);
        std::string line;
        std::getline(kept, line);
        EXPECT_EQ(line, "precious");
        // Removes the link, not the file it points to. In the second case both calls name the same
        // path, and removing one that is already gone is no error.
        fs::remove(planted);
        fs::remove(ScenePath("Linked"));
    }
}

// Each process saves a scene of its own under one name; the file always
// holds one of the two whole, never a mix, and no temporary file stays.
TEST_F(SceneFileTest, TwoProcessesSavingOneSceneLeaveAFileThatLoads)
{
    const int rounds = 40;
    // Makes 30 objects numbered from 0 after the fleet's name, each with a Transform, so the files
    // of the two fleets differ in every object.
    const auto makeFleet = [this](const std::string& fleet)
    {
        for (int i = 0; i < 30; ++i)
        {
            GameObject* const ship = factory.CreateGameObject(fleet + std::to_string(i), false);
            factory.AddComponent(ship, "Transform", false);
        }
    };
    std::vector<std::string> saved;
    for (const char* const fleet : { "Red", "Blue" })
    {
        makeFleet(fleet);
        ASSERT_TRUE(Save("Shared"));
        // The two reference texts, one for each fleet; at the end the shared file must equal one
        // of them byte for byte.
        saved.push_back(ReadScene("Shared"));
        // Counters and stores back at their start, so each saver makes the
        // same file again.
        FactoryTest::TearDown();
    }
    std::vector<pid_t> savers;
    for (const char* const fleet : { "Red", "Blue" })
    {
        // Each child starts with a copy of the stores and counters as just reset, so its fleet
        // gets the same ids as in the reference save.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            makeFleet(fleet);
            bool all = true;
            for (int round = 0; round < rounds; ++round)
            {
                // The save stands on the left so that it runs in every round; the other way round,
                // the first failure would end the saving through short-circuiting.
                all = Save("Shared") && all;
            }
            // Leaves without running destructors or exit handlers. An ordinary exit path could let
            // the child tidy up the scene folder that the parent and the other child still use.
            _exit(all ? 0 : 1);
        }
        savers.push_back(child);
    }
    for (const pid_t saver : savers)
    {
        int status = 0;
        // Both children are waited for before the file is read, so the result is the final one and
        // no process is left behind.
        ASSERT_EQ(waitpid(saver, &status, 0), saver);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const std::string last = ReadScene("Shared");
    // Which process saves last is open, so either text is right, but a mix or a cut file equals
    // neither.
    EXPECT_TRUE(last == saved[0] || last == saved[1]) << last;
    EXPECT_EQ(SceneFolderNames(), std::vector<std::string>({ "Shared.txt" }));
    EXPECT_TRUE(Load("Shared"));
    EXPECT_EQ(LiveNames().size(), 30u);
}

struct NameCase
{
    std::string name;
    // The form in which the name is printed; it differs from the name itself only for the NUL
    // byte, which is shown as a backslash and a zero.
    std::string shown;
    const char* fault;    // null: the name is taken
};

TEST_F(SceneFileTest, NamesThatCannotNameAFileAreRefused)
{
    const char* const slash = "it may hold no '/' or '\\'";
    // The longest name whose temporary file's name still fits.
    const std::string longest(237, 'x');
    // The name with a NUL byte is given its length of 6, because a string built from the plain
    // literal would end after "Lev". Two dots are refused only when they are the whole name, so
    // "a..b" is taken.
    const std::vector<NameCase> cases = {
        { "../Escape", "../Escape", slash },
        { "Sub/Level", "Sub/Level", slash },
        { "Sub\\Level", "Sub\\Level", slash },
        { "..", "..", "it may not be \".\" or \"..\"" },
        { "", "", "it is empty" },
        { std::string("Lev\0el", 6), "Lev\\0el", "it holds a NUL byte" },
        { longest + "x", longest + "x", "it is 238 bytes long; at most 237 fit" },
        { "a..b", "a..b", nullptr },
        { longest, longest, nullptr },
    };
    for (const NameCase& test : cases)
    {
        SCOPED_TRACE(test.shown);
        // Gives accepted names something to save, and lets the refused ones show that a refused
        // load leaves the live object alone.
        AddLive("Ship", 1);
        if (test.fault == nullptr)
        {
            EXPECT_TRUE(Save(test.name));
            EXPECT_TRUE(Load(test.name));
            EXPECT_EQ(factory.GetCurrentSceneName(), test.name);
            EXPECT_TRUE(fs::exists(ScenePath(test.name)));
            fs::remove(ScenePath(test.name));
        }
        else
        {
            {
                CoutCapture capture;
                EXPECT_FALSE(factory.SaveScene(test.name, true));
                EXPECT_EQ(capture.Text(), "SaveScene: refused the name \"" + test.shown + "\": " + test.fault + "\n");
            }
            {
                CoutCapture capture;
                EXPECT_FALSE(factory.LoadScene(test.name));
                EXPECT_EQ(capture.Text(), "LoadScene: refused the name \"" + test.shown + "\": " + test.fault + "\n");
            }
            EXPECT_EQ(factory.GetCurrentSceneName(), "Default");
            EXPECT_EQ(LiveNames(), std::vector<std::string>({ "Ship" }));
        }
        // An accepted name has become the current one, while the refused cases expect "Default",
        // so it is set back along with the objects.
        factory.SetCurrentSceneName("Default");
        factory.DestroyAllGameObjects(factory.GetGameObjectMap(), factory.GetComponentMap());
    }
    // This is where "../Escape" would have led: one folder above the scenes.
    EXPECT_FALSE(fs::exists(folder / "Escape.txt"));
    EXPECT_TRUE(fs::is_empty(folder / "Scenes"));
}

// Without a "Resources" folder nothing is saved, and nothing is read from a
// folder named after the look-up's failure.
TEST_F(SceneFileTest, WithoutAResourcesFolderSavesAreRefused)
{
    const fs::path work = folder / "work";
    // The failed look-up answers with the text "NULL". A folder of just that name, with a scene in
    // it, shows whether the text is ever used as a relative path.
    fs::create_directories(work / "NULL" / "Scenes");
    std::ofstream(work / "NULL" / "Scenes" / "Planted.txt") << cWorkedExample;
    const fs::path previous = fs::current_path();
    // The working folder belongs to the whole process, and a relative "NULL" would be searched
    // from here. It is put back below, before the fixture ends and while the old path is still
    // known.
    fs::current_path(work);
    factory.RedirectResourceFolder("Resources", "NULL");
    AddLive("Ship", 1);
    const std::string missing = "no \"Resources\" folder beside the program or above it\n";
    {
        CoutCapture capture;
        EXPECT_FALSE(factory.SaveScene("Level", true));
        EXPECT_FALSE(factory.LoadScene("Planted"));
        // Both messages go to one capture in the order of the calls, the save's first.
        EXPECT_EQ(capture.Text(), "SaveScene: " + missing + "LoadScene: " + missing);
    }
    fs::current_path(previous);
    EXPECT_EQ(LiveNames(), std::vector<std::string>({ "Ship" }));
    EXPECT_EQ(factory.GetCurrentSceneName(), "Default");
    EXPECT_FALSE(fs::exists(work / "NULL" / "Scenes" / "Level.txt"));
}

TEST_F(SceneFileTest, ABackupSaveKeepsTheCurrentNameInItsKeys)
{
    ASSERT_TRUE(Save("Level2", true));
    factory.CreateGameObject("Ship", false);
    // Writes under another name without making it current, so the keys in the file still begin
    // with "Level2" and remain right for the scene being edited.
    ASSERT_TRUE(Save("_BackUpScene", false));
    EXPECT_EQ(factory.GetCurrentSceneName(), "Level2");
    EXPECT_NE(ReadScene("_BackUpScene").find("string sceneID:Level2|0\n"), std::string::npos);
}

TEST_F(SceneFileTest, APendingSceneLoadsAtTheEndOfTheFrame)
{
    WriteScene("Level1S1", cWorkedExample);
    // An object of the outgoing scene, without the flag that would keep it, so it has to be gone
    // after the change.
    AddLive("Old", 4);
    factory.ReassignDeletedPtrs();
    // Only notes the wish. The old objects are replaced in FlushPendingChanges, which runs at the
    // end of a frame.
    factory.ChangeScene("Level1S1");
    {
        CoutCapture capture;
        factory.FlushPendingChanges();
    }
    EXPECT_EQ(LiveNames(), std::vector<std::string>({ "Ship" }));
    EXPECT_EQ(factory.GetCurrentSceneName(), "Level1S1");
    EXPECT_TRUE(factory.GetSceneLoadedFlag());
}

// The component block of the probe, line by line.
TEST_F(SceneFileTest, ComponentBlocksWriteEveryWordTheirWay)
{
    GameObject* const ship = factory.CreateGameObject("Ship", false);
    GameObject* const mate = factory.CreateGameObject("Mate", false);
    SceneProbe* const probe = static_cast<SceneProbe*>(factory.AddComponent(ship, "SceneProbe", false));
    ASSERT_NE(probe, nullptr);
    probe->count = -3;
    probe->big = 2147483647;
    // The same small number is used here, in heading and in weights. A plain float is written as
    // 0, while inside a vector or a list it stays 5e-05.
    probe->speed = 0.00005f;
    probe->armed = true;
    probe->label = "Hull 2";
    // Numbers are written with six significant digits, so 1234567 becomes 1.23457e+06 and does not
    // come back exactly.
    probe->offset = ZVector2(0.5f, 1234567.0f);
    probe->heading = ZVector3(0.00005f, 123456.0f, 0.0001f);
    probe->colour = ZVector4(1.0f, 0.5f, 0.0f, 1.0f);
    probe->ids = { 1, -2 };
    probe->longs = { 7 };
    probe->weights = { 0.00005f, 2.5f };
    probe->flags = { true, false, true };
    probe->names = { "a", "b c" };
    probe->path = { ZVector3(1.0f, 2.0f, 3.0f), ZVector3(4.0f, 5.0f, 6.0f) };
    // The list has one entry, yet its line is written with nothing after the colon.
    probe->parts = { probe };
    // The null entry in the middle is left out and no gap is written: Mate has key 1 and Ship key
    // 0, giving "Default|1,Default|0".
    probe->targets = { mate, nullptr, ship };
    probe->order = { 1, 2, 3 };
    probe->leader = mate;

    std::ostringstream out;
    factory.WriteComponentBlock(probe, out);
    // The lines come sorted by variable name. The list|int line has its own shape, with a second
    // colon and commas, while the other lists of numbers use bars.
    EXPECT_EQ(out.str(), "---\n"
                         "SceneProbe:\n"
                         "bool armed:True\n"
                         "long big:2147483647\n"
                         "Vector4 colour:x:1, y:0.5, z:0, w:1\n"
                         "int count:-3\n"
                         "vec|bool flags:1|0|1\n"
                         "Vector3 heading:x:5e-05, y:123456, z:0.0001\n"
                         "vec|int ids:1|-2\n"
                         "string label:Hull 2\n"
                         "vec|long longs:7\n"
                         "vec|string names:a|b c\n"
                         "Vector2 offset:x:0.5, y:1.23457e+06\n"
                         "list|int:order: 1, 2, 3\n"
                         "vec|Component parts:\n"
                         "vec|Vector3 path:x:1, y:2, z:3|x:4, y:5, z:6\n"
                         "float speed:0\n"
                         "vec|GameObject targets:Default|1,Default|0\n"
                         "vec|float weights:5e-05|2.5\n");
}

struct FloatTextCase
{
    float       value;
    const char* text;
};

// The cut goes by size and not by sign: -0.00009 becomes 0 and -0.5 stays. 0.0001f itself falls to
// 0, and 0.00011f is the smallest value here that survives.
TEST(ValueText, ScalarFloatsBelowATenThousandthAreWrittenAsZero)
{
    const std::vector<FloatTextCase> cases = {
        { 0.00005f, "0" }, { -0.00009f, "0" }, { 0.0001f, "0" }, { 0.00011f, "0.00011" },
        { 123456.0f, "123456" }, { 1234567.0f, "1.23457e+06" }, { -0.5f, "-0.5" }, { 8.0f, "8" },
    };
    for (const FloatTextCase& test : cases)
    {
        SCOPED_TRACE(test.text);
        float value = test.value;
        VarEntry entry;
        // The entry is given the address of value, so the variable has to stay alive until the
        // text is written.
        entry.Set(&value);
        std::ostringstream out;
        WriteVariableValue(out, entry);
        EXPECT_EQ(out.str(), test.text);
    }
    // FloatText has no such cut and writes small numbers in full, which is the form seen inside
    // vectors and lists.
    EXPECT_EQ(FloatText(0.00001f), "1e-05");
    EXPECT_EQ(FloatText(0.0001f), "0.0001");
}

struct ReadCase
{
    const char*                        label;
    // The three parts of a line as they are handed on: type word, variable name and value text.
    std::vector<std::string>           line;
    std::function<bool(SceneProbe&)>   holds;
};

TEST_F(SceneFileTest, ComponentLinesReadBackByTheirWords)
{
    // The value text is cut up differently for each word. For a vector a plus sign ends a number,
    // so "x:1e+06, y:0, z:0" gives 1, 6 and 0 as the first three. A plain float reads the same
    // exponent whole. For a list of strings both '|' and '-' separate and empty pieces are
    // dropped, so "a|b-c||d" gives four names.
    const std::vector<ReadCase> cases = {
        { "float without a number", { "float", "speed", "fast" }, [](SceneProbe& p) { return p.speed == 0.0f; } },
        { "float with a plus exponent", { "float", "speed", "1e+06" }, [](SceneProbe& p) { return p.speed == 1e6f; } },
        { "float with a tail", { "float", "speed", " -2.5m/s" }, [](SceneProbe& p) { return p.speed == -2.5f; } },
        { "int with a tail", { "int", "count", "12abc" }, [](SceneProbe& p) { return p.count == 12; } },
        { "vector splits a plus exponent", { "Vector3", "heading", "x:1e+06, y:0, z:0" },
          [](SceneProbe& p) { return p.heading.x == 1.0f && p.heading.y == 6.0f && p.heading.z == 0.0f; } },
        { "vector with too few numbers", { "Vector3", "heading", "x:4, y:5" },
          [](SceneProbe& p) { return p.heading.x == 9.0f; } },
        { "bool only by its exact words", { "bool", "armed", "true" }, [](SceneProbe& p) { return p.armed; } },
        { "bool False", { "bool", "armed", "False" }, [](SceneProbe& p) { return !p.armed; } },
        { "string whole", { "string", "label", " a:b " }, [](SceneProbe& p) { return p.label == " a:b "; } },
        { "vec|Vector3 of seven numbers", { "vec|Vector3", "path", "1, 2, 3, 4, 5, 6, 7" },
          [](SceneProbe& p) { return p.path.size() == 1; } },
        { "vec|Vector3 of six numbers", { "vec|Vector3", "path", "x:1, y:2, z:3|x:4, y:5, z:6" },
          [](SceneProbe& p) { return p.path.size() == 2 && p.path[1].z == 6.0f; } },
        { "vec|string splits at bars and minus signs", { "vec|string", "names", "a|b-c||d" },
          [](SceneProbe& p) { return p.names == std::vector<std::string>({ "a", "b", "c", "d" }); } },
        { "vec|int", { "vec|int", "ids", "4|-5|6" },
          [](SceneProbe& p) { return p.ids == std::vector<int>({ 4, -5, 6 }); } },
        { "vec|float", { "vec|float", "weights", "0.5|1e-05" },
          [](SceneProbe& p) { return p.weights == std::vector<float>({ 0.5f, 1e-05f }); } },
        { "vec|bool is not read", { "vec|bool", "flags", "0|0" }, [](SceneProbe& p) { return p.flags.size() == 1; } },
        { "vec|Component empties", { "vec|Component", "parts", "" }, [](SceneProbe& p) { return p.parts.empty(); } },
        { "a name the class lacks", { "int", "missing", "3" }, [](SceneProbe& p) { return p.count == 5; } },
        { "a word that changed", { "float", "count", "3" }, [](SceneProbe& p) { return p.count == 5; } },
        { "a cut line", { "NONE", "NONE", "NONE" }, [](SceneProbe& p) { return p.count == 5; } },
    };
    for (const ReadCase& test : cases)
    {
        SCOPED_TRACE(test.label);
        SceneProbe probe;
        // The starting values differ from the members' defaults, so a line that is ignored can be
        // told from one that sets zero: "fast" turns the speed from 3 to 0, while a vector with
        // two numbers leaves heading at 9.
        probe.count = 5;
        probe.speed = 3.0f;
        probe.armed = true;
        probe.heading = ZVector3(9.0f, 9.0f, 9.0f);
        probe.path = { ZVector3() };
        probe.flags = { true };
        probe.parts = { &probe };
        factory.SetComponentVariableFromText(&probe, test.line, false);
        EXPECT_TRUE(test.holds(probe));
    }
}

TEST_F(SceneFileTest, ObjectLinesSetOnlyTheirWords)
{
    // Set up directly, without the factory's stores, so only the reading of single lines is
    // tested.
    GameObject object;
    factory.SetGameObjectVariableFromText(&object, { "string", "gameObjName", "Ship" });
    factory.SetGameObjectVariableFromText(&object, { "long", "familyID", "-4" });
    factory.SetGameObjectVariableFromText(&object, { "bool", "dontDestroyOnLoad", "True" });
    factory.SetGameObjectVariableFromText(&object, { "int", "isActive", "0" });
    factory.SetGameObjectVariableFromText(&object, { "list|int", "childrenID", "Level|2,Level|3" });
    // The name is known but its word is string, not int, so the line is passed over and the name
    // stays "Ship".
    factory.SetGameObjectVariableFromText(&object, { "int", "gameObjName", "7" });
    factory.SetGameObjectVariableFromText(&object, { "GameObject", "parent", "Level|9" });
    EXPECT_EQ(object.name, "Ship");
    EXPECT_EQ(object.familyID, -4);
    EXPECT_TRUE(object.dontDestroyOnLoad);
    EXPECT_EQ(object.isActive, 0);
    EXPECT_TRUE(object.childrenID.empty());
    // Children are kept as scene keys for the time being; the list of ids stays empty, since the
    // objects they name may not have been read yet.
    EXPECT_EQ(object.pendingChildSceneIDs, std::vector<std::string>({ "Level|2", "Level|3" }));
    // The parent line sets nothing; the link comes from the parent's list of children.
    EXPECT_EQ(object.parent, nullptr);
    // One below the smallest 32-bit value. The number is refused before it is stored, so the
    // family id keeps its -4.
    EXPECT_THROW(factory.SetGameObjectVariableFromText(&object, { "long", "familyID", "-2147483649" }),
                 std::out_of_range);
    EXPECT_EQ(object.familyID, -4);
}

// A reference to an object not yet read waits for the end of the file.
TEST_F(SceneFileTest, WaitingReferencesAreFilledOnceTheirObjectsAreLive)
{
    SceneProbe probe;
    // With false as the last argument an unknown reference is dropped, and with true it is put on
    // the waiting list. If this first call had queued its keys as well, the object would turn up
    // twice in the result below.
    factory.SetComponentVariableFromText(&probe, { "vec|GameObject", "targets", "Default|5,Default|6" }, false);
    EXPECT_TRUE(probe.targets.empty());
    factory.SetComponentVariableFromText(&probe, { "vec|GameObject", "targets", "Default|5,Default|6" }, true);
    GameObject* const five = AddLive("Five", 5);
    five->sceneID = "Default|5";
    factory.ResolveGameObjectLinks();
    // Only key 5 has an object by now. Key 6 is dropped without leaving a null entry in the list.
    EXPECT_EQ(probe.targets, std::vector<GameObject*>({ five }));
    // The waiting list is spent.
    probe.targets.clear();
    factory.ResolveGameObjectLinks();
    EXPECT_TRUE(probe.targets.empty());
}

} // namespace
