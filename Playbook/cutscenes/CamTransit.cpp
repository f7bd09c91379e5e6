/*
 * Carries the camera and the ship from where they are to the start of a new camera mode, then
 * hands control to the component that runs that mode. StartTransit checks the request, swaps the
 * camera's mode component for one that is held, and works out the destination; BeginTransit
 * records the start and end of the move. Update then steps an eased blend until the camera is
 * close enough, and Arrive passes the stored config on and frees the ship. The inTransit flag
 * spans all of this and turns away further requests until arrival.
 */
#include "cutscenes/CamTransit.h"

#include "cutscenes/CamArc.h"
#include "cutscenes/CamAxis.h"
#include "cutscenes/CamTunnel.h"
#include "factory/graphics/components/AnimationComponent.h"
#include "infrastructure/Coroutines.h"
#include "math/MathFunctions.h"
#include "math/Matrix3.h"
#include "platform/SoundManager.h"
#include "player/FlatController.h"
#include "reflection/ClassRegistry.h"
#include "runtime/ComponentOf.h"
#include "runtime/CoroutineSystem.h"
#include "runtime/Factory.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"
#include "runtime/ZTime.h"
#include "ui/PlayerUI.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

using MathLib::ZVector3;

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<CamTransit>(), true);

const char* const cBehaviour = "CamTransit";
// These numbers are the newMode values that callers of StartTransit pass in, so changing one here
// means changing the callers too.
const int         cArcMode = 1;
const int         cTrackMode = 2;
const int         cTopDownMode = 3;
// The controller's plane modes after an arrival.
const int         cArcPlane = 2;
const int         cTopDownPlane = 1;
const float       cArrivalDistance = 0.01f;
const float       cParticleSeconds = 1.0f;

const ZVector3 cWorldUp(0.0f, 1.0f, 0.0f);
const ZVector3 cScreenUpFromAbove(0.0f, 0.0f, -1.0f);
const ZVector3 cRiseUp(1.0f, 0.0f, 0.0f);

// Tests the handle before dereferencing it, so an unset handle comes back as a null object.
GameObject* Held(const GameObjectHolder& handle)
{
    return handle != nullptr ? *handle : nullptr;
}

// The arc's far side: west of the focus in these scenes, ahead of it elsewhere.
bool ArcsFromTheWest(const std::string& scene)
{
    // The names are matched exactly; a scene renamed without a change here falls back to the
    // focus's forward direction.
    return scene == "Level1S5" || scene == "Level2S6" || scene == "Level2S7";
}

// Thirty frames at 15 a second last 2 s, which fits inside a flight of about 3.14 s. A start above
// the end, as in 30 to 0, is how the fold is asked for.
void PlayTransformation(AnimationComponent& half, float startFrame, float endFrame)
{
    half.SetLoop("default", false);
    half.SetFps("default", 15.0f);
    half.SetStart("default", startFrame);
    half.SetEnd("default", endFrame);
    half.Stop();
    half.Play();
}

} // namespace

Component* CamTransit::GetClass()
{
    return new CamTransit();
}

Component* CamTransit::Clone()
{
    return new CamTransit(*this);
}

CamTransit::~CamTransit() = default;

void CamTransit::Start()
{
    FindPartners();
}

void CamTransit::FindPartners()
{
    Interface::FactoryInterface* const factory = GetFactory();
    camAxisObject = factory->FindGameObjectHandleWithTag("camAxis");
    cameraObject = factory->FindGameObjectHandle("MainCamera");
    playerObject = factory->FindGameObjectHandleWithTag("Player");
    topObject = factory->FindGameObjectHandleWithTag("PlayerTop");
    bottomObject = factory->FindGameObjectHandleWithTag("PlayerBottom");
    // Zero makes the RefreshPartners call below look the components up again from the new handles,
    // instead of keeping pointers found through the old ones.
    partnersSeenAt = 0;
    RefreshPartners();
    up = cWorldUp;
    initialised = true;
}

