/*
 * Turns the raw readings of one pad port into button queries, stick and trigger values, and
 * rumble. Update polls the port into the stored state and refills the public stick and trigger
 * fields, while the getters work on the raw state at each call. Press detection shares the query
 * counts with Update, so Update has to run once a frame for a press to count as new again.
 */
#include "platform/Gamepad.h"

#include <cmath>

namespace
{

struct ButtonName
{
    const char* name;
    uint16_t    mask;
};

// Each mask is a single bit and has to match the bit that buttonBits in PadDevices.cpp sets for
// the same button.
const ButtonName buttonNames[] =
{
    { "a",      0x1000 },
    { "b",      0x2000 },
    { "x",      0x4000 },
    { "y",      0x8000 },
    { "left",   0x0040 },
    { "right",  0x0080 },
    { "lb",     0x0100 },
    { "rb",     0x0200 },
    { "start",  0x0010 },
    { "back",   0x0020 },
    { "dup",    0x0001 },
    { "ddown",  0x0002 },
    { "dleft",  0x0004 },
    { "dright", 0x0008 },
};

constexpr uint8_t cTriggerThreshold = 30;

// 0 inside the dead zone; outside it the distance from its edge, rescaled so
// that a full deflection is 1 again. A dead zone of 1 or more swallows all.
float PastDeadZone(float value, float deadZone)
{
    if (deadZone >= 1.0f || std::fabs(value) < deadZone)
    {
        return 0.0f;
    }
    // The sign is put back after the subtraction: with a dead zone of 0.25, -0.625 gives -0.375
    // and then -0.375 / 0.75 = -0.5.
    const float sign = value < 0.0f ? -1.0f : 1.0f;
    const float past = sign * (std::fabs(value) - deadZone);
    return deadZone > 0.0f ? past / (1.0f - deadZone) : past;
}

float StickValue(int16_t raw)
{
    // Dividing by 32767 lets a full right reach exactly 1; -32768 then falls just below -1 and is
    // clamped.
    const float value = static_cast<float>(raw) / 32767.0f;
    return value < -1.0f ? -1.0f : value;
}

float RawAxis(int16_t raw, float deadZone)
{
    const float value = static_cast<float>(raw) / 32768.0f;
    return std::fabs(value) > deadZone ? value : 0.0f;
}

float RawTrigger(uint8_t raw, float deadZone)
{
    const float value = static_cast<float>(raw) / 255.0f;
    // Both limits must be passed. With a dead zone of 0.25 a raw 63 (0.247) gives 0 and 64 gives
    // 0.251; the fixed threshold decides only for dead zones below about 0.118.
    return (raw > cTriggerThreshold && value > deadZone) ? value : 0.0f;
}

// NaN counts as 0.
uint16_t MotorSpeed(float speed)
{
    // The negated test also catches NaN, whose conversion to an integer would be undefined. 0.5
    // becomes 32767, the fraction cut off.
    const float clamped = !(speed > 0.0f) ? 0.0f : (speed > 1.0f ? 1.0f : speed);
    return static_cast<uint16_t>(clamped * 65535.0f);
}

}

Gamepad::Gamepad(int port_)
    : port(port_)
{
}

int Gamepad::GetPort() const
{
    return port + 1;
}

// Points into this object, so the next Update changes what the caller sees, and a copied Gamepad
// has its own reading.
platform::PadReading* Gamepad::GetState()
{
    return &state.gamepad;
}

bool Gamepad::CheckConnection()
{
    // The probe's reading is dropped, and a port that does not answer leaves the flag as it was.
    platform::PadState scratch;
    if (platform::ReadPadState(port, &scratch))
    {
        connected = true;
        return true;
    }
    return connected;
}

bool Gamepad::Update()
{
    // Runs before the new poll, on the previous reading: a button seen up there starts again at 0,
    // so its next press is new.
    for (auto& [mask, count] : queryCounts)
    {
        if ((state.gamepad.buttons & mask) == 0)
        {
            count = 0;
        }
    }
    queriedDown.clear();

    if (!connected)
    {
        platform::PadState scratch;
        if (platform::ReadPadState(port, &scratch))
        {
            // The poll that finds a pad only marks it connected; its buttons and sticks arrive
            // with the next Update.
            connected = true;
            return true;
        }
        return false;
    }

    // ReadPadState writes nothing on failure, so blanking first leaves no button held when the pad
    // is gone. The public stick and trigger fields keep their earlier values then.
    state = platform::PadState();
    if (!platform::ReadPadState(port, &state))
    {
        return false;
    }
    const platform::PadReading& pad = state.gamepad;
    leftStickX = PastDeadZone(StickValue(pad.thumbLX), deadZoneX);
    leftStickY = PastDeadZone(StickValue(pad.thumbLY), deadZoneY);
    rightStickX = PastDeadZone(StickValue(pad.thumbRX), deadZoneX);
    rightStickY = PastDeadZone(StickValue(pad.thumbRY), deadZoneY);
    leftTrigger = static_cast<float>(pad.leftTrigger) / 255.0f;
    rightTrigger = static_cast<float>(pad.rightTrigger) / 255.0f;
    return true;
}

bool Gamepad::IsPressed(const std::string& name) const
{
    const uint16_t mask = ButtonMask(name);
    return mask != 0 && (state.gamepad.buttons & mask) != 0;
}

bool Gamepad::IsPressedDown(const std::string& name)
{
    const uint16_t mask = ButtonMask(name);
    if (mask == 0 || (state.gamepad.buttons & mask) == 0)
    {
        return false;
    }
    // A first query creates the entry at 0 and returns true; later ones find 1 or more until
    // Update zeroes it.
    int32_t& count = queryCounts[mask];
    const int32_t earlier = count;
    count = earlier + 1;
    queriedDown.insert(mask);
    return earlier == 0;
}

bool Gamepad::IsPressedUp(const std::string& name) const
{
    uint16_t value = ButtonMask(name);
    if (value == 0 && !name.empty())
    {
        // Looked up like a key name: a letter or digit is no button mask.
        const unsigned char first = static_cast<unsigned char>(name[0]);
        value = (first >= 'a' && first <= 'z') ? first - 'a' + 'A' : first;
    }
    return queriedDown.count(value) != 0;
}

void Gamepad::SetRumble(float left, float right)
{
    platform::PadVibration vibration;
    vibration.leftMotor = MotorSpeed(left);
    vibration.rightMotor = MotorSpeed(right);
    platform::WritePadVibration(port, vibration);
}

float Gamepad::LeftTrigger() const
{
    return RawTrigger(state.gamepad.leftTrigger, deadZoneX);
}

float Gamepad::RightTrigger() const
{
    return RawTrigger(state.gamepad.rightTrigger, deadZoneY);
}

float Gamepad::LeftStick_X() const
{
    return RawAxis(state.gamepad.thumbLX, deadZoneX);
}

float Gamepad::LeftStick_Y() const
{
    return RawAxis(state.gamepad.thumbLY, deadZoneY);
}

float Gamepad::RightStick_X() const
{
    return RawAxis(state.gamepad.thumbRX, deadZoneX);
}

float Gamepad::RightStick_Y() const
{
    return RawAxis(state.gamepad.thumbRY, deadZoneY);
}

void Gamepad::SetDeadZone(float x, float y)
{
    deadZoneX = x;
    deadZoneY = y;
}

uint16_t Gamepad::ButtonMask(const std::string& name)
{
    for (const ButtonName& entry : buttonNames)
    {
        if (name == entry.name)
        {
            return entry.mask;
        }
    }
    return 0;
}
