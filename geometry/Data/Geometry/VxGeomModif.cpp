/*
 * Combines the changes of edits into one record: a bit code, the points that moved (m_pointModif)
 * and four renumbering levels, of which m_pointsModif is the one for points. Changes are appended
 * by the add methods, taken from an algorithm's change data by setModif and swapModif, or derived
 * from other records by build. The level classes work on the maps, while the code here picks the
 * call and keeps the bits in step. The bits are stored apart from the levels, so whoever writes a
 * level directly has to update them too.
 */
#include "geometry/Data/Geometry/VxGeomModif.h"

#include "geometry/Data/Geometry/VxGeomModifData.h"

#include <utility>

namespace {

// One level of the change data as a topology record; returns whether the code gets its bit.
bool levelFromData(VxGeomTopoModif& level, int32_t state, const QsArray<int>& toNew, const QsArray<int>& toOld) {
  if (state == e_topoModifDefined) {
    // Either map may be missing. With both empty the first branch is taken, and the level still
    // counts as defined.
    if (toOld.empty())
      level.setModifFromToNew(toNew, -1);
    else if (!toNew.empty())
      level.setModif(toNew, toOld);
    else
      level.setModifFromToOld(toOld, -1);
    return true;
  }
  if (state == e_topoModifUndefined) {
    level.setUndefinedModif();
    return true;
  }
  // Any other state means the level did not change, so old content must not survive here.
  level.clearModif();
  return false;
}

// The point part of the change data; returns whether the code gets bit 0x1.
bool pointsFromData(VxGeomPointModif& points, const VxGeomModifData& data) {
  points.clearModif();
  if (data.m_geomModifType == e_pointModifDefined) {
    // A non-empty index list wins over the flags; the flags are read only when the list is empty.
    if (!data.m_modifPoints.empty())
      points.setModif(data.m_modifPoints);
    else
      points.setModif(data.m_modifPointFlags);
    return true;
  }
  if (data.m_geomModifType == e_pointModifUndefined) {
    points.setUndefinedModif();
    return true;
  }
  return false;
}

// The map to new numbers has one entry per old element and the map to old numbers one per new
// element. For 5 faces reduced to 3, the sizes must be 5 and 3. A count of -1 skips its check.
bool validLevelSize(const VxGeomTopoModif& level, int oldCount, int newCount) {
  if (level.getModifType() != e_topoModifDefined) return true;
  if (oldCount != -1 && oldCount != level.getToNew().size()) return false;
  if (newCount != -1 && newCount != level.getToOld().size()) return false;
  return true;
}

}  // namespace

VxGeomModif::VxGeomModif() { clearModif(); }

void VxGeomModif::addModifType(int bits) {
  // The qualifier survives only if neither side moves points without it: 0x1001 plus 0x1 gives
  // 0x1, while 0x10 plus 0x1001 gives 0x1011 because the first side moves no points. An undefined
  // code (0x8FD) counts as an unqualified move, so adding 0x1001 leaves it equal to e_undefined.
  const bool addedUnqualified = (bits & e_pointsMoved) && !(bits & e_pointQualifier);
  const bool ownUnqualified = (m_modifType & e_pointsMoved) && !(m_modifType & e_pointQualifier);
  if (addedUnqualified || ownUnqualified) {
    m_modifType &= ~e_pointQualifier;
    bits &= ~e_pointQualifier;
  }
  if (bits & e_topologyBits) m_modifType &= ~e_hostBit;
  m_modifType |= bits;
}

void VxGeomModif::clearModif() {
  m_modifType = 0;
  m_pointModif.clearModif();
  m_facesModif.clearModif();
  m_edgesModif.clearModif();
  m_pointsModif.clearModif();
  m_indicesModif.clearModif();
}

void VxGeomModif::setUndefinedModif() {
  m_modifType = e_undefined;
  m_pointModif.setUndefinedModif();
  m_facesModif.setUndefinedModif();
  m_edgesModif.setUndefinedModif();
  m_pointsModif.setUndefinedModif();
  m_indicesModif.setUndefinedModif();
}

void VxGeomModif::setUndefinedGeomModif() {
  // The levels are cleared, not made undefined, so that dependents can keep their numbering and
  // refresh positions only.
  m_modifType = e_pointsMoved;
  m_pointModif.setUndefinedModif();
  m_facesModif.clearModif();
  m_edgesModif.clearModif();
  m_pointsModif.clearModif();
  m_indicesModif.clearModif();
}

// The code needs no update, as its bits say which levels changed and not in which direction.
void VxGeomModif::inverseModif() {
  m_facesModif.inverseModif();
  m_edgesModif.inverseModif();
  m_pointsModif.inverseModif();
  m_indicesModif.inverseModif();
}

