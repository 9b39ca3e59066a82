#include "geometry/Operation/Boolean/BOOLEEN_2D.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "geometry/Data/Geometry/VxPolylineData.h"
#include "geometry/Data/Geometry/VxPolylineSetData.h"
#include "geometry/Operation/Boolean/EdgeGrid.h"
#include "geometry/Operation/Boolean/POLYAREA.h"

namespace {

constexpr float kTolerance = 0.0001f;
// Crossing scans that keep inserting vertices (coordinates that are not numbers, edges nearly
// on top of each other) end after this many passes as an intersection that cannot be resolved.
constexpr int kMaxCrossingPasses = 8;

enum Code { kUnion = 0, kIntersection = 1, kDifference = 2, kExclusiveOr = 3, kCut = 4 };
constexpr int kDifferenceOfB = -2;

uint32_t label(const VNODE* v) { return v->m_flags & kLabelMask; }
void setLabel(VNODE* v, uint32_t value) { v->m_flags = (v->m_flags & ~kLabelMask) | value; }
uint32_t contourLabel(const PLINE* c) { return c->m_flags & kLabelMask; }
void setContourLabel(PLINE* c, uint32_t value) {
  c->m_flags = (c->m_flags & ~kLabelMask) | value;
}

bool samePosition(const float* a, const float* b) {
  return std::fabs(double(a[0]) - b[0]) <= kTolerance &&
         std::fabs(double(a[1]) - b[1]) <= kTolerance;
}
bool nearPosition(const float* a, const float* b) {
  return std::fabs(double(a[0]) - b[0]) < kTolerance &&
         std::fabs(double(a[1]) - b[1]) < kTolerance;
}
double planarDistance(const float* a, const float* b) {
  const double dx = double(a[0]) - b[0], dy = double(a[1]) - b[1];
  return std::sqrt(dx * dx + dy * dy);
}

template <typename Visit>
void forEachArea(POLYAREA* ring, Visit visit) {
  if (!ring) return;
  POLYAREA* a = ring;
  do {
    visit(a);
    a = a->next;
  } while (a != ring);
}

template <typename Visit>
void forEachVertex(PLINE* c, Visit visit) {
  VNODE* v = &c->m_head;
  do {
    VNODE* following = v->next;
    visit(v);
    v = following;
  } while (v != &c->m_head);
}

std::vector<VNODE*> verticesOf(PLINE* c) {
  std::vector<VNODE*> vertices;
  forEachVertex(c, [&](VNODE* v) { vertices.push_back(v); });
  return vertices;
}

// The vertices of one contour by position, so that a crossing finds a vertex already at its
// place (within the tolerance in x and y) without walking the whole ring. An open-addressing
// table of the vertices in the order they were added: a cell's vertices are met in that order.
class VertexIndex {
public:
  explicit VertexIndex(PLINE* c) {
    size_t count = 0;
    forEachVertex(c, [&](VNODE*) { ++count; });
    // Room for the crossings too before the table grows.
    m_entries.reserve(3 * count);
    rebuild(4 * count);
    forEachVertex(c, [this](VNODE* v) { add(v); });
  }

  void add(VNODE* v) {
    if (2 * (m_entries.size() + 1) > m_slots.size()) rebuild(2 * m_slots.size());
    m_entries.push_back({key(cell(v->m_point[0]), cell(v->m_point[1])), v});
    place(int32_t(m_entries.size() - 1));
  }

  VNODE* find(const float* P) const {
    const int64_t cx = cell(P[0]), cy = cell(P[1]);
    for (int64_t dx = -1; dx <= 1; ++dx)
      for (int64_t dy = -1; dy <= 1; ++dy) {
        const uint64_t k = key(cx + dx, cy + dy);
        for (size_t slot = home(k); m_slots[slot] >= 0; slot = (slot + 1) & m_mask) {
          const Entry& e = m_entries[size_t(m_slots[slot])];
          if (e.key == k && nearPosition(e.vertex->m_point, P)) return e.vertex;
        }
      }
    return nullptr;
  }

private:
  struct Entry {
    uint64_t key;
    VNODE* vertex;
  };

