/*
 * Drives the gizmo through whole ImGui frames with a simulated mouse and checks the handle it
 * picks, the change it makes to the object's matrix and delta, and the vertices it draws. A
 * fixture test sets up the scene, usually lets Settle run an idle frame that makes the screen
 * factor and centre known, then aims Frame at calculated pixels, with the button down to start and
 * carry on a drag. Frame keeps the matrix from before the call and the vertices for the checks
 * that follow. The gizmo's state outlives a test, so the fixture resets it on both sides.
 */
#include "editor/Gizmo.h"
#include "editor/tests/GizmoTestScene.h"
#include "math/Vector4.h"
#include "platform/InputManager.h"
#include "platform/InputSeam.h"
#include "runtime/DecomposeMatrix.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace
{

// Vertices are told apart by exact colour, so these must equal what the gizmo draws bit for bit; a
// plane shares the red, green and blue of its axis and differs in alpha alone.
const ImU32 cSelection = IM_COL32(255, 128, 16, 138);
const ImU32 cAxisColours[3] = { IM_COL32(170, 0, 0, 255), IM_COL32(0, 170, 0, 255), IM_COL32(0, 0, 170, 255) };
const ImU32 cPlaneColours[3] = { IM_COL32(170, 0, 0, 97), IM_COL32(0, 170, 0, 97), IM_COL32(0, 0, 170, 97) };
const ImU32 cWhite = IM_COL32(255, 255, 255, 255);
const ImU32 cBlack = IM_COL32(0, 0, 0, 255);
const ImU32 cDashBlack = IM_COL32(0, 0, 0, 128);

float RowLength(const float* matrix, int row)
{
    const float* const r = matrix + 4 * row;
    return std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
}

// X tilted 30 degrees down from the view direction, Z across the screen.
void SetTiltedTowardsCamera(float* matrix)
{
    SetIdentity(matrix);
    // Y, the middle row, leans towards the camera by its z of 0.5, which puts the +Y side of the X
    // ring on the near half.
    const float rows[3][3] = { { 0.0f, -0.5f, 0.8660254f }, { 0.0f, 0.8660254f, 0.5f }, { -1.0f, 0.0f, 0.0f } };
    for (int i = 0; i < 3; ++i)
    {
        for (int j = 0; j < 3; ++j)
        {
            matrix[4 * i + j] = rows[i][j];
        }
    }
}

// A turn about the world y axis; at 30 degrees the X axis points away.
void SetTurnedAboutY(float* matrix, float degrees)
{
    SetIdentity(matrix);
    const float angle = degrees * 3.14159265f / 180.0f;
    // At 30 degrees the X row is (0.87, 0, -0.5); the camera sits at z = 10, so the negative z
    // leads away from it.
    matrix[0] = std::cos(angle);
    matrix[2] = -std::sin(angle);
    matrix[8] = std::sin(angle);
    matrix[10] = std::cos(angle);
}

} // namespace

class GizmoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ImGui::SetCurrentContext(InputManager::GetInstance().GetImGuiContext());
        ImGuiIO& io = ImGui::GetIO();
        // Without a file name ImGui neither reads nor writes window settings, so no run depends on
        // an earlier one.
        io.IniFilename = nullptr;
        unsigned char* pixels = nullptr;
        int width = 0;
        int height = 0;
        // Asking for the pixels builds the font atlas, which ImGui needs before NewFrame; the
        // pixels themselves are not used.
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
        // The display matches the scene's rectangle, so pixels from ScreenOf serve as mouse pixels
        // as they stand.
        io.DisplaySize = ImVec2(GizmoTestScene::cWidth, GizmoTestScene::cHeight);
        io.DeltaTime = 1.0f / 60.0f;
        // A button or drag left over from the test before could turn the first idle frame into a
        // drag step.
        InputSeam::Clear();
        InputSeam::ReleaseMouseButton("left");
        GizmoTesting::Reset();
    }

    void TearDown() override
    {
        InputSeam::ReleaseMouseButton("left");
        InputSeam::Clear();
        GizmoTesting::Reset();
    }

    // One ImGui frame with the mouse at the pixel and the left button as
    // given; the gizmo window's vertices are kept.
    void Frame(ImVec2 mouse, bool down, GizmoOperation operation, GizmoMode mode = GizmoMode::Local)
    {
        // The mouse takes whole pixels, so a calculated point can be off by up to half a pixel
        // each way; a check on exact travel has to start from and add whole pixels.
        InputSeam::MoveMouse(static_cast<int>(std::lround(mouse.x)), static_cast<int>(std::lround(mouse.y)));
        if (down)
        {
            InputSeam::PressMouseButton("left");
        }
        else
        {
            InputSeam::ReleaseMouseButton("left");
        }
        // The mouse is set before the step, and the step comes before NewFrame, so that this very
        // frame sees the new input.
        InputSeam::StepFrame();
        ImGui::NewFrame();
        Gizmo::StartFrame();
        Gizmo::SetRect(0.0f, 0.0f, GizmoTestScene::cWidth, GizmoTestScene::cHeight);
        // Taken before Manipulate, so a comparison afterwards shows what this one frame changed;
        // earlier frames do not count.
        before.assign(scene.matrix, scene.matrix + 16);
        scene.Manipulate(operation, mode);
        const ImDrawList* const list = ImGui::FindWindowByName("gizmo")->DrawList;
        // Copied before the next frame, as ImGui fills the same buffer again.
        vertices.assign(list->VtxBuffer.Data, list->VtxBuffer.Data + list->VtxBuffer.Size);
        // The probe runs with the frame still open, where ImGui's shared draw data can be used and
        // the member before holds this frame's starting matrix.
        if (probe)
        {
            probe();
        }
        ImGui::Render();
    }

    // A frame with nothing pressed, so that the screen factor is known.
    float Settle(GizmoOperation operation, GizmoMode mode = GizmoMode::Local)
    {
        // This pixel lies in the corner of the rectangle, away from the handles, and the released
        // button ends a drag that is still going.
        Frame(ImVec2(5.0f, 5.0f), false, operation, mode);
        return GizmoTesting::ScreenFactor();
    }

    ImVec2 Centre() const
    {
        float xy[2];
        // The centre comes from the gizmo's own state, so after a change to the matrix a frame has
        // to run before it is up to date.
        GizmoTesting::ScreenCentre(xy);
        return ImVec2(xy[0], xy[1]);
    }

    int CountColour(ImU32 colour) const
    {
        int count = 0;
        for (const ImDrawVert& vertex : vertices)
        {
            // ImGui's soft edges are vertices of the same colour with alpha 0, so the exact match
            // leaves them out.
            count += vertex.col == colour ? 1 : 0;
        }
        return count;
    }

    // How many vertices of the colour one primitive gives: call inside a frame.
    static int VerticesOf(ImU32 colour, const std::function<void(ImDrawList&)>& draw)
    {
        // A list of its own keeps the measured primitive off the screen. It needs the reset, a
        // clip rectangle and the font texture before the first draw call. Measuring spares the
        // tests a fixed number that would depend on ImGui's settings for soft edges and segments.
        ImDrawList list(ImGui::GetDrawListSharedData());
        list._ResetForNewFrame();
        list.PushClipRectFullScreen();
        list.PushTextureID(ImGui::GetIO().Fonts->TexID);
        draw(list);
        int count = 0;
        for (const ImDrawVert& vertex : list.VtxBuffer)
        {
            count += vertex.col == colour ? 1 : 0;
        }
        return count;
    }

    GizmoTestScene          scene;
    std::vector<float>      before;
    std::vector<ImDrawVert> vertices;
    // Stays set until replaced, so it runs in every later frame of the test; what it captures by
    // reference must live as long.
    std::function<void()>   probe;
};

TEST(GizmoSnap, SnapValueRoundsToTheNearestStepAndKeepsExactHalves)
{
    struct Case
    {
        float value;
        float step;
        float expected;
    };
    // An exact half keeps its value, 2.5 staying 2.5 rather than 2 or 3. A step of 0 or 1e-9
    // leaves the value alone. 44 at step 15 is 14 past 30, so it goes up to 45.
    const Case cases[] = {
        { 2.4f, 1.0f, 2.0f }, { 2.5f, 1.0f, 2.5f }, { -2.6f, 1.0f, -3.0f }, { 2.6f, 1.0f, 3.0f },
        { -2.4f, 1.0f, -2.0f }, { 0.37f, 0.0f, 0.37f }, { 0.37f, 1e-9f, 0.37f }, { 44.0f, 15.0f, 45.0f },
    };
    for (const Case& c : cases)
    {
        float value = c.value;
        GizmoTesting::SnapValue(value, c.step);
        EXPECT_FLOAT_EQ(value, c.expected) << c.value << " step " << c.step;
    }
}

TEST(GizmoDecompose, IsTheEnginesOwnDecomposition)
{
    float matrix[16];
    SetEvenlyTurned(matrix);
    matrix[0] *= 2.0f;
    matrix[1] *= 2.0f;
    matrix[2] *= 2.0f;
    matrix[12] = 3.0f;
    float t[3], r[3], s[3], engineT[3], engineR[3], engineS[3];
    Gizmo::DecomposeMatrix(matrix, t, r, s);
    DecomposeMatrix(matrix, engineT, engineR, engineS);
    for (int i = 0; i < 3; ++i)
    {
        // Compared exactly and not nearly: the same arithmetic on the same input gives the same
        // bits.
        EXPECT_EQ(t[i], engineT[i]);
        EXPECT_EQ(r[i], engineR[i]);
        EXPECT_EQ(s[i], engineS[i]);
    }
    float translation[16];
    SetIdentity(translation);
    translation[12] = 1.0f;
    translation[13] = -2.0f;
    Gizmo::DecomposeMatrix(translation, t, r, s);
    EXPECT_EQ(t[1], -2.0f);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(r[i], 0.0f);
        EXPECT_EQ(s[i], 1.0f);
    }
}

