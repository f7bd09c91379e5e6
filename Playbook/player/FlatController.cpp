/*
 * Steers the ship as a point in screen coordinates and projects that point into the world. Update
 * refreshes the partner pointers, reads input and camera vectors, then takes one of two paths:
 * during a transit it sets collider and bounds, otherwise it moves the point and aims the
 * thrusters. AnimateBanking runs beside it as a coroutine on the camera object and shares moveDir,
 * inTransit and animState with it. Start has to run first, since it finds the handles on which
 * both depend.
 */
#include "player/FlatController.h"

#include "cutscenes/CamAxis.h"
#include "cutscenes/CamTransit.h"
#include "factory/graphics/Graphics.h"
#include "factory/graphics/components/AnimationComponent.h"
#include "factory/graphics/components/ParticleEmitterComponent.h"
#include "infrastructure/Coroutines.h"
#include "math/Vector2.h"
#include "physics/BoxCollider.h"
#include "physics/Rigidbody.h"
#include "platform/InputManager.h"
#include "reflection/ClassRegistry.h"
#include "runtime/ComponentOf.h"
#include "runtime/CoroutineSystem.h"
#include "runtime/Factory.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"
#include "runtime/ZTime.h"

#include <string>

using MathLib::ZVector2;
using MathLib::ZVector3;

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<FlatController>(), true);

const int   cArcMode = 1;
const int   cTopDownMode = 3;
const float cPadDeadZone = 0.2f;
// The banking coroutine's step: one animation frame per tick.
const float cTick = 1.0f / 60.0f;
// Two level frames, one at the foot of each bank: 50 starts the left range 50 to 55, 56 the right
// range 56 to 61. AnimateBanking jumps between them to change sides.
const int   cLevelFrame = 56;
const int   cLeftLevelFrame = 50;
const int   cTopBankFrame = 30;

GameObject* Held(const GameObjectHolder& handle)
{
    return handle != nullptr ? *handle : nullptr;
}

bool InRange(int frame, int low, int high)
{
    return frame >= low && frame <= high;
}

void Pose(AnimationComponent& animation, int frame)
{
    animation.frameIndex = frame;
    animation.Pause();
}

// The idle loop: frames 130 to 190 at 30 a second, from the loop's start.
void PlayIdle(AnimationComponent& animation)
{
    Pose(animation, 70);
    animation.SetLoop("default", true);
    animation.SetFps("default", 30.0f);
    animation.SetStart("default", 130.0f);
    animation.SetEnd("default", 190.0f);
    animation.Stop();
    animation.Play();
}

// Below -limit or above limit along one axis, the point goes back to where
// it was on that axis alone.
float Bounded(float next, float current, float low, float high)
{
    return (next > high || next < low) ? current : next;
}

} // namespace

FlatController::FlatController()
{
    Reflect();
}

// Members are listed by hand; a new field left out of this list would start a clone at its default
// value instead of the source's.
FlatController::FlatController(const FlatController& other)
    : Monobehaviour(other)
    , startPoint(other.startPoint)
    , nextPoint(other.nextPoint)
    , currentPoint(other.currentPoint)
    , depth(other.depth)
    , portNum(other.portNum)
    , speed(other.speed)
    , lerpStr(other.lerpStr)
    , maxspeed(other.maxspeed)
    , focusSpeed(other.focusSpeed)
    , bounds(other.bounds)
    , x_input(other.x_input)
    , y_input(other.y_input)
    , forward_input(other.forward_input)
    , right_input(other.right_input)
    , right(other.right)
    , up(other.up)
    , camAxisObject(other.camAxisObject)
    , camAxis(other.camAxis)
    , camTransit(other.camTransit)
    , cameraObject(other.cameraObject)
    , cameraTransform(other.cameraTransform)
    , playerObject(other.playerObject)
    , playerTransform(other.playerTransform)
    , playerBody(other.playerBody)
    , playerBox(other.playerBox)
    , boundsMinX(other.boundsMinX)
    , boundsMaxX(other.boundsMaxX)
    , boundsMinY(other.boundsMinY)
    , boundsMaxY(other.boundsMaxY)
    , inTransit(other.inTransit)
    , frozen(other.frozen)
    , focusMode(other.focusMode)
    , thrusterEmitters(other.thrusterEmitters)
    , cameraForward(other.cameraForward)
    , camUp(other.camUp)
    , aspect(other.aspect)
    , arrivedMode(other.arrivedMode)
    , moveDir(other.moveDir)
    , animState(other.animState)
    , idlePlaying(other.idlePlaying)
    , topAnim(other.topAnim)
    , bottomAnim(other.bottomAnim)
    , camAxisHandle(other.camAxisHandle)
    , cameraHandle(other.cameraHandle)
    , playerHandle(other.playerHandle)
    , topHandle(other.topHandle)
    , bottomHandle(other.bottomHandle)
    , thrusterHandles(other.thrusterHandles)
    , partnersSeenAt(other.partnersSeenAt)
    , missing(other.missing)
{
    Reflect();
}

