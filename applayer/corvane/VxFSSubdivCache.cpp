/*
 * Finds the faces of a face set whose window boxes meet a rectangle, without projecting every
 * face. Faces are grouped in runs of kFacesPerBlock, each with a bounding box in the shape's own
 * coordinates. The queries call update first, which rebuilds the boxes unless m_valid is set, then
 * use a run's box to reject it whole before looking at its faces. Results are appended to the
 * caller's array as pairs of first and end, the end excluded.
 */
#include "applayer/corvane/VxFSSubdivCache.h"

#include "core/MatAff4fBase.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "kernel/KCamera.h"
#include "kernel/KRect2D.h"
#include "applayer/corvane/VxFaceSetGeom.h"
#include "applayer/corvane/VxShape.h"
#include "applayer/plugrite/VxFaceDomainManager.h"

#include <algorithm>

namespace {

// Boxes that only touch count as meeting, and an empty box meets nothing. Since boxes are compared
// and not outlines, a face can pass although its outline misses the rectangle.
bool windowBoxMeetsRect(const KRect2D& box, const KRect2D& rect) {
  return !box.isEmpty() && box.m_minX <= rect.m_maxX && box.m_maxX >= rect.m_minX && box.m_minY <= rect.m_maxY &&
         box.m_maxY >= rect.m_minY;
}

// Whether the window box of face f's points (those within the mesh) meets rect.
bool faceSeen(const VxFaceSetData& data, int f, const KRect2D& rect, const KCamera& camera,
              const MatAff4fBase& transform) {
  // The vertices of face f end where those of face f + 1 begin.
  const int* v = data.getPtrVertices(f, 0);
  const int* end = data.getPtrVertices(f + 1, 0);
  if (!v || !end) return false;
  KRect2D box;
  for (; v < end; ++v)
    if (*v >= 0 && *v < data.getNumPoints()) box.add(camera.world2window(transform * data.m_points[*v]));
  return windowBoxMeetsRect(box, rect);
}

// Appends the faces [first, end) as a pair, extending the last pair when it ends at first.
void addFaces(QsArray<int>& blocks, int ownFrom, int first, int end) {
  if (end <= first) return;
  // ownFrom is the array's size when the query began; without it, a pair left by an earlier query
  // could be extended. Faces 3, 4 and 7 become 3, 5, 7, 8.
  if (blocks.size() >= ownFrom + 2 && blocks.back() == first) {
    blocks.back() = end;
    return;
  }
  blocks.push_back(first);
  blocks.push_back(end);
}

}  // namespace

VxFSSubdivCache* VxFSSubdivCache::getSubdivCache(bool& flag) {
  update();
  flag = m_subdivided;
  return this;
}

int VxFSSubdivCache::getNumBlocks() {
  return update() ? static_cast<int>(m_boxes.size()) : 0;
}

// Returns null only when the shape is missing or has no face-set geometry. The queries rely on the
// boxes matching the returned data.
const VxFaceSetData* VxFSSubdivCache::update() {
  const VxFaceSetGeom* geom = m_shape ? VxFaceSetGeom::cast(m_shape->getGeometry()) : nullptr;
  if (!geom) {
    m_boxes.clear();
    // Cleared so that a face set given to the shape later gets boxes of its own.
    m_valid = false;
    return nullptr;
  }
  const VxFaceSetData& data = geom->getFaceSetData();
  if (m_valid) return &data;
  const int numFaces = std::max(data.getNumFaces(), 0);
  // Rounds up, so that a last partial run has a box: one face more than kFacesPerBlock makes two
  // blocks.
  m_boxes.assign((numFaces + kFacesPerBlock - 1) / kFacesPerBlock, BoundingBox());
  for (int f = 0; f < numFaces; ++f) {
    const int* v = data.getPtrVertices(f, 0);
    const int* end = data.getPtrVertices(f + 1, 0);
    if (!v || !end) continue;
    BoundingBox& box = m_boxes[f / kFacesPerBlock];
    for (; v < end; ++v)
      if (*v >= 0 && *v < data.getNumPoints()) box.add(data.m_points[*v]);
  }
  m_valid = true;
  return &data;
}

