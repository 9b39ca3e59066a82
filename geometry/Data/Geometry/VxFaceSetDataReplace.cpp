// Replacement of faces of VxFaceSetData by other face sets: moving their points in, giving them
// texture coordinates from the faces they replace, and swapping the faces.
#include "core/Distances.h"
#include "core/Intersection.h"
#include "core/Plane.h"
#include "core/QsLine.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxGeomModifData.h"
#include "geometry/Data/Geometry/VxPolygonNormal.h"

namespace {

// Coincident points: within this in every coordinate.
constexpr float kPointEps = 0.00001f;
// A replacement point this close to an edge of a replaced face lies on it.
constexpr float kOnEdge = 0.0001f;
constexpr float kPlaneEps = 0.0000001f;

// The first index in [0, count) of pointsOf(k) coincident with p, -1 without one.
template <class PointOf>
int firstCoincident(const Vector3f& p, int count, PointOf pointOf) {
  for (int k = 0; k < count; ++k)
    if (p.equalsEps(pointOf(k), kPointEps)) return k;
  return -1;
}

// The texture coordinate at point p of a replacement, interpolated from the outer loops of the
// replaced faces; false when p is on none of them (neither corner, edge nor interior).
// cornerUV receives a UV index for a corner, else -1 and uv the interpolated value.
bool interpolateUV(const VxFaceSetData& fs, const int* faces, int faceCount, int point, const Vector3f& p,
                   int& cornerUV, Vector2f& uv) {
  const QsArray<Vector2f>& uvs = fs.m_texCoords.m_uv;
  const int numFaces = fs.getNumFaces();
  const int numUVs = uvs.size();
  // An index outside the UV pool reads as (0, 0).
  auto uvAt = [&](int f, int k) {
    const int i = fs.getPtrUVindices(f, 0)[k];
    return i >= 0 && i < numUVs ? uvs[i] : Vector2f(0, 0);
  };
  cornerUV = -1;
  // Corners are matched by point index, not by position, so the slots of the replacement must
  // already refer to the points of fs. Each pass goes through all the faces before the next
  // begins, so a corner of the last face wins over an edge of the first.
  for (int i = 0; i < faceCount; ++i) {
    const int f = faces[i];
    if (f < 0 || f >= numFaces) continue;
    const int* s = fs.getPtrVertices(f, 0);
    for (int k = 0; k < fs.getNumVertices(f, 0); ++k) {
      if (s[k] != point) continue;
      cornerUV = fs.getPtrUVindices(f, 0)[k];
      return true;
    }
  }
  for (int i = 0; i < faceCount; ++i) {
    const int f = faces[i];
    if (f < 0 || f >= numFaces) continue;
    const int* s = fs.getPtrVertices(f, 0);
    const int n = fs.getNumVertices(f, 0);
    for (int k = 0; k < n; ++k) {
      const int next = (k + 1) % n;
      const Vector3f& a = fs.m_points[s[k]];
      const Vector3f& b = fs.m_points[s[next]];
      Vector3f closest;
      if (distancePointSegment(p, a, b, closest) >= kOnEdge) continue;
      // The UV follows the share of the way from a to b: on an edge of length 4 with the closest
      // point 1 from a, t is 0.25 and uv is a quarter of b's value plus three quarters of a's. A
      // zero-length edge takes the value of a.
      const float length = (b - a).norm();
      const float t = length > 0 ? (closest - a).norm() / length : 0.0f;
      uv = uvAt(f, next) * t + uvAt(f, k) * (1 - t);
      return true;
    }
  }
  for (int i = 0; i < faceCount; ++i) {
    const int f = faces[i];
    if (f < 0 || f >= numFaces) continue;
    const int* s = fs.getPtrVertices(f, 0);
    const int n = fs.getNumVertices(f, 0);
    Vector3f normal;
    getNormal(normal, s, s + n, fs.m_points.begin(), true);
    normal.normalize();
    Vector3f across;
    // The plane contains p and the direction of the face normal, so for a point in the plane of
    // the face it cuts the face along a line through p. The places where that line meets the loop
    // supply the UVs to interpolate between.
    normal.findOrthogonalVector(across);
    const Plane plane(across, p);
    QsArray<Vector3f> hits;
    QsArray<Vector2f> hitUVs;
    for (int k = 0; k < n; ++k) {
      const int next = (k + 1) % n;
      Vector3f hit;
      float t = 0;
      const QsSegment edge(fs.m_points[s[k]], fs.m_points[s[next]]);
      if (interSegmentPlane(hit, t, edge, plane, kPlaneEps) != e_intersection) continue;
      hits.push_back(hit);
      hitUVs.push_back(uvAt(f, next) * t + uvAt(f, k) * (1 - t));
    }
    if (hits.size() < 2) continue;
    int far = 1;
    // A cut through a corner can hit both edges that meet there, giving one position twice. The
    // third hit then serves as the other end; without it this face is passed over.
    if (hits[0].equalsEps(hits[1], kPointEps)) {
      if (hits.size() < 3) continue;
      far = 2;
    }
    const float span = (hits[far] - hits[0]).norm();
    const float t = span > 0 ? (p - hits[0]).norm() / span : 0.0f;
    uv = hitUVs[far] * t + hitUVs[0] * (1 - t);
    return true;
  }
  return false;
}

}  // namespace