void FlatController::Reflect()
{
    AddVariable("startPoint", &startPoint);
    AddVariable("nextPoint", &nextPoint);
    AddVariable("currentPoint", &currentPoint);
    AddVariable("depth", &depth);
    AddVariable("portNum", &portNum);
    AddVariable("speed", &speed);
    AddVariable("lerpStr", &lerpStr);
    AddVariable("maxspeed", &maxspeed);
    AddVariable("focusSpeed", &focusSpeed);
    AddVariable("bounds", &bounds);
    AddVariable("x_input", &x_input);
    AddVariable("y_input", &y_input);
    AddVariable("forward_input", &forward_input);
    AddVariable("right_input", &right_input);
    AddVariable("right", &right);
    AddVariable("up", &up);
}

Component* FlatController::GetClass()
{
    return new FlatController();
}

Component* FlatController::Clone()
{
    return new FlatController(*this);
}

FlatController::~FlatController() = default;

void FlatController::Start()
{
    // The last connected pad wins here, but only until the first Update, where ReadInput asks for
    // the first controller's port.
    for (Gamepad& pad : InputManager::GetInstance().GetAllController())
    {
        if (pad.connected)
        {
            portNum = pad.GetPort();
        }
    }
    FindPartners();
    GameObject* const camera = Held(cameraHandle);
    if (camera != nullptr)
    {
        StartCoroutine(AnimateBanking(), camera);
    }
    // Comes before SetLookAt, which is given the cameraForward copied here.
    CopyCameraVectors();
    if (camAxis != nullptr)
    {
        CamAxis::SetLookAt(*camAxis, cameraForward);
    }
    currentPoint = startPoint;
    nextPoint = startPoint;
    inTransit = true;
    aspect = 16.0f / 9.0f;
}

void FlatController::FindPartners()
{
    Interface::FactoryInterface* const factory = GetFactory();
    camAxisHandle = factory->FindGameObjectHandleWithTag("camAxis");
    cameraHandle = factory->FindGameObjectHandle("MainCamera");
    playerHandle = factory->FindGameObjectHandleWithTag("Player");
    topHandle = factory->FindGameObjectHandleWithTag("PlayerTop");
    bottomHandle = factory->FindGameObjectHandleWithTag("PlayerBottom");
    thrusterHandles.clear();
    for (GameObject** const thruster : factory->FindGameObjectHandlesWithTag("ThrusterPart"))
    {
        thrusterHandles.emplace_back(thruster);
    }
    // Makes RefreshPartners read the new handles, provided storeGeneration has moved off 0. A
    // clone carries its source's partnersSeenAt; if that still matched, the refresh would return
    // early and keep the copied pointers.
    partnersSeenAt = 0;
    RefreshPartners();

    const char* const behaviour = "FlatController";
    if (camAxis == nullptr)
    {
        missing.Report(behaviour, "CamAxis on an object tagged \"camAxis\"");
    }
    if (cameraTransform == nullptr || camTransit == nullptr)
    {
        missing.Report(behaviour, "\"MainCamera\" with a Transform and a CamTransit");
    }
    if (playerTransform == nullptr)
    {
        missing.Report(behaviour, "object tagged \"Player\" with a Transform");
    }
    else if (playerBox == nullptr)
    {
        missing.Report(behaviour, "BoxCollider on the object tagged \"Player\"");
    }
    if (topAnim == nullptr || bottomAnim == nullptr)
    {
        missing.Report(behaviour, "AnimationComponent on the objects tagged \"PlayerTop\" and \"PlayerBottom\"");
    }
}

