#pragma once

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <string>
#include <vector>

class Component;

// One Dear ImGui context per test, without a window or a renderer: a fixed
// display, a built font atlas, and input through the input manager's paths.
// Each frame draws the inspector window with the panels of the components
// given, in order, as the editor does.
class PanelTest : public testing::Test
{
protected:
    static void             SetUpTestSuite();
    void                    SetUp() override;
    void                    TearDown() override;

    // One editor frame: the inspector window with the given panels in order.
    void                    DrawFrame(const std::vector<Component*>& components);
    void                    DrawFrame() { DrawFrame(panels); }
    // A long frame, so that the next press is never taken for a double click.
    void                    Pause();

    // Widget rows from the top of the window: where a point `offset` pixels
    // into row `row` lies on screen.
    ImVec2                  RowPoint(int row, float offset = 10.0f) const;
    void                    MoveTo(int row, float offset = 10.0f);
    void                    Click(int row, float offset = 10.0f);
    // Presses on the row, moves the mouse right by each step, one frame per
    // step, then lets go.
    void                    Drag(const std::vector<int>& steps, int row = 0);
    void                    ClickAt(ImVec2 point);
    void                    DragFrom(ImVec2 point, const std::vector<int>& steps);
    // Down in one frame, up in the next.
    void                    PressEnter();
    void                    Type(const std::string& characters);

    // Widgets found by hovering: the first point of area, top to bottom,
    // inset pixels from its left edge, at which the widget id is hovered;
    // false when none is.
    bool                    FindWidget(const ImGuiWindow* area, ImGuiID id, ImVec2& point, float inset = 12.0f);
    // Finds the widget and clicks it; false when it is not drawn.
    bool                    ClickWidget(const ImGuiWindow* area, ImGuiID id);
    // The identity Dear ImGui gives a widget label inside a component's panel.
    ImGuiID                 WidgetID(const std::string& className, const std::string& label) const;
    // The scrolling region of a list box of the inspector, or null.
    ImGuiWindow*            ListBoxWindow(ImGuiID listBox) const;
    // The open combo box's list, or null.
    ImGuiWindow*            ComboWindow() const;
    // A row that the panel's code identifies by its key, labelled name.
    static ImGuiID          KeyedRowID(const ImGuiWindow* list, int key, const std::string& name);
    // A row identified by its label alone.
    static ImGuiID          RowID(const ImGuiWindow* list, const std::string& name);
    ImGuiID                 HoveredID() const { return context->HoveredId; }
    // Undo snapshots the generic panel asked for during the test.
    int                     UndoSnapshots() const;

    std::vector<Component*> panels;
    // Set before SetUp to draw taller panels.
    ImVec2                  displaySize = ImVec2(800.0f, 600.0f);
    ImVec2                  windowSize = ImVec2(500.0f, 580.0f);
    ImGuiContext*           context = nullptr;
    ImGuiContext*           previous = nullptr;
    ImGuiWindow*            window = nullptr;
    ImVec2                  origin;
    ImVec2                  afterPanels;
    float                   rowStep = 0.0f;
    int                     startUndo = 0;
    float                   frameTime = 1.0f / 60.0f;
};
