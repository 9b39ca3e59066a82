// The crack-free tessellation of whole sewn solids (VxPhigsCrackFreeTess::pxComputeBREP on the
// solid's records made once beforehand, the output records freed in the loop) against
// OpenCASCADE's BRepMesh_IncrementalMesh on the same solids built with its own tools (its
// triangulation cleared, untimed, before every run), in one run:
// - the closed cylinder r = 1, h = 2 (our three sewn faces; BRepPrimAPI_MakeCylinder), ours at
//   15 extra samples per knot interval and 15 per trimming curve (laws off), OpenCASCADE at our
//   largest chordal deviation as its linear deflection;
// - the cube of side 4 quilted into 4 × 4 unit squares per side, 96 faces sewn (our bilinear
//   faces sewn by the kit; planar faces sewn by BRepBuilderAPI_Sewing), ours at no extra sample
//   (flat faces: exact), OpenCASCADE at the same deflection as the cylinder.
// A second figure times ours with its records made from the kit's b-rep in every run
// (IwToPCF, then the tessellation, then the records freed).
// The chordal deviation of a mesh is the largest distance from the solid's surface over its
// facets' centroids and edge midpoints (every such point lies inside the convex solid). Before
// timing, both volumes must agree with the solid's within 1 % (cylinder) or 1e-5 (cube). The
// summary prints the time ratios ours / OpenCASCADE (above 1: ours is slower) and both meshes'
// deviations and facet counts.

#include "bench/RatioReporter.h"
#include "bench/SameResults.h"

#include "geometry/Data/Geometry/VxIwBrepData.h"
#include "geometry/Data/Geometry/VxSMLibDataConvertor.h"
#include "geometry/Data/Geometry/VxSolidaneGlobals.h"
#include "geometry/Operation/Primitives/VxPrimitiveBuilder.h"
#include "geometry/Operation/Tessellation/VxPhigsCrackFreeTess.h"
#include "geometry/Operation/Tessellation/VxPhigsTess.h"
#include "geometry/Operation/Tessellation/VxTessDriver.h"
#include "platform/kit/IwBrep.h"
#include "platform/kit/tests/KitTestShapes.h"

#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Pnt.hxx>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using Point = std::array<double, 3>;
// The distance from a point inside the solid to its surface.
using InsideDistance = std::function<double(const Point&)>;

// A mesh's facets as they come (any number of corners), for volume and deviation.
struct Facets {
  std::vector<std::vector<Point>> polygons;

  double volume() const {
    double sum = 0;
    for (const auto& p : polygons)
      for (size_t k = 1; k + 1 < p.size(); ++k) {
        const Point &o = p[0], &a = p[k], &b = p[k + 1];
        sum += (o[0] * (a[1] * b[2] - a[2] * b[1]) + o[1] * (a[2] * b[0] - a[0] * b[2]) +
                o[2] * (a[0] * b[1] - a[1] * b[0])) / 6.0;
      }
    return std::fabs(sum);
  }

  double deviation(const InsideDistance& inside) const {
    double largest = 0;
    for (const auto& p : polygons) {
      if (p.empty()) continue;
      Point centroid{0, 0, 0};
      for (size_t k = 0; k < p.size(); ++k) {
        const Point &a = p[k], &b = p[(k + 1) % p.size()];
        largest = std::max(largest, inside({(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2}));
        for (int c = 0; c < 3; ++c) centroid[size_t(c)] += a[size_t(c)] / double(p.size());
      }
      largest = std::max(largest, inside(centroid));
    }
    return largest;
  }
};

double cylinderInside(const Point& p) {
  return std::min({1.0 - std::hypot(p[0], p[1]), p[2], 2.0 - p[2]});
}

double cubeInside(const Point& p) {
  double d = 1e9;
  for (int c = 0; c < 3; ++c) d = std::min({d, p[size_t(c)], 4.0 - p[size_t(c)]});
  return d;
}

// ---- Ours ----

struct OurSolid {
  VxIwBrepData brep{1e-6};
  VxTessDriver driver;
  VxPhigsCrackFreeTess::Pbrep record;
  bool ready = false;

