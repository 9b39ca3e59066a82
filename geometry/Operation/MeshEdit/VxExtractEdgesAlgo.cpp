/*
 * Builds offset rings around selected edges and either moves existing points onto them or cuts the
 * faces along them. setFaceSet supplies the mesh and caches, computeEdgeGroupsAndRings builds the
 * rings with a direction per item, and a computeNewPoints call places the new points. The two
 * apply methods read those points and write to the caller's output, leaving the held face set as
 * it is; the edge lookups then work on meshes the caller passes. The steps share m_groups, whose
 * items name edges by index, so another mesh or edge list needs new rings.
 */
#include "geometry/Operation/MeshEdit/VxExtractEdgesAlgo.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "geometry/Data/Geometry/VxEdge2FacesCacheData.h"
#include "geometry/Data/Geometry/VxEdgeData.h"
#include "geometry/Data/Geometry/VxEdgesCacheData.h"
#include "geometry/Data/Geometry/VxFaceAsEdgesCacheData.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxGeomModifData.h"
#include "geometry/Data/Geometry/VxPoint2FacesCacheData.h"
#include "geometry/Data/Geometry/VxPolygonNormal.h"
#include "geometry/Operation/MeshEdit/VxTessSurfAlgo.h"

namespace {

using RTAEItem = VxSubSelAlgo::RTAEItem;

// Rotates the ring to start at its first edge-crossing item; a closed ring (first item repeated
// at the end) is closed again on its new first item.
void rotateToFirstCrossing(QsArray<RTAEItem>& items) {
  auto first = std::find_if(items.begin(), items.end(), [](const RTAEItem& i) { return i.isEdge; });
  if (first == items.end() || first == items.begin()) return;
  // Take a closed ring c1, x1, c2, x2, c1 where the x items are crossings. The repeated c1 is
  // dropped, the rest rotated to x1, c2, x2, c1, and x1 appended. Rotating with the repeat in
  // place would leave c1 twice in a row.
  const bool closed = items.size() >= 2 && items.front() == items.back();
  if (closed) {
    const int at = static_cast<int>(first - items.begin());
    items.pop_back();
    std::rotate(items.begin(), items.begin() + at % items.size(), items.end());
    const RTAEItem head = items.front();
    items.push_back(head);
  } else {
    std::rotate(items.begin(), first, items.end());
  }
}

}  // namespace

void VxExtractEdgesAlgo::setFaceSet(VxFaceSetData* faceSet, const QsArray<VxEdgeData>* edges,
                                    const VxEdge2FacesCacheData* edge2Faces,
                                    const VxFaceAsEdgesCacheData* faceAsEdges,
                                    const VxPoint2FacesCacheData* point2Faces) {
  // The pointers are stored, not owned, so the mesh and caches must outlive their use here. Rings
  // of an earlier mesh stay in m_groups until reset or the next computeEdgeGroupsAndRings.
  m_faceSet = faceSet;
  m_edges = edges;
  m_edge2Faces = edge2Faces;
  m_faceAsEdges = faceAsEdges;
  m_point2Faces = point2Faces;
}

void VxExtractEdgesAlgo::reset() {
  m_faceSet = nullptr;
  m_edges = nullptr;
  m_edge2Faces = nullptr;
  m_faceAsEdges = nullptr;
  m_point2Faces = nullptr;
  m_selection.clearAll();
  m_groups.clear();
}

