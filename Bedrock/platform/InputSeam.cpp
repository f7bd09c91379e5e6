/*
 * Feeds made-up input into the program. Keys, characters and mouse actions become messages for
 * InputManager::processInput, while pad changes edit a stored state per port and hand a copy to
 * the pad layer, where the next poll picks it up. StepFrame then plays the input part of a frame,
 * and Clear undoes what was injected.
 */
#include "platform/InputSeam.h"

#include "platform/Gamepad.h"
#include "platform/InputManager.h"
#include "platform/KeyNames.h"
#include "platform/WindowManager.h"
#include "platform/WindowMessages.h"

#include <imgui.h>

#include <cfloat>
#include <string>

namespace
{

// A name other than "right" or "middle" means the left button, as in GetMouseButtonDown.
UINT MouseMessage(std::string_view name, bool down)
{
    if (name == "right")
    {
        return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    }
    if (name == "middle")
    {
        return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    }
    return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
}

// The injected state of a 1-based port, starting from the last one set.
platform::PadState& InjectedState(int port)
{
    // Kept between calls, so that pressing a second button leaves the first one down. A port out
    // of range uses the first entry, which keeps the index inside the array.
    static platform::PadState states[platform::cPadPorts];
    return states[(port >= 1 && port <= platform::cPadPorts) ? port - 1 : 0];
}

void Inject(int port)
{
    platform::PadState& state = InjectedState(port);
    // InjectPadState keeps a copy, so each edit has to be injected again, with a new packet
    // number. The pad layer counts ports from 0.
    ++state.packetNumber;
    platform::InjectPadState(port - 1, state);
}

}

void InputSeam::PressKey(std::string_view name)
{
    // "esc" is known here and in ReleaseKey, so a press and its release reach the same code.
    InputManager::GetInstance().processInput(WM_KEYDOWN, KeyCodeForName(name, true), 0);
}

void InputSeam::ReleaseKey(std::string_view name)
{
    InputManager::GetInstance().processInput(WM_KEYUP, KeyCodeForName(name, true), 0);
}

void InputSeam::TypeCharacter(unsigned character)
{
    InputManager::GetInstance().processInput(WM_CHAR, character, 0);
}

void InputSeam::MoveMouse(int x, int y)
{
    InputManager::GetInstance().processInput(WM_MOUSEMOVE, 0, MakeLParam(static_cast<unsigned>(x), static_cast<unsigned>(y)));
}

void InputSeam::PressMouseButton(std::string_view name)
{
    InputManager::GetInstance().processInput(MouseMessage(name, true), 0, 0);
}

void InputSeam::ReleaseMouseButton(std::string_view name)
{
    InputManager::GetInstance().processInput(MouseMessage(name, false), 0, 0);
}

void InputSeam::TurnWheel(int notches)
{
    const int step = notches > 0 ? WHEEL_DELTA : -WHEEL_DELTA;
    // processInput counts one notch per message whatever its size, so 3 notches take three
    // messages; 0 sends none.
    for (int i = 0; i < (notches > 0 ? notches : -notches); ++i)
    {
        // The step is cut to 16 bits before it is widened, so that -120 becomes 0xFF88 in the high
        // word, without sign bits above it.
        InputManager::GetInstance().processInput(WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<uint16_t>(step)) << 16, 0);
    }
}

void InputSeam::SetPadState(int port, const platform::PadState& state)
{
    InjectedState(port) = state;
    Inject(port);
}

void InputSeam::PressPadButton(int port, std::string_view name)
{
    // A name that is no button adds no bit, but the pad still starts to answer at the port.
    InjectedState(port).gamepad.buttons |= Gamepad::ButtonMask(std::string(name));
    Inject(port);
}

void InputSeam::ReleasePadButton(int port, std::string_view name)
{
    // The complement is an int and is cut back to 16 bits: releasing "a" keeps the bits of 0xEFFF.
    InjectedState(port).gamepad.buttons &= static_cast<uint16_t>(~Gamepad::ButtonMask(std::string(name)));
    Inject(port);
}

// Positive y is up, as in a polled reading; the flip that SDL's axes get is not applied here.
void InputSeam::SetPadSticks(int port, int16_t leftX, int16_t leftY, int16_t rightX, int16_t rightY)
{
    platform::PadReading& pad = InjectedState(port).gamepad;
    pad.thumbLX = leftX;
    pad.thumbLY = leftY;
    pad.thumbRX = rightX;
    pad.thumbRY = rightY;
    Inject(port);
}

void InputSeam::SetPadTriggers(int port, uint8_t left, uint8_t right)
{
    platform::PadReading& pad = InjectedState(port).gamepad;
    pad.leftTrigger = left;
    pad.rightTrigger = right;
    Inject(port);
}

void InputSeam::UnplugPad(int port)
{
    // The stored state is blanked too, or the next press would bring back the old buttons and
    // sticks.
    InjectedState(port) = platform::PadState();
    platform::RemoveInjectedPad(port - 1);
}

// The window's messages come last because Update drops releases and wheel turns. A ReleaseKey made
// before this call is therefore no longer seen by GetKeyUp after it, while a PressKey not yet
// queried is still new. A newly injected pad needs one step to connect and a second to show its
// buttons.
void InputSeam::StepFrame(WindowManager* windowManager)
{
    InputManager& input = InputManager::GetInstance();
    input.CheckControllerConnections();
    input.Update();
    if (windowManager != nullptr)
    {
        windowManager->Update();
    }
}

void InputSeam::Clear()
{
    for (int port = 1; port <= platform::cPadPorts; ++port)
    {
        InjectedState(port) = platform::PadState();
    }
    // Has to come before the pads are probed again below, or they would still find the injected
    // ones.
    platform::ResetInjectedPads();

    InputManager& input = InputManager::GetInstance();
    input.keyHeld = false;
    input.mousePosition = MathLib::ZVector2();
    for (bool& entry : input.held)
    {
        entry = false;
    }
    input.keyCounts.clear();
    input.released.clear();
    input.leftButton = 0;
    input.rightButton = 0;
    input.middleButton = 0;
    input.leftReleased = false;
    input.rightReleased = false;
    input.middleReleased = false;
    input.wheel = 0.0f;
    input.queried.clear();
    for (int port = 0; port < static_cast<int>(input.pads.size()); ++port)
    {
        // A new Gamepad also drops the query counts and puts the dead zones back to their
        // defaults.
        input.pads[port] = Gamepad(port);
        input.pads[port].CheckConnection();
    }

    if (ImGui::GetCurrentContext() != nullptr)
    {
        ImGuiIO& io = ImGui::GetIO();
        for (bool& down : io.KeysDown)
        {
            down = false;
        }
        for (bool& down : io.MouseDown)
        {
            down = false;
        }
        io.MouseWheel = 0.0f;
        // Dear ImGui reads this position as having no mouse.
        io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
        io.ClearInputCharacters();
    }
}
