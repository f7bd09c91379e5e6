#pragma once

#include <functional>
#include <istream>
#include <ostream>
#include <string>

// Helpers of the scene, prefab and material files.

// Ends the name of a file being written; the folder scan passes such files by.
inline constexpr const char* cSavingSuffix = ".saving";

// Whether a name typed for a resource stays a plain file name: no '/', '\'
// or "..".
bool IsPlainFileName(const std::string& name);
// The same, saying so when it does not, naming the operation.
bool IsPlainResourceName(const char* operation, const std::string& name);

// Writes a file beside path, then puts it in place of path, so a failed
// save keeps the old file. False when the file could not be opened or
// written, or not put in place.
bool WriteFileReplacing(const std::string& path, const std::function<void(std::ostream&)>& write);

// The lines of one file, counted, without the carriage return that a Windows
// line end leaves. Faults are reported as "<path>:<line>: <fault>".
class FileLines
{
public:
    explicit FileLines(const std::string& path = std::string()) : path(path) {}

    bool Next(std::istream& in, std::string& line);
    void Report(const std::string& fault) const;
    void ReportAt(int line, const std::string& fault) const;
    int  Line() const { return lineNumber; }
    // The last line read had no line end.
    bool LineCut() const { return lineCut; }

private:
    std::string path;
    int         lineNumber = 0;
    bool        lineCut = false;
};
