#pragma once

#include <string>
#include <vector>

// One object of a prefab file as the factory writes it: its name, tag,
// child templates and component blocks, for tests that write fixtures.
std::string PrefabObjectText(const std::string& prefab, const std::string& name, const std::string& tag,
                             const std::vector<std::string>& children, const std::string& components);
