#include "cutscenes/CamAxis.h"
#include "cutscenes/CamTransit.h"
#include "cutscenes/Curve.h"
#include "cutscenes/Mgr.h"
#include "cutscenes/TrackPoints.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"
#include "tests/GameplayTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using MathLib::ZVector3;

namespace
{

void ExpectNear(const ZVector3& actual, const ZVector3& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A scene of that name with its rig on "MainCamera", a ship, the axes and
// the "Mgr" object; the scene's own objects are added before play.
class SceneCameraTest : public GameplayTest
{
protected:
    void Build(const std::string& scene)
    {
        WriteScene(scene, "Scene:\n==============================\n");
        ASSERT_TRUE(LoadScene(scene)) << Output();
        rig = Add<CamTransit>(Spawn("MainCamera", "MainCamera", ZVector3(0.0f, 0.0f, -20.0f)));
        Add<CamAxis>(Spawn("CamAxis", "camAxis"));
        Spawn("Player", "Player");
        manager = Add<Mgr>(Spawn("Mgr", "Mgr"));
    }

    GameObject* TrackPoint(int number, const ZVector3& position)
    {
        GameObject* const point = Spawn("Point" + std::to_string(number), "path_01", position);
        Add<TrackPoints>(point)->num = number;
        return point;
    }

    CamTransit* rig = nullptr;
    Mgr*        manager = nullptr;
};

// The top-down stage and its second half open alike: straight over the
// centre at 60, into the top-down view.
TEST_F(SceneCameraTest, TheTopDownStagesOpenOverTheCentre)
{
    for (const char* const scene : { "Level1S3", "Level1S3_2" })
    {
        SCOPED_TRACE(scene);
        TearDown();
        SetUp();
        Build(scene);
        Spawn("Focus", "FocusPoint", ZVector3(4.0f, 0.0f, 4.0f));
        BeginPlay();
        EXPECT_TRUE(rig->inTransit);
        EXPECT_EQ(rig->mode, 3);
        EXPECT_TRUE(rig->topDown);
        EXPECT_EQ(rig->config.depth, 60.0f);
        ExpectNear(rig->config.basePos, ZVector3());
        ExpectNear(rig->config.targetPos, ZVector3(0.0f, 60.0f, 0.0f));
    }
}

// The west-facing arc: its start west of the focus, the ship beyond it.
TEST_F(SceneCameraTest, TheWestArcStartsWestOfItsFocus)
{
    Build("Level2S6");
    Spawn("Focus", "FocusPoint", ZVector3(100.0f, 0.0f, 0.0f));
    BeginPlay();
    EXPECT_EQ(rig->mode, 1);
    ExpectNear(manager->config.targetPos, ZVector3(80.0f, 0.0f, 0.0f));
    ExpectNear(manager->config.basePos, ZVector3(100.0f, 0.0f, 0.0f));
    ExpectNear(rig->config.targetPos, ZVector3(80.0f, 0.0f, 0.0f));
}

// The scene's real name decides, whatever the file said; a scene of no row
// asks for nothing.
TEST_F(SceneCameraTest, TheRealSceneNameDecides)
{
    Build("Level1S1");
    manager->sceneName = "Level1S3";
    BeginPlay();
    EXPECT_EQ(manager->sceneName, "Level1S1");
    EXPECT_FALSE(rig->inTransit);
    EXPECT_EQ(rig->mode, 0);
}

// The old track stage's points in the order of their numbers; a repeated
// number or one beyond the count is left out.
TEST_F(SceneCameraTest, TheTrackTakesItsPointsInNumberOrder)
{
    struct TrackCase
    {
        const char*      name;
        std::vector<int> numbers;
        std::vector<int> order;
    };
    const TrackCase cases[] = {
        { "2, 0, 1", { 2, 0, 1 }, { 1, 2, 0 } },
        { "0, 0, 5", { 0, 0, 5 }, { 0 } },
    };
    for (const TrackCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Build("OldLevel1S3");
        std::vector<GameObject*> points;
        for (size_t at = 0; at < c.numbers.size(); ++at)
        {
            points.push_back(TrackPoint(c.numbers[at], ZVector3(0.0f, 0.0f, 10.0f * static_cast<float>(at + 1))));
        }
        BeginPlay();
        std::vector<GameObject*> expected;
        for (const int at : c.order)
        {
            expected.push_back(points[static_cast<size_t>(at)]);
        }
        EXPECT_EQ(manager->config.trackObjects, expected);
        EXPECT_EQ(rig->mode, 2);
        ExpectNear(rig->config.targetPos, expected.front()->GetComponent<Transform>()->m_position);
    }
}

// A scene without what its row needs asks for nothing and says why.
TEST_F(SceneCameraTest, AMissingFocusOrTrackMakesNoRequest)
{
    const struct
    {
        const char* scene;
        const char* message;
    } cases[] = {
        { "TestPart", "Mgr: no focus for the arc of \"TestPart\"" },
        { "OldLevel1S3", "Mgr: no object tagged \"path_01\" numbered within their count" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.scene);
        TearDown();
        SetUp();
        Build(c.scene);
        if (std::string(c.scene) == "OldLevel1S3")
        {
            TrackPoint(3, ZVector3());
        }
        BeginPlay();
        EXPECT_FALSE(rig->inTransit);
        EXPECT_EQ(rig->mode, 0);
        EXPECT_NE(Output().find(c.message), std::string::npos) << Output();
    }
}

// Pieces of ten segments: the first from four points, one more from each
// further pair, a lone extra point adding nothing.
TEST(CurveTest, BezierPiecesSampleTheirPoints)
{
    const ZVector3 points[] = { ZVector3(0.0f, 0.0f, 0.0f), ZVector3(1.0f, 2.0f, 0.0f), ZVector3(3.0f, 2.0f, 0.0f),
                                ZVector3(4.0f, 0.0f, 0.0f), ZVector3(5.0f, -2.0f, 1.0f), ZVector3(7.0f, 0.0f, 2.0f) };
    const size_t expected[] = { 0, 0, 0, 11, 11, 22 };
    Bezier curve;
    curve.resolution = 10;
    for (size_t at = 0; at < 6; ++at)
    {
        curve.controlPoints.push_back(points[at]);
        curve.Sample();
        EXPECT_EQ(curve.samples.size(), expected[at]) << at + 1 << " points";
    }
    ExpectNear(curve.samples.front(), points[0]);
    ExpectNear(curve.samples[10], points[3]);
    ExpectNear(curve.samples[11], points[3]);
    ExpectNear(curve.samples.back(), points[5]);
    ASSERT_EQ(curve.lengths.size(), curve.samples.size());
    EXPECT_EQ(curve.lengths.front(), 0.0);
    for (size_t at = 1; at < curve.lengths.size(); ++at)
    {
        EXPECT_GE(curve.lengths[at], curve.lengths[at - 1]);
    }
    // The middle of the first piece by the closed form.
    const ZVector3 half = (points[0] + points[1] * 3.0f + points[2] * 3.0f + points[3]) * 0.125f;
    ExpectNear(Bezier::BezierPoint(0.5f, points[0], points[1], points[2], points[3]), half);
    ExpectNear(curve.samples[5], half);
}

TEST(CurveTest, ACurveWithoutSegmentsSamplesNothing)
{
    for (const int resolution : { 0, -3 })
    {
        Bezier curve;
        curve.resolution = resolution;
        curve.controlPoints = { ZVector3(), ZVector3(1.0f, 0.0f, 0.0f), ZVector3(2.0f, 0.0f, 0.0f),
                                ZVector3(3.0f, 0.0f, 0.0f) };
        curve.Sample();
        EXPECT_TRUE(curve.samples.empty());
        EXPECT_TRUE(curve.lengths.empty());
    }
}

TEST(CurveTest, APathHasElevenPointsFromFirstToLast)
{
    const ZVector3 a(1.0f, 0.0f, 0.0f);
    const ZVector3 d(0.0f, 5.0f, -2.0f);
    const std::vector<ZVector3> path = MakeBezierPath(a, ZVector3(2.0f, 2.0f, 0.0f), ZVector3(0.0f, 4.0f, 0.0f), d);
    ASSERT_EQ(path.size(), 11u);
    ExpectNear(path.front(), a);
    ExpectNear(path.back(), d);
    for (const ZVector3& point : MakeBezierPath(a, a, a, a))
    {
        ExpectNear(point, a);
    }
}

} // namespace
