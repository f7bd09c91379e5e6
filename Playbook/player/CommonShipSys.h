#pragma once

#include "infrastructure/Missing.h"
#include "math/Vector3.h"
#include "runtime/GameObjectHolder.h"
#include "runtime/Monobehaviour.h"

#include <cstdint>
#include <string>

class Collider;
class DragonBossBase;
class ShieldFlash;
class Transform;

// The side a ship fights on; stored and edited, read by nothing.
enum class Faction : int
{
    Neutral = 0,
    Player = 1,
    Enemy = 2,
};

// The hull and shield of every ship: the player, fighters, minions, towers
// and boss parts. All damage arrives through TakeDamage: the shield first,
// then the hull, then a short invincibility. Health bars, death checks, the
// AI and the bosses read and write the fields directly.
class CommonShipSys : public Monobehaviour
{
public:
    // Damage kinds: every ordinary hit, and the charge beam.
    static constexpr uint8_t cBulletDamage = 0;
    static constexpr uint8_t cBeamDamage = 1;

    CommonShipSys();
    // The copy's variables are its own; it refers to the same shield, effect
    // and boss as its source.
    CommonShipSys(const CommonShipSys& other);

    Component*       GetClass() override;
    Component*       Clone() override;
                     ~CommonShipSys() override;

    // A full hull; the shield only with a child "EnemyShield_1".
    void             Start() override;
    // Shield regeneration; the invulnerability effect follows the ship while
    // the invincibility lasts and goes on the first frame after it.
    void             Update() override;

    virtual void     TakeDamage(float damage, uint8_t damageKind);
    // The shield stage without the bullet rules, the flash and the shatter
    // effect; nothing calls it.
    virtual bool     AbsorbDamageWithShield(float& damage);
    // The shield stage of TakeDamage; true when the shield took the whole hit.
    virtual bool     FilterDamageByShield(float& damage, uint8_t damageKind);
    virtual void     RegenerateShield();
    virtual void     OnColliderHit(Collider collider);

    Faction          alignedFaction = Faction::Neutral;
    bool             destroyOnDeath = false;
    bool             camShakeOnHit = false;
    float            maxHullHealth = 100.0f;
    float            currHullHealth = 0.0f;
    float            maxShieldHealth = 100.0f;
    float            currShieldHealth = 0.0f;
    // Seconds of invincibility after a hit, and those left.
    float            invinTime = 0.0f;
    float            invinTimer = 0.0f;
    // Empty: the ship has no shield.
    GameObjectHolder shieldObject;
    // Shield points a second, after regenDelay seconds without a shield hit.
    float            shieldRegen = 5.0f;
    float            regenDelay = 5.0f;
    float            regenTimer = 0.0f;
    bool             regenPaused = false;
    GameObjectHolder invulVfxObject;
    // Effects at the world position instead of m_position.
    bool             vfxUseWorldPos = false;
    // The shield takes a fifth of bullet damage, or none of it.
    bool             isStrongToBullets = false;
    bool             immuneToBullets = false;
    // Told about hull and shield hits; not owned.
    DragonBossBase*  hitListener = nullptr;
    std::string      explosionPrefabName;
    std::string      hitVfxPrefabName;
    std::string      invulVfxPrefabName;

private:
    void             Reflect();
    Transform*       OwnTransform();
    MathLib::ZVector3 EffectPosition();
    // A new instance of the prefab at the effect position; null, reported
    // once, when the factory has no such prefab.
    GameObject*      SpawnEffect(const std::string& prefabName);
    bool             ShieldStage(float& damage, uint8_t damageKind);
    void             ShakeOwner();
    void             PlaceHitEffects();
    void             FollowWithInvulnerabilityEffect();
    void             Die();
    void             BreakShield();
    void             TellHit();
    // The listener while it is a live component. One that has left the
    // store is reported once and forgotten: its memory is no longer its own.
    DragonBossBase*  LiveListener();
    void             TellShieldHit();
    ShieldFlash*     ShieldFlasher();

    // The listener as last found live, and the store generation it was
    // found in.
    const DragonBossBase* listenerSeen = nullptr;
    unsigned long long    listenerSeenAt = 0;
    // The shield object's flash, as found in that store generation.
    const GameObject*     flasherFor = nullptr;
    ShieldFlash*          flasher = nullptr;
    unsigned long long    flasherSeenAt = 0;
    MissingReports   missing;
};