  static int64_t cell(float value) {
    const double c = std::floor(double(value) / kTolerance);
    // Positions that are not numbers or far out share the outermost cells.
    if (!(c > -1e15)) return int64_t(-1e15);
    if (c > 1e15) return int64_t(1e15);
    return int64_t(c);
  }
  static uint64_t key(int64_t x, int64_t y) {
    return uint64_t(x) * 0x9E3779B97F4A7C15ull ^ uint64_t(y);
  }
  size_t home(uint64_t k) const { return size_t((k ^ (k >> 31)) * 0xBF58476D1CE4E5B9ull >> 20) & m_mask; }

  // Linear probing: an entry goes to the first free slot from its home, after every earlier
  // entry of its key.
  void place(int32_t i) {
    size_t slot = home(m_entries[size_t(i)].key);
    while (m_slots[slot] >= 0) slot = (slot + 1) & m_mask;
    m_slots[slot] = i;
  }
  void rebuild(size_t wanted) {
    size_t size = 16;
    while (size < wanted) size *= 2;
    m_slots.assign(size, -1);
    m_mask = size - 1;
    for (size_t i = 0; i < m_entries.size(); ++i) place(int32_t(i));
  }

  std::vector<Entry> m_entries;
  std::vector<int32_t> m_slots;
  size_t m_mask = 0;
};

// The vertex at P on the edge from v of a contour: one already there, else a new one inserted
// after the vertex the walk from v reaches (created tells which). Null when out of memory.
VNODE* insertCrossing(VNODE* v, const float* P, VertexIndex& index, bool& created) {
  created = false;
  if (VNODE* existing = index.find(P)) return existing;
  const double toP = planarDistance(P, v->m_point);
  VNODE* after = v;
  while (toP - planarDistance(after->next->m_point, v->m_point) > kTolerance) {
    after = after->next;
    if (after == v) {
      after = v->prev->prev;
      break;
    }
  }
  VNODE* vertex = newVertex(P);
  if (!vertex) return nullptr;
  vertex->m_flags = kLabelNone;
  PLINE::poly_InclVertex(after, vertex);
  index.add(vertex);
  created = true;
  return vertex;
}

// Cross-links the vertices at P of the edges from r (contour a) and s (contour b): the number
// of new vertices, -2 when one could not be made, -1 when either is linked elsewhere already.
int crossLink(VNODE* r, VNODE* s, const float* P, VertexIndex& a, VertexIndex& b) {
  bool newP = false, newQ = false;
  VNODE* p = insertCrossing(r, P, a, newP);
  VNODE* q = insertCrossing(s, P, b, newQ);
  if (!p || !q) return -2;
  if ((p->m_crossLink && p->m_crossLink != q) || (q->m_crossLink && q->m_crossLink != p))
    return -1;
  p->m_crossLink = q;
  q->m_crossLink = p;
  return int(newP) + int(newQ);
}

std::vector<EdgeGrid::Segment> segmentsOf(const std::vector<VNODE*>& vertices) {
  std::vector<EdgeGrid::Segment> segments;
  segments.reserve(vertices.size());
  for (const VNODE* v : vertices)
    segments.push_back({v->m_point[0], v->m_point[1], v->next->m_point[0], v->next->m_point[1]});
  return segments;
}

// Where the edges of a pass start in the next pass's list: the edge from before[i] became the
// edges first[i] ... first[i + 1] - 1 of after (the pieces the crossings cut it into). False
// when after does not hold before's vertices in order.
bool piecesOf(const std::vector<VNODE*>& before, const std::vector<VNODE*>& after, std::vector<int32_t>& first) {
  first.assign(before.size() + 1, int32_t(after.size()));
  size_t i = 0;
  for (size_t k = 0; k < after.size() && i < before.size(); ++k)
    if (after[k] == before[i]) first[i++] = int32_t(k);
  return i == before.size() && !before.empty() && first[0] == 0;
}

// Cuts two contours at their crossings: the number of crossing points found, or -1 / -2.
//
// The scan repeats until a pass inserts nothing. When every crossing of the first pass made
// new vertices on both contours (none fell on a vertex already there), each edge of the second
// pass is a piece of a first-pass edge, lying on it, and two pieces can touch only where their
// edges came within the tolerance of each other: the second pass looks at the pieces of the
// pairs the first pass looked at, in the same order as a scan of the grid would take them.
int intersectContours(PLINE* pa, PLINE* pb) {
  if (pa->xmin - pb->xmax > kTolerance || pb->xmin - pa->xmax > kTolerance ||
      pa->ymin - pb->ymax > kTolerance || pb->ymin - pa->ymax > kTolerance)
    return 0;
  VertexIndex indexA(pa), indexB(pb);
  int count = 0;
  std::vector<VNODE*> previousA, previousB;
  std::vector<std::pair<int32_t, int32_t>> nearPairs;
  bool onNewVerticesOnly = true;
  for (int pass = 0;; ++pass) {
    if (pass == kMaxCrossingPasses) return -1;
    // The edges as the pass starts: a crossing on an edge cut earlier in the pass is placed on
    // the right piece by the insertion's walk.
    const std::vector<VNODE*> edgesA = verticesOf(pa), edgesB = verticesOf(pb);
    const std::vector<EdgeGrid::Segment> segmentsA = segmentsOf(edgesA);
    const std::vector<EdgeGrid::Segment> segmentsB = segmentsOf(edgesB);
    std::vector<std::pair<int32_t, int32_t>> candidates;
    std::vector<int32_t> firstA, firstB;
    if (pass == 1 && onNewVerticesOnly && piecesOf(previousA, edgesA, firstA) &&
        piecesOf(previousB, edgesB, firstB)) {
      for (const auto& [i, j] : nearPairs)
        for (int32_t a = firstA[size_t(i)]; a < firstA[size_t(i) + 1]; ++a)
          for (int32_t b = firstB[size_t(j)]; b < firstB[size_t(j) + 1]; ++b) candidates.emplace_back(a, b);
      std::sort(candidates.begin(), candidates.end());
    } else {
      candidates = EdgeGrid::candidatePairs(segmentsA, &segmentsB, kTolerance);
    }
    nearPairs.clear();
    int inserted = 0;
    for (const auto& [i, j] : candidates) {
      const EdgeGrid::Segment& r = segmentsA[size_t(i)];
      const EdgeGrid::Segment& s = segmentsB[size_t(j)];
      if (!EdgeGrid::mayTouch(r, s, kTolerance)) continue;
      if (pass == 0) nearPairs.emplace_back(i, j);
      const float R1[3] = {r.x0, r.y0, 0.0f}, R2[3] = {r.x1, r.y1, 0.0f};
      const float S1[3] = {s.x0, s.y0, 0.0f}, S2[3] = {s.x1, s.y1, 0.0f};
      float points[2][3];
      const int n = segmentCrossings(S1, S2, R1, R2, points[0], points[1]);
      count += n;
      for (int k = 0; k < n; ++k) {
        const int added = crossLink(edgesA[size_t(i)], edgesB[size_t(j)], points[k], indexA,
                                    indexB);
        if (added < 0) return added;
        if (added < 2) onNewVerticesOnly = false;
        inserted += added;
      }
    }
    if (inserted == 0) break;
    previousA = edgesA;
    previousB = edgesB;
  }
  if (count > 0) {
    setContourLabel(pa, kLabelShared);
    setContourLabel(pb, kLabelShared);
  }
  return count;
}

// Cuts every contour of ring a at its crossings with every contour of ring b.
int intersectRings(POLYAREA* a, POLYAREA* b) {
  int error = 0;
  forEachArea(a, [&](POLYAREA* areaA) {
    forEachArea(b, [&](POLYAREA* areaB) {
      for (PLINE* pa = areaA->m_contours; pa && !error; pa = pa->next)
        for (PLINE* pb = areaB->m_contours; pb && !error; pb = pb->next) {
          const int found = intersectContours(pa, pb);
          if (found < 0) error = found;
        }
    });
  });
  return error;
}

void prepare(POLYAREA* ring) {
  forEachArea(ring, [](POLYAREA* area) {
    for (PLINE* c = area->m_contours; c; c = c->next) {
      PLINE::poly_PreContour(c, true);
      setContourLabel(c, kLabelNone);
      forEachVertex(c, [](VNODE* v) {
        v->m_flags = (v->m_flags & ~0xFFu) | kLabelNone;
        v->m_crossLink = nullptr;
      });
    }
  });
}

bool insideArea(const POLYAREA* area, const PLINE* c) {
  if (!area->m_contours || !PLINE::poly_ContourInContour(area->m_contours, c)) return false;
  for (const PLINE* hole = area->m_contours->next; hole; hole = hole->next)
    if (PLINE::poly_ContourInContour(hole, c)) return false;
  return true;
}

void labelRing(POLYAREA* x, POLYAREA* y) {
  forEachArea(x, [y](POLYAREA* area) {
    for (PLINE* c = area->m_contours; c; c = c->next) {
      if (contourLabel(c) != kLabelShared) {
        bool inside = false;
        forEachArea(y, [&](POLYAREA* other) { inside = inside || insideArea(other, c); });
        setContourLabel(c, inside ? kLabelInside : kLabelOutside);
        continue;
      }
      // Only the edges next to a crossing are labelled; one pass round the ring visits every
      // vertex, those the crossings added included.
      forEachVertex(c, [](VNODE* q) {
        if (label(q) != kLabelOutside && label(q) != kLabelNone) return;
        const VNODE* s = q->m_crossLink;
        const VNODE* t = q->next->m_crossLink;
        if (s) {
          if (t && (t == s->next || t->next == s))
            setLabel(q, kLabelShared);
          else
            setLabel(q, wedgeContains(q->next->m_point, s) ? kLabelInside : kLabelOutside);
        } else if (t) {
          setLabel(q, wedgeContains(q->m_point, t) ? kLabelInside : kLabelOutside);
        }
      });
    }
  });
}

// Where the result contours go while they are gathered.
struct Collector {
  POLYAREA* areas = nullptr;
  PLINE* holes = nullptr;
  PLINE** holesTail = &holes;
  bool failed = false;
  // No walk takes more steps than both rings have vertices; one that would has met a cycle of
  // crossings it cannot leave.
  size_t stepLimit = 0;

