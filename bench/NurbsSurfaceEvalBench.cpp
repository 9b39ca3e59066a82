// Evaluation of the NURBS surface record against OpenCASCADE on the same bicubic surface of
// 16 × 16 control points (clamped, evenly spaced knots), over 10^6 parameters (a 1000 × 1000
// grid): points (computePoint against Geom_BSplineSurface::D0), points with both partial
// derivatives (computeTan against D1), and the parameters of surface points from a nearby start
// (NewtonOnPatchPt against Extrema_GenLocateExtPS). After the table a summary prints the time
// ratio ours / OpenCASCADE of each (above 1: ours is slower) and the largest difference of the
// results, which must agree before any is timed.

#include "bench/RatioReporter.h"
#include "bench/SameResults.h"

#include "geometry/Data/Geometry/VxNurbsSurfaceData.h"

#include <Extrema_GenLocateExtPS.hxx>
#include <Extrema_POnSurf.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int kPoles = 16;
constexpr int kDegree = 3;
constexpr int kGrid = 1000;
// Newton starts this far (in each parameter) from the parameters of its target.
constexpr float kStartOffset = 0.01f;

// The surface in both libraries: x and y follow the grid, z is a gentle bump field, so that the
// (x, y) projection that NewtonOnPatchPt steps in is regular.
struct Surfaces {
  VxNurbsSurfaceData ours;
  Handle(Geom_BSplineSurface) occ;
  std::vector<float> params;

  Surfaces() {
    VxQuadMeshData grid;
    grid.m_nbRows = kPoles;
    grid.m_nbColumns = kPoles;
    TColgp_Array2OfPnt poles(1, kPoles, 1, kPoles);
    for (int r = 0; r < kPoles; ++r)
      for (int c = 0; c < kPoles; ++c) {
        const Vector3f P(static_cast<float>(c), static_cast<float>(r), std::sin(0.5f * c) * std::cos(0.3f * r));
        grid.m_points.push_back(P);
        // OpenCASCADE's first index is u: the column, as in the record.
        poles(c + 1, r + 1).SetCoord(P.x(), P.y(), P.z());
      }
    const int degrees[2] = {kDegree, kDegree}, sizes[2] = {kPoles, kPoles};
    ours.quadMesh2nurbsSurface(grid, degrees, sizes);

    const int spans = kPoles - kDegree;
    TColStd_Array1OfReal knots(1, spans + 1);
    TColStd_Array1OfInteger mults(1, spans + 1);
    for (int i = 0; i <= spans; ++i) {
      // The record's knots, as floats, so that both evaluate the same surface.
      knots(i + 1) = (*ours.getUKnots())[kDegree + i];
      mults(i + 1) = i == 0 || i == spans ? kDegree + 1 : 1;
    }
    occ = new Geom_BSplineSurface(poles, knots, knots, mults, mults, kDegree, kDegree);

    for (int i = 0; i < kGrid; ++i) params.push_back(static_cast<float>(i) / (kGrid - 1));
  }
};

Surfaces& surfaces() {
  static Surfaces s;
  return s;
}

// The Newton targets: surface points at parameters away from the boundary, and the starts.
struct Targets {
  std::vector<Vector3f> points;
  std::vector<float> u, v;
  Targets() {
    const Surfaces& s = surfaces();
    for (int i = 0; i < kGrid; ++i)
      for (int j = 0; j < kGrid; ++j) {
        const float u0 = 0.05f + 0.9f * s.params[i], v0 = 0.05f + 0.9f * s.params[j];
        points.push_back(s.ours.computePoint(u0, v0));
        u.push_back(u0);
        v.push_back(v0);
      }
  }
};

const Targets& targets() {
  static const Targets t;
  return t;
}

// Whether both libraries give the same results (below the benchmarks).
const Agreement& sameResults();

void BM_Point_Ours(benchmark::State& state) {
  if (sameResults().skipIfDiffer(state)) return;
  const Surfaces& s = surfaces();
  for (auto _ : state) {
    double sum = 0;
    for (float u : s.params)
      for (float v : s.params) sum += s.ours.computePoint(u, v).z();
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kGrid * kGrid);
}

void BM_Point_Occ(benchmark::State& state) {
  if (sameResults().skipIfDiffer(state)) return;
  const Surfaces& s = surfaces();
  for (auto _ : state) {
    double sum = 0;
    for (float u : s.params)
      for (float v : s.params) {
        gp_Pnt P;
        s.occ->D0(u, v, P);
        sum += P.Z();
      }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kGrid * kGrid);
}

void BM_Tan_Ours(benchmark::State& state) {
  if (sameResults().skipIfDiffer(state)) return;
  const Surfaces& s = surfaces();
  for (auto _ : state) {
    double sum = 0;
    for (float u : s.params)
      for (float v : s.params) {
        Vector3f out[3];
        s.ours.computeTan(u, v, 7, out);
        sum += out[0].z() + out[1].z() + out[2].z();
      }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kGrid * kGrid);
}

