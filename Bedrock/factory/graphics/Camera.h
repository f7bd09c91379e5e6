#pragma once

#include "math/Matrix4.h"
#include "math/Vector3.h"

// Directions of ProcessKeyboard; a fixed type, so any other int passes safely.
enum Camera_Movement : int
{
    FORWARD = 0,
    BACKWARD = 1,
    LEFT = 2,
    RIGHT = 3,
};

// The render camera: a free-look eye with an off-centre frustum given by the
// near-plane rectangle. A plain value, which the editor copies whole to save
// and restore its own camera.
class Camera
{
public:
    MathLib::ZMatrix4   GetViewMatrix() const;
    // Moves amount x MovementSpeed along Front or Right.
    void                ProcessKeyboard(Camera_Movement direction, float amount);
    // Turns by the offsets times MouseSensitivity; constrained, the pitch
    // stays within 89 degrees and the yaw within 1 and 359.
    void                ProcessMouseMovement(float xOffset, float yOffset, bool constrainPitch = true);
    // Front, Right and Up from Yaw, Pitch and WorldUp.
    void                UpdateCameraVectors();
    // The perspective frustum of the planes, in the engine's row order.
    MathLib::ZMatrix4   GetProjectionMatrix() const;

    float               nearPlane = 0.4f;
    float               farPlane = 1000.0f;
    float               topPlane = 0.2f;
    float               bottomPlane = -0.2f;
    float               rightPlane = 0.3f;
    float               leftPlane = -0.3f;
    MathLib::ZVector3   Position;
    MathLib::ZVector3   Front;
    MathLib::ZVector3   Up;
    MathLib::ZVector3   Right;
    MathLib::ZVector3   WorldUp;
    float               Yaw = 0.0f;
    float               Pitch = 0.0f;
    float               MovementSpeed = 0.0f;
    float               MouseSensitivity = 0.0f;
};

// The camera the renderer starts with: at (4, 4, 4) looking back at the
// origin, a 60 degree vertical field and the window's aspect.
Camera MakeDefaultCamera(int windowWidth, int windowHeight);
