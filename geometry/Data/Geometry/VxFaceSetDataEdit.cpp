// Appending, erasing and inserting faces, loops and points of VxFaceSetData (general layout).
#include "core/QsBoolArray.h"
#include "geometry/Data/Geometry/VxEdgeData.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxFaceSetTopologyCacheData.h"
#include "geometry/Data/Geometry/VxFacesDesc.h"
#include "geometry/Data/Geometry/VxGeomModifData.h"
#include "geometry/Data/Geometry/VxIndexesDesc.h"

namespace {

// Points closer than this in every coordinate to an edge's end point are that end point.
constexpr float kEndTolerance = 0.0001f;

// Appends values[1 ...] + base to out: the offsets of an appended block after its leading 0.
void appendOffsets(QsArray<int>& out, const int* values, int count, int base) {
  // values[0] is skipped because the last offset already in out marks the same boundary. With base
  // 10, the offsets 0, 3, 7 append 13 and 17.
  for (int k = 1; k < count; ++k) out.push_back(values[k] + base);
}

// Offsets [0, n] from 0, non-decreasing.
bool offsetsFromZero(const int* offsets, int n) {
  if (!offsets || n < 0 || offsets[0] != 0) return false;
  for (int k = 0; k < n; ++k)
    if (offsets[k + 1] < offsets[k]) return false;
  return true;
}

// A one-face group in face-set form, filled by the point-on-edge operations.
struct FaceGroup {
  QsArray<int> faces{0, 1};
  QsArray<int> loops{0};
  QsArray<int> slots;
};

// Every face whose bit is set is replaced by its group (one face each, groups in face order).
void expandMarked(VxFaceSetData& fs, const QsBoolArray& marked, const QsArray<FaceGroup>& groups) {
  // The group for the i-th set bit must be groups[i], both in ascending face order. The
  // descriptors only point into the groups, whose arrays must stay alive and unchanged until
  // expandFaces has copied them.
  QsArray<int> faces;
  marked.getIndexesSet(faces);
  QsArray<VxFacesDesc> descs(groups.size());
  for (int i = 0; i < groups.size(); ++i) {
    descs[i].m_numFaces = 1;
    descs[i].m_faces = groups[i].faces.begin();
    descs[i].m_loops = groups[i].loops.begin();
    descs[i].m_vertices = groups[i].slots.begin();
  }
  VxIndexesDesc list;
  list.m_numIndices = faces.size();
  list.m_indices = faces.begin();
  fs.expandFaces(list, descs.begin());
}

// The face f as a one-face group: all its loops, and after every slot s for which
// insertAfter(s) gives a point (>= 0), that point.
template <class InsertAfter>
FaceGroup rebuildFace(const VxFaceSetData& fs, int f, InsertAfter insertAfter) {
  FaceGroup g;
  // Reads the offsets directly, so the set must already be in the general layout. A point after
  // the last slot of a loop lies on the closing edge: slots 4, 5, 6 with 9 after the last give 4,
  // 5, 6, 9.
  for (int l = fs.m_faces[f]; l < fs.m_faces[f + 1]; ++l) {
    for (int s = fs.m_loops[l]; s < fs.m_loops[l + 1]; ++s) {
      g.slots.push_back(fs.m_vertices[s]);
      const int point = insertAfter(s);
      if (point >= 0) g.slots.push_back(point);
    }
    g.loops.push_back(g.slots.size());
  }
  g.faces[1] = g.loops.size() - 1;
  return g;
}

}  // namespace

