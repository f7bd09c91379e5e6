/*
 * Drives the input manager with the messages a window would send and checks what its key, mouse
 * and controller queries answer. InputSeam delivers each event at once, and StepFrame moves on to
 * the next frame, which ends the key-up, mouse-up and wheel results. A key press goes on being
 * reported until the frame in which it was asked for is over, whereas a mouse press is used up by
 * the first query. Key, character and mouse events also go to Dear ImGui, and the last tests check
 * which pad the manager hands out. The test groups are aliases of one fixture and differ only in
 * the name gtest shows.
 */
#include "InputTestSupport.h"

#include "platform/WindowMessages.h"

#include <imgui.h>

namespace
{

using KeyTest = InputTest;

TEST_F(KeyTest, KeyDownHoldsForItsFrameAndKeyForThePress)
{
    InputSeam::StepFrame();
    InputSeam::PressKey("a");
    // Asking twice in the same frame gives the same answer, because the query does not use the
    // press up.
    EXPECT_TRUE(input.GetKeyDown("a"));
    EXPECT_TRUE(input.GetKeyDown("a"));
    EXPECT_TRUE(input.GetKey("a"));
    EXPECT_TRUE(input.GetKeyCount("a"));
    EXPECT_TRUE(input.keyHeld);

    // The step ends only the press edge; GetKey and GetKeyCount stay true until the release.
    InputSeam::StepFrame();
    EXPECT_FALSE(input.GetKeyDown("a"));
    EXPECT_TRUE(input.GetKey("a"));
    EXPECT_TRUE(input.GetKeyCount("a"));
    EXPECT_FALSE(input.GetKeyUp("a"));

    InputSeam::StepFrame();
    InputSeam::ReleaseKey("a");
    EXPECT_TRUE(input.GetKeyUp("a"));
    EXPECT_FALSE(input.GetKey("a"));
    EXPECT_FALSE(input.GetKeyCount("a"));
    EXPECT_FALSE(input.GetKeyDown("a"));
    EXPECT_FALSE(input.keyHeld);

    InputSeam::StepFrame();
    EXPECT_FALSE(input.GetKeyUp("a"));
}

TEST_F(KeyTest, UnqueriedPressIsReportedLater)
{
    // Frames in which nobody asks do not age the press. It is still there two steps later, and the
    // first step after the query ends it.
    InputSeam::PressKey("space");
    InputSeam::StepFrame();
    InputSeam::StepFrame();
    EXPECT_TRUE(input.GetKeyDown("space"));
    InputSeam::StepFrame();
    EXPECT_FALSE(input.GetKeyDown("space"));

    // A release and a new press within one frame still count as a fresh press.
    InputSeam::ReleaseKey("space");
    InputSeam::PressKey("space");
    EXPECT_TRUE(input.GetKeyDown("space"));
}

TEST_F(KeyTest, AutoRepeatBeforeAnyQueryHidesThePress)
{
    // Two key-down messages without a release between them are what auto-repeat sends. The second
    // one turns the unasked press into a plain held key, so GetKeyDown misses it while GetKey
    // still sees it.
    InputSeam::PressKey("d");
    InputSeam::PressKey("d");
    EXPECT_FALSE(input.GetKeyDown("d"));
    EXPECT_TRUE(input.GetKey("d"));
}

TEST_F(KeyTest, EscMeansEscapeOnlyForKeyDown)
{
    // Only GetKeyDown reads this name as Escape. The other queries go by its first letter, so they
    // ignore the Escape key and answer for the E key instead.
    InputSeam::PressKey("esc");
    EXPECT_TRUE(input.GetKeyDown("esc"));
    EXPECT_FALSE(input.GetKey("esc"));
    EXPECT_FALSE(input.GetKeyCount("esc"));

    InputSeam::PressKey("e");
    EXPECT_TRUE(input.GetKey("esc"));
    EXPECT_TRUE(input.GetKeyCount("esc"));
    InputSeam::ReleaseKey("e");
    EXPECT_TRUE(input.GetKeyUp("esc"));
}

TEST_F(KeyTest, EmptyNameIsNoKey)
{
    // A key is held down so that the false answers are not merely those of an idle keyboard.
    InputSeam::PressKey("a");
    EXPECT_FALSE(input.GetKey(""));
    EXPECT_FALSE(input.GetKeyDown(""));
    EXPECT_FALSE(input.GetKeyCount(""));
}

TEST_F(KeyTest, FocusLossForgetsPressesButNotHeldKeys)
{
    InputSeam::PressKey("w");
    // The reset drops the pending press and the count but not the held state, which keyHeld
    // follows, so both GetKey and keyHeld wait for the real release.
    input.ResetInput();
    EXPECT_FALSE(input.GetKeyDown("w"));
    EXPECT_FALSE(input.GetKeyCount("w"));
    EXPECT_TRUE(input.GetKey("w"));
    EXPECT_TRUE(input.keyHeld);

    InputSeam::ReleaseKey("w");
    EXPECT_FALSE(input.GetKey("w"));
    EXPECT_FALSE(input.keyHeld);
}

TEST_F(KeyTest, KeyHeldFallsWithTheLastRelease)
{
    InputSeam::PressKey("a");
    InputSeam::PressKey("b");
    // One key is still down, so this release must not clear keyHeld.
    InputSeam::ReleaseKey("a");
    EXPECT_TRUE(input.keyHeld);
    InputSeam::ReleaseKey("b");
    EXPECT_FALSE(input.keyHeld);
}

TEST_F(KeyTest, KeyQueriedAndReleasedInOneFrameStaysReleased)
{
    InputSeam::PressKey("q");
    EXPECT_TRUE(input.GetKeyDown("q"));
    // The release falls between the query and the frame step, so that step must not turn the
    // queried press into a held key.
    InputSeam::ReleaseKey("q");
    InputSeam::StepFrame();
    EXPECT_FALSE(input.GetKeyCount("q"));
    EXPECT_FALSE(input.GetKeyDown("q"));
    InputSeam::StepFrame();
    EXPECT_FALSE(input.GetKeyDown("q"));
}

TEST_F(KeyTest, MessagesOutsideTheKeyRangeChangeNothing)
{
    // The code is 321, whose low byte is 65, the code of the A key. The message is accepted, but
    // it must not be cut down to a byte and recorded as that key.
    EXPECT_TRUE(input.processInput(WM_KEYDOWN, 256 + 'A', 0));
    EXPECT_FALSE(input.keyHeld);
    EXPECT_FALSE(input.GetKey("a"));
}

TEST_F(KeyTest, SystemKeysAreNeverRecorded)
{
    // Windows sends system key messages for F10 and for keys pressed together with Alt.
    // processInput returns false for them and leaves the key state alone, so Alt and F10 cannot be
    // seen through these messages.
    EXPECT_FALSE(input.processInput(WM_SYSKEYDOWN, VK_MENU, 0));
    EXPECT_FALSE(input.processInput(WM_SYSKEYDOWN, VK_F10, 0));
    EXPECT_FALSE(input.processInput(WM_SYSKEYDOWN, 'A', 0));
    EXPECT_FALSE(input.GetKey("alt"));
    EXPECT_FALSE(input.GetKey("f10"));
    EXPECT_FALSE(input.GetKeyDown("a"));
    EXPECT_FALSE(input.keyHeld);
    EXPECT_FALSE(input.processInput(WM_SYSKEYUP, VK_MENU, 0));
    EXPECT_FALSE(input.processInput(WM_SETFOCUS, 0, 0));
}

using MouseTest = InputTest;

TEST_F(MouseTest, ButtonDownIsTakenOncePerPress)
{
    // The first GetMouseButtonDown takes the press, and a second call in the same frame gets
    // false. GetMouseButton is not affected and follows the button itself, and the release is
    // reported until the frame steps.
    InputSeam::PressMouseButton("left");
    EXPECT_TRUE(input.GetMouseButton("left"));
    EXPECT_TRUE(input.GetMouseButtonDown("left"));
    EXPECT_FALSE(input.GetMouseButtonDown("left"));
    EXPECT_TRUE(input.GetMouseButton("left"));

    InputSeam::ReleaseMouseButton("left");
    EXPECT_FALSE(input.GetMouseButton("left"));
    EXPECT_TRUE(input.GetMouseButtonUp("left"));
    InputSeam::StepFrame();
    EXPECT_FALSE(input.GetMouseButtonUp("left"));
}

TEST_F(MouseTest, ButtonsAreSeparate)
{
    InputSeam::PressMouseButton("right");
    InputSeam::PressMouseButton("middle");
    EXPECT_FALSE(input.GetMouseButton("left"));
    EXPECT_TRUE(input.GetMouseButtonDown("right"));
    EXPECT_TRUE(input.GetMouseButtonDown("middle"));
    // Releasing one button must neither report nor end another one that is still held.
    InputSeam::ReleaseMouseButton("right");
    EXPECT_TRUE(input.GetMouseButtonUp("right"));
    EXPECT_FALSE(input.GetMouseButtonUp("middle"));
    EXPECT_TRUE(input.GetMouseButton("middle"));
}

TEST_F(MouseTest, UnknownButtonNames)
{
    // The queries treat an unknown name differently: GetMouseButton and GetMouseButtonUp answer
    // false even when the left button is down or has just been released.
    InputSeam::PressMouseButton("left");
    EXPECT_FALSE(input.GetMouseButton("back"));
    // Any other name is the left button here, and takes its press.
    EXPECT_TRUE(input.GetMouseButtonDown("back"));
    EXPECT_FALSE(input.GetMouseButtonDown("left"));
    InputSeam::ReleaseMouseButton("left");
    EXPECT_FALSE(input.GetMouseButtonUp("back"));
}

TEST_F(MouseTest, WheelCountsNotchesPerFrame)
{
    InputSeam::TurnWheel(1);
    InputSeam::TurnWheel(1);
    InputSeam::TurnWheel(-1);
    // Two notches up and one down leave 1 + 1 - 1 = 1.
    EXPECT_FLOAT_EQ(input.GetMouseScroll(), 1.0f);
    // Any positive delta is one notch up, any other one down.
    input.processInput(WM_MOUSEWHEEL, static_cast<WPARAM>(720) << 16, 0);
    // The wheel delta is the signed high word, so 0xFFFF means -1. With the 720 before it and the
    // 0 after it the sum becomes 1 + 1 - 1 - 1 = 0.
    input.processInput(WM_MOUSEWHEEL, static_cast<WPARAM>(0xFFFF) << 16, 0);
    input.processInput(WM_MOUSEWHEEL, 0, 0);
    EXPECT_FLOAT_EQ(input.GetMouseScroll(), 0.0f);
    InputSeam::TurnWheel(3);
    InputSeam::StepFrame();
    EXPECT_FLOAT_EQ(input.GetMouseScroll(), 0.0f);
}

TEST_F(MouseTest, PositionIsTheLastMoveAsUnsignedWords)
{
    InputSeam::MoveMouse(123, 456);
    EXPECT_EQ(input.GetMousePosition(), MathLib::ZVector2(123.0f, 456.0f));
    // The x word is read as unsigned, so 0xFFFF gives 65535 rather than -1. The position is not
    // per-frame data and survives the step.
    input.processInput(WM_MOUSEMOVE, 0, MakeLParam(0xFFFF, 7));
    EXPECT_EQ(input.GetMousePosition(), MathLib::ZVector2(65535.0f, 7.0f));
    InputSeam::StepFrame();
    EXPECT_EQ(input.GetMousePosition(), MathLib::ZVector2(65535.0f, 7.0f));
}

using ImGuiFeedTest = InputTest;

TEST_F(ImGuiFeedTest, InputReachesTheSharedContext)
{
    // One Dear ImGui: the test program sees the engine's context as current.
    ASSERT_NE(ImGui::GetCurrentContext(), nullptr);
    EXPECT_EQ(ImGui::GetCurrentContext(), input.GetImGuiContext());
    // Nothing below steps a frame: each event must show in Dear ImGui's state as soon as it is
    // delivered. KeysDown is indexed by the Windows key code here.
    ImGuiIO& io = ImGui::GetIO();

    InputSeam::PressKey("a");
    EXPECT_TRUE(io.KeysDown['A']);
    InputSeam::PressKey("enter");
    EXPECT_TRUE(io.KeysDown[VK_RETURN]);
    InputSeam::ReleaseKey("a");
    EXPECT_FALSE(io.KeysDown['A']);

    InputSeam::TypeCharacter('x');
    InputSeam::TypeCharacter(0x20AC);
    InputSeam::TypeCharacter(0);
    // Three characters were typed but the zero one is dropped, which leaves two in the queue.
    ASSERT_EQ(io.InputQueueCharacters.Size, 2);
    EXPECT_EQ(io.InputQueueCharacters[0], 'x');
    EXPECT_EQ(io.InputQueueCharacters[1], 0x20AC);

    InputSeam::MoveMouse(40, 50);
    EXPECT_EQ(io.MousePos.x, 40.0f);
    EXPECT_EQ(io.MousePos.y, 50.0f);
    InputSeam::PressMouseButton("right");
    EXPECT_TRUE(io.MouseDown[1]);
    InputSeam::ReleaseMouseButton("right");
    EXPECT_FALSE(io.MouseDown[1]);
    InputSeam::TurnWheel(-2);
    EXPECT_EQ(io.MouseWheel, -2.0f);
    // Modifiers are not set from key messages.
    InputSeam::PressKey("ctrl");
    EXPECT_FALSE(io.KeyCtrl);
}

TEST_F(ImGuiFeedTest, MakesAContextWhenNoneIsCurrent)
{
    // Later tests need the shared context, so it is kept here and made current again after the
    // temporary one is destroyed.
    ImGuiContext* const shared = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(nullptr);
    InputSeam::PressKey("b");
    ImGuiContext* const made = ImGui::GetCurrentContext();
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, shared);
    EXPECT_TRUE(ImGui::GetIO().KeysDown['B']);
    ImGui::DestroyContext(made);
    ImGui::SetCurrentContext(shared);
}

