/*
 * Runs the player's two barrels: gives them a target each frame, fires them while the trigger is
 * held and plays the switch between three weapons. A switch moves through two flags. Select sets
 * switching and throws the old bodies off, SlowDetachedBarrels brakes them, sets returning and
 * spawns new ones, AttachGunBodies flies those in, and Attach clears the flags and refills. Firing
 * and new selections wait until that is over. The slots reach their objects through handles into
 * the object store, so Update refreshes both before other steps use the cached pointers.
 */
#include "player/WeaponsController.h"

#include "physics/Rigidbody.h"
#include "platform/InputManager.h"
#include "platform/SoundManager.h"
#include "player/KineticBarrel.h"
#include "player/LaserBarrel.h"
#include "player/MissleBarrel.h"
#include "player/WeaponSupport.h"
#include "reflection/ClassRegistry.h"
#include "runtime/ComponentOf.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"
#include "ui/PlayerUI.h"

using MathLib::ZVector3;

namespace
{

// Registers the type during static initialisation; the comma expression gives the constant a value
// to hold.
[[maybe_unused]] const bool cRegistered = (RegisterComponentType<WeaponsController>(), true);

const char* const cName = "WeaponsController";
// The pad's cycle, by its place.
const int cPadCycle[] = { Kinetic, Laser, Missile };
// Within this of its aim point a returning gun body attaches; beyond the
// far distance it flies fast.
const float cAttachDistance = 2.5f;
const float cNearDistance = 4.0f;

// A slot without a body counts as stopped. SlowDetachedBarrels relies on this: its braking loop
// uses both bodies unchecked, and a speed of 0 takes the other branch before that loop is reached.
float SpeedOf(const BarrelSlot& slot)
{
    return slot.body != nullptr ? slot.body->velocity.Length() : 0.0f;
}

// Acceleration is cleared along with the velocities, since a leftover one could set the body
// moving again.
void StopBody(BarrelSlot& slot)
{
    if (slot.body != nullptr)
    {
        slot.body->velocity = ZVector3();
        slot.body->angularVelocity = ZVector3();
        slot.body->acceleration = ZVector3();
    }
}

void SetVelocity(BarrelSlot& slot, const ZVector3& velocity)
{
    if (slot.body != nullptr)
    {
        slot.body->velocity = velocity;
    }
}

// Null when the slot's object carries another kind of barrel, so callers test the result before
// using it.
template<typename Barrel>
Barrel* BarrelOf(const BarrelSlot& slot)
{
    return ComponentOf<Barrel>(slot.object);
}

} // namespace

WeaponsController::WeaponsController()
{
    Reflect();
}

// The slots and object pointers are copied as they stand: a clone refers to the same barrels as
// its source until Start looks them up again.
WeaponsController::WeaponsController(const WeaponsController& other)
    : Monobehaviour(other)
    , currentEquipedIndex(other.currentEquipedIndex)
    , switching(other.switching)
    , trackingStr(other.trackingStr)
    , speed(other.speed)
    , kineticMaxAmmo(other.kineticMaxAmmo)
    , missleMaxAmmo(other.missleMaxAmmo)
    , lazerMaxAmmo(other.lazerMaxAmmo)
    , kineticCurrentAmmo(other.kineticCurrentAmmo)
    , missleCurrentAmmo(other.missleCurrentAmmo)
    , lazerCurrentAmmo(other.lazerCurrentAmmo)
    , lockedTargetID(other.lockedTargetID)
    , nearestTargetID(other.nearestTargetID)
    , playerUI(other.playerUI)
    , equippedWeapon(other.equippedWeapon)
    , padPort(other.padPort)
    , padCycle(other.padCycle)
    , returning(other.returning)
    , flySoundPlayed(other.flySoundPlayed)
    , player(other.player)
    , leftBarrel(other.leftBarrel)
    , rightBarrel(other.rightBarrel)
    , uiObject(other.uiObject)
    , missing(other.missing)
{
    Reflect();
}

