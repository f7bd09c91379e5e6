/*
 * Drives the inspector panels of the drawable components with simulated mouse and keyboard input
 * and checks what reaches the component. Show makes a component from its registered prototype and
 * draws its panel alone; helpers then find widgets by ID, click or type. The panels read the
 * renderer's name tables and scenes and the factory's material map, which the whole run shares, so
 * the fixture saves, empties and restores the tables and erases the models it added. Further tests
 * load uneven animation lists from a scene file and draw the panels over empty tables.
 */
#include "factory/graphics/Graphics.h"
#include "factory/graphics/components/AnimationComponent.h"
#include "factory/graphics/components/GraphicsComponent.h"
#include "factory/graphics/components/JointComponent.h"
#include "factory/graphics/components/MaterialComponent.h"
#include "factory/graphics/components/MeshComponent.h"
#include "factory/graphics/components/SpriteComponent.h"
#include "runtime/Factory.h"
#include "runtime/GameObject.h"
#include "runtime/ZTime.h"
#include "tests/FactoryReset.h"
#include "tests/OutputCapture.h"
#include "tests/PanelFixture.h"
#include "tests/SceneFolder.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Ids with gaps, as a run has them once a model is freed: row 1 is id 2,
// row 2 is id 5.
const std::map<int, std::string> cGappedNames = { { 0, "sky" }, { 2, "rock" }, { 5, "ship" } };
// Into a list box's filter field, to the right of any text it holds.
constexpr float cPastFilterText = 150.0f;
// Past the indentation of the animation panel's range fields.
constexpr float cRangeInset = 60.0f;

// The drawable panels in a tall inspector, over renderer tables and material
// assets that each test sets; the run's own come back afterwards.
class ComponentPanelTest : public PanelTest
{
protected:
    // The shared tables are copied before they are emptied. The base SetUp runs last, so it finds
    // the window sizes, the registered classes and the empty tables in place.
    void SetUp() override
    {
        displaySize = ImVec2(800.0f, 2400.0f);
        windowSize = ImVec2(500.0f, 2380.0f);
        FactoryTestAccess::Reset();
        GetFactory()->RegisterCoreComponents();
        graphics& renderer = graphics::GetInstance();
        savedSceneNames = renderer.sceneNames;
        savedTextures = renderer.textureNames;
        savedPrimitives = renderer.primitiveNames;
        savedMaterials = GetFactory()->GetMaterialMap();
        renderer.sceneNames.clear();
        renderer.textureNames.clear();
        renderer.primitiveNames.clear();
        GetFactory()->GetMaterialMap().clear();
        PanelTest::SetUp();
    }

    void TearDown() override
    {
        // The base fixture is torn down before made is cleared, because panels holds the raw
        // addresses of those components.
        PanelTest::TearDown();
        graphics& renderer = graphics::GetInstance();
        // Scenes are not among the saved tables, so just the ids that AddModel recorded are
        // erased.
        for (const unsigned id : modelIds)
        {
            renderer.scenes.erase(id);
        }
        renderer.sceneNames = savedSceneNames;
        renderer.textureNames = savedTextures;
        renderer.primitiveNames = savedPrimitives;
        // This also drops the addresses of materials that were locals of the finished test.
        GetFactory()->GetMaterialMap() = savedMaterials;
        made.clear();
        FactoryTestAccess::Reset();
    }

    // A component from its registered prototype, drawn alone.
    template<typename T>
    T& Show(const std::string& className)
    {
        // at() throws for a class name that is not registered. GetClass returns a new object,
        // which made owns until TearDown, so the returned reference stays valid after another
        // Show.
        Component* const component = Interface::Factory::GetClassDataMap().at(className)->GetClass();
        component->className = className;
        made.emplace_back(component);
        // The list is replaced, not extended: a component shown earlier stays alive but is no
        // longer drawn.
        panels = { component };
        DrawFrame();
        return *static_cast<T*>(component);
    }