void FlatController::RefreshPartners()
{
    // Costs one comparison until storeGeneration moves, so Update and the coroutine can call this
    // before each use of the pointers.
    if (partnersSeenAt == Interface::storeGeneration)
    {
        return;
    }
    partnersSeenAt = Interface::storeGeneration;
    camAxisObject = Held(camAxisHandle);
    camAxis = ComponentOf<CamAxis>(camAxisHandle);
    cameraObject = Held(cameraHandle);
    cameraTransform = ComponentOf<Transform>(cameraHandle);
    camTransit = ComponentOf<CamTransit>(cameraHandle);
    playerObject = Held(playerHandle);
    playerTransform = ComponentOf<Transform>(playerHandle);
    playerBody = ComponentOf<Rigidbody>(playerHandle);
    playerBox = ComponentOf<BoxCollider>(playerHandle);
    topAnim = ComponentOf<AnimationComponent>(topHandle);
    bottomAnim = ComponentOf<AnimationComponent>(bottomHandle);
    // Objects without an emitter are dropped here, so PointThrusters can use each entry without a
    // null check.
    thrusterEmitters.clear();
    for (const GameObjectHolder& thruster : thrusterHandles)
    {
        ParticleEmitterComponent* const emitter = ComponentOf<ParticleEmitterComponent>(thruster);
        if (emitter != nullptr)
        {
            thrusterEmitters.push_back(emitter);
        }
    }
}

void FlatController::Update()
{
    RefreshPartners();
    ReadInput();
    CopyCameraVectors();
    if (!inTransit)
    {
        MoveInPlane();
        PointThrusters();
        return;
    }
    PrepareForMode();
    // Tells AnimateBanking to put the bottom half back on frame 56 before it steps any further.
    animState = -1;
}

void FlatController::ReadInput()
{
    InputManager& input = InputManager::GetInstance();
    portNum = input.GetFirstControllerPort();
    // A port below 1 means no pad: mouse and keyboard take over, and the two left stick fields
    // keep their last values, which ReadMoveDirection does not use on that path.
    if (portNum < 1)
    {
        focusMode = input.GetKey("shift");
        const graphics& renderer = graphics::GetInstance();
        // A view without size (headless, minimised) aims nowhere.
        if (renderer.width <= 0 || renderer.height <= 0)
        {
            x_input = 0.0f;
            y_input = 0.0f;
            return;
        }
        const ZVector2 mouse = input.GetMousePosition();
        // Pixels become -1..1, with y turned to point up: in a 1920 by 1080 view the cursor at
        // (1440, 270) gives (0.5, 0.5).
        x_input = 2.0f * mouse.x / static_cast<float>(renderer.width) - 1.0f;
        y_input = 2.0f * (1.0f - mouse.y / static_cast<float>(renderer.height)) - 1.0f;
        return;
    }
    const Gamepad& pad = input.GetController(portNum);
    focusMode = pad.LeftTrigger() != 0.0f;
    x_input = pad.RightStick_X();
    y_input = pad.RightStick_Y();
    right_input = pad.LeftStick_X();
    forward_input = pad.LeftStick_Y();
}

void FlatController::CopyCameraVectors()
{
    const Camera& camera = graphics::GetInstance().camera;
    right = camera.Right;
    up = camera.Up;
    cameraForward = camera.Front;
}

