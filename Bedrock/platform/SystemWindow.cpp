/*
 * Runs the program's windows on SDL behind calls and messages shaped like those of Windows. Events
 * take two ways: PumpMessages counts the queue and PeekMessage then takes up to that many,
 * translated, for the caller to dispatch, while calls such as ShowWindow use DeliverSentMessages
 * to handle the window events they caused before returning. Both ways end in DispatchMessage,
 * which finds the window's record and calls its procedure, or DefWindowProc when it has none. The
 * records, the translator and the frame's counts are shared without locks, so the calls belong on
 * one thread.
 */
#include "platform/SystemWindow.h"

#include "platform/EventTranslator.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iostream>

namespace platform
{

namespace
{

// What is kept for each window beside SDL's own state. A window without a record gets no messages.
struct WindowRecord
{
    HWND       window = nullptr;
    WindowProc procedure = nullptr;
    // Handed back as it was given; it is neither owned nor freed here.
    void*      userData = nullptr;
};

// In order of creation; the first one is the main window.
std::vector<WindowRecord> records;
EventTranslator           translator;
// Set at the first attempt, so a failed start is remembered and not tried again.
bool                      videoTried = false;
bool                      videoReady = false;
// The events the frame's pump found, counted down as they are taken: what
// arrives meanwhile waits for the next frame.
int                       pendingEvents = 0;
// What went down since the pump.
std::vector<SDL_Keycode>  keysDown;
std::vector<Uint8>        buttonsDown;

WindowRecord* RecordOf(HWND window)
{
    const auto entry = std::find_if(records.begin(), records.end(),
        [window](const WindowRecord& record) { return record.window == window; });
    // The pointer leads into the vector and goes stale as soon as a window is created or
    // destroyed.
    return entry != records.end() ? &*entry : nullptr;
}

HWND MainWindow()
{
    return records.empty() ? nullptr : records.front().window;
}

void Deliver(const std::vector<WindowMessage>& messages)
{
    for (const WindowMessage& message : messages)
    {
        DispatchMessage(message);
    }
}

// The window events a call has just caused, handled at once.
void DeliverSentMessages()
{
    SDL_PumpEvents();
    SDL_Event event;
    std::vector<WindowMessage> messages;
    // Takes window events only: key and mouse events stay queued, in order, for the pump.
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT) == 1)
    {
        messages.clear();
        translator.Translate(event, MainWindow(), messages);
        // A procedure may call ShowWindow or MoveWindow and so enter this function again. The
        // event and the messages are local, so the inner call simply takes the events that come
        // next.
        Deliver(messages);
    }
}

// Replaces the event with each following move of the same window, so the last position remains.
// Anything else in between, such as a click, stops the merging and keeps the order. With moves to
// 10, 12 and 15 and then a press, the event ends at 15 and the count drops by two here.
void MergeMouseMoves(SDL_Event& event)
{
    SDL_Event next;
    while (pendingEvents > 0 && SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1
           && next.type == SDL_MOUSEMOTION && next.motion.windowID == event.motion.windowID)
    {
        // The event just peeked is at the front and is a motion, so the first motion taken is that
        // same one.
        SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_MOUSEMOTION, SDL_MOUSEMOTION);
        --pendingEvents;
    }
}

// A press and its release in one frame would read as never pressed.
bool ReleasesAPressOfThisFrame(const SDL_Event& event)
{
    if (event.type == SDL_KEYUP)
    {
        // Matched by key symbol against the presses noted since the last pump.
        return std::find(keysDown.begin(), keysDown.end(), event.key.keysym.sym) != keysDown.end();
    }
    if (event.type == SDL_MOUSEBUTTONUP)
    {
        return std::find(buttonsDown.begin(), buttonsDown.end(), event.button.button) != buttonsDown.end();
    }
    return false;
}

// A held key's repeats are no new press: its release may follow them in the
// same frame.
void NotePress(const SDL_Event& event)
{
    if (event.type == SDL_KEYDOWN && event.key.repeat == 0)
    {
        keysDown.push_back(event.key.keysym.sym);
    }
    else if (event.type == SDL_MOUSEBUTTONDOWN)
    {
        buttonsDown.push_back(event.button.button);
    }
}

}

