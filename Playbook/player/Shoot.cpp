/*
 * Turns a held fire button into pairs of missiles through one long-running coroutine. Update
 * advances timer and samples the button; FireLoop, started by Start, waits on both, fires a
 * volley, resets them and begins again. Partner components are resolved from their handles before
 * a shot, because they may go between frames. The camera's mode chooses the prefab, and a camera
 * in transit or a frozen ship holds the fire.
 */
#include "player/Shoot.h"

#include "cutscenes/CamTransit.h"
#include "factory/graphics/components/AnimationComponent.h"
#include "infrastructure/Compare.h"
#include "infrastructure/Coroutines.h"
#include "infrastructure/SeedSource.h"
#include "math/MathFunctions.h"
#include "math/Matrix3.h"
#include "math/Random.h"
#include "platform/Gamepad.h"
#include "platform/InputManager.h"
#include "platform/SoundManager.h"
#include "player/FlatController.h"
#include "player/MicroTrack.h"
#include "reflection/ClassRegistry.h"
#include "runtime/ComponentOf.h"
#include "runtime/CoroutineSystem.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"
#include "runtime/ZTime.h"

#include <functional>
#include <iostream>
#include <random>
#include <string>

using MathLib::ZVector3;

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<Shoot>(), true);

// The two values of CamTransit::mode in which the gun fires; in any other mode FireVolley returns
// without a shot.
const int cArcMode = 1;
const int cTopDownMode = 3;

} // namespace

Shoot::Shoot()
{
    Reflect();
}

Shoot::Shoot(const Shoot& other)
    : Monobehaviour(other)
    , speed(other.speed)
    , fireCD(other.fireCD)
    , offset(other.offset)
    , damage(other.damage)
    , timer(other.timer)
    , fireValue(other.fireValue)
    , triggerHeld(other.triggerHeld)
    , playerHandle(other.playerHandle)
    , playerTransform(other.playerTransform)
    , flatController(other.flatController)
    , cameraHandle(other.cameraHandle)
    , camTransit(other.camTransit)
    , spreadAngle(other.spreadAngle)
    , padPort(other.padPort)
    , topAnimation(other.topAnimation)
    , topHandle(other.topHandle)
    , missing(other.missing)
{
    Reflect();
}

void Shoot::Reflect()
{
    // The variables are registered by address, so both constructors run this and each object binds
    // its own fields.
    AddVariable("speed", &speed);
    AddVariable("fireCD", &fireCD);
    AddVariable("offset", &offset);
    AddVariable("damage", &damage);
}

Component* Shoot::GetClass()
{
    return new Shoot();
}

Component* Shoot::Clone()
{
    return new Shoot(*this);
}

Shoot::~Shoot() = default;

void Shoot::Start()
{
    playerHandle = GetFactory()->FindGameObjectHandleWithTag("Player");
    cameraHandle = GetFactory()->FindGameObjectHandleWithTag("MainCamera");
    topHandle = GetFactory()->FindGameObjectHandleWithTag("PlayerTop");
    RefreshPartners();
    if (playerHandle == nullptr)
    {
        missing.Report("Shoot", "object tagged \"Player\": the gun does not fire");
    }
    if (cameraHandle == nullptr)
    {
        missing.Report("Shoot", "object tagged \"MainCamera\": the gun does not fire");
    }
    if (topAnimation == nullptr)
    {
        missing.Report("Shoot", "AnimationComponent on the object tagged \"PlayerTop\": no firing animation");
    }
    // Started after the handles are found, because FireLoop ends for good if the camera or the
    // ship is null when it comes to fire.
    StartCoroutine(FireLoop(), owner);
    // With several pads connected the last in the list wins, but only until the first Update asks
    // for the first controller's port.
    for (Gamepad& pad : InputManager::GetInstance().GetAllController())
    {
        if (pad.connected)
        {
            padPort = pad.GetPort();
        }
    }
}

void Shoot::Update()
{
    // Keeps growing while nothing is fired, so a press after a long pause meets no cool-down.
    timer += ZTime::GetInstance().deltaTime;
    InputManager& input = InputManager::GetInstance();
    padPort = input.GetFirstControllerPort();
    // A port above 0 replaces the mouse with the pad; the two are not combined.
    triggerHeld = padPort > 0 ? input.GetController(padPort).IsPressed("a") : input.GetMouseButton("left");
}

