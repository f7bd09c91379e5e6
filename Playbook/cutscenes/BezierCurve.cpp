/*
 * Evaluates a Bezier curve in Bernstein form, summing the control points with weights built from
 * binomials and powers of t. Factorial and Power supply those weights, and nothing is cached, so
 * edits to controlPoints take effect at the next Evaluate.
 */
#include "cutscenes/BezierCurve.h"

#include "reflection/ClassRegistry.h"

#include <cmath>
#include <cstdint>

using MathLib::ZVector3;

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<BezierCurve>(), true);

// 32-bit like the stored curves expect: exact binomials up to degree 12.
uint32_t Factorial(const uint32_t m)
{
    return m <= 1 ? 1u : m * Factorial(m - 1);
}

float Power(const float base, const int exponent)
{
    // std::pow(0, 0) is 1, so the first point keeps its full weight at t = 0 and the last at t =
    // 1.
    return exponent == 2 ? base * base : std::pow(base, static_cast<float>(exponent));
}

} // namespace

BezierCurve::BezierCurve()
{
    Reflect();
}

BezierCurve::BezierCurve(const BezierCurve& other)
    : Monobehaviour(other)
    , controlPoints(other.controlPoints)
{
    Reflect();
}

void BezierCurve::Reflect()
{
    AddVariable("controlPoints", &controlPoints);
}

Component* BezierCurve::GetClass()
{
    return new BezierCurve();
}

Component* BezierCurve::Clone()
{
    return new BezierCurve(*this);
}

BezierCurve::~BezierCurve() = default;

ZVector3 BezierCurve::Evaluate(const float t) const
{
    if (controlPoints.empty())
    {
        return ZVector3();
    }
    if (controlPoints.size() < 2)
    {
        return controlPoints.front();
    }
    const int degree = static_cast<int>(controlPoints.size()) - 1;
    ZVector3 sum;
    for (int i = 0; i <= degree; ++i)
    {
        // For four points (degree 3) and i = 1 the divisor is 1! * 2! = 2 and the coefficient 6 /
        // 2 = 3; at t = 0.5 the weight is 3 * 0.25 * 0.5 = 0.375.
        const uint32_t divisor = Factorial(static_cast<uint32_t>(i)) * Factorial(static_cast<uint32_t>(degree - i));
        const int32_t coefficient = static_cast<int32_t>(Factorial(static_cast<uint32_t>(degree)) / divisor);
        const float weight = static_cast<float>(coefficient) * Power(1.0f - t, degree - i) * Power(t, i);
        sum += controlPoints[static_cast<size_t>(i)] * weight;
    }
    return sum;
}
