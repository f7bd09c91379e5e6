/*
 * Each frame's input becomes a steer vector and a speed, kept in members that the later steps of
 * Update read to turn the camera, push its Rigidbody, place the model and drive the speed lines
 * and sounds. The order matters: ReadThrottle first resets speed, idleSpeed and strafeDir, the
 * keyboard or pad reader then overrides them, and thrust, model, lines and sounds use the result.
 * Strafing acts at once while the throttle is read, so the model's x may already have moved when
 * PlaceModel runs. A step that lacks one of its partner objects skips its work for that frame.
 */
#include "player/PlayerController.h"

#include "factory/graphics/Graphics.h"
#include "factory/graphics/components/SpriteComponent.h"
#include "physics/Rigidbody.h"
#include "platform/InputManager.h"
#include "platform/SoundManager.h"
#include "platform/SystemWindow.h"
#include "reflection/ClassRegistry.h"
#include "runtime/ComponentOf.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"
#include "runtime/ZTime.h"

#include <algorithm>
#include <cmath>

using MathLib::ZVector2;
using MathLib::ZVector3;

namespace
{

// The comma expression runs the registration while the statics are initialised and yields true for
// the constant, which nothing else reads.
[[maybe_unused]] const bool cRegistered = (RegisterComponentType<PlayerController>(), true);

const float cIdleSpeed = 0.05f;
const float cForwardSpeed = 0.15f;
const float cBoostSpeed = 0.45f;
const float cEditorBoostSpeed = 5.0f;
const float cReverseSpeed = -0.1f;
// Thrust and strafe forces per unit of speed, and the damping they leave.
const float cThrustFactor = 6.0f;
const float cStrafeForce = 2.0f;
const float cDamping = 6.0f;
const float cPadSteerStep = 0.02f;
// The model's sideways travel before the camera is pushed.
const float cStrafeEdge = 0.5f;
const float cStrafeStep = 0.05f;
// One strafe step past cStrafeEdge. SteerShip sets x back to 0.5 plus the sway in the next frame,
// so without steering a held strafe key keeps reaching the push.
const float cPushedOut = 0.55f;

// Cursor pixels to -1..1, y up; 0 while the view has no size.
ZVector2 CursorSteer(const ZVector2& cursor)
{
    const graphics& renderer = graphics::GetInstance();
    if (renderer.width <= 0 || renderer.height <= 0)
    {
        return ZVector2();
    }
    const float width = static_cast<float>(renderer.width);
    const float height = static_cast<float>(renderer.height);
    // In a 1920 by 1080 view the cursor at (1440, 270) gives (0.5, 0.5). Nothing is clamped here:
    // a cursor outside the view gives values beyond 1.
    return ZVector2(2.0f * cursor.x / width - 1.0f, 2.0f * (1.0f - cursor.y / height) - 1.0f);
}

// One frame of the pad's integrated steering on one axis; only the stick's
// sign counts. A reversal triples the step, for the rest of the frame too.
void StepPadAxis(float stick, float& value, float& rate)
{
    if (stick > 0.0f)
    {
        // Against the stick the step is 0.06 instead of 0.02: from -0.5 the value crosses zero in
        // nine frames, ending at 0.04, and then grows at the normal rate.
        if (value < 0.0f)
        {
            rate = 3.0f;
        }
        // The limit is tested before the step, so the value may end slightly above 1, by less than
        // one step.
        if (value < 1.0f)
        {
            value += rate * cPadSteerStep;
        }
    }
    else if (stick < 0.0f)
    {
        if (value > 0.0f)
        {
            rate = 3.0f;
        }
        if (value > -1.0f)
        {
            value -= rate * cPadSteerStep;
        }
    }
    else if (value > 0.0f)
    {
        // With the stick centred the value returns by a fixed 0.02 a frame, whatever the rate, so
        // a full deflection takes about 50 frames to fade.
        value -= cPadSteerStep;
    }
    else if (value < 0.0f)
    {
        value += cPadSteerStep;
    }
}

void Damp(Rigidbody& body)
{
    // Both values stay on the body after the call; the forward branch of Thrust leaves them as
    // they are.
    body.linearDamping = cDamping;
    body.slowDown = cDamping;
}

} // namespace

PlayerController::PlayerController()
{
    for (Gamepad& pad : InputManager::GetInstance().GetAllController())
    {
        // With several pads connected the last one's port stays, until ReadSteering asks for the
        // first controller's port.
        if (pad.connected)
        {
            padPort = pad.GetPort();
        }
    }
}

