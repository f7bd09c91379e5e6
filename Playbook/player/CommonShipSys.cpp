/*
 * Carries a ship's hull and shield through a hit and the frames after it. A hit enters at
 * TakeDamage and reaches the hull only when the shield stage returns false. Update then works on
 * what hits leave behind: it counts down the invincibility, moves or removes the effect tied to
 * it, and refills the shield once its pause is over. The boss listener is a plain pointer, so
 * LiveListener checks it against the component store before a call and reuses the answer until the
 * store generation changes. Start has to run before the first hit, since it finds the shield.
 */
#include "player/CommonShipSys.h"

#include "bosses/DragonBossBehaviour.h"
#include "physics/Collider.h"
#include "platform/SoundManager.h"
#include "reflection/ClassRegistry.h"
#include "runtime/ComponentOf.h"
#include "runtime/CoroutineSystem.h"
#include "runtime/Factory.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"
#include "runtime/ZTime.h"
#include "ui/ShieldFlash.h"

#include <algorithm>
#include <iostream>

using MathLib::ZVector2;
using MathLib::ZVector3;

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<CommonShipSys>(), true);

const char* const cShieldChild = "EnemyShield_1";
const char* const cShatterPrefab = "ShieldShatter1";
// A bullet on a shield strong to bullets counts a fifth.
const float cStrongShieldFactor = 0.2f;

// The engine clock, found once: every ship reads it every frame.
const ZTime& engineClock = ZTime::GetInstance();

// What a hit rarely needs stays out of the code every hit runs through.
#define NOT_ON_THE_HIT_PATH __attribute__((noinline, cold))

// If the limits cross, the low one wins: Clamped(5, 0, -1) gives 0.
float Clamped(float value, float low, float high)
{
    return std::max(low, std::min(high, value));
}

// Whether listener is a component of the live store. Only the groups of
// classes that can be listeners are searched, and each entry is compared by
// address alone: a listener that has gone is never touched.
bool ListenerInStore(const DragonBossBase* listener)
{
    for (ComponentMap::value_type& group : GetFactory()->GetComponentMap())
    {
        // The first entry stands for its whole group, so one cast decides whether the group is
        // searched at all.
        if (group.second.empty() || dynamic_cast<DragonBossBase*>(group.second.begin()->second) == nullptr)
        {
            continue;
        }
        for (const ComponentGroup::value_type& entry : group.second)
        {
            if (static_cast<const void*>(entry.second) == static_cast<const void*>(listener))
            {
                // The cast is made on the store's entry, which is live, and confirms that the
                // object at this address really is the listener and not something else that now
                // occupies its memory.
                return dynamic_cast<const DragonBossBase*>(entry.second) == listener;
            }
        }
    }
    return false;
}

} // namespace

CommonShipSys::CommonShipSys()
{
    Reflect();
    currHullHealth = maxHullHealth;
}

// The cached lookups and the missing-prefab reports are left out on purpose. They start empty in
// the copy, so its first use of the listener or the flash searches again.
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
    // Reflect hands out addresses of fields, so the copy has to register its own.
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
    // Replaces any currHullHealth set through the registered variable; a ship that should start
    // damaged needs its value written after Start.
    currHullHealth = maxHullHealth;
    GameObject* const shield = owner != nullptr ? owner->GetChildByName(cShieldChild) : nullptr;
    if (shield != nullptr)
    {
        shieldObject = GetFactory()->GetGameObjectHandleByID(shield->id);
    }
    // Without the shield child the shield value is 0, whatever maxShieldHealth says.
    currShieldHealth = shieldObject != nullptr ? maxShieldHealth : 0.0f;
}

void CommonShipSys::Update()
{
    if (shieldObject != nullptr)
    {
        RegenerateShield();
    }
    if (invinTimer > 0.0f)
    {
        if (invulVfxObject != nullptr)
        {
            FollowWithInvulnerabilityEffect();
        }
        // The frame that takes the timer to 0 or below still shows the effect; the next Update
        // finds the timer spent and removes it.
        invinTimer -= engineClock.deltaTime;
    }
    else if (invulVfxObject != nullptr)
    {
        (*invulVfxObject)->Destroy();
        // The handle is emptied at once, because PlaceHitEffects creates a new effect only while
        // it is empty.
        invulVfxObject = GameObjectHolder();
    }
}

