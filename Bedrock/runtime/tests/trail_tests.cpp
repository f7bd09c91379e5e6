// Trails without a display: the point pairs, their ageing and colours, the
// distance rule of the renderer's trail step and the capacity after changes.
#include "runtime/tests/FactoryFixture.h"

#include "factory/graphics/Graphics.h"
#include "factory/graphics/components/TrailRenderer.h"
#include "runtime/Transform.h"
#include "tests/FrameLists.h"

#include <algorithm>
#include <memory>
#include <vector>

using MathLib::ZVector3;
using MathLib::ZVector4;

namespace
{

class TrailTest : public FactoryTest
{
protected:
    void SetUp() override
    {
        FactoryTest::SetUp();
        factory.RegisterCoreComponents();
    }

    TrailRenderer* Trail(const ZVector3& position)
    {
        GameObject* const object = factory.CreateGameObject("Shot", false);
        transform = dynamic_cast<Transform*>(factory.AddComponent(object, "Transform", false));
        transform->m_scale = ZVector3(1.0f);
        MoveTo(position);
        return dynamic_cast<TrailRenderer*>(factory.AddComponent(object, "TrailRenderer", false));
    }

    void MoveTo(const ZVector3& position)
    {
        transform->m_position = position;
        transform->m_matrixValid = false;
    }

    // One frame of the renderer's trail step.
    void Frame(float dt)
    {
        graphics::GetInstance().RenderTrails(FrameList<TrailRenderer>("TrailRenderer"), dt);
    }

    Transform* transform = nullptr;
};

void ExpectVector(const ZVector4& actual, const ZVector4& expected)
{
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.z, expected.z);
    EXPECT_FLOAT_EQ(actual.w, expected.w);
}

} // namespace

TEST_F(TrailTest, StartAtTheOriginMakesOnePairFacingItself)
{
    TrailRenderer* const trail = Trail(ZVector3());
    trail->Start();
    ASSERT_EQ(trail->count, 2);
    EXPECT_TRUE(trail->entry.layoutSet);
    for (int i = 0; i < 2; ++i)
    {
        const TrailVert& vertex = trail->vertices[i];
        ExpectVector(vertex.position, ZVector4(0.0f, 0.0f, 0.0f, i == 0 ? 1.0f : -1.0f));
        ExpectVector(vertex.previous, ZVector4(0.0f, 0.0f, 0.0f, 1.0f));
        ExpectVector(vertex.next, ZVector4(0.0f, 0.0f, 0.0f, 1.0f));
        ExpectVector(vertex.color, ZVector4(1.0f, 1.0f, 1.0f, 1.0f));
        EXPECT_FLOAT_EQ(vertex.life, 1.0f);
        EXPECT_FLOAT_EQ(vertex.widthScale, 1.0f);
    }
}

TEST_F(TrailTest, PairsLinkToTheirNeighbours)
{
    TrailRenderer* const trail = Trail(ZVector3(1.0f, 0.0f, 0.0f));
    trail->Start();
    trail->AddPos(ZVector3(2.0f, 0.0f, 0.0f), ZVector3(0.0f, 1.0f, 0.0f));
    ASSERT_EQ(trail->count, 4);
    ExpectVector(trail->vertices[0].next, ZVector4(2.0f, 1.0f, 0.0f, 1.0f));
    ExpectVector(trail->vertices[1].next, ZVector4(2.0f, 1.0f, 0.0f, 1.0f));
    ExpectVector(trail->vertices[2].previous, ZVector4(1.0f, 0.0f, 0.0f, 1.0f));
    ExpectVector(trail->vertices[3].position, ZVector4(2.0f, 1.0f, 0.0f, -1.0f));
}

