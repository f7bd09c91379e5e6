/*
 * Feeds made-up pad states to a Gamepad and checks the stick, trigger, button and rumble values
 * that come out. Most tests inject a state at port 1 through InputSeam and then poll twice,
 * because the first poll that finds a pad only marks it connected and the next one copies its
 * values. The polled fields such as leftStickX and the direct readers such as LeftStick_X scale
 * the same raw number differently, so both are checked. The last test lets the input manager's
 * frame step do the polling.
 */
#include "InputTestSupport.h"

#include "platform/Gamepad.h"
#include "platform/PadDevices.h"

#include <cmath>
#include <vector>

namespace
{

// A pad at port 1 (index 0) with the state injected, polled until it reads it.
class GamepadTest : public InputTest
{
protected:
    void Poll()
    {
        pad.Update();
    }

    // The first Update connects a new pad and the second reads the state. When the pad is already
    // connected both read it, so a test may call this again for each case.
    void Plug(const platform::PadState& state)
    {
        InputSeam::SetPadState(1, state);
        pad.Update();
        pad.Update();
    }

    platform::PadState WithThumbs(int16_t lx, int16_t ly, int16_t rx, int16_t ry)
    {
        platform::PadState state;
        state.gamepad.thumbLX = lx;
        state.gamepad.thumbLY = ly;
        state.gamepad.thumbRX = rx;
        state.gamepad.thumbRY = ry;
        return state;
    }

