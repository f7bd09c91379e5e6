/*
 * Free helpers with which weapon code finds the player's components, places prefabs, deals damage
 * and works out where a barrel points, plus the light used as a muzzle flash. The finders look the
 * tagged object up again on each call and keep no pointer, so a missing object or component ends
 * in null, zero or no action. MuzzleFlash does keep state between calls: Attach has to run first,
 * to make the flash, remember its colour and darken it, and Light then puts that colour back for a
 * shot.
 */
#include "player/WeaponSupport.h"

#include "factory/graphics/components/LightComponent.h"
#include "physics/Rigidbody.h"
#include "player/CommonShipSys.h"
#include "player/Targetter.h"
#include "player/WeaponsController.h"
#include "runtime/ComponentOf.h"
#include "runtime/FactoryInterface.h"
#include "runtime/Transform.h"

using MathLib::ZVector3;
using MathLib::ZVector4;

WeaponsController* PlayerWeapons()
{
    GameObject* const player = GetFactory()->FindGameObjectWithTag("Player");
    return ComponentOf<WeaponsController>(player);
}

// The length of the velocity carries no sign: flying backwards at 20 gives 20 as well.
float ShipSpeed()
{
    GameObject* const player = GetFactory()->FindGameObjectWithTag("Player");
    GameObject* const rig = player != nullptr ? player->GetParent() : nullptr;
    const Rigidbody* const body = ComponentOf<Rigidbody>(rig);
    return body != nullptr ? body->velocity.Length() : 0.0f;
}

void MarkPlayerHit()
{
    GameObject* const player = GetFactory()->FindGameObjectWithTag("Player");
    Targetter* const targetter = ComponentOf<Targetter>(player);
    if (targetter != nullptr)
    {
        targetter->hitFlag = true;
    }
}

void DealDamage(GameObject* const struck, const float damage)
{
    CommonShipSys* const ship = ComponentOf<CommonShipSys>(struck);
    if (ship != nullptr)
    {
        ship->TakeDamage(damage, CommonShipSys::cBulletDamage);
    }
}

// A transform without an owner counts as a root.
ZVector3 WorldPosition(const Transform& transform)
{
    // By the parent's id alone: a child goes with its parent, and every
    // missile asks this each frame.
    return transform.owner != nullptr && transform.owner->parentID != -1 ? transform.m_world_pos
                                                                         : transform.m_position;
}

// The fallback covers two cases: a ship without a parent, and a parent that has no Transform.
Transform* RigTransformOf(GameObject* const ship)
{
    GameObject* const rig = ship != nullptr ? ship->GetParent() : nullptr;
    Transform* const rigTransform = TransformOf(rig);
    return rigTransform != nullptr ? rigTransform : TransformOf(ship);
}

Transform* TransformOf(GameObject* const object)
{
    // Filed under its class name, the component is a Transform: every
    // missile asks this each frame, so the checked cast is left out.
    static const std::string cTransform = "Transform";
    return object != nullptr ? static_cast<Transform*>(object->GetComponent(cTransform)) : nullptr;
}

GameObject* PlacePrefab(const std::string& prefab, const ZVector3& position, const std::string& behaviour,
                        MissingReports& missing)
{
    GameObject* const placed = GetFactory()->InstantiatePrefab(prefab);
    if (placed == nullptr)
    {
        missing.Report(behaviour, "prefab \"" + prefab + "\"");
    }
    Transform* const transform = TransformOf(placed);
    if (transform != nullptr)
    {
        transform->m_position = position;
    }
    return placed;
}

Muzzle MuzzleOf(const Transform& barrel, const float offset)
{
    Muzzle muzzle;
    // Normalised because a model matrix axis can carry the barrel's scale; offset then counts in
    // world units.
    muzzle.forward = barrel.m_modelMatrix.Basis3Z().Normalized();
    muzzle.spawnPoint = WorldPosition(barrel) + muzzle.forward * offset;
    return muzzle;
}

void MuzzleFlash::Attach(GameObject& barrel, const std::string& behaviour)
{
    handle = GetFactory()->InstantiatePrefabHandle("BarrelFlash");
    flash = handle != nullptr ? *handle : nullptr;
    if (flash == nullptr)
    {
        ReportMissing(behaviour, "prefab \"BarrelFlash\": shots show no flash");
        return;
    }
    flash->SetParent(barrel.id);
    const Transform* const barrelTransform = barrel.GetComponent<Transform>();
    Transform* const flashTransform = flash->GetComponent<Transform>();
    // A child's position is scaled by its parent, so dividing by s keeps the flash 1 up and 10
    // ahead in world units: at s = 0.1 the local position is (0, 10, 100). Only x is read, which
    // takes the barrel's scale as uniform.
    const float s = barrelTransform != nullptr ? barrelTransform->m_scale.x : 0.0f;
    if (flashTransform != nullptr)
    {
        // A barrel of no width keeps the flash on itself rather than at an
        // infinite distance.
        flashTransform->m_position = s != 0.0f ? ZVector3(0.0f, 1.0f / s, 10.0f / s) : ZVector3();
    }
    flashLight = flash->GetComponent<LightComponent>();
    if (flashLight == nullptr)
    {
        ReportMissing(behaviour, "LightComponent on the prefab \"BarrelFlash\": shots show no flash");
        return;
    }
    // Saved before the next line darkens the light; the other way round, Light would restore
    // black.
    flashColour = flashLight->m_diffuseIntensity;
    flashLight->m_diffuseIntensity = ZVector4(0.0f, 0.0f, 0.0f, 1.0f);
}

void MuzzleFlash::Light()
{
    flash = handle != nullptr ? *handle : nullptr;
    flashLight = ComponentOf<LightComponent>(flash);
    if (flashLight != nullptr)
    {
        flashLight->m_diffuseIntensity = flashColour;
    }
}
