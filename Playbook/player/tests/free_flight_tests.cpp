#include "tests/GameplayTest.h"

#include "factory/graphics/Graphics.h"
#include "factory/graphics/components/SpriteComponent.h"
#include "physics/Rigidbody.h"
#include "platform/InputManager.h"
#include "platform/PadDevices.h"
#include "player/PlayerController.h"
#include "runtime/Transform.h"

#include <cmath>
#include <string>
#include <vector>

using MathLib::ZVector3;

namespace
{

const float cStep = 1.0f / 60.0f;

// The free-flight rig: "MainCamera" carries the body, "Fighter" hangs in
// front of it, and the controller sits on the ship object. The cursor rests
// in the middle of the 640 by 480 view, which steers nowhere.
class FreeFlightTest : public GameplayTest
{
protected:
    void SetUp() override
    {
        GameplayTest::SetUp();
        editorWas = graphics::GetInstance().editorOn;
    }

    void TearDown() override
    {
        graphics::GetInstance().editorOn = editorWas;
        GameplayTest::TearDown();
    }

    void BuildRig(float mass = 1.0f)
    {
        camera = Spawn("MainCamera", "MainCamera");
        cameraTransform = camera->GetComponent<Transform>();
        cameraTransform->m_rotationAxis = ZVector3(180.0f, 0.0f, 0.0f);
        body = dynamic_cast<Rigidbody*>(GetFactory()->AddComponent(camera, "Rigidbody", false));
        ASSERT_NE(body, nullptr);
        body->mass = mass;
        fighter = Spawn("Fighter", "NONE", ZVector3(0.0f, -1.5f, -4.0f));
        model = fighter->GetComponent<Transform>();
        controller = Add<PlayerController>(Spawn("Ship", "Player"));
        ASSERT_NE(controller, nullptr);
        InputSeam::MoveMouse(320, 240);
    }

    // A pad in port 1, its sticks at rest, seen from the next frame on.
    void PlugPad()
    {
        InputSeam::SetPadSticks(1, 0, 0, 0, 0);
        RunFrames(1);
    }

