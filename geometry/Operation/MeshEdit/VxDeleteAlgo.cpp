/*
 * Removes points, edges and faces from a polygon mesh, either by erasing the faces concerned or by
 * dissolving, which joins neighbouring faces into one. Edge and face dissolves both gather faces
 * into groups and end in mergeGroups, which swaps a group for its outline; a point dissolve first
 * cuts the corners around the point off their faces and then dissolves those corners as faces.
 * After the faces change, points no face uses are erased and the topology is cleaned, with each
 * renumbering added to the caller's record in the order it happened. The caches passed in must
 * describe the mesh as it is at the call.
 */
#include "geometry/Operation/MeshEdit/VxDeleteAlgo.h"

#include <algorithm>
#include <numeric>

#include "core/QsBoolArray.h"
#include "geometry/Data/Geometry/KTGroup.h"
#include "geometry/Data/Geometry/VxEdge2FacesCacheData.h"
#include "geometry/Data/Geometry/VxEdgeData.h"
#include "geometry/Data/Geometry/VxFaceAsEdgesCacheData.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxFaceSetTopologyCacheData.h"
#include "geometry/Data/Geometry/VxGeomModifData.h"
#include "geometry/Data/Geometry/VxPoint2EdgesCacheData.h"
#include "geometry/Data/Geometry/VxPoint2FacesCacheData.h"
#include "geometry/Data/Geometry/VxPolylineData.h"
#include "geometry/Operation/Selection/VxGroupConnectedAlgo.h"
#include "geometry/Operation/Selection/VxSelectionTopology.h"
#include "geometry/Operation/Selection/VxSubSelAlgo.h"

namespace {

namespace Topo = VxSelectionTopology;

// The edge list and the edge-to-faces cache describe the same edges.
bool edgeCachesAgree(const QsArray<VxEdgeData>* edges, const VxEdge2FacesCacheData* edge2Faces) {
  // The test compares the number of edges, not the edges themselves.
  return edges && edge2Faces && edge2Faces->getNumEdges() == edges->size();
}

// The selected indices below count.
QsArray<int> selectedBelow(const QsBoolArray& selection, int count) {
  // The result is in ascending order, and a selection shorter or longer than count is accepted.
  QsArray<int> out;
  const int n = std::min(selection.size(), count);
  for (int i = 0; i < n; ++i)
    if (selection.get(i)) out.push_back(i);
  return out;
}

// Union-find root with path halving.
int deleteAlgoRoot(QsArray<int>& parent, int i) {
  while (parent[i] != i) i = parent[i] = parent[parent[i]];
  return i;
}

}  // namespace

// Each entry of toRemove takes out the first equal value still in indices: removing {4} from {4,
// 7, 4} leaves {7, 4}. The others keep their order, which a face outline depends on, and values
// not found are passed over.
void VxDeleteAlgo::deletePointsInd(QsArray<int>& indices, const QsArray<int>& toRemove) {
  for (int k = toRemove.size() - 1; k >= 0; --k) {
    auto it = std::find(indices.begin(), indices.end(), toRemove[k]);
    if (it != indices.end()) indices.erase(it);
  }
}

// Points are matched by position: each entry erases at most one point, the first that equals it,
// and the scan stops there because the erase shifts the points behind it.
void VxDeleteAlgo::deletePoints(VxPolylineData& polyline, const QsArray<Vector3f>& positions) {
  for (int k = positions.size() - 1; k >= 0; --k) {
    const Vector3f& p = positions[k];
    for (int i = 0; i < polyline.m_points.size(); ++i) {
      const Vector3f& q = polyline.m_points[i];
      if (q.equals(p)) {
        const int count = 1;
        polyline.erasePoints(1, &i, &count);
        break;
      }
    }
  }
}

