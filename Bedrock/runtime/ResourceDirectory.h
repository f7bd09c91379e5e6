#pragma once

#include <string>

// The path of the folder or file called name (exactly, case included) beside
// the running program or in one of its four nearest parent folders, or the
// text "NULL" when there is none.
std::string GetResourceDirectory(const std::string& name);

// The same search from the folder of the program at programPath.
std::string FindResourceDirectory(const std::string& programPath, const std::string& name);
