#include "factory/graphics/Graphics.h"
#include "factory/graphics/components/CameraComponent.h"
#include "math/Rotation.h"
#include "physics/CapsuleCollider.h"
#include "physics/DebugShape.h"
#include "physics/tests/PhysicsFixture.h"
#include "platform/InputManager.h"
#include "platform/InputSeam.h"

#include "runtime/GameObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using MathLib::ZMatrix4;
using MathLib::ZVector3;
using MathLib::ZVector4;

namespace
{

const ZVector4 cDefaultColour(0.6f, 0.6f, 0.6f, 0.6f);

// Distance from p to the segment from a to b.
float DistanceToSegment(const ZVector3& p, const ZVector3& a, const ZVector3& b)
{
    const ZVector3 d = b - a;
    const float lengthSq = d.LengthSq();
    const float along = lengthSq > 0.0f ? std::clamp((p - a).Dot(d) / lengthSq, 0.0f, 1.0f) : 0.0f;
    return (p - (a + d * along)).Length();
}

void ExpectSameSegment(const LineSegment& actual, const ZVector3& start, const ZVector3& end)
{
    ExpectNear(actual.start, start);
    ExpectNear(actual.end, end);
}

class DebugShapeTest : public ::testing::Test
{
protected:
    void SetUp() override { list.Clear(); }
    void TearDown() override { list.Clear(); }

    DebugShapeList& list = DebugShapeList::GetInstance();
};

} // namespace

// Each producer appends exactly one shape of its segment count and colour.
TEST_F(DebugShapeTest, EachProducerAppendsOneShapeOfItsSegments)
{
    OBB turned(ZVector3(1.0f, 2.0f, 3.0f), ZVector3(0.5f, 1.0f, 2.0f));
    turned.u[0] = ZVector3(0.0f, 1.0f, 0.0f);
    turned.u[1] = ZVector3(-1.0f, 0.0f, 0.0f);
    struct Case
    {
        const char*                    label;
        std::function<DebugShape&()>   add;
        std::size_t                    segments;
        ZVector4                       colour;
    };
    const std::vector<Case> cases = {
        { "empty", [this]() -> DebugShape& { return list.Add(); }, 0, cDefaultColour },
        { "sphere", [this]() -> DebugShape& { return list.AddSphere(Sphere{ ZVector3(1.0f), 2.0f }); }, 1080,
          ZVector4(ZVector3::Black, 255.0f) },
        { "box", [&]() -> DebugShape& { return list.AddBox(turned); }, 12, cDefaultColour },
        { "frustum", [&]() -> DebugShape& { return list.AddFrustum(FrustumShape(turned)); }, 12, cDefaultColour },
        { "frustum never given its corners", [this]() -> DebugShape& { return list.AddFrustum(FrustumShape()); }, 0,
          cDefaultColour },
        { "capsule", [this]() -> DebugShape& { return list.AddCapsule(Capsule{ ZVector3(), ZVector3(0.0f, 3.0f, 0.0f), 1.0f }); },
          768, cDefaultColour },
        { "one segment", []() -> DebugShape& { return LineSegment(ZVector3(), ZVector3(1.0f)).DebugDraw(); }, 1,
          cDefaultColour },
    };
    for (const Case& row : cases)
    {
        SCOPED_TRACE(row.label);
        const std::size_t before = list.shapes.size();
        const DebugShape& shape = row.add();
        ASSERT_EQ(list.shapes.size(), before + 1);
        EXPECT_EQ(&shape, &list.shapes.back());
        EXPECT_EQ(shape.lines.size(), row.segments);
        EXPECT_EQ(shape.color, row.colour);
        EXPECT_EQ(shape.mask, -1);
        EXPECT_FALSE(shape.onTop);
        EXPECT_EQ(shape.time, 0.0f);
        EXPECT_EQ(shape.transform, ZMatrix4::cIdentity);
    }
}

