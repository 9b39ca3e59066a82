#pragma once

#include "framework/views/RulerFeed.h"

// The application's ruler: the framework's ruler (graduations and constraint lines) and
// snapping on the points of the scene's objects: with the switch on and a snapping context
// open (VxSnapContext), a point from the mouse moves onto the object vertex under the cursor.
class VxRulerFeed : public RulerFeed {
public:
  VxRulerFeed() = default;
  VxRulerFeed(const Vector3f& origin, bool free) : RulerFeed(origin, free) {}

  void allowSnapOnPoints(bool allow) { m_snapOnPoints = allow; }
  bool getAllowSnapOnPoints() const { return m_snapOnPoints; }

  // The world return point ("ruler-world-point") in this ruler's local frame, measured from its
  // origin: x along local X, y along local Y, z along local Z.
  Vector3f getLocalCoordinates() const;

  void computeWorldPointFromProjections() override;

private:
  bool m_snapOnPoints = false;
};
