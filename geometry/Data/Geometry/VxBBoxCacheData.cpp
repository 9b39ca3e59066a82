/*
 * Computes boxes and centres on the first request and answers from the stored result afterwards.
 * The build methods do not compare the points with those of an earlier call, so clear() must come
 * before a rebuild whenever the points or the visible indices change.
 */
#include "geometry/Data/Geometry/VxBBoxCacheData.h"

#include "kernel/KRenderServer.h"

VX_DATA_TYPE_DEFINITIONS(VxBBoxCacheData, VxCacheData, "BBoxCacheData")

namespace {

// The last sample is at index 9 * 1000 + 9 = 9009, so an array of this size is the smallest that
// holds them all.
constexpr int k_sampledFrom = 10010;

bool sampled(int numPoints) { return KRenderServer::isPartRedrawModeEnabled() && numPoints >= k_sampledFrom; }

// Starts the box from the sample runs: 10 runs of 10 points, each 1000 after the previous.
void addSamples(BoundingBox& box, const QsArray<Vector3f>& points) {
  for (int run = 0; run < 10; ++run)
    for (int i = 1000 * run; i < 1000 * run + 10; ++i) box.add(points[i]);
}

}  // namespace

VxBBoxCacheData::VxBBoxCacheData() {
  m_box.clear();
  m_visibleBox.clear();
}

bool VxBBoxCacheData::buildCache(const QsArray<Vector3f>& points) {
  if (m_valid) return true;
  m_box.clear();
  if (points.empty()) {
    m_center = Vector3f::m_zero;
  } else {
    if (sampled(points.size())) addSamples(m_box, points);
    // A box of samples alone may miss points: every point is added to it.
    for (const Vector3f& p : points) m_box.add(p);
    m_center = m_box.getCenter();
  }
  m_valid = true;
  return true;
}

bool VxBBoxCacheData::buildVisibleCache(const QsArray<Vector3f>& points, const QsArray<int>* visibleIndices) {
  if (m_visibleValid) return true;
  // Only the counts are compared, not the indices. This path also fills the full box, or reuses it
  // when it is already valid.
  if (!visibleIndices || visibleIndices->size() == points.size()) {
    buildCache(points);
    m_visibleBox = m_box;
    m_visibleCenter = m_center;
  } else if (points.empty() || visibleIndices->empty()) {
    m_visibleBox.clear();
    m_visibleCenter = Vector3f::m_zero;
  } else {
    m_visibleBox.clear();
    if (sampled(points.size())) addSamples(m_visibleBox, points);
    for (int i : *visibleIndices) m_visibleBox.add(points[i]);
    m_visibleCenter = m_visibleBox.getCenter();
  }
  m_visibleValid = true;
  return true;
}

void VxBBoxCacheData::clear() {
  m_box.clear();
  m_valid = false;
  m_visibleValid = false;
}