void CamTransit::RefreshPartners()
{
    if (partnersSeenAt == Interface::storeGeneration)
    {
        return;
    }
    partnersSeenAt = Interface::storeGeneration;
    camAxis = ComponentOf<CamAxis>(camAxisObject);
    cameraTransform = ComponentOf<Transform>(cameraObject);
    playerTransform = ComponentOf<Transform>(playerObject);
    flatController = ComponentOf<FlatController>(playerObject);
    topAnim = ComponentOf<AnimationComponent>(topObject);
    bottomAnim = ComponentOf<AnimationComponent>(bottomObject);
}

void CamTransit::Update()
{
    RefreshPartners();
    // Both flags are needed: BeginTransit raises stepping, StartTransit raises inTransit after it,
    // and Arrive drops them.
    if (inTransit && stepping)
    {
        UpdateTransit();
    }
    if (flatController != nullptr)
    {
        // Runs outside a transit as well, so the ship's controller keeps following the last up
        // vector that a transit left behind.
        flatController->camUp = up;
    }
}

// Runs before StartTransit changes anything, so a refused request leaves the current mode
// component in place. It also guards the dereferences of the focus and the first track point
// further down; the top-down mode uses neither and passes unchecked.
bool CamTransit::RequestIsUsable(const int newMode, const CamTransitConfig& settings) const
{
    if (newMode == cArcMode && ComponentOf<Transform>(settings.focus) == nullptr)
    {
        ReportMissing(cBehaviour, "focus with a Transform in the arc request: the camera stays where it is");
        return false;
    }
    if (newMode == cTrackMode &&
        (settings.trackObjects.empty() || ComponentOf<Transform>(settings.trackObjects.front()) == nullptr))
    {
        ReportMissing(cBehaviour, "first track point with a Transform in the track request: the camera stays where it is");
        return false;
    }
    return true;
}

