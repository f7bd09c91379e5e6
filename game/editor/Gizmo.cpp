/*
 * Draws move, turn and size handles over a rectangle of the screen and turns mouse drags on them
 * into changes of a caller's 4x4 matrix. The functions share one gState, so one drag runs at a
 * time. Within an ImGui frame StartFrame fetches the draw list and SetRect gives the rectangle;
 * ManipulateMatrix then derives camera, mouse ray and handle size, tests for a hit or carries the
 * drag on, commits finite results and draws. Matrices are row-major for row vectors: the position
 * is row 3, and a product applies its left factor first.
 */
#include "editor/Gizmo.h"

#include "math/MathFunctions.h"
#include "math/Vector4.h"
#include "runtime/DecomposeMatrix.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

using MathLib::ZVector4;

namespace
{

// Length of a handle on screen, in units where the rectangle's width is 2: 0.1 is a twentieth of
// the width, or 50 pixels of 1000. PrepareState turns it into screenFactor.
const float cGizmoSize = 0.1f;
const float cSquareHalfSize = 10.0f;
// How near in pixels the mouse must come to an axis line, and below to a ring, to take it.
const float cAxisHitDistance = 12.0f;
const float cRingHitDistance = 8.0f;
// Half width, in pixels, of the band about the outer ring that takes the mouse.
const float cRingBand = 1.0f;
// Fractions of the handle length, as are the two plane limits: an axis starts a tenth of the way
// out, clear of the centre, and a plane's square covers 0.5 to 0.8 along both its axes.
const float cAxisInner = 0.1f;
const float cPlaneMin = 0.5f;
const float cPlaneMax = 0.8f;
// Below these limits an axis is too nearly end-on, or a plane too nearly edge-on, to draw or grab.
// They use the units of cGizmoSize: a handle seen at full length measures about 0.1, and its plane
// seen face-on about 0.1 * 0.1 = 0.01, four times the limit.
const float cAxisVisibleLength = 0.02f;
const float cPlaneVisibleArea = 0.0025f;
// Lower bound of a scale factor, so that a drag past the object's centre neither flattens nor
// mirrors it. A factor of zero would leave a matrix that Singular turns away from then on.
const float cMinScale = 0.001f;
const float cScalePerPixel = 0.01f;
const float cDegreesToRadians = 0.017453292f;
const float cPi = 3.1415927f;
// Least clip-space z of the object's position, before the divide by w, at which the gizmo still
// acts.
const float cNearClip = 0.001f;

const ImU32 cSelection = IM_COL32(255, 128, 16, 138);
// Entries 0 to 2 stand for X, Y and Z in both tables. A plane has the colour of the axis normal to
// it, with a lower alpha.
const ImU32 cAxisColours[3] = { IM_COL32(170, 0, 0, 255), IM_COL32(0, 170, 0, 255), IM_COL32(0, 0, 170, 255) };
const ImU32 cPlaneColours[3] = { IM_COL32(170, 0, 0, 97), IM_COL32(0, 170, 0, 97), IM_COL32(0, 0, 170, 97) };
const ImU32 cWhite = IM_COL32(255, 255, 255, 255);
const ImU32 cReferenceGrey = IM_COL32(64, 64, 64, 255);
const ImU32 cMarkGrey = IM_COL32(170, 170, 170, 170);
const ImU32 cDashBlack = IM_COL32(0, 0, 0, 128);
const ImU32 cSweepFill = IM_COL32(255, 128, 16, 128);
const ImU32 cSweepOutline = IM_COL32(255, 128, 16, 255);
const ImU32 cBlack = IM_COL32(0, 0, 0, 255);
const ImU32 cBoundsGrey = IM_COL32(170, 170, 170, 255);

// Read-out value components per handle, in handle order from TranslateX.
const int cReadOutComponents[7][3] = { { 0, 0, 0 }, { 1, 0, 0 }, { 2, 0, 0 }, { 1, 2, 0 },
                                       { 0, 2, 0 }, { 0, 1, 0 }, { 0, 1, 2 } };
// Indexed by a handle's offset from the first handle of its operation, like the tables below, so
// the order must match GizmoHandle. DrawTranslate passes three values whatever the format;
// snprintf ignores those a shorter format does not use.
const char* const cTranslateFormats[7] = { "X : %5.3f", "Y : %5.3f", "Z : %5.3f", "Y : %5.3f Z : %5.3f",
                                           "X : %5.3f Z : %5.3f", "X : %5.3f Y : %5.3f",
                                           "X : %5.3f Y : %5.3f Z : %5.3f" };
const char* const cRotateFormats[4] = { "X : %5.2f deg %5.2f rad", "Y : %5.2f deg %5.2f rad",
                                        "Z : %5.2f deg %5.2f rad", "Screen : %5.2f deg %5.2f rad" };
const char* const cScaleFormats[4] = { "X : %5.2f", "Y : %5.2f", "Z : %5.2f", "XYZ : %5.2f" };

// What the functions below share. The rectangle and draw list are set through SetRect and
// StartFrame, PrepareState renews the matrices, ray and screen measures, and the drag fields must
// last from one call to the next because a drag spans many frames.
struct GizmoState
{
    ImDrawList*     drawList = nullptr;
    GizmoMode       mode = GizmoMode::Local;
    float           view[16] = {};
    float           projection[16] = {};
    // The frame the handles live in: the object's axes at unit length in Local mode, otherwise the
    // world axes at the object's position. The caller's matrix with its scale is kept in
    // modelSource.
    float           model[16] = {};
    float           modelInverse[16] = {};
    float           modelSource[16] = {};
    float           mvp[16] = {};
    float           viewProjection[16] = {};
    // Row lengths of this call's matrix, which DragRotate puts back after working with unit rows.
    ZVector4        modelScaleOrigin;
    ZVector4        cameraEye;
    ZVector4        cameraDir;
    ZVector4        rayOrigin;
    ZVector4        rayDir;
    // In pixels; written by DrawRotate and read by HoverRotate on a later call.
    float           ringRadius = 0.0f;
    ImVec2          screenCentre;
    ImVec2          screenSquareMin;
    ImVec2          screenSquareMax;
    // Model-space length that shows as cGizmoSize on screen. Handles are multiplied by it and so
    // keep their size as the camera moves nearer or farther.
    float           screenFactor = 0.0f;
    ZVector4        relativeOrigin;
    bool            dragging = false;
    // Unit normal in x, y, z, and in w the dot product of that normal with a point of the plane.
    ZVector4        dragPlane;
    ZVector4        dragPlaneOrigin;
    ZVector4        dragStartPosition;
    // Unit vector from the object to the point where the ring was grabbed; angles are measured
    // from it.
    ZVector4        rotateStartVector;
    float           rotateAngle = 0.0f;
    // The angle already applied to the matrix, not the one at the start of the drag: DragRotate
    // moves it on with each step.
    float           rotateAngleStart = 0.0f;
    // Factors since the drag began, relative to the row lengths kept in scaleOrigin.
    ZVector4        scale;
    ZVector4        scaleOrigin;
    float           scaleStartMouseX = 0.0f;
    // What AxisBasis found outside a drag and hands back unchanged during one.
    bool            axisVisible[3] = {};
    bool            planeVisible[3] = {};
    float           axisFlip[3] = {};
    // World points: the pivot stays put, the anchor is the grabbed corner or edge middle.
    // boundsLocalPivot is the pivot in the object's own space, filled in only along the sized
    // axes.
    ZVector4        boundsPivot;
    ZVector4        boundsAnchor;
    ZVector4        boundsPlane;
    ZVector4        boundsLocalPivot;
    int             boundsFaceAxis = 0;
    // The axes being sized; -1 as the second entry marks an edge drag, which sizes one axis.
    int             boundsAxes[2] = {};
    bool            boundsDragging = false;
    // The matrix when the bounds drag began. Steps start from it afresh, so rounding and snapping
    // do not pile up.
    float           boundsMatrix[16] = {};
    // Meaningful while dragging is set; it keeps its last value after the release.
    GizmoHandle     activeHandle = GizmoHandle::None;
    float           x = 0.0f;
    float           y = 0.0f;
    float           width = 0.0f;
    float           height = 0.0f;
    float           right = 0.0f;
    float           bottom = 0.0f;
    float           aspect = 1.0f;
    // What the last ManipulateMatrix reported; read by the tests.
    GizmoHandle     lastHandle = GizmoHandle::None;
};

GizmoState gState;

int Index(GizmoHandle handle)
{
    return static_cast<int>(handle);
}

// Relies on handles of one kind having consecutive values in axis order: offset 1 from TranslateX
// must be TranslateY.
GizmoHandle HandleAt(GizmoHandle first, int offset)
{
    return static_cast<GizmoHandle>(Index(first) + offset);
}

ZVector4 Row(const float* m, int i)
{
    return ZVector4(m + 4 * i);
}

void SetRow(float* m, int i, const ZVector4& v)
{
    m[4 * i + 0] = v.x;
    m[4 * i + 1] = v.y;
    m[4 * i + 2] = v.z;
    m[4 * i + 3] = v.w;
}

ZVector4 Position(const float* m)
{
    return Row(m, 3);
}

float Dot3(const ZVector4& a, const ZVector4& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

float Length3(const ZVector4& v)
{
    return MathLib::Sqrt(Dot3(v, v));
}

// All four components over the length of x, y, z.
ZVector4 Normalized3(const ZVector4& v)
{
    return v / Length3(v);
}

ZVector4 Cross3(const ZVector4& a, const ZVector4& b)
{
    return ZVector4(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f);
}

ZVector4 Absolute(const ZVector4& v)
{
    return ZVector4(MathLib::Abs(v.x), MathLib::Abs(v.y), MathLib::Abs(v.z), MathLib::Abs(v.w));
}

void Identity(float* m)
{
    // The multiples of 5, indices 0, 5, 10 and 15, are the diagonal.
    for (int i = 0; i < 16; ++i)
    {
        m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    }
}

void Copy(float* out, const float* m)
{
    for (int i = 0; i < 16; ++i)
    {
        out[i] = m[i];
    }
}

// The result applies a first, then b. Callers pass one array as both input and output, which works
// only because the product is built in a local array.
void MatMul(const float* a, const float* b, float* out)
{
    float product[16];
    for (int r = 0; r < 4; ++r)
    {
        for (int c = 0; c < 4; ++c)
        {
            product[4 * r + c] = a[4 * r] * b[c] + a[4 * r + 1] * b[4 + c] + a[4 * r + 2] * b[8 + c]
                                 + a[4 * r + 3] * b[12 + c];
        }
    }
    Copy(out, product);
}

// Takes the scale out of the axes and leaves row 3, the position, alone. A row of zero length
// cannot be normalised, which is why ManipulateMatrix asks Singular first.
void NormalizeRows(float* m)
{
    for (int i = 0; i < 3; ++i)
    {
        SetRow(m, i, Normalized3(Row(m, i)));
    }
}

// Takes w as 1 whatever v.w holds, so row 3 is added. The resulting w is kept for the perspective
// divide.
ZVector4 ApplyToPoint(const ZVector4& v, const float* m)
{
    return ZVector4(v.x * m[0] + v.y * m[4] + v.z * m[8] + m[12], v.x * m[1] + v.y * m[5] + v.z * m[9] + m[13],
                    v.x * m[2] + v.y * m[6] + v.z * m[10] + m[14], v.x * m[3] + v.y * m[7] + v.z * m[11] + m[15]);
}

// Leaves row 3 out, so a translation in m has no effect.
ZVector4 ApplyToDirection(const ZVector4& v, const float* m)
{
    return ZVector4(v.x * m[0] + v.y * m[4] + v.z * m[8], v.x * m[1] + v.y * m[5] + v.z * m[9],
                    v.x * m[2] + v.y * m[6] + v.z * m[10], v.x * m[3] + v.y * m[7] + v.z * m[11]);
}

// Cofactors over the determinant, which is returned; a zero one is the
// caller's to avoid.
float InvertMatrix(float* out, const float* m)
{
    // A local array again, so that out may be m itself.
    float inv[16];
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14]
             + m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14]
             - m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13]
             + m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13]
              - m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14]
             - m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14]
             + m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13]
             - m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13]
              + m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14]
             + m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14]
             - m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13]
              + m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13]
              - m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10]
             - m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10]
             + m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9]
              - m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9]
              + m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    // Expansion along the first row, reusing the cofactors already worked out.
    const float determinant = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    for (int i = 0; i < 16; ++i)
    {
        out[i] = inv[i] / determinant;
    }
    return determinant;
}