// Every ship is hit through here, so the rare steps (shake, effects, death,
// the boss) live in functions of their own and the common hit stays short.
void CommonShipSys::TakeDamage(float damage, uint8_t damageKind)
{
    // This comes before the invincibility test, so invincibility protects the hull alone and the
    // shield can be drained while it lasts.
    if (FilterDamageByShield(damage, damageKind))
    {
        return;
    }
    if (!(invinTimer > 0.0f))
    {
        if (currHullHealth > 0.0f)
        {
            currHullHealth -= damage;
            if (camShakeOnHit)
            {
                ShakeOwner();
            }
        }
        // Overkill ends at exactly 0: a hull of 15 hit for 40 goes to -25 and is clamped, so the
        // death test below and outside readers see 0.
        currHullHealth = Clamped(currHullHealth, 0.0f, maxHullHealth);
        if (!hitVfxPrefabName.empty() || !invulVfxPrefabName.empty())
        {
            PlaceHitEffects();
        }
        if (currHullHealth <= 0.0f)
        {
            Die();
        }
        // With an invinTime of 0 the timer never blocks, and every hit that passes the shield
        // counts.
        invinTimer = invinTime;
    }
    // Reached even when invincibility spared the hull, but not when the shield took the hit, which
    // is reported through OnShieldHit instead. The null test here keeps ships without a listener
    // off the slower path.
    if (hitListener != nullptr)
    {
        TellHit();
    }
}

NOT_ON_THE_HIT_PATH void CommonShipSys::ShakeOwner()
{
    Transform* const transform = OwnTransform();
    if (transform != nullptr)
    {
        // The address handed over is that of the ship's own position, not a camera's, with its
        // present value beside it.
        CoroutineSystem::GetInstance().ShakeCam(&transform->m_position, transform->m_position, 0.3f, 0.05f,
                                                ZVector2(-0.05f, 0.05f), ZVector2(-0.05f, 0.05f),
                                                ZVector2(0.0f, 0.0f));
    }
}

NOT_ON_THE_HIT_PATH void CommonShipSys::PlaceHitEffects()
{
    if (!hitVfxPrefabName.empty())
    {
        SpawnEffect(hitVfxPrefabName);
    }
    // One invulnerability effect at a time: a hit during a running effect keeps the existing one.
    if (invulVfxPrefabName.empty() || invulVfxObject != nullptr)
    {
        return;
    }
    invulVfxObject = GetFactory()->InstantiatePrefabHandle(invulVfxPrefabName);
    if (invulVfxObject == nullptr)
    {
        missing.Report("CommonShipSys", "prefab \"" + invulVfxPrefabName + "\"");
        return;
    }
    // Placed now, or it would stay at the prefab's own position until the next Update.
    FollowWithInvulnerabilityEffect();
}

NOT_ON_THE_HIT_PATH void CommonShipSys::FollowWithInvulnerabilityEffect()
{
    // Callers must have checked that invulVfxObject is not empty, as it is dereferenced without a
    // test.
    Transform* const effect = (*invulVfxObject)->GetComponent<Transform>();
    if (effect != nullptr)
    {
        effect->m_position = EffectPosition();
    }
}

NOT_ON_THE_HIT_PATH void CommonShipSys::TellHit()
{
    DragonBossBase* const listener = LiveListener();
    if (listener != nullptr)
    {
        listener->OnHit();
    }
}

