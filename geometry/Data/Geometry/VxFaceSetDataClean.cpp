// Cleaning of VxFaceSetData: coincident and unused points, degenerate loops and faces.
#include "core/QsBoolArray.h"
#include "geometry/Data/Geometry/VxEqualRuns.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxGeomModifData.h"
#include "geometry/Data/Geometry/VxPointOrder.h"
#include "geometry/Data/Geometry/VxTolerantOrder.h"

namespace {

// Point indices in the tolerant order; classes: one rank per run of coincident points.
void sortPoints(QsArray<int>& order, QsArray<int>& classes, const Vector3f* points, int n) {
  // The points are handed on as one flat run of floats, so a Vector3f may contain nothing but its
  // three coordinates.
  static_assert(sizeof(Vector3f) == 3 * sizeof(float));
  tolerantLexOrder(order, n, n > 0 ? points->getValue() : nullptr, 3, 3, kPointOrderTolerance, &classes);
}

// points becomes points[kept[0]], points[kept[1]], ...
void takePoints(QsArray<Vector3f>& points, const QsArray<int>& kept) {
  // Builds a new array instead of moving points in place, so kept may be in any order: kept 2 0
  // yields the old point 2, then the old point 0.
  QsArray<Vector3f> out(kept.size());
  for (int k = 0; k < kept.size(); ++k) out[k] = points[kept[k]];
  points.swap(out);
}

// cleanPoints with the points of except kept out of every merge.
void cleanPointsExcept(VxFaceSetData& fs, VxGeomModifData* modif, const QsBoolArray* only,
                       const QsBoolArray* except) {
  if (modif) modif->clearModif();
  const int n = fs.m_points.size();
  if (fs.getNumFaces() == 0) {
    // No face uses any point: all go, and the record says so.
    if (modif && n > 0) {
      // Each old point maps to -1, the mark for a removed point.
      modif->m_pointsToNew.assign(n, -1);
      modif->m_pointsModifType = e_topoModifDefined;
      modif->m_edgesModifType = e_topoModifUndefined;
    }
    fs.m_points.clear();
    fs.m_numAddedPoints = 0;
    fs.m_texCoords.clear();
    fs.m_loops.assign(1, 0);
    fs.m_vertices.clear();
    return;
  }
  fs.m_numAddedPoints = n;
  if (n == 0) return;

  // The order and classes are scratch kept for the whole run (see tolerantLexOrder).
  static thread_local QsArray<int> order, classes;
  QsArray<int> map, kept;
  sortPoints(order, classes, fs.m_points.begin(), n);
  // The two results run in opposite directions: map takes an old point number to its new one,
  // while kept lists the old point behind each new one. Points and slots must both be updated from
  // the same call, or the slots would name the wrong points.
  mergeEqualRuns(n, order, classes, only, except, fs.m_vertices.begin(), fs.m_vertices.size(), map, kept);
  takePoints(fs.m_points, kept);
  fs.m_numAddedPoints = kept.size();
  renumberSlots(fs.m_vertices.begin(), fs.m_vertices.size(), map);
  if (modif) {
    // The swap takes the contents of map away, so it has to come after the slots have been
    // renumbered.
    modif->m_pointsToNew.swap(map);
    modif->m_pointsModifType = e_topoModifDefined;
    // Without a lost point the edges keep their end points up to renumbering, so their state is
    // left alone.
    if (kept.size() < n) modif->m_edgesModifType = e_topoModifUndefined;
  }
}

// The order of the three steps matters. Merging points can leave repeated slots and spikes, which
// the topology pass then removes, and the faces dropped there may leave points without any user
// for the last step to erase.
void cleanFaceSetExcept(VxFaceSetData& fs, bool eraseUnused, const QsBoolArray* only, const QsBoolArray* except,
                        VxGeomModifData* modif) {
  // A face set without faces keeps its points here, whereas cleanPoints called directly would
  // remove them all.
  if (fs.getNumFaces() == 0) return;
  if (!modif) {
    cleanPointsExcept(fs, nullptr, only, except);
    fs.cleanFaceSetTopo(nullptr);
    fs.eraseUnusedPoints(nullptr);
    return;
  }
  // Scratch kept for the whole run so that repeated cleaning does not allocate.
  static VxGeomModifData scratch;
  static QsArray<int> scratchMap;
  modif->clearModif();
  cleanPointsExcept(fs, modif, only, except);
  scratch.clearModif();
  // The topology pass clears the record it is given, so passing modif itself would wipe out the
  // point renumbering just stored there.
  fs.cleanFaceSetTopo(&scratch);
  modif->addModif(scratch);
  if (eraseUnused) {
    fs.eraseUnusedPoints(&scratchMap);
    // This second renumbering is indexed by the point numbers left by the merge, not by those the
    // caller started with.
    modif->addToNewPoints(scratchMap);
  }
}

}  // namespace

