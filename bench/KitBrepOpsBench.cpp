// The kit's b-rep operations against OpenCASCADE on the same input, in one run: the union of two
// overlapping NURBS boxes (IwMerge::BooleanTrees, which converts the b-reps to shapes, fuses and
// reads the result back into a b-rep, against BRepAlgoAPI_Fuse on the NURBS shapes), and 10 000
// vertical rays on a b-rep of 100 bilinear faces (VxIwBrepData::rayIntersections, which keeps
// the b-rep's shape and intersector between calls, against IntCurvesFace_ShapeIntersector::
// Perform on the same faces loaded once). After the table a summary prints the time ratios kit /
// OpenCASCADE (above 1: the kit is slower); the hit counts and volumes must agree first.

#include "bench/RatioReporter.h"
#include "bench/SameResults.h"

#include "core/QsArray.h"
#include "core/QsLine.h"
#include "core/Vector2f.h"
#include "core/Vector3f.h"
#include "geometry/Data/Geometry/VxIwBrepData.h"
#include "geometry/Data/Geometry/VxSolidaneGlobals.h"
#include "platform/kit/IwBrep.h"
#include "platform/kit/IwMerge.h"

#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <Geom_BSplineSurface.hxx>
#include <IntCurvesFace_ShapeIntersector.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Lin.hxx>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

IwContext& benchContext() { return VxSolidaneGlobals::getIwContext(); }

// A bilinear patch with corners p00, p01, p10, p11 over [0, 1]² in the kit.
IwBSplineSurface* kitPatch(const IwVector3d& p00, const IwVector3d& p01, const IwVector3d& p10, const IwVector3d& p11) {
  IwTA<IwVector3d> points;
  points.Add(p00), points.Add(p01), points.Add(p10), points.Add(p11);
  IwTA<double> knots;
  knots.Add(0), knots.Add(1);
  IwTA<uint32_t> mults;
  mults.Add(2), mults.Add(2);
  IwBSplineSurface* s = nullptr;
  IwBSplineSurface::CreateCanonical(benchContext(), 1, 1, points, 9, mults, mults, knots, knots, 1, nullptr, s);
  return s;
}

// GCC 12 at -O3 reads OpenCASCADE's two-by-two array set-up as indexing past its row table
// (-Warray-bounds), a false report inside the library's header.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
Handle(Geom_BSplineSurface) occPatch(const IwVector3d& p00, const IwVector3d& p01, const IwVector3d& p10,
                                     const IwVector3d& p11) {
  TColgp_Array2OfPnt poles(1, 2, 1, 2);
  poles(1, 1).SetCoord(p00.x(), p00.y(), p00.z());
  poles(1, 2).SetCoord(p01.x(), p01.y(), p01.z());
  poles(2, 1).SetCoord(p10.x(), p10.y(), p10.z());
  poles(2, 2).SetCoord(p11.x(), p11.y(), p11.z());
  TColStd_Array1OfReal knots(1, 2);
  knots(1) = 0, knots(2) = 1;
  TColStd_Array1OfInteger mults(1, 2);
  mults(1) = mults(2) = 2;
  return new Geom_BSplineSurface(poles, knots, knots, mults, mults, 1, 1);
}
#pragma GCC diagnostic pop

