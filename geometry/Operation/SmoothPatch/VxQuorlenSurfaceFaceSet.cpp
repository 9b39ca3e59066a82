// Face-set output of the smooth patch surface: the edge samples, the Coons interiors of the
// patched faces and the faces around them, in arrays sized once before anything is written.
#include "geometry/Data/Geometry/VxBlendingWeights.h"
#include "geometry/Data/Geometry/VxSMLibDataConvertor.h"
#include "geometry/Operation/Curves/VxNurbsSurfaceAlgo.h"
#include "geometry/Operation/SmoothPatch/VxQuorlenSurfaceAlgo.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <new>

namespace {

// a / b, or 1 when |b| is at most 0.0001.
float ratio(float a, float b) { return std::fabs(b) <= 0.0001f ? 1.0f : a / b; }

Vector3f hermiteBlend(const Vector3f& start, const Vector3f& end, float t) {
  return start * hermite30(t) + end * hermite31(t);
}

}  // namespace

bool VxQuorlenSurfaceAlgo::buildSmoothing(VxFaceSetData& out) {
  if (!m_controlValid) return false;
  // The edge samples are numbered in int: a range that would wrap them round is refused.
  if (m_range > k_maxRange) return false;
  const int64_t edgeSamples = static_cast<int64_t>(tessellationCount() - 1) * m_topology.m_edges.m_edges.size();
  if (m_control.getNumPoints() + edgeSamples > std::numeric_limits<int32_t>::max() - 1) return false;
  ComputeBezierCurves();
  ComputeBezierCoonsSurfaces();
  return BezierPatches2FaceSetData(out);
}

bool VxQuorlenSurfaceAlgo::BezierPatches2FaceSetData(VxFaceSetData& out) {
  // Built aside and handed over whole, so that a refused build leaves out as it was.
  VxFaceSetData result;
  // The Hermite blends at i / c, the parameter formed by adding 1 / c repeatedly.
  const int c = tessellationCount();
  m_blend0.resize(c + 1);
  m_blend1.resize(c + 1);
  const float step = 1.0f / static_cast<float>(c);
  float x = 0.0f;
  for (int i = 0; i <= c; ++i, x += step) {
    m_blend0[i] = hermite30(x);
    m_blend1[i] = hermite31(x);
  }
  try {
    if (!allocArrays(result) || !buildPoints(result) || !buildTopo(result)) return false;
  } catch (const std::bad_alloc&) {
    // A range too fine for the memory at hand: refused like any other failed build.
    return false;
  }
  out.m_points.swap(result.m_points);
  out.m_faces.swap(result.m_faces);
  out.m_loops.swap(result.m_loops);
  out.m_vertices.swap(result.m_vertices);
  out.m_allQuads = false;
  return true;
}

int VxQuorlenSurfaceAlgo::partialEdgesOfFace(int f) const {
  const DirIndex* entries = nullptr;
  int n = 0;
  m_topology.m_faceAsEdges.getEdges(entries, n, m_control, f, 0);
  int count = 0;
  for (int i = 0; i < n; ++i) {
    const int e = entries[i].getIndex();
    if (e >= 0 && m_edgeFirstPoint[e] >= 0) ++count;
  }
  return count;
}

