#pragma once

#include <functional>
#include <ostream>
#include <string>

// Helpers of the prefab and material files.

// Ends the name of a file being written; the folder scan passes such files by.
inline constexpr const char* cSavingSuffix = ".saving";

// Whether a name typed for a resource stays a plain file name: no '/', '\'
// or "..". Otherwise says so, naming the operation.
bool IsPlainResourceName(const char* operation, const std::string& name);

// Writes a file beside path, then puts it in place of path, so a failed
// save keeps the old file. False when the file could not be opened or
// written, or not put in place.
bool WriteFileReplacing(const std::string& path, const std::function<void(std::ostream&)>& write);
