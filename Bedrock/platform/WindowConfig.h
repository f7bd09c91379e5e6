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

    // A width or height below 1 gives the window the screen's size.
    bool    TakesScreenSize() const { return width < 1 || height < 1; }
};

// Walks the project folder (a path ending in '/') for files named
// "config.cfg" and, for each one found, reads the one at the folder's top.
// Walk failures print to standard error and leave what was read. A top file
// that is missing or cannot be read, or that holds no width or height, a
// value that is no integer or out of range, or a negative size, says so in
// one line on standard error with what the window takes instead.
WindowConfig ReadWindowConfig(const std::string& projectFolder);
