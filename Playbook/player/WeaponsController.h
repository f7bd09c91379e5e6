#pragma once

#include "runtime/Monobehaviour.h"

// The player's weapon codes; no weapon has 2. The HUD keys its ammunition
// display by them.
enum WeaponType : int
{
    Laser = 0,
    Missile = 1,
    Kinetic = 3,
};

// The player's weapons on the ship tagged "Player": the ammunition of each
// weapon, which the barrels spend a shot at a time, and the targets the
// targeting HUD picks for the barrels.
class WeaponsController : public Monobehaviour
{
public:
    WeaponsController();
    // The copy's variables are its own.
    WeaponsController(const WeaponsController& other);

    Component*  GetClass() override;
    Component*  Clone() override;
                ~WeaponsController() override;

    // Every weapon full.
    void        Start() override;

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

private:
    void        Reflect();
};