Component* PlayerController::GetClass()
{
    return new PlayerController();
}

Component* PlayerController::Clone()
{
    return new PlayerController(*this);
}

PlayerController::~PlayerController() = default;

void PlayerController::Start()
{
    const graphics& renderer = graphics::GetInstance();
    // The centre is where CursorSteer gives zero on both axes, so mouse flight starts without a
    // turn.
    platform::WarpCursor(renderer.width / 2, renderer.height / 2);
    platform::ShowCursor(false);
}

void PlayerController::Update()
{
    InputManager& input = InputManager::GetInstance();
    if (input.GetKeyDown("f9") && graphics::GetInstance().editorOn)
    {
        cursorShown = !cursorShown;
        platform::ShowCursor(cursorShown);
    }
    if (controlsFrozen)
    {
        // steer, speed and strafeDir keep their last values while frozen, and the body gets no new
        // force from here.
        return;
    }
    ReadSteering();
    SteerShip();
    ReadThrottle();
    Thrust();
    PlaceModel();
    ShowSpeedLines();
    UpdateFlightSounds();
}

GameObject* PlayerController::Partner(const char* name)
{
    // A missing name is reported but null still goes back, so callers must check before use. They
    // keep the pointer for the current call only.
    GameObject* const found = GetFactory()->FindGameObject(name);
    if (found == nullptr)
    {
        missing.Report("PlayerController", std::string("object \"") + name + "\"");
    }
    return found;
}

void PlayerController::ReadSteering()
{
    InputManager& input = InputManager::GetInstance();
    padPort = input.GetFirstControllerPort();
    // A port below 1 means no pad. padSteer is left alone while the mouse steers, so a pad that
    // comes back resumes from its old value.
    if (padPort < 1)
    {
        steer = CursorSteer(input.GetMousePosition());
        return;
    }
    const Gamepad& pad = input.GetController(padPort);
    // Both axes share the rate and X goes first: a reversal on X also triples the step on Y, but
    // not the other way round.
    padSteerRate = 1.0f;
    StepPadAxis(pad.LeftStick_X(), padSteer.x, padSteerRate);
    StepPadAxis(pad.LeftStick_Y(), padSteer.y, padSteerRate);
    steer = padSteer;
}

void PlayerController::SteerShip()
{
    GameObject* const fighter = Partner("Fighter");
    GameObject* const camera = Partner("MainCamera");
    Transform* const model = ComponentOf<Transform>(fighter);
    Transform* const view = ComponentOf<Transform>(camera);
    if (model == nullptr || view == nullptr)
    {
        return;
    }
    // The tilt is set, not added up, so it follows the input directly: steer.x of 0.5 rolls the
    // model to -11.25.
    model->m_rotationAxis.z = steer.x * -22.5f;
    model->m_rotationAxis.x = steer.y * -15.0f;

    float& pitch = view->m_rotationAxis.x;
    if (pitch >= 90.0f && pitch <= 270.0f)
    {
        pitch += steer.y * 1.5f;
    }
    // The clamp keeps the pitch steerable: 269.5 plus 1.5 becomes 270, which still passes the
    // range test above. Left at 271 it would fail that test and no longer respond. Yaw has no such
    // limit.
    pitch = std::max(90.0f, std::min(270.0f, pitch));
    view->m_rotationAxis.y += steer.x * 1.5f;

    // The model sways against the turn, within about 0.55 of the middle.
    float& x = model->m_position.x;
    const float sway = steer.x * -0.05f;
    // At the edge x is set afresh instead of summed, so the sway cannot pile up: full right steer
    // turns 0.55 into 0.45, full left steer gives 0.55 again.
    if (x >= cStrafeEdge)
    {
        x = cStrafeEdge + sway;
    }
    else if (x <= -cStrafeEdge)
    {
        x = -cStrafeEdge + sway;
    }
    else
    {
        x += sway;
    }
}

void PlayerController::ReadThrottle()
{
    GameObject* const fighter = Partner("Fighter");
    padPort = InputManager::GetInstance().GetFirstControllerPort();
    // Starting each frame from idle means a released key or trigger needs no handling of its own.
    speed = cIdleSpeed;
    idleSpeed = cIdleSpeed;
    strafeDir = 0.0f;
    if (fighter == nullptr)
    {
        return;
    }
    if (padPort < 1)
    {
        ReadKeyboardThrottle(fighter);
    }
    else
    {
        ReadPadThrottle(fighter);
    }
}