  // A closed result: outer contours open an area, holes wait for the areas. A contour left
  // with fewer than three vertices (a touching, a shared edge walked out and back) encloses
  // nothing and is dropped.
  void put(PLINE* c) {
    c->next = nullptr;
    if (c->m_count < 3) {
      PLINE::poly_DelContour(&c);
      return;
    }
    if (c->m_flags & kOrientation) {
      addArea(c);
      return;
    }
    *holesTail = c;
    holesTail = &c->next;
  }

  void addArea(PLINE* c) {
    POLYAREA* area = POLYAREA::poly_Create();
    if (!area) {
      failed = true;
      PLINE::poly_DelContour(&c);
      return;
    }
    area->m_contours = c;
    POLYAREA::poly_M_Incl(&areas, area);
  }

  void insertHoles() {
    while (PLINE* hole = holes) {
      holes = hole->next;
      hole->next = nullptr;
      POLYAREA* owner = POLYAREA::findHoleOwner(areas, hole);
      if (!owner || !POLYAREA::poly_InclContour(owner, hole)) PLINE::poly_DelContour(&hole);
    }
    holesTail = &holes;
  }

  void release() {
    while (PLINE* hole = holes) {
      holes = hole->next;
      PLINE::poly_DelContour(&hole);
    }
    POLYAREA::poly_Free(&areas);
  }
};

// Rules of the walks, by operation.
enum class Rules { Union, Intersection, DifferenceA, DifferenceB };

bool sharedForward(const VNODE* v) {
  return v->m_crossLink && v->next->m_crossLink &&
         v->next->m_crossLink == v->m_crossLink->next;
}
bool sharedBackward(const VNODE* v) {
  return v->m_crossLink && v->next->m_crossLink &&
         v->next->m_crossLink == v->m_crossLink->prev;
}

// Whether a walk starts at v, and in which direction.
bool starts(Rules rules, const VNODE* v, bool& forward) {
  forward = true;
  switch (rules) {
    case Rules::Union:
      return label(v) == kLabelOutside || (label(v) == kLabelShared && sharedForward(v));
    case Rules::Intersection:
      return label(v) == kLabelInside || (label(v) == kLabelShared && sharedForward(v));
    case Rules::DifferenceA:
      return label(v) == kLabelOutside || (label(v) == kLabelShared && sharedBackward(v));
    case Rules::DifferenceB:
      forward = false;
      return label(v) == kLabelInside;
  }
  return false;
}

// Whether the walk arriving at the cross-linked vertex q goes on from its link; a difference
// also turns the walk round.
bool jumps(Rules rules, const VNODE* q, bool& forward) {
  const VNODE* link = q->m_crossLink;
  switch (rules) {
    case Rules::Union:
      return label(q) != kLabelOutside && label(link) == kLabelOutside;
    case Rules::Intersection:
      return label(link) == kLabelInside;
    case Rules::DifferenceA:
    case Rules::DifferenceB:
      if (!forward) {
        if (label(link) != kLabelOutside && label(link) != kLabelShared) return false;
        forward = true;
        return true;
      }
      if (label(link->prev) != kLabelInside) return false;
      forward = false;
      return true;
  }
  return false;
}

// One result contour from start, along the labelled edges, switching polygons at crossings.
// A walk ends back at its start, or at a vertex it has passed itself: the marks are the walk's
// own and are taken off when it ends. Marks left by earlier walks would stop a later one at a
// crossing both pass (the two parts of an exclusive or meeting there) and lose its part.
// Every edge belongs to one result contour at most: a walk that comes to an edge an earlier walk
// took started on an edge labelled wrongly (crossings closer than the tolerance) and gives
// nothing. failed tells an allocation failure or a walk that does not end.
PLINE* walk(Rules rules, VNODE* start, bool forward, size_t stepLimit, bool& failed) {
  PLINE* contour = PLINE::poly_NewContour(start->m_point);
  if (!contour) {
    failed = true;
    return nullptr;
  }
  std::vector<VNODE*> visited;
  std::vector<VNODE*> used;
  VNODE* q = start;
  bool complete = true;
  for (;;) {
    if (visited.size() > stepLimit) {
      complete = false;
      failed = true;
      break;
    }
    VNODE* edge = forward ? q : q->prev;
    if (edge->m_flags & kEdgeUsed) {
      complete = false;
      break;
    }
    edge->m_flags |= kEdgeUsed;
    used.push_back(edge);
    if (label(edge) == kLabelShared && edge->m_crossLink &&
        edge->m_crossLink->next->m_crossLink == edge->next &&
        !(edge->m_crossLink->m_flags & kEdgeUsed)) {
      edge->m_crossLink->m_flags |= kEdgeUsed;
      used.push_back(edge->m_crossLink);
    }
    q->m_flags |= kVisited;
    visited.push_back(q);
    q = forward ? q->next : q->prev;
    // Tested on the vertex reached, before any jump to its link.
    if (q->m_flags & kVisited) break;
    if (q->m_crossLink && jumps(rules, q, forward)) q = q->m_crossLink;
    if (samePosition(q->m_point, start->m_point)) break;
    VNODE* vertex = newVertex(q->m_point);
    if (!vertex) {
      complete = false;
      failed = true;
      break;
    }
    PLINE::poly_InclVertex(contour->m_head.prev, vertex);
  }
  for (VNODE* v : visited) v->m_flags &= ~uint32_t(kVisited);
  if (!complete) {
    // The edges go back to the walks that own them.
    for (VNODE* v : used) v->m_flags &= ~uint32_t(kEdgeUsed);
    PLINE::poly_DelContour(&contour);
    return nullptr;
  }
  PLINE::poly_PreContour(contour, true);
  return contour;
}

void walkContour(PLINE* c, Rules rules, Collector& out) {
  forEachVertex(c, [&](VNODE* v) {
    bool forward = true;
    if ((v->m_flags & kEdgeUsed) || !starts(rules, v, forward)) return;
    if (PLINE* result = walk(rules, forward ? v : v->next, forward, out.stepLimit, out.failed))
      out.put(result);
  });
}

// The open pieces of a crossed contour between its crossings, each an area of its own.
void cutContour(PLINE* c, Collector& out) {
  // The pieces start at a crossing where one can: a start inside a run of one label would cut
  // that run in two.
  VNODE* start = nullptr;
  for (bool atCrossing : {true, false}) {
    for (uint32_t wanted : {kLabelInside, kLabelOutside}) {
      forEachVertex(c, [&](VNODE* v) {
        if (!start && label(v) == wanted && (v->m_crossLink || !atCrossing)) start = v;
      });
      if (start) break;
    }
    if (start) break;
  }
  if (!start) return;
  VNODE* current = start;
  do {
    const uint32_t pieceLabel =
        label(current) == kLabelInside || label(current) == kLabelOutside ? label(current)
                                                                           : kLabelNone;
    PLINE* piece = PLINE::poly_NewContour(current->m_point);
    if (!piece) {
      out.failed = true;
      return;
    }
    VNODE* w = current->next;
    bool ok = true;
    auto append = [&](const VNODE* v) {
      VNODE* vertex = newVertex(v->m_point);
      if (!vertex) ok = false;
      else PLINE::poly_InclVertex(piece->m_head.prev, vertex);
    };
    while ((w != start && label(w) == pieceLabel) || label(w) == kLabelNone) {
      append(w);
      w = w->next;
    }
    // The piece ends where the label changes, so that the pieces meet at the crossings.
    append(w);
    if (!ok) {
      PLINE::poly_DelContour(&piece);
      out.failed = true;
      return;
    }
    PLINE::poly_PreContour(piece, true);
    piece->m_flags |= kOpenPiece;
    piece->next = nullptr;
    out.addArea(piece);
    current = w;
  } while (current != start);
}

void keepCopy(const PLINE* c, bool reversed, Collector& out) {
  PLINE* copy = nullptr;
  if (!PLINE::poly_CopyContour(&copy, c)) {
    out.failed = true;
    return;
  }
  if (reversed) PLINE::poly_InvContour(copy);
  PLINE::poly_PreContour(copy, true);
  out.put(copy);
}

void collect(POLYAREA* ring, int code, Collector& out) {
  forEachArea(ring, [&](POLYAREA* area) {
    for (PLINE* c = area->m_contours; c; c = c->next) {
      const uint32_t l = contourLabel(c);
      if (l != kLabelShared) {
        if (code == kIntersection) {
          if (l == kLabelInside) keepCopy(c, false, out);
          continue;
        }
        if (code == kExclusiveOr || code == kDifferenceOfB) {
          if (l == kLabelInside) keepCopy(c, true, out);
          if (code == kDifferenceOfB) continue;
        }
        if (code == kCut || l == kLabelOutside) keepCopy(c, false, out);
        continue;
      }
      switch (code) {
        case kUnion: walkContour(c, Rules::Union, out); break;
        case kIntersection: walkContour(c, Rules::Intersection, out); break;
        case kDifference: walkContour(c, Rules::DifferenceA, out); break;
        case kDifferenceOfB: walkContour(c, Rules::DifferenceB, out); break;
        case kExclusiveOr:
          walkContour(c, Rules::DifferenceB, out);
          walkContour(c, Rules::DifferenceA, out);
          break;
        case kCut: cutContour(c, out); break;
        default: break;
      }
    }
  });
}

struct PolylinePoints {
  const Vector3f* begin;
  const Vector3f* end;
};

}  // namespace