bool VxQuorlenSurfaceAlgo::allocArrays(VxFaceSetData& out) {
  if (m_range <= 0) {
    out.m_points.resize(m_control.m_points.size());
    out.m_faces.resize(m_control.m_faces.size());
    out.m_loops.resize(m_control.m_loops.size());
    out.m_vertices.resize(m_control.m_vertices.size());
    return true;
  }
  // Counted in 64 bits: a range from outside must not wrap the sizes round.
  if (m_range > k_maxRange) return false;
  const int64_t c = tessellationCount();
  int64_t points = m_control.getNumPoints();
  for (int e = 0; e < m_edgeFirstPoint.size(); ++e)
    if (m_edgeFirstPoint[e] >= 0) points += c - 1;
  int64_t vertices = 0, faces = 0;
  const int numFaces = m_control.getNumFaces();
  for (int f = 0; f < numFaces; ++f) {
    const int k = faceSize(f);
    if (isFlagged(f) && isCorrectFace(f) && isThreeFourSided(k)) {
      points += k == 4 ? (c - 1) * (c - 1) : (c - 1) * (c - 2) / 2;
      vertices += k * c * c;
      faces += c * c;
    } else if (isFlagged(f) && isCorrectFace(f)) {
      const int64_t L = m_range;
      points += L * (L - 1) * k + 1;
      vertices += 4 * L * L * k;
      faces += L * L * k;
    } else {
      vertices += k + (c - 1) * partialEdgesOfFace(f);
      faces += 1;
    }
  }
  constexpr int64_t limit = std::numeric_limits<int32_t>::max() - 1;
  if (points > limit || vertices > limit || faces > limit) return false;
  out.m_points.resize(static_cast<int>(points));
  out.m_faces.resize(static_cast<int>(faces + 1));
  out.m_loops.resize(static_cast<int>(faces + 1));
  out.m_vertices.resize(static_cast<int>(vertices));
  return true;
}

bool VxQuorlenSurfaceAlgo::buildPoints(VxFaceSetData& out) {
  const int numPoints = m_control.getNumPoints();
  if (out.m_points.size() < numPoints) return false;
  std::copy(m_control.m_points.vbegin(), m_control.m_points.vend(), out.m_points.vbegin());
  if (m_range <= 0) return true;
  const int c = tessellationCount();
  Vector3f* dst = out.m_points.begin() + numPoints;
  Vector3f* const end = out.m_points.end();
  m_samples.resize(c + 1);
  for (int e = 0; e < m_edgeFirstPoint.size(); ++e) {
    if (m_edgeFirstPoint[e] < 0) continue;
    if (end - dst < c - 1) return false;
    VxSMLibDataConvertor::TessBezierCurve(m_edgeCurves[e].getCVs()->m_points.begin(), c + 1, m_samples.begin());
    dst = std::copy(m_samples.begin() + 1, m_samples.begin() + c, dst);
  }
  const int numFaces = m_control.getNumFaces();
  for (int f = 0; f < numFaces; ++f) {
    const int k = faceSize(f);
    if (!isFlagged(f) || !isCorrectFace(f)) continue;
    if (isThreeFourSided(k)) {
      const int count = k == 4 ? (c - 1) * (c - 1) : (c - 1) * (c - 2) / 2;
      if (end - dst < count) return false;
      Internal_3_4_SidedPts(out.m_points.begin(), f, dst);
      dst += count;
    } else {
      const int count = m_range * (m_range - 1) * k + 1;
      if (end - dst < count) return false;
      Internal_N_SidedPts(f, dst);
      dst += count;
    }
  }
  return dst == end;
}

void VxQuorlenSurfaceAlgo::sideSamples(const Vector3f* points, int e, int from, int to, Vector3f* dst) const {
  // The edge's inner samples are already in the output; taking them from there makes the
  // interior meet its border exactly.
  const int c = tessellationCount();
  const Vector3f* inner = points + m_edgeFirstPoint[e];
  dst[0] = points[from];
  if (m_topology.m_edges.m_edges[e].getFirst() == from)
    std::copy(inner, inner + (c - 1), dst + 1);
  else
    std::reverse_copy(inner, inner + (c - 1), dst + 1);
  dst[c] = points[to];
}