void VxGeomModif::swapModif(VxGeomModif& other) {
  std::swap(m_modifType, other.m_modifType);
  m_pointModif.swapModif(other.m_pointModif);
  m_facesModif.swapModif(other.m_facesModif);
  m_edgesModif.swapModif(other.m_edgesModif);
  m_pointsModif.swapModif(other.m_pointsModif);
  m_indicesModif.swapModif(other.m_indicesModif);
}

void VxGeomModif::addModif(const VxGeomModif& later) {
  // The code alone decides: a later record with code 0 is skipped without a look at its levels.
  if (later.m_modifType == 0) return;
  addModifType(later.m_modifType);
  m_pointModif.addModif(later.m_pointModif);
  m_facesModif.addModif(later.m_facesModif);
  m_edgesModif.addModif(later.m_edgesModif);
  m_pointsModif.addModif(later.m_pointsModif);
  m_indicesModif.addModif(later.m_indicesModif);
}

void VxGeomModif::addPointsGeomModif(const VxGeomPointModif& points) {
  if (points.isNone()) return;
  addModifType(e_pointsMoved);
  m_pointModif.addModif(points);
}

void VxGeomModif::addTopoModif(VxGeomTopoModif& level, const VxGeomTopoModif& later, int bit) {
  if (later.isNone()) return;
  addModifType(bit);
  // A renumbering of any level, even of faces only, makes the point part undefined, so a list of
  // moved points gathered earlier is given up.
  m_pointModif.setUndefinedModif();
  level.addModif(later);
}

void VxGeomModif::addFacesTopoModif(const VxGeomTopoModif& level) {
  addTopoModif(m_facesModif, level, e_facesRenumbered);
}

void VxGeomModif::addEdgesTopoModif(const VxGeomTopoModif& level) {
  addTopoModif(m_edgesModif, level, e_edgesRenumbered);
}

void VxGeomModif::addPointsTopoModif(const VxGeomTopoModif& level) {
  addTopoModif(m_pointsModif, level, e_pointsRenumbered);
}

void VxGeomModif::addIndicesTopoModif(const VxGeomTopoModif& level) {
  addTopoModif(m_indicesModif, level, e_indicesRenumbered);
}

void VxGeomModif::setModif(const VxGeomModifData& data) {
  clearModif();
  // Undefined parts set just their own bits here. If all five are undefined the code is 0xF1, not
  // e_undefined, so isUndefined() stays false.
  if (pointsFromData(m_pointModif, data)) m_modifType |= e_pointsMoved;
  if (levelFromData(m_pointsModif, data.m_pointsModifType, data.m_pointsToNew, data.m_pointsToOld))
    m_modifType |= e_pointsRenumbered;
  if (levelFromData(m_facesModif, data.m_facesModifType, data.m_facesToNew, data.m_facesToOld))
    m_modifType |= e_facesRenumbered;
  if (levelFromData(m_edgesModif, data.m_edgesModifType, data.m_edgesToNew, data.m_edgesToOld))
    m_modifType |= e_edgesRenumbered;
  if (levelFromData(m_indicesModif, data.m_indicesModifType, data.m_indicesToNew, data.m_indicesToOld))
    m_modifType |= e_indicesRenumbered;
  if (data.m_pointQualifier) m_modifType |= e_pointQualifier;
}

void VxGeomModif::swapModif(VxGeomModifData& data) {
  m_modifType = 0;

  VxGeomPointModif points;
  // The new point part must be read before the data's state and list are overwritten with the
  // former ones below.
  if (pointsFromData(points, data)) m_modifType |= e_pointsMoved;
  m_pointModif.swapModif(points);
  // points now holds this record's former point part: hand its state and list to the data.
  data.m_geomModifType = points.getModifType();
  // The data gets the points back as an index list, so the list has to be built before it is
  // swapped out.
  points.buildModifIndices();
  data.m_modifPoints.swap(points.m_modifIndices);

  // References into this record and the data, so that one loop can treat the four levels alike.
  struct Level {
    VxGeomTopoModif& level;
    int32_t& state;
    QsArray<int>& toNew;
    QsArray<int>& toOld;
    int bits;
    int undefinedBits;
  };
  // An undefined vertex-slot level also flags the texture coordinates here (and only here).
  Level levels[] = {
      {m_pointsModif, data.m_pointsModifType, data.m_pointsToNew, data.m_pointsToOld, e_pointsRenumbered,
       e_pointsRenumbered},
      {m_facesModif, data.m_facesModifType, data.m_facesToNew, data.m_facesToOld, e_facesRenumbered,
       e_facesRenumbered},
      {m_edgesModif, data.m_edgesModifType, data.m_edgesToNew, data.m_edgesToOld, e_edgesRenumbered,
       e_edgesRenumbered},
      {m_indicesModif, data.m_indicesModifType, data.m_indicesToNew, data.m_indicesToOld, e_indicesRenumbered,
       e_indicesRenumbered | e_texCoordsChanged},
  };
  for (Level& l : levels) {
    VxGeomTopoModif built;
    // Both the level and its bits depend on l.state, which is overwritten further down with the
    // former level's state.
    if (levelFromData(built, l.state, l.toNew, l.toOld))
      m_modifType |= l.state == e_topoModifUndefined ? l.undefinedBits : l.bits;
    l.level.swapModif(built);
    // built now holds the former level.
    l.state = built.m_modifType;
    l.toNew.swap(built.m_toNew);
    l.toOld.swap(built.m_toOld);
  }
  if (data.m_pointQualifier) m_modifType |= e_pointQualifier;
}