int BOOLEEN_2D::poly_Boolean(const POLYAREA* a, const POLYAREA* b, POLYAREA** result, int op) {
  *result = nullptr;
  POLYAREA* A = nullptr;
  POLYAREA* B = nullptr;
  if (POLYAREA::poly_M_Copy0(&A, a) && POLYAREA::poly_M_Copy0(&B, b)) booleanInPlace(A, B, result, op);
  POLYAREA::poly_Free(&A);
  POLYAREA::poly_Free(&B);
  return 0;
}

void BOOLEEN_2D::booleanInPlace(POLYAREA* A, POLYAREA* B, POLYAREA** result, int op) {
  *result = nullptr;
  prepare(A);
  prepare(B);
  // Crossings that cannot be resolved (a vertex linked to two others, a scan that does not
  // settle) would label half-cut contours: nothing results.
  if (intersectRings(A, B) == 0) {
    labelRing(A, B);
    labelRing(B, A);
    Collector out;
    forEachArea(A, [&](POLYAREA* area) {
      for (PLINE* c = area->m_contours; c; c = c->next) out.stepLimit += verticesOf(c).size();
    });
    forEachArea(B, [&](POLYAREA* area) {
      for (PLINE* c = area->m_contours; c; c = c->next) out.stepLimit += verticesOf(c).size();
    });
    collect(A, op, out);
    collect(B, op == kDifference ? kDifferenceOfB : op, out);
    out.insertHoles();
    if (out.failed)
      out.release();
    else
      *result = out.areas;
  }
}