// The erase happens in any case; only the recording depends on modif. A record whose point part is
// undefined stays so, since a map added to it could not be traced back to the original points.
void VxDeleteAlgo::recordErasedPoints(VxFaceSetData& faceSet, VxGeomModifData* modif) {
  QsArray<int> map;
  faceSet.eraseUnusedPoints(&map);
  if (!modif || modif->m_pointsModifType == e_topoModifUndefined) return;
  bool identity = true;
  for (int i = 0; i < map.size() && identity; ++i) identity = map[i] == i;
  // Nothing was renumbered, so the record can go on saying that the points did not change.
  if (identity) return;
  // With no earlier point change the map is the whole record; otherwise it has to be chained
  // behind the renumbering already there.
  if (modif->m_pointsModifType == e_topoModifNone) {
    modif->m_pointsToNew.swap(map);
    modif->m_pointsModifType = e_topoModifDefined;
  } else {
    modif->addToNewPoints(map);
  }
}

void VxDeleteAlgo::cleanTopology(VxFaceSetData& faceSet, VxGeomModifData* modif) {
  if (!modif) {
    faceSet.cleanFaceSetTopo(nullptr);
    return;
  }
  // The cleaning gets a record of its own, which is then added as a later step, so that what modif
  // already holds from the edit before it is kept.
  VxGeomModifData cleaning;
  faceSet.cleanFaceSetTopo(&cleaning);
  modif->addModif(cleaning);
}

// The groups, edges and edge2Faces must all refer to faceSet as it is on entry. The outlines are
// collected first and the faces replaced in one call at the end, so face numbers stay valid while
// the groups are walked.
void VxDeleteAlgo::mergeGroups(VxFaceSetData& faceSet, const QsArray<QsArray<int>>& groups,
                               const QsArray<VxEdgeData>& edges, const VxEdge2FacesCacheData& edge2Faces,
                               VxGeomModifData* modif, const QsArray<int>* removedPoints) {
  // Only the groups that become one face are replaced: a region bounded by several loops (an
  // annulus) keeps its faces, as erasing them would turn a dissolve into a hole.
  QsArray<QsArray<int>> merged;
  QsArray<VxFaceSetData> replacements;
  KTGroup<int> contours;
  QsBoolArray bits;
  for (const QsArray<int>& group : groups) {
    if (group.empty()) continue;
    contours.clear();
    // The flags are reset for each group, so the boundary found is that of this group alone.
    bits.assign(faceSet.getNumFaces(), false);
    for (int f : group)
      if (Topo::isFace(faceSet, f)) bits.set(f);
    if (!VxGroupConnectedAlgo::buildPolylinesByBoundary(contours, bits, &edges, &edge2Faces,
                                                        faceSet.m_points.size()) ||
        contours.getNumGroups() != 1)
      continue;
    QsArray<int> loop(contours.getGroupStart(0), contours.getGroupEnd(0));
    if (removedPoints && !removedPoints->empty()) deletePointsInd(loop, *removedPoints);
    // Dropping the removed points can leave fewer than three corners, which is no polygon; such a
    // group keeps its faces.
    if (loop.size() < 3) continue;
    merged.push_back(group);
    replacements.push_back(VxFaceSetData());
    replacements.back().addFace(loop);
  }
  // The texture coordinates are worked out while the old faces are still there to be read, so this
  // must come before the replacement. merged and replacements run in parallel, one new face per
  // group.
  faceSet.computeNewUVsForReplaceFBF(merged, replacements);
  faceSet.replaceFacesByFaces(merged, replacements, modif);
}

