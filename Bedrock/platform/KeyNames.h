#pragma once

#include <string_view>

// The key code a key name stands for: the fixed names ("enter", "f11" ...),
// "esc" only where the caller knows it, and otherwise the name's first
// character, upper-cased for ASCII letters. An empty name is code 0.
unsigned char KeyCodeForName(std::string_view name, bool knowsEscape);