// Angle in radians, for row vectors: a quarter turn about Z has c = 0 and s = 1, which makes row 0
// (0, 1, 0) and sends X to Y. AngleOnPlane counts angles in the same sense.
void AxisAngleMatrix(float* out, const ZVector4& axis, float angle)
{
    Identity(out);
    // This is the squared length, so an axis shorter than about 0.00035 counts as none and gives
    // the identity.
    if (Dot3(axis, axis) < FLT_EPSILON)
    {
        return;
    }
    const ZVector4 n = Normalized3(axis);
    const float c = MathLib::Cos(angle);
    const float s = MathLib::Sin(angle);
    const float t = 1.0f - c;
    SetRow(out, 0, ZVector4(n.x * n.x * t + c, n.x * n.y * t + n.z * s, n.x * n.z * t - n.y * s, 0.0f));
    SetRow(out, 1, ZVector4(n.x * n.y * t - n.z * s, n.y * n.y * t + c, n.y * n.z * t + n.x * s, 0.0f));
    SetRow(out, 2, ZVector4(n.x * n.z * t + n.y * s, n.y * n.z * t - n.x * s, n.z * n.z * t + c, 0.0f));
}

void Diagonal(float* out, float sx, float sy, float sz)
{
    Identity(out);
    out[0] = sx;
    out[5] = sy;
    out[10] = sz;
}

void TranslationMatrix(float* out, const ZVector4& v)
{
    Identity(out);
    SetRow(out, 3, ZVector4(v.x, v.y, v.z, 1.0f));
}

bool AllFinite(const float* m)
{
    for (int i = 0; i < 16; ++i)
    {
        if (!MathLib::IsValid(m[i]))
        {
            return false;
        }
    }
    return true;
}

// A basis row this short has no direction to normalise or invert.
bool Singular(const float* m)
{
    for (int i = 0; i < 3; ++i)
    {
        const float length = Length3(Row(m, i));
        // The negated test also catches a NaN length, for which the comparison is false.
        if (!(length > FLT_EPSILON) || !MathLib::IsValid(length))
        {
            return true;
        }
    }
    // The axes have passed; the position row and the w column must hold numbers too.
    return !AllFinite(m);
}

// A drag step's result reaches the caller only when it holds numbers.
void Commit(float* matrix, float* deltaMatrix, const float* result, const float* delta)
{
    // Both are checked before either is written, so the caller does not get a new matrix with a
    // stale delta. A refused step leaves the matrix as it was and the delta at the identity
    // ManipulateMatrix gave it.
    if (!AllFinite(result) || !AllFinite(delta))
    {
        return;
    }
    Copy(matrix, result);
    if (deltaMatrix != nullptr)
    {
        Copy(deltaMatrix, delta);
    }
}

// Projects p through m, divides by w and maps -1..1 onto the rectangle. Screen y grows downwards,
// hence the 1 minus: (0.5, 0.5) after the divide, in an 800 by 600 rectangle at (0, 0), becomes
// (600, 150).
ImVec2 WorldToScreen(const ZVector4& p, const float* m)
{
    const ZVector4 c = ApplyToPoint(p, m);
    return ImVec2((0.5f * c.x / c.w + 0.5f) * gState.width + gState.x,
                  (1.0f - (0.5f * c.y / c.w + 0.5f)) * gState.height + gState.y);
}

// For points in the gizmo's own frame; world points go through ScreenOfWorld.
ImVec2 ModelToScreen(const ZVector4& p)
{
    return WorldToScreen(p, gState.mvp);
}

ImVec2 ScreenOfWorld(const ZVector4& p)
{
    return WorldToScreen(p, gState.viewProjection);
}

float Distance(const ImVec2& a, const ImVec2& b)
{
    return MathLib::Sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
}

ImVec2 Scaled(const ImVec2& v, float s)
{
    return ImVec2(v.x * s, v.y * s);
}

ImVec2 Added(const ImVec2& a, const ImVec2& b)
{
    return ImVec2(a.x + b.x, a.y + b.y);
}

ImVec2 Subtracted(const ImVec2& a, const ImVec2& b)
{
    return ImVec2(a.x - b.x, a.y - b.y);
}

ImVec2 NormalizedScreen(const ImVec2& v)
{
    const float length = MathLib::Sqrt(v.x * v.x + v.y * v.y);
    return ImVec2(v.x / length, v.y / length);
}

// Undoes WorldToScreen for the mouse: pixels become -1..1, and the points under the mouse at depth
// 0 and 1 go back to the world through the inverse view-projection. The direction has unit length,
// so distances along the ray are world lengths.
void PickRay()
{
    const ImGuiIO& io = ImGui::GetIO();
    float inverse[16];
    InvertMatrix(inverse, gState.viewProjection);
    const float mx = ((io.MousePos.x - gState.x) / gState.width) * 2.0f - 1.0f;
    const float my = (1.0f - (io.MousePos.y - gState.y) / gState.height) * 2.0f - 1.0f;
    ZVector4 nearPoint = ApplyToPoint(ZVector4(mx, my, 0.0f, 1.0f), inverse);
    // Under perspective the point comes back with a w other than 1 and must be divided by it
    // before the two points can be subtracted.
    nearPoint /= nearPoint.w;
    ZVector4 farPoint = ApplyToPoint(ZVector4(mx, my, 1.0f, 1.0f), inverse);
    farPoint /= farPoint.w;
    gState.rayOrigin = ZVector4(nearPoint.x, nearPoint.y, nearPoint.z, 1.0f);
    const ZVector4 along = farPoint - nearPoint;
    gState.rayDir = ZVector4(along.x, along.y, along.z, 0.0f) / Length3(along);
}

ZVector4 DividedByW(const ZVector4& v)
{
    return MathLib::Abs(v.w) > FLT_EPSILON ? v / v.w : v;
}

// Length of a model-space segment as seen, with the rectangle's width counting 2. Dividing y by
// the aspect gives both directions the same scale: at 1600 by 800 a y difference of 1 covers 400
// pixels and counts 0.5, just as 400 pixels across do.
float ClipLength(const ZVector4& a, const ZVector4& b)
{
    ZVector4 start = ApplyToPoint(a, gState.mvp);
    ZVector4 end = ApplyToPoint(b, gState.mvp);
    // At w = 0 the point has no projection; leaving it undivided avoids an infinity.
    if (MathLib::Abs(start.w) > FLT_EPSILON)
    {
        start.x /= start.w;
        start.y /= start.w;
    }
    if (MathLib::Abs(end.w) > FLT_EPSILON)
    {
        end.x /= end.w;
        end.y /= end.w;
    }
    const float dx = end.x - start.x;
    const float dy = (end.y - start.y) / gState.aspect;
    return MathLib::Sqrt(dx * dx + dy * dy);
}

