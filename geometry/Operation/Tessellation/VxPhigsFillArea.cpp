/*
 * Finds the orientation and convexity of index-list polygons, flattens them to 2-D and cuts them
 * into convex pieces. The classifiers take the normal from an area sum and then walk the corners,
 * rewriting indices and points in place so that coincident neighbours share an index; the
 * projections later drop runs of one index. The split needs a counter-clockwise ring, which the
 * 3-D projection yields for a polygon that is counter-clockwise about its normal and the mirrored
 * 2-D one for a clockwise polygon. Its work buffers are shared by all calls, so only one split may
 * run at a time.
 */
#include "geometry/Operation/Tessellation/VxPhigsFillArea.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Sums the cross products of successive corners about the centroid, which gives twice the area
// vector even for a concave contour. Working from the centroid in double keeps precision for a
// small polygon far from the origin.
bool fillNormalOfContour(const Ppoint3* points, const Pint_list& c, Pvec3* normal) {
  if (c.num_ints < 3 || !c.ints) return false;
  double cx = 0, cy = 0, cz = 0;
  for (int k = 0; k < c.num_ints; ++k) {
    const Ppoint3& p = points[c.ints[k]];
    cx += p.x;
    cy += p.y;
    cz += p.z;
  }
  cx /= c.num_ints;
  cy /= c.num_ints;
  cz /= c.num_ints;
  double s[3] = {0, 0, 0};
  for (int k = 0; k < c.num_ints; ++k) {
    const Ppoint3& a = points[c.ints[(k + c.num_ints - 1) % c.num_ints]];
    const Ppoint3& b = points[c.ints[k]];
    const double qa[3] = {a.x - cx, a.y - cy, a.z - cz}, qb[3] = {b.x - cx, b.y - cy, b.z - cz};
    s[0] += qa[1] * qb[2] - qa[2] * qb[1];
    s[1] += qa[2] * qb[0] - qa[0] * qb[2];
    s[2] += qa[0] * qb[1] - qa[1] * qb[0];
  }
  const double len2 = s[0] * s[0] + s[1] * s[1] + s[2] * s[2];
  // Written as a negation so that a NaN fails too; normal is then left untouched.
  if (!(len2 > 0) || !std::isfinite(len2)) return false;
  const double len = std::sqrt(len2);
  *normal = {float(s[0] / len), float(s[1] / len), float(s[2] / len)};
  return true;
}

// Twice the signed area, positive for counter-clockwise: a unit square gives four terms of 0.5, so
// 2.
double fillAreaZ(const Ppoint* points, const Pint_list& c) {
  if (c.num_ints < 3 || !c.ints) return 0;
  double cx = 0, cy = 0;
  for (int k = 0; k < c.num_ints; ++k) {
    cx += points[c.ints[k]].x;
    cy += points[c.ints[k]].y;
  }
  cx /= c.num_ints;
  cy /= c.num_ints;
  double z = 0;
  for (int k = 0; k < c.num_ints; ++k) {
    const Ppoint& a = points[c.ints[(k + c.num_ints - 1) % c.num_ints]];
    const Ppoint& b = points[c.ints[k]];
    z += (a.x - cx) * (b.y - cy) - (a.y - cy) * (b.x - cx);
  }
  return z;
}

float fillCross2(float ax, float ay, float bx, float by) { return ax * by - ay * bx; }

