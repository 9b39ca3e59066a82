/*
 * Keeps a table of texture entries and the slot indices into it consistent while entries are
 * merged, dropped or reordered. The cleaning methods share one path: they work out which old
 * entries survive and a map from old to new indices, then takeEntries() rebuilds the table and
 * renumberSlots() rewrites the slots. Both steps must follow each other, since between them the
 * slots still hold old indices. The projector list is shared by reference count.
 */
#include "geometry/Data/Geometry/VxCoordsUVWData.h"

#include "core/QsBoolArray.h"
#include "geometry/Data/Geometry/VxEqualRuns.h"
#include "geometry/Data/Geometry/VxGeomModifData.h"
#include "geometry/Data/Geometry/VxProjectorUVList.h"
#include "geometry/Data/Geometry/VxTolerantOrder.h"

#include <algorithm>
#include <utility>

VX_DATA_TYPE_DEFINITIONS(VxCoordsUVWData, VxData, "CoordsUVWData")

namespace {

// Texture entries closer than this in both coordinates are one entry.
constexpr float kUVEps = 0.00001f;

// Entry indices in the tolerant (u, v) order; classes: one rank per run of equal entries.
void sortEntries(QsArray<int>& order, QsArray<int>& classes, const Vector2f* uv, int n) {
  // The sort reads the entries as packed floats, two per entry, so Vector2f may hold nothing else.
  static_assert(sizeof(Vector2f) == 2 * sizeof(float));
  tolerantLexOrder(order, n, n > 0 ? uv->getValue() : nullptr, 2, 2, kUVEps, &classes);
}

}  // namespace

// Tolerant equality is not transitive: u values 0, 0.000008 and 0.000016 match their neighbours,
// but the first and last differ.
bool operator==(const Vector2f& a, const Vector2f& b) {
  return Vector2f::compFloat(a.x(), b.x(), kUVEps) == 0 && Vector2f::compFloat(a.y(), b.y(), kUVEps) == 0;
}

VxCoordsUVWData::VxCoordsUVWData(const VxCoordsUVWData& other) : VxData(other) { copy(other); }

VxCoordsUVWData& VxCoordsUVWData::operator=(const VxCoordsUVWData& other) {
  copy(other);
  return *this;
}

VxCoordsUVWData::~VxCoordsUVWData() {
  m_mappingType = NO_MAPPING;
  // clear() keeps the projector list, so its reference has to be released here.
  setProjectorList(nullptr);
  clear();
}

void VxCoordsUVWData::copy(const VxCoordsUVWData& other) {
  if (this == &other) return;
  m_indices = other.m_indices;
  m_uv = other.m_uv;
  m_w = other.m_w;
  m_hasW = other.m_hasW;
  m_hasUV = other.m_hasUV;
  m_mappingType = other.m_mappingType;
  // The setter takes a reference for this record; copying the bare pointer would lead to one
  // release too many.
  setProjectorList(other.m_projectorList);
}

void VxCoordsUVWData::swap(VxCoordsUVWData& other) {
  m_indices.swap(other.m_indices);
  m_uv.swap(other.m_uv);
  m_w.swap(other.m_w);
  std::swap(m_hasW, other.m_hasW);
  std::swap(m_hasUV, other.m_hasUV);
  std::swap(m_mappingType, other.m_mappingType);
  // The references travel with the pointers, so no count changes.
  std::swap(m_projectorList, other.m_projectorList);
}

void VxCoordsUVWData::clear() {
  m_indices.clear();
  m_uv.clear();
  m_w.clear();
  m_hasW = false;
  m_hasUV = false;
}

void VxCoordsUVWData::setProjectorList(VxProjectorUVList* list) {
  // Reference the new list first: it may be the one held now.
  if (list) list->ref();
  if (m_projectorList) m_projectorList->unref();
  m_projectorList = list;
}

void VxCoordsUVWData::addMemoryUsed(unsigned& used, unsigned& reserved) const {
  used += 8u * m_uv.usize() + 4u * m_w.usize() + 4u * m_indices.usize() + 2u;
  reserved += static_cast<unsigned>(8 * m_uv.capacity() + 4 * m_w.capacity() + 4 * m_indices.capacity()) + 2u;
}