    GameObject* camera = nullptr;
    Transform*  cameraTransform = nullptr;
    Rigidbody*  body = nullptr;
    GameObject* fighter = nullptr;
    Transform*  model = nullptr;
    PlayerController* controller = nullptr;

private:
    bool        editorWas = false;
};

// Forward thrust 0.15 x 6 pushes along the view every frame, and each push
// stays in the body's acceleration: the velocity grows with the triangle
// numbers and the travel with the tetrahedral ones.
TEST_F(FreeFlightTest, ThrustAcceleratesTheRigInClosedForm)
{
    const float mass = 2.5f;
    BuildRig(mass);
    BeginPlay();
    const ZVector3 start = cameraTransform->m_position;
    InputSeam::PressKey("w");
    const int n = 40;
    RunFrames(n);

    const double push = 0.9 / mass;   // along the view, (0, 0, -1)
    const double dt = cStep;
    const double velocity = push * dt * n * (n + 1) / 2.0;
    const double travel = push * dt * dt * n * (n + 1) * (n + 2) / 6.0;
    EXPECT_NEAR(-body->velocity.z, velocity, velocity * 1e-4);
    EXPECT_NEAR(start.z - cameraTransform->m_position.z, travel, travel * 1e-4);
    EXPECT_EQ(body->velocity.x, 0.0f);
    EXPECT_EQ(body->velocity.y, 0.0f);
    EXPECT_EQ(cameraTransform->m_rotationAxis, ZVector3(180.0f, 0.0f, 0.0f)) << "a centred cursor steers nowhere";
}

TEST_F(FreeFlightTest, TheKeysSetTheThrottle)
{
    struct ThrottleCase
    {
        const char*              name;
        std::vector<const char*> keys;
        bool                     editor;
        float                    speed;
        bool                     damped;   // pushes like idle
    };
    const ThrottleCase cases[] = {
        { "idle", {}, false, 0.05f, true },
        { "forward", { "w" }, false, 0.15f, false },
        { "boost", { "w", "shift" }, false, 0.45f, false },
        { "the editor's boost", { "w", "ctrl" }, true, 5.0f, false },
        { "no editor, no editor's boost", { "w", "ctrl" }, false, 0.15f, false },
        { "reverse wins over forward", { "s", "w" }, false, -0.1f, true },
    };
    for (const ThrottleCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        BuildRig();
        graphics::GetInstance().editorOn = c.editor;
        BeginPlay();
        for (const char* const key : c.keys)
        {
            InputSeam::PressKey(key);
        }
        RunFrames(3);
        EXPECT_FLOAT_EQ(controller->speed, c.speed);
        EXPECT_EQ(body->linearDamping == 6.0f && body->slowDown == 6.0f, c.damped);
        EXPECT_LT(body->velocity.z, 0.0f) << "every throttle drifts forward";
    }
}

// Letting go of "shift" drops any boost, the editor's too, to forward for
// that frame.
TEST_F(FreeFlightTest, ReleasingShiftDropsTheBoostForThatFrame)
{
    BuildRig();
    graphics::GetInstance().editorOn = true;
    BeginPlay();
    InputSeam::PressKey("w");
    InputSeam::PressKey("ctrl");
    InputSeam::PressKey("shift");
    RunFrames(2);
    EXPECT_FLOAT_EQ(controller->speed, 5.0f);
    DuringNextFrame([]() { InputSeam::ReleaseKey("shift"); });
    RunFrames(1);
    EXPECT_FLOAT_EQ(controller->speed, 0.15f);
    RunFrames(1);
    EXPECT_FLOAT_EQ(controller->speed, 5.0f) << "\"w\" and \"ctrl\" still held";
}

// The model slides right under the camera first; once at the edge every
// frame pushes the camera right and holds the model at 0.55.
TEST_F(FreeFlightTest, StrafingSlidesTheModelThenPushesTheCamera)
{
    BuildRig();
    BeginPlay();
    InputSeam::PressKey("d");
    float x = model->m_position.x;
    int slid = 0;
    while (x < 0.5f - 1e-4f && slid < 20)
    {
        RunFrames(1);
        EXPECT_NEAR(model->m_position.x - x, 0.05f, 1e-5f);
        EXPECT_EQ(body->velocity.x, 0.0f) << "the camera waits while the model slides";
        x = model->m_position.x;
        ++slid;
    }
    EXPECT_EQ(slid, 10);
    for (int frame = 0; frame < 3; ++frame)
    {
        const float before = body->velocity.x;
        RunFrames(1);
        EXPECT_FLOAT_EQ(model->m_position.x, 0.55f);
        EXPECT_GT(body->velocity.x, before) << "pushed right";
    }
    EXPECT_EQ(body->linearDamping, 6.0f);

    InputSeam::ReleaseKey("d");
    RunFrames(1);
    EXPECT_LT(model->m_position.x, 0.55f) << "recentres without the key";
    EXPECT_FLOAT_EQ(model->m_position.y, -1.5f);
}

// Reversing the stick steers back three times as fast until the steering
// passes the middle.
TEST_F(FreeFlightTest, APadReversalSteersBackFasterUntilPastTheMiddle)
{
    BuildRig();
    BeginPlay();
    PlugPad();
    InputSeam::SetPadSticks(1, 20000, 0, 0, 0);
    RunFrames(10);
    EXPECT_NEAR(controller->padSteer.x, 0.2f, 1e-5f);
    InputSeam::SetPadSticks(1, -20000, 0, 0, 0);
    std::vector<float> steps;
    for (int frame = 0; frame < 6; ++frame)
    {
        const float before = controller->padSteer.x;
        RunFrames(1);
        steps.push_back(before - controller->padSteer.x);
    }
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(steps[i], 0.06f, 1e-5f) << i;
    }
    EXPECT_NEAR(steps[4], 0.02f, 1e-5f);
    EXPECT_NEAR(steps[5], 0.02f, 1e-5f);
    EXPECT_NEAR(model->m_rotationAxis.z, controller->padSteer.x * -22.5f, 1e-5f) << "the model rolls with it";
}

// Full steering for ten seconds either way: the camera pitches to its limit
// and no further.
TEST_F(FreeFlightTest, TheCameraPitchStaysWithinItsRange)
{
    BuildRig();
    BeginPlay();
    for (const int corner : { 0, 1 })
    {
        InputSeam::MoveMouse(corner * 640, corner * 480);
        float lowest = 1000.0f;
        float highest = -1000.0f;
        for (int frame = 0; frame < 600; ++frame)
        {
            RunFrames(1);
            lowest = std::min(lowest, cameraTransform->m_rotationAxis.x);
            highest = std::max(highest, cameraTransform->m_rotationAxis.x);
        }
        EXPECT_GE(lowest, 90.0f);
        EXPECT_LE(highest, 270.0f);
        EXPECT_FLOAT_EQ(cameraTransform->m_rotationAxis.x, corner == 0 ? 270.0f : 90.0f);
    }
}