void VxQuorlenSurfaceAlgo::Internal_3_4_SidedPts(const Vector3f* points, int f, Vector3f* dst) {
  const DirIndex* entries = nullptr;
  int n = 0;
  m_topology.m_faceAsEdges.getEdges(entries, n, m_control, f, 0);
  const int* v = m_control.getPtrVertices(f, 0);
  int e[4] = {-1, -1, -1, -1};
  for (int i = 0; i < n; ++i) {
    e[i] = entries[i].getIndex();
    if (e[i] < 0 || m_edgeFirstPoint[e[i]] < 0) return;
  }
  // The sides sampled at i / c into one buffer: A (P0 to P1), D (P1 to P2), then C (P3 to P2)
  // and B (P0 to P3) of a quad, or B (P0 to P2) of a triangle.
  const int c = tessellationCount();
  m_sides.resize(4 * (c + 1));
  Vector3f* const A = m_sides.begin();
  Vector3f* const D = A + (c + 1);
  Vector3f* const C = D + (c + 1);
  Vector3f* const B = C + (c + 1);
  sideSamples(points, e[0], v[0], v[1], A);
  sideSamples(points, e[1], v[1], v[2], D);
  if (n == 4) {
    sideSamples(points, e[2], v[3], v[2], C);
    sideSamples(points, e[3], v[0], v[3], B);
    InternalCoonsQuadranglePts(A, C, B, D, dst);
  } else {
    sideSamples(points, e[2], v[0], v[2], B);
    // The poles of the three sides in the same senses, for the corner tangents; the surface
    // gives no cross-boundary directions, so they scale nothing here.
    Vector3f poles[12];
    const int from[3] = {v[0], v[1], v[0]};
    bool cubic = true;
    for (int s = 0; s < 3 && cubic; ++s) {
      const QsArray<Vector3f>& cv = m_edgeCurves[e[s]].getCVs()->m_points;
      cubic = cv.size() == 4;
      if (!cubic) break;
      const bool along = m_topology.m_edges.m_edges[e[s]].getFirst() == from[s];
      for (int k = 0; k < 4; ++k) poles[4 * s + k] = cv[along ? k : 3 - k];
    }
    InternalCoonsTrianglePts(c, A, D, B, cubic ? poles : nullptr, Vector3f(), Vector3f(), Vector3f(), dst);
  }
}

void VxQuorlenSurfaceAlgo::Internal_N_SidedPts(int f, Vector3f* dst) {
  const int L = m_range;
  const VxPaireInt range = m_facePatches[f];
  const QsArray<Vector3f>& poles = m_patches[range.first].getCVs()->m_points;
  *dst++ = poles.empty() ? Vector3f() : poles[poles.size() - 1];
  for (int p = range.first; p <= range.last; ++p) {
    if (L > 1) VxNurbsSurfaceAlgo::tesselatePatchPoints(m_patches[p], dst, L, 1, L, 1, L - 1);
    dst += L * (L - 1);
  }
}

void VxQuorlenSurfaceAlgo::InternalCoonsQuadranglePts(const Vector3f* a, const Vector3f* cc, const Vector3f* b,
                                                      const Vector3f* d, Vector3f* dst) {
  const int c = tessellationCount();
  const Vector3f& P0 = a[0];
  const Vector3f& P1 = a[c];
  const Vector3f& P3 = cc[0];
  const Vector3f& P2 = cc[c];
  // P(i, j) = H0(v) a_i + H1(v) c_i + H0(u) b_j + H1(u) d_j - H0(v) (H0(u) P0 + H1(u) P1)
  //         - H1(v) (H0(u) P3 + H1(u) P2), with u = i / c and v = j / c; the blends are the same
  // for every face (m_blend0, m_blend1). Written out per coordinate: this loop makes most of the
  // output points.
  const float* const h0 = m_blend0.begin();
  const float* const h1 = m_blend1.begin();
  for (int i = 1; i < c; ++i) {
    const float h0u = h0[i], h1u = h1[i];
    float low[3], high[3];
    for (int k = 0; k < 3; ++k) {
      low[k] = a[i][k] - (P0[k] * h0u + P1[k] * h1u);
      high[k] = cc[i][k] - (P3[k] * h0u + P2[k] * h1u);
    }
    for (int j = 1; j < c; ++j) {
      const float h0v = h0[j], h1v = h1[j];
      float* p = dst->getValue();
      for (int k = 0; k < 3; ++k) p[k] = h0v * low[k] + h1v * high[k] + h0u * b[j][k] + h1u * d[j][k];
      ++dst;
    }
  }
}

