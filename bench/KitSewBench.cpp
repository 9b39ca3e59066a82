// Sewing against OpenCASCADE on the same input, in one run: a bicubic surface of 32 × 32 spans
// split at every inner knot into 1024 patches, each a face of its own, sewn back into one sheet
// (VxIwBrepData::sewFaces, the kit's sewing of lamina edges, against BRepBuilderAPI_Sewing::
// Perform on faces made from the same patches). The kit's copy of the unsewn b-rep is made
// outside the timing. After the table a summary prints the time ratio kit / OpenCASCADE (above
// 1: the kit is slower); both must first find the same shared and free edges.

#include "bench/RatioReporter.h"
#include "bench/SameResults.h"

#include "geometry/Data/Geometry/VxIwBrepData.h"
#include "geometry/Data/Geometry/VxSolidaneGlobals.h"
#include "platform/kit/IwBrep.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopoDS_Face.hxx>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kSpans = 32;
constexpr double kSewTolerance = 1e-6;

IwContext& sewContext() { return VxSolidaneGlobals::getIwContext(); }

// The bicubic surface of (kSpans + 3)² control points over a wavy height field, uniform knots.
IwBSplineSurface* wavyBicubic() {
  const int n = kSpans + 3;
  IwTA<IwVector3d> points;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      points.Add(IwVector3d(i, j, 0.8 * std::sin(0.4 * i) * std::cos(0.3 * j)));
  IwTA<double> knots;
  IwTA<uint32_t> mults;
  for (int k = 0; k <= kSpans; ++k) {
    knots.Add(k);
    mults.Add(k == 0 || k == kSpans ? 4 : 1);
  }
  IwBSplineSurface* s = nullptr;
  IwBSplineSurface::CreateCanonical(sewContext(), 3, 3, points, 9, mults, mults, knots, knots, 1, nullptr, s);
  return s;
}

// The pieces of s between consecutive knots in the direction.
std::vector<std::unique_ptr<IwBSplineSurface>> pieces(std::unique_ptr<IwBSplineSurface> s, IwSurfParamType direction) {
  std::vector<std::unique_ptr<IwBSplineSurface>> out;
  for (int k = 1; k < kSpans; ++k) {
    IwBSplineSurface *low = nullptr, *high = nullptr;
    s->SplitAt(sewContext(), direction, k, low, high);
    out.emplace_back(low);
    s.reset(high);
  }
  out.push_back(std::move(s));
  return out;
}

// The patches of the surface between consecutive knots, u-strips first.
std::vector<std::unique_ptr<IwBSplineSurface>> patches() {
  std::vector<std::unique_ptr<IwBSplineSurface>> out;
  for (auto& strip : pieces(std::unique_ptr<IwBSplineSurface>(wavyBicubic()), IW_SP_U))
    for (auto& patch : pieces(std::move(strip), IW_SP_V)) out.push_back(std::move(patch));
  return out;
}

Handle(Geom_BSplineSurface) occSurface(const IwBSplineSurface& s) {
  uint32_t ud = 0, vd = 0;
  int32_t form = 0, type = 0;
  IwTA<IwVector3d> points;
  IwTA<uint32_t> um, vm;
  IwTA<double> uk, vk, w;
  s.GetCanonical(ud, vd, points, form, um, vm, uk, vk, type, w);
  const int nu = int(s.GetNumberControlPoints(IW_SP_U)), nv = int(s.GetNumberControlPoints(IW_SP_V));
  TColgp_Array2OfPnt poles(1, nu, 1, nv);
  for (int i = 0; i < nu; ++i)
    for (int j = 0; j < nv; ++j) {
      const IwVector3d& p = points[uint32_t(i * nv + j)];
      poles(i + 1, j + 1).SetCoord(p.x(), p.y(), p.z());
    }
  TColStd_Array1OfReal uKnots(1, int(uk.GetSize())), vKnots(1, int(vk.GetSize()));
  TColStd_Array1OfInteger uMults(1, int(um.GetSize())), vMults(1, int(vm.GetSize()));
  for (uint32_t k = 0; k < uk.GetSize(); ++k) uKnots(int(k) + 1) = uk[k], uMults(int(k) + 1) = int(um[k]);
  for (uint32_t k = 0; k < vk.GetSize(); ++k) vKnots(int(k) + 1) = vk[k], vMults(int(k) + 1) = int(vm[k]);
  return new Geom_BSplineSurface(poles, uKnots, vKnots, uMults, vMults, int(ud), int(vd));
}