bool StartVideo()
{
    if (!videoTried)
    {
        videoTried = true;
        // Interrupts end the program as usual instead of queueing a quit.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // With no display to talk to, windows are drawn off screen.
        if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
        {
            // The default priority lets a driver chosen in the environment win. The hint has to be
            // set before the video starts, as the driver is picked then.
            SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_DEFAULT);
        }
        videoReady = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        if (!videoReady)
        {
            std::cerr << "No display: " << SDL_GetError() << '\n';
        }
    }
    return videoReady;
}

HWND CreateWindow(const char* title, int width, int height, WindowProc procedure)
{
    if (!StartVideo())
    {
        return nullptr;
    }
    // The pixel format is chosen with the window, before any context exists.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The frame copies its 24-bit scene depth into this buffer: one sample.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    SDL_Window* const window = SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                                SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    if (window == nullptr)
    {
        std::cerr << "Window not created: " << SDL_GetError() << '\n';
        return nullptr;
    }
    WindowRecord record;
    record.window = window;
    record.procedure = procedure;
    // Recorded before the delivery below, since DispatchMessage drops messages for an unknown
    // window. The procedure may thus run before the caller has the handle, with the user data
    // still null.
    records.push_back(record);
    // The window accepts dropped files.
    SDL_EventState(SDL_DROPFILE, SDL_ENABLE);
    DeliverSentMessages();
    return window;
}

void DestroyWindow(HWND window)
{
    if (window == nullptr)
    {
        return;
    }
    // The record goes first, so a message still queued for this window finds none and is dropped.
    // WM_DESTROY is not sent from here; DefWindowProc sends it before calling.
    records.erase(std::remove_if(records.begin(), records.end(),
        [window](const WindowRecord& record) { return record.window == window; }), records.end());
    SDL_DestroyWindow(window);
}

void SetWindowUserData(HWND window, void* data)
{
    if (WindowRecord* const record = RecordOf(window))
    {
        record->userData = data;
    }
}

void* GetWindowUserData(HWND window)
{
    const WindowRecord* const record = RecordOf(window);
    return record != nullptr ? record->userData : nullptr;
}

void ShowWindow(HWND window, ShowCommand command)
{
    if (window == nullptr)
    {
        return;
    }
    switch (command)
    {
    case ShowCommand::Normal:
        SDL_ShowWindow(window);
        // Showing alone does not undo a minimise.
        if ((SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) != 0)
        {
            SDL_RestoreWindow(window);
        }
        SDL_RaiseWindow(window);
        break;
    case ShowCommand::Minimise:
        SDL_MinimizeWindow(window);
        break;
    case ShowCommand::Show:
        SDL_ShowWindow(window);
        break;
    case ShowCommand::Hide:
        SDL_HideWindow(window);
        break;
    }
    DeliverSentMessages();
}

void SetWindowStyle(HWND window, WindowStyle style)
{
    if (window == nullptr)
    {
        return;
    }
    SDL_SetWindowBordered(window, style == WindowStyle::Windowed ? SDL_TRUE : SDL_FALSE);
    // Both styles end the resizing by the user that CreateWindow allowed.
    SDL_SetWindowResizable(window, SDL_FALSE);
    DeliverSentMessages();
}

void MoveWindow(HWND window, int x, int y, int width, int height)
{
    if (window == nullptr)
    {
        return;
    }
    SDL_SetWindowPosition(window, x, y);
    SDL_SetWindowSize(window, width, height);
    DeliverSentMessages();
}

void FocusWindow(HWND window)
{
    if (window != nullptr)
    {
        SDL_RaiseWindow(window);
        DeliverSentMessages();
    }
}

void SetWindowText(HWND window, const std::string& text)
{
    if (window != nullptr)
    {
        SDL_SetWindowTitle(window, text.c_str());
    }
}

void GetWindowSize(HWND window, int* width, int* height)
{
    SDL_GetWindowSize(window, width, height);
}

