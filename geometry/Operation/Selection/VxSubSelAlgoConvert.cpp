/*
 * Translates selections between points, edges, faces and UVs, and picks out elements by their
 * shape or number of neighbours. A plain conversion selects whatever touches the input and adds to
 * the output, while the conversions to elements inside a selection clear the output and keep only
 * what the input encloses. Selections are bit arrays that grow on demand, so input and output may
 * be shorter than the element count, and loops are bounded by the tables as well. Neighbours come
 * from tables the caller supplies; where one is passed as a pointer, null makes the conversion
 * return false.
 */
#include "geometry/Data/Geometry/VxPoint2EdgesCacheData.h"
#include "geometry/Data/Geometry/VxPoint2FacesCacheData.h"
#include "geometry/Data/Geometry/VxPolygonMeasures.h"
#include "geometry/Operation/Selection/VxSelectionTopology.h"
#include "geometry/Operation/Selection/VxSubSelAlgo.h"
#include "kernel/KConvertAlgo.h"

#include <algorithm>

namespace VxSel = VxSelectionTopology;

namespace {

// The conversions count UVs only when there is one UV index per vertex.
bool hasFullUVs(const VxFaceSetData& faceSet) {
  // The conversions use one corner number to index both m_vertices and the UV indices, so the two
  // arrays must have the same length.
  return faceSet.m_texCoords.m_hasUV && faceSet.m_texCoords.m_indices.size() == faceSet.getNumVertices();
}

// The selected faces the face set has, in increasing index.
template <class Visit>
void forSelectedFaces(const QsBoolArray& faceSel, const VxFaceSetData& faceSet, Visit visit) {
  const int numFaces = faceSet.getNumFaces();
  // Bits come in rising order, so the first face past the end finishes the loop; later ones would
  // be out of range too.
  for (int f = faceSel.findFirst(true); f >= 0 && f < numFaces; f = faceSel.findFirst(true, f + 1)) visit(f);
}

// A negative index stands for no element and is skipped. The array grows to hold any other index,
// so callers need not size it.
void setIfIndex(QsBoolArray& sel, int index) {
  if (index >= 0) sel.setAutoResize(index);
}

// Faces whose first loop has a corner count that select accepts; none in an all-quad set.
template <class Accept>
bool selectByFirstLoopSize(QsBoolArray& faceSel, const VxFaceSetData& faceSet, Accept accept) {
  // This shortcut holds only because each test passed in this file refuses a count of 4. A test
  // that accepts 4 would need the full scan, or it would select nothing in an all-quad set.
  if (faceSet.m_allQuads) return true;
  for (int f = 0; f < faceSet.getNumFaces(); ++f)
    if (accept(faceSet.getNumVertices(f, 0))) faceSel.setAutoResize(f);
  return true;
}

// Faces all of whose corners have a selected entry in perCorner (points or UV indices).
void selectFacesInside(QsBoolArray& faceSel, const QsBoolArray& sel, const VxFaceSetData& faceSet,
                       const QsArray<int>& perCorner) {
  faceSel.clearAll();
  for (int f = 0; f < faceSet.getNumFaces(); ++f) {
    int begin, end;
    VxSel::corners(faceSet, f, begin, end);
    bool inside = true;
    // One unselected corner is enough to reject the face: with corners 0, 1, 2, 3 and only 0, 1, 2
    // selected, the loop stops after corner 3. A negative entry rejects it as well, and is tested
    // first so that it is not used as an index.
    for (int v = begin; v < end && inside; ++v) inside = perCorner[v] >= 0 && sel.get(perCorner[v]);
    if (inside) faceSel.setAutoResize(f);
  }
}

}  // namespace

bool VxSubSelAlgo::convertFacesSelToPointsSel(QsBoolArray& pointSel, const QsBoolArray& faceSel,
                                              const VxFaceSetData& faceSet) {
  forSelectedFaces(faceSel, faceSet, [&](int f) {
    int begin, end;
    VxSel::corners(faceSet, f, begin, end);
    for (int v = begin; v < end; ++v) setIfIndex(pointSel, faceSet.m_vertices[v]);
  });
  return true;
}

