#pragma once

#include "math/Vector3.h"

#include <vector>

// A polyline through sampled curve pieces, with the length along it at
// every sample. Control points are appended by the user; Sample() appends
// the samples of the newest piece and never clears what is there.
class Curve
{
public:
    virtual                        ~Curve();
    virtual void                   Sample() = 0;
    // Appends point and its length along the polyline.
    void                           AppendSample(const MathLib::ZVector3& point);

    std::vector<MathLib::ZVector3> controlPoints;
    std::vector<MathLib::ZVector3> samples;
    std::vector<double>            lengths;
    // Segments per sampled piece.
    int                            resolution = 0;
};

// Cubic pieces: the first from four control points, then one from each
// further pair, its first handle mirrored through the joint so the pieces
// meet smoothly.
class Bezier : public Curve
{
public:
    void                     Sample() override;

    // The cubic through p0..p3 at t in [0, 1].
    static MathLib::ZVector3 BezierPoint(float t, const MathLib::ZVector3& p0, const MathLib::ZVector3& p1,
                                         const MathLib::ZVector3& p2, const MathLib::ZVector3& p3);
};

// Eleven points of the cubic through p0..p3, p0 first and p3 last.
std::vector<MathLib::ZVector3> MakeBezierPath(MathLib::ZVector3 p0, MathLib::ZVector3 p1, MathLib::ZVector3 p2,
                                              MathLib::ZVector3 p3);