  OurSolid(bool cylinder, int count) {
    driver.m_useCountLaws = 0;
    driver.m_fixedCountU = count;
    driver.m_fixedCountV = count;
    driver.m_trimApproxType = 2;
    driver.m_fixedCurveCount = count;
    if (cylinder) {
      if (!VxPrimitiveBuilder::makeNurbsConeCylinder(brep, 1.0f, 1.0f, 2.0f, false, false)) return;
    } else {
      addQuiltedCube();
      if (brep.sewFaces(1e-6f) != 1000) return;
    }
    ready = VxSMLibDataConvertor::IwToPCF(&record, *brep.getIwBrep(), driver, false) == 1000;
  }
  OurSolid(const OurSolid&) = delete;
  OurSolid& operator=(const OurSolid&) = delete;
  ~OurSolid() {
    if (ready) VxSMLibDataConvertor::freePCFBrep(&record);
  }

  // The cube [0, 4]³, each side cut into 4 × 4 bilinear unit squares facing out.
  void addQuiltedCube() {
    IwContext& context = VxSolidaneGlobals::getIwContext();
    const auto P = [](int i, int j, int k) { return IwVector3d(4.0 * i, 4.0 * j, 4.0 * k); };
    // (p00, p01, p10, p11) with (p10 − p00) × (p01 − p00) outward.
    const IwVector3d sides[6][4] = {
        {P(0, 0, 0), P(1, 0, 0), P(0, 1, 0), P(1, 1, 0)}, {P(0, 0, 1), P(0, 1, 1), P(1, 0, 1), P(1, 1, 1)},
        {P(0, 0, 0), P(0, 0, 1), P(1, 0, 0), P(1, 0, 1)}, {P(0, 1, 0), P(1, 1, 0), P(0, 1, 1), P(1, 1, 1)},
        {P(0, 0, 0), P(0, 1, 0), P(0, 0, 1), P(0, 1, 1)}, {P(1, 0, 0), P(1, 0, 1), P(1, 1, 0), P(1, 1, 1)},
    };
    for (const auto& q : sides)
      for (int a = 0; a < 4; ++a)
        for (int b = 0; b < 4; ++b) {
          const auto at = [&](int s, int t) { return q[0] + (q[2] - q[0]) * (s / 4.0) + (q[1] - q[0]) * (t / 4.0); };
          IwSurface* s = bilinear(context, at(a, b), at(a, b + 1), at(a + 1, b), at(a + 1, b + 1));
          IwFace* face = nullptr;
          brep.getIwBrep()->CreateFaceFromSurface(s, s->GetNaturalUVDomain(), face);
        }
  }

  // The records made again from the b-rep, tessellated and freed: the whole way from the kit's
  // b-rep to the polygons.
  void convertAndRun() {
    VxPhigsCrackFreeTess::Pbrep fresh;
    if (VxSMLibDataConvertor::IwToPCF(&fresh, *brep.getIwBrep(), driver, false) != 1000) return;
    run(fresh, nullptr);
    VxSMLibDataConvertor::freePCFBrep(&fresh);
  }

  void run(Facets* facets) { run(record, facets); }

