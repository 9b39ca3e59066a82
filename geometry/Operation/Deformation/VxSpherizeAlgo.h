#pragma once

#include "core/Vector3f.h"

class VxPolyhedricData;

// Pulls every point of a point set towards a sphere: a point at distance d from the centre moves
// along its direction from the centre to distance d + (radius - d) * alpha. Alpha 0 leaves the
// points, 1 puts them on the sphere; a point at the centre stays. Points move in place; cost
// linear in the points.
class VxSpherizeAlgo {
public:
  // Not owned; null (the default) makes spherise do nothing.
  void setPolyhedra(VxPolyhedricData* points) { m_points = points; }
  void setSphere(const Vector3f& centre, float radius) {
    m_centre = centre;
    m_radius = radius;
  }
  void setAlpha(float alpha) { m_alpha = alpha; }
  void spherise();

private:
  Vector3f m_centre;
  float m_radius = 0.0f;
  float m_alpha = 0.0f;
  VxPolyhedricData* m_points = nullptr;
};