// The capacity is the list's size: counts changed after Start, negative or
// odd ones never index past it.
TEST_F(TrailTest, CapacityHoldsWhateverTrailCountBecomes)
{
    const struct
    {
        int  atStart;
        int  afterStart;
        int  frames;
        int  expected;
        int  slack;
    } cases[] = {
        { 200, 200, 90, 120, 2 },  // defaults at 60 frames a second: about 120
        { 5, 5, 10, 4, 0 },        // odd: at most 4
        { 6, 400, 30, 6, 0 },      // raised after Start: the list stays
        { 6, -3, 30, 6, 0 },       // negative after Start
        { -3, -3, 10, 0, 0 },      // negative before Start: empty, no pair
        { 1, 1, 10, 0, 0 },
    };
    for (const auto& c : cases)
    {
        FactoryTest::TearDown();
        SetUp();
        TrailRenderer* const trail = Trail(ZVector3(5.0f, 0.0f, 0.0f));
        trail->TrailCount = c.atStart;
        Frame(1.0f / 60.0f);
        trail->TrailCount = c.afterStart;
        int most = trail->count;
        for (int frame = 0; frame < c.frames; ++frame)
        {
            MoveTo(ZVector3(5.0f + 0.1f * static_cast<float>(frame), 0.0f, 0.0f));
            Frame(1.0f / 60.0f);
            most = std::max(most, trail->count);
            ASSERT_LE(trail->count, static_cast<int>(trail->vertices.size()));
            ASSERT_EQ(trail->count % 2, 0);
        }
        EXPECT_NEAR(most, c.expected, c.slack) << c.atStart << " then " << c.afterStart;
    }
}

