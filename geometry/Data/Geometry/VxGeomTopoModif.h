#pragma once

#include "core/QsArray.h"

#include <cstdint>

// State of one level of a change record.
enum VxGeomTopoModifType : int32_t {
  e_topoModifNone = 0,      // the level did not change
  e_topoModifDefined = 1,   // the maps describe the change
  e_topoModifUndefined = 2  // changed without a description: whatever is indexed by it is rebuilt
};

// How an edit renumbered the elements of one topology level (faces, edges, points or vertex
// slots). Two single-valued maps: to-new, one entry per element before the edit (its index
// after, -1 removed, -2 split into several); to-old, one entry per element after the edit (its
// source, -1 created, -2 merged from several). The many-valued form of each direction (blocks
// of n + 1 offsets into an index list) is built on demand and cached; any change of a map makes
// both cached forms stale.
class VxGeomTopoModif {
public:
  VxGeomTopoModif();
  VxGeomTopoModif(const VxGeomTopoModif& other) = default;
  VxGeomTopoModif& operator=(const VxGeomTopoModif& other) = default;

  bool isNone() const { return m_modifType == e_topoModifNone; }
  bool isUndefined() const { return m_modifType == e_topoModifUndefined; }
  VxGeomTopoModifType getModifType() const { return m_modifType; }
  void setModifType(VxGeomTopoModifType type) { m_modifType = type; }

  void clearModif();
  void setUndefinedModif();

  const QsArray<int>& getToNew() const { return m_toNew; }
  const QsArray<int>& getToOld() const { return m_toOld; }
  // Replace one map; the state is kept.
  void setToNew(const QsArray<int>& toNew);
  void setToNew(int n, const int* toNew);
  void setToOld(const QsArray<int>& toOld);
  void setToOld(int n, const int* toOld);

  // State 1 with both maps.
  void setModif(const QsArray<int>& toNew, const QsArray<int>& toOld);
  void setModif(int n, const int* toNew, int m, const int* toOld);
  // State 1 with one map given and the other derived; a count of -1 stands for the largest
  // entry of the given map plus one.
  void setModifFromToNew(int n, const int* toNew, int newCount);
  void setModifFromToNew(const QsArray<int>& toNew, int newCount);
  void setModifFromToOld(int n, const int* toOld, int oldCount);
  void setModifFromToOld(const QsArray<int>& toOld, int oldCount);
  void setModif(const VxGeomTopoModif& other) { *this = other; }
  void swapModif(VxGeomTopoModif& other);

  // This edit followed by the later one, an edit of the elements this one produced.
  void addModif(const VxGeomTopoModif& later);
  // The record of the opposite edit (state 1 only).
  void inverseModif();

  // Many-valued forms, built when stale.
  const QsArray<int>& getToNewBlocks() const;
  const QsArray<int>& getToNewIndices() const;
  const QsArray<int>& getToOldBlocks() const;
  const QsArray<int>& getToOldIndices() const;

  // Merges partial descriptions of one edit: the result holds all their links.
  void build(const QsArray<const VxGeomTopoModif*>& records);
  // Always undefined, whatever the records hold.
  void build(const VxGeomTopoModif& a, const VxGeomTopoModif& b, const VxGeomTopoModif& c);
  void build(const QsArray<const VxGeomTopoModif*>& a, const QsArray<const VxGeomTopoModif*>& b,
             const QsArray<const VxGeomTopoModif*>& c);

  // The map that turns a to-new map into a to-old map and the reverse: largest entry + 1
  // entries of -1, slot t taking i for every M[i] = t >= 0, -2 once a second element arrives.
  static void inverseMap(QsArray<int>& out, int n, const int* map, int count = -1);

protected:
  void buildToNewByBlocks() const;
  void buildToOldByBlocks() const;
  void invalidToNewByBlocks();
  void invalidToOldByBlocks();
  void invalidBlocks();

  static void buildFromBlocks(QsArray<int>& map, const QsArray<int>& blocks, const QsArray<int>& indices);
  static void buildBlocks(int count, int targetCount, int capacity, QsArray<int>& blocks, QsArray<int>& indices,
                          QsArray<const QsArray<int>*>& blockArrays, QsArray<const QsArray<int>*>& indexArrays);

private:
  friend class VxGeomModif;

  // Blocks of one direction: forward the map of that direction, back the opposite map.
  static void buildByBlocks(const QsArray<int>& forward, const QsArray<int>& back, QsArray<int>& blocks,
                            QsArray<int>& indices);

  VxGeomTopoModifType m_modifType = e_topoModifNone;
  QsArray<int> m_toNew;
  QsArray<int> m_toOld;
  // The block forms are a cache that const getters fill.
  mutable bool m_toNewByBlocksValid = true;
  mutable QsArray<int> m_toNewBlocks;
  mutable QsArray<int> m_toNewIndices;
  mutable bool m_toOldByBlocksValid = true;
  mutable QsArray<int> m_toOldBlocks;
  mutable QsArray<int> m_toOldIndices;
};
