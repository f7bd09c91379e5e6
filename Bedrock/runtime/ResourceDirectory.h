#pragma once

#include <string>

// The path of the folder or file called name (exactly, case included) beside
// the running program or in one of its four nearest parent folders, or the
// text "NULL" when there is none.
std::string GetResourceDirectory(const std::string& name);

// The same search from the folder of the program at programPath.
std::string FindResourceDirectory(const std::string& programPath, const std::string& name);

// A name of the run tree such as "../Sweepling", taken from the folder of the
// running program (the run tree's bin/), never from the working folder, which
// whoever starts the program chooses. An absolute path stays as it is.
std::string RunTreePath(const std::string& name);
