#pragma once

#include "enemies/BurstMinion.h"
#include "enemies/MinionState.h"
#include "math/Vector3.h"
#include "runtime/GameObjectHolder.h"

#include <string>

class Transform;

// A minion of a top-down stage: after its start delay it fires a radial
// burst at the player, pauses, glides to a random point of the screen box
// and fires again. Its hull is the CommonShipSys of the object named
// "ENEMY_NAME"; when that runs out it explodes, goes and reports the name.
class TopDownBackUpTwo : public BurstMinion
{
public:
    TopDownBackUpTwo();
    TopDownBackUpTwo(const TopDownBackUpTwo& other);

    Component*        GetClass() override;
    Component*        Clone() override;
                      ~TopDownBackUpTwo() override;

    void              Start() override;
    void              Update() override;

    float             movement_start_x = -0.5f;
    float             movement_start_y = -0.5f;
    float             movement_end_x = 0.5f;
    float             movement_end_y = 0.5f;
    std::string       m_explosion_object = "SmallSparks";
    float             m_still_damage_percentage = 0.15f;
    float             m_still_shooting_interval = 3.0f;
    int               m_still_shooting_burst_amt = 3;
    int               m_still_wall_amt = 1;
    float             m_fast_mov_speed = 1.0f;
    int               m_sets_to_still = 1;
    float             m_start_dist_to_player = 15.0f;
    float             m_transit_fast_move_delay = 0.5f;
    float             m_transit_burst_wall_delay = 3.0f;
    float             m_single_mov_speed = 0.3f;
    float             m_start_delay = 3.0f;
    float             m_wall_speed = 5.0f;
    int               m_number_of_burst = 0;
    int               m_number_of_walls = 0;
    float             m_burst_interval = 0.0f;
    int               m_wall_x_amount = 4;
    int               m_wall_y_amount = 8;
    float             m_wall_interval = 0.0f;
    float             m_spread = 0.5f;
    int               m_spread_amount = 5;
    float             m_spread_speed = 5.0f;
    float             m_transit_single_move_delay = 3.0f;
    std::string       ENEMY_NAME;

    MinionState       state = MinionState::Burst;
    float             elapsed = 0.0f;
    float             pauseTimer = 0.0f;
    float             progress = 0.0f;
    MathLib::ZVector3 glideStart;
    MathLib::ZVector3 glideTarget;
    bool              dead = false;
    // By handle, looked up on use, as the base's partners are.
    GameObjectHolder  health;
    GameObjectHolder  enemyStates;
    GameObjectHolder  shield;

private:
    void              Reflect();
    void              Step(Transform& own, const Transform& target);
    void              Die(Transform* own);
    void              PickGlideTarget(const Transform& own);
};
