#pragma once

#include <memory>

// The whole text of the file at path, zero-terminated; null for a null path,
// a file that cannot be opened and an empty file.
std::unique_ptr<char[]> ReadTextFile(const char* path);