void VxQuorlenSurfaceAlgo::InternalCoonsTrianglePts(int c, const Vector3f* first, const Vector3f* second,
                                                    const Vector3f* third, const Vector3f* poles, const Vector3f& dirA,
                                                    const Vector3f& dirD, const Vector3f& dirB, Vector3f* dst) {
  // The cross-boundary derivative of each side: its direction scaled by the mean length of the
  // corner tangents at its two ends, turned to run into the triangle with them. The tangents run
  // along the neighbouring sides away from the shared corners (three pole steps).
  Vector3f derivative[3];
  if (poles) {
    const Vector3f* a = poles;
    const Vector3f* d = poles + 4;
    const Vector3f* b = poles + 8;
    const Vector3f* dirs[3] = {&dirA, &dirD, &dirB};
    const Vector3f tangents[3][2] = {{(b[1] - b[0]) * 3.0f, (d[1] - d[0]) * 3.0f},
                                     {(a[2] - a[3]) * 3.0f, (b[2] - b[3]) * 3.0f},
                                     {(a[1] - a[0]) * 3.0f, (d[2] - d[3]) * 3.0f}};
    for (int s = 0; s < 3; ++s) {
      const Vector3f& dir = *dirs[s];
      const float scale = 0.5f * (tangents[s][0].norm() + tangents[s][1].norm());
      const bool against = dir.dot(tangents[s][0]) < 0.0f || dir.dot(tangents[s][1]) < 0.0f;
      derivative[s] = dir * (against ? -scale : scale);
    }
  }
  const Vector3f& dA = derivative[0];
  const Vector3f& dD = derivative[1];
  const Vector3f& dB = derivative[2];
  // Along a line of constant weight w from a sample of one side (t = 0) to one of another
  // (t = 1): the Hermite blend of the two samples and of the two sides' derivatives, the latter
  // shortened with the line (1 - w).
  auto along = [](const Vector3f& start, const Vector3f& end, const Vector3f& dStart, const Vector3f& dEnd, float t,
                  float w) {
    return hermiteBlend(start, end, t) + (dStart * hermite32(t) - dEnd * hermite33(t)) * (1.0f - w);
  };
  // The boundary ring around P0, P1, P2: the first side, the second, then the third backwards.
  QsArray<Vector3f> ring(3 * c);
  std::copy(first, first + c, ring.begin());
  std::copy(second, second + c, ring.begin() + c);
  for (int m = 0; m < c; ++m) ring[2 * c + m] = third[c - m];
  // Each inner point blends, by its barycentric weights, the three Hermite blends along the
  // lines of constant weight through it.
  const float step = 1.0f / static_cast<float>(c);
  float w2 = 0.0f;
  for (int i = 1; i <= c - 2; ++i) {
    w2 += step;
    float w1 = 0.0f;
    for (int k = 1; k <= c - 1 - i; ++k) {
      w1 += step;
      const float w0 = 1.0f - w1 - w2;
      const Vector3f p1 = along(ring[k], ring[2 * c - k], dA, dD, ratio(w2, w2 + w0), w1);
      const Vector3f p2 = along(ring[c + i], ring[3 * c - i], dD, dB, ratio(w0, w1 + w0), w2);
      const Vector3f p0 = along(ring[i + k], ring[3 * c - i - k], dA, dB, ratio(w2, w2 + w1), w0);
      *dst++ = p1 * w1 + p2 * w2 + p0 * w0;
    }
  }
}