// The kit box from corner to corner + size as one sewn solid.
IwBrep* kitBox(const IwVector3d& corner, double size) {
  const auto P = [&](int i, int j, int k) { return corner + IwVector3d(i, j, k) * size; };
  const IwVector3d quads[6][4] = {
      {P(0, 0, 0), P(1, 0, 0), P(0, 1, 0), P(1, 1, 0)}, {P(0, 0, 1), P(0, 1, 1), P(1, 0, 1), P(1, 1, 1)},
      {P(0, 0, 0), P(0, 0, 1), P(1, 0, 0), P(1, 0, 1)}, {P(0, 1, 0), P(1, 1, 0), P(0, 1, 1), P(1, 1, 1)},
      {P(0, 0, 0), P(0, 1, 0), P(0, 0, 1), P(0, 1, 1)}, {P(1, 0, 0), P(1, 0, 1), P(1, 1, 0), P(1, 1, 1)},
  };
  auto* brep = new (benchContext()) IwBrep(benchContext());
  for (const auto& q : quads) {
    IwSurface* s = kitPatch(q[0], q[1], q[2], q[3]);
    IwFace* face = nullptr;
    brep->CreateFaceFromSurface(s, s->GetNaturalUVDomain(), face);
  }
  IwTA<IwBrep*> list;
  list.Add(brep);
  IwTA<int32_t> program;
  program.Add(0);
  IwMerge::BooleanTrees(list, program);
  return list.GetSize() == 1 ? list[0] : nullptr;
}

TopoDS_Shape occBox(const gp_Pnt& corner, double size) {
  return BRepBuilderAPI_NurbsConvert(BRepPrimAPI_MakeBox(corner, size, size, size).Shape()).Shape();
}

double kitVolume(const IwBrep& brep) {
  IwMassPropertyBehaviour behaviour;
  double results[2] = {};
  IwTA<IwVector3d> moments;
  brep.ComputePreciseProperties(1e-6, IwPoint3d(), behaviour, results, moments);
  return results[1];
}

struct Boxes {
  std::unique_ptr<IwBrep> a{kitBox(IwVector3d(0, 0, 0), 2)}, b{kitBox(IwVector3d(1, 1, 1), 2)};
  TopoDS_Shape occA = occBox(gp_Pnt(0, 0, 0), 2), occB = occBox(gp_Pnt(1, 1, 1), 2);
};

const Boxes& boxes() {
  static const Boxes b;
  return b;
}

IwBrep* kitUnion(const Boxes& b) {
  IwTA<IwBrep*> list;
  list.Add(new (benchContext()) IwBrep(*b.a));
  list.Add(new (benchContext()) IwBrep(*b.b));
  IwTA<int32_t> program;
  program.Add(0), program.Add(1), program.Add(-1);
  if (IwMerge::BooleanTrees(list, program) != IW_SUCCESS || list.GetSize() != 1) {
    for (IwBrep* brep : list) delete brep;
    return nullptr;
  }
  return list[0];
}

// The 100-face sheet: a 10 × 10 grid of bilinear faces over a gentle height field.
constexpr int kCells = 10;
constexpr int kRays = 10000;

double height(int i, int j) { return 0.3 * std::sin(0.7 * i) * std::cos(0.5 * j); }

struct Sheet {
  VxIwBrepData kit;
  TopoDS_Compound occ;
  IntCurvesFace_ShapeIntersector intersector;
  std::vector<double> xs, ys;
  Sheet() {
    auto* brep = new (benchContext()) IwBrep(benchContext());
    BRep_Builder builder;
    builder.MakeCompound(occ);
    for (int i = 0; i < kCells; ++i)
      for (int j = 0; j < kCells; ++j) {
        const IwVector3d p00(i, j, height(i, j)), p01(i, j + 1, height(i, j + 1)), p10(i + 1, j, height(i + 1, j)),
            p11(i + 1, j + 1, height(i + 1, j + 1));
        IwSurface* s = kitPatch(p00, p01, p10, p11);
        IwFace* face = nullptr;
        brep->CreateFaceFromSurface(s, s->GetNaturalUVDomain(), face);
        builder.Add(occ, BRepBuilderAPI_MakeFace(occPatch(p00, p01, p10, p11), 1e-6).Face());
      }
    kit.swapData(brep);
    delete brep;
    intersector.Load(occ, 1e-6);
    for (int k = 0; k < kRays; ++k) {
      // Away from the faces' borders, so that every ray hits exactly one face in both.
      xs.push_back(std::floor(k * 0.6180339887 * kCells) + 0.1 + 0.8 * std::fmod(k * 0.7548776662, 1.0));
      ys.push_back(std::floor(std::fmod(k * 0.5698402910, 1.0) * kCells) + 0.1 + 0.8 * std::fmod(k * 0.3819660113, 1.0));
    }
    for (double& x : xs) x = std::fmod(x, double(kCells));
  }
};

