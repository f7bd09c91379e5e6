/*
 * Helpers for rotation tests: comparisons within a tolerance that report where two values differ,
 * a matrix product, and random unit inputs. The matrix comparison goes row by row through the
 * vector one. The random helpers draw from the caller's generator and advance it, so results
 * depend on the seed and on the order of calls.
 */
#pragma once

#include "math/Matrix3.h"
#include "math/Matrix4.h"
#include "math/Quaternion.h"
#include "math/Vector3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace RotationTest
{

inline ::testing::AssertionResult Near(const MathLib::ZVector3& a, const MathLib::ZVector3& b, float tolerance)
{
    for (unsigned i = 0; i < 3; ++i)
    {
        // Written as a negated <= so that a NaN difference fails; a plain > would let it pass.
        if (!(std::fabs(a[i] - b[i]) <= tolerance))
        {
            return ::testing::AssertionFailure() << "(" << a << ") vs (" << b << "), component " << i;
        }
    }
    return ::testing::AssertionSuccess();
}

// Signs matter here: q and -q are reported as different although they describe the same rotation.
inline ::testing::AssertionResult Near(const MathLib::ZQuaternion& a, const MathLib::ZQuaternion& b, float tolerance)
{
    for (unsigned i = 0; i < 4; ++i)
    {
        if (!(std::fabs(a[i] - b[i]) <= tolerance))
        {
            return ::testing::AssertionFailure()
                   << "(" << a.x << ", " << a.y << ", " << a.z << ", " << a.w << ") vs ("
                   << b.x << ", " << b.y << ", " << b.z << ", " << b.w << "), component " << i;
        }
    }
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult Near(const MathLib::ZMatrix3& a, const MathLib::ZMatrix3& b, float tolerance)
{
    for (unsigned r = 0; r < 3; ++r)
    {
        if (!Near(a.rows[r], b.rows[r], tolerance))
        {
            return ::testing::AssertionFailure() << "row " << r << ": (" << a.rows[r] << ") vs (" << b.rows[r] << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

// Row-vector product: p * (a * b) turns p by a first, then by b.
inline MathLib::ZMatrix3 Product(const MathLib::ZMatrix3& a, const MathLib::ZMatrix3& b)
{
    MathLib::ZMatrix3 result;
    for (unsigned r = 0; r < 3; ++r)
    {
        result.rows[r] = MathLib::Transform(b, a.rows[r]);
    }
    return result;
}

inline MathLib::ZQuaternion RandomUnitQuaternion(std::mt19937& rng)
{
    // Independent normal draws favour no direction, so the normalised result is spread evenly;
    // uniform draws from a cube would crowd towards its corners.
    std::normal_distribution<float> normal(0.0f, 1.0f);
    MathLib::ZQuaternion q(normal(rng), normal(rng), normal(rng), normal(rng));
    q.Normalize();
    return q;
}

inline MathLib::ZVector3 RandomUnitVector(std::mt19937& rng)
{
    std::normal_distribution<float> normal(0.0f, 1.0f);
    MathLib::ZVector3 v(normal(rng), normal(rng), normal(rng));
    v.Normalize();
    return v;
}

}