// The convexity walk shared by both forms: turn(in, out) tells whether the corner keeps the
// polygon convex; zero-length edges make neighbouring slots share an index and a position.
template <class P, class Turn>
int fillClassifyWalk(int n, int* indices, P* points, Turn turn) {
  auto sub = [](const P& a, const P& b) {
    P d = a;
    float* pd = reinterpret_cast<float*>(&d);
    const float* pa = reinterpret_cast<const float*>(&a);
    const float* pb = reinterpret_cast<const float*>(&b);
    for (size_t k = 0; k < sizeof(P) / sizeof(float); ++k) pd[k] = pa[k] - pb[k];
    return d;
  };
  auto zero = [](const P& d) {
    const float* pd = reinterpret_cast<const float*>(&d);
    for (size_t k = 0; k < sizeof(P) / sizeof(float); ++k)
      if (pd[k] != 0.0f) return false;
    return true;
  };
  bool carry = false;
  P carried{};
  for (int k = 0; k < n; ++k) {
    const int prev = (k + n - 1) % n, next = (k + 1) % n;
    const P in = carry ? carried : sub(points[indices[k]], points[indices[prev]]);
    carry = false;
    const P out = sub(points[indices[next]], points[indices[k]]);
    // Because a zero outgoing edge is carried over below, this case arises at slot 0, when the
    // last point coincides with the first.
    if (zero(in)) {
      points[indices[k]] = points[indices[prev]];
      indices[k] = indices[prev];
    } else if (zero(out)) {
      points[indices[k]] = points[indices[next]];
      indices[k] = indices[next];
      // The next slot's own incoming edge would be zero, so the last real edge is handed on. In A,
      // B, B', C with B' on B, slot B takes the index of B', and the corner at B' is tested with
      // A→B against B'→C.
      carry = true;
      carried = in;
    } else if (!turn(in, out)) {
      return 0;
    }
  }
  return 1;
}

// Index compaction of the projections: runs of one index written once, a closing duplicate
// dropped.
template <class Map>
void fillCompact(int n, const int* indices, int* out_n, int** out_indices, Ppoint** out_points, Map map) {
  *out_n = 0;
  *out_indices = nullptr;
  *out_points = nullptr;
  if (n <= 0 || !indices) return;
  int* idx = static_cast<int*>(std::calloc(size_t(n), sizeof(int)));
  Ppoint* pts = static_cast<Ppoint*>(std::calloc(size_t(n), sizeof(Ppoint)));
  if (!idx || !pts) {
    std::free(idx);
    std::free(pts);
    return;
  }
  int m = 0;
  for (int k = 0; k < n; ++k) {
    // Runs are recognised by index, the closing duplicate by mapped position. Indices 4, 4, 7, 9,
    // 4 leave three points, numbered 0, 1, 2.
    if (k + 1 < n && indices[k + 1] == indices[k]) continue;
    const Ppoint p = map(indices[k]);
    if (k == n - 1 && m > 0 && p.x == pts[0].x && p.y == pts[0].y) break;
    idx[m] = m;
    pts[m] = p;
    ++m;
  }
  *out_n = m;
  *out_indices = idx;
  *out_points = pts;
}

}  // namespace

void pxcgn_set_fill_area_sets3(Ppoint3* points, Pcontour_set* set, int* error, Pvec3* normal) {
  *error = 505;
  if (!set || !points) return;
  for (int c = 0; c < set->num_contours; ++c)
    if (fillNormalOfContour(points, set->contours[c], normal)) {
      *error = 0;
      return;
    }
}

void pxcgn_set_fill_area_sets(Ppoint* points, Pcontour_set* set, int* error, Pvec3* normal) {
  *error = 505;
  if (!set || !points) return;
  for (int c = 0; c < set->num_contours; ++c) {
    const double z = fillAreaZ(points, set->contours[c]);
    if (z != 0) {
      *normal = {0, 0, z < 0 ? -1.0f : 1.0f};
      *error = 0;
      return;
    }
  }
}

// The tolerance applies to the raw cross product, so what counts as straight depends on the
// lengths of the edges. The tiny positive result lets a straight corner pass the split's tests for
// convex corners while ranking it behind real turns.
float px_vect_angle(Pvec* a, Pvec* b, int* collinear) {
  const float z = a->x * b->y - b->x * a->y;
  if (z > 0) {
    *collinear = 0;
    return std::atan2(z, a->x * b->x + a->y * b->y);
  }
  if (z > -0.00001f) {
    *collinear = 1;
    return 0.000001f;
  }
  *collinear = 0;
  return -1;
}

