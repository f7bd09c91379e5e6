/*
 * Builds sampled polylines from cubic Bezier pieces. The caller appends control points and calls
 * Sample, which turns the newest complete piece into points and passes each to AppendSample to
 * record the running length.
 */
#include "cutscenes/Curve.h"

using MathLib::ZVector3;

namespace
{

const int cPathResolution = 10;

} // namespace

Curve::~Curve() = default;

void Curve::AppendSample(const ZVector3& point)
{
    // Must be worked out before the push, while samples.back() is still the previous point.
    // Samples (0,0,0) and (3,4,0) give lengths 0 and 5.
    const double length = samples.empty() ? 0.0 : lengths.back() + (point - samples.back()).Length();
    samples.push_back(point);
    lengths.push_back(length);
}

ZVector3 Bezier::BezierPoint(const float t, const ZVector3& p0, const ZVector3& p1, const ZVector3& p2,
                             const ZVector3& p3)
{
    const ZVector3 cubic = -p0 + p1 * 3.0f - p2 * 3.0f + p3;
    const ZVector3 square = p0 * 3.0f - p1 * 6.0f + p2 * 3.0f;
    const ZVector3 linear = p0 * -3.0f + p1 * 3.0f;
    return cubic * (t * t * t) + square * (t * t) + linear * t + p0;
}

void Bezier::Sample()
{
    const size_t count = controlPoints.size();
    // Without segments there is no step to divide the piece by.
    if (resolution <= 0 || count < 4 || count % 2 != 0)
    {
        return;
    }
    const std::vector<ZVector3>& points = controlPoints;
    const ZVector3 p0 = count == 4 ? points[0] : points[count - 3];
    // Mirrors the previous handle through the joint: a joint at (2,0,0) with handle (1,1,0) gives
    // (3,-1,0).
    const ZVector3 p1 = count == 4 ? points[1] : points[count - 3] * 2.0f - points[count - 4];
    const ZVector3 p2 = points[count - 2];
    const ZVector3 p3 = points[count - 1];
    // Both ends are included, so a later piece repeats the joint as its first sample, adding no
    // length.
    for (int i = 0; i <= resolution; ++i)
    {
        AppendSample(BezierPoint(static_cast<float>(i) / static_cast<float>(resolution), p0, p1, p2, p3));
    }
}

std::vector<ZVector3> MakeBezierPath(const ZVector3 p0, const ZVector3 p1, const ZVector3 p2, const ZVector3 p3)
{
    Bezier path;
    path.resolution = cPathResolution;
    // The first three calls to Sample return early; the fourth point completes the piece.
    for (const ZVector3& point : { p0, p1, p2, p3 })
    {
        path.controlPoints.push_back(point);
        path.Sample();
    }
    return path.samples;
}
