/*
 * Runs component panels in a private Dear ImGui context and drives them with simulated input.
 * Input calls only change the input state; a widget reacts when DrawFrame next runs, so the
 * helpers alternate the two. DrawFrame also records the window, its origin and the row step, from
 * which row points and widget ids are worked out.
 */
#include "tests/PanelFixture.h"

#include "platform/InputManager.h"
#include "platform/InputSeam.h"
#include "reflection/PropertyPanel.h"
#include "runtime/Component.h"

#include <algorithm>

namespace
{

constexpr int   cVkEnter = 13;
constexpr int   cVkBack = 8;
// Scanning steps: finer than any widget is tall.
constexpr float cScanStep = 2.0f;

} // namespace

void PanelTest::SetUpTestSuite()
{
    InputManager::GetInstance();
}

void PanelTest::SetUp()
{
    previous = ImGui::GetCurrentContext();
    context = ImGui::CreateContext();
    ImGui::SetCurrentContext(context);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = displaySize;
    // Without a file name Dear ImGui neither loads nor saves window settings, so no layout carries
    // over between tests.
    io.IniFilename = nullptr;
    io.KeyMap[ImGuiKey_Enter] = cVkEnter;
    io.KeyMap[ImGuiKey_Backspace] = cVkBack;
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    // Asked for only because it builds the font atlas, which NewFrame needs; the pixels go unused.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    InputSeam::Clear();
    // The undo count is not reset per test, so UndoSnapshots reports the difference from here.
    startUndo = GetPropertyPanelUndoCount();
    // Lays the window out once, so rows have positions before any input.
    DrawFrame({});
}

void PanelTest::TearDown()
{
    InputSeam::Clear();
    ImGui::DestroyContext(context);
    ImGui::SetCurrentContext(previous);
}

void PanelTest::DrawFrame(const std::vector<Component*>& components)
{
    ImGui::GetIO().DeltaTime = frameTime;
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
    ImGui::SetNextWindowSize(windowSize);
    ImGui::Begin("Inspector", nullptr,
                 ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse |
                     ImGuiWindowFlags_NoSavedSettings);
    // Read again each frame; the row and id helpers rely on the values of the last one drawn.
    window = ImGui::GetCurrentWindow();
    origin = ImGui::GetCursorScreenPos();
    rowStep = ImGui::GetFrameHeight() + ImGui::GetStyle().ItemSpacing.y;
    for (Component* const component : components)
    {
        component->AddToImGUI();
    }
    afterPanels = ImGui::GetCursorScreenPos();
    ImGui::End();
    ImGui::Render();
    InputSeam::StepFrame();
}

void PanelTest::Pause()
{
    // One second exceeds Dear ImGui's default double-click time of 0.3 seconds. Afterwards the
    // step is 1/60 again, whatever it was before.
    frameTime = 1.0f;
    DrawFrame();
    frameTime = 1.0f / 60.0f;
}

ImVec2 PanelTest::RowPoint(const int row, const float offset) const
{
    // The middle of the row: with a frame height of 19 and a step of 23, row 2 lies 46 + 9.5 =
    // 55.5 below the origin. This holds only while every row above is one frame high.
    return ImVec2(origin.x + offset, origin.y + static_cast<float>(row) * rowStep + ImGui::GetFrameHeight() * 0.5f);
}

void PanelTest::MoveTo(const int row, const float offset)
{
    const ImVec2 point = RowPoint(row, offset);
    InputSeam::MoveMouse(static_cast<int>(point.x), static_cast<int>(point.y));
}

void PanelTest::Click(const int row, const float offset)
{
    ClickAt(RowPoint(row, offset));
}

void PanelTest::ClickAt(const ImVec2 point)
{
    InputSeam::MoveMouse(static_cast<int>(point.x), static_cast<int>(point.y));
    // Also draws a frame with the pointer in place, so the widget is hovered before the press.
    Pause();
    InputSeam::PressMouseButton("left");
    DrawFrame();
    InputSeam::ReleaseMouseButton("left");
    DrawFrame();
}