TEST(GizmoCopy, CopyMatrixToFloatsKeepsRowsInOrder)
{
    // Element i holds i + 1, so rows taken for columns would show at once: out[1] would be 5
    // instead of 2.
    const MathLib::ZVector4 rows[4] = { { 1, 2, 3, 4 }, { 5, 6, 7, 8 }, { 9, 10, 11, 12 }, { 13, 14, 15, 16 } };
    float out[16];
    CopyMatrixToFloats(out, rows);
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ(out[i], static_cast<float>(i + 1));
    }
}

TEST_F(GizmoTest, HoverFindsTheHandleUnderTheMouse)
{
    SetEvenlyTurned(scene.matrix);
    const float sf = Settle(GizmoOperation::Translate);
    struct Case
    {
        GizmoOperation  operation;
        ImVec2          mouse;
        GizmoHandle     expected;
        const char*     what;
    };
    // The pixels are worked out once for the whole table: no button goes down in this test, so the
    // matrix, and with it the handles, should stay where they are.
    const ImVec2 centre = Centre();
    // Axes are tried at 0.6 or 0.7 of the screen factor and quads at 0.65 along both of their
    // axes, to keep clear of the centre square and the neighbouring handles.
    const Case cases[] = {
        { GizmoOperation::Translate, centre, GizmoHandle::TranslateScreen, "centre square, translate" },
        { GizmoOperation::Scale, ImVec2(centre.x + 9.0f, centre.y - 9.0f), GizmoHandle::ScaleXYZ, "centre square, scale" },
        { GizmoOperation::Translate, scene.OnRows(sf, 0.6f, 0, 0), GizmoHandle::TranslateX, "X axis" },
        { GizmoOperation::Translate, scene.OnRows(sf, 0, 0.6f, 0), GizmoHandle::TranslateY, "Y axis" },
        { GizmoOperation::Translate, scene.OnRows(sf, 0, 0, 0.6f), GizmoHandle::TranslateZ, "Z axis" },
        { GizmoOperation::Scale, scene.OnRows(sf, 0.7f, 0, 0), GizmoHandle::ScaleX, "X scale axis" },
        { GizmoOperation::Scale, scene.OnRows(sf, 0, 0.7f, 0), GizmoHandle::ScaleY, "Y scale axis" },
        { GizmoOperation::Scale, scene.OnRows(sf, 0, 0, 0.7f), GizmoHandle::ScaleZ, "Z scale axis" },
        { GizmoOperation::Translate, scene.OnRows(sf, 0, 0.65f, 0.65f), GizmoHandle::TranslateYZ, "YZ quad" },
        { GizmoOperation::Translate, scene.OnRows(sf, 0.65f, 0, 0.65f), GizmoHandle::TranslateZX, "ZX quad" },
        { GizmoOperation::Translate, scene.OnRows(sf, 0.65f, 0.65f, 0), GizmoHandle::TranslateXY, "XY quad" },
        { GizmoOperation::Translate, ImVec2(40.0f, 40.0f), GizmoHandle::None, "far away" },
    };
    for (const Case& c : cases)
    {
        Frame(c.mouse, false, c.operation);
        EXPECT_EQ(GizmoTesting::LastHandle(), c.expected) << c.what;
    }
}

TEST_F(GizmoTest, OnlyTheNearHalfOfARotateRingIsHit)
{
    SetTiltedTowardsCamera(scene.matrix);
    // The X ring is the circle through Y and Z, so the point one screen factor along Y is on it.
    const float sf = Settle(GizmoOperation::Rotate);
    // On the X ring, the near half and then the far half (-Y points away).
    Frame(scene.OnRows(sf, 0, 1.0f, 0), false, GizmoOperation::Rotate);
    EXPECT_EQ(GizmoTesting::LastHandle(), GizmoHandle::RotateX);
    Frame(scene.OnRows(sf, 0, -1.0f, 0), false, GizmoOperation::Rotate);
    EXPECT_EQ(GizmoTesting::LastHandle(), GizmoHandle::None);
    const float radius = GizmoTesting::RingRadius();
    EXPECT_GE(radius, GizmoTestScene::cHeight * 0.06f);
    const ImVec2 centre = Centre();
    Frame(ImVec2(centre.x + radius, centre.y), false, GizmoOperation::Rotate);
    EXPECT_EQ(GizmoTesting::LastHandle(), GizmoHandle::RotateScreen);
}

TEST_F(GizmoTest, AGizmoHandleWinsOverABoundsAnchorUnderIt)
{
    const float bounds[6] = { -0.1f, -0.1f, -0.1f, 0.1f, 0.1f, 0.1f };
    scene.bounds = bounds;
    Settle(GizmoOperation::Translate);
    // The corner (0.1, 0.1) lies inside the centre square.
    const ImVec2 corner = scene.ScreenOf(0.1f, 0.1f, 0.0f);
    Frame(corner, false, GizmoOperation::Translate);
    EXPECT_EQ(GizmoTesting::LastHandle(), GizmoHandle::TranslateScreen);
    Frame(corner, true, GizmoOperation::Translate);
    EXPECT_TRUE(GizmoTesting::Dragging());
    EXPECT_FALSE(GizmoTesting::BoundsDragging());
}

