#include "player/WeaponsController.h"

#include "reflection/ClassRegistry.h"

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<WeaponsController>(), true);

} // namespace

WeaponsController::WeaponsController()
{
    Reflect();
}

WeaponsController::WeaponsController(const WeaponsController& other)
    : Monobehaviour(other)
    , kineticMaxAmmo(other.kineticMaxAmmo)
    , missleMaxAmmo(other.missleMaxAmmo)
    , lazerMaxAmmo(other.lazerMaxAmmo)
    , kineticCurrentAmmo(other.kineticCurrentAmmo)
    , missleCurrentAmmo(other.missleCurrentAmmo)
    , lazerCurrentAmmo(other.lazerCurrentAmmo)
    , lockedTargetID(other.lockedTargetID)
    , nearestTargetID(other.nearestTargetID)
{
    Reflect();
}

void WeaponsController::Reflect()
{
    AddVariable("kineticMaxAmmo", &kineticMaxAmmo);
    AddVariable("missleMaxAmmo", &missleMaxAmmo);
    AddVariable("lazerMaxAmmo", &lazerMaxAmmo);
    AddVariable("kineticCurrentAmmo", &kineticCurrentAmmo);
    AddVariable("missleCurrentAmmo", &missleCurrentAmmo);
    AddVariable("lazerCurrentAmmo", &lazerCurrentAmmo);
}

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
    kineticCurrentAmmo = kineticMaxAmmo;
    missleCurrentAmmo = missleMaxAmmo;
    lazerCurrentAmmo = lazerMaxAmmo;
}
