/*
 * Runs a WindowManager on SDL's display, or on its offscreen driver, and checks what reaches the
 * window, the input, the renderer's size and the messenger. Open writes a config.cfg and builds
 * and initialises a manager over it; the Add helpers then put hand-made events straight into SDL's
 * queue, and Step runs a frame that takes them. Open has to come before the helpers that address
 * an event to the window, since they get its id from the manager. An event filter keeps the
 * display's own focus and pointer events out of the results.
 */
#include "InputTestSupport.h"
#include "WindowTestSupport.h"

#include "factory/graphics/Graphics.h"
#include "platform/SystemWindow.h"
#include "platform/WindowManager.h"
#include "runtime/Messenger.h"

#include <SDL2/SDL.h>
#include <GL/gl.h>
#include <imgui.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Other test programs share the display and take the focus as their windows
// appear; what the display does by itself (focus, pointer crossings and
// moves) is kept out. Events the tests add with SDL_PeepEvents pass.
int KeepOutDisplayNoise(void*, SDL_Event* event)
{
    // SDL drops an event when its filter returns 0 and queues it when the filter returns 1.
    if (event->type == SDL_MOUSEMOTION)
    {
        return 0;
    }
    if (event->type == SDL_WINDOWEVENT)
    {
        switch (event->window.event)
        {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_TAKE_FOCUS:
        case SDL_WINDOWEVENT_ENTER:
        case SDL_WINDOWEVENT_LEAVE:
            return 0;
        // Sizes, closes and the other window events still pass, because the resize and full screen
        // tests depend on the ones SDL sends by itself.
        default:
            break;
        }
    }
    return 1;
}

// SDL's offscreen driver, used when there is no display, keeps no borders.
bool BordersApply()
{
    // SDL gives a null name when no video driver is running, and strcmp must not be handed one.
    const char* const driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, "offscreen") != 0;
}

class DisplayTest : public InputTest
{
protected:
    // The order matters: the filter goes in first, then the pump fetches what the display still
    // has waiting, and the flush throws away whatever the filter let through. The test then starts
    // on an empty queue.
    void SetUp() override
    {
        if (!StartTestDisplay())
        {
            GTEST_SKIP() << "no display";
        }
        InputTest::SetUp();
        SDL_SetEventFilter(&KeepOutDisplayNoise, nullptr);
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        // The graphics instance outlives a test. With -1 in both fields, a size found there later
        // was set during this test.
        graphics::GetInstance().width = graphics::GetInstance().height = -1;
    }

    // Googletest runs this after a skipped SetUp as well; the manager is then still null, which
    // reset accepts.
    void TearDown() override
    {
        // The manager destroys its windows.
        manager.reset();
        SDL_SetEventFilter(nullptr, nullptr);
        InputTest::TearDown();
    }

    // A shown main window over the given "config.cfg"; null text for none.
    WindowManager& Open(const char* config)
    {
        folder.Clear();
        if (config != nullptr)
        {
            folder.Write("config.cfg", config);
        }
        // On a repeated Open the new manager is constructed before the assignment destroys the old
        // one, but Initialize comes after both, so the old window is gone by the time the new one
        // is made.
        manager = std::make_unique<WindowManager>(&messenger, folder.Path());
        manager->Initialize();
        return *manager;
    }

    HWND Window() const
    {
        // With no window made, at() throws instead of reading past the end. The handle goes
        // straight into SDL calls, so HWND is an SDL_Window pointer here.
        return manager->windows.at(0);
    }

