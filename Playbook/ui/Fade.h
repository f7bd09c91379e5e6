#pragma once

#include "infrastructure/Missing.h"
#include "runtime/Monobehaviour.h"

// The fade of a sprite such as the prefab "White", by "speed" a second: with
// "fadeIn" from opaque down to 0, else up to 1; the last step may overshoot.
// With "destroyWhenDone" the object goes once the fade is done.
class Fade : public Monobehaviour
{
public:
    Fade();
    Fade(const Fade& other);

    Component*     GetClass() override;
    Component*     Clone() override;
                   ~Fade() override;

    void           Start() override;
    void           Update() override;

    float          speed = 0.5f;
    bool           fadeIn = false;
    bool           destroyWhenDone = false;

private:
    void           Reflect();

    MissingReports missing;
};
