/*
 * Draws ImGui widgets for the reflected members of a component and edits those members in place.
 * Component::AddToImGUI leads to DrawComponentProperties, which hands each shown member to
 * DrawVariable; the member's type word then selects a single widget or a list of them. When an
 * edit is reported, PushUndo asks the factory for a snapshot and counts it. Text widgets share two
 * static buffers that are refilled before each use, and all calls must happen while an ImGui
 * window is being built.
 */
#include "reflection/PropertyPanel.h"

#include "math/Vector2.h"
#include "math/Vector3.h"
#include "math/Vector4.h"
#include "platform/InputManager.h"
#include "reflection/TextParsing.h"
#include "runtime/Component.h"
#include "runtime/FactoryInterface.h"

#include <glm/glm.hpp>
#include <imgui.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using MathLib::ZVector2;
using MathLib::ZVector3;
using MathLib::ZVector4;

namespace
{

constexpr size_t            cTextSize = 128;
constexpr size_t            cListTextSize = 256;
constexpr float             cWidthShare = 0.6f;
constexpr ImGuiColorEditFlags cColorFlags = ImGuiColorEditFlags_Float | ImGuiColorEditFlags_AlphaBar;

// Shared by every field; refilled from the member before each text widget.
char                        textBuffer[cTextSize];
// Used for list elements, which may be longer than a single string member.
char                        listTextBuffer[cListTextSize];
int                         undoCount = 0;

// Runs after the widget has written the member, so the factory is called with the new value
// already in place. A drag reports a change in each frame that moves the value, so one drag can
// push several snapshots.
void PushUndo()
{
    ++undoCount;
    GetFactory()->PushUndoState(1);
}

// A text longer than the buffer shows cut to what the buffer holds.
void CopyBounded(char* buffer, const size_t size, const std::string& text)
{
    // The last byte is kept for the terminator, so a text of 200 characters in a buffer of 128
    // shows its first 127. The size must be at least 1, or the subtraction wraps around.
    const size_t length = std::min(text.size(), size - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}

// Never popped: later widgets of the window keep the width.
void SetItemWidth()
{
    // The width follows the window: 500 pixels give items 300 pixels wide.
    ImGui::PushItemWidth(ImGui::GetWindowWidth() * cWidthShare);
}

// The match respects case and covers longer names: "color" and "colorTint" qualify, "Color" and
// "tintcolor" do not.
bool BeginsWithColor(const std::string& name)
{
    return name.size() >= 5 && name.compare(0, 5, "color") == 0;
}

bool DragInt(const std::string& label, int* value)
{
    // ImGui treats equal minimum and maximum as no limit, so the two zeros leave the value
    // unbounded.
    return ImGui::DragInt(label.c_str(), value, 1.0f, 0, 0, "%d");
}

// The values must be count floats in a row. Callers pass the address of a vector's x, which relies
// on the other axes following it directly in memory.
bool DragFloats(const std::string& label, float* values, const int count)
{
    switch (count)
    {
    case 2:  return ImGui::DragFloat2(label.c_str(), values, 0.1f, 0.0f, 0.0f, "%.3f");
    case 3:  return ImGui::DragFloat3(label.c_str(), values, 0.1f, 0.0f, 0.0f, "%.3f");
    default: return ImGui::DragFloat4(label.c_str(), values, 0.1f, 0.0f, 0.0f, "%.3f");
    }
}

// Edits a 32-bit copy; true when the copy went back into the member.
bool DragLong(const std::string& label, long* member)
{
    // Where long is wider than int, a large value is shown narrowed, but the member keeps its full
    // value until the user edits it.
    int copy = static_cast<int>(*member);
    if (!DragInt(label, &copy))
    {
        return false;
    }
    *member = copy;
    return true;
}

bool DrawString(const std::string& label, std::string* member)
{
    // Refilling in each frame does not disturb typing, because ImGui keeps its own copy of the
    // text while the field is active. The member takes the text on Enter; leaving the field
    // without it brings the old text back.
    CopyBounded(textBuffer, cTextSize, *member);
    if (!ImGui::InputText(label.c_str(), textBuffer, cTextSize, ImGuiInputTextFlags_EnterReturnsTrue))
    {
        return false;
    }
    *member = textBuffer;
    return true;
}

// True when the value changed; false for a word without a single-value widget.
bool DrawSingle(const std::string& name, const std::string& word, const VarEntry& entry)
{
    if (word == "int")
    {
        return DragInt(name, AnyCastOrNew<int>(&entry));
    }
    if (word == "long")
    {
        return DragLong(name, AnyCastOrNew<long>(&entry));
    }
    if (word == "float")
    {
        return ImGui::DragFloat(name.c_str(), AnyCastOrNew<float>(&entry), 0.1f, 0.0f, 0.0f, "%.3f");
    }
    if (word == "string")
    {
        return DrawString(name, AnyCastOrNew<std::string>(&entry));
    }
    if (word == "Vector2")
    {
        return DragFloats(name, &AnyCastOrNew<ZVector2>(&entry)->x, 2);
    }
    if (word == "Vector3")
    {
        return DragFloats(name, &AnyCastOrNew<ZVector3>(&entry)->x, 3);
    }
    if (word == "gVector3")
    {
        return DragFloats(name, &AnyCastOrNew<glm::vec3>(&entry)->x, 3);
    }
    if (word == "Vector4")
    {
        float* const values = &AnyCastOrNew<ZVector4>(&entry)->x;
        // Only the word "Vector4" gets the colour editor; a "gVector4" member keeps plain drag
        // fields whatever its name.
        if (BeginsWithColor(name))
        {
            return ImGui::ColorEdit4(name.c_str(), values, cColorFlags);
        }
        return DragFloats(name, values, 4);
    }
    if (word == "gVector4")
    {
        return DragFloats(name, &AnyCastOrNew<glm::vec4>(&entry)->x, 4);
    }
    if (word == "bool")
    {
        return ImGui::Checkbox(name.c_str(), AnyCastOrNew<bool>(&entry));
    }
    return false;
}

// Keep this list in step with the branches of DrawSingle. A word missing here never reaches its
// branch, and a word without a branch there would set the item width and draw nothing.
bool IsSingleWord(const std::string& word)
{
    static const char* const words[] = { "int", "long", "float", "string", "Vector2", "Vector3",
                                         "gVector3", "Vector4", "gVector4", "bool" };
    return std::find(std::begin(words), std::end(words), word) != std::end(words);
}

// Appends one default element, without an undo snapshot.
bool ExpandButton(const std::string& name, const char* elementWord)
{
    // ImGui shows the part before "##" and builds the id from the whole label, so "Expand
    // int##speed" reads "Expand int" and does not clash with the button of another list.
    const std::string label = std::string("Expand ") + elementWord + "##" + name;
    return ImGui::Button(label.c_str());
}

// Labels that show the name and a blank for every element.
std::string BlankLabel(const std::string& name, const size_t i)
{
    // The index makes each id differ: element 2 of "pos" has the label "pos ##Xpos2" and shows
    // "pos ".
    return name + " ##X" + name + std::to_string(i);
}

void DrawIntList(const std::string& name, std::vector<int>& list)
{
    // Merely showing an empty list gives it a first element, with no undo snapshot. The other list
    // functions do the same, except the one for Vector3.
    if (list.empty())
    {
        list.push_back(0);
    }
    for (size_t i = 0; i < list.size(); ++i)
    {
        SetItemWidth();
        const std::string label = name + std::to_string(i);
        // A list with exactly this name gets a slider from 0 to 100; other names get an unbounded
        // drag field.
        const bool changed = name == "VOL" ? ImGui::SliderInt(label.c_str(), &list[i], 0, 100, "%d")
                                           : DragInt(label, &list[i]);
        if (changed)
        {
            PushUndo();
        }
    }
    if (ExpandButton(name, "int"))
    {
        // Growing the list may move its elements, so it happens after the loop, when no widget
        // needs their addresses. The new element is first drawn in the next frame.
        list.push_back(0);
    }
}

void DrawLongList(const std::string& name, std::vector<long>& list)
{
    if (list.empty())
    {
        list.push_back(0);
    }
    for (size_t i = 0; i < list.size(); ++i)
    {
        SetItemWidth();
        if (DragLong(name + std::to_string(i), &list[i]))
        {
            PushUndo();
        }
    }
    if (ExpandButton(name, "long"))
    {
        list.push_back(0);
    }
}

void DrawFloatList(const std::string& name, std::vector<float>& list)
{
    if (list.empty())
    {
        list.push_back(0.0f);
    }
    for (size_t i = 0; i < list.size(); ++i)
    {
        SetItemWidth();
        const std::string label = name + std::to_string(i);
        // The drag speed is 1.0 here against 0.1 for a single float, so list elements move ten
        // times as fast.
        if (ImGui::DragFloat(label.c_str(), &list[i], 1.0f, 0.0f, 0.0f, "%.3f"))
        {
            PushUndo();
        }
    }
    if (ExpandButton(name, "float"))
    {
        list.push_back(0.0f);
    }
}

// Elements follow every keystroke; the snapshot waits for Enter.
void DrawStringList(const std::string& name, std::vector<std::string>& list)
{
    if (list.empty())
    {
        list.emplace_back();
    }
    for (size_t i = 0; i < list.size(); ++i)
    {
        SetItemWidth();
        // The elements share one buffer, so it has to be loaded again for each before its widget
        // is drawn.
        CopyBounded(listTextBuffer, cListTextSize, list[i]);
        const std::string label = name + std::to_string(i);
        if (ImGui::InputText(label.c_str(), listTextBuffer, cListTextSize))
        {
            list[i] = listTextBuffer;
            if (InputManager::GetInstance().GetKeyDown("enter"))
            {
                PushUndo();
            }
        }
    }
    if (ExpandButton(name, "string"))
    {
        list.emplace_back();
    }
}

void DrawVector2List(const std::string& name, std::vector<ZVector2>& list)
{
    if (list.empty())
    {
        list.emplace_back(0.0f, 0.0f);
    }
    for (size_t i = 0; i < list.size(); ++i)
    {
        SetItemWidth();
        if (DragFloats(BlankLabel(name, i), &list[i].x, 2))
        {
            PushUndo();
        }
    }
    if (ExpandButton(name, "Vector2"))
    {
        list.emplace_back(0.0f, 0.0f);
    }
}

// An empty list of this kind shows only its button.
void DrawVector3List(const std::string& name, std::vector<ZVector3>& list)
{
    for (size_t i = 0; i < list.size(); ++i)
    {
        SetItemWidth();
        if (DragFloats(BlankLabel(name, i), &list[i].x, 3))
        {
            PushUndo();
        }
    }
    if (ExpandButton(name, "Vector3"))
    {
        list.emplace_back(0.0f, 0.0f, 0.0f);
    }
}

void DrawVector4List(const std::string& name, std::vector<ZVector4>& list)
{
    if (list.empty())
    {
        list.emplace_back(0.0f, 0.0f, 0.0f, 0.0f);
    }
    for (size_t i = 0; i < list.size(); ++i)
    {
        SetItemWidth();
        // The name must equal "color" here, while a single Vector4 needs only that beginning: a
        // list named "colorRamp" gets drag fields. The colour fields show their index, as in
        // "color0".
        const bool changed = name == "color"
                                 ? ImGui::ColorEdit4((name + std::to_string(i)).c_str(), &list[i].x, cColorFlags)
                                 : DragFloats(BlankLabel(name, i), &list[i].x, 4);
        if (changed)
        {
            PushUndo();
        }
    }
    if (ExpandButton(name, "Vector4"))
    {
        list.emplace_back(0.0f, 0.0f, 0.0f, 0.0f);
    }
}

// False for an element word without a list widget: nothing was drawn.
bool DrawList(const std::string& name, const std::string& elementWord, const VarEntry& entry)
{
    if (elementWord == "int")
    {
        DrawIntList(name, *AnyCastOrNew<std::vector<int>>(&entry));
    }
    else if (elementWord == "long")
    {
        DrawLongList(name, *AnyCastOrNew<std::vector<long>>(&entry));
    }
    else if (elementWord == "float")
    {
        DrawFloatList(name, *AnyCastOrNew<std::vector<float>>(&entry));
    }
    else if (elementWord == "string")
    {
        DrawStringList(name, *AnyCastOrNew<std::vector<std::string>>(&entry));
    }
    else if (elementWord == "Vector2")
    {
        DrawVector2List(name, *AnyCastOrNew<std::vector<ZVector2>>(&entry));
    }
    else if (elementWord == "Vector3")
    {
        DrawVector3List(name, *AnyCastOrNew<std::vector<ZVector3>>(&entry));
    }
    else if (elementWord == "Vector4")
    {
        DrawVector4List(name, *AnyCastOrNew<std::vector<ZVector4>>(&entry));
    }
    else
    {
        return false;
    }
    return true;
}

// Words that are neither single nor start a "vec|" type draw nothing, so such members do not
// appear in the panel.
void DrawVariable(const std::string& name, const VarPair& variable)
{
    const std::string word = variable.first;
    if (IsSingleWord(word))
    {
        SetItemWidth();
        if (DrawSingle(name, word, variable.second))
        {
            PushUndo();
        }
        return;
    }
    if (word.find("vec|") == std::string::npos)
    {
        return;
    }
    const std::vector<std::string> pieces = ParseVarMapElemType(word);
    // The separator is drawn only after a list that has a widget, so unsupported element words
    // leave no stray line.
    if (pieces.size() >= 2 && DrawList(name, pieces[1], variable.second))
    {
        ImGui::Separator();
    }
}

} // namespace

void DrawComponentProperties(Component& component)
{
    // The class name becomes part of every id inside, so members of the same name in two classes
    // do not share widget state. PopID has to match it on the way out.
    ImGui::PushID(component.className.c_str());
    for (const auto& [name, variable] : component.varMap)
    {
        if (variable.second.show != 0)
        {
            DrawVariable(name, variable);
        }
    }
    // Runs after the reflected members and before PopID, so widgets the component adds here fall
    // under the same id scope.
    component.AddToImGUIPlusPlus();
    ImGui::PopID();
}

// Counts the snapshots requested by this panel since the program started, for all components
// together.
int GetPropertyPanelUndoCount()
{
    return undoCount;
}

void Component::AddToImGUI()
{
    DrawComponentProperties(*this);
}