// Area as seen of the parallelogram with sides p to a and p to b, as base times height: the unit
// normal of the first side picks the height out of the second. The units are those of ClipLength,
// and an edge-on plane comes out near 0.
float ClipParallelogramArea(const ZVector4& p, const ZVector4& a, const ZVector4& b)
{
    const ZVector4 origin = DividedByW(ApplyToPoint(p, gState.mvp));
    ZVector4 along = DividedByW(ApplyToPoint(a, gState.mvp)) - origin;
    ZVector4 across = DividedByW(ApplyToPoint(b, gState.mvp)) - origin;
    along.y /= gState.aspect;
    across.y /= gState.aspect;
    const float alongLength = MathLib::Sqrt(along.x * along.x + along.y * along.y);
    const float nx = -along.y / alongLength;
    const float ny = along.x / alongLength;
    return alongLength * MathLib::Abs(nx * across.x + ny * across.y);
}

ZVector4 UnitAxis(int i)
{
    const ZVector4 axes[3] = { ZVector4::cXAxis, ZVector4::cYAxis, ZVector4::cZAxis };
    return axes[i];
}

// Model-space directions of one axis and of the two that span the plane normal to it, with signs
// chosen for the side that shows better.
struct AxisBasisResult
{
    ZVector4    dirAxis;
    ZVector4    dirPlaneX;
    ZVector4    dirPlaneY;
    bool        axisOk = false;
    bool        planeOk = false;
};

// Decides which way the handles of axis i point and whether they show enough to be used. Hover
// tests and drawing both ask it, so a handle is grabbed where it is drawn. For i = 1 the axis is Y
// and the plane is spanned by Z and X.
AxisBasisResult AxisBasis(int i)
{
    AxisBasisResult basis;
    const int axes[3] = { i, (i + 1) % 3, (i + 2) % 3 };
    ZVector4* const vectors[3] = { &basis.dirAxis, &basis.dirPlaneX, &basis.dirPlaneY };
    // The choice is frozen during a drag; otherwise a handle could flip over or vanish under the
    // mouse as the object moves.
    if (gState.dragging)
    {
        for (int k = 0; k < 3; ++k)
        {
            *vectors[k] = UnitAxis(axes[k]) * gState.axisFlip[axes[k]];
        }
        basis.axisOk = gState.axisVisible[i];
        basis.planeOk = gState.planeVisible[i];
        return basis;
    }
    const ZVector4 origin = ZVector4::cZero;
    for (int k = 0; k < 3; ++k)
    {
        const ZVector4 unit = UnitAxis(axes[k]);
        const float lengthPositive = ClipLength(origin, unit);
        const float lengthNegative = ClipLength(origin, -unit);
        // The negative side is taken only when it looks longer by more than rounding, so equal
        // lengths keep the positive one.
        const float flip = (lengthPositive < lengthNegative && MathLib::Abs(lengthPositive - lengthNegative) > FLT_EPSILON)
                               ? -1.0f
                               : 1.0f;
        *vectors[k] = unit * flip;
        gState.axisFlip[axes[k]] = flip;
    }
    const float sf = gState.screenFactor;
    basis.axisOk = ClipLength(origin, basis.dirAxis * sf) > cAxisVisibleLength;
    basis.planeOk = ClipParallelogramArea(origin, basis.dirPlaneX * sf, basis.dirPlaneY * sf) > cPlaneVisibleArea;
    // Kept for calls made during a drag.
    gState.axisVisible[i] = basis.axisOk;
    gState.planeVisible[i] = basis.planeOk;
    return basis;
}

// Points p of the plane satisfy Dot3(n, p) = w. The normal may have any length but zero.
ZVector4 BuildPlane(const ZVector4& point, const ZVector4& normal)
{
    const ZVector4 n = Normalized3(ZVector4(normal.x, normal.y, normal.z, 0.0f));
    return ZVector4(n.x, n.y, n.z, Dot3(n, point));
}

// Distance along a unit direction to the plane, negative when the plane lies behind. For the plane
// y = 2 and a ray from y = 5 straight down: -(5 - 2) / -1 = 3.
float IntersectRayPlane(const ZVector4& origin, const ZVector4& direction, const ZVector4& plane)
{
    const float facing = Dot3(plane, direction);
    // A ray along the plane has no single crossing; the -1 reads as behind the start.
    if (MathLib::Abs(facing) < FLT_EPSILON)
    {
        return -1.0f;
    }
    return -(Dot3(plane, origin) - plane.w) / facing;
}

// For a ray parallel to the plane this is the point one unit behind the ray's start, so callers
// get a point and no sign of failure.
ZVector4 PickOnPlane(const ZVector4& plane)
{
    return gState.rayOrigin + gState.rayDir * IntersectRayPlane(gState.rayOrigin, gState.rayDir, plane);
}

// Projects p onto the line and clamps to the ends. As u has unit length, t is in pixels and can be
// compared with the length.
ImVec2 NearestPointOnSegment(const ImVec2& p, const ImVec2& a, const ImVec2& b)
{
    const ImVec2 along = Subtracted(b, a);
    const float length = MathLib::Sqrt(along.x * along.x + along.y * along.y);
    const ImVec2 u = Scaled(along, 1.0f / length);
    const float t = (p.x - a.x) * u.x + (p.y - a.y) * u.y;
    if (t < 0.0f)
    {
        return a;
    }
    if (t > length)
    {
        return b;
    }
    return Added(a, Scaled(u, t));
}

void SnapValue(float& value, float step)
{
    // A zero or negative step means no snapping, and must not reach the division below.
    if (step <= FLT_EPSILON)
    {
        return;
    }
    const float remainder = MathLib::FMod(value, step);
    const float ratio = MathLib::Abs(remainder) / step;
    if (ratio < 0.5f)
    {
        value -= remainder;
    }
    else if (ratio > 0.5f)
    {
        // Rounds away from zero, so the added step takes the sign of the value.
        value = value - remainder + step * (value < 0.0f ? -1.0f : 1.0f);
    }
}

// True only on the frame the left button goes down, and not while an ImGui item is hovered or
// active, so a click on a widget does not start a drag as well.
bool ClickStarts()
{
    return ImGui::IsMouseClicked(0) && !ImGui::IsAnyItemHovered() && !ImGui::IsAnyItemActive();
}

bool MouseInCentreSquare()
{
    const ImVec2 mouse = ImGui::GetIO().MousePos;
    return mouse.x >= gState.screenSquareMin.x && mouse.y >= gState.screenSquareMin.y
           && mouse.x <= gState.screenSquareMax.x && mouse.y <= gState.screenSquareMax.y;
}

// The screen distance from the mouse to the axis drawn along direction. The
// ray's point on the plane normal to the axis is seen at the mouse itself,
// except when that plane holds the eye (an axis across the screen of an
// object straight ahead): there the point is the eye, which maps nowhere.
float AxisScreenDistance(const ZVector4& direction)
{
    const ZVector4 position = Position(gState.model);
    const ImVec2 mouse = ImGui::GetIO().MousePos;
    const float sf = gState.screenFactor;
    // The segment begins a tenth of the way out, as the drawn line does, and leaves the centre to
    // the square.
    const ImVec2 inner = ScreenOfWorld(position + direction * (sf * cAxisInner));
    const ImVec2 outer = ScreenOfWorld(position + direction * sf);
    return Distance(mouse, NearestPointOnSegment(mouse, inner, outer));
}

// Finds the handle under the mouse from the ray and screen measures PrepareState left in gState.
// The centre square comes first; then the axes are tried in order, and the first one to give a hit
// ends the search.
GizmoHandle HoverTranslate(ImVec2* planeCoords)
{
    if (MouseInCentreSquare())
    {
        return GizmoHandle::TranslateScreen;
    }
    GizmoHandle handle = GizmoHandle::None;
    for (int i = 0; i < 3 && handle == GizmoHandle::None; ++i)
    {
        const AxisBasisResult basis = AxisBasis(i);
        // AxisBasis answers in model space, while the ray and the tests below are in world space.
        const ZVector4 dirAxis = ApplyToDirection(basis.dirAxis, gState.model);
        const ZVector4 dirPlaneX = ApplyToDirection(basis.dirPlaneX, gState.model);
        const ZVector4 dirPlaneY = ApplyToDirection(basis.dirPlaneY, gState.model);
        // An axis too short to draw, seen end-on, would jump when grabbed.
        if (basis.axisOk && AxisScreenDistance(dirAxis) < cAxisHitDistance)
        {
            handle = HandleAt(GizmoHandle::TranslateX, i);
        }
        // Where the ray meets the plane normal to this axis, measured along the other two axes in
        // handle lengths. An offset of (0.6, 0.7) falls within the square from 0.5 to 0.8.
        const ZVector4 hit = PickOnPlane(BuildPlane(Position(gState.model), dirAxis));
        const ZVector4 offset = hit - Position(gState.model);
        const float dx = Dot3(dirPlaneX, offset) / gState.screenFactor;
        const float dy = Dot3(dirPlaneY, offset) / gState.screenFactor;
        // Tested after the axis, so where both are hit the plane normal to that axis wins.
        if (basis.planeOk && dx >= cPlaneMin && dx <= cPlaneMax && dy >= cPlaneMin && dy <= cPlaneMax)
        {
            handle = HandleAt(GizmoHandle::TranslateYZ, i);
        }
        if (planeCoords != nullptr)
        {
            *planeCoords = ImVec2(dx, dy);
        }
    }
    return handle;
}

