#pragma once

#include "infrastructure/Missing.h"
#include "math/Vector3.h"
#include "runtime/GameObjectHolder.h"
#include "runtime/Monobehaviour.h"

class PlayerUI;
class Rigidbody;
class Transform;

// The player's weapon codes; no weapon has 2. The HUD keys its ammunition
// display by them.
enum WeaponType : int
{
    Laser = 0,
    Missile = 1,
    Kinetic = 3,
};

// One of the two gun bodies on the ship.
struct BarrelSlot
{
    GameObject*       object = nullptr;
    // Its place and turn on the ship.
    MathLib::ZVector3 homePosition;
    MathLib::ZVector3 homeRotation;
    Rigidbody*        body = nullptr;
    Transform*        transform = nullptr;
    // The object is read through it each frame: it may be destroyed.
    GameObjectHolder  handle;
};

// The player's weapons on the ship tagged "Player": the ammunition of each
// weapon, which the barrels spend a shot at a time, and the targets the
// targeting HUD picks for the barrels. It reads the selection and fire
// input, hands the target to both gun bodies and fires the selected
// weapon's barrels. A selection plays the switch: the gun bodies are thrown
// off and slow down, new ones fly in from behind and attach, and the
// weapon is refilled.
class WeaponsController : public Monobehaviour
{
public:
    WeaponsController();
    // The copy's variables are its own; it drives the same gun bodies.
    WeaponsController(const WeaponsController& other);

    Component*  GetClass() override;
    Component*  Clone() override;
                ~WeaponsController() override;

    // Every weapon full, the kinetic gun selected; the HUD, the pad and the
    // two gun bodies found.
    void        Start() override;
    void        Update() override;

    int         currentEquipedIndex = 0;
    // Neither input nor fire is read while a switch runs.
    bool        switching = false;
    float       trackingStr = 0.0f;
    float       speed = 0.0f;
    float       kineticMaxAmmo = 50.0f;
    float       missleMaxAmmo = 20.0f;
    float       lazerMaxAmmo = 40.0f;
    float       kineticCurrentAmmo = 0.0f;
    float       missleCurrentAmmo = 0.0f;
    float       lazerCurrentAmmo = 0.0f;
    // Object ids, -1 for none: a locked target wins over the nearest one for
    // the gun and the laser.
    int         lockedTargetID = -1;
    int         nearestTargetID = -1;

    PlayerUI*   playerUI = nullptr;
    int         equippedWeapon = Kinetic;
    // 1-based; 0 without a pad.
    int         padPort = 0;
    // The pad's place in the cycle: 0 kinetic, 1 laser, 2 missile.
    int         padCycle = 0;
    bool        returning = false;
    bool        flySoundPlayed = false;
    GameObject* player = nullptr;
    BarrelSlot  leftBarrel;
    BarrelSlot  rightBarrel;

private:
    void        Reflect();
    void        Bind(BarrelSlot& slot, GameObject** entry);
    void        Refresh(BarrelSlot& slot);
    PlayerUI*   HUD();
    void        HandOverTarget();
    void        ReadWeaponKeys();
    void        Select(int weapon);
    void        DetachBarrels();
    void        SlowDetachedBarrels();
    void        SpawnGunBodies();
    void        AttachGunBodies();
    void        Attach();
    void        Refill();
    void        FireWeapons();
    bool        HasBothBarrels() const;
    float&      CurrentAmmo(int weapon);
    float       MaxAmmo(int weapon) const;
    Transform*  Ship() const;
    Transform*  Rig() const;

    GameObjectHolder uiObject;
    MissingReports   missing;
};