TEST_F(GizmoTest, AnXDragMovesOnlyXByTheMousesWorldTravel)
{
    Settle(GizmoOperation::Translate);
    // With an identity matrix X runs to the right on screen, so 20 pixels from the centre is on
    // its axis and past the centre square.
    const ImVec2 start(Centre().x + 20.0f, Centre().y);
    Frame(start, false, GizmoOperation::Translate);
    ASSERT_EQ(GizmoTesting::LastHandle(), GizmoHandle::TranslateX);
    Frame(start, true, GizmoOperation::Translate);
    EXPECT_TRUE(Gizmo::IsUsing());
    EXPECT_EQ(scene.matrix[12], 0.0f) << "nothing moves in the starting frame";
    // The 30 pixels downwards should have no part in an X drag; the 40 to the right are about 0.96
    // units.
    Frame(ImVec2(start.x + 40.0f, start.y + 30.0f), true, GizmoOperation::Translate);
    EXPECT_NEAR(scene.matrix[12], 40.0f * scene.WorldXPerPixel(), 1e-4f);
    EXPECT_NEAR(scene.matrix[13], 0.0f, 1e-6f);
    EXPECT_NEAR(scene.matrix[14], 0.0f, 1e-6f);
    // The delta holds one frame's change; this drag began at 0 and made a single step, so the two
    // are equal.
    EXPECT_NEAR(scene.delta[12], scene.matrix[12], 1e-6f);
    EXPECT_TRUE(Gizmo::IsUsing());
    Frame(ImVec2(start.x + 40.0f, start.y + 30.0f), false, GizmoOperation::Translate);
    EXPECT_FALSE(Gizmo::IsUsing());
}

TEST_F(GizmoTest, TranslateSnapMovesInWholeSteps)
{
    const float snap[3] = { 1.0f, 1.0f, 1.0f };
    scene.snap = snap;
    Settle(GizmoOperation::Translate);
    const ImVec2 start(Centre().x + 20.0f, Centre().y);
    // No hover frame comes first: a press over a handle has to pick and grab it within the same
    // frame.
    Frame(start, true, GizmoOperation::Translate);
    ASSERT_TRUE(Gizmo::IsUsing());
    struct Step
    {
        float pixels;
        float expected;
    };
    // 2.4 units snap down, 2.7 up; back to 0.3 snaps to 0.
    const Step steps[] = { { 2.4f, 2.0f }, { 2.7f, 3.0f }, { 0.3f, 0.0f }, { -1.6f, -2.0f } };
    for (const Step& step : steps)
    {
        // Rounded because the mouse takes whole pixels: 2.4 units are 99.8 pixels, so it moves
        // 100, or 2.406 units, which is still nearer 2 than 3.
        const float pixels = std::round(step.pixels / scene.WorldXPerPixel());
        // The offset counts from the start and not from the last step, so 3 can go back to 0 with
        // nothing left over from earlier snaps.
        Frame(ImVec2(start.x + pixels, start.y), true, GizmoOperation::Translate);
        EXPECT_FLOAT_EQ(scene.matrix[12], step.expected) << step.pixels;
    }
}

TEST_F(GizmoTest, RotateSnapTurnsIn15DegreeSteps)
{
    const float snap[3] = { 15.0f, 0.0f, 0.0f };
    scene.snap = snap;
    SetTiltedTowardsCamera(scene.matrix);
    const float sf = Settle(GizmoOperation::Rotate);
    const std::vector<float> start(scene.matrix, scene.matrix + 16);
    // The mouse follows the ring where it was, not as it turns.
    const GizmoTestScene atStart = scene;
    Frame(atStart.OnRows(sf, 0, 1.0f, 0), true, GizmoOperation::Rotate);
    ASSERT_EQ(GizmoTesting::ActiveHandle(), GizmoHandle::RotateX);
    int turns = 0;
    // Twelve moves of 7 degrees, each under half a step, so the turn should hold still in some
    // frames and jump 15 degrees in others.
    for (int k = 1; k <= 12; ++k)
    {
        const float g = static_cast<float>(k) * 7.0f * 3.14159265f / 180.0f;
        Frame(atStart.OnRows(sf, 0, std::cos(g), std::sin(g)), true, GizmoOperation::Rotate);
        // The step's change is a turn: its angle from the trace.
        const float trace = scene.delta[0] + scene.delta[5] + scene.delta[10];
        // A turn by an angle a has the trace 1 + 2 cos a. Rounding can push the quotient just past
        // 1, where acos gives NaN, hence the clamp.
        const float angle = std::acos(std::clamp((trace - 1.0f) / 2.0f, -1.0f, 1.0f)) * 180.0f / 3.14159265f;
        const float steps = angle / 15.0f;
        EXPECT_NEAR(steps, std::round(steps), 1e-3f) << "frame " << k << " turned " << angle;
        // A frame without a turn gives 0 steps, which also passes as a whole number, so the frames
        // that did turn are counted.
        turns += std::fabs(angle) > 1.0f ? 1 : 0;
    }
    EXPECT_GT(turns, 0);
    // The whole turn from the start, from the trace of start^T x end.
    float trace = 0.0f;
    for (int i = 0; i < 3; ++i)
    {
        for (int j = 0; j < 3; ++j)
        {
            trace += start[4 * i + j] * scene.matrix[4 * i + j];
        }
    }
    const float total = std::acos(std::clamp((trace - 1.0f) / 2.0f, -1.0f, 1.0f)) * 180.0f / 3.14159265f;
    // 84 give or take 7.5 leaves 90 as the only multiple of 15, since 75 is 9 away.
    EXPECT_NEAR(total, 84.0f, 7.5f);
    EXPECT_NEAR(total / 15.0f, std::round(total / 15.0f), 1e-3f) << "turned " << total;
}