// Hands out the addresses of this object's own members, which is why the copy constructor calls it
// too: addresses taken from the source would lead into the source.
void WeaponsController::Reflect()
{
    AddVariable("currentEquipedIndex", &currentEquipedIndex);
    AddVariable("switching", &switching);
    AddVariable("trackingStr", &trackingStr);
    AddVariable("speed", &speed);
    AddVariable("kineticMaxAmmo", &kineticMaxAmmo);
    AddVariable("missleMaxAmmo", &missleMaxAmmo);
    AddVariable("lazerMaxAmmo", &lazerMaxAmmo);
    AddVariable("kineticCurrentAmmo", &kineticCurrentAmmo);
    AddVariable("missleCurrentAmmo", &missleCurrentAmmo);
    AddVariable("lazerCurrentAmmo", &lazerCurrentAmmo);
}

// Gives an object with default values, where Clone carries the current state over. Neither pointer
// is kept here.
Component* WeaponsController::GetClass()
{
    return new WeaponsController();
}

Component* WeaponsController::Clone()
{
    return new WeaponsController(*this);
}

WeaponsController::~WeaponsController() = default;

void WeaponsController::Start()
{
    equippedWeapon = Kinetic;
    kineticCurrentAmmo = kineticMaxAmmo;
    missleCurrentAmmo = missleMaxAmmo;
    lazerCurrentAmmo = lazerMaxAmmo;

    uiObject = GetFactory()->FindGameObjectHandle("UI");
    if (HUD() != nullptr)
    {
        // The current counts were filled just above, so they equal the maxima here; moved before
        // those lines, this would hand the HUD old values. The order is laser, missile, kinetic.
        playerUI->SetMaxAmmo(lazerCurrentAmmo, missleCurrentAmmo, kineticCurrentAmmo);
        playerUI->SetWeapon(equippedWeapon);
    }
    else
    {
        missing.Report(cName, "PlayerUI on an object \"UI\": the HUD shows no weapon");
    }
    player = GetFactory()->FindGameObjectWithTag("Player");
    for (const Gamepad& pad : InputManager::GetInstance().GetAllController())
    {
        if (pad.connected)
        {
            // The last connected pad wins, and only until ReadWeaponKeys sets the port again in
            // the first Update.
            padPort = pad.GetPort();
        }
    }
    padCycle = 0;

    Bind(leftBarrel, GetFactory()->FindGameObjectHandleWithTag("LeftBarrel"));
    Bind(rightBarrel, GetFactory()->FindGameObjectHandleWithTag("RightBarrel"));
    for (BarrelSlot* const slot : { &leftBarrel, &rightBarrel })
    {
        // Read while the barrels still hang on the ship, so these are mounting offsets. Bind
        // leaves them alone, which lets Attach mount a newly spawned body exactly where the first
        // one sat.
        slot->homePosition = slot->transform != nullptr ? slot->transform->m_position : ZVector3();
        slot->homeRotation = slot->transform != nullptr ? slot->transform->m_rotationAxis : ZVector3();
    }
    if (!HasBothBarrels())
    {
        missing.Report(cName, "objects tagged \"LeftBarrel\" and \"RightBarrel\": nothing fires, and a selection "
                              "switches without the animation");
    }
    if (owner->GetParent() == nullptr)
    {
        missing.Report(cName, "ship rig above \"" + owner->name + "\": the switch follows the ship's own axes");
    }
}

// Clearing the object makes Refresh look the components up afresh, whatever the slot held before.
void WeaponsController::Bind(BarrelSlot& slot, GameObject** const entry)
{
    slot.handle = entry;
    slot.object = nullptr;
    Refresh(slot);
}

// Reads the store's entry again, because the object behind a handle can go at any time. Components
// are looked up only when the object has changed; an empty entry also clears body and transform,
// so neither outlives its object.
void WeaponsController::Refresh(BarrelSlot& slot)
{
    GameObject* const object = slot.handle != nullptr ? *slot.handle : nullptr;
    if (object != slot.object || object == nullptr)
    {
        slot.object = object;
        slot.body = ComponentOf<Rigidbody>(object);
        slot.transform = ComponentOf<Transform>(object);
    }
}