void VxCoordsUVWData::takeEntries(const QsArray<int>& sources) {
  // W values stay parallel to the entries; a W list out of step with them is left alone.
  const bool withW = m_hasW && m_w.size() == m_uv.size();
  // Fresh arrays are needed because sources may reorder entries, and writing in place could
  // overwrite one still to be read.
  QsArray<Vector2f> uv(sources.size());
  QsArray<float> w(withW ? sources.size() : 0);
  for (int k = 0; k < sources.size(); ++k) {
    uv[k] = m_uv[sources[k]];
    if (withW) w[k] = m_w[sources[k]];
  }
  m_uv.swap(uv);
  if (withW) m_w.swap(w);
}

void VxCoordsUVWData::renumberSlots(const QsArray<int>& map) {
  ::renumberSlots(m_indices.begin(), m_indices.size(), map);
}

void VxCoordsUVWData::cleanPoints(VxGeomModifData* modif, const QsBoolArray* mask) {
  if (modif) modif->clearModif();
  const int n = m_uv.size();
  if (n == 0) return;

  QsArray<int> order, classes, map, kept;
  sortEntries(order, classes, m_uv.begin(), n);
  mergeEqualRuns(n, order, classes, mask, nullptr, m_indices.begin(), m_indices.size(), map, kept);
  takeEntries(kept);
  // Must run before the swap below, which leaves the change data's former array in map.
  renumberSlots(map);
  if (modif) {
    modif->m_pointsToNew.swap(map);
    modif->m_pointsModifType = e_topoModifDefined;
    if (kept.size() < n) modif->m_edgesModifType = e_topoModifUndefined;
  }
}

void VxCoordsUVWData::cleanSpecifiedPoints(const QsArray<int>& specified, VxGeomModifData* modif) {
  if (modif) modif->clearModif();
  if (specified.empty()) return;
  const int n = m_uv.size();
  // The bit set drops out-of-range and repeated indices: with n = 5, the list 4, 1, 4, 9 leaves
  // aside holding 1, 4.
  QsBoolArray listed(n, false);
  for (int index : specified)
    if (index >= 0 && index < n) listed.set(index);

  QsArray<int> aside;
  QsArray<Vector2f> values;
  for (int i = 0; i < n; ++i) {
    if (!listed.get(i)) continue;
    aside.push_back(i);
    values.push_back(m_uv[i]);
  }
  QsArray<int> order, classes, map, sources;
  // This order refers to positions in values, not to table indices; aside translates them back.
  sortEntries(order, classes, values.begin(), values.size());
  const bool merged =
      mergeSpecifiedRuns(n, listed, m_indices.begin(), m_indices.size(), aside, order, classes, map, sources);
  takeEntries(sources);
  renumberSlots(map);
  if (modif) {
    modif->m_pointsToNew.swap(map);
    modif->m_pointsModifType = e_topoModifDefined;
    if (merged) modif->m_edgesModifType = e_topoModifUndefined;
  }
}

void VxCoordsUVWData::eraseUnusedPoints(QsArray<int>* map) {
  // One scratch map per thread, kept so that repeated cleaning of large meshes does not
  // allocate.
  static thread_local QsArray<int> scratch;
  const int n = m_uv.size();
  // First pass: -1 means unused and 0 used. The second pass replaces each 0 with the new index.
  // With four entries and slots 3, 1, 3, the map goes from -1, 0, -1, 0 to -1, 0, -1, 1, and
  // sources is 1, 3.
  scratch.assign(n, -1);
  for (int index : m_indices)
    if (index >= 0 && index < n) scratch[index] = 0;
  QsArray<int> sources;
  for (int i = 0; i < n; ++i) {
    if (scratch[i] == -1) continue;
    scratch[i] = sources.size();
    sources.push_back(i);
  }
  takeEntries(sources);
  renumberSlots(scratch);
  // Copied rather than swapped, so the scratch array keeps its storage for the next call.
  if (map) *map = scratch;
}
