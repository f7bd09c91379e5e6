/*
 * Turns window messages into keyboard and mouse state that is queried by name, and holds the pads,
 * which are polled instead. processInput records a message both here and in the Dear ImGui IO.
 * Presses are counted, and a count of 1 marks a new press until Update or a query moves it on.
 * Update drops the releases and wheel turns of the past frame, so it has to run before the new
 * frame's messages. Pad state moves on through CheckControllerConnections.
 */
#include "platform/InputManager.h"

#include "platform/KeyNames.h"
#include "platform/WindowMessages.h"

#include <imgui.h>

namespace
{

constexpr int cPadCount = 4;

// ImGui::GetIO needs a current context, so one is made when there is none.
ImGuiIO& CurrentIO()
{
    if (ImGui::GetCurrentContext() == nullptr)
    {
        ImGui::CreateContext();
    }
    return ImGui::GetIO();
}

}

// Built on the first call, which also probes the pads and sets up the Dear ImGui context.
InputManager& InputManager::GetInstance()
{
    static InputManager instance;
    return instance;
}

InputManager::InputManager()
{
    pads.reserve(cPadCount);
    for (int port = 0; port < cPadCount; ++port)
    {
        pads.emplace_back(port);
        // Probing here lets GetController find a connected pad before the first poll.
        pads.back().CheckConnection();
    }
    // A context that is already current is adopted, so that input and drawing share one.
    if (ImGui::GetCurrentContext() == nullptr)
    {
        ImGui::CreateContext();
    }
    imguiContext = ImGui::GetCurrentContext();
}

// The Dear ImGui context is the editor's to destroy.
InputManager::~InputManager() = default;

// True means the message was of an input kind, even when its code is out of range and nothing was
// recorded.
bool InputManager::processInput(UINT message, WPARAM wParam, LPARAM lParam)
{
    ImGuiIO& io = CurrentIO();
    switch (message)
    {
    case WM_KEYDOWN:
        if (wParam < 256)
        {
            const unsigned char code = static_cast<unsigned char>(wParam);
            io.KeysDown[code] = true;
            // The first key-down makes the count 1; another without a key-up between them makes it
            // 2, which is no longer a new press.
            ++keyCounts[code];
            held[code] = true;
            keyHeld = true;
        }
        return true;
    case WM_KEYUP:
        if (wParam < 256)
        {
            const unsigned char code = static_cast<unsigned char>(wParam);
            io.KeysDown[code] = false;
            // Erasing the entry lets the next key-down start at 1 again; the release itself is
            // remembered until the next Update.
            keyCounts.erase(code);
            held[code] = false;
            released.insert(code);
            if (keyCounts.empty())
            {
                keyHeld = false;
            }
        }
        return true;
    case WM_CHAR:
        // Character 0 is dropped, and so is a value that does not fit one UTF-16 unit.
        if (wParam >= 1 && wParam <= 0xFFFF)
        {
            io.AddInputCharacterUTF16(static_cast<ImWchar16>(wParam));
        }
        return true;
    case WM_MOUSEMOVE:
        mousePosition = MathLib::ZVector2(static_cast<float>(LowWord(lParam)), static_cast<float>(HighWord(lParam)));
        io.MousePos = ImVec2(mousePosition.x, mousePosition.y);
        return true;
    case WM_LBUTTONDOWN:
        io.MouseDown[0] = true;
        ++leftButton;
        return true;
    case WM_RBUTTONDOWN:
        io.MouseDown[1] = true;
        ++rightButton;
        return true;
    case WM_MBUTTONDOWN:
        io.MouseDown[2] = true;
        ++middleButton;
        return true;
    case WM_LBUTTONUP:
        io.MouseDown[0] = false;
        leftButton = 0;
        leftReleased = true;
        return true;
    case WM_RBUTTONUP:
        io.MouseDown[1] = false;
        rightButton = 0;
        rightReleased = true;
        return true;
    case WM_MBUTTONUP:
        io.MouseDown[2] = false;
        middleButton = 0;
        middleReleased = true;
        return true;
    case WM_MOUSEWHEEL:
    {
        // The high word is read as signed, so 0xFF88 is -120 and turns back. The size is ignored:
        // each message is one notch.
        const float notch = static_cast<int16_t>(HighWord(wParam)) > 0 ? 1.0f : -1.0f;
        io.MouseWheel += notch;
        wheel += notch;
        return true;
    }
    default:
        // System keys (Alt, keys pressed with Alt, F10) land here unrecorded.
        return false;
    }
}

