// The point grid of a NURBS surface record (VxNurbsSurfaceAlgo::tesselatePatchPoints, the
// conversion of the record into a kit surface included) against OpenCASCADE on the same bicubic
// surface of 16 × 16 control points: a Geom_BSplineSurface built from the same arrays and its D0
// at the same 65 × 65 parameters (steps 64). Then the line queries of the surface worker
// (VxNurbsSurfaceAlgo::getLineIntersection, the surface set once) on 1,000 nearly vertical lines
// against GeomAPI_IntCS on the same surface, its hit nearest the line's origin evaluated with D0.
// After the table a summary prints the time ratios ours / OpenCASCADE (above 1: ours is slower)
// and the largest difference of the results, which must agree before either side is timed.

#include "bench/RatioReporter.h"
#include "bench/SameResults.h"

#include "core/QsLine.h"
#include "geometry/Data/Geometry/VxNurbsSurfaceData.h"
#include "geometry/Data/Geometry/VxTrimmedSurfaceData.h"
#include "geometry/Operation/Curves/VxNurbsSurfaceAlgo.h"

#include <GeomAPI_IntCS.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Line.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kPoles = 16;
constexpr int kDegree = 3;
constexpr int kSteps = 64;
constexpr int kCount = (kSteps + 1) * (kSteps + 1);

// The same surface as a record and as OpenCASCADE's arrays.
struct PatchInput {
  // Without trimming loops, so that the line queries can take it too.
  VxTrimmedSurfaceData record;
  TColgp_Array2OfPnt poles{1, kPoles, 1, kPoles};
  TColStd_Array1OfReal knots{1, kPoles - kDegree + 1};
  TColStd_Array1OfInteger mults{1, kPoles - kDegree + 1};

  PatchInput() {
    VxQuadMeshData grid;
    grid.m_nbRows = kPoles;
    grid.m_nbColumns = kPoles;
    for (int r = 0; r < kPoles; ++r)
      for (int c = 0; c < kPoles; ++c) {
        const Vector3f P(static_cast<float>(c), static_cast<float>(r), std::sin(0.5f * c) * std::cos(0.3f * r));
        grid.m_points.push_back(P);
        // OpenCASCADE's first index is u: the column, as in the record.
        poles(c + 1, r + 1).SetCoord(P.x(), P.y(), P.z());
      }
    // Distinct knots with multiplicities, the form the kit conversion reads.
    record.setCanonical(grid, kDegree, kDegree, false);
    for (int i = 0; i <= kPoles - kDegree; ++i) {
      knots(i + 1) = (*record.getUKnots())[i];
      mults(i + 1) = (*record.getUKnotsMult())[i];
    }
  }
};

const PatchInput& input() {
  static const PatchInput in;
  return in;
}

// OpenCASCADE's grid at the fractions i / steps, j / steps of the surface's domain, i outer.
void occGrid(const PatchInput& in, std::vector<gp_Pnt>& out) {
  const Handle(Geom_BSplineSurface) s =
      new Geom_BSplineSurface(in.poles, in.knots, in.knots, in.mults, in.mults, kDegree, kDegree);
  double u0, u1, v0, v1;
  s->Bounds(u0, u1, v0, v1);
  int k = 0;
  for (int i = 0; i <= kSteps; ++i) {
    const double u = std::lerp(u0, u1, double(i) / kSteps);
    for (int j = 0; j <= kSteps; ++j) s->D0(u, std::lerp(v0, v1, double(j) / kSteps), out[k++]);
  }
}

const Agreement& sameResults();

