/*
 * Loads scene text through the factory under name tables chosen by the test and checks which
 * renderer numbers the drawable components end up with. A saved name is looked up in the renderer
 * singleton's tables and replaces the saved number when found; otherwise the number from the file,
 * or the component's own default, stays. Because the whole process shares those tables, a guard
 * object copies them first and puts them back when it goes. The later tests cover cloning and
 * saving a light, a light's defaults, and copying a material asset with the same look-up by name.
 */
#include "runtime/tests/FactoryFixture.h"

#include "factory/graphics/Graphics.h"
#include "factory/graphics/LightRecord.h"
#include "factory/graphics/components/AnimationComponent.h"
#include "factory/graphics/components/GraphicsComponent.h"
#include "factory/graphics/components/JointComponent.h"
#include "factory/graphics/components/LightComponent.h"
#include "factory/graphics/components/MaterialComponent.h"
#include "factory/graphics/components/MeshComponent.h"
#include "math/Vector3.h"
#include "math/Vector4.h"
#include "tests/SceneFolder.h"

#include <map>
#include <memory>
#include <string>

using MathLib::ZVector3;
using MathLib::ZVector4;

namespace
{

// The renderer's name tables as a test sets them; the run's own come back
// afterwards.
class RendererTables
{
public:
    // Copies the tables by value, so later assignments leave the copies untouched. It has to be
    // constructed before Present or Absent runs, or the test's tables would be what is put back.
    RendererTables()
        : scenes(Renderer().sceneNames), textures(Renderer().textureNames), primitives(Renderer().primitiveNames),
          listed(Renderer().contentListed)
    {
    }
    // Also runs when an ASSERT leaves the test early, so a failing test does not hand its tables
    // to the next one.
    ~RendererTables()
    {
        Renderer().sceneNames = scenes;
        Renderer().textureNames = textures;
        Renderer().primitiveNames = primitives;
        Renderer().contentListed = listed;
    }

    static graphics& Renderer() { return graphics::GetInstance(); }

    // What a run with the ship's model and textures loaded has.
    static void Present()
    {
        // "ship" stands under both 7 and 9, which fixes how a duplicate name resolves: the tests
        // expect 7, the lower number.
        Renderer().sceneNames = { { 0, "sky" }, { 7, "ship" }, { 9, "ship" } };
        // Scene text may leave the extension out, so "bumps" has to find "bumps.dds" and give 1,
        // and "default_normal" has to give 6.
        Renderer().textureNames = { { 1, "bumps.dds" }, { 4, "hull.dds" }, { 6, "default_normal.dds" } };
        Renderer().primitiveNames = { { 0, "Cube" }, { 1, "Sphere" }, { 2, "Plane" } };
    }

    static void Absent()
    {
        Renderer().sceneNames.clear();
        Renderer().textureNames.clear();
        Renderer().primitiveNames.clear();
    }

private:
    std::map<unsigned, std::string> scenes;
    std::map<int, std::string>      textures;
    std::map<int, std::string>      primitives;
    bool                            listed;
};

// Scene files in a folder of the test's own.
class DrawableSceneTest : public FactoryTest
{
protected:
    // Registration has to come before a load or AddComponent, since both name component classes by
    // string.
    void SetUp() override
    {
        FactoryTest::SetUp();
        factory.RegisterCoreComponents();
    }

    // Returns the result so that the caller can stop its own test with ASSERT_TRUE; an ASSERT in
    // here would not compile in a function that returns bool.
    bool Load(const std::string& sceneName)
    {
        CoutCapture capture;
        const bool loaded = factory.LoadScene(sceneName);
        EXPECT_EQ(capture.Text(), "");
        return loaded;
    }

    // Looks on the object named Ship. className and T have to name the same class: a wrong pair
    // makes the dynamic_cast give null, which is recorded as a failure.
    template<typename T>
    T& Loaded(const std::string& className)
    {
        GameObject* const ship = factory.FindGameObject("Ship");
        T* const component = ship != nullptr ? dynamic_cast<T*>(ship->GetComponent(className)) : nullptr;
        EXPECT_NE(component, nullptr) << className;
        // Gives the caller a valid reference after a failed look-up, so its remaining checks still
        // run. There is one such object per T for the rest of the process, so a write to it shows
        // in later calls.
        static T missing;
        return component != nullptr ? *component : missing;
    }

