/*
 * Fires bursts of laser shots in which damage and picture are separate: a shot hurts its target
 * the moment it leaves the barrel, and the bolt, flash and delayed impact sound follow as show.
 * While bursting is set, Update runs burstTimer and lets FireBurstShot decide on a shot; otherwise
 * it runs fireTimer, the rest since the last burst. Ammunition comes from the player's
 * WeaponsController, looked up anew for each attempt. Start must attach the muzzle flash before a
 * shot lights it.
 */
#include "player/LaserBarrel.h"

#include "platform/SoundManager.h"
#include "player/LazerProjectile.h"
#include "player/WeaponsController.h"
#include "reflection/ClassRegistry.h"
#include "runtime/FactoryInterface.h"
#include "runtime/Transform.h"
#include "runtime/ZTime.h"
#include "ui/DelayedLazerImpact.h"

using MathLib::ZVector3;

namespace
{

// The comma expression registers the type during static initialization; the constant exists for
// that side effect.
[[maybe_unused]] const bool cRegistered = (RegisterComponentType<LaserBarrel>(), true);

const char* const cName = "LaserBarrel";
// How far a bolt without a target flies.
const float cUntargetedRange = 999.0f;

} // namespace

LaserBarrel::LaserBarrel()
{
    Reflect();
}

LaserBarrel::LaserBarrel(const LaserBarrel& other)
    : Monobehaviour(other)
    , fireInterval(other.fireInterval)
    , burstInterval(other.burstInterval)
    , maxBurstCount(other.maxBurstCount)
    , damage(other.damage)
    , offset(other.offset)
    , maxRange(other.maxRange)
    , projectileLifetime(other.projectileLifetime)
    , projectileSpeed(other.projectileSpeed)
    , audio(other.audio)
    , targetID(other.targetID)
    , bursting(other.bursting)
    , fireTimer(other.fireTimer)
    , burstTimer(other.burstTimer)
    , shotsFired(other.shotsFired)
    , impactDelay(other.impactDelay)
    , muzzle(other.muzzle)
    , missing(other.missing)
{
    // Registers the addresses of this copy's own fields; those registered by the other object
    // point into that object.
    Reflect();
}

void LaserBarrel::Reflect()
{
    AddVariable("fireInterval", &fireInterval);
    AddVariable("burstInterval", &burstInterval);
    AddVariable("maxBurstCount", &maxBurstCount);
    AddVariable("damage", &damage);
    AddVariable("offset", &offset);
    AddVariable("maxRange", &maxRange);
    AddVariable("projectileLifetime", &projectileLifetime);
    AddVariable("projectileSpeed", &projectileSpeed);
    AddVariable("audio", &audio);
}

Component* LaserBarrel::GetClass()
{
    return new LaserBarrel();
}

Component* LaserBarrel::Clone()
{
    return new LaserBarrel(*this);
}

LaserBarrel::~LaserBarrel() = default;

void LaserBarrel::Start()
{
    muzzle.Attach(*owner, cName);
}

void LaserBarrel::Update()
{
    const float dt = ZTime::GetInstance().deltaTime;
    if (bursting)
    {
        burstTimer += dt;
        FireBurstShot();
    }
    // Tested again instead of an else: a burst that ended in the call above already counts this
    // frame towards the rest.
    if (!bursting)
    {
        fireTimer += dt;
    }
}

void LaserBarrel::FireBurstShot()
{
    WeaponsController* const weapons = PlayerWeapons();
    // With a burstInterval of 0.1 and frames of 0.04 s, the bolt goes on the third frame, at 0.12
    // s.
    if (burstTimer >= burstInterval && shotsFired < maxBurstCount && weapons != nullptr)
    {
        // Running dry ends the burst early, so the sound plays once a burst and not on each frame.
        if (weapons->lazerCurrentAmmo <= 0.0f)
        {
            SoundManager::GetInstance().PlayAudio("E_2", false, 0.2f);
            EndBurst();
            return;
        }
        Shoot(*weapons);
    }
    if (weapons == nullptr)
    {
        missing.Report(cName, "WeaponsController on the object tagged \"Player\": the laser does not fire");
    }
    // Checked after the shot, so the last bolt ends the burst in the same call: with maxBurstCount
    // 3, when shotsFired goes from 2 to 3. A count of zero ends it without a shot.
    if (shotsFired >= maxBurstCount || weapons == nullptr)
    {
        EndBurst();
    }
}

void LaserBarrel::EndBurst()
{
    shotsFired = 0;
    fireTimer = 0.0f;
    bursting = false;
}

void LaserBarrel::Shoot(WeaponsController& weapons)
{
    GameObject* const target = GetFactory()->GetGameObjectByID(targetID);
    weapons.lazerCurrentAmmo -= 1.0f;
    const Transform* const barrel = owner->GetComponent<Transform>();
    const Muzzle aim = barrel != nullptr ? MuzzleOf(*barrel, offset) : Muzzle();
    GameObject* const bolt = PlacePrefab("LazerProjectile", aim.spawnPoint, cName, missing);

    const Transform* const targetTransform = TransformOf(target);
    ZVector3 direction = aim.forward;
    float range = cUntargetedRange;
    if (targetTransform != nullptr)
    {
        direction = (WorldPosition(*targetTransform) - aim.spawnPoint).Normalized();
        range = (targetTransform->m_position - aim.spawnPoint).Length();
        DealDamage(target, damage);
    }
    // The ship's own speed is added so that a fast ship does not catch up with its bolts. A ship
    // at 40 and a projectileSpeed of 60 give 100; a target 200 away then gets an impact delay of 2
    // s.
    const float speed = ShipSpeed() + projectileSpeed;
    LazerProjectile* const projectile =
        ConfiguredPart<LazerProjectile>(bolt, "LazerProjectile", cName, "LazerProjectile", missing);
    // The bolt's Start turns direction and speed into a velocity once, so both have to be set
    // before it runs.
    if (projectile != nullptr)
    {
        projectile->direction = direction;
        projectile->lifetime = projectileLifetime;
        projectile->speed = speed;
        projectile->origin = aim.spawnPoint;
        projectile->maxRange = range;
    }
    ++shotsFired;
    burstTimer = 0.0f;

    if (audio)
    {
        SoundManager::GetInstance().PlayAudio("L_FIRE", false, 0.2f);
        if (targetTransform != nullptr)
        {
            // A bolt that does not move arrives at once: no endless delay.
            impactDelay = speed > 0.0f ? range / speed : 0.0f;
            GameObject* const impact = GetFactory()->InstantiatePrefab("LDelaySound");
            if (impact == nullptr)
            {
                missing.Report(cName, "prefab \"LDelaySound\"");
            }
            DelayedLazerImpact* const delayed = ConfiguredPart<DelayedLazerImpact>(
                impact, "LDelaySound", cName, "DelayedLazerImpact", missing);
            if (delayed != nullptr)
            {
                delayed->delay = impactDelay;
            }
        }
    }
    muzzle.Light();
}