// Sets playerUI as a side effect. Callers use the member only after this has returned non-null,
// since a pointer kept from an earlier frame may no longer hold.
PlayerUI* WeaponsController::HUD()
{
    playerUI = ComponentOf<PlayerUI>(uiObject);
    return playerUI;
}

// Targets are handed over before firing, so a shot uses this frame's target. ReadWeaponKeys may
// start a switch, in which case braking begins in the same frame and nothing is fired.
void WeaponsController::Update()
{
    Refresh(leftBarrel);
    Refresh(rightBarrel);
    HandOverTarget();
    ReadWeaponKeys();
    if (switching && !HasBothBarrels())
    {
        // The gun bodies went during the switch: it ends here, refilled.
        switching = false;
        returning = false;
        flySoundPlayed = false;
        Refill();
    }
    if (switching)
    {
        if (returning)
        {
            AttachGunBodies();
        }
        else
        {
            SlowDetachedBarrels();
        }
    }
    else if (HasBothBarrels())
    {
        FireWeapons();
    }
}

void WeaponsController::HandOverTarget()
{
    // An id of -1 means no target. Locked 3 and nearest 7 give 3; locked -1 and nearest 7 give 7;
    // with both at -1 the barrels are told -1, which clears their old target.
    const int target = lockedTargetID != -1 ? lockedTargetID : nearestTargetID;
    for (const BarrelSlot* const slot : { &leftBarrel, &rightBarrel })
    {
        if (equippedWeapon == Laser && BarrelOf<LaserBarrel>(*slot) != nullptr)
        {
            BarrelOf<LaserBarrel>(*slot)->targetID = target;
        }
        else if (equippedWeapon == Kinetic && BarrelOf<KineticBarrel>(*slot) != nullptr)
        {
            BarrelOf<KineticBarrel>(*slot)->targetID = target;
        }
        else if (equippedWeapon == Missile && BarrelOf<MissleBarrel>(*slot) != nullptr)
        {
            // Missiles home on the nearest target, never the locked one.
            BarrelOf<MissleBarrel>(*slot)->targetID = nearestTargetID;
        }
    }
}

void WeaponsController::ReadWeaponKeys()
{
    InputManager& input = InputManager::GetInstance();
    padPort = input.GetFirstControllerPort();
    if (switching)
    {
        return;
    }
    // A port above 0 means a pad is in use, and the number keys are then not read at all.
    if (padPort > 0)
    {
        // Held, not pressed: a held "y" cycles on after every switch.
        if (input.GetController(padPort).IsPressed("y"))
        {
            // From 0 the steps are 1, 2 and back to 0: laser, missile, kinetic.
            padCycle = (padCycle + 1) % 3;
            Select(cPadCycle[padCycle]);
        }
        return;
    }
    if (input.GetKeyDown("1"))
    {
        Select(Kinetic);
    }
    else if (input.GetKeyDown("2"))
    {
        Select(Laser);
    }
    else if (input.GetKeyDown("3"))
    {
        Select(Missile);
    }
}

// The new weapon counts as equipped at once, before the animation, so the Refill at the end fills
// the new one. Choosing the weapon already in hand is no special case: it runs the switch and
// refills too.
void WeaponsController::Select(const int weapon)
{
    equippedWeapon = weapon;
    if (HUD() != nullptr)
    {
        playerUI->SetWeapon(weapon);
    }
    // DetachBarrels uses both objects unchecked, so a missing barrel has to be turned away here.
    if (!HasBothBarrels())
    {
        Refill();
        return;
    }
    switching = true;
    DetachBarrels();
}