void pxconv_classify_fill_area(int n, int* indices, Ppoint3* points, int* convex, Pvec3* normal) {
  *convex = 0;
  if (n <= 0 || !indices || !points) return;
  Pint_list contour{n, indices};
  Pcontour_set set{1, &contour};
  int error = 0;
  pxcgn_set_fill_area_sets3(points, &set, &error, normal);
  // A polygon without area leaves normal as the caller passed it, and the walk then uses that
  // value, so it must be initialised on entry.
  const Pvec3 nrm = *normal;
  *convex = fillClassifyWalk(n, indices, points, [&](const Ppoint3& in, const Ppoint3& out) {
    const float c[3] = {in.y * out.z - in.z * out.y, in.z * out.x - in.x * out.z, in.x * out.y - in.y * out.x};
    // Zero is accepted, so a straight corner does not make the polygon concave.
    return nrm.x * c[0] + nrm.y * c[1] + nrm.z * c[2] >= 0;
  });
}

void pxconv_classify_fill_area_2d(int n, int* indices, Ppoint* points, int* convex, int* counter_clockwise) {
  *convex = 0;
  *counter_clockwise = 0;
  if (n <= 0 || !indices || !points) return;
  Pint_list contour{n, indices};
  Pcontour_set set{1, &contour};
  int error = 0;
  // Starts at zero so that a polygon without area reports 0 for counter_clockwise, as a clockwise
  // one does.
  Pvec3 normal{0, 0, 0};
  pxcgn_set_fill_area_sets(points, &set, &error, &normal);
  *counter_clockwise = normal.z > 0 ? 1 : 0;
  int sign = 0;
  *convex = fillClassifyWalk(n, indices, points, [&](const Ppoint& in, const Ppoint& out) {
    const int s = fillCross2(in.x, in.y, out.x, out.y) >= 0 ? 1 : -1;
    // The first corner tested sets the direction that the others must match.
    if (sign == 0) sign = s;
    return s == sign;
  });
}

void pxconv_poly_trans_3d_to_2d(int n, int* indices, Ppoint3* points, Pvec3* normal, int* out_n, int** out_indices,
                                Ppoint** out_points) {
  const Pvec3 N = *normal;
  Pvec3 a, b;
  // b is N × a, so the frame is right-handed and the winding about N is kept. Both axes have the
  // same length, at most 1, so shapes are scaled but not distorted; the choice of branch keeps
  // that length above 0.5. For N = (0, 0, 1) a point (x, y, z) maps to (y, −x).
  if (std::fabs(N.x) > 0.5f) {
    a = {N.y, -N.x, 0};
    b = {N.x * N.z, N.y * N.z, N.z * N.z - 1};
  } else {
    a = {0, N.z, -N.y};
    b = {N.x * N.x - 1, N.y * N.x, N.x * N.z};
  }
  fillCompact(n, indices, out_n, out_indices, out_points, [&](int i) {
    const Ppoint3& p = points[i];
    return Ppoint{a.x * p.x + a.y * p.y + a.z * p.z, b.x * p.x + b.y * p.y + b.z * p.z};
  });
}

void pxconv_poly_trans_2d_to_2d(int n, int* indices, Ppoint* points, int mode, int* out_n, int** out_indices,
                                Ppoint** out_points) {
  fillCompact(n, indices, out_n, out_indices, out_points, [&](int i) {
    // Negating x reverses the winding without touching the order of the indices.
    return mode == 1 ? points[i] : Ppoint{-points[i].x, points[i].y};
  });
}

namespace {

// The ring and angles of the convex split.
struct SplitRing {
  const int* indices;
  const Ppoint* points;
  float* angle;
  int* prev;
  int* next;
  unsigned char* skip;  // apexes whose starting triangle was blocked since the last piece