bool VxQuorlenSurfaceAlgo::buildTopo(VxFaceSetData& out) {
  if (m_range <= 0) {
    if (out.m_faces.size() != m_control.m_faces.size() || out.m_loops.size() != m_control.m_loops.size() ||
        out.m_vertices.size() != m_control.m_vertices.size())
      return false;
    std::copy(m_control.m_faces.vbegin(), m_control.m_faces.vend(), out.m_faces.vbegin());
    std::copy(m_control.m_loops.vbegin(), m_control.m_loops.vend(), out.m_loops.vbegin());
    std::copy(m_control.m_vertices.vbegin(), m_control.m_vertices.vend(), out.m_vertices.vbegin());
    return true;
  }
  const int c = tessellationCount();
  if (out.m_faces.empty() || out.m_loops.empty()) return false;
  int* vertices = out.m_vertices.begin();
  int* loops = out.m_loops.begin();
  int* faces = out.m_faces.begin();
  *loops = 0;
  *faces = 0;
  int partial = 0;
  for (int e : m_edgeFirstPoint)
    if (e >= 0) ++partial;
  int next = m_control.getNumPoints() + (c - 1) * partial;
  QsArray<int> grid((c + 1) * (c + 1), 0);
  const int numFaces = m_control.getNumFaces();
  for (int f = 0; f < numFaces; ++f) {
    if (isFlagged(f) && isCorrectFace(f) && isThreeFourSided(faceSize(f)))
      Internal_3_4_SidedFacets(f, grid, next, vertices, loops, faces);
    else if (isFlagged(f) && isCorrectFace(f))
      Internal_N_SidedFacets(f, next, vertices, loops, faces);
    else
      polygonFacet(f, vertices, loops, faces);
  }
  return vertices == out.m_vertices.end() && faces == out.m_faces.end() - 1 && loops == out.m_loops.end() - 1;
}

void VxQuorlenSurfaceAlgo::polygonFacet(int f, int*& vertices, int*& loops, int*& faces) {
  const int c = tessellationCount();
  const DirIndex* entries = nullptr;
  int n = 0;
  m_topology.m_faceAsEdges.getEdges(entries, n, m_control, f, 0);
  const int* v = m_control.getPtrVertices(f, 0);
  const QsArray<VxEdgeData>& edges = m_topology.m_edges.m_edges;
  int* const start = vertices;
  for (int i = 0; i < n; ++i) {
    *vertices++ = v[i];
    const int e = entries[i].getIndex();
    if (e < 0 || m_edgeFirstPoint[e] < 0) continue;
    const int first = m_edgeFirstPoint[e];
    if (edges[e].getFirst() == v[i])
      for (int s = 0; s < c - 1; ++s) *vertices++ = first + s;
    else
      for (int s = c - 2; s >= 0; --s) *vertices++ = first + s;
  }
  loops[1] = loops[0] + static_cast<int>(vertices - start);
  ++loops;
  faces[1] = faces[0] + 1;
  ++faces;
}

void VxQuorlenSurfaceAlgo::Internal_3_4_SidedFacets(int f, QsArray<int>& grid, int& next, int*& vertices, int*& loops,
                                                    int*& faces) {
  const int c = tessellationCount();
  const int w = c + 1;
  const DirIndex* entries = nullptr;
  int n = 0;
  m_topology.m_faceAsEdges.getEdges(entries, n, m_control, f, 0);
  const int* v = m_control.getPtrVertices(f, 0);
  auto sample = [&](int i, int from, int s) { return edgeSample(entries[i].getIndex(), from, s); };
  auto G = [&](int r, int j) -> int& { return grid[r * w + j]; };
  const bool quad = n == 4;
  G(0, 0) = v[0];
  G(0, c) = v[1];
  G(c, c) = v[2];
  G(c, 0) = quad ? v[3] : v[2];
  for (int s = 1; s < c; ++s) {
    G(0, s) = sample(0, v[0], s);
    G(s, c) = sample(1, v[1], s);
    G(c, s) = quad ? sample(2, v[3], s) : v[2];
    G(s, 0) = sample(n - 1, v[0], s);
  }
  auto endFace = [&](int count) {
    loops[1] = loops[0] + count;
    ++loops;
    faces[1] = faces[0] + 1;
    ++faces;
  };
  if (quad) {
    for (int j = 1; j < c; ++j)
      for (int r = 1; r < c; ++r) G(r, j) = next++;
    for (int r = 0; r < c; ++r)
      for (int j = 0; j < c; ++j) {
        *vertices++ = G(r, j);
        *vertices++ = G(r, j + 1);
        *vertices++ = G(r + 1, j + 1);
        *vertices++ = G(r + 1, j);
        endFace(4);
      }
    return;
  }
  GenTriBezierSurfTopo(grid, next, c, vertices);
  next += (c - 1) * (c - 2) / 2;
  vertices += 3 * c * c;
  for (int t = 0; t < c * c; ++t) endFace(3);
}

