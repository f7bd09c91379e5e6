/*
 * Launches missiles on request, limited by a cooldown and by the ammunition of the player's
 * WeaponsController. Update counts the time since the last launch; Fire checks cooldown,
 * controller and ammunition in that order, then pays, places the missile at the muzzle and hands
 * it its settings. From there the missile flies on its own.
 */
#include "player/MissleBarrel.h"

#include "platform/SoundManager.h"
#include "player/MissleSwarm.h"
#include "player/WeaponSupport.h"
#include "player/WeaponsController.h"
#include "reflection/ClassRegistry.h"
#include "runtime/Transform.h"
#include "runtime/ZTime.h"

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<MissleBarrel>(), true);

const char* const cName = "MissleBarrel";

} // namespace

MissleBarrel::MissleBarrel()
{
    Reflect();
}

MissleBarrel::MissleBarrel(const MissleBarrel& other)
    : Monobehaviour(other)
    , fireInterval(other.fireInterval)
    , offset(other.offset)
    , speed(other.speed)
    , trackingStr(other.trackingStr)
    , lifetime(other.lifetime)
    , audio(other.audio)
    , damage(other.damage)
    , fireTimer(other.fireTimer)
    , targetID(other.targetID)
    , missing(other.missing)
{
    Reflect();
}

void MissleBarrel::Reflect()
{
    AddVariable("fireInterval", &fireInterval);
    AddVariable("offset", &offset);
    AddVariable("speed", &speed);
    AddVariable("trackingStr", &trackingStr);
    AddVariable("lifetime", &lifetime);
    AddVariable("audio", &audio);
    AddVariable("damage", &damage);
}

Component* MissleBarrel::GetClass()
{
    return new MissleBarrel();
}

Component* MissleBarrel::Clone()
{
    return new MissleBarrel(*this);
}

MissleBarrel::~MissleBarrel() = default;

void MissleBarrel::Update()
{
    fireTimer += ZTime::GetInstance().deltaTime;
}

void MissleBarrel::Fire()
{
    // The timer starts at zero, so the first launch waits a full fireInterval as well.
    if (fireTimer < fireInterval)
    {
        return;
    }
    WeaponsController* const weapons = PlayerWeapons();
    if (weapons == nullptr)
    {
        missing.Report(cName, "WeaponsController on the object tagged \"Player\": the launcher does not fire");
        return;
    }
    if (weapons->missleCurrentAmmo <= 0.0f)
    {
        // The timer is not reset here, so an empty launcher plays this sound again on the next
        // call.
        SoundManager::GetInstance().PlayAudio("E_2", false, 0.2f);
        return;
    }
    // Ammunition and cooldown are spent before the prefab is placed, so a launch whose prefab is
    // missing costs the same.
    weapons->missleCurrentAmmo -= 1.0f;
    fireTimer = 0.0f;
    const Transform* const barrel = owner->GetComponent<Transform>();
    const Muzzle aim = barrel != nullptr ? MuzzleOf(*barrel, offset) : Muzzle();
    GameObject* const placed = PlacePrefab("MissleProjectile", aim.spawnPoint, cName, missing);
    MissleSwarm* const missile = ConfiguredPart<MissleSwarm>(placed, "MissleProjectile", cName, "MissleSwarm", missing);
    if (missile != nullptr)
    {
        missile->speed = ShipSpeed() + speed;
        missile->trackingStr = trackingStr;
        missile->lifetime = lifetime;
        missile->damage = damage;
        // Without a target the missile keeps the targetID it came with; -1 there makes it fly
        // straight on.
        if (targetID != -1)
        {
            missile->targetID = targetID;
        }
    }
    SoundManager::GetInstance().PlayAudio("M_FIRE", false, 0.3f);
}