TEST_F(GizmoTest, UniformScaleFollowsTheMousesHorizontalTravel)
{
    struct Case
    {
        float pixels;
        float expected;
    };
    // 100 pixels add 1 to the factor, so 50 give 1.5; -200 would give -1 but has to stop at 0.001,
    // which keeps the object from turning inside out.
    const Case cases[] = { { 100.0f, 2.0f }, { -200.0f, 0.001f }, { 50.0f, 1.5f } };
    for (const Case& c : cases)
    {
        SetIdentity(scene.matrix);
        Settle(GizmoOperation::Scale);
        const ImVec2 centre = Centre();
        Frame(centre, true, GizmoOperation::Scale);
        ASSERT_EQ(GizmoTesting::ActiveHandle(), GizmoHandle::ScaleXYZ);
        Frame(ImVec2(centre.x + c.pixels, centre.y + 17.0f), true, GizmoOperation::Scale);
        for (int row = 0; row < 3; ++row)
        {
            EXPECT_NEAR(RowLength(scene.matrix, row), c.expected, 1e-5f) << c.pixels;
        }
        // A single step made the whole change, so the delta holds the full factor.
        EXPECT_NEAR(scene.delta[0], c.expected, 1e-5f);
        Frame(ImVec2(centre.x + c.pixels, centre.y), false, GizmoOperation::Scale);
        EXPECT_FALSE(Gizmo::IsUsing());
    }
}

TEST_F(GizmoTest, AnObjectBehindTheCameraIsLeftAlone)
{
    // The camera looks down -z from z = 10, so z = 15 is 5 units behind it.
    scene.matrix[14] = 15.0f;
    // A value that identity does not have here, so a delta that was left unwritten shows up.
    scene.delta[0] = 7.0f;
    Frame(ImVec2(320.0f, 240.0f), true, GizmoOperation::Translate);
    Frame(ImVec2(360.0f, 240.0f), true, GizmoOperation::Translate);
    EXPECT_EQ(std::vector<float>(scene.matrix, scene.matrix + 16), before);
    float identity[16];
    SetIdentity(identity);
    EXPECT_EQ(std::vector<float>(scene.delta, scene.delta + 16), std::vector<float>(identity, identity + 16));
    EXPECT_TRUE(vertices.empty());
    EXPECT_EQ(GizmoTesting::LastHandle(), GizmoHandle::None);
    EXPECT_FALSE(Gizmo::IsUsing());
}

// A row of zero length has no direction: nothing may divide by it.
TEST_F(GizmoTest, ASingularMatrixIsLeftAloneAndNothingIsDrawn)
{
    for (GizmoOperation operation : { GizmoOperation::Translate, GizmoOperation::Rotate, GizmoOperation::Scale })
    {
        SetIdentity(scene.matrix);
        scene.matrix[4] = 0.0f;
        // The Y row is left 1e-8 long and not quite zero, so a comparison with exact zero would
        // miss it.
        scene.matrix[5] = 1e-8f;
        // A press and then a pull with the button held: neither the start of a drag nor a step of
        // one may touch the matrix.
        Frame(Centre(), true, operation);
        Frame(ImVec2(400.0f, 300.0f), true, operation);
        EXPECT_EQ(std::vector<float>(scene.matrix, scene.matrix + 16), before);
        EXPECT_EQ(scene.delta[0], 1.0f);
        EXPECT_EQ(scene.delta[12], 0.0f);
        EXPECT_TRUE(vertices.empty());
        EXPECT_EQ(GizmoTesting::LastHandle(), GizmoHandle::None);
        EXPECT_FALSE(Gizmo::IsUsing());
        Frame(ImVec2(400.0f, 300.0f), false, operation);
    }
}

// A camera matrix gone bad in the middle of a drag.
TEST_F(GizmoTest, ADragStepWithoutFiniteResultLeavesMatrixAndDelta)
{
    // Starting away from 0 tells a matrix that was kept from one that was reset.
    scene.matrix[12] = 0.5f;
    Settle(GizmoOperation::Translate);
    const ImVec2 start(Centre().x + 20.0f, Centre().y);
    Frame(start, true, GizmoOperation::Translate);
    ASSERT_TRUE(Gizmo::IsUsing());
    // NaN spreads through whatever is calculated from it, so the drag step has no usable result,
    // and the delta then has to be identity.
    scene.view[14] = std::numeric_limits<float>::quiet_NaN();
    Frame(ImVec2(start.x + 40.0f, start.y), true, GizmoOperation::Translate);
    EXPECT_EQ(scene.matrix[12], 0.5f);
    EXPECT_EQ(std::vector<float>(scene.matrix, scene.matrix + 16), before);
    EXPECT_EQ(scene.delta[12], 0.0f);
    EXPECT_EQ(scene.delta[0], 1.0f);
}

