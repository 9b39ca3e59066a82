// The Coons quad grid of four 257-point boundaries (VxCoonsAlgo::buildSurface into a quad mesh:
// closing the loop, checking the sizes and the linear fill) against OpenCASCADE's
// GeomFill_Coons on the same point arrays (construction and Poles). GeomFill_Coons blends with
// cubic weights: before either is timed, our bicubic grid (bicubicCoons4Sided on the same loop)
// must agree with it inside (within 5e-4 on this wave of height 0.1; the parameters are spaced
// a little differently) and the linear grid timed here must carry the same border exactly.
// After the table a summary prints the time ratio ours / OpenCASCADE (above 1: ours is slower;
// target at most 1.0).
//
// The N-sided builder (VxNSidedAlgo::buildSurface into a kit b-rep, conversions of the sections
// and the face included) of four cubic sections against GeomFill_BSplineCurves in Coons style
// made into a face, and of five against BRepFill_Filling on edges of the same curves. Before
// they are timed both must build, and the four-sided surfaces must reach the same corners and
// agree at their middles (within 0.01: the two blends differ inside).

#include "bench/RatioReporter.h"
#include "bench/SameResults.h"

#include "geometry/Data/Geometry/VxIwBrepData.h"
#include "geometry/Data/Geometry/VxPolylineData.h"
#include "geometry/Data/Geometry/VxQuadMeshData.h"
#include "geometry/Operation/Curves/VxCoonsAlgo.h"
#include "geometry/Operation/Curves/VxNSidedAlgo.h"
#include "platform/kit/IwSurface.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepFill_Filling.hxx>
#include <GeomAbs_Shape.hxx>
#include <GeomFill_BSplineCurves.hxx>
#include <GeomFill_Coons.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopoDS_Face.hxx>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int kPoints = 257;

// A wavy square loop: B0 along row 0, B1 down the last column, B2 back along the last row, B3 up
// column 0; and the same points as OpenCASCADE's four arrays: P1 row 0 and P3 the last row running
// with the columns, P2 column 0 and P4 the last column running with the rows (OpenCASCADE writes
// P2 at its first u index and P4 at its last).
struct CoonsInput {
  VxPolylineData sides[4];
  TColgp_Array1OfPnt p1{1, kPoints}, p2{1, kPoints}, p3{1, kPoints}, p4{1, kPoints};

  CoonsInput() {
    auto at = [](float x, float y) { return Vector3f(x, y, 0.1f * std::sin(6.0f * x) * std::cos(4.0f * y)); };
    const float step = 1.0f / static_cast<float>(kPoints - 1);
    for (int k = 0; k < kPoints; ++k) {
      const float t = step * static_cast<float>(k);
      sides[0].m_points.push_back(at(t, 0));
      sides[1].m_points.push_back(at(1, t));
      sides[2].m_points.push_back(at(1 - t, 1));
      sides[3].m_points.push_back(at(0, 1 - t));
    }
    // The loop closes exactly: each side starts on the previous one's last point.
    for (int s = 0; s < 4; ++s) sides[(s + 1) % 4].m_points[0] = sides[s].m_points.back();
    for (int k = 0; k < kPoints; ++k) {
      const Vector3f& a = sides[0].m_points[k];
      const Vector3f& b = sides[1].m_points[k];
      const Vector3f& c = sides[2].m_points[kPoints - 1 - k];
      const Vector3f& d = sides[3].m_points[kPoints - 1 - k];
      p1(k + 1).SetCoord(a.x(), a.y(), a.z());
      p2(k + 1).SetCoord(d.x(), d.y(), d.z());
      p3(k + 1).SetCoord(c.x(), c.y(), c.z());
      p4(k + 1).SetCoord(b.x(), b.y(), b.z());
    }
  }
};

const CoonsInput& input() {
  static const CoonsInput in;
  return in;
}

bool ourGrid(const CoonsInput& in, VxQuadMeshData& mesh) {
  VxCoonsAlgo algo;
  for (const VxPolylineData& side : in.sides) algo.boundaries.push_back(VxPolylineDataPtr(side));
  return algo.buildSurface(mesh);
}

void occGrid(const CoonsInput& in, TColgp_Array2OfPnt& poles) {
  GeomFill_Coons coons(in.p1, in.p2, in.p3, in.p4);
  coons.Poles(poles);
}

const Agreement& sameResults();

void BM_CoonsGrid_Ours(benchmark::State& state) {
  if (sameResults().skipIfDiffer(state)) return;
  const CoonsInput& in = input();
  VxQuadMeshData mesh;
  for (auto _ : state) {
    ourGrid(in, mesh);
    benchmark::DoNotOptimize(mesh.m_points.data());
  }
  state.SetItemsProcessed(state.iterations() * kPoints * kPoints);
}

