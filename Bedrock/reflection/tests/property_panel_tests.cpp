/*
 * Drives the property panel through ImGui with simulated mouse and keyboard input and checks what
 * reaches a component's members. A test registers members of a PanelProbe by name, draws it in the
 * fixture's frames, acts on a row counted from 0, then checks the member and the number of undo
 * snapshots. That number runs on through a test, so loops that check it per case subtract the
 * value taken before.
 */
#include "math/Vector2.h"
#include "math/Vector3.h"
#include "math/Vector4.h"
#include "platform/InputSeam.h"
#include "reflection/PropertyPanel.h"
#include "runtime/Component.h"
#include "tests/PanelFixture.h"

#include <glm/glm.hpp>
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <list>
#include <string>
#include <vector>

using MathLib::ZVector2;
using MathLib::ZVector3;
using MathLib::ZVector4;

namespace
{

// The fixture's inspector width.
constexpr float cWindowWidth = 500.0f;

// A component with one member of every kind the panel edits; tests register
// the ones they need.
class PanelProbe : public Component
{
public:
    Component* GetClass() override { return new PanelProbe(); }
    Component* Clone() override { return new PanelProbe(*this); }
    void       AddToImGUIPlusPlus() override
    {
        // Counts the calls and keeps the item width in force at that moment, which shows whether
        // the generic widgets left theirs set.
        ++ownPanelDraws;
        ownPanelWidth = ImGui::CalcItemWidth();
    }

    int                      ownPanelDraws = 0;
    float                    ownPanelWidth = 0.0f;

    int                      intValue = 0;
    long                     longValue = 0;
    float                    floatValue = 0.0f;
    bool                     boolValue = false;
    std::string              text;
    ZVector3                 vector3;
    ZVector4                 vector4;
    glm::vec2                glmVector2 = glm::vec2(0.0f);
    glm::vec4                glmVector4 = glm::vec4(0.0f);
    std::vector<int>         ints;
    std::vector<float>       floats;
    std::vector<bool>        bools;
    std::vector<std::string> texts;
    std::vector<ZVector3>    vectors3;
    std::vector<ZVector4>    vectors4;
    std::list<int>           intList;
};

// The panel fixture with one probe component drawn in every frame.
class PropertyPanelTest : public PanelTest
{
protected:
    void SetUp() override
    {
        panels = { &probe };
        PanelTest::SetUp();
    }

