// Tessellation of a trimmed NURBS patch against GLU's NURBS tessellator on the same input, in
// one run: pxComputeNURBS on a bicubic patch of 8 × 8 control points (5 × 5 knot intervals of
// length 1) with its border as the outer loop and a rational circle as a hole, 8 steps per knot
// interval, against gluNurbsSurface in GLU_NURBS_TESSELLATOR mode with the same trim and
// GLU_DOMAIN_DISTANCE sampling at 8 steps per parameter unit. Before timing, both sides' total
// surface areas must agree within 1 %. The summary prints the time ratio ours / GLU (above 1:
// ours is slower).

#include "bench/RatioReporter.h"
#include "bench/SameResults.h"

#include "geometry/Operation/Tessellation/VxPhigsTess.h"

#include <GL/glu.h>
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// With order 4 in each direction, 8 points need 8 + 4 = 12 knots. The knot list and the literal
// 12s below depend on this value.
constexpr int kPoints = 8;
constexpr int kSteps = 8;

// Owns the arrays both sides read. The trim and patch structs hold raw pointers into these vectors
// and into loops, so the vectors must not be resized after construction, and a copied Input would
// still point into the original.
struct Input {
  // Used for both u and v. The end knots are repeated four times, so the surface reaches its
  // border points, and the parameters run from 0 to 5.
  std::vector<float> knots = {0, 0, 0, 0, 1, 2, 3, 4, 5, 5, 5, 5};
  std::vector<float> points;  // u fastest, x y z
  // Order 3 with 9 points needs 12 knots. The doubled inner knots split the curve into four
  // quarter arcs.
  std::vector<float> circleKnots = {0, 0, 0, 0.25f, 0.25f, 0.5f, 0.5f, 0.75f, 0.75f, 1, 1, 1};
  std::vector<float> circle;  // clockwise, u·w v·w w
  std::vector<float> borderKnots = {0, 0, 1, 1};
  std::vector<std::vector<float>> border;
  std::vector<Ptrim_curve> outer, hole;
  Ptrim_loop loops[2];
  Ptrim_loops loopSet;
  Pid_nubss_data patch;

  Input() {
    for (int j = 0; j < kPoints; ++j)
      for (int i = 0; i < kPoints; ++i)
        points.insert(points.end(), {float(i), float(j), 0.3f * std::sin(float(i)) * std::cos(float(j))});
    // The cosine of 45 degrees, the weight a quadratic quarter arc needs at its middle control
    // point to be an exact circle.
    const float h = std::sqrt(0.5f);
    const float xs[9] = {1, 1, 0, -1, -1, -1, 0, 1, 1}, ys[9] = {0, 1, 1, 1, 0, -1, -1, -1, 0};
    // Counting down turns the counter-clockwise tables into a clockwise loop, opposite to the
    // border, so that GLU, which keeps the region to the left of a trim curve, cuts the disc out.
    // Odd k are the corner points with weight h, and coordinates are stored already multiplied by
    // the weight: k = 8 gives (3.7, 2.5, 1), k = 7 gives (3.7h, 1.3h, h).
    for (int k = 8; k >= 0; --k) {
      const float w = k % 2 ? h : 1.0f;
      circle.insert(circle.end(), {(2.5f + 1.2f * xs[k]) * w, (2.5f + 1.2f * ys[k]) * w, w});
    }
    const float c[5][2] = {{0, 0}, {5, 0}, {5, 5}, {0, 5}, {0, 0}};
    // Each side of the square is its own two-point line. All four are stored before curve() takes
    // pointers to them.
    for (int k = 0; k < 4; ++k) border.push_back({c[k][0], c[k][1], c[k + 1][0], c[k + 1][1]});
    for (int k = 0; k < 4; ++k) outer.push_back(curve(2, borderKnots, border[size_t(k)], 1, 0));
    hole.push_back(curve(3, circleKnots, circle, 0, 15));
    // Taken only once outer and hole are full, because a later push_back could move their storage
    // and leave these pointers dangling.
    loops[0] = {4, outer.data()};
    loops[1] = {1, hole.data()};
    loopSet = {2, loops};
    patch = {4, 4, 12, knots.data(), 12, knots.data(), 1, kPoints, kPoints, points.data(), &loopSet};
  }

