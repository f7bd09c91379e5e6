#pragma once

#include "infrastructure/Missing.h"
#include "math/Vector3.h"
#include "math/Vector4.h"
#include "runtime/GameObject.h"
#include "runtime/GameObjectHolder.h"

#include <string>

class LightComponent;
class Transform;
class WeaponsController;

// What the barrels and projectiles share: the player's controller, the ship
// rig's speed, where a barrel points, the HUD's hit marker and damage.

// The WeaponsController on the object tagged "Player"; null when either is
// missing.
WeaponsController* PlayerWeapons();
// The speed of the Rigidbody of the player's parent, the ship rig; 0 without
// one.
float              ShipSpeed();
// The hit marker of the Targetter on the player flashes.
void               MarkPlayerHit();
// An ordinary hit on the object's CommonShipSys, when it has one.
void               DealDamage(GameObject* struck, float damage);
// The world position of a child, the position of a root.
MathLib::ZVector3  WorldPosition(const Transform& transform);
// The Transform of the ship's parent, the rig whose axes and angles the
// weapons follow; the ship's own without a rig; null without a ship.
Transform*         RigTransformOf(GameObject* ship);
// The object's Transform; null for no object.
Transform*         TransformOf(GameObject* object);
// A new instance of the prefab at position; null, with one line from this
// reporter, when the prefab is missing.
GameObject*        PlacePrefab(const std::string& prefab, const MathLib::ZVector3& position,
                               const std::string& behaviour, MissingReports& missing);

// A barrel's muzzle: its forward F (the world matrix's Z axis, normalised)
// and its spawn point S, "offset" in front of it.
struct Muzzle
{
    MathLib::ZVector3 forward;
    MathLib::ZVector3 spawnPoint;
};
Muzzle             MuzzleOf(const Transform& barrel, float offset);

// A barrel's muzzle flash: an instance of "BarrelFlash" on the barrel, kept
// dark until a shot lights it with the colour its prefab gave it.
struct MuzzleFlash
{
    void               Attach(GameObject& barrel, const std::string& behaviour);
    void               Light();

    GameObject*        flash = nullptr;
    LightComponent*    flashLight = nullptr;
    MathLib::ZVector4  flashColour;
    // Read through for each shot: the flash may go before the barrel.
    GameObjectHolder   handle;
};

// The component T of an object just placed from prefab; null, with one
// line from this reporter, when the prefab lacks it: the object then runs
// as the prefab made it.
template<typename T>
T* ConfiguredPart(GameObject* placed, const std::string& prefab, const std::string& behaviour,
                  const std::string& className, MissingReports& missing)
{
    if (placed == nullptr)
    {
        return nullptr;
    }
    T* const part = placed->GetComponent<T>();
    if (part == nullptr)
    {
        missing.Report(behaviour, className + " on the prefab \"" + prefab + "\": placed unconfigured");
    }
    return part;
}
