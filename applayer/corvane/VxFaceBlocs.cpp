/*
 * Finds the faces whose projected points have a bounding box that meets a window rectangle. Both
 * queries project all points once and then walk the faces in ascending order, which the merging of
 * neighbours into one pair depends on. The domain query also turns each matching face into its
 * place among the faces sorted by domain.
 */
#include "applayer/corvane/VxFaceBlocs.h"

#include "core/MatAff4fBase.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "kernel/KCamera.h"
#include "kernel/KRect2D.h"

#include <algorithm>
#include <vector>

namespace {

// The window position of every point of the mesh.
std::vector<Vector2s> projectPoints(const VxFaceSetData& data, const KCamera& camera, const MatAff4fBase& transform) {
  std::vector<Vector2s> out(data.getNumPoints());
  for (int i = 0; i < data.getNumPoints(); ++i) out[i] = camera.world2window(transform * data.m_points[i]);
  return out;
}

bool faceMeetsRect(const VxFaceSetData& data, int f, const std::vector<Vector2s>& window, const KRect2D& rect) {
  const int* v = data.getPtrVertices(f, 0);
  const int* end = data.getPtrVertices(f + 1, 0);
  if (!v || !end) return false;
  int minX = 0, minY = 0, maxX = -1, maxY = -1;
  bool any = false;
  for (; v < end; ++v) {
    // An index outside the projected points is skipped, so the box comes from the remaining
    // corners; a face with none left is not taken.
    if (*v < 0 || *v >= static_cast<int>(window.size())) continue;
    const int x = window[*v].x(), y = window[*v].y();
    minX = any ? std::min(minX, x) : x;
    maxX = any ? std::max(maxX, x) : x;
    minY = any ? std::min(minY, y) : y;
    maxY = any ? std::max(maxY, y) : y;
    any = true;
  }
  return any && minX <= rect.m_maxX && maxX >= rect.m_minX && minY <= rect.m_maxY && maxY >= rect.m_minY;
}

// Appends block b, extending the last pair when b follows it.
void addBlock(QsArray<int>& blocks, int first, int b) {
  // Pairs that were in the list before this query lie below first and are not extended. Faces 3, 4
  // and 7 give (3, 5) and (7, 8).
  if (blocks.size() >= first + 2 && blocks.back() == b) {
    blocks.back() = b + 1;
    return;
  }
  blocks.push_back(b);
  blocks.push_back(b + 1);
}

}  // namespace

void getVisibleFaceBlocsInRect(const VxFaceSetData& data, const KRect2D& rect, const KCamera* camera,
                               const MatAff4fBase& transform, QsArray<int>& blocks) {
  if (rect.isEmpty() || !camera) return;
  const std::vector<Vector2s> window = projectPoints(data, *camera, transform);
  const int first = blocks.size();
  for (int f = 0; f < data.getNumFaces(); ++f)
    if (faceMeetsRect(data, f, window, rect)) addBlock(blocks, first, f);
}

void getDomainFaceBlocsInRect(const VxFaceSetData& data, const QsArray<int>& domainsByFace, int domain,
                              const KRect2D& rect, const KCamera* camera, const MatAff4fBase& transform,
                              QsArray<int>& blocks) {
  if (rect.isEmpty() || !camera || domain < 0) return;
  const int numFaces = std::min(data.getNumFaces(), domainsByFace.size());
  // The domain's blocks follow those of the faces of the domains before it.
  int block = 0;
  for (int f = 0; f < numFaces; ++f)
    if (domainsByFace[f] >= 0 && domainsByFace[f] < domain) ++block;
  const std::vector<Vector2s> window = projectPoints(data, *camera, transform);
  const int first = blocks.size();
  for (int f = 0; f < numFaces; ++f) {
    if (domainsByFace[f] != domain) continue;
    if (faceMeetsRect(data, f, window, rect)) addBlock(blocks, first, block);
    // Counted for unseen faces too, since the number is the face's place in the order. With face
    // domains 1, 0, 1, -1 and domain 1, the count starts at 1, so faces 0 and 2 are blocks 1 and
    // 2.
    ++block;
  }
}
