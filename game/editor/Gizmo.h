#pragma once

struct ImDrawList;

namespace MathLib
{
class ZVector4;
}

enum class GizmoOperation : int
{
    Translate = 0,
    Rotate = 1,
    Scale = 2,
};

// Local: handles follow the object's axes; World: the world axes.
enum class GizmoMode : int
{
    Local = 0,
    World = 1,
};

// The handle under the mouse or being dragged. Axis i (0 = X) is
// TranslateX + i, TranslateYZ + i, RotateX + i and ScaleX + i.
enum class GizmoHandle : int
{
    None = 0,
    TranslateX = 1,
    TranslateY = 2,
    TranslateZ = 3,
    TranslateYZ = 4,
    TranslateZX = 5,
    TranslateXY = 6,
    TranslateScreen = 7,
    RotateX = 8,
    RotateY = 9,
    RotateZ = 10,
    RotateScreen = 11,
    ScaleX = 12,
    ScaleY = 13,
    ScaleZ = 14,
    ScaleXYZ = 15,
};

// The editor's manipulator of one object matrix a frame. Matrices are 16
// floats, row-major, used with row vectors: rows 0 to 2 the object's axes,
// row 3 its position, A x B applies A first. All state is one record for the
// whole program. Main thread only, inside the Dear ImGui frame.
namespace Gizmo
{
// Once a frame after ImGui's new frame: the full-screen "gizmo" window whose
// draw list takes the handles.
void    StartFrame();
// The screen rectangle in pixels the matrices map to.
void    SetRect(float x, float y, float width, float height);
// Hit-tests, drags and draws the operation's handles for matrix, which a drag
// overwrites. deltaMatrix (or null) becomes identity, then this step's change.
// snap: per-axis steps for Translate, snap[0] degrees for Rotate and the
// factor step for Scale. localBounds (min xyz, max xyz) turns on the bounds
// anchors, boundsSnap their per-axis length steps. Null turns either off.
void    ManipulateMatrix(const float* view, const float* projection, GizmoOperation operation, GizmoMode mode,
                         float* matrix, float* deltaMatrix, const float* snap, const float* localBounds,
                         const float* boundsSnap);
// A handle or bounds drag is under way.
bool    IsUsing();
// The engine's own decomposition: translation, rotation in degrees, scale.
void    DecomposeMatrix(const float* matrix, float* translation, float* rotation, float* scale);
} // namespace Gizmo

// out[4 i + j] = rows[i][j].
void    CopyMatrixToFloats(float* out, const MathLib::ZVector4* rows);

// A read-only view of the gizmo's one state and its internal tests, for the
// tests only.
namespace GizmoTesting
{
bool        Dragging();
bool        BoundsDragging();
GizmoHandle ActiveHandle();
int         BoundsFaceAxis();
void        BoundsAxes(int* axes);
float       ScreenFactor();
float       RingRadius();
void        ScreenCentre(float* xy);
// The handle a frame's ManipulateMatrix found under the mouse, or dragged.
GizmoHandle LastHandle();
GizmoHandle HoverTranslate();
GizmoHandle HoverRotate();
GizmoHandle HoverScale();
void        SnapValue(float& value, float step);
// Back to the state at start-up.
void        Reset();
} // namespace GizmoTesting
