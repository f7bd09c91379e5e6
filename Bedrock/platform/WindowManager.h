#pragma once

#include "platform/PlatformTypes.h"

#include <string>
#include <vector>

class InputManager;
class Messenger;

// The program's main window: reads "config.cfg" (width, height, editor on),
// creates the window titled "Orrelune", takes every pending window message
// each frame and turns the ones that matter into engine actions: input to the input
// manager, size changes to the renderer, device changes to the pads,
// dropped files to their import, deactivation into the focus-lost flag and a
// close into the close request. There is no console window: its visibility
// is a flag only.
class WindowManager
{
public:
    // Reads the "config.cfg" of the project folder "Sandtable".
    explicit            WindowManager(Messenger* messenger);
    // Reads the "config.cfg" of the given project folder (ending in '/').
                        WindowManager(Messenger* messenger, const std::string& projectFolder);
    // Destroys its windows: their messages must not reach a manager that is
    // gone.
    virtual             ~WindowManager();

    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    // Creates and shows the main window and posts "initialized". Without a
    // display, or when "config.cfg" asks for more than the screen, no window
    // is made and StartFault says why.
    void                Initialize();
    const std::string&  StartFault() const { return startFault; }
    // Every message pending when it pumps, in order.
    void                Update();
    void                ToggleFullScreen();
    void                ToggleConsole();
    void                SetTitleBarText(std::string text);
    bool                getEditorOn() const;

    int                 GetWidth() const { return width; }
    int                 GetHeight() const { return height; }
    float               GetAspect() const { return aspect; }
    bool                IsFullScreen() const { return fullScreen; }
    bool                IsConsoleShown() const { return consoleShown; }

    static LRESULT      StaticWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT             HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // The first is the main window, on which every window operation acts.
    std::vector<HWND>   windows;
    // Set after a drop was imported; the frame reads and clears it.
    bool                droppedFiles = false;
    // Set when the program loses the focus; the frame reads and clears it.
    bool                focusLost = false;
    // Set when the window is closed: the frame ends the program after its
    // tail. A closed window is hidden and stays until the manager goes, so
    // the frame that closed it still draws into a live one.
    bool                closeRequested = false;

private:
    HWND                MainWindow() const;
    void                Resized(unsigned clientWidth, unsigned clientHeight);
    // A window destroyed under the manager leaves its list.
    void                Forget(HWND window);

    Messenger*          messenger = nullptr;
    InputManager*       input = nullptr;
    HWND                console = nullptr;
    bool                consoleShown = true;
    bool                fullScreen = false;
    int                 width = 0;
    int                 height = 0;
    int                 editorFlag = 0;
    float               aspect = 0.0f;
    std::string         startFault;
};
