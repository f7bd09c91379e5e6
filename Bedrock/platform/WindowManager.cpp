/*
 * Holds the program's window from the start-up settings to its closing and passes its messages on
 * to input, graphics and messenger. The constructor settles size and aspect, Initialize creates
 * and shows the window, and Update drains the pending messages. DispatchMessage brings each one to
 * StaticWindowProc, which finds this object through the window's user data and calls
 * HandleMessage. A failed start and a request to close are not acted on here but left in members
 * such as startFault and closeRequested.
 */
#include "platform/WindowManager.h"

#include "factory/graphics/Graphics.h"
#include "platform/InputManager.h"
#include "platform/SystemWindow.h"
#include "platform/WindowConfig.h"
#include "platform/WindowMessages.h"
#include "runtime/DroppedFileImport.h"
#include "runtime/Messenger.h"
#include "runtime/ResourceDirectory.h"

#include <algorithm>
#include <iostream>

// The slash is needed because ReadWindowConfig appends the file name directly to the folder.
WindowManager::WindowManager(Messenger* messenger_)
    : WindowManager(messenger_, GetResourceDirectory("Sandtable") + "/")
{
}

WindowManager::WindowManager(Messenger* messenger_, const std::string& projectFolder)
    : messenger(messenger_)
    , input(&InputManager::GetInstance())
{
    const WindowConfig config = ReadWindowConfig(projectFolder);
    width = config.width;
    height = config.height;
    editorFlag = config.editorFlag;
    // Both sides are replaced even when only one is below 1: 0 by 600 becomes the whole screen,
    // not 600 high.
    if (config.TakesScreenSize())
    {
        platform::GetScreenSize(&width, &height);
    }
    // Fixed from here on: Resized shapes every later picture by it. The casts keep the fraction,
    // as 1920 / 1080 in integers would be 1.
    aspect = static_cast<float>(width) / static_cast<float>(height);
}

WindowManager::~WindowManager()
{
    for (const HWND window : windows)
    {
        // Cleared first, so a message that still arrives goes to the default handling and not to
        // an object being destroyed.
        platform::SetWindowUserData(window, nullptr);
        platform::DestroyWindow(window);
    }
}

void WindowManager::Initialize()
{
    if (!platform::StartVideo())
    {
        startFault = "there is no display to open the window on";
        return;
    }
    int screenWidth = 0;
    int screenHeight = 0;
    platform::GetScreenSize(&screenWidth, &screenHeight);
    // Off-screen windows skip this check, as no screen bounds them.
    if (platform::HasScreen() && (width > screenWidth || height > screenHeight))
    {
        startFault = "\"config.cfg\" asks for a " + std::to_string(width) + "x" + std::to_string(height)
                   + " window, larger than the " + std::to_string(screenWidth) + "x" + std::to_string(screenHeight)
                   + " screen";
        return;
    }
    const HWND window = platform::CreateWindow("Orrelune", width, height, &WindowManager::StaticWindowProc);
    if (window == nullptr)
    {
        startFault = "the window could not be made";
        return;
    }
    platform::ShowWindow(window, platform::ShowCommand::Normal);
    windows.push_back(window);
    // What creation and the first showing caused went to the default
    // handling only: the window knows this object from here on.
    platform::SetWindowUserData(MainWindow(), this);
    // Calls the procedure at once, so the user data has to be set before it for the input to learn
    // the position.
    platform::TellCursorPosition();
    if (messenger != nullptr)
    {
        // Reached only when the window exists; each failure above returns with startFault set.
        messenger->Post("initialized");
    }
}

// Every message pending, not one a frame: at a low frame rate a held key's
// repeats would pile up for minutes, with the close behind them.
void WindowManager::Update()
{
    if (windows.empty())
    {
        return;
    }
    platform::PumpMessages();
    std::vector<WindowMessage> messages;
    while (platform::PeekMessage(messages))
    {
        for (const WindowMessage& message : messages)
        {
            // WM_QUIT concerns no window and is dropped; closing is noted through WM_CLOSE and
            // WM_DESTROY instead.
            if (message.message != WM_QUIT)
            {
                platform::DispatchMessage(message);
            }
        }
    }
}

// The window stays enabled: keyboard and mouse keep reaching it.
void WindowManager::ToggleFullScreen()
{
    const HWND window = MainWindow();
    if (fullScreen)
    {
        platform::SetWindowStyle(window, platform::WindowStyle::Windowed);
        // These are still the start-up measures, since Resized does not change them, so leaving
        // full screen brings the first size back.
        platform::MoveWindow(window, 0, 0, width, height);
        fullScreen = false;
    }
    else
    {
        int screenWidth = 0;
        int screenHeight = 0;
        platform::GetScreenSize(&screenWidth, &screenHeight);
        // The border goes before the move, so the size set next is that of a borderless window.
        platform::SetWindowStyle(window, platform::WindowStyle::Popup);
        platform::MoveWindow(window, 0, 0, screenWidth, screenHeight);
        fullScreen = true;
    }
    platform::ShowWindow(window, platform::ShowCommand::Normal);
    platform::FocusWindow(window);
    // The window moved under the pointer.
    platform::TellCursorPosition();
}

