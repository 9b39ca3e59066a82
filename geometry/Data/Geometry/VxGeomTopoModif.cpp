/*
 * Describes how an edit renumbered one level of elements and converts between single-valued maps
 * and many-valued blocks. Normally the maps are the source: the setters replace them and mark both
 * block caches stale, and the const getters rebuild the blocks on demand. build works the other
 * way round, merging the blocks of several records and deriving the maps from the result. addModif
 * chains edits that follow each other, whereas build joins partial accounts of the same edit.
 */
#include "geometry/Data/Geometry/VxGeomTopoModif.h"

#include <algorithm>
#include <utility>

VxGeomTopoModif::VxGeomTopoModif() { clearModif(); }

void VxGeomTopoModif::clearModif() {
  m_modifType = e_topoModifNone;
  m_toNew.clear();
  m_toOld.clear();
  m_toNewBlocks.clear();
  m_toNewIndices.clear();
  m_toOldBlocks.clear();
  m_toOldIndices.clear();
  // The block form of an empty record is empty, hence current.
  m_toNewByBlocksValid = true;
  m_toOldByBlocksValid = true;
}

void VxGeomTopoModif::setUndefinedModif() {
  clearModif();
  // Must follow clearModif, which sets the state to none.
  m_modifType = e_topoModifUndefined;
}

void VxGeomTopoModif::setToNew(const QsArray<int>& toNew) {
  m_toNew = toNew;
  invalidBlocks();
}

void VxGeomTopoModif::setToNew(int n, const int* toNew) {
  // A negative n counts as zero and gives an empty map.
  m_toNew.assign(toNew, toNew + std::max(n, 0));
  invalidBlocks();
}

void VxGeomTopoModif::setToOld(const QsArray<int>& toOld) {
  m_toOld = toOld;
  invalidBlocks();
}

void VxGeomTopoModif::setToOld(int n, const int* toOld) {
  m_toOld.assign(toOld, toOld + std::max(n, 0));
  invalidBlocks();
}

void VxGeomTopoModif::setModif(const QsArray<int>& toNew, const QsArray<int>& toOld) {
  m_modifType = e_topoModifDefined;
  m_toNew = toNew;
  m_toOld = toOld;
  invalidBlocks();
}

void VxGeomTopoModif::setModif(int n, const int* toNew, int m, const int* toOld) {
  m_modifType = e_topoModifDefined;
  m_toNew.assign(toNew, toNew + std::max(n, 0));
  m_toOld.assign(toOld, toOld + std::max(m, 0));
  invalidBlocks();
}

void VxGeomTopoModif::inverseMap(QsArray<int>& out, int n, const int* map, int count) {
  // Without a given size the result ends at the largest index mentioned, so elements beyond it
  // that nothing maps to get no entry.
  if (count < 0) {
    count = 0;
    for (int i = 0; i < n; ++i) count = std::max(count, map[i] + 1);
  }
  QsArray<int> result(count, -1);
  for (int i = 0; i < n; ++i) {
    const int t = map[i];
    if (t < 0 || t >= count) continue;
    // The first arrival stores its index, the second turns the slot into -2, and further ones keep
    // it there because -2 is not -1. For {1, -1, 1, 0} the result is {3, -2}.
    result[t] = result[t] == -1 ? i : -2;
  }
  out.swap(result);
}

void VxGeomTopoModif::setModifFromToNew(int n, const int* toNew, int newCount) {
  // Copied before the members change, so the pointer may lead into this record's own maps.
  QsArray<int> copy(toNew, toNew + std::max(n, 0));
  QsArray<int> derived;
  inverseMap(derived, copy.size(), copy.begin(), newCount);
  m_modifType = e_topoModifDefined;
  m_toNew.swap(copy);
  m_toOld.swap(derived);
  invalidBlocks();
}

void VxGeomTopoModif::setModifFromToNew(const QsArray<int>& toNew, int newCount) {
  setModifFromToNew(toNew.size(), toNew.begin(), newCount);
}