void VxFaceSetData::addData(const VxFaceSetData& other) {
  if (other.getNumFaces() == 0) return;
  if (other.m_allQuads) {
    VxFaceSetData general(other);
    general.generateFacesLoopsForQuadSet();
    addData(general);
    return;
  }
  generateFacesLoopsForQuadSet();
  clearNormals();
  VxCoordsUVWData& uv = m_texCoords;
  const VxCoordsUVWData& otherUV = other.m_texCoords;
  // UVs survive only if both sides have them and agree on W, since every slot needs an index into
  // one shared array. The added indices move by the old UV count: with 10 UVs here, index 3
  // becomes 13.
  if (uv.m_hasUV && otherUV.m_hasUV && uv.m_hasW == otherUV.m_hasW) {
    const int base = uv.m_uv.size();
    uv.m_uv.insert(uv.m_uv.end(), otherUV.m_uv.begin(), otherUV.m_uv.end());
    if (uv.m_hasW) uv.m_w.insert(uv.m_w.end(), otherUV.m_w.begin(), otherUV.m_w.end());
    for (int i : otherUV.m_indices) uv.m_indices.push_back(i + base);
  } else {
    clearUVs();
  }
  // Each base is taken before its array grows. Added slots move by the old point count, loop
  // offsets by the old slot count and face offsets by the old loop count.
  const int n = m_points.size();
  m_points.insert(m_points.end(), other.m_points.begin(), other.m_points.end());
  m_numAddedPoints = m_points.size();
  const int slotBase = m_vertices.size();
  const int loopBase = m_loops.size() - 1;
  for (int v : other.m_vertices) m_vertices.push_back(v + n);
  appendOffsets(m_loops, other.m_loops.begin(), other.m_loops.size(), slotBase);
  appendOffsets(m_faces, other.m_faces.begin(), other.m_faces.size(), loopBase);
}

void VxFaceSetData::addFace(const QsArray<int>& slots, const QsArray<int>* uvIndices, const QsArray<int>*,
                            const QsArray<Vector3f>*, VxGeomModifData*) {
  generateFacesLoopsForQuadSet();
  m_vertices.insert(m_vertices.end(), slots.begin(), slots.end());
  m_loops.push_back(m_vertices.size());
  m_faces.push_back(m_loops.size() - 1);
  if (uvIndices) m_texCoords.m_indices.insert(m_texCoords.m_indices.end(), uvIndices->begin(), uvIndices->end());
}

// Appends a block of faces whose slots refer to this set's own points: the slots are copied
// without a shift, only the offsets are moved. nF and nL count offsets, one more than the faces
// and loops, so nF < 2 means no face; normals are dropped even then.
void VxFaceSetData::addFaces(const int* faces, int nF, const int* loops, int nL, const int* slots, int nS,
                             const int* uv, const int*, const Vector3f*, VxGeomModifData* modif) {
  // If slots exist here without UVs, incoming UV indices are ignored, since the old slots would
  // have none; a set without slots accepts them.
  if (!m_texCoords.m_hasUV && !m_vertices.empty()) uv = nullptr;
  clearNormals();
  if (modif) modif->clearModif();
  if (nF < 2) return;
  generateFacesLoopsForQuadSet();
  const int numFaces = getNumFaces();
  const int slotBase = m_vertices.size();
  const int loopBase = m_loops.size() - 1;
  m_vertices.insert(m_vertices.end(), slots, slots + nS);
  if (uv)
    m_texCoords.m_indices.insert(m_texCoords.m_indices.end(), uv, uv + nS);
  else
    clearUVs();
  appendOffsets(m_loops, loops, nL, slotBase);
  appendOffsets(m_faces, faces, nF, loopBase);
  if (modif) {
    modif->m_facesModifType = e_topoModifDefined;
    // Old faces keep their numbers and added ones have no origin. With 3 faces before and 2 added,
    // m_facesToNew is 0, 1, 2 and m_facesToOld is 0, 1, 2, -1, -1.
    modif->m_facesToNew.assignArithmeticalSuite(numFaces, 0, 1);
    modif->m_facesToOld = modif->m_facesToNew;
    modif->m_facesToOld.resize(getNumFaces(), -1);
    modif->m_edgesModifType = modif->m_indicesModifType = e_topoModifUndefined;
    modif->m_pointsModifType = e_topoModifNone;
    modif->m_geomModifType = 0;
  }
}

void VxFaceSetData::addFaces(const QsArray<int>& faces, const QsArray<int>& loops, const QsArray<int>& slots,
                             const QsArray<int>* uvIndices, const QsArray<int>*, const QsArray<Vector3f>*,
                             VxGeomModifData* modif) {
  addFaces(faces.begin(), faces.size(), loops.begin(), loops.size(), slots.begin(), slots.size(),
           uvIndices ? uvIndices->begin() : nullptr, nullptr, nullptr, modif);
}

