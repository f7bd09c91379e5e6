/*
 * Spends HUD charges on volleys of homing missiles at listed enemies near the ship on the screen.
 * Start launches two coroutines that share trackedTargets: TrackTargets fills it from targetList
 * and refreshes the screen positions, while VolleyLoop waits for fireDown and starts a LaunchSwarm
 * for each enemy in range. LaunchSwarm creates the missiles, lets them arm and then gives their
 * sensors the target; each missile also gets its own TrailFollow. Game objects needed after a
 * yield are kept by handle, since they can be destroyed between frames.
 */
#include "player/SwarmTrack.h"

#include "cutscenes/CamAxis.h"
#include "cutscenes/CamTransit.h"
#include "factory/graphics/Graphics.h"
#include "infrastructure/Compare.h"
#include "infrastructure/Coroutines.h"
#include "infrastructure/SeedSource.h"
#include "math/MathFunctions.h"
#include "math/Matrix3.h"
#include "math/Vector4.h"
#include "physics/Rigidbody.h"
#include "platform/Gamepad.h"
#include "platform/InputManager.h"
#include "platform/SoundManager.h"
#include "player/MicroTrack.h"
#include "player/RangeCol.h"
#include "reflection/ClassRegistry.h"
#include "runtime/ComponentOf.h"
#include "runtime/CoroutineSystem.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"
#include "runtime/ZTime.h"
#include "ui/PlayerUI.h"

#include <functional>
#include <random>

using MathLib::ZVector2;
using MathLib::ZVector3;

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<SwarmTrack>(), true);

const char* const cName = "SwarmTrack";
const int         cArcMode = 1;
// Seconds between the launch and the moment the sensors are given their target.
const float       cArmingTime = 0.3f;
const float       cVolleyPause = 1.0f;
// The launch speed goes into the Rigidbody's velocity and the homing speed into MicroTrack, so the
// two are tuned apart.
const float       cLaunchSpeed = 25.0f;
const float       cHomingSpeed = 20.0f;
const float       cLaunchDistance = 5.0f;

ZVector2 ScreenOf(GameObject& object)
{
    Transform* const transform = object.GetComponent<Transform>();
    const ZVector3 position = transform != nullptr ? transform->m_position : ZVector3();
    // The fourth component of 1 makes this a point and not a direction, so the camera's
    // translation counts in the projection.
    return graphics::GetInstance().World2Screen(MathLib::ZVector4(position, 1.0f));
}

} // namespace

SwarmTrack::SwarmTrack()
{
    Reflect();
}

SwarmTrack::SwarmTrack(const SwarmTrack& other)
    : Monobehaviour(other)
    , maxRadius(other.maxRadius)
    , incrementMult(other.incrementMult)
    , maxTargets(other.maxTargets)
    , damage(other.damage)
    , swarmPerTgt(other.swarmPerTgt)
    , fireValue(other.fireValue)
    , fireDown(other.fireDown)
    , currentRadius(other.currentRadius)
    , padPort(other.padPort)
    , targetList(other.targetList)
    , trackedTargets(other.trackedTargets)
    , player(other.player)
    , playerTransform(other.playerTransform)
    , camTransit(other.camTransit)
    , camAxis(other.camAxis)
    , playerUI(other.playerUI)
    , uiHandle(other.uiHandle)
    , camAxisHandle(other.camAxisHandle)
    , playerHandle(other.playerHandle)
    , cameraHandle(other.cameraHandle)
    , missing(other.missing)
{
    Reflect();
}

void SwarmTrack::Reflect()
{
    AddVariable("maxRadius", &maxRadius);
    AddVariable("incrementMult", &incrementMult);
    AddVariable("maxTargets", &maxTargets);
    AddVariable("damage", &damage);
    AddVariable("swarmPerTgt", &swarmPerTgt);
}

Component* SwarmTrack::GetClass()
{
    return new SwarmTrack();
}

