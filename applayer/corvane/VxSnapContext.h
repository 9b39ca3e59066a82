#pragma once

#include "core/Vector2s.h"
#include "core/Vector3f.h"
#include "applayer/corvane/VxPath.h"

#include <vector>

class KCamera;

// Snapping on the points of the scene's objects. A tool opens a snapping context for its run
// (startSnap, endSnap; they nest); while one is open, a ruler that allows snapping on points
// (VxRulerFeed::allowSnapOnPoints) moves its point from the mouse onto the object vertex within
// 5 pixels of the cursor, nodes that switched point snapping off (VxNode::enableSnap) left out.
// The objects of the last snap stay readable until the next one.
class VxSnapContext {
public:
  static void startSnap();
  // A close without an open is ignored; the last close forgets the last snap objects.
  static void endSnap();
  static bool isSnapping();

  // The object vertex within 5 pixels of the window position, in world coordinates, through
  // the camera and the current scene graph: true and point set, the object noted as the last
  // snap object; false (the last snap objects emptied) when none is there or no context is open.
  static bool snapOnPoints(const KCamera& camera, const Vector2s& pixel, Vector3f& point);
  // The objects the last snap landed on (one path each).
  static const std::vector<VxPath>& getLastSnapObjects();
};