// A view without size steers nowhere: no division by 0.
TEST_F(FreeFlightTest, AViewWithoutSizeSteersNowhere)
{
    BuildRig();
    graphics::GetInstance().width = 0;
    BeginPlay();
    InputSeam::MoveMouse(10, 10);
    RunFrames(5);
    EXPECT_EQ(controller->steer.x, 0.0f);
    EXPECT_EQ(controller->steer.y, 0.0f);
    EXPECT_EQ(cameraTransform->m_rotationAxis, ZVector3(180.0f, 0.0f, 0.0f));
    EXPECT_FALSE(std::isnan(model->m_rotationAxis.z));
}

// Boost on the pad rumbles at half strength for a second, once a press.
TEST_F(FreeFlightTest, BoostOnThePadRumblesOncePerPress)
{
    BuildRig();
    BeginPlay();
    PlugPad();
    InputSeam::SetPadTriggers(1, 0, 255);
    InputSeam::PressPadButton(1, "a");
    RunFrames(1);
    EXPECT_FLOAT_EQ(controller->speed, 0.45f);
    EXPECT_EQ(platform::LastPadVibration(0).leftMotor, 32767);
    EXPECT_EQ(platform::LastPadVibration(0).rightMotor, 32767);
    const int rumbled = RunUntil([]() { return platform::LastPadVibration(0).leftMotor == 0; }, 120);
    EXPECT_NEAR(1 + rumbled, 61, 1) << "a second";
    RunFrames(60);
    EXPECT_EQ(platform::LastPadVibration(0).leftMotor, 0) << "held, it rumbles no more";

    InputSeam::ReleasePadButton(1, "a");
    RunFrames(1);
    InputSeam::PressPadButton(1, "a");
    RunFrames(1);
    EXPECT_EQ(platform::LastPadVibration(0).rightMotor, 32767) << "a new press rumbles again";
}

// Flying off plays the start and the loop, stopping ends both with their
// end sounds; the speed lines show while the ship flies.
TEST_F(FreeFlightTest, FlightSoundsAndSpeedLinesFollowTheThrottle)
{
    for (const char* const sound : { "Flight_Start", "Flight_Loop", "Flight_End", "BOOST_LOOP", "BOOST_END" })
    {
        WriteSound(sound);
    }
    BuildRig();
    GameObject* const lines = Spawn("SpeedLine");
    SpriteComponent* const sprite =
        dynamic_cast<SpriteComponent*>(GetFactory()->AddComponent(lines, "SpriteComponent", false));
    ASSERT_NE(sprite, nullptr);
    BeginPlay();
    RunFrames(2);
    EXPECT_TRUE(SoundLog().empty());
    EXPECT_FALSE(sprite->isPlaying);
    EXPECT_FLOAT_EQ(lines->GetComponent<Transform>()->m_position.y, 2.0f);

    InputSeam::PressKey("w");
    RunFrames(3);
    EXPECT_TRUE(sprite->isPlaying);
    EXPECT_FLOAT_EQ(lines->GetComponent<Transform>()->m_position.y, 0.0f);
    InputSeam::ReleaseKey("w");
    RunFrames(2);
    EXPECT_FALSE(sprite->isPlaying);

    std::vector<std::string> heard;
    for (const SoundCall& call : SoundLog())
    {
        heard.push_back((call.kind == SoundCall::Stop ? "stop " : "") + call.name);
    }
    EXPECT_EQ(heard, (std::vector<std::string>{ "Flight_Start", "Flight_Loop", "Flight_Start", "stop BOOST_LOOP",
                                                "stop Flight_Loop", "BOOST_END", "Flight_End" }));
    ASSERT_EQ(SoundCalls("Flight_Loop").size(), 2u);
    EXPECT_TRUE(SoundCalls("Flight_Loop")[0].loop);
    EXPECT_FLOAT_EQ(SoundCalls("Flight_Loop")[0].value, 0.2f);
    EXPECT_FLOAT_EQ(SoundCalls("Flight_Start")[0].value, 0.05f);
    EXPECT_TRUE(SoundCalls("BOOST_START").empty());
}

// Frozen controls keep the ship as it was; the thrust stops with them.
TEST_F(FreeFlightTest, FrozenControlsLeaveTheShipAlone)
{
    BuildRig();
    BeginPlay();
    controller->controlsFrozen = true;
    InputSeam::PressKey("w");
    InputSeam::MoveMouse(0, 0);
    RunFrames(10);
    EXPECT_EQ(body->velocity, ZVector3());
    EXPECT_EQ(cameraTransform->m_rotationAxis, ZVector3(180.0f, 0.0f, 0.0f));
    EXPECT_EQ(model->m_position, ZVector3(0.0f, -1.5f, -4.0f));
}

} // namespace
