#pragma once

#include <cstdint>
#include <string>

// The start-up settings of "config.cfg": three integers separated by white
// space. A value that is no integer reads as 0 and ends the reading; one out
// of range reads as the nearest limit and ends it; the rest stay 0.
struct WindowConfig
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t editorFlag = 0;
};

// Walks the project folder (a path ending in '/') for files named
// "config.cfg" and, for each one found, reads the one at the folder's top.
// Walk failures print to standard error and leave what was read. A top file
// that is missing or cannot be read says so in one line on standard error
// and leaves the defaults.
WindowConfig ReadWindowConfig(const std::string& projectFolder);