void BM_CoonsGrid_Occ(benchmark::State& state) {
  if (sameResults().skipIfDiffer(state)) return;
  const CoonsInput& in = input();
  TColgp_Array2OfPnt poles(1, kPoints, 1, kPoints);
  for (auto _ : state) {
    occGrid(in, poles);
    benchmark::DoNotOptimize(&poles(1, 1));
  }
  state.SetItemsProcessed(state.iterations() * kPoints * kPoints);
}

// Ours in single precision, OpenCASCADE in double: grid (row r, column c) against pole (c, r).
const Agreement& sameResults() {
  static const Agreement same = [] {
    Agreement out;
    const CoonsInput& in = input();
    VxQuadMeshData linear, bicubic;
    VxCoonsAlgo algo, loop;
    for (const VxPolylineData& side : in.sides) algo.boundaries.push_back(VxPolylineDataPtr(side));
    out.expect(ourGrid(in, linear) && algo.makeGoodCoons(loop), "our grid is built");
    loop.bicubicCoons4Sided(bicubic, QsArray<Vector3f>());
    TColgp_Array2OfPnt poles(1, kPoints, 1, kPoints);
    occGrid(in, poles);
    out.equal(linear.m_points.size(), kPoints * kPoints, "point count");
    out.equal(bicubic.m_points.size(), kPoints * kPoints, "point count");
    if (!out.agreed()) return out;
    for (int r = 0; r < kPoints; ++r)
      for (int c = 0; c < kPoints; ++c) {
        const bool border = r == 0 || c == 0 || r == kPoints - 1 || c == kPoints - 1;
        for (int k = 0; k < 3; ++k) {
          const double peer = poles(c + 1, r + 1).Coord(k + 1);
          out.near((*bicubic.getPoint(c, r))[k], peer, 5e-4, "bicubic point", r * kPoints + c);
          if (border) out.near((*linear.getPoint(c, r))[k], peer, 1e-6, "border point", r * kPoints + c);
        }
      }
    return out;
  }();
  return same;
}

BENCHMARK(BM_CoonsGrid_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CoonsGrid_Occ)->Unit(benchmark::kMicrosecond);

// A loop of n cubic sides round the unit circle, each bowed up by 0.2 at its inner control
// points: our sections and OpenCASCADE's curves on the same control points.
struct NSidedInput {
  QsArray<VxNurbsOrPolylineData> sections;
  std::vector<Handle(Geom_BSplineCurve)> curves;

  explicit NSidedInput(int n) {
    std::vector<Vector3f> corners;
    for (int k = 0; k < n; ++k) {
      const float angle = 6.2831853f * float(k) / float(n);
      corners.emplace_back(std::cos(angle), std::sin(angle), 0.0f);
    }
    TColStd_Array1OfReal knots(1, 2);
    TColStd_Array1OfInteger mults(1, 2);
    knots(1) = 0, knots(2) = 1, mults(1) = mults(2) = 4;
    for (int k = 0; k < n; ++k) {
      const Vector3f a = corners[k], b = corners[(k + 1) % n], lift(0, 0, 0.2f);
      const Vector3f p[4] = {a, a + (b - a) / 3.0f + lift, a + (b - a) * (2.0f / 3.0f) + lift, b};
      VxNurbsOrPolylineData section;
      section.m_curve.setCubicBezier(p);
      sections.push_back(section);
      TColgp_Array1OfPnt poles(1, 4);
      for (int i = 0; i < 4; ++i) poles(i + 1).SetCoord(p[i].x(), p[i].y(), p[i].z());
      curves.push_back(new Geom_BSplineCurve(poles, knots, mults, 3));
    }
  }
};

const NSidedInput& nSidedInput(int n) {
  static const NSidedInput four(4), five(5);
  return n == 4 ? four : five;
}

bool ourNSided(const NSidedInput& in, VxIwBrepData& brep) {
  VxNSidedAlgo algo;
  algo.sections = in.sections;
  bool allPolylines = true;
  return algo.buildSurface(brep, allPolylines);
}

TopoDS_Face occFourSided(const NSidedInput& in, Handle(Geom_BSplineSurface)* surfaceOut = nullptr) {
  GeomFill_BSplineCurves fill(in.curves[0], in.curves[1], in.curves[2], in.curves[3], GeomFill_CoonsStyle);
  if (surfaceOut) *surfaceOut = fill.Surface();
  return BRepBuilderAPI_MakeFace(fill.Surface(), 1e-6);
}

TopoDS_Face occFiveSided(const NSidedInput& in) {
  BRepFill_Filling filling;
  for (const Handle(Geom_BSplineCurve)& curve : in.curves)
    filling.Add(BRepBuilderAPI_MakeEdge(curve).Edge(), GeomAbs_C0);
  filling.Build();
  return filling.IsDone() ? filling.Face() : TopoDS_Face();
}

