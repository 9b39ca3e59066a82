/*
 * Computes axis-aligned boxes and their centres in one pass over the points, with one template
 * serving both caches through an index function. Each cache is a flag, a box and a centre that
 * belong together, so copy and swap carry all three. A build returns at once while its flag is
 * set, so changed points count only after the flag is reset.
 */
#include "kernel/KBBoxCache.h"

#include <utility>

namespace {

// Box of points[index(0)], points[index(1)], ...; per axis a coordinate lowers the minimum or
// else raises the maximum.
template <class Index>
void boxOf(BoundingBox& box, Vector3f& center, const QsArray<Vector3f>& points, int count, Index index) {
  if (count == 0) {
    box.clear();
    center = Vector3f::m_zero;
    return;
  }
  // Starting from a real point keeps min <= max, so no coordinate can pass both tests below: x
  // values 2, 5, 1 give 2..2, 2..5, 1..5.
  box.min = box.max = points[index(0)];
  for (int i = 1; i < count; ++i) {
    const Vector3f& p = points[index(i)];
    for (int k = 0; k < 3; ++k) {
      if (p[k] < box.min[k])
        box.min[k] = p[k];
      else if (p[k] > box.max[k])
        box.max[k] = p[k];
    }
  }
  center = (box.min + box.max) * 0.5f;
}

}  // namespace

KBBoxCache::KBBoxCache() { clear(); }

void KBBoxCache::init() {
  m_allBuilt = 0;
  m_visibleBuilt = 0;
}

void KBBoxCache::clear() {
  init();
  m_allBox.clear();
  m_allCenter = Vector3f::m_zero;
  m_visibleBox.clear();
  m_visibleCenter = Vector3f::m_zero;
}

void KBBoxCache::copy(const KBBoxCache& other) {
  m_allBuilt = other.m_allBuilt;
  m_allBox = other.m_allBox;
  m_allCenter = other.m_allCenter;
  m_visibleBuilt = other.m_visibleBuilt;
  m_visibleBox = other.m_visibleBox;
  m_visibleCenter = other.m_visibleCenter;
}

void KBBoxCache::swap(KBBoxCache& other) {
  std::swap(m_allBuilt, other.m_allBuilt);
  std::swap(m_allBox, other.m_allBox);
  std::swap(m_allCenter, other.m_allCenter);
  std::swap(m_visibleBuilt, other.m_visibleBuilt);
  std::swap(m_visibleBox, other.m_visibleBox);
  std::swap(m_visibleCenter, other.m_visibleCenter);
}

void KBBoxCache::buildAllBBox(const QsArray<Vector3f>& points) {
  if (m_allBuilt) return;
  m_allBuilt = 1;
  boxOf(m_allBox, m_allCenter, points, points.size(), [](int i) { return i; });
}

void KBBoxCache::buildVisibleBBox(const QsArray<Vector3f>& points, const QsArray<int>& visible) {
  // The list is not compared: a different one still gets the first box.
  if (m_visibleBuilt) return;
  m_visibleBuilt = 1;
  boxOf(m_visibleBox, m_visibleCenter, points, visible.size(), [&visible](int i) { return visible[i]; });
}