Sheet& sheet() {
  static Sheet s;
  return s;
}

int kitHits(Sheet& s) {
  QsArray<Vector3f> points, normals;
  QsArray<float> parameters;
  QsArray<int> faces;
  QsArray<Vector2f> uvs;
  int hits = 0;
  for (int k = 0; k < kRays; ++k) {
    const QsLine ray(Vector3f(float(s.xs[size_t(k)]), float(s.ys[size_t(k)]), 5.0f), Vector3f(0, 0, -1), true);
    s.kit.rayIntersections(points, parameters, normals, faces, uvs, ray, -1e30f, 1e30f);
    hits += int(points.size());
  }
  return hits;
}

int occHits(Sheet& s) {
  int hits = 0;
  for (int k = 0; k < kRays; ++k) {
    const gp_Lin line(gp_Pnt(s.xs[size_t(k)], s.ys[size_t(k)], 5.0), gp_Dir(0, 0, -1));
    s.intersector.Perform(line, -1e30, 1e30);
    hits += s.intersector.NbPnt();
  }
  return hits;
}

const Agreement& sameResults() {
  static const Agreement same = [] {
    Agreement out;
    std::unique_ptr<IwBrep> merged(kitUnion(boxes()));
    GProp_GProps props;
    BRepGProp::VolumeProperties(BRepAlgoAPI_Fuse(boxes().occA, boxes().occB).Shape(), props);
    out.near(merged ? kitVolume(*merged) : 0.0, props.Mass(), 1e-7, "union volume", 0);
    out.near(kitHits(sheet()), occHits(sheet()), 0.0, "ray hits", 0);
    out.near(kitHits(sheet()), kRays, 0.0, "ray hits per ray", 0);
    return out;
  }();
  return same;
}

void BM_Union_Kit(benchmark::State& state) {
  if (sameResults().skipIfDiffer(state)) return;
  for (auto _ : state) {
    std::unique_ptr<IwBrep> merged(kitUnion(boxes()));
    benchmark::DoNotOptimize(merged.get());
  }
}

void BM_Union_Occ(benchmark::State& state) {
  if (sameResults().skipIfDiffer(state)) return;
  for (auto _ : state) {
    const TopoDS_Shape fused = BRepAlgoAPI_Fuse(boxes().occA, boxes().occB).Shape();
    benchmark::DoNotOptimize(fused.IsNull());
  }
}

void BM_Rays_Kit(benchmark::State& state) {
  if (sameResults().skipIfDiffer(state)) return;
  for (auto _ : state) benchmark::DoNotOptimize(kitHits(sheet()));
  state.SetItemsProcessed(state.iterations() * kRays);
}

void BM_Rays_Occ(benchmark::State& state) {
  if (sameResults().skipIfDiffer(state)) return;
  for (auto _ : state) benchmark::DoNotOptimize(occHits(sheet()));
  state.SetItemsProcessed(state.iterations() * kRays);
}

BENCHMARK(BM_Union_Kit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Union_Occ)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rays_Kit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rays_Occ)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  if (!runBenchmarks(argc, argv, reporter)) return 1;
  std::printf("\nKit / OpenCASCADE time ratio (above 1: the kit is slower)\n");
  reporter.printRatio("union of two NURBS boxes", "BM_Union_Kit", "BM_Union_Occ");
  reporter.printRatio("10 000 rays on 100 faces", "BM_Rays_Kit", "BM_Rays_Occ");
  if (!sameResults().agreed()) std::printf("%s\n", sameResults().failure().c_str());
  return 0;
}