  // Wraps the two vectors without copying them, which is why they are taken by reference and must
  // outlive the result. The curve spans its whole knot range.
  static Ptrim_curve curve(int order, std::vector<float>& knots, std::vector<float>& pts, int rationality,
                           int count) {
    Ptrim_curve c{};
    c.first = 1;
    c.approxType = 2;
    c.approxValue.count = count;
    c.fourth = 1;
    c.order = order;
    c.knotCount = int(knots.size());
    c.knots = knots.data();
    c.tmin = knots.front();
    c.tmax = knots.back();
    c.rationality = rationality;
    // Rationality 0 means three floats per point (u·w, v·w, w), otherwise two. The circle's 27
    // floats make 9 points, a border line's 4 make 2.
    c.pointCount = int(pts.size()) / (rationality == 0 ? 3 : 2);
    c.points = pts.data();
    return c;
  }
};

Input& input() {
  static Input in;
  return in;
}

// Half the length of the cross product of two edges. It is never negative, so the winding of a
// triangle does not affect the sums.
double triangleArea(const float* a, const float* b, const float* c) {
  const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
  const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
  return 0.5 * std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
}

// Ours, returning the surface area of the polygons (fans from their first vertex).
double runOurs() {
  Input& in = input();
  Pid_polygon_data polygons{};
  Pid_polyline_data trims{};
  // Seven points inside each knot interval divide it into the eight steps that GLU is also given.
  pxComputeTrimmedNURBS(&in.patch, kSteps - 1, kSteps - 1, 0, &polygons, &trims, nullptr);
  double area = 0;
  for (int p = 0; p < polygons.num_polygons; ++p) {
    const Pint_list& l = polygons.polygons[p];
    const float* o = &polygons.points[l.ints[0]].x;
    // A polygon of n corners adds n - 2 triangles, and one with fewer than three adds nothing. As
    // areas are unsigned, the fan gives the true area only for convex polygons.
    for (int k = 1; k + 1 < l.num_ints; ++k)
      area += triangleArea(o, &polygons.points[l.ints[k]].x, &polygons.points[l.ints[k + 1]].x);
  }
  // Released on every call, after the area has been read, so the timed loop does not pile up
  // memory and its time includes the release.
  pxFreePolygonData(&polygons);
  pxFreePolylineData(&trims, false);
  return area;
}

// GLU's triangles, assembled from its begin/vertex/end callbacks.
struct GluSink {
  GLenum type = 0;
  std::vector<std::array<float, 3>> prim;
  double area = 0;
  // Adds the area of the finished primitive according to its type. Strips need no swap of every
  // second triangle, since the area ignores winding.
  void end() {
    const size_t n = prim.size();
    auto tri = [&](size_t a, size_t b, size_t c) { area += triangleArea(prim[a].data(), prim[b].data(), prim[c].data()); };
    if (type == GL_TRIANGLES)
      for (size_t k = 0; k + 2 < n; k += 3) tri(k, k + 1, k + 2);
    else if (type == GL_TRIANGLE_STRIP)
      for (size_t k = 0; k + 2 < n; ++k) tri(k, k + 1, k + 2);
    else if (type == GL_TRIANGLE_FAN || type == GL_POLYGON)
      for (size_t k = 1; k + 1 < n; ++k) tri(0, k, k + 1);
    else if (type == GL_QUAD_STRIP)
      for (size_t k = 0; k + 3 < n; k += 2) {
        // A quad strip lists its points in pairs across the strip, so the first quad is 0, 1, 3,
        // 2. It is split along the diagonal 0–3.
        tri(k, k + 1, k + 3);
        tri(k, k + 3, k + 2);
      }
    // Without this the next primitive would count these vertices again.
    prim.clear();
  }
};

void gluBeginCb(GLenum type, void* data) { static_cast<GluSink*>(data)->type = type; }
// Copies the coordinates, since the sink needs them until the primitive ends.
void gluVertexCb(GLfloat* v, void* data) {
  static_cast<GluSink*>(data)->prim.push_back({v[0], v[1], v[2]});
}
void gluEndCb(void* data) { static_cast<GluSink*>(data)->end(); }

