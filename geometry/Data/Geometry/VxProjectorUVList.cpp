/*
 * Builds one set of texture coordinates for a mesh whose faces are shared out among several
 * projectors. Each projector first projects the whole mesh into a temporary set; the slots of its
 * own faces are then copied into the result with their entries renumbered. With a single projector
 * the copying is skipped and it writes straight into the result.
 */
#include "geometry/Data/Geometry/VxProjectorUVList.h"

#include "core/BoundingBox.h"
#include "geometry/Data/Geometry/VxCoordsUVWData.h"
#include "geometry/Data/Geometry/VxFaceNormalsCacheData.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxProjectorUVData.h"

#include <optional>

bool VxProjectorUVList::generateUV(VxCoordsUVWData& uvw, const VxFaceSetData& mesh, const QsArray<Vector3f>& vectors,
                                   const QsArray<VxEdgeData>& edges, const VxEdge2FacesCacheData& edgeFaces) const {
  const int n = getNumProjectors();
  if (n <= 0) return false;

  // Stands in for every null projector of this generation, fitted once to the points' box.
  std::optional<VxProjectorUVData> fallback;
  auto projectorAt = [&](int i) -> const VxProjectorUVData& {
    if (const VxProjectorUVData* projector = getProjector(i)) return *projector;
    if (!fallback) {
      fallback.emplace();
      BoundingBox box;
      for (const Vector3f& point : mesh.m_points) box.add(point);
      fallback->initTransform(box, 2);
    }
    return *fallback;
  };

  if (n == 1 || isSingleProjector()) {
    projectorAt(0).generateUV(uvw, mesh, vectors, edges, edgeFaces);
    return true;
  }

  const QsArray<int>& vertices = mesh.m_vertices;
  uvw.clear();
  uvw.m_indices.assign(vertices.size(), -1);
  uvw.m_uv.reserve(vertices.size());

  const QsArray<int>* faces = getFaceProjectors();
  // In an all-quad layout face f owns slots 4f to 4f + 3; otherwise m_faces has one entry more
  // than there are faces, so 4 entries delimit 3 faces.
  const bool allQuads = isAllQuadLayout(mesh.m_faces, vertices);
  const int numFaces = allQuads ? vertices.size() / 4 : (mesh.m_faces.size() > 0 ? mesh.m_faces.size() - 1 : 0);
  const int numAssigned = faces ? std::min(faces->size(), numFaces) : 0;
  QsArray<int> map;
  for (int i = 0; i < n; ++i) {
    VxCoordsUVWData projected;
    projectorAt(i).generateUV(projected, mesh, vectors, edges, edgeFaces);
    const QsArray<int>& projectedSlots = projected.m_indices;
    // Maps this projector's entries to entries of the result. If two of its faces use entry 5 and
    // the first copy lands at 8, the second reuses 8; the reset keeps entries from being shared
    // across projectors.
    map.assign(projected.m_uv.size(), -1);
    for (int f = 0; f < numAssigned; ++f) {
      if ((*faces)[f] != i) continue;
      const int first = allQuads ? 4 * f : mesh.m_loops[mesh.m_faces[f]];
      const int last = allQuads ? first + 4 : mesh.m_loops[mesh.m_faces[f + 1]];
      for (int s = first; s < last; ++s) {
        const int e = s < projectedSlots.size() ? projectedSlots[s] : -1;
        if (e < 0 || e >= map.size()) continue;  // the projector left the slot without entry
        if (map[e] == -1) {
          map[e] = uvw.m_uv.size();
          uvw.m_uv.push_back(projected.m_uv[e]);
        }
        uvw.m_indices[s] = map[e];
      }
    }
  }
  return true;
}
