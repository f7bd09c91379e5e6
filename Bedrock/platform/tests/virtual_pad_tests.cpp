/*
 * Puts SDL's virtual joysticks through the gamepad input, from raw button and axis values to the
 * state a Gamepad reports, and back out again for rumble. The fixture plugs in one pad; a test
 * calls Connect to get it, changes raw values with SetButton and SetAxis, and runs
 * InputSeam::StepFrame before it looks. A raw change does not show in the Gamepad until that frame
 * polls the joystick. Reading a press with IsPressedDown uses it up, so the order of the checks
 * matters.
 */
#include "InputTestSupport.h"

#include "platform/PadDevices.h"

#include <SDL2/SDL.h>

namespace
{

// One of SDL's virtual game controllers, plugged in for the test.
class VirtualPadTest : public InputTest
{
protected:
    void SetUp() override
    {
        InputTest::SetUp();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        // SDL returns a negative index on failure. An ASSERT here leaves SetUp, and TearDown then
        // compares index and joystick with their starting values, so it closes and detaches just
        // what was made.
        index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                          SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(index, 0) << SDL_GetError();
        joystick = SDL_JoystickOpen(index);
        ASSERT_NE(joystick, nullptr) << SDL_GetError();
        // Triggers rest at the bottom of their raw range.
        SetAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
        SetAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
    }

    void TearDown() override
    {
        if (joystick != nullptr)
        {
            SDL_JoystickClose(joystick);
        }
        if (index >= 0)
        {
            SDL_JoystickDetachVirtual(index);
        }
        // The input notices a lost pad in the frame after the detach and frees its port there, so
        // this frame runs before the controller subsystem is shut down.
        InputSeam::StepFrame();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        InputTest::TearDown();
    }

    void SetButton(SDL_GameControllerButton button, bool down)
    {
        SDL_JoystickSetVirtualButton(joystick, button, down ? 1 : 0);
    }

    void SetAxis(SDL_GameControllerAxis axis, Sint16 value)
    {
        SDL_JoystickSetVirtualAxis(joystick, axis, value);
    }

    // Connected after the first poll, read from the second on.
    Gamepad& Connect()
    {
        InputSeam::StepFrame();
        InputSeam::StepFrame();
        const int port = input.GetFirstControllerPort();
        // Ports count from 1, and 0 means no pad. ASSERT needs a void function, hence EXPECT in
        // one that returns a reference.
        EXPECT_NE(port, 0);
        return input.GetController(port);
    }

    int           index = -1;
    SDL_Joystick* joystick = nullptr;
};

TEST_F(VirtualPadTest, APressIsSeenOnce)
{
    Gamepad& pad = Connect();
    SetButton(SDL_CONTROLLER_BUTTON_A, true);
    InputSeam::StepFrame();
    EXPECT_TRUE(pad.IsPressed("a"));
    EXPECT_TRUE(pad.IsPressedDown("a"));
    // The check before this one used up the press, so asking again in the same frame gives false
    // although the button is still down. IsPressed is not affected.
    EXPECT_FALSE(pad.IsPressedDown("a"));
    EXPECT_TRUE(input.GetAnyControllerIsPressed("a"));

    InputSeam::StepFrame();
    EXPECT_FALSE(pad.IsPressedDown("a"));

    SetButton(SDL_CONTROLLER_BUTTON_A, false);
    InputSeam::StepFrame();
    EXPECT_FALSE(pad.IsPressed("a"));
    InputSeam::StepFrame();
    SetButton(SDL_CONTROLLER_BUTTON_A, true);
    InputSeam::StepFrame();
    EXPECT_TRUE(pad.IsPressedDown("a"));
}

TEST_F(VirtualPadTest, ButtonsMapToTheirMasks)
{
    Gamepad& pad = Connect();
    const std::pair<SDL_GameControllerButton, const char*> buttons[] =
    {
        { SDL_CONTROLLER_BUTTON_A, "a" }, { SDL_CONTROLLER_BUTTON_B, "b" }, { SDL_CONTROLLER_BUTTON_X, "x" },
        { SDL_CONTROLLER_BUTTON_Y, "y" }, { SDL_CONTROLLER_BUTTON_LEFTSTICK, "left" },
        { SDL_CONTROLLER_BUTTON_RIGHTSTICK, "right" }, { SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "lb" },
        { SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "rb" }, { SDL_CONTROLLER_BUTTON_START, "start" },
        { SDL_CONTROLLER_BUTTON_BACK, "back" }, { SDL_CONTROLLER_BUTTON_DPAD_UP, "dup" },
        { SDL_CONTROLLER_BUTTON_DPAD_DOWN, "ddown" }, { SDL_CONTROLLER_BUTTON_DPAD_LEFT, "dleft" },
        { SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "dright" },
    };
    // Each release is polled together with the next press, so one button is down per frame.
    // Comparing the whole mask also catches a bit left over from the button before.
    for (const auto& [button, name] : buttons)
    {
        SetButton(button, true);
        InputSeam::StepFrame();
        EXPECT_EQ(pad.GetState()->buttons, Gamepad::ButtonMask(name)) << name;
        SetButton(button, false);
    }
    SetButton(SDL_CONTROLLER_BUTTON_GUIDE, true);
    InputSeam::StepFrame();
    EXPECT_EQ(pad.GetState()->buttons, 0) << "guide";
}

TEST_F(VirtualPadTest, RawSticksAndTriggersMapToXInputRanges)
{
    Gamepad& pad = Connect();
    SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 16384);
    SetAxis(SDL_CONTROLLER_AXIS_LEFTY, -32768);
    SetAxis(SDL_CONTROLLER_AXIS_RIGHTX, -32768);
    SetAxis(SDL_CONTROLLER_AXIS_RIGHTY, 32767);
    SetAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    InputSeam::StepFrame();