void FlatController::MoveInPlane()
{
    // Stands before the frozen test, so the camera keeps facing the rig's look-at vector while the
    // ship is held.
    if (cameraTransform != nullptr && camAxis != nullptr && camTransit != nullptr)
    {
        cameraTransform->LookAt(camAxis->endVecLookAt, false, camTransit->up);
    }
    portNum = InputManager::GetInstance().GetFirstControllerPort();
    if (frozen)
    {
        return;
    }
    const float dt = ZTime::GetInstance().deltaTime;
    ReadMoveDirection((focusMode ? focusSpeed : speed) * dt);
    // A step over the edge is refused, not clamped: with a limit of 0.9, a point at 0.89 that aims
    // for 0.91 stays at 0.89. The other axis still moves, so the ship slides along the edge.
    nextPoint.x = Bounded(nextPoint.x, currentPoint.x, boundsMinX, boundsMaxX);
    nextPoint.y = Bounded(nextPoint.y, currentPoint.y, boundsMinY, boundsMaxY);
    // Covers the fraction lerpStr of the way in one frame: with 0.5 and a step of 0.02 the point
    // advances 0.01. While input lasts, the next step is measured from that new point, not from
    // the old target.
    currentPoint = MathLib::Lerp(currentPoint, nextPoint, lerpStr);
    if (playerTransform != nullptr)
    {
        const ZVector2 point(currentPoint.x, currentPoint.y);
        playerTransform->m_position = graphics::GetInstance().Screen2World(point, depth, false).GetVec3();
    }
}

void FlatController::ReadMoveDirection(float distance)
{
    moveDir = ZVector3();
    if (portNum < 1)
    {
        const InputManager& input = InputManager::GetInstance();
        const bool w = input.GetKey("w");
        const bool s = input.GetKey("s");
        const bool d = input.GetKey("d");
        const bool a = input.GetKey("a");
        if (!(w || s || d || a))
        {
            // nextPoint keeps its last target, so the ship goes on easing towards it after the
            // keys are released.
            return;
        }
        // Opposite keys do not cancel: w wins over s, and d over a.
        moveDir.y = w ? 1.0f : (s ? -1.0f : 0.0f);
        moveDir.x = d ? 1.0f : (a ? -1.0f : 0.0f);
    }
    else
    {
        // The dead zone applies to each axis alone: a stick at (0.15, 0.8) loses its x and moves
        // straight up.
        if (right_input > -cPadDeadZone && right_input < cPadDeadZone)
        {
            right_input = 0.0f;
        }
        if (forward_input > -cPadDeadZone && forward_input < cPadDeadZone)
        {
            forward_input = 0.0f;
        }
        moveDir = ZVector3(right_input, forward_input, 0.0f);
    }
    // Only the direction survives: (1, 1) becomes about (0.71, 0.71), so diagonals are no faster,
    // and a stick pushed halfway moves the ship as far as a full push.
    moveDir = moveDir.Normalized();
    nextPoint = currentPoint + moveDir * distance;
}

void FlatController::PointThrusters()
{
    if (playerTransform == nullptr)
    {
        return;
    }
    // Exhaust points backwards and slightly down: a ship facing (0, 0, 1) gives (0, -0.01, -0.02).
    const ZVector3 direction = playerTransform->m_forward.Normalized() * -0.02f - ZVector3(0.0f, 0.01f, 0.0f);
    for (ParticleEmitterComponent* const emitter : thrusterEmitters)
    {
        emitter->Direction = direction;
    }
}

// The collider and the bounds of the mode the rig flies to.
void FlatController::PrepareForMode()
{
    // Without a rig the mode is 0, which matches neither branch, so collider and bounds stay as
    // they are.
    const int mode = camTransit != nullptr ? camTransit->mode : 0;
    if (mode == cArcMode)
    {
        if (playerBox != nullptr)
        {
            playerBox->offsetC = ZVector3(0.0f, -0.25f, 0.5f);
            playerBox->m_box.e_scale = ZVector3(8.0f, 12.0f, 15.0f);
        }
        boundsMinX = -0.9f;
        boundsMaxX = 0.9f;
        boundsMinY = -0.9f;
        boundsMaxY = 0.9f;
    }
    else if (mode == cTopDownMode)
    {
        if (playerBox != nullptr)
        {
            playerBox->offsetC = ZVector3(0.0f, 0.25f, 0.5f);
            playerBox->m_box.e_scale = ZVector3(7.0f, 7.0f, 7.0f);
        }
        // A top-down scene named in neither test keeps the bounds already in force, such as the
        // defaults of 0.9 either way.
        const std::string scene = GetFactory()->GetCurrentSceneName();
        if (scene == "Level1S5" || scene == "Level2S2" || scene == "Level2S6")
        {
            boundsMinX = -0.9f;
            boundsMaxX = 0.25f;
            boundsMinY = -0.9f;
            boundsMaxY = 0.9f;
        }
        else if (scene == "Level1S3")
        {
            boundsMinX = -0.9f;
            boundsMaxX = 0.9f;
            boundsMinY = -0.9f;
            boundsMaxY = 0.5f;
        }
    }
}

