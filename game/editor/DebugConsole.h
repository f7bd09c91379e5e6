#pragma once

#include <string>
#include <vector>

// The editor's console: one line per entry, in the order added, the newest
// MAX_ENTRIES of them.
class DebugConsole
{
public:
    static const int LINE_SIZE = 1024;
    static const int MAX_ENTRIES = 10000;

    // Formats into LINE_SIZE bytes, cutting what does not fit, and appends
    // the result as one entry; the oldest goes when there are too many.
    void                        AddLog(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void                        Clear();
    void                        Draw(const char* title);

    std::vector<std::string>    items;
};