TEST_F(GizmoTest, WorldModeScaleKeepsTheObjectsRotation)
{
    SetTurnedAboutY(scene.matrix, 20.0f);
    const std::vector<float> turned(scene.matrix, scene.matrix + 16);
    Settle(GizmoOperation::Scale, GizmoMode::World);
    const ImVec2 centre = Centre();
    Frame(centre, true, GizmoOperation::Scale, GizmoMode::World);
    Frame(ImVec2(centre.x + 100.0f, centre.y), true, GizmoOperation::Scale, GizmoMode::World);
    for (int i = 0; i < 12; ++i)
    {
        // The twelve elements are the three rows with their zero w. Doubled, the first row reads
        // 1.88 and -0.68 in x and z; a scale that lost the turn would leave 2 and 0.
        EXPECT_NEAR(scene.matrix[i], 2.0f * turned[i], 1e-5f) << i;
    }
}

TEST_F(GizmoTest, WorldModeScreenRingKeepsTheObjectsRotation)
{
    SetEvenlyTurned(scene.matrix);
    const std::vector<float> turned(scene.matrix, scene.matrix + 16);
    Settle(GizmoOperation::Rotate, GizmoMode::World);
    const ImVec2 centre = Centre();
    const float radius = GizmoTesting::RingRadius();
    Frame(ImVec2(centre.x + radius, centre.y), true, GizmoOperation::Rotate, GizmoMode::World);
    ASSERT_EQ(GizmoTesting::ActiveHandle(), GizmoHandle::RotateScreen);
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_NEAR(scene.matrix[i], turned[i], 1e-5f) << "starting frame, " << i;
    }
    // From the right of the ring to its top is a quarter turn about the view direction; screen y
    // grows downwards, so minus the radius is up.
    Frame(ImVec2(centre.x, centre.y - radius), true, GizmoOperation::Rotate, GizmoMode::World);
    // A turn about the view direction keeps every row's z and length.
    float moved = 0.0f;
    for (int row = 0; row < 3; ++row)
    {
        EXPECT_NEAR(scene.matrix[4 * row + 2], turned[4 * row + 2], 1e-5f) << row;
        EXPECT_NEAR(RowLength(scene.matrix, row), 1.0f, 1e-5f);
        // A quarter turn takes the x values from 0.71, 0 and -0.71 to 0.41, -0.82 and 0.41, a sum
        // of about 2.2. Without this sum a matrix that never moved would pass.
        moved += std::fabs(scene.matrix[4 * row] - turned[4 * row]);
    }
    EXPECT_GT(moved, 0.5f);
}

// Seen end-on an axis is hidden, and grabbing it would throw the object far
// along the view direction.
TEST_F(GizmoTest, AHiddenAxisIsNotHit)
{
    // Off to the side, perspective shows the Z axis as a short stub instead of a single point.
    scene.matrix[12] = 1.5f;
    const float sf = Settle(GizmoOperation::Translate);
    const ImVec2 centre = Centre();
    const ImVec2 zEnd = scene.OnRows(sf, 0, 0, 1.0f);
    ASSERT_LT(std::hypot(zEnd.x - centre.x, zEnd.y - centre.y), 6.0f) << "the Z axis must be seen almost end-on";
    // X runs right and Y up, so a pixel to the left and below keeps clear of both and leaves Z to
    // be refused.
    Frame(ImVec2(centre.x - 2.0f, centre.y + 11.0f), false, GizmoOperation::Translate);
    EXPECT_EQ(GizmoTesting::LastHandle(), GizmoHandle::None);
}

TEST_F(GizmoTest, HoveringYColoursOnlyTheYAxisOrange)
{
    SetEvenlyTurned(scene.matrix);
    const float sf = Settle(GizmoOperation::Translate);
    int idle[3];
    for (int i = 0; i < 3; ++i)
    {
        idle[i] = CountColour(cAxisColours[i]);
    }
    EXPECT_EQ(CountColour(cSelection), 0);
    Frame(scene.OnRows(sf, 0, 0.6f, 0), false, GizmoOperation::Translate);
    ASSERT_EQ(GizmoTesting::LastHandle(), GizmoHandle::TranslateY);
    EXPECT_EQ(CountColour(cAxisColours[0]), idle[0]);
    EXPECT_EQ(CountColour(cAxisColours[2]), idle[2]);
    const int lit = CountColour(cSelection);
    EXPECT_GT(lit, 0);
    // The vertices that took the selection colour have to be the ones missing from the green, so
    // the check needs no fixed count for a line or an arrow.
    EXPECT_EQ(CountColour(cAxisColours[1]), idle[1] - lit) << "only the Y line and arrow change colour";
}