bool VxFaceSetData::transferPointsInThis(VxFaceSetData& other, bool withUVs, const int* list, int,
                                         const int* candidates, int candidateCount, bool mergeAll,
                                         QsArray<int>* map) {
  // A point list without candidates and without merging selects nothing to merge with: refused
  // before anything moves.
  if (list && !candidates && !mergeAll) return false;

  VxCoordsUVWData& uv = m_texCoords;
  VxCoordsUVWData& otherUV = other.m_texCoords;
  // Both sides must have UVs and agree on W, otherwise the UVs of other stay where they are. Once
  // pooled, the indices of other refer to this pool: with 10 values here before the insert, its
  // index 3 becomes 13.
  if (withUVs && uv.m_hasUV && otherUV.m_hasUV && uv.m_hasW == otherUV.m_hasW) {
    const int base = uv.m_uv.size();
    uv.m_uv.insert(uv.m_uv.end(), otherUV.m_uv.begin(), otherUV.m_uv.end());
    if (uv.m_hasW) uv.m_w.insert(uv.m_w.end(), otherUV.m_w.begin(), otherUV.m_w.end());
    for (int& i : otherUV.m_indices) i += base;
    otherUV.m_uv.clear();
    otherUV.m_w.clear();
  }

  const int n = m_points.size();
  const int m = other.m_points.size();
  // Plain append: the points of other keep their order behind the n present ones, so adding n
  // renumbers a slot. map is not written on this path.
  if (!candidates && !mergeAll) {
    m_points.insert(m_points.end(), other.m_points.begin(), other.m_points.end());
    m_numAddedPoints = m_points.size();
    for (int& s : other.m_vertices) s += n;
  } else {
    m_points.reserve(n + m);
    // Kept for the whole run when the caller wants no map.
    static QsArray<int> scratch;
    QsArray<int>& entry = map ? *map : scratch;
    entry.assign(m, 0);
    for (int i = 0; i < m; ++i) {
      const Vector3f p = other.m_points[i];
      int found = -1;
      if (candidates) {
        // Candidates take precedence over mergeAll. An index out of range is answered with a point
        // shifted by 1 in each coordinate, well beyond kPointEps at ordinary coordinates, so the
        // scan moves past it.
        const int k = firstCoincident(p, candidateCount, [&](int c) {
          const int index = candidates[c];
          return index >= 0 && index < m_points.size() ? m_points[index] : p + Vector3f(1, 1, 1);
        });
        if (k >= 0) found = candidates[k];
      } else {
        // m_points grows during the loop, so points of other that coincide among themselves are
        // merged too.
        found = firstCoincident(p, m_points.size(), [&](int j) { return m_points[j]; });
      }
      if (found < 0) {
        found = m_points.size();
        m_points.push_back(p);
      }
      entry[i] = found;
    }
    m_numAddedPoints = m_points.size();
    // With 8 points here, point 0 of other matching point 5 and point 1 being new, entry is {5,
    // 8}: slots holding 0 and 1 become 5 and 8. Slots outside [0, m) keep their value.
    for (int& s : other.m_vertices)
      if (s >= 0 && s < m) s = entry[s];
  }
  // other keeps its faces, whose slots now index the points of this set;
  // computeNewUVsForReplaceFBF relies on that.
  other.m_points.clear();
  return true;
}

