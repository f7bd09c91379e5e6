/*
 * Turns one SDL event at a time into zero or more Windows-style messages, appended to the caller's
 * list. Translate picks a branch by event type, resolves the window the event belongs to, and
 * either builds the message on the spot or hands over to the key, text, window or drop step. Two
 * things outlive a call, the IDs of minimised windows and the files of a drop, so events must come
 * in the order SDL gave them.
 */
#include "platform/EventTranslator.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace
{

struct KeyPair
{
    SDL_Keycode   key;
    unsigned char code;
};

// Keys whose codes follow no common run. Several SDL keys may share one code: both Shift keys give
// VK_SHIFT, so left and right can't be told apart afterwards. An SDL key belongs here once at
// most, since the search stops at the first match.
const KeyPair keyPairs[] =
{
    { SDLK_BACKSPACE,    VK_BACK },
    { SDLK_TAB,          VK_TAB },
    { SDLK_RETURN,       VK_RETURN },
    { SDLK_KP_ENTER,     VK_RETURN },
    { SDLK_LSHIFT,       VK_SHIFT },
    { SDLK_RSHIFT,       VK_SHIFT },
    { SDLK_LCTRL,        VK_CONTROL },
    { SDLK_RCTRL,        VK_CONTROL },
    { SDLK_LALT,         VK_MENU },
    { SDLK_RALT,         VK_MENU },
    { SDLK_PAUSE,        VK_PAUSE },
    { SDLK_CAPSLOCK,     VK_CAPITAL },
    { SDLK_ESCAPE,       VK_ESCAPE },
    { SDLK_SPACE,        VK_SPACE },
    { SDLK_PAGEUP,       VK_PRIOR },
    { SDLK_PAGEDOWN,     VK_NEXT },
    { SDLK_END,          VK_END },
    { SDLK_HOME,         VK_HOME },
    { SDLK_LEFT,         VK_LEFT },
    { SDLK_UP,           VK_UP },
    { SDLK_RIGHT,        VK_RIGHT },
    { SDLK_DOWN,         VK_DOWN },
    { SDLK_PRINTSCREEN,  VK_SNAPSHOT },
    { SDLK_INSERT,       VK_INSERT },
    { SDLK_DELETE,       VK_DELETE },
    { SDLK_LGUI,         VK_LWIN },
    { SDLK_RGUI,         VK_RWIN },
    { SDLK_APPLICATION,  VK_APPS },
    { SDLK_KP_MULTIPLY,  VK_MULTIPLY },
    { SDLK_KP_PLUS,      VK_ADD },
    { SDLK_KP_MINUS,     VK_SUBTRACT },
    { SDLK_KP_PERIOD,    VK_DECIMAL },
    { SDLK_KP_DIVIDE,    VK_DIVIDE },
    { SDLK_NUMLOCKCLEAR, VK_NUMLOCK },
    { SDLK_SCROLLLOCK,   VK_SCROLL },
    { SDLK_SEMICOLON,    VK_OEM_1 },
    { SDLK_EQUALS,       VK_OEM_PLUS },
    { SDLK_COMMA,        VK_OEM_COMMA },
    { SDLK_MINUS,        VK_OEM_MINUS },
    { SDLK_PERIOD,       VK_OEM_PERIOD },
    { SDLK_SLASH,        VK_OEM_2 },
    { SDLK_BACKQUOTE,    VK_OEM_3 },
    { SDLK_LEFTBRACKET,  VK_OEM_4 },
    { SDLK_BACKSLASH,    VK_OEM_5 },
    { SDLK_RIGHTBRACKET, VK_OEM_6 },
    { SDLK_QUOTE,        VK_OEM_7 },
};

// The index is the digit, so the order must stay 0 to 9. SDL numbers keypad 0 after keypad 9,
// which rules out plain subtraction.
const SDL_Keycode keypadDigits[] =
{
    SDLK_KP_0, SDLK_KP_1, SDLK_KP_2, SDLK_KP_3, SDLK_KP_4,
    SDLK_KP_5, SDLK_KP_6, SDLK_KP_7, SDLK_KP_8, SDLK_KP_9,
};

// The index is added to VK_F1, so F5 at index 4 gives VK_F1 + 4. VirtualKeyFor has the length 12
// written out, which must change with this table.
const SDL_Keycode functionKeys[] =
{
    SDLK_F1, SDLK_F2, SDLK_F3, SDLK_F4, SDLK_F5, SDLK_F6,
    SDLK_F7, SDLK_F8, SDLK_F9, SDLK_F10, SDLK_F11, SDLK_F12,
};

WindowMessage Message(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowMessage result;
    result.window = window;
    result.message = message;
    result.wParam = wParam;
    result.lParam = lParam;
    return result;
}

// An ID of 0, or of a window SDL no longer knows, falls back to the main window, so a late event
// still has a receiver.
HWND WindowOf(Uint32 windowID, HWND mainWindow)
{
    SDL_Window* const window = windowID != 0 ? SDL_GetWindowFromID(windowID) : nullptr;
    return window != nullptr ? window : mainWindow;
}

// The code points of a UTF-8 text; a malformed byte is skipped.
std::vector<Uint32> CodePoints(const char* text)
{
    std::vector<Uint32> points;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
    while (*bytes != 0)
    {
        const unsigned char lead = *bytes;
        // The high bits of the first byte give the length: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx
        // is 3 and 11110xxx is 4. Any other byte, a stray continuation byte included, gives 0 and
        // fails.
        const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        Uint32 point = length == 1 ? lead : length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
        bool valid = length != 0;
        for (int i = 1; valid && i < length; ++i)
        {
            // Each further byte must look like 10xxxxxx and adds six bits: E2 82 AC starts as 2,
            // becomes 0x82 and ends as 0x20AC. The closing zero byte fails this test, so a
            // sequence cut short stops before anything past the text is read.
            valid = (bytes[i] & 0xC0) == 0x80;
            point = (point << 6) | (bytes[i] & 0x3F);
        }
        if (!valid)
        {
            // Only the first byte is dropped, so a good character right after a broken sequence is
            // still decoded.
            ++bytes;
            continue;
        }
        points.push_back(point);
        bytes += length;
    }
    return points;
}

}