void VxFaceSetData::cleanPoints(VxGeomModifData* modif, const QsBoolArray* only) {
  cleanPointsExcept(*this, modif, only, nullptr);
}

void VxFaceSetData::cleanSpecifiedPoints(const QsArray<int>& points, VxGeomModifData* modif) {
  if (modif) modif->clearModif();
  if (points.empty()) return;
  const int n = m_points.size();
  // The bitmap drops out-of-range entries and makes a point listed twice count once.
  QsBoolArray listed(n, false);
  for (int index : points)
    if (index >= 0 && index < n) listed.set(index);

  QsArray<int> aside;
  QsArray<Vector3f> values;
  for (int i = 0; i < n; ++i) {
    if (!listed.get(i)) continue;
    // aside and values grow together, so position k in the sort below stands for point aside[k] of
    // the full array.
    aside.push_back(i);
    values.push_back(m_points[i]);
  }
  QsArray<int> order, classes, map, kept;
  sortPoints(order, classes, values.begin(), values.size());
  const bool merged =
      mergeSpecifiedRuns(n, listed, m_vertices.begin(), m_vertices.size(), aside, order, classes, map, kept);
  takePoints(m_points, kept);
  m_numAddedPoints = kept.size();
  renumberSlots(m_vertices.begin(), m_vertices.size(), map);
  if (modif) {
    modif->m_pointsToNew.swap(map);
    modif->m_pointsModifType = e_topoModifDefined;
    if (merged) modif->m_edgesModifType = e_topoModifUndefined;
  }
}

// renumber serves twice: first as a mark, -1 for unused and 0 for used, then as the new number.
// With four points and slots 0 2 3 it ends as 0 -1 1 2, and kept as 0 2 3.
void VxFaceSetData::eraseUnusedPoints(QsArray<int>* map) {
  const int n = m_points.size();
  QsArray<int> renumber(n, -1);
  for (int s : m_vertices)
    if (s >= 0 && s < n) renumber[s] = 0;
  QsArray<int> kept;
  for (int i = 0; i < n; ++i) {
    if (renumber[i] < 0) continue;
    renumber[i] = kept.size();
    kept.push_back(i);
  }
  if (kept.size() < n) takePoints(m_points, kept);
  m_numAddedPoints = kept.size();
  renumberSlots(m_vertices.begin(), m_vertices.size(), renumber);
  if (map) map->swap(renumber);
}