NOT_ON_THE_HIT_PATH void CommonShipSys::Die()
{
    if (invulVfxObject != nullptr)
    {
        (*invulVfxObject)->Destroy();
    }
    invulVfxObject = GameObjectHolder();
    if (!explosionPrefabName.empty())
    {
        SpawnEffect(explosionPrefabName);
    }
    SoundManager::GetInstance().PlayAudio("AI_MissileExplosion", false, 0.2f);
    if (destroyOnDeath && owner != nullptr)
    {
        // TakeDamage goes on using this component after Die returns, which relies on Destroy
        // taking effect at the end of the frame and not at once.
        owner->Destroy();
    }
}

bool CommonShipSys::FilterDamageByShield(float& damage, uint8_t damageKind)
{
    if (shieldObject == nullptr)
    {
        return false;
    }
    return ShieldStage(damage, damageKind);
}

// Looked up again only after the stores have changed.
ShieldFlash* CommonShipSys::ShieldFlasher()
{
    // Both the generation and the object must match for the cached flash to be reused. A shield
    // without a flash is cached too, as null, so it isn't searched for on every hit.
    if (flasherSeenAt != Interface::storeGeneration || flasherFor != *shieldObject)
    {
        GameObject* const shield = *shieldObject;
        flasherFor = shield;
        flasher = ComponentOf<ShieldFlash>(shield);
        flasherSeenAt = Interface::storeGeneration;
    }
    return flasher;
}

bool CommonShipSys::ShieldStage(float& damage, uint8_t damageKind)
{
    // A shield can be empty without having been broken here, for example with a maxShieldHealth of
    // 0. Its object is then removed and the hit goes on to the hull with its damage unchanged.
    if (currShieldHealth <= 0.0f)
    {
        (*shieldObject)->Destroy();
        TellShieldHit();
        return false;
    }
    // An immune shield swallows the bullet before anything else happens: no flash, no loss, no
    // regeneration pause and no word to the listener.
    if (immuneToBullets && damageKind == cBulletDamage)
    {
        return true;
    }
    float flash = 0.0f;
    // An ordinary shield flashes at 0.5 for every kind of damage. A strong one doesn't flash for
    // bullets and flashes at 1.0 for the beam, which keeps its full damage.
    if (!isStrongToBullets)
    {
        flash = 0.5f;
    }
    else if (damageKind == cBulletDamage)
    {
        // A bullet of 20 becomes 4, so a shield of 100 drops to 96.
        damage *= cStrongShieldFactor;
    }
    else if (damageKind == cBeamDamage)
    {
        flash = 1.0f;
    }
    if (flash > 0.0f)
    {
        ShieldFlash* const flasher = ShieldFlasher();
        if (flasher != nullptr)
        {
            flasher->Flash(flash);
        }
    }
    // Every hit that gets this far restarts the full delay, so steady fire keeps the shield from
    // refilling.
    regenPaused = true;
    regenTimer = regenDelay;
    currShieldHealth = Clamped(currShieldHealth - damage, 0.0f, maxShieldHealth);
    if (currShieldHealth <= 0.0f)
    {
        // The breaking hit is used up whole: 30 damage on a shield of 10 leaves the hull
        // untouched, since the function still returns true.
        damage = 0.0f;
        BreakShield();
    }
    if (hitListener != nullptr)
    {
        TellShieldHit();
    }
    return true;
}

// A broken shield never comes back: its object goes at the end of the frame,
// and with it the handle and the regeneration.
void CommonShipSys::BreakShield()
{
    const GameObjectHolder shatter = GetFactory()->InstantiatePrefabHandle(cShatterPrefab);
    if (shatter == nullptr)
    {
        missing.Report("CommonShipSys", std::string("prefab \"") + cShatterPrefab + "\"");
    }
    else
    {
        DragonBossBase* const listener = LiveListener();
        Transform* const placed = (*shatter)->GetComponent<Transform>();
        // Placement has three cases. Without a live listener the effect goes to an offset from the
        // ship's world position; with a DragonBossBehaviour it becomes a child of this object and
        // the offset is relative to it; with any other listener it stays where the prefab puts it.
        if (listener == nullptr && placed != nullptr)
        {
            Transform* const own = OwnTransform();
            placed->m_position = own != nullptr ? own->m_world_pos : ZVector3();
            placed->m_position.x -= 10.0f;
            placed->m_position.y += 7.0f;
        }
        else if (dynamic_cast<DragonBossBehaviour*>(listener) != nullptr && owner != nullptr)
        {
            // On the boss's health part, which carries this component.
            (*shatter)->SetParent(owner->id);
            if (placed != nullptr)
            {
                placed->m_position = ZVector3();
                placed->m_position.y += 7.0f;
                placed->m_position.x += 200.0f;
            }
        }
    }
    SoundManager::GetInstance().PlayAudio("ShieldShatter", false, 2.0f);
    (*shieldObject)->Destroy();
}

