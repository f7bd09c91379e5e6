#pragma once

#include "runtime/Monobehaviour.h"

// Grows (or, below 1, shrinks) its object by "scalingRate" every frame while
// its x scale is under "maxScale", and destroys it "duration" seconds after
// Start (0 or less: never).
class BH_ScalingBehaviour : public Monobehaviour
{
public:
    BH_ScalingBehaviour();
    // The copy's variables are its own.
    BH_ScalingBehaviour(const BH_ScalingBehaviour& other);

    Component*        GetClass() override;
    Component*        Clone() override;
                      ~BH_ScalingBehaviour() override;

    void              Start() override;
    void              Update() override;

    float             scalingRate = 0.0f;
    float             duration = 0.0f;
    float             maxScale = 0.0f;
    // Unreflected: seconds since Start.
    float             elapsed = 0.0f;

private:
    void              Reflect();
};
