#pragma once

#include "core/BoundingBox.h"
#include "core/Vector2s.h"
#include "core/Vector3f.h"
#include "kernel/KPickingContainer.h"

class KCamera;
class KPickableElement;
class Matrix4f;

// Finds which of its candidate elements lies under a window position, on the processor: every
// candidate is projected through the view's camera into window coordinates and ranked by screen
// distance less its priority radius, then depth, with lower layers winning inside their enable
// radius. Window coordinates have their origin at the bottom-left of the viewport; depth is the
// normalised device depth (-1 near, 1 far), and 2 stands for "no depth". The picker owns neither
// its candidates nor the result's elements.
class KPickerObject {
 public:
  KPickerObject() = default;
  KPickerObject(const KPickerObject&) = default;
  KPickerObject& operator=(const KPickerObject&) = default;
  virtual ~KPickerObject() = default;

  KPickingContainer& getPickingContainer() { return m_container; }

  // Appends the element under the mouse at x, y (y growing downwards, as mouse events give it) to
  // result, which is not cleared; appends nothing when no element is in reach. Each element's own
  // radii decide, so the radius argument is not used. A null camera means the camera server's;
  // without any camera nothing happens. Writes the picked feature into box elements and the
  // picked angle into circle elements.
  virtual void pick(KPickingContainer& result, int x, int y, float radius, KCamera* camera);

  // Deletes e; null is ignored.
  static void destroyPickableElement(KPickableElement* e);

 protected:
  // out = viewport mapping x the camera's matrix: world to window x, y and normalised depth.
  // False (out untouched) for a null camera.
  static bool computeProjectionMatrix(Matrix4f& out, KCamera* camera);

  // Squared and plain distances in the xy plane; the third coordinate is ignored.
  static float computeXYDist2(const Vector3f& a, const Vector3f& b);
  static float computeXYDist2(const Vector3f& a, int x, int y);
  static float computeXYDist2(const Vector3f& a, float x, float y);
  // In integers, converted to float at the end.
  static float computeXYDist2(const Vector2s& a, int x, int y);
  static float computeXYDist(const Vector3f& a, const Vector3f& b);
  static float computeXYDist(const Vector3f& a, int x, int y);
  static float computeXYDist(const Vector3f& a, float x, float y);
  static float computeXYDist(const Vector2s& a, int x, int y);

  // The square of half-width r around x, y over the whole depth range -1..1; always true.
  static bool computeClippingBox(BoundingBox& box, int x, int y, float r);
  // s * 32.
  static float computeRadius(float s);
  // Depth of points[i] when its x and y lie in the box (bounds included), else 2; 2 as well for
  // null points or a negative i.
  static float computePointDepth(int i, const Vector3f* points, const BoundingBox& box);
  // Depth range of the segment points[i]..points[j] clipped to the box, or 2, 2, 2 when nothing
  // of it is inside. Null points or a negative index leave the outputs untouched.
  static void computeEdgeDepth(int i, int j, const Vector3f* points, const BoundingBox& box,
                               float& minDepth, float& maxDepth, float& meanDepth);
  // Depth range of the closed polygon points[loop[0]], ..., points[loop[n - 1]] clipped to the
  // box, or 2, 2, 2 when nothing of it is inside. The mean is that of the clipped polygon's
  // vertices. Null arguments or n <= 0 leave the outputs untouched.
  static void computeLoopDepth(int n, const int* loop, const Vector3f* points,
                               const BoundingBox& box, float& minDepth, float& maxDepth,
                               float& meanDepth);

 private:
  KPickingContainer m_container;
};
