#pragma once

#include "math/Vector3.h"
#include "runtime/GameObjectHolder.h"
#include "runtime/Monobehaviour.h"

class Transform;

// Turns a test ship with the right stick, or the mouse without a pad, and
// keeps the object tagged "PlaneTest" in front of the camera, banking it.
class MoveTest : public Monobehaviour
{
public:
    MoveTest();
    // The copy's variables are its own; it steers the same plane.
    MoveTest(const MoveTest& other);

    Component*        GetClass() override;
    Component*        Clone() override;
                      ~MoveTest() override;

    void              Start() override;
    void              Update() override;

    // By handle: a plane destroyed since reads empty and is left alone. The
    // two transforms are found again every frame.
    GameObjectHolder  plane;
    Transform*        planeTransform = nullptr;
    Transform*        shipTransform = nullptr;
    int               padPort = 0;
    float             maxSpeed = 0.0f;
    float             lookSpeed = 0.0f;
    float             acceleration = 0.0f;
    float             resistance = 0.0f;
    float             lerpStr = 0.0f;
    float             rotLerpStr = 0.0f;
    float             rotMult = 0.0f;
    float             bankMult = 0.0f;
    MathLib::ZVector3 shipPos_og;
    float             max_x = 0.0f;
    float             max_y = 0.0f;
    MathLib::ZVector3 shipPos_current;
    float             x_input = 0.0f;
    float             y_input = 0.0f;
    float             deadZone = 0.0f;

private:
    void              Reflect();
    void              ReadInput();
    void              MovePlane();
};
