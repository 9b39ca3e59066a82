#pragma once

#include "platform/kit/IwContext.h"
#include "platform/kit/IwExtent.h"
#include "platform/kit/IwStatus.h"
#include "platform/kit/IwTA.h"
#include "platform/kit/IwVector.h"

#include <cstdint>

class IwCurve;

// The kit's adaptive curve tessellation: a polyline of a B-spline curve whose steps follow the
// curve's bending. The arguments, in order: the least number of segments, the largest chord
// height (distance between a segment and the curve), the largest turn of the tangent from one
// point to the next in degrees, the longest and the shortest segment. A value <= 0 switches its
// criterion off (a chord of 0 is no limit, not an infinitely fine one).
class IwCurveTessDriver {
public:
  IwCurveTessDriver(uint32_t minSegments, double chordHeight, double angleDegrees, double maxLength,
                    double minLength, int32_t option);
  virtual ~IwCurveTessDriver() = default;

  // Parameters (increasing, both ends of the interval included) and points of the polyline over
  // interval, clipped to the curve's natural interval. 1001, lists untouched, for a null curve,
  // a curve other than a B-spline curve, an empty or NaN interval, or a failed tessellation.
  virtual IwStatus TessellateCurve(const IwCurve* curve, const IwExtent1d& interval, IwTA<double>& parameters,
                                   IwTA<IwVector3d>& points) const;

private:
  uint32_t m_minSegments;
  double m_chordHeight, m_angleDegrees, m_maxLength, m_minLength;
};