// Without dissolve the caches are not read and may be null. With it, missing or mismatched caches
// give false before anything is touched, and an empty selection gives false with the record
// cleared.
bool VxDeleteAlgo::deleteFaces(VxFaceSetData& faceSet, VxGeomModifData* modif, const QsBoolArray& faceSelection,
                               bool dissolve, const QsArray<VxEdgeData>* edges,
                               const VxEdge2FacesCacheData* edge2Faces, const VxFaceAsEdgesCacheData* faceAsEdges) {
  const QsArray<int> faces = selectedBelow(faceSelection, faceSet.getNumFaces());
  if (!dissolve) {
    faceSet.quickEraseFaces(faces, modif);
    recordErasedPoints(faceSet, modif);
    return true;
  }
  if (!edgeCachesAgree(edges, edge2Faces) || !faceAsEdges || !Topo::covers(*faceAsEdges, faceSet)) return false;
  KTGroup<int> groups;
  if (faces.empty() ||
      !VxGroupConnectedAlgo::groupConnectedFaces(groups, faces, edge2Faces, faceAsEdges, faceSet, nullptr) ||
      groups.getNumGroups() == 0) {
    if (modif) modif->clearModif();
    return false;
  }
  // The outlines need the caches, which stop matching once faces are replaced, so the merge comes
  // before the erasing and cleaning.
  mergeGroups(faceSet, groups.getIndGroups(), *edges, *edge2Faces, modif, nullptr);
  recordErasedPoints(faceSet, modif);
  cleanTopology(faceSet, modif);
  return true;
}

// Returns true even when no group was merged; unused points are erased and the topology cleaned
// regardless, and no renumbering is reported to the caller.
bool VxDeleteAlgo::disolveGroupedFaces(VxFaceSetData& faceSet, const QsArray<QsArray<int>>& faceGroups,
                                       const QsArray<VxEdgeData>* edges, const VxEdge2FacesCacheData* edge2Faces) {
  // Without matching edge caches no outline can be found, so every group keeps its faces.
  if (edgeCachesAgree(edges, edge2Faces)) mergeGroups(faceSet, faceGroups, *edges, *edge2Faces, nullptr, nullptr);
  faceSet.eraseUnusedPoints(nullptr);
  faceSet.cleanFaceSetTopo(nullptr);
  return true;
}