void CamTransit::StartTransit(const int newMode, const int newSide, CamTransitConfig settings, const bool toTopDown)
{
    if (inTransit || !RequestIsUsable(newMode, settings))
    {
        return;
    }
    // A transit can be requested before Start has run; the partners are then found here.
    if (!initialised)
    {
        FindPartners();
    }
    RefreshPartners();
    side = newSide;
    mode = newMode;
    // The flag outlives this call: MoveCameraAndShip uses it to pick the route and the up vector,
    // and Arrive clears it.
    if (toTopDown != topDown)
    {
        topDownChanged = true;
    }
    topDown = toTopDown;

    GameObject* const camera = Held(cameraObject);
    if (camera != nullptr)
    {
        Interface::FactoryInterface* const factory = GetFactory();
        // The components of the earlier mode go first, so they cannot drive the camera during the
        // flight and the one added below starts from its default values.
        if (camera->GetComponent<CamTunnel>() != nullptr)
        {
            factory->RemoveComponent(camera, GetTypeName<CamTunnel>(), false);
        }
        if (camera->GetComponent<CamArc>() != nullptr)
        {
            factory->RemoveComponent(camera, GetTypeName<CamArc>(), false);
        }
    }
    else
    {
        missing.Report(cBehaviour, "object named \"MainCamera\": the camera does not move");
    }
    if (flatController == nullptr && mode != cTrackMode)
    {
        missing.Report(cBehaviour, "FlatController on the object tagged \"Player\": the ship does not move");
    }

    if (mode == cArcMode)
    {
        if (flatController != nullptr)
        {
            // Pairs with ReleaseShip, which lowers the flag again on arrival in this mode and in
            // the top-down one.
            flatController->inTransit = true;
        }
        if (camera != nullptr)
        {
            if (CamArc* const arc = dynamic_cast<CamArc*>(
                    GetFactory()->AddComponent(camera, GetTypeName<CamArc>(), false)))
            {
                // Held, the arc leaves the camera alone until HandOverArc has given it a focus and
                // limits.
                arc->hold = true;
            }
        }
        const Transform& focus = *ComponentOf<Transform>(settings.focus);
        const ZVector3 away = ArcsFromTheWest(GetFactory()->GetCurrentSceneName()) ? ZVector3(-1.0f, 0.0f, 0.0f)
                                                                                   : focus.m_forward;
        // With the focus at (10, 0, 0) and a trackDepth of 20, a scene that arcs from the west
        // gives (-10, 0, 0). The same depth becomes the height of the climb when leaving the
        // top-down view.
        settings.targetPos = focus.m_position + away * settings.trackDepth;
        riseHeight = settings.trackDepth;
    }
    else if (mode == cTrackMode)
    {
        if (camera != nullptr)
        {
            if (CamTunnel* const tunnel = dynamic_cast<CamTunnel*>(
                    GetFactory()->AddComponent(camera, GetTypeName<CamTunnel>(), false)))
            {
                tunnel->hold = true;
            }
        }
        settings.targetPos = ComponentOf<Transform>(settings.trackObjects.front())->m_position;
    }
    else if (mode == cTopDownMode)
    {
        if (flatController != nullptr)
        {
            flatController->inTransit = true;
            flatController->depth = settings.depth;
        }
        const ZVector3 shipX = playerTransform != nullptr ? playerTransform->m_right : ZVector3(1.0f, 0.0f, 0.0f);
        // Side 1 places the camera against the ship's right vector, 2 along it and 3 straight
        // above: basePos (0, 0, 0) with depth 50 and side 3 gives (0, 50, 0). With another side
        // the caller's own targetPos stands.
        if (side == 1 || side == 2 || side == 3)
        {
            const ZVector3 away = side == 1 ? -shipX : (side == 2 ? shipX : cWorldUp);
            settings.targetPos = settings.basePos + away * settings.depth;
        }
    }
    BeginTransit(std::move(settings));
    inTransit = true;
}

void CamTransit::BeginTransit(CamTransitConfig settings)
{
    RefreshPartners();
    phase = 0.0f;
    destination = settings.targetPos;
    // The start is frozen here because the blend is taken between fixed ends; reading the moving
    // camera instead would change the easing.
    cameraStart = CameraPosition();
    const ZVector3 viewNow = camAxis != nullptr ? camAxis->endVecLookAt : ZVector3();
    if (mode == cArcMode)
    {
        const Transform* const focus = ComponentOf<Transform>(settings.focus);
        // A direction from the arrival point to the focus, left at full length; the blend in
        // MoveCameraAndShip depends on that length.
        lookEnd = (focus != nullptr ? focus->m_position : ZVector3()) - destination;
        playerStart = ShipPosition();
        playerTarget = settings.basePos;
        lookStart = viewNow;
        // A depth of zero means the request sets none, and the controller keeps its own.
        if (settings.depth != 0.0f && flatController != nullptr)
        {
            flatController->depth = settings.depth;
        }
    }
    else if (mode == cTrackMode)
    {
        const Transform* const first =
            settings.trackObjects.empty() ? nullptr : ComponentOf<Transform>(settings.trackObjects.front());
        lookEnd = first != nullptr ? first->m_position : ZVector3();
        lookStart = viewNow;
    }
    else if (mode == cTopDownMode)
    {
        playerStart = ShipPosition();
        playerTarget = settings.basePos;
        lookStart = viewNow;
        lookEnd = playerTarget - destination;
    }
    axisZ = ZVector3(0.0f, 0.0f, 1.0f);
    axisX = ZVector3(1.0f, 0.0f, 0.0f);
    axisY = ZVector3(0.0f, 1.0f, 0.0f);
    // Moved last, after the reads above; the hand-over at arrival takes its speeds, limits and
    // track points from this copy.
    config = std::move(settings);
    stepping = true;
    if (GameObject* const camera = Held(cameraObject))
    {
        StartCoroutine(TransitParticleRoutine(), camera);
    }
}

