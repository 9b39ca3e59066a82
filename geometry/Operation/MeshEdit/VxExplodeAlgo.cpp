/*
 * Splits points, or texture-coordinate entries, so that faces on different sides of an edge cut
 * stop sharing them. Both public entries run one routine, and a flag chooses which index array it
 * rewrites. That routine turns a point or face selection into an edge selection and calls itself
 * with it, then picks the cut points to split, groups the faces with the cut as barrier and
 * redirects face corners to the copies. The caches are checked before the first write and are not
 * rebuilt, so afterwards they still describe the old mesh.
 */
#include "geometry/Operation/MeshEdit/VxExplodeAlgo.h"

#include <algorithm>
#include <numeric>

#include "core/QsArray.h"
#include "core/QsBoolArray.h"
#include "geometry/Data/Geometry/KTGroup.h"
#include "geometry/Data/Geometry/VxEdge2FacesCacheData.h"
#include "geometry/Data/Geometry/VxEdgeData.h"
#include "geometry/Data/Geometry/VxFaceAsEdgesCacheData.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxGeomModifData.h"
#include "geometry/Data/Geometry/VxPoint2EdgesCacheData.h"
#include "geometry/Data/Geometry/VxPoint2FacesCacheData.h"
#include "geometry/Operation/Selection/VxGroupConnectedAlgo.h"
#include "geometry/Operation/Selection/VxSelectionTopology.h"
#include "geometry/Operation/Selection/VxSubSelAlgo.h"

namespace {

namespace ExplodeTopo = VxSelectionTopology;

// Every index the caches name lies within the face set (points: its points, or its texture
// coordinates for the seam form) and within each other.
bool explodeCachesFit(const VxFaceSetData& faceSet, int numPoints, const QsArray<VxEdgeData>& edges,
                      const VxEdge2FacesCacheData& edge2Faces, const VxFaceAsEdgesCacheData& faceAsEdges,
                      const VxPoint2EdgesCacheData& point2Edges, const VxPoint2FacesCacheData& point2Faces) {
  if (edge2Faces.getNumEdges() != edges.size() || !ExplodeTopo::covers(faceAsEdges, faceSet)) return false;
  // The entries of point p run from m_offsets[p] up to m_offsets[p + 1], which takes one offset
  // more than there are points: 4 points need 5 offsets. In the seam form a cache built over the
  // points is refused here when the two counts differ.
  if (point2Edges.m_offsets.size() != numPoints + 1 || point2Faces.m_offsets.size() != numPoints + 1) return false;
  for (const VxEdgeData& e : edges)
    if (e.getFirst() < 0 || e.getFirst() >= numPoints || e.getSecond() < 0 || e.getSecond() >= numPoints)
      return false;
  for (const DirIndex& d : edge2Faces.m_faces)
    if (!ExplodeTopo::isFace(faceSet, d.getIndex())) return false;
  for (const DirIndex& d : point2Edges.m_list)
    if (!ExplodeTopo::isEdge(edges, d.getIndex())) return false;
  for (int f : point2Faces.m_list)
    if (!ExplodeTopo::isFace(faceSet, f)) return false;
  return true;
}

}  // namespace

bool VxExplodeAlgo::explodeFaceSet(VxFaceSetData& faceSet, VxGeomModifData* modif, const QsBoolArray* faceSelection,
                                   const QsBoolArray* edgeSelection, const QsBoolArray* pointSelection,
                                   const QsArray<VxEdgeData>* edges, const VxEdge2FacesCacheData* edge2Faces,
                                   const VxFaceAsEdgesCacheData* faceAsEdges,
                                   const VxPoint2EdgesCacheData* point2Edges,
                                   const VxPoint2FacesCacheData* point2Faces) {
  return explode(false, faceSet, modif, faceSelection, edgeSelection, pointSelection, edges, edge2Faces, faceAsEdges,
                 point2Edges, point2Faces);
}