void VxFaceSetData::addFaces(const VxFaceSetData& other, VxGeomModifData* modif) {
  if (other.m_allQuads) {
    VxFaceSetData general(other);
    general.generateFacesLoopsForQuadSet();
    addFaces(general, modif);
    return;
  }
  // Only the indices of other are copied, not its points or UV values, so both sets must share the
  // same point and UV numbering; addData is the call for a set that brings its own points.
  const bool withUVs = m_texCoords.m_hasUV && other.m_texCoords.m_hasUV;
  addFaces(other.m_faces, other.m_loops, other.m_vertices, withUVs ? &other.m_texCoords.m_indices : nullptr,
           nullptr, nullptr, modif);
}

// Copies the listed faces with the points and UVs they use, numbering those in order of first use.
// Faces out of range are skipped, and a face listed twice is added twice over the same points.
void VxFaceSetData::addSelectedFaces(const VxFaceSetData& source, const QsArray<int>& faces, bool) {
  clearNormals();
  m_vertices.reserve(m_vertices.size() + 4 * faces.size());
  m_faces.reserve(m_faces.size() + faces.size());
  // UVs are copied only where every slot keeps one: both sides have them, or this side has no
  // slot yet; otherwise the slots would lose step with their UV indices.
  const bool withUVs = source.m_texCoords.m_hasUV && (m_texCoords.m_hasUV || m_vertices.empty());
  if (withUVs) {
    m_texCoords.m_hasUV = true;
    m_texCoords.setMappingType(VxCoordsUVWData::EXPLICIT_MAPPING);
  } else if (m_texCoords.m_hasUV) {
    clearUVs();
  }
  // Kept for the whole run: selections of large meshes are copied often.
  static QsArray<int> uvMap;
  // Maps each source point to its index here, -1 until first used; this way faces that share a
  // point in the source still share it in the copy.
  QsArray<int> pointMap(source.m_points.size(), -1);
  if (withUVs) uvMap.assign(source.m_texCoords.m_uv.size(), -1);
  const int numFaces = source.getNumFaces();
  for (int f : faces) {
    if (f < 0 || f >= numFaces) continue;
    for (int l = 0; l < source.getNumLoops(f); ++l) {
      const int* s = source.getPtrVertices(f, l);
      const int n = source.getNumVertices(f, l);
      const int* u = withUVs ? source.getPtrUVindices(f, l) : nullptr;
      for (int k = 0; k < n; ++k) {
        int& p = pointMap[s[k]];
        if (p < 0) {
          p = m_points.size();
          m_points.push_back(source.m_points[s[k]]);
        }
        m_vertices.push_back(p);
        if (withUVs) {
          // UVs have their own map because a point may carry different UVs in different faces.
          // With 20 UVs already here, the first one met becomes 20 and later slots reuse it.
          int& t = uvMap[u[k]];
          if (t < 0) {
            t = m_texCoords.m_uv.size();
            m_texCoords.m_uv.push_back(source.m_texCoords.m_uv[u[k]]);
          }
          m_texCoords.m_indices.push_back(t);
        }
      }
      m_loops.push_back(m_vertices.size());
    }
    m_faces.push_back(m_loops.size() - 1);
  }
  m_numAddedPoints = m_points.size();
}

void VxFaceSetData::replaceBySelectedFaces(const VxFaceSetData& source, const QsArray<int>& faces, bool flag) {
  // The set is emptied before the source is read, so source must be another object.
  clearData();
  addSelectedFaces(source, faces, flag);
}

