/*
 * Feeds hand-built SDL events to an EventTranslator and checks the window messages that come out:
 * their number, order, kind and packed parameters. The helpers fill the fields a case needs in a
 * zeroed SDL_Event, and Translate returns only what that one event produced. One translator lives
 * for a whole test and remembers things between events, so the order of calls matters for a
 * minimise followed by a restore, and for a drop that runs from begin to complete. Several events
 * must yield nothing, which is checked as an empty list.
 */
#include "platform/EventTranslator.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <string>
#include <vector>

namespace
{

// Stands for the main window: the events below name no window.
HWND const cMain = reinterpret_cast<HWND>(0x1000);

// GoogleTest builds a new fixture for each test, so no minimised state or half-finished drop
// carries over from one test to another.
class EventTranslatorTest : public testing::Test
{
protected:
    std::vector<WindowMessage> Translate(const SDL_Event& event)
    {
        // A new list per call, so a message count refers to this event alone even though the
        // translator is kept.
        std::vector<WindowMessage> messages;
        translator.Translate(event, cMain, messages);
        return messages;
    }

    static SDL_Event Key(Uint32 type, SDL_Keycode key, Uint16 mod = KMOD_NONE)
    {
        SDL_Event event{};
        event.type = type;
        event.key.type = type;
        event.key.keysym.sym = key;
        event.key.keysym.mod = mod;
        return event;
    }

    // For a size change data1 is the width and data2 the height; the other window events used here
    // leave them at zero.
    static SDL_Event Window(Uint8 what, Sint32 data1 = 0, Sint32 data2 = 0)
    {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        event.window.data1 = data1;
        event.window.data2 = data2;
        return event;
    }

    static SDL_Event Drop(Uint32 type, const char* file = nullptr)
    {
        SDL_Event event{};
        event.type = type;
        event.drop.type = type;
        // SDL gives the receiver of a drop event a string to release with SDL_free, so the copy
        // comes from SDL's allocator. Begin and complete events carry no string.
        event.drop.file = file != nullptr ? SDL_strdup(file) : nullptr;
        return event;
    }