unsigned char VirtualKeyFor(SDL_Keycode key)
{
    if (key >= SDLK_a && key <= SDLK_z)
    {
        // SDL letter keys carry lower-case codes, virtual keys upper-case ones: SDLK_c is 2 past
        // SDLK_a and gives 'C'.
        return static_cast<unsigned char>('A' + (key - SDLK_a));
    }
    if (key >= SDLK_0 && key <= SDLK_9)
    {
        return static_cast<unsigned char>(key);
    }
    for (int i = 0; i < 10; ++i)
    {
        if (keypadDigits[i] == key)
        {
            return static_cast<unsigned char>(VK_NUMPAD0 + i);
        }
    }
    for (int i = 0; i < 12; ++i)
    {
        if (functionKeys[i] == key)
        {
            return static_cast<unsigned char>(VK_F1 + i);
        }
    }
    for (const KeyPair& pair : keyPairs)
    {
        if (pair.key == key)
        {
            return pair.code;
        }
    }
    return 0;
}

void EventTranslator::Translate(const SDL_Event& event, HWND mainWindow, std::vector<WindowMessage>& messages)
{
    switch (event.type)
    {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        TranslateKey(event.key, WindowOf(event.key.windowID, mainWindow), messages);
        break;
    case SDL_TEXTINPUT:
        TranslateText(event.text.text, WindowOf(event.text.windowID, mainWindow), messages);
        break;
    case SDL_MOUSEMOTION:
        messages.push_back(Message(WindowOf(event.motion.windowID, mainWindow), WM_MOUSEMOVE, 0,
                                   MakeLParam(static_cast<unsigned>(event.motion.x), static_cast<unsigned>(event.motion.y))));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    {
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        const HWND window = WindowOf(event.button.windowID, mainWindow);
        const LPARAM where = MakeLParam(static_cast<unsigned>(event.button.x), static_cast<unsigned>(event.button.y));
        switch (event.button.button)
        {
        case SDL_BUTTON_LEFT:
            messages.push_back(Message(window, down ? WM_LBUTTONDOWN : WM_LBUTTONUP, 0, where));
            break;
        case SDL_BUTTON_RIGHT:
            messages.push_back(Message(window, down ? WM_RBUTTONDOWN : WM_RBUTTONUP, 0, where));
            break;
        case SDL_BUTTON_MIDDLE:
            messages.push_back(Message(window, down ? WM_MBUTTONDOWN : WM_MBUTTONUP, 0, where));
            break;
        case SDL_BUTTON_X1:
        case SDL_BUTTON_X2:
        {
            // Both side buttons share one message; the high word of wParam tells them apart.
            const unsigned which = event.button.button == SDL_BUTTON_X1 ? 1 : 2;
            messages.push_back(Message(window, down ? WM_XBUTTONDOWN : WM_XBUTTONUP, which << 16, where));
            break;
        }
        default:
            break;
        }
        break;
    }
    case SDL_MOUSEWHEEL:
    {
        const HWND window = WindowOf(event.wheel.windowID, mainWindow);
        const int flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
        if (event.wheel.y != 0)
        {
            // The step goes as a signed 16-bit value in the high word. With WHEEL_DELTA at 120,
            // one notch back is -120, or 0xFF88, and wParam becomes 0xFF880000; the cast to
            // uint16_t keeps the sign bits from spreading further up.
            const int delta = flip * event.wheel.y * WHEEL_DELTA;
            messages.push_back(Message(window, WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<uint16_t>(delta)) << 16, 0));
        }
        if (event.wheel.x != 0)
        {
            const int delta = flip * event.wheel.x * WHEEL_DELTA;
            messages.push_back(Message(window, WM_MOUSEHWHEEL, static_cast<WPARAM>(static_cast<uint16_t>(delta)) << 16, 0));
        }
        break;
    }
    case SDL_WINDOWEVENT:
        TranslateWindow(event.window, WindowOf(event.window.windowID, mainWindow), messages);
        break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
        // Controller events name no window, so the main window is told. The message doesn't say
        // which device changed, or whether it came or went.
        messages.push_back(Message(mainWindow, WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0));
        break;
    case SDL_DROPBEGIN:
    case SDL_DROPFILE:
    case SDL_DROPTEXT:
    case SDL_DROPCOMPLETE:
        TranslateDrop(event.drop, WindowOf(event.drop.windowID, mainWindow), messages);
        break;
    case SDL_QUIT:
        messages.push_back(Message(nullptr, WM_QUIT, 0, 0));
        break;
    default:
        break;
    }
}