Component* SwarmTrack::Clone()
{
    return new SwarmTrack(*this);
}

SwarmTrack::~SwarmTrack() = default;

void SwarmTrack::Start()
{
    uiHandle = GetFactory()->FindGameObjectHandle("UI");
    camAxisHandle = GetFactory()->FindGameObjectHandleWithTag("camAxis");
    playerHandle = GetFactory()->FindGameObjectHandleWithTag("Player");
    cameraHandle = GetFactory()->FindGameObjectHandleWithTag("MainCamera");
    RefreshPartners();
    // Both coroutines walk and erase from trackedTargets. Neither yields inside its walk, so
    // neither finds the list half changed or loses its iterator to the other; keep it so.
    StartCoroutine(TrackTargets(), owner);
    StartCoroutine(VolleyLoop(), owner);
}

void SwarmTrack::Update()
{
    InputManager& input = InputManager::GetInstance();
    padPort = input.GetFirstControllerPort();
    // RefreshPartners has to stand first: the tests after it follow camTransit and playerUI, which
    // are known to be non-null only once it returns true.
    const bool armed = RefreshPartners() && camTransit->mode == cArcMode && !camTransit->inTransit &&
                       playerUI->chargeCount > 0;
    if (!armed)
    {
        // Drops a press sampled earlier, so that it cannot set off a volley once the weapon is
        // armed again.
        fireDown = false;
        return;
    }
    // Overwritten every frame, so a click made during the pause after a volley is not remembered.
    fireDown = padPort > 0 ? input.GetController(padPort).IsPressed("y") : input.GetMouseButtonDown("right");
}

ZEnum<void> SwarmTrack::TrackTargets()
{
    for (;;)
    {
        // An enemy that went before it was taken over is dropped here. Duplicates are not
        // filtered: an enemy handed in twice is tracked twice and draws two swarms.
        for (const GameObjectHolder& incoming : targetList)
        {
            if (incoming != nullptr)
            {
                trackedTargets.push_back({ incoming, ScreenOf(**incoming) });
            }
        }
        targetList.clear();
        for (std::vector<TrackedTarget>::iterator tracked = trackedTargets.begin(); tracked != trackedTargets.end();)
        {
            if (tracked->target == nullptr)
            {
                // erase returns the element after the removed one, so this branch must not advance
                // the iterator as well.
                tracked = trackedTargets.erase(tracked);
                continue;
            }
            tracked->screenPosition = ScreenOf(**tracked->target);
            ++tracked;
        }
        co_yield WaitSeconds(0.0f);
    }
}

ZEnum<void> SwarmTrack::VolleyLoop()
{
    for (;;)
    {
        co_yield MakeCompare<bool, std::equal_to<bool>, 0>(&fireDown, fireValue);
        // Partners, charges and targets may have changed since Update sampled the button, so they
        // are tested again. The yield before continue is needed: fireDown may still be true, and
        // the loop would otherwise spin without letting the frame end.
        if (!RefreshPartners() || playerUI->chargeCount <= 0 || trackedTargets.empty())
        {
            co_yield WaitSeconds(0.0f);
            continue;
        }
        const ZVector2 ship = ScreenOf(*player);
        currentRadius = maxRadius;
        // One charge pays for the whole volley, however many enemies are in range, and it is spent
        // even if none is.
        playerUI->UseCharge();
        for (std::vector<TrackedTarget>::iterator tracked = trackedTargets.begin(); tracked != trackedTargets.end();)
        {
            if (tracked->target == nullptr)
            {
                tracked = trackedTargets.erase(tracked);
                continue;
            }
            // Squares are compared to save a root. With maxRadius at 1, an enemy off by (0.6, 0.6)
            // gives 0.72 and is fired at; one off by (0.8, 0.8) gives 1.28 and is not.
            if ((tracked->screenPosition - ship).LengthSq() < currentRadius * currentRadius)
            {
                // The handle goes by value because the coroutine outlives this walk; a reference
                // into trackedTargets would dangle after an erase.
                StartCoroutine(LaunchSwarm(tracked->target), owner);
            }
            ++tracked;
        }
        SoundManager::GetInstance().PlayAudio("ST_FIRE", false, 0.5f);
        // fireDown is not looked at during this wait, so a pad button held down fires about once a
        // second.
        co_yield WaitSeconds(cVolleyPause);
        currentRadius = 0.0f;
        co_yield WaitSeconds(0.0f);
    }
}

