#pragma once

#include "runtime/Monobehaviour.h"

// The laser bolt's arrival: the laser barrel sets the delay to the bolt's
// flight time; once that much frame time has passed the hit sounds and the
// object goes.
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

// A laser hit's two sounds: one of "LH1_L1" to "LH4_L1" at 0.1 and one of
// "LH1_L2" and "LH2_L2" at 0.2, drawn in that order.
void PlayLazerHitSounds();