void PlayerController::ReadKeyboardThrottle(GameObject* fighter)
{
    const InputManager& input = InputManager::GetInstance();
    // Later tests win: "ctrl" in the editor replaces the boost, and "s" overrides everything set
    // under "w". "shift" without "w" leaves the speed at idle.
    if (input.GetKey("w"))
    {
        speed = cForwardSpeed;
        if (input.GetKey("shift"))
        {
            speed = cBoostSpeed;
        }
        if (input.GetKey("ctrl") && graphics::GetInstance().editorOn)
        {
            speed = cEditorBoostSpeed;
        }
    }
    if (input.GetKey("s"))
    {
        speed = cReverseSpeed;
    }
    // With "d" and "a" both held both calls run: between the edges their model steps cancel out,
    // and strafeDir ends at -0.5.
    if (input.GetKey("d"))
    {
        StrafeModel(fighter, 1.0f);
    }
    if (input.GetKey("a"))
    {
        StrafeModel(fighter, -1.0f);
    }
    if (speed >= cBoostSpeed && input.GetKeyUp("shift"))
    {
        speed = cForwardSpeed;
    }
}

void PlayerController::ReadPadThrottle(GameObject* fighter)
{
    Gamepad& pad = InputManager::GetInstance().GetController(padPort);
    const bool boost = pad.IsPressed("a");
    if (pad.RightTrigger() != 0.0f)
    {
        speed = cForwardSpeed;
        if (boost)
        {
            speed = cBoostSpeed;
            // The latch allows one rumble per press of "a": without it, holding the boost would
            // reset the one-second timer every frame and the rumble would not end.
            if (!rumbleLatched)
            {
                pad.SetRumble(0.5f, 0.5f);
                rumbleTimer = 1.0f;
                rumbleLatched = true;
            }
        }
    }
    // Tested after the right trigger, so reverse beats both forward speeds.
    if (pad.LeftTrigger() != 0.0f)
    {
        speed = cReverseSpeed;
    }
    if (pad.RightStick_X() > 0.0f)
    {
        StrafeModel(fighter, 1.0f);
    }
    else if (pad.RightStick_X() < 0.0f)
    {
        StrafeModel(fighter, -1.0f);
    }
    if (!boost)
    {
        rumbleLatched = false;
    }
    // A pad keeps rumbling until told (0, 0).
    if (rumbleTimer < 0.0f)
    {
        // The timer stays below zero from here on, so (0, 0) is sent again on each pass until a
        // new boost sets it to 1.
        pad.SetRumble(0.0f, 0.0f);
    }
    else
    {
        rumbleTimer -= ZTime::GetInstance().deltaTime;
    }
}

// The model slides under the camera first; only at the edge is the camera
// pushed.
void PlayerController::StrafeModel(GameObject* fighter, float side)
{
    // PlaceModel recentres x only while this lies strictly between -0.5 and 0.5, so either strafe
    // direction keeps the model out at the side.
    strafeDir = 0.5f * side;
    Transform* const model = fighter->GetComponent<Transform>();
    if (model == nullptr)
    {
        return;
    }
    float& x = model->m_position.x;
    // Multiplying by side lets one test serve both edges: x of -0.5 counts as 0.5 when strafing
    // left and as -0.5 when strafing right.
    if (x * side < cStrafeEdge)
    {
        x += cStrafeStep * side;
    }
    else
    {
        Strafe(side);
        x = cPushedOut * side;
    }
}

void PlayerController::Strafe(float direction)
{
    GameObject* const camera = Partner("MainCamera");
    Rigidbody* const body = camera != nullptr ? dynamic_cast<Rigidbody*>(camera->GetComponent("Rigidbody")) : nullptr;
    Transform* const view = ComponentOf<Transform>(camera);
    // A missing Rigidbody is not reported here, because Thrust looks for the same body later in
    // the frame and reports it.
    if (body == nullptr || view == nullptr)
    {
        return;
    }
    body->AddForce(view->m_right * direction * cStrafeForce);
    Damp(*body);
}

