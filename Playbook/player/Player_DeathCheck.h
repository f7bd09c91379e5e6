#pragma once

#include "infrastructure/Missing.h"
#include "math/Vector2.h"
#include "math/Vector3.h"
#include "runtime/GameObjectHolder.h"
#include "runtime/Monobehaviour.h"

#include <string>

class CommonShipSys;

// The player ship's death: when its hull runs out the ship bursts, shrinks
// to nothing and freezes, and the HUD loses a heart. After "respawnDelay"
// seconds it comes back on its respawn point with a full hull and a fresh
// invincibility, rewinding the eye boss to the start of its phase, or, with
// no heart left, the death screen pauses the game.
class Player_DeathCheck : public Monobehaviour
{
public:
    Player_DeathCheck();
    // The copy's variables are its own; it refers to the same objects.
    Player_DeathCheck(const Player_DeathCheck& other);

    Component*        GetClass() override;
    Component*        Clone() override;
                      ~Player_DeathCheck() override;

    void              Start() override;
    void              Update() override;

    bool              destroyOnRespawn = false;
    float             respawnDelay = 0.0f;
    bool              resetBossState = true;
    bool              destroyExplosion = false;
    MathLib::ZVector2 respawnScreenPos;
    std::string       explosionPrefabName;
    std::string       gunExpAnimName;
    int               maxEnergyCells = 3;
    // Counted down a death at a time; nothing spends them.
    int               energyCells = 0;
    MathLib::ZVector3 savedScale;
    bool              dying = false;
    float             deathTimer = 0.0f;
    GameObjectHolder  explosionObject;
    GameObjectHolder  gunExpObject;
    GameObjectHolder  uiObject;

private:
    void              Reflect();
    // What a death costs, once per death.
    void              BeginDeath();
    void              TakeHeart();
    void              HoldDead(CommonShipSys& ship);
    void              Respawn(CommonShipSys& ship);
    void              ShowDeathScreen();
    void              RewindBoss();
    void              PutShipBack(CommonShipSys& ship);
    GameObject*       SpawnEffect(const std::string& prefabName, GameObjectHolder& holder,
                                  const MathLib::ZVector3& position);

    MissingReports    missing;
};