// The sensors are held by handle: a missile destroyed while arming (a
// shield destroys "bob"s) takes its sensor along, and the hand-over skips it.
ZEnum<void> SwarmTrack::LaunchSwarm(GameObjectHolder target)
{
    std::mt19937 generator(FreshSeed(&DeviceSeed));
    std::uniform_real_distribution<double> cone(17.0, 20.0);
    std::uniform_real_distribution<double> bearing(0.0, 360.0);
    std::vector<GameObjectHolder> sensors;
    // LaunchMissile follows playerTransform and camAxis without testing them, so it may be called
    // only after RefreshPartners has returned true, with no yield between.
    if (target != nullptr && RefreshPartners())
    {
        for (int i = 0; i < swarmPerTgt; ++i)
        {
            GameObjectHolder sensor;
            // Drawn into a variable of its own because C++ leaves the order of two draws inside
            // one argument list open.
            const double coneDegrees = cone(generator);
            LaunchMissile(sensor, coneDegrees, bearing(generator));
            // The holder stays empty when the prefab or its child is missing; the hand-over below
            // passes over it.
            sensors.push_back(sensor);
        }
    }
    float elapsed = 0.0f;
    // Frame times are added before the yield: with frames of 0.125 s the sum goes 0.125, 0.25,
    // 0.375, and the hand-over comes after three yields.
    while (elapsed < cArmingTime)
    {
        elapsed += ZTime::GetInstance().deltaTime;
        co_yield WaitSeconds(0.0f);
    }
    // If the enemy died meanwhile, the sensors keep their latch without a target and so take no
    // other one by touch.
    if (target == nullptr)
    {
        co_return;
    }
    for (const GameObjectHolder& sensor : sensors)
    {
        RangeCol* const range = ComponentOf<RangeCol>(sensor);
        if (range != nullptr)
        {
            // Written straight into the sensor because its latch makes OnCollisionEnter refuse
            // contacts. The pointer and the handle are set together, so that TargetGiven and
            // TargetTransform speak of the same object.
            range->target = *target;
            range->targetHandle = target;
            range->targetTransform = target->GetComponent<Transform>();
        }
    }
}

ZEnum<void> SwarmTrack::TrailFollow(GameObjectHolder missile)
{
    const GameObjectHolder trail = GetFactory()->InstantiatePrefabHandle("bobTrail");
    if (trail == nullptr)
    {
        missing.Report(cName, "prefab \"bobTrail\": the missiles fly without trails");
        co_return;
    }
    while (missile != nullptr)
    {
        // Resolved again each frame, since either object may have gone during the yield.
        Transform* const followed = ComponentOf<Transform>(missile);
        Transform* const trailing = ComponentOf<Transform>(trail);
        if (followed != nullptr && trailing != nullptr)
        {
            trailing->m_position = followed->m_position;
        }
        co_yield WaitSeconds(0.0f);
    }
    // The trail stays at the last copied position for three seconds instead of vanishing with its
    // missile, and may itself be gone by then, hence the test that follows.
    co_yield WaitSeconds(3.0f);
    if (trail != nullptr)
    {
        trail->Destroy();
    }
}

