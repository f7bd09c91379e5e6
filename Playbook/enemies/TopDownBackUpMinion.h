#pragma once

#include "enemies/BurstMinion.h"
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
class TopDownBackUpMinion : public BurstMinion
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

    float            movement_start_x = -0.5f;
    float            movement_start_y = -0.5f;
    float            movement_end_x = 0.5f;
    float            movement_end_y = 0.5f;
    std::string      m_explosion_object = "SmallSparks";
    float            m_still_damage_percentage = 0.15f;
    float            m_still_shooting_interval = 3.0f;
    int              m_still_shooting_burst_amt = 3;
    int              m_still_wall_amt = 1;
    float            m_fast_mov_speed = 1.0f;
    int              m_sets_to_still = 1;
    float            m_start_dist_to_player = 15.0f;
    float            m_transit_fast_move_delay = 0.5f;
    float            m_transit_burst_wall_delay = 3.0f;
    float            m_single_mov_speed = 0.3f;
    float            m_start_delay = 3.0f;
    float            m_wall_speed = 5.0f;
    int              m_number_of_burst = 0;
    int              m_number_of_walls = 0;
    float            m_burst_interval = 0.0f;
    int              m_wall_x_amount = 4;
    int              m_wall_y_amount = 8;
    float            m_wall_interval = 0.0f;
    float            m_spread = 0.5f;
    int              m_spread_amount = 5;
    float            m_spread_speed = 5.0f;
    float            m_transit_single_move_delay = 3.0f;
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