void VxExtractEdgesAlgo::ringDirections(VxEERingData& ring) const {
  const QsArray<VxEdgeData>& edges = *m_edges;
  const QsArray<Vector3f>& points = m_faceSet->m_points;
  const int n = ring.m_items.size();
  ring.m_faces.assign(std::max(0, n - 1), -1);
  ring.m_directions.assign(n, Vector3f(0, 0, 0));
  if (n < 2) return;
  for (int j = 0; j + 1 < n; ++j) {
    const RTAEItem& item = ring.m_items[j];
    // A crossing shares its face with the first edge of the next item, while a corner item already
    // names two edges and the face between them is the one wanted.
    const int other = item.isEdge ? ring.m_items[j + 1].first.getIndex() : item.second.getIndex();
    int face = -1;
    if (VxSubSelAlgo::getCommonFaceFrom2Edges(face, item.first.getIndex(), other, *m_edge2Faces))
      ring.m_faces[j] = face;
  }
  for (int j = 0; j < n; ++j) {
    const RTAEItem& item = ring.m_items[j];
    const Vector3f start = points[VxEdgesCacheData::getStart(item.first, edges)];
    const Vector3f end = points[VxEdgesCacheData::getEnd(item.first, edges)];
    // The direction of a crossing keeps the edge's length: computeNewPointsByAlpha scales it as a
    // fraction, and computeNewPointsByDist reads the length back to limit the distance.
    if (item.isEdge) {
      ring.m_directions[j] = end - start;
      continue;
    }
    Vector3f u = end - start;
    u.normalize();
    Vector3f v = points[VxEdgesCacheData::getEnd(item.second, edges)] -
                 points[VxEdgesCacheData::getStart(item.second, edges)];
    v.normalize();
    // The difference of the unit vectors, turned a quarter around the face normal, gives the
    // bisector; unlike the sum u + v it does not vanish when the edges run straight on. With u =
    // (1,0,0), v = (0,1,0) and normal (0,0,1), w ^ normal is (-0.71,-0.71,0), pointing out of the
    // corner. If v is the previous edge in the face, the flip below makes it (0.71,0.71,0), into
    // the face.
    Vector3f w = u - v;
    w.normalize();
    // The last item starts no step, so it takes the face of the step before it; n is at least 2
    // here, so that step exists.
    const int face = ring.m_faces[j + 1 < n ? j : j - 1];
    if (face < 0) continue;
    int prevEdge = -1, nextEdge = -1;
    if (VxSubSelAlgo::findPrevNextEdgeInFace(prevEdge, nextEdge, item.first.getIndex(), face, *m_faceSet,
                                             *m_faceAsEdges) &&
        prevEdge == item.second.getIndex())
      w = w * -1.0f;
    Vector3f normal(0, 0, 1);
    getNormal(normal, m_faceSet->m_faces.begin() + face, m_faceSet->m_loops.begin(), m_faceSet->m_vertices.begin(),
              m_faceSet->m_points.begin());
    ring.m_directions[j] = w ^ normal;
  }
}

bool VxExtractEdgesAlgo::computeEdgeGroupsAndRings(const QsBoolArray& edgeSelection, bool ringOption, bool) {
  if (!m_faceSet || !m_edges || !m_edge2Faces || !m_faceAsEdges || !m_point2Faces || m_faceSet->m_allQuads)
    return false;
  m_selection = edgeSelection;
  QsArray<QsArray<RTAEItem>> rings;
  if (!VxSubSelAlgo::computeRingsTurningAroundEdges(rings, m_selection, *m_faceSet, *m_edges, *m_point2Faces,
                                                    *m_edge2Faces, *m_faceAsEdges, ringOption))
    return false;
  QsArray<QsArray<int>> ringsOfGroup, edgesOfGroup;
  if (!VxSubSelAlgo::groupRingsTurningAroundEdges(ringsOfGroup, edgesOfGroup, rings, m_selection, *m_edges))
    return false;
  // Rotated before ringDirections so that m_faces follows the final order, and so that
  // applyTesselateRing can tell from the first item alone whether a ring has crossings.
  for (QsArray<RTAEItem>& ring : rings) rotateToFirstCrossing(ring);

  m_groups.resize(ringsOfGroup.size());
  for (int g = 0; g < ringsOfGroup.size(); ++g) {
    VxEEGroupData& group = m_groups[g];
    group.clear();
    if (g < edgesOfGroup.size()) group.m_edgeIndices = edgesOfGroup[g];
    for (int e : group.m_edgeIndices) group.m_edges.push_back((*m_edges)[e]);
    group.m_rings.resize(ringsOfGroup[g].size());
    for (int i = 0; i < ringsOfGroup[g].size(); ++i) {
      VxEERingData& ring = group.m_rings[i];
      ring.clear();
      ring.m_items = rings[ringsOfGroup[g][i]];
      ringDirections(ring);
    }
  }
  return true;
}

void VxExtractEdgesAlgo::getMinMaxEdgeLength(float& minLength, float& maxLength) const {
  // Without rings these start values are what the caller gets, so the minimum is then greater than
  // the maximum.
  minLength = FLT_MAX;
  maxLength = 0.0f;
  if (!m_faceSet || !m_edges) return;
  for (const VxEEGroupData& group : m_groups)
    for (const VxEERingData& ring : group.m_rings)
      for (const RTAEItem& item : ring.m_items) {
        const float length = (m_faceSet->m_points[VxEdgesCacheData::getEnd(item.first, *m_edges)] -
                              m_faceSet->m_points[VxEdgesCacheData::getStart(item.first, *m_edges)])
                                 .norm();
        minLength = std::min(minLength, length);
        maxLength = std::max(maxLength, length);
      }
}

bool VxExtractEdgesAlgo::ringIndexValid(int ringIndex) const {
  // -1 selects the rings of all groups. Another index counts within each group, and it is enough
  // that one group has such a ring; the others are passed over.
  if (ringIndex == -1) return true;
  if (ringIndex < -1) return false;
  for (const VxEEGroupData& group : m_groups)
    if (ringIndex < group.m_rings.size()) return true;
  return false;
}

