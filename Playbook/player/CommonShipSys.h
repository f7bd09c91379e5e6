#pragma once

#include "runtime/GameObjectHolder.h"
#include "runtime/Monobehaviour.h"

#include <string>

class DragonBossBase;

// The side a ship fights on; stored and edited, read by nothing.
enum class Faction : int
{
    Neutral = 0,
    Player = 1,
    Enemy = 2,
};

// The hull and shield of every ship: the player, fighters, minions, towers
// and boss parts. Health bars, death checks and the AI read and write its
// fields directly. Damage, shield stages, invincibility and regeneration
// build on these fields.
class CommonShipSys : public Monobehaviour
{
public:
    CommonShipSys();
    // The copy's variables are its own; it refers to the same shield, effect
    // and boss as its source.
    CommonShipSys(const CommonShipSys& other);

    Component*       GetClass() override;
    Component*       Clone() override;
                     ~CommonShipSys() override;

    // A full hull; the shield only with a child "EnemyShield_1".
    void             Start() override;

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
    bool             isStrongToBullets = false;
    bool             immuneToBullets = false;
    // Told about hull and shield hits; not owned.
    DragonBossBase*  hitListener = nullptr;
    std::string      explosionPrefabName;
    std::string      hitVfxPrefabName;
    std::string      invulVfxPrefabName;

private:
    void             Reflect();
};