void InputManager::Update()
{
    ++updateCount;
    // A key queried and released within one frame is gone: it is not raised
    // back into the map.
    for (const unsigned char code : queried)
    {
        // A queried key goes from 1 to 2 here, so GetKeyDown stays true for all queries of one
        // frame and is false in the next. A press nobody asked about stays at 1 and is still new
        // later.
        const auto entry = keyCounts.find(code);
        if (entry != keyCounts.end())
        {
            ++entry->second;
        }
    }
    queried.clear();
    released.clear();
    leftReleased = false;
    rightReleased = false;
    middleReleased = false;
    wheel = 0.0f;
}

// After this GetKeyCount and GetKeyDown find no key until another key-down arrives.
void InputManager::ResetInput()
{
    queried.clear();
    released.clear();
    keyCounts.clear();
    leftReleased = false;
    rightReleased = false;
    middleReleased = false;
    wheel = 0.0f;
}

bool InputManager::GetKey(std::string_view name) const
{
    // The code is an unsigned char, so it cannot index past the 256 entries.
    return held[KeyCodeForName(name, false)];
}

bool InputManager::GetKeyCount(std::string_view name) const
{
    return keyCounts.count(KeyCodeForName(name, false)) != 0;
}

bool InputManager::GetKeyDown(std::string_view name)
{
    const unsigned char code = KeyCodeForName(name, true);
    const auto entry = keyCounts.find(code);
    if (entry == keyCounts.end())
    {
        return false;
    }
    // Marks the key for Update to age. This is also done for a count above 1, where it changes no
    // answer.
    queried.insert(code);
    return entry->second == 1;
}

bool InputManager::GetKeyUp(std::string_view name) const
{
    return released.count(KeyCodeForName(name, false)) != 0;
}

// Gives a pointer so that an unknown name, null, differs from a button that is up, 0.
const int* InputManager::ButtonCount(std::string_view name) const
{
    if (name == "left")
    {
        return &leftButton;
    }
    if (name == "right")
    {
        return &rightButton;
    }
    if (name == "middle")
    {
        return &middleButton;
    }
    return nullptr;
}

const bool* InputManager::ButtonReleased(std::string_view name) const
{
    if (name == "left")
    {
        return &leftReleased;
    }
    if (name == "right")
    {
        return &rightReleased;
    }
    if (name == "middle")
    {
        return &middleReleased;
    }
    return nullptr;
}

bool InputManager::GetMouseButton(std::string_view name) const
{
    const int* const count = ButtonCount(name);
    return count != nullptr && *count != 0;
}

bool InputManager::GetMouseButtonDown(std::string_view name)
{
    int& count = name == "right" ? rightButton : (name == "middle" ? middleButton : leftButton);
    if (count != 1)
    {
        return false;
    }
    // The query itself uses up the press, so a second caller in the same frame gets false, unlike
    // with GetKeyDown. The release sets the count back to 0.
    count = 2;
    return true;
}

bool InputManager::GetMouseButtonUp(std::string_view name) const
{
    const bool* const flag = ButtonReleased(name);
    return flag != nullptr && *flag;
}

MathLib::ZVector2 InputManager::GetMousePosition() const
{
    return mousePosition;
}

float InputManager::GetMouseScroll() const
{
    return wheel;
}

Gamepad& InputManager::GetController(int port)
{
    const int count = static_cast<int>(pads.size());
    // Port 3 is index 2. When that pad is not connected the first connected one is returned, and
    // when none is, the asked one, so there is a pad to refer to in each case.
    const int index = (port >= 1 && port <= count) ? port - 1 : 0;
    if (pads[index].connected)
    {
        return pads[index];
    }
    for (Gamepad& pad : pads)
    {
        if (pad.connected)
        {
            return pad;
        }
    }
    return pads[index];
}

int InputManager::GetFirstControllerPort() const
{
    for (const Gamepad& pad : pads)
    {
        if (pad.connected)
        {
            return pad.GetPort();
        }
    }
    return 0;
}

bool InputManager::GetAnyControllerIsPressed(std::string_view name) const
{
    // IsPressed takes a std::string, so the name is converted once for all pads.
    const std::string button(name);
    for (const Gamepad& pad : pads)
    {
        if (pad.IsPressed(button))
        {
            return true;
        }
    }
    return false;
}

void InputManager::CheckControllerConnections()
{
    for (Gamepad& pad : pads)
    {
        // A failed poll clears the flag, which CheckConnection alone would not. A pad that has
        // just come back is connected after this call but shows its buttons after the next one.
        pad.connected = pad.Update();
    }
}

std::vector<Gamepad>& InputManager::GetAllController()
{
    return pads;
}