// Empties the new points of all rings, then calls rule once per item of the chosen ones. rule must
// append exactly one new point, since the apply methods compare the two counts. After a call for a
// single ring index, rings with other indices stay empty: applyMoveEdgeAlong with -1 then refuses,
// while applyTesselateRing skips them.
template <class PointRule>
bool VxExtractEdgesAlgo::computeNewPoints(int ringIndex, PointRule rule) {
  if (!m_faceSet || !m_edges || !ringIndexValid(ringIndex)) return false;
  for (VxEEGroupData& group : m_groups)
    for (int r = 0; r < group.m_rings.size(); ++r) {
      VxEERingData& ring = group.m_rings[r];
      ring.m_newPoints.clear();
      ring.m_sparePoints.clear();
      ring.m_parameters.clear();
      if (ringIndex != -1 && ringIndex != r) continue;
      for (int j = 0; j < ring.m_items.size(); ++j)
        rule(ring, j, m_faceSet->m_points[VxEdgesCacheData::getStart(ring.m_items[j].first, *m_edges)]);
    }
  return true;
}

bool VxExtractEdgesAlgo::computeNewPointsByDist(float distance, int ringIndex) {
  return computeNewPoints(ringIndex, [&](VxEERingData& ring, int j, const Vector3f& p) {
    const RTAEItem& item = ring.m_items[j];
    Vector3f d = ring.m_directions[j];
    if (item.isEdge) {
      const float length = d.norm();
      d.normalize();
      // The new point cannot pass the far end: on an edge of length 2, a distance of 3 gives s = 2
      // and parameter 1, and a distance of 0.5 gives parameter 0.25.
      const float s = distance < length ? distance : length;
      ring.m_newPoints.push_back(p + d * s);
      ring.m_parameters.push_back(length > 0.0f ? s / length : 0.0f);
    } else {
      const Vector3f e = m_faceSet->m_points[VxEdgesCacheData::getEnd(item.first, *m_edges)] - p;
      // sin of the angle between the first edge and the direction.
      const float denominator = e.norm() * d.norm();
      const float sine = denominator > 0.0f ? (e ^ d).norm() / denominator : 0.0f;
      // The distance is measured square to the first edge, so the step along the slanted direction
      // is longer: on a bisector at 45 degrees the sine is 0.707, and distance 1 gives h of about
      // 1.414. Near a zero sine the quotient would grow without bound, so the plain distance is
      // used. The parameter stored is this length, not a fraction as for a crossing.
      const float h = std::fabs(sine) < 1e-8f ? distance : distance / sine;
      d.normalize();
      ring.m_newPoints.push_back(p + d * h);
      ring.m_parameters.push_back(h);
    }
  });
}

bool VxExtractEdgesAlgo::computeNewPointsByAlpha(float factor, int ringIndex) {
  return computeNewPoints(ringIndex, [&](VxEERingData& ring, int j, const Vector3f& p) {
    ring.m_newPoints.push_back(p + ring.m_directions[j] * factor);
    ring.m_parameters.push_back(factor);
  });
}

bool VxExtractEdgesAlgo::applyMoveEdgeAlong(QsArray<Vector3f>& points, int ringIndex) const {
  if (!m_faceSet || !m_edges || !ringIndexValid(ringIndex)) return false;
  // Checked first so that a refusal leaves the output as it was.
  for (const VxEEGroupData& group : m_groups)
    for (int r = 0; r < group.m_rings.size(); ++r) {
      if (ringIndex != -1 && ringIndex != r) continue;
      const VxEERingData& ring = group.m_rings[r];
      if (ring.m_items.empty() || ring.m_newPoints.size() != ring.m_items.size()) return false;
    }
  bool first = true;
  for (const VxEEGroupData& group : m_groups)
    for (int r = 0; r < group.m_rings.size(); ++r) {
      if (ringIndex != -1 && ringIndex != r) continue;
      const VxEERingData& ring = group.m_rings[r];
      // Copied once, at the first ring used; copying again for a later ring would undo the moves
      // already written. With no ring to use, points is left as it came.
      if (first) points = m_faceSet->m_points;
      first = false;
      for (int j = 0; j < ring.m_items.size(); ++j)
        points[VxEdgesCacheData::getStart(ring.m_items[j].first, *m_edges)] = ring.m_newPoints[j];
    }
  return true;
}

