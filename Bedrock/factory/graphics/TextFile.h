#pragma once

#include <memory>
#include <string>

// The whole text of the file at path, zero-terminated; null for a null path,
// a file that cannot be opened, one that is not a regular file or is past
// cLargestReadFile (fault then says why), and an empty file (fault "").
std::unique_ptr<char[]> ReadTextFile(const char* path, std::string& fault);
