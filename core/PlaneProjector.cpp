/*
 * Intersects line and stored plane, accepting only e_intersection as success.
 */
#include "core/PlaneProjector.h"

#include "core/Intersection.h"

bool PlaneProjector::project(Vector3f& out, const QsLine& line) {
  float t = 0.0f;
  return interLinePlane(out, t, line, m_plane) == e_intersection;
}