    // gtest builds a new fixture for each test, so dead zones and taken presses do not carry over
    // from one test to the next.
    Gamepad pad{ 0 };
};

TEST_F(GamepadTest, ProbeConnectsBeforeValuesAreRead)
{
    EXPECT_EQ(pad.GetPort(), 1);
    EXPECT_FALSE(pad.CheckConnection());
    EXPECT_FALSE(pad.Update());

    // The poll that finds the pad returns true and sets connected, yet the stick still reads 0;
    // the full push arrives one poll later.
    InputSeam::SetPadState(1, WithThumbs(32767, 0, 0, 0));
    EXPECT_TRUE(pad.Update());
    EXPECT_TRUE(pad.connected);
    EXPECT_EQ(pad.leftStickX, 0.0f);
    EXPECT_TRUE(pad.Update());
    EXPECT_EQ(pad.leftStickX, 1.0f);
}

// The polled value is raw / 32767 with the range beyond the dead zone stretched to reach 1. The
// direct value is raw / 32768, cut to 0 inside the dead zone but not stretched. Raw 8191 is about
// 0.24998, just inside 0.25, so both give 0.
struct StickCase
{
    int16_t raw;
    float   rescaled;   // after a poll, dead zone 0.25
    float   direct;     // LeftStick_X
};

TEST_F(GamepadTest, StickValuesAsXInputReportsThem)
{
    // 16384 / 32767 is about 0.50002; less 0.25 and divided by 0.75 that gives about 0.3333.
    const float third = (16384.0f / 32767.0f - 0.25f) / 0.75f;
    const std::vector<StickCase> cases =
    {
        { 32767,  1.0f,   32767.0f / 32768.0f },
        { -32768, -1.0f,  -1.0f },
        { 8191,   0.0f,   0.0f },
        { 16384,  third,  0.5f },
        { -16384, -((16384.0f / 32767.0f - 0.25f) / 0.75f), -0.5f },
        { 0,      0.0f,   0.0f },
    };
    for (const StickCase& test : cases)
    {
        SCOPED_TRACE(test.raw);
        Plug(WithThumbs(test.raw, test.raw, test.raw, test.raw));
        EXPECT_FLOAT_EQ(pad.leftStickX, test.rescaled);
        EXPECT_FLOAT_EQ(pad.leftStickY, test.rescaled);
        EXPECT_FLOAT_EQ(pad.rightStickX, test.rescaled);
        EXPECT_FLOAT_EQ(pad.rightStickY, test.rescaled);
        EXPECT_FLOAT_EQ(pad.LeftStick_X(), test.direct);
        EXPECT_FLOAT_EQ(pad.LeftStick_Y(), test.direct);
        EXPECT_FLOAT_EQ(pad.RightStick_X(), test.direct);
        EXPECT_FLOAT_EQ(pad.RightStick_Y(), test.direct);
    }
}

TEST_F(GamepadTest, AxesUseTheirOwnDeadZones)
{
    // A push of about 0.5 lies inside the X zone of 0.6 and outside the Y zone of 0.1. Y is polled
    // as about 0.4 / 0.9 = 0.444, while the direct reader keeps 0.5.
    pad.SetDeadZone(0.6f, 0.1f);
    Plug(WithThumbs(16384, 16384, 0, 0));
    EXPECT_EQ(pad.leftStickX, 0.0f);
    EXPECT_FLOAT_EQ(pad.leftStickY, (16384.0f / 32767.0f - 0.1f) / 0.9f);
    EXPECT_EQ(pad.LeftStick_X(), 0.0f);
    EXPECT_FLOAT_EQ(pad.LeftStick_Y(), 0.5f);

    // Without a dead zone nothing is rescaled.
    pad.SetDeadZone(0.0f, 0.0f);
    Poll();
    EXPECT_FLOAT_EQ(pad.leftStickX, 16384.0f / 32767.0f);
}

TEST_F(GamepadTest, WholeRangeDeadZoneGivesZeroNotNaN)
{
    // The stretch divides by 1 - dead zone, which is 0 here, and a full push to the right would
    // make it 0 / 0.
    pad.SetDeadZone(1.0f, 1.0f);
    Plug(WithThumbs(32767, -32768, 0, 0));
    EXPECT_EQ(pad.leftStickX, 0.0f);
    EXPECT_EQ(pad.leftStickY, 0.0f);
    EXPECT_EQ(pad.rightStickX, 0.0f);
}

TEST_F(GamepadTest, TriggersWithThresholdAndDeadZones)
{
    platform::PadState state;
    state.gamepad.leftTrigger = 30;
    state.gamepad.rightTrigger = 64;
    pad.SetDeadZone(0.0f, 0.0f);
    Plug(state);
    // Raw 30 is about 0.118 and there is no dead zone, so the 0 comes from the reader's own
    // threshold.
    EXPECT_EQ(pad.LeftTrigger(), 0.0f);
    EXPECT_FLOAT_EQ(pad.RightTrigger(), 64.0f / 255.0f);
    // The polled values have neither threshold nor dead zone.
    EXPECT_FLOAT_EQ(pad.leftTrigger, 30.0f / 255.0f);
    EXPECT_FLOAT_EQ(pad.rightTrigger, 64.0f / 255.0f);

    // X serves the left trigger, Y the right one.
    pad.SetDeadZone(0.9f, 0.25f);
    EXPECT_EQ(pad.LeftTrigger(), 0.0f);
    EXPECT_FLOAT_EQ(pad.RightTrigger(), 64.0f / 255.0f);
    pad.SetDeadZone(0.25f, 0.9f);
    EXPECT_EQ(pad.RightTrigger(), 0.0f);
}

TEST_F(GamepadTest, ButtonNamesAndMasks)
{
    const std::vector<std::pair<const char*, uint16_t>> names =
    {
        { "a", 0x1000 }, { "b", 0x2000 }, { "x", 0x4000 }, { "y", 0x8000 },
        { "left", 0x0040 }, { "right", 0x0080 }, { "lb", 0x0100 }, { "rb", 0x0200 },
        { "start", 0x0010 }, { "back", 0x0020 }, { "dup", 0x0001 }, { "ddown", 0x0002 },
        { "dleft", 0x0004 }, { "dright", 0x0008 },
        { "A", 0 }, { "Start", 0 }, { "guide", 0 }, { "", 0 },
    };
    for (const auto& [name, mask] : names)
    {
        EXPECT_EQ(Gamepad::ButtonMask(name), mask) << name;
        platform::PadState state;
        // A name that is no button has mask 0, so no button is pressed and IsPressed must be
        // false.
        state.gamepad.buttons = mask;
        Plug(state);
        EXPECT_EQ(pad.IsPressed(name), mask != 0) << name;
    }
}

TEST_F(GamepadTest, PressDownIsReportedOncePerPress)
{
    // Pressing a button also plugs the pad in, so one poll goes to connecting and the second sees
    // the press.
    InputSeam::PressPadButton(1, "a");
    pad.Update();
    pad.Update();
    EXPECT_TRUE(pad.IsPressedDown("a"));
    EXPECT_FALSE(pad.IsPressedDown("a"));
    EXPECT_TRUE(pad.IsPressedUp("a"));
    EXPECT_FALSE(pad.IsPressedUp("b"));

    Poll();
    EXPECT_FALSE(pad.IsPressedUp("a"));
    EXPECT_FALSE(pad.IsPressedDown("a"));

    // The release has to be polled before the next press can count as a new one.
    InputSeam::ReleasePadButton(1, "a");
    Poll();
    EXPECT_FALSE(pad.IsPressedDown("a"));
    Poll();
    InputSeam::PressPadButton(1, "a");
    Poll();
    EXPECT_TRUE(pad.IsPressedDown("a"));
}

TEST_F(GamepadTest, PressUpLooksOtherNamesUpAsKeys)
{
    platform::PadState state;
    state.gamepad.buttons = 0x1000;
    Plug(state);
    EXPECT_TRUE(pad.IsPressedDown("a"));
    EXPECT_FALSE(pad.IsPressedUp("A"));
    EXPECT_FALSE(pad.IsPressedUp("q"));
    EXPECT_FALSE(pad.IsPressedUp(""));
}

TEST_F(GamepadTest, RumbleIsClampedToTheMotorRange)
{
    // SetRumble is tried on a connected pad. 0.5 * 65535 is 32767.5, cut down to 32767, and NaN
    // must become 0 because converting it to an integer is undefined.
    Plug(platform::PadState());
    pad.SetRumble(2.0f, -1.0f);
    EXPECT_EQ(platform::LastPadVibration(0).leftMotor, 65535);
    EXPECT_EQ(platform::LastPadVibration(0).rightMotor, 0);
    pad.SetRumble(0.5f, NAN);
    EXPECT_EQ(platform::LastPadVibration(0).leftMotor, 32767);
    EXPECT_EQ(platform::LastPadVibration(0).rightMotor, 0);
}

TEST_F(GamepadTest, UnpluggedPadReadsButtonsUpAndKeepsStickValues)
{
    platform::PadState state = WithThumbs(32767, 0, 0, 0);
    state.gamepad.buttons = 0x1000;
    Plug(state);
    ASSERT_TRUE(pad.IsPressed("a"));

    // A failed poll clears the buttons in the stored state but leaves the polled stick fields at
    // their last values.
    InputSeam::UnplugPad(1);
    EXPECT_FALSE(pad.Update());
    EXPECT_FALSE(pad.IsPressed("a"));
    EXPECT_EQ(pad.GetState()->buttons, 0);
    EXPECT_EQ(pad.leftStickX, 1.0f);
    // The probe does not clear the flag; the input manager's poll does.
    EXPECT_TRUE(pad.CheckConnection());
}

TEST_F(GamepadTest, InputManagerPollsEveryPad)
{
    InputSeam::SetPadState(4, WithThumbs(0, 32767, 0, 0));
    // One step connects the pad and the next reads it. The reference taken below points into the
    // manager's own list, so it shows the later polls too.
    InputSeam::StepFrame();
    InputSeam::StepFrame();
    Gamepad& fourth = input.GetAllController()[3];
    EXPECT_TRUE(fourth.connected);
    EXPECT_EQ(fourth.leftStickY, 1.0f);

    InputSeam::UnplugPad(4);
    InputSeam::StepFrame();
    EXPECT_FALSE(fourth.connected);
    EXPECT_EQ(fourth.leftStickY, 1.0f);
}

}
