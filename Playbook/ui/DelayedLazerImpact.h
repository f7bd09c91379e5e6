#pragma once

#include "runtime/Monobehaviour.h"

// The laser bolt's arrival: the laser barrel sets the delay to the bolt's
// flight time, and the object goes once that much frame time has passed.
class DelayedLazerImpact : public Monobehaviour
{
public:
    DelayedLazerImpact() = default;
    DelayedLazerImpact(const DelayedLazerImpact& other) = default;

    Component* GetClass() override;
    Component* Clone() override;
               ~DelayedLazerImpact() override;

    void       Update() override;

    float      timer = 0.0f;
    float      delay = 0.0f;
};
