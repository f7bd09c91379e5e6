/*
 * Draws the pickers that let an editor panel choose a model, primitive or texture by name.
 * PickFromCombo and PickFromList walk a name table, draw each candidate through PickRow and, on a
 * click, write the row's key and name together so the pair stays consistent. The list version
 * first sends each name through PassesFilter, and PickTextureSlots repeats it for the six texture
 * maps.
 */
#include "factory/graphics/components/ComponentPickers.h"

#include "factory/graphics/Graphics.h"

#include <imgui_internal.h>

namespace
{

const ImVec4      cYellow(1.0f, 1.0f, 0.0f, 1.0f);
const ImVec4      cRed(1.0f, 0.0f, 0.0f, 1.0f);
const char* const cSlotLabels[TextureSlots::cCount] = { "Albedo ID", "AO ID",    "Metal ID",
                                                        "Normal ID", "Rough ID", "Height ID" };

} // namespace

bool PickRow(const int key, const std::string& rowName, const bool selected)
{
    // ImGui derives a row's identity from its label, so two rows with the same name would clash;
    // the pushed key keeps them apart. The pop must match the push on every call.
    ImGui::PushID(key);
    const bool chosen = ImGui::Selectable(rowName.c_str(), selected);
    ImGui::PopID();
    return chosen;
}

bool PassesFilter(const ImGuiTextFilter& filter, const std::string& text)
{
    const char* const begin = text.c_str();
    const char* const end = begin + text.size();
    // CountGrep counts the terms without a leading "-". With "-old" alone it is 0, so "wood"
    // starts as included and passes; with "metal" it is 1, and "wood" fails for want of a match.
    bool included = filter.CountGrep == 0;
    for (const ImGuiTextFilter::ImGuiTextRange& term : filter.Filters)
    {
        if (term.empty())
        {
            continue;
        }
        if (term.b[0] != '-')
        {
            // A match does not end the loop, because a later "-" term may still reject the text.
            // Terms are ranges inside the filter's input, so their end is passed along.
            included = included || ImStristr(begin, end, term.b, term.e) != nullptr;
        }
        else if (term.b + 1 != term.e && ImStristr(begin, end, term.b + 1, term.e) != nullptr)
        {
            return false;
        }
    }
    return included;
}

bool PickFromCombo(const char* label, const std::map<unsigned, std::string>& names, int& id, std::string& name)
{
    // ImGui wants EndCombo only after a BeginCombo that returned true, so a closed combo leaves
    // here.
    if (names.empty() || !ImGui::BeginCombo(label, name.c_str()))
    {
        return false;
    }
    bool chosen = false;
    for (const std::map<unsigned, std::string>::value_type& entry : names)
    {
        const int key = static_cast<int>(entry.first);
        if (PickRow(key, entry.second, key == id))
        {
            id = key;
            name = entry.second;
            chosen = true;
        }
    }
    ImGui::EndCombo();
    return chosen;
}

bool PickFromList(const char* label, ImGuiTextFilter& filter, const std::map<int, std::string>& names, int& id,
                  std::string& name)
{
    ImGui::TextColored(cYellow, "%s", label);
    ImGui::SameLine();
    ImGui::TextColored(cYellow, " : ");
    ImGui::SameLine();
    ImGui::TextColored(cRed, "%s", name.c_str());
    if (!ImGui::BeginListBox(label))
    {
        return false;
    }
    filter.Draw();
    bool chosen = false;
    for (const std::map<int, std::string>::value_type& entry : names)
    {
        // The filter only hides rows: a current choice that does not pass keeps its id and name.
        if (PassesFilter(filter, entry.second) && PickRow(entry.first, entry.second, entry.first == id))
        {
            id = entry.first;
            name = entry.second;
            chosen = true;
        }
    }
    ImGui::EndListBox();
    return chosen;
}

void PickTextureSlots(const TextureSlots& slots, ImGuiTextFilter (&filters)[TextureSlots::cCount])
{
    const std::map<int, std::string>& textures = graphics::GetInstance().textureNames;
    for (int slot = 0; slot < TextureSlots::cCount; ++slot)
    {
        PickFromList(cSlotLabels[slot], filters[slot], textures, *slots.indices[slot], *slots.names[slot]);
    }
}
