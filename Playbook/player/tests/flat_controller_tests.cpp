/*
 * Runs the flat-section ship controller frame by frame against a small rig of camera, axes, ship,
 * animated halves and thruster, and compares its state with worked-out values. A typical test
 * builds the rig, begins play, marks the camera flight as arrived, feeds keys, stick or mouse
 * through the input seam, then runs frames and reads the results. The order matters: until arrival
 * is marked the controller counts as in transit and holds the ship still. Table tests restart the
 * fixture for each case so that no key, scene or position carries over.
 */
#include "tests/GameplayTest.h"

#include "cutscenes/CamAxis.h"
#include "cutscenes/CamTransit.h"
#include "factory/graphics/Graphics.h"
#include "factory/graphics/components/AnimationComponent.h"
#include "factory/graphics/components/ParticleEmitterComponent.h"
#include "math/Vector2.h"
#include "physics/BoxCollider.h"
#include "platform/InputManager.h"
#include "player/FlatController.h"
#include "player/PlayerController.h"
#include "runtime/Transform.h"

#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using MathLib::ZVector2;
using MathLib::ZVector3;

namespace
{

// One simulated frame in seconds; the expected travel below is counted in these steps.
const float cStep = 1.0f / 60.0f;
// Shared by the controller's setup and OnPlane, so the expected and the actual position lie on the
// same plane.
const float cDepth = 54.0f;

// A flat section: the rig on "MainCamera", the axes on "camAxis", the ship
// tagged "Player" with its box and its two animated halves, a thruster.
class FlatControllerTest : public GameplayTest
{
protected:
    // Call it before BeginPlay. The mode decides which box, bounds and animation the controller
    // uses, so each test picks it here.
    void BuildRig(int mode)
    {
        GameObject* const camera = Spawn("MainCamera", "MainCamera");
        rig = Add<CamTransit>(camera);
        rig->mode = mode;
        rig->up = ZVector3(0.0f, 1.0f, 0.0f);
        axis = Add<CamAxis>(Spawn("Axes", "camAxis"));
        player = Spawn("Ship", "Player");
        box = dynamic_cast<BoxCollider*>(GetFactory()->AddComponent(player, "BoxCollider", false));
        flat = Add<FlatController>(player);
        flat->speed = 1.2f;
        flat->lerpStr = 0.5f;
        flat->depth = cDepth;
        top = dynamic_cast<AnimationComponent*>(
            GetFactory()->AddComponent(Spawn("Top", "PlayerTop"), "AnimationComponent", false));
        bottom = dynamic_cast<AnimationComponent*>(
            GetFactory()->AddComponent(Spawn("Bottom", "PlayerBottom"), "AnimationComponent", false));
        thruster = dynamic_cast<ParticleEmitterComponent*>(
            GetFactory()->AddComponent(Spawn("Jet", "ThrusterPart"), "ParticleEmitterComponent", false));
        // A failed ASSERT inside a helper leaves only the helper; the calling test carries on
        // after it.
        ASSERT_NE(box, nullptr);
        ASSERT_NE(flat, nullptr);
        ASSERT_NE(bottom, nullptr);
        ASSERT_NE(thruster, nullptr);
    }

    // What the rig writes when it arrives in its mode.
    void Arrive()
    {
        // Needs BuildRig first, since it reads the rig's mode. Mode 1 becomes arrivedMode 2, the
        // one that banks the halves; modes 2 and 3 become 1. Both points are zeroed so travel is
        // measured from the centre.
        flat->inTransit = false;
        flat->currentPoint = ZVector3();
        flat->nextPoint = ZVector3();
        flat->arrivedMode = rig->mode == 1 ? 2 : 1;
    }

    ZVector3 ShipPosition() const
    {
        return player->GetComponent<Transform>()->m_position;
    }

    ZVector3 OnPlane(const ZVector3& point) const
    {
        // Turns a point in view coordinates into the world position at cDepth, which is where the
        // ship should stand for that point.
        return graphics::GetInstance().Screen2World(ZVector2(point.x, point.y), cDepth, false).GetVec3();
    }