    void Add(SDL_Event event)
    {
        // SDL copies the event and returns how many it added, so a full queue fails the check. An
        // event added this way leaves SDL's own keyboard and modifier state alone; a test that
        // needs that state must set it itself. The ASSERT leaves this helper, not the test that
        // called it.
        ASSERT_EQ(SDL_PeepEvents(&event, 1, SDL_ADDEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 1);
    }

    // Takes SDL_KEYDOWN or SDL_KEYUP; anything but the first counts as a release. No repeat is
    // set, so a key down from here is a fresh press.
    void AddKey(Uint32 type, SDL_Keycode key)
    {
        SDL_Event event{};
        event.type = type;
        event.key.type = type;
        event.key.windowID = SDL_GetWindowID(Window());
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = key;
        Add(event);
    }

    // SDL reports typed characters apart from key presses, so a typed letter takes both AddKey and
    // AddText. A text too long for the event's fixed buffer is cut to fit.
    void AddText(const char* text)
    {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = SDL_GetWindowID(Window());
        SDL_strlcpy(event.text.text, text, sizeof(event.text.text));
        Add(event);
    }

    void AddMouseMove(Sint32 x, Sint32 y)
    {
        SDL_Event move{};
        move.type = SDL_MOUSEMOTION;
        move.motion.windowID = SDL_GetWindowID(Window());
        move.motion.x = x;
        move.motion.y = y;
        Add(move);
    }

    void AddButton(Uint32 type, Uint8 button)
    {
        SDL_Event click{};
        click.type = type;
        click.button.windowID = SDL_GetWindowID(Window());
        click.button.button = button;
        click.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        Add(click);
    }

    static int Queued()
    {
        // With a null buffer SDL counts the matching events and leaves them queued. It does not
        // pump, so events the display has not yet handed over are not in the count.
        return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    void AddWindowEvent(Uint8 what, Sint32 data1 = 0, Sint32 data2 = 0)
    {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = SDL_GetWindowID(Window());
        event.window.event = what;
        event.window.data1 = data1;
        event.window.data2 = data2;
        Add(event);
    }

    void Step()
    {
        // Passing the manager lets the frame handle the window's messages.
        InputSeam::StepFrame(manager.get());
    }

    // Frames until the queue is empty, at most a few.
    void StepUntilQuiet()
    {
        // The limit keeps a display that goes on sending events from holding the test forever.
        for (int frame = 0; frame < 20 && SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0; ++frame)
        {
            Step();
        }
        // This frame runs even when the queue was empty from the start. By its end a press taken
        // in the loop is no longer new, so callers ask GetKey afterwards and not GetKeyDown.
        Step();
    }

    ProjectFolder                  folder;
    Messenger                      messenger;
    // Declared after the messenger it holds a pointer to, so it would be destroyed first even
    // without the reset in TearDown.
    std::unique_ptr<WindowManager> manager;
};

struct OpenCase
{
    const char* label;
    const char* config;
    int         width;      // 0: the screen's
    int         height;
    bool        editorOn;
};

TEST_F(DisplayTest, WindowOpensAtTheConfiguredSize)
{
    int screenWidth = 0;
    int screenHeight = 0;
    platform::GetScreenSize(&screenWidth, &screenHeight);
    // A width without a usable height is dropped too: "800 x 1" opens at the screen's size in both
    // directions, not 800 wide.
    const std::vector<OpenCase> cases =
    {
        { "missing",     nullptr,    0,   0,   false },
        { "0 0 1",       "0 0 1",    0,   0,   true },
        { "800 600",     "800 600",  800, 600, false },
        { "non-numbers", "800 x 1",  0,   0,   false },
        { "320 240 1",   "320 240 1", 320, 240, true },
    };
    for (const OpenCase& test : cases)
    {
        SCOPED_TRACE(test.label);
        // The messenger is shared by all the cases, and each must find exactly one "initialized"
        // in it.
        messenger.queue.clear();
        WindowManager& windows = Open(test.config);
        ASSERT_EQ(windows.windows.size(), 1u);
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(Window(), &width, &height);
        EXPECT_EQ(width, test.width != 0 ? test.width : screenWidth);
        EXPECT_EQ(height, test.height != 0 ? test.height : screenHeight);
        EXPECT_EQ(windows.getEditorOn(), test.editorOn);
        EXPECT_STREQ(SDL_GetWindowTitle(Window()), "Orrelune");
        EXPECT_EQ(messenger.queue, std::deque<std::string>{ "initialized" });
        platform::DestroyWindow(Window());
        // The window was destroyed by hand, so it is taken off the list to keep the manager from
        // destroying it again.
        windows.windows.clear();
    }
}

TEST_F(DisplayTest, PushedKeyIsDownInItsFrameAndHeldUntilReleased)
{
    Open("320 240 1");
    AddKey(SDL_KEYDOWN, SDLK_a);
    Step();
    EXPECT_TRUE(input.GetKeyDown("a"));
    // Asking does not use the press up, unlike IsPressedDown on a gamepad: GetKeyDown stays true
    // for the whole frame and turns false in the next.
    EXPECT_TRUE(input.GetKeyDown("a"));
    EXPECT_TRUE(input.GetKey("a"));

    Step();
    EXPECT_FALSE(input.GetKeyDown("a"));
    EXPECT_TRUE(input.GetKey("a"));

    AddKey(SDL_KEYUP, SDLK_a);
    Step();
    EXPECT_FALSE(input.GetKey("a"));
    EXPECT_TRUE(input.GetKeyUp("a"));
    Step();
    EXPECT_FALSE(input.GetKeyUp("a"));
}

// What stands for no message (an exposure, a user event) is skipped on the way.
TEST_F(DisplayTest, EveryPendingMessageIsTakenInOneFrameInOrder)
{
    Open("320 240 1");
    AddKey(SDL_KEYDOWN, SDLK_a);
    AddWindowEvent(SDL_WINDOWEVENT_EXPOSED);
    SDL_Event user{};
    user.type = SDL_USEREVENT;
    Add(user);
    AddKey(SDL_KEYDOWN, SDLK_b);
    AddMouseMove(10, 20);
    AddKey(SDL_KEYDOWN, SDLK_c);
    AddMouseMove(30, 40);

    // No key here is both pressed and released, so nothing has to wait for a later frame and one
    // step must empty the queue. The two moves have a key between them, and the later one decides
    // the position.
    Step();
    EXPECT_EQ(Queued(), 0);
    EXPECT_TRUE(input.GetKeyDown("a"));
    EXPECT_TRUE(input.GetKeyDown("b"));
    EXPECT_TRUE(input.GetKeyDown("c"));
    EXPECT_EQ(input.GetMousePosition(), MathLib::ZVector2(30.0f, 40.0f));
}

// At a low frame rate a held key queues its repeats by the hundred: one frame
// takes them all, the release after them and the close behind that.
TEST_F(DisplayTest, AHeldKeysRepeatsAndTheCloseBehindThemAreTakenInOneFrame)
{
    WindowManager& windows = Open("320 240 1");
    AddKey(SDL_KEYDOWN, SDLK_a);
    AddText("a");
    Step();
    ASSERT_TRUE(input.GetKeyDown("a"));
    ASSERT_EQ(ImGui::GetIO().InputQueueCharacters.Size, 1);

    for (int repeat = 0; repeat < 125; ++repeat)
    {
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.windowID = SDL_GetWindowID(Window());
        key.key.state = SDL_PRESSED;
        // Marks the event as the keyboard's auto-repeat and not a new press. That matters for the
        // release queued below: a fresh press in the same frame would hold it back, repeats do
        // not.
        key.key.repeat = 1;
        key.key.keysym.sym = SDLK_a;
        Add(key);
        AddText("a");
    }
    // 125 repeats, each a key and a text event, make 250.
    ASSERT_EQ(Queued(), 250);
    AddKey(SDL_KEYUP, SDLK_a);
    AddWindowEvent(SDL_WINDOWEVENT_CLOSE);

    Step();
    EXPECT_EQ(Queued(), 0);
    // One character from the first press and 125 from the repeats. No ImGui frame runs in between
    // to empty its queue, so the first is still there.
    EXPECT_EQ(ImGui::GetIO().InputQueueCharacters.Size, 126);
    // Released after its repeats, not before.
    EXPECT_FALSE(input.GetKey("a"));
    EXPECT_TRUE(input.GetKeyUp("a"));
    EXPECT_TRUE(windows.closeRequested);
}

// A press and its release queued in one frame would never read as pressed:
// the release and what follows it wait for the next frame.
TEST_F(DisplayTest, APressReleasedInTheSameQueueIsSeenInAFrameOfItsOwn)
{
    Open("320 240 1");
    AddKey(SDL_KEYDOWN, SDLK_b);
    AddKey(SDL_KEYUP, SDLK_b);
    AddKey(SDL_KEYDOWN, SDLK_c);
    AddButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    AddButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);

    // The first frame takes the press of b and stops at its release. The press of c is queued
    // behind that release, so it is not seen yet either: events keep their order and none
    // overtakes another.
    Step();
    EXPECT_TRUE(input.GetKeyDown("b"));
    EXPECT_FALSE(input.GetKey("c"));
    // The second frame takes b's release, c's press and the left button's press, then stops at
    // that button's release for the same reason.
    Step();
    EXPECT_FALSE(input.GetKey("b"));
    EXPECT_TRUE(input.GetKeyUp("b"));
    EXPECT_TRUE(input.GetKeyDown("c"));
    EXPECT_TRUE(input.GetMouseButtonDown("left"));
    // The third frame is left with the button's release alone, and the queue ends empty.
    Step();
    EXPECT_TRUE(input.GetMouseButtonUp("left"));
    EXPECT_FALSE(input.GetMouseButton("left"));
    EXPECT_EQ(Queued(), 0);
}

TEST_F(DisplayTest, MouseMovesInARowLeaveTheLastPosition)
{
    Open("320 240 1");
    for (const int x : { 10, 20, 30 })
    {
        AddMouseMove(x, x * 2);
    }
    // Queued behind the three moves, so finding it held after one step shows that the moves did
    // not use up the frame.
    AddKey(SDL_KEYDOWN, SDLK_SPACE);

    Step();
    EXPECT_EQ(input.GetMousePosition(), MathLib::ZVector2(30.0f, 60.0f));
    EXPECT_TRUE(input.GetKey("space"));
}

TEST_F(DisplayTest, SystemKeysFromTheWindowAreNotRecorded)
{
    Open("320 240 1");
    SDL_Event alt{};
    alt.type = SDL_KEYDOWN;
    alt.key.windowID = SDL_GetWindowID(Window());
    // Windows reports a key pressed with Alt, and F10 by itself, as system keys apart from the
    // ordinary ones. The same split holds here: Alt+X and F10 both go unrecorded, and keyHeld
    // stays false.
    alt.key.keysym.sym = SDLK_x;
    alt.key.keysym.mod = KMOD_LALT;
    Add(alt);
    AddKey(SDL_KEYDOWN, SDLK_F10);
    StepUntilQuiet();
    EXPECT_FALSE(input.GetKey("x"));
    EXPECT_FALSE(input.GetKey("f10"));
    EXPECT_FALSE(input.keyHeld);
}

TEST_F(DisplayTest, ResizeKeepsTheAspectAndPostsResize)
{
    Open("900 600 1");
    // Opening has already posted "initialized"; without this the checks below would find more than
    // the resize.
    messenger.queue.clear();
    SDL_SetWindowSize(Window(), 1000, 1200);
    StepUntilQuiet();
    EXPECT_EQ(graphics::GetInstance().width, 1000);
    // The width leads and the height follows the opening shape: 1000 * 600 / 900 = 666.67, cut to
    // 666. The 1200 asked for is not used.
    EXPECT_EQ(graphics::GetInstance().height, 666);
    ASSERT_FALSE(messenger.queue.empty());
    // A resize may post more than once while the size settles, so just the last message is
    // checked.
    EXPECT_EQ(messenger.queue.back(), "resize");

    // A minimise tells no size to the renderer but still posts "resize".
    messenger.queue.clear();
    AddWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    Step();
    EXPECT_EQ(graphics::GetInstance().width, 1000);
    EXPECT_EQ(messenger.queue, std::deque<std::string>{ "resize" });
}

TEST_F(DisplayTest, FullScreenToggleKeepsKeyboardAndMouse)
{
    int screenWidth = 0;
    int screenHeight = 0;
    platform::GetScreenSize(&screenWidth, &screenHeight);
    WindowManager& windows = Open("640 480 1");

    windows.ToggleFullScreen();
    EXPECT_TRUE(windows.IsFullScreen());
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(Window(), &width, &height);
    EXPECT_EQ(width, screenWidth);
    EXPECT_EQ(height, screenHeight);
    if (BordersApply())
    {
        EXPECT_NE(SDL_GetWindowFlags(Window()) & SDL_WINDOW_BORDERLESS, 0u);
    }
    // The size change reached the renderer inside the toggle.
    EXPECT_EQ(graphics::GetInstance().height, screenHeight);

    // Clears out the events the toggle itself caused before the key and the button are pressed.
    StepUntilQuiet();
    AddKey(SDL_KEYDOWN, SDLK_F11);
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.windowID = SDL_GetWindowID(Window());
    click.button.button = SDL_BUTTON_LEFT;
    Add(click);
    StepUntilQuiet();
    EXPECT_TRUE(input.GetKey("f11"));
    EXPECT_TRUE(input.GetMouseButton("left"));

    // F11 and the left button are still held as the window goes back. The release of F11 comes
    // afterwards and must still be recorded, or the key would stay down.
    windows.ToggleFullScreen();
    EXPECT_FALSE(windows.IsFullScreen());
    SDL_GetWindowSize(Window(), &width, &height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    if (BordersApply())
    {
        const Uint32 flags = SDL_GetWindowFlags(Window());
        EXPECT_EQ(flags & SDL_WINDOW_BORDERLESS, 0u);
        // Leaving full screen brings the border back but does not make the window resizable.
        EXPECT_EQ(flags & SDL_WINDOW_RESIZABLE, 0u);
    }

    StepUntilQuiet();
    AddKey(SDL_KEYUP, SDLK_F11);
    StepUntilQuiet();
    EXPECT_FALSE(input.GetKey("f11"));
}

TEST_F(DisplayTest, DroppedFilesAreOneMessage)
{
    Open("320 240 1");
    const Uint32 id = SDL_GetWindowID(Window());
    // SDL reports a drop as a begin, one event per file and a complete; the two files here must
    // end up as the single droppedFiles flag.
    for (const Uint32 type : { SDL_DROPBEGIN, SDL_DROPFILE, SDL_DROPFILE, SDL_DROPCOMPLETE })
    {
        SDL_Event drop{};
        drop.type = type;
        drop.drop.type = type;
        drop.drop.windowID = id;
        // Whoever takes a drop event owns its file name and frees it with SDL_free, so each event
        // gets its own copy from SDL's allocator.
        drop.drop.file = type == SDL_DROPFILE ? SDL_strdup("/tmp/dropped.dds") : nullptr;
        Add(drop);
    }
    AddKey(SDL_KEYDOWN, SDLK_z);
    Step();
    EXPECT_TRUE(manager->droppedFiles);
    // The key was queued behind the drop, so the drop did not end the frame's reading early.
    EXPECT_TRUE(input.GetKey("z"));
}

TEST_F(DisplayTest, TitleBarText)
{
    WindowManager& windows = Open("320 240 1");
    windows.SetTitleBarText("Orrelune - Level1S1");
    EXPECT_STREQ(SDL_GetWindowTitle(Window()), "Orrelune - Level1S1");
}

// The empty window, read back and written as a picture beside the test.
TEST_F(DisplayTest, ScreenshotOfTheEmptyWindow)
{
    Open("320 240 1");
    SDL_GLContext context = SDL_GL_CreateContext(Window());
    ASSERT_NE(context, nullptr) << SDL_GetError();
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(Window(), &width, &height);
    ASSERT_EQ(width, 320);
    ASSERT_EQ(height, 240);
    glViewport(0, 0, width, height);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);

    std::vector<unsigned char> pixels(static_cast<size_t>(width * height * 3));
    // By default OpenGL pads each row to a multiple of 4 bytes. Rows of 320 * 3 = 960 bytes need
    // no padding, but another width could overrun a buffer sized without it.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    SDL_GL_DeleteContext(context);

    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, width, height, 24, SDL_PIXELFORMAT_RGB24);
    ASSERT_NE(picture, nullptr);
    // Row 0 of the picture comes from row 239 of the pixels. Rows are copied one at a time because
    // the surface's pitch may be wider than its 960 bytes of colour.
    for (int row = 0; row < height; ++row)
    {
        // OpenGL reads bottom-up.
        std::memcpy(static_cast<unsigned char*>(picture->pixels) + row * picture->pitch,
                    pixels.data() + static_cast<size_t>((height - 1 - row) * width * 3), static_cast<size_t>(width * 3));
    }
    const std::string path = "orrelune_window.bmp";
    ASSERT_EQ(SDL_SaveBMP(picture, path.c_str()), 0) << SDL_GetError();
    SDL_FreeSurface(picture);