bool VxSubSelAlgo::convertFacesSelToEdgesSel(QsBoolArray& edgeSel, const QsBoolArray& faceSel,
                                             const VxFaceSetData& faceSet, const VxFaceAsEdgesCacheData* faceEdges) {
  // The table is indexed by the face set's own faces, so it has to fit this face set before any
  // entry is read.
  if (!faceEdges || !VxSel::covers(*faceEdges, faceSet)) return false;
  forSelectedFaces(faceSel, faceSet, [&](int f) {
    const DirIndex* entries;
    int count;
    // Only loop 0 is asked for, so the edges around holes are not selected.
    faceEdges->getEdges(entries, count, faceSet, f, 0);
    for (int k = 0; k < count; ++k) setIfIndex(edgeSel, entries[k].getIndex());
  });
  return true;
}

bool VxSubSelAlgo::convertFacesSelToUVsSel(QsBoolArray& uvSel, const QsBoolArray& faceSel,
                                           const VxFaceSetData& faceSet) {
  if (!hasFullUVs(faceSet)) return false;
  forSelectedFaces(faceSel, faceSet, [&](int f) {
    int begin, end;
    VxSel::corners(faceSet, f, begin, end);
    for (int v = begin; v < end; ++v) setIfIndex(uvSel, faceSet.m_texCoords.m_indices[v]);
  });
  return true;
}

bool VxSubSelAlgo::convertPointsSelToEdgesSel(QsBoolArray& edgeSel, const QsBoolArray& pointSel,
                                              const VxPoint2EdgesCacheData* pointEdges) {
  if (!pointEdges) return false;
  // The offsets hold one entry more than there are points, and the edges of p lie from
  // m_offsets[p] up to, not including, m_offsets[p + 1]. Offsets {0, 2, 5} describe two points,
  // and point 1 owns list entries 2, 3 and 4. An empty table gives 0 points instead of -1.
  const int numPoints = std::max(0, pointEdges->m_offsets.size() - 1);
  for (int p = pointSel.findFirst(true); p >= 0 && p < numPoints; p = pointSel.findFirst(true, p + 1))
    for (int k = pointEdges->m_offsets[p]; k < pointEdges->m_offsets[p + 1]; ++k)
      setIfIndex(edgeSel, pointEdges->m_list[k].getIndex());
  return true;
}

bool VxSubSelAlgo::convertPointsSelToFacesSel(QsBoolArray& faceSel, const QsBoolArray& pointSel,
                                              const VxPoint2FacesCacheData* pointFaces) {
  if (!pointFaces) return false;
  // The limit covers both the selection and the table, which is what allows getNoSizeTest in the
  // loop.
  const int n = std::min(pointSel.size(), std::max(0, pointFaces->m_offsets.size() - 1));
  for (int p = 0; p < n; ++p) {
    if (!pointSel.getNoSizeTest(p)) continue;
    for (int k = pointFaces->m_offsets[p]; k < pointFaces->m_offsets[p + 1]; ++k)
      setIfIndex(faceSel, pointFaces->m_list[k]);
  }
  return true;
}

// Reaches the faces in two steps, from each point to its edges and from each edge to its faces,
// for callers without a point-to-face table. A face met through several edges is simply set again.
bool VxSubSelAlgo::convertPointsSelToFacesSel(QsBoolArray& faceSel, const QsBoolArray& pointSel,
                                              const VxPoint2EdgesCacheData* pointEdges,
                                              const VxEdge2FacesCacheData* edgeFaces) {
  if (!pointEdges || !edgeFaces) return false;
  const int n = std::min(pointSel.size(), std::max(0, pointEdges->m_offsets.size() - 1));
  for (int p = 0; p < n; ++p) {
    if (!pointSel.getNoSizeTest(p)) continue;
    for (int k = pointEdges->m_offsets[p]; k < pointEdges->m_offsets[p + 1]; ++k) {
      const int e = pointEdges->m_list[k].getIndex();
      if (!VxSel::isEdge(*edgeFaces, e)) continue;
      const DirIndex* faces;
      int count;
      edgeFaces->getFaces(faces, count, e);
      for (int i = 0; i < count; ++i) setIfIndex(faceSel, faces[i].getIndex());
    }
  }
  return true;
}

bool VxSubSelAlgo::convertEdgesSelToPointsSel(QsBoolArray& pointSel, const QsBoolArray& edgeSel,
                                              const QsArray<VxEdgeData>* edges) {
  if (!edges) return false;
  for (int e = edgeSel.findFirst(true); e >= 0 && e < edges->size(); e = edgeSel.findFirst(true, e + 1)) {
    setIfIndex(pointSel, (*edges)[e].getFirst());
    setIfIndex(pointSel, (*edges)[e].getSecond());
  }
  return true;
}