void PlayerController::Thrust()
{
    GameObject* const camera = Partner("MainCamera");
    Rigidbody* const body = camera != nullptr ? dynamic_cast<Rigidbody*>(camera->GetComponent("Rigidbody")) : nullptr;
    if (body == nullptr)
    {
        if (camera != nullptr)
        {
            missing.Report("PlayerController", "Rigidbody on \"MainCamera\"");
        }
        return;
    }
    // Thrust follows the front of the renderer's camera, while Strafe takes its direction from the
    // Transform of "MainCamera".
    const ZVector3 front = graphics::GetInstance().camera.Front;
    // The force along the front is 0.15 * 6 = 0.9 for forward and 2.7 for boost; idle pushes with
    // 0.3 and is damped.
    if (speed > cIdleSpeed)
    {
        body->AddForce(front * speed * cThrustFactor);
        return;
    }
    body->AddForce(front * idleSpeed * cThrustFactor);
    Damp(*body);
}

void PlayerController::PlaceModel()
{
    GameObject* const fighter = Partner("Fighter");
    Transform* const model = ComponentOf<Transform>(fighter);
    if (model == nullptr)
    {
        return;
    }
    const float dt = ZTime::GetInstance().deltaTime;
    float& z = model->m_position.z;
    // The limits lie between the speed steps: 0.45 * 0.75 = 0.3375 lets only the boosts through,
    // and 0.15 * 0.5 = 0.075 then catches forward. Boost draws z towards -9, forward towards -8.
    if (speed > cBoostSpeed * 0.75f)
    {
        if (z > -9.0f)
        {
            z -= 0.05f;
        }
    }
    else if (speed > cForwardSpeed * 0.5f)
    {
        if (z > -8.0f)
        {
            z -= 0.01f;
        }
        else if (z < -8.0f)
        {
            z += 0.01f;
        }
    }
    else if (speed < -cForwardSpeed * 1.5f)
    {
        if (z < -1.0f)
        {
            z += 0.01f;
        }
    }
    else if (z < -4.1f)
    {
        z += dt;
    }
    else if (z > -3.9f)
    {
        z -= dt;
    }
    else
    {
        // Within 0.1 of the resting depth z snaps to it, which stops it from stepping back and
        // forth around -4.
        z = -4.0f;
    }

    float& x = model->m_position.x;
    // Without strafing x returns at one unit a second, but only to within 0.1, so the small sways
    // of SteerShip near the middle are not undone.
    if (strafeDir > -0.5f && strafeDir < 0.5f)
    {
        if (x > 0.1f)
        {
            x -= dt;
        }
        else if (x < -0.1f)
        {
            x += dt;
        }
    }
    model->m_position.y = -1.5f;
}

void PlayerController::ShowSpeedLines()
{
    GameObject* const lines = Partner("SpeedLine");
    SpriteComponent* const sprite = ComponentOf<SpriteComponent>(lines);
    Transform* const placed = ComponentOf<Transform>(lines);
    if (sprite == nullptr || placed == nullptr)
    {
        return;
    }
    if (speed > cIdleSpeed)
    {
        sprite->isPlaying = true;
        placed->m_position.y = 0.0f;
        return;
    }
    // The lines are moved aside, and rewound so that the next flight shows them from the first
    // frame.
    placed->m_position.y = 2.0f;
    sprite->isPlaying = false;
    sprite->currentFrame = 0;
}

// "BOOST_START" has no place here: no rule plays it.
void PlayerController::UpdateFlightSounds()
{
    SoundManager& sound = SoundManager::GetInstance();
    if (!flightSoundOn)
    {
        // While no sounds are loaded the flag stays false, so the start sound is tried again in
        // later frames instead of being lost.
        if (speed > cIdleSpeed && !sound.sounds.empty())
        {
            sound.PlayAudio("Flight_Start", false, 0.05f);
            flightSoundOn = true;
        }
        return;
    }
    // Forward speed itself does not pass, so flight sounds end at idle or reverse. Clearing the
    // flag keeps the end sounds from repeating every frame.
    if (speed > -0.5f && speed < cForwardSpeed)
    {
        sound.StopAudio("BOOST_LOOP");
        sound.StopAudio("Flight_Loop");
        sound.PlayAudio("BOOST_END", false, 0.1f);
        sound.PlayAudio("Flight_End", false, 0.2f);
        flightSoundOn = false;
    }
    InputManager& input = InputManager::GetInstance();
    if (input.GetKeyDown("w"))
    {
        flightSoundOn = false;
        sound.PlayAudio("Flight_Loop", true, 0.2f);
    }
    if (input.GetKeyDown("shift"))
    {
        flightSoundOn = false;
        sound.PlayAudio("BOOST_LOOP", true, 0.1f);
    }
}
