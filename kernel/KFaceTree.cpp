/*
 * Groups neighbouring faces step by step into a hierarchy. init() makes one group per face and
 * links faces that share an edge; mergeNextLevel() folds the last level into a new one, which is
 * the input of the next call. Links are moved, not copied: merging takes them from the lower
 * groups and hangs them between the parents, so a level that has been merged keeps none. Groups
 * and links live in the allocator's memory and are released together, which ends the life of any
 * pointer into the tree.
 */
#include "kernel/KFaceTree.h"

#include "kernel/DirIndex.h"
#include "kernel/KEdge.h"

#include <new>
#include <vector>

// The node must not sit in a list already, since its old links are overwritten without being
// repaired; an edge is therefore disconnected before it is connected again.
void KFaceGroupList::pushFront(KFaceGroupList*& head) {
  m_next = head;
  if (head) head->m_link = &m_next;
  m_link = &head;
  head = this;
}

// Leaves the lists alone when the node is in none. m_edge is kept but m_group is reset, so callers
// read the neighbour before they unlink.
void KFaceGroupList::unlink() {
  if (m_link) {
    *m_link = m_next;
    if (m_next) m_next->m_link = m_link;
  }
  m_group = nullptr;
  m_next = nullptr;
  m_link = nullptr;
}

void KFaceGroupEdge::connect(KFaceGroup* a, KFaceGroup* b) {
  m_toFirst.m_group = a;
  m_toFirst.m_edge = this;
  m_toFirst.pushFront(b->m_adjacency);
  m_toSecond.m_group = b;
  m_toSecond.m_edge = this;
  m_toSecond.pushFront(a->m_adjacency);
}

void KFaceGroupEdge::disconnect() {
  m_toFirst.unlink();
  m_toSecond.unlink();
}

KFaceGroupAllocator::KFaceGroupAllocator() { m_memory.setInitWithZeros(true); }

// Constructed in place in the cache memory. No destructor runs when that memory is cleared, which
// works because groups and links hold only plain pointers and numbers.
KFaceGroup* KFaceGroupAllocator::newGroup() {
  void* piece = m_memory.alloc(static_cast<int32_t>(sizeof(KFaceGroup)));
  return piece ? new (piece) KFaceGroup() : nullptr;
}

KFaceGroupEdge* KFaceGroupAllocator::newEdge() {
  void* piece = m_memory.alloc(static_cast<int32_t>(sizeof(KFaceGroupEdge)));
  return piece ? new (piece) KFaceGroupEdge() : nullptr;
}

int KFaceGroup::getNumGroupsInLevel() const {
  int count = 0;
  for (const KFaceGroup* g = this; g; g = g->m_nextInLevel) ++count;
  return count;
}

bool KFaceGroup::canMergeLevel() const {
  for (const KFaceGroup* g = this; g; g = g->m_nextInLevel)
    if (g->m_adjacency) return true;
  return false;
}

// Gives each group of this level a parent: it is absorbed by an earlier new group, joins a
// neighbour's parent, or starts a group of its own. A group without neighbours gets a parent with
// one child. For a strip of faces 0-1-2-3 without limit the level starts at face 3: it takes in 2,
// then 1 finds 0 still free and takes it in, which leaves two linked groups for the next call to
// join.
KFaceGroup* KFaceGroup::mergeLevel(int maximum, KFaceGroupAllocator* allocator) {
  if (!allocator || !canMergeLevel()) return nullptr;
  KFaceGroup* head = nullptr;
  for (KFaceGroup* s = this; s; s = s->m_nextInLevel) {
    if (s->m_parent) continue;
    // Join the first merged neighbour group with room left, unless some neighbour is still
    // free: that one is better absorbed by a new group of s.
    KFaceGroup* target = nullptr;
    bool freeNeighbour = false;
    for (const KFaceGroupList* node = s->m_adjacency; node; node = node->m_next) {
      KFaceGroup* parent = node->m_group->m_parent;
      if (!parent) {
        freeNeighbour = true;
        break;
      }
      // The limit counts direct children, not faces: with a maximum of 4 a parent of four groups
      // is full however many faces they hold.
      if (!target && (maximum == -1 || parent->m_mergedCount < maximum)) target = parent;
    }
    if (!freeNeighbour && target) {
      s->m_parent = target;
      // s becomes the second child, which needs no walk to the end of the list; a new group has
      // its first child from the start. The links of s stay with it until buildAdjacentGroups().
      s->m_nextSibling = target->m_firstChild->m_nextSibling;
      target->m_firstChild->m_nextSibling = s;
      target->m_faceCount += s->m_faceCount;
      ++target->m_mergedCount;
      target->m_face = -1;
      continue;
    }
    KFaceGroup* g = allocator->newGroup();
    g->m_nextInLevel = head;
    head = g;
    g->m_firstChild = s;
    g->m_mergedCount = 1;
    g->m_faceCount = s->m_faceCount;
    g->m_face = s->m_face;
    s->m_parent = g;
    s->mergeAdjacentGroups(maximum, allocator);
  }
  // Has to wait until the whole level has been handled, because it follows each link to the
  // neighbour's parent, and only now does each group have one.
  for (KFaceGroup* g = head; g; g = g->m_nextInLevel) g->buildAdjacentGroups(allocator);
  return head;
}

