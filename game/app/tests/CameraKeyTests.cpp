// The editor's camera keys in the frame's tail, acting on the render camera.
#include "app/tests/ApplicationFixture.h"

#include "factory/graphics/Graphics.h"
#include "platform/InputManager.h"
#include "platform/InputSeam.h"
#include "runtime/ZTime.h"

#include <SDL2/SDL.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using MathLib::ZVector3;

namespace
{

const float cStep = 1.0f / 60.0f;

struct HeldKeys
{
    const char*                 name;
    std::vector<const char*>    keys;
    float                       forward;
    float                       right;
};

class CameraKeyTest : public ApplicationTest
{
protected:
    void SetUp() override
    {
        StartApplication(Mode::Editor);
        DrainMessages();
        ZTime::SetFixedStep(cStep);
        // Off the console window, which would take the mouse and the keys.
        MouseTo(600, 450);
        renderer.camera = MakeDefaultCamera(640, 480);
    }

    void TearDown() override
    {
        InputSeam::Clear();
        ZTime::ClearFixedStep();
        ApplicationTest::TearDown();
    }

    // One frame with the keys held through it; a focus change that drops
    // them mid-frame makes the frame count for nothing and it is run again.
    ZVector3 MoveOfOneFrameHolding(const std::vector<const char*>& keys)
    {
        InputManager& input = InputManager::GetInstance();
        for (int attempt = 0; attempt < 5; ++attempt)
        {
            for (const char* const key : keys)
            {
                InputSeam::PressKey(key);
            }
            const ZVector3 before = renderer.camera.Position;
            application->Update();
            bool held = true;
            for (const char* const key : keys)
            {
                held = held && input.GetKey(key);
            }
            if (held)
            {
                return renderer.camera.Position - before;
            }
        }
        ADD_FAILURE() << "the keys never stayed held for a frame";
        return ZVector3();
    }

    // The display's own pointer goes there too: its motion messages would
    // otherwise put the mouse back where it really is.
    void MouseTo(int x, int y)
    {
        SDL_WarpMouseInWindow(application->windowManager.windows.front(), x, y);
        InputSeam::MoveMouse(x, y);
        for (int frame = 0; frame < 5; ++frame)
        {
            application->Update();
        }
        ASSERT_EQ(InputManager::GetInstance().GetMousePosition(),
                  MathLib::ZVector2(static_cast<float>(x), static_cast<float>(y)));
    }

    graphics& renderer = graphics::GetInstance();
};

class HeldCameraKeys : public CameraKeyTest, public ::testing::WithParamInterface<HeldKeys>
{
};

TEST_P(HeldCameraKeys, MoveTheCameraByTheFrameTimeTimesBothSpeeds)
{
    const Camera& camera = renderer.camera;
    const ZVector3 move = MoveOfOneFrameHolding(GetParam().keys);
    const float step = cStep * application->editor.cameraSpeed * camera.MovementSpeed;
    const ZVector3 want = camera.Front * (GetParam().forward * step) + camera.Right * (GetParam().right * step);
    EXPECT_NEAR(move.x, want.x, 1e-5f);
    EXPECT_NEAR(move.y, want.y, 1e-5f);
    EXPECT_NEAR(move.z, want.z, 1e-5f);
    EXPECT_GT(move.Length(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Keys, HeldCameraKeys, ::testing::Values(
    HeldKeys{ "ForwardAndRight", { "w", "d" }, 1.0f, 1.0f },
    HeldKeys{ "BackwardAndLeft", { "s", "a" }, -1.0f, -1.0f },
    HeldKeys{ "ForwardOnly", { "w" }, 1.0f, 0.0f }),
    [](const ::testing::TestParamInfo<HeldKeys>& info) { return std::string(info.param.name); });

TEST_F(CameraKeyTest, CtrlZeroAndCtrlNinePlaceTheCameraWithoutTurningIt)
{
    const ZVector3 front = renderer.camera.Front;
    PressUntil({ "ctrl", "0" }, [this]() { return renderer.camera.Position == ZVector3(5.0f, 5.0f, 5.0f); });
    EXPECT_EQ(renderer.camera.Position, ZVector3(5.0f, 5.0f, 5.0f));
    PressUntil({ "ctrl", "9" }, [this]() { return renderer.camera.Position == ZVector3(15.0f, 15.0f, 15.0f); });
    EXPECT_EQ(renderer.camera.Position, ZVector3(15.0f, 15.0f, 15.0f));
    EXPECT_EQ(renderer.camera.Front, front);
}

// Away from the console window, so the editor does not take the mouse.
TEST_F(CameraKeyTest, ARightButtonDragTurnsTheCameraBySensitivity)
{
    MouseTo(500, 400);
    InputSeam::PressMouseButton("right");
    application->Update();
    ASSERT_TRUE(application->mouseLookActive);
    // Pressing turns nothing: the offsets start at zero.
    EXPECT_EQ(renderer.camera.Yaw, 225.0f);
    EXPECT_EQ(renderer.camera.Pitch, -30.0f);

    // Right and down: the yaw grows, the pitch falls.
    MouseTo(550, 420);
    EXPECT_NEAR(renderer.camera.Yaw, 230.0f, 1e-4f);
    EXPECT_NEAR(renderer.camera.Pitch, -32.0f, 1e-4f);
    Camera turned = MakeDefaultCamera(640, 480);
    turned.Yaw = 230.0f;
    turned.Pitch = -32.0f;
    turned.UpdateCameraVectors();
    EXPECT_NEAR(renderer.camera.Front.x, turned.Front.x, 1e-4f);
    EXPECT_NEAR(renderer.camera.Front.y, turned.Front.y, 1e-4f);

    // A release is seen in the frame whose messages bring it, so it comes
    // as the window's own message.
    SDL_Event release = {};
    release.type = SDL_MOUSEBUTTONUP;
    release.button.windowID = SDL_GetWindowID(application->windowManager.windows.front());
    release.button.button = SDL_BUTTON_RIGHT;
    release.button.x = 550;
    release.button.y = 420;
    ASSERT_EQ(SDL_PushEvent(&release), 1);
    for (int frame = 0; frame < 5 && application->mouseLookActive; ++frame)
    {
        application->Update();
    }
    EXPECT_FALSE(application->mouseLookActive);
    MouseTo(600, 420);
    EXPECT_NEAR(renderer.camera.Yaw, 230.0f, 1e-4f);
}

} // namespace