// Selects each face next to a selected edge. When both rank arrays are given, a face takes the
// lowest rank among its selected edges, so edges ranked 5 and 2 give it 2. An edge rank of -1, or
// one past the end of edgeRank, counts as none. Values already in faceRank take part in the
// comparison, so a lower one from before the call stays.
bool VxSubSelAlgo::convertEdgesSelToFacesSel(QsBoolArray& faceSel, const QsBoolArray& edgeSel,
                                             const VxEdge2FacesCacheData* edgeFaces, QsArray<int>* faceRank,
                                             const QsArray<int>* edgeRank) {
  if (!edgeFaces) return false;
  const bool ranks = faceRank && edgeRank;
  const int n = std::min(edgeSel.size(), edgeFaces->getNumEdges());
  for (int e = 0; e < n; ++e) {
    if (!edgeSel.getNoSizeTest(e)) continue;
    const DirIndex* faces;
    int count;
    edgeFaces->getFaces(faces, count, e);
    for (int i = 0; i < count; ++i) {
      const int f = faces[i].getIndex();
      if (f < 0) continue;
      faceSel.setAutoResize(f);
      if (!ranks) continue;
      if (f >= faceRank->size()) faceRank->resize(f + 1, -1);
      const int r = e < edgeRank->size() ? (*edgeRank)[e] : -1;
      if (r != -1 && ((*faceRank)[f] == -1 || (*faceRank)[f] > r)) (*faceRank)[f] = r;
    }
  }
  return true;
}

bool VxSubSelAlgo::convertPointsSelToEdgesInsideSel(QsBoolArray& edgeSel, const QsBoolArray& pointSel,
                                                    const QsArray<VxEdgeData>* edges) {
  // Cleared before the null check, so a failed call also leaves no edges selected.
  edgeSel.clearAll();
  if (!edges) return false;
  for (int e = 0; e < edges->size(); ++e)
    if (pointSel.get((*edges)[e].getFirst()) && pointSel.get((*edges)[e].getSecond())) edgeSel.setAutoResize(e);
  return true;
}

// An edge is inside when at least two of its faces are selected. A border edge with one face can't
// qualify, while an edge shared by three faces needs only two of them. On a null table the output
// keeps its old contents.
bool VxSubSelAlgo::convertFacesSelToEdgesInsideSel(QsBoolArray& edgeSel, const QsBoolArray& faceSel,
                                                   const VxEdge2FacesCacheData* edgeFaces) {
  if (!edgeFaces) return false;
  edgeSel.clearArray();
  for (int e = 0; e < edgeFaces->getNumEdges(); ++e) {
    const DirIndex* faces;
    int count;
    edgeFaces->getFaces(faces, count, e);
    if (count < 2) continue;
    int selected = 0;
    // Counting stops at two, since further faces can't change the answer.
    for (int i = 0; i < count && selected < 2; ++i)
      if (faces[i].getIndex() >= 0 && faceSel.get(faces[i].getIndex())) ++selected;
    if (selected > 1) edgeSel.setAutoResize(e);
  }
  return true;
}

bool VxSubSelAlgo::convertFacesSelToEdgesInsideSel(QsBoolArray& edgeSel, const QsBoolArray& faceSel,
                                                   const VxEdge2FacesCacheData* edgeFaces,
                                                   const VxFaceAsEdgesCacheData*) {
  return convertFacesSelToEdgesInsideSel(edgeSel, faceSel, edgeFaces);
}

bool VxSubSelAlgo::convertPointsSelToFacesInsideSel(QsBoolArray& faceSel, const QsBoolArray& pointSel,
                                                    const VxFaceSetData& faceSet) {
  selectFacesInside(faceSel, pointSel, faceSet, faceSet.m_vertices);
  return true;
}

bool VxSubSelAlgo::convertUVsSelToFacesInsideSel(QsBoolArray& faceSel, const QsBoolArray& uvSel,
                                                 const VxFaceSetData& faceSet) {
  // This test comes before the output is cleared, so when it fails faceSel is left as it was.
  if (!hasFullUVs(faceSet)) return false;
  selectFacesInside(faceSel, uvSel, faceSet, faceSet.m_texCoords.m_indices);
  return true;
}

bool VxSubSelAlgo::convertEdgesSelToPointsInsideSel(QsBoolArray&, const QsBoolArray&, const QsArray<VxEdgeData>*,
                                                    const VxPoint2EdgesCacheData&) {
  return false;
}

