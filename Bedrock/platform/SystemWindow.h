#pragma once

#include "platform/WindowMessages.h"

#include <string>
#include <vector>

// The windows of the program over SDL, called the way the engine calls the
// Windows ones. Window operations on a null window do nothing. Messages a
// call causes (a size change, the first activation) are delivered to the
// window procedure inside the call, as Windows sends them, and are not
// left for the pump.
namespace platform
{

enum class ShowCommand
{
    Normal,     // shown, restored from a minimise, brought forward
    Minimise,
    Show,
    Hide,
};

enum class WindowStyle
{
    Windowed,   // title bar, not resizable by the user
    Popup,      // no border
};

// Starts SDL's video once; false, with one line on standard error, when it
// cannot start. Without a display (no DISPLAY or WAYLAND_DISPLAY) windows
// are drawn off screen.
bool    StartVideo();

// A resizable window with an OpenGL surface, hidden until shown; null
// without a display.
HWND    CreateWindow(const char* title, int width, int height, WindowProc procedure);
void    DestroyWindow(HWND window);
void    SetWindowUserData(HWND window, void* data);
void*   GetWindowUserData(HWND window);
void    ShowWindow(HWND window, ShowCommand command);
void    SetWindowStyle(HWND window, WindowStyle style);
// Sizes are of the drawing area.
void    MoveWindow(HWND window, int x, int y, int width, int height);
void    FocusWindow(HWND window);
void    SetWindowText(HWND window, const std::string& text);
// The primary screen; 1024 by 768 when there is no display to ask.
void    GetScreenSize(int* width, int* height);
// Whether windows go to a real screen, whose size bounds them; off-screen
// windows may have any size.
bool    HasScreen();
// The window's drawing area.
void    GetWindowSize(HWND window, int* width, int* height);
// The mouse cursor over the program's windows.
void    ShowCursor(bool shown);
// Moves the cursor to client pixels of the main window, windowed or full
// screen alike, and tells where it landed; nothing without a window.
void    WarpCursor(int x, int y);
// Tells the main window's procedure where the pointer is, as a mouse move,
// when it is over the window: a pointer that sits still sends no motion, so
// a window opened under it or a warp to where it already is would leave the
// input without its place.
void    TellCursorPosition();

// Pumps once: the events queued then are the frame's messages, which
// PeekMessage takes.
void    PumpMessages();
// Takes the next of the frame's events that stands for messages; false when
// they are all taken. Consecutive mouse moves come as one. The release of a
// key or button that went down in this frame is left for the next, so every
// press has a frame of its own.
bool    PeekMessage(std::vector<WindowMessage>& messages);
void    DispatchMessage(const WindowMessage& message);
// Closing destroys the window, which tells the procedure WM_DESTROY first;
// Alt+F4 sends the procedure WM_CLOSE, as the close button does.
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}