// Compacts the arrays in place and leaves m_points alone, including points no face uses any more.
// Repeated indices and those out of range have no effect.
void VxFaceSetData::quickEraseFaces(const QsArray<int>& faces, VxGeomModifData* modif) {
  const int numFaces = getNumFaces();
  if (numFaces == 0 || faces.empty()) {
    if (modif) {
      modif->m_pointsModifType = modif->m_edgesModifType = modif->m_facesModifType =
          modif->m_indicesModifType = e_topoModifNone;
      modif->m_geomModifType = 0;
    }
    return;
  }
  generateFacesLoopsForQuadSet();
  QsBoolArray erased(numFaces, false);
  for (int f : faces)
    if (f >= 0 && f < numFaces) erased.set(f);
  // UV and normal indices move with the slots only when there is one per slot. The UV and normal
  // values themselves stay, so the kept indices remain valid.
  const bool withUVs = m_texCoords.m_hasUV && m_texCoords.m_indices.size() == m_vertices.size();
  const bool withNormals = !m_normals.empty() && m_normalIndices.size() == m_vertices.size();
  if (modif) {
    modif->m_facesToNew.assign(numFaces, -1);
    modif->m_facesToOld.clear();
  }
  // Writing never overtakes reading: every offset and slot is read before its place is reused.
  int keptFaces = 0, keptLoops = 0, keptSlots = 0;
  int loopBegin = m_faces[0];
  for (int f = 0; f < numFaces; ++f) {
    const int loopEnd = m_faces[f + 1];
    if (!erased.get(f)) {
      if (modif) {
        modif->m_facesToNew[f] = keptFaces;
        modif->m_facesToOld.push_back(f);
      }
      // This pass writes only the start offset of each kept face and loop; the closing offsets
      // follow after it. With face offsets 0, 1, 2, 3 and loop offsets 0, 4, 7, 10, erasing face 1
      // moves slots 7 to 9 down to 4 to 6 and ends with faces 0, 1, 2 and loops 0, 4, 7.
      m_faces[keptFaces++] = keptLoops;
      for (int l = loopBegin; l < loopEnd; ++l) {
        const int begin = m_loops[l];
        const int end = m_loops[l + 1];
        m_loops[keptLoops++] = keptSlots;
        for (int s = begin; s < end; ++s, ++keptSlots) {
          m_vertices[keptSlots] = m_vertices[s];
          if (withUVs) m_texCoords.m_indices[keptSlots] = m_texCoords.m_indices[s];
          if (withNormals) m_normalIndices[keptSlots] = m_normalIndices[s];
        }
      }
    }
    loopBegin = loopEnd;
  }
  m_faces.resize(keptFaces + 1);
  m_faces[keptFaces] = keptLoops;
  m_loops.resize(keptLoops + 1);
  m_loops[keptLoops] = keptSlots;
  m_vertices.resize(keptSlots);
  if (withUVs) m_texCoords.m_indices.resize(keptSlots);
  if (withNormals) m_normalIndices.resize(keptSlots);
  if (modif) {
    modif->m_facesModifType = e_topoModifDefined;
    modif->m_edgesModifType = modif->m_indicesModifType = e_topoModifUndefined;
    modif->m_pointsModifType = e_topoModifNone;
    modif->m_geomModifType = 0;
  }
}