// A count from a file can be anything: Start keeps it to 0..10000, saying so
// once, and the trail works on at that size.
TEST_F(TrailTest, StartClampsTheCountWithOneLine)
{
    const struct
    {
        int         trailCount;
        int         used;
        const char* line;
    } cases[] = {
        { 50000000, 10000, "TrailRenderer of \"Shot\": TrailCount 50000000 is outside 0 to 10000; 10000 is used\n" },
        { 2147483647, 10000, "TrailRenderer of \"Shot\": TrailCount 2147483647 is outside 0 to 10000; 10000 is used\n" },
        { -7, 0, "TrailRenderer of \"Shot\": TrailCount -7 is outside 0 to 10000; 0 is used\n" },
        { 10000, 10000, "" },
        { 0, 0, "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.trailCount);
        FactoryTest::TearDown();
        SetUp();
        TrailRenderer* const trail = Trail(ZVector3(5.0f, 0.0f, 0.0f));
        trail->TrailCount = c.trailCount;
        CerrCapture errors;
        for (int frame = 0; frame < 3; ++frame)
        {
            Frame(1.0f / 60.0f);
        }
        // Started again, as play starts it: the count is fine by now.
        trail->Start();
        EXPECT_EQ(errors.Text(), c.line);
        EXPECT_EQ(trail->TrailCount, c.used);
        EXPECT_EQ(trail->vertices.size(), static_cast<size_t>(c.used));
        EXPECT_TRUE(trail->entry.layoutSet);
        EXPECT_EQ(trail->count, c.used > 0 ? 8 : 0);
    }
}

TEST_F(TrailTest, AgeingDropsOlderPairsAndMovesTheSurvivorsToTheFront)
{
    TrailRenderer* const trail = Trail(ZVector3());
    trail->Lifetime = 1.0f;
    trail->Start();
    trail->Lifetime = 3.0f;
    trail->AddPos(ZVector3(0.0f, 0.0f, 4.0f), ZVector3());
    trail->UpdateLifeTime(2.0f);
    ASSERT_EQ(trail->count, 2);
    EXPECT_FLOAT_EQ(trail->vertices[0].position.z, 4.0f);
    EXPECT_FLOAT_EQ(trail->vertices[0].position.w, 1.0f);
    EXPECT_FLOAT_EQ(trail->vertices[1].position.w, -1.0f);
    EXPECT_FLOAT_EQ(trail->vertices[1].life, 1.0f);
    trail->UpdateLifeTime(0.5f);
    EXPECT_EQ(trail->count, 2);
    trail->UpdateLifeTime(0.6f);
    EXPECT_EQ(trail->count, 0);
}

TEST_F(TrailTest, ColourAndWidthRunFromTheOldestToTheNewest)
{
    const ZVector4 red(1.0f, 0.0f, 0.0f, 1.0f);
    const ZVector4 blue(0.0f, 0.0f, 1.0f, 1.0f);
    const struct
    {
        std::vector<ZVector4> colours;
        ZVector4              oldest;
        ZVector4              newest;
    } cases[] = {
        { { red, blue }, blue, red },
        // The default list: two transparent black entries.
        { std::vector<ZVector4>(2), ZVector4(), ZVector4() },
        // Fewer than two colours leave what AddPos wrote.
        { { red }, ZVector4(1.0f), ZVector4(1.0f) },
    };
    for (const auto& c : cases)
    {
        TrailRenderer trail;
        trail.color = c.colours;
        trail.StartScale = 2.0f;
        trail.EndScale = 0.0f;
        for (int i = 0; i < 3; ++i)
        {
            trail.AddPos(ZVector3(static_cast<float>(i), 0.0f, 0.0f), ZVector3());
        }
        trail.UpdateColor();
        ExpectVector(trail.vertices[0].color, c.oldest);
        ExpectVector(trail.vertices[5].color, c.newest);
        const bool blended = c.colours.size() >= 2;
        EXPECT_FLOAT_EQ(trail.vertices[0].widthScale, blended ? 0.0f : 1.0f);
        EXPECT_FLOAT_EQ(trail.vertices[5].widthScale, blended ? 2.0f : 1.0f);
    }
    TrailRenderer trail;
    trail.color = { red, blue };
    for (int i = 0; i < 3; ++i)
    {
        trail.AddPos(ZVector3(static_cast<float>(i), 0.0f, 0.0f), ZVector3());
    }
    trail.UpdateColor();
    ExpectVector(trail.vertices[1].color, ZVector4(0.2f, 0.0f, 0.8f, 1.0f));
}

// Away from the origin the last element, the origin until the trail was once
// full, is always far enough: a pair every frame, moving or not. Parked at the
// origin the trail stops growing and is gone once its points expire.
TEST_F(TrailTest, DistanceRuleMeasuresFromTheLastElement)
{
    TrailRenderer* const trail = Trail(ZVector3(3.0f, 0.0f, 0.0f));
    Frame(0.1f);
    ASSERT_EQ(trail->count, 2);
    for (int frame = 1; frame <= 4; ++frame)
    {
        Frame(0.1f);
        EXPECT_EQ(trail->count, 2 + 2 * frame);
    }
    MoveTo(ZVector3());
    Frame(0.1f);
    const int parked = trail->count;
    Frame(0.1f);
    EXPECT_EQ(trail->count, parked);
    for (int frame = 0; frame < 10 && trail->count > 0; ++frame)
    {
        Frame(0.1f);
    }
    EXPECT_EQ(trail->count, 0);
}

TEST_F(TrailTest, CloneHasAnEntryOfItsOwnNotYetSetUp)
{
    TrailRenderer* const trail = Trail(ZVector3(3.0f, 0.0f, 0.0f));
    Frame(0.1f);
    ASSERT_TRUE(trail->entry.layoutSet);
    trail->entry.vertexBuffer = 41;
    trail->entry.vertexArray = 42;
    const std::unique_ptr<Component> copy(trail->Clone());
    const TrailRenderer* const clone = dynamic_cast<TrailRenderer*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_FALSE(clone->entry.layoutSet);
    EXPECT_EQ(clone->entry.vertexBuffer, 0u);
    EXPECT_EQ(clone->entry.vertexArray, 0u);
    EXPECT_EQ(clone->count, trail->count);
    trail->entry.vertexBuffer = 0;
    trail->entry.vertexArray = 0;
}

TEST_F(TrailTest, TrailWithoutTransformStartsEmpty)
{
    GameObject* const object = factory.CreateGameObject("Bare", false);
    TrailRenderer* const trail = dynamic_cast<TrailRenderer*>(factory.AddComponent(object, "TrailRenderer", false));
    Frame(0.1f);
    Frame(0.1f);
    EXPECT_TRUE(trail->entry.layoutSet);
    EXPECT_EQ(trail->count, 0);
}

// The pair a frame adds is coloured before it goes up, so the newest end
// never shows AddPos's white.
TEST_F(TrailTest, PairAddedByTheStepTakesTheNewestColour)
{
    TrailRenderer* const trail = Trail(ZVector3(3.0f, 0.0f, 0.0f));
    trail->color = { ZVector4(1.0f, 0.0f, 0.0f, 1.0f), ZVector4(0.0f, 0.0f, 1.0f, 1.0f) };
    Frame(0.1f);
    MoveTo(ZVector3(5.0f, 0.0f, 0.0f));
    Frame(0.1f);
    ASSERT_EQ(trail->count, 4);
    ExpectVector(trail->vertices[3].color, ZVector4(1.0f, 0.0f, 0.0f, 1.0f));
    ExpectVector(trail->vertices[0].color, ZVector4(0.0f, 0.0f, 1.0f, 1.0f));
}