    // BuildRig fills these; in a test that doesn't call it they stay null.
    CamTransit*               rig = nullptr;
    CamAxis*                  axis = nullptr;
    GameObject*               player = nullptr;
    BoxCollider*              box = nullptr;
    FlatController*           flat = nullptr;
    AnimationComponent*       top = nullptr;
    AnimationComponent*       bottom = nullptr;
    ParticleEmitterComponent* thruster = nullptr;
};

// Each frame the point eases lerpStr of the way toward one frame's travel:
// a diagonal is as fast as one axis, the focus key slows it.
TEST_F(FlatControllerTest, KeysMoveThePointOnThePlane)
{
    struct MoveCase
    {
        const char*              name;
        std::vector<const char*> keys;
        ZVector3                 direction;
        float                    speed;
    };
    // About 0.7071 on each axis, which gives the diagonal a length of 1 and so the same speed as a
    // single key.
    const float diagonal = 1.0f / std::sqrt(2.0f);
    const MoveCase cases[] = {
        { "up and right", { "w", "d" }, ZVector3(diagonal, diagonal, 0.0f), 1.2f },
        { "right", { "d" }, ZVector3(1.0f, 0.0f, 0.0f), 1.2f },
        { "down and left", { "s", "a" }, ZVector3(-diagonal, -diagonal, 0.0f), 1.2f },
        { "up wins over down", { "w", "s" }, ZVector3(0.0f, 1.0f, 0.0f), 1.2f },
        { "focus", { "shift", "d" }, ZVector3(1.0f, 0.0f, 0.0f), 0.1f },
    };
    for (const MoveCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The framework sets the fixture up once per test, not per case, so each pass ends the
        // previous world and starts a new one. The framework's own TearDown then closes the last
        // case.
        TearDown();
        SetUp();
        BuildRig(1);
        BeginPlay();
        Arrive();
        for (const char* const key : c.keys)
        {
            InputSeam::PressKey(key);
        }
        const int n = 12;
        RunFrames(n);
        // Each frame covers half of speed * cStep because lerpStr is 0.5. For "right" that is 12 *
        // 0.5 * 1.2 / 60 = 0.12; with the focus key it is 12 * 0.5 * 0.1 / 60 = 0.01.
        const ZVector3 expected = c.direction * (n * 0.5f * c.speed * cStep);
        EXPECT_NEAR(flat->currentPoint.x, expected.x, 1e-5f);
        EXPECT_NEAR(flat->currentPoint.y, expected.y, 1e-5f);
        const ZVector3 placed = OnPlane(flat->currentPoint);
        EXPECT_NEAR(Distance(ShipPosition(), placed), 0.0f, 1e-4f);
        EXPECT_EQ(thruster->Direction, ZVector3(0.0f, -0.01f, -0.02f)) << "the thrust points back";
    }
}

// In the top-down mode of "Level2S2" the ship stays left of 0.25 and still
// follows "w" up.
TEST_F(FlatControllerTest, TheSceneBoundsHoldOneAxisAndFreeTheOther)
{
    // The scene holds nothing but its header; the test needs only its name, which selects the
    // bounds.
    WriteScene("Level2S2", "Scene:\n==============================\n");
    ASSERT_TRUE(LoadScene("Level2S2")) << Output();
    BuildRig(3);
    // With lerpStr 1 the point moves the full 6 / 60 = 0.1 a frame, so 30 frames would carry it to
    // 3.0 if no bound stopped it.
    flat->speed = 6.0f;
    flat->lerpStr = 1.0f;
    BeginPlay();
    // One frame still in transit lets the controller set the bounds and the box before Arrive lets
    // the ship move.
    RunFrames(1);
    EXPECT_FLOAT_EQ(flat->boundsMaxX, 0.25f);
    EXPECT_FLOAT_EQ(box->offsetC.y, 0.25f);
    EXPECT_EQ(box->m_box.e_scale, ZVector3(7.0f, 7.0f, 7.0f));
    Arrive();
    InputSeam::PressKey("d");
    RunFrames(30);
    const float heldX = flat->currentPoint.x;
    EXPECT_LE(heldX, 0.25f);
    // One step is 0.1, so a ship stopped by the bound at 0.25 may rest up to a step short of it,
    // but no further.
    EXPECT_GT(heldX, 0.15f);
    InputSeam::PressKey("w");
    const float y = flat->currentPoint.y;
    RunFrames(5);
    EXPECT_FLOAT_EQ(flat->currentPoint.x, heldX) << "against the wall";
    // "d" is still held, so the move is diagonal and "w" gets about 0.071 a frame: 0.35 over five
    // frames, well above 0.2.
    EXPECT_GT(flat->currentPoint.y, y + 0.2f) << "along it";
}

// The stick's own dead zone: 0.15 moves nothing, 0.3 does.
TEST_F(FlatControllerTest, ASmallStickDeflectionMovesNothing)
{
    BuildRig(1);
    BeginPlay();
    Arrive();
    // A frame with the sticks at rest comes first, so the pad is known before its dead zone is
    // read and changed.
    InputSeam::SetPadSticks(1, 0, 0, 0, 0);
    RunFrames(1);
    Gamepad& pad = InputManager::GetInstance().GetController(1);
    const float deadZone = pad.deadZoneX;
    // The pad's own dead zone is lowered below 0.15, so the small deflection passes it and only
    // the controller's threshold can hold it back.
    pad.SetDeadZone(0.1f, 0.1f);
    // Full deflection is 32767, so 4915 is about 0.15 and 9830 further down about 0.3.
    InputSeam::SetPadSticks(1, 4915, -4915, 0, 0);
    RunFrames(10);
    EXPECT_EQ(flat->currentPoint, ZVector3());
    EXPECT_EQ(flat->right_input, 0.0f);
    InputSeam::SetPadSticks(1, 9830, 0, 0, 0);
    RunFrames(10);
    EXPECT_GT(flat->currentPoint.x, 0.0f);
    // The input manager is shared, so the lowered dead zone would otherwise reach later tests.
    pad.SetDeadZone(deadZone, deadZone);
}

// While the rig flies to a mode nothing moves; the box and the bounds are
// set for the mode it flies to.
TEST_F(FlatControllerTest, InTransitTheShipHoldsAndTakesTheModesBox)
{
    struct ModeCase
    {
        const char* scene;
        int         mode;
        ZVector3    offset;
        ZVector3    scale;
        float       maxX;
        float       maxY;
    };
    // The two mode 3 rows expect the same box but narrow opposite axes, so the box follows the
    // mode while the bounds follow the scene name.
    const ModeCase cases[] = {
        { "Level1S1", 1, ZVector3(0.0f, -0.25f, 0.5f), ZVector3(8.0f, 12.0f, 15.0f), 0.9f, 0.9f },
        { "Level1S3", 3, ZVector3(0.0f, 0.25f, 0.5f), ZVector3(7.0f, 7.0f, 7.0f), 0.9f, 0.5f },
        { "Level1S5", 3, ZVector3(0.0f, 0.25f, 0.5f), ZVector3(7.0f, 7.0f, 7.0f), 0.25f, 0.9f },
        { "Level2S1", 2, ZVector3(), ZVector3(1.0f, 1.0f, 1.0f), 0.9f, 0.9f },
    };
    for (const ModeCase& c : cases)
    {
        SCOPED_TRACE(c.scene);
        TearDown();
        SetUp();
        WriteScene(c.scene, "Scene:\n==============================\n");
        ASSERT_TRUE(LoadScene(c.scene));
        BuildRig(c.mode);
        // Arrive is left out on purpose: the controller stays in transit for all 20 frames, with
        // "w" held to show that input is ignored.
        BeginPlay();
        const ZVector3 before = ShipPosition();
        InputSeam::PressKey("w");
        RunFrames(20);
        EXPECT_EQ(ShipPosition(), before);
        EXPECT_EQ(flat->currentPoint, ZVector3());
        EXPECT_EQ(box->offsetC, c.offset);
        EXPECT_EQ(box->m_box.e_scale, c.scale);
        EXPECT_FLOAT_EQ(flat->boundsMaxX, c.maxX);
        EXPECT_FLOAT_EQ(flat->boundsMaxY, c.maxY);
        EXPECT_FLOAT_EQ(flat->boundsMinX, -0.9f);
        EXPECT_EQ(flat->animState, -1);
    }
}

// Holding "d" in the arc mode banks the bottom half from level through 57
// to 61 ("a": 51 to 55), a frame a pass, and holds there; letting go steps
// it back to level and starts the idle loop.
TEST_F(FlatControllerTest, BankingStepsTheBottomHalfAndReturnsToTheIdleLoop)
{
    struct BankCase
    {
        const char*      key;
        std::vector<int> banking;
        std::vector<int> returning;
    };
    const BankCase cases[] = {
        { "d", { 57, 58, 59, 60, 61 }, { 60, 59, 58, 57, 56 } },
        { "a", { 51, 52, 53, 54, 55 }, { 54, 53, 52, 51, 50 } },
    };
    for (const BankCase& c : cases)
    {
        SCOPED_TRACE(c.key);
        TearDown();
        SetUp();
        BuildRig(1);
        BeginPlay();
        Arrive();
        RunFrames(3);
        // The frame steps the idle loop from 130 on.
        EXPECT_GE(bottom->frameIndex, 130) << "level and idle";
        EXPECT_LE(bottom->frameIndex, 190) << "level and idle";
        InputSeam::PressKey(c.key);
        std::vector<int> shown;
        std::vector<int> shownAt;
        // Only changes are recorded, so a frame shown for several passes counts once, and holding
        // at the last banking frame adds nothing to the list.
        for (int frame = 0; frame < 40; ++frame)
        {
            RunFrames(1);
            if (shown.empty() || shown.back() != bottom->frameIndex)
            {
                shown.push_back(bottom->frameIndex);
                shownAt.push_back(Frame());
            }
        }
        EXPECT_EQ(shown, c.banking);
        // The gap between the first two changes is the yardstick; every later gap must equal it.
        for (size_t i = 2; i < shownAt.size(); ++i)
        {
            EXPECT_EQ(shownAt[i] - shownAt[i - 1], shownAt[1] - shownAt[0]) << "a frame a pass";
        }
        // The top half doesn't bank: it stands still on frame 30 while the bottom half steps.
        EXPECT_EQ(top->frameIndex, 30);
        EXPECT_FALSE(top->playing);
        EXPECT_FALSE(bottom->playing);

        InputSeam::ReleaseKey(c.key);
        // The list starts empty, so the first pass after the release is recorded whatever it
        // shows. Expecting 60 or 54 first means the return begins on that very pass.
        shown.clear();
        for (int frame = 0; frame < 40; ++frame)
        {
            RunFrames(1);
            if (shown.empty() || shown.back() != bottom->frameIndex)
            {
                shown.push_back(bottom->frameIndex);
            }
        }
        // Then the idle loop from 130, which the frame steps on at once.
        ASSERT_GT(shown.size(), c.returning.size());
        EXPECT_EQ(std::vector<int>(shown.begin(), shown.begin() + c.returning.size()), c.returning);
        EXPECT_GE(shown[c.returning.size()], 130);
        EXPECT_LE(shown[c.returning.size()], 131);
        // At 30 animation frames a second, 40 passes at 60 a second advance the loop by 20 at
        // most, so it can't reach 190 and wrap. A much longer run would break this check.
        for (size_t i = c.returning.size() + 1; i < shown.size(); ++i)
        {
            EXPECT_EQ(shown[i], shown[i - 1] + 1);
        }
        for (AnimationComponent* const half : { bottom, top })
        {
            // GetID writes the clip's index here, and the same index reads the loop, rate, start
            // and end lists.
            unsigned position = 0;
            ASSERT_TRUE(half->GetID("default", position));
            EXPECT_TRUE(half->playing);
            EXPECT_EQ(half->m_loops[position], 1);
            EXPECT_EQ(half->m_fps[position], 30);
            EXPECT_EQ(half->m_starts[position], 130.0f);
            EXPECT_EQ(half->m_ends[position], 190.0f);
            EXPECT_GE(half->frameIndex, 130);
            EXPECT_LE(half->frameIndex, 190);
        }
    }
}

// Outside the arc mode the halves are left as they are.
TEST_F(FlatControllerTest, NoBankingOutsideTheArcMode)
{
    BuildRig(3);
    BeginPlay();
    Arrive();
    InputSeam::PressKey("d");
    RunFrames(30);
    // The frame plays the half's own range; no banking frame is shown.
    EXPECT_TRUE(bottom->frameIndex < 50 || bottom->frameIndex > 61) << bottom->frameIndex;
    EXPECT_TRUE(bottom->playing);
    // Proves the key did reach the controller, so the missing bank isn't just missing input.
    EXPECT_GT(flat->currentPoint.x, 0.0f);
}

// Frozen, the ship keeps its place whatever the keys.
TEST_F(FlatControllerTest, AFrozenShipKeepsItsPlace)
{
    BuildRig(1);
    BeginPlay();
    Arrive();
    InputSeam::PressKey("d");
    RunFrames(5);
    const ZVector3 held = ShipPosition();
    const ZVector3 point = flat->currentPoint;
    // "d" stays held and the ship was moving, so any leftover easing would show in the exact
    // comparisons.
    flat->frozen = true;
    RunFrames(10);
    EXPECT_EQ(ShipPosition(), held);
    EXPECT_EQ(flat->currentPoint, point);
}

// Aim: the cursor over the view, y up; nothing without a view.
TEST_F(FlatControllerTest, TheCursorAimsAcrossTheView)
{
    BuildRig(1);
    BeginPlay();
    InputSeam::MoveMouse(480, 120);
    RunFrames(1);
    // In the 640 by 480 view, 480 / 640 * 2 - 1 = 0.5 across, and 1 - 120 / 480 * 2 = 0.5 up.
    // Aiming works without Arrive.
    EXPECT_FLOAT_EQ(flat->x_input, 0.5f);
    EXPECT_FLOAT_EQ(flat->y_input, 0.5f);
    // Losing the height alone must zero both axes, even though the width is still there.
    graphics::GetInstance().height = 0;
    RunFrames(1);
    EXPECT_EQ(flat->x_input, 0.0f);
    EXPECT_EQ(flat->y_input, 0.0f);
}

// Both controllers in a scene that has none of their partners: two seconds
// of play, one message for each partner missing, nothing else.
TEST_F(FlatControllerTest, ControllersWithoutPartnersSayWhatIsMissingOnce)
{
    GameObject* const ship = Spawn("Ship", "Player");
    Add<PlayerController>(ship);
    FlatController* const alone = Add<FlatController>(ship);
    alone->speed = 1.0f;
    alone->lerpStr = 1.0f;
    alone->depth = cDepth;
    BeginPlay();
    // Set by hand, because Arrive would read the mode of a rig this test never builds.
    alone->inTransit = false;
    InputSeam::PressKey("w");
    RunFrames(120);

    std::istringstream lines(Output());
    std::vector<std::string> said;
    for (std::string line; std::getline(lines, line);)
    {
        said.push_back(line);
    }
    const std::set<std::string> expected = {
        "PlayerController: no object \"Fighter\"",
        "PlayerController: no object \"MainCamera\"",
        "PlayerController: no object \"SpeedLine\"",
        "FlatController: no CamAxis on an object tagged \"camAxis\"",
        "FlatController: no \"MainCamera\" with a Transform and a CamTransit",
        "FlatController: no BoxCollider on the object tagged \"Player\"",
        "FlatController: no AnimationComponent on the objects tagged \"PlayerTop\" and \"PlayerBottom\"",
    };
    // The set ignores order and repeats; the count after it catches a message said twice during
    // the 120 frames.
    EXPECT_EQ(std::set<std::string>(said.begin(), said.end()), expected);
    EXPECT_EQ(said.size(), expected.size()) << "each once";
    EXPECT_GT(alone->currentPoint.y, 0.5f) << "the ship still flies on its plane";
}

} // namespace