// Absorbs the free neighbours of this group into its parent, which mergeLevel() has just created.
// Each round takes the head link out of the list, so the loop ends when the list is empty or the
// parent is full. Links of the absorbed groups are not touched here.
void KFaceGroup::mergeAdjacentGroups(int maximum, KFaceGroupAllocator* /*allocator*/) {
  KFaceGroup* g = m_parent;
  while (m_adjacency) {
    // A full group leaves the remaining links with this child.
    if (maximum != -1 && g->m_mergedCount >= maximum) break;
    KFaceGroupList* node = m_adjacency;
    KFaceGroup* x = node->m_group;
    KFaceGroup* previousParent = x->m_parent;
    if (!previousParent) {
      x->m_parent = g;
      x->m_nextSibling = m_nextSibling;
      m_nextSibling = x;
      ++g->m_mergedCount;
      g->m_faceCount += x->m_faceCount;
      g->m_face = -1;
    }
    KFaceGroupEdge* edge = node->m_edge;
    edge->disconnect();
    // A link to a group merged elsewhere becomes a link between the two parents; a link inside
    // g is dropped (its memory goes with the allocator's next clear).
    if (previousParent && previousParent != g) edge->connect(g, previousParent);
  }
}

// Lifts the links still held by the children to this level and empties their lists on the way.
// Marking the group itself first makes a link between two of its own children fail the test below.
void KFaceGroup::buildAdjacentGroups(KFaceGroupAllocator* /*allocator*/) {
  m_mark = this;
  for (KFaceGroup* child = m_firstChild; child; child = child->m_nextSibling) {
    while (child->m_adjacency) {
      KFaceGroupList* node = child->m_adjacency;
      KFaceGroup* y = node->m_group->m_parent;
      KFaceGroupEdge* edge = node->m_edge;
      edge->disconnect();
      // The mark keeps one link per pair of parents and drops links inside this group.
      if (y->m_mark != this) {
        y->m_mark = this;
        edge->connect(this, y);
      }
    }
  }
}

void KFaceGroup::buildFacesInGroup(QsArray<int>& faces) const {
  faces.clear();
  faces.reserve(m_faceCount);
  addFacesInGroup(faces);
}

// A count of 1 ends the descent at any level, since a parent with a single face carries that
// face's number itself.
void KFaceGroup::addFacesInGroup(QsArray<int>& faces) const {
  if (m_faceCount == 1) {
    faces.push_back(m_face);
    return;
  }
  for (const KFaceGroup* child = m_firstChild; child; child = child->m_nextSibling) child->addFacesInGroup(faces);
}

KFaceTree::KFaceTree() : m_allocator(std::make_unique<KFaceGroupAllocator>()) {}

KFaceTree::~KFaceTree() {
  clear();
  // The memory is built on the manager, so it is cleared before the manager is.
  m_allocator->getMemory().clear();
  m_allocator->getManager().clear();
}

void KFaceTree::clear() {
  m_allocator->getMemory().clear();
  m_levels.clear();
}

// Finds neighbours by going from each corner to its edge and from there to the faces of that edge.
// When memory runs out the tree is left without levels, and mergeNextLevel() then returns false.
void KFaceTree::init(const QsArray<Vector3f>& /*points*/, const QsArray<int>& faces, const QsArray<int>& loops,
                     const QsArray<int>& indices, const QsArray<KEdge>& /*edges*/,
                     const QsArray<DirIndex>& cornerEdges, const QsArray<int>& edgeToFacesGroups,
                     const QsArray<DirIndex>& edgeToFacesIndices, const QsArray<int>* /*extra*/) {
  clear();
  const int numCorners = indices.size();
  // With no faces array and 8 corners there are two quads, face 1 owning corners 4 to 7; with 7
  // corners there is no face.
  const bool quads = faces.size() < 2 && numCorners > 0 && numCorners % 4 == 0;
  const int n = quads ? numCorners / 4 : faces.size() - 1;
  // An empty faces array without quads means no face at all.
  if (n <= 0) return;

  std::vector<KFaceGroup*> groups(n);
  KFaceGroup* previous = nullptr;
  for (int f = 0; f < n; ++f) {
    KFaceGroup* g = m_allocator->newGroup();
    if (!g) {
      clear();
      return;
    }
    g->m_face = f;
    g->m_faceCount = 1;
    // Chained in front, so the level starts at the highest face and ends at face 0.
    g->m_nextInLevel = previous;
    previous = g;
    groups[f] = g;
  }

  for (int f = 0; f < n; ++f) {
    KFaceGroup* groupF = groups[f];
    const int first = quads ? 4 * f : loops[faces[f]];
    const int last = quads ? 4 * f + 4 : loops[faces[f + 1]];
    for (int c = first; c < last; ++c) {
      const int e = cornerEdges[c].getIndex();
      for (int k = edgeToFacesGroups[e]; k < edgeToFacesGroups[e + 1]; ++k) {
        const int g = edgeToFacesIndices[k].getIndex();
        // Each pair of adjacent faces is linked once, from the lower face.
        if (g <= f || groups[g]->m_mark == groupF) continue;
        // Two faces that share several edges still get one link, because the mark remembers the
        // last lower face that reached this group. An edge shared by faces 0, 1 and 2 gives the
        // links 0-1, 0-2 and 1-2.
        groups[g]->m_mark = groupF;
        KFaceGroupEdge* edge = m_allocator->newEdge();
        if (!edge) {
          clear();
          return;
        }
        edge->connect(groupF, groups[g]);
      }
    }
  }
  m_levels.push_back(previous);
}

bool KFaceTree::mergeNextLevel() {
  if (m_levels.empty()) return false;
  if (m_maxGroups != -1 && m_maxGroups < 2) return false;
  KFaceGroup* next = m_levels.back()->mergeLevel(m_maxGroups, m_allocator.get());
  if (!next) return false;
  m_levels.push_back(next);
  return true;
}

// Ends because each merged level is smaller: the first linked group reached still has its
// neighbours free, and a limit of 2 or more lets it absorb at least one.
void KFaceTree::mergeAllLevels() {
  while (mergeNextLevel()) {
  }
}