    // Puts the same names into three tables. sceneNames has unsigned keys and is filled entry by
    // entry, while the two tables with int keys are assigned whole.
    static void SetAllTables(const std::map<int, std::string>& names)
    {
        graphics& renderer = graphics::GetInstance();
        renderer.sceneNames.clear();
        for (const std::map<int, std::string>::value_type& entry : names)
        {
            renderer.sceneNames[static_cast<unsigned>(entry.first)] = entry.second;
        }
        renderer.textureNames = names;
        renderer.primitiveNames = names;
    }

    void AddModel(unsigned id, const std::map<unsigned, std::string>& meshNames)
    {
        // operator[] creates the scene when the id is new; recording the id lets TearDown erase
        // it.
        graphics::GetInstance().scenes[id].meshNames = meshNames;
        modelIds.push_back(id);
    }

    // Opens the combo of the panel's class and label, then chooses the row
    // with key and name; false when either is not drawn.
    bool PickFromCombo(const std::string& className, const std::string& label, int key, const std::string& name)
    {
        // The rows belong to a window that exists only while the combo is open, so the click that
        // opens it has to come first.
        if (!ClickWidget(window, WidgetID(className, label)) || ComboWindow() == nullptr)
        {
            return false;
        }
        ImGuiWindow* const list = ComboWindow();
        return ClickWidget(list, KeyedRowID(list, key, name));
    }

    bool PickFromList(const std::string& className, const std::string& label, int key, const std::string& name)
    {
        // A list box shows its rows without being opened, so unlike a combo it takes a single
        // click.
        ImGuiWindow* const list = ListBoxWindow(WidgetID(className, label));
        return list != nullptr && ClickWidget(list, KeyedRowID(list, key, name));
    }

    // Whether a row shows in the list box: the filter decides.
    bool RowShown(const std::string& className, const std::string& label, int key, const std::string& name)
    {
        ImGuiWindow* const list = ListBoxWindow(WidgetID(className, label));
        ImVec2 point;
        // A missing list box also answers false, so a check that a row is hidden means little
        // without another check that finds a row in the same list.
        return list != nullptr && FindWidget(list, KeyedRowID(list, key, name), point);
    }

    // Types into a list box's own filter field after the text there, then
    // takes erase characters off its end.
    void EditListFilter(const std::string& className, const std::string& label, const std::string& text,
                        int erase = 0)
    {
        ImGuiWindow* const list = ListBoxWindow(WidgetID(className, label));
        // A failed ASSERT returns from this helper alone; the calling test goes on.
        ASSERT_NE(list, nullptr);
        ImVec2 field;
        ASSERT_TRUE(FindWidget(list, RowID(list, "Filter (inc,-exc)"), field));
        EditFilterAt(field, text, erase);
    }

    // Types into the filter field at field after its text, then takes erase
    // characters off its end.
    void EditFilterAt(ImVec2 field, const std::string& text, int erase)
    {
        // A click to the right of the text puts the caret at its end, so typed characters are
        // appended and backspaces take from the end.
        ClickAt(ImVec2(field.x + cPastFilterText, field.y));
        Type(text);
        DrawFrame();
        ImGuiIO& io = ImGui::GetIO();
        for (int k = 0; k < erase; ++k)
        {
            // Press and release each get a frame of their own. ImGui acts on a key going from up
            // to down, so a key that was simply held would not give one deletion per pass.
            io.KeysDown[io.KeyMap[ImGuiKey_Backspace]] = true;
            DrawFrame();
            io.KeysDown[io.KeyMap[ImGuiKey_Backspace]] = false;
            DrawFrame();
        }
        // Focus leaves the field.
        ClickAt(ImVec2(origin.x + windowSize.x - 20.0f, displaySize.y - 30.0f));
    }

    // Owns the components shown. They are held by pointer, so the vector can grow without moving
    // the objects that panels and the tests refer to.
    std::vector<std::unique_ptr<Component>> made;
    std::vector<unsigned>                   modelIds;
    std::map<unsigned, std::string>         savedSceneNames;
    std::map<int, std::string>              savedTextures;
    std::map<int, std::string>              savedPrimitives;
    MaterialMap                             savedMaterials;
};

// A picker and the reflected variables it sets.
struct PickerCase
{
    // className and label find the widget, combo tells a drop-down from a list box, and id and
    // name are the varMap keys of the int and the string that a pick sets.
    const char* className;
    const char* label;
    bool        combo;
    const char* id;
    const char* name;
};