bool SwarmTrack::RefreshPartners()
{
    playerUI = ComponentOf<PlayerUI>(uiHandle);
    camAxis = ComponentOf<CamAxis>(camAxisHandle);
    player = playerHandle != nullptr ? *playerHandle : nullptr;
    playerTransform = ComponentOf<Transform>(playerHandle);
    camTransit = ComponentOf<CamTransit>(cameraHandle);
    // Each partner is reported by itself, so that several missing ones are all named and not just
    // the first.
    if (playerUI == nullptr)
    {
        missing.Report(cName, "PlayerUI on an object named \"UI\": the swarm does not fire");
    }
    if (camAxis == nullptr)
    {
        missing.Report(cName, "CamAxis on the object tagged \"camAxis\": the swarm does not fire");
    }
    if (playerTransform == nullptr)
    {
        missing.Report(cName, "object tagged \"Player\": the swarm does not fire");
    }
    if (camTransit == nullptr)
    {
        missing.Report(cName, "CamTransit on the object tagged \"MainCamera\": the swarm does not fire");
    }
    // player needs no test of its own: its Transform was found through the same handle, so a
    // non-null Transform means a non-null player.
    return playerUI != nullptr && camAxis != nullptr && playerTransform != nullptr && camTransit != nullptr;
}

// Backwards out of the ship, coneDegrees off the look direction at
// bearingDegrees around the ship's Z axis; latched at once, so that it takes
// no other target while it arms.
void SwarmTrack::LaunchMissile(GameObjectHolder& sensorOut, const double coneDegrees, const double bearingDegrees)
{
    const GameObjectHolder missile = GetFactory()->InstantiatePrefabHandle("bob");
    if (missile == nullptr)
    {
        missing.Report(cName, "prefab \"bob\": the swarm launches nothing");
        return;
    }
    std::list<GameObject*>& children = missile->GetChildren();
    if (!children.empty() && children.front() != nullptr)
    {
        // Only the first child counts as the sensor; with no children sensorOut stays empty and
        // the missile still flies, without homing.
        sensorOut = GetFactory()->GetGameObjectHandleByID(children.front()->id);
    }
    RangeCol* const range = ComponentOf<RangeCol>(sensorOut);
    if (range == nullptr)
    {
        missing.Report(cName, "RangeCol on the first child of \"bob\": the missiles do not home");
    }
    StartCoroutine(TrailFollow(missile), owner);
    if (range != nullptr)
    {
        range->latched = true;
    }
    Rigidbody* const body = missile->GetComponent<Rigidbody>();
    Transform* const placed = missile->GetComponent<Transform>();
    MicroTrack* const micro = missile->GetComponent<MicroTrack>();
    if (micro != nullptr)
    {
        micro->speed = cHomingSpeed;
        micro->swarmMode = true;
        micro->sensorHandle = sensorOut;
        micro->sensor = range;
        micro->damage = damage;
        micro->body = body;
        micro->ownTransform = placed;
    }
    Transform* const own = owner->GetComponent<Transform>();
    if (placed != nullptr)
    {
        placed->m_scale = placed->m_scale * 0.5f;
        // The missile starts ahead along the look direction but is sent back against it. At its
        // launch velocity it covers these 5 units in about 0.2 s, less than the arming time.
        placed->m_position = (own != nullptr ? own->m_position : ZVector3()) + camAxis->endVecLookAt * cLaunchDistance;
    }
    MathLib::ZMatrix3 cone;
    // Tilt first, then turn. When the look direction lies along the ship's forward axis, a cone of
    // 18 and a bearing of 90 tip the heading 18 degrees sideways from straight back, then carry
    // that tilt a quarter turn round to the vertical, still 18 degrees off.
    cone.Rotate(playerTransform->m_up, MathLib::DegToRad(static_cast<float>(coneDegrees)));
    MathLib::ZMatrix3 around;
    around.Rotate(playerTransform->m_forward, MathLib::DegToRad(static_cast<float>(bearingDegrees)));
    const ZVector3 heading = MathLib::Transform(around, MathLib::Transform(cone, -camAxis->endVecLookAt));
    if (body != nullptr)
    {
        body->velocity = heading * cLaunchSpeed;
    }
}