bool CommonShipSys::AbsorbDamageWithShield(float& damage)
{
    if (shieldObject == nullptr)
    {
        return false;
    }
    if (currShieldHealth <= 0.0f)
    {
        (*shieldObject)->Destroy();
        TellShieldHit();
        return false;
    }
    regenPaused = true;
    regenTimer = regenDelay;
    currShieldHealth = Clamped(currShieldHealth - damage, 0.0f, maxShieldHealth);
    if (currShieldHealth <= 0.0f)
    {
        damage = 0.0f;
        (*shieldObject)->Destroy();
    }
    TellShieldHit();
    return true;
}

void CommonShipSys::RegenerateShield()
{
    const float dt = engineClock.deltaTime;
    // Three states: refilling, waiting on regenTimer, and the wait just over. The frame that finds
    // the timer spent only lifts the pause, and points are added from the next one.
    if (!regenPaused)
    {
        if (maxShieldHealth > currShieldHealth)
        {
            currShieldHealth += shieldRegen * dt;
        }
    }
    else if (regenTimer > 0.0f)
    {
        regenTimer -= dt;
    }
    else
    {
        regenPaused = false;
    }
}

void CommonShipSys::OnColliderHit(Collider)
{
}

void CommonShipSys::TellShieldHit()
{
    DragonBossBase* const listener = LiveListener();
    if (listener != nullptr)
    {
        listener->OnShieldHit();
    }
}

DragonBossBase* CommonShipSys::LiveListener()
{
    if (hitListener == nullptr)
    {
        return nullptr;
    }
    // An unchanged generation means the store is as it was at the last search, so the earlier
    // answer holds and no search is made. The pointer is compared too, since other code may assign
    // a new listener at any time.
    if (hitListener == listenerSeen && listenerSeenAt == Interface::storeGeneration)
    {
        return hitListener;
    }
    if (ListenerInStore(hitListener))
    {
        listenerSeen = hitListener;
        listenerSeenAt = Interface::storeGeneration;
        return hitListener;
    }
    std::cout << "CommonShipSys on \"" << (owner != nullptr ? owner->name : std::string()) << "\": its hit listener "
              << "is no longer in the scene; hits are no longer reported\n";
    // Clearing the pointer makes later calls return at the first test, so the message is printed
    // once for each lost listener.
    hitListener = nullptr;
    listenerSeen = nullptr;
    return nullptr;
}

Transform* CommonShipSys::OwnTransform()
{
    return ComponentOf<Transform>(owner);
}

ZVector3 CommonShipSys::EffectPosition()
{
    const Transform* const transform = OwnTransform();
    if (transform == nullptr)
    {
        // Without a transform, effects appear at the origin.
        return ZVector3();
    }
    return vfxUseWorldPos ? transform->m_world_pos : transform->m_position;
}

GameObject* CommonShipSys::SpawnEffect(const std::string& prefabName)
{
    GameObject* const effect = GetFactory()->InstantiatePrefab(prefabName);
    if (effect == nullptr)
    {
        missing.Report("CommonShipSys", "prefab \"" + prefabName + "\"");
        return nullptr;
    }
    Transform* const placed = effect->GetComponent<Transform>();
    if (placed != nullptr)
    {
        // Set once at creation; unlike the invulnerability effect, this one does not follow the
        // ship.
        placed->m_position = EffectPosition();
    }
    return effect;
}