// Where four quads meet at a selected point, each quad loses its corner at the point as a triangle
// (previous, point, next). The four triangles are then dissolved into one face through the four
// neighbouring points, and the point, no longer used, is erased.
bool VxDeleteAlgo::deletePoints(VxFaceSetData& faceSet, VxGeomModifData* modif, const QsBoolArray& pointSelection,
                                bool dissolve, const QsArray<VxEdgeData>* edges,
                                const VxEdge2FacesCacheData* edge2Faces, const VxPoint2EdgesCacheData* point2Edges,
                                const VxPoint2FacesCacheData* point2Faces, const VxFaceAsEdgesCacheData* faceAsEdges) {
  if (!dissolve) {
    QsBoolArray faceSel;
    if (!VxSubSelAlgo::convertPointsSelToFacesSel(faceSel, pointSelection, point2Faces)) return false;
    return deleteFaces(faceSet, modif, faceSel, false, edges, edge2Faces, faceAsEdges);
  }
  if (!point2Faces || !point2Edges) return false;
  const int numPoints = faceSet.m_points.size();
  const QsArray<int> points = selectedBelow(pointSelection, numPoints);
  for (int p : points)
    if (!Topo::isPoint(*point2Faces, p) || !Topo::isPoint(*point2Edges, p)) return false;

  // The work is done on a copy so that a refusal half-way leaves the caller's face set intact.
  VxFaceSetData work(faceSet);
  // The face count before any corner is added; the record's first entries cover these faces.
  const int numFaces = work.getNumFaces();
  VxGeomModifData local;
  local.clearModif();
  QsArray<int> toMerge;
  for (int p : points) {
    const int* begin = point2Faces->m_list.begin() + point2Faces->m_offsets[p];
    const int* end = point2Faces->m_list.begin() + point2Faces->m_offsets[p + 1];
    for (const int* it = begin; it != end; ++it) {
      const int f = *it;
      if (!Topo::isFace(work, f)) return false;
      int prevPoint = -1, nextPoint = -1, prevVertex = -1, nextVertex = -1, vertex = -1;
      if (!VxSubSelAlgo::findPrevNextPointInFace(prevPoint, nextPoint, prevVertex, nextVertex, vertex, p, f, work))
        continue;
      // No corner can be cut off when a neighbour in the face goes too or the face is a triangle,
      // so the whole face joins the merge.
      const bool neighbourSelected =
          (prevPoint >= 0 && pointSelection.get(prevPoint)) || (nextPoint >= 0 && pointSelection.get(nextPoint));
      if (neighbourSelected || work.getNumVertices(f, 0) <= 3) {
        toMerge.push_back(f);
        continue;
      }
      // A point with two edges or fewer merely leaves the face's outline; only with more edges
      // would a gap open around it that the corners have to fill.
      const int pointEdges = point2Edges->m_offsets[p + 1] - point2Edges->m_offsets[p];
      if (pointEdges > 2) {
        const QsArray<int> corner{prevPoint, p, nextPoint};
        if (work.m_texCoords.m_hasUV) {
          const QsArray<int>& uv = work.m_texCoords.m_indices;
          const QsArray<int> cornerUVs{uv[prevVertex], uv[vertex], uv[nextVertex]};
          work.addFace(corner, &cornerUVs);
        } else {
          work.addFace(corner);
        }
        if (modif) {
          // The face record starts as the identity when the first corner is added, and each corner
          // then names the face it was cut from. With 6 faces, a corner cut from face 2 becomes
          // face 6 and facesToOld[6] is 2, while facesToNew[2] stays 2.
          if (local.m_facesModifType == e_topoModifNone) {
            local.m_facesToNew.resize(numFaces);
            std::iota(local.m_facesToNew.begin(), local.m_facesToNew.end(), 0);
            local.m_facesToOld = local.m_facesToNew;
            local.m_facesModifType = e_topoModifDefined;
          }
          local.m_facesToOld.push_back(f);
        }
        toMerge.push_back(work.getNumFaces() - 1);
      }
      // The slot is emptied rather than erased, so vertex positions in the other faces hold until
      // the cleaning below. It must follow the corner, which reads this slot's texture index.
      work.m_vertices[vertex] = -1;
    }
  }

  // This cleaning renumbers faces and points, so its record is needed both for the caller and to
  // find the faces of toMerge again.
  VxGeomModifData cleaning;
  work.cleanFaceSetTopo(&cleaning);
  recordErasedPoints(work, &cleaning);
  if (cleaning.m_facesModifType == e_topoModifUndefined) return false;
  // toMerge holds numbers from before the cleaning. Each is translated, faces that did not survive
  // are dropped, and a face listed twice sets the same flag once.
  QsBoolArray mergeSel(work.getNumFaces(), false);
  for (int f : toMerge) {
    const int g = cleaning.m_facesModifType == e_topoModifDefined
                      ? (f < cleaning.m_facesToNew.size() ? cleaning.m_facesToNew[f] : -1)
                      : f;
    if (g >= 0 && g < work.getNumFaces()) mergeSel.set(g);
  }

  // The caller's caches know neither the added corners nor the new numbering, so the dissolve gets
  // caches built from work.
  VxFaceSetTopologyCacheData topo;
  topo.buildCache(1 | 2 | 16, work);
  VxGeomModifData third;
  QsArray<int> mergeFaces;
  mergeSel.getIndexesSet(mergeFaces);
  if (!mergeFaces.empty())
    deleteFaces(work, modif ? &third : nullptr, mergeSel, true, &topo.m_edges.m_edges, &topo.m_edge2Faces,
                &topo.m_faceAsEdges);
  else
    third.clearModif();
  // The records are chained in the order the steps ran: corners, cleaning, merge. Any other order
  // would apply a map to numbers it was not made for.
  if (modif) {
    local.addModif(cleaning);
    local.addModif(third);
    modif->swapModif(local);
  }
  faceSet.swapData(work);
  return true;
}

