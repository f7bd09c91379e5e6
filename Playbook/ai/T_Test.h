#pragma once

#include "ai/BehaviourTree.h"

// A test tree: flees while weak, chases otherwise.
class T_Test : public BehaviourTree
{
public:
    T_Test() = default;
    T_Test(const T_Test& other) = default;

    Component* GetClass() override;
    Component* Clone() override;
               ~T_Test() override;

    void       Start() override;
    // Ticks the root once.
    void       Update() override;
};