    EXPECT_EQ(pad.GetState()->thumbLX, 16384);
    // SDL's y grows downward, XInput's upward.
    EXPECT_EQ(pad.GetState()->thumbLY, 32767);
    // A y of -32768 negates to 32768, one past the 16-bit range, so it is held at 32767; a y of
    // 32767 simply becomes -32767.
    EXPECT_EQ(pad.GetState()->thumbRY, -32767);
    EXPECT_FLOAT_EQ(pad.leftStickX, (16384.0f / 32767.0f - 0.25f) / 0.75f);
    // The field has a dead zone of a quarter taken out, (0.50002 - 0.25) / 0.75 = 0.33335, while
    // this method gives the plain share, 16384 / 32768 = 0.5.
    EXPECT_FLOAT_EQ(pad.LeftStick_X(), 0.5f);
    EXPECT_EQ(pad.leftStickY, 1.0f);
    EXPECT_EQ(pad.rightStickX, -1.0f);
    EXPECT_FLOAT_EQ(pad.rightStickY, -1.0f);
    EXPECT_EQ(pad.GetState()->leftTrigger, 0);
    EXPECT_EQ(pad.GetState()->rightTrigger, 255);
    EXPECT_EQ(pad.rightTrigger, 1.0f);
    EXPECT_EQ(pad.LeftTrigger(), 0.0f);
}

TEST_F(VirtualPadTest, RumbleIsSentToThePad)
{
    Gamepad& pad = Connect();
    pad.SetRumble(1.0f, 0.5f);
    // The values are there at once, with no frame between. Half of 65535 is 32767.5, and the
    // fraction is dropped. The platform counts pads from 0, ports count from 1.
    const platform::PadVibration sent = platform::LastPadVibration(pad.GetPort() - 1);
    EXPECT_EQ(sent.leftMotor, 65535);
    EXPECT_EQ(sent.rightMotor, 32767);
}

TEST_F(VirtualPadTest, UnpluggingDisconnectsAndFreesThePort)
{
    Gamepad& pad = Connect();
    const int port = pad.GetPort();
    SDL_JoystickClose(joystick);
    // Null here and -1 below mark the pad as gone, so TearDown does not close or detach it twice.
    joystick = nullptr;
    SDL_JoystickDetachVirtual(index);
    index = -1;
    InputSeam::StepFrame();
    EXPECT_FALSE(input.GetAllController()[port - 1].connected);
    EXPECT_EQ(input.GetFirstControllerPort(), 0);

    // A new pad takes the lowest free port.
    index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                      SDL_CONTROLLER_BUTTON_MAX, 0);
    joystick = SDL_JoystickOpen(index);
    InputSeam::StepFrame();
    EXPECT_EQ(input.GetFirstControllerPort(), port);
}

}