// The particle rides twice the view's unit length ahead of the origin for a
// second; it ends by its own clock.
ZEnum<void> CamTransit::TransitParticleRoutine()
{
    const GameObjectHolder particle = GetFactory()->InstantiatePrefabHandle("TransitParticle");
    if (particle == nullptr)
    {
        missing.Report(cBehaviour, "prefab \"TransitParticle\"");
    }
    float elapsed = 0.0f;
    for (;;)
    {
        elapsed += ZTime::GetInstance().deltaTime;
        // Partners may change between two resumptions, so the axes and the particle's Transform
        // are looked up anew on each pass rather than held across the yield.
        RefreshPartners();
        Transform* const placed = ComponentOf<Transform>(particle);
        if (placed != nullptr && camAxis != nullptr)
        {
            placed->m_position = camAxis->endVecLookAt * 2.0f;
        }
        if (elapsed >= cParticleSeconds)
        {
            co_return;
        }
        co_yield WaitSeconds(0.0f);
    }
}

void CamTransit::UpdateTransit()
{
    // The phase grows by 0.5 a second and its squared sine is the blend weight: 0 at the start,
    // 0.5 at pi / 4 after about 1.57 s, and 1 at pi / 2 after about 3.14 s. The slope is zero at
    // both ends, so the move starts and stops gently.
    phase += ZTime::GetInstance().deltaTime * 0.5f;
    const float sine = std::sin(phase);
    MoveCameraAndShip(sine * sine);
    AnimateShip();
    if (camAxis != nullptr)
    {
        CamAxis::SetLookAt(*camAxis, look);
    }
    else
    {
        missing.Report(cBehaviour, "CamAxis on an object tagged \"camAxis\": the view's axes stay");
    }
    // The weight seldom lands exactly on 1, hence a small distance instead of equality. Without
    // the null test a missing camera would count as standing at the origin and could arrive at a
    // destination there.
    if (cameraTransform != nullptr && MathLib::Distance(CameraPosition(), destination) < cArrivalDistance)
    {
        Arrive();
    }
}

void CamTransit::MoveCameraAndShip(float s)
{
    const bool flies = mode == cArcMode || mode == cTopDownMode;
    if (topDownChanged && !topDown)
    {
        // Out of the top-down view: first up above the ship, then, with the
        // phase begun again, on to the destination.
        if (s >= 0.5f && arrived)
        {
            // The flag still holds true from the previous Arrive and so marks the first leg;
            // clearing it selects the second. Setting s to zero matters in this same call, as the
            // old value of 0.5 or more would throw the camera at least halfway to the destination.
            arrived = false;
            phase = 0.0f;
            s = 0.0f;
            up = cRiseUp;
            if (flatController != nullptr)
            {
                flatController->camUp = up;
            }
            cameraStart = CameraPosition();
        }
        if (arrived)
        {
            // Both blends start from the current position, so the gap shrinks by a growing share:
            // a gap of 10 becomes 9 at s = 0.1, then 7.2 at s = 0.2.
            PlaceShip(MathLib::Lerp(ShipPosition(), playerTarget, s));
            PlaceCamera(MathLib::Lerp(CameraPosition(), ShipPosition() + axisY * riseHeight, s));
            look = lookStart;
            // Doubling s brings the up vector to cRiseUp just as s reaches 0.5, where the second
            // leg takes over with that same vector.
            up = MathLib::Lerp(cScreenUpFromAbove, cRiseUp, std::min(1.0f, 2.0f * s));
            LookCamera(look, up);
        }
        else if (flies)
        {
            PlaceCamera(MathLib::Lerp(cameraStart, destination, s));
            // The second leg looks at a point 10 units ahead of the ship, recomputed from the
            // camera's new position.
            const ZVector3 shipAhead = playerTransform != nullptr ? playerTransform->m_forward * 10.0f : ZVector3();
            look = ShipPosition() + shipAhead - CameraPosition();
            LookCamera(look, cWorldUp);
            up = cWorldUp;
            if (flatController != nullptr)
            {
                flatController->camUp = up;
            }
        }
        return;
    }
    if (!flies)
    {
        return;
    }
    PlaceCamera(MathLib::Lerp(cameraStart, destination, s));
    PlaceShip(MathLib::Lerp(playerStart, playerTarget, s));
    // lookStart is a unit vector once set, while lookEnd has the length of a real distance, so a
    // small factor is enough to turn the view. With lookEnd 50 long, s = 0.5 mixes 0.9 of the old
    // view with 5 units of the new one, which already dominates.
    look = MathLib::Lerp(lookStart, lookEnd, 0.2f * s);
    if (topDownChanged)
    {
        // On the way into the top-down view the up vector tips over along with the move, since
        // world up would be parallel to a view straight down.
        up = MathLib::Lerp(cWorldUp, cScreenUpFromAbove, s);
    }
    LookCamera(look, up);
}

