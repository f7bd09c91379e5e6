/*
 * Keeps one constant table from a state's integer value to its name and hands it out by reference,
 * so callers share it and nothing is copied.
 */
#include "enemies/MinionState.h"

namespace
{

// Nothing ties this table to the enum: a new state needs a row here too, or a lookup of its value
// finds no name.
const std::map<int, std::string> cNames = {
    { static_cast<int>(MinionState::Burst), "Burst" },
    { static_cast<int>(MinionState::WALL), "WALL" },
    { static_cast<int>(MinionState::DELAY), "DELAY" },
    { static_cast<int>(MinionState::FAST_MOVE), "FAST_MOVE" },
    { static_cast<int>(MinionState::TRANSIT_FAST_MOVE), "TRANSIT_FAST_MOVE" },
    { static_cast<int>(MinionState::FAST_MOVING), "FAST_MOVING" },
    { static_cast<int>(MinionState::TRANSIT_SINGLE_MOVE), "TRANSIT_SINGLE_MOVE" },
    { static_cast<int>(MinionState::SINGLE_MOVE), "SINGLE_MOVE" },
    { static_cast<int>(MinionState::SINGLE_MOVING), "SINGLE_MOVING" },
    { static_cast<int>(MinionState::TRANSIT_TO_STILL), "TRANSIT_TO_STILL" },
    { static_cast<int>(MinionState::STILL_SHOOTING), "STILL_SHOOTING" },
    { static_cast<int>(MinionState::IDLE), "IDLE" },
};

} // namespace

const std::map<int, std::string>& MinionStateNames()
{
    return cNames;
}
