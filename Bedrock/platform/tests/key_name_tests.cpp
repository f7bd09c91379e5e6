/*
 * Runs a table of key names through KeyCodeForName and compares the Windows key codes. A fixed
 * name has its own code, while other names go by their first character, with letters raised to
 * upper case. Thus "f12" gives 123, but "f13" gives 70, the F key.
 */
#include "platform/KeyNames.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

struct KeyNameCase
{
    const char*   name;
    bool          knowsEscape;
    // Unsigned, so that a name starting with byte 0xE9 gives 233 and not a negative number.
    unsigned char code;
};

TEST(KeyNames, FixedNamesThenTheFirstCharacter)
{
    const std::vector<KeyNameCase> cases =
    {
        { "enter", false, 13 }, { "shift", false, 16 }, { "ctrl", false, 17 }, { "alt", false, 18 },
        { "tab", false, 9 }, { "left", false, 37 }, { "right", false, 39 }, { "up", false, 38 },
        { "down", false, 40 }, { "delete", false, 46 }, { "space", false, 32 },
        { "f1", false, 112 }, { "f5", false, 116 }, { "f9", false, 120 },
        { "f10", false, 121 }, { "f11", false, 122 }, { "f12", false, 123 },
        // "esc" is Escape only where the caller knows it; elsewhere the E key.
        { "esc", true, 27 }, { "esc", false, 69 },
        { "a", false, 65 }, { "z", false, 90 }, { "Q", false, 81 }, { "w", true, 87 },
        { "0", false, 48 }, { "7", true, 55 }, { "[", false, 91 },
        // Names differing from a fixed one in case or length use the rule.
        { "Enter", false, 69 }, { "Space", false, 83 }, { "F1", false, 70 },
        { "f13", false, 70 }, { "enterx", false, 69 },
        { "\xE9t\xE9", false, 0xE9 },
        { "", false, 0 }, { "", true, 0 },
    };
    for (const KeyNameCase& test : cases)
    {
        // The name and the flag are printed because "esc" appears twice with different results.
        EXPECT_EQ(KeyCodeForName(test.name, test.knowsEscape), test.code)
            << '"' << test.name << "\" knowsEscape " << test.knowsEscape;
    }
}

}
