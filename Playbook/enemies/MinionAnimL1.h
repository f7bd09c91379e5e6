#pragma once

#include "math/Vector3.h"
#include "runtime/Monobehaviour.h"

class Transform;

// A cutscene prop's swoop: after 1.25 s it flies four legs in the y-z plane
// by fixed steps a frame, leaning into each 0.4 s pause, then returns and
// holds its start pose. Positions move in y and z only.
class MinionAnimL1 : public Monobehaviour
{
public:
    MinionAnimL1() = default;
    MinionAnimL1(const MinionAnimL1& other) = default;

    Component*        GetClass() override;
    Component*        Clone() override;
                      ~MinionAnimL1() override;

    void              Start() override;
    void              Update() override;

    bool              finished = false;
    bool              initialWait = true;
    int               step = 0;
    MathLib::ZVector3 waypoint0;
    MathLib::ZVector3 waypoint1;
    MathLib::ZVector3 waypoint2;
    MathLib::ZVector3 waypoint3;
    MathLib::ZVector3 startPosition;
    MathLib::ZVector3 startRotation;
    float             pauseTimer = 0.0f;

private:
    void              FlyLeg(Transform& transform);
    void              Return(Transform& transform);
};
