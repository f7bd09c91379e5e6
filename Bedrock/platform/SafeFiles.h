#pragma once

#include <cstdint>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

// Writing files so that a failed or concurrent save never damages the old
// one, and opening outside files so that a planted one cannot stall or flood
// the reader.

// Ends the name of a file being written; folder readers pass such files by,
// stale ones included.
inline constexpr const char* cSavingSuffix = ".saving";
// What the writer puts between a target's name and cSavingSuffix: a dot and
// six characters that make the name unique.
inline constexpr int cSavingInfixLength = 7;
// The largest file an outside-file reader takes in.
inline constexpr std::uintmax_t cLargestReadFile = 256ull * 1024 * 1024;

// Writes the text that write produces into a new file of a unique name beside
// path (made there exclusively, so no link or other saver's file is ever
// written through), flushes it to disk and renames it over path: a link at
// path is replaced, never followed. False, with the old file whole, when the
// file could not be made, written or put in place; fault, when given, then
// says why: "cannot save \"<path>\": <reason>". Nothing is printed here: the
// caller says it once.
bool        WriteFileReplacing(const std::string& path, const std::function<void(std::ostream&)>& write,
                               std::string* fault = nullptr);

// The longest file name the writer can save: its temporary name must fit too.
int         LongestSavedFileName();

// Opens path for reading when it is a regular file (or a link to one) of at
// most cLargestReadFile bytes. Returns "" when in is open, else why not.
std::string OpenRegularFile(const std::string& path, std::ifstream& in);

// The whole of path, a file OpenRegularFile takes, in bytes. Returns "" when
// it was read, else why not.
std::string ReadRegularFile(const std::string& path, std::string& bytes);
std::string ReadRegularFile(const std::string& path, std::vector<uint8_t>& bytes);

// Whether a name ends in cSavingSuffix.
bool        IsSavingName(const std::string& name);
