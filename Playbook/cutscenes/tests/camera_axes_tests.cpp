/*
 * Checks the look, right and up axes that CamAxis::SetLookAt derives from a view direction, over a
 * table of directions that includes the two vertical ones.
 */
#include "cutscenes/CamAxis.h"

#include <gtest/gtest.h>

#include <cmath>

using MathLib::ZVector3;

namespace
{

// Compares by component with a small tolerance, as normalising leaves rounding errors.
void ExpectNear(const ZVector3& actual, const ZVector3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

// The axes of a view: normalised, right-handed about the view; a view
// straight up or down takes (0, 0, -1) as its up reference.
TEST(CameraAxesTest, TheAxesFollowTheView)
{
    struct AxesCase
    {
        const char* name;
        ZVector3    direction;
        ZVector3    look;
        ZVector3    right;
        ZVector3    up;
    };
    // The slanted direction (0, -1, -1) has length sqrt(2), so each of its parts normalises to
    // about 0.7071.
    const float half = 1.0f / std::sqrt(2.0f);
    // The expected right is look cross the up reference: (0, 0, -1) with (0, 1, 0) gives (1, 0,
    // 0). The directions differ in length to show that only the heading counts.
    const AxesCase cases[] = {
        { "ahead", ZVector3(0.0f, 0.0f, -3.0f), ZVector3(0.0f, 0.0f, -1.0f), ZVector3(1.0f, 0.0f, 0.0f),
          ZVector3(0.0f, 1.0f, 0.0f) },
        { "to the side", ZVector3(2.0f, 0.0f, 0.0f), ZVector3(1.0f, 0.0f, 0.0f), ZVector3(0.0f, 0.0f, 1.0f),
          ZVector3(0.0f, 1.0f, 0.0f) },
        { "straight down", ZVector3(0.0f, -5.0f, 0.0f), ZVector3(0.0f, -1.0f, 0.0f), ZVector3(1.0f, 0.0f, 0.0f),
          ZVector3(0.0f, 0.0f, -1.0f) },
        { "straight up", ZVector3(0.0f, 0.5f, 0.0f), ZVector3(0.0f, 1.0f, 0.0f), ZVector3(-1.0f, 0.0f, 0.0f),
          ZVector3(0.0f, 0.0f, -1.0f) },
        { "down at an angle", ZVector3(0.0f, -1.0f, -1.0f), ZVector3(0.0f, -half, -half), ZVector3(1.0f, 0.0f, 0.0f),
          ZVector3(0.0f, half, -half) },
    };
    for (const AxesCase& c : cases)
    {
        // Names the failing row in the output.
        SCOPED_TRACE(c.name);
        CamAxis axis;
        CamAxis::SetLookAt(axis, c.direction);
        ExpectNear(axis.endVecLookAt, c.look);
        ExpectNear(axis.endVecLookAt_X, c.right);
        ExpectNear(axis.endVecLookAt_Y, c.up);
    }
}

} // namespace