// Three great circles about x, y and z from the orthonormal basis of each
// axis, one degree a segment; a point sphere collapses onto its centre.
TEST_F(DebugShapeTest, ASphereIsThreeGreatCirclesOfOneDegreeSegments)
{
    for (const float radius : { 2.0f, 0.0f })
    {
        SCOPED_TRACE(radius);
        const ZVector3 centre(1.0f, -2.0f, 3.0f);
        const DebugShape& shape = list.AddSphere(Sphere{ centre, radius });
        ASSERT_EQ(shape.lines.size(), 1080u);
        const ZVector3 axes[3] = { ZVector3::cXAxis, ZVector3::cYAxis, ZVector3::cZAxis };
        for (unsigned circle = 0; circle < 3; ++circle)
        {
            ZVector3 u;
            ZVector3 v;
            MathLib::GenerateOrthonormalBasis(axes[circle], &u, &v);
            const std::size_t first = circle * 360;
            ExpectSameSegment(shape.lines[first], centre + u * radius,
                              centre + (u * std::cos(0.017453292f) + v * std::sin(0.017453292f)) * radius);
            ExpectNear(shape.lines[first + 89].end, centre + v * radius, 1e-5f * (1.0f + radius));
            ExpectNear(shape.lines[first + 359].end, centre + u * radius, 1e-5f * (1.0f + radius));
            for (std::size_t k = first; k < first + 360; ++k)
            {
                ASSERT_NEAR((shape.lines[k].start - centre).Length(), radius, 1e-5f);
                ASSERT_NEAR((shape.lines[k].start - centre).Dot(axes[circle]), 0.0f, 1e-5f);
                if (k + 1 < first + 360)
                {
                    ASSERT_EQ(shape.lines[k].end, shape.lines[k + 1].start);
                }
            }
        }
        list.Clear();
    }
}

// The edges in their order: the first four around one end, the next four
// around the other, then the four joining them.
TEST_F(DebugShapeTest, ABoxIsItsTwelveEdgesInOrder)
{
    OBB box(ZVector3(1.0f, 2.0f, 3.0f), ZVector3(0.5f, 1.0f, 2.0f));
    box.u[0] = ZVector3(0.0f, 0.0f, 1.0f);
    box.u[2] = ZVector3(-1.0f, 0.0f, 0.0f);
    const std::vector<ZVector3> p = box.GetCorners();
    const int order[12][2] = { { 7, 6 }, { 6, 5 }, { 5, 4 }, { 4, 7 }, { 3, 2 }, { 2, 1 },
                               { 1, 0 }, { 0, 3 }, { 7, 3 }, { 6, 2 }, { 5, 1 }, { 4, 0 } };
    const DebugShape& shape = list.AddBox(box);
    ASSERT_EQ(shape.lines.size(), 12u);
    for (int k = 0; k < 12; ++k)
    {
        SCOPED_TRACE(k);
        ExpectSameSegment(shape.lines[static_cast<std::size_t>(k)], p[static_cast<std::size_t>(order[k][0])],
                          p[static_cast<std::size_t>(order[k][1])]);
    }
}

// Meridians only: every point lies at the radius from the capsule's axis,
// the first meridian on the reference axis, which is y for a capsule along
// x and x otherwise. Coincident ends draw a vertical stroke.
TEST_F(DebugShapeTest, ACapsuleIsSixteenMeridiansAboutItsAxis)
{
    const ZVector3 start(1.0f, 1.0f, 1.0f);
    struct Case
    {
        const char* label;
        ZVector3    end;
        ZVector3    reference;
    };
    const std::vector<Case> cases = {
        { "along x", start + ZVector3(4.0f, 0.0f, 0.0f), ZVector3::cYAxis },
        { "along y", start + ZVector3(0.0f, 4.0f, 0.0f), ZVector3::cXAxis },
        { "along z", start + ZVector3(0.0f, 0.0f, -4.0f), ZVector3::cXAxis },
    };
    const float r = 0.5f;
    for (const Case& row : cases)
    {
        SCOPED_TRACE(row.label);
        const DebugShape& shape = list.AddCapsule(Capsule{ start, row.end, r });
        ASSERT_EQ(shape.lines.size(), 768u);
        const ZVector3 dir = (row.end - start).Normalized();
        const float length = (row.end - start).Length();
        // The first cylinder segment of meridian 0, from q = 1/16 down to 0.
        ExpectSameSegment(shape.lines[0], start + row.reference * r + dir * (length / 16.0f),
                          start + row.reference * r);
        // The start cap bulges away from the end: its pole is r behind start.
        ExpectNear(shape.lines[1].end, start - dir * r);
        ExpectNear(shape.lines[47 * 3 + 2].start, row.end + dir * r);
        for (const LineSegment& segment : shape.lines)
        {
            for (const ZVector3& point : { segment.start, segment.end })
            {
                ASSERT_NEAR(DistanceToSegment(point, start, row.end), r, 1e-5f);
            }
        }
        list.Clear();
    }

    const DebugShape& stroke = list.AddCapsule(Capsule{ start, start, r });
    ASSERT_EQ(stroke.lines.size(), 768u);
    for (const LineSegment& segment : stroke.lines)
    {
        for (const ZVector3& point : { segment.start, segment.end })
        {
            ASSERT_EQ(point.x, start.x);
            ASSERT_EQ(point.z, start.z);
            ASSERT_LE(std::fabs(point.y - start.y), r + 1e-6f);
        }
    }
}