TEST_F(ComponentPanelTest, EveryPickerSetsTheChosenRowsOwnIdAndName)
{
    SetAllTables(cGappedNames);
    const std::vector<PickerCase> cases = {
        { "AnimationComponent", "SceneName", true, "m_SceneID", "m_SceneName" },
        { "JointComponent", "SceneName", true, "m_SceneID", "m_SceneName" },
        { "MeshComponent", "Scene Name", true, "m_SceneID", "m_SceneName" },
        { "GraphicsComponent", "Mesh ID", false, "m_meshID", "m_MeshName" },
        { "GraphicsComponent", "Albedo ID", false, "m_Albedo", "m_AlbedoName" },
        { "GraphicsComponent", "AO ID", false, "m_AO", "m_AOName" },
        { "GraphicsComponent", "Metal ID", false, "m_MET", "m_METName" },
        { "GraphicsComponent", "Normal ID", false, "m_NORMAL", "m_NORMALName" },
        { "GraphicsComponent", "Rough ID", false, "m_ROUGH", "m_ROUGHName" },
        { "GraphicsComponent", "Height ID", false, "m_HEIGHT", "m_HEIGHTName" },
        { "MaterialComponent", "Albedo ID", false, "m_Albedo", "m_AlbedoName" },
        { "MaterialComponent", "AO ID", false, "m_AO", "m_AOName" },
        { "MaterialComponent", "Metal ID", false, "m_MET", "m_METName" },
        { "MaterialComponent", "Normal ID", false, "m_NORMAL", "m_NORMALName" },
        { "MaterialComponent", "Rough ID", false, "m_ROUGH", "m_ROUGHName" },
        { "MaterialComponent", "Height ID", false, "m_HEIGHT", "m_HEIGHTName" },
    };
    for (const PickerCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.className) + " " + c.label);
        Component& component = Show<Component>(c.className);
        // Two picks in a row, so the second has to overwrite the first. The gaps tell an id from a
        // row number: "ship" is row 2 but must give 5, and "rock" is row 1 but must give 2.
        for (const int key : { 5, 2 })
        {
            const std::string& name = cGappedNames.at(key);
            ASSERT_TRUE(c.combo ? PickFromCombo(c.className, c.label, key, name)
                                : PickFromList(c.className, c.label, key, name))
                << name;
            EXPECT_EQ(GetVariableValue<int>(component.varMap, c.id), key);
            EXPECT_EQ(GetVariableValue<std::string>(component.varMap, c.name), name);
        }
    }
    // Indexing scenes with an id that is not loaded would insert an empty model, so a picker has
    // to look the id up without inserting.
    EXPECT_EQ(graphics::GetInstance().scenes.size(), 0u) << "no picker adds a model";
}

TEST_F(ComponentPanelTest, TheMeshNamesOfTheChosenModelKeepTheirEntryNumbers)
{
    SetAllTables(cGappedNames);
    // The mesh entries have a gap too: "wing" is the second row, but its entry number is 3.
    AddModel(5, { { 0, "hull" }, { 3, "wing" } });
    MeshComponent& mesh = Show<MeshComponent>("MeshComponent");
    ASSERT_TRUE(PickFromCombo("MeshComponent", "Scene Name", 5, "ship"));
    ASSERT_TRUE(PickFromCombo("MeshComponent", "Mesh Name", 3, "wing"));
    EXPECT_EQ(mesh.m_MeshEntryID, 3);
    EXPECT_EQ(mesh.m_EntryName, "wing");
    // Another frame is drawn so that the height is measured with the mesh list in the panel.
    DrawFrame();
    const float withMeshes = afterPanels.y;

    // Model 2 is named but not loaded: no mesh list, and no model made.
    ASSERT_TRUE(PickFromCombo("MeshComponent", "Scene Name", 2, "rock"));
    DrawFrame();
    // The panel is exactly one row shorter: the mesh combo is gone and nothing takes its place.
    EXPECT_EQ(withMeshes - afterPanels.y, rowStep);
    EXPECT_EQ(graphics::GetInstance().scenes.count(2), 0u);
    // Changing the model does not reset the mesh entry chosen earlier.
    EXPECT_EQ(mesh.m_MeshEntryID, 3);

    // A model without mesh names shows none either.
    AddModel(0, {});
    ASSERT_TRUE(PickFromCombo("MeshComponent", "Scene Name", 0, "sky"));
    DrawFrame();
    EXPECT_EQ(withMeshes - afterPanels.y, rowStep);
}