void VxGeomTopoModif::setModifFromToOld(int n, const int* toOld, int oldCount) {
  QsArray<int> copy(toOld, toOld + std::max(n, 0));
  QsArray<int> derived;
  // An explicit oldCount keeps trailing removed elements visible: to-old {0, 2} with a count of 5
  // gives to-new {0, -1, 1, -1, -1}, but with -1 only {0, -1, 1}.
  inverseMap(derived, copy.size(), copy.begin(), oldCount);
  m_modifType = e_topoModifDefined;
  m_toOld.swap(copy);
  m_toNew.swap(derived);
  invalidBlocks();
}

void VxGeomTopoModif::setModifFromToOld(const QsArray<int>& toOld, int oldCount) {
  setModifFromToOld(toOld.size(), toOld.begin(), oldCount);
}

void VxGeomTopoModif::swapModif(VxGeomTopoModif& other) {
  std::swap(m_modifType, other.m_modifType);
  m_toNew.swap(other.m_toNew);
  m_toOld.swap(other.m_toOld);
  std::swap(m_toNewByBlocksValid, other.m_toNewByBlocksValid);
  m_toNewBlocks.swap(other.m_toNewBlocks);
  m_toNewIndices.swap(other.m_toNewIndices);
  std::swap(m_toOldByBlocksValid, other.m_toOldByBlocksValid);
  m_toOldBlocks.swap(other.m_toOldBlocks);
  m_toOldIndices.swap(other.m_toOldIndices);
}

void VxGeomTopoModif::addModif(const VxGeomTopoModif& later) {
  // Undefined absorbs whatever follows, and a later edit that changed nothing leaves this record
  // as it is.
  if (isUndefined() || later.isNone()) return;
  if (isNone()) {
    *this = later;
    return;
  }
  if (later.isUndefined()) {
    setUndefinedModif();
    return;
  }
  // An index past the end of the map it is sent through (a broken record) reads as removed.
  const QsArray<int>& laterToNew = later.m_toNew;
  // To-new entries run forward through the later edit: {0, 2, 1} sent through {1, -1, 0} becomes
  // {1, 0, -1}. The marks -1 and -2 have no index to follow and stay.
  for (int& t : m_toNew)
    if (t >= 0) t = t < laterToNew.size() ? laterToNew[t] : -1;
  // To-old runs backward, from the later edit's elements to the oldest ones, so the result takes
  // its length from the later map. A copy is needed because m_toOld is read until the last entry
  // is translated.
  QsArray<int> toOld = later.m_toOld;
  for (int& s : toOld)
    if (s >= 0) s = s < m_toOld.size() ? m_toOld[s] : -1;
  m_toOld.swap(toOld);
  invalidBlocks();
}

void VxGeomTopoModif::inverseModif() {
  // An unchanged level is its own inverse, and an undefined one has no maps to exchange.
  if (m_modifType != e_topoModifDefined) return;
  m_toNew.swap(m_toOld);
  // The validity flags travel with their caches, so blocks that were already built stay usable for
  // the opposite edit.
  std::swap(m_toNewByBlocksValid, m_toOldByBlocksValid);
  m_toNewBlocks.swap(m_toOldBlocks);
  m_toNewIndices.swap(m_toOldIndices);
}

const QsArray<int>& VxGeomTopoModif::getToNewBlocks() const {
  // The returned reference is to the cache itself; the next change of a map empties it.
  buildToNewByBlocks();
  return m_toNewBlocks;
}

const QsArray<int>& VxGeomTopoModif::getToNewIndices() const {
  buildToNewByBlocks();
  return m_toNewIndices;
}

const QsArray<int>& VxGeomTopoModif::getToOldBlocks() const {
  buildToOldByBlocks();
  return m_toOldBlocks;
}

const QsArray<int>& VxGeomTopoModif::getToOldIndices() const {
  buildToOldByBlocks();
  return m_toOldIndices;
}

