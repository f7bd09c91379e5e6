// The render camera without a context: its basis, mouse and key moves, the
// frame's matrices against glm, the screen conversions, scene cameras and
// their frustums.
#include "GraphicsTestSupport.h"

#include "factory/graphics/Camera.h"
#include "factory/graphics/Graphics.h"
#include "factory/graphics/components/CameraComponent.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using MathLib::ZMatrix4;
using MathLib::ZVector2;
using MathLib::ZVector3;
using MathLib::ZVector4;

namespace
{

// Degrees to radians, pi / 180 cut after nine decimals. At 300 degrees that is off by about 2e-7
// radians, below the tolerances used with it. As a double it keeps float rounding out of the
// expected values.
const double cDegrees = 0.017453292;

// The tolerance holds for each component by itself, not for the distance between the points.
void ExpectNear(const ZVector3& have, double x, double y, double z, double tolerance)
{
    EXPECT_NEAR(have.x, x, tolerance);
    EXPECT_NEAR(have.y, y, tolerance);
    EXPECT_NEAR(have.z, z, tolerance);
}

void ExpectNear(const ZVector3& have, const ZVector3& want, double tolerance)
{
    ExpectNear(have, want.x, want.y, want.z, tolerance);
}

// Within 1e-6, relative for elements larger than 1.
void ExpectSameFloats(const float* have, const float* want, int count)
{
    for (int i = 0; i < count; ++i)
    {
        // A wanted value of 200 may be off by 2e-4, one of 0.01 still by 1e-6, so small elements
        // are not held to an impossible precision.
        EXPECT_NEAR(have[i], want[i], 1e-6 * std::fmax(1.0, std::fabs(want[i]))) << "element " << i;
    }
}

// Both in degrees, as the camera's Yaw and Pitch hold them.
struct Angles
{
    float yaw;
    float pitch;
};

class CameraVectors : public ::testing::TestWithParam<Angles>
{
};

// Works the basis out again in double from the angles alone. Yaw 0 and pitch 0 give Front (1, 0,
// 0), Right (0, 0, 1) and Up (0, 1, 0).
TEST_P(CameraVectors, FollowTheClosedFormOfYawAndPitch)
{
    Camera camera;
    camera.WorldUp = ZVector3(0.0f, 1.0f, 0.0f);
    camera.Yaw = GetParam().yaw;
    camera.Pitch = GetParam().pitch;
    camera.UpdateCameraVectors();

    const double yaw = GetParam().yaw * cDegrees;
    const double pitch = GetParam().pitch * cDegrees;
    const double fx = std::cos(yaw) * std::cos(pitch);
    const double fy = std::sin(pitch);
    const double fz = std::sin(yaw) * std::cos(pitch);
    // Front x (0, 1, 0) is (-fz, 0, fx); then Right x Front.
    const double rLength = std::sqrt(fz * fz + fx * fx);
    // The cross product is only as long as the cosine of the pitch, about 0.017 at 89 degrees, so
    // Right must be divided by that length to be a unit vector.
    const double rx = -fz / rLength;
    const double rz = fx / rLength;
    ExpectNear(camera.Front, fx, fy, fz, 1e-6);
    ExpectNear(camera.Right, rx, 0.0, rz, 1e-6);
    // Right and Front are unit vectors at right angles, so their product already has length 1.
    ExpectNear(camera.Up, -rz * fy, rz * fx - rx * fz, rx * fy, 1e-6);
}

// Pitches of 89 and -89 are where Right is hardest to normalise. Straight up and down are left
// out: Front would be parallel to WorldUp and the cross product would have no direction.
INSTANTIATE_TEST_SUITE_P(Table, CameraVectors, ::testing::Values(
    Angles{ 0.0f, 0.0f }, Angles{ 90.0f, 0.0f }, Angles{ 180.0f, 0.0f }, Angles{ 225.0f, -30.0f },
    Angles{ 45.0f, 60.0f }, Angles{ 300.0f, -89.0f }, Angles{ 137.5f, 89.0f }, Angles{ -45.0f, 10.0f }));

TEST(DefaultCamera, StandsAtFourFourFourLookingBackAtTheOrigin)
{
    const Camera camera = MakeDefaultCamera(40, 30);
    // The top plane is the near distance times the tangent of half the vertical view: 0.4 *
    // 0.57735 = 0.2309401. It is computed in float so that it can be compared exactly below.
    const float top = 0.4f * std::tan(30.0f * 0.017453292f);
    EXPECT_EQ(camera.Position, ZVector3(4.0f, 4.0f, 4.0f));
    EXPECT_EQ(camera.WorldUp, ZVector3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(camera.Yaw, 225.0f);
    EXPECT_EQ(camera.Pitch, -30.0f);
    EXPECT_EQ(camera.MovementSpeed, 2.5f);
    EXPECT_EQ(camera.MouseSensitivity, 0.1f);
    EXPECT_EQ(camera.nearPlane, 0.4f);
    EXPECT_EQ(camera.farPlane, 1000.0f);
    EXPECT_NEAR(camera.topPlane, 0.2309401, 1e-6);
    EXPECT_EQ(camera.topPlane, top);
    EXPECT_EQ(camera.bottomPlane, -top);
    // The width follows the window's aspect: 0.2309401 * 40 / 30 = 0.3079201.
    EXPECT_FLOAT_EQ(camera.rightPlane, top * 40.0f / 30.0f);
    EXPECT_EQ(camera.leftPlane, -camera.rightPlane);
    // Cosine and sine of 225 degrees are both -sqrt(0.5); times the cosine of the pitch, x and z
    // come to about -0.6124.
    const double across = -std::sqrt(0.5) * std::cos(30.0 * cDegrees);
    ExpectNear(camera.Front, across, -0.5, across, 1e-6);
}

TEST(DefaultCamera, WithoutAWindowSizeIsSquareNotInfinite)
{
    const Camera camera = MakeDefaultCamera(0, 0);
    // The aspect counts as 1 here, where dividing 0 by 0 would give planes that are not numbers.
    EXPECT_EQ(camera.rightPlane, camera.topPlane);
}

// yaw and pitch are the angles before the move, x and y the mouse offsets before the sensitivity
// is applied, and the want fields the angles after it.
struct MouseCase
{
    const char* name;
    float       yaw;
    float       pitch;
    float       x;
    float       y;
    bool        constrain;
    float       wantYaw;
    float       wantPitch;
};

class MouseMovement : public ::testing::TestWithParam<MouseCase>
{
};

TEST_P(MouseMovement, TurnsBySensitivityAndWrapsOnlyWhenConstrained)
{
    const MouseCase& c = GetParam();
    Camera camera;
    camera.WorldUp = ZVector3(0.0f, 1.0f, 0.0f);
    camera.MouseSensitivity = 0.1f;
    camera.Yaw = c.yaw;
    camera.Pitch = c.pitch;
    // With a sensitivity of 0.1 an offset of 1000 turns by 100 degrees, which the pitch keeps only
    // when it is not constrained.
    camera.ProcessMouseMovement(c.x, c.y, c.constrain);
    EXPECT_NEAR(camera.Yaw, c.wantYaw, 1e-4);
    EXPECT_NEAR(camera.Pitch, c.wantPitch, 1e-4);
    // The basis follows the new angles.
    EXPECT_NEAR(camera.Front.y, std::sin(c.wantPitch * cDegrees), 1e-5);
}

INSTANTIATE_TEST_SUITE_P(Table, MouseMovement, ::testing::Values(
    MouseCase{ "PitchHeldAt89", 90.0f, 0.0f, 0.0f, 1000.0f, true, 90.0f, 89.0f },
    MouseCase{ "PitchHeldAtMinus89", 90.0f, 0.0f, 0.0f, -1000.0f, true, 90.0f, -89.0f },
    MouseCase{ "PitchPassesUnconstrained", 90.0f, 0.0f, 0.0f, 1000.0f, false, 90.0f, 100.0f },
    MouseCase{ "YawAbove359BecomesOne", 359.5f, 0.0f, 0.0f, 0.0f, true, 1.0f, 0.0f },
    MouseCase{ "YawBelowOneBecomes359", 0.5f, 0.0f, 0.0f, 0.0f, true, 359.0f, 0.0f },
    MouseCase{ "YawAt359Stays", 359.0f, 0.0f, 0.0f, 0.0f, true, 359.0f, 0.0f },
    MouseCase{ "YawTurnedPast359", 350.0f, 0.0f, 100.0f, 0.0f, true, 1.0f, 0.0f },
    MouseCase{ "YawUnwrappedUnconstrained", 0.5f, 10.0f, -20.0f, 5.0f, false, -1.5f, 10.5f }),
    [](const ::testing::TestParamInfo<MouseCase>& info) { return std::string(info.param.name); });

// direction is an int so that values outside the enumeration can be tried too; step is the
// expected unit direction of the move.
struct KeyCase
{
    int         direction;
    ZVector3    step;
};

class KeyboardMovement : public ::testing::TestWithParam<KeyCase>
{
};

TEST_P(KeyboardMovement, MovesAlongFrontOrRightByAmountTimesSpeed)
{
    Camera camera;
    camera.Position = ZVector3(1.0f, 2.0f, 3.0f);
    camera.Front = ZVector3(0.0f, 0.0f, -1.0f);
    camera.Right = ZVector3(1.0f, 0.0f, 0.0f);
    camera.MovementSpeed = 2.5f;
    camera.ProcessKeyboard(static_cast<Camera_Movement>(GetParam().direction), 0.2f);
    // The amount 0.2 times the speed 2.5 is 0.5, so FORWARD takes z from 3 to 2.5.
    ExpectNear(camera.Position, ZVector3(1.0f, 2.0f, 3.0f) + GetParam().step * 0.5f, 1e-6);
}

// 4 and -1 name no direction and must leave the position alone.
INSTANTIATE_TEST_SUITE_P(Table, KeyboardMovement, ::testing::Values(
    KeyCase{ FORWARD, ZVector3(0.0f, 0.0f, -1.0f) }, KeyCase{ BACKWARD, ZVector3(0.0f, 0.0f, 1.0f) },
    KeyCase{ LEFT, ZVector3(-1.0f, 0.0f, 0.0f) }, KeyCase{ RIGHT, ZVector3(1.0f, 0.0f, 0.0f) },
    KeyCase{ 4, ZVector3() }, KeyCase{ -1, ZVector3() }));

// Position and angles give the view, the planes the projection. top, bottom, right and left are
// measured on the near plane, so they mean something only together with near.
struct Lens
{
    ZVector3    position;
    float       yaw;
    float       pitch;
    float       near;
    float       far;
    float       top;
    float       bottom;
    float       right;
    float       left;
};

Camera MakeCamera(const Lens& lens)
{
    Camera camera;
    camera.Position = lens.position;
    camera.WorldUp = ZVector3(0.0f, 1.0f, 0.0f);
    camera.Yaw = lens.yaw;
    camera.Pitch = lens.pitch;
    camera.nearPlane = lens.near;
    camera.farPlane = lens.far;
    camera.topPlane = lens.top;
    camera.bottomPlane = lens.bottom;
    camera.rightPlane = lens.right;
    camera.leftPlane = lens.left;
    // Front, Right and Up come from the angles, so this has to follow them and WorldUp.
    camera.UpdateCameraVectors();
    return camera;
}

// The values stand in the order of Lens: near, far, top, bottom, right, left. glm::frustum takes
// them in another order, left first and far last. The first lens is the default camera for a 40 by
// 30 window.
const Lens cLenses[] = {
    { ZVector3(4.0f, 4.0f, 4.0f), 225.0f, -30.0f, 0.4f, 1000.0f, 0.2309401f, -0.2309401f, 0.3079201f, -0.3079201f },
    { ZVector3(0.0f, 0.0f, 0.0f), 270.0f, 0.0f, 0.1f, 50.0f, 0.2f, -0.2f, 0.3f, -0.3f },
    // Off centre: the rectangle need not be symmetric.
    { ZVector3(1.0f, -2.0f, 0.5f), 30.0f, 45.0f, 0.5f, 300.0f, 0.3f, -0.1f, 0.4f, -0.2f },
};

// Puts each lens into the shared renderer and keeps glm's matrices for the same camera beside it,
// as a reference worked out independently.
class RenderCamera : public ::testing::TestWithParam<Lens>
{
protected:
    void SetUp() override
    {
        saved = renderer.camera;
        renderer.camera = MakeCamera(GetParam());
        // The renderer's matrices change only with this call, so it has to come after the new
        // camera is in place.
        renderer.UpdateViewProjection();
        const Camera& c = renderer.camera;
        // lookAt wants a point to look at, not a direction, so Front is added to the position.
        glmView = glm::lookAt(glm::vec3(c.Position.x, c.Position.y, c.Position.z),
                              glm::vec3(c.Position.x + c.Front.x, c.Position.y + c.Front.y, c.Position.z + c.Front.z),
                              glm::vec3(c.Up.x, c.Up.y, c.Up.z));
        glmProjection = glm::frustum(c.leftPlane, c.rightPlane, c.bottomPlane, c.topPlane, c.nearPlane, c.farPlane);
    }

    void TearDown() override
    {
        // The matrices still belong to the last lens afterwards; a test that reads them updates
        // them itself first.
        renderer.camera = saved;
    }

    // The distance ahead of the eye.
    float EyeDepth(const ZVector4& point) const
    {
        // The view looks down -z, so a point ahead has a negative z there and the sign is turned.
        return -MathLib::Transform(renderer.view, point).z;
    }

    graphics& renderer = graphics::GetInstance();
    Camera    saved;
    glm::mat4 glmView;
    glm::mat4 glmProjection;
};

// They go up to the shaders untransposed, so their memory must be glm's.
TEST_P(RenderCamera, ViewAndProjectionHoldGlmsFloatsInMemoryOrder)
{
    // glm keeps the four floats of a column together. A matrix stored by rows would hold the same
    // numbers and still fail here.
    ExpectSameFloats(renderer.view.ToFloats(), &glmView[0][0], 16);
    ExpectSameFloats(renderer.projection.ToFloats(), &glmProjection[0][0], 16);
}

// The last point has a w of 0.5 and so stands for (4, 2, -12). It shows whether w takes part in
// the translation and in the division.
const ZVector4 cPoints[] = {
    ZVector4(0.0f, 0.0f, 0.0f, 1.0f),     ZVector4(1.0f, 2.0f, -3.0f, 1.0f),  ZVector4(-5.0f, 0.5f, 2.0f, 1.0f),
    ZVector4(10.0f, -10.0f, 10.0f, 1.0f), ZVector4(0.3f, 0.2f, -20.0f, 1.0f), ZVector4(2.0f, 1.0f, -6.0f, 0.5f),
};

TEST_P(RenderCamera, WorldToScreenIsGlmsProductOverW)
{
    for (const ZVector4& point : cPoints)
    {
        SCOPED_TRACE(testing::Message() << point.x << ", " << point.y << ", " << point.z << ", " << point.w);
        const glm::vec4 clip = glmProjection * glmView * glm::vec4(point.x, point.y, point.z, point.w);
        // For a point level with the eye the clip w goes to zero and the quotient means nothing.
        // The origin is such a point for the second lens, which stands there.
        if (std::fabs(clip.w) < 1e-3f)
        {
            continue;
        }
        const ZVector2 screen = renderer.World2Screen(point);
        // Points far outside the view give large quotients, so the tolerance grows with them.
        EXPECT_NEAR(screen.x, clip.x / clip.w, 1e-5 * std::fmax(1.0, std::fabs(clip.x / clip.w)));
        EXPECT_NEAR(screen.y, clip.y / clip.w, 1e-5 * std::fmax(1.0, std::fabs(clip.y / clip.w)));
    }
}

TEST_P(RenderCamera, ScreenToWorldAtThePointsDepthGivesThePointBack)
{
    for (const ZVector4& point : cPoints)
    {
        const float depth = EyeDepth(point);
        // The screen position has lost the depth, so it is handed back separately. Points in front
        // of the near plane are left out, and so is the one with w 0.5, as the result comes back
        // with w 1.
        if (point.w != 1.0f || depth <= renderer.camera.nearPlane)
        {
            continue;
        }
        SCOPED_TRACE(testing::Message() << point.x << ", " << point.y << ", " << point.z);
        const ZVector4 back = renderer.Screen2World(renderer.World2Screen(point), depth);
        ExpectNear(back.GetVec3(), point.GetVec3(), 1e-4);
        EXPECT_NEAR(back.w, 1.0f, 1e-6);
    }
}

TEST_P(RenderCamera, ScreenToWorldWithAMatrixUsesItsInverse)
{
    ZMatrix4 other;
    // A view from (3, 0, 0) down -z: its inverse only adds 3 to x, which tells it apart from the
    // renderer's own view.
    other.LookAt(ZVector3(3.0f, 0.0f, 0.0f), ZVector3(3.0f, 0.0f, -1.0f), ZVector3(0.0f, 1.0f, 0.0f));
    const ZVector4 point = renderer.Screen2World(ZVector2(0.0f, 0.0f), 10.0f, true, other);
    const Camera& c = renderer.camera;
    // The middle of the screen lies halfway between opposite planes, widened from the near plane
    // to depth 10. For the third lens the scale is 20 and both offsets are 0.1 * 20 = 2, so the
    // point is (5, 2, -10).
    const float scale = 10.0f / c.nearPlane;
    ExpectNear(point.GetVec3(), 3.0 + (c.rightPlane + c.leftPlane) / 2.0 * scale,
               (c.topPlane + c.bottomPlane) / 2.0 * scale, -10.0, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Lenses, RenderCamera, ::testing::ValuesIn(cLenses));

// With symmetric planes the middle of the screen is straight ahead.
TEST(RenderCameraCentre, TargetIsTheMiddleAndTheMiddleAtMinusOneIsOnTheNearPlane)
{
    graphics& renderer = graphics::GetInstance();
    const Camera saved = renderer.camera;
    renderer.camera = MakeDefaultCamera(40, 30);
    renderer.UpdateViewProjection();
    const Camera& c = renderer.camera;
    const ZVector2 target = renderer.World2Screen(ZVector4(c.Position + c.Front, 1.0f));
    EXPECT_NEAR(target.x, 0.0f, 1e-6);
    EXPECT_NEAR(target.y, 0.0f, 1e-6);
    // A depth of -1 asks for the near plane, so the point lies 0.4 ahead of the eye.
    const ZVector4 near = renderer.Screen2World(ZVector2(0.0f, 0.0f), -1.0f);
    ExpectNear(near.GetVec3(), c.Position + c.Front * c.nearPlane, 1e-5);
    renderer.camera = saved;
}

// Scene objects for the camera switches, gone again after each test.
class SceneCameras : public ::testing::Test
{
protected:
    void SetUp() override
    {
        factory->RegisterCoreComponents();
        saved = renderer.camera;
        // The tests also check what SwitchCam leaves alone, so they start from a camera whose
        // values are known.
        renderer.camera = MakeDefaultCamera(40, 30);
        renderer.followSceneCamera = false;
    }

    void TearDown() override
    {
        factory->DestroyAllGameObjects(factory->GetGameObjectMap(), factory->GetComponentMap());
        factory->ClearDeletedPtrs();
        renderer.camera = saved;
        renderer.followSceneCamera = false;
    }

    GameObject* Create(const std::string& name, const std::vector<std::string>& classes)
    {
        GameObject* const object = factory->CreateGameObject(name, false);
        for (const std::string& className : classes)
        {
            factory->AddComponent(object, className, false);
        }
        return object;
    }

    // A camera object at position, turned by the angles, scale 1, its
    // matrix computed once as a frame would have.
    GameObject* CreateCamera(const ZVector3& position, const ZVector3& degrees)
    {
        GameObject* const object = Create("Eye", { "Transform", "CameraComponent" });
        Transform* const transform = object->GetComponent<Transform>();
        transform->m_position = position;
        transform->m_rotationAxis = degrees;
        transform->m_scale = ZVector3(1.0f, 1.0f, 1.0f);
        // Fills in the world position, which SwitchCam reads, so it has to follow the fields
        // above.
        transform->ApplyTRS();
        CameraComponent* const lens = object->GetComponent<CameraComponent>();
        // These planes differ from the default camera's, and opposite ones differ in size, so a
        // plane that was swapped or not copied shows.
        lens->nearPlane = 0.5f;
        lens->farPlane = 50.0f;
        lens->topPlane = 0.3f;
        lens->bottomPlane = -0.1f;
        lens->rightPlane = 0.4f;
        lens->leftPlane = -0.2f;
        return object;
    }

    void ExpectPoseOf(GameObject* object) const
    {
        Transform* const transform = object->GetComponent<Transform>();
        const ZMatrix4 model = transform->ApplyTRS();
        EXPECT_EQ(renderer.camera.Position, transform->m_world_pos);
        // A camera looks along the negative z axis of its object, so Front is that basis vector
        // turned round.
        EXPECT_EQ(renderer.camera.Front, -model.Basis3Z());
        EXPECT_EQ(renderer.camera.Up, model.Basis3Y());
        // Neither form touches the rest of the basis or the angles.
        EXPECT_EQ(renderer.camera.Right, MakeDefaultCamera(40, 30).Right);
        EXPECT_EQ(renderer.camera.Yaw, 225.0f);
        EXPECT_EQ(renderer.camera.Pitch, -30.0f);
    }

    void ExpectPlanes(float near, float far, float top, float bottom, float right, float left) const
    {
        EXPECT_EQ(renderer.camera.nearPlane, near);
        EXPECT_EQ(renderer.camera.farPlane, far);
        EXPECT_EQ(renderer.camera.topPlane, top);
        EXPECT_EQ(renderer.camera.bottomPlane, bottom);
        EXPECT_EQ(renderer.camera.rightPlane, right);
        EXPECT_EQ(renderer.camera.leftPlane, left);
    }

    // The flag is expected to be set although no pose was taken: it tells that following was asked
    // for, not that a camera was found.
    void ExpectPoseKept() const
    {
        const Camera start = MakeDefaultCamera(40, 30);
        EXPECT_EQ(renderer.camera.Position, start.Position);
        EXPECT_EQ(renderer.camera.Front, start.Front);
        EXPECT_EQ(renderer.camera.Up, start.Up);
        EXPECT_EQ(renderer.camera.nearPlane, start.nearPlane);
        EXPECT_TRUE(renderer.followSceneCamera);
    }

    Interface::FactoryInterface* factory = GetFactory();
    graphics& renderer = graphics::GetInstance();
    Camera    saved;
};

TEST_F(SceneCameras, TheFirstSceneCameraGivesItsPoseAndPlanes)
{
    GameObject* const eye = CreateCamera(ZVector3(1.0f, 2.0f, 3.0f), ZVector3(30.0f, 45.0f, 10.0f));
    renderer.SwitchCam();
    EXPECT_TRUE(renderer.followSceneCamera);
    ExpectPoseOf(eye);
    // ExpectPoseOf compares with the Transform itself; the plain numbers make sure that the
    // Transform stood where it was put.
    EXPECT_EQ(renderer.camera.Position, ZVector3(1.0f, 2.0f, 3.0f));
    ExpectPlanes(0.5f, 50.0f, 0.3f, -0.1f, 0.4f, -0.2f);
}

TEST_F(SceneCameras, AnObjectGivesItsPoseButNotItsPlanes)
{
    // This camera is made first, so taking the first one in the scene instead of the argument
    // would show in the pose.
    Create("Other", { "Transform", "CameraComponent" });
    GameObject* const eye = CreateCamera(ZVector3(-4.0f, 0.0f, 2.0f), ZVector3(0.0f, -120.0f, 20.0f));
    renderer.SwitchCam(eye);
    EXPECT_TRUE(renderer.followSceneCamera);
    ExpectPoseOf(eye);
    const Camera start = MakeDefaultCamera(40, 30);
    ExpectPlanes(start.nearPlane, start.farPlane, start.topPlane, start.bottomPlane, start.rightPlane,
                 start.leftPlane);
}

// The eye is read before the matrix is brought up to date: a camera that
// moved this frame shows its new direction at last frame's position.
TEST_F(SceneCameras, TheEyeLagsAFrameBehindAMovedCamera)
{
    GameObject* const eye = CreateCamera(ZVector3(1.0f, 2.0f, 3.0f), ZVector3());
    Transform* const transform = eye->GetComponent<Transform>();
    transform->m_position = ZVector3(5.0f, 5.0f, 5.0f);
    // Marks the matrix as out of date. The first switch still reads the old world position and
    // then recomputes the matrix, so only the second one finds (5, 5, 5).
    transform->m_matrixValid = false;
    renderer.SwitchCam();
    EXPECT_EQ(renderer.camera.Position, ZVector3(1.0f, 2.0f, 3.0f));
    renderer.SwitchCam();
    EXPECT_EQ(renderer.camera.Position, ZVector3(5.0f, 5.0f, 5.0f));
}

TEST_F(SceneCameras, NoSceneCameraOrAnObjectWithoutOneKeepsThePoseAndSetsTheFlag)
{
    // It has a Transform and so a pose to give, but without a CameraComponent that pose must not
    // be used.
    GameObject* const plain = Create("Plain", { "Transform" });
    renderer.SwitchCam();
    ExpectPoseKept();
    // Cleared again, or the flag from the first switch would satisfy the second check.
    renderer.followSceneCamera = false;
    renderer.SwitchCam(plain);
    ExpectPoseKept();
}

// objectForm picks the call with an argument. nullObject takes away the object itself; otherwise
// the object is there and lacks only its Transform.
struct BrokenCamera
{
    const char* name;
    bool        objectForm;
    bool        nullObject;
};

class BrokenSceneCameras : public SceneCameras, public ::testing::WithParamInterface<BrokenCamera>
{
};

// A missing object or Transform is reported once and nothing is read.
TEST_P(BrokenSceneCameras, LeaveThePoseWithOneLineOnStandardError)
{
    GameObject* const eye = Create("Eye", { "CameraComponent" });
    const ErrorCapture errors;
    if (GetParam().objectForm)
    {
        renderer.SwitchCam(GetParam().nullObject ? nullptr : eye);
    }
    else
    {
        CameraComponent* const lens = eye->GetComponent<CameraComponent>();
        if (GetParam().nullObject)
        {
            // The camera is still in the factory's store and can be found, but no longer leads to
            // an object.
            lens->owner = nullptr;
        }
        renderer.SwitchCam();
        // The owner is put back before TearDown destroys the object and its component.
        lens->owner = eye;
    }
    ExpectPoseKept();
    EXPECT_EQ(errors.Lines().size(), 1u) << errors.Text();
}

INSTANTIATE_TEST_SUITE_P(Table, BrokenSceneCameras, ::testing::Values(
    BrokenCamera{ "NullObject", true, true },
    BrokenCamera{ "ObjectWithoutTransform", true, false },
    BrokenCamera{ "FirstCameraWithoutTransform", false, false },
    BrokenCamera{ "FirstCameraWithoutOwner", false, true }),
    [](const ::testing::TestParamInfo<BrokenCamera>& info) { return std::string(info.param.name); });

// The lens reaches from 0.5 to 50, so depth 0.2 is too near and 60 too far. At depth 10 the
// default rectangle reaches 0.3079 / 0.4 * 10 = 7.7 sideways and 5.8 up and down, so 30 is outside
// and 1 inside.
struct FrustumPoint
{
    ZVector3    offset;
    bool        inside;
};

// Offsets from the eye, in a camera looking down -z.
const FrustumPoint cFrustumPoints[] = {
    { ZVector3(0.0f, 0.0f, -10.0f), true },  { ZVector3(0.0f, 0.0f, 1.0f), false },
    { ZVector3(0.0f, 0.0f, -0.2f), false },  { ZVector3(0.0f, 0.0f, -60.0f), false },
    { ZVector3(30.0f, 0.0f, -10.0f), false }, { ZVector3(0.0f, -30.0f, -10.0f), false },
    { ZVector3(1.0f, 1.0f, -10.0f), true },
};

// A plane holds its inward normal in x, y, z and its distance along that normal in w. A point on a
// plane counts as inside. Without planes every point would, so the caller checks their number
// first.
bool Inside(const FrustumShape& shape, const ZVector3& point)
{
    for (const ZVector4& plane : shape.planes)
    {
        if (plane.GetVec3().Dot(point) - plane.w < 0.0f)
        {
            return false;
        }
    }
    return true;
}

TEST_F(SceneCameras, TheFrustumSpansTheRenderRectangleFromNearToFar)
{
    struct Pose
    {
        ZVector3    position;
        float       aboutY;
    };
    const Pose poses[] = { { ZVector3(0.0f, 0.0f, 5.0f), 0.0f }, { ZVector3(2.0f, 1.0f, -3.0f), 90.0f } };
    // The sides of the frustum come from the renderer's camera, while near and far come from the
    // component; the expected corners mix the two in the same way.
    const Camera& render = renderer.camera;
    for (const Pose& pose : poses)
    {
        SCOPED_TRACE(testing::Message() << "turned " << pose.aboutY);
        GameObject* const eye = CreateCamera(pose.position, ZVector3(0.0f, pose.aboutY, 0.0f));
        CameraComponent* const lens = eye->GetComponent<CameraComponent>();
        lens->UpdateFrustum();
        const FrustumShape& shape = lens->frustum;
        // These must stop the test, as the corners are indexed below.
        ASSERT_EQ(shape.corners.size(), 8u);
        ASSERT_EQ(shape.planes.size(), 6u);
        EXPECT_EQ(shape.apex, pose.position);

        // Turned a quarter about y, the camera's -z is the world's -x and
        // its x the world's -z.
        const bool turned = pose.aboutY != 0.0f;
        const auto world = [&pose, turned](const ZVector3& local)
        {
            return pose.position + (turned ? ZVector3(local.z, local.y, -local.x) : local);
        };
        // Corners go round from bottom left over bottom right and top right to top left, first the
        // four at the near plane, then the four at the far one.
        const float xs[4] = { render.leftPlane, render.rightPlane, render.rightPlane, render.leftPlane };
        const float ys[4] = { render.bottomPlane, render.bottomPlane, render.topPlane, render.topPlane };
        for (int i = 0; i < 8; ++i)
        {
            const float depth = i < 4 ? lens->nearPlane : lens->farPlane;
            // The rectangle is given at the renderer's near plane of 0.4 and grows with depth: the
            // far corners at 50 are 125 times as far out, about 38.5 sideways.
            const float scale = depth / render.nearPlane;
            SCOPED_TRACE(testing::Message() << "corner " << i);
            ExpectNear(shape.corners[static_cast<size_t>(i)],
                       world(ZVector3(xs[i % 4] * scale, ys[i % 4] * scale, -depth)), 1e-3);
        }
        for (const FrustumPoint& point : cFrustumPoints)
        {
            SCOPED_TRACE(testing::Message() << point.offset.x << ", " << point.offset.y << ", " << point.offset.z);
            EXPECT_EQ(Inside(shape, world(point.offset)), point.inside);
        }
    }
}

TEST_F(SceneCameras, AFrustumWithoutATransformStaysEmpty)
{
    GameObject* const eye = Create("Eye", { "CameraComponent" });
    CameraComponent* const lens = eye->GetComponent<CameraComponent>();
    // There is no pose to work from, so the shape must stay unfilled instead of being placed at
    // the origin.
    lens->UpdateFrustum();
    EXPECT_TRUE(lens->frustum.planes.empty());
    EXPECT_FALSE(lens->frustum.cornersSet);
}

} // namespace
