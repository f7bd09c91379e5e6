#pragma once

#include "platform/PadDevices.h"

#include <string_view>

class WindowManager;

// Input without a user, for tests and headless runs: keys, mouse buttons
// and pads by name, mouse moves and wheel turns go through the same paths
// as a window's messages and a pad's polls. Key names as GetKeyDown reads
// them ("esc" is Escape); pad ports 1 to 4.
class InputSeam
{
public:
    static void PressKey(std::string_view name);
    static void ReleaseKey(std::string_view name);
    static void TypeCharacter(unsigned character);
    static void MoveMouse(int x, int y);
    static void PressMouseButton(std::string_view name);
    static void ReleaseMouseButton(std::string_view name);
    static void TurnWheel(int notches);

    // A pad answers at the port with this state until unplugged.
    static void SetPadState(int port, const platform::PadState& state);
    static void PressPadButton(int port, std::string_view name);
    static void ReleasePadButton(int port, std::string_view name);
    static void SetPadSticks(int port, int16_t leftX, int16_t leftY, int16_t rightX, int16_t rightY);
    static void SetPadTriggers(int port, uint8_t left, uint8_t right);
    static void UnplugPad(int port);

    // The frame's input steps: the pad poll, the input update and, with a
    // window manager, its pending window messages.
    static void StepFrame(WindowManager* windowManager = nullptr);

    // Back to no key, button, wheel or pad, as at start-up.
    static void Clear();
};