POLYAREA* BOOLEEN_2D::SchutteClipPoly(POLYAREA* a, POLYAREA* b, int op) {
  if (unsigned(op) > 4u || !POLYAREA::poly_Valid(a) || !POLYAREA::poly_Valid(b)) return nullptr;
  POLYAREA* result = nullptr;
  poly_Boolean(a, b, &result, op);
  return result;
}

POLYAREA* BOOLEEN_2D::TYPE_2_POLYAREA(void* object, void* (*first)(void*),
                                      void* (*next)(void*), void* (*end)(void*),
                                      void (*get)(float* const point, void* position)) {
  void* position = first(object);
  void* const last = end(object);
  if (position == last) return nullptr;
  float point[3];
  get(point, position);
  PLINE* contour = PLINE::poly_NewContour(point);
  if (!contour) return nullptr;
  for (position = next(position); position != last; position = next(position)) {
    get(point, position);
    VNODE* v = newVertex(point);
    if (!v) {
      PLINE::poly_DelContour(&contour);
      return nullptr;
    }
    PLINE::poly_InclVertex(contour->m_head.prev, v);
  }
  // A closed polygon given with its first point repeated at the end has one vertex there, not
  // two (two would make it touch itself at the first point).
  VNODE* tail = contour->m_head.prev;
  if (tail != &contour->m_head &&
      std::fabs(double(tail->m_point[0]) - contour->m_head.m_point[0]) < 0.000001 &&
      std::fabs(double(tail->m_point[1]) - contour->m_head.m_point[1]) < 0.000001) {
    PLINE::poly_ExclVertex(tail);
    delete tail;
  }
  PLINE::poly_PreContour(contour, true);
  // Fewer than three distinct points, or no area, enclose nothing.
  const double width = double(contour->xmax) - contour->xmin;
  const double height = double(contour->ymax) - contour->ymin;
  if (contour->m_count < 3 ||
      !(std::fabs(PLINE::signedArea(contour)) > 1e-9 * (width * width + height * height))) {
    PLINE::poly_DelContour(&contour);
    return nullptr;
  }
  if (!(contour->m_flags & kOrientation)) PLINE::poly_InvContour(contour);
  POLYAREA* area = POLYAREA::poly_Create();
  if (!area) {
    PLINE::poly_DelContour(&contour);
    return nullptr;
  }
  area->m_contours = contour;
  if (!POLYAREA::poly_Valid(area)) POLYAREA::poly_Free(&area);
  return area;
}

