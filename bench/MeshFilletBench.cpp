// Mesh-edge fillets: VxFilletSurfaceAlgo::buildFilletSurface on the face sets of a unit box and
// of an octagonal prism (every edge, r = 0.1, range 4: a quarter arc in 8 segments), against
// OpenCASCADE rounding the same solids (BRepPrimAPI) with BRepFilletAPI_MakeFillet and meshing
// the result with BRepMesh_IncrementalMesh at our arcs' chordal deviation. No library rounds
// mesh edges this way; this is the nearest task. The enclosed volumes must agree first.
// A second table fillets every edge of quad spheres of 6 x 16^2 and 6 x 64^2 faces: the time per
// edge should stay flat (linear cost). After the tables a summary prints the ratios.

#include "bench/RatioReporter.h"
#include "bench/SameResults.h"

#include "core/QsArray.h"
#include "core/QsBoolArray.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxFaceSetDesc.h"
#include "geometry/Data/Geometry/VxFaceSetTopologyCacheData.h"
#include "geometry/Operation/Fillets/VxFilletSurfaceAlgo.h"
#include "geometry/Operation/Primitives/VxPrimitiveBuilder.h"
#include "geometry/Operation/tests/FilletTestMeshes.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepGProp.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <GProp_GProps.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr float kRadius = 0.1f;
constexpr int kRange = 4;
constexpr double kPi = 3.14159265358979323846;
// A quarter arc of radius r in 2 * range chords departs from the circle by r (1 - cos(a / 2)).
const double kDeviation = kRadius * (1.0 - std::cos(kPi / 2.0 / (2 * kRange) / 2.0));

// The octagon's corners, radius 1 around the z axis.
std::vector<Vector3f> octagon() {
  std::vector<Vector3f> corners;
  for (int k = 0; k < 8; ++k) corners.emplace_back(float(std::cos(k * kPi / 4)), float(std::sin(k * kPi / 4)), 0.0f);
  return corners;
}

// The unit box (prism = false) or the octagonal prism of height 1, faces turning outwards.
VxFaceSetData ourSolid(bool prism) {
  if (!prism) return FilletTests::unitCube();
  std::vector<Vector3f> points = octagon();
  for (int k = 0; k < 8; ++k) points.push_back(points[k] + Vector3f(0, 0, 1));
  std::vector<std::vector<int>> faces = {{7, 6, 5, 4, 3, 2, 1, 0}, {8, 9, 10, 11, 12, 13, 14, 15}};
  for (int k = 0; k < 8; ++k) faces.push_back({k, (k + 1) % 8, (k + 1) % 8 + 8, k + 8});
  return FilletTests::meshOf(points, faces);
}

// A quad sphere of 6 x level^2 faces, radius 1.
VxFaceSetData quadSphere(int level) {
  VxFaceSetData sphere;
  VxPrimitiveBuilder::makeGeodesicSphere(sphere, 1.0f, level, 1.0f, 1.0f);
  return sphere;
}

int edgeCount(VxFaceSetData mesh) {
  VxFaceSetTopologyCacheData topo;
  topo.buildCache(1, mesh);
  return topo.m_edges.getEdges().size();
}

bool ourFillet(const VxFaceSetData& mesh, float r, int edges, VxFaceSetData& out) {
  VxFaceSetData control = mesh;
  VxFilletSurfaceAlgo algo;
  if (!algo.setControl(VxFaceSetDesc(control))) return false;
  algo.setRange(kRange);
  algo.setFlags(QsBoolArray(), QsBoolArray(edges, true));
  algo.setPointRadii(QsArray<float>(mesh.m_points.size(), r));
  return algo.buildFilletSurface(out);
}

// The enclosed volume of a closed face set (faces as fans).
double meshVolume(const VxFaceSetData& fs) {
  double volume = 0.0;
  for (int l = 0; l + 1 < fs.m_loops.size(); ++l) {
    const int b = fs.m_loops[l], n = fs.m_loops[l + 1] - b;
    const Vector3f& a = fs.m_points[fs.m_vertices[b]];
    for (int i = 1; i + 1 < n; ++i) {
      const Vector3f& p = fs.m_points[fs.m_vertices[b + i]];
      const Vector3f& q = fs.m_points[fs.m_vertices[b + i + 1]];
      volume += a.dotD(p ^ q) / 6.0;
    }
  }
  return volume;
}

TopoDS_Shape peerSolid(bool prism) {
  if (!prism) return BRepPrimAPI_MakeBox(1, 1, 1).Shape();
  BRepBuilderAPI_MakePolygon polygon;
  for (const Vector3f& c : octagon()) polygon.Add(gp_Pnt(c.x(), c.y(), c.z()));
  polygon.Close();
  const TopoDS_Face base = BRepBuilderAPI_MakeFace(polygon.Wire(), true).Face();
  return BRepPrimAPI_MakePrism(base, gp_Vec(0, 0, 1)).Shape();
}

