#pragma once

#include "ai/BehaviourTree.h"

// A homing enemy missile that explodes near its target or after 4 s.
class T_FighterMissile : public BehaviourTree
{
public:
    T_FighterMissile() = default;
    T_FighterMissile(const T_FighterMissile& other) = default;

    Component* GetClass() override;
    Component* Clone() override;
               ~T_FighterMissile() override;

    void       Start() override;
    // Ticks the root once.
    void       Update() override;
};