// Every refusal in the dissolve path comes before the first edit, so false leaves faceSet and
// modif as they were. An empty selection is refused too.
bool VxDeleteAlgo::deleteEdges(VxFaceSetData& faceSet, VxGeomModifData* modif, const QsBoolArray& edgeSelection,
                               bool dissolve, int pointRemoval, const QsArray<VxEdgeData>* edges,
                               const VxEdge2FacesCacheData* edge2Faces, const VxPoint2EdgesCacheData* point2Edges,
                               const VxFaceAsEdgesCacheData* faceAsEdges, QsBoolArray* keptPoints,
                               bool removeTwoEdgePoints) {
  if (!dissolve) {
    QsBoolArray faceSel;
    if (!VxSubSelAlgo::convertEdgesSelToFacesSel(faceSel, edgeSelection, edge2Faces, nullptr, nullptr)) return false;
    return deleteFaces(faceSet, modif, faceSel, false, edges, edge2Faces, faceAsEdges);
  }
  if (!edgeCachesAgree(edges, edge2Faces)) return false;
  const QsArray<int> selected = selectedBelow(edgeSelection, edges->size());
  if (selected.empty()) return false;
  const int numPoints = faceSet.m_points.size();
  for (int e : selected) {
    const VxEdgeData& edge = (*edges)[e];
    if (edge.getFirst() < 0 || edge.getFirst() >= numPoints || edge.getSecond() < 0 || edge.getSecond() >= numPoints)
      return false;
    const DirIndex* entries;
    int count;
    edge2Faces->getFaces(entries, count, e);
    for (int k = 0; k < count; ++k)
      if (!Topo::isFace(faceSet, entries[k].getIndex())) return false;
  }

  // 1. End points left between two edges that the dissolve would leave as mere bends.
  QsArray<int> removedPoints;
  QsBoolArray removedBits;
  QsArray<Vector3f> keptPositions;
  if (pointRemoval != 0) {
    if (!point2Edges) return false;
    QsBoolArray ends;
    if (!VxSubSelAlgo::convertEdgesSelToPointsSel(ends, edgeSelection, edges)) return false;
    for (int p = 0; p < ends.size() && p < numPoints; ++p) {
      if (!ends.get(p)) continue;
      if (!Topo::isPoint(*point2Edges, p)) return false;
      // Counts the unselected edges at the point. With four edges, selecting two leaves two and
      // the point may go; selecting one leaves three and it stays.
      int remaining = 0;
      int kept[2] = {-1, -1};
      for (int k = point2Edges->m_offsets[p]; k < point2Edges->m_offsets[p + 1]; ++k) {
        const int e = point2Edges->m_list[k].getIndex();
        if (!Topo::isEdge(*edges, e)) return false;
        if (edgeSelection.get(e)) continue;
        if (remaining < 2) kept[remaining] = e;
        ++remaining;
      }
      // removeTwoEdgePoints drops the point without further tests. Otherwise bit 2 of pointRemoval
      // asks that both remaining edges have two faces, and bit 1 that they lie in line; with both
      // bits set, both must hold.
      if (remaining == 2) {
        bool remove = removeTwoEdgePoints;
        if (!remove) {
          remove = true;
          if ((pointRemoval & 2) != 0)
            remove = edge2Faces->getNumFaces(kept[0]) == 2 && edge2Faces->getNumFaces(kept[1]) == 2;
          if (remove && (pointRemoval & 1) != 0) {
            const Vector3f& at = faceSet.m_points[p];
            Vector3f dirs[2];
            for (int i = 0; i < 2; ++i) {
              const VxEdgeData& edge = (*edges)[kept[i]];
              const int far = edge.getFirst() == p ? edge.getSecond() : edge.getFirst();
              if (far < 0 || far >= numPoints) return false;
              dirs[i] = faceSet.m_points[far] - at;
              dirs[i].normalize();
            }
            // For unit directions this is the sine of the angle between them. Neighbours at (-1,
            // 0, 0) and (1, 0.0005, 0) from the point give about 0.0005, and it goes; with (1,
            // 0.01, 0) the value is about 0.01, and it stays.
            remove = (dirs[0] ^ dirs[1]).norm() <= 0.001f;
          }
        }
        if (remove) {
          removedPoints.push_back(p);
          removedBits.setAutoResize(p);
        }
      } else if (remaining > 2 && removeTwoEdgePoints && keptPoints) {
        // The position is stored because the point's index may change when unused points are
        // erased.
        keptPositions.push_back(faceSet.m_points[p]);
      }
    }
  }

  // 3. Faces joined across the selected edges, as connected regions; a region ends at the
  // position of its last edge, as a set merged forward into the next set it meets would.
  const int numFaces = faceSet.getNumFaces();
  // Union-find over the faces: all faces of a selected edge are linked to its first face, so an
  // edge with three faces joins all three, and one with a single face puts that face in a region
  // by itself.
  QsArray<int> parent(numFaces);
  std::iota(parent.begin(), parent.end(), 0);
  QsArray<int> lastEdgeOfFace(numFaces, -1);
  QsBoolArray inRegion(numFaces, false);
  for (int i = 0; i < selected.size(); ++i) {
    const DirIndex* entries;
    int count;
    edge2Faces->getFaces(entries, count, selected[i]);
    for (int k = 0; k < count; ++k) {
      const int f = entries[k].getIndex();
      inRegion.set(f);
      const int a = deleteAlgoRoot(parent, f), b = deleteAlgoRoot(parent, entries[0].getIndex());
      if (a != b) parent[a] = b;
    }
    // i is the position in selected, not the edge number; as it only grows, the last write is the
    // highest.
    for (int k = 0; k < count; ++k) lastEdgeOfFace[entries[k].getIndex()] = i;
  }
  QsArray<int> regionOrder(numFaces, -1);
  for (int f = 0; f < numFaces; ++f)
    if (inRegion.get(f)) {
      const int r = deleteAlgoRoot(parent, f);
      // A region takes the highest position among its faces. If the selected edges join faces 0-1,
      // 4-5 and 1-2 in turn, region {0, 1, 2} gets 2 and {4, 5} gets 1, so {4, 5} comes first.
      regionOrder[r] = std::max(regionOrder[r], lastEdgeOfFace[f]);
    }
  QsArray<int> roots;
  for (int f = 0; f < numFaces; ++f)
    if (inRegion.get(f) && deleteAlgoRoot(parent, f) == f) roots.push_back(f);
  std::stable_sort(roots.begin(), roots.end(), [&](int a, int b) { return regionOrder[a] < regionOrder[b]; });
  QsArray<int> regionOfRoot(numFaces, -1);
  QsArray<QsArray<int>> regions(roots.size());
  for (int i = 0; i < roots.size(); ++i) regionOfRoot[roots[i]] = i;
  for (int f = 0; f < numFaces; ++f)
    if (inRegion.get(f)) regions[regionOfRoot[deleteAlgoRoot(parent, f)]].push_back(f);

  // 4. Faces around a removed point outside every region lose the point on their own.
  if (!removedPoints.empty()) {
    // At a point with three edges, one of them selected, the two faces beside that edge form a
    // region, but the third face lies between the two remaining edges. It becomes a group of one,
    // so its outline drops the point as well and still matches its neighbours.
    QsBoolArray around;
    if (!VxSubSelAlgo::convertPointsSelToFacesSel(around, removedBits, point2Edges, edge2Faces)) return false;
    for (int f = 0; f < around.size() && f < numFaces; ++f)
      if (around.get(f) && !inRegion.get(f)) regions.push_back(QsArray<int>{f});
  }

  // 5, 6.
  mergeGroups(faceSet, regions, *edges, *edge2Faces, modif, &removedPoints);
  // This must precede the search for the kept points, whose flags go by the numbering after the
  // erase.
  recordErasedPoints(faceSet, modif);

  // 7.
  if (removeTwoEdgePoints && keptPoints && !keptPositions.empty()) {
    // The first point at an equal position is flagged. When no position was stored, keptPoints
    // stays as the caller passed it.
    keptPoints->assign(faceSet.m_points.size(), false);
    for (const Vector3f& q : keptPositions)
      for (int i = 0; i < faceSet.m_points.size(); ++i) {
        const Vector3f& r = faceSet.m_points[i];
        if (r.equals(q)) {
          keptPoints->set(i);
          break;
        }
      }
  }
  cleanTopology(faceSet, modif);
  return true;
}
