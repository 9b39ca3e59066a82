/*
 * Computes tangents, normals and offset directions along a sequence of points and inserts new
 * points into it. The typed tangents go through one three-point formula, while Tangentes and
 * Courbures build on Direction. Insertion has two stages: dispatchPoints turns a total into a
 * count per segment, then the overload taking counts walks the segments and calls interpolate for
 * each new point. The functions share no state, and callers must size the raw output arrays: n
 * entries for tangents and normals, n plus the new points for insertion.
 */
#include "geometry/Data/Geometry/VxSequenceTangents.h"

#include "geometry/Data/Geometry/VxBlendingWeights.h"
#include "geometry/Data/Geometry/VxPolygonNormal.h"
#include "geometry/Data/Geometry/VxPolylineData.h"
#include "geometry/Data/Geometry/VxPolylineDataPtr.h"

#include <algorithm>
#include <cmath>

using Type = VxInterpolatedTypeEnum::e_interpolateType;

namespace {

Vector3f u(Vector3f v) {
  v.normalize();
  return v;
}

// The interior tangent rule of a type (0, 2, 3, 4 or 5); type 5 tests for parallel directions
// only when asked.
Vector3f interiorTangent(const Vector3f& A, const Vector3f& B, const Vector3f& C, Type type, float t,
                         bool parallelTest) {
  // With t = 0.5 the cardinal and weighted rules agree, since (B - A) / 2 + (C - B) / 2 is (C - A)
  // / 2.
  switch (type) {
    case VxInterpolatedTypeEnum::e_cardinal: return (C - A) * t;
    case VxInterpolatedTypeEnum::e_weightedChords: return (B - A) * t + (C - B) * (1.0f - t);
    case VxInterpolatedTypeEnum::e_straightBisector: {
      const Vector3f a = u(C - B);
      const Vector3f b = u(B - A);
      // For unit vectors the squared cross product is the squared sine of their angle, so the
      // limit is a sine of 0.01, about 0.57 degrees. Opposite directions pass too: a path that
      // doubles back keeps b instead of a zero sum.
      if (parallelTest && a.cross(b).norm2() < 0.0001f) return b;
      return a + b;
    }
    default: return u(C - B) + u(B - A);
  }
}

int numSegments(int n, bool closed) { return n <= 0 ? 0 : closed ? n : n - 1; }

}  // namespace

void computeAllTangents(Vector3f* T, const Vector3f* P, int n, bool closed, Type type, float t) {
  // Rewritten before the switches, where this type would otherwise fall into the default bisector
  // rule.
  if (type == VxInterpolatedTypeEnum::e_cardinalUnit) {
    type = VxInterpolatedTypeEnum::e_cardinal;
    t = 1.0f;
  }
  if (type == VxInterpolatedTypeEnum::e_userTangents || type < 0 || type > 6 || n <= 0 || !T || !P) return;
  if (n == 1) {
    T[0] = Vector3f();
    return;
  }
  if (n == 2) {
    T[0] = T[1] = P[1] - P[0];
    return;
  }
  // P is still read after parts of T are written, so the arrays must not overlap.
  for (int i = 1; i + 1 < n; ++i) T[i] = interiorTangent(P[i - 1], P[i], P[i + 1], type, t, true);
  if (closed) {
    T[0] = interiorTangent(P[n - 1], P[0], P[1], type, t, false);
    T[n - 1] = interiorTangent(P[n - 2], P[n - 1], P[0], type, t, false);
    return;
  }
  const Vector3f first = P[1] - P[0];
  const Vector3f last = P[n - 1] - P[n - 2];
  switch (type) {
    case VxInterpolatedTypeEnum::e_cardinal:
      T[0] = first * t;
      T[n - 1] = last * t;
      break;
    case VxInterpolatedTypeEnum::e_weightedChords:
      T[0] = first * (1.0f - t);
      T[n - 1] = last * t;
      break;
    default:
      T[0] = first;
      T[n - 1] = last;
  }
}

void computeTangent(Vector3f& T, int i, const Vector3f* P, int n, bool closed, Type type, float t) {
  if (n < 2 || !P || i < 0 || i >= n) return;
  if (type == VxInterpolatedTypeEnum::e_userTangents || type == VxInterpolatedTypeEnum::e_cardinalUnit ||
      type < 0 || type > 6)
    return;
  const Vector3f& B = P[i];
  const Vector3f& A = i > 0 ? P[i - 1] : closed ? P[n - 1] : P[0];
  const Vector3f& C = i < n - 1 ? P[i + 1] : closed ? P[0] : P[n - 1];
  // Two points get no special case: at the start of an open pair type 2 gives (P[1] - P[0]) * t,
  // where computeAllTangents gives the whole chord.
  T = interiorTangent(A, B, C, type, t, true);
}