// Replaces the i-th listed face by the faces of groups[i], whose slots index this set's points. A
// group with no face removes the listed one. Normals and UVs are lost even for untouched faces, as
// the groups carry point slots only. An empty list changes nothing and succeeds.
bool VxFaceSetData::expandFaces(const VxIndexesDesc& list, const VxFacesDesc* groups, VxEntity*,
                                QsArray<VxCoordsUVWData>*) {
  if (list.m_numIndices <= 0) return true;
  if (!list.m_indices || !groups) return false;
  const int numFaces = getNumFaces();
  // Everything is checked and sized before anything changes: a group set that does not fit is
  // refused with the mesh as it was.
  int newFaces = numFaces, newLoops = getNumLoops(), newSlots = getNumVertices();
  for (int i = 0; i < list.m_numIndices; ++i) {
    const int f = list.m_indices[i];
    // Strictly ascending indices exclude duplicates and let the rebuild below run through the list
    // and the faces together in one pass.
    if (f < 0 || f >= numFaces || (i > 0 && f <= list.m_indices[i - 1])) return false;
    const VxFacesDesc& g = groups[i];
    if (!offsetsFromZero(g.m_faces, g.m_numFaces)) return false;
    const int groupLoops = g.m_faces[g.m_numFaces];
    if (!offsetsFromZero(g.m_loops, groupLoops)) return false;
    const int groupSlots = g.m_loops[groupLoops];
    if (groupSlots > 0 && !g.m_vertices) return false;
    // A group stands in for one face, hence the minus 1. The pointer difference from face f to f +
    // 1 covers the slots of all loops of f. Replacing a quad by two triangles adds 1 face, 1 loop
    // and 6 - 4 = 2 slots.
    newFaces += g.m_numFaces - 1;
    newLoops += groupLoops - getNumLoops(f);
    newSlots += groupSlots - static_cast<int>(getPtrVertices(f + 1, 0) - getPtrVertices(f, 0));
  }
  generateFacesLoopsForQuadSet();
  clearNormals();
  clearUVs();
  QsArray<int> faces, loops, slots;
  faces.reserve(newFaces + 1);
  loops.reserve(newLoops + 1);
  slots.reserve(newSlots);
  faces.push_back(0);
  loops.push_back(0);
  int next = 0;
  for (int f = 0; f < numFaces; ++f) {
    if (next < list.m_numIndices && list.m_indices[next] == f) {
      const VxFacesDesc& g = groups[next++];
      const int slotBase = slots.size();
      const int loopBase = loops.size() - 1;
      const int groupLoops = g.m_faces[g.m_numFaces];
      slots.insert(slots.end(), g.m_vertices, g.m_vertices + g.m_loops[groupLoops]);
      appendOffsets(loops, g.m_loops, groupLoops + 1, slotBase);
      appendOffsets(faces, g.m_faces, g.m_numFaces + 1, loopBase);
      continue;
    }
    for (int l = m_faces[f]; l < m_faces[f + 1]; ++l) {
      slots.insert(slots.end(), m_vertices.begin() + m_loops[l], m_vertices.begin() + m_loops[l + 1]);
      loops.push_back(slots.size());
    }
    faces.push_back(loops.size() - 1);
  }
  m_faces.swap(faces);
  m_loops.swap(loops);
  m_vertices.swap(slots);
  return true;
}

void VxFaceSetData::insertLoops(const VxIndexesDesc& positions, const VxLoopsDesc* groups, VxEntity*) {
  if (positions.m_numIndices <= 0 || !positions.m_indices || !groups) return;
  const int numLoops = getNumLoops();
  // Positions beyond the loops, out of order, or groups that do not describe themselves are
  // refused before anything changes.
  for (int d = 0; d < positions.m_numIndices; ++d) {
    // Half of a position is the loop index to insert before; its parity picks the face at a
    // boundary: even starts the face beginning there, odd ends the one before. With 3 loops, 2 and
    // 3 both insert before loop 1, and 6 or 7 after the last loop.
    const int pos = positions.m_indices[d];
    if (pos < 0 || pos / 2 > numLoops || (d > 0 && pos <= positions.m_indices[d - 1])) return;
    if (!offsetsFromZero(groups[d].m_loops, groups[d].m_numLoops)) return;
    if (groups[d].m_loops[groups[d].m_numLoops] > 0 && !groups[d].m_vertices) return;
  }
  generateFacesLoopsForQuadSet();
  clearNormals();
  clearUVs();
  // Loops inserted at index 0 can only start the first face, loops inserted after the last loop
  // only end the last face.
  auto endsFace = [&](int k) {
    const int l = positions.m_indices[k] / 2;
    return (positions.m_indices[k] % 2 == 1 && l > 0) || l == numLoops;
  };
  QsArray<int> loops{0};
  QsArray<int> slots;
  auto insertGroup = [&](const VxLoopsDesc& g) {
    const int base = slots.size();
    slots.insert(slots.end(), g.m_vertices, g.m_vertices + g.m_loops[g.m_numLoops]);
    appendOffsets(loops, g.m_loops, g.m_numLoops + 1, base);
  };
  int d = 0;
  for (int l = 0; l <= numLoops; ++l) {
    // Positions ascend strictly, so at most two groups, 2l and 2l + 1, fall in this range. The odd
    // one is second in the list but may have to be written first, hence the two passes.
    const int first = d;
    while (d < positions.m_numIndices && positions.m_indices[d] / 2 == l) ++d;
    // At one loop index the loops ending the previous face come before those starting the next.
    for (int k = first; k < d; ++k)
      if (endsFace(k)) insertGroup(groups[k]);
    for (int k = first; k < d; ++k)
      if (!endsFace(k)) insertGroup(groups[k]);
    if (l < numLoops) {
      slots.insert(slots.end(), m_vertices.begin() + m_loops[l], m_vertices.begin() + m_loops[l + 1]);
      loops.push_back(slots.size());
    }
  }
  // A face boundary at loop index a moves by the loops inserted below a and those ending the
  // face before it at a.
  QsArray<int> below(numLoops + 2, 0);
  QsArray<int> endingAt(numLoops + 1, 0);
  for (int k = 0; k < positions.m_numIndices; ++k) {
    const int l = positions.m_indices[k] / 2;
    below[l + 1] += groups[k].m_numLoops;
    if (endsFace(k)) endingAt[l] += groups[k].m_numLoops;
  }
  // Turns counts per index into counts below an index, so below[a] excludes what is inserted at a
  // itself.
  for (int l = 0; l <= numLoops; ++l) below[l + 1] += below[l];
  // With face offsets 0, 1, 3, one loop inserted at position 3 gives endingAt[1] = 1 and below[3]
  // = 1, so the offsets become 0, 2, 4 and the first face gains it. At position 2 they become 0,
  // 1, 4 and the second face gains it.
  for (int& a : m_faces) a += below[a] + endingAt[a];
  m_loops.swap(loops);
  m_vertices.swap(slots);
}