// Tries the outer ring, then the X, Y and Z rings, and takes the first hit. The outer radius is
// the one DrawRotate last left behind, so the test follows the ring as it was last drawn.
GizmoHandle HoverRotate()
{
    const ImVec2 mouse = ImGui::GetIO().MousePos;
    const float d = Distance(mouse, gState.screenCentre);
    if (d >= gState.ringRadius - cRingBand && d < gState.ringRadius + cRingBand)
    {
        return GizmoHandle::RotateScreen;
    }
    const ZVector4 position = Position(gState.model);
    for (int i = 0; i < 3; ++i)
    {
        // Ring i lies in the plane through the object normal to axis i.
        const ZVector4 hit = PickOnPlane(BuildPlane(position, Row(gState.model, i)));
        const ZVector4 v = Normalized3(hit - position);
        // The hit lies farther from the camera than the centre. That half of a ring is not drawn,
        // so it cannot be taken either.
        if (Dot3(v, gState.rayDir) > FLT_EPSILON)
        {
            continue;
        }
        // The point of the ring in the same direction as the hit, projected so that the distance
        // to the mouse is in pixels.
        const ZVector4 onRing = ApplyToDirection(v, gState.modelInverse) * gState.screenFactor;
        if (Distance(ModelToScreen(onRing), mouse) < cRingHitDistance)
        {
            return HandleAt(GizmoHandle::RotateX, i);
        }
    }
    return GizmoHandle::None;
}

// Like the translate test but without planes: the first axis within reach is taken, X before Y
// before Z.
GizmoHandle HoverScale()
{
    if (MouseInCentreSquare())
    {
        return GizmoHandle::ScaleXYZ;
    }
    for (int i = 0; i < 3; ++i)
    {
        const AxisBasisResult basis = AxisBasis(i);
        if (!basis.axisOk)
        {
            continue;
        }
        // Turned by the model as drawn: a turned object's handles lie along
        // its own axes.
        if (AxisScreenDistance(ApplyToDirection(basis.dirAxis, gState.model)) < cAxisHitDistance)
        {
            return HandleAt(GizmoHandle::ScaleX, i);
        }
    }
    return GizmoHandle::None;
}

// Lets the bounds anchors ask whether the current operation's own handles want the mouse.
GizmoHandle HoverOf(GizmoOperation operation)
{
    switch (operation)
    {
    case GizmoOperation::Translate:
        return HoverTranslate(nullptr);
    case GizmoOperation::Rotate:
        return HoverRotate();
    case GizmoOperation::Scale:
        return HoverScale();
    }
    return GizmoHandle::None;
}

// Derives from this call's matrices what the hover, drag and draw functions read. The order
// counts: mvp must exist before the screen factor and centre are projected through it, and
// viewProjection before PickRay inverts it. SetRect must have set the rectangle already.
void PrepareState(const float* view, const float* projection, const float* matrix, GizmoMode mode)
{
    gState.mode = mode;
    Copy(gState.view, view);
    Copy(gState.projection, projection);
    if (mode == GizmoMode::Local)
    {
        Copy(gState.model, matrix);
        // With unit axes, a dot product with one is a plain length along it. The sizes are kept
        // apart in modelScaleOrigin.
        NormalizeRows(gState.model);
    }
    else
    {
        Identity(gState.model);
        SetRow(gState.model, 3, ZVector4(matrix[12], matrix[13], matrix[14], 1.0f));
    }
    Copy(gState.modelSource, matrix);
    gState.modelScaleOrigin = ZVector4(Length3(Row(matrix, 0)), Length3(Row(matrix, 1)), Length3(Row(matrix, 2)), 0.0f);
    InvertMatrix(gState.modelInverse, gState.model);
    MatMul(view, projection, gState.viewProjection);
    MatMul(gState.model, gState.viewProjection, gState.mvp);
    float viewInverse[16];
    InvertMatrix(viewInverse, view);
    // The inverse view is the camera's own placement: row 3 is its position, row 2 its depth axis
    // and row 0 its right.
    gState.cameraEye = Row(viewInverse, 3);
    gState.cameraDir = Row(viewInverse, 2);
    const ZVector4 rightInModel = ApplyToDirection(Row(viewInverse, 0), gState.modelInverse);
    // One unit along the camera's right measures how large things look at the object's distance.
    // If it spans 0.5, the factor is 0.1 / 0.5 = 0.2, and a handle 0.2 long then spans 0.1.
    gState.screenFactor = cGizmoSize / ClipLength(ZVector4::cZero, rightInModel);
    gState.screenCentre = ModelToScreen(ZVector4::cZero);
    gState.screenSquareMin = ImVec2(gState.screenCentre.x - cSquareHalfSize, gState.screenCentre.y - cSquareHalfSize);
    gState.screenSquareMax = ImVec2(gState.screenCentre.x + cSquareHalfSize, gState.screenCentre.y + cSquareHalfSize);
    PickRay();
}

// Fixes the plane through the object on which the mouse is followed, and the point where it was
// grabbed. Later steps go by activeHandle and no longer by the hover test.
void StartPlaneDrag(GizmoHandle handle, const ZVector4& normal)
{
    gState.dragging = true;
    gState.activeHandle = handle;
    const ZVector4 position = Position(gState.model);
    gState.dragPlane = BuildPlane(position, normal);
    gState.dragPlaneOrigin = PickOnPlane(gState.dragPlane);
    gState.dragStartPosition = position;
    // Stored in handle lengths, so the grabbed spot of the handle stays under the mouse when the
    // screen factor changes with the object's distance.
    gState.relativeOrigin = (gState.dragPlaneOrigin - position) / gState.screenFactor;
}

// Called after a step has been applied, so the movement of the release frame still counts.
void EndDragOnRelease()
{
    if (!ImGui::GetIO().MouseDown[0])
    {
        gState.dragging = false;
    }
}

// Without a drag this reports the hovered handle and may start one; the object first moves on the
// next call. During one it follows the mouse on the drag plane and applies the difference to the
// object's present position, because the incoming matrix is taken to hold the earlier steps.
void DragTranslate(float* matrix, float* deltaMatrix, GizmoHandle& handle, const float* snap)
{
    if (!gState.dragging)
    {
        handle = HoverTranslate(nullptr);
        if (handle != GizmoHandle::None)
        {
            ImGui::CaptureMouseFromApp();
        }
        if (ClickStarts() && handle != GizmoHandle::None)
        {
            const ZVector4 position = Position(gState.model);
            // The free move uses a plane facing the camera; axis and plane handles replace this
            // normal below.
            ZVector4 normal = -gState.cameraDir;
            const int index = Index(handle);
            if (index <= Index(GizmoHandle::TranslateZ))
            {
                // The axis's plane turned to face the camera as well as it can.
                const ZVector4 axis = Row(gState.model, index - Index(GizmoHandle::TranslateX));
                const ZVector4 toObject = Normalized3(position - gState.cameraEye);
                // The double cross product gives the normal that is square to the axis and points
                // back at the camera. For axis X and a view along Z: X x Z = (0, -1, 0), and X x
                // (0, -1, 0) = (0, 0, -1).
                normal = Normalized3(Cross3(axis, Cross3(axis, toObject)));
            }
            else if (index <= Index(GizmoHandle::TranslateXY))
            {
                normal = Row(gState.model, index - Index(GizmoHandle::TranslateYZ));
            }
            StartPlaneDrag(handle, normal);
        }
        return;
    }
    ImGui::CaptureMouseFromApp();
    // Taken as positive, so that a plane reported as behind the ray still gives a point ahead of
    // it.
    const float t = MathLib::Abs(IntersectRayPlane(gState.rayOrigin, gState.rayDir, gState.dragPlane));
    const ZVector4 newPosition = gState.rayOrigin + gState.rayDir * t;
    const ZVector4 position = Position(gState.model);
    // Without taking the grab offset off, the object's centre would jump to the mouse.
    ZVector4 delta = newPosition - gState.relativeOrigin * gState.screenFactor - position;
    const int index = Index(gState.activeHandle);
    if (index <= Index(GizmoHandle::TranslateZ))
    {
        const ZVector4 axis = Row(gState.model, index - Index(GizmoHandle::TranslateX));
        delta = axis * Dot3(axis, delta);
    }
    if (snap != nullptr)
    {
        // Snapping works on the whole travel since the drag began; small steps snapped one by one
        // would round to nothing. With step 5, a start at 0 and the object now at 5, a travel of 8
        // snaps to 10 and this step becomes 5.
        ZVector4 travel = position + delta - gState.dragStartPosition;
        if (gState.mode == GizmoMode::Local)
        {
            // In Local mode the travel is turned into the object's axes, snapped along them and
            // turned back.
            float axes[16];
            Copy(axes, gState.modelSource);
            NormalizeRows(axes);
            float axesInverse[16];
            InvertMatrix(axesInverse, axes);
            travel = ApplyToDirection(travel, axesInverse);
            SnapValue(travel.x, snap[0]);
            SnapValue(travel.y, snap[1]);
            SnapValue(travel.z, snap[2]);
            travel = ApplyToDirection(travel, axes);
        }
        else
        {
            SnapValue(travel.x, snap[0]);
            SnapValue(travel.y, snap[1]);
            SnapValue(travel.z, snap[2]);
        }
        const ZVector4 snapped = gState.dragStartPosition + travel - position;
        delta = ZVector4(snapped.x, snapped.y, snapped.z, delta.w);
    }
    float step[16];
    TranslationMatrix(step, delta);
    float result[16];
    // The step stands on the right, so it applies after the object's own matrix, in world space.
    MatMul(gState.modelSource, step, result);
    Commit(matrix, deltaMatrix, result, step);
    EndDragOnRelease();
    handle = gState.activeHandle;
}

