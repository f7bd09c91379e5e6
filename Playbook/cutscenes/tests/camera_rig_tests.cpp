#include "cutscenes/CamArc.h"
#include "cutscenes/CamAxis.h"
#include "cutscenes/CamTransit.h"
#include "cutscenes/CamTunnel.h"
#include "cutscenes/Mgr.h"
#include "cutscenes/TrackPoints.h"
#include "factory/graphics/components/AnimationComponent.h"
#include "math/MathFunctions.h"
#include "platform/InputManager.h"
#include "platform/InputSeam.h"
#include "player/FlatController.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"
#include "tests/GameplayTest.h"
#include "ui/PlayerUI.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using MathLib::ZVector3;

namespace
{

const int cFramesPerSecond = 60;

void ExpectNear(const ZVector3& actual, const ZVector3& expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

Transform& Place(GameObject* object)
{
    return *object->GetComponent<Transform>();
}

// The degrees between two offsets from a point, about +y.
float DegreesBetween(const ZVector3& a, const ZVector3& b)
{
    const float cosine = a.Normalized().Dot(b.Normalized());
    return std::acos(std::fmax(-1.0f, std::fmin(1.0f, cosine))) * 57.29578f;
}

// A level's rig: the camera "MainCamera" 20 behind the origin, the axes,
// the ship with its two halves, the HUD, and the sound and particle a
// transit plays; the scene's name as given.
class CameraRigTest : public GameplayTest
{
protected:
    void Build(const std::string& scene = "RigScene")
    {
        WriteScene(scene, "Scene:\n==============================\n");
        ASSERT_TRUE(LoadScene(scene)) << Output();
        WriteSound("TorvanTrans");
        WritePrefab("TransitParticle", "Prefab:\nGameObject:\nstring gameObjName:TransitParticle\n"
                                       "string prefabName:TransitParticle\n---\nTransform:\n");
        camera = Spawn("MainCamera", "MainCamera", ZVector3(0.0f, 0.0f, -20.0f));
        rig = Add<CamTransit>(camera);
        axis = Add<CamAxis>(Spawn("CamAxis", "camAxis"));
        ship = Spawn("Player", "Player");
        flat = Add<FlatController>(ship);
        for (const char* const half : { "PlayerTop", "PlayerBottom" })
        {
            GameObject* const part = Spawn(half, half);
            part->SetParent(ship->id);
            Add<AnimationComponent>(part);
        }
        hud = Add<PlayerUI>(Spawn("UI"));
        focus = Spawn("Focus", "FocusPoint");
    }

    // Frames until the rig lets go; the seconds they took.
    float FlyUntilArrival(int limitSeconds = 12)
    {
        const int frames = RunUntil([this] { return !rig->inTransit; }, limitSeconds * cFramesPerSecond);
        return static_cast<float>(frames) / cFramesPerSecond;
    }

    CamTransitConfig TopDown() const
    {
        CamTransitConfig config;
        config.depth = 60.0f;
        return config;
    }

    CamTransitConfig Arc() const
    {
        CamTransitConfig config;
        config.focus = focus;
        config.depth = 10.0f;
        config.speed = 50.0f;
        config.lerpStr = 0.2f;
        config.arcLength = 100.0f;
        config.trackDepth = 20.0f;
        config.triggerTreshold = 0.65f;
        return config;
    }

    GameObject* camera = nullptr;
    CamTransit* rig = nullptr;
    CamAxis*    axis = nullptr;
    GameObject* ship = nullptr;
    FlatController* flat = nullptr;
    PlayerUI*   hud = nullptr;
    GameObject* focus = nullptr;
};

// The flight into the top-down view: over the ship at the view's distance,
// eased in about pi seconds, the ship folded with its sound, the particle
// riding ahead for a second, the ship released on the plane below.
TEST_F(CameraRigTest, FliesIntoTheTopDownViewAndReleasesTheShip)
{
    Build();
    BeginPlay();
    rig->StartTransit(3, 3, TopDown(), true);
    ExpectNear(rig->config.targetPos, ZVector3(0.0f, 60.0f, 0.0f));
    EXPECT_EQ(flat->depth, 60.0f);
    EXPECT_TRUE(flat->inTransit);

    RunFrames(cFramesPerSecond / 2);
    const std::vector<GameObject*> particles = GetFactory()->FindGameObjects("TransitParticle");
    ASSERT_EQ(particles.size(), 1u);
    ExpectNear(Place(particles.front()).m_position, axis->endVecLookAt * 2.0f);
    EXPECT_TRUE(flat->inTransit) << "the ship is held while the rig flies";
    // A request in flight changes nothing, not even the mode.
    rig->StartTransit(1, 0, Arc(), false);
    EXPECT_EQ(rig->mode, 3);
    EXPECT_EQ(rig->side, 3);
    EXPECT_EQ(rig->config.depth, 60.0f);

    const float seconds = 0.5f + FlyUntilArrival();
    EXPECT_NEAR(seconds, 3.14f, 0.05f);
    EXPECT_EQ(rig->mode, 3);
    ExpectNear(Place(camera).m_position, ZVector3(0.0f, 60.0f, 0.0f));
    EXPECT_FALSE(flat->inTransit);
    EXPECT_EQ(flat->arrivedMode, 1);
    ExpectNear(rig->up, ZVector3(0.0f, 0.0f, -1.0f));
    ExpectNear(flat->camUp, ZVector3(0.0f, 0.0f, -1.0f));
    ExpectNear(axis->endVecLookAt, ZVector3(0.0f, -1.0f, 0.0f));
    EXPECT_EQ(SoundCalls("TorvanTrans").size(), 1u);
    EXPECT_TRUE(hud->transitionPending);
    // The particle stopped following the view after its second.
    EXPECT_EQ(GetFactory()->FindGameObjects("TransitParticle").size(), 1u);
    EXPECT_GT(Distance(Place(particles.front()).m_position, axis->endVecLookAt * 2.0f), 0.1f);
}

// A peak of the easing that leaves the camera short of the destination is
// passed: the camera eases back and arrives on a later peak.
TEST_F(CameraRigTest, AMissedPeakEasesBackAndArrivesOnTheNext)
{
    Build();
    BeginPlay();
    CamTransitConfig far = TopDown();
    // At this distance the frame nearest the first peak is still 0.01 off.
    far.depth = 600.0f;
    rig->StartTransit(3, 3, far, true);
    const float seconds = FlyUntilArrival(20);
    EXPECT_FALSE(rig->inTransit);
    EXPECT_NEAR(seconds, 3.0f * 3.14159f, 0.05f) << "arrived on the second peak";
    ExpectNear(Place(camera).m_position, ZVector3(0.0f, 600.0f, 0.0f));
}

// A mode the rig does not know keeps it in transit for good, as the rig has
// always done: every later request is dropped.
TEST_F(CameraRigTest, AnUnknownModeHoldsTheRigInTransit)
{
    Build();
    BeginPlay();
    rig->StartTransit(5, 0, CamTransitConfig(), false);
    RunFrames(2 * cFramesPerSecond);
    EXPECT_TRUE(rig->inTransit);
    rig->StartTransit(3, 3, TopDown(), true);
    EXPECT_EQ(rig->mode, 5);
}

// Requests the rig cannot fly: refused like one in flight, with a message.
TEST_F(CameraRigTest, RequestsWithoutFocusOrTrackAreRefused)
{
    Build();
    BeginPlay();
    CamTransitConfig noFocus = Arc();
    noFocus.focus = nullptr;
    rig->StartTransit(1, 0, noFocus, false);
    rig->StartTransit(2, 0, CamTransitConfig(), false);
    EXPECT_FALSE(rig->inTransit);
    EXPECT_EQ(rig->mode, 0);
    EXPECT_EQ(camera->GetComponent<CamArc>(), nullptr);
    EXPECT_EQ(camera->GetComponent<CamTunnel>(), nullptr);
    EXPECT_NE(Output().find("CamTransit: no focus with a Transform in the arc request"), std::string::npos);
    EXPECT_NE(Output().find("CamTransit: no first track point with a Transform in the track request"),
              std::string::npos);
}

// The arc's start: the focus's depth ahead of a focus facing +z, or west of
// it in the scenes that look on from the west; the arc then turns the camera
// about the focus's y axis up to half its length either way.
TEST_F(CameraRigTest, TheArcStartsByTheFocusAndTurnsAboutIt)
{
    struct ArcCase
    {
        const char* scene;
        ZVector3    start;
    };
    const ArcCase cases[] = {
        { "TestPart", ZVector3(0.0f, 0.0f, 20.0f) },
        { "Level1S5", ZVector3(-20.0f, 0.0f, 0.0f) },
    };
    for (const ArcCase& c : cases)
    {
        SCOPED_TRACE(c.scene);
        TearDown();
        SetUp();
        Build(c.scene);
        BeginPlay();
        rig->StartTransit(1, 0, Arc(), false);
        ExpectNear(rig->config.targetPos, c.start);
        ASSERT_NE(camera->GetComponent<CamArc>(), nullptr);
        EXPECT_TRUE(camera->GetComponent<CamArc>()->hold);
        FlyUntilArrival();
        ASSERT_FALSE(rig->inTransit);
        EXPECT_EQ(flat->arrivedMode, 2);
        CamArc* const arc = camera->GetComponent<CamArc>();
        ASSERT_NE(arc, nullptr);
        EXPECT_FALSE(arc->hold);
        EXPECT_EQ(arc->length, 100.0f);
        EXPECT_EQ(arc->speed, 50.0f);
        EXPECT_EQ(arc->triggerTreshold, 0.65f);
        EXPECT_NEAR(DegreesBetween(arc->maxArcPos, c.start), 50.0f, 0.01f);
        EXPECT_NEAR(DegreesBetween(arc->minArcPos, c.start), 50.0f, 0.01f);
        EXPECT_NEAR(arc->maxArcPos.y, 0.0f, 1e-4f);
        EXPECT_GT(Distance(arc->maxArcPos, arc->minArcPos), 20.0f);
    }
}

// Into the top-down view and out again: up turns to the screen's -z, then
// during the rise above the ship to +x, and holds +y on the way down.
TEST_F(CameraRigTest, UpTurnsIntoTheTopDownViewAndBackOut)
{
    Build();
    BeginPlay();
    ExpectNear(rig->up, ZVector3(0.0f, 1.0f, 0.0f));
    rig->StartTransit(3, 3, TopDown(), true);
    FlyUntilArrival();
    ExpectNear(rig->up, ZVector3(0.0f, 0.0f, -1.0f));

    rig->StartTransit(1, 0, Arc(), false);
    bool rose = false;
    RunUntil([this, &rose] {
        // The rise's last frame is within one step of its end.
        rose = rose || Distance(rig->up, ZVector3(1.0f, 0.0f, 0.0f)) < 0.05f;
        return !rig->inTransit;
    }, 20 * cFramesPerSecond);
    EXPECT_TRUE(rose) << "up never reached +x in the rise";
    EXPECT_FALSE(rig->inTransit);
    ExpectNear(rig->up, ZVector3(0.0f, 1.0f, 0.0f));
    ExpectNear(flat->camUp, ZVector3(0.0f, 1.0f, 0.0f));
}

// The arc pushed by the ship beyond the band: 50 degrees a second after a
// still half second, never past half the length; inside the band nothing
// turns; a left stick past 0.1 counts as the key.
TEST_F(CameraRigTest, TheArcTurnsOnlyWhenTheShipPushesBeyondTheBand)
{
    struct PushCase
    {
        const char* name;
        ZVector3    ship;
        bool        key;
        float       stick;
        float       afterOneSecond;
        float       afterThree;
    };
    const PushCase cases[] = {
        { "key beyond the band", ZVector3(5.0f, 0.0f, -10.0f), true, 0.0f, 25.0f, 50.0f },
        { "key inside the band", ZVector3(0.0f, 0.0f, -10.0f), true, 0.0f, 0.0f, 0.0f },
        { "stick beyond the band", ZVector3(5.0f, 0.0f, -10.0f), false, 0.1f, 25.0f, 50.0f },
        { "beyond the band unsteered", ZVector3(5.0f, 0.0f, -10.0f), false, 0.0f, 0.0f, 0.0f },
    };
    for (const PushCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Build();
        Place(focus).m_position = ZVector3(0.0f, 0.0f, -40.0f);
        CamArc* const arc = Add<CamArc>(camera);
        BeginPlay();
        Place(ship).m_position = c.ship;
        flat->inTransit = true;
        arc->hold = false;
        arc->length = 100.0f;
        arc->speed = 50.0f;
        arc->trackStr = 1.0f;
        arc->triggerTreshold = 0.65f;
        arc->focusObject = GetFactory()->GetGameObjectHandleByID(focus->id);
        arc->focusTransform = &Place(focus);
        arc->focusY = ZVector3(0.0f, 1.0f, 0.0f);
        arc->arcOffset = ZVector3(0.0f, 0.0f, 20.0f);
        if (c.key)
        {
            InputSeam::PressKey("d");
        }
        if (c.stick != 0.0f)
        {
            InputSeam::SetPadSticks(1, static_cast<int16_t>(c.stick * 32768.0f + 1.0f), 0, 0, 0);
            RunFrames(1);
            // A pad whose dead zone lies below the push.
            InputManager::GetInstance().GetController(1).deadZoneX = 0.05f;
        }
        RunFrames(cFramesPerSecond / 2 - 1);
        EXPECT_EQ(arc->currentLength, 0.0f) << "the arc is still for its first half second";
        RunFrames(cFramesPerSecond / 2 + 2);
        EXPECT_NEAR(arc->currentLength, c.afterOneSecond, 2.5f);
        RunFrames(2 * cFramesPerSecond);
        EXPECT_NEAR(arc->currentLength, c.afterThree, 1e-4f);
        EXPECT_NEAR(DegreesBetween(Place(camera).m_position - ZVector3(0.0f, 0.0f, -40.0f), arc->arcOffset),
                    c.afterThree, 0.05f);
        InputSeam::Clear();
    }
}

// The track: the camera takes the points in turn and finishes past the last;
// with nothing to follow, or a number the track lacks, it is finished.
TEST_F(CameraRigTest, TheTunnelFollowsItsPointsAndFinishes)
{
    Build();
    CamTunnel* const tunnel = Add<CamTunnel>(camera);
    BeginPlay();
    tunnel->speed = 60.0f;
    tunnel->lerpStr = 1.0f;
    tunnel->changeRange = 1.0f;
    const ZVector3 points[] = { ZVector3(0.0f, 0.0f, -10.0f), ZVector3(10.0f, 0.0f, -10.0f),
                                ZVector3(10.0f, 10.0f, -10.0f) };
    for (const ZVector3& point : points)
    {
        tunnel->trackPoints.emplace_back(GetFactory()->GetGameObjectHandleByID(Spawn("Point", "NONE", point)->id));
    }
    std::vector<int> seen;
    RunUntil([&] {
        if (seen.empty() || seen.back() != tunnel->trackNumber)
        {
            seen.push_back(tunnel->trackNumber);
        }
        return tunnel->finished;
    }, 10 * cFramesPerSecond);
    EXPECT_EQ(seen, (std::vector<int>{ 0, 1, 2 }));
    EXPECT_TRUE(tunnel->finished);
    const ZVector3 stopped = Place(camera).m_position;
    RunFrames(30);
    ExpectNear(Place(camera).m_position, stopped);

    for (const int number : { 0, 7, -1 })
    {
        SCOPED_TRACE(number);
        tunnel->trackPoints.clear();
        if (number != 0)
        {
            tunnel->trackPoints.emplace_back(GetFactory()->GetGameObjectHandleByID(focus->id));
        }
        tunnel->finished = false;
        tunnel->trackNumber = number;
        RunFrames(1);
        EXPECT_TRUE(tunnel->finished);
        ExpectNear(Place(camera).m_position, stopped);
    }
}

// The rig without its partners flies what it can and says what it lacks,
// each once.
TEST_F(CameraRigTest, WithoutItsPartnersTheRigReportsEachOnce)
{
    WriteSound("TorvanTrans");
    CamTransit* const lone = Add<CamTransit>(Spawn("Rig"));
    BeginPlay();
    CamTransitConfig config;
    config.depth = 60.0f;
    lone->StartTransit(3, 3, config, true);
    RunFrames(120);
    const std::string output = Output();
    for (const char* const what : { "CamTransit: no object named \"MainCamera\"",
                                    "CamTransit: no FlatController on the object tagged \"Player\"",
                                    "CamTransit: no CamAxis on an object tagged \"camAxis\"",
                                    "CamTransit: no AnimationComponent on the objects tagged \"PlayerTop\"" })
    {
        SCOPED_TRACE(what);
        const size_t first = output.find(what);
        EXPECT_NE(first, std::string::npos) << output;
        EXPECT_EQ(output.find(what, first + 1), std::string::npos) << output;
    }
    EXPECT_TRUE(lone->inTransit);
}

// A zero or non-finite view leaves the published axes as they were.
TEST(CameraAxesEdgeTest, NoViewKeepsTheAxes)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (const ZVector3& direction : { ZVector3(), ZVector3(nan, 0.0f, 1.0f), ZVector3(inf, 0.0f, 0.0f) })
    {
        CamAxis axis;
        CamAxis::SetLookAt(axis, ZVector3(0.0f, 0.0f, -1.0f));
        CamAxis::SetLookAt(axis, direction);
        ExpectNear(axis.endVecLookAt, ZVector3(0.0f, 0.0f, -1.0f));
        ExpectNear(axis.endVecLookAt_X, ZVector3(1.0f, 0.0f, 0.0f));
        ExpectNear(axis.endVecLookAt_Y, ZVector3(0.0f, 1.0f, 0.0f));
    }
}

} // namespace