  const Ppoint& at(int v) const { return points[indices[v]]; }
  float turn(int v) const {
    Pvec a{at(v).x - at(prev[v]).x, at(v).y - at(prev[v]).y};
    Pvec b{at(next[v]).x - at(v).x, at(next[v]).y - at(v).y};
    int collinear = 0;
    return px_vect_angle(&a, &b, &collinear);
  }
  // Whether p lies on or left of a → b.
  bool leftOf(int a, int b, int p) const {
    return fillCross2(at(b).x - at(a).x, at(b).y - at(a).y, at(p).x - at(a).x, at(p).y - at(a).y) >= 0;
  }
  // Whether a reflex vertex outside the piece [first … last] lies in triangle (a, b, c).
  bool blocked(int reflex, int first, int last, int a, int b, int c) const {
    if (reflex <= 0) return false;
    for (int v = next[last]; v != first; v = next[v])
      if (angle[v] < 0 && leftOf(a, b, v) && leftOf(b, c, v) && leftOf(c, a, v)) return true;
    return false;
  }
};

// The vertex of the ring (not skip) with the largest positive angle not above limit; -1 when none.
int splitApex(const SplitRing& r, int start, int count, int skip, float limit) {
  int best = -1;
  int v = start;
  for (int k = 0; k < count; ++k, v = r.next[v]) {
    if (v == skip || r.skip[v] || !(r.angle[v] > 0) || r.angle[v] > limit) continue;
    if (best < 0 || r.angle[v] > r.angle[best]) best = v;
  }
  return best;
}

// Buffers of the split, grown to the largest polygon and kept between calls.
float* splitAngle = nullptr;
int* splitPrev = nullptr;
int* splitNext = nullptr;
unsigned char* splitSkip = nullptr;
int splitAlloc = 0;

// Stores the caller's indices, not ring slots. count rises only once the piece is complete, so
// after a failure the array still describes valid pieces. Each ints array is a separate
// allocation, to be freed before the array of pieces.
bool splitAppend(Pint_list*& pieces, int& count, const SplitRing& r, int first, int size) {
  void* q = std::realloc(pieces, sizeof(Pint_list) * size_t(count + 1));
  if (!q) return false;
  pieces = static_cast<Pint_list*>(q);
  int* ints = static_cast<int*>(std::calloc(size_t(size), sizeof(int)));
  if (!ints) return false;
  for (int k = 0, v = first; k < size; ++k, v = r.next[v]) ints[k] = r.indices[v];
  pieces[count++] = {size, ints};
  return true;
}

}  // namespace

