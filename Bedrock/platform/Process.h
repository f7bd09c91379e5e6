#pragma once

#include <string>
#include <vector>

namespace platform
{

// Starts the program at path with the given arguments (argument 0 is the path
// itself), in the caller's working folder and environment. The arguments are
// passed as a vector, never through a shell. Returns false when it could not
// start. With wait set, blocks until it ends and stores its exit code.
bool StartProcess(const std::string& path, const std::vector<std::string>& arguments,
                  bool wait, int* exitCode = nullptr);
// The same with argument 0 given apart from the path: the name the program
// is told it was started as.
bool StartProcess(const std::string& path, const std::string& name, const std::vector<std::string>& arguments,
                  bool wait, int* exitCode = nullptr);

// The full path of the running program, or empty when it cannot be read.
std::string ProgramPath();

}
