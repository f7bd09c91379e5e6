/*
 * Fires the bullets of one gun. Update only lets fireTimer grow; Fire, called from outside, checks
 * the interval and the player's ammunition, then spends a round, lights the flash attached in
 * Start, and places a KineticProjectile that it aims and configures.
 */
#include "player/KineticBarrel.h"

#include "player/KineticProjectile.h"
#include "player/WeaponsController.h"
#include "platform/SoundManager.h"
#include "reflection/ClassRegistry.h"
#include "runtime/FactoryInterface.h"
#include "runtime/Transform.h"
#include "runtime/ZTime.h"

using MathLib::ZVector3;

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<KineticBarrel>(), true);

const char* const cName = "KineticBarrel";

} // namespace

KineticBarrel::KineticBarrel()
{
    Reflect();
}

// fireTimer and targetID are copied too, so a clone continues the source's wait and aims at the
// same target.
KineticBarrel::KineticBarrel(const KineticBarrel& other)
    : Monobehaviour(other)
    , fireInterval(other.fireInterval)
    , offset(other.offset)
    , projectileSpeed(other.projectileSpeed)
    , projectileLifetime(other.projectileLifetime)
    , projectileDamage(other.projectileDamage)
    , audio(other.audio)
    , fireTimer(other.fireTimer)
    , targetID(other.targetID)
    , muzzle(other.muzzle)
    , missing(other.missing)
{
    Reflect();
}

void KineticBarrel::Reflect()
{
    AddVariable("fireInterval", &fireInterval);
    AddVariable("offset", &offset);
    AddVariable("projectileSpeed", &projectileSpeed);
    AddVariable("projectileLifetime", &projectileLifetime);
    AddVariable("projectileDamage", &projectileDamage);
    AddVariable("audio", &audio);
}

Component* KineticBarrel::GetClass()
{
    return new KineticBarrel();
}

Component* KineticBarrel::Clone()
{
    return new KineticBarrel(*this);
}

KineticBarrel::~KineticBarrel() = default;

void KineticBarrel::Start()
{
    muzzle.Attach(*owner, cName);
}

void KineticBarrel::Update()
{
    fireTimer += ZTime::GetInstance().deltaTime;
}

void KineticBarrel::Fire()
{
    // A shot sets the timer back to 0 and drops any surplus: with an interval of 0.25 and frames
    // of 0.1, the gun is ready at 0.3, not 0.25.
    if (fireTimer < fireInterval)
    {
        return;
    }
    WeaponsController* const weapons = PlayerWeapons();
    if (weapons == nullptr)
    {
        missing.Report(cName, "WeaponsController on the object tagged \"Player\": the gun does not fire");
        return;
    }
    // The count is a float: 0.5 still buys a bullet and leaves -0.5, which this test then takes as
    // empty.
    if (weapons->kineticCurrentAmmo <= 0.0f)
    {
        SoundManager::GetInstance().PlayAudio("E_2", false, 0.2f);
        return;
    }
    weapons->kineticCurrentAmmo -= 1.0f;
    fireTimer = 0.0f;
    const Transform* const barrel = owner->GetComponent<Transform>();
    const Muzzle aim = barrel != nullptr ? MuzzleOf(*barrel, offset) : Muzzle();
    muzzle.Light();

    GameObject* const bullet = PlacePrefab("KineticProjectile", aim.spawnPoint, cName, missing);
    // A targetID of -1 means no target; the bullet then follows the barrel's forward, as it does
    // when the target yields no Transform.
    const Transform* const target = targetID != -1 ? TransformOf(GetFactory()->GetGameObjectByID(targetID)) : nullptr;
    const ZVector3 direction = target != nullptr ? (WorldPosition(*target) - aim.spawnPoint).Normalized() : aim.forward;
    KineticProjectile* const projectile =
        ConfiguredPart<KineticProjectile>(bullet, "KineticProjectile", cName, "KineticProjectile", missing);
    if (projectile != nullptr)
    {
        // KineticProjectile::Start turns direction and speed into velocity once, so these fields
        // must be filled before it runs.
        projectile->direction = direction;
        projectile->lifetime = projectileLifetime;
        // The ship's speed is added so that the bullet keeps its lead: 40 plus a projectileSpeed
        // of 100 gives 140.
        projectile->speed = ShipSpeed() + projectileSpeed;
        projectile->damage = projectileDamage;
    }
    if (audio)
    {
        SoundManager::GetInstance().PlayAudio("KF_ALT", false, 0.2f);
        SoundManager::GetInstance().PlayAudio("KF_BASS", false, 0.05f);
    }
}
