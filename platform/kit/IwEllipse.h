#pragma once

#include "platform/kit/IwCurve.h"
#include "platform/kit/IwExtent.h"
#include "platform/kit/IwVector.h"

#include <cstdint>

// An arc of ellipse as an exact rational quadratic B-spline: centre + rx cos(a) X + ry sin(a) Y
// for a over the interval, in degrees. The knots are in degrees too (a quarter arc runs over
// [0, 90]); an interval of zero length is the whole ellipse over [0, 360]. The arc is made of
// `segments` equal spans, more when a span would turn through more than 90 degrees. rx < ry is
// allowed. An interval that is not a number, radii that are not finite, or X and Y that are
// not numbers leave the curve without data.
class IwEllipse : public IwBSplineCurve {
public:
  IwEllipse(const IwVector3d& centre, const IwVector3d& xAxis, const IwVector3d& yAxis, const IwExtent1d& interval,
            double radiusX, double radiusY, int32_t segments);
};