// The setters chain on the returned shape; a mask bit replaces the mask and
// counts modulo 32, negative numbers from the top.
TEST_F(DebugShapeTest, SettersChainAndAMaskBitReplacesTheMask)
{
    ZMatrix4 moved = ZMatrix4::cIdentity;
    moved.rows[3] = ZVector4(1.0f, 2.0f, 3.0f, 1.0f);
    list.AddBox(OBB()).Color(ZVector4(1.0f, 2.0f, 3.0f, 4.0f)).OnTop(true).Time(2.5f).SetMaskBit(3).SetTransform(moved);
    const DebugShape& shape = list.shapes.back();
    EXPECT_EQ(shape.GetColor(), ZVector4(1.0f, 2.0f, 3.0f, 4.0f));
    EXPECT_TRUE(shape.onTop);
    EXPECT_EQ(shape.time, 2.5f);
    EXPECT_EQ(shape.GetTransform(), moved);
    EXPECT_EQ(shape.mask, 8);

    struct Case
    {
        std::vector<int> bits;
        int32_t          mask;
    };
    const std::vector<Case> cases = {
        { { 3, 5 }, 32 }, { { 0 }, 1 }, { { 33 }, 2 }, { { 64 }, 1 }, { { 31 }, INT32_MIN },
        { { -1 }, INT32_MIN }, { { -32 }, 1 }, { { -33 }, INT32_MIN }, { { INT_MIN }, 1 }, { { INT_MAX }, INT32_MIN },
    };
    for (const Case& row : cases)
    {
        DebugShape& masked = list.Add();
        for (const int bit : row.bits)
        {
            masked.SetMaskBit(bit);
        }
        EXPECT_EQ(masked.mask, row.mask) << row.bits.back();
    }
}

// Drawing hands every shape of the list to the renderer as one batch, with
// the identity model matrix, and empties the list.
class DebugDrawTest : public PhysicsTest
{
protected:
    void SetUp() override
    {
        PhysicsTest::SetUp();
        Reset();
    }

    void TearDown() override
    {
        Reset();
        PhysicsTest::TearDown();
    }

    void Reset()
    {
        debugDrawOn = false;
        physics.inputManager = nullptr;
        renderer.ClearLines();
        DebugShapeList::GetInstance().Clear();
        InputSeam::Clear();
    }

    // Shape counts and colours of the queued batches, in order.
    std::vector<std::pair<std::size_t, ZVector4>> Batches() const
    {
        std::vector<std::pair<std::size_t, ZVector4>> batches;
        for (std::size_t k = 0; k < renderer.lineBatches.size(); ++k)
        {
            batches.emplace_back(renderer.lineBatches[k].size(), renderer.lineColors[k]);
        }
        return batches;
    }

    void PressCtrlQ()
    {
        InputSeam::PressKey("ctrl");
        InputSeam::PressKey("q");
    }

    graphics& renderer = graphics::GetInstance();
};

