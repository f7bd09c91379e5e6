#pragma once

#include "ai/BehaviourTree.h"

// An enemy fighter: keeps its distance, chases, shoots lasers and missiles,
// avoids obstacles and dies when its hull is gone.
class T_Fighter : public BehaviourTree
{
public:
    T_Fighter() = default;
    T_Fighter(const T_Fighter& other) = default;

    Component* GetClass() override;
    Component* Clone() override;
               ~T_Fighter() override;

    void       Start() override;
    // Ticks the root once.
    void       Update() override;
    void       OnDestroy() override;
};