void computeAllNormals(Vector3f* N, const Vector3f* P, int n, bool closed) {
  if (n <= 0 || !N || !P) return;
  if (n < 3) {
    for (int i = 0; i < n; ++i) N[i] = Vector3f();
    return;
  }
  // Collinear or repeated points give a zero vector. For (0,0,0), (1,0,0), (1,1,0) the middle
  // normal is (0,0,1).
  for (int i = 1; i + 1 < n; ++i) N[i] = (P[i] - P[i - 1]).cross(P[i + 1] - P[i]);
  if (closed) {
    N[0] = (P[0] - P[n - 1]).cross(P[1] - P[0]);
    N[n - 1] = (P[n - 1] - P[n - 2]).cross(P[0] - P[n - 1]);
  } else {
    N[0] = N[n - 1] = Vector3f();
  }
}

void computeAllBinormals(Vector3f* Bn, const Vector3f* T, const Vector3f* N, int n) {
  if (!Bn || !T || !N) return;
  for (int i = 0; i < n; ++i) Bn[i] = T[i].cross(N[i]);
}

bool normalizeAndFillNullVectors(Vector3f* V, int n) {
  if (!V || n < 0) return false;
  if (n == 0) return true;
  int first = 0;
  while (first < n && V[first].norm2() <= 1e-8f) ++first;
  if (first == n) return false;
  // Seeding V[0] from the first usable vector gives later null vectors a unit predecessor, so one
  // forward pass fills whole runs: 0, 0, (0,2,0), 0 becomes (0,1,0) four times.
  V[0] = u(V[first]);
  for (int i = 1; i < n; ++i)
    if (V[i].normalize() < 0.0001f) V[i] = V[i - 1];
  return true;
}

bool propagateTheSameOrientation(Vector3f* V, int n) {
  if (!V) return false;
  // A zero vector cuts the chain, because its dot product is not negative and the next vector is
  // then kept as it is; normalizeAndFillNullVectors closes such gaps.
  for (int i = 1; i < n; ++i)
    if (V[i] * V[i - 1] < 0.0f) V[i] = -V[i];
  return true;
}

Vector3f ExtremityTangent(const Vector3f* P, int n, bool atStart, bool mirror) {
  if (!P || n < 2) return Vector3f();
  Vector3f w = atStart ? P[1] - P[0] : P[n - 1] - P[n - 2];
  if (n <= 2) return u(w);
  if (!mirror) {
    // When the last point repeats the first, both ends get the same direction across the seam.
    if (areEqual(P[0], P[n - 1])) return u(Direction(&P[n - 2], &P[0], &P[1]));
    return u(w);
  }
  const Vector3f d = atStart ? Direction(&P[0], &P[1], &P[2]) : Direction(&P[n - 3], &P[n - 2], &P[n - 1]);
  // Builds an isosceles triangle on the chord w with one leg along d; the other leg, at the same
  // angle on the other side of w, is the tangent. Each leg is |w| / (2k) long. For w = (2,0,0) and
  // d = (0.6,0.8,0), k is 0.6, the leg 1.667, the difference (1,-1.333,0) and the result
  // (0.6,-0.8,0). At 90 degrees or more no such triangle exists and the chord is used.
  const float k = static_cast<float>(w.cos(d));
  if (k > 0.0f) w = w - d * (w.norm() / (2.0f * k));
  return u(w);
}

Vector3f Tangente(const Vector3f* P, int n, int i, bool open, bool mirror) {
  if (!P || n < 2 || i < 0 || i >= n) return Vector3f();
  if (open && (i == 0 || i == n - 1)) return ExtremityTangent(P, n, i == 0, mirror);
  const int prev = i > 0 ? i - 1 : n - 1;
  const int next = i < n - 1 ? i + 1 : 0;
  return Direction(&P[prev], &P[i], &P[next]);
}