// Signed angle from rotateStartVector to the mouse on the drag plane. The perpendicular is start x
// normal, and a direction against it counts as positive: with normal Z and start X it is -Y, so
// the mouse at Y gives plus a quarter turn.
float AngleOnPlane()
{
    const ZVector4 hit = PickOnPlane(gState.dragPlane);
    const ZVector4 v = Normalized3(hit - Position(gState.model));
    const ZVector4 perpendicular = Normalized3(Cross3(gState.rotateStartVector, gState.dragPlane));
    // Rounding can push the dot product of two unit vectors past 1, where acos returns NaN.
    // Because of the clamp the smallest angle in size is acos(0.9999), about 0.014.
    const float cosine = std::clamp(Dot3(v, gState.rotateStartVector), -0.9999f, 0.9999f);
    const float angle = std::acos(cosine);
    return Dot3(v, perpendicular) < 0.0f ? angle : -angle;
}

// Turns the object by the change of angle since the last step. Unlike a translate drag, the click
// goes straight on into a first step, so the plane, start vector and start angle must be set
// before it.
void DragRotate(float* matrix, float* deltaMatrix, GizmoHandle& handle, const float* snap)
{
    const bool local = gState.mode == GizmoMode::Local;
    if (!gState.dragging)
    {
        handle = HoverRotate();
        if (handle != GizmoHandle::None)
        {
            ImGui::CaptureMouseFromApp();
        }
        if (!(ClickStarts() && handle != GizmoHandle::None))
        {
            return;
        }
        gState.dragging = true;
        gState.activeHandle = handle;
        // An axis index only for the X, Y and Z rings, so the screen ring has to be dealt with
        // before it is used.
        const int axis = Index(handle) - Index(GizmoHandle::RotateX);
        // The screen ring turns about the view direction in either mode.
        if (handle == GizmoHandle::RotateScreen)
        {
            gState.dragPlane = BuildPlane(Position(gState.model), -gState.cameraDir);
        }
        else if (local)
        {
            gState.dragPlane = BuildPlane(Position(gState.model), Row(gState.model, axis));
        }
        else
        {
            gState.dragPlane = BuildPlane(Position(gState.modelSource), UnitAxis(axis));
        }
        const ZVector4 start = PickOnPlane(gState.dragPlane) - Position(gState.model);
        gState.rotateStartVector = start / Length3(start);
        gState.rotateAngleStart = AngleOnPlane();
        // Snapped like every later angle, so that the turns add up to whole
        // steps from the start.
        if (snap != nullptr)
        {
            SnapValue(gState.rotateAngleStart, snap[0] * cDegreesToRadians);
        }
    }
    ImGui::CaptureMouseFromApp();
    gState.rotateAngle = AngleOnPlane();
    if (snap != nullptr)
    {
        SnapValue(gState.rotateAngle, snap[0] * cDegreesToRadians);
    }
    // The rotation is applied in the model frame, so its axis has to be given there. In World mode
    // that frame is not turned and the axis stays as it is.
    const ZVector4 axisLocal = Normalized3(ApplyToDirection(gState.dragPlane, gState.modelInverse));
    float rotation[16];
    // Only the difference is applied, since the incoming matrix already holds the earlier turn.
    // Crossing the half turn makes no jump: from 3.1 to -3.1 the difference is -6.2, the same turn
    // as about 0.083.
    AxisAngleMatrix(rotation, axisLocal, gState.rotateAngle - gState.rotateAngleStart);
    const float appliedStart = gState.rotateAngleStart;
    gState.rotateAngleStart = gState.rotateAngle;
    float result[16];
    if (local)
    {
        float scale[16];
        // model has unit rows, so the size goes in first, then the turn about the object's own
        // axes, then its placement.
        Diagonal(scale, gState.modelScaleOrigin.x, gState.modelScaleOrigin.y, gState.modelScaleOrigin.z);
        MatMul(scale, rotation, result);
        MatMul(result, gState.model, result);
    }
    else
    {
        float turned[16];
        Copy(turned, gState.modelSource);
        // Without its position the object turns in place; with it, it would swing round the world
        // origin. The row is put back below.
        SetRow(turned, 3, ZVector4::cZero);
        MatMul(turned, rotation, result);
        SetRow(result, 3, Row(gState.modelSource, 3));
    }
    float delta[16];
    // The same turn for world coordinates: into the model frame, rotate, and out again, which
    // makes it a turn about the object's position.
    MatMul(gState.modelInverse, rotation, delta);
    MatMul(delta, gState.model, delta);
    if (!AllFinite(result) || !AllFinite(delta))
    {
        // Commit will refuse this step, so the applied angle goes back as well; otherwise later
        // steps would leave out this part of the turn.
        gState.rotateAngleStart = appliedStart;
    }
    Commit(matrix, deltaMatrix, result, delta);
    EndDragOnRelease();
    handle = gState.activeHandle;
}

// Factors count from the start of the drag and apply to the sizes of that moment, unlike the
// step-by-step translate and rotate. deltaMatrix receives those running factors too, not the
// change since the last call. ManipulateMatrix forces Local mode for scaling, so model has unit
// rows.
void DragScale(float* matrix, float* deltaMatrix, GizmoHandle& handle, const float* snap)
{
    const ImGuiIO& io = ImGui::GetIO();
    if (!gState.dragging)
    {
        handle = HoverScale();
        if (handle != GizmoHandle::None)
        {
            ImGui::CaptureMouseFromApp();
        }
        if (!(ClickStarts() && handle != GizmoHandle::None))
        {
            return;
        }
        // For a single axis the plane's normal is one of the other two, so the plane contains the
        // dragged axis: X moves in the plane normal to Y.
        const int normalRows[7] = { 1, 2, 0, 2, 1, 0, -1 };
        const int row = normalRows[Index(handle) - Index(GizmoHandle::ScaleX)];
        StartPlaneDrag(handle, row < 0 ? -gState.cameraDir : Row(gState.model, row));
        gState.scale = ZVector4(1.0f, 1.0f, 1.0f, 0.0f);
        gState.scaleOrigin = ZVector4(Length3(Row(gState.modelSource, 0)), Length3(Row(gState.modelSource, 1)),
                                      Length3(Row(gState.modelSource, 2)), 0.0f);
        gState.scaleStartMouseX = io.MousePos.x;
    }
    ImGui::CaptureMouseFromApp();
    const ZVector4 position = Position(gState.model);
    const ZVector4 newPosition = PickOnPlane(gState.dragPlane);
    ZVector4 delta = newPosition - gState.relativeOrigin * gState.screenFactor - position;
    if (gState.activeHandle == GizmoHandle::ScaleXYZ)
    {
        // Uniform scaling follows sideways mouse movement: 50 pixels right give 1.5, 50 left give
        // 0.5, and from 100 left onwards the lower bound holds.
        const float factor = std::max(1.0f + (io.MousePos.x - gState.scaleStartMouseX) * cScalePerPixel, cMinScale);
        gState.scale = ZVector4(factor, factor, factor, 0.0f);
    }
    else
    {
        const int axis = Index(gState.activeHandle) - Index(GizmoHandle::ScaleX);
        const ZVector4 a = Row(gState.model, axis);
        delta = a * Dot3(a, delta);
        const ZVector4 base = gState.dragPlaneOrigin - position;
        // Distance from the centre now over distance when grabbed, along the axis: grabbed at 2
        // and now at 3 gives 1.5.
        gState.scale[axis] = std::max(Dot3(a, base + delta) / Dot3(a, base), cMinScale);
    }
    for (unsigned i = 0; i < 3; ++i)
    {
        if (snap != nullptr)
        {
            SnapValue(gState.scale[i], snap[0]);
        }
        // Snapping can bring a small factor down to 0, as 0.1 with a step of 0.5, so the lower
        // bound is applied again.
        gState.scale[i] = std::max(gState.scale[i], cMinScale);
    }
    float sized[16];
    Diagonal(sized, gState.scale.x * gState.scaleOrigin.x, gState.scale.y * gState.scaleOrigin.y,
             gState.scale.z * gState.scaleOrigin.z);
    float result[16];
    MatMul(sized, gState.model, result);
    float step[16];
    Diagonal(step, gState.scale.x, gState.scale.y, gState.scale.z);
    Commit(matrix, deltaMatrix, result, step);
    EndDragOnRelease();
    handle = gState.activeHandle;
}

