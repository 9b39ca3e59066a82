/*
 * Keeps one edit's renumbering as plain index maps, a to-new and a to-old map with a state per
 * level, and joins successive edits. Joining means sending the entries of one map through another:
 * to-new entries of the earlier edit go through the later to-new map, while to-old entries of the
 * later edit go through the earlier to-old map. addModif applies this to each of the four levels
 * separately, and the applyTopoModif overloads use the same lookup to carry index lists and bit
 * sets across an edit. Negative entries pass through unchanged, so their marks survive the chain.
 */
#include "geometry/Data/Geometry/VxGeomModifData.h"

#include <utility>

namespace {

// first followed by second: every entry t >= 0 of first becomes second[t]. An entry past the
// end of second (possible when second was derived by inversion, which only reaches the largest
// index it mentions) names an element the later edit did not carry over: it reads as -1.
void compose(QsArray<int>& first, const QsArray<int>& second) {
  // With first {2, -1, 0} and second {5, 7} the result is {-1, -1, 5}: 2 lies past the end, -1 is
  // kept and 0 becomes 5. The two must be different arrays, because first is overwritten while
  // second is still being read.
  for (int& t : first)
    if (t >= 0) t = t < second.size() ? second[t] : -1;
}

// A to-old map of the first edit, preceded on the later side by the to-old map laterToOld:
// a copy of laterToOld with every entry s >= 0 replaced by toOld[s] (-1 past its end).
void composeToOld(QsArray<int>& toOld, const QsArray<int>& laterToOld) {
  // The result has one entry per element after the later edit, so its length comes from
  // laterToOld. For toOld {3, 1} and laterToOld {1, -1, 0} it is {1, -1, 3}.
  QsArray<int> result = laterToOld;
  compose(result, toOld);
  toOld.swap(result);
}

QsArray<int> inverse(const QsArray<int>& map) {
  QsArray<int> out;
  // No count is passed, so {2, 0} gives {1, -1, 0}, sized by the largest entry, and a map without
  // any entry >= 0 gives an empty array.
  VxGeomTopoModif::inverseMap(out, map.size(), map.begin());
  return out;
}

void addLevel(int32_t& type, QsArray<int>& toNew, QsArray<int>& toOld, int32_t laterType,
              const QsArray<int>& laterToNew, const QsArray<int>& laterToOld) {
  // An undefined edit on either side absorbs the other, since a chain with one unknown step cannot
  // be described; the maps are dropped with it.
  if (type == e_topoModifUndefined || laterType == e_topoModifUndefined) {
    type = e_topoModifUndefined;
    toNew.clear();
    toOld.clear();
    return;
  }
  if (laterType == e_topoModifNone) return;
  // The earlier edit changed nothing here, so old indices equal the later edit's input indices and
  // its maps hold for the whole chain as they are.
  if (type == e_topoModifNone) {
    type = e_topoModifDefined;
    toNew = laterToNew;
    toOld = laterToOld;
    return;
  }
  // With no map on either side there is nothing to send indices through, so the maps of the other
  // edit stand alone.
  if (laterToNew.empty() && laterToOld.empty()) return;
  if (toNew.empty() && toOld.empty()) {
    toNew = laterToNew;
    toOld = laterToOld;
    return;
  }
  // A direction is produced when either edit gives it; a missing map of an edit is derived
  // from its other map by inversion, always from the maps as they were before this call.
  const bool needNew = !toNew.empty() || !laterToNew.empty();
  const bool needOld = !toOld.empty() || !laterToOld.empty();
  QsArray<int> resultNew, resultOld;
  if (needNew) {
    // Example: the earlier edit gives only to-new {1, 0} and the later one only to-old {1, 0}.
    // Each missing map is inverted to {1, 0}, and both results become {0, 1}, the two swaps
    // cancelling out.
    resultNew = toNew.empty() ? inverse(toOld) : toNew;
    compose(resultNew, laterToNew.empty() ? inverse(laterToOld) : laterToNew);
  }
  if (needOld) {
    resultOld = toOld.empty() ? inverse(toNew) : toOld;
    composeToOld(resultOld, laterToOld.empty() ? inverse(laterToNew) : laterToOld);
  }
  // A direction that neither edit supplied was never filled and therefore stays empty.
  toNew.swap(resultNew);
  toOld.swap(resultOld);
}

}  // namespace

VxGeomModifData::VxGeomModifData() = default;

VxGeomModifData::VxGeomModifData(const VxGeomModifData& other) { copyFrom(other); }

VxGeomModifData& VxGeomModifData::operator=(const VxGeomModifData& other) {
  if (this != &other) copyFrom(other);
  return *this;
}

// Shared by the copy constructor and the assignment. A new map, state or flag has to be added here
// by hand, and in swapModif and clearModif as well.
void VxGeomModifData::copyFrom(const VxGeomModifData& other) {
  m_pointsToNew = other.m_pointsToNew;
  m_pointsToOld = other.m_pointsToOld;
  m_edgesToNew = other.m_edgesToNew;
  m_edgesToOld = other.m_edgesToOld;
  m_facesToNew = other.m_facesToNew;
  m_facesToOld = other.m_facesToOld;
  m_indicesToNew = other.m_indicesToNew;
  m_indicesToOld = other.m_indicesToOld;
  m_pointsModifType = other.m_pointsModifType;
  m_edgesModifType = other.m_edgesModifType;
  m_facesModifType = other.m_facesModifType;
  m_indicesModifType = other.m_indicesModifType;
  m_geomModifType = other.m_geomModifType;
  m_pointQualifier = other.m_pointQualifier;
}