    // Fixture members are built before SetUp and destroyed after TearDown, so the renderer's
    // tables are saved before the first change and restored last.
    SceneFolder    resources;
    RendererTables tables;
};

// Every drawable class on one object, each saved with a name and a number.
const char* const cDrawables =
    "Scene:\n"
    "==============================\n"
    "GameObject:\n"
    "string gameObjName:Ship\n"
    "int gameObjID:1\n"
    "string prefabName:Ship\n"
    "string sceneID:Drawables|1\n"
    "---\n"
    "AnimationComponent:\n"
    "vec|string m_names:fly|roll\n"
    "vec|int m_fps:24|12\n"
    "vec|int m_loops:1|0\n"
    "vec|float m_starts:0|40\n"
    "vec|float m_ends:30|60\n"
    "string m_SceneName:ship\n"
    "---\n"
    "GraphicsComponent:\n"
    "int m_meshID:0\n"
    "string m_MeshName:Plane\n"
    "string m_AlbedoName:hull.dds\n"
    "int m_Albedo:9\n"
    "string m_HEIGHTName:bumps\n"
    "int m_HEIGHT:8\n"
    "---\n"
    "JointComponent:\n"
    "string m_SceneName:ship\n"
    "int m_SceneID:3\n"
    "string m_JointName:Tip\n"
    "---\n"
    "LightComponent:\n"
    "int m_lightType:1\n"
    "---\n"
    "MaterialComponent:\n"
    "string m_AlbedoName:hull.dds\n"
    "int m_Albedo:9\n"
    "string m_NORMALName:default_normal\n"
    "int m_NORMAL:11\n"
    "---\n"
    "MeshComponent:\n"
    "string m_SceneName:ship\n"
    "int m_SceneID:3\n"
    "int m_MeshEntryID:1\n"
    "string m_EntryName:wing\n";

// Loads the same text under two sets of tables. The albedo, for instance, is saved as 9 with the
// name hull.dds: with the tables present it becomes 4, with them empty it stays 9.
TEST_F(DrawableSceneTest, NamesGiveThisRunsNumbersAndNamesNotLoadedKeepTheSavedOnes)
{
    resources.WriteScene("Drawables", cDrawables);
    // The animation component has a column of its own because the text gives it no scene number:
    // when its name is not found it shows 4, its own default, where the mesh and the joint show
    // the saved 3.
    struct Expected
    {
        const char* label;
        void        (*Tables)();
        int         sceneId;
        int         animationSceneId;
        int         meshId;
        int         albedo;
        int         height;
        int         normal;
    };
    // The row with empty tables has to come last, because the size checks after the loop count
    // what its look-ups left behind.
    for (const Expected& run : { Expected{ "loaded", &RendererTables::Present, 7, 7, 2, 4, 1, 6 },
                                 Expected{ "not loaded", &RendererTables::Absent, 3, 4, 0, 9, 8, 11 } })
    {
        SCOPED_TRACE(run.label);
        // The tables must be in place before the load, as names are resolved while the scene is
        // read.
        run.Tables();
        ASSERT_TRUE(Load("Drawables"));
        EXPECT_EQ(Loaded<MeshComponent>("MeshComponent").m_SceneID, run.sceneId);
        EXPECT_EQ(Loaded<MeshComponent>("MeshComponent").m_MeshEntryID, 1) << "the saved entry is the reference";
        EXPECT_EQ(Loaded<JointComponent>("JointComponent").m_SceneID, run.sceneId);
        EXPECT_EQ(Loaded<AnimationComponent>("AnimationComponent").m_SceneID, run.animationSceneId);
        const GraphicsComponent& primitive = Loaded<GraphicsComponent>("GraphicsComponent");
        EXPECT_EQ(primitive.m_meshID, run.meshId);
        EXPECT_EQ(primitive.m_Albedo, run.albedo);
        EXPECT_EQ(primitive.m_HEIGHT, run.height);
        EXPECT_EQ(primitive.m_AO, 3) << "an empty name keeps the default";
        const MaterialComponent& material = Loaded<MaterialComponent>("MaterialComponent");
        EXPECT_EQ(material.m_Albedo, run.albedo);
        EXPECT_EQ(material.m_NORMAL, run.normal);
        EXPECT_EQ(Loaded<LightComponent>("LightComponent").m_lightType, 1);

        // Every listed name is indexed; the constructor's "default" stays and
        // means animation 0.
        AnimationComponent& animation = Loaded<AnimationComponent>("AnimationComponent");
        const std::map<std::string, unsigned> index = { { "default", 0 }, { "fly", 0 }, { "roll", 1 } };
        EXPECT_EQ(animation.animationIndex, index);
        // The file gives the starts 0 and 40. Writing through "default" changes position 0, which
        // "fly" shares, and leaves 2 and 40.
        EXPECT_TRUE(animation.SetStart("default", 2.0f));
        EXPECT_EQ(animation.m_starts, (std::vector<float>{ 2.0f, 40.0f }));
    }
    // The last run began with empty tables, so a look-up through the map's operator[] would have
    // added an entry and raised the size above 0.
    EXPECT_EQ(RendererTables::Renderer().sceneNames.size(), 0u) << "look-ups add nothing to the tables";
    EXPECT_EQ(RendererTables::Renderer().textureNames.size(), 0u);
}

// Two objects naming the same missing texture, and a model, primitive, mesh
// entry and material this run lacks: one line per name and scene load.
const char* const cMissing =
    "Scene:\n"
    "==============================\n"
    "GameObject:\n"
    "string gameObjName:Ship\n"
    "string prefabName:Ship\n"
    "---\n"
    "GraphicsComponent:\n"
    "string m_MeshName:Torus\n"
    "string m_AlbedoName:rust.dds\n"
    "---\n"
    "MaterialComponent:\n"
    "string materialName:Rust\n"
    "string m_AlbedoName:rust.dds\n"
    "---\n"
    "MeshComponent:\n"
    "string m_SceneName:station\n"
    "int m_SceneID:7\n"
    "==============================\n"
    "GameObject:\n"
    "string gameObjName:Wreck\n"
    "string prefabName:Wreck\n"
    "---\n"
    "GraphicsComponent:\n"
    "string m_MeshName:Plane\n"
    "string m_AlbedoName:rust.dds\n"
    "---\n"
    "MeshComponent:\n"
    "string m_SceneName:ship\n"
    "string m_EntryName:wing\n";

// The messages follow the first mention of each missing name in the file. "rust.dds" is named
// three times yet gives one line, and "Plane" gives none because it is in the table.
TEST_F(DrawableSceneTest, ANameNotLoadedIsSaidOncePerSceneLoad)
{
    resources.WriteScene("Missing", cMissing);
    RendererTables::Present();
    graphics& renderer = RendererTables::Renderer();
    renderer.contentListed = true;
    // The model "ship" gets one parsed mesh named "hull", so the model itself is found and what is
    // missing is its entry "wing".
    SceneFBX& ship = renderer.scenes[7];
    ship.meshNames = { { 0, "hull" } };
    ship.loadState = LoadState::Parsed;
    // The material map stores a bare pointer. The test keeps ownership, and takes the entry out
    // before deleting the object so that the map never points to freed memory.
    MaterialComponent* const hull = new MaterialComponent();
    factory.GetMaterialMap()["Hull"] = hull;
    // "station" is reported although its saved number 7 is in the table, because the name decides
    // and not the number.
    const std::string said =
        "scene \"Missing\": primitive \"Torus\" is not loaded; its objects keep the primitive number they were "
        "saved with\n"
        "scene \"Missing\": texture \"rust.dds\" is not loaded; its users keep the texture number they were saved "
        "with\n"
        "scene \"Missing\": material \"Rust\" is not loaded; its objects keep the values they were saved with\n"
        "scene \"Missing\": model \"station\" is not loaded; its objects keep the model number they were saved "
        "with\n"
        "scene \"Missing\": mesh entry \"ship/wing\" is not loaded; its objects keep the mesh entry they were "
        "saved with\n";
    // The second load must print the same lines again, which shows that the memory of names
    // already reported ends with the load that reported them.
    for (const char* const load : { "first", "second" })
    {
        SCOPED_TRACE(load);
        CoutCapture capture;
        ASSERT_TRUE(factory.LoadScene("Missing"));
        EXPECT_EQ(capture.Text(), said);
    }
    factory.GetMaterialMap().erase("Hull");
    delete hull;
    // The guard restores name tables but not models, so the test removes its own.
    renderer.scenes.erase(7);
}

// Uses 0 for volumeMeshId because it differs from the default 1, which tells the two paths apart:
// the clone still has 0, while the light read back from the file is at 1.
TEST_F(DrawableSceneTest, ALightsVolumeMeshIsNotSavedButAClonedLightKeepsIt)
{
    GameObject* const lamp = factory.CreateGameObject("Lamp", false);
    LightComponent* const light = dynamic_cast<LightComponent*>(factory.AddComponent(lamp, "LightComponent", false));
    ASSERT_NE(light, nullptr);
    light->volumeMeshId = 0;
    // These values are exact in binary floating point, which suits the equality checks after the
    // trip through scene text.
    light->m_diffuseIntensity = ZVector4(0.25f, 0.5f, 1.0f, 2.0f);
    light->m_scale = ZVector3(4.0f, 5.0f, 6.0f);

    const std::unique_ptr<Component> clone(light->Clone());
    EXPECT_EQ(static_cast<LightComponent*>(clone.get())->volumeMeshId, 0);
    EXPECT_EQ(static_cast<LightComponent*>(clone.get())->m_diffuseIntensity, light->m_diffuseIntensity);

    {
        // The inner block ends this capture before Load starts one of its own.
        CoutCapture capture;
        ASSERT_TRUE(factory.SaveScene("Lit", true));
    }
    ASSERT_TRUE(Load("Lit"));
    GameObject* const loaded = factory.FindGameObject("Lamp");
    ASSERT_NE(loaded, nullptr);
    const LightComponent* const again = loaded->GetComponent<LightComponent>();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->volumeMeshId, 1);
    EXPECT_EQ(again->m_diffuseIntensity, ZVector4(0.25f, 0.5f, 1.0f, 2.0f));
    EXPECT_EQ(again->m_scale, ZVector3(4.0f, 5.0f, 6.0f));
}