bool VxExtractEdgesAlgo::applyTesselateRing(VxFaceSetData& result, VxGeomModifData* modif, int ringIndex) const {
  if (!m_faceSet || !m_edges || !m_edge2Faces || !m_faceAsEdges || !ringIndexValid(ringIndex)) return false;
  QsArray<QsArray<int>> cutEdges, cutFaces, edgePointIndex, links;
  QsArray<QsArray<Vector3f>> cutPoints;
  for (const VxEEGroupData& group : m_groups)
    for (int r = 0; r < group.m_rings.size(); ++r) {
      if (ringIndex != -1 && ringIndex != r) continue;
      const VxEERingData& ring = group.m_rings[r];
      if (ring.m_items.empty() || ring.m_newPoints.size() != ring.m_items.size()) continue;
      QsArray<int> edges, faces, at, origins;
      QsArray<Vector3f> points;
      // For crossing A, corner B, crossing C with new points a, b, c, the lists become edges A, C;
      // points a, b, c; at 0, 2; origins -1, start of B, -1; and one face. So at gives the
      // position in points of each crossed edge, and faces has one entry fewer than edges.
      if (ring.m_items[0].isEdge) {
        int previousCrossing = -1;
        for (int j = 0; j < ring.m_items.size(); ++j) {
          const RTAEItem& item = ring.m_items[j];
          if (item.isEdge) {
            at.push_back(points.size());
            edges.push_back(item.first.getIndex());
            points.push_back(ring.m_newPoints[j]);
            origins.push_back(-1);
            if (previousCrossing >= 0) {
              int face = -1;
              VxSubSelAlgo::getCommonFaceFrom2Edges(face, ring.m_items[j - 1].first.getIndex(),
                                                    item.first.getIndex(), *m_edge2Faces);
              faces.push_back(face);
            }
            previousCrossing = j;
          } else {
            points.push_back(ring.m_newPoints[j]);
            origins.push_back(VxEdgesCacheData::getStart(item.first, *m_edges));
          }
        }
        // The slicer takes one position per crossed edge and no closing count: the last
        // crossed edge's position already ends the last face's path.
      } else {
        // After the rotation a first item that is a corner means no crossings at all. The edge
        // list stays empty, the face comes from the first item's two edges, and at holds just the
        // number of points.
        for (int j = 0; j < ring.m_items.size(); ++j) {
          points.push_back(ring.m_newPoints[j]);
          origins.push_back(VxEdgesCacheData::getStart(ring.m_items[j].first, *m_edges));
        }
        at.push_back(points.size());
        int face = -1;
        VxSubSelAlgo::getCommonFaceFrom2Edges(face, ring.m_items[0].first.getIndex(),
                                              ring.m_items[0].second.getIndex(), *m_edge2Faces);
        faces.push_back(face);
      }
      cutEdges.push_back(std::move(edges));
      cutFaces.push_back(std::move(faces));
      cutPoints.push_back(std::move(points));
      edgePointIndex.push_back(std::move(at));
      links.push_back(std::move(origins));
    }
  // Cut on a copy so that a refusal leaves result and modif as they were.
  VxFaceSetData cut(*m_faceSet);
  VxGeomModifData step = modif ? *modif : VxGeomModifData();
  VxTessSurfAlgo slicer;
  if (!slicer.sliceTesselate(cut, modif ? &step : nullptr, cutEdges, cutFaces, cutPoints, edgePointIndex, links,
                             *m_edges, *m_edge2Faces, *m_faceAsEdges))
    return false;
  result.swapData(cut);
  if (modif) modif->swapModif(step);
  return true;
}

bool VxExtractEdgesAlgo::getNewEdgesInd(QsArray<int>& edgeIndices, const VxFaceSetData& faceSet,
                                        const QsArray<VxEdgeData>& edges, int) const {
  for (const VxEEGroupData& group : m_groups)
    for (const VxEERingData& ring : group.m_rings)
      for (int j = 0; j + 1 < ring.m_newPoints.size(); ++j) {
        // Edges are looked up by the positions of their ends, so the new points must still be
        // those faceSet was made with. Steps without a matching edge are skipped, and hits are
        // appended to what edgeIndices already holds.
        int edge = -1;
        if (VxSubSelAlgo::findEdgeFromPointsVal(edge, ring.m_newPoints[j], ring.m_newPoints[j + 1], edges,
                                                faceSet.m_points) &&
            edge >= 0)
          edgeIndices.push_back(edge);
      }
  return true;
}

bool VxExtractEdgesAlgo::getInitialEdgesInd(QsArray<int>& edgeIndices, const QsArray<Vector3f>& oldPoints,
                                            const QsArray<VxEdgeData>& oldEdges, const QsArray<Vector3f>& newPoints,
                                            const QsArray<VxEdgeData>& newEdges) const {
  // m_selection was taken over by computeEdgeGroupsAndRings and indexes the edge list of that
  // time, so oldEdges and oldPoints must belong to that same mesh.
  QsArray<int> selected;
  m_selection.getIndexesSet(selected);
  VxSubSelAlgo::findNewEdgesfromOldEdges(edgeIndices, newPoints, newEdges, selected, oldPoints, oldEdges);
  return true;
}