// One pass a frame, after a tick for each animation frame stepped: the
// bottom half banks right through 56 to 61 and left through 50 to 55, and
// returns to level and the idle loop once the ship stops moving sideways.
ZEnum<void> FlatController::AnimateBanking()
{
    animState = -1;
    for (;;)
    {
        // Partners may have changed while the coroutine was suspended, so the pointers are renewed
        // after each resume before they are used.
        RefreshPartners();
        if (camTransit == nullptr || camTransit->mode != cArcMode || topAnim == nullptr || bottomAnim == nullptr)
        {
            // The yield has to come before continue, or the loop would spin without handing the
            // frame back.
            co_yield WaitSeconds(0.0f);
            continue;
        }
        if (moveDir.x != 0.0f)
        {
            const int step = moveDir.x > 0.0f ? 1 : -1;
            Pose(*topAnim, cTopBankFrame);
            idlePlaying = false;
            // Frames above 61 lie outside both banks, as the idle loop's 130 to 190 do, and -1
            // marks a fresh start; either way banking begins from 56.
            if (animState == -1 || bottomAnim->frameIndex > 61)
            {
                animState = cLevelFrame;
                Pose(*bottomAnim, cLevelFrame);
            }
            // Back through level first when banked the other way.
            const int backLow = step > 0 ? 51 : 57;
            // Turning right out of a full left bank, 55 drops by one a pass. The pass that reaches
            // 50 swaps it for 56 in the next test and goes straight on to 57. Turning left mirrors
            // this from 61 down to 56, then 50 and 51.
            if (InRange(bottomAnim->frameIndex, backLow, backLow + 4))
            {
                Pose(*bottomAnim, bottomAnim->frameIndex - 1);
                co_yield WaitSeconds(cTick);
                RefreshPartners();
                if (bottomAnim == nullptr)
                {
                    continue;
                }
            }
            const int turnFrame = step > 0 ? cLeftLevelFrame : cLevelFrame;
            if (bottomAnim->frameIndex == turnFrame)
            {
                Pose(*bottomAnim, step > 0 ? cLevelFrame : cLeftLevelFrame);
            }
            const int bankLow = step > 0 ? 56 : 50;
            // The range ends one short of the full bank: 60 still steps to 61, and 61 stays there
            // while the ship keeps turning. On the left, 55 is the stop.
            if (InRange(bottomAnim->frameIndex, bankLow, bankLow + 4))
            {
                Pose(*bottomAnim, bottomAnim->frameIndex + 1);
                co_yield WaitSeconds(cTick);
            }
        }
        else if (!inTransit)
        {
            if (animState == -1)
            {
                animState = cLevelFrame;
                Pose(*bottomAnim, cLevelFrame);
            }
            // The ranges 57 to 61 and 51 to 55 do not touch, so a pass lowers the frame once at
            // most: 58 needs two passes to reach 56.
            for (const int low : { 57, 51 })
            {
                if (bottomAnim != nullptr && InRange(bottomAnim->frameIndex, low, low + 4))
                {
                    Pose(*bottomAnim, bottomAnim->frameIndex - 1);
                    co_yield WaitSeconds(cTick);
                    RefreshPartners();
                }
            }
            const bool level = bottomAnim != nullptr &&
                               (bottomAnim->frameIndex == cLevelFrame || bottomAnim->frameIndex == cLeftLevelFrame);
            // idlePlaying lets the loop start once; without it a level frame could restart the
            // animation on later passes. Sideways movement clears it.
            if (level && topAnim != nullptr && !idlePlaying)
            {
                idlePlaying = true;
                PlayIdle(*bottomAnim);
                PlayIdle(*topAnim);
            }
        }
        co_yield WaitSeconds(0.0f);
    }
}