POLYAREA* BOOLEEN_2D::VxPolylineData_2_POLYAREA(const VxPolylineData& polyline) {
  return pointsToArea(polyline.getPoints(), polyline.getPoints() + polyline.getNumPoints());
}

bool BOOLEEN_2D::enclosesArea(const Vector3f* begin, const Vector3f* end) {
  POLYAREA* area = pointsToArea(begin, end);
  const bool encloses = area != nullptr;
  POLYAREA::poly_Free(&area);
  return encloses;
}

POLYAREA* BOOLEEN_2D::pointsToArea(const Vector3f* begin, const Vector3f* end) {
  PolylinePoints points{begin, end};
  return TYPE_2_POLYAREA(
      &points, [](void* o) -> void* { return const_cast<Vector3f*>(static_cast<PolylinePoints*>(o)->begin); },
      [](void* p) -> void* { return static_cast<Vector3f*>(p) + 1; },
      [](void* o) -> void* { return const_cast<Vector3f*>(static_cast<PolylinePoints*>(o)->end); },
      [](float* const point, void* p) {
        const Vector3f& v = *static_cast<const Vector3f*>(p);
        point[0] = v[0], point[1] = v[1], point[2] = v[2];
      });
}

POLYAREA* BOOLEEN_2D::VxPolylineSetData_2_POLYAREA(const VxPolylineSetData& set) {
  POLYAREA* ring = nullptr;
  VxPolylineData polyline;
  for (int i = 0; i < set.getNumPolylines(); ++i) {
    if (!set.getPolylineData(i, polyline)) continue;
    if (POLYAREA* area = VxPolylineData_2_POLYAREA(polyline)) POLYAREA::poly_M_Incl(&ring, area);
  }
  return ring;
}

