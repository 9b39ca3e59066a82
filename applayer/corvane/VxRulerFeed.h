#pragma once

#include "framework/views/RulerFeed.h"

// The application's ruler: the framework's ruler with the switch for snapping on the points of
// the scene's objects. Snapping itself stays the framework ruler's (graduations and constraint
// lines); the switch is what the point-entry tools set step by step.
class VxRulerFeed : public RulerFeed {
public:
  VxRulerFeed() = default;
  VxRulerFeed(const Vector3f& origin, bool free) : RulerFeed(origin, free) {}

  void allowSnapOnPoints(bool allow) { m_snapOnPoints = allow; }
  bool getAllowSnapOnPoints() const { return m_snapOnPoints; }

  // The world return point ("ruler-world-point") in this ruler's local frame, measured from its
  // origin: x along local X, y along local Y, z along local Z.
  Vector3f getLocalCoordinates() const;

private:
  bool m_snapOnPoints = false;
};
