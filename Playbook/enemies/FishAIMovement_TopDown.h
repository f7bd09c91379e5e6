#pragma once

#include "infrastructure/Missing.h"
#include "runtime/Monobehaviour.h"

// Swims back and forth along the BezierCurve of its own object, always
// facing "Player_Independent". One pass takes 1/"movementSpeed" seconds.
class FishAIMovement_TopDown : public Monobehaviour
{
public:
    FishAIMovement_TopDown();
    FishAIMovement_TopDown(const FishAIMovement_TopDown& other);

    Component*     GetClass() override;
    Component*     Clone() override;
                   ~FishAIMovement_TopDown() override;

    void           Update() override;

    float          movementSpeed = 0.0f;
    float          pathT = 0.0f;
    bool           returning = false;

private:
    void           Reflect();
    void           StepPath();

    MissingReports missing;
};