TEST_F(ComponentPanelTest, ASlotFilterListsOnlyTheTexturesItsTermsLetThrough)
{
    graphics::GetInstance().textureNames = { { 0, "hull_metal.dds" }, { 1, "hull_metal_rough.dds" },
                                             { 2, "rock_rough.dds" } };
    Show<MaterialComponent>("MaterialComponent");
    // A name must contain "metal" and must not contain "rough". The first texture passes, the
    // second is thrown out by "-rough", and the third fails both terms.
    EditListFilter("MaterialComponent", "Metal ID", "metal,-rough");
    EXPECT_TRUE(RowShown("MaterialComponent", "Metal ID", 0, "hull_metal.dds"));
    EXPECT_FALSE(RowShown("MaterialComponent", "Metal ID", 1, "hull_metal_rough.dds"));
    EXPECT_FALSE(RowShown("MaterialComponent", "Metal ID", 2, "rock_rough.dds"));
    EXPECT_TRUE(RowShown("MaterialComponent", "Rough ID", 2, "rock_rough.dds")) << "each slot has its own filter";

    // The filter is shared by every material panel.
    Show<MaterialComponent>("MaterialComponent");
    EXPECT_FALSE(RowShown("MaterialComponent", "Metal ID", 2, "rock_rough.dds"));
    // "metal,-rough" has 12 characters, so 12 backspaces empty the shared filter, which would
    // otherwise still hide rows in later tests.
    EditListFilter("MaterialComponent", "Metal ID", "", 12);
    EXPECT_TRUE(RowShown("MaterialComponent", "Metal ID", 2, "rock_rough.dds"));
}

// One mask filter above the list serves every sprite panel.
TEST_F(ComponentPanelTest, AMaskFilterHidesItsExcludedNamesFromEverySpritePanel)
{
    graphics::GetInstance().textureNames = { { 0, "bg_stars.dds" }, { 1, "ring.dds" }, { 2, "sky_bg.dds" } };
    Show<SpriteComponent>("SpriteComponent");
    // This filter field belongs to the panel's window and not to the list box, so EditListFilter
    // would not find it.
    const auto editFilter = [this](const std::string& text, int erase)
    {
        ImVec2 field;
        ASSERT_TRUE(FindWidget(window, WidgetID("SpriteComponent", "Filter (inc,-exc)"), field));
        EditFilterAt(field, text, erase);
    };
    // An exclusion on its own lets the other names through, so "ring.dds" stays. It matches
    // anywhere in a name, which is why both "bg_stars.dds" and "sky_bg.dds" go.
    editFilter("-bg", 0);
    SpriteComponent& other = Show<SpriteComponent>("SpriteComponent");
    EXPECT_FALSE(RowShown("SpriteComponent", "Mask Name", 0, "bg_stars.dds"));
    EXPECT_FALSE(RowShown("SpriteComponent", "Mask Name", 2, "sky_bg.dds"));
    // With the other two hidden, "ring.dds" is the only row left, yet its id must still be 1 and
    // not 0.
    ASSERT_TRUE(PickFromList("SpriteComponent", "Mask Name", 1, "ring.dds"));
    EXPECT_EQ(other.maskTextureIndex, 1);
    EXPECT_EQ(other.MaskTexture, "ring.dds");

    // Three backspaces remove "-bg" and leave the shared filter empty again.
    editFilter("", 3);
    EXPECT_TRUE(RowShown("SpriteComponent", "Mask Name", 0, "bg_stars.dds"));
}