void VxGeomTopoModif::buildByBlocks(const QsArray<int>& forward, const QsArray<int>& back, QsArray<int>& blocks,
                                    QsArray<int>& indices) {
  const int n = forward.size();
  // Counting pass, prefix sum, fill pass. For forward {1, -2} and back {1, 0, 1}, element 0 has
  // the link 1 and element 1 the links 0 and 2, which gives blocks {0, 1, 3} and indices {1, 0,
  // 2}.
  blocks.assign(n + 1, 0);
  // An element's own map entry first, then the elements of the other side that point back at
  // it without being its own entry, in increasing order. Entries outside the maps are skipped.
  for (int i = 0; i < n; ++i)
    if (forward[i] >= 0) ++blocks[i + 1];
  for (int j = 0; j < back.size(); ++j) {
    const int i = back[j];
    // The test against j keeps a link that both maps state from being listed twice.
    if (i >= 0 && i < n && forward[i] != j) ++blocks[i + 1];
  }
  // After this loop blocks[i + 1] holds the start of element i, not its end. The fill below
  // advances it once per link, which leaves it at the end of i, and that is the start of i + 1.
  int sum = 0;
  for (int i = 1; i <= n; ++i) {
    const int count = blocks[i];
    blocks[i] = sum;
    sum += count;
  }
  indices.assign(sum, 0);
  for (int i = 0; i < n; ++i)
    if (forward[i] >= 0) indices[blocks[i + 1]++] = forward[i];
  // The condition must stay identical to the one in the counting pass, or links would be written
  // outside their block.
  for (int j = 0; j < back.size(); ++j) {
    const int i = back[j];
    if (i >= 0 && i < n && forward[i] != j) indices[blocks[i + 1]++] = j;
  }
}

void VxGeomTopoModif::buildToNewByBlocks() const {
  if (m_toNewByBlocksValid) return;
  // Marked current even when nothing is built below: for a record without maps to expand, empty
  // blocks are the valid answer, and later calls return at once.
  m_toNewByBlocksValid = true;
  m_toNewBlocks.clear();
  m_toNewIndices.clear();
  if (m_modifType != e_topoModifDefined || m_toNew.empty()) return;
  buildByBlocks(m_toNew, m_toOld, m_toNewBlocks, m_toNewIndices);
}

void VxGeomTopoModif::buildToOldByBlocks() const {
  if (m_toOldByBlocksValid) return;
  m_toOldByBlocksValid = true;
  m_toOldBlocks.clear();
  m_toOldIndices.clear();
  if (m_modifType != e_topoModifDefined || m_toOld.empty()) return;
  buildByBlocks(m_toOld, m_toNew, m_toOldBlocks, m_toOldIndices);
}

void VxGeomTopoModif::invalidToNewByBlocks() {
  m_toNewByBlocksValid = false;
  m_toNewBlocks.clear();
  m_toNewIndices.clear();
}

void VxGeomTopoModif::invalidToOldByBlocks() {
  m_toOldByBlocksValid = false;
  m_toOldBlocks.clear();
  m_toOldIndices.clear();
}

// Both directions go stale together because each block form is built from both maps.
void VxGeomTopoModif::invalidBlocks() {
  invalidToNewByBlocks();
  invalidToOldByBlocks();
}

void VxGeomTopoModif::buildFromBlocks(QsArray<int>& map, const QsArray<int>& blocks, const QsArray<int>& indices) {
  const int n = std::max(blocks.size() - 1, 0);
  map.assign(n, -1);
  for (int i = 0; i < n; ++i) {
    // No link gives -1, one link gives its index and more give -2: blocks {0, 1, 3, 3} with
    // indices {1, 0, 2} become {1, -2, -1}.
    const int size = blocks[i + 1] - blocks[i];
    if (size == 1)
      map[i] = indices[blocks[i]];
    else if (size > 1)
      map[i] = -2;
  }
}

void VxGeomTopoModif::buildBlocks(int count, int targetCount, int capacity, QsArray<int>& blocks,
                                  QsArray<int>& indices, QsArray<const QsArray<int>*>& blockArrays,
                                  QsArray<const QsArray<int>*>& indexArrays) {
  blocks.assign(count + 1, 0);
  indices.clear();
  // The capacity is the sum of all input links. Repeated and negative ones are dropped, so the
  // list cannot outgrow it.
  indices.reserve(capacity);
  // stamp[s]: the last element for which s was appended, so that each link is listed once.
  QsArray<int> stamp(std::max(targetCount, 0), -1);
  for (int d = 0; d < count; ++d) {
    for (int r = 0; r < blockArrays.size(); ++r) {
      const QsArray<int>& rb = *blockArrays[r];
      const QsArray<int>& ri = *indexArrays[r];
      // A record whose blocks end before this element adds nothing to it.
      if (d + 1 >= rb.size()) continue;
      for (int k = rb[d]; k < rb[d + 1]; ++k) {
        const int s = ri[k];
        if (s < 0) continue;
        // targetCount is only a starting size; a larger target index extends the stamps.
        if (s >= stamp.size()) stamp.resize(s + 1, -1);
        // Comparing with d avoids resetting the stamps for each element. If two records list {1,
        // 2} and {2, 3} for the same element, the merged block is {1, 2, 3}.
        if (stamp[s] == d) continue;
        stamp[s] = d;
        indices.push_back(s);
      }
    }
    blocks[d + 1] = indices.size();
  }
}