void BOOLEEN_2D::PLINE_2_POINT3D(PLINE* contour, QsArray<Vector3f>& points) {
  points.clear();
  forEachVertex(contour, [&](VNODE* v) {
    points.push_back(Vector3f(v->m_point[0], v->m_point[1], v->m_point[2]));
  });
}

void BOOLEEN_2D::PLINE_2_VxPolylineData(PLINE* contour, VxPolylineData& polyline) {
  QsArray<Vector3f> points;
  PLINE_2_POINT3D(contour, points);
  polyline.clearData();
  const int position = 0;
  const int count = points.size();
  polyline.insertPoints(1, &position, &count, points.begin());
  polyline.m_closed = !(contour->m_flags & kOpenPiece);
}

void BOOLEEN_2D::POLYAREA_2_VxPolylineSetData(const POLYAREA* ring, VxPolylineSetData& set) {
  set.clearData();
  forEachArea(const_cast<POLYAREA*>(ring), [&](POLYAREA* area) {
    for (PLINE* c = area->m_contours; c; c = c->next) {
      if (c->m_count == 0) continue;
      QsArray<Vector3f> points;
      PLINE_2_POINT3D(c, points);
      set.addPolyline(points.begin(), points.size(), !(c->m_flags & kOpenPiece));
    }
  });
}

void BOOLEEN_2D::booleanCurves(VxPolylineSetData& result, const VxPolylineSetData& a,
                               const VxPolylineSetData& b, int op) {
  POLYAREA* A = VxPolylineSetData_2_POLYAREA(a);
  POLYAREA* B = VxPolylineSetData_2_POLYAREA(b);
  // The conversion keeps only valid areas (what SchutteClipPoly would check again), and the
  // areas are this call's own: the boolean runs on them without copies.
  POLYAREA* R = nullptr;
  if (unsigned(op) <= 4u && A && B) booleanInPlace(A, B, &R, op);
  if (R) POLYAREA_2_VxPolylineSetData(R, result);
  POLYAREA::poly_Free(&R);
  POLYAREA::poly_Free(&A);
  POLYAREA::poly_Free(&B);
}
