/*
 * Names the Win32 message numbers, key codes and event values and the record that carries one
 * message to a window procedure. Many messages pack two 16-bit values into one parameter:
 * MakeLParam builds such a pair, and LowWord and HighWord take it apart again. All of it is
 * compile-time constants and stateless inline code.
 */
#pragma once

#include "platform/PlatformTypes.h"

// The window messages and virtual-key codes the engine acts on, with their
// Windows values: input and the key tables keep those codes.

constexpr UINT WM_DESTROY      = 0x0002;
constexpr UINT WM_SIZE         = 0x0005;
constexpr UINT WM_SETFOCUS     = 0x0007;
constexpr UINT WM_KILLFOCUS    = 0x0008;
constexpr UINT WM_CLOSE        = 0x0010;
constexpr UINT WM_QUIT         = 0x0012;
constexpr UINT WM_ACTIVATEAPP  = 0x001C;
constexpr UINT WM_KEYDOWN      = 0x0100;
constexpr UINT WM_KEYUP        = 0x0101;
constexpr UINT WM_CHAR         = 0x0102;
// Windows sends these two instead of WM_KEYDOWN and WM_KEYUP while Alt is held, and for F10, so
// code that tracks key state has to take both pairs.
constexpr UINT WM_SYSKEYDOWN   = 0x0104;
constexpr UINT WM_SYSKEYUP     = 0x0105;
constexpr UINT WM_MOUSEMOVE    = 0x0200;
constexpr UINT WM_LBUTTONDOWN  = 0x0201;
constexpr UINT WM_LBUTTONUP    = 0x0202;
constexpr UINT WM_RBUTTONDOWN  = 0x0204;
constexpr UINT WM_RBUTTONUP    = 0x0205;
constexpr UINT WM_MBUTTONDOWN  = 0x0207;
constexpr UINT WM_MBUTTONUP    = 0x0208;
// The turn is a signed value in the high word of wParam. HighWord returns it unsigned, so one
// notch back (-120) reads as 65416 until it is cast to a signed 16-bit type.
constexpr UINT WM_MOUSEWHEEL   = 0x020A;
constexpr UINT WM_XBUTTONDOWN  = 0x020B;
constexpr UINT WM_XBUTTONUP    = 0x020C;
constexpr UINT WM_MOUSEHWHEEL  = 0x020E;
constexpr UINT WM_DEVICECHANGE = 0x0219;
constexpr UINT WM_DROPFILES    = 0x0233;

// WM_SIZE kinds, WM_DEVICECHANGE event, one wheel notch.
constexpr WPARAM SIZE_RESTORED        = 0;
// Windows reports a client size of 0 by 0 with this kind, so no aspect ratio can be taken from it.
constexpr WPARAM SIZE_MINIMIZED       = 1;
constexpr WPARAM DBT_DEVNODES_CHANGED = 0x0007;
constexpr int    WHEEL_DELTA          = 120;

constexpr unsigned char VK_BACK       = 8;
constexpr unsigned char VK_TAB        = 9;
constexpr unsigned char VK_RETURN     = 13;
constexpr unsigned char VK_SHIFT      = 16;
constexpr unsigned char VK_CONTROL    = 17;
constexpr unsigned char VK_MENU       = 18;
constexpr unsigned char VK_PAUSE      = 19;
constexpr unsigned char VK_CAPITAL    = 20;
constexpr unsigned char VK_ESCAPE     = 27;
constexpr unsigned char VK_SPACE      = 32;
constexpr unsigned char VK_PRIOR      = 33;
constexpr unsigned char VK_NEXT       = 34;
constexpr unsigned char VK_END        = 35;
constexpr unsigned char VK_HOME       = 36;
constexpr unsigned char VK_LEFT       = 37;
constexpr unsigned char VK_UP         = 38;
constexpr unsigned char VK_RIGHT      = 39;
constexpr unsigned char VK_DOWN       = 40;
constexpr unsigned char VK_SNAPSHOT   = 44;
constexpr unsigned char VK_INSERT     = 45;
constexpr unsigned char VK_DELETE     = 46;
constexpr unsigned char VK_LWIN       = 91;
constexpr unsigned char VK_RWIN       = 92;
constexpr unsigned char VK_APPS       = 93;
// The keypad digits are consecutive: digit n is VK_NUMPAD0 + n, so 9 is 105, right below
// VK_MULTIPLY.
constexpr unsigned char VK_NUMPAD0    = 96;
constexpr unsigned char VK_MULTIPLY   = 106;
constexpr unsigned char VK_ADD        = 107;
constexpr unsigned char VK_SUBTRACT   = 109;
constexpr unsigned char VK_DECIMAL    = 110;
constexpr unsigned char VK_DIVIDE     = 111;
// Function keys are consecutive too: F5 is VK_F1 + 4, or 116.
constexpr unsigned char VK_F1         = 112;
constexpr unsigned char VK_F10        = 121;
constexpr unsigned char VK_F11        = 122;
constexpr unsigned char VK_F12        = 123;
constexpr unsigned char VK_NUMLOCK    = 144;
constexpr unsigned char VK_SCROLL     = 145;
constexpr unsigned char VK_OEM_1      = 186;  // ;
constexpr unsigned char VK_OEM_PLUS   = 187;
constexpr unsigned char VK_OEM_COMMA  = 188;
constexpr unsigned char VK_OEM_MINUS  = 189;
constexpr unsigned char VK_OEM_PERIOD = 190;
constexpr unsigned char VK_OEM_2      = 191;  // /
constexpr unsigned char VK_OEM_3      = 192;  // `
constexpr unsigned char VK_OEM_4      = 219;  // [
constexpr unsigned char VK_OEM_5      = 220;  // backslash
constexpr unsigned char VK_OEM_6      = 221;  // ]
constexpr unsigned char VK_OEM_7      = 222;  // '

inline unsigned LowWord(uintptr_t value)
{
    return static_cast<unsigned>(value & 0xFFFF);
}

// Drops everything above bit 31, so a sign-extended 64-bit parameter gives the same result as a
// 32-bit one.
inline unsigned HighWord(uintptr_t value)
{
    return static_cast<unsigned>((value >> 16) & 0xFFFF);
}

// Each half is cut to 16 bits so that a large low value can't spill into the high one. A size of
// 800 by 600 becomes 0x02580320.
inline LPARAM MakeLParam(unsigned low, unsigned high)
{
    return static_cast<LPARAM>((low & 0xFFFF) | ((high & 0xFFFF) << 16));
}

// One message for a window procedure. A message of no window (a device
// change, the quit request) goes to the main window.
struct WindowMessage
{
    HWND   window = nullptr;
    UINT   message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};
