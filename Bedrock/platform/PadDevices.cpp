/*
 * Serves game controllers as numbered ports, counted from 0, with SDL underneath. A read or a
 * rumble write starts SDL's controller subsystem if needed, matches the attached controllers to
 * the slots and then uses the slot's controller. An injected state takes the place of the
 * controller at its port and needs no SDL at all. All functions share the slots and have no
 * locking.
 */
#include "platform/PadDevices.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <iterator>

namespace platform
{

namespace
{

// One port. The slot owns the open controller until RefreshSlots finds it detached; an injected
// state hides the controller without closing it.
struct PadSlot
{
    SDL_GameController* controller = nullptr;
    PadReading          lastReading;
    uint32_t            packetNumber = 0;
    bool                injected = false;
    PadState            injectedState;
    PadVibration        lastVibration;
};

// Plain data only: pads are still read while other statics are torn down.
PadSlot slots[cPadPorts];
// The start is tried once; after a failure the ports without an injected pad do not answer.
bool    subsystemTried = false;
bool    subsystemReady = false;

struct ButtonBit
{
    SDL_GameControllerButton button;
    uint16_t                 bit;
};

// The names in Gamepad.cpp carry the same bits, so a change here has to be made there too.
const ButtonBit buttonBits[] =
{
    { SDL_CONTROLLER_BUTTON_DPAD_UP,       0x0001 },
    { SDL_CONTROLLER_BUTTON_DPAD_DOWN,     0x0002 },
    { SDL_CONTROLLER_BUTTON_DPAD_LEFT,     0x0004 },
    { SDL_CONTROLLER_BUTTON_DPAD_RIGHT,    0x0008 },
    { SDL_CONTROLLER_BUTTON_START,         0x0010 },
    { SDL_CONTROLLER_BUTTON_BACK,          0x0020 },
    { SDL_CONTROLLER_BUTTON_LEFTSTICK,     0x0040 },
    { SDL_CONTROLLER_BUTTON_RIGHTSTICK,    0x0080 },
    { SDL_CONTROLLER_BUTTON_LEFTSHOULDER,  0x0100 },
    { SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 0x0200 },
    { SDL_CONTROLLER_BUTTON_A,             0x1000 },
    { SDL_CONTROLLER_BUTTON_B,             0x2000 },
    { SDL_CONTROLLER_BUTTON_X,             0x4000 },
    { SDL_CONTROLLER_BUTTON_Y,             0x8000 },
};

// Negative ports are possible: InputSeam passes its port less 1, so 0 arrives as -1.
bool ValidPort(int port)
{
    return port >= 0 && port < cPadPorts;
}

bool StartSubsystem()
{
    if (!subsystemTried)
    {
        subsystemTried = true;
        // The hints come before the start, which is when SDL looks at them. The first keeps SDL
        // from taking over SIGINT, the second keeps pads readable while no window has the focus.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        subsystemReady = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
        if (subsystemReady)
        {
            // Pads are polled; only their arrival and removal are events.
            for (Uint32 type : { SDL_JOYAXISMOTION, SDL_JOYBALLMOTION, SDL_JOYHATMOTION,
                                 SDL_JOYBUTTONDOWN, SDL_JOYBUTTONUP, SDL_JOYBATTERYUPDATED,
                                 SDL_CONTROLLERAXISMOTION, SDL_CONTROLLERBUTTONDOWN,
                                 SDL_CONTROLLERBUTTONUP, SDL_CONTROLLERDEVICEREMAPPED,
                                 SDL_CONTROLLERTOUCHPADDOWN, SDL_CONTROLLERTOUCHPADMOTION,
                                 SDL_CONTROLLERTOUCHPADUP, SDL_CONTROLLERSENSORUPDATE })
            {
                SDL_EventState(type, SDL_IGNORE);
            }
        }
    }
    return subsystemReady;
}

// Device indices shift as controllers come and go, so the instance id is compared. Without this
// check one controller would be opened again into each free port.
bool SlotHolds(SDL_JoystickID id)
{
    for (const PadSlot& slot : slots)
    {
        if (slot.controller != nullptr
            && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(slot.controller)) == id)
        {
            return true;
        }
    }
    return false;
}

// Frees the ports of removed controllers and gives new ones the lowest free port.
void RefreshSlots()
{
    // Brings button, axis and attachment state up to date without relying on an event loop.
    SDL_GameControllerUpdate();
    // Removed controllers go first, so their ports can be given away again in the same call.
    for (PadSlot& slot : slots)
    {
        if (slot.controller != nullptr && !SDL_GameControllerGetAttached(slot.controller))
        {
            SDL_GameControllerClose(slot.controller);
            slot.controller = nullptr;
        }
    }
    const int count = SDL_NumJoysticks();
    for (int index = 0; index < count; ++index)
    {
        if (!SDL_IsGameController(index) || SlotHolds(SDL_JoystickGetDeviceInstanceID(index)))
        {
            continue;
        }
        // A slot whose pad is injected still counts as free when it holds no controller.
        PadSlot* const freeSlot = std::find_if(std::begin(slots), std::end(slots),
            [](const PadSlot& slot) { return slot.controller == nullptr; });
        if (freeSlot == std::end(slots))
        {
            return;
        }
        // If opening fails the slot stays null, and the next refresh tries again.
        freeSlot->controller = SDL_GameControllerOpen(index);
    }
}

// SDL's y axes grow downward; -(-32768) does not fit, so it stops at 32767.
int16_t Upward(Sint16 value)
{
    return static_cast<int16_t>(value == -32768 ? 32767 : -value);
}

uint8_t TriggerByte(Sint16 value)
{
    const int positive = std::max<int>(value, 0);
    // Scales 0 to 32767 onto 0 to 255 and rounds to nearest by adding half the divisor: 16384
    // gives 4194303 / 32767 = 128, and 32767 gives 255.
    return static_cast<uint8_t>((positive * 255 + 16383) / 32767);
}

PadReading ReadController(SDL_GameController* controller)
{
    PadReading reading;
    for (const ButtonBit& entry : buttonBits)
    {
        if (SDL_GameControllerGetButton(controller, entry.button))
        {
            reading.buttons |= entry.bit;
        }
    }
    reading.leftTrigger = TriggerByte(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    reading.rightTrigger = TriggerByte(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
    reading.thumbLX = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX);
    // Only the y axes are flipped, so that up is positive for the callers.
    reading.thumbLY = Upward(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY));
    reading.thumbRX = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_RIGHTX);
    reading.thumbRY = Upward(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_RIGHTY));
    return reading;
}