    PanelProbe probe;
};

TEST_F(PropertyPanelTest, WordsWithoutAWidgetAndHiddenVariablesDrawNothing)
{
    struct Case
    {
        const char* word;
        int         show;
    };
    // The first seven words get no widget although they are shown; int and vec|float have one but
    // are hidden by show 0.
    const std::vector<Case> cases = {
        { "gVector2", 1 },  { "GameObject", 1 },     { "Component", 1 }, { "list|int", 1 },
        { "vec|bool", 1 },  { "vec|GameObject", 1 }, { "PanelProbe", 1 }, { "int", 0 },
        { "vec|float", 0 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.word);
        PanelProbe component;
        component.className = "PanelProbe";
        // Bypasses AddVariable, which would derive the word from the member's type; here the same
        // int member carries whatever word the case gives.
        AssignVariable(component.varMap["value"], std::pair<std::string, int*>(c.word, &component.intValue));
        component.varMap["value"].second.show = c.show;
        DrawFrame({ &component });
        EXPECT_EQ(afterPanels.y, origin.y);
        EXPECT_EQ(component.ownPanelDraws, 1);
    }
    EXPECT_EQ(UndoSnapshots(), 0);
}

// With no variables the own panel sees another width. One registered variable is enough to make it
// 500 * 0.6 = 300, and that single widget takes one rowStep of height.
TEST_F(PropertyPanelTest, EveryWidgetTakesSixTenthsOfTheWindowAndTheOwnPanelKeepsIt)
{
    probe.className = "PanelProbe";
    DrawFrame();
    EXPECT_EQ(probe.ownPanelDraws, 1);
    EXPECT_NE(probe.ownPanelWidth, cWindowWidth * 0.6f);

    probe.AddVariable("mass", &probe.floatValue);
    DrawFrame();
    EXPECT_EQ(probe.ownPanelDraws, 2);
    EXPECT_FLOAT_EQ(probe.ownPanelWidth, cWindowWidth * 0.6f);
    EXPECT_EQ(afterPanels.y, origin.y + rowStep);
}

// Each frame of a drag in which the value moves records one snapshot; the
// first 2 pixels stay under the drag threshold and move nothing.
TEST_F(PropertyPanelTest, ADragRecordsOneSnapshotPerFrameInWhichTheValueMoves)
{
    // Read gives a float for every kind of member, so one comparison with a tolerance serves the
    // whole table.
    struct Case
    {
        const char* name;
        void        (*Register)(PanelProbe&);
        float       (*Read)(const PanelProbe&);
        float       start;
        float       expected;
    };
    const std::vector<Case> cases = {
        { "int", [](PanelProbe& p) { p.intValue = 7; p.AddVariable("count", &p.intValue); },
          [](const PanelProbe& p) { return static_cast<float>(p.intValue); }, 7.0f, 15.0f },
        { "long", [](PanelProbe& p) { p.longValue = 7; p.AddVariable("family", &p.longValue); },
          [](const PanelProbe& p) { return static_cast<float>(p.longValue); }, 7.0f, 15.0f },
        { "float", [](PanelProbe& p) { p.floatValue = 1.0f; p.AddVariable("mass", &p.floatValue); },
          [](const PanelProbe& p) { return p.floatValue; }, 1.0f, 1.8f },
        { "Vector3", [](PanelProbe& p) { p.AddVariable("velocity", &p.vector3); },
          [](const PanelProbe& p) { return p.vector3.x; }, 0.0f, 0.8f },
        { "Vector4", [](PanelProbe& p) { p.AddVariable("tint", &p.vector4); },
          [](const PanelProbe& p) { return p.vector4.x; }, 0.0f, 0.8f },
        { "vec|int", [](PanelProbe& p) { p.ints = { 7 }; p.AddVariable("m_fps", &p.ints); },
          [](const PanelProbe& p) { return static_cast<float>(p.ints[0]); }, 7.0f, 15.0f },
        { "vec|float, ten times as fast", [](PanelProbe& p) { p.floats = { 1.0f }; p.AddVariable("m_starts", &p.floats); },
          [](const PanelProbe& p) { return p.floats[0]; }, 1.0f, 9.0f },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PanelProbe component;
        component.className = "PanelProbe";
        c.Register(component);
        // panels keeps the address of this pass's component, so it has to be replaced before the
        // next case draws a frame.
        panels = { &component };
        const int before = UndoSnapshots();
        // Of the 10 pixels the first 2 go to the threshold and 1 + 0 + 2 + 5 = 8 count: 7 becomes
        // 15 at 1 per pixel, 1.0 becomes 1.8 at 0.1, and the float list goes from 1.0 to 9.0 at
        // 1.0. The frame of 0 pixels changes nothing, which leaves three snapshots.
        Drag({ 2, 1, 0, 2, 5 });
        EXPECT_NEAR(c.Read(component), c.expected, 1e-4f);
        EXPECT_EQ(UndoSnapshots() - before, 3);
    }
}

TEST_F(PropertyPanelTest, ALongDraggedByOneStepHoldsTheNextValue)
{
    probe.className = "PanelProbe";
    probe.longValue = 7;
    probe.AddVariable("familyID", &probe.longValue);
    Drag({ 2, 1 });
    EXPECT_EQ(probe.longValue, 8);
    EXPECT_EQ(UndoSnapshots(), 1);
}

// Drawing itself changes the member here: the first frame fills the empty list with one 0.0, so
// row 0 is that element and row 1 the button.
TEST_F(PropertyPanelTest, AnEmptyFloatListGetsOneElementAndExpandAddsAnotherWithoutSnapshots)
{
    probe.className = "AnimationComponent";
    probe.AddVariable("m_starts", &probe.floats);
    MoveTo(0);
    DrawFrame();
    ASSERT_EQ(probe.floats.size(), 1u);
    EXPECT_EQ(probe.floats[0], 0.0f);
    // ImGui finds the hovered window from the previous frame's layout, so the hovered widget is
    // read after a further frame.
    DrawFrame();
    EXPECT_EQ(HoveredID(), WidgetID("AnimationComponent", "m_starts0"));

    MoveTo(1);
    DrawFrame();
    DrawFrame();
    // ImGui hashes the whole label but does not show the part from ## on, so lists of the same
    // element type can have buttons with equal text and separate ids.
    EXPECT_EQ(HoveredID(), WidgetID("AnimationComponent", "Expand float##m_starts"));
    Click(1);
    ASSERT_EQ(probe.floats.size(), 2u);
    EXPECT_EQ(probe.floats[1], 0.0f);
    EXPECT_EQ(UndoSnapshots(), 0);
}

// Unlike the float list, this one stays empty when drawn, so the button is row 0 until the click
// adds a vector.
TEST_F(PropertyPanelTest, AnEmptyVector3ListShowsOnlyItsButtonWhichAppendsAZeroVector)
{
    probe.className = "PanelProbe";
    probe.AddVariable("points", &probe.vectors3);
    MoveTo(0);
    DrawFrame();
    DrawFrame();
    EXPECT_TRUE(probe.vectors3.empty());
    EXPECT_EQ(HoveredID(), WidgetID("PanelProbe", "Expand Vector3##points"));

    Click(0);
    ASSERT_EQ(probe.vectors3.size(), 1u);
    EXPECT_EQ(probe.vectors3[0].x, 0.0f);
    EXPECT_EQ(probe.vectors3[0].y, 0.0f);
    EXPECT_EQ(probe.vectors3[0].z, 0.0f);
    EXPECT_EQ(UndoSnapshots(), 0);
}

// A click sets a slider where the mouse is; it only grabs a drag.
TEST_F(PropertyPanelTest, OnlyAnIntListNamedVolGetsSlidersFromZeroToHundred)
{
    // afterRightClick and afterLeftClick mean a click near the right or left end of the widget,
    // not a mouse button.
    struct Case
    {
        const char* name;
        int         afterRightClick;
        int         afterLeftClick;
        int         snapshots;
    };
    // The whole name and its case must match: VOLUME and vol keep ordinary drags, so a click
    // leaves 50 and records nothing.
    const std::vector<Case> cases = {
        { "VOL", 100, 0, 2 },
        { "VOLUME", 50, 50, 0 },
        { "vol", 50, 50, 0 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PanelProbe component;
        component.className = "PanelProbe";
        component.ints = { 50 };
        component.AddVariable(c.name, &component.ints);
        panels = { &component };
        const int before = UndoSnapshots();
        MoveTo(0);
        DrawFrame();
        DrawFrame();
        EXPECT_EQ(HoveredID(), WidgetID("PanelProbe", std::string(c.name) + "0"));
        // This is 2 pixels inside the right end of the 300 pixel widget: x = 298 gives the
        // slider's 100, and the click at x = 2 below gives 0. Two changed values make two
        // snapshots.
        Click(0, cWindowWidth * 0.6f - 2.0f);
        EXPECT_EQ(component.ints[0], c.afterRightClick);
        Click(0, 2.0f);
        EXPECT_EQ(component.ints[0], c.afterLeftClick);
        EXPECT_EQ(UndoSnapshots() - before, c.snapshots);
        ASSERT_EQ(component.ints.size(), 1u);
    }
}

// Colour editors drag by 1/255 per pixel, four drags by 0.1.
TEST_F(PropertyPanelTest, ColourEditorsGoToNamesBeginningWithColorAndToListsNamedColor)
{
    struct Case
    {
        const char* word;
        const char* name;
        bool        colour;
    };
    // A single Vector4 needs a name that begins with lowercase color, a Vector4 list needs color
    // alone, and gVector4 stays a plain drag even under a matching name.
    const std::vector<Case> cases = {
        { "Vector4", "color", true },           { "Vector4", "colorTint", true },
        { "Vector4", "color2", true },          { "Vector4", "tintColor", false },
        { "Vector4", "Color", false },          { "gVector4", "colorTint", false },
        { "vec|Vector4", "color", true },       { "vec|Vector4", "colorTint", false },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.word) + " " + c.name);
        PanelProbe component;
        component.className = "PanelProbe";
        component.vector4 = ZVector4(0.1f, 0.1f, 0.1f, 1.0f);
        component.glmVector4 = glm::vec4(0.1f, 0.1f, 0.1f, 1.0f);
        component.vectors4 = { component.vector4 };
        const std::string word = c.word;
        if (word == "Vector4")
        {
            component.AddVariable(c.name, &component.vector4);
        }
        else if (word == "gVector4")
        {
            component.AddVariable(c.name, &component.glmVector4);
        }
        else
        {
            component.AddVariable(c.name, &component.vectors4);
        }
        panels = { &component };
        const int before = UndoSnapshots();
        // After the threshold 2 pixels count: a colour moves by 2/255, about 0.008, and a plain
        // drag by 2 * 0.1 = 0.2, so the bound of 0.05 separates them. The value moves in one
        // frame, hence one snapshot.
        Drag({ 2, 2 });
        const float moved = (word == "Vector4" ? component.vector4.x
                             : word == "gVector4" ? component.glmVector4.x
                                                  : component.vectors4[0].x) - 0.1f;
        if (c.colour)
        {
            EXPECT_GT(moved, 0.0f);
            EXPECT_LT(moved, 0.05f);
        }
        else
        {
            EXPECT_NEAR(moved, 0.2f, 1e-4f);
        }
        EXPECT_EQ(UndoSnapshots() - before, 1);
    }
}