// The ship's halves fold for the top-down view (frames 30 down to 0) and
// unfold for the arc (0 up to 30), once per transit, with the sound.
void CamTransit::AnimateShip()
{
    if (mode != cArcMode && mode != cTopDownMode)
    {
        return;
    }
    const bool folding = mode == cTopDownMode;
    // Arrive lowers this flag, which lets the next transit play the animation and the sound again.
    if (!shipAnimStarted)
    {
        shipAnimStarted = true;
        if (topAnim == nullptr || bottomAnim == nullptr)
        {
            missing.Report(cBehaviour, "AnimationComponent on the objects tagged \"PlayerTop\" and \"PlayerBottom\"");
        }
        for (AnimationComponent* const half : { topAnim, bottomAnim })
        {
            if (half != nullptr)
            {
                PlayTransformation(*half, folding ? 30.0f : 0.0f, folding ? 0.0f : 30.0f);
            }
        }
        SoundManager::GetInstance().PlayAudio("TorvanTrans", false, 0.0f);
        return;
    }
    if (!folding)
    {
        return;
    }
    for (AnimationComponent* const half : { topAnim, bottomAnim })
    {
        // The fold counts down, so frame 0 is its end, and each half is paused there on its own.
        // Unfolding returned above and is not paused here.
        if (half != nullptr && half->frameIndex == 0)
        {
            half->Pause();
        }
    }
}

void CamTransit::Arrive()
{
    shipAnimStarted = false;
    // Closes the last gap of under 0.01 before the hand-over, because HandOverArc copies the
    // camera's position as the arc's start.
    PlaceCamera(destination);
    if (camAxis != nullptr)
    {
        CamAxis::SetLookAt(*camAxis, lookEnd);
    }
    // Readies the first leg for a later transit that leaves the top-down view.
    arrived = true;
    stepping = false;
    phase = 0.0f;
    if (mode == cArcMode)
    {
        HandOverArc();
        ReleaseShip(cArcPlane);
        inTransit = false;
    }
    else if (mode == cTrackMode)
    {
        HandOverTrack();
        inTransit = false;
    }
    else if (mode == cTopDownMode)
    {
        ReleaseShip(cTopDownPlane);
        inTransit = false;
    }
    GameObject* const ui = GetFactory()->FindGameObject("UI");
    if (PlayerUI* const hud = ComponentOf<PlayerUI>(ui))
    {
        hud->transitionPending = true;
    }
    playerStart = ZVector3();
    playerTarget = ZVector3();
    cameraStart = ZVector3();
    topDownChanged = false;
}