int VxQuorlenSurfaceAlgo::edgeSample(int e, int from, int s) const {
  const int c = tessellationCount();
  return m_edgeFirstPoint[e] + (m_topology.m_edges.m_edges[e].getFirst() == from ? s - 1 : c - s - 1);
}

void VxQuorlenSurfaceAlgo::Internal_N_SidedFacets(int f, int& next, int*& vertices, int*& loops, int*& faces) {
  const int L = m_range;
  const DirIndex* entries = nullptr;
  int n = 0;
  m_topology.m_faceAsEdges.getEdges(entries, n, m_control, f, 0);
  const int* v = m_control.getPtrVertices(f, 0);
  const int centre = next;
  auto sample = [&](int i, int from, int s) { return edgeSample(entries[i].getIndex(), from, s); };
  // Inner point (r, q) of patch p, r = 1 to L, q = 1 to L - 1.
  auto inner = [&](int p, int r, int q) { return centre + 1 + p * L * (L - 1) + (r - 1) * (L - 1) + (q - 1); };
  // M_p[r][q]: r runs along side p from its vertex, q back along side p - 1 from the same vertex.
  auto M = [&](int p, int r, int q) {
    const int before = (p + n - 1) % n;
    if (r == L && q == L) return centre;
    if (r == 0 && q == 0) return v[p];
    if (q == 0) return sample(p, v[p], r);
    if (r == 0) return sample(before, v[p], q);
    if (q < L) return inner(p, r, q);
    // The seam with the previous patch: its row L.
    return r == 0 ? sample(before, v[p], L) : inner(before, L, r);
  };
  for (int p = 0; p < n; ++p)
    for (int r = 0; r < L; ++r)
      for (int q = 0; q < L; ++q) {
        *vertices++ = M(p, r, q);
        *vertices++ = M(p, r + 1, q);
        *vertices++ = M(p, r + 1, q + 1);
        *vertices++ = M(p, r, q + 1);
        loops[1] = loops[0] + 4;
        ++loops;
        faces[1] = faces[0] + 1;
        ++faces;
      }
  next += L * (L - 1) * n + 1;
}

void GenTriBezierSurfTopo(QsArray<int>& grid, int next, int c, int* triangles) {
  const int w = c + 1;
  // Row i of the triangular grid starts at rowStart[i] and holds c + 1 - i indexes.
  QsArray<int> T;
  QsArray<int> rowStart(c + 2, 0);
  T.reserve((c + 1) * (c + 2) / 2);
  for (int i = 0; i <= c; ++i) {
    rowStart[i] = T.size();
    if (i == 0) {
      T.insert(T.vend(), grid.vbegin(), grid.vbegin() + w);
    } else if (i == c) {
      T.push_back(grid[c * w + c]);
    } else {
      T.push_back(grid[i * w]);
      for (int k = 1; k < c - i; ++k) T.push_back(next++);
      T.push_back(grid[i * w + c]);
    }
  }
  auto at = [&](int i, int k) { return T[rowStart[i] + k]; };
  for (int i = 0; i < c; ++i) {
    for (int k = 0; k <= c - i - 1; ++k) {
      *triangles++ = at(i + 1, k);
      *triangles++ = at(i, k);
      *triangles++ = at(i, k + 1);
    }
    for (int k = 0; k <= c - i - 2; ++k) {
      *triangles++ = at(i + 1, k);
      *triangles++ = at(i, k + 1);
      *triangles++ = at(i + 1, k + 1);
    }
  }
}