void pxconv_poly_split(int n, int* indices, Ppoint* points, int* error, int* num_pieces, Pint_list** pieces) {
  *error = 0;
  *num_pieces = 0;
  *pieces = nullptr;
  if (n < 3 || !indices || !points) {
    *error = -1;
    return;
  }
  if (n > splitAlloc) {
    // Each block that grew is adopted at once, because realloc has already released the old one;
    // splitAlloc rises only when all four have grown.
    float* a = static_cast<float*>(std::realloc(splitAngle, sizeof(float) * size_t(n)));
    if (a) splitAngle = a;
    int* p = static_cast<int*>(std::realloc(splitPrev, sizeof(int) * size_t(n)));
    if (p) splitPrev = p;
    int* x = static_cast<int*>(std::realloc(splitNext, sizeof(int) * size_t(n)));
    if (x) splitNext = x;
    unsigned char* m = static_cast<unsigned char*>(std::realloc(splitSkip, size_t(n)));
    if (m) splitSkip = m;
    if (!a || !p || !x || !m) {
      *error = -1;
      return;
    }
    splitAlloc = n;
  }
  SplitRing r{indices, points, splitAngle, splitPrev, splitNext, splitSkip};
  std::memset(r.skip, 0, size_t(n));
  for (int v = 0; v < n; ++v) {
    r.next[v] = (v + 1) % n;
    r.prev[v] = (v + n - 1) % n;
  }
  int reflex = 0;
  int apex = -1;
  float best = -1;
  for (int v = 0; v < n; ++v) {
    // turn reads prev and next, so the whole ring must be linked before this loop.
    r.angle[v] = r.turn(v);
    if (r.angle[v] < 0) ++reflex;
    if (apex < 0 || r.angle[v] > best) {
      apex = v;
      best = r.angle[v];
    }
  }
  float reference = best;
  int remaining = n;
  Pint_list* out = nullptr;
  int count = 0;
  // Running out of memory discards all pieces, unlike running out of apexes, which keeps those
  // already made.
  auto fail = [&]() {
    for (int k = 0; k < count; ++k) std::free(out[k].ints);
    std::free(out);
    out = nullptr;
    count = 0;
    *error = -1;
  };
  // Each round starts from the triangle at the sharpest free corner, grows it along the ring while
  // it stays convex, emits it and closes the ring over it. A counter-clockwise square starts at
  // slot 0 with 3, 0, 1, takes in 2 and comes out as the single piece 3, 0, 1, 2.
  while (true) {
    if (remaining == 3) {
      if (!splitAppend(out, count, r, r.prev[apex], 3)) fail();
      break;
    }
    int first = r.prev[apex], last = r.next[apex], size = 3;
    if (r.blocked(reflex, first, last, first, apex, last)) {
      // The apex is left out of the choices until the next piece is made; its angle stays, as
      // the extension rules compare it.
      r.skip[apex] = 1;
      apex = splitApex(r, apex, remaining, apex, r.angle[apex]);
      if (apex < 0) {
        *error = -1;
        break;
      }
      continue;
    }
    bool whole = false;
    while (true) {
      // The piece has taken in the whole remaining ring, so it is the last one.
      if (r.next[last] == first) {
        whole = true;
        break;
      }
      const int before = r.prev[first], after = r.next[last];
      // Taking in a vertex changes the corners at both ends of the piece: the cached angle covers
      // the end being passed, the cross product the corner at the opposite end.
      const bool back = r.angle[first] > 0 &&
                        fillCross2(r.at(last).x - r.at(r.prev[last]).x, r.at(last).y - r.at(r.prev[last]).y,
                                   r.at(before).x - r.at(last).x, r.at(before).y - r.at(last).y) >= 0;
      const bool forward = r.angle[last] > 0 &&
                           fillCross2(r.at(first).x - r.at(after).x, r.at(first).y - r.at(after).y,
                                      r.at(r.next[first]).x - r.at(first).x,
                                      r.at(r.next[first]).y - r.at(first).y) >= 0;
      if (!back && !forward) break;
      // When both sides are possible the piece grows past the end with the larger angle, and
      // forward on a tie.
      const bool goForward = forward && (!back || r.angle[first] <= r.angle[last]);
      if (goForward) {
        // A blocked triangle ends the growth; the other side is not tried.
        if (r.blocked(reflex, first, after, first, last, after)) break;
        last = after;
      } else {
        if (r.blocked(reflex, before, last, before, first, last)) break;
        first = before;
      }
      ++size;
    }
    if (!splitAppend(out, count, r, first, size)) {
      fail();
      break;
    }
    if (whole) break;
    for (int v = r.next[first]; v != last; v = r.next[v])
      if (r.angle[v] < 0) --reflex;
    // first and last stay in the ring as the ends of the cut: a piece of 5 taken from 8 vertices
    // leaves 5.
    remaining -= size - 2;
    // The cut may have removed what blocked an apex, so all of them become candidates again.
    std::memset(r.skip, 0, size_t(n));
    r.next[first] = last;
    r.prev[last] = first;
    // Only these two have a new neighbour. A reflex end that has become convex leaves the count
    // that blocked uses as its shortcut.
    for (int v : {first, last}) {
      const float was = r.angle[v];
      r.angle[v] = r.turn(v);
      if (was < 0 && r.angle[v] >= 0) --reflex;
      if (r.angle[v] > reference) reference = r.angle[v];
    }
    if (remaining == 3) {
      // Any corner of the final triangle will do; the top of the loop emits it without further
      // tests.
      apex = r.next[first];
      continue;
    }
    // first sits out this one choice, and reference, the largest angle seen so far, is the upper
    // limit.
    apex = splitApex(r, last, remaining, first, reference);
    if (apex < 0) {
      *error = -1;
      break;
    }
  }
  *num_pieces = count;
  *pieces = out;
}
