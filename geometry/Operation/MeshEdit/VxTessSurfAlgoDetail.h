#pragma once

#include "core/QsBoolArray.h"
#include "geometry/Data/Geometry/VxEdge2FacesCacheData.h"
#include "geometry/Data/Geometry/VxEdgeData.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"

// Checks shared by the files of VxTessSurfAlgo.
namespace VxTessSurfDetail {

// The face set can be walked safely: sound offsets and slots (VxFaceSetData::isValid), every
// face with at least one loop and every loop with at least three slots. The all-quad layout
// always is once valid; otherwise the offsets are read directly (the faces' loops, sound and
// non-decreasing, run from the first face's first loop to the last face's end).
inline bool faceSetSound(const VxFaceSetData& fs) {
  if (!fs.isValid()) return false;
  if (fs.m_allQuads) return true;
  const int* faces = fs.m_faces.begin();
  const int* loops = fs.m_loops.begin();
  const int numFaces = fs.getNumFaces();
  for (int f = 0; f < numFaces; ++f)
    if (faces[f + 1] - faces[f] < 1) return false;
  for (int l = faces[0]; l < faces[numFaces]; ++l)
    if (loops[l + 1] - loops[l] < 3) return false;
  return true;
}

// A sound face set and a selection of exactly one bit per face.
inline bool selectionSound(const VxFaceSetData& fs, const QsBoolArray& selection) {
  return selection.size() == fs.getNumFaces() && faceSetSound(fs);
}

// The edge list and its edge-to-faces part name only points and faces of fs.
inline bool edgeCachesFit(const VxFaceSetData& fs, const QsArray<VxEdgeData>& edges, const VxEdge2FacesCacheData& e2f) {
  const int numPoints = fs.m_points.size(), numFaces = fs.getNumFaces();
  if (e2f.m_offsets.size() != edges.size() + 1) return false;
  for (const VxEdgeData& e : edges)
    if (e.getFirst() < 0 || e.getFirst() >= numPoints || e.getSecond() < 0 || e.getSecond() >= numPoints) return false;
  for (int e = 0; e < edges.size(); ++e)
    if (e2f.m_offsets[e] < 0 || e2f.m_offsets[e] > e2f.m_offsets[e + 1] || e2f.m_offsets[e + 1] > e2f.m_faces.size())
      return false;
  for (const DirIndex& d : e2f.m_faces)
    if (d.getIndex() < 0 || d.getIndex() >= numFaces) return false;
  return true;
}

// Entries from to to - 1 of a.
template <class T>
QsArray<T> range(const QsArray<T>& a, int from, int to) {
  QsArray<T> out;
  out.reserve(to - from);
  for (int i = from; i < to; ++i) out.push_back(a[i]);
  return out;
}

}  // namespace VxTessSurfDetail