    SDL_Surface* const saved = SDL_LoadBMP(path.c_str());
    ASSERT_NE(saved, nullptr) << SDL_GetError();
    EXPECT_EQ(saved->w, 320);
    EXPECT_EQ(saved->h, 240);
    SDL_FreeSurface(saved);
    // The pixels alone take 230400 bytes; the bitmap's headers must come on top of that.
    EXPECT_GT(std::filesystem::file_size(path), static_cast<uintmax_t>(320 * 240 * 3));
    // Black is 0 in all three channels, so every byte read back has to be 0.
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0), static_cast<long>(pixels.size()));
}

// The close only asks: the program ends from its frame loop. The window stays,
// hidden, until the manager goes, so the rest of the frame draws into a live
// one. Alt+F4 asks the same way.
TEST_F(DisplayTest, ClosingTheWindowRequestsTheEndAndKeepsTheWindowUntilTheManagerGoes)
{
    for (const bool altF4 : { false, true })
    {
        SCOPED_TRACE(altF4 ? "Alt+F4" : "close button");
        WindowManager& windows = Open("320 240 1");
        StepUntilQuiet();
        ASSERT_FALSE(windows.closeRequested);
        if (altF4)
        {
            // The added key event does not change SDL's modifier state, so Alt is set both here
            // and in the event. The state belongs to the whole program, which is why it is put
            // back after the frames have run.
            SDL_SetModState(KMOD_LALT);
            SDL_Event key{};
            key.type = SDL_KEYDOWN;
            key.key.windowID = SDL_GetWindowID(Window());
            key.key.state = SDL_PRESSED;
            key.key.keysym.sym = SDLK_F4;
            key.key.keysym.mod = KMOD_LALT;
            Add(key);
        }
        else
        {
            AddWindowEvent(SDL_WINDOWEVENT_CLOSE);
        }
        StepUntilQuiet();
        SDL_SetModState(KMOD_NONE);
        EXPECT_TRUE(windows.closeRequested);
        ASSERT_EQ(windows.windows.size(), 1u);
        EXPECT_NE(SDL_GetWindowFlags(Window()) & SDL_WINDOW_HIDDEN, 0u);
        // The id is taken while the manager still exists, as Window() reads the manager's list.
        // SDL finds no window for an id once that window is destroyed, which is how the last check
        // sees that it is gone.
        const Uint32 id = SDL_GetWindowID(Window());
        EXPECT_EQ(SDL_GetWindowFromID(id), Window());
        manager.reset();
        EXPECT_EQ(SDL_GetWindowFromID(id), nullptr);
    }
}