struct Grid {
  std::unique_ptr<IwBrep> kit;
  std::vector<TopoDS_Face> occ;
  Grid() {
    kit.reset(new (sewContext()) IwBrep(sewContext(), kSewTolerance));
    for (auto& patch : patches()) {
      occ.push_back(BRepBuilderAPI_MakeFace(occSurface(*patch), kSewTolerance).Face());
      IwBSplineSurface* s = patch.release();
      IwFace* face = nullptr;
      kit->CreateFaceFromSurface(s, s->GetNaturalUVDomain(), face);
    }
  }
};

const Grid& grid() {
  static const Grid g;
  return g;
}

// Shared and free edges after the kit's sewing.
void kitSew(VxIwBrepData& record, int& shared, int& free) {
  record.sewFaces(float(kSewTolerance));
  IwTA<IwEdge*> edges;
  record.getIwBrep()->GetEdges(edges);
  shared = free = 0;
  for (const IwEdge* e : edges) {
    shared += e->IsManifold() ? 1 : 0;
    free += e->IsLamina() ? 1 : 0;
  }
}

void occSew(BRepBuilderAPI_Sewing& sewing) {
  for (const TopoDS_Face& face : grid().occ) sewing.Add(face);
  sewing.Perform();
}

const Agreement& sameResults() {
  static const Agreement same = [] {
    Agreement out;
    VxIwBrepData record(kSewTolerance);
    record.copyData(grid().kit.get());
    int shared = 0, free = 0;
    kitSew(record, shared, free);
    BRepBuilderAPI_Sewing sewing(kSewTolerance);
    occSew(sewing);
    out.near(shared, sewing.NbContigousEdges(), 0.0, "shared edges", 0);
    out.near(free, sewing.NbFreeEdges(), 0.0, "free edges", 0);
    out.near(shared, 2 * kSpans * (kSpans - 1), 0.0, "shared edges of the grid", 0);
    return out;
  }();
  return same;
}

void BM_Sew_Kit(benchmark::State& state) {
  if (sameResults().skipIfDiffer(state)) return;
  for (auto _ : state) {
    state.PauseTiming();
    VxIwBrepData record(kSewTolerance);
    record.copyData(grid().kit.get());
    state.ResumeTiming();
    int shared = 0, free = 0;
    kitSew(record, shared, free);
    benchmark::DoNotOptimize(shared);
    state.PauseTiming();
    // The record's b-rep goes outside the timing too.
    record.clearData();
    state.ResumeTiming();
  }
}

void BM_Sew_Occ(benchmark::State& state) {
  if (sameResults().skipIfDiffer(state)) return;
  for (auto _ : state) {
    BRepBuilderAPI_Sewing sewing(kSewTolerance);
    occSew(sewing);
    benchmark::DoNotOptimize(sewing.NbContigousEdges());
  }
}

BENCHMARK(BM_Sew_Kit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sew_Occ)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  if (!runBenchmarks(argc, argv, reporter)) return 1;
  std::printf("\nKit / OpenCASCADE time ratio (above 1: the kit is slower)\n");
  reporter.printRatio("sewing 32 x 32 patches of one bicubic surface", "BM_Sew_Kit", "BM_Sew_Occ");
  if (!sameResults().agreed()) std::printf("%s\n", sameResults().failure().c_str());
  return 0;
}
