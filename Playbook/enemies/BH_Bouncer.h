#pragma once

#include "runtime/GameObjectHolder.h"
#include "runtime/Monobehaviour.h"

// On a bullet: off an edge of the screen its direction is reflected back in
// (about the camera's up axis at the left and right edges, its right axis at
// the top and bottom). It leaves after "maxBounces" bounces
// ("despawnPolicy" 1) or once its frames beyond an edge add up to a second.
class BH_Bouncer : public Monobehaviour
{
public:
    BH_Bouncer();
    // The copy's variables are its own.
    BH_Bouncer(const BH_Bouncer& other);

    Component*       GetClass() override;
    Component*       Clone() override;
                     ~BH_Bouncer() override;

    void             Start() override;
    void             Update() override;

    GameObjectHolder mgr;
    GameObjectHolder camAxis;
    bool             active = false;
    bool             usePooling = false;
    float            offscreenTime = 0.0f;
    int              despawnPolicy = 0;
    int              maxBounces = 0;
    int              bounceCount = 0;

private:
    void             Reflect();
    // One bounce off an edge, reflecting about the camera axis of that edge.
    void             Bounce(bool sideEdge);
};