void VxFaceSetData::eraseLoops(const VxIndexesDesc& list, VxEntity*) {
  const int numLoops = getNumLoops();
  if (numLoops == 0 || list.m_numIndices <= 0 || !list.m_indices) return;
  generateFacesLoopsForQuadSet();
  QsBoolArray erased(numLoops, false);
  for (int k = 0; k < list.m_numIndices; ++k)
    if (list.m_indices[k] >= 0 && list.m_indices[k] < numLoops) erased.set(list.m_indices[k]);
  clearNormals();
  const bool withUVs = m_texCoords.m_hasUV && m_texCoords.m_indices.size() == m_vertices.size();
  QsArray<int> faces{0}, loops{0}, slots, uv;
  for (int f = 0; f + 1 < m_faces.size(); ++f) {
    for (int l = m_faces[f]; l < m_faces[f + 1]; ++l) {
      if (erased.get(l)) continue;
      for (int s = m_loops[l]; s < m_loops[l + 1]; ++s) {
        slots.push_back(m_vertices[s]);
        if (withUVs) uv.push_back(m_texCoords.m_indices[s]);
      }
      loops.push_back(slots.size());
    }
    // A face is closed only if it gained a loop, so a face that lost all its loops disappears and
    // later faces move down. With face offsets 0, 1, 3, erasing loop 0 leaves 0, 2.
    if (loops.size() - 1 > faces.back()) faces.push_back(loops.size() - 1);
  }
  m_faces.swap(faces);
  m_loops.swap(loops);
  m_vertices.swap(slots);
  if (withUVs) m_texCoords.m_indices.swap(uv);
}

