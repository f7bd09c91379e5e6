#pragma once

#include <cstdint>

// Game pads in four ports, read as XInput reports them: the first four game
// controllers SDL knows take the ports 0 to 3 in the order they appear and
// keep them while attached. A state injected into a port answers in place
// of any device there, so tests and headless runs drive pads without one.
namespace platform
{

constexpr int cPadPorts = 4;

// Button bits, trigger bytes and thumb values of one reading, in XInput's
// layout and ranges: y grows upward.
struct PadReading
{
    uint16_t buttons = 0;
    uint8_t  leftTrigger = 0;
    uint8_t  rightTrigger = 0;
    int16_t  thumbLX = 0;
    int16_t  thumbLY = 0;
    int16_t  thumbRX = 0;
    int16_t  thumbRY = 0;
};

struct PadState
{
    uint32_t   packetNumber = 0;   // changes whenever the reading does
    PadReading gamepad;
};

// Motor speeds 0 to 65535: left the low-frequency one, right the high.
struct PadVibration
{
    uint16_t leftMotor = 0;
    uint16_t rightMotor = 0;
};

// False when no pad answers at the port; the state is then left as it was.
bool ReadPadState(int port, PadState* state);
bool WritePadVibration(int port, const PadVibration& vibration);

void InjectPadState(int port, const PadState& state);
void RemoveInjectedPad(int port);
// Every port back to its device, and the sent vibrations forgotten.
void ResetInjectedPads();
// What was last sent to the port, whether or not a pad took it.
PadVibration LastPadVibration(int port);

}