const Agreement& nSidedSame();

void BM_NSidedFour_Ours(benchmark::State& state) {
  if (nSidedSame().skipIfDiffer(state)) return;
  for (auto _ : state) {
    VxIwBrepData brep;
    benchmark::DoNotOptimize(ourNSided(nSidedInput(4), brep));
  }
}

void BM_NSidedFour_Occ(benchmark::State& state) {
  if (nSidedSame().skipIfDiffer(state)) return;
  for (auto _ : state) benchmark::DoNotOptimize(occFourSided(nSidedInput(4)).IsNull());
}

void BM_NSidedFive_Ours(benchmark::State& state) {
  if (nSidedSame().skipIfDiffer(state)) return;
  for (auto _ : state) {
    VxIwBrepData brep;
    benchmark::DoNotOptimize(ourNSided(nSidedInput(5), brep));
  }
}

void BM_NSidedFive_Occ(benchmark::State& state) {
  if (nSidedSame().skipIfDiffer(state)) return;
  for (auto _ : state) benchmark::DoNotOptimize(occFiveSided(nSidedInput(5)).IsNull());
}

Vector3f kitPoint(const IwBSplineSurface& surface, double fu, double fv) {
  IwVector3d p;
  surface.EvaluatePoint(surface.GetNaturalUVDomain().Evaluate(fu, fv), p);
  return Vector3f(float(p.x()), float(p.y()), float(p.z()));
}

const Agreement& nSidedSame() {
  static const Agreement same = [] {
    Agreement out;
    VxIwBrepData four, five;
    out.expect(ourNSided(nSidedInput(4), four) && four.getNumFaces() == 1, "our four-sided face is built");
    out.expect(ourNSided(nSidedInput(5), five) && five.getNumFaces() == 5, "our five-sided patch is built");
    Handle(Geom_BSplineSurface) peer;
    out.expect(!occFourSided(nSidedInput(4), &peer).IsNull(), "the peer's four-sided face is built");
    out.expect(!occFiveSided(nSidedInput(5)).IsNull(), "the peer's filling is built");
    const IwBSplineSurface* ours = nullptr;
    out.expect(four.getSurface(0, ours) && ours, "our face holds a B-spline surface");
    if (!out.agreed()) return out;
    // Corners as sets (the two parametrise the loop differently), then the middles.
    double u0, u1, v0, v1;
    peer->Bounds(u0, u1, v0, v1);
    for (int corner = 0; corner < 4; ++corner) {
      const gp_Pnt p = peer->Value(corner & 1 ? u1 : u0, corner & 2 ? v1 : v0);
      double nearest = 1e9;
      for (double fu : {0.0, 1.0})
        for (double fv : {0.0, 1.0}) {
          const Vector3f q = kitPoint(*ours, fu, fv);
          nearest = std::min(nearest, std::hypot(q.x() - p.X(), q.y() - p.Y(), q.z() - p.Z()));
        }
      out.near(nearest, 0.0, 1e-5, "corner", corner);
    }
    const gp_Pnt middle = peer->Value(0.5 * (u0 + u1), 0.5 * (v0 + v1));
    const Vector3f ourMiddle = kitPoint(*ours, 0.5, 0.5);
    out.near(ourMiddle.x(), middle.X(), 0.01, "middle x", 0);
    out.near(ourMiddle.y(), middle.Y(), 0.01, "middle y", 0);
    out.near(ourMiddle.z(), middle.Z(), 0.01, "middle z", 0);
    return out;
  }();
  return same;
}

BENCHMARK(BM_NSidedFour_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NSidedFour_Occ)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NSidedFive_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NSidedFive_Occ)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  if (!runBenchmarks(argc, argv, reporter)) return 1;
  std::printf("\nOurs / OpenCASCADE time ratio (above 1: ours is slower; target at most 1.0)\n");
  reporter.printRatio("buildSurface(VxQuadMeshData&) of 4 x 257 points / GeomFill_Coons + Poles", "BM_CoonsGrid_Ours",
                      "BM_CoonsGrid_Occ");
  reporter.printRatio("VxNSidedAlgo::buildSurface(VxIwBrepData&) of 4 cubic sections / GeomFill_BSplineCurves "
                      "(Coons style) + face (target at most 1.5)",
                      "BM_NSidedFour_Ours", "BM_NSidedFour_Occ");
  reporter.printRatio("VxNSidedAlgo::buildSurface(VxIwBrepData&) of 5 cubic sections / BRepFill_Filling "
                      "(target at most 1.0)",
                      "BM_NSidedFive_Ours", "BM_NSidedFive_Occ");
  std::printf("Largest difference of the results: %g (grid), %g (four-sided patch)\n", sameResults().largest(),
              nSidedSame().largest());
  return 0;
}
