#include "player/CommonShipSys.h"

#include "reflection/ClassRegistry.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<CommonShipSys>(), true);

} // namespace

CommonShipSys::CommonShipSys()
{
    Reflect();
    currHullHealth = maxHullHealth;
}

CommonShipSys::CommonShipSys(const CommonShipSys& other)
    : Monobehaviour(other)
    , alignedFaction(other.alignedFaction)
    , destroyOnDeath(other.destroyOnDeath)
    , camShakeOnHit(other.camShakeOnHit)
    , maxHullHealth(other.maxHullHealth)
    , currHullHealth(other.currHullHealth)
    , maxShieldHealth(other.maxShieldHealth)
    , currShieldHealth(other.currShieldHealth)
    , invinTime(other.invinTime)
    , invinTimer(other.invinTimer)
    , shieldObject(other.shieldObject)
    , shieldRegen(other.shieldRegen)
    , regenDelay(other.regenDelay)
    , regenTimer(other.regenTimer)
    , regenPaused(other.regenPaused)
    , invulVfxObject(other.invulVfxObject)
    , vfxUseWorldPos(other.vfxUseWorldPos)
    , isStrongToBullets(other.isStrongToBullets)
    , immuneToBullets(other.immuneToBullets)
    , hitListener(other.hitListener)
    , explosionPrefabName(other.explosionPrefabName)
    , hitVfxPrefabName(other.hitVfxPrefabName)
    , invulVfxPrefabName(other.invulVfxPrefabName)
{
    Reflect();
}

void CommonShipSys::Reflect()
{
    AddVariable("alignedFaction", &alignedFaction);
    AddVariable("destroyOnDeath", &destroyOnDeath);
    AddVariable("camShakeOnHit", &camShakeOnHit);
    AddVariable("maxHullHealth", &maxHullHealth);
    AddVariable("currHullHealth", &currHullHealth);
    AddVariable("maxShieldHealth", &maxShieldHealth);
    AddVariable("invinTime", &invinTime);
    AddVariable("shieldRegen", &shieldRegen);
    AddVariable("regenDelay", &regenDelay);
    AddVariable("vfxUseWorldPos", &vfxUseWorldPos);
    AddVariable("isStrongToBullets", &isStrongToBullets);
    AddVariable("immuneToBullets", &immuneToBullets);
    AddVariable("explosionPrefabName", &explosionPrefabName);
    AddVariable("hitVfxPrefabName", &hitVfxPrefabName);
    AddVariable("invulVfxPrefabName", &invulVfxPrefabName);
}

Component* CommonShipSys::GetClass()
{
    return new CommonShipSys();
}

Component* CommonShipSys::Clone()
{
    return new CommonShipSys(*this);
}

CommonShipSys::~CommonShipSys() = default;

void CommonShipSys::Start()
{
    currHullHealth = maxHullHealth;
    GameObject* const shield = owner != nullptr ? owner->GetChildByName("EnemyShield_1") : nullptr;
    if (shield != nullptr)
    {
        shieldObject = GetFactory()->GetGameObjectHandleByID(shield->id);
    }
    currShieldHealth = shieldObject != nullptr ? maxShieldHealth : 0.0f;
}
