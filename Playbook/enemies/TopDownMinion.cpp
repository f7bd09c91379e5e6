/*
 * Passes a derived minion's behaviour name and shot prefab on to BurstMinion, and binds the
 * settings shared by the top-down minions to their key strings in one call.
 */
#include "enemies/TopDownMinion.h"

TopDownMinion::TopDownMinion(const char* const behaviour, const char* const shotPrefab)
    : BurstMinion(behaviour, shotPrefab)
{
}

// Derived classes call this from their own constructors, the copy constructor included: the
// addresses registered belong to this one object, and the defaulted copy constructor of
// TopDownMinion does not make the call.
void TopDownMinion::ReflectMachineKeys()
{
    AddVariable("movement_start_x", &movement_start_x);
    AddVariable("movement_start_y", &movement_start_y);
    AddVariable("movement_end_x", &movement_end_x);
    AddVariable("movement_end_y", &movement_end_y);
    AddVariable("m_explosion_object", &m_explosion_object);
    AddVariable("m_still_damage_percentage", &m_still_damage_percentage);
    AddVariable("m_still_shooting_interval", &m_still_shooting_interval);
    AddVariable("m_still_shooting_burst_amt", &m_still_shooting_burst_amt);
    AddVariable("m_still_wall_amt", &m_still_wall_amt);
    AddVariable("m_fast_mov_speed", &m_fast_mov_speed);
    AddVariable("m_sets_to_still", &m_sets_to_still);
    AddVariable("m_start_dist_to_player", &m_start_dist_to_player);
    AddVariable("m_transit_fast_move_delay", &m_transit_fast_move_delay);
    AddVariable("m_transit_burst_wall_delay", &m_transit_burst_wall_delay);
    AddVariable("m_single_mov_speed", &m_single_mov_speed);
    AddVariable("m_start_delay", &m_start_delay);
    // This key, the two burst speeds, m_burst_amount and m_burst_radius name fields inherited
    // through BurstMinion. They stand among the class's own settings to keep the key order.
    AddVariable("m_burst_proj_size", &m_burst_proj_size);
    AddVariable("m_wall_speed", &m_wall_speed);
    AddVariable("m_burst_speed1", &m_burst_speed1);
    AddVariable("m_burst_speed2", &m_burst_speed2);
    AddVariable("m_number_of_burst", &m_number_of_burst);
    AddVariable("m_number_of_walls", &m_number_of_walls);
    AddVariable("m_burst_amount", &m_burst_amount);
    AddVariable("m_burst_radius", &m_burst_radius);
    AddVariable("m_burst_interval", &m_burst_interval);
    AddVariable("m_wall_x_amount", &m_wall_x_amount);
    AddVariable("m_wall_y_amount", &m_wall_y_amount);
    AddVariable("m_wall_interval", &m_wall_interval);
    AddVariable("m_spread", &m_spread);
    AddVariable("m_spread_amount", &m_spread_amount);
    AddVariable("m_spread_speed", &m_spread_speed);
    AddVariable("m_transit_single_move_delay", &m_transit_single_move_delay);
}