    EventTranslator translator;
};

// One key event and the single message it must become. mod is the modifier state SDL reports with
// the event, and code is the virtual key expected in wParam.
struct KeyCase
{
    const char*   label;
    Uint32        type;
    SDL_Keycode   key;
    Uint16        mod;
    UINT          message;
    WPARAM        code;
};

TEST_F(EventTranslatorTest, KeysBecomeKeyOrSystemKeyMessages)
{
    // Three things make a system key message: the key is Alt itself, the key is F10, or Alt is
    // held. Releasing Alt still counts although its modifier bit is already clear, so the modifier
    // alone cannot decide. Ctrl does not count: Ctrl with C stays WM_KEYDOWN. Left and right
    // variants share a code, as right shift gives 16.
    const std::vector<KeyCase> cases =
    {
        { "letter",            SDL_KEYDOWN, SDLK_a,        KMOD_NONE,  WM_KEYDOWN,    'A' },
        { "letter up",         SDL_KEYUP,   SDLK_a,        KMOD_NONE,  WM_KEYUP,      'A' },
        { "digit",             SDL_KEYDOWN, SDLK_1,        KMOD_NONE,  WM_KEYDOWN,    '1' },
        { "right shift",       SDL_KEYDOWN, SDLK_RSHIFT,   KMOD_RSHIFT, WM_KEYDOWN,   16 },
        { "ctrl with a key",   SDL_KEYDOWN, SDLK_c,        KMOD_LCTRL, WM_KEYDOWN,    'C' },
        { "keypad enter",      SDL_KEYDOWN, SDLK_KP_ENTER, KMOD_NONE,  WM_KEYDOWN,    13 },
        { "escape",            SDL_KEYDOWN, SDLK_ESCAPE,   KMOD_NONE,  WM_KEYDOWN,    27 },
        { "f11",               SDL_KEYDOWN, SDLK_F11,      KMOD_NONE,  WM_KEYDOWN,    122 },
        { "left arrow",        SDL_KEYDOWN, SDLK_LEFT,     KMOD_NONE,  WM_KEYDOWN,    37 },
        { "keypad 5",          SDL_KEYDOWN, SDLK_KP_5,     KMOD_NONE,  WM_KEYDOWN,    101 },
        { "alt",               SDL_KEYDOWN, SDLK_LALT,     KMOD_LALT,  WM_SYSKEYDOWN, 18 },
        { "alt released",      SDL_KEYUP,   SDLK_RALT,     KMOD_NONE,  WM_SYSKEYUP,   18 },
        { "f10",               SDL_KEYDOWN, SDLK_F10,      KMOD_NONE,  WM_SYSKEYDOWN, 121 },
        { "f10 released",      SDL_KEYUP,   SDLK_F10,      KMOD_NONE,  WM_SYSKEYUP,   121 },
        { "key with alt",      SDL_KEYDOWN, SDLK_a,        KMOD_RALT,  WM_SYSKEYDOWN, 'A' },
        { "tab with alt",      SDL_KEYDOWN, SDLK_TAB,      KMOD_LALT,  WM_SYSKEYDOWN, 9 },
        { "released with alt", SDL_KEYUP,   SDLK_a,        KMOD_LALT,  WM_SYSKEYUP,   'A' },
    };
    for (const KeyCase& test : cases)
    {
        SCOPED_TRACE(test.label);
        const std::vector<WindowMessage> messages = Translate(Key(test.type, test.key, test.mod));
        ASSERT_EQ(messages.size(), 1u);
        // The events carry no window, so the translator has to fall back on the main window it was
        // given.
        EXPECT_EQ(messages[0].window, cMain);
        EXPECT_EQ(messages[0].message, test.message);
        EXPECT_EQ(messages[0].wParam, test.code);
    }
}

TEST_F(EventTranslatorTest, KeysWithoutACodeHaveNoMessage)
{
    // A key without a virtual key code is dropped; no message with code 0 is sent.
    EXPECT_TRUE(Translate(Key(SDL_KEYDOWN, SDLK_AUDIOPLAY)).empty());
    EXPECT_EQ(VirtualKeyFor(SDLK_UNKNOWN), 0);
}

TEST_F(EventTranslatorTest, TextBecomesOneCharacterPerUtf16Unit)
{
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    // Ten bytes of UTF-8 hold four characters of one, two, three and four bytes, and become five
    // messages. The last, U+1F600, needs a surrogate pair: less 0x10000 it is 0xF600, whose upper
    // bits 0x3D give 0xD83D and whose lower ten bits 0x200 give 0xDE00.
    SDL_strlcpy(event.text.text, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", sizeof(event.text.text));
    const std::vector<WindowMessage> messages = Translate(event);
    const std::vector<WPARAM> expected = { 'a', 0xE9, 0x20AC, 0xD83D, 0xDE00 };
    ASSERT_EQ(messages.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(messages[i].message, WM_CHAR);
        EXPECT_EQ(messages[i].wParam, expected[i]);
    }

    // The byte 0xFF cannot occur in UTF-8, so it is skipped and the text after it survives. The
    // literal is split because b is a hex digit and would otherwise join the escape.
    SDL_strlcpy(event.text.text, "\xFF" "b", sizeof(event.text.text));
    const std::vector<WindowMessage> damaged = Translate(event);
    ASSERT_EQ(damaged.size(), 1u);
    EXPECT_EQ(damaged[0].wParam, WPARAM('b'));
}

TEST_F(EventTranslatorTest, MouseMovesButtonsAndWheel)
{
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 300;
    move.motion.y = 200;
    std::vector<WindowMessage> messages = Translate(move);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message, WM_MOUSEMOVE);
    // The position travels in one lParam, x in the low word and y in the high word.
    EXPECT_EQ(LowWord(messages[0].lParam), 300u);
    EXPECT_EQ(HighWord(messages[0].lParam), 200u);

    const std::vector<std::pair<Uint8, UINT>> buttons =
    {
        { SDL_BUTTON_LEFT, WM_LBUTTONDOWN }, { SDL_BUTTON_RIGHT, WM_RBUTTONDOWN }, { SDL_BUTTON_MIDDLE, WM_MBUTTONDOWN },
    };
    for (const auto& [button, down] : buttons)
    {
        SDL_Event press{};
        press.type = SDL_MOUSEBUTTONDOWN;
        press.button.button = button;
        messages = Translate(press);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].message, down);
        press.type = SDL_MOUSEBUTTONUP;
        messages = Translate(press);
        ASSERT_EQ(messages.size(), 1u);
        // For these three buttons the code of the up message is one above that of the down
        // message.
        EXPECT_EQ(messages[0].message, down + 1);
    }

    // One wheel step is worth 120, and a flipped direction reverses the sign: y of -2 gives -240,
    // while y of 1 flipped gives -120.
    struct WheelCase
    {
        Sint32 y;
        Uint32 direction;
        int    delta;
    };
    for (const WheelCase& test : { WheelCase{ 1, SDL_MOUSEWHEEL_NORMAL, 120 }, WheelCase{ -2, SDL_MOUSEWHEEL_NORMAL, -240 },
                                   WheelCase{ 1, SDL_MOUSEWHEEL_FLIPPED, -120 } })
    {
        SDL_Event wheel{};
        wheel.type = SDL_MOUSEWHEEL;
        wheel.wheel.y = test.y;
        wheel.wheel.direction = test.direction;
        messages = Translate(wheel);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].message, WM_MOUSEWHEEL);
        // HighWord yields an unsigned value, so -240 arrives as 0xFF10, or 65296; the cast to 16
        // bits brings the sign back.
        EXPECT_EQ(static_cast<int16_t>(HighWord(messages[0].wParam)), test.delta);
    }
}

