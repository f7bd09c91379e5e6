#pragma once

#include "editor/Gizmo.h"

#include <imgui.h>

// The gizmo's camera in its tests: a 60-degree perspective of a 640 x 480
// rectangle, looking down -z from z = 10 at the origin.
struct GizmoTestScene
{
    static constexpr float  cWidth = 640.0f;
    static constexpr float  cHeight = 480.0f;

                            GizmoTestScene();

    // Where a world point lands in the rectangle, in pixels.
    ImVec2                  ScreenOf(float x, float y, float z) const;
    // The pixel of a point along the object's rows, in screen factors sf,
    // from the object's origin.
    ImVec2                  OnRows(float sf, float along0, float along1, float along2) const;
    // World units on the plane z = 0 per pixel of mouse travel.
    float                   WorldXPerPixel() const;
    void                    Manipulate(GizmoOperation operation, GizmoMode mode);

    float                   view[16] = {};
    float                   projection[16] = {};
    float                   matrix[16] = {};
    float                   delta[16] = {};
    const float*            snap = nullptr;
    const float*            bounds = nullptr;
    const float*            boundsSnap = nullptr;
};

// Rows of unit length, all three facing the camera at the same angle: every
// handle shows, none is flipped and no two overlap.
void    SetEvenlyTurned(float* matrix);
void    SetIdentity(float* matrix);