void VxGeomTopoModif::build(const QsArray<const VxGeomTopoModif*>& records) {
  bool anyDefined = false;
  bool anyUndefined = false;
  for (const VxGeomTopoModif* r : records) {
    if (!r) continue;
    anyDefined |= r->m_modifType == e_topoModifDefined;
    anyUndefined |= r->m_modifType == e_topoModifUndefined;
  }
  // Undefined records count only when no record is defined; otherwise the merge below skips them.
  // An empty list, or one of null and unchanged records, gives an unchanged level.
  if (!anyDefined) {
    if (anyUndefined)
      setUndefinedModif();
    else
      clearModif();
    return;
  }
  QsArray<const QsArray<int>*> newBlocks, newIndices, oldBlocks, oldIndices;
  int newCount = 0;
  int oldCount = 0;
  int newCapacity = 0;
  int oldCapacity = 0;
  for (const VxGeomTopoModif* r : records) {
    if (!r || r->m_modifType != e_topoModifDefined) continue;
    // The caches are brought up to date first, since their sizes and contents are read directly
    // from the members.
    r->buildToNewByBlocks();
    r->buildToOldByBlocks();
    newCount = std::max(r->m_toOldBlocks.size() - 1, 0);
    oldCount = std::max(r->m_toNewBlocks.size() - 1, 0);
    newCapacity += r->m_toOldIndices.size();
    oldCapacity += r->m_toNewIndices.size();
    // The arrays named new are indexed by elements after the edit and therefore collect the to-old
    // blocks; those named old collect the to-new blocks. The pointers refer to the records'
    // caches, which must not change until both merges are done.
    newBlocks.push_back(&r->m_toOldBlocks);
    newIndices.push_back(&r->m_toOldIndices);
    oldBlocks.push_back(&r->m_toNewBlocks);
    oldIndices.push_back(&r->m_toNewIndices);
  }
  // The inputs may include this record: build into locals first.
  QsArray<int> toOldBlocks, toOldIndices, toNewBlocks, toNewIndices;
  buildBlocks(newCount, oldCount, newCapacity, toOldBlocks, toOldIndices, newBlocks, newIndices);
  buildBlocks(oldCount, newCount, oldCapacity, toNewBlocks, toNewIndices, oldBlocks, oldIndices);
  m_modifType = e_topoModifDefined;
  m_toOldBlocks.swap(toOldBlocks);
  m_toOldIndices.swap(toOldIndices);
  m_toNewBlocks.swap(toNewBlocks);
  m_toNewIndices.swap(toNewIndices);
  m_toOldByBlocksValid = true;
  m_toNewByBlocksValid = true;
  // The maps are derived from the merged blocks, and the blocks stay marked current. They are the
  // fuller form: several links shrink to -2 in a map, so rebuilding blocks from the maps could
  // lose some.
  buildFromBlocks(m_toNew, m_toNewBlocks, m_toNewIndices);
  buildFromBlocks(m_toOld, m_toOldBlocks, m_toOldIndices);
}

void VxGeomTopoModif::build(const VxGeomTopoModif&, const VxGeomTopoModif&, const VxGeomTopoModif&) {
  setUndefinedModif();
}

void VxGeomTopoModif::build(const QsArray<const VxGeomTopoModif*>&, const QsArray<const VxGeomTopoModif*>&,
                            const QsArray<const VxGeomTopoModif*>&) {
  // Every triple combines into an undefined record, and so does their merge; invalid arrays
  // give an undefined record as well.
  setUndefinedModif();
}