// Only edges with three or more faces are picked; border edges with a single face are not. Edges
// already selected stay selected.
bool VxSubSelAlgo::selectNotManifoldEdges(QsBoolArray& edgeSel, const VxEdge2FacesCacheData& edgeFaces) {
  for (int e = 0; e < edgeFaces.getNumEdges(); ++e)
    if (edgeFaces.getNumFaces(e) > 2) edgeSel.setAutoResize(e);
  return true;
}

bool VxSubSelAlgo::selectNot4EdgesPoints(QsBoolArray& pointSel, const VxFaceSetData& faceSet,
                                         const VxPoint2EdgesCacheData& pointEdges) {
  for (int p = 0; p < faceSet.m_points.size(); ++p) {
    // A point the table does not have counts as having 0 edges and is therefore selected, like any
    // other point whose count is not 4.
    const int count = VxSel::isPoint(pointEdges, p) ? pointEdges.m_offsets[p + 1] - pointEdges.m_offsets[p] : 0;
    if (count != 4) pointSel.setAutoResize(p);
  }
  return true;
}

bool VxSubSelAlgo::selectMoreThan4PointsFaces(QsBoolArray& faceSel, const VxFaceSetData& faceSet) {
  return selectByFirstLoopSize(faceSel, faceSet, [](int n) { return n > 4; });
}

bool VxSubSelAlgo::select3PointsFaces(QsBoolArray& faceSel, const VxFaceSetData& faceSet) {
  return selectByFirstLoopSize(faceSel, faceSet, [](int n) { return n == 3; });
}

bool VxSubSelAlgo::selectNot4PointsFaces(QsBoolArray& faceSel, const VxFaceSetData& faceSet) {
  return selectByFirstLoopSize(faceSel, faceSet, [](int n) { return n != 4; });
}

bool VxSubSelAlgo::selectHoledFaces(QsBoolArray& faceSel, const VxFaceSetData& faceSet) {
  // A face in an all-quad set is taken to have a single loop, so there is nothing to look for.
  if (faceSet.m_allQuads) return true;
  for (int f = 0; f < faceSet.getNumFaces(); ++f)
    if (faceSet.getNumLoops(f) > 1) faceSel.setAutoResize(f);
  return true;
}

// Unlike the corner count tests, this one also scans all-quad sets, because four points need not
// lie in one plane. The 0.001f is the tolerance handed to facetType; the normal is needed for the
// call but is not used afterwards.
bool VxSubSelAlgo::selectNotPlanarFaces(QsBoolArray& faceSel, const VxFaceSetData& faceSet) {
  for (int f = 0; f < faceSet.getNumFaces(); ++f) {
    int begin, end;
    VxSel::corners(faceSet, f, begin, end);
    Vector3f normal;
    if (facetType(faceSet.m_points.begin(), faceSet.m_vertices.begin() + begin, end - begin, normal, 0.001f) ==
        e_facetNonPlanar)
      faceSel.setAutoResize(f);
  }
  return true;
}

// Both overloads pass their arguments on unchanged and check nothing themselves, so the rules for
// sizes and index ranges are those of KConvertAlgo.
void VxSubSelAlgo::buildA2B(int countA, int countB, int pairCount, const int* a, const int* b, QsArray<int>& offsets,
                            QsArray<int>& values) {
  KConvertAlgo::buildA2B(countA, countB, pairCount, a, b, offsets, values);
}

void VxSubSelAlgo::buildA2B(int countA, int countB, int pairCount, const DirIndex* a, const DirIndex* b,
                            QsArray<int>& offsets, QsArray<int>& values) {
  KConvertAlgo::buildA2B(countA, countB, pairCount, a, b, offsets, values);
}

void VxSubSelAlgo::convertA2B(const QsBoolArray& selA, const QsArray<int>& offsets, const QsArray<int>& values,
                              QsBoolArray& selB, int countB) {
  KConvertAlgo::convertA2B(selA, offsets, values, selB, countB);
}

// Takes the table for each direction, A to B and B to A; the two must describe the same pairs.
void VxSubSelAlgo::convertA2B(const QsBoolArray& selA, const QsArray<int>& offsetsAB, const QsArray<int>& valuesAB,
                              const QsArray<int>& offsetsBA, const QsArray<int>& valuesBA, QsBoolArray& selB,
                              int countB) {
  KConvertAlgo::convertA2B(selA, offsetsAB, valuesAB, offsetsBA, valuesBA, selB, countB);
}

int VxSubSelAlgo::validateNumElements(const QsArray<int>& indices, int& count) {
  return KConvertAlgo::validateNumElements(indices, count);
}
