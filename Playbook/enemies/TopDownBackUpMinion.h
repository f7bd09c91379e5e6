#pragma once

#include "enemies/TopDownMinion.h"
#include "enemies/MinionState.h"
#include "math/Vector3.h"
#include "runtime/GameObjectHolder.h"

#include <string>

class CommonShipSys;
class Transform;

// A named minion of a level-one top-down stage behind a bulwark shield: it
// fans arc projectiles at the player every few seconds, and when the hull of
// the "Enemy" it watches runs out it explodes, reports its name to
// "EnemyStates" and may leave a power-up. Its settings are those of the whole
// minion machine; it uses two of its states.
class TopDownBackUpMinion : public TopDownMinion
{
public:
    TopDownBackUpMinion();
    TopDownBackUpMinion(const TopDownBackUpMinion& other);

    Component*       GetClass() override;
    Component*       Clone() override;
                     ~TopDownBackUpMinion() override;

    void             Start() override;
    void             Update() override;

    // One volley along direction, fanned across the player.
    void             SpreadShot(MathLib::ZVector3 direction);

    std::string      HP_BAR = "BossHp";
    std::string      ENEMY_NAME;

    std::string      projectilePrefab = "TDArcProjectiles";
    std::string      shieldPrefab = "bulwark_shield";
    MinionState      state = MinionState::WALL;
    float            elapsed = 0.0f;
    float            stateTimer = 0.0f;
    bool             dead = false;
    // The partners are held by handle and their components looked up on use:
    // any of them may be destroyed while the minion lives.
    GameObjectHolder enemyShip;
    GameObjectHolder enemyStates;
    GameObjectHolder shieldObject;

private:
    void             Reflect();
    void             Die(CommonShipSys& ship);
    void             BreakShield();
    void             SpawnPowerUp(const MathLib::ZVector3& position);
    Transform*       OwnTransform();
};
