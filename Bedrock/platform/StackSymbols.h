#pragma once

#include "platform/CrashGuard.h"

#include <string>
#include <vector>

// What the symbols tell of one frame of a call stack.
struct FrameSymbol
{
    // Demangled; empty when no symbol covers the address.
    std::string function;
    // Full path of the program or library that holds the address; empty
    // outside every module.
    std::string module;
    // Source file as the debug information gives it; empty without line
    // information.
    std::string file;
    int         line = 0;
};

// One entry per frame of stack, in its order. Names and lines come from the
// debug information through addr2line where it is installed, names otherwise
// from the modules' exported symbols.
std::vector<FrameSymbol> LookUpFrames(const CrashStack& stack);