void PanelTest::Drag(const std::vector<int>& steps, const int row)
{
    DragFrom(RowPoint(row), steps);
}

void PanelTest::DragFrom(const ImVec2 point, const std::vector<int>& steps)
{
    int x = static_cast<int>(point.x);
    const int y = static_cast<int>(point.y);
    InputSeam::MoveMouse(x, y);
    Pause();
    InputSeam::PressMouseButton("left");
    DrawFrame();
    for (const int step : steps)
    {
        // Steps add up: 5, 5, -3 ends 7 pixels right of the press, with a frame drawn at each
        // stop.
        x += step;
        InputSeam::MoveMouse(x, y);
        DrawFrame();
    }
    InputSeam::ReleaseMouseButton("left");
    DrawFrame();
}

void PanelTest::PressEnter()
{
    InputSeam::PressKey("enter");
    DrawFrame();
    InputSeam::ReleaseKey("enter");
    DrawFrame();
}

// Draws no frame itself, so the caller must draw one before the text can show in a widget.
void PanelTest::Type(const std::string& characters)
{
    for (const char c : characters)
    {
        // The cast keeps bytes above 127 from turning negative.
        InputSeam::TypeCharacter(static_cast<unsigned char>(c));
    }
}

bool PanelTest::FindWidget(const ImGuiWindow* area, const ImGuiID id, ImVec2& point, const float inset)
{
    if (area == nullptr)
    {
        return false;
    }
    const ImRect bounds = area->Rect();
    // Rows below the display's edge are not scanned, so a widget there counts as not found.
    const float bottom = std::min(bounds.Max.y, displaySize.y);
    for (float y = bounds.Min.y + 1.0f; y < bottom; y += cScanStep)
    {
        point = ImVec2(bounds.Min.x + inset, y);
        InputSeam::MoveMouse(static_cast<int>(point.x), static_cast<int>(point.y));
        DrawFrame();
        // Compared after the frame is drawn, as drawing is what settles the hovered id. On failure
        // point keeps the last place tried.
        if (HoveredID() == id)
        {
            return true;
        }
    }
    return false;
}

bool PanelTest::ClickWidget(const ImGuiWindow* area, const ImGuiID id)
{
    ImVec2 point;
    if (!FindWidget(area, id, point))
    {
        return false;
    }
    ClickAt(point);
    // A list that opens appears after a frame of layout.
    DrawFrame();
    DrawFrame();
    return true;
}

ImGuiID PanelTest::WidgetID(const std::string& className, const std::string& label) const
{
    // Follows Dear ImGui's id stack: the window's id seeds the hash of the class name, which seeds
    // that of the label. Needs a drawn frame, since window is null before.
    const ImGuiID panel = ImHashStr(className.c_str(), 0, window->ID);
    return ImHashStr(label.c_str(), 0, panel);
}

ImGuiWindow* PanelTest::ListBoxWindow(const ImGuiID listBox) const
{
    for (ImGuiWindow* const candidate : context->Windows)
    {
        if (candidate->ParentWindow == window && candidate->ChildId == listBox)
        {
            return candidate;
        }
    }
    return nullptr;
}

ImGuiWindow* PanelTest::ComboWindow() const
{
    return context->OpenPopupStack.empty() ? nullptr : context->OpenPopupStack.back().Window;
}

ImGuiID PanelTest::KeyedRowID(const ImGuiWindow* list, const int key, const std::string& name)
{
    // The key's bytes are hashed first, as PushID does with an int, so rows with equal names still
    // get different ids.
    return ImHashStr(name.c_str(), 0, ImHashData(&key, sizeof(key), list->ID));
}

ImGuiID PanelTest::RowID(const ImGuiWindow* list, const std::string& name)
{
    return ImHashStr(name.c_str(), 0, list->ID);
}

int PanelTest::UndoSnapshots() const
{
    return GetPropertyPanelUndoCount() - startUndo;
}
