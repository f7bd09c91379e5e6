/*
 * Checks how a window manager reads its config file and how its message handler changes flags,
 * input state, the renderer's size and the message queue. Each test writes a config through Make
 * and most then feed window messages straight to HandleMessage with a null window. The results are
 * read from the manager, from the shared graphics and input objects, or from the fixture's own
 * messenger. Make must come before Send, because Send goes through the manager that Make builds.
 */
#include "InputTestSupport.h"
#include "WindowTestSupport.h"

#include "factory/graphics/Graphics.h"
#include "platform/SystemWindow.h"
#include "platform/WindowManager.h"
#include "platform/WindowMessages.h"
#include "runtime/Messenger.h"

#include <cmath>
#include <memory>
#include <vector>

namespace
{

// A window manager over its own "config.cfg"; no window unless a test makes one.
class WindowManagerTest : public InputTest
{
protected:
    void SetUp() override
    {
        InputTest::SetUp();
        // The graphics object outlives a single test, so -1 marks a size that nothing has set yet.
        // A render size left by an earlier test could otherwise pass for a new one.
        graphics::GetInstance().width = graphics::GetInstance().height = -1;
    }

    void TearDown() override
    {
        if (manager)
        {
            // The windows go while the manager that lists them still exists, and before the base
            // fixture is torn down.
            for (const HWND window : manager->windows)
            {
                platform::DestroyWindow(window);
            }
        }
        InputTest::TearDown();
    }

    WindowManager& Make(const char* config)
    {
        // The file has to be written before the constructor runs, which is given only the folder.
        // A second call overwrites the file and replaces the manager, so a reference from an
        // earlier call must not be used after it.
        folder.Write("config.cfg", config);
        manager = std::make_unique<WindowManager>(&messenger, folder.Path());
        return *manager;
    }

    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        return manager->HandleMessage(nullptr, message, wParam, lParam);
    }

    // Members are destroyed in reverse order: the manager goes first, while the messenger it was
    // given and the folder still exist.
    ProjectFolder                  folder;
    Messenger                      messenger;
    std::unique_ptr<WindowManager> manager;
};

TEST_F(WindowManagerTest, ConfigGivesSizeAspectAndMode)
{
    const WindowManager& windows = Make("800 600 1");
    EXPECT_EQ(windows.GetWidth(), 800);
    EXPECT_EQ(windows.GetHeight(), 600);
    EXPECT_FLOAT_EQ(windows.GetAspect(), 800.0f / 600.0f);
    EXPECT_TRUE(windows.getEditorOn());
    EXPECT_FALSE(windows.IsFullScreen());
    EXPECT_TRUE(windows.IsConsoleShown());
    EXPECT_TRUE(windows.windows.empty());
    EXPECT_FALSE(windows.droppedFiles);
    EXPECT_FALSE(windows.focusLost);
}

TEST_F(WindowManagerTest, BadSizesBecomeTheScreenSize)
{
    int screenWidth = 0;
    int screenHeight = 0;
    platform::GetScreenSize(&screenWidth, &screenHeight);
    // In turn: two zero sizes, a height that is no number, a zero height, a negative width and an
    // empty file. One bad side is enough to replace both.
    for (const char* config : { "0 0 1", "800 x 1", "800 0 0", "-1 600 0", "" })
    {
        SCOPED_TRACE(config);
        const WindowManager& windows = Make(config);
        EXPECT_EQ(windows.GetWidth(), screenWidth);
        EXPECT_EQ(windows.GetHeight(), screenHeight);
        EXPECT_FLOAT_EQ(windows.GetAspect(), static_cast<float>(screenWidth) / static_cast<float>(screenHeight));
    }
    EXPECT_FALSE(Make("0 0 0").getEditorOn());
    EXPECT_TRUE(Make("0 0 1").getEditorOn());
}

struct SizeCase
{
    unsigned clientWidth;
    unsigned clientHeight;
    int      renderWidth;   // -1: the renderer is not told
    int      renderHeight;
};