TEST_F(ComponentPanelTest, ChoosingAMaterialAssetAppliesIt)
{
    graphics::GetInstance().textureNames = { { 0, "sky.dds" }, { 3, "hull.dds" } };
    MaterialComponent hull;
    hull.materialName = "Hull";
    hull.m_AlbedoName = "hull.dds";
    // Deliberately not the table's index for this texture. "hull.dds" is at 3, so applying the
    // asset must look the index up by name and not copy 30.
    hull.m_Albedo = 30;
    hull.m_metalColor = 0.125f;
    MaterialComponent rock;
    rock.materialName = "Rock";
    // The map borrows the addresses of locals, so the materials have to live through the frames
    // drawn below.
    GetFactory()->GetMaterialMap() = { { "Empty", nullptr }, { "Hull", &hull }, { "Rock", &rock } };

    MaterialComponent& material = Show<MaterialComponent>("MaterialComponent");
    ImGuiWindow* const list = ListBoxWindow(WidgetID("MaterialComponent", "Material Prefab"));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(ClickWidget(list, RowID(list, "Hull")));
    EXPECT_EQ(material.materialName, "Hull");
    EXPECT_EQ(material.m_AlbedoName, "hull.dds");
    EXPECT_EQ(material.m_Albedo, 3);
    // 0.125 is exact in binary, so the copied value can be compared for equality.
    EXPECT_EQ(material.m_metalColor, 0.125f);
    ImVec2 point;
    EXPECT_FALSE(FindWidget(list, RowID(list, "Empty"), point)) << "an asset entry without a material is not listed";
}

TEST_F(ComponentPanelTest, TheAnimationPanelDrivesTheComponent)
{
    ZTime::SetFixedStep(1.0f / 60.0f);
    AnimationComponent& animation = Show<AnimationComponent>("AnimationComponent");
    animation.CreateAnimation("walk", 10.0f, 20.0f, 1, 24);
    DrawFrame();

    // "walk" is row 1 because a new component already has the range "default" at position 0.
    ASSERT_TRUE(PickFromCombo("AnimationComponent", "Current Animation", 1, "walk"));
    EXPECT_EQ(animation.currentAnimation, "walk");

    struct Button
    {
        const char* label;
        bool        playing;
        int         frame;
    };
    // 15 lies inside walk's 10 to 20, which tells holding a frame from going back to the start:
    // pause and play keep 15, stop returns to 10.
    animation.frameIndex = 15;
    for (const Button& b : { Button{ "Pause Animation", false, 15 }, Button{ "Play Animation", true, 15 },
                             Button{ "Stop Animation", false, 10 } })
    {
        SCOPED_TRACE(b.label);
        ASSERT_TRUE(ClickWidget(window, WidgetID("AnimationComponent", b.label)));
        EXPECT_EQ(animation.Playing(), b.playing);
        EXPECT_EQ(animation.frameIndex, b.frame);
    }

    // The typed name serves both buttons: Create adds it, and Delete further down removes it
    // because the field still holds it.
    ASSERT_TRUE(ClickWidget(window, WidgetID("AnimationComponent", "Animation Name ")));
    Type("roll");
    DrawFrame();
    ASSERT_TRUE(ClickWidget(window, WidgetID("AnimationComponent", "Create Animation")));
    unsigned id = 0;
    ASSERT_TRUE(animation.GetID("roll", id));
    EXPECT_EQ(id, 2u);
    // A range made from the panel runs from 0 to 0, looping at 24 frames per second, until its
    // fields are edited.
    EXPECT_EQ(animation.m_starts.back(), 0.0f);
    EXPECT_EQ(animation.m_ends.back(), 0.0f);
    EXPECT_EQ(animation.m_loops.back(), 1);
    EXPECT_EQ(animation.m_fps.back(), 24);
    ASSERT_TRUE(ClickWidget(window, WidgetID("AnimationComponent", "Delete Animation")));
    EXPECT_FALSE(animation.GetID("roll", id));
    // "default" and "walk" remain: Delete went by the typed name and not by the current animation,
    // which is "walk".
    EXPECT_EQ(animation.m_names.size(), 2u);
    ZTime::ClearFixedStep();
}

// Counts the positions whose values differ. A change of length adds 1000, so it cannot pass for a
// single edit.
template<typename T>
int ChangedValues(const std::vector<T>& before, const std::vector<T>& after)
{
    int changed = before.size() == after.size() ? 0 : 1000;
    for (size_t k = 0; k < before.size() && k < after.size(); ++k)
    {
        changed += before[k] != after[k] ? 1 : 0;
    }
    return changed;
}