bool VxFaceSetData::transferPointsInThis(VxFaceSetData& other, bool withUVs, bool mergeAll) {
  return transferPointsInThis(other, withUVs, nullptr, 0, nullptr, 0, mergeAll, nullptr);
}

bool VxFaceSetData::transferPointsInThis(QsArray<VxFaceSetData>& others, bool withUVs, bool mergeAll) {
  // Taken in order: with mergeAll, a later set also merges with points that an earlier one brought
  // in.
  for (VxFaceSetData& other : others) transferPointsInThis(other, withUVs, mergeAll);
  return true;
}

// Gives each slot of replacement an index into the UV pool of this set, where new values are
// stored as well. transferPointsInThis has to run first, because the slots are looked up in
// m_points. A replacement that already has UVs is refused.
bool VxFaceSetData::computeNewUVsForReplaceFBF(const int* faces, int faceCount, VxFaceSetData& replacement) {
  if (!m_texCoords.m_hasUV || replacement.m_texCoords.m_hasUV) return false;
  VxCoordsUVWData& out = replacement.m_texCoords;
  out.m_hasUV = true;
  out.m_indices.assign(replacement.m_vertices.size(), 0);
  for (int r = 0; r < replacement.m_vertices.size(); ++r) {
    const int point = replacement.m_vertices[r];
    int corner = -1;
    Vector2f uv(0, 0);
    if (point >= 0 && point < m_points.size())
      interpolateUV(*this, faces, faceCount, point, m_points[point], corner, uv);
    if (corner >= 0) {
      out.m_indices[r] = corner;
    } else {
      // The size before the push is the index of the new value. Values are not shared between
      // slots: a point off the corners that is used by three slots adds three. A slot out of range
      // gets (0, 0).
      out.m_indices[r] = m_texCoords.m_uv.size();
      m_texCoords.m_uv.push_back(uv);
    }
  }
  return true;
}

bool VxFaceSetData::computeNewUVsForReplaceFBF(const QsArray<int>& faces, VxFaceSetData& replacement) {
  return computeNewUVsForReplaceFBF(faces.begin(), faces.size(), replacement);
}

bool VxFaceSetData::computeNewUVsForReplaceFBF(const QsArray<int>& faces, QsArray<VxFaceSetData>& replacements) {
  if (!m_texCoords.m_hasUV) return false;
  for (int i = 0; i < faces.size() && i < replacements.size(); ++i)
    computeNewUVsForReplaceFBF(&faces[i], 1, replacements[i]);
  return true;
}

bool VxFaceSetData::computeNewUVsForReplaceFBF(const QsArray<QsArray<int>>& groups,
                                               QsArray<VxFaceSetData>& replacements) {
  if (!m_texCoords.m_hasUV) return false;
  bool result = true;
  // Unlike the face-by-face version above, the first refusal ends the loop; groups handled before
  // it keep their new UVs.
  for (int j = 0; j < groups.size() && j < replacements.size() && result; ++j)
    result = computeNewUVsForReplaceFBF(groups[j], replacements[j]);
  return result;
}