// A window that asks for more than the screen is never made: the program
// would run without one.
TEST_F(DisplayTest, AWindowLargerThanTheScreenIsNotMade)
{
    if (!platform::HasScreen())
    {
        GTEST_SKIP() << "off-screen windows have no screen to fit";
    }
    int screenWidth = 0;
    int screenHeight = 0;
    platform::GetScreenSize(&screenWidth, &screenHeight);
    // One pixel too wide is enough to be refused, though the height of 240 fits.
    const std::string wide = std::to_string(screenWidth + 1) + " 240 1";
    WindowManager& windows = Open(wide.c_str());
    EXPECT_TRUE(windows.windows.empty());
    EXPECT_EQ(windows.StartFault(), "\"config.cfg\" asks for a " + std::to_string(screenWidth + 1) + "x240 window, "
              "larger than the " + std::to_string(screenWidth) + "x" + std::to_string(screenHeight) + " screen");
    // Not even "initialized" is posted when no window was made.
    EXPECT_TRUE(messenger.queue.empty());

    // The fault belongs to the manager that met it: a new one with a fitting size reports none.
    EXPECT_TRUE(Open("320 240 1").StartFault().empty());
}

}

// A warp lands on the client pixel asked for, windowed and full screen alike,
// and the input sees the cursor there.
TEST_F(DisplayTest, TheCursorWarpsToClientPixels)
{
    WindowManager& windows = Open("320 240 1");
    StepUntilQuiet();
    // The moves the warp causes are what is looked for here.
    SDL_SetEventFilter(nullptr, nullptr);
    struct WarpCase
    {
        const char* name;
        bool        fullScreen;
    };
    for (const WarpCase c : { WarpCase{ "windowed", false }, WarpCase{ "full screen", true } })
    {
        SCOPED_TRACE(c.name);
        // Toggles only when the window is not yet in the mode the case asks for.
        if (windows.IsFullScreen() != c.fullScreen)
        {
            windows.ToggleFullScreen();
            StepUntilQuiet();
        }
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(Window(), &width, &height);
        // A point off the centre by different amounts each way, so a pointer resting in the middle
        // or swapped coordinates would not match. In the 320x240 window it is 153, 125.
        const int x = width / 2 - 7;
        const int y = height / 2 + 5;
        platform::WarpCursor(x, y);
        // The display reports the move in its own time; the pause lets it arrive before the frames
        // look for it.
        SDL_Delay(20);
        StepUntilQuiet();
        int left = 0;
        int top = 0;
        SDL_GetWindowPosition(Window(), &left, &top);
        int globalX = 0;
        int globalY = 0;
        SDL_GetGlobalMouseState(&globalX, &globalY);
        if (BordersApply())
        {
            // SDL's window position is that of the client area, so global minus position gives the
            // client pixel, with no border to allow for.
            EXPECT_EQ(globalX - left, x);
            EXPECT_EQ(globalY - top, y);
        }
        EXPECT_EQ(input.GetMousePosition(), MathLib::ZVector2(static_cast<float>(x), static_cast<float>(y)));
    }
    SDL_SetEventFilter(&KeepOutDisplayNoise, nullptr);
}