void WeaponsController::DetachBarrels()
{
    SoundManager::GetInstance().PlayAudio("WS_JET", false, 0.2f);
    const Transform* const ship = Ship();
    const Transform* const rig = Rig();
    const ZVector3 p = ship != nullptr ? WorldPosition(*ship) : ZVector3();
    const ZVector3 shipX = ship != nullptr ? ship->m_right : ZVector3(1.0f, 0.0f, 0.0f);
    const ZVector3 x = rig != nullptr ? rig->m_right : ZVector3(1.0f, 0.0f, 0.0f);
    const ZVector3 y = rig != nullptr ? rig->m_up : ZVector3(0.0f, 1.0f, 0.0f);
    const ZVector3 z = rig != nullptr ? rig->m_forward : ZVector3(0.0f, 0.0f, 1.0f);
    // The parents go first: from here on m_position is a world position, which is what the lines
    // below write.
    leftBarrel.object->RemoveParent();
    rightBarrel.object->RemoveParent();
    if (leftBarrel.transform != nullptr)
    {
        leftBarrel.transform->m_position = p + shipX;
        // Attach multiplies by the same ten, so the factors must change together: a mounted scale
        // of 5 becomes 0.5 in free flight and 5 again once back.
        leftBarrel.transform->m_scale = leftBarrel.transform->m_scale / 10.0f;
    }
    if (rightBarrel.transform != nullptr)
    {
        rightBarrel.transform->m_position = p - shipX;
        rightBarrel.transform->m_scale = rightBarrel.transform->m_scale / 10.0f;
    }
    // Forward and apart, with a slight opposite drift along the rig's up axis. With unit axes the
    // speed is the root of 25 + 25 + 0.25, about 7.1, well above the 1 at which
    // SlowDetachedBarrels stops the bodies.
    SetVelocity(leftBarrel, z * 5.0f + x * 5.0f - y * 0.5f);
    SetVelocity(rightBarrel, z * 5.0f - x * 5.0f + y * 0.5f);
    if (leftBarrel.body != nullptr)
    {
        leftBarrel.body->angularVelocity = ZVector3(-100.0f, 0.0f, -100.0f);
    }
    if (rightBarrel.body != nullptr)
    {
        rightBarrel.body->angularVelocity = ZVector3(-100.0f, 0.0f, 100.0f);
    }
}

void WeaponsController::SlowDetachedBarrels()
{
    // One slow body is enough to stop both, so the two sides change stage together.
    if (SpeedOf(rightBarrel) < 1.0f || SpeedOf(leftBarrel) < 1.0f)
    {
        const Transform* const rig = Rig();
        for (BarrelSlot* const slot : { &leftBarrel, &rightBarrel })
        {
            StopBody(*slot);
            if (slot->transform != nullptr && rig != nullptr)
            {
                slot->transform->m_rotationAxis = rig->m_rotationAxis;
            }
        }
        // The old bodies stay where they stopped.
        returning = true;
        // Has to come after the flag is set: when a prefab is missing, this call ends in Attach,
        // which clears returning. Set afterwards, the flag would stay up and the next switch would
        // skip the braking.
        SpawnGunBodies();
        return;
    }
    for (BarrelSlot* const slot : { &leftBarrel, &rightBarrel })
    {
        // A drag against the motion that weakens as the body slows: at speed 7 the force is 0.28.
        // The spin keeps 99 percent per call, so 100 becomes 99 and then 98.01.
        slot->body->AddForce(slot->body->velocity * -0.04f);
        slot->body->angularVelocity = slot->body->angularVelocity - slot->body->angularVelocity * 0.01f;
    }
}

void WeaponsController::SpawnGunBodies()
{
    GameObject** const left = GetFactory()->InstantiatePrefabHandle("GunbodyL");
    GameObject** const right = GetFactory()->InstantiatePrefabHandle("GunbodyR");
    if (left == nullptr || right == nullptr)
    {
        // Without new bodies the old ones come back at once, refilled:
        // waiting for bodies that never come would lock the weapons.
        missing.Report(cName, std::string("prefab \"") + (left == nullptr ? "GunbodyL" : "GunbodyR") +
                                  "\": the old gun bodies return");
        // One of the two may have been made; it is destroyed so that no single body is left
        // behind.
        for (GameObject** const made : { left, right })
        {
            if (made != nullptr && *made != nullptr)
            {
                (*made)->Destroy();
            }
        }
        // Both slots still name the old bodies, since Bind is reached only when both prefabs were
        // made.
        Attach();
        return;
    }
    Bind(leftBarrel, left);
    Bind(rightBarrel, right);

    const Transform* const ship = Ship();
    const Transform* const rig = Rig();
    const ZVector3 p = ship != nullptr ? WorldPosition(*ship) : ZVector3();
    const ZVector3 x = ship != nullptr ? ship->m_right : ZVector3(1.0f, 0.0f, 0.0f);
    const ZVector3 z = ship != nullptr ? ship->m_forward : ZVector3(0.0f, 0.0f, 1.0f);
    // One unit to each side and 30 behind the ship. For a ship at the origin with unshifted axes
    // that is (1, 0, -30) and (-1, 0, -30). The left side comes first, matching the order of the
    // loop below.
    const ZVector3 sides[] = { p + x - z * 30.0f, p - x - z * 30.0f };
    int side = 0;
    for (BarrelSlot* const slot : { &leftBarrel, &rightBarrel })
    {
        if (slot->transform != nullptr)
        {
            slot->transform->m_rotationAxis = rig != nullptr ? rig->m_rotationAxis : ZVector3();
            slot->transform->m_scale = slot->transform->m_scale / 10.0f;
            slot->transform->m_position = sides[side];
        }
        ++side;
    }
}

