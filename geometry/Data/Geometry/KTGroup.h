#pragma once

#include "core/QsArray.h"

// Groups of items (plain indices, or directed indices), kept in either of two forms and
// converted lazily: the flat form (all items group after group, plus block starts: n + 1
// entries for n groups, first 0) and the nested form (one array per group). A producer fills
// one form through its edit accessor and marks it built; a consumer reads either form, which is
// rebuilt from the built one on first read. The forms and their up-to-date flags are caches
// that const readers refresh.
template <class T>
class KTGroup {
public:
  void clear() {
    m_indices.clear();
    m_blocks.clear();
    m_indGroups.clear();
    m_blocksUpToDate = m_blocksBuilt = m_indGroupsUpToDate = m_indGroupsBuilt = false;
  }

  const QsArray<T>& getIndices() const {
    updateBlocks();
    return m_indices;
  }
  const QsArray<int>& getBlocks() const {
    updateBlocks();
    return m_blocks;
  }
  QsArray<T>& getIndicesEdit() { return m_indices; }
  QsArray<int>& getBlocksEdit() { return m_blocks; }

  const QsArray<QsArray<T>>& getIndGroups() const {
    updateIndGroups();
    return m_indGroups;
  }
  QsArray<QsArray<T>>& getIndGroupsEdit() { return m_indGroups; }

  // Marking one form built makes it the only source: the other form, possibly read before
  // the producer refilled this one, is rebuilt from it on its next read.
  void setBlocksBuilt(bool built) {
    m_blocksUpToDate = m_blocksBuilt = built;
    if (built) m_indGroupsUpToDate = m_indGroupsBuilt = false;
  }
  void setIndGroupsBuilt(bool built) {
    m_indGroupsUpToDate = m_indGroupsBuilt = built;
    if (built) m_blocksUpToDate = m_blocksBuilt = false;
  }

  // Counted in whichever form is up to date, the flat one first; 0 when neither is.
  int getNumGroups() const {
    if (m_blocksUpToDate) return m_blocks.size() > 0 ? m_blocks.size() - 1 : 0;
    if (m_indGroupsUpToDate) return m_indGroups.size();
    return 0;
  }
  // First item of group g, and one past its last; null for a group that does not exist (and
  // for an empty group of the nested form).
  const T* getGroupStart(int g) const { return groupBound(g, 0); }
  const T* getGroupEnd(int g) const { return groupBound(g, 1); }
  int getGroupSize(int g) const { return static_cast<int>(getGroupEnd(g) - getGroupStart(g)); }

  // Hands the flat form to the caller in exchange for the arrays given.
  void swapIndicesAndBlocks(QsArray<T>& indices, QsArray<int>& blocks) {
    updateBlocks();
    m_indices.swap(indices);
    m_blocks.swap(blocks);
    m_blocksUpToDate = false;
  }

  static void arrayToBlocks(QsArray<T>& indices, QsArray<int>& blocks, const QsArray<QsArray<T>>& groups) {
    indices.clear();
    blocks.clear();
    blocks.push_back(0);
    for (const QsArray<T>& group : groups) {
      indices.insert(indices.vend(), group.vbegin(), group.vend());
      blocks.push_back(indices.size());
    }
  }
  static void blocksToArray(QsArray<QsArray<T>>& groups, const QsArray<int>& blocks, const QsArray<T>& indices) {
    groups.clear();
    if (blocks.size() < 2) return;
    groups.resize(blocks.size() - 1);
    for (int g = 0; g + 1 < blocks.size(); ++g)
      groups[g].assign(indices.data() + blocks[g], indices.data() + blocks[g + 1]);
  }

protected:
  void updateBlocks() const {
    if (m_blocksUpToDate || !m_indGroupsBuilt) return;
    arrayToBlocks(m_indices, m_blocks, m_indGroups);
    m_blocksUpToDate = true;
  }
  void updateIndGroups() const {
    if (m_indGroupsUpToDate || !m_blocksBuilt) return;
    blocksToArray(m_indGroups, m_blocks, m_indices);
    m_indGroupsUpToDate = true;
  }

private:
  // side 0: start of group g, side 1: its end.
  const T* groupBound(int g, int side) const {
    if (m_blocksUpToDate) {
      if (g < 0 || g >= m_blocks.size() - 1) return nullptr;
      return m_indices.vbegin() == m_indices.vend() ? nullptr : m_indices.data() + m_blocks[g + side];
    }
    if (m_indGroupsUpToDate && g >= 0 && g < m_indGroups.size()) {
      const QsArray<T>& group = m_indGroups[g];
      // g++ 12 at -O3 propagates a constant g past the end into this branch, which the test
      // above excludes, and reports a read past the array there; the sanitizers at -O3 find
      // none. Its false alarm is silenced for this line only.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
      return side == 0 ? group.begin() : group.end();
#pragma GCC diagnostic pop
    }
    return nullptr;
  }

  mutable QsArray<T> m_indices;
  mutable QsArray<int> m_blocks;
  mutable bool m_blocksUpToDate = false;
  bool m_blocksBuilt = false;
  mutable QsArray<QsArray<T>> m_indGroups;
  mutable bool m_indGroupsUpToDate = false;
  bool m_indGroupsBuilt = false;
};