TEST_F(WindowManagerTest, SizeChangeKeepsTheAspectAndPostsResize)
{
    Make("1500 1000 1");
    // The aspect is 1.5. A client narrower than it is high keeps its width: 1000 gives a height of
    // 1000 / 1.5 = 666, rounded down. Otherwise the height is kept: 900 gives a width of 900 * 1.5
    // = 1350, and the square 700 gives 1050. A client 1 wide works out at a height of 0, so the
    // renderer is left alone.
    const std::vector<SizeCase> cases =
    {
        { 1000, 1200, 1000, 666 },
        { 1600, 900,  1350, 900 },
        { 1500, 1000, 1500, 1000 },
        { 700,  700,  1050, 700 },
        { 1,    300,  -1,   -1 },
        { 0,    0,    -1,   -1 },
    };
    for (const SizeCase& test : cases)
    {
        SCOPED_TRACE(testing::Message() << test.clientWidth << "x" << test.clientHeight);
        graphics::GetInstance().width = graphics::GetInstance().height = -1;
        messenger.queue.clear();
        EXPECT_EQ(Send(WM_SIZE, SIZE_RESTORED, MakeLParam(test.clientWidth, test.clientHeight)), 0);
        EXPECT_EQ(graphics::GetInstance().width, test.renderWidth);
        EXPECT_EQ(graphics::GetInstance().height, test.renderHeight);
        // The message is posted even for the sizes that the renderer is not told about.
        ASSERT_EQ(messenger.queue.size(), 1u);
        EXPECT_EQ(messenger.queue.front(), "resize");
    }
}

TEST_F(WindowManagerTest, OnlyDeactivationSetsTheFocusLostFlag)
{
    Make("800 600 0");
    Send(WM_ACTIVATEAPP, 1);
    EXPECT_FALSE(manager->focusLost);
    Send(WM_ACTIVATEAPP, 0);
    EXPECT_TRUE(manager->focusLost);
}

TEST_F(WindowManagerTest, InputMessagesGoToTheInputManager)
{
    Make("800 600 0");
    EXPECT_EQ(Send(WM_KEYDOWN, 'A'), 0);
    EXPECT_TRUE(input.GetKeyDown("a"));
    Send(WM_LBUTTONDOWN);
    EXPECT_TRUE(input.GetMouseButton("left"));

    // Losing the focus forgets presses and is not seen as input.
    Send(WM_KILLFOCUS);
    // The press is cleared but the held state is not, so GetKey still reports the key.
    EXPECT_FALSE(input.GetKeyDown("a"));
    EXPECT_TRUE(input.GetKey("a"));
}

TEST_F(WindowManagerTest, AltTabPrintsAndStaysUnrecorded)
{
    Make("800 600 0");
    testing::internal::CaptureStdout();
    Send(WM_SYSKEYDOWN, VK_TAB);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "WM_KILLFOCUS\n");
    EXPECT_FALSE(input.GetKey("tab"));
    EXPECT_FALSE(input.keyHeld);
}

TEST_F(WindowManagerTest, DropSetsTheDroppedFilesFlag)
{
    Make("800 600 0");
    DropList drop;
    drop.paths = { "/tmp/a.dds", "/tmp/ship.fbx" };
    // The message carries the address of a local list, which works because Send returns only after
    // the handler has run.
    Send(WM_DROPFILES, reinterpret_cast<WPARAM>(&drop));
    EXPECT_TRUE(manager->droppedFiles);
}

TEST_F(WindowManagerTest, DeviceChangeProbesThePads)
{
    Make("800 600 0");
    platform::PadState state;
    state.gamepad.buttons = Gamepad::ButtonMask("start");
    InputSeam::SetPadState(2, state);
    Send(WM_DEVICECHANGE, DBT_DEVNODES_CHANGED);
    // Ports count from 1 and the array from 0, so port 2 is element 1.
    const Gamepad& second = input.GetAllController()[1];
    EXPECT_TRUE(second.connected);
    EXPECT_EQ(input.GetFirstControllerPort(), 2);
}

TEST_F(WindowManagerTest, ConsoleIsAFlagOnly)
{
    Make("800 600 0");
    manager->ToggleConsole();
    EXPECT_FALSE(manager->IsConsoleShown());
    manager->ToggleConsole();
    EXPECT_TRUE(manager->IsConsoleShown());
}

TEST_F(WindowManagerTest, EachEarlyMessageCostsOneFrame)
{
    Make("640 480 1");
    StartTestDisplay();
    manager->Initialize();
    Send(WM_SIZE, SIZE_RESTORED, MakeLParam(640, 480));
    Send(WM_SIZE, SIZE_RESTORED, MakeLParam(800, 600));
    // One message comes from Initialize and one from each WM_SIZE. The two resizes are not merged,
    // although both wait in the queue together.
    ASSERT_EQ(messenger.queue.size(), 3u);
    EXPECT_EQ(messenger.queue.front(), "initialized");

    int skippedFrames = 0;
    while (messenger.TakeMessage())
    {
        ++skippedFrames;
    }
    EXPECT_EQ(skippedFrames, 3);
}

}
