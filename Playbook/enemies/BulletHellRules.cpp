/*
 * Holds the steps that the bullet-hell behaviours have in common: finding the camera, the player
 * and the Mgr object, taking a bullet, hurting the player and removing a spent object. Searches
 * and component look-ups keep their last answer in function statics, so callers share one memory,
 * which is checked against the store's generation counters before use. A bullet's life runs from
 * TakeBullet through HurtPlayer to Despawn, and with pooling both ends go through the
 * BH_MinionController on the Mgr object.
 */
#include "enemies/BulletHellRules.h"

#include "cutscenes/CamTransit.h"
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
#include "runtime/Factory.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"
#include "ui/HitPointIndicator.h"

namespace
{

// One search, by name or by tag: a find remembered for a store layout, a
// miss until the store next changes (every end-of-frame flush changes it).
struct RememberedSearch
{
    RememberedSearch(const bool tag, const char* const name) : byTag(tag), key(name)
    {
    }

    bool               byTag = false;
    std::string        key;
    unsigned long long layout = 0;
    unsigned long long generation = 0;
    GameObjectHolder   found;
};

bool StillMatches(const RememberedSearch& search)
{
    if (search.found == nullptr)
    {
        return search.generation == Interface::storeGeneration;
    }
    // The layout is compared before the object is read, since after a layout change the remembered
    // object may be gone.
    if (search.layout != Interface::StoreLayoutGeneration())
    {
        return false;
    }
    const GameObject* const object = *search.found;
    return (search.byTag ? object->tag : object->name) == search.key;
}

GameObjectHolder Searched(RememberedSearch& search)
{
    if (!StillMatches(search))
    {
        search.found = search.byTag ? GetFactory()->FindGameObjectHandleWithTag(search.key)
                                    : GetFactory()->FindGameObjectHandle(search.key);
        // Both counters are stamped whatever the outcome; StillMatches then reads the generation
        // after a miss and the layout after a find.
        search.layout = Interface::StoreLayoutGeneration();
        search.generation = Interface::storeGeneration;
    }
    return search.found;
}

// The component T of an object, remembered for the last object asked while
// the store's layout stays: every bullet asks it of the same Mgr or camera.
template<typename T>
T* HeldComponentOf(const GameObjectHolder& holder)
{
    // There is one slot per T, shared by all callers. Asking for the same T on two objects in turn
    // still gives the right answer, but looks it up anew at each switch.
    static unsigned long long layout = 0;
    static const GameObject*  lookedUpFor = nullptr;
    static T*                 found = nullptr;
    GameObject* const object = holder != nullptr ? *holder : nullptr;
    if (object == nullptr)
    {
        return nullptr;
    }
    // The address alone would not do, because a new object can be given the address of a freed
    // one. A null result is remembered too, so an object without the component is not searched on
    // each call.
    if (layout != Interface::StoreLayoutGeneration() || lookedUpFor != object)
    {
        found = object->GetComponent<T>();
        lookedUpFor = object;
        layout = Interface::StoreLayoutGeneration();
    }
    return found;
}

} // namespace

BulletHell_BaseBullet* BulletOf(GameObject* const object)
{
    if (object == nullptr)
    {
        return nullptr;
    }
    BulletHell_BaseBullet* const bullet = object->GetComponent<BulletHell_BaseBullet>();
    // The spawner is returned as its base class, so writing "active" through this pointer sets the
    // bullet's field and not the emitter's own field of that name.
    return bullet != nullptr ? bullet : object->GetComponent<BulletHell_BulletSpawner>();
}

BulletHell_BaseBullet* BulletOf(const GameObjectHolder& object)
{
    return object != nullptr ? BulletOf(*object) : nullptr;
}

void Despawn(GameObject* const self, const bool usePooling, const GameObjectHolder& mgr)
{
    // With pooling off, mgr is not looked at. With pooling on but no controller found, the object
    // falls through to Destroy.
    BH_MinionController* const pool = usePooling ? HeldComponentOf<BH_MinionController>(mgr) : nullptr;
    if (pool != nullptr)
    {
        pool->ReturnToPool(GetFactory()->GetGameObjectHandleByID(self->id));
        return;
    }
    self->Destroy();
}

void HurtPlayer(GameObject& player, const float damage, bool& hitOnce, const GameObjectHolder& mgr,
                const MathLib::ZVector3& at, GameObject* const effectOwner)
{
    CommonShipSys* const ship = player.GetComponent<CommonShipSys>();
    if (ship != nullptr)
    {
        // Damage comes before the hitOnce test, so it lands on each call: three calls with damage
        // 10 call TakeDamage with 10 three times but play one sound.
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
        // mgr is dereferenced only after a shield was found through it.
        StartCoroutine(shield->ShieldHitEffect(at), effectOwner != nullptr ? effectOwner : *mgr);
    }
    hitOnce = true;
}

void HurtPlayerOnContact(const Collision& collision, const float damage, bool& hitOnce, const GameObjectHolder& mgr,
                         const MathLib::ZVector3& at)
{
    // Only the first side is examined; a contact that names the player second is ignored here.
    GameObject* const first = collision.transformA != nullptr ? collision.transformA->owner : nullptr;
    if (first == nullptr || first->tag != "Player")
    {
        return;
    }
    HurtPlayer(*first, damage, hitOnce, mgr, at);
}

GameObjectHolder TakeBullet(const std::string& prefab, const GameObjectHolder& mgr, MissingReports& reports,
                            const std::string& behaviour)
{
    BH_MinionController* const pool = HeldComponentOf<BH_MinionController>(mgr);
    // An empty mgr, or one without a controller, means a fresh instance. The handle may come back
    // empty, so callers test it before use.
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
    HitPointIndicator* const indicator = HeldComponentOf<HitPointIndicator>(mgr);
    if (indicator != nullptr)
    {
        indicator->AddTarget(bullet);
    }
}

GameObjectHolder SceneCamera()
{
    static RememberedSearch search{ false, "MainCamera" };
    return Searched(search);
}

GameObjectHolder ScenePlayer()
{
    static RememberedSearch search{ true, "Player" };
    return Searched(search);
}

GameObjectHolder SceneMgr()
{
    static RememberedSearch search{ true, "Mgr" };
    return Searched(search);
}

CamTransit* RigOf(const GameObjectHolder& camera)
{
    return HeldComponentOf<CamTransit>(camera);
}

Transform* CameraTransformOf(const GameObjectHolder& camera)
{
    return HeldComponentOf<Transform>(camera);
}

MathLib::ZVector3 SpreadAxis(const Transform& transform, const int axis)
{
    const MathLib::ZMatrix4& rotation = transform.m_rotationMatrix;
    switch (axis)
    {
    case 0:
        return rotation.Basis3Y().Normalized();
    case 1:
        return rotation.Basis3X().Normalized();
    case 2:
        return rotation.Basis3Z().Normalized();
    default:
        // Reached by values other than 0, 1 and 2, such as -1 or 3. Unlike the rows above,
        // m_forward is returned without being normalised here.
        return transform.m_forward;
    }
}