// Compacts faces, loops and slots in a single forward pass with one write position for each array,
// and shortens the arrays only at the end. The raw index pointers taken below therefore stay valid
// throughout the loop.
void VxFaceSetData::cleanFaceSetTopo(VxGeomModifData* modif) {
  if (modif) modif->clearModif();
  // The all-quad layout has no loop offsets to compact: it is left as it is.
  if (m_allQuads || getNumFaces() == 0) return;

  // Indices are moved only when there is exactly one per slot; otherwise they cannot be matched to
  // slots and are left untouched.
  const bool withNormals = !m_normals.empty() && m_normalIndices.size() == m_vertices.size();
  const bool withUVs = m_texCoords.m_hasUV && m_texCoords.m_indices.size() == m_vertices.size();
  int* uv = m_texCoords.m_indices.begin();
  int* nrm = m_normalIndices.begin();
  const int numFaces = getNumFaces();
  int keptFaces = 0, keptLoops = 0, keptSlots = 0;
  bool slotRemoved = false;
  bool faceDropped = false;
  // Offsets and slots are only rewritten at or before the position being read.
  QsArray<int> values;
  int loopBegin = m_faces[0];
  for (int f = 0; f < numFaces; ++f) {
    const int loopEnd = m_faces[f + 1];
    const int loopsBefore = keptLoops;
    for (int l = loopBegin; l < loopEnd; ++l) {
      const int begin = m_loops[l];
      const int end = m_loops[l + 1];
      const int n = end - begin;
      const int slotsBefore = keptSlots;
      if (n >= 3) {
        // The loop's values before the pass: keep them aside while slots move down.
        values.assign(m_vertices.begin() + begin, m_vertices.begin() + end);
        // Wraps round the loop's end, so the last slots are compared with the first ones. Those
        // may already be overwritten in m_vertices, which is why the comparison uses the copy.
        auto at = [&](int i) { return values[i % n]; };
        for (int i = 0; i < n;) {
          const int v = values[i];
          // Skips the first a and the b of a spike a-b-a and goes on from the second a: 1 2 1 3 4
          // becomes 1 3 4. The wrap finds spikes across the end as well: 1 3 4 1 5 also becomes 1
          // 3 4.
          if (v == at(i + 2)) {
            i += i == n - 1 ? 1 : 2;
            continue;
          }
          // Of a run of equal points the last slot survives, with its own UV and normal index: 5 5
          // 6 7 keeps the second 5. At the loop's end it is the closing repeat that goes, so 5 6 7
          // 5 becomes 5 6 7.
          if ((i == n - 1 && v == values[0]) || v == at(i + 1) || v == -1) {
            ++i;
            continue;
          }
          m_vertices[keptSlots] = v;
          // No copy is needed for the indices, as the write position never passes the slot being
          // read.
          if (withNormals) nrm[keptSlots] = nrm[begin + i];
          if (withUVs) uv[keptSlots] = uv[begin + i];
          ++keptSlots;
          ++i;
        }
      }
      if (keptSlots - slotsBefore < 3) {
        // Rewinding discards the slots already written for this loop; the next loop overwrites
        // them.
        keptSlots = slotsBefore;
      } else {
        m_loops[keptLoops] = slotsBefore;
        ++keptLoops;
      }
      // Also true for a dropped loop that had slots, since its kept count is now 0. An empty loop
      // that is dropped does not count.
      if (keptSlots - slotsBefore != n) slotRemoved = true;
    }
    loopBegin = loopEnd;
    if (keptLoops > loopsBefore) {
      m_faces[keptFaces] = loopsBefore;
      if (modif && faceDropped) modif->m_facesToNew[f] = keptFaces;
      ++keptFaces;
    } else {
      if (modif && !faceDropped) {
        // The face map is built only at the first dropped face: the faces before it keep their
        // numbers and the rest start at -1 until they are kept. With four faces of which face 1 is
        // dropped, it ends as 0 -1 1 2.
        modif->m_facesToOld.clear();
        modif->m_facesToNew.assign(numFaces, -1);
        for (int g = 0; g < f; ++g) modif->m_facesToNew[g] = g;
      }
      faceDropped = true;
    }
  }
  m_faces.resize(keptFaces + 1);
  // The closing offsets are written last, once the totals are known. If all faces were dropped,
  // both arrays are back to their single 0.
  m_faces[keptFaces] = keptLoops;
  m_loops.resize(keptLoops + 1);
  m_loops[keptLoops] = keptSlots;
  m_vertices.resize(keptSlots);
  if (withNormals) m_normalIndices.resize(keptSlots);
  if (withUVs) m_texCoords.m_indices.resize(keptSlots);
  if (modif) {
    if (faceDropped) modif->m_facesModifType = e_topoModifDefined;
    if (slotRemoved) modif->m_edgesModifType = modif->m_indicesModifType = e_topoModifUndefined;
  }
}

void VxFaceSetData::cleanFaceSet(bool eraseUnused, const QsBoolArray* only, VxGeomModifData* modif) {
  cleanFaceSetExcept(*this, eraseUnused, only, nullptr, modif);
}

void VxFaceSetData::cleanFaceSetAtSpecifiedPoints(const QsArray<int>& points, VxGeomModifData* modif) {
  QsBoolArray bits(m_points.size(), false);
  for (int p : points)
    if (p >= 0 && p < bits.size()) bits.set(p);
  cleanFaceSet(false, &bits, modif);
}

void VxFaceSetData::cleanFaceSetAtSpecifiedPoints(const QsBoolArray& points, VxGeomModifData* modif) {
  const QsBoolArray bits(points);
  cleanFaceSet(false, &bits, modif);
}

void VxFaceSetData::cleanFaceSetExceptPoints(const QsArray<int>& points, VxGeomModifData* modif) {
  // The listed points are masked out of the merge rather than moved away: a place far from all
  // points is not reliably distinct in float once the coordinates are large.
  QsBoolArray except(m_points.size(), false);
  for (int p : points)
    if (p >= 0 && p < except.size()) except.set(p);
  // The mask only prevents merging: a listed point that no slot uses is still erased by the last
  // step.
  cleanFaceSetExcept(*this, true, nullptr, &except, modif);
}