void Tangentes(QsArray<Vector3f>& out, const Vector3f* first, const Vector3f* last, bool closed, bool mirror) {
  // last points at the last element, not past it, hence the + 1. The points must not lie in out,
  // which is overwritten before they are read.
  const int n = first && last ? static_cast<int>(last - first) + 1 : 0;
  if (n < 2) {
    out.assign(std::max(n, 0), Vector3f());
    return;
  }
  const Vector3f* P = first;
  out.assign(n, Vector3f());
  out[0] = closed ? Direction(&P[n - 1], &P[0], &P[1]) : ExtremityTangent(P, n, true, mirror);
  for (int i = 1; i + 1 < n; ++i) out[i] = Direction(&P[i - 1], &P[i], &P[i + 1]);
  // Runs of interior points where the path turns back take the chord to the next point with a
  // direction (the last point when none has one).
  for (int b = 1; b + 1 < n;) {
    if (!isZero(out[b])) {
      ++b;
      continue;
    }
    // Points b to k - 1 have no direction. With zeros at 2 and 3 and a direction at 4, both take
    // the unit chord from P[2] to P[4].
    int k = b + 1;
    while (k + 1 < n && isZero(out[k])) ++k;
    if (k + 1 >= n) k = n - 1;
    const Vector3f chord = u(P[k] - P[b]);
    for (int j = b; j < k && j + 1 < n; ++j) out[j] = chord;
    b = k;
  }
  out[n - 1] = closed ? Direction(&P[n - 2], &P[n - 1], &P[0]) : ExtremityTangent(P, n, false, mirror);
}

void Courbures(QsArray<Vector3f>& out, const Vector3f* first, const Vector3f* last, bool closed, bool invert,
               bool miter) {
  const int n = first && last ? static_cast<int>(last - first) + 1 : 0;
  if (n < 2) {
    out.assign(std::max(n, 0), Vector3f());
    return;
  }
  const Vector3f* P = first;
  Vector3f s;
  getNormal(s, P, n, true);
  s.normalize();
  QsArray<Vector3f> Tg;
  Tangentes(Tg, first, last, closed, false);
  out.assign(n, Vector3f());
  for (int i = 0; i < n; ++i) {
    if (!closed && i == 0) {
      out[i] = s.cross(u(P[1] - P[0]));
      continue;
    }
    if (!closed && i == n - 1) {
      out[i] = s.cross(u(P[n - 1] - P[n - 2]));
      continue;
    }
    const Vector3f& A = i > 0 ? P[i - 1] : P[n - 1];
    const Vector3f& C = i < n - 1 ? P[i + 1] : P[0];
    const Vector3f e1 = u(C - P[i]);
    const Vector3f e2 = u(A - P[i]);
    Vector3f b = e1 + e2;
    if (isZero(b)) {
      out[i] = s.cross(e1);
      continue;
    }
    if (miter) {
      b.normalize();
      // Moving both sides by 1 moves their corner by 1 / sin(half the corner angle). A corner at
      // (0,0) with neighbours (1,0) and (0,1) gives 1 / 0.7071, so b becomes (1,1).
      const float sine = std::sin(e1.angle(e2) / 2.0f);
      if (sine != 0.0f) b = b / sine;
    }
    out[i] = b;
  }
  // A bisector points into its corner, so it changes sides between left and right turns. The sign
  // tells the side of the tangent on which out[i] lies; point 0 sets the reference and the others
  // are flipped to match.
  auto sign = [&](int i) { return Tg[i].cross(out[i]) * s > 0.0001f ? 1 : -1; };
  const int reference = sign(0);
  for (int i = 1; i < n; ++i)
    if (sign(i) != reference) out[i] = -out[i];
  for (Vector3f& v : out) {
    if (invert) v = -v;
    if (!miter) v.normalize();
  }
}

void interpolate(Vector3f& out, const Vector3f& P0, const Vector3f& P1, const Vector3f* T0, const Vector3f* T1,
                 float x, int mode) {
  if (mode == 1 && T0 && T1) {
    out = P0 * hermite30(x) + P1 * hermite31(x) + *T0 * hermite32(x) + *T1 * hermite33(x);
    return;
  }
  out = P0 * antilinear(x) + P1 * linear(x);
}

void interpolate(Vector3f& out, const Vector3f* P, int n, bool closed, int segment, float x, int type,
                 const Vector3f* T) {
  if (!P || n <= 0 || segment < 0 || segment >= n || (segment == n - 1 && !closed)) return;
  if (n == 1) {
    out = P[0];
    return;
  }
  const int j = segment + 1 < n ? segment + 1 : 0;
  // Type 3 is straight here even with T given, unlike in addPointsToPolyline, which computes
  // tangents for it and goes on as type 1.
  const bool hermite = T && (type == VxInterpolatedTypeEnum::e_userTangents ||
                             (type == VxInterpolatedTypeEnum::e_cardinal && n > 2));
  interpolate(out, P[segment], P[j], hermite ? &T[segment] : nullptr, hermite ? &T[j] : nullptr, x,
              hermite ? 1 : 0);
}