TEST_F(GizmoTest, TheCentreSquareLightsTheCentreAndAllPlaneQuads)
{
    SetEvenlyTurned(scene.matrix);
    Settle(GizmoOperation::Translate);
    const int centreDot = CountColour(cWhite);
    int quads = 0;
    for (const ImU32 colour : cPlaneColours)
    {
        EXPECT_GT(CountColour(colour), 0);
        quads += CountColour(colour);
    }
    Frame(Centre(), false, GizmoOperation::Translate);
    ASSERT_EQ(GizmoTesting::LastHandle(), GizmoHandle::TranslateScreen);
    EXPECT_EQ(CountColour(cWhite), 0);
    for (const ImU32 colour : cPlaneColours)
    {
        EXPECT_EQ(CountColour(colour), 0);
    }
    // The lit vertices are all accounted for: those of the dot and the three quads change colour
    // and none are added.
    EXPECT_EQ(CountColour(cSelection), centreDot + quads);
}

TEST_F(GizmoTest, AFlippedAxisGetsNineDashes)
{
    int perDash = 0;
    // One dash is measured inside the frame, as the vertices ImGui gives a line depend on its
    // settings.
    probe = [&perDash]()
    {
        perDash = VerticesOf(cDashBlack, [](ImDrawList& list)
                             { list.AddLine(ImVec2(10, 10), ImVec2(20, 14), cDashBlack, 6.0f); });
    };
    SetEvenlyTurned(scene.matrix);
    Settle(GizmoOperation::Translate);
    EXPECT_EQ(CountColour(cDashBlack), 0);
    SetTurnedAboutY(scene.matrix, 30.0f);
    Settle(GizmoOperation::Translate);
    // Had the probe not run, 9 * 0 would match a gizmo that draws no dashes at all.
    ASSERT_GT(perDash, 0);
    // Only X points away at 30 degrees, so nine dashes in total also means that Y and Z have none.
    EXPECT_EQ(CountColour(cDashBlack), 9 * perDash);
    Settle(GizmoOperation::Scale);
    EXPECT_EQ(CountColour(cDashBlack), 9 * perDash);
}

TEST_F(GizmoTest, AZXDragReadsOutTheXAndZTravel)
{
    SetEvenlyTurned(scene.matrix);
    const float sf = Settle(GizmoOperation::Translate);
    const ImVec2 start = scene.OnRows(sf, 0.65f, 0, 0.65f);
    Frame(start, true, GizmoOperation::Translate);
    ASSERT_EQ(GizmoTesting::ActiveHandle(), GizmoHandle::TranslateZX);
    Frame(ImVec2(start.x + 30.0f, start.y + 12.0f), true, GizmoOperation::Translate);
    ASSERT_NE(scene.matrix[12], 0.0f);
    std::vector<ImDrawVert> expected;
    probe = [this, &expected]()
    {
        char text[64];
        // Drawn from the matrix this frame started with.
        std::snprintf(text, sizeof(text), "X : %5.3f Z : %5.3f", before[12], before[14]);
        ImDrawList list(ImGui::GetDrawListSharedData());
        list._ResetForNewFrame();
        list.PushClipRectFullScreen();
        list.PushTextureID(ImGui::GetIO().Fonts->TexID);
        list.AddText(ImVec2(0, 0), cWhite, text);
        expected.assign(list.VtxBuffer.Data, list.VtxBuffer.Data + list.VtxBuffer.Size);
    };
    // The mouse holds still for one more frame, because the frame that moved the object still drew
    // its text from the matrix before the move.
    Frame(ImVec2(start.x + 30.0f, start.y + 12.0f), true, GizmoOperation::Translate);
    ASSERT_FALSE(expected.empty());
    // The white glyphs, in order, are those of the expected text.
    std::vector<ImVec2> drawn;
    for (const ImDrawVert& vertex : vertices)
    {
        if (vertex.col == cWhite)
        {
            // A glyph's place in the font texture tells which character it is, wherever on screen
            // the text stands.
            drawn.push_back(vertex.uv);
        }
    }
    bool found = false;
    // White may hold more than the text, so each offset is tried. The bound is written as a sum
    // because drawn.size() - expected.size() would wrap round to a huge number with too few
    // vertices.
    for (size_t at = 0; !found && at + expected.size() <= drawn.size(); ++at)
    {
        found = true;
        for (size_t k = 0; found && k < expected.size(); ++k)
        {
            found = drawn[at + k].x == expected[k].uv.x && drawn[at + k].y == expected[k].uv.y;
        }
    }
    EXPECT_TRUE(found) << "no read-out \"X : ... Z : ...\" among " << drawn.size() << " white vertices";
    EXPECT_GT(CountColour(cBlack), 0) << "the drop shadow";
}