void VxGeomModifData::swapModif(VxGeomModifData& other) {
  m_pointsToNew.swap(other.m_pointsToNew);
  m_pointsToOld.swap(other.m_pointsToOld);
  m_edgesToNew.swap(other.m_edgesToNew);
  m_edgesToOld.swap(other.m_edgesToOld);
  m_facesToNew.swap(other.m_facesToNew);
  m_facesToOld.swap(other.m_facesToOld);
  m_indicesToNew.swap(other.m_indicesToNew);
  m_indicesToOld.swap(other.m_indicesToOld);
  std::swap(m_pointsModifType, other.m_pointsModifType);
  std::swap(m_edgesModifType, other.m_edgesModifType);
  std::swap(m_facesModifType, other.m_facesModifType);
  std::swap(m_indicesModifType, other.m_indicesModifType);
  std::swap(m_geomModifType, other.m_geomModifType);
  std::swap(m_pointQualifier, other.m_pointQualifier);
}

void VxGeomModifData::clearModif() {
  m_pointsToNew.clear();
  m_pointsToOld.clear();
  m_edgesToNew.clear();
  m_edgesToOld.clear();
  m_facesToNew.clear();
  m_facesToOld.clear();
  m_indicesToNew.clear();
  m_indicesToOld.clear();
  // Resetting the states matters as much as emptying the maps: records start in state 2, which
  // addLevel lets win over whatever is added later.
  m_pointsModifType = e_topoModifNone;
  m_edgesModifType = e_topoModifNone;
  m_facesModifType = e_topoModifNone;
  m_indicesModifType = e_topoModifNone;
  m_geomModifType = 0;
  m_pointQualifier = false;
}

void VxGeomModifData::addModif(VxGeomModifData& later) {
  addLevel(m_pointsModifType, m_pointsToNew, m_pointsToOld, later.m_pointsModifType, later.m_pointsToNew,
           later.m_pointsToOld);
  addLevel(m_facesModifType, m_facesToNew, m_facesToOld, later.m_facesModifType, later.m_facesToNew,
           later.m_facesToOld);
  addLevel(m_edgesModifType, m_edgesToNew, m_edgesToOld, later.m_edgesModifType, later.m_edgesToNew,
           later.m_edgesToOld);
  addLevel(m_indicesModifType, m_indicesToNew, m_indicesToOld, later.m_indicesModifType, later.m_indicesToNew,
           later.m_indicesToOld);
  // The flag survives only when both edits carry it.
  m_pointQualifier = m_pointQualifier && later.m_pointQualifier;
}

void VxGeomModifData::addToNewPoints(const QsArray<int>& map) { compose(m_pointsToNew, map); }

bool VxGeomModifData::hasValidSize(int, int, int, int, int, int, int, int) const { return true; }
bool VxGeomModifData::hasValidFaceSize(int, int) const { return true; }
bool VxGeomModifData::hasValidEdgeSize(int, int) const { return true; }
bool VxGeomModifData::hasValidIndicesSize(int, int) const { return true; }
bool VxGeomModifData::hasValidPointSize(int, int) const { return true; }
bool VxGeomModifData::hasValidArray(int, int, int, int, int, int, int, int) const { return true; }
bool VxGeomModifData::hasValidArray(const VxFaceSetData&, const VxFaceSetData&) const { return true; }

bool VxGeomModifData::applyTopoModif(QsArray<int>& values, const QsArray<int>& map, VxGeomTopoModifType type) {
  if (type == e_topoModifNone) return true;
  if (type != e_topoModifDefined) return false;
  // The list keeps its length and order: {0, 2} sent through {4, -1, -1} becomes {4, -1}, so
  // callers must expect negative entries.
  compose(values, map);
  return true;
}

bool VxGeomModifData::applyTopoModif(QsArray<int>& out, const QsArray<int>& in, const QsArray<int>& map,
                                     VxGeomTopoModifType type) {
  if (type == e_topoModifNone) {
    out = in;
    return true;
  }
  if (type != e_topoModifDefined) return false;
  // Mapping a copy leaves in and map readable until the result is complete, so out may be the same
  // array as either.
  QsArray<int> result = in;
  compose(result, map);
  out.swap(result);
  return true;
}

bool VxGeomModifData::applyTopoModif(QsBoolArray& out, const QsBoolArray& in, const QsArray<int>& map,
                                     VxGeomTopoModifType type) {
  if (type == e_topoModifNone) {
    out = in;
    return true;
  }
  if (type != e_topoModifDefined) return false;
  // Goes through an index list because the lookup works on indices. Bits 0 and 3 sent through {2,
  // 5, 1, 2} both land on 2 and merge. The list is taken before out is cleared, so nothing is lost
  // if both are one object.
  QsArray<int> set;
  in.getIndexesSet(set);
  compose(set, map);
  out.clearAll();
  out.set(set);
  return true;
}

bool VxGeomModifData::applyTopoModif(QsBoolArray& bits, const QsArray<int>& map, VxGeomTopoModifType type) {
  if (type == e_topoModifNone) return true;
  if (type != e_topoModifDefined) return false;
  QsBoolArray result;
  // The return value can be ignored, as the state is known to be 1 here.
  applyTopoModif(result, bits, map, type);
  bits.swap(result);
  return true;
}
