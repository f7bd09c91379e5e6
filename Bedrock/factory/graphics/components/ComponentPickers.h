#pragma once

#include "factory/graphics/components/ComponentLookups.h"

#include <imgui.h>

#include <map>
#include <string>

// Editor pickers over the renderer's name tables, drawn inside a component's
// panel. A chosen row sets that row's own key and name: keys can have gaps
// (a freed model id, a mesh no node places), so a row's number is never taken
// for an id. True in the frame a row is chosen.

// One selectable row, its identity the key, since names may repeat.
bool PickRow(int key, const std::string& rowName, bool selected);

// A combo box of the names in key order, showing the current name; nothing
// is drawn while the table is empty.
bool PickFromCombo(const char* label, const std::map<unsigned, std::string>& names, int& id, std::string& name);

// The label and " : " in yellow and the current name in red on one line, then
// a list box of up to seven rows under the same label holding filter's field
// and a row per name that passes it.
bool PickFromList(const char* label, ImGuiTextFilter& filter, const std::map<int, std::string>& names, int& id,
                  std::string& name);

// Whether text passes the filter: none of its "-" terms occurs in it, and one
// of its other terms does when it has any, whatever their order. (Dear
// ImGui's own test takes the first term that matches, so "metal,-rough"
// would let "metal_rough" through.) Case is ignored.
bool PassesFilter(const ImGuiTextFilter& filter, const std::string& text);

// The six texture pickers over the loaded textures, one filter each.
void PickTextureSlots(const TextureSlots& slots, ImGuiTextFilter (&filters)[TextureSlots::cCount]);
