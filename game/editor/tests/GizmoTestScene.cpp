/*
 * Holds a fixed camera and an object matrix, and works out where world points land on screen with
 * the same view and projection that Manipulate hands to the gizmo, so a test can aim the mouse by
 * calculation. Matrices keep row i at 4 * i and the translation at 12 to 14.
 */
#include "editor/tests/GizmoTestScene.h"

#include <cmath>

namespace
{

const float cNear = 0.1f;
const float cFar = 100.0f;
const float cFocal = 1.7320508f; // 1 / tan(30 degrees)

} // namespace

GizmoTestScene::GizmoTestScene()
{
    SetIdentity(view);
    view[14] = -10.0f;
    projection[0] = cFocal / (cWidth / cHeight);
    projection[5] = cFocal;
    projection[10] = -(cFar + cNear) / (cFar - cNear);
    projection[11] = -1.0f;
    projection[14] = -2.0f * cFar * cNear / (cFar - cNear);
    SetIdentity(matrix);
    SetIdentity(delta);
}

ImVec2 GizmoTestScene::ScreenOf(float x, float y, float z) const
{
    // The view only moves z; the projection is diagonal but for w.
    const float viewZ = z + view[14];
    const float clipX = x * projection[0];
    const float clipY = y * projection[5];
    // projection[11] is -1, so w is the distance in front of the camera; a point at z = 10 would
    // divide by zero.
    const float clipW = -viewZ;
    return ImVec2((0.5f * clipX / clipW + 0.5f) * cWidth, (1.0f - (0.5f * clipY / clipW + 0.5f)) * cHeight);
}

ImVec2 GizmoTestScene::OnRows(float sf, float along0, float along1, float along2) const
{
    float p[3];
    for (int j = 0; j < 3; ++j)
    {
        p[j] = matrix[12 + j] + (matrix[j] * along0 + matrix[4 + j] * along1 + matrix[8 + j] * along2) * sf;
    }
    return ScreenOf(p[0], p[1], p[2]);
}

float GizmoTestScene::WorldXPerPixel() const
{
    // At depth 10 this is 20 / (1.299 * 640), about 0.024 units, so 40 pixels are about 0.96
    // units.
    return 2.0f * -view[14] / (projection[0] * cWidth);
}

void GizmoTestScene::Manipulate(GizmoOperation operation, GizmoMode mode)
{
    Gizmo::ManipulateMatrix(view, projection, operation, mode, matrix, delta, snap, bounds, boundsSnap);
}

void SetEvenlyTurned(float* matrix)
{
    SetIdentity(matrix);
    // 2/3 + 1/3 gives each row length 1, and rows 120 degrees apart have the dot product -1/3 +
    // 1/3 = 0.
    const float across = std::sqrt(2.0f / 3.0f);
    const float towards = 1.0f / std::sqrt(3.0f);
    const float degrees[3] = { -30.0f, 90.0f, 210.0f };
    for (int i = 0; i < 3; ++i)
    {
        const float angle = degrees[i] * 3.14159265f / 180.0f;
        matrix[4 * i + 0] = std::cos(angle) * across;
        matrix[4 * i + 1] = std::sin(angle) * across;
        matrix[4 * i + 2] = towards;
    }
}

void SetIdentity(float* matrix)
{
    for (int i = 0; i < 16; ++i)
    {
        matrix[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    }
}