// The values the lighting pass packs for a default light.
TEST(LightComponent, ADefaultLightGivesTheRecordsDefaults)
{
    const LightComponent light;
    LightRecord record;
    record.SetUmbra(light.umbra);
    record.SetPenumbra(light.penumbra);
    // The record's values come out of setters and are compared with a float tolerance; the light's
    // own fields below are compared exactly.
    EXPECT_FLOAT_EQ(record.umbra, 1.0471976f);
    EXPECT_FLOAT_EQ(record.penumbra, 0.9599311f);
    EXPECT_EQ(light.m_lightType, 2);
    EXPECT_EQ(light.m_diffuseIntensity, ZVector4(0.7f, 0.3f, 0.0f, 1.0f));
    EXPECT_EQ(light.m_cs, ZVector4(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(light.m_lookAt, ZVector4(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(light.volumeMeshId, 1);
    EXPECT_EQ(light.m_makeVisible, 0);
}

// Names and plain values are copied from the asset, but texture numbers are looked up anew by
// name. The asset's 40 for "hull.dds" therefore gives way to 4.
TEST(MaterialComponent, ApplyingAnAssetCopiesItsValuesAndLooksItsTexturesUp)
{
    const RendererTables tables;
    RendererTables::Present();
    MaterialComponent asset;
    asset.materialName = "Hull";
    asset.m_AlbedoName = "hull.dds";
    asset.m_Albedo = 40;
    asset.m_AOName = "missing.dds";
    asset.m_AO = 41;
    // A name works with or without its extension: "bumps" and "bumps.dds" both have to give 1,
    // "hull" and "hull.dds" both 4.
    asset.m_METName = "bumps";
    asset.m_NORMALName = "default_normal";
    asset.m_ROUGHName = "hull";
    asset.m_HEIGHTName = "bumps.dds";
    asset.m_color = ZVector4(0.1f, 0.2f, 0.3f, 0.5f);
    asset.m_ao = 0.25f;
    asset.m_metalColor = 0.9f;
    asset.m_roughColor = 0.1f;
    asset.m_reflectSkyBox = false;
    asset.t_color = 1.0f;
    asset.t_ao = 2.0f;
    asset.t_metal = 3.0f;
    asset.t_rough = 4.0f;
    asset.m_uvScale = ZVector3(2.0f, 3.0f, 9.0f);
    asset.m_ParallaxAmt = 0.2f;
    asset.m_hasParallax = 1;
    asset.m_hasNormal = 1;
    asset.GammaCorrect = true;

    MaterialComponent material;
    // 17 differs from the asset's 41, so the check below can tell a slot left alone from one that
    // was overwritten.
    material.m_AO = 17;
    material.ApplyAsset(asset);
    EXPECT_EQ(material.materialName, "Hull");
    EXPECT_EQ(material.m_AlbedoName, "hull.dds");
    EXPECT_EQ(material.m_HEIGHTName, "bumps.dds");
    EXPECT_EQ(material.m_Albedo, 4) << "the loaded texture's index, not the asset's";
    EXPECT_EQ(material.m_AO, 17) << "a name not loaded leaves the slot's own index";
    EXPECT_EQ(material.m_MET, 1);
    EXPECT_EQ(material.m_NORMAL, 6);
    EXPECT_EQ(material.m_ROUGH, 4);
    EXPECT_EQ(material.m_HEIGHT, 1);
    EXPECT_EQ(material.m_color, asset.m_color);
    EXPECT_EQ(material.m_ao, 0.25f);
    EXPECT_EQ(material.m_metalColor, 0.9f);
    EXPECT_EQ(material.m_roughColor, 0.1f);
    EXPECT_FALSE(material.m_reflectSkyBox);
    EXPECT_EQ(material.t_color, 1.0f);
    EXPECT_EQ(material.t_ao, 2.0f);
    EXPECT_EQ(material.t_metal, 3.0f);
    EXPECT_EQ(material.t_rough, 4.0f);
    EXPECT_EQ(material.m_uvScale, ZVector3(2.0f, 3.0f, 9.0f));
    EXPECT_EQ(material.m_hasParallax, 1);
    EXPECT_EQ(material.m_hasNormal, 1);
    EXPECT_EQ(material.m_ParallaxAmt, 0.2f) << "the asset's depth comes with its parallax switch";
    EXPECT_TRUE(material.GammaCorrect) << "the asset's gamma flag comes with its maps";
}

} // namespace