bool SameReading(const PadReading& a, const PadReading& b)
{
    return a.buttons == b.buttons && a.leftTrigger == b.leftTrigger && a.rightTrigger == b.rightTrigger
        && a.thumbLX == b.thumbLX && a.thumbLY == b.thumbLY && a.thumbRX == b.thumbRX && a.thumbRY == b.thumbRY;
}

}

// When it returns false the caller's state is left untouched. Injected pads are answered before
// SDL is started, so they also work where SDL cannot run.
bool ReadPadState(int port, PadState* state)
{
    if (!ValidPort(port))
    {
        return false;
    }
    PadSlot& slot = slots[port];
    if (slot.injected)
    {
        *state = slot.injectedState;
        return true;
    }
    if (!StartSubsystem())
    {
        return false;
    }
    // Done on each read, so a controller plugged in or removed is noticed at the next poll.
    RefreshSlots();
    if (slot.controller == nullptr)
    {
        return false;
    }
    const PadReading reading = ReadController(slot.controller);
    // The packet number rises only when something changed, so equal numbers mean an equal reading
    // from that controller.
    if (!SameReading(reading, slot.lastReading))
    {
        slot.lastReading = reading;
        ++slot.packetNumber;
    }
    state->packetNumber = slot.packetNumber;
    state->gamepad = reading;
    return true;
}

bool WritePadVibration(int port, const PadVibration& vibration)
{
    if (!ValidPort(port))
    {
        return false;
    }
    PadSlot& slot = slots[port];
    // Remembered before the pad is looked up, so LastPadVibration reports the request even when no
    // pad answers.
    slot.lastVibration = vibration;
    if (slot.injected)
    {
        return true;
    }
    if (!StartSubsystem())
    {
        return false;
    }
    RefreshSlots();
    if (slot.controller == nullptr)
    {
        return false;
    }
    // A pad keeps its motor speeds until told otherwise; zero speeds stop it.
    SDL_GameControllerRumble(slot.controller, vibration.leftMotor, vibration.rightMotor, SDL_HAPTIC_INFINITY);
    // True says that a controller is there, not that it has motors.
    return true;
}

// Copies the state, so later changes by the caller need another call.
void InjectPadState(int port, const PadState& state)
{
    if (ValidPort(port))
    {
        slots[port].injected = true;
        slots[port].injectedState = state;
    }
}

void RemoveInjectedPad(int port)
{
    if (ValidPort(port))
    {
        // From the next read on the port answers with its controller again, if it has one.
        slots[port].injected = false;
        slots[port].injectedState = PadState();
    }
}

void ResetInjectedPads()
{
    for (int port = 0; port < cPadPorts; ++port)
    {
        RemoveInjectedPad(port);
        // The remembered rumble is cleared for each port, injected or not; motors already running
        // are not told.
        slots[port].lastVibration = PadVibration();
    }
}

PadVibration LastPadVibration(int port)
{
    return ValidPort(port) ? slots[port].lastVibration : PadVibration();
}

}