void BM_Tan_Occ(benchmark::State& state) {
  if (sameResults().skipIfDiffer(state)) return;
  const Surfaces& s = surfaces();
  for (auto _ : state) {
    double sum = 0;
    for (float u : s.params)
      for (float v : s.params) {
        gp_Pnt P;
        gp_Vec Du, Dv;
        s.occ->D1(u, v, P, Du, Dv);
        sum += P.Z() + Du.Z() + Dv.Z();
      }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kGrid * kGrid);
}

void BM_Newton_Ours(benchmark::State& state) {
  if (sameResults().skipIfDiffer(state)) return;
  const Surfaces& s = surfaces();
  const Targets& t = targets();
  const int n = static_cast<int>(t.points.size());
  for (auto _ : state) {
    double sum = 0;
    int found = 0;
    for (int k = 0; k < n; ++k) {
      float u = t.u[k] + kStartOffset, v = t.v[k] - kStartOffset;
      found += s.ours.NewtonOnPatchPt(t.points[k], u, v, 1);
      sum += u + v;
    }
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_Newton_Occ(benchmark::State& state) {
  if (sameResults().skipIfDiffer(state)) return;
  const Surfaces& s = surfaces();
  const Targets& t = targets();
  const int n = static_cast<int>(t.points.size());
  const GeomAdaptor_Surface adaptor(s.occ);
  Extrema_GenLocateExtPS extrema(adaptor);
  for (auto _ : state) {
    double sum = 0;
    int found = 0;
    for (int k = 0; k < n; ++k) {
      const Vector3f& P = t.points[k];
      extrema.Perform(gp_Pnt(P.x(), P.y(), P.z()), t.u[k] + kStartOffset, t.v[k] - kStartOffset);
      if (extrema.IsDone()) {
        double u, v;
        extrema.Point().Parameter(u, v);
        sum += u + v;
        ++found;
      }
    }
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * n);
}

// Points and derivatives on a coarser grid, and the parameters Newton finds, so that the
// timings compare equal work. The record evaluates in single precision, OpenCASCADE in double,
// on a surface about 15 units wide.
const Agreement& sameResults() {
  static const Agreement same = [] {
    Agreement out;
    const Surfaces& s = surfaces();
    for (int i = 0; i < kGrid; i += 7)
      for (int j = 0; j < kGrid; j += 7) {
        const float u = s.params[i], v = s.params[j];
        Vector3f ours[3];
        s.ours.computeTan(u, v, 7, ours);
        gp_Pnt P;
        gp_Vec Du, Dv;
        s.occ->D1(u, v, P, Du, Dv);
        const long long index = (long long)i * kGrid + j;
        const gp_XYZ peer[3] = {P.XYZ(), Du.XYZ(), Dv.XYZ()};
        for (int k = 0; k < 3; ++k)
          for (int c = 0; c < 3; ++c)
            out.near(ours[k][c], peer[k].Coord(c + 1), k == 0 ? 1e-4 : 1e-3, k == 0 ? "point" : "derivative", index);
      }
    const Targets& t = targets();
    const GeomAdaptor_Surface adaptor(s.occ);
    Extrema_GenLocateExtPS extrema(adaptor);
    for (size_t k = 0; k < t.points.size(); k += 97) {
      float u = t.u[k] + kStartOffset, v = t.v[k] - kStartOffset;
      out.expect(s.ours.NewtonOnPatchPt(t.points[k], u, v, 1) != 0, "our Newton failed at target " + std::to_string(k));
      const Vector3f& P = t.points[k];
      extrema.Perform(gp_Pnt(P.x(), P.y(), P.z()), t.u[k] + kStartOffset, t.v[k] - kStartOffset);
      out.expect(extrema.IsDone(), "the peer's search failed at target " + std::to_string(k));
      if (!out.agreed()) break;
      double pu, pv;
      extrema.Point().Parameter(pu, pv);
      out.near(u, pu, 1e-4, "parameter u of target", (long long)k);
      out.near(v, pv, 1e-4, "parameter v of target", (long long)k);
    }
    return out;
  }();
  return same;
}

BENCHMARK(BM_Point_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Point_Occ)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tan_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tan_Occ)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Newton_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Newton_Occ)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  if (!runBenchmarks(argc, argv, reporter)) return 1;
  std::printf("\nOurs / OpenCASCADE time ratio (above 1: ours is slower; target at most 1.5)\n");
  reporter.printRatio("computePoint / D0", "BM_Point_Ours", "BM_Point_Occ");
  reporter.printRatio("computeTan / D1", "BM_Tan_Ours", "BM_Tan_Occ");
  reporter.printRatio("NewtonOnPatchPt / Extrema_GenLocateExtPS", "BM_Newton_Ours", "BM_Newton_Occ");
  std::printf("Largest difference of the results: %g\n", sameResults().largest());
  return 0;
}
