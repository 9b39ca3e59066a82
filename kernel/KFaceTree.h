#pragma once

#include "core/QsArray.h"
#include "kernel/KCacheMemory.h"

#include <memory>

class DirIndex;
class KEdge;
class KFaceGroup;
class KFaceGroupAllocator;
class KFaceGroupEdge;
class Vector3f;

// A node of a group's adjacency list. `m_link` is the field that points to this node (the
// previous node's m_next or the owner's list head), so a node unlinks itself in constant time.
class KFaceGroupList {
public:
  KFaceGroup* m_group = nullptr;  // the adjacent group
  KFaceGroupList* m_next = nullptr;
  KFaceGroupList** m_link = nullptr;
  KFaceGroupEdge* m_edge = nullptr;  // the link that owns this node

  void pushFront(KFaceGroupList*& head);
  void unlink();
};

// An undirected link between two groups of one level: one node in each group's list.
class KFaceGroupEdge {
public:
  // Links a and b; each node goes to the head of its list, so lists hold the newest link first.
  void connect(KFaceGroup* a, KFaceGroup* b);
  void disconnect();

  KFaceGroupList m_toFirst;   // sits in the second group's list, points to the first group
  KFaceGroupList m_toSecond;  // sits in the first group's list, points to the second group
};

// A group of faces in a face tree: a single face at level 0, or the groups of the level below
// merged into it. Groups of one level are chained through m_nextInLevel.
class KFaceGroup {
public:
  // Groups from this one to the end of its level.
  int getNumGroupsInLevel() const;
  // Whether some group from this one to the end of its level has a neighbour.
  bool canMergeLevel() const;
  // Merges the level that starts here (at most `maximum` groups per new group, -1 for no limit)
  // and returns the head of the new level; null when nothing can merge or without an allocator.
  KFaceGroup* mergeLevel(int maximum, KFaceGroupAllocator* allocator);
  // The faces of the group, children in order.
  void buildFacesInGroup(QsArray<int>& faces) const;

  KFaceGroup* m_parent = nullptr;
  KFaceGroup* m_nextInLevel = nullptr;
  KFaceGroup* m_nextSibling = nullptr;
  KFaceGroup* m_firstChild = nullptr;
  KFaceGroupList* m_adjacency = nullptr;
  KFaceGroup* m_mark = nullptr;  // last group that visited this one while links were made
  int m_face = 0;                // the face of a single-face group, -1 once a group holds several
  int m_mergedCount = 0;
  int m_faceCount = 0;

private:
  void mergeAdjacentGroups(int maximum, KFaceGroupAllocator* allocator);
  void buildAdjacentGroups(KFaceGroupAllocator* allocator);
  void addFacesInGroup(QsArray<int>& faces) const;
};

// Carves the groups and links of a face tree out of one zero-filled cache memory on a private
// manager, so that a whole tree is released at once and its blocks are kept for the next one.
class KFaceGroupAllocator {
public:
  KFaceGroupAllocator();

  // A new all-zero group or link; null when no memory could be had.
  KFaceGroup* newGroup();
  KFaceGroupEdge* newEdge();

  KCacheMemory& getMemory() { return m_memory; }
  KCacheMemoryManager& getManager() { return m_manager; }
  int getUsedSpace() const { return m_memory.getUsedSpace(); }
  int getTotalSpace() const { return m_memory.getTotalSpace(); }

private:
  KCacheMemoryManager m_manager{KCacheMemoryManager::s_defaultBlocSize};
  KCacheMemory m_memory{&m_manager};
};

// Groups the faces of a face set hierarchically by adjacency: level 0 holds one group per face,
// each further level merges adjacent groups of the level below, until no two groups touch.
// The tree owns its groups; it cannot be copied.
class KFaceTree {
public:
  KFaceTree();
  ~KFaceTree();
  KFaceTree(const KFaceTree&) = delete;
  KFaceTree& operator=(const KFaceTree&) = delete;

  // Releases every group and link at once and empties the levels.
  void clear();
  // Builds level 0 from the face-set layout and its corner-edge and edge-to-faces topology.
  // A face set without faces array but a multiple of 4 corners is read as quads. points, edges
  // and extra are not used.
  void init(const QsArray<Vector3f>& points, const QsArray<int>& faces, const QsArray<int>& loops,
            const QsArray<int>& indices, const QsArray<KEdge>& edges, const QsArray<DirIndex>& cornerEdges,
            const QsArray<int>& edgeToFacesGroups, const QsArray<DirIndex>& edgeToFacesIndices,
            const QsArray<int>* extra);

  // At most this many groups merge into one per level: -1 for no limit, otherwise at least 2.
  void setNumMaxGroups(int maximum) { m_maxGroups = maximum; }
  int getNumMaxGroups() const { return m_maxGroups; }

  // Adds one merged level; false when there is no level, the last one cannot merge, or the
  // maximum is 0 or 1 (no group could absorb another, so levels would repeat forever).
  bool mergeNextLevel();
  void mergeAllLevels();

  int getNumLevels() const { return m_levels.size(); }
  KFaceGroup* getFaceGroups(int level) const { return m_levels[level]; }
  // Level 0; a level must exist.
  KFaceGroup* getFirstLevelGroups() const { return m_levels[0]; }
  // The last level, null when there is none.
  KFaceGroup* getLastLevelGroups() const { return m_levels.empty() ? nullptr : m_levels.back(); }

  // Bytes of the groups and links made, and of the blocks holding them.
  int getUsedSpace() const { return m_allocator->getUsedSpace(); }
  int getTotalSpace() const { return m_allocator->getTotalSpace(); }

private:
  int m_maxGroups = -1;
  std::unique_ptr<KFaceGroupAllocator> m_allocator;
  QsArray<KFaceGroup*> m_levels;
};