// Places points[i] on edge edges[i] and reports the point index used in pointOfEdge, which has one
// entry per edge of the set; edges not listed stay at 0. Edges out of range are skipped, and if
// one is listed twice the first point wins. With unequal list sizes nothing happens.
void VxFaceSetData::addPoints2Edges(const QsArray<Vector3f>& points, QsArray<int> edges, QsArray<int>& pointOfEdge,
                                    VxEntity*) {
  if (points.size() != edges.size()) return;
  generateFacesLoopsForQuadSet();
  clearNormals();
  clearUVs();
  // The cache is built after the switch to the general layout, since its slot edges are looked up
  // with the slot numbers rebuildFace passes.
  VxFaceSetTopologyCacheData topo;
  topo.buildCache(1 | 16 | 2, *this);
  const QsArray<VxEdgeData>& all = topo.m_edges.getEdges();
  const VxEdge2FacesCacheData& e2f = topo.m_edge2Faces;
  pointOfEdge.assign(all.size(), 0);
  QsBoolArray given(all.size(), false);
  QsBoolArray split(all.size(), false);
  QsBoolArray marked(getNumFaces(), false);
  for (int i = 0; i < edges.size(); ++i) {
    const int e = edges[i];
    if (e < 0 || e >= all.size() || given.get(e)) continue;
    given.set(e);
    for (int j = 0; j < e2f.getNumFaces(e); ++j) marked.set(e2f.getFacesIndexes(e)[j].getIndex());
    if (points[i].equalsEps(m_points[all[e].getFirst()], kEndTolerance)) {
      pointOfEdge[e] = all[e].getFirst();
    } else if (points[i].equalsEps(m_points[all[e].getSecond()], kEndTolerance)) {
      pointOfEdge[e] = all[e].getSecond();
    } else {
      pointOfEdge[e] = m_points.size();
      m_points.push_back(points[i]);
      // Only a new point splits the edge. An end point is already a corner of the faces, and
      // inserting it would repeat a slot.
      split.set(e);
    }
  }
  const QsArray<DirIndex>& slotEdges = topo.m_faceAsEdges.m_entries;
  QsArray<FaceGroup> groups;
  for (int f = marked.findFirst(true); f >= 0; f = marked.findFirst(true, f + 1)) {
    groups.push_back(rebuildFace(*this, f, [&](int s) {
      // Marked faces along a split edge receive the same point index, which keeps neighbours
      // joined there.
      const int e = slotEdges[s].getIndex();
      return split.get(e) ? pointOfEdge[e] : -1;
    }));
  }
  // All groups are built before any face is replaced, because rebuildFace reads the offsets and
  // edge numbers of the unexpanded mesh.
  expandMarked(*this, marked, groups);
}

// Returns the index of the point now on the edge, or -1 for no points or an edge out of range. If
// points[0] coincides with an end point, that end point is returned before the layout, normals or
// UVs are touched.
int VxFaceSetData::addPoints2Edge(const QsArray<Vector3f>& points, int edge, int, VxEntity*) {
  if (points.empty()) return -1;
  VxFaceSetTopologyCacheData topo;
  topo.buildCache(1, *this);
  const QsArray<VxEdgeData>& all = topo.m_edges.getEdges();
  if (edge < 0 || edge >= all.size()) return -1;
  const VxEdgeData e = all[edge];
  if (points[0].equalsEps(m_points[e.getFirst()], kEndTolerance)) return e.getFirst();
  if (points[0].equalsEps(m_points[e.getSecond()], kEndTolerance)) return e.getSecond();
  // Edge numbers do not depend on the layout: the general one is needed to rebuild faces.
  generateFacesLoopsForQuadSet();
  clearNormals();
  clearUVs();
  topo.buildCache(16 | 2, *this);
  // The point placed on the edge is the one appended, not some earlier equal point.
  const int result = m_points.size();
  m_points.insert(m_points.end(), points.begin(), points.end());
  const VxEdge2FacesCacheData& e2f = topo.m_edge2Faces;
  const QsArray<DirIndex>& slotEdges = topo.m_faceAsEdges.m_entries;
  QsBoolArray marked(getNumFaces(), false);
  for (int j = 0; j < e2f.getNumFaces(edge); ++j) marked.set(e2f.getFacesIndexes(edge)[j].getIndex());
  QsArray<FaceGroup> groups;
  for (int f = marked.findFirst(true); f >= 0; f = marked.findFirst(true, f + 1))
    groups.push_back(rebuildFace(*this, f, [&](int s) { return slotEdges[s].getIndex() == edge ? result : -1; }));
  expandMarked(*this, marked, groups);
  return result;
}

// Returns what addPoints2Edge returns for a one-point list: -1 for an edge out of range, or an
// existing index when the point coincides with an end of the edge.
int VxFaceSetData::addPoint2Edge(const Vector3f& point, int edge, int flag, VxEntity* entity) {
  const QsArray<Vector3f> points{point};
  return addPoints2Edge(points, edge, flag, entity);
}
