#pragma once

#include "runtime/Component.h"

#include "math/Vector2.h"
#include "math/Vector3.h"

// Slides its object on x and y from startPos towards endPos by steps per
// step of the 2D pass.
class TweenComponent : public Component
{
public:
    TweenComponent();
    TweenComponent(const TweenComponent& other) = default;

    Component*        GetClass() override;
    Component*        Clone() override;
    void              AddToImGUIPlusPlus() override;
                      ~TweenComponent() override;

    // One step: idle, back to the start; running, steps closer on each axis
    // that has not covered its distance, starting from startPos. Done once
    // both have, at once when steps is 0 or less. Returns currentPos's x, y.
    MathLib::ZVector2 Step();

    MathLib::ZVector3 startPos;
    MathLib::ZVector3 endPos;
    MathLib::ZVector3 currentPos;
    // Distance per step on each axis.
    float             steps = 0.1f;
    float             travelledX = 0.0f;
    float             travelledY = 0.0f;
    // False holds the tween at its start.
    bool              isTweening = false;
    // The sequence it plays in after a scene switch.
    int               Sequence = 0;
    bool              done = false;
};
