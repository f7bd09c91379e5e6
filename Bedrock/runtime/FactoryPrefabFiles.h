#pragma once

#include <functional>
#include <istream>
#include <ostream>
#include <string>

// Helpers of the scene, prefab and material files.

// Why a name typed for a resource cannot name its file (the name followed by
// extension, saved through a temporary file beside it), or "" when it can:
// it is empty, holds a NUL byte, '/' or '\', is "." or "..", or is too long.
std::string ResourceNameFault(const std::string& name, const std::string& extension);
// The same, saying so on standard output with the operation when it cannot.
bool        IsPlainResourceName(const char* operation, const std::string& name, const std::string& extension);

// Saves a scene, prefab or material file through WriteFileReplacing. Says in
// one line, naming the file, why a save failed ("<operation>: cannot save
// ..."), or else how many line breaks and runs of '-' or '=' inside values it
// had to save changed (see WriteValueText).
bool        WriteResourceFile(const char* operation, const std::string& path,
                              const std::function<void(std::ostream&)>& write);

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
