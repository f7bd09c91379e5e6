/*
 * Swings the camera round a focus as the player steers the ship towards the side of the screen.
 * While hold is set, Update does nothing; CamTransit clears it on arrival and fills in the focus,
 * offset and limits. After that Update reads the sticks and UpdateArc turns the ship's screen
 * position into a push, the push into an angle, and the angle into a camera position. The
 * resulting view goes out through CamAxis, where the next step reads it back to aim the ship.
 */
#include "cutscenes/CamArc.h"

#include "cutscenes/CamAxis.h"
#include "factory/graphics/Graphics.h"
#include "math/MathFunctions.h"
#include "math/Matrix3.h"
#include "math/Vector4.h"
#include "platform/InputManager.h"
#include "reflection/ClassRegistry.h"
#include "runtime/ComponentOf.h"
#include "runtime/Factory.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"
#include "runtime/ZTime.h"

#include <algorithm>

using MathLib::ZVector2;
using MathLib::ZVector3;

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<CamArc>(), true);

const char* const cBehaviour = "CamArc";
const float       cStickPush = 0.1f;
const ZVector3    cWorldUp(0.0f, 1.0f, 0.0f);

} // namespace

CamArc::CamArc()
{
    Reflect();
}

CamArc::CamArc(const CamArc& other)
    : Monobehaviour(other)
    , length(other.length)
    , currentLength(other.currentLength)
    , trackDepth(other.trackDepth)
    , triggerTreshold(other.triggerTreshold)
    , speed(other.speed)
    , viewportLoc(other.viewportLoc)
    , shipPos(other.shipPos)
    , startPos(other.startPos)
    , currentPos(other.currentPos)
    , nextPos(other.nextPos)
    , trackStr(other.trackStr)
    , arcOffset(other.arcOffset)
    , portNum(other.portNum)
    , camAxisObject(other.camAxisObject)
    , camAxis(other.camAxis)
    , focusObject(other.focusObject)
    , focusTransform(other.focusTransform)
    , cameraObject(other.cameraObject)
    , cameraTransform(other.cameraTransform)
    , playerObject(other.playerObject)
    , playerTransform(other.playerTransform)
    , focusY(other.focusY)
    , focusZ(other.focusZ)
    , focusX(other.focusX)
    , hold(other.hold)
    , minArcPos(other.minArcPos)
    , maxArcPos(other.maxArcPos)
    , startDelay(other.startDelay)
    , delayTimer(other.delayTimer)
    , screenScale(other.screenScale)
{
    Reflect();
}

void CamArc::Reflect()
{
    AddVariable("length", &length);
    AddVariable("currentLength", &currentLength);
    AddVariable("trackDepth", &trackDepth);
    AddVariable("triggerTreshold", &triggerTreshold);
    AddVariable("speed", &speed);
    AddVariable("viewportLoc", &viewportLoc);
    AddVariable("shipPos", &shipPos);
    AddVariable("startPos", &startPos);
    AddVariable("currentPos", &currentPos);
    AddVariable("nextPos", &nextPos);
    AddVariable("trackStr", &trackStr);
}

Component* CamArc::GetClass()
{
    return new CamArc();
}

Component* CamArc::Clone()
{
    return new CamArc(*this);
}

CamArc::~CamArc() = default;

// The angle comes in degrees and is converted here, because the matrix is built from radians.
ZVector3 CamArc::RotatedAbout(const ZVector3& offset, const ZVector3& axis, const float degrees)
{
    MathLib::ZMatrix3 turn;
    turn.Rotate(axis, MathLib::DegToRad(degrees));
    return MathLib::Transform(turn, offset);
}

void CamArc::Start()
{
    for (Gamepad& pad : InputManager::GetInstance().GetAllController())
    {
        if (pad.connected)
        {
            portNum = pad.GetPort();
        }
    }
    Interface::FactoryInterface* const factory = GetFactory();
    camAxisObject = factory->FindGameObjectHandleWithTag("camAxis");
    cameraObject = factory->FindGameObjectHandle("MainCamera");
    playerObject = factory->FindGameObjectHandleWithTag("Player");
    // Zero marks the cached component pointers as out of date, so that the next RefreshPartners
    // looks them up from the handles just taken.
    partnersSeenAt = 0;
    hold = true;
}

