#pragma once

#include "math/Vector3.h"
#include "runtime/Monobehaviour.h"

class Transform;

// A cutscene prop's show: it bobs, spins twice about z while bobbing, leans
// forward and back, then returns to its start pose; fixed steps a frame.
class MinionAnimL2 : public Monobehaviour
{
public:
    MinionAnimL2() = default;
    MinionAnimL2(const MinionAnimL2& other) = default;

    Component*        GetClass() override;
    Component*        Clone() override;
                      ~MinionAnimL2() override;

    void              Start() override;
    void              Update() override;

    float             topY = 0.0f;
    MathLib::ZVector3 startRotation;
    MathLib::ZVector3 startPosition;
    bool              movingUp = false;
    bool              wasMovingUp = false;
    // turnForward serves both the spin and the lean.
    bool              turnForward = false;
    bool              spinDone = false;
    bool              leanDone = false;
    bool              secondSpin = false;
    bool              finished = false;
    bool              bobDone = false;
    int               turnCount = 0;

private:
    void              Bob(Transform& transform);
    void              Spin(Transform& transform);
    void              Lean(Transform& transform);
};