bool VxFSSubdivCache::blockMeetsRect(int b, const KRect2D& rect, const KCamera& camera,
                                     const MatAff4fBase& transform) const {
  const BoundingBox& box = m_boxes[b];
  // A block without a sound face has an empty box.
  if (!box.isInitialized()) return false;
  const Vector3f& lo = box.getMin();
  const Vector3f& hi = box.getMax();
  KRect2D window;
  for (int corner = 0; corner < 8; ++corner) {
    // The bits of corner choose the low or high side in x, y and z: corner 5 is high x, low y,
    // high z. All eight are needed because the transform may turn the box.
    const Vector3f p((corner & 1) ? hi.x() : lo.x(), (corner & 2) ? hi.y() : lo.y(), (corner & 4) ? hi.z() : lo.z());
    window.add(camera.world2window(transform * p));
  }
  return windowBoxMeetsRect(window, rect);
}

void VxFSSubdivCache::getVisibleFaceBlocsInRect(const KRect2D& rect, const KCamera* camera,
                                                const MatAff4fBase& transform, QsArray<int>& blocks, bool flag) {
  if (rect.isEmpty() || !camera) return;
  const VxFaceSetData* data = update();
  if (!data) return;
  const int numFaces = std::max(data->getNumFaces(), 0);
  const int ownFrom = blocks.size();
  for (int b = 0; b < static_cast<int>(m_boxes.size()); ++b) {
    if (!blockMeetsRect(b, rect, *camera, transform)) continue;
    const int first = b * kFacesPerBlock;
    const int end = std::min(first + kFacesPerBlock, numFaces);
    // With flag set, a block is taken whole on the strength of its box, which is quicker but can
    // include faces outside the rectangle.
    if (flag) {
      addFaces(blocks, ownFrom, first, end);
      continue;
    }
    for (int f = first; f < end; ++f)
      if (faceSeen(*data, f, rect, *camera, transform)) addFaces(blocks, ownFrom, f, f + 1);
  }
}

void VxFSSubdivCache::getDomainFaceBlocsInRect(int domain, const KRect2D& rect, const KCamera* camera,
                                               const MatAff4fBase& transform, QsArray<int>& blocks, bool flag) {
  if (rect.isEmpty() || !camera || domain < 0) return;
  const VxFaceSetData* data = update();
  if (!data) return;
  const VxFaceDomainManager* domains = m_shape->getFaceDomainManager();
  const QsArray<int> domainsByFace = domains->getVisibleDomainsByFace();
  // Faces past the end of the domain list are ignored. For a block wholly past it, end is not
  // above first, so its loops do not run.
  const int numFaces = std::min(std::max(data->getNumFaces(), 0), domainsByFace.size());
  // The domain's numbers follow those of the faces of the domains before it.
  int number = 0;
  // With domains 1, 0, 1, 0 by face, domain 1 starts at number 2, and its faces 0 and 2 get
  // numbers 2 and 3. Negative entries take no number.
  for (int f = 0; f < numFaces; ++f)
    if (domainsByFace[f] >= 0 && domainsByFace[f] < domain) ++number;
  const int ownFrom = blocks.size();
  for (int b = 0; b < static_cast<int>(m_boxes.size()); ++b) {
    const int first = b * kFacesPerBlock;
    const int end = std::min(first + kFacesPerBlock, numFaces);
    int inDomain = 0;
    for (int f = first; f < end; ++f) inDomain += domainsByFace[f] == domain ? 1 : 0;
    if (inDomain == 0) continue;
    if (!blockMeetsRect(b, rect, *camera, transform)) {
      // Skipped faces still use up their numbers, or those of all later blocks would be too low.
      number += inDomain;
      continue;
    }
    for (int f = first; f < end; ++f) {
      if (domainsByFace[f] != domain) continue;
      // The pairs hold numbers within the domain order, not mesh face indices, so faces far apart
      // in the mesh can share one pair.
      if (flag || faceSeen(*data, f, rect, *camera, transform)) addFaces(blocks, ownFrom, number, number + 1);
      ++number;
    }
  }
}
