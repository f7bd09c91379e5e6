#pragma once

#include "math/Vector3.h"

// The camera the renderer draws from: an eye, its viewing basis and the
// planes of its frustum. Behaviours read its vectors; a plain value the
// editor copies whole.
class Camera
{
public:
    // Rebuilds Front from Yaw and Pitch (degrees), then Right and Up from
    // Front and WorldUp; a vector of length exactly 0 stays unnormalised.
    void              UpdateCameraVectors();

    float             nearPlane = 0.4f;
    float             farPlane = 1000.0f;
    float             topPlane = 0.2f;
    float             bottomPlane = -0.2f;
    float             rightPlane = 0.3f;
    float             leftPlane = -0.3f;
    MathLib::ZVector3 Position;
    MathLib::ZVector3 Front;
    MathLib::ZVector3 Up;
    MathLib::ZVector3 Right;
    MathLib::ZVector3 WorldUp;
    float             Yaw = 0.0f;
    float             Pitch = 0.0f;
    float             MovementSpeed = 0.0f;
    float             MouseSensitivity = 0.0f;
};