// Fills seven entries: 0 for the centre or outer ring, 1 to 3 for the axes, 4 to 6 for the planes.
// The translate centre lights the three planes along with itself.
void HandleColours(ImU32* colours, GizmoHandle handle, GizmoOperation operation)
{
    GizmoHandle centre = GizmoHandle::ScaleXYZ;
    GizmoHandle firstAxis = GizmoHandle::ScaleX;
    if (operation == GizmoOperation::Translate)
    {
        centre = GizmoHandle::TranslateScreen;
        firstAxis = GizmoHandle::TranslateX;
    }
    else if (operation == GizmoOperation::Rotate)
    {
        centre = GizmoHandle::RotateScreen;
        firstAxis = GizmoHandle::RotateX;
    }
    colours[0] = handle == centre ? cSelection : cWhite;
    for (int i = 0; i < 3; ++i)
    {
        colours[1 + i] = handle == HandleAt(firstAxis, i) ? cSelection : cAxisColours[i];
        const bool planeLit = operation == GizmoOperation::Translate
                              && (handle == HandleAt(GizmoHandle::TranslateYZ, i) || handle == GizmoHandle::TranslateScreen);
        colours[4 + i] = planeLit ? cSelection : cPlaneColours[i];
    }
}

// Black one pixel below and right of the white text.
void DrawReadOut(const ImVec2& anchor, const char* text)
{
    gState.drawList->AddText(ImVec2(anchor.x + 15.0f, anchor.y + 15.0f), cBlack, text);
    gState.drawList->AddText(ImVec2(anchor.x + 14.0f, anchor.y + 14.0f), cWhite, text);
}

// Marks an axis whose handle points to its negative side. Nine dashes run from 0.1 to 0.15 of the
// length of axis in handle lengths, then 0.2 to 0.25, up to 0.9 to 0.95.
void DrawDashedAxis(const ZVector4& axis)
{
    const float sf = gState.screenFactor;
    for (int j = 1; j < 10; ++j)
    {
        const ImVec2 from = ModelToScreen(axis * (0.05f * static_cast<float>(2 * j) * sf));
        const ImVec2 to = ModelToScreen(axis * (0.05f * static_cast<float>(2 * j + 1) * sf));
        gState.drawList->AddLine(from, to, cDashBlack, 6.0f);
    }
}

// Shows the state PrepareState took from the incoming matrix, so a step just committed appears
// with the next call. Asking AxisBasis here also refreshes the flips and visibility that a drag
// then freezes.
void DrawTranslate(GizmoHandle handle)
{
    if (gState.drawList == nullptr)
    {
        return;
    }
    ImDrawList* const drawList = gState.drawList;
    ImU32 colours[7];
    HandleColours(colours, handle, GizmoOperation::Translate);
    const ImVec2 origin = ScreenOfWorld(Position(gState.model));
    const float sf = gState.screenFactor;
    for (int i = 0; i < 3; ++i)
    {
        const AxisBasisResult basis = AxisBasis(i);
        if (basis.axisOk)
        {
            const ImVec2 a = ModelToScreen(basis.dirAxis * (cAxisInner * sf));
            const ImVec2 b = ModelToScreen(basis.dirAxis * sf);
            drawList->AddLine(a, b, colours[1 + i], 3.0f);
            // u runs 6 pixels from the tip back to the centre, and o is u turned by a right angle.
            // For a tip at (100, 50) to the right of the centre, u = (-6, 0) and o = (0, 6): the
            // arrow's point is at (106, 50) and its base corners at (94, 56) and (94, 44).
            const ImVec2 u = Scaled(NormalizedScreen(Subtracted(origin, b)), 6.0f);
            const ImVec2 o(u.y, -u.x);
            drawList->AddTriangleFilled(Subtracted(b, u), Added(Added(b, u), o), Subtracted(Added(b, u), o), colours[1 + i]);
            if (gState.axisFlip[i] < 0.0f)
            {
                DrawDashedAxis(basis.dirAxis);
            }
        }
        if (basis.planeOk)
        {
            const float corners[4][2] = { { cPlaneMin, cPlaneMin }, { cPlaneMin, cPlaneMax }, { cPlaneMax, cPlaneMax },
                                          { cPlaneMax, cPlaneMin } };
            ImVec2 quad[4];
            for (int k = 0; k < 4; ++k)
            {
                quad[k] = ModelToScreen((basis.dirPlaneX * corners[k][0] + basis.dirPlaneY * corners[k][1]) * sf);
            }
            drawList->AddPolyline(quad, 4, cAxisColours[i], ImDrawFlags_Closed, 1.0f);
            drawList->AddConvexPolyFilled(quad, 4, colours[4 + i]);
        }
    }
    drawList->AddCircleFilled(gState.screenCentre, 6.0f, colours[0], 32);
    if (!gState.dragging)
    {
        return;
    }
    // Marks where the object started and where it is now; the line between them is shortened by 5
    // pixels at both ends.
    const ImVec2 start = ScreenOfWorld(gState.dragStartPosition);
    const ImVec2 end = ScreenOfWorld(Position(gState.model));
    drawList->AddCircle(start, 6.0f, cMarkGrey, 12, 1.0f);
    drawList->AddCircle(end, 6.0f, cMarkGrey, 12, 1.0f);
    const ImVec2 w = Scaled(NormalizedScreen(Subtracted(end, start)), 5.0f);
    drawList->AddLine(Added(start, w), Subtracted(end, w), cMarkGrey, 2.0f);
    const ZVector4 d = Position(gState.model) - gState.dragStartPosition;
    const int entry = Index(handle) - Index(GizmoHandle::TranslateX);
    // Keeps a handle of another kind, or none, from indexing outside the seven-entry tables.
    if (entry < 0 || entry > 6)
    {
        return;
    }
    const int* const components = cReadOutComponents[entry];
    char text[512];
    snprintf(text, sizeof(text), cTranslateFormats[entry], d[components[0]], d[components[1]], d[components[2]]);
    DrawReadOut(end, text);
}

// Draws the halves of the three rings that face the camera, the outer ring and, during a drag, the
// sector swept so far. It also sets ringRadius, on which the next HoverRotate depends.
void DrawRotate(GizmoHandle handle)
{
    if (gState.drawList == nullptr)
    {
        return;
    }
    ImDrawList* const drawList = gState.drawList;
    ImU32 colours[7];
    HandleColours(colours, handle, GizmoOperation::Rotate);
    const ZVector4 position = Position(gState.model);
    const ZVector4 c = ApplyToDirection(Normalized3(position - gState.cameraEye), gState.modelInverse);
    const float sf = gState.screenFactor;
    gState.ringRadius = gState.height * 0.06f;
    const ImVec2 centre = ScreenOfWorld(position);
    for (int axis = 0; axis < 3; ++axis)
    {
        // The view direction's angle within the ring's plane plus a quarter turn, which centres
        // the half circle on the side towards the eye. With the view along X the first ring runs
        // from 90 to nearly 270 degrees, and its middle at 180 is -X.
        const float start = MathLib::ArcTan2(c[(4 - axis) % 3], c[(3 - axis) % 3]) + cPi / 2.0f;
        ImVec2 ring[64];
        for (int j = 0; j < 64; ++j)
        {
            const float g = start + cPi * static_cast<float>(j) / 64.0f;
            const float p[3] = { MathLib::Cos(g), MathLib::Sin(g), 0.0f };
            // The zero in p lands on Z, Y and X for axis 0, 1 and 2, so the rings are drawn about
            // those axes in that order; hence the colour index 3 - axis.
            const ZVector4 onRing(p[axis] * sf, p[(axis + 1) % 3] * sf, p[(axis + 2) % 3] * sf, 0.0f);
            ring[j] = ModelToScreen(onRing);
        }
        // At least 6 percent of the rectangle's height, and never less than the distance to the
        // start of any of the three half rings.
        gState.ringRadius = std::max(gState.ringRadius, Distance(centre, ring[0]));
        drawList->AddPolyline(ring, 64, colours[3 - axis], ImDrawFlags_None, 2.0f);
    }
    drawList->AddCircle(centre, gState.ringRadius, colours[0], 64, 3.0f);
    if (!gState.dragging)
    {
        return;
    }
    ImVec2 pie[64];
    pie[0] = centre;
    for (int j = 1; j < 64; ++j)
    {
        float turn[16];
        // The grabbed direction turned part of the way for each point, which fans the sector out
        // in the drag plane, in world space.
        AxisAngleMatrix(turn, gState.dragPlane, gState.rotateAngle * static_cast<float>(j - 1) / 63.0f);
        const ZVector4 q = ApplyToPoint(gState.rotateStartVector, turn) * sf + position;
        pie[j] = ScreenOfWorld(q);
    }
    drawList->AddConvexPolyFilled(pie, 64, cSweepFill);
    drawList->AddPolyline(pie, 64, cSweepOutline, ImDrawFlags_Closed, 2.0f);
    const int entry = Index(handle) - Index(GizmoHandle::RotateX);
    if (entry < 0 || entry > 3)
    {
        return;
    }
    char text[512];
    // One angle in two units: 1.5708 shows as 90.00 deg and 1.57 rad. It counts from where the
    // ring was grabbed, not from the last step.
    snprintf(text, sizeof(text), cRotateFormats[entry], gState.rotateAngle / cPi * 180.0f, gState.rotateAngle);
    DrawReadOut(pie[1], text);
}

