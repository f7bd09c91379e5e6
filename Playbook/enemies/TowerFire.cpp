/*
 * Fires volleys from a tower's orb while the camera rig is in its arc mode. Start stores handles
 * to the orb, the manager and the camera and launches FireLoop as a coroutine on the owner; there
 * is no Update. The loop checks the mode, lets the orb's light grow, and at the end of the
 * interval calls Fire for each shot, with the sound in a coroutine of its own. Components are
 * looked up again after every wait, because their objects may have gone meanwhile.
 */
#include "enemies/TowerFire.h"

#include "cutscenes/CamTransit.h"
#include "enemies/BulletHell_BaseBullet.h"
#include "factory/graphics/components/LightComponent.h"
#include "infrastructure/Coroutines.h"
#include "platform/SoundManager.h"
#include "reflection/ClassRegistry.h"
#include "runtime/ComponentOf.h"
#include "runtime/CoroutineSystem.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"
#include "runtime/ZTime.h"
#include "ui/HitPointIndicator.h"

#include <algorithm>

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<TowerFire>(), true);

const char* const cBehaviour = "TowerFire";
const int         cArcMode = 1;
// Fire writes this range, turn rate and seek time over whatever the bullet prefab sets.
const float       cShotRange = 200.0f;
const float       cShotTurnRate = 75.0f;
const float       cShotSeekSeconds = 5.0f;
const float       cSoundDelay = 1.0f;
const float       cSoundVolume = 0.7f;

} // namespace

TowerFire::TowerFire()
{
    Reflect();
}

// The reports in missing are not copied, so a clone starts with a fresh set. Reflect has to run
// here too, since it registers addresses inside this object.
TowerFire::TowerFire(const TowerFire& other)
    : Monobehaviour(other)
    , interval(other.interval)
    , burstInterval(other.burstInterval)
    , burstFireCount(other.burstFireCount)
    , projectileName(other.projectileName)
    , orbTag(other.orbTag)
    , orb(other.orb)
    , mgr(other.mgr)
    , mainCamera(other.mainCamera)
    , decayRate(other.decayRate)
    , maxIntensity(other.maxIntensity)
    , minIntensity(other.minIntensity)
{
    Reflect();
}

void TowerFire::Reflect()
{
    AddVariable("interval", &interval);
    AddVariable("burstInterval", &burstInterval);
    AddVariable("burstFireCount", &burstFireCount);
    AddVariable("projectileName", &projectileName);
    AddVariable("orbTag", &orbTag);
    AddVariable("decayRate", &decayRate);
    AddVariable("maxIntensity", &maxIntensity);
    AddVariable("minIntensity", &minIntensity);
}

Component* TowerFire::GetClass()
{
    return new TowerFire();
}

Component* TowerFire::Clone()
{
    return new TowerFire(*this);
}

TowerFire::~TowerFire() = default;

void TowerFire::Start()
{
    Interface::FactoryInterface* const factory = GetFactory();
    orb = factory->FindGameObjectHandleWithTag(orbTag);
    mgr = factory->FindGameObjectHandleWithTag("Mgr");
    mainCamera = factory->FindGameObjectHandleWithTag("MainCamera");
    StartCoroutine(FireLoop(), owner);
}

// Without a rig the answer is false, which keeps FireLoop idling instead of ending it, so a camera
// found later can still start the fire.
bool TowerFire::InArcMode()
{
    const CamTransit* const rig = ComponentOf<CamTransit>(mainCamera);
    if (rig == nullptr)
    {
        missing.Report(cBehaviour, "CamTransit on an object tagged \"MainCamera\": it never fires");
        return false;
    }
    return rig->mode == cArcMode;
}

// May return null, so callers test the result. Fire also uses it as a condition for shooting.
LightComponent* TowerFire::OrbLight()
{
    LightComponent* const light = ComponentOf<LightComponent>(orb);
    if (light == nullptr)
    {
        missing.Report(cBehaviour, "LightComponent on an object tagged \"" + orbTag + "\": the orb neither glows nor fires");
    }
    return light;
}

ZEnum<void> TowerFire::FireLoop()
{
    float timer = 0.0f;
    for (;;)
    {
        if (!InArcMode())
        {
            // Hands control back to the coroutine system; without a yield on this path the endless
            // loop would never return. The timer keeps its value outside the arc.
            co_yield WaitSeconds(0.0f);
            continue;
        }
        timer += ZTime::GetInstance().deltaTime;
        LightComponent* const light = OrbLight();
        if (light != nullptr)
        {
            // Despite its name decayRate makes the light grow: at 2 per second, an orb dimmed to
            // 2.9 reaches about 4.9 after an interval of 1 s.
            light->m_diffuseIntensity.x =
                std::min(light->m_diffuseIntensity.x + ZTime::GetInstance().deltaTime * decayRate, maxIntensity);
        }
        if (timer < interval)
        {
            co_yield WaitSeconds(0.0f);
            continue;
        }
        // The timer stands still during the volley. With the defaults, six waits of 0.2 s and then
        // a fresh interval of 1 s put the starts of two volleys about 2.2 s apart.
        for (int shot = 0; shot < burstFireCount; ++shot)
        {
            Fire();
            // The volley runs on outside the arc, but silently.
            if (InArcMode())
            {
                StartCoroutine(PlayLaserSoundDelayed(), owner);
            }
            co_yield WaitSeconds(burstInterval);
            // Looked up anew after the wait, which the earlier pointer may not have outlived. The
            // orb dims one burstInterval after its shot, not at the shot.
            LightComponent* const dimmed = OrbLight();
            if (dimmed != nullptr)
            {
                dimmed->m_diffuseIntensity.x = minIntensity;
            }
        }
        timer = 0.0f;
        co_yield WaitSeconds(0.0f);
    }
}

void TowerFire::Fire()
{
    const Transform* const from = ComponentOf<Transform>(orb);
    // Tested before the prefab is instantiated, so a missing orb leaves no stray shot behind.
    if (from == nullptr || OrbLight() == nullptr)
    {
        return;
    }
    const GameObjectHolder shot = GetFactory()->InstantiatePrefabHandle(projectileName);
    if (shot == nullptr)
    {
        missing.Report(cBehaviour, "prefab \"" + projectileName + "\"");
        return;
    }
    Transform* const placed = ComponentOf<Transform>(shot);
    if (placed != nullptr)
    {
        placed->m_position = from->m_world_pos;
    }
    BulletHell_BaseBullet* const bullet = ComponentOf<BulletHell_BaseBullet>(shot);
    if (bullet != nullptr)
    {
        bullet->maxRange = cShotRange;
        bullet->angularVel = cShotTurnRate;
        bullet->seekDuration = cShotSeekSeconds;
    }
    else
    {
        missing.Report(cBehaviour, "BulletHell_BaseBullet on prefab \"" + projectileName + "\"");
    }
    HitPointIndicator* const indicator = ComponentOf<HitPointIndicator>(mgr);
    if (indicator != nullptr)
    {
        indicator->AddTarget(shot);
    }
}

ZEnum<void> TowerFire::PlayLaserSoundDelayed()
{
    // Waiting in a separate coroutine leaves the volley's rhythm alone: with shots 0.2 s apart,
    // the first sound falls due at about the time of the sixth shot.
    co_yield WaitSeconds(cSoundDelay);
    SoundManager::GetInstance().PlayAudio("BH_LaserShort", false, cSoundVolume);
}
