#pragma once

#include "infrastructure/Missing.h"
#include "runtime/Monobehaviour.h"

// Turns the emission direction of the object's particle emitter about Y at
// "Speed" radians a second while raising it, back to flat every "MaxHeight"
// seconds: the particles spiral.
class SpinEffect : public Monobehaviour
{
public:
    SpinEffect();
    SpinEffect(const SpinEffect& other);

    Component*     GetClass() override;
    Component*     Clone() override;
                   ~SpinEffect() override;

    void           Update() override;

    float          angle = 0.0f;
    float          Speed = 0.0f;
    float          MaxHeight = 0.0f;
    float          height = 0.0f;

private:
    void           Reflect();

    MissingReports missing;
};
