#pragma once

#include "enemies/BurstMinion.h"

#include <string>

// The settings the top-down minions share, those of the whole minion
// machine, with the burst's own among them, reflected in one order.
class TopDownMinion : public BurstMinion
{
public:
    TopDownMinion(const char* behaviour, const char* shotPrefab);
    TopDownMinion(const TopDownMinion& other) = default;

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

protected:
    // Every shared key in the machine's order; each minion adds its own after.
    void              ReflectMachineKeys();
};