// Adds up the changes in the four lists that the range fields edit; names are not compared.
int ChangedValues(const AnimationComponent& before, const AnimationComponent& after)
{
    return ChangedValues(before.m_fps, after.m_fps) + ChangedValues(before.m_loops, after.m_loops) +
           ChangedValues(before.m_starts, after.m_starts) + ChangedValues(before.m_ends, after.m_ends);
}

// Group i's labels end in the indices 0 to i; every frame a drag moves a
// value pushes one undo state.
TEST_F(ComponentPanelTest, EachRangeFieldDragsItsOwnValueAndPushesAnUndoStatePerChange)
{
    AnimationComponent& animation = Show<AnimationComponent>("AnimationComponent");
    animation.CreateAnimation("walk", 10.0f, 20.0f, 1, 24);
    animation.CreateAnimation("run", 30.0f, 40.0f, 0, 12);
    DrawFrame();
    // Read brings the int and float lists to one type, and start is the value the field holds
    // before the drag.
    struct Field
    {
        const char* label;
        float       (*Read)(const AnimationComponent&);
        float       start;
    };
    // The last digit of a label is the position edited: "LOOP01" changes position 1 and "START012"
    // position 2.
    const std::vector<Field> fields = {
        { "FPS0", [](const AnimationComponent& a) { return static_cast<float>(a.m_fps[0]); }, 24.0f },
        { "LOOP01", [](const AnimationComponent& a) { return static_cast<float>(a.m_loops[1]); }, 1.0f },
        { "START012", [](const AnimationComponent& a) { return a.m_starts[2]; }, 30.0f },
        { "END01", [](const AnimationComponent& a) { return a.m_ends[1]; }, 20.0f },
        { "FPS012", [](const AnimationComponent& a) { return static_cast<float>(a.m_fps[2]); }, 12.0f },
    };
    for (const Field& f : fields)
    {
        SCOPED_TRACE(f.label);
        const AnimationComponent before = animation;
        ImVec2 point;
        ASSERT_TRUE(FindWidget(window, WidgetID("AnimationComponent", f.label), point, cRangeInset));
        const int undo = FactoryTestAccess::UndoIndex();
        // The moves add up to 10, but the value gains 8 in three changes, 1, 2 and 5. The first 2
        // pass before the drag takes hold, and the 0 changes nothing and so pushes no undo state.
        DragFrom(point, { 2, 1, 0, 2, 5 });
        EXPECT_FLOAT_EQ(f.Read(animation), f.start + 8.0f);
        EXPECT_EQ(FactoryTestAccess::UndoIndex() - undo, 3);
        // Of the values in all four lists, just the dragged one may differ.
        EXPECT_EQ(ChangedValues(before, animation), 1);
        // The old values go back in so that the next field starts from the number given in its own
        // entry.
        animation.m_fps = before.m_fps;
        animation.m_loops = before.m_loops;
        animation.m_starts = before.m_starts;
        animation.m_ends = before.m_ends;
    }
}

// Scene files in a folder of the test's own.
class LoadedPanelTest : public ComponentPanelTest
{
protected:
    SceneFolder resources;
};

// Builds the text of one object in a scene file. The id keeps the names and IDs apart, as in
// "Dancer1" and "Dance|1". lists supplies the component's lines and must end in a newline, since
// the next object's text follows directly.
std::string AnimatedObject(int id, const std::string& lists)
{
    return "==============================\n"
           "GameObject:\n"
           "string gameObjName:Dancer" + std::to_string(id) + "\n"
           "int gameObjID:" + std::to_string(id) + "\n"
           "string prefabName:Dancer\n"
           "string sceneID:Dance|" + std::to_string(id) + "\n"
           "---\n"
           "AnimationComponent:\n" + lists;
}