double runGlu(GLUnurbs* nurbs) {
  Input& in = input();
  GluSink sink;
  // Set on every run: the renderer is shared between runs, while the sink lives only for this
  // call.
  gluNurbsCallbackData(nurbs, &sink);
  gluBeginSurface(nurbs);
  // The strides count floats: 3 to the next point in u, 24 to the next in v, matching the order in
  // which Input fills points.
  gluNurbsSurface(nurbs, 12, in.knots.data(), 12, in.knots.data(), 3, 3 * kPoints, in.points.data(), 4, 4,
                  GL_MAP2_VERTEX_3);
  gluBeginTrim(nurbs);
  // The border as one closed polyline, counter-clockwise to keep its inside. The last point must
  // repeat the first.
  GLfloat outer[5][2] = {{0, 0}, {5, 0}, {5, 5}, {0, 5}, {0, 0}};
  gluPwlCurve(nurbs, 5, &outer[0][0], 2, GLU_MAP1_TRIM_2);
  gluEndTrim(nurbs);
  gluBeginTrim(nurbs);
  // The trim type with three coordinates takes the weighted circle points as they are stored.
  gluNurbsCurve(nurbs, 12, in.circleKnots.data(), 3, in.circle.data(), 3, GLU_MAP1_TRIM_3);
  gluEndTrim(nurbs);
  // The surface is complete only here, so the sink's area is read after this call.
  gluEndSurface(nurbs);
  return sink.area;
}

// Set up once and kept until the process ends. The comparison before timing creates it, so the
// timed runs only reuse it.
GLUnurbs* gluTessellator() {
  static GLUnurbs* nurbs = [] {
    GLUnurbs* n = gluNewNurbsRenderer();
    // In this mode GLU hands its primitives to the callbacks instead of drawing them.
    gluNurbsProperty(n, GLU_NURBS_MODE, GLU_NURBS_TESSELLATOR);
    // Steps are counted per unit of u and v. As every knot interval is 1 long, 8 per unit equals
    // our 8 per interval.
    gluNurbsProperty(n, GLU_SAMPLING_METHOD, GLU_DOMAIN_DISTANCE);
    gluNurbsProperty(n, GLU_U_STEP, float(kSteps));
    gluNurbsProperty(n, GLU_V_STEP, float(kSteps));
    gluNurbsProperty(n, GLU_DISPLAY_MODE, GLU_FILL);
    // The _DATA callbacks also receive the pointer set by gluNurbsCallbackData, which is how they
    // find the sink.
    gluNurbsCallback(n, GLU_NURBS_BEGIN_DATA, reinterpret_cast<_GLUfuncptr>(gluBeginCb));
    gluNurbsCallback(n, GLU_NURBS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(gluVertexCb));
    gluNurbsCallback(n, GLU_NURBS_END_DATA, reinterpret_cast<_GLUfuncptr>(gluEndCb));
    return n;
  }();
  return nurbs;
}

const Agreement& sameResults() {
  static const Agreement same = [] {
    Agreement out;
    const double ours = runOurs(), glu = runGlu(gluTessellator());
    std::printf("surface area: ours %.6f, GLU %.6f\n", ours, glu);
    // The tolerance leaves room for the two sides placing their triangles differently and
    // approximating the circle by different chords.
    out.near(ours, glu, 0.01, "surface area");
    return out;
  }();
  return same;
}

void BM_TrimmedPatch_Ours(benchmark::State& state) {
  if (sameResults().skipIfDiffer(state)) return;
  // Summing the area is part of the timed work on both sides.
  for (auto _ : state) benchmark::DoNotOptimize(runOurs());
}

void BM_TrimmedPatch_Glu(benchmark::State& state) {
  if (sameResults().skipIfDiffer(state)) return;
  GLUnurbs* nurbs = gluTessellator();
  for (auto _ : state) benchmark::DoNotOptimize(runGlu(nurbs));
}

BENCHMARK(BM_TrimmedPatch_Ours);
BENCHMARK(BM_TrimmedPatch_Glu);

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  if (!runBenchmarks(argc, argv, reporter)) return 1;
  std::printf("\npxComputeNURBS / gluNurbsSurface time ratio (above 1: ours is slower)\n");
  reporter.printRatio("bicubic 8 x 8 patch, circular hole, 8 steps per interval", "BM_TrimmedPatch_Ours",
                      "BM_TrimmedPatch_Glu");
  std::printf("Relative difference of the areas: %g\n", sameResults().largest());
  return 0;
}