using ControllerListTest = InputTest;

TEST_F(ControllerListTest, NoPadIsANormalState)
{
    InputSeam::StepFrame();
    // Port 0 means that no pad is connected. The list still holds four pads, with port n at index
    // n - 1.
    EXPECT_EQ(input.GetFirstControllerPort(), 0);
    ASSERT_EQ(input.GetAllController().size(), 4u);
    for (int port = 1; port <= 4; ++port)
    {
        EXPECT_EQ(input.GetAllController()[port - 1].GetPort(), port);
        EXPECT_FALSE(input.GetAllController()[port - 1].connected);
    }
    EXPECT_EQ(input.GetController(2).GetPort(), 2);
    EXPECT_FALSE(input.GetAnyControllerIsPressed("a"));
}

TEST_F(ControllerListTest, OutOfRangePortsUseTheFirstPad)
{
    // No pad is connected here, so port 1 comes from the range rule and not from a connected pad
    // standing in.
    for (const int port : { 0, 5, -3 })
    {
        EXPECT_EQ(input.GetController(port).GetPort(), 1) << port;
    }
}

TEST_F(ControllerListTest, DisconnectedPadGivesWayToTheFirstConnected)
{
    InputSeam::PressPadButton(3, "a");
    // Two steps are needed, one to connect the pad and one to read its button.
    InputSeam::StepFrame();
    InputSeam::StepFrame();
    EXPECT_EQ(input.GetFirstControllerPort(), 3);
    EXPECT_EQ(input.GetController(1).GetPort(), 3);
    EXPECT_EQ(&input.GetController(1), &input.GetAllController()[2]);
    EXPECT_TRUE(input.GetAnyControllerIsPressed("a"));
    EXPECT_FALSE(input.GetAnyControllerIsPressed("b"));

    InputSeam::PressPadButton(2, "b");
    // One step is enough to connect pad 2, and the lowest connected port becomes the first. Port 3
    // is still connected, so asking for it does not fall back to pad 2.
    InputSeam::StepFrame();
    EXPECT_EQ(input.GetFirstControllerPort(), 2);
    EXPECT_EQ(input.GetController(3).GetPort(), 3);

    InputSeam::UnplugPad(2);
    InputSeam::UnplugPad(3);
    InputSeam::StepFrame();
    EXPECT_EQ(input.GetFirstControllerPort(), 0);
    EXPECT_EQ(input.GetController(3).GetPort(), 3);
}

}
