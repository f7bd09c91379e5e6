#pragma once

#include "infrastructure/Missing.h"
#include "runtime/Monobehaviour.h"

// A ball that grows by 40 a second on every axis and, once wider than
// maxScale, sounds "explosion" and goes. A boss widens it after spawning it.
class Explosion : public Monobehaviour
{
public:
    Explosion() = default;
    Explosion(const Explosion& other) = default;

    Component*     GetClass() override;
    Component*     Clone() override;
                   ~Explosion() override;

    void           Update() override;

    float          maxScale = 30.0f;

private:
    MissingReports missing;
};