TEST_F(PropertyPanelTest, EachCheckboxClickFlipsTheMemberAndRecordsOneSnapshot)
{
    probe.className = "BoxCollider";
    probe.AddVariable("isTrigger", &probe.boolValue);
    Click(0);
    EXPECT_TRUE(probe.boolValue);
    EXPECT_EQ(UndoSnapshots(), 1);
    Click(0);
    EXPECT_FALSE(probe.boolValue);
    EXPECT_EQ(UndoSnapshots(), 2);
}

TEST_F(PropertyPanelTest, AStringFieldCommitsOnlyOnEnter)
{
    probe.className = "ButtonComponent";
    probe.AddVariable("scriptName", &probe.text);
    Click(0);
    Type("abc");
    // The typed text stays in the field's edit state: the member is still empty after this frame
    // and takes abc when Enter arrives.
    DrawFrame();
    EXPECT_EQ(probe.text, "");
    EXPECT_EQ(UndoSnapshots(), 0);

    PressEnter();
    EXPECT_EQ(probe.text, "abc");
    EXPECT_EQ(UndoSnapshots(), 1);
}

TEST_F(PropertyPanelTest, AListStringFollowsEveryKeystrokeAndSnapshotsOnlyWithEnterInTheSameFrame)
{
    probe.className = "AnimationComponent";
    probe.AddVariable("m_names", &probe.texts);
    // texts is empty at registration, yet texts[0] is read below: drawing the panel gives the list
    // its first element.
    Click(0);
    Type("a");
    DrawFrame();
    EXPECT_EQ(probe.texts[0], "a");
    Type("b");
    DrawFrame();
    EXPECT_EQ(probe.texts[0], "ab");
    EXPECT_EQ(UndoSnapshots(), 0);

    // No frame is drawn between typing c and pressing Enter, so the change and Enter arrive
    // together, which is what makes the snapshot.
    Type("c");
    PressEnter();
    EXPECT_EQ(probe.texts[0], "abc");
    EXPECT_EQ(UndoSnapshots(), 1);

    // Enter without a change in that frame records nothing.
    Click(0);
    PressEnter();
    EXPECT_EQ(probe.texts[0], "abc");
    EXPECT_EQ(UndoSnapshots(), 1);
}