TEST_F(DebugDrawTest, TheFrustumAndEveryColliderGoToTheRendererInTheirColours)
{
    GameObject* const eye = MakeObject("Eye", ZVector3(0.0f, 0.0f, 10.0f));
    factory.AddComponent(eye, "CameraComponent", false);
    AddBox(MakeObject("A", ZVector3()));
    AddBox(MakeObject("B", ZVector3(0.5f, 0.0f, 0.0f)));
    AddSphere(MakeObject("C", ZVector3(10.0f, 0.0f, 0.0f)), 1.0f);
    AddMesh(MakeObject("D", ZVector3(-10.0f, 0.0f, 0.0f)), OBB(ZVector3(-10.0f, 0.0f, 0.0f), ZVector3(1.0f)),
            Sphere{ ZVector3(-10.0f, 0.0f, 0.0f), 1.0f });
    dynamic_cast<Collider*>(factory.AddComponent(MakeObject("E", ZVector3(0.0f, 10.0f, 0.0f)), "CapsuleCollider", false))
        ->AddToPhysics();
    BoxCollider* const playerOnly = dynamic_cast<BoxCollider*>(factory.AddComponent(MakeObject("F", ZVector3()), "BoxCollider", false));
    playerOnly->OnlyPlayer = true;
    playerOnly->Init();
    Detect();
    ASSERT_EQ(RecordNames(), (std::vector<std::string>{ "A-B:10" }));

    // Left in the list since the last drawing: handed over first.
    LineSegment(ZVector3(), ZVector3(1.0f)).DebugDraw().Color(ZVector4(ZVector3::White, 255.0f));
    debugDrawOn = true;
    physics.DebugDraw();

    const ZVector4 red(ZVector3::Red, 200.0f);
    const ZVector4 green(ZVector3::Green, 200.0f);
    const std::vector<std::pair<std::size_t, ZVector4>> expected = {
        { 1, ZVector4(ZVector3::White, 255.0f) }, { 12, ZVector4(ZVector3::Magenta, 200.0f) },
        { 12, red }, { 12, red }, { 1080, green }, { 12, green },
        { 768, ZVector4(ZVector3::Caramel, 200.0f) }, { 12, green },
    };
    EXPECT_EQ(Batches(), expected);
    ASSERT_EQ(renderer.lineModels.size(), expected.size());
    for (const ZMatrix4& model : renderer.lineModels)
    {
        EXPECT_EQ(model, ZMatrix4::cIdentity);
    }
    // The frustum's far corners lie beyond the near ones, away from the eye.
    const std::vector<LineSegment>& frustum = renderer.lineBatches[1];
    EXPECT_LT(frustum[0].start.z, frustum[4].start.z);
    // The mesh collider's box, not its sphere.
    const std::vector<LineSegment>& mesh = renderer.lineBatches[5];
    EXPECT_EQ(mesh[0].start, ZVector3(-11.0f, 1.0f, -1.0f));
    EXPECT_TRUE(DebugShapeList::GetInstance().shapes.empty());
    EXPECT_TRUE(debugDrawOn);
}

// Off, nothing is drawn and shapes wait in the list.
TEST_F(DebugDrawTest, OffNothingIsDrawnAndShapesWait)
{
    AddBox(MakeObject("A", ZVector3()));
    Detect();
    LineSegment(ZVector3(), ZVector3(1.0f)).DebugDraw();
    physics.DebugDraw();
    EXPECT_TRUE(renderer.lineBatches.empty());
    EXPECT_EQ(DebugShapeList::GetInstance().shapes.size(), 1u);
}

// Each ctrl+q press toggles once, however often the frame draws; the press
// that switches drawing on draws from the next call, the one that switches
// it off clears the lines at once. Without an input manager no key counts.
TEST_F(DebugDrawTest, CtrlQTogglesOncePerPress)
{
    AddBox(MakeObject("A", ZVector3()));
    Detect();
    physics.SetInputAndSoundMgr(&InputManager::GetInstance(), nullptr);

    PressCtrlQ();
    physics.DebugDraw();
    EXPECT_TRUE(debugDrawOn);
    EXPECT_TRUE(renderer.lineBatches.empty());
    // The second call of the frame draws and leaves the press alone.
    physics.DebugDraw();
    EXPECT_TRUE(debugDrawOn);
    EXPECT_EQ(renderer.lineBatches.size(), 1u);

    renderer.ClearLines();
    InputSeam::StepFrame();
    physics.DebugDraw();
    EXPECT_TRUE(debugDrawOn);
    EXPECT_EQ(renderer.lineBatches.size(), 1u);

    InputSeam::ReleaseKey("q");
    InputSeam::StepFrame();
    InputSeam::PressKey("q");
    LineSegment(ZVector3(), ZVector3(1.0f)).DebugDraw();
    physics.DebugDraw();
    EXPECT_FALSE(debugDrawOn);
    EXPECT_TRUE(renderer.lineBatches.empty());
    EXPECT_TRUE(DebugShapeList::GetInstance().shapes.empty());
    physics.DebugDraw();
    EXPECT_FALSE(debugDrawOn);

    // Held on into the next frame, the same press does nothing more.
    InputSeam::StepFrame();
    physics.DebugDraw();
    EXPECT_FALSE(debugDrawOn);

    // q alone is no chord.
    InputSeam::ReleaseKey("q");
    InputSeam::ReleaseKey("ctrl");
    InputSeam::StepFrame();
    InputSeam::PressKey("q");
    physics.DebugDraw();
    EXPECT_FALSE(debugDrawOn);

    physics.SetInputAndSoundMgr(nullptr, nullptr);
    InputSeam::ReleaseKey("q");
    InputSeam::StepFrame();
    PressCtrlQ();
    physics.DebugDraw();
    EXPECT_FALSE(debugDrawOn);
}