ZEnum<void> Shoot::FireLoop()
{
    for (;;)
    {
        // Both waits take addresses, so they follow what Update writes. The button is not tested
        // again after the cool-down, so a press let go meanwhile still fires.
        co_yield MakeCompare<bool, std::equal_to<bool>, 0>(&triggerHeld, fireValue);
        // The comparison is strict and made in whole frames: with fireCD at 0.25 and frames of 0.1
        // s, timer passes it at about 0.3.
        co_yield new Compare<float, std::greater<float>, 0>(&timer, &fireCD);
        if (cameraHandle == nullptr || playerHandle == nullptr)
        {
            std::cout << "SHOOT ZEnum Stop" << std::endl;
            // Nothing starts the loop again, so the gun stays silent from here on.
            co_return;
        }
        RefreshPartners();
        // A held shot is dropped, not postponed: timer and triggerHeld are reset below all the
        // same, and the cool-down starts over.
        const bool held = (camTransit != nullptr && camTransit->inTransit) ||
                          (flatController != nullptr && flatController->frozen);
        if (!held)
        {
            FireVolley();
            if (camTransit != nullptr && camTransit->mode == cArcMode)
            {
                ReplayTopAnimation();
            }
        }
        timer = 0.0f;
        // Makes the next pass wait until Update samples the button as down again; holding it keeps
        // the volleys coming, as Update writes this every frame.
        triggerHeld = false;
        co_yield WaitSeconds(0.0f);
    }
}

void Shoot::FireVolley()
{
    RefreshPartners();
    // 0 is neither firing mode, so without a CamTransit no missile leaves.
    const int mode = camTransit != nullptr ? camTransit->mode : 0;
    if (mode != cArcMode && mode != cTopDownMode)
    {
        return;
    }
    const std::string prefab = mode == cArcMode ? "bob_1" : "bob_2";
    // Drawn once for the pair, so both missiles are heavy or neither is.
    const bool heavy = MathLib::RandBelow(5) == 4;
    LaunchMissile(prefab, 1.0f, heavy);
    LaunchMissile(prefab, -1.0f, heavy);
    // The draw runs from 0 to 7 and the added 1 gives "NFIRE_1" to "NFIRE_8".
    SoundManager::GetInstance().PlayAudio("NFIRE_" + std::to_string(MathLib::RandBelow(8) + 1), false, 0.4f);
}

void Shoot::RefreshPartners()
{
    playerTransform = ComponentOf<Transform>(playerHandle);
    flatController = ComponentOf<FlatController>(playerHandle);
    camTransit = ComponentOf<CamTransit>(cameraHandle);
    topAnimation = ComponentOf<AnimationComponent>(topHandle);
}

void Shoot::ReplayTopAnimation()
{
    if (topAnimation == nullptr)
    {
        return;
    }
    topAnimation->SetLoop("default", false);
    topAnimation->SetFps("default", 120.0f);
    topAnimation->SetStart("default", 31.0f);
    topAnimation->SetEnd("default", 46.0f);
    // Stopped before it is played so that a volley arriving during the last animation starts it
    // over. Frames 31 to 46 at 120 a second take about an eighth of a second.
    topAnimation->Stop();
    topAnimation->Play();
}

// From ahead of this object, one ship's width to the side; heading within
// spreadAngle of the ship's Z axis, at any bearing around it.
void Shoot::LaunchMissile(const std::string& prefab, const float side, const bool heavy)
{
    GameObject* const missile = GetFactory()->InstantiatePrefab(prefab);
    if (missile == nullptr)
    {
        missing.Report("Shoot", "prefab \"" + prefab + "\": the gun fires nothing");
        return;
    }
    Transform* const own = owner->GetComponent<Transform>();
    Transform* const placed = missile->GetComponent<Transform>();
    // Without the ship's Transform the world axes stand in for its own, so the missile still gets
    // a position and a heading.
    const ZVector3 right = playerTransform != nullptr ? playerTransform->m_right : ZVector3(1.0f, 0.0f, 0.0f);
    const ZVector3 up = playerTransform != nullptr ? playerTransform->m_up : ZVector3(0.0f, 1.0f, 0.0f);
    const ZVector3 forward = playerTransform != nullptr ? playerTransform->m_forward : ZVector3(0.0f, 0.0f, 1.0f);
    if (own != nullptr && placed != nullptr)
    {
        // With offset 2 and side -1 the missile starts 2 units ahead of this object and 1 unit
        // against the ship's right.
        placed->m_position = own->m_position + forward * offset + right * side;
    }
    MicroTrack* const micro = missile->GetComponent<MicroTrack>();
    if (micro == nullptr)
    {
        return;
    }
    std::mt19937 generator(FreshSeed(&DeviceSeed));
    std::uniform_real_distribution<float> cone(0.0f, spreadAngle);
    std::uniform_real_distribution<float> bearing(0.0f, 360.0f);
    const float coneAngle = cone(generator);
    const float bearingAngle = bearing(generator);
    MathLib::ZMatrix3 rotation;
    // The tilt away from forward has to come before the turn around it: turning forward about
    // itself changes nothing, so in the reverse order the shots would spread in one plane only.
    rotation.Rotate(up, MathLib::DegToRad(coneAngle));
    ZVector3 heading = MathLib::Transform(rotation, forward);
    rotation.Rotate(forward, MathLib::DegToRad(bearingAngle));
    heading = MathLib::Transform(rotation, heading);
    micro->direction = heading;
    micro->speed = speed;
    micro->damage = damage;
    // Written only for a heavy volley, so otherwise the prefab's own value stands.
    if (heavy)
    {
        micro->heavyShot = true;
    }
}