void CamArc::RefreshPartners()
{
    // The raw component pointers are kept while the store's generation stays the same; once it
    // changes they are fetched again through the handles, before UpdateArc uses them.
    if (partnersSeenAt == Interface::storeGeneration)
    {
        return;
    }
    partnersSeenAt = Interface::storeGeneration;
    camAxis = ComponentOf<CamAxis>(camAxisObject);
    focusTransform = ComponentOf<Transform>(focusObject);
    cameraTransform = ComponentOf<Transform>(cameraObject);
    playerTransform = ComponentOf<Transform>(playerObject);
}

void CamArc::Update()
{
    if (hold)
    {
        return;
    }
    const InputManager& input = InputManager::GetInstance();
    portNum = input.GetFirstControllerPort();
    if (portNum > 0)
    {
        Gamepad& pad = InputManager::GetInstance().GetController(portNum);
        rightStickX = pad.RightStick_X();
        rightStickY = pad.RightStick_Y();
        leftStickX = pad.LeftStick_X();
        leftStickY = pad.LeftStick_Y();
    }
    UpdateArc();
}

// Reads the viewportLoc that UpdateArc has just computed, so it must be called after the
// projection. With a threshold of 0.3 and the ship at x = 0.4, holding "d" gives 1, while holding
// "a" gives 0, since that steers back towards the middle.
int CamArc::PushDirection() const
{
    const InputManager& input = InputManager::GetInstance();
    if (viewportLoc.x > triggerTreshold && (input.GetKey("d") || leftStickX >= cStickPush))
    {
        return 1;
    }
    if (viewportLoc.x < -triggerTreshold && (input.GetKey("a") || leftStickX <= -cStickPush))
    {
        return -1;
    }
    return 0;
}

void CamArc::UpdateArc()
{
    const float dt = ZTime::GetInstance().deltaTime;
    // The timer has to pass startDelay before anything moves: with a delay of 0.5 and steps of 0.2
    // it reads 0, 0.2 and 0.4 on three waiting steps, and the fourth step, at 0.6, goes on.
    if (startDelay >= delayTimer)
    {
        delayTimer += dt;
        return;
    }
    RefreshPartners();
    if (cameraTransform == nullptr || playerTransform == nullptr || focusTransform == nullptr || camAxis == nullptr)
    {
        missing.Report(cBehaviour, "\"MainCamera\", the object tagged \"Player\", the arc's focus or the CamAxis "
                                   "on \"camAxis\": the camera stays where it is");
        return;
    }
    shipPos = playerTransform->m_position;
    const graphics& renderer = graphics::GetInstance();
    viewportLoc = renderer.World2Screen(MathLib::ZVector4(shipPos.x, shipPos.y, shipPos.z, 1.0f));
    const int direction = PushDirection();
    const float half = length * 0.5f;
    // currentLength is an angle in degrees measured from the arrival point, not a distance. With
    // length 90, speed 30 and dt 0.1 a push adds 3 degrees, so 44 becomes 45, the limit. length
    // must not be negative, as std::clamp needs its lower bound first.
    currentLength = std::clamp(currentLength + static_cast<float>(direction) * speed * dt, -half, half);
    screenPos = viewportLoc * screenScale;
    lookOffset = ZVector3(screenPos.x, screenPos.y, 0.0f);
    // The fixed arcOffset is turned by the whole angle each time rather than nudging the last
    // position, so rounding errors do not build up.
    nextPos = focusTransform->m_world_pos + RotatedAbout(arcOffset, focusY, currentLength);
    // trackStr is the share of the remaining gap closed in one step: at 0.1 a gap of 10 shrinks to
    // 9, then to 8.1.
    cameraTransform->m_position = MathLib::Lerp(cameraTransform->m_position, nextPos, trackStr);
    // The aim shifts with the ship's place on the screen: at viewport x = 0.5 and a screenScale of
    // 2 it moves one unit along world x.
    const ZVector3 look = focusTransform->m_position + lookOffset - cameraTransform->m_position;
    cameraTransform->LookAt(look, false, cWorldUp);
    // This reads the axes before SetLookAt below replaces them, so the ship aims along the view
    // published earlier, not the one just computed.
    playerTransform->LookAt(camAxis->endVecLookAt * 1000.0f, true, cWorldUp);
    CamAxis::SetLookAt(*camAxis, look);
}