// Starts from zero, so the bits for moved points, texture coordinates and the qualifier are
// dropped. Changed faces and vertex slots alone give 0xC0.
void VxGeomModif::setCodeFromLevels() {
  m_modifType = 0;
  if (!m_facesModif.isNone()) m_modifType |= e_facesRenumbered;
  if (!m_edgesModif.isNone()) m_modifType |= e_edgesRenumbered;
  if (!m_pointsModif.isNone()) m_modifType |= e_pointsRenumbered;
  if (!m_indicesModif.isNone()) m_modifType |= e_indicesRenumbered;
}

void VxGeomModif::build(const VxGeomModif& a, const VxGeomModif& b, const VxGeomModif& c) {
  m_facesModif.build(a.m_facesModif, b.m_facesModif, c.m_facesModif);
  m_edgesModif.build(a.m_edgesModif, b.m_edgesModif, c.m_edgesModif);
  m_pointsModif.build(a.m_pointsModif, b.m_pointsModif, c.m_pointsModif);
  m_indicesModif.build(a.m_indicesModif, b.m_indicesModif, c.m_indicesModif);
  setCodeFromLevels();
}

void VxGeomModif::build(const QsArray<const VxGeomModif*>& records) {
  QsArray<const VxGeomTopoModif*> faces, edges, points, indices;
  for (const VxGeomModif* r : records) {
    // One null record makes the whole record undefined, including the point part and the code. The
    // levels are built only after all records have passed this test.
    if (!r) {
      setUndefinedModif();
      return;
    }
    faces.push_back(&r->m_facesModif);
    edges.push_back(&r->m_edgesModif);
    points.push_back(&r->m_pointsModif);
    indices.push_back(&r->m_indicesModif);
  }
  m_facesModif.build(faces);
  m_edgesModif.build(edges);
  m_pointsModif.build(points);
  m_indicesModif.build(indices);
  setCodeFromLevels();
}

void VxGeomModif::build(const QsArray<const VxGeomModif*>& a, const QsArray<const VxGeomModif*>& b,
                        const QsArray<const VxGeomModif*>& c) {
  // The lists must be non-empty, equally long and free of nulls. The sizes are compared first, and
  // the loop does not start when they differ, so no list is indexed past its end.
  bool valid = !a.empty() && a.size() == b.size() && a.size() == c.size();
  for (int i = 0; valid && i < a.size(); ++i) valid = a[i] && b[i] && c[i];
  if (!valid) {
    setUndefinedModif();
    return;
  }
  // Levels built from three records are undefined whatever the records hold.
  m_facesModif.setUndefinedModif();
  m_edgesModif.setUndefinedModif();
  m_pointsModif.setUndefinedModif();
  m_indicesModif.setUndefinedModif();
  // With four undefined levels the code becomes 0xF0, unlike the e_undefined set for invalid lists
  // above.
  setCodeFromLevels();
}

bool VxGeomModif::hasValidFaceSize(int oldCount, int newCount) const {
  return validLevelSize(m_facesModif, oldCount, newCount);
}

bool VxGeomModif::hasValidEdgeSize(int oldCount, int newCount) const {
  return validLevelSize(m_edgesModif, oldCount, newCount);
}

bool VxGeomModif::hasValidIndicesSize(int oldCount, int newCount) const {
  return validLevelSize(m_indicesModif, oldCount, newCount);
}

bool VxGeomModif::hasValidPointSize(int oldCount, int newCount) const {
  return validLevelSize(m_pointsModif, oldCount, newCount);
}

// All old counts come before the new ones, and points come last in each group, after the vertex
// slots.
bool VxGeomModif::hasValidSize(int oldFaces, int oldEdges, int oldIndices, int oldPoints, int newFaces,
                               int newEdges, int newIndices, int newPoints) const {
  return hasValidFaceSize(oldFaces, newFaces) && hasValidEdgeSize(oldEdges, newEdges) &&
         hasValidIndicesSize(oldIndices, newIndices) && hasValidPointSize(oldPoints, newPoints);
}
