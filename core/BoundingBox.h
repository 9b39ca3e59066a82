#pragma once

#include "core/Vector2f.h"
#include "core/Vector3f.h"

// Axis-aligned box in space. A box is empty exactly when max.x < min.x (only x takes part in the
// test); clearing stores min.x = 1, max.x = 0. Callers read and write the corners directly.
class BoundingBox {
 public:
  // Empty: min (1, 0, 0), max (0, 0, 0).
  BoundingBox();
  BoundingBox(const BoundingBox&) = default;
  BoundingBox& operator=(const BoundingBox&) = default;
  // The box spanning a and b.
  BoundingBox(const Vector3f& a, const Vector3f& b) : BoundingBox() { set(a, b); }

  // Makes the box empty; only the x coordinates change.
  void clear();
  void set(const Vector3f& p);
  void set(const BoundingBox& b);
  // add(a), then addInitialized(b): on an initialized box this extends it rather than replacing it.
  void set(const Vector3f& a, const Vector3f& b) {
    add(a);
    addInitialized(b);
  }
  void add(const Vector3f& p);
  void add(const BoundingBox& b);
  // Extend an initialized box by a point or by another initialized box.
  void addInitialized(const Vector3f& p);
  void addInitialized(const BoundingBox& b);

  bool isInitialized() const;
  // Closed box: the bounds belong to it. An empty box contains nothing.
  bool contains(const Vector3f& p) const;

  const Vector3f& getMin() const { return min; }
  const Vector3f& getMax() const { return max; }
  Vector3f getCenter() const { return (min + max) * 0.5f; }

  Vector3f min;
  Vector3f max;
};

// Axis-aligned rectangle, with the empty convention of BoundingBox.
class BoundingBox2D {
 public:
  // Empty: min (1, 0), max (0, 0).
  BoundingBox2D();
  BoundingBox2D(const BoundingBox2D&) = default;
  BoundingBox2D& operator=(const BoundingBox2D&) = default;

  void clear();
  // The x and y extent of a box in space.
  void set(const BoundingBox& b);
  void set(const Vector2f& p) { min = max = p; }
  void set(const BoundingBox2D& b) { *this = b; }
  void add(const Vector2f& p) {
    if (isInitialized())
      addInitialized(p);
    else
      set(p);
  }
  void addInitialized(const Vector2f& p) {
    for (int k = 0; k < 2; ++k) {
      if (p[k] < min[k])
        min[k] = p[k];
      else if (p[k] > max[k])
        max[k] = p[k];
    }
  }

  bool isInitialized() const;
  // Closed rectangle; the z of the point is ignored.
  bool contains(const Vector3f& p) const;
  bool contains(const Vector2f& p) const {
    return min.x() <= p.x() && p.x() <= max.x() && min.y() <= p.y() && p.y() <= max.y();
  }
  // Overlap of the closed rectangles (touching ones intersect); false when either is empty.
  bool intersect(const BoundingBox2D& b) const;

  const Vector2f& getMin() const { return min; }
  const Vector2f& getMax() const { return max; }

  Vector2f min;
  Vector2f max;
};