bool VxExplodeAlgo::explodeFaceSetUV(VxFaceSetData& faceSet, VxGeomModifData* modif,
                                     const QsBoolArray* faceSelection, const QsBoolArray* edgeSelection,
                                     const QsBoolArray* pointSelection, const QsArray<VxEdgeData>* edges,
                                     const VxEdge2FacesCacheData* edge2Faces,
                                     const VxFaceAsEdgesCacheData* faceAsEdges,
                                     const VxPoint2EdgesCacheData* point2Edges,
                                     const VxPoint2FacesCacheData* point2Faces) {
  return explode(true, faceSet, modif, faceSelection, edgeSelection, pointSelection, edges, edge2Faces, faceAsEdges,
                 point2Edges, point2Faces);
}

bool VxExplodeAlgo::explode(bool uv, VxFaceSetData& faceSet, VxGeomModifData* modif,
                            const QsBoolArray* faceSelection, const QsBoolArray* edgeSelection,
                            const QsBoolArray* pointSelection, const QsArray<VxEdgeData>* edges,
                            const VxEdge2FacesCacheData* edge2Faces, const VxFaceAsEdgesCacheData* faceAsEdges,
                            const VxPoint2EdgesCacheData* point2Edges, const VxPoint2FacesCacheData* point2Faces) {
  VxCoordsUVWData& tex = faceSet.m_texCoords;
  // The seam form rewrites tex.m_indices at the vertex position found in a face, so it needs one
  // index for each face vertex.
  if (uv && (!tex.m_hasUV || tex.m_indices.size() != faceSet.getNumVertices())) return false;
  // Tested before the caches, so a call without a selection succeeds even when no cache is given.
  if (!edgeSelection && !pointSelection && !faceSelection) return true;
  if (!edges || !edge2Faces || !faceAsEdges || !point2Edges || !point2Faces) return false;
  const int numPoints = uv ? tex.m_uv.size() : faceSet.m_points.size();
  if (!explodeCachesFit(faceSet, numPoints, *edges, *edge2Faces, *faceAsEdges, *point2Edges, *point2Faces))
    return false;

  // An edge selection wins over a point selection, and that over a face selection. Both
  // conversions pass on only the edges they found, so the nested call goes straight to the cutting
  // and cannot convert again.
  if (!edgeSelection && pointSelection) {
    // The edges whose two end points are selected.
    QsBoolArray cut(edges->size(), false);
    for (int e = 0; e < edges->size(); ++e)
      if (pointSelection->get((*edges)[e].getFirst()) && pointSelection->get((*edges)[e].getSecond())) cut.set(e);
    return explode(uv, faceSet, modif, nullptr, &cut, nullptr, edges, edge2Faces, faceAsEdges, point2Edges,
                   point2Faces);
  }
  if (!edgeSelection) {
    QsBoolArray outline;
    if (!VxGroupConnectedAlgo::findBoundaryEdges(outline, *faceSelection, edges, edge2Faces)) return false;
    return explode(uv, faceSet, modif, nullptr, &outline, nullptr, edges, edge2Faces, faceAsEdges, point2Edges,
                   point2Faces);
  }
  const QsBoolArray& cut = *edgeSelection;

  // Keep a cut point where the cut passes through it or reaches the border there.
  QsBoolArray candidates;
  VxSubSelAlgo::convertEdgesSelToPointsSel(candidates, cut, edges);
  QsBoolArray kept(numPoints, false);
  QsArray<int> keptPoints;
  for (int p = 0; p < numPoints && p < candidates.size(); ++p) {
    if (!candidates.get(p)) continue;
    // With a cut a-b-c inside a closed surface, b has two cut edges and is kept, while a and c
    // have one each and stay whole. If a lay on an open border, an uncut edge with a single face
    // would meet it there, and a would be kept as well.
    int selected = 0;
    bool border = false;
    for (int k = point2Edges->m_offsets[p]; k < point2Edges->m_offsets[p + 1]; ++k) {
      const int e = point2Edges->m_list[k].getIndex();
      if (cut.get(e))
        ++selected;
      else if (edge2Faces->getNumFaces(e) == 1)
        border = true;
    }
    if (selected > 1 || border) {
      kept.set(p);
      keptPoints.push_back(p);
    }
  }
  // The record starts as the identity and is written before the early return below, so a cut that
  // splits nothing still reports the points as unchanged. The splitting loop then only marks split
  // points and appends copies.
  if (modif && !uv) {
    modif->clearModif();
    modif->m_pointsToNew.resize(faceSet.m_points.size());
    std::iota(modif->m_pointsToNew.begin(), modif->m_pointsToNew.end(), 0);
    modif->m_pointsToOld = modif->m_pointsToNew;
    modif->m_pointsModifType = e_topoModifDefined;
    modif->m_edgesModifType = e_topoModifUndefined;
    modif->m_indicesModifType = e_topoModifUndefined;
    modif->m_geomModifType = 0;
  }
  if (keptPoints.empty()) return true;

  // The faces are grouped over the whole face set, not only around the cut points: two sides
  // of a cut that stops inside the surface are joined around its inner end, possibly through
  // faces that touch no cut point, and must stay one group there.
  QsArray<int> aroundFaces(faceSet.getNumFaces());
  std::iota(aroundFaces.begin(), aroundFaces.end(), 0);
  KTGroup<int> groups;
  if (!VxGroupConnectedAlgo::groupConnectedFaces(groups, aroundFaces, edge2Faces, faceAsEdges, faceSet, &cut))
    return false;
  QsArray<int> groupOf(faceSet.getNumFaces(), -1);
  const QsArray<QsArray<int>>& members = groups.getIndGroups();
  for (int g = 0; g < members.size(); ++g)
    for (int f : members[g]) groupOf[f] = g;

  QsArray<int> copyOfGroup(members.size(), -1);
  // Take a mesh of 10 points where groups 0, 1 and 2 meet at point 5, group 1 being listed before
  // group 2. Group 0 keeps index 5, group 1 gets copy 10 and group 2 copy 11. The record then
  // holds -2 at m_pointsToNew[5], and m_pointsToOld gains a 5 at positions 10 and 11.
  for (int p : keptPoints) {
    const int* begin = point2Faces->m_list.begin() + point2Faces->m_offsets[p];
    const int* end = point2Faces->m_list.begin() + point2Faces->m_offsets[p + 1];
    int keeper = -1;
    for (const int* it = begin; it != end; ++it)
      if (groupOf[*it] >= 0 && (keeper < 0 || groupOf[*it] < keeper)) keeper = groupOf[*it];
    // Copies belong to one point only; without this reset the next point would reuse those of the
    // previous one and its faces would jump there.
    std::fill(copyOfGroup.begin(), copyOfGroup.end(), -1);
    for (const int* it = begin; it != end; ++it) {
      const int g = groupOf[*it];
      if (g < 0 || g == keeper) continue;
      // The search by p still works after earlier splits: copies are numbered from the old array
      // size up, and only corners of points already handled have been redirected.
      int vertex = -1, position = -1;
      const bool found = uv ? VxSubSelAlgo::findVertexFromUVIndInFace(vertex, position, p, *it, faceSet)
                            : VxSubSelAlgo::findVertexFromPointIndInFace(vertex, position, p, *it, faceSet);
      if (!found) continue;
      // The first face of a group makes the copy and the group's other faces at this point reuse
      // it, so they stay joined. The size read before the push_back is the index the copy will
      // take.
      if (copyOfGroup[g] < 0) {
        if (uv) {
          copyOfGroup[g] = tex.m_uv.size();
          const Vector2f value = tex.m_uv[p];
          tex.m_uv.push_back(value);
          if (tex.m_hasW) {
            const float w = tex.m_w[p];
            tex.m_w.push_back(w);
          }
        } else {
          copyOfGroup[g] = faceSet.m_points.size();
          const Vector3f position3 = faceSet.m_points[p];
          faceSet.m_points.push_back(position3);
          if (modif) {  // the seam form writes no record
            modif->m_pointsToNew[p] = -2;
            modif->m_pointsToOld.push_back(p);
          }
        }
      }
      if (uv)
        tex.m_indices[vertex] = copyOfGroup[g];
      else
        faceSet.m_vertices[vertex] = copyOfGroup[g];
    }
  }
  if (uv) tex.setMappingType(VxCoordsUVWData::EXPLICIT_MAPPING);
  return true;
}
