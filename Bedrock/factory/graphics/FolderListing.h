#pragma once

#include <filesystem>
#include <vector>

// Every entry of folder, sorted by name so indices that follow the listing
// are the same on every machine; false after the one line on standard error
// that says why the folder could not be read.
bool ListFolder(const std::filesystem::path& folder, std::vector<std::filesystem::directory_entry>& entries);