void WindowManager::ToggleConsole()
{
    consoleShown = !consoleShown;
    platform::ShowWindow(console, consoleShown ? platform::ShowCommand::Show : platform::ShowCommand::Hide);
}

void WindowManager::SetTitleBarText(std::string text)
{
    for (const HWND window : windows)
    {
        platform::SetWindowText(window, text);
    }
}

bool WindowManager::getEditorOn() const
{
    return editorFlag != 0;
}

LRESULT WindowManager::StaticWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null until Initialize has set it and again while the destructor runs.
    WindowManager* const manager = static_cast<WindowManager*>(platform::GetWindowUserData(window));
    if (manager != nullptr)
    {
        return manager->HandleMessage(window, message, wParam, lParam);
    }
    return platform::DefWindowProc(window, message, wParam, lParam);
}

LRESULT WindowManager::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SYSKEYDOWN && wParam == VK_TAB)
    {
        std::cout << "WM_KILLFOCUS" << std::endl;
    }
    else if (message == WM_KILLFOCUS)
    {
        // A key held now will be released while another window has the focus, and that release
        // would not arrive here.
        input->ResetInput();
        return platform::DefWindowProc(window, message, wParam, lParam);
    }
    // What the input claims ends here, so Alt+F4 closes the window through DefWindowProc only if
    // the input lets it pass.
    if (input->processInput(message, wParam, lParam))
    {
        return 0;
    }
    switch (message)
    {
    case WM_CLOSE:
        // Only asks for the end. Returning without DefWindowProc keeps the window alive, hidden,
        // until the destructor destroys it.
        closeRequested = true;
        platform::ShowWindow(window, platform::ShowCommand::Hide);
        return 0;
    case WM_DESTROY:
        closeRequested = true;
        // The sender of WM_DESTROY destroys the window next; if it stayed listed, the destructor
        // would destroy it a second time.
        Forget(window);
        break;
    case WM_SIZE:
        // The low word holds the width of the drawing area, the high word its height.
        Resized(LowWord(static_cast<uintptr_t>(lParam)), HighWord(static_cast<uintptr_t>(lParam)));
        break;
    case WM_ACTIVATEAPP:
        // Only losing the focus pauses and minimises; gaining it does not.
        if (wParam == 0)
        {
            focusLost = true;
            platform::ShowWindow(MainWindow(), platform::ShowCommand::Minimise);
        }
        break;
    case WM_DEVICECHANGE:
        for (Gamepad& pad : input->GetAllController())
        {
            pad.CheckConnection();
        }
        input->CheckControllerConnections();
        break;
    case WM_DROPFILES:
        // For this message wParam carries the handle of the drop.
        ImportDroppedFiles(reinterpret_cast<HDROP>(wParam));
        droppedFiles = true;
        break;
    default:
        break;
    }
    // Messages that break out of the switch still get the default handling.
    return platform::DefWindowProc(window, message, wParam, lParam);
}

void WindowManager::Forget(HWND window)
{
    windows.erase(std::remove(windows.begin(), windows.end(), window), windows.end());
}

HWND WindowManager::MainWindow() const
{
    // Null once no window is left, which the platform's window calls accept.
    return windows.empty() ? nullptr : windows.front();
}

// The smaller side stays and the other follows the aspect fixed at start-up.
void WindowManager::Resized(unsigned clientWidth, unsigned clientHeight)
{
    int renderWidth = 0;
    int renderHeight = 0;
    // With a start-up size of 1600 by 800 the aspect is 2: a client area of 600 by 800 renders at
    // 600 by 300, one of 900 by 500 at 1000 by 500.
    if (clientWidth < clientHeight)
    {
        renderWidth = static_cast<int>(clientWidth);
        renderHeight = static_cast<int>((1.0f / aspect) * static_cast<float>(clientWidth));
    }
    else
    {
        renderWidth = static_cast<int>(static_cast<float>(clientHeight) * aspect);
        renderHeight = static_cast<int>(clientHeight);
    }
    // An empty area, or a side cut down to 0 by the conversion to int, never reaches the graphics,
    // which keep their last size. The message below is posted all the same.
    if (renderWidth > 0 && renderHeight > 0)
    {
        graphics::GetInstance().Resize(renderWidth, renderHeight);
    }
    if (messenger != nullptr)
    {
        messenger->Post("resize");
    }
}
