#pragma once

#include "core/QsArray.h"
#include "core/QsBoolArray.h"
#include "core/Vector2s.h"
#include "core/Vector3f.h"
#include "applayer/corvane/VxPath.h"

#include <cstdint>
#include <vector>

class KCamera;
class VxSceneGraph;

// What a pick found: the object's path, the kind of element (the kernel's selection bits: 1
// point, 2 edge, 4 face, 8 object) and its index (-1 for an object), the picked world point
// (on the face along the picking ray, on the edge nearest the cursor, or the point itself) and,
// when asked for, the object's vertex nearest the cursor in the window.
struct VxPickResult {
  VxPath path;
  int32_t kind = 0;
  int32_t index = -1;
  float depth = 0.0f;
  Vector3f point;
  int32_t nearestPoint = -1;
};

// The elements of one object inside a screen polygon: one mark per element.
struct VxPolygonPickItem {
  VxPath path;
  QsBoolArray marks;
};

// Picking on the processor in window space. Faces: the first face along the camera's picking
// ray through the pixel (each face-set geometry keeps a box tree for it). Points and edges: the
// nearest within 5 pixels of the cursor, then the nearest in depth. Objects: a face hit, or a
// curve edge within 5 pixels. Only visible links are walked; with only given, only the objects
// of those paths.
class VxScenePick {
public:
  static constexpr float kPixelRadius = 5.0f;

  // kind is one of the selection bits; false when nothing is under the cursor. nearestPoint
  // fills out.nearestPoint.
  static bool pick(VxSceneGraph& graph, const KCamera& camera, const Vector2s& pixel, int kind,
                   VxPickResult& out, const std::vector<VxPath>* only = nullptr,
                   bool nearestPoint = false);

  // The points, edges or faces (kind 1, 2 or 4) whose window positions lie inside the polygon
  // (even-odd rule, window coordinates): an edge or face entirely when entirely is set, else by
  // any of its points. Elements behind the eye are left out. One item per object with marks, in
  // the order of the walk; returns their count. Fewer than three polygon points find nothing.
  static int pickInPolygon(VxSceneGraph& graph, const KCamera& camera,
                           const QsArray<Vector2s>& polygon, int kind, bool entirely,
                           std::vector<VxPolygonPickItem>& out,
                           const std::vector<VxPath>* only = nullptr);

  // Even-odd test of a window position against a polygon.
  static bool insidePolygon(const QsArray<Vector2s>& polygon, float x, float y);
};
