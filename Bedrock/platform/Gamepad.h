#pragma once

#include "platform/PadDevices.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

// One pad port (0 to 3), polled once a frame. Names its buttons "a", "b",
// "x", "y", "left", "right" (stick presses), "lb", "rb", "start", "back",
// "dup", "ddown", "dleft", "dright"; any other name is no button. A value:
// callers copy single pads and the whole list freely.
class Gamepad
{
public:
    explicit                  Gamepad(int port);

    // The 1-based number the input manager hands out.
    int                       GetPort() const;
    platform::PadReading*     GetState();
    // Probes the port; sets the connected flag when a pad answers.
    bool                      CheckConnection();
    // Polls the port; false when no pad answered.
    bool                      Update();

    // The button's bit is set in the last poll.
    bool                      IsPressed(const std::string& name) const;
    // True for the first query after the button is seen held.
    bool                      IsPressedDown(const std::string& name);
    // IsPressedDown found the button held since the last poll.
    bool                      IsPressedUp(const std::string& name) const;

    // Speeds 0 to 1, clamped.
    void                      SetRumble(float left, float right);
    float                     LeftTrigger() const;
    float                     RightTrigger() const;
    // Raw thumb values over 32768, not rescaled: 0 inside the dead zone.
    float                     LeftStick_X() const;
    float                     LeftStick_Y() const;
    float                     RightStick_X() const;
    float                     RightStick_Y() const;
    void                      SetDeadZone(float x, float y);

    // 0 for a name that is no button.
    static uint16_t           ButtonMask(const std::string& name);

    // Stick values rescaled past the dead zone, -1 to 1, and triggers 0 to
    // 1, from the last poll that answered.
    float                     leftStickX = 0.0f;
    float                     leftStickY = 0.0f;
    float                     rightStickX = 0.0f;
    float                     rightStickY = 0.0f;
    float                     leftTrigger = 0.0f;
    float                     rightTrigger = 0.0f;
    // X serves both sticks' x axes and the left trigger, Y the y axes and
    // the right trigger.
    float                     deadZoneX = 0.25f;
    float                     deadZoneY = 0.25f;
    bool                      connected = false;

private:
    int                                    port = 0;
    platform::PadState                     state;
    std::unordered_map<uint16_t, int32_t>  queryCounts;
    std::unordered_set<uint16_t>           queriedDown;
};
