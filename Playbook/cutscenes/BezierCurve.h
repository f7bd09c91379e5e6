#pragma once

#include "math/Vector3.h"
#include "runtime/Monobehaviour.h"

#include <vector>

// One Bezier curve of any degree over "controlPoints" (world positions);
// movers on the same object sample it.
class BezierCurve : public Monobehaviour
{
public:
    BezierCurve();
    BezierCurve(const BezierCurve& other);

    Component*                     GetClass() override;
    Component*                     Clone() override;
                                   ~BezierCurve() override;

    // The point at t (0 the first point, 1 the last; t is not clamped). With
    // one point that point; with none the origin: callers test
    // controlPoints.empty() first.
    MathLib::ZVector3              Evaluate(float t) const;

    std::vector<MathLib::ZVector3> controlPoints;

private:
    void                           Reflect();
};