// Outside a drag the handles have their normal length. During one their ends follow the running
// factors, and grey lines keep the normal length for comparison.
void DrawScale(GizmoHandle handle)
{
    if (gState.drawList == nullptr)
    {
        return;
    }
    ImDrawList* const drawList = gState.drawList;
    ImU32 colours[7];
    HandleColours(colours, handle, GizmoOperation::Scale);
    const ZVector4 shown = gState.dragging ? gState.scale : ZVector4(1.0f, 1.0f, 1.0f, 0.0f);
    const float sf = gState.screenFactor;
    for (int i = 0; i < 3; ++i)
    {
        const AxisBasisResult basis = AxisBasis(i);
        if (!basis.axisOk)
        {
            continue;
        }
        const ImVec2 a = ModelToScreen(basis.dirAxis * (cAxisInner * sf));
        const ImVec2 n = ModelToScreen(basis.dirAxis * sf);
        const ImVec2 e = ModelToScreen(basis.dirAxis * (shown[i] * sf));
        if (gState.dragging)
        {
            drawList->AddLine(a, n, cReferenceGrey, 3.0f);
            drawList->AddCircleFilled(n, 6.0f, cReferenceGrey, 12);
        }
        drawList->AddLine(a, e, colours[1 + i], 3.0f);
        drawList->AddCircleFilled(e, 6.0f, colours[1 + i], 12);
        if (gState.axisFlip[i] < 0.0f)
        {
            DrawDashedAxis(basis.dirAxis * shown[i]);
        }
    }
    drawList->AddCircleFilled(gState.screenCentre, 6.0f, colours[0], 32);
    const int entry = Index(handle) - Index(GizmoHandle::ScaleX);
    if (!gState.dragging || entry < 0 || entry > 3)
    {
        return;
    }
    char text[512];
    // For XYZ the table picks component 1, which serves because uniform scaling sets the three
    // factors alike.
    snprintf(text, sizeof(text), cScaleFormats[entry], shown[cReadOutComponents[entry][0]]);
    DrawReadOut(ScreenOfWorld(Position(gState.model)), text);
}

bool InsideRect(const ImVec2& p)
{
    return gState.x <= p.x && p.x <= gState.right && gState.y <= p.y && p.y <= gState.bottom;
}

float SquaredDistance(const ImVec2& a, const ImVec2& b)
{
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

// World direction of an object axis, used as the normal of the box face across it. Normalising
// takes out the scale modelSource carries.
ZVector4 FaceNormal(int axis)
{
    return Normalized3(ApplyToDirection(UnitAxis(axis), gState.modelSource));
}

// The faces most facing the camera first; during a drag only the one dragged.
int CandidateFaces(int* faces)
{
    // A face goes by the index of the axis normal to it. Staying with the dragged one keeps the
    // drag from changing faces as the view of the box changes.
    if (gState.boundsDragging)
    {
        faces[0] = gState.boundsFaceAxis;
        return 1;
    }
    const ZVector4 toEye = Normalized3(gState.cameraEye - Position(gState.modelSource));
    int best = 0;
    float bestFacing = -1.0f;
    int count = 0;
    for (int axis = 0; axis < 3; ++axis)
    {
        // Cosine between the axis and the direction to the eye without its sign: 1 is face-on, 0
        // edge-on. Below 0.1, within about 6 degrees of edge-on, a face is left out.
        const float facing = MathLib::Abs(Dot3(FaceNormal(axis), toEye));
        if (facing >= bestFacing)
        {
            bestFacing = facing;
            best = axis;
        }
        if (facing >= 0.1f)
        {
            faces[count++] = axis;
        }
    }
    // With no face above the limit the most facing one is returned all the same, so the count is
    // at least 1.
    if (count == 0)
    {
        faces[count++] = best;
        return count;
    }
    for (int k = 0; k < count; ++k)
    {
        // Swaps the best face to the front: facings of 0.3, 0.9 and 0.05 list faces 0 and 1, which
        // become 1 and 0.
        if (faces[k] == best)
        {
            faces[k] = faces[0];
            faces[0] = best;
        }
    }
    return count;
}

// Fixes the pivot opposite the grabbed point and the axes to size. The corners go round the face
// as min min, min max, max max, max min, so corner edge + 2 lies diagonally across, and edge + 2
// and edge + 3 are the ends of the opposite side.
void StartBoundsDrag(const ZVector4* corners, int edge, int face, bool corner)
{
    const int a = (face + 1) % 3;
    const int b = (face + 2) % 3;
    const ZVector4& opposite = corners[(edge + 2) % 4];
    gState.boundsLocalPivot = ZVector4::cZero;
    if (corner)
    {
        gState.boundsPivot = ApplyToPoint(opposite, gState.modelSource);
        gState.boundsAnchor = ApplyToPoint(corners[edge], gState.modelSource);
        gState.boundsAxes[0] = a;
        gState.boundsAxes[1] = b;
        gState.boundsLocalPivot[a] = opposite[a];
        gState.boundsLocalPivot[b] = opposite[b];
    }
    else
    {
        const ZVector4 oppositeMid = (opposite + corners[(edge + 3) % 4]) * 0.5f;
        gState.boundsPivot = ApplyToPoint(oppositeMid, gState.modelSource);
        gState.boundsAnchor = ApplyToPoint((corners[edge] + corners[(edge + 1) % 4]) * 0.5f, gState.modelSource);
        // The first face axis is constant along an even edge, so moving that edge sizes this axis;
        // for an odd edge it is the second.
        const int sized = (edge % 2 == 0) ? a : b;
        gState.boundsAxes[0] = sized;
        gState.boundsAxes[1] = -1;
        gState.boundsLocalPivot[sized] = opposite[sized];
    }
    // The mouse is followed on the plane of the face, laid through the grabbed point.
    gState.boundsPlane = BuildPlane(gState.boundsAnchor, FaceNormal(face));
    gState.boundsFaceAxis = face;
    gState.boundsDragging = true;
    Copy(gState.boundsMatrix, gState.modelSource);
}

// Draws one side of the box with the anchors at its first corner and its middle, so the four sides
// of a face show each corner once. A side with an end outside the rectangle is left out together
// with its anchors.
void DrawBoundsEdge(const ZVector4* corners, int edge, const float* m, int face, GizmoOperation operation)
{
    const ZVector4& from = corners[edge];
    const ZVector4& to = corners[(edge + 1) % 4];
    const ImVec2 p1 = WorldToScreen(from, m);
    const ImVec2 p2 = WorldToScreen(to, m);
    if (!InsideRect(p1) || !InsideRect(p2))
    {
        return;
    }
    ImDrawList* const drawList = gState.drawList;
    const ImVec2 along = Subtracted(p2, p1);
    // One dash for each full 10 pixels, covering half of its share: a side of 95 pixels gets 9.
    // The cap limits how many lines are queued.
    int dashes = static_cast<int>(MathLib::Sqrt(along.x * along.x + along.y * along.y) / 10.0f);
    dashes = dashes > 1000 ? 1000 : dashes;
    for (int j = 0; j < dashes; ++j)
    {
        const float t = static_cast<float>(j) / static_cast<float>(dashes);
        const float half = 0.5f / static_cast<float>(dashes);
        drawList->AddLine(Added(p1, Scaled(along, t)), Added(p1, Scaled(along, t + half)), cBoundsGrey, 2.0f);
    }
    const ImVec2 mid = WorldToScreen((from + to) * 0.5f, m);
    const ImVec2 mouse = ImGui::GetIO().MousePos;
    // Compared as squares: 64 is a reach of 8 pixels.
    bool overCorner = SquaredDistance(p1, mouse) <= 64.0f;
    bool overMid = SquaredDistance(mid, mouse) <= 64.0f;
    // The gizmo's own handles take precedence over the anchors.
    if (HoverOf(operation) != GizmoHandle::None)
    {
        overCorner = false;
        overMid = false;
    }
    drawList->AddCircleFilled(p1, 8.0f, cBlack, 12);
    drawList->AddCircleFilled(p1, 6.8f, overCorner ? cSelection : cBoundsGrey, 12);
    drawList->AddCircleFilled(mid, 6.0f, cBlack, 12);
    drawList->AddCircleFilled(mid, 4.8f, overMid ? cSelection : cBoundsGrey, 12);
    // With both anchors in reach the corner wins, as overCorner decides the kind of drag.
    if (!gState.boundsDragging && (overCorner || overMid) && ClickStarts())
    {
        StartBoundsDrag(corners, edge, face, overCorner);
    }
}

// Sizes the box so that the grabbed point follows the mouse while the pivot stays put, working
// from the matrix at the start of the drag. Only matrix is written; the caller's deltaMatrix keeps
// the identity set by ManipulateMatrix.
void BoundsStep(const float* bounds, float* matrix, const float* snapValues)
{
    const ZVector4 hit = PickOnPlane(gState.boundsPlane);
    const ZVector4 dv = Absolute(hit - gState.boundsPivot);
    const ZVector4 rv = Absolute(gState.boundsAnchor - gState.boundsPivot);
    float sizing[16];
    Identity(sizing);
    for (int s : gState.boundsAxes)
    {
        if (s < 0)
        {
            continue;
        }
        // New over old distance from the pivot, both weighted by this axis, whose length cancels
        // out. With the anchor 2 away and the mouse 3 away the ratio is 1.5. The absolute values
        // keep it from going negative.
        const ZVector4 ax = Absolute(Row(gState.boundsMatrix, s));
        const float d = Dot3(ax, rv);
        float ratio = d > FLT_EPSILON ? Dot3(ax, dv) / d : 1.0f;
        if (snapValues != nullptr)
        {
            // bounds holds three minima, then three maxima. The length in the object's own units
            // is snapped, not the factor: size 2 times 1.6 is 3.2, a step of 1 makes it 3, and the
            // ratio becomes 1.5.
            const float size = bounds[s + 3] - bounds[s];
            float length = size * ratio;
            SnapValue(length, snapValues[s]);
            if (size > FLT_EPSILON)
            {
                ratio = length / size;
            }
        }
        SetRow(sizing, s, Row(sizing, s) * ratio);
    }
    float result[16];
    // The pivot moves to the origin, the sizing is applied, the pivot moves back, and the start
    // matrix places the object. In this order the sizing leaves the pivot where it was.
    TranslationMatrix(result, -gState.boundsLocalPivot);
    MatMul(result, sizing, result);
    float back[16];
    TranslationMatrix(back, gState.boundsLocalPivot);
    MatMul(result, back, result);
    MatMul(result, gState.boundsMatrix, result);
    if (AllFinite(result))
    {
        Copy(matrix, result);
    }
    float size[3];
    for (int j = 0; j < 3; ++j)
    {
        // World size for the read-out: an extent of 2, a start scale of 3 and a ratio of 1.5 show
        // as 9.00.
        size[j] = (bounds[j + 3] - bounds[j]) * Length3(Row(gState.boundsMatrix, j)) * Length3(Row(sizing, j));
    }
    char text[512];
    snprintf(text, sizeof(text), "X: %.2f Y: %.2f Z:%.2f", size[0], size[1], size[2]);
    DrawReadOut(ScreenOfWorld(Position(gState.model)), text);
}

// Draws the box outline on the faces that show best and runs the sizing drag. Without a draw list
// it neither draws nor drags.
void BoundsSizing(const float* bounds, float* matrix, const float* snapValues, GizmoOperation operation)
{
    if (gState.drawList == nullptr)
    {
        return;
    }
    int faces[3];
    const int faceCount = CandidateFaces(faces);
    float m[16];
    MatMul(gState.modelSource, gState.viewProjection, m);
    for (int k = 0; k < faceCount; ++k)
    {
        const int f = faces[k];
        const unsigned a = static_cast<unsigned>((f + 1) % 3);
        const unsigned b = static_cast<unsigned>((f + 2) % 3);
        ZVector4 corners[4];
        const float cornerBounds[4][2] = { { bounds[a], bounds[b] }, { bounds[a], bounds[b + 3] },
                                           { bounds[a + 3], bounds[b + 3] }, { bounds[a + 3], bounds[b] } };
        for (int i = 0; i < 4; ++i)
        {
            corners[i][a] = cornerBounds[i][0];
            corners[i][b] = cornerBounds[i][1];
        }
        for (int edge = 0; edge < 4; ++edge)
        {
            DrawBoundsEdge(corners, edge, m, f, operation);
        }
        // Also true when DrawBoundsEdge has just started a drag, so the first step comes in the
        // same call.
        if (gState.boundsDragging)
        {
            BoundsStep(bounds, matrix, snapValues);
        }
        // Checked after the step, so the size of the release frame is kept. While the drag goes
        // on, the remaining faces are skipped; this matters on the frame it begins, when the list
        // may still hold several.
        if (!ImGui::GetIO().MouseDown[0])
        {
            gState.boundsDragging = false;
        }
        else if (gState.boundsDragging)
        {
            break;
        }
    }
}

} // namespace