// Alt, F10 and keys pressed or released while Alt is held are system keys.
void EventTranslator::TranslateKey(const SDL_KeyboardEvent& key, HWND window, std::vector<WindowMessage>& messages) const
{
    const unsigned char code = VirtualKeyFor(key.keysym.sym);
    if (code == 0)
    {
        return;
    }
    const bool down = key.type == SDL_KEYDOWN;
    // Alt is tested by its own code too, because on its release the modifier state may already be
    // without it. Repeats aren't marked: a repeated SDL_KEYDOWN gives one more key-down message
    // like the first.
    const bool system = code == VK_MENU || code == VK_F10 || (key.keysym.mod & KMOD_ALT) != 0;
    const UINT message = system ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    messages.push_back(Message(window, message, code, 0));
}

// One message per UTF-16 unit, as Windows gives characters.
void EventTranslator::TranslateText(const char* text, HWND window, std::vector<WindowMessage>& messages) const
{
    for (const Uint32 point : CodePoints(text))
    {
        if (point >= 0x10000 && point <= 0x10FFFF)
        {
            // Points above 0xFFFF need a surrogate pair of ten bits each. For U+1F600 the offset
            // is 0xF600: its upper part 0x3D gives 0xD83D, its lower part 0x200 gives 0xDE00.
            // Values over 0x10FFFF, which four bytes can still spell, match neither branch and are
            // dropped.
            const Uint32 offset = point - 0x10000;
            messages.push_back(Message(window, WM_CHAR, 0xD800 + (offset >> 10), 0));
            messages.push_back(Message(window, WM_CHAR, 0xDC00 + (offset & 0x3FF), 0));
        }
        else if (point != 0 && point < 0x10000)
        {
            messages.push_back(Message(window, WM_CHAR, point, 0));
        }
    }
}