TopoDS_Shape peerFillet(const TopoDS_Shape& shape, bool mesh) {
  BRepFilletAPI_MakeFillet fillet(shape);
  for (TopExp_Explorer it(shape, TopAbs_EDGE); it.More(); it.Next()) fillet.Add(kRadius, TopoDS::Edge(it.Current()));
  fillet.Build();
  if (!fillet.IsDone()) return TopoDS_Shape();
  TopoDS_Shape rounded = fillet.Shape();
  if (mesh) BRepMesh_IncrementalMesh(rounded, kDeviation);
  return rounded;
}

struct Solids {
  VxFaceSetData ours[2];
  int edges[2] = {0, 0};
  TopoDS_Shape peer[2];
  VxFaceSetData spheres[2];
  int sphereEdges[2] = {0, 0};
};

const Solids& solids() {
  static const Solids s = [] {
    Solids made;
    for (int k = 0; k < 2; ++k) {
      made.ours[k] = ourSolid(k != 0);
      made.edges[k] = edgeCount(made.ours[k]);
      made.peer[k] = peerSolid(k != 0);
      made.spheres[k] = quadSphere(k == 0 ? 16 : 64);
      made.sphereEdges[k] = edgeCount(made.spheres[k]);
    }
    return made;
  }();
  return s;
}

// A quarter of the edge length of a quad sphere of the given level.
float sphereRadius(int k) { return float(kPi / 2.0 / (k == 0 ? 16 : 64) / 4.0); }

const Agreement& sameResults() {
  static const Agreement agreement = [] {
    Agreement a;
    for (int k = 0; k < 2; ++k) {
      VxFaceSetData out;
      const bool built = ourFillet(solids().ours[k], kRadius, solids().edges[k], out);
      const TopoDS_Shape peer = peerFillet(solids().peer[k], false);
      double peerVolume = -2.0;
      if (!peer.IsNull()) {
        GProp_GProps props;
        BRepGProp::VolumeProperties(peer, props);
        peerVolume = props.Mass();
      }
      // The chords cut a little inside the exact rounds.
      a.near(built ? meshVolume(out) : -1.0, peerVolume, 2e-3,
             k ? "rounded octagonal prism volume" : "rounded box volume");
    }
    return a;
  }();
  return agreement;
}

void BM_MeshFillet_Ours(benchmark::State& state) {
  if (sameResults().skipIfDiffer(state)) return;
  const int k = int(state.range(0));
  for (auto _ : state) {
    VxFaceSetData out;
    benchmark::DoNotOptimize(ourFillet(solids().ours[k], kRadius, solids().edges[k], out));
  }
}

void BM_MeshFillet_Occ(benchmark::State& state) {
  if (sameResults().skipIfDiffer(state)) return;
  const TopoDS_Shape& shape = solids().peer[state.range(0)];
  for (auto _ : state) benchmark::DoNotOptimize(peerFillet(shape, true));
}

void BM_MeshFillet_QuadSphere(benchmark::State& state) {
  const int k = int(state.range(0));
  const Solids& s = solids();
  for (auto _ : state) {
    VxFaceSetData out;
    benchmark::DoNotOptimize(ourFillet(s.spheres[k], sphereRadius(k), s.sphereEdges[k], out));
  }
}

BENCHMARK(BM_MeshFillet_Ours)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeshFillet_Occ)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeshFillet_QuadSphere)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  if (!runBenchmarks(argc, argv, reporter)) return 1;
  std::printf("\nOurs / OpenCASCADE time ratio (above 1: ours is slower)\n");
  // Four decimals: the ratios are far below 1.
  const char* labels[2] = {"every edge of a unit box", "every edge of an octagonal prism"};
  for (int k = 0; k < 2; ++k) {
    const std::string n = std::to_string(k);
    const double r = reporter.ratio("BM_MeshFillet_Ours/" + n, "BM_MeshFillet_Occ/" + n);
    if (r > 0.0) std::printf("%s: %.4f\n", labels[k], r);
  }
  const double small = reporter.time("BM_MeshFillet_QuadSphere/0"), large = reporter.time("BM_MeshFillet_QuadSphere/1");
  if (small > 0.0 && large > 0.0)
    std::printf("time per edge, quad sphere 6 x 64^2 over 6 x 16^2: %.2f\n",
                (large / solids().sphereEdges[1]) / (small / solids().sphereEdges[0]));
  if (!sameResults().agreed()) std::printf("%s\n", sameResults().failure().c_str());
  return 0;
}
