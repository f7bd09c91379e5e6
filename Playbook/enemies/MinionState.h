#pragma once

#include <map>
#include <string>

// The states of the minion machine the top-down and arc-stage minions share.
enum class MinionState : int
{
    Burst = 0,
    WALL = 1,
    DELAY = 2,
    FAST_MOVE = 3,
    TRANSIT_FAST_MOVE = 4,
    FAST_MOVING = 5,
    TRANSIT_SINGLE_MOVE = 6,
    SINGLE_MOVE = 7,
    SINGLE_MOVING = 8,
    TRANSIT_TO_STILL = 9,
    STILL_SHOOTING = 10,
    IDLE = 11,
};

// Each state's name, for the editor and logs. A function, not a global:
// a program linking the library would read its own, unfilled copy of a
// global map.
const std::map<int, std::string>& MinionStateNames();