  // Tessellates every face; facets are filled when given.
  void run(VxPhigsCrackFreeTess::Pbrep& record, Facets* facets) {
    const int faces = record.faces.size();
    std::vector<Pid_polygon_data> polygons(size_t(faces), Pid_polygon_data{});
    std::vector<Pid_polyline_data> trims(size_t(faces), Pid_polyline_data{});
    VxPhigsCrackFreeTess::pxComputeBREP(&record, driver, 0, nullptr, polygons.data(), trims.data(), nullptr);
    for (int f = 0; f < faces; ++f) {
      const Pid_polygon_data& d = polygons[size_t(f)];
      if (facets)
        for (int p = 0; p < d.num_polygons; ++p) {
          const Pint_list& l = d.polygons[p];
          std::vector<Point> corners;
          for (int k = 0; k < l.num_ints; ++k) {
            const Ppoint3& q = d.points[l.ints[k]];
            corners.push_back({q.x, q.y, q.z});
          }
          facets->polygons.push_back(corners);
        }
      pxFreePolygonData(&polygons[size_t(f)]);
      pxFreePolylineData(&trims[size_t(f)], false);
    }
  }
};

OurSolid& ourCylinder() {
  static OurSolid solid(true, 15);
  return solid;
}

OurSolid& ourCube() {
  static OurSolid solid(false, 0);
  return solid;
}

// ---- OpenCASCADE ----

TopoDS_Shape peerCylinder() {
  static const TopoDS_Shape shape = BRepPrimAPI_MakeCylinder(1.0, 2.0).Shape();
  return shape;
}

TopoDS_Shape peerCube() {
  static const TopoDS_Shape shape = [] {
    BRepBuilderAPI_Sewing sewing(1e-6);
    // Per side: origin and the two in-plane steps with their cross product outward.
    const gp_Pnt o(0, 0, 0);
    struct Side {
      gp_Pnt origin;
      gp_Vec s, t;
    };
    const Side sides[6] = {
        {o, {0, 1, 0}, {1, 0, 0}}, {{0, 0, 4}, {1, 0, 0}, {0, 1, 0}}, {o, {1, 0, 0}, {0, 0, 1}},
        {{0, 4, 0}, {0, 0, 1}, {1, 0, 0}}, {o, {0, 0, 1}, {0, 1, 0}}, {{4, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    };
    for (const Side& side : sides)
      for (int a = 0; a < 4; ++a)
        for (int b = 0; b < 4; ++b) {
          const auto at = [&](int s, int t) { return side.origin.Translated(side.s * s + side.t * t); };
          BRepBuilderAPI_MakePolygon square(at(a, b), at(a + 1, b), at(a + 1, b + 1), at(a, b + 1), Standard_True);
          sewing.Add(BRepBuilderAPI_MakeFace(square.Wire(), Standard_True).Face());
        }
    sewing.Perform();
    return BRepBuilderAPI_MakeSolid(TopoDS::Shell(sewing.SewedShape())).Shape();
  }();
  return shape;
}

void peerMesh(const TopoDS_Shape& shape, double deflection) {
  BRepMesh_IncrementalMesh mesh(shape, deflection, Standard_False, 0.5, Standard_False);
}

Facets peerFacets(const TopoDS_Shape& shape) {
  Facets out;
  for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next()) {
    const TopoDS_Face& face = TopoDS::Face(it.Current());
    TopLoc_Location location;
    const Handle(Poly_Triangulation) mesh = BRep_Tool::Triangulation(face, location);
    if (mesh.IsNull()) continue;
    const bool reversed = face.Orientation() == TopAbs_REVERSED;
    for (int k = 1; k <= mesh->NbTriangles(); ++k) {
      int a, b, c;
      mesh->Triangle(k).Get(a, b, c);
      if (reversed) std::swap(b, c);
      std::vector<Point> corners;
      for (int n : {a, b, c}) {
        const gp_Pnt p = mesh->Node(n).Transformed(location.Transformation());
        corners.push_back({p.X(), p.Y(), p.Z()});
      }
      out.polygons.push_back(corners);
    }
  }
  return out;
}

// ---- Agreement ----

struct Comparison {
  double deflection = 0;
  double ourCylinderDeviation = 0, peerCylinderDeviation = 0, peerCubeDeviation = 0;
  size_t ourCylinderFacets = 0, peerCylinderFacets = 0, ourCubeFacets = 0, peerCubeFacets = 0;
  Agreement cylinder, cube;
};

const Comparison& comparison() {
  static const Comparison result = [] {
    Comparison out;
    out.cylinder.expect(ourCylinder().ready, "our cylinder records");
    out.cube.expect(ourCube().ready, "our quilted cube records");
    if (!ourCylinder().ready || !ourCube().ready) return out;
    Facets ours;
    ourCylinder().run(&ours);
    out.ourCylinderDeviation = ours.deviation(cylinderInside);
    out.ourCylinderFacets = ours.polygons.size();
    out.deflection = out.ourCylinderDeviation;
    peerMesh(peerCylinder(), out.deflection);
    const Facets peer = peerFacets(peerCylinder());
    out.peerCylinderDeviation = peer.deviation(cylinderInside);
    out.peerCylinderFacets = peer.polygons.size();
    out.cylinder.near(ours.volume(), 2 * M_PI, 0.01 * 2 * M_PI, "our cylinder's volume");
    out.cylinder.near(peer.volume(), 2 * M_PI, 0.01 * 2 * M_PI, "the peer cylinder's volume");

    Facets cube;
    ourCube().run(&cube);
    out.ourCubeFacets = cube.polygons.size();
    peerMesh(peerCube(), out.deflection);
    const Facets peerCubeMesh = peerFacets(peerCube());
    out.peerCubeDeviation = peerCubeMesh.deviation(cubeInside);
    out.peerCubeFacets = peerCubeMesh.polygons.size();
    out.cube.near(cube.volume(), 64, 64e-5, "our quilted cube's volume");
    out.cube.near(peerCubeMesh.volume(), 64, 64e-5, "the peer quilted cube's volume");
    out.cube.near(cube.deviation(cubeInside), 0, 1e-5, "our quilted cube's deviation");
    return out;
  }();
  return result;
}

void timeOurs(benchmark::State& state, const Agreement& agreement, OurSolid& solid, bool withConversion) {
  if (agreement.skipIfDiffer(state)) return;
  for (auto _ : state)
    if (withConversion)
      solid.convertAndRun();
    else
      solid.run(nullptr);
}

// The shape's triangulation is cleared before every run, outside the timing: a meshed shape
// would answer at once.
void timePeer(benchmark::State& state, const Agreement& agreement, const TopoDS_Shape& shape) {
  if (agreement.skipIfDiffer(state)) return;
  for (auto _ : state) {
    state.PauseTiming();
    BRepTools::Clean(shape);
    state.ResumeTiming();
    peerMesh(shape, comparison().deflection);
  }
}

void BM_Cylinder_Ours(benchmark::State& state) { timeOurs(state, comparison().cylinder, ourCylinder(), false); }
void BM_Cylinder_OursWithRecords(benchmark::State& state) {
  timeOurs(state, comparison().cylinder, ourCylinder(), true);
}
void BM_Cylinder_OpenCascade(benchmark::State& state) { timePeer(state, comparison().cylinder, peerCylinder()); }
void BM_QuiltedCube_Ours(benchmark::State& state) { timeOurs(state, comparison().cube, ourCube(), false); }
void BM_QuiltedCube_OursWithRecords(benchmark::State& state) {
  timeOurs(state, comparison().cube, ourCube(), true);
}
void BM_QuiltedCube_OpenCascade(benchmark::State& state) { timePeer(state, comparison().cube, peerCube()); }

BENCHMARK(BM_Cylinder_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Cylinder_OursWithRecords)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Cylinder_OpenCascade)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QuiltedCube_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QuiltedCube_OursWithRecords)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QuiltedCube_OpenCascade)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  if (!runBenchmarks(argc, argv, reporter)) return 1;
  const Comparison& c = comparison();
  std::printf("\npxComputeBREP / BRepMesh_IncrementalMesh time ratio (above 1: ours is slower), deflection %.6g\n",
              c.deflection);
  reporter.printRatio("cylinder r = 1, h = 2", "BM_Cylinder_Ours", "BM_Cylinder_OpenCascade");
  reporter.printRatio("cube quilted 4 x 4 per side (96 faces)", "BM_QuiltedCube_Ours", "BM_QuiltedCube_OpenCascade");
  std::printf("the same with our records made from the kit's b-rep in each run (IwToPCF)\n");
  reporter.printRatio("cylinder r = 1, h = 2", "BM_Cylinder_OursWithRecords", "BM_Cylinder_OpenCascade");
  reporter.printRatio("cube quilted 4 x 4 per side (96 faces)", "BM_QuiltedCube_OursWithRecords",
                      "BM_QuiltedCube_OpenCascade");
  std::printf("cylinder deviation: ours %.6g (%zu polygons), OpenCASCADE %.6g (%zu triangles)\n",
              c.ourCylinderDeviation, c.ourCylinderFacets, c.peerCylinderDeviation, c.peerCylinderFacets);
  std::printf("quilted cube: ours %zu polygons, OpenCASCADE %zu triangles (deviation %.3g)\n", c.ourCubeFacets,
              c.peerCubeFacets, c.peerCubeDeviation);
  return 0;
}