void WeaponsController::AttachGunBodies()
{
    const Transform* const ship = Ship();
    const Transform* const rig = Rig();
    const ZVector3 p = ship != nullptr ? WorldPosition(*ship) : ZVector3();
    const ZVector3 x = ship != nullptr ? ship->m_right : ZVector3(1.0f, 0.0f, 0.0f);
    // A slot without a Transform is measured from its own goal, so its distance comes out as zero
    // and it does not hold the other side up.
    const ZVector3 toLeft = p + x - (leftBarrel.transform != nullptr ? leftBarrel.transform->m_position : p + x);
    const ZVector3 toRight = p - x - (rightBarrel.transform != nullptr ? rightBarrel.transform->m_position : p - x);
    const float distanceLeft = toLeft.Length();
    const float distanceRight = toRight.Length();
    for (BarrelSlot* const slot : { &leftBarrel, &rightBarrel })
    {
        if (slot->transform != nullptr && rig != nullptr)
        {
            // Set again on each call so that the bodies turn with the rig while they fly in.
            slot->transform->m_rotationAxis = rig->m_rotationAxis;
        }
    }
    const auto near = [](const float distance) { return distance > cAttachDistance && distance < cNearDistance; };
    // The farther body decides for both. Distances 6 and 2 send both at 200, 3 and 2 send both at
    // 100, and 2 and 2 attach. Testing the attach distance first would mount a body that is still
    // far away.
    if (distanceLeft > cNearDistance || distanceRight > cNearDistance)
    {
        SetVelocity(leftBarrel, toLeft.Normalized() * 200.0f);
        SetVelocity(rightBarrel, toRight.Normalized() * 200.0f);
    }
    else if (near(distanceLeft) || near(distanceRight))
    {
        // The near stage can last several frames; the flag keeps the sound to one per switch, and
        // Attach lowers it again.
        if (!flySoundPlayed)
        {
            SoundManager::GetInstance().PlayAudio("WS_FLY", false, 0.1f);
            flySoundPlayed = true;
        }
        SetVelocity(leftBarrel, toLeft.Normalized() * 100.0f);
        SetVelocity(rightBarrel, toRight.Normalized() * 100.0f);
    }
    else if (distanceLeft < cAttachDistance || distanceRight < cAttachDistance)
    {
        Attach();
    }
}

// Mounts whatever the slots hold, new bodies or, after a failed spawn, the old ones. Both objects
// must exist; Update makes sure of that before it runs either stage of the switch.
void WeaponsController::Attach()
{
    for (BarrelSlot* const slot : { &leftBarrel, &rightBarrel })
    {
        StopBody(*slot);
        // Parented before the position is written, because homePosition is an offset from the
        // ship.
        slot->object->SetParent(owner->id);
        if (slot->transform != nullptr)
        {
            slot->transform->m_position = slot->homePosition;
            // A gun body mounted turned keeps pointing where it did.
            slot->transform->m_rotationAxis = slot->homeRotation;
            slot->transform->m_scale = slot->transform->m_scale * 10.0f;
        }
    }
    SoundManager::GetInstance().PlayAudio("WS_ATTACH", false, 0.3f);
    SoundManager::GetInstance().PlayAudio("WS_INIT", false, 0.2f);
    // The flags fall together: switching lets FireWeapons run again, and the next switch must
    // begin with braking and with its sound unplayed.
    switching = false;
    returning = false;
    flySoundPlayed = false;
    Refill();
}

