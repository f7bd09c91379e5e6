/*
 * Steers a ship by stick or mouse and lets a second object, the plane, trail after a point set by
 * the camera. Start finds the plane by tag and puts it at its offset from the ship. Each Update
 * then reads input into x_input and y_input, adds them to the ship's rotation and calls MovePlane,
 * which needs both transforms and the ship's new angles, so the order matters.
 */
#include "infrastructure/MoveTest.h"

#include "factory/graphics/Graphics.h"
#include "infrastructure/Missing.h"
#include "platform/Gamepad.h"
#include "platform/InputManager.h"
#include "reflection/ClassRegistry.h"
#include "runtime/ComponentOf.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"

#include <vector>

using MathLib::ZVector3;

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<MoveTest>(), true);

// Beyond this distance the plane catches up three times as fast.
const float cCatchUpDistance = 0.5f;
// Within this lean the plane levels out three times as fast.
const float cBankThreshold = 0.3f;
// Height above the goal of the point used to measure the lean. Without it, a plane exactly at its
// goal would leave a zero vector to normalise.
const float cAimAbove = 2.0f;

} // namespace

MoveTest::MoveTest()
{
    Reflect();
}

MoveTest::MoveTest(const MoveTest& other)
    : Monobehaviour(other)
    , plane(other.plane)
    , planeTransform(other.planeTransform)
    , shipTransform(other.shipTransform)
    , padPort(other.padPort)
    , maxSpeed(other.maxSpeed)
    , lookSpeed(other.lookSpeed)
    , acceleration(other.acceleration)
    , resistance(other.resistance)
    , lerpStr(other.lerpStr)
    , rotLerpStr(other.rotLerpStr)
    , rotMult(other.rotMult)
    , bankMult(other.bankMult)
    , shipPos_og(other.shipPos_og)
    , max_x(other.max_x)
    , max_y(other.max_y)
    , shipPos_current(other.shipPos_current)
    , x_input(other.x_input)
    , y_input(other.y_input)
    , deadZone(other.deadZone)
{
    Reflect();
}

void MoveTest::Reflect()
{
    AddVariable("maxSpeed", &maxSpeed);
    AddVariable("lookSpeed", &lookSpeed);
    AddVariable("acceleration", &acceleration);
    AddVariable("resistance", &resistance);
    AddVariable("lerpStr", &lerpStr);
    AddVariable("rotLerpStr", &rotLerpStr);
    AddVariable("rotMult", &rotMult);
    AddVariable("bankMult", &bankMult);
    AddVariable("shipPos_og", &shipPos_og);
    AddVariable("max_x", &max_x);
    AddVariable("max_y", &max_y);
    AddVariable("shipPos_current", &shipPos_current);
    AddVariable("x_input", &x_input);
    AddVariable("y_input", &y_input);
    AddVariable("deadZone", &deadZone);
}

Component* MoveTest::GetClass()
{
    return new MoveTest();
}

Component* MoveTest::Clone()
{
    return new MoveTest(*this);
}

MoveTest::~MoveTest() = default;

void MoveTest::Start()
{
    for (const Gamepad& pad : InputManager::GetInstance().GetAllController())
    {
        if (pad.connected)
        {
            padPort = pad.GetPort();
        }
    }
    plane = GetFactory()->FindGameObjectHandleWithTag("PlaneTest");
    shipTransform = owner->GetComponent<Transform>();
    planeTransform = ComponentOf<Transform>(plane);
    if (planeTransform == nullptr || shipTransform == nullptr)
    {
        // One message covers both causes. Only the initial placement is skipped; Update looks the
        // transforms up again.
        ReportMissing("MoveTest", "object tagged \"PlaneTest\" with a Transform, or no Transform of its own");
        return;
    }
    planeTransform->m_position = shipTransform->m_position + shipPos_og;
}

