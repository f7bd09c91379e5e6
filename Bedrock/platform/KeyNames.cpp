/*
 * Maps a key name to a virtual-key code: the table first, then "esc" if allowed, then the first
 * character.
 */
#include "platform/KeyNames.h"

#include "platform/WindowMessages.h"

namespace
{

struct KeyName
{
    std::string_view name;
    unsigned char    code;
};

// These names need entries because the fallback would read "left" as the L key. Function keys
// count up from VK_F1, so "f5" is VK_F1 + 4.
const KeyName fixedNames[] =
{
    { "enter",  VK_RETURN },
    { "shift",  VK_SHIFT },
    { "ctrl",   VK_CONTROL },
    { "alt",    VK_MENU },
    { "tab",    VK_TAB },
    { "left",   VK_LEFT },
    { "right",  VK_RIGHT },
    { "up",     VK_UP },
    { "down",   VK_DOWN },
    { "delete", VK_DELETE },
    { "space",  VK_SPACE },
    { "f1",     VK_F1 },
    { "f2",     VK_F1 + 1 },
    { "f3",     VK_F1 + 2 },
    { "f4",     VK_F1 + 3 },
    { "f5",     VK_F1 + 4 },
    { "f6",     VK_F1 + 5 },
    { "f7",     VK_F1 + 6 },
    { "f8",     VK_F1 + 7 },
    { "f9",     VK_F1 + 8 },
    { "f10",    VK_F10 },
    { "f11",    VK_F11 },
    { "f12",    VK_F12 },
};

}

unsigned char KeyCodeForName(std::string_view name, bool knowsEscape)
{
    for (const KeyName& entry : fixedNames)
    {
        if (entry.name == name)
        {
            return entry.code;
        }
    }
    // Where "esc" is not known it falls through to the E key.
    if (knowsEscape && name == "esc")
    {
        return VK_ESCAPE;
    }
    if (name.empty())
    {
        return 0;
    }
    // "k" gives 0x4B; "Enter" gives E, since the table is case-sensitive.
    const unsigned char first = static_cast<unsigned char>(name[0]);
    return (first >= 'a' && first <= 'z') ? static_cast<unsigned char>(first - 'a' + 'A') : first;
}