// The buffers hold 127 and 255 characters; longer texts show cut and stay
// whole until edited.
TEST_F(PropertyPanelTest, TextsLongerThanTheBuffersAreCutNotOverrun)
{
    const std::string longText(300, 'q');
    probe.className = "PanelProbe";
    probe.text = longText;
    probe.texts = { longText };
    probe.AddVariable("m_names", &probe.texts);
    probe.AddVariable("name", &probe.text);
    DrawFrame();
    DrawFrame();
    EXPECT_EQ(probe.text, longText);
    EXPECT_EQ(probe.texts[0], longText);

    // Row 0 is the list element, row 1 its button, then the single field
    // below the separator.
    Click(0, 20.0f);
    ImGuiIO& io = ImGui::GetIO();
    io.KeysDown[io.KeyMap[ImGuiKey_Backspace]] = true;
    DrawFrame();
    io.KeysDown[io.KeyMap[ImGuiKey_Backspace]] = false;
    DrawFrame();
    // The edit writes the buffer back: the 255 characters left by the cut, less the one removed,
    // make 254. The single field was not edited and keeps its 300.
    EXPECT_EQ(probe.texts[0], std::string(254, 'q'));
    EXPECT_EQ(probe.text, longText);
}

// Enter with nothing typed still commits: the member shrinks from 300 characters to the 127 in the
// field, and one snapshot is recorded.
TEST_F(PropertyPanelTest, ASingleStringLongerThanItsBufferCommitsWhatTheFieldShows)
{
    probe.className = "PanelProbe";
    probe.text = std::string(300, 'q');
    probe.AddVariable("name", &probe.text);
    Click(0);
    PressEnter();
    EXPECT_EQ(probe.text, std::string(127, 'q'));
    EXPECT_EQ(UndoSnapshots(), 1);
}

// Both classes register the same variable name, so ids built from that name alone would collide
// and a drag could reach the wrong component; the class name has to be part of the id.
TEST_F(PropertyPanelTest, ComponentsOfDifferentClassesGetIndependentWidgets)
{
    PanelProbe first;
    first.className = "Rigidbody";
    first.AddVariable("mass", &first.floatValue);
    PanelProbe second;
    second.className = "AudioSource";
    second.AddVariable("mass", &second.floatValue);
    ASSERT_NE(WidgetID("Rigidbody", "mass"), 0u);

    panels = { &first, &second };
    MoveTo(1);
    DrawFrame();
    DrawFrame();
    EXPECT_EQ(HoveredID(), WidgetID("AudioSource", "mass"));
    EXPECT_NE(WidgetID("AudioSource", "mass"), WidgetID("Rigidbody", "mass"));

    Drag({ 2, 2 }, 1);
    EXPECT_EQ(first.floatValue, 0.0f);
    EXPECT_NEAR(second.floatValue, 0.2f, 1e-4f);
}

} // namespace