void BM_PatchPoints_Ours(benchmark::State& state) {
  if (sameResults().skipIfDiffer(state)) return;
  const PatchInput& in = input();
  std::vector<Vector3f> points(kCount);
  for (auto _ : state) {
    VxNurbsSurfaceAlgo::tesselatePatchPoints(in.record, points.data(), kSteps, 0, -1, 0, -1);
    benchmark::DoNotOptimize(points.data());
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_PatchPoints_Occ(benchmark::State& state) {
  if (sameResults().skipIfDiffer(state)) return;
  const PatchInput& in = input();
  std::vector<gp_Pnt> points(kCount);
  for (auto _ : state) {
    occGrid(in, points);
    benchmark::DoNotOptimize(points.data());
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

// The record is single precision, OpenCASCADE double, on a surface about 15 units wide.
const Agreement& sameResults() {
  static const Agreement same = [] {
    Agreement out;
    const PatchInput& in = input();
    std::vector<Vector3f> ours(kCount, Vector3f(NAN, NAN, NAN));
    VxNurbsSurfaceAlgo::tesselatePatchPoints(in.record, ours.data(), kSteps, 0, -1, 0, -1);
    std::vector<gp_Pnt> peer(kCount);
    occGrid(in, peer);
    for (int k = 0; k < kCount; ++k)
      for (int c = 0; c < 3; ++c) out.near(ours[k][c], peer[k].Coord(c + 1), 1e-4, "point", k);
    return out;
  }();
  return same;
}

BENCHMARK(BM_PatchPoints_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PatchPoints_Occ)->Unit(benchmark::kMicrosecond);

// ---- Line intersection ----

constexpr int kLines = 1000;

// A line's hit: the point and its surface parameters.
struct Hit {
  bool found = false;
  double point[3] = {0, 0, 0};
  double u = 0, v = 0;
};

// The surface worker holding the record, OpenCASCADE's surface of the same arrays, and the lines:
// from 5 above the surface (heights within ±1) over points spread across its inner part, leaning
// by at most a tenth, so that each meets it once.
struct LineInput {
  VxTrimmedSurfaceData record = input().record;
  VxNurbsSurfaceAlgo algo;
  Handle(Geom_BSplineSurface) peer;
  std::vector<QsLine> lines;

  LineInput() {
    algo.setTrimmedSurfData(&record);
    const PatchInput& in = input();
    peer = new Geom_BSplineSurface(in.poles, in.knots, in.knots, in.mults, in.mults, kDegree, kDegree);
    for (int k = 0; k < kLines; ++k) {
      const double a = std::fmod(k * 0.6180339887, 1.0), b = std::fmod(k * 0.4142135624, 1.0);
      const Vector3f origin(float(1 + 13 * a), float(1 + 13 * b), 5.0f);
      const Vector3f direction(0.1f * std::sin(float(k)), 0.1f * std::cos(float(k)), -1.0f);
      lines.emplace_back(origin, direction, true);
    }
  }
};

LineInput& lineInput() {
  static LineInput in;
  return in;
}

Hit ourHit(const LineInput& in, const QsLine& line) {
  Vector3f point, uv;
  Hit hit;
  hit.found = in.algo.getLineIntersection(point, uv, line, 1e-6f);
  for (int c = 0; c < 3; ++c) hit.point[c] = point[c];
  hit.u = uv.x();
  hit.v = uv.y();
  return hit;
}

// The hit nearest the line's origin, evaluated at its parameters.
Hit peerHit(const LineInput& in, const QsLine& line) {
  const gp_Pnt origin(line.origin.x(), line.origin.y(), line.origin.z());
  const gp_Dir direction(line.direction.x(), line.direction.y(), line.direction.z());
  const Handle(Geom_Line) peerLine = new Geom_Line(origin, direction);
  GeomAPI_IntCS intersection(peerLine, in.peer);
  Hit hit;
  if (!intersection.IsDone() || intersection.NbPoints() == 0) return hit;
  double best = 0;
  for (int i = 1; i <= intersection.NbPoints(); ++i) {
    double u, v, w;
    intersection.Parameters(i, u, v, w);
    if (hit.found && w >= best) continue;
    hit.found = true;
    best = w;
    hit.u = u;
    hit.v = v;
  }
  const gp_Pnt p = in.peer->Value(hit.u, hit.v);
  for (int c = 0; c < 3; ++c) hit.point[c] = p.Coord(c + 1);
  return hit;
}

const Agreement& sameHits();

void BM_LineIntersection_Ours(benchmark::State& state) {
  if (sameHits().skipIfDiffer(state)) return;
  const LineInput& in = lineInput();
  for (auto _ : state)
    for (const QsLine& line : in.lines) benchmark::DoNotOptimize(ourHit(in, line));
  state.SetItemsProcessed(state.iterations() * kLines);
}

void BM_LineIntersection_Occ(benchmark::State& state) {
  if (sameHits().skipIfDiffer(state)) return;
  const LineInput& in = lineInput();
  for (auto _ : state)
    for (const QsLine& line : in.lines) benchmark::DoNotOptimize(peerHit(in, line));
  state.SetItemsProcessed(state.iterations() * kLines);
}

// Every line hits on both sides, at the same parameters and point (ours narrowed to floats).
const Agreement& sameHits() {
  static const Agreement same = [] {
    Agreement out;
    const LineInput& in = lineInput();
    for (int k = 0; k < kLines; ++k) {
      const Hit ours = ourHit(in, in.lines[k]), peer = peerHit(in, in.lines[k]);
      out.expect(ours.found && peer.found, "line " + std::to_string(k) + " without a hit");
      out.near(ours.u, peer.u, 1e-4, "u", k);
      out.near(ours.v, peer.v, 1e-4, "v", k);
      for (int c = 0; c < 3; ++c) out.near(ours.point[c], peer.point[c], 1e-4, "point", k);
    }
    return out;
  }();
  return same;
}

BENCHMARK(BM_LineIntersection_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineIntersection_Occ)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  if (!runBenchmarks(argc, argv, reporter)) return 1;
  std::printf("\nOurs / OpenCASCADE time ratio (above 1: ours is slower; target at most 1.0)\n");
  reporter.printRatio("tesselatePatchPoints / Geom_BSplineSurface + D0", "BM_PatchPoints_Ours", "BM_PatchPoints_Occ");
  std::printf("Largest difference of the points: %g\n", sameResults().largest());
  std::printf("Ours / OpenCASCADE time ratio (target at most 1.5)\n");
  reporter.printRatio("getLineIntersection / GeomAPI_IntCS + D0", "BM_LineIntersection_Ours",
                      "BM_LineIntersection_Occ");
  std::printf("Largest difference of the line hits: %g\n", sameHits().largest());
  return 0;
}