TEST_F(GizmoTest, ACornerDragSizesInSnapStepsAboutTheOppositeCorner)
{
    const float bounds[6] = { -1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f };
    const float boundsSnap[3] = { 0.1f, 0.1f, 0.1f };
    scene.bounds = bounds;
    scene.boundsSnap = boundsSnap;
    Settle(GizmoOperation::Translate);
    const ImVec2 corner = scene.ScreenOf(-1.0f, -1.0f, 0.0f);
    const ImVec2 opposite = scene.ScreenOf(1.0f, 1.0f, 0.0f);
    Frame(corner, true, GizmoOperation::Translate);
    ASSERT_TRUE(GizmoTesting::BoundsDragging());
    EXPECT_TRUE(Gizmo::IsUsing());
    int axes[2];
    GizmoTesting::BoundsAxes(axes);
    EXPECT_EQ(axes[0], 0);
    EXPECT_EQ(axes[1], 1);
    for (int k = 1; k <= 5; ++k)
    {
        // This pulls outwards: 7 pixels are about 0.17 units and 5 about 0.12, so the size has to
        // leave 2 in the first step already.
        Frame(ImVec2(corner.x - 7.0f * k, corner.y + 5.0f * k), true, GizmoOperation::Translate);
        for (int row = 0; row < 2; ++row)
        {
            // The box is 2 wide in the object's own space, so twice the row's length is its world
            // size.
            const float size = 2.0f * RowLength(scene.matrix, row);
            EXPECT_NEAR(size * 10.0f, std::round(size * 10.0f), 1e-3f) << "frame " << k << " row " << row;
            EXPECT_GT(size, 2.0f);
        }
        EXPECT_EQ(RowLength(scene.matrix, 2), 1.0f);
        const float* const m = scene.matrix;
        // The object's own corner (1, 1, 0), carried to the world by adding both rows and the
        // translation. It stays put only if the object moves as it grows: at a width of 2.4 the X
        // row is 1.2 long, so the object has to be at x = -0.2.
        const ImVec2 kept = scene.ScreenOf(m[0] + m[4] + m[12], m[1] + m[5] + m[13], m[2] + m[6] + m[14]);
        EXPECT_NEAR(kept.x, opposite.x, 0.01f);
        EXPECT_NEAR(kept.y, opposite.y, 0.01f);
    }
    EXPECT_TRUE(vertices.size() > 0);
    Frame(corner, false, GizmoOperation::Translate);
    EXPECT_FALSE(Gizmo::IsUsing());
}

TEST_F(GizmoTest, AMidpointDragSizesOneAxisAlternatingAlongTheEdges)
{
    static const float bounds[6] = { -1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f };
    scene.bounds = bounds;
    struct Case
    {
        float   midX;
        float   midY;
        int     edge;
        int     sized;
        // 20 pixels lead outwards and 9 run along the edge; the 9 should have no effect.
        ImVec2  travel;
    };
    // Edge 0 runs along x = -1 (even: the first in-plane axis, X); edge 3
    // along y = -1 (odd: the second, Y).
    const Case cases[] = { { -1.0f, 0.0f, 0, 0, ImVec2(-20.0f, 9.0f) }, { 0.0f, -1.0f, 3, 1, ImVec2(9.0f, 20.0f) } };
    for (const Case& c : cases)
    {
        SetIdentity(scene.matrix);
        Settle(GizmoOperation::Translate);
        const ImVec2 mid = scene.ScreenOf(c.midX, c.midY, 0.0f);
        Frame(mid, true, GizmoOperation::Translate);
        ASSERT_TRUE(GizmoTesting::BoundsDragging()) << "edge " << c.edge;
        int axes[2];
        GizmoTesting::BoundsAxes(axes);
        EXPECT_EQ(axes[0], c.sized);
        EXPECT_EQ(axes[1], -1);
        Frame(ImVec2(mid.x + c.travel.x, mid.y + c.travel.y), true, GizmoOperation::Translate);
        // 20 pixels are about 0.48 units, which makes a side of 2 about 1.24 times as long, well
        // over 1.05.
        EXPECT_GT(RowLength(scene.matrix, c.sized), 1.05f) << "edge " << c.edge;
        EXPECT_FLOAT_EQ(RowLength(scene.matrix, 1 - c.sized), 1.0f) << "edge " << c.edge;
        EXPECT_FLOAT_EQ(RowLength(scene.matrix, 2), 1.0f);
        Frame(mid, false, GizmoOperation::Translate);
    }
}

TEST_F(GizmoTest, LookingDownLocalYShowsOneRectangle)
{
    const float bounds[6] = { -1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f };
    scene.bounds = bounds;
    int perAnchor = 0;
    probe = [&perAnchor]()
    {
        perAnchor = VerticesOf(cBlack, [](ImDrawList& list) { list.AddCircleFilled(ImVec2(50, 50), 8.0f, cBlack, 12); });
    };
    // Local Y towards the camera.
    const float rows[12] = { 1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0 };
    for (int i = 0; i < 12; ++i)
    {
        scene.matrix[i] = rows[i];
    }
    // Black is also the colour of the read-out's shadow, so the anchors are counted in an idle
    // frame.
    Settle(GizmoOperation::Rotate);
    ASSERT_GT(perAnchor, 0);
    // Four edges, a corner and a midpoint anchor each.
    EXPECT_EQ(CountColour(cBlack), 8 * perAnchor);
    SetEvenlyTurned(scene.matrix);
    Settle(GizmoOperation::Rotate);
    EXPECT_EQ(CountColour(cBlack), 3 * 8 * perAnchor) << "three faces at an oblique angle";
}