// Fills the equipped weapon only; the other two keep the counts they had.
void WeaponsController::Refill()
{
    CurrentAmmo(equippedWeapon) = MaxAmmo(equippedWeapon);
    if (HUD() != nullptr)
    {
        playerUI->SetAmmo(equippedWeapon, CurrentAmmo(equippedWeapon));
    }
}

void WeaponsController::FireWeapons()
{
    InputManager& input = InputManager::GetInstance();
    padPort = input.GetFirstControllerPort();
    // With a pad in use the mouse button does not fire.
    const bool held = padPort > 0 ? input.GetController(padPort).IsPressed("x") : input.GetMouseButton("left");
    // The ammunition is checked once for both barrels: with one round left
    // the second finds it gone and clicks empty.
    if (held && CurrentAmmo(equippedWeapon) > 0.0f)
    {
        for (const BarrelSlot* const slot : { &leftBarrel, &rightBarrel })
        {
            MissleBarrel* const launcher = BarrelOf<MissleBarrel>(*slot);
            LaserBarrel* const laser = BarrelOf<LaserBarrel>(*slot);
            KineticBarrel* const gun = BarrelOf<KineticBarrel>(*slot);
            if (equippedWeapon == Missile && launcher != nullptr)
            {
                launcher->Fire();
            }
            else if (equippedWeapon == Laser && laser != nullptr && laser->fireTimer >= laser->fireInterval)
            {
                // The laser is not fired from here: it is only marked as bursting, and the timer
                // goes back to zero so that a held trigger cannot start another burst until
                // fireInterval is reached again. The other two get Fire on each held frame.
                laser->fireTimer = 0.0f;
                laser->bursting = true;
            }
            else if (equippedWeapon == Kinetic && gun != nullptr)
            {
                gun->Fire();
            }
        }
    }
    if (held && HUD() != nullptr)
    {
        playerUI->SetAmmo(equippedWeapon, CurrentAmmo(equippedWeapon));
    }
    // Tests the press rather than the hold, so the sounds do not repeat while the button stays
    // down. The count is read after the shots above.
    if (input.GetMouseButtonDown("left") && CurrentAmmo(equippedWeapon) <= 1.0f)
    {
        SoundManager::GetInstance().PlayAudio("E_2", false, 0.1f);
        SoundManager::GetInstance().PlayAudio("E_3", false, 0.2f);
    }
    // Keeps all three counts from staying below zero: -1 becomes 0, 3 stays 3.
    for (float* const ammo : { &kineticCurrentAmmo, &missleCurrentAmmo, &lazerCurrentAmmo })
    {
        *ammo = *ammo < 0.0f ? 0.0f : *ammo;
    }
}

// Goes by the pointers Refresh cached, so it is only as fresh as the last Refresh or Bind. Code
// that uses slot.object unchecked depends on it.
bool WeaponsController::HasBothBarrels() const
{
    return leftBarrel.object != nullptr && rightBarrel.object != nullptr;
}

// Returns a reference so that Refill can assign through it. A value that is neither Laser nor
// Missile falls to kinetic, and MaxAmmo has to choose in the same way, or a refill would mix two
// weapons.
float& WeaponsController::CurrentAmmo(const int weapon)
{
    return weapon == Laser ? lazerCurrentAmmo : weapon == Missile ? missleCurrentAmmo : kineticCurrentAmmo;
}

float WeaponsController::MaxAmmo(const int weapon) const
{
    return weapon == Laser ? lazerMaxAmmo : weapon == Missile ? missleMaxAmmo : kineticMaxAmmo;
}

Transform* WeaponsController::Ship() const
{
    return owner->GetComponent<Transform>();
}

// Without a rig this is the same Transform as Ship. It can still be null when the ship has none,
// so callers fall back to fixed axes or skip the step.
Transform* WeaponsController::Rig() const
{
    return RigTransformOf(owner);
}