bool VxFaceSetData::replaceFacesByFaces(const QsArray<int>& faces, const QsArray<VxFaceSetData>& replacements,
                                        VxGeomModifData* modif) {
  bool keepUV = m_texCoords.m_hasUV;
  clearNormals();
  // Erasing comes first, so a single new face is the last one after addFaces.
  quickEraseFaces(faces, modif);
  for (int i = 0; i < replacements.size(); ++i) {
    const VxFaceSetData& r = replacements[i];
    if (!r.m_texCoords.m_hasUV) keepUV = false;
    const int n = r.getNumFaces();
    if (n > 0) addFaces(r, nullptr);
    if (!modif || i >= faces.size()) continue;
    const int old = faces[i];
    const bool known = old >= 0 && old < modif->m_facesToNew.size();
    // m_facesToNew holds the new index for one successor, -1 for none and -2 for several.
    // m_facesToOld grows by one entry per new face, each naming old: with 12 faces and 12 entries
    // before, adding 3 faces fills entries 12 to 14.
    if (n == 1) {
      if (known) modif->m_facesToNew[old] = getNumFaces() - 1;
      modif->m_facesToOld.push_back(old);
    } else if (n == 0) {
      if (known) modif->m_facesToNew[old] = -1;
    } else {
      if (known) modif->m_facesToNew[old] = -2;
      modif->m_facesToOld.resize(getNumFaces(), old);
    }
  }
  // One replacement without UVs drops them for the whole set, because isValid demands a UV index
  // for each slot.
  if (!keepUV) clearUVs();
  return true;
}

bool VxFaceSetData::replaceFacesByFaces(const QsArray<QsArray<int>>& groups,
                                        const QsArray<VxFaceSetData>& replacements, VxGeomModifData* modif) {
  bool keepUV = m_texCoords.m_hasUV;
  clearNormals();
  // Kept for the whole run.
  static QsArray<int> all;
  all.clear();
  for (const QsArray<int>& g : groups) all.insert(all.end(), g.begin(), g.end());
  quickEraseFaces(all, modif);
  // When the erase has left no face modification recorded, identity maps over the present faces
  // give the loop entries to change and to append to.
  if (modif && modif->m_facesModifType == e_topoModifNone) {
    modif->m_facesModifType = e_topoModifDefined;
    modif->m_facesToNew.assignArithmeticalSuite(getNumFaces(), 0, 1);
    modif->m_facesToOld = modif->m_facesToNew;
  }
  for (int j = 0; j < groups.size() && j < replacements.size(); ++j) {
    const VxFaceSetData& r = replacements[j];
    const QsArray<int>& g = groups[j];
    if (!r.m_texCoords.m_hasUV) keepUV = false;
    const int n = r.getNumFaces();
    if (n > 0) addFaces(r, nullptr);
    if (!modif) continue;
    QsArray<int>& toNew = modif->m_facesToNew;
    auto mapGroup = [&](int value) {
      for (int f : g)
        if (f >= 0 && f < toNew.size()) toNew[f] = value;
    };
    // Faces 2 and 5 merged into new face 9 both map to 9, while entry 9 of m_facesToOld is -2 for
    // several origins. An empty group gives -1 there, for no origin.
    if (n == 1) {
      const int added = getNumFaces() - 1;
      if (g.size() == 1) {
        mapGroup(added);
        modif->m_facesToOld.push_back(g[0]);
      } else {
        if (g.size() > 1) mapGroup(added);
        modif->m_facesToOld.push_back(g.size() > 1 ? -2 : -1);
      }
    } else if (n >= 2) {
      if (g.size() == 1) {
        mapGroup(-2);
        modif->m_facesToOld.resize(getNumFaces(), g[0]);
      } else {
        // Several faces replaced by several have no single counterpart, so both directions record
        // -1.
        mapGroup(-1);
        modif->m_facesToOld.resize(getNumFaces(), -1);
      }
    } else {
      mapGroup(-1);
    }
  }
  if (!keepUV) clearUVs();
  static VxGeomModifData scratch;
  // Runs once the slots are final. Its changes go to a record of their own, which addModif then
  // joins to the face maps in modif.
  cleanPoints(modif ? &scratch : nullptr, nullptr);
  if (modif) modif->addModif(scratch);
  return true;
}

bool VxFaceSetData::replaceFacesByFaces(const QsArray<int>& group, const VxFaceSetData& replacement,
                                        VxGeomModifData* modif) {
  const QsArray<QsArray<int>> groups(1, group);
  const QsArray<VxFaceSetData> replacements(1, replacement);
  return replaceFacesByFaces(groups, replacements, modif);
}
