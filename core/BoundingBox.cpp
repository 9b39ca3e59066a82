/*
 * Grows axis-aligned boxes and tests them for containment and overlap. The add methods replace an
 * empty box and extend any other through addInitialized, which takes the stored corners as real.
 * Clearing leaves old y and z behind, meaningless until the next set.
 */
#include "core/BoundingBox.h"

BoundingBox::BoundingBox() : min(1.0f, 0.0f, 0.0f), max(0.0f, 0.0f, 0.0f) {}

void BoundingBox::clear() {
  min.x() = 1.0f;
  max.x() = 0.0f;
}

void BoundingBox::set(const Vector3f& p) {
  min = p;
  max = p;
}

void BoundingBox::set(const BoundingBox& b) { *this = b; }

void BoundingBox::add(const Vector3f& p) {
  if (isInitialized())
    addInitialized(p);
  else
    set(p);
}

void BoundingBox::add(const BoundingBox& b) {
  // Without this, a cleared box would pull a box spanning x 5 to 6 down to min.x 1.
  if (!b.isInitialized()) return;
  if (isInitialized())
    addInitialized(b);
  else
    set(b);
}

void BoundingBox::addInitialized(const Vector3f& p) {
  for (int k = 0; k < 3; ++k) {
    // One branch suffices while min <= max; on a cleared box, x = 0.5 would leave max.x at 0,
    // still empty.
    if (p[k] < min[k])
      min[k] = p[k];
    else if (p[k] > max[k])
      max[k] = p[k];
  }
}

void BoundingBox::addInitialized(const BoundingBox& b) {
  for (int k = 0; k < 3; ++k) {
    if (b.min[k] < min[k]) min[k] = b.min[k];
    if (b.max[k] > max[k]) max[k] = b.max[k];
  }
}

bool BoundingBox::isInitialized() const { return max.x() >= min.x(); }

bool BoundingBox::contains(const Vector3f& p) const {
  // The negated test also rejects NaN coordinates.
  for (int k = 0; k < 3; ++k)
    if (!(min[k] <= p[k] && p[k] <= max[k])) return false;
  return true;
}

BoundingBox2D::BoundingBox2D() : min(1.0f, 0.0f), max(0.0f, 0.0f) {}

void BoundingBox2D::clear() {
  min.x() = 1.0f;
  max.x() = 0.0f;
}

void BoundingBox2D::set(const BoundingBox& b) {
  min = Vector2f(b.min.x(), b.min.y());
  max = Vector2f(b.max.x(), b.max.y());
}

bool BoundingBox2D::isInitialized() const { return max.x() >= min.x(); }

bool BoundingBox2D::contains(const Vector3f& p) const {
  return min.x() <= p.x() && p.x() <= max.x() && min.y() <= p.y() && p.y() <= max.y();
}

bool BoundingBox2D::intersect(const BoundingBox2D& b) const {
  // Cleared x bounds 1 and 0 would otherwise pass the x test against 0 to 2.
  if (!isInitialized() || !b.isInitialized()) return false;
  return min.x() <= b.max.x() && b.min.x() <= max.x() && min.y() <= b.max.y() &&
         b.min.y() <= max.y();
}