void CamTransit::HandOverArc()
{
    CamArc* const arc = ComponentOf<CamArc>(cameraObject);
    if (arc == nullptr)
    {
        missing.Report(cBehaviour, "CamArc on \"MainCamera\": the camera stays at the arc's start");
        return;
    }
    GameObject* const focusObject = config.focus;
    const Transform* const focus = ComponentOf<Transform>(focusObject);
    // Returning here leaves the arc held, so it does not run with an empty focus.
    if (focus == nullptr)
    {
        missing.Report(cBehaviour, "focus of the arc: the camera stays at the arc's start");
        return;
    }
    arc->hold = false;
    arc->currentPos = CameraPosition();
    arc->startPos = arc->currentPos;
    arc->length = config.arcLength;
    arc->speed = config.speed;
    arc->trackStr = config.lerpStr;
    arc->trackDepth = config.trackDepth;
    arc->triggerTreshold = config.triggerTreshold;
    arc->focusObject = GetFactory()->GetGameObjectHandleByID(focusObject->id);
    arc->focusTransform = ComponentOf<Transform>(arc->focusObject);
    arc->focusY = focus->m_up;
    arc->focusZ = focus->m_forward;
    arc->focusX = focus->m_right;
    // Measured from the focus to the arrival point, so the arc at angle zero asks for the very
    // spot where the camera now stands and the change of control causes no jump.
    arc->arcOffset = destination - focus->m_world_pos;
    // The limits lie half the arc to either side: an arcLength of 90 gives turns of +45 and -45
    // degrees, the same range to which CamArc clamps its angle.
    arc->maxArcPos = focus->m_position + CamArc::RotatedAbout(arc->arcOffset, arc->focusY, config.arcLength * 0.5f);
    arc->minArcPos = focus->m_position + CamArc::RotatedAbout(arc->arcOffset, arc->focusY, -config.arcLength * 0.5f);
}

void CamTransit::HandOverTrack()
{
    CamTunnel* const tunnel = ComponentOf<CamTunnel>(cameraObject);
    if (tunnel == nullptr)
    {
        missing.Report(cBehaviour, "CamTunnel on \"MainCamera\": the camera stays at the track's start");
        return;
    }
    tunnel->hold = false;
    tunnel->speed = config.speed;
    tunnel->lerpStr = config.lerpStr;
    tunnel->changeRange = config.changeRange;
    tunnel->trackPoints.clear();
    for (GameObject* const point : config.trackObjects)
    {
        // A null point still takes up a slot, which keeps the tunnel's indices in step with the
        // configured list.
        tunnel->trackPoints.emplace_back(point != nullptr ? GetFactory()->GetGameObjectHandleByID(point->id)
                                                          : nullptr);
    }
    tunnel->trackNumber = 0;
}

void CamTransit::ReleaseShip(const int arrivedMode)
{
    if (flatController == nullptr)
    {
        return;
    }
    flatController->inTransit = false;
    // Clears the points left from before the transit, so the controller does not carry on towards
    // them from the ship's new position.
    flatController->currentPoint = ZVector3();
    flatController->nextPoint = ZVector3();
    flatController->arrivedMode = arrivedMode;
}

ZVector3 CamTransit::CameraPosition() const
{
    // The origin stands in for a missing camera, so callers to whom that matters test
    // cameraTransform themselves.
    return cameraTransform != nullptr ? cameraTransform->m_position : ZVector3();
}

ZVector3 CamTransit::ShipPosition() const
{
    return playerTransform != nullptr ? playerTransform->m_position : ZVector3();
}

void CamTransit::PlaceCamera(const ZVector3& position)
{
    if (cameraTransform != nullptr)
    {
        cameraTransform->m_position = position;
    }
}

void CamTransit::PlaceShip(const ZVector3& position)
{
    if (playerTransform != nullptr)
    {
        playerTransform->m_position = position;
    }
}

void CamTransit::LookCamera(const ZVector3& direction, const ZVector3& upVector)
{
    if (cameraTransform != nullptr)
    {
        cameraTransform->LookAt(direction, false, upVector);
    }
}