void MoveTest::Update()
{
    ReadInput();
    shipTransform = owner->GetComponent<Transform>();
    planeTransform = ComponentOf<Transform>(plane);
    if (shipTransform == nullptr)
    {
        return;
    }
    // The input is a rate, not an angle: it is added on every Update, so a held stick keeps
    // turning the ship. With lookSpeed 2, an x_input of 0.5 lowers the y rotation by 1 per frame.
    shipTransform->m_rotationAxis.x += y_input * lookSpeed;
    shipTransform->m_rotationAxis.y -= x_input * lookSpeed;
    if (planeTransform != nullptr)
    {
        MovePlane();
    }
}

void MoveTest::ReadInput()
{
    InputManager& input = InputManager::GetInstance();
    padPort = input.GetFirstControllerPort();
    // A port of zero or below counts as no pad and falls through to the mouse.
    if (padPort > 0)
    {
        const Gamepad& pad = input.GetController(padPort);
        x_input = pad.RightStick_X();
        y_input = pad.RightStick_Y();
        return;
    }
    const graphics& renderer = graphics::GetInstance();
    // No window, no pointer to steer by.
    if (renderer.width <= 0 || renderer.height <= 0)
    {
        // Zero input leaves the ship's rotation as it is, and returning here keeps a zero size out
        // of the divisions below.
        x_input = 0.0f;
        y_input = 0.0f;
        return;
    }
    const MathLib::ZVector2 mouse = input.GetMousePosition();
    // Maps the window to -1..1 with the centre at 0: at width 800, x 0 gives -1, 400 gives 0 and
    // 800 gives 1. The y axis is flipped so that up is positive: at height 600, y 150 gives 0.5.
    x_input = mouse.x / static_cast<float>(renderer.width) * 2.0f - 1.0f;
    y_input = (1.0f - mouse.y / static_cast<float>(renderer.height)) * 2.0f - 1.0f;
}

void MoveTest::MovePlane()
{
    const Camera& camera = graphics::GetInstance().camera;
    // The offset is laid along the camera's axes, with z negated: a z of -5 puts the goal 5 along
    // Front. The x part of shipPos_og is not used here.
    const ZVector3 goal = camera.Front * -shipPos_og.z + camera.Up * shipPos_og.y;
    ZVector3& position = planeTransform->m_position;
    // Measured before the move. With lerpStr 0.1, a plane 0.8 away uses 0.3 and one 0.4 away uses
    // 0.1.
    const float follow = (position - goal).Length() > cCatchUpDistance ? lerpStr * 3.0f : lerpStr;
    position = MathLib::Lerp(position, goal, follow);

    const ZVector3 aim = goal + camera.Up * cAimAbove;
    // The cosine between the direction to the aim point and the plane's right axis, so within
    // -1..1 and positive when the aim lies to the right. position is a reference and already holds
    // this frame's move.
    const float lean = (aim - position).Normalized().Dot(planeTransform->m_right.Normalized());
    const float shipRoll = shipTransform->m_rotationAxis.z;
    float& planeRoll = planeTransform->m_rotationAxis.z;
    const bool leaning = lean > cBankThreshold || lean < -cBankThreshold;
    const float t = leaning ? rotLerpStr : rotLerpStr * 3.0f;
    const float targetRoll = leaning ? shipRoll - lean * rotMult : shipRoll;
    // Blends the old roll towards the target by t. With ship roll 0, lean 0.5, rotMult 40 and
    // rotLerpStr 0.1, the target is -20 and a roll of 0 becomes -2. At lean 0.1 the target is 0
    // and t is 0.3, so a roll of -10 becomes -7.
    planeRoll = targetRoll * t + (1.0f - t) * planeRoll;

    // These two angles are copied without smoothing; only the roll lags behind the ship.
    planeTransform->m_rotationAxis.x = shipTransform->m_rotationAxis.x;
    planeTransform->m_rotationAxis.y = shipTransform->m_rotationAxis.y;
}
