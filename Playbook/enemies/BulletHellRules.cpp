#include "enemies/BulletHellRules.h"

#include "enemies/BH_MinionController.h"
#include "enemies/BulletHell_BaseBullet.h"
#include "enemies/BulletHell_BulletSpawner.h"
#include "infrastructure/Coroutines.h"
#include "infrastructure/Missing.h"
#include "physics/Collision.h"
#include "platform/SoundManager.h"
#include "player/CommonShipSys.h"
#include "player/PlayerHitShield.h"
#include "runtime/ComponentOf.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"
#include "ui/HitPointIndicator.h"

BulletHell_BaseBullet* BulletOf(GameObject* const object)
{
    if (object == nullptr)
    {
        return nullptr;
    }
    BulletHell_BaseBullet* const bullet = object->GetComponent<BulletHell_BaseBullet>();
    return bullet != nullptr ? bullet : object->GetComponent<BulletHell_BulletSpawner>();
}

BulletHell_BaseBullet* BulletOf(const GameObjectHolder& object)
{
    return object != nullptr ? BulletOf(*object) : nullptr;
}

void Despawn(GameObject* const self, const bool usePooling, const GameObjectHolder& mgr)
{
    BH_MinionController* const pool = usePooling ? ComponentOf<BH_MinionController>(mgr) : nullptr;
    if (pool != nullptr)
    {
        pool->ReturnToPool(GetFactory()->GetGameObjectHandleByID(self->id));
        return;
    }
    self->Destroy();
}

void HurtPlayerOnContact(const Collision& collision, const float damage, bool& hitOnce, const GameObjectHolder& mgr,
                         const MathLib::ZVector3& at)
{
    GameObject* const first = collision.transformA != nullptr ? collision.transformA->owner : nullptr;
    if (first == nullptr || first->tag != "Player")
    {
        return;
    }
    HurtPlayer(*first, damage, hitOnce, mgr, at);
}

void HurtPlayer(GameObject& player, const float damage, bool& hitOnce, const GameObjectHolder& mgr,
                const MathLib::ZVector3& at, GameObject* const effectOwner)
{
    CommonShipSys* const ship = player.GetComponent<CommonShipSys>();
    if (ship != nullptr)
    {
        ship->TakeDamage(damage, 0);
    }
    if (hitOnce)
    {
        return;
    }
    SoundManager::GetInstance().PlayAudio("AI_LaserHit_1", false, 0.2f);
    PlayerHitShield* const shield = ComponentOf<PlayerHitShield>(mgr);
    if (shield != nullptr)
    {
        StartCoroutine(shield->ShieldHitEffect(at), effectOwner != nullptr ? effectOwner : *mgr);
    }
    hitOnce = true;
}

GameObjectHolder TakeBullet(const std::string& prefab, const GameObjectHolder& mgr, MissingReports& reports,
                            const std::string& behaviour)
{
    BH_MinionController* const pool = ComponentOf<BH_MinionController>(mgr);
    const GameObjectHolder bullet =
        pool != nullptr ? pool->TakeFromPool(prefab) : GameObjectHolder(GetFactory()->InstantiatePrefabHandle(prefab));
    if (bullet == nullptr)
    {
        reports.Report(behaviour, "bullet from the prefab \"" + prefab + "\": that bullet is skipped");
    }
    return bullet;
}

void WatchBullet(const GameObjectHolder& mgr, const GameObjectHolder& bullet)
{
    HitPointIndicator* const indicator = ComponentOf<HitPointIndicator>(mgr);
    if (indicator != nullptr)
    {
        indicator->AddTarget(bullet);
    }
}
