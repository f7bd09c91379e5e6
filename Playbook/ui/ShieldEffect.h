#pragma once

#include "infrastructure/Missing.h"
#include "runtime/Monobehaviour.h"

// A shield shell that breathes and turns: its material's alpha drifts by
// 0.0001 a frame between "minAlpha" and "maxAlpha", turning back only once
// past a bound, and it spins "rotationSpeed" degrees a frame about its Y
// axis.
class ShieldEffect : public Monobehaviour
{
public:
    ShieldEffect();
    ShieldEffect(const ShieldEffect& other);

    Component*     GetClass() override;
    Component*     Clone() override;
                   ~ShieldEffect() override;

    void           Update() override;

    float          rotationSpeed = 0.0f;
    // Alpha a frame: 0 until a bound is passed, then +0.0001 or -0.0001.
    float          alphaStep = 0.0f;
    float          maxAlpha = 0.01f;
    float          minAlpha = 0.0f;

private:
    void           Reflect();

    MissingReports missing;
};
