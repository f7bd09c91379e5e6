#include "factory/graphics/Camera.h"

#include <cmath>

using MathLib::ZMatrix4;
using MathLib::ZVector3;

namespace
{

const float cRadiansPerDegree = 0.017453292f;

}

ZMatrix4 Camera::GetViewMatrix() const
{
    ZMatrix4 view;
    view.LookAt(Position, Position + Front, Up);
    return view;
}

void Camera::ProcessKeyboard(Camera_Movement direction, float amount)
{
    const float distance = amount * MovementSpeed;
    switch (direction)
    {
    case FORWARD:
        Position += Front * distance;
        break;
    case BACKWARD:
        Position -= Front * distance;
        break;
    case LEFT:
        Position -= Right * distance;
        break;
    case RIGHT:
        Position += Right * distance;
        break;
    default:
        break;
    }
}

void Camera::ProcessMouseMovement(float xOffset, float yOffset, bool constrainPitch)
{
    Yaw += xOffset * MouseSensitivity;
    Pitch += yOffset * MouseSensitivity;
    if (constrainPitch)
    {
        if (Pitch > 89.0f)
        {
            Pitch = 89.0f;
        }
        if (Pitch < -89.0f)
        {
            Pitch = -89.0f;
        }
        if (Yaw > 359.0f)
        {
            Yaw = 1.0f;
        }
        if (Yaw < 1.0f)
        {
            Yaw = 359.0f;
        }
    }
    UpdateCameraVectors();
}

void Camera::UpdateCameraVectors()
{
    const float yaw = Yaw * cRadiansPerDegree;
    const float pitch = Pitch * cRadiansPerDegree;
    const ZVector3 front(std::cos(yaw) * std::cos(pitch), std::sin(pitch), std::sin(yaw) * std::cos(pitch));
    Front = front.Normalized();
    Right = Front.Cross(WorldUp).Normalized();
    Up = Right.Cross(Front).Normalized();
}

ZMatrix4 Camera::GetProjectionMatrix() const
{
    const float n = nearPlane;
    const float f = farPlane;
    const float t = topPlane;
    const float b = bottomPlane;
    const float r = rightPlane;
    const float l = leftPlane;
    // Three divisions rather than six: each width is inverted once.
    const float across = 1.0f / (r - l);
    const float upward = 1.0f / (t - b);
    const float deep = 1.0f / (f - n);
    // Uploaded untransposed: row i here is column i of the shader's matrix.
    return ZMatrix4(MathLib::ZVector4(2.0f * n * across, 0.0f, 0.0f, 0.0f),
                    MathLib::ZVector4(0.0f, 2.0f * n * upward, 0.0f, 0.0f),
                    MathLib::ZVector4((r + l) * across, (t + b) * upward, -(f + n) * deep, -1.0f),
                    MathLib::ZVector4(0.0f, 0.0f, -2.0f * f * n * deep, 0.0f));
}

Camera MakeDefaultCamera(int windowWidth, int windowHeight)
{
    Camera camera;
    camera.Position = ZVector3(4.0f, 4.0f, 4.0f);
    camera.WorldUp = ZVector3(0.0f, 1.0f, 0.0f);
    camera.Yaw = 225.0f;
    camera.Pitch = -30.0f;
    camera.MovementSpeed = 2.5f;
    camera.MouseSensitivity = 0.1f;
    camera.nearPlane = 0.4f;
    camera.farPlane = 1000.0f;
    camera.topPlane = 0.4f * std::tan(30.0f * cRadiansPerDegree);
    camera.bottomPlane = -camera.topPlane;
    // A window whose size could not be read gets a square frustum rather
    // than an infinite one.
    const float aspect = windowHeight > 0 ? static_cast<float>(windowWidth) / static_cast<float>(windowHeight) : 1.0f;
    camera.rightPlane = camera.topPlane * aspect;
    camera.leftPlane = -camera.rightPlane;
    camera.UpdateCameraVectors();
    return camera;
}
