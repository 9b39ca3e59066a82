#include "kernel/KGeomModifData.h"

#include <utility>

namespace {

// The reverse of a map: position X[i] receives i, or -2 when several positions reach it.
// Its size is the largest entry + 1, so it can be shorter than the numbering it maps from.
QsArray<int> inverseMap(const QsArray<int>& map) {
  int maxEntry = -1;
  for (int e : map)
    if (e > maxEntry) maxEntry = e;
  QsArray<int> inverse(maxEntry + 1, -1);
  for (int i = 0; i < map.size(); ++i) {
    const int e = map[i];
    if (e < 0) continue;
    inverse[e] = inverse[e] == -1 ? i : -2;
  }
  return inverse;
}

// map[e], or -1 (no element) when e lies beyond the map: an inverted map ends at its largest
// entry, and the elements after it have no image.
int mapEntry(const QsArray<int>& map, int e) { return e < map.size() ? map[e] : -1; }

// first (A to B) followed by second (B to C), old-to-new: A to C. Negative entries stay.
void composeOldToNew(QsArray<int>& first, const QsArray<int>& second) {
  for (int& e : first)
    if (e >= 0) e = mapEntry(second, e);
}

// first (B to A) preceded by second (C to B), new-to-old: C to A. Negative entries of second
// stay.
void composeNewToOld(QsArray<int>& first, const QsArray<int>& second) {
  QsArray<int> result(second.size());
  for (int j = 0; j < second.size(); ++j) {
    const int b = second[j];
    result[j] = b >= 0 ? mapEntry(first, b) : b;
  }
  first.swap(result);
}

}  // namespace

KGeomModifData::KGeomModifData() {
  for (KOneModifType& state : m_states) state = e_modifUnknown;
}

KGeomModifData::KGeomModifData(const KGeomModifData& other) : KGeomModifData() { copy(other); }

KGeomModifData& KGeomModifData::operator=(const KGeomModifData& other) {
  copy(other);
  return *this;
}

KGeomModifData::~KGeomModifData() = default;

void KGeomModifData::clear() {
  for (QsArray<int>& map : m_maps) map.clear();
  for (KOneModifType& state : m_states) state = e_modifUnchanged;
  m_flag = false;
}

void KGeomModifData::copy(const KGeomModifData& other) {
  if (&other == this) return;
  for (int i = 0; i < 8; ++i) m_maps[i] = other.m_maps[i];
  for (int i = 0; i < 5; ++i) m_states[i] = other.m_states[i];
  m_flag = other.m_flag;
}

void KGeomModifData::swap(KGeomModifData& other) {
  for (int i = 0; i < 8; ++i) m_maps[i].swap(other.m_maps[i]);
  for (int i = 0; i < 5; ++i) std::swap(m_states[i], other.m_states[i]);
  std::swap(m_flag, other.m_flag);
}

void KGeomModifData::add(KGeomModifData& later) {
  for (int kind = 0; kind < 4; ++kind) {
    KOneModifType& s = m_states[kind];
    const KOneModifType t = later.m_states[kind];
    QsArray<int>& m1 = m_maps[2 * kind];
    QsArray<int>& n1 = m_maps[2 * kind + 1];
    const QsArray<int>& m2 = later.m_maps[2 * kind];
    const QsArray<int>& n2 = later.m_maps[2 * kind + 1];

    if (s == e_modifUnknown || t == e_modifUnknown) {
      s = e_modifUnknown;
      m1.clear();
      n1.clear();
      continue;
    }
    if (t == e_modifUnchanged) continue;
    if (s == e_modifUnchanged) {
      s = e_modifRenumbered;
      m1 = m2;
      n1 = n2;
      continue;
    }
    if (m2.empty() && n2.empty()) continue;
    if (m1.empty() && n1.empty()) {
      m1 = m2;
      n1 = n2;
      continue;
    }
    // Make the maps of this record that the composition needs from the ones it has.
    if (m1.empty()) {
      if (!m2.empty()) m1 = inverseMap(n1);
    } else if (n1.empty()) {
      if (!n2.empty()) n1 = inverseMap(m1);
    }
    if (!m1.empty()) {
      if (!m2.empty())
        composeOldToNew(m1, m2);
      else
        composeOldToNew(m1, inverseMap(n2));
    }
    if (!n1.empty()) {
      if (!n2.empty())
        composeNewToOld(n1, n2);
      else
        composeNewToOld(n1, inverseMap(m2));
    }
  }
  m_flag = m_flag && later.m_flag;
}

void KGeomModifData::addToNewPoints(const QsArray<int>& map) {
  for (int& e : m_maps[0])
    if (e >= 0) e = map[e];
}

bool KGeomModifData::hasValidSize(int, int, int, int, int, int, int, int) const { return true; }
bool KGeomModifData::hasValidFaceSize(int, int) const { return true; }
bool KGeomModifData::hasValidEdgeSize(int, int) const { return true; }
bool KGeomModifData::hasValidIndicesSize(int, int) const { return true; }
bool KGeomModifData::hasValidPointSize(int, int) const { return true; }
bool KGeomModifData::hasValidArray(int, int, int, int, int, int, int, int) const { return true; }
bool KGeomModifData::hasValidArray(const KFSData&, const KFSData&) const { return true; }

bool KGeomModifData::applyTopoModif(QsArray<int>& list, const QsArray<int>& map,
                                    KOneModifType type) {
  if (type == e_modifUnchanged) return true;
  if (type != e_modifRenumbered) return false;
  for (int& e : list) e = map[e];
  return true;
}

bool KGeomModifData::applyTopoModif(QsArray<int>& out, const QsArray<int>& in,
                                    const QsArray<int>& map, KOneModifType type) {
  if (type == e_modifUnchanged) {
    out = in;
    return true;
  }
  if (type != e_modifRenumbered) return false;
  out.resize(in.size());
  for (int i = 0; i < in.size(); ++i) out[i] = map[in[i]];
  return true;
}

bool KGeomModifData::applyTopoModif(QsBoolArray& out, const QsBoolArray& in,
                                    const QsArray<int>& map, KOneModifType type) {
  if (type == e_modifUnchanged) {
    out.copy(in, false);
    return true;
  }
  if (type != e_modifRenumbered) return false;
  QsArray<int> set;
  in.getIndexesSet(set);
  applyTopoModif(set, map, type);
  out.clearAll();
  // Elements the edit deleted map to negative indices; the bit array skips them.
  out.set(set.size(), set.begin());
  return true;
}

bool KGeomModifData::applyTopoModif(QsBoolArray& flags, const QsArray<int>& map,
                                    KOneModifType type) {
  if (type == e_modifUnchanged) return true;
  QsBoolArray mapped;
  if (!applyTopoModif(mapped, flags, map, type)) return false;
  flags.swap(mapped);
  return true;
}