TEST_F(EventTranslatorTest, WindowChanges)
{
    std::vector<WindowMessage> messages = Translate(Window(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message, WM_SIZE);
    EXPECT_EQ(LowWord(messages[0].lParam), 800u);
    EXPECT_EQ(HighWord(messages[0].lParam), 600u);

    // These three steps depend on their order. Minimising sends a size of zero and is remembered,
    // the first restore answers it with WM_SIZE, and the second finds nothing to undo and stays
    // silent.
    messages = Translate(Window(SDL_WINDOWEVENT_MINIMIZED));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message, WM_SIZE);
    EXPECT_EQ(messages[0].lParam, 0);
    messages = Translate(Window(SDL_WINDOWEVENT_RESTORED));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message, WM_SIZE);
    // Restored from a maximise: SDL tells the size itself.
    EXPECT_TRUE(Translate(Window(SDL_WINDOWEVENT_RESTORED)).empty());

    messages = Translate(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    // Losing focus gives two messages in a fixed order, the application's deactivation before the
    // window's loss of focus. Gaining focus below mirrors this with wParam 1.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].message, WM_ACTIVATEAPP);
    EXPECT_EQ(messages[0].wParam, 0u);
    EXPECT_EQ(messages[1].message, WM_KILLFOCUS);

    messages = Translate(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].message, WM_ACTIVATEAPP);
    EXPECT_EQ(messages[0].wParam, 1u);
    EXPECT_EQ(messages[1].message, WM_SETFOCUS);

    messages = Translate(Window(SDL_WINDOWEVENT_CLOSE));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message, WM_CLOSE);

    // SDL_WINDOWEVENT_RESIZED is among these because SDL also sends SIZE_CHANGED for the same
    // change, and translating both would report one resize twice.
    for (const Uint8 meaningless : { SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_MOVED,
                                     SDL_WINDOWEVENT_RESIZED, SDL_WINDOWEVENT_ENTER, SDL_WINDOWEVENT_LEAVE })
    {
        // Converted to int because a Uint8 would print as a character.
        EXPECT_TRUE(Translate(Window(meaningless)).empty()) << int(meaningless);
    }
}

TEST_F(EventTranslatorTest, DevicesQuitAndOtherEvents)
{
    for (const Uint32 type : { SDL_CONTROLLERDEVICEADDED, SDL_CONTROLLERDEVICEREMOVED })
    {
        SDL_Event event{};
        event.type = type;
        const std::vector<WindowMessage> messages = Translate(event);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].message, WM_DEVICECHANGE);
        EXPECT_EQ(messages[0].window, cMain);
    }

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // SDL_QUIT becomes WM_QUIT, whereas the close event of a window becomes WM_CLOSE in the test
    // above.
    const std::vector<WindowMessage> messages = Translate(quit);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message, WM_QUIT);

    // A joystick being added gives nothing, unlike a game controller being added, so the two kinds
    // of device event must not be treated alike.
    for (const Uint32 type : { SDL_JOYDEVICEADDED, SDL_JOYAXISMOTION, SDL_USEREVENT, SDL_TEXTEDITING, SDL_KEYMAPCHANGED })
    {
        SDL_Event event{};
        event.type = type;
        EXPECT_TRUE(Translate(event).empty()) << type;
    }
}

TEST_F(EventTranslatorTest, ADropIsOneMessageWithItsFiles)
{
    // Files are only collected until the drop completes, so each step before that returns an empty
    // list. The dropped text in the middle must neither end the drop nor show up among the paths.
    EXPECT_TRUE(Translate(Drop(SDL_DROPBEGIN)).empty());
    EXPECT_TRUE(Translate(Drop(SDL_DROPFILE, "/home/me/ship.fbx")).empty());
    EXPECT_TRUE(Translate(Drop(SDL_DROPTEXT, "some text")).empty());
    EXPECT_TRUE(Translate(Drop(SDL_DROPFILE, "/home/me/a b.dds")).empty());
    const std::vector<WindowMessage> messages = Translate(Drop(SDL_DROPCOMPLETE));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message, WM_DROPFILES);
    const HDROP drop = reinterpret_cast<HDROP>(messages[0].wParam);
    // wParam carries the address of a record inside the translator, so the handle is good only
    // while the translator exists.
    ASSERT_EQ(drop, &translator.LastDrop());
    // The paths keep the order in which they were dropped, and the space in a name stays as it is.
    EXPECT_EQ(drop->paths, (std::vector<std::string>{ "/home/me/ship.fbx", "/home/me/a b.dds" }));

    // A drop of text only brings no files.
    EXPECT_TRUE(Translate(Drop(SDL_DROPBEGIN)).empty());
    EXPECT_TRUE(Translate(Drop(SDL_DROPTEXT, "text")).empty());
    // Nothing is sent although the previous drop had two files, so paths from an earlier drop must
    // not count towards this one.
    EXPECT_TRUE(Translate(Drop(SDL_DROPCOMPLETE)).empty());
}

}
