#pragma once

#include "ai/BehaviourTree.h"

// A drone that goes for the nearest "Enemy"; its tree runs only while
// treeEnabled is set.
class T_WingDrone : public BehaviourTree
{
public:
    T_WingDrone() = default;
    T_WingDrone(const T_WingDrone& other) = default;

    Component* GetClass() override;
    Component* Clone() override;
               ~T_WingDrone() override;

    void       Start() override;
    // Ticks the root once while treeEnabled is set.
    void       Update() override;
};