// A pointer that sits still sends no motion: the display's motion is kept out
// here, so what the input knows is only what the warp and the opening tell.
TEST_F(DisplayTest, TheInputTakesThePointersPlaceAfterAWarpAndAtTheStart)
{
    // The pointer at the screen's centre, where a new window opens here.
    int screenWidth = 0;
    int screenHeight = 0;
    platform::GetScreenSize(&screenWidth, &screenHeight);
    // With the window centred on the screen, this point is client pixel 173, 113.
    const int pointerX = screenWidth / 2 + 13;
    const int pointerY = screenHeight / 2 - 7;
    if (platform::HasScreen())
    {
        SDL_WarpMouseGlobal(pointerX, pointerY);
        SDL_PumpEvents();
    }
    Open("320 240 1");
    int left = 0;
    int top = 0;
    SDL_GetWindowPosition(Window(), &left, &top);
    const int x = pointerX - left;
    const int y = pointerY - top;
    // A display may place the window elsewhere. If the pointer then lies outside the client area,
    // there is no opening position to check.
    if (platform::HasScreen() && x >= 0 && y >= 0 && x < 320 && y < 240)
    {
        // No frame has been stepped since the opening and motion events are filtered out, so Open
        // itself must have asked where the pointer is.
        EXPECT_EQ(input.GetMousePosition(), MathLib::ZVector2(static_cast<float>(x), static_cast<float>(y)));
    }
    StepUntilQuiet();
    struct WarpCase
    {
        const char* name;
        int         x;
        int         y;
    };
    // The second lands where the pointer already is.
    for (const WarpCase c : { WarpCase{ "to the centre", 160, 120 }, WarpCase{ "where it is", 160, 120 },
                              WarpCase{ "aside", 20, 200 } })
    {
        SCOPED_TRACE(c.name);
        // Cleared before each warp, so the second case, which repeats the first one's point,
        // cannot pass on what the first left behind.
        InputSeam::Clear();
        platform::WarpCursor(c.x, c.y);
        // Checked before any frame runs: WarpCursor has to tell the input and ImGui the new place
        // itself, without waiting for a motion event.
        EXPECT_EQ(input.GetMousePosition(), MathLib::ZVector2(static_cast<float>(c.x), static_cast<float>(c.y)));
        EXPECT_EQ(ImGui::GetIO().MousePos.x, static_cast<float>(c.x));
        StepUntilQuiet();
        // The frames that follow must not replace the position with an older one.
        EXPECT_EQ(input.GetMousePosition(), MathLib::ZVector2(static_cast<float>(c.x), static_cast<float>(c.y)));
    }
}
