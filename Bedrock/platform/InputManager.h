#pragma once

#include "math/Vector2.h"
#include "platform/Gamepad.h"
#include "platform/PlatformTypes.h"

#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct ImGuiContext;

// Keyboard, mouse and pads, queried by name. The window hands it every
// message first; it keeps per-key and per-button state between frames and
// mirrors the input into the one Dear ImGui context, which it creates.
// Key codes are Windows virtual-key codes; key names as KeyCodeForName reads
// them. Main thread only.
class InputManager
{
public:
    static InputManager&    GetInstance();
                            ~InputManager();

    InputManager(const InputManager&) = delete;
    InputManager& operator=(const InputManager&) = delete;

    // True when the message was input and is handled.
    bool                    processInput(UINT message, WPARAM wParam, LPARAM lParam);
    // Once a frame, before the window's messages.
    void                    Update();
    // How many Updates ran: tells one input frame from the next.
    unsigned long long      UpdateCount() const { return updateCount; }
    // Forgets pressed keys when the window loses the focus.
    void                    ResetInput();

    bool                    GetKey(std::string_view name) const;
    bool                    GetKeyCount(std::string_view name) const;
    // True for every query in the frames up to the first Update after the
    // press was first queried. Knows "esc".
    bool                    GetKeyDown(std::string_view name);
    bool                    GetKeyUp(std::string_view name) const;

    // Buttons "left", "right", "middle".
    bool                    GetMouseButton(std::string_view name) const;
    // True once per press; any other name is the left button.
    bool                    GetMouseButtonDown(std::string_view name);
    bool                    GetMouseButtonUp(std::string_view name) const;
    MathLib::ZVector2       GetMousePosition() const;
    float                   GetMouseScroll() const;

    // Ports 1 to 4; a port out of range is 1. A disconnected pad gives way
    // to the first connected one.
    Gamepad&                GetController(int port);
    // 0 when no pad is connected.
    int                     GetFirstControllerPort() const;
    bool                    GetAnyControllerIsPressed(std::string_view name) const;
    // Polls every pad; each one's connected flag becomes the poll's answer.
    void                    CheckControllerConnections();
    std::vector<Gamepad>&   GetAllController();

    // The one Dear ImGui context, which the program and the editor adopt.
    ImGuiContext*           GetImGuiContext() const { return imguiContext; }

    // Some keyboard key is down.
    bool                    keyHeld = false;

private:
    friend class InputSeam;

                            InputManager();

    // Null for a name that is no button.
    const int*              ButtonCount(std::string_view name) const;
    const bool*             ButtonReleased(std::string_view name) const;

    ImGuiContext*                             imguiContext = nullptr;
    MathLib::ZVector2                         mousePosition;
    bool                                      held[256] = {};
    std::unordered_map<unsigned char, int>    keyCounts;
    std::unordered_set<unsigned char>         released;
    int                                       leftButton = 0;
    int                                       rightButton = 0;
    int                                       middleButton = 0;
    bool                                      leftReleased = false;
    bool                                      rightReleased = false;
    bool                                      middleReleased = false;
    float                                     wheel = 0.0f;
    std::vector<Gamepad>                      pads;
    std::unordered_set<unsigned char>         queried;
    unsigned long long                        updateCount = 0;
};
