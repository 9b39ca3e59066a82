/*
 * Builds, measures, tests, copies and frees the vertex rings, contours and area rings that the
 * planar boolean works on. Once the vertices of a contour are linked, poly_PreContour derives its
 * count, box and orientation bit, and that bit decides whether poly_InclContour and
 * poly_M_InclContour file it as an outer contour or as a hole. The containment tests read the
 * stored boxes first, so after a change of vertices they need poly_PreContour to have run. A
 * record that cannot be allocated comes back as null or false, and the copy functions then free
 * what they had built.
 */
#include "geometry/Operation/Boolean/POLYAREA.h"

#include <cfloat>
#include <cmath>
#include <new>
#include <vector>

#include "core/Intersection.h"
#include "geometry/Operation/Boolean/EdgeGrid.h"

namespace {

constexpr float kEps = 0.0001f;
// Two points this close count as the same point; kEps is the wider tolerance of the geometric
// tests.
constexpr float kFineEps = 0.000001f;

bool within(double value, double eps) { return std::fabs(value) < eps; }
bool notNegative(double value, double eps) { return value > eps || within(value, eps); }

// Positive when b turns left from a, 0 when the two are parallel.
double cross2(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

void setPoint(float* target, const float* P) {
  target[0] = P[0];
  target[1] = P[1];
  target[2] = P[2];
}

double distance2d(const float* a, const float* b) {
  // Widening before the subtraction avoids a float rounding of the difference, which would matter
  // next to 0.000001.
  const double dx = double(a[0]) - b[0], dy = double(a[1]) - b[1];
  return std::sqrt(dx * dx + dy * dy);
}

// The vertices of a contour in ring order from the head.
std::vector<const VNODE*> ringOf(const PLINE* c) {
  // Index i also stands for the edge from vertex i to the following one, the last edge leading
  // back to the head. The pointers hold only while no vertex is deleted.
  std::vector<const VNODE*> vertices;
  const VNODE* v = &c->m_head;
  do {
    vertices.push_back(v);
    v = v->next;
  } while (v != &c->m_head);
  return vertices;
}

bool finitePoint(const float* P) { return std::isfinite(P[0]) && std::isfinite(P[1]); }

// Of the segment's two ends, the one the touching point S lies on (within 0.000001), or null.
const VNODE* touchingEnd(const VNODE* start, const float* S) {
  // On an edge so short that both ends match, the start wins.
  if (distance2d(S, start->m_point) < kFineEps) return start;
  if (distance2d(S, start->next->m_point) < kFineEps) return start->next;
  return nullptr;
}

}  // namespace

VNODE* newVertex(const float* P) {
  auto* v = new (std::nothrow) VNODE;
  if (!v) return nullptr;
  v->next = v;
  v->prev = v;
  v->m_flags = 0;
  setPoint(v->m_point, P);
  v->m_crossLink = nullptr;
  return v;
}

// At a left turn P must be left of both edges; at a right turn left of either is enough, as the
// wedge is then wider than a half turn. With prev (-1,0), v (0,0) and next (0,1), P (-1,1) gives
// the cross products 1 and 1 and is in, while P (1,1) gives 1 and -1 and is out. A point on an
// edge's line counts as left of it.
bool wedgeContains(const float* P, const VNODE* v) {
  const double ux = double(P[0]) - v->m_point[0], uy = double(P[1]) - v->m_point[1];
  const double w1x = double(v->m_point[0]) - v->prev->m_point[0];
  const double w1y = double(v->m_point[1]) - v->prev->m_point[1];
  const double w2x = double(v->next->m_point[0]) - v->m_point[0];
  const double w2y = double(v->next->m_point[1]) - v->m_point[1];
  const bool a = notNegative(cross2(w1x, w1y, ux, uy), kEps);
  const bool b = notNegative(cross2(w2x, w2y, ux, uy), kEps);
  const bool convex = notNegative(cross2(w1x, w1y, w2x, w2y), kEps);
  return convex ? (a && b) : (a || b);
}

// S1 and S2 are written only as far as the returned count, so S2 may be read only after a 2.
int segmentCrossings(const float* X1, const float* X2, const float* Y1, const float* Y2,
                     float* S1, float* S2) {
  const QsSegment x(Vector3f(X1[0], X1[1], 0.0f), Vector3f(X2[0], X2[1], 0.0f));
  const QsSegment y(Vector3f(Y1[0], Y1[1], 0.0f), Vector3f(Y2[0], Y2[1], 0.0f));
  Vector3f p;
  float t = 0.0f;
  if (interSegmentSegment(p, t, y, x) == 2) {
    S1[0] = p[0], S1[1] = p[1], S1[2] = 0.0f;
    return 1;
  }
  // The core's test compares a squared distance: an end within 0.0001 of X, as every other test
  // here, is one within 0.0001 squared (0.0001 itself would snap ends 0.01 away onto X).
  int count = 0;
  // Both ends of Y on X give 2, which poly_ChkContour takes as edges running along each other.
  for (const Vector3f& end : {y.start, y.end}) {
    if (!pointOnSegment(end, x, kEps * kEps)) continue;
    float* S = count == 0 ? S1 : S2;
    S[0] = end[0], S[1] = end[1], S[2] = 0.0f;
    ++count;
  }
  return count;
}

// Neither m_count nor the box follows a vertex put in or taken out; poly_PreContour brings them up
// to date. With the head's prev as after, v becomes the last vertex of the ring.
void PLINE::poly_InclVertex(VNODE* after, VNODE* v) {
  v->next = after->next;
  v->prev = after;
  after->next->prev = v;
  after->next = v;
}

// The vertex is not freed but left as a ring of one. m_head is a part of the PLINE itself, so
// loops that delete vertices must stop at it.
void PLINE::poly_ExclVertex(VNODE* v) {
  v->prev->next = v->next;
  v->next->prev = v->prev;
  v->next = v;
  v->prev = v;
}

void PLINE::poly_IniContour(PLINE* c) {
  if (!c) return;
  c->next = nullptr;
  c->m_flags = 0;
  c->m_count = 0;
  c->m_head.next = &c->m_head;
  c->m_head.prev = &c->m_head;
  c->m_head.m_flags = 0;
  c->m_head.m_point[0] = c->m_head.m_point[1] = c->m_head.m_point[2] = 0.0f;
  c->m_head.m_crossLink = nullptr;
  // An inverted box stands for an empty one: the first point given to cntrbox_adjust becomes both
  // its minimum and its maximum.
  c->xmin = c->ymin = FLT_MAX;
  c->xmax = c->ymax = -FLT_MAX;
}

PLINE* PLINE::poly_NewContour(const float* P) {
  auto* c = new (std::nothrow) PLINE;
  if (!c) return nullptr;
  poly_IniContour(c);
  if (P) {
    setPoint(c->m_head.m_point, P);
    cntrbox_adjust(c, P);
  }
  return c;
}

// The closing poly_IniContour also sets next to null, so a contour in a list has to be unlinked
// first, as poly_Clear does, or the rest of the list is lost.
void PLINE::poly_ClrContour(PLINE* c) {
  if (!c) return;
  while (c->m_head.next != &c->m_head) {
    VNODE* v = c->m_head.next;
    poly_ExclVertex(v);
    delete v;
  }
  poly_IniContour(c);
}

void PLINE::poly_DelContour(PLINE** c) {
  if (!c || !*c) return;
  poly_ClrContour(*c);
  delete *c;
  *c = nullptr;
}

// The cross links of the copy start null. A failed copy leaves *dst null, so the list poly_Copy1
// is building still ends properly and can be cleared.
bool PLINE::poly_CopyContour(PLINE** dst, const PLINE* src) {
  *dst = poly_NewContour(src->m_head.m_point);
  if (!*dst) return false;
  (*dst)->m_count = src->m_count;
  (*dst)->m_flags = src->m_flags;
  (*dst)->xmin = src->xmin, (*dst)->ymin = src->ymin;
  (*dst)->xmax = src->xmax, (*dst)->ymax = src->ymax;
  for (const VNODE* s = src->m_head.next; s != &src->m_head; s = s->next) {
    VNODE* v = newVertex(s->m_point);
    if (!v) {
      poly_DelContour(dst);
      return false;
    }
    v->m_flags = s->m_flags;
    poly_InclVertex((*dst)->m_head.prev, v);
  }
  return true;
}

void PLINE::poly_InvContour(PLINE* c) {
  VNODE* v = &c->m_head;
  do {
    // The old next is saved because the swap overwrites it. A ring A, B, C becomes A, C, B with
    // the same head; the vertex flags stay with their vertices.
    VNODE* following = v->next;
    v->next = v->prev;
    v->prev = following;
    v = following;
  } while (v != &c->m_head);
  c->m_flags ^= kOrientation;
}

// Each edge adds the doubled trapezoid between it and the x-axis. For the square (0,0), (1,0),
// (1,1), (0,1) only the edge from (1,1) to (0,1) adds something: (1 + 1) * (1 - 0) = 2, for an
// area of 1.
double PLINE::signedArea(const PLINE* c) {
  double sum = 0.0;
  const VNODE* v = &c->m_head;
  do {
    const VNODE* p = v->prev;
    sum += (double(p->m_point[1]) + v->m_point[1]) * (double(p->m_point[0]) - v->m_point[0]);
    v = v->next;
  } while (v != &c->m_head);
  return sum;
}

void PLINE::poly_PreContour(PLINE* c, bool optimize) {
  if (optimize) {
    // v stays put after a merge, so each vertex is compared with the last one kept and a run of
    // close vertices cannot creep: at x 0, 0.0000006 and 0.0000012 with equal y, the second goes
    // and the third stays.
    for (VNODE* v = &c->m_head; v->next != &c->m_head;) {
      VNODE* n = v->next;
      if (within(double(n->m_point[0]) - v->m_point[0], kFineEps) &&
          within(double(n->m_point[1]) - v->m_point[1], kFineEps)) {
        poly_ExclVertex(n);
        delete n;
      } else {
        v = n;
      }
    }
  }
  c->xmin = c->xmax = c->m_head.m_point[0];
  c->ymin = c->ymax = c->m_head.m_point[1];
  c->m_count = 0;
  const VNODE* v = &c->m_head;
  do {
    cntrbox_adjust(c, v->m_point);
    ++c->m_count;
    v = v->next;
  } while (v != &c->m_head);
  // Labels and kOpenPiece are lost here, so they have to be set afterwards. A zero area gets the
  // orientation bit; with one or two vertices the flags stay as they were.
  if (c->m_count > 2) c->m_flags = signedArea(c) >= 0.0 ? kOrientation : 0u;
}

// fmin and fmax pass over a NaN operand, so such a coordinate leaves the box as it is.
void PLINE::cntrbox_adjust(PLINE* c, const float* P) {
  c->xmin = std::fmin(c->xmin, P[0]);
  c->xmax = std::fmax(c->xmax, P[0]);
  c->ymin = std::fmin(c->ymin, P[1]);
  c->ymax = std::fmax(c->ymax, P[1]);
}

bool PLINE::cntrbox_pointin(const PLINE* c, const float* P) {
  return P[0] >= c->xmin - kEps && P[0] <= c->xmax + kEps && P[1] >= c->ymin - kEps &&
         P[1] <= c->ymax + kEps;
}

bool PLINE::cntrbox_inside(const PLINE* a, const PLINE* b) {
  return a->xmin >= b->xmin - kEps && a->xmax <= b->xmax + kEps && a->ymin >= b->ymin - kEps &&
         a->ymax <= b->ymax + kEps;
}

// Follows a ray from P towards greater x and flips the answer at each edge it meets. In the unit
// square, P (0.5,0.5) meets the right edge at x = 1 but not the left one at x = 0, so one flip
// gives 1.
int PLINE::poly_InsideContour(const PLINE* c, const float* P) {
  if (!cntrbox_pointin(c, P)) return 0;
  int inside = 0;
  const VNODE* q = &c->m_head;
  do {
    const float* a = q->m_point;
    const float* b = q->next->m_point;
    const double py = P[1];
    // The lower end of an edge belongs to it and the upper end does not, so a ray through the
    // vertex between two rising edges counts one of them. Level edges never count, which keeps the
    // divisor below from being zero.
    const bool counts = (notNegative(py - a[1], kEps) && double(b[1]) - py > kEps) ||
                        (notNegative(py - b[1], kEps) && double(a[1]) - py > kEps);
    if (counts) {
      const double x = a[0] + (double(b[0]) - a[0]) * (py - a[1]) / (double(b[1]) - a[1]);
      if (x - P[0] > kEps) inside ^= 1;
    }
    q = q->next;
  } while (q != &c->m_head);
  return inside;
}

int PLINE::poly_ContourInContour(const PLINE* outer, const PLINE* inner) {
  // The box test is cheap and also turns away a contour that sticks out of outer's box although
  // its first vertex lies inside.
  if (!cntrbox_inside(inner, outer)) return 0;
  return poly_InsideContour(outer, inner->m_head.m_point);
}

bool PLINE::poly_ChkContour(const PLINE* c) {
  const std::vector<const VNODE*> vertices = ringOf(c);
  const size_t n = vertices.size();
  std::vector<EdgeGrid::Segment> segments;
  segments.reserve(n);
  for (const VNODE* v : vertices) {
    // A contour with a coordinate that is not a number cannot be tested: it counts as bad.
    if (!finitePoint(v->m_point)) return true;
    segments.push_back({v->m_point[0], v->m_point[1], v->next->m_point[0], v->next->m_point[1]});
  }
  // Pairs come with i < j, so the edges next to each other are (i, i + 1) and (0, n - 1). With
  // four edges only (0, 2) and (1, 3) are left to test; a triangle leaves none.
  for (const auto& [i, j] : EdgeGrid::candidatePairs(segments, nullptr, kEps)) {
    // Adjacent edges share a vertex.
    if (size_t(j) == size_t(i) + 1 || (i == 0 && size_t(j) == n - 1)) continue;
    if (!EdgeGrid::mayTouch(segments[size_t(i)], segments[size_t(j)], kEps)) continue;
    const VNODE* a = vertices[size_t(i)];
    const VNODE* b = vertices[size_t(j)];
    float S1[3], S2[3];
    const int count =
        segmentCrossings(b->m_point, b->next->m_point, a->m_point, a->next->m_point, S1, S2);
    if (count == 0) continue;
    if (count >= 2) return true;
    // A touch is acceptable only where a vertex of one edge meets a vertex of the other; a point
    // inside either edge counts as a crossing.
    const VNODE* va = touchingEnd(a, S1);
    const VNODE* vb = touchingEnd(b, S1);
    if (!va || !vb) return true;
    // At a shared position the neighbours of each vertex must stay out of the other's left wedge,
    // otherwise the two corners overlap or pass through each other.
    if (wedgeContains(vb->prev->m_point, va) || wedgeContains(vb->next->m_point, va) ||
        wedgeContains(va->prev->m_point, vb) || wedgeContains(va->next->m_point, vb))
      return true;
  }
  return false;
}

void POLYAREA::poly_Init(POLYAREA* a) {
  a->next = a;
  a->prev = a;
  a->m_contours = nullptr;
}

POLYAREA* POLYAREA::poly_Create() {
  auto* a = new (std::nothrow) POLYAREA;
  if (a) poly_Init(a);
  return a;
}

void POLYAREA::poly_M_Incl(POLYAREA** ring, POLYAREA* a) {
  if (!*ring) {
    a->next = a;
    a->prev = a;
    *ring = a;
    return;
  }
  // Going in before the head means going in at the end: *ring keeps its first area, and
  // poly_M_Copy0 keeps the order.
  a->next = *ring;
  a->prev = (*ring)->prev;
  (*ring)->prev->next = a;
  (*ring)->prev = a;
}

// The orientation bit must be set by now. On false the contour has not been linked and stays with
// the caller.
bool POLYAREA::poly_InclContour(POLYAREA* a, PLINE* c) {
  if (!a || !c) return false;
  if (c->m_flags & kOrientation) {
    if (a->m_contours) return false;
    c->next = nullptr;
    a->m_contours = c;
    return true;
  }
  if (!a->m_contours) return false;
  PLINE* last = a->m_contours;
  while (last->next) last = last->next;
  c->next = nullptr;
  last->next = c;
  return true;
}

bool POLYAREA::poly_ExclContour(POLYAREA* a, PLINE* c) {
  if (!a || !c || !a->m_contours) return false;
  if (a->m_contours == c) {
    // The holes leave together with the outer contour, still linked behind it through c->next.
    a->m_contours = nullptr;
    return true;
  }
  for (PLINE* p = a->m_contours; p->next; p = p->next)
    if (p->next == c) {
      p->next = c->next;
      c->next = nullptr;
      return true;
    }
  return false;
}

void POLYAREA::poly_M_ExclContour(POLYAREA* ring, PLINE* c) {
  if (!ring) return;
  POLYAREA* a = ring;
  do {
    if (poly_ExclContour(a, c)) return;
    a = a->next;
  } while (a != ring);
}

POLYAREA* POLYAREA::findHoleOwner(POLYAREA* ring, const PLINE* c) {
  if (!ring) return nullptr;
  POLYAREA* found = nullptr;
  POLYAREA* a = ring;
  do {
    // A later candidate replaces the found one only when it lies inside it. With one square nested
    // in another and the hole inside both, the inner square wins in either ring order.
    if (a->m_contours && PLINE::poly_ContourInContour(a->m_contours, c) &&
        (!found || PLINE::poly_ContourInContour(found->m_contours, a->m_contours)))
      found = a;
    a = a->next;
  } while (a != ring);
  return found;
}

bool POLYAREA::poly_M_InclContour(POLYAREA** ring, PLINE* c) {
  if (!ring || !c) return false;
  if (c->m_flags & kOrientation) {
    POLYAREA* a = poly_Create();
    if (!a) return false;
    poly_InclContour(a, c);
    poly_M_Incl(ring, a);
    return true;
  }
  // Only areas already in the ring can take the hole, so outer contours have to go in before their
  // holes.
  POLYAREA* owner = findHoleOwner(*ring, c);
  return owner && poly_InclContour(owner, c);
}

bool POLYAREA::poly_Copy1(POLYAREA* dst, const POLYAREA* src) {
  // Contours dst already held would be dropped without being freed, so it must come in empty; its
  // ring links are reset too.
  poly_Init(dst);
  PLINE** tail = &dst->m_contours;
  for (const PLINE* c = src->m_contours; c; c = c->next) {
    if (!PLINE::poly_CopyContour(tail, c)) {
      poly_Clear(dst);
      return false;
    }
    // tail is the null next of the last copy, where the following copy is written, so the outer
    // contour stays first.
    tail = &(*tail)->next;
  }
  return true;
}

bool POLYAREA::poly_Copy0(POLYAREA** dst, const POLYAREA* src) {
  *dst = nullptr;
  if (!src) return false;
  POLYAREA* a = poly_Create();
  if (!a) return false;
  if (!poly_Copy1(a, src)) {
    delete a;
    return false;
  }
  *dst = a;
  return true;
}

bool POLYAREA::poly_M_Copy0(POLYAREA** dst, const POLYAREA* ring) {
  *dst = nullptr;
  if (!ring) return false;
  const POLYAREA* a = ring;
  do {
    POLYAREA* copy = nullptr;
    if (!poly_Copy0(&copy, a)) {
      poly_Free(dst);
      return false;
    }
    poly_M_Incl(dst, copy);
    a = a->next;
  } while (a != ring);
  return true;
}

void POLYAREA::poly_Clear(POLYAREA* a) {
  while (PLINE* c = a->m_contours) {
    a->m_contours = c->next;
    PLINE::poly_DelContour(&c);
  }
}

void POLYAREA::poly_Free(POLYAREA** ring) {
  if (!ring || !*ring) return;
  POLYAREA* a = *ring;
  a->prev->next = nullptr;  // open the ring
  while (a) {
    POLYAREA* following = a->next;
    poly_Clear(a);
    delete a;
    a = following;
  }
  *ring = nullptr;
}

bool POLYAREA::poly_CheckInside(const POLYAREA* a, const float* P) {
  if (!a || !P || !a->m_contours) return false;
  if (!PLINE::poly_InsideContour(a->m_contours, P)) return false;
  for (const PLINE* hole = a->m_contours->next; hole; hole = hole->next)
    if (PLINE::poly_InsideContour(hole, P)) return false;
  return true;
}

bool POLYAREA::poly_M_CheckInside(const POLYAREA* ring, const float* P) {
  if (!ring) return false;
  const POLYAREA* a = ring;
  do {
    if (poly_CheckInside(a, P)) return true;
    a = a->next;
  } while (a != ring);
  return false;
}

bool POLYAREA::poly_Valid(const POLYAREA* a) {
  if (!a || !a->m_contours) return false;
  const PLINE* outer = a->m_contours;
  // The orientation is read from the flag and not measured, so poly_PreContour must have run on
  // the contours.
  if (!(outer->m_flags & kOrientation) || PLINE::poly_ChkContour(outer)) return false;
  for (const PLINE* hole = outer->next; hole; hole = hole->next)
    if ((hole->m_flags & kOrientation) || PLINE::poly_ChkContour(hole) ||
        !PLINE::poly_ContourInContour(outer, hole))
      return false;
  return true;
}