void EventTranslator::TranslateWindow(const SDL_WindowEvent& event, HWND window, std::vector<WindowMessage>& messages)
{
    switch (event.event)
    {
    // SDL sends this for size changes by the user and by the program alike; handling
    // SDL_WINDOWEVENT_RESIZED as well would tell the same size twice.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        messages.push_back(Message(window, WM_SIZE, SIZE_RESTORED,
                                   MakeLParam(static_cast<unsigned>(event.data1), static_cast<unsigned>(event.data2))));
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        // An ID is held once, so the single erase on restore clears it.
        if (std::find(minimised.begin(), minimised.end(), event.windowID) == minimised.end())
        {
            minimised.push_back(event.windowID);
        }
        messages.push_back(Message(window, WM_SIZE, SIZE_MINIMIZED, 0));
        break;
    case SDL_WINDOWEVENT_RESTORED:
    {
        // Back from a minimise the size is told again; after a maximise
        // SDL tells the new size itself.
        const auto entry = std::find(minimised.begin(), minimised.end(), event.windowID);
        if (entry == minimised.end())
        {
            break;
        }
        minimised.erase(entry);
        int width = 0;
        int height = 0;
        if (SDL_Window* const restored = SDL_GetWindowFromID(event.windowID))
        {
            SDL_GetWindowSize(restored, &width, &height);
        }
        messages.push_back(Message(window, WM_SIZE, SIZE_RESTORED,
                                   MakeLParam(static_cast<unsigned>(width), static_cast<unsigned>(height))));
        break;
    }
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        messages.push_back(Message(window, WM_ACTIVATEAPP, 1, 0));
        messages.push_back(Message(window, WM_SETFOCUS, 0, 0));
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        messages.push_back(Message(window, WM_ACTIVATEAPP, 0, 0));
        messages.push_back(Message(window, WM_KILLFOCUS, 0, 0));
        break;
    case SDL_WINDOWEVENT_CLOSE:
        messages.push_back(Message(window, WM_CLOSE, 0, 0));
        break;
    default:
        break;
    }
}

// A drop is one message once all its files have arrived.
void EventTranslator::TranslateDrop(const SDL_DropEvent& drop, HWND window, std::vector<WindowMessage>& messages)
{
    switch (drop.type)
    {
    case SDL_DROPBEGIN:
        pendingDrop.paths.clear();
        break;
    case SDL_DROPFILE:
        if (drop.file != nullptr)
        {
            pendingDrop.paths.emplace_back(drop.file);
        }
        break;
    case SDL_DROPCOMPLETE:
        if (!pendingDrop.paths.empty())
        {
            // The message carries a pointer to finishedDrop, not the paths. The copy keeps them
            // intact while the next drop fills pendingDrop, but the next finished drop overwrites
            // them, so the message must be handled before then and while this translator exists.
            finishedDrop = pendingDrop;
            pendingDrop.paths.clear();
            messages.push_back(Message(window, WM_DROPFILES, reinterpret_cast<WPARAM>(&finishedDrop), 0));
        }
        break;
    default:
        break;
    }
    // The string belongs to whoever receives the event. It is freed for dropped text too, and only
    // after the path was copied above, so the same event must not be translated twice. SDL_free
    // accepts null, for events without a string.
    SDL_free(drop.file);
}