TEST_F(LoadedPanelTest, EmptyAndUnevenListsFromAFileHoldTheFrameAndDrawTheirPanel)
{
    ZTime::SetFixedStep(1.0f / 60.0f);
    // Dancer1 has five empty lists. Dancer2 has 3 names, 1 rate, 2 loop flags, 4 starts and no
    // ends, so no position is in all five lists and neither object has a usable range.
    resources.WriteScene("Dance", "Scene:\n" +
                         AnimatedObject(1, "vec|string m_names:\nvec|int m_fps:\nvec|int m_loops:\n"
                                           "vec|float m_starts:\nvec|float m_ends:\n") +
                         AnimatedObject(2, "vec|string m_names:walk|run|jump\nvec|int m_fps:24\nvec|int m_loops:1|0\n"
                                           "vec|float m_starts:5|6|7|8\nvec|float m_ends:\n"));
    {
        CoutCapture capture;
        ASSERT_TRUE(GetFactory()->LoadScene("Dance"));
    }
    for (const char* const name : { "Dancer1", "Dancer2" })
    {
        SCOPED_TRACE(name);
        GameObject* const dancer = GetFactory()->FindGameObject(name);
        ASSERT_NE(dancer, nullptr);
        AnimationComponent* const animation = dancer->GetComponent<AnimationComponent>();
        ASSERT_NE(animation, nullptr);
        EXPECT_TRUE(animation->m_ends.empty());
        if (std::string(name) == "Dancer1")
        {
            EXPECT_TRUE(animation->m_names.empty() && animation->m_fps.empty() && animation->m_loops.empty() &&
                        animation->m_starts.empty());
        }
        animation->frameIndex = 5;
        // Dancer2 lists three of these names and Dancer1 none. The result of selecting is ignored,
        // because frame 5 has to hold whether or not the name is found.
        for (const char* const current : { "", "walk", "run", "jump", "default" })
        {
            animation->SetCurrentAnimation(current);
            EXPECT_EQ(animation->Step(), 5.0f) << current;
            animation->ResetAnim();
            animation->Stop();
            animation->Play();
            EXPECT_EQ(animation->frameIndex, 5);
        }
        // Dancer2 has a name and a start at position 0 but no end there, so even this edit is
        // refused.
        EXPECT_FALSE(animation->SetStart("walk", 1.0f));
        panels = { animation };
        DrawFrame();
        DrawFrame();
        ImVec2 point;
        EXPECT_FALSE(FindWidget(window, WidgetID("AnimationComponent", "FPS0"), point, cRangeInset))
            << "no fields without ends";
        // In Dancer2 "run" is position 1, which the names, loop flags and starts have and the
        // rates and ends lack. In Dancer1 there is nothing to delete.
        animation->DeleteAnimation("run");
        DrawFrame();
        EXPECT_EQ(animation->frameIndex, 5);
    }
    GameObject* const uneven = GetFactory()->FindGameObject("Dancer2");
    const AnimationComponent& after = *uneven->GetComponent<AnimationComponent>();
    EXPECT_EQ(after.m_names, (std::vector<std::string>{ "walk", "jump" }));
    // 5, 6, 7, 8 without position 1. The fourth start, which had no name to go with it, moves down
    // with the rest.
    EXPECT_EQ(after.m_starts, (std::vector<float>{ 5.0f, 7.0f, 8.0f }));
    EXPECT_EQ(after.m_fps, std::vector<int>{ 24 }) << "erased only where the position exists";
    EXPECT_EQ(after.m_loops, std::vector<int>{ 1 });
    ZTime::ClearFixedStep();
}

TEST_F(ComponentPanelTest, EveryPanelDrawsWithEmptyTables)
{
    for (const char* const className : { "AnimationComponent", "GraphicsComponent", "JointComponent",
                                         "LightComponent", "MaterialComponent", "MeshComponent", "SpriteComponent" })
    {
        SCOPED_TRACE(className);
        // Show already draws one frame, so each panel is drawn three times over the empty tables.
        Show<Component>(className);
        DrawFrame();
        DrawFrame();
        EXPECT_EQ(ComboWindow(), nullptr);
    }
    // Drawing may look entries up but not index them: operator[] on a map inserts a blank entry
    // for a missing key, and the tables would no longer be empty.
    const graphics& renderer = graphics::GetInstance();
    EXPECT_TRUE(renderer.sceneNames.empty());
    EXPECT_TRUE(renderer.textureNames.empty());
    EXPECT_TRUE(renderer.primitiveNames.empty());
    EXPECT_TRUE(renderer.scenes.empty());
}

} // namespace