void ShowCursor(const bool shown)
{
    SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

void WarpCursor(const int x, const int y)
{
    HWND const window = MainWindow();
    if (window != nullptr)
    {
        SDL_WarpMouseInWindow(window, x, y);
        TellCursorPosition();
    }
}

void TellCursorPosition()
{
    HWND const window = MainWindow();
    if (window == nullptr)
    {
        return;
    }
    int x = 0;
    int y = 0;
    if (HasScreen())
    {
        // The display's own answer: SDL's follows motion events only.
        int left = 0;
        int top = 0;
        SDL_GetGlobalMouseState(&x, &y);
        SDL_GetWindowPosition(window, &left, &top);
        // From desktop to client pixels: a pointer at 500, 300 over a window at 100, 50 is at 400,
        // 250.
        x -= left;
        y -= top;
    }
    else if (SDL_GetMouseFocus() == window)
    {
        // Off screen the pointer is SDL's, which a warp moves at once.
        SDL_GetMouseState(&x, &y);
    }
    else
    {
        return;
    }
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    // Client pixels run from 0 to the size less one: in a window 800 wide, 799 is inside and 800
    // is not.
    if (x < 0 || y < 0 || x >= width || y >= height)
    {
        return;
    }
    WindowMessage move;
    move.window = window;
    move.message = WM_MOUSEMOVE;
    move.lParam = MakeLParam(static_cast<unsigned>(x), static_cast<unsigned>(y));
    // Goes straight to the procedure without passing through the queue, so it is handled before
    // this call returns.
    DispatchMessage(move);
}

void GetScreenSize(int* width, int* height)
{
    SDL_DisplayMode mode;
    if (StartVideo() && SDL_GetDesktopDisplayMode(0, &mode) == 0)
    {
        *width = mode.w;
        *height = mode.h;
        return;
    }
    *width = 1024;
    *height = 768;
}

bool HasScreen()
{
    // Starts the video if need be, so this may be asked first; without video there is no driver
    // and the answer is false.
    const char* const driver = StartVideo() ? SDL_GetCurrentVideoDriver() : nullptr;
    return driver != nullptr && std::strcmp(driver, "offscreen") != 0;
}

void PumpMessages()
{
    pendingEvents = 0;
    // With the presses forgotten, a release held back in the last frame can now be taken.
    keysDown.clear();
    buttonsDown.clear();
    // Looks at the flag instead of calling StartVideo, so pumping does not start the video by
    // itself.
    if (!videoReady)
    {
        return;
    }
    SDL_PumpEvents();
    // Without a buffer SDL only counts the queued events; a negative answer, an error, becomes
    // zero.
    pendingEvents = std::max(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 0);
}

bool PeekMessage(std::vector<WindowMessage>& messages)
{
    messages.clear();
    SDL_Event event;
    // The count can exceed what is queued, as DeliverSentMessages may take window events while the
    // frame's messages are dispatched. The peek therefore has to succeed as well.
    while (pendingEvents > 0 && SDL_PeepEvents(&event, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1)
    {
        if (ReleasesAPressOfThisFrame(event))
        {
            // The release was only peeked at, so it stays queued with everything behind it. For
            // press A, release A, press B, this frame gets the first press and the next frame the
            // other two.
            pendingEvents = 0;
            break;
        }
        SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
        --pendingEvents;
        if (event.type == SDL_MOUSEMOTION)
        {
            MergeMouseMoves(event);
        }
        NotePress(event);
        translator.Translate(event, MainWindow(), messages);
        // An event that stands for no message is used up and the search goes on.
        if (!messages.empty())
        {
            return true;
        }
    }
    return false;
}

void DispatchMessage(const WindowMessage& message)
{
    const WindowRecord* const record = RecordOf(message.window);
    if (record == nullptr)
    {
        return;
    }
    if (record->procedure != nullptr)
    {
        // The record is not touched after this call: the procedure may create or destroy windows,
        // which moves or removes it.
        record->procedure(message.window, message.message, message.wParam, message.lParam);
    }
    else
    {
        DefWindowProc(message.window, message.message, message.wParam, message.lParam);
    }
}

LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM)
{
    constexpr WPARAM cF4 = VK_F1 + 3;
    if (message == WM_SYSKEYDOWN && wParam == cF4 && (SDL_GetModState() & KMOD_ALT) != 0)
    {
        WindowMessage close;
        close.window = window;
        close.message = WM_CLOSE;
        // Sent through the window's own procedure, which may handle the close itself and keep the
        // window.
        DispatchMessage(close);
        return 0;
    }
    // The record check keeps a null or already destroyed window from being destroyed again.
    if (message == WM_CLOSE && RecordOf(window) != nullptr)
    {
        WindowMessage destroy;
        destroy.window = window;
        destroy.message = WM_DESTROY;
        // Has to come before DestroyWindow, which removes the record this message is delivered
        // through.
        DispatchMessage(destroy);
        DestroyWindow(window);
    }
    return 0;
}

}
