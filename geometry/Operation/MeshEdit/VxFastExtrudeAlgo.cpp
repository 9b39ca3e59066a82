/*
 * Extrudes selected faces without moving anything: the points of the border edges are duplicated
 * in place, a quad is added along each usable border edge between old points and copies, and the
 * selected faces are then switched to the copies. The new sides therefore have no height until the
 * copies are moved. m_pointCopies maps old points to copies and outlives the call, so
 * computeUpdatedSymPointsInd can extend a symmetry table afterwards.
 */
#include "geometry/Operation/MeshEdit/VxFastExtrudeAlgo.h"

#include <algorithm>
#include <numeric>

#include "core/QsBoolArray.h"
#include "core/Vector2f.h"
#include "geometry/Data/Geometry/VxEdge2FacesCacheData.h"
#include "geometry/Data/Geometry/VxEdgeData.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxGeomModifData.h"

bool VxFastExtrudeAlgo::createFacesFromEdges(VxFaceSetData& faceSet, VxGeomModifData* modif,
                                             const QsArray<VxEdgeData>* edges,
                                             const VxEdge2FacesCacheData* edge2Faces, const QsArray<int>& borderEdges,
                                             const QsBoolArray& faceSelection) {
  // These checks come before the first change, so a refusal leaves the face set and modif as they
  // were.
  if (!edges || !edge2Faces || edge2Faces->getNumEdges() != edges->size()) return false;
  const int numPoints = faceSet.m_points.size();
  const int numFaces = faceSet.getNumFaces();
  for (const VxEdgeData& e : *edges)
    if (e.getFirst() < 0 || e.getFirst() >= numPoints || e.getSecond() < 0 || e.getSecond() >= numPoints)
      return false;
  for (const DirIndex& d : edge2Faces->m_faces)
    if (d.getIndex() < 0 || d.getIndex() >= numFaces) return false;

  if (modif) modif->clearModif();
  VxCoordsUVWData& tex = faceSet.m_texCoords;
  const bool withUVs = tex.m_hasUV && tex.m_indices.size() == faceSet.getNumVertices();
  m_pointCopies.assign(numPoints, -1);
  if (withUVs) m_uvCopies.assign(tex.m_uv.size(), -1);

  auto copyPoint = [&](int p) {
    // Each point is copied once, so neighbouring border edges share the copy and their sides stay
    // joined.
    if (m_pointCopies[p] < 0) {
      m_pointCopies[p] = faceSet.m_points.size();
      const Vector3f at = faceSet.m_points[p];
      faceSet.m_points.push_back(at);
    }
    return m_pointCopies[p];
  };
  bool added = false;
  for (int e : borderEdges) {
    // A border edge outside the list or without a face has no side to extrude from.
    if (e < 0 || e >= edges->size() || edge2Faces->getNumFaces(e) == 0) continue;
    const DirIndex* entries = edge2Faces->getFacesIndexes(e);
    const int count = edge2Faces->getNumFaces(e);
    const int f = entries[0].getIndex();
    const bool selected = faceSelection.get(f);
    const VxEdgeData& edge = (*edges)[e];
    // Picks the quad's winding from the first face's direction, inverted when that face is not
    // selected. Edge 3-7 in a set of 20 points, with a selected face and direction 0, gives v = 7
    // and a = 3; the first copies are 20 and 21, so the quad is 3, 7, 20, 21.
    const bool firstIsV = selected != (entries[0].getDir() == 0);
    const int v = firstIsV ? edge.getFirst() : edge.getSecond();
    const int a = firstIsV ? edge.getSecond() : edge.getFirst();
    const int vCopy = copyPoint(v);
    const int aCopy = copyPoint(a);
    const QsArray<int> side{a, v, vCopy, aCopy};
    added = true;
    if (!withUVs) {
      faceSet.addFace(side);
      continue;
    }
    // The selected face supplies the UVs where possible. An edge between two unselected faces has
    // no source, and its quad keeps UV index 0 at each corner.
    int source = -1;
    if (selected)
      source = f;
    else if (count == 2)
      source = faceSelection.get(entries[1].getIndex()) ? entries[1].getIndex() : -1;
    else
      source = f;
    QsArray<int> sideUVs{0, 0, 0, 0};
    if (source >= 0) {
      // Vertex positions within m_vertices also index tex.m_indices, so the face's range serves
      // both arrays.
      const int begin = static_cast<int>(faceSet.getPtrVertices(source, 0) - faceSet.m_vertices.begin());
      const int end = static_cast<int>(faceSet.getPtrVertices(source + 1, 0) - faceSet.m_vertices.begin());
      Vector2f centre(0, 0);
      for (int s = begin; s < end; ++s) centre += tex.m_uv[tex.m_indices[s]];
      if (end > begin) centre /= float(end - begin);
      int kv = -1, ka = -1;
      for (int s = begin; s < end; ++s) {
        const int p = faceSet.m_vertices[s];
        if (p != v && p != a) continue;
        const int k = tex.m_indices[s];
        // The copied UV lies halfway to the face's UV centre: (0, 0) with centre (0.5, 0.5) gives
        // (0.25, 0.25). A UV shared by several faces keeps the copy made by the first one to reach
        // it.
        if (k < m_uvCopies.size() && m_uvCopies[k] < 0) {
          m_uvCopies[k] = tex.m_uv.size();
          const Vector2f half = (tex.m_uv[k] + centre) * 0.5f;
          tex.m_uv.push_back(half);
          if (tex.m_hasW) {
            const float w = tex.m_w[k];
            tex.m_w.push_back(w);
          }
        }
        (p == v ? kv : ka) = k;
      }
      if (kv >= 0 && ka >= 0 && kv < m_uvCopies.size() && ka < m_uvCopies.size())
        sideUVs = QsArray<int>{ka, kv, m_uvCopies[kv], m_uvCopies[ka]};
    }
    faceSet.addFace(side, &sideUVs);
  }
  if (added) faceSet.clearNormals();

  // This has to wait until the sides are built, because the loop above finds v and a in the source
  // face by their old indices. Stopping at numFaces leaves the new quads untouched.
  for (int f = 0; f < numFaces; ++f) {
    if (!faceSelection.get(f)) continue;
    int* s = faceSet.getPtrVertices(f, 0);
    int* end = faceSet.getPtrVertices(f + 1, 0);
    for (int i = static_cast<int>(s - faceSet.m_vertices.begin()); s != end; ++s, ++i) {
      if (*s >= 0 && *s < numPoints && m_pointCopies[*s] >= 0) *s = m_pointCopies[*s];
      if (withUVs) {
        int& k = tex.m_indices[i];
        if (k >= 0 && k < m_uvCopies.size() && m_uvCopies[k] >= 0) k = m_uvCopies[k];
      }
    }
  }

  if (modif) {
    // Old faces keep their indices and new quads have no origin: 6 faces plus 4 sides give 0 to 5
    // followed by four -1 in m_facesToOld.
    modif->m_facesToNew.resize(numFaces);
    std::iota(modif->m_facesToNew.begin(), modif->m_facesToNew.end(), 0);
    modif->m_facesToOld = modif->m_facesToNew;
    modif->m_facesToOld.resize(faceSet.getNumFaces(), -1);
    modif->m_facesModifType = e_topoModifDefined;
    modif->m_pointsModifType = modif->m_edgesModifType = modif->m_indicesModifType = e_topoModifUndefined;
    modif->m_geomModifType = 0;
  }
  return true;
}

bool VxFastExtrudeAlgo::computeUpdatedSymPointsInd(QsArray<int>& result, const QsArray<int>& symmetricPoints,
                                                   int pointCount) const {
  result = symmetricPoints;
  if (result.size() < pointCount) result.resize(pointCount, -1);
  for (int i = 0; i < m_pointCopies.size() && i < symmetricPoints.size(); ++i) {
    const int s = symmetricPoints[i];
    if (s < 0 || s >= m_pointCopies.size()) continue;
    // If points 0 and 1 mirror each other and their copies are 4 and 5, then result[4] = 5 and
    // result[5] = 4. A point that is its own mirror gets a copy that is too. When just one of the
    // pair was copied, no link is written.
    const int ci = m_pointCopies[i], cs = m_pointCopies[s];
    if (ci >= 0 && cs >= 0 && ci < result.size()) result[ci] = cs;
  }
  return true;
}