void dispatchPoints(int* counts, const Vector3f* P, int n, bool closed, int total) {
  const int segments = numSegments(n, closed);
  if (!counts || !P || segments <= 0) return;
  QsArray<float> length(segments);
  QsArray<float> key(segments);
  for (int k = 0; k < segments; ++k) {
    length[k] = key[k] = (P[k + 1 < n ? k + 1 : 0] - P[k]).norm();
    counts[k] = 0;
  }
  // Each point goes to the segment with the largest key, the first one on a tie. Lengths 4 and 3
  // with total 3: the first point leaves key 0 at 4 / 1, the second lowers it to 4 / 2, the third
  // goes to segment 1, so the counts are 2 and 1.
  for (int m = 0; m < total; ++m) {
    int chosen = 0;
    float best = -1.0f;
    for (int k = 0; k < segments; ++k)
      if (key[k] > best) best = key[chosen = k];
    key[chosen] = length[chosen] / static_cast<float>(++counts[chosen]);
  }
}

void addPointsToPolyline(Vector3f* out, const Vector3f* P, int n, bool closed, const int* counts, int, Type type,
                         const Vector3f* T) {
  if (!out || !P || !counts || n <= 0) return;
  if (type == VxInterpolatedTypeEnum::e_userTangents && !T) type = VxInterpolatedTypeEnum::e_cardinal;
  // Declared outside the branch because T may point into it until the function ends.
  QsArray<Vector3f> computed;
  if (type == VxInterpolatedTypeEnum::e_cardinal || type == VxInterpolatedTypeEnum::e_weightedChords) {
    computed.resize(n);
    computeAllTangents(computed.begin(), P, n, closed, type, 0.5f);
    T = computed.begin();
    type = VxInterpolatedTypeEnum::e_userTangents;
  }
  const int mode = type == VxInterpolatedTypeEnum::e_userTangents ? 1 : 0;
  int w = 0;
  auto segment = [&](int k, int j) {
    for (int m = 0; m < counts[k]; ++m) {
      // Leaves out both ends of the segment: a count of 3 gives 0.25, 0.5 and 0.75.
      const float x = static_cast<float>(m + 1) / static_cast<float>(counts[k] + 1);
      interpolate(out[w++], P[k], P[j], T ? &T[k] : nullptr, T ? &T[j] : nullptr, x, mode);
    }
  };
  for (int k = 0; k + 1 < n; ++k) {
    out[w++] = P[k];
    segment(k, k + 1);
  }
  out[w++] = P[n - 1];
  if (closed) segment(n - 1, 0);
}

void addPointsToPolyline(Vector3f* out, QsArray<int>* countsOut, const Vector3f* P, int n, bool closed, int total,
                         Type type, const Vector3f* T) {
  if (!out || !P || n <= 0) return;
  if (n == 1) {
    for (int k = 0; k <= total; ++k) out[k] = P[0];
    return;
  }
  if (total <= 0) {
    std::copy(P, P + n, out);
    return;
  }
  QsArray<int> counts(numSegments(n, closed), 0);
  dispatchPoints(counts.begin(), P, n, closed, total);
  if (countsOut) *countsOut = counts;
  addPointsToPolyline(out, P, n, closed, counts.begin(), total, type, T);
}

void addPointsToPolyline(Vector3f* out, const Vector3f* P, int n, bool closed, int total1, int total2, int split,
                         Type type, const Vector3f* T) {
  if (!out || !P || n <= 0) return;
  if (n == 1) {
    for (int k = 0; k <= total1 + total2; ++k) out[k] = P[0];
    return;
  }
  if (total1 <= 0) {
    std::copy(P, P + n, out);
    return;
  }
  split = std::clamp(split, 0, n - 1);
  QsArray<int> counts(numSegments(n, closed), 0);
  // Both parts are spread as open sequences, so the closing segment keeps its count of 0. With n =
  // 5 and split = 2, segments 0 and 1 receive total1, segments 2 and 3 total2.
  dispatchPoints(counts.begin(), P, split + 1, false, total1);
  dispatchPoints(counts.begin() + split, P + split, n - split, false, total2);
  addPointsToPolyline(out, P, n, closed, counts.begin(), total1 + total2, type, T);
}

void addPointsToPolyline(VxPolylineData& out, QsArray<int>* countsOut, const VxPolylineDataPtr& src, int total,
                         Type type, const QsArray<Vector3f>* T) {
  const int n = src.size();
  if (type == VxInterpolatedTypeEnum::e_userTangents) {
    if (!T)
      type = VxInterpolatedTypeEnum::e_cardinal;
    else if (T->size() != n)
      return;
  }
  // A negative total would make the buffer smaller than the n points copied into it.
  total = std::max(total, 0);
  // The source may view out's own points.
  QsArray<Vector3f> points(n + total);
  addPointsToPolyline(points.begin(), countsOut, src.m_begin, n, src.m_closed, total, type,
                      T && !T->empty() ? T->begin() : nullptr);
  const bool closed = src.m_closed;
  out.m_points.swap(points);
  out.m_closed = closed;
}