namespace Gizmo
{

// Opens an empty, transparent window over the whole display just to obtain its draw list. It has
// to run within the ImGui frame, before ManipulateMatrix draws. The flags keep the window from
// taking the mouse or coming to the front.
void StartFrame()
{
    const ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowSize(io.DisplaySize);
    ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
    ImGui::PushStyleColor(ImGuiCol_WindowBg, 0u);
    ImGui::PushStyleColor(ImGuiCol_Border, 0u);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    ImGui::Begin("gizmo", nullptr,
                 ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoScrollbar
                     | ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMouseInputs
                     | ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoBringToFrontOnFocus);
    gState.drawList = ImGui::GetWindowDrawList();
    ImGui::End();
    // The pops must match the pushes above, one variable and two colours, or the style leaks into
    // later windows.
    ImGui::PopStyleVar();
    ImGui::PopStyleColor(2);
}

// The view's rectangle in pixels, needed before ManipulateMatrix because projection, mouse ray and
// aspect correction are built on it. Width and height must not be zero, as both are divided by.
void SetRect(float x, float y, float width, float height)
{
    gState.x = x;
    gState.y = y;
    gState.width = width;
    gState.height = height;
    gState.right = x + width;
    gState.bottom = y + height;
    gState.aspect = width / height;
}

// One frame of the gizmo. matrix is changed in place, and the next call should bring the result
// back, since translate and rotate steps are differences to it. deltaMatrix, snap, localBounds and
// boundsSnap may be null; a snap has three values for Translate, while Rotate and Scale read only
// the first.
void ManipulateMatrix(const float* view, const float* projection, GizmoOperation operation, GizmoMode mode,
                      float* matrix, float* deltaMatrix, const float* snap, const float* localBounds,
                      const float* boundsSnap)
{
    // Done first, so that the early returns below leave a neutral delta.
    if (deltaMatrix != nullptr)
    {
        Identity(deltaMatrix);
    }
    gState.lastHandle = GizmoHandle::None;
    // No direction to normalise or invert: the NaN would reach the scene.
    if (Singular(matrix))
    {
        // The drag functions, which otherwise notice the release, are not reached on this path, so
        // the flags are cleared here.
        if (!ImGui::GetIO().MouseDown[0])
        {
            gState.dragging = false;
            gState.boundsDragging = false;
        }
        return;
    }
    // The world-side scale loses the rotation, so scaling is always local.
    PrepareState(view, projection, matrix, operation == GizmoOperation::Scale ? GizmoMode::Local : mode);
    // The object's position is nearer than the view can show, so nothing is tested or drawn.
    if (ApplyToPoint(ZVector4::cZero, gState.mvp).z < cNearClip)
    {
        return;
    }
    GizmoHandle handle = GizmoHandle::None;
    // Handle and bounds drags exclude each other: a bounds drag keeps the handles out here, a
    // handle drag keeps the bounds out below. The handles go first, so a click that could start
    // either goes to them.
    if (!gState.boundsDragging)
    {
        switch (operation)
        {
        case GizmoOperation::Translate:
            DragTranslate(matrix, deltaMatrix, handle, snap);
            break;
        case GizmoOperation::Rotate:
            DragRotate(matrix, deltaMatrix, handle, snap);
            break;
        case GizmoOperation::Scale:
            DragScale(matrix, deltaMatrix, handle, snap);
            break;
        }
    }
    gState.lastHandle = handle;
    if (localBounds != nullptr && !gState.dragging)
    {
        BoundsSizing(localBounds, matrix, boundsSnap, operation);
    }
    // The handles stay hidden while the box is being sized.
    if (gState.boundsDragging)
    {
        return;
    }
    switch (operation)
    {
    case GizmoOperation::Translate:
        DrawTranslate(handle);
        break;
    case GizmoOperation::Rotate:
        DrawRotate(handle);
        break;
    case GizmoOperation::Scale:
        DrawScale(handle);
        break;
    }
}

bool IsUsing()
{
    return gState.dragging || gState.boundsDragging;
}

// The :: in the call picks the global function; without it this one would call itself.
void DecomposeMatrix(const float* matrix, float* translation, float* rotation, float* scale)
{
    ::DecomposeMatrix(matrix, translation, rotation, scale);
}

} // namespace Gizmo

// Lays the four rows out one after another, as ManipulateMatrix reads them: the position, row 3,
// lands in entries 12 to 14.
void CopyMatrixToFloats(float* out, const ZVector4* rows)
{
    for (unsigned i = 0; i < 4; ++i)
    {
        for (unsigned j = 0; j < 4; ++j)
        {
            out[4 * i + j] = rows[i][j];
        }
    }
}

namespace GizmoTesting
{

bool Dragging()
{
    return gState.dragging;
}

bool BoundsDragging()
{
    return gState.boundsDragging;
}

GizmoHandle ActiveHandle()
{
    return gState.activeHandle;
}

int BoundsFaceAxis()
{
    return gState.boundsFaceAxis;
}

// axes needs room for two entries; the second is -1 after an edge drag.
void BoundsAxes(int* axes)
{
    axes[0] = gState.boundsAxes[0];
    axes[1] = gState.boundsAxes[1];
}

float ScreenFactor()
{
    return gState.screenFactor;
}

float RingRadius()
{
    return gState.ringRadius;
}

void ScreenCentre(float* xy)
{
    xy[0] = gState.screenCentre.x;
    xy[1] = gState.screenCentre.y;
}

GizmoHandle LastHandle()
{
    return gState.lastHandle;
}

// Uses the state of the last PrepareState: the mouse ray is not renewed, though the pixel tests
// read the current mouse position.
GizmoHandle HoverTranslate()
{
    return ::HoverTranslate(nullptr);
}

// The :: is needed here: an unqualified call would find this function and recurse without end.
GizmoHandle HoverRotate()
{
    return ::HoverRotate();
}

GizmoHandle HoverScale()
{
    return ::HoverScale();
}

void SnapValue(float& value, float step)
{
    ::SnapValue(value, step);
}

// Clears the rectangle and the draw list too, so SetRect and StartFrame have to run again before
// the gizmo is used.
void Reset()
{
    gState = GizmoState();
}

} // namespace GizmoTesting
