// Loop levels 1 to 3 of a triangle torus of about 40,000 faces: our build against OpenSubdiv
// building its Loop refiner, refining uniformly and interpolating the positions with its
// PrimvarRefiner, both from the control arrays. Doo-Sabin levels 1 and 2 of a closed quad torus
// of 40,000 faces: our build against CGAL's DooSabin_subdivision on a copy of a Surface_mesh.
// Before timing, both sides of each pair must give the same points (the two number them apart,
// so they are compared as sets) and as many faces. Reported as ratios of times.
#include "bench/KeepFreedMemory.h"
#include "bench/RatioReporter.h"
#include "bench/SameResults.h"

#include "bench/OsdPrimvars.h"
#include "geometry/Operation/Subdivision/VxDooSabinAlgo.h"
#include "geometry/Operation/Subdivision/VxLoopAlgo.h"
#include "geometry/Operation/tests/CatmullClarkMeshes.h"

#include <benchmark/benchmark.h>
#include <opensubdiv/far/primvarRefiner.h>
#include <opensubdiv/far/topologyDescriptor.h>
#include <opensubdiv/far/topologyRefinerFactory.h>

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/subdivision_method_3.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace OpenSubdiv;
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using SurfaceMesh = CGAL::Surface_mesh<Kernel::Point_3>;

// Seconds each benchmark runs untimed before measuring. Google Benchmark also writes this value
// into the benchmark's name, so main builds its lookup names from the same constant.
constexpr double k_warmUp = 1.0;

// Built on the first call and shared by reference from then on, so both sides start from the same
// control arrays.
const VxFaceSetData& triangleTorus() {
  static const VxFaceSetData m = ccmesh::torus(142, 141, true, false);
  return m;
}

// 200 x 200 gives 40,000 faces. They must stay quads, since toSurfaceMesh reads four corners from
// each.
const VxFaceSetData& quadTorus() {
  static const VxFaceSetData m = ccmesh::torus(200, 200, false, false);
  return m;
}

using Point3 = OsdPoint3;

std::vector<BenchPoint> pointsOf(const QsArray<Vector3f>& points) {
  std::vector<BenchPoint> out;
  out.reserve(points.size());
  for (const Vector3f& p : points) out.push_back({p.x(), p.y(), p.z()});
  return out;
}

// The torus has radii of about 1 and 3; the sides sum their weights in different orders.
constexpr double k_tolerance = 1e-4;

// Runs the steps that BM_Solidane_Loop times, but only for the agreement check, so copying the
// control here costs the measurement nothing. Returns what buildSmoothing reports.
bool ourLoop(int levels, VxFaceSetData& result) {
  VxFaceSetData control = triangleTorus();
  VxFaceSetDesc view(control);
  VxLoopAlgo loop;
  loop.setControl(view);
  loop.setRange(levels);
  return loop.buildSmoothing(result);
}

// OpenSubdiv's last level: its points, and its face count in faces.
std::vector<Point3> osdLoop(int levels, int* faces = nullptr) {
  const VxFaceSetData& control = triangleTorus();
  // The descriptor keeps only pointers to the counts and the corner indices, so both must stay
  // alive until Create has read them.
  std::vector<int> counts(control.getNumFaces(), 3);
  Far::TopologyDescriptor desc;
  desc.numVertices = control.getNumPoints();
  desc.numFaces = control.getNumFaces();
  desc.numVertsPerFace = counts.data();
  desc.vertIndicesPerFace = control.m_vertices.begin();
  Sdc::Options options;
  options.SetVtxBoundaryInterpolation(Sdc::Options::VTX_BOUNDARY_EDGE_ONLY);
  using Factory = Far::TopologyRefinerFactory<Far::TopologyDescriptor>;
  // Create hands over ownership of a raw pointer; the unique_ptr frees the refiner when the
  // function returns.
  std::unique_ptr<Far::TopologyRefiner> refiner(Factory::Create(desc, Factory::Options(Sdc::SCHEME_LOOP, options)));
  // Must come before any GetLevel or Interpolate call, since this makes levels 1 to levels. Loop
  // splits each triangle in four, so about 40,000 faces become about 2.56 million at level 3.
  refiner->RefineUniform(Far::TopologyRefiner::UniformOptions(levels));
  Far::PrimvarRefiner primvar(*refiner);
  // One buffer per level, with the control points in slot 0, hence levels + 1.
  std::vector<std::vector<Point3>> points(levels + 1);
  points[0].resize(control.getNumPoints());
  for (int i = 0; i < control.getNumPoints(); ++i)
    for (int c = 0; c < 3; ++c) points[0][i].v[c] = control.m_points[i][c];
  // Each level is interpolated from the points of the one before, so the levels must run in
  // ascending order.
  for (int l = 1; l <= levels; ++l) {
    points[l].resize(refiner->GetLevel(l).GetNumVertices());
    // Interpolate takes its destination by non-const reference, so the pointer needs a name; the
    // temporary from data() would not bind.
    Point3* dst = points[l].data();
    primvar.Interpolate(l, points[l - 1].data(), dst);
  }
  if (faces) *faces = refiner->GetLevel(levels).GetNumFaces();
  // An element of a local vector is not moved implicitly on return; without std::move the last
  // level would be copied inside the timed code.
  return std::move(points[levels]);
}

// Both Loop benchmarks call this before timing, and the outcome, good or bad, is kept per level so
// the costly comparison runs once for each.
const Agreement& sameLoop(int levels) {
  static std::map<int, Agreement> checked;
  const auto found = checked.find(levels);
  if (found != checked.end()) return found->second;
  // Creates the entry and fills it in place. The reference stays valid as other levels are added,
  // because std::map does not move its nodes.
  Agreement& same = checked[levels];
  VxFaceSetData ours;
  same.expect(ourLoop(levels, ours), "our Loop build failed");
  int faces = 0;
  const std::vector<Point3> peer = osdLoop(levels, &faces);
  std::vector<BenchPoint> peerPoints;
  for (const Point3& p : peer) peerPoints.push_back({p.v[0], p.v[1], p.v[2]});
  // Each test runs only while the earlier ones agree, so the point sets are compared only once the
  // counts match.
  if (same.agreed()) same.equal(ours.getNumPoints(), (long long)peer.size(), "points");
  if (same.agreed()) same.equal(ours.getNumFaces(), faces, "faces");
  if (same.agreed()) comparePointSets(same, pointsOf(ours.m_points), peerPoints, k_tolerance, "Loop points");
  return same;
}

// The control copy and its view are made once, outside the loop. The algorithm object and the
// result are made inside it, so their construction, allocation and destruction count towards the
// time.
void BM_Solidane_Loop(benchmark::State& state) {
  const int levels = static_cast<int>(state.range(0));
  if (sameLoop(levels).skipIfDiffer(state)) return;
  VxFaceSetData control = triangleTorus();
  VxFaceSetDesc view(control);
  for (auto _ : state) {
    VxLoopAlgo loop;
    loop.setControl(view);
    loop.setRange(levels);
    VxFaceSetData result;
    loop.buildSmoothing(result);
    benchmark::DoNotOptimize(result.m_points.begin());
  }
}

void BM_OpenSubdiv_Loop(benchmark::State& state) {
  const int levels = static_cast<int>(state.range(0));
  if (sameLoop(levels).skipIfDiffer(state)) return;
  for (auto _ : state) {
    // Times all of osdLoop: descriptor, refiner, every level's interpolation and the freeing of
    // the buffers. The face count is left out because only the check needs it.
    const std::vector<Point3> points = osdLoop(levels);
    benchmark::DoNotOptimize(points.data());
  }
}

bool ourDooSabin(int levels, VxFaceSetData& result) {
  VxFaceSetData control = quadTorus();
  VxFaceSetDesc view(control);
  VxDooSabinAlgo ds;
  ds.setControl(view);
  ds.setRange(levels);
  return ds.buildSmoothing(result);
}

// v maps our point index to the mesh's vertex index, so all the vertices must be added before the
// first face.
SurfaceMesh toSurfaceMesh(const VxFaceSetData& m) {
  SurfaceMesh s;
  std::vector<SurfaceMesh::Vertex_index> v;
  for (const Vector3f& p : m.m_points) v.push_back(s.add_vertex(Kernel::Point_3(p[0], p[1], p[2])));
  for (int f = 0; f < m.getNumFaces(); ++f) {
    const int* c = m.getPtrVertices(f, 0);
    s.add_face(v[c[0]], v[c[1]], v[c[2]], v[c[3]]);
  }
  return s;
}

// Converted once, so turning our arrays into a Surface_mesh stays out of CGAL's time.
const SurfaceMesh& cgalControl() {
  static const SurfaceMesh control = toSurfaceMesh(quadTorus());
  return control;
}

// Keeps one outcome per level, as sameLoop does. On this closed quad mesh a Doo-Sabin step makes a
// point per face corner and a face per old face, edge and point: level 1 has 4 x 40,000 = 160,000
// points and 40,000 + 80,000 + 40,000 = 160,000 faces.
const Agreement& sameDooSabin(int levels) {
  static std::map<int, Agreement> checked;
  const auto found = checked.find(levels);
  if (found != checked.end()) return found->second;
  Agreement& same = checked[levels];
  VxFaceSetData ours;
  same.expect(ourDooSabin(levels, ours), "our Doo-Sabin build failed");
  // DooSabin_subdivision refines the mesh in place, so it gets a copy and the shared control stays
  // at level 0.
  SurfaceMesh peer = cgalControl();
  CGAL::Subdivision_method_3::DooSabin_subdivision(peer, CGAL::parameters::number_of_iterations(levels));
  std::vector<BenchPoint> peerPoints;
  for (SurfaceMesh::Vertex_index v : peer.vertices()) {
    const Kernel::Point_3& p = peer.point(v);
    peerPoints.push_back({p.x(), p.y(), p.z()});
  }
  if (same.agreed()) same.equal(ours.getNumPoints(), (long long)peerPoints.size(), "points");
  if (same.agreed()) same.equal(ours.getNumFaces(), (long long)peer.number_of_faces(), "faces");
  if (same.agreed()) comparePointSets(same, pointsOf(ours.m_points), peerPoints, k_tolerance, "Doo-Sabin points");
  return same;
}

void BM_Solidane_DooSabin(benchmark::State& state) {
  const int levels = static_cast<int>(state.range(0));
  if (sameDooSabin(levels).skipIfDiffer(state)) return;
  VxFaceSetData control = quadTorus();
  VxFaceSetDesc view(control);
  for (auto _ : state) {
    VxDooSabinAlgo ds;
    ds.setControl(view);
    ds.setRange(levels);
    VxFaceSetData result;
    ds.buildSmoothing(result);
    benchmark::DoNotOptimize(result.m_points.begin());
  }
}

void BM_CGAL_DooSabin(benchmark::State& state) {
  const int levels = static_cast<int>(state.range(0));
  if (sameDooSabin(levels).skipIfDiffer(state)) return;
  const SurfaceMesh& control = cgalControl();
  for (auto _ : state) {
    // Each iteration needs a fresh control mesh, and the pause keeps that copy out of the time.
    // The refined mesh is destroyed after timing resumes, so freeing it counts, as it does for our
    // result.
    state.PauseTiming();
    SurfaceMesh mesh = control;
    state.ResumeTiming();
    CGAL::Subdivision_method_3::DooSabin_subdivision(mesh, CGAL::parameters::number_of_iterations(levels));
    benchmark::DoNotOptimize(mesh.number_of_vertices());
  }
}

// The argument name and the warm-up time both become part of the benchmark's name, which main has
// to reproduce.
void loopArgs(benchmark::internal::Benchmark* b) {
  b->ArgName("levels");
  for (int l : {1, 2, 3}) b->Arg(l);
  b->Unit(benchmark::kMillisecond)->MinWarmUpTime(k_warmUp);
}

void dooSabinArgs(benchmark::internal::Benchmark* b) {
  b->ArgName("levels");
  for (int l : {1, 2}) b->Arg(l);
  b->Unit(benchmark::kMillisecond)->MinWarmUpTime(k_warmUp);
}

BENCHMARK(BM_Solidane_Loop)->Apply(loopArgs);
BENCHMARK(BM_OpenSubdiv_Loop)->Apply(loopArgs);
BENCHMARK(BM_Solidane_DooSabin)->Apply(dooSabinArgs);
BENCHMARK(BM_CGAL_DooSabin)->Apply(dooSabinArgs);

}  // namespace

int main(int argc, char** argv) {
  keepFreedMemoryInTheHeap();
  RatioReporter reporter;
  if (!runBenchmarks(argc, argv, reporter)) return 1;
  // to_string gives "1.000000", cut to the "1.000" that Google Benchmark prints with three
  // decimals. Five characters fit only a warm-up below 10 seconds.
  const std::string warm = "/min_warmup_time:" + std::to_string(k_warmUp).substr(0, 5);
  // The levels must be those registered in loopArgs. For level 2 the name looked up is
  // BM_Solidane_Loop/levels:2/min_warmup_time:1.000.
  for (int l : {1, 2, 3}) {
    const std::string args = "/levels:" + std::to_string(l) + warm;
    const std::string label = "Loop, triangle torus, levels 1 to " + std::to_string(l) + ", Solidane / OpenSubdiv time";
    reporter.printRatio(label.c_str(), "BM_Solidane_Loop" + args, "BM_OpenSubdiv_Loop" + args);
  }
  // Likewise tied to the levels in dooSabinArgs.
  for (int l : {1, 2}) {
    const std::string args = "/levels:" + std::to_string(l) + warm;
    const std::string label = "Doo-Sabin, quad torus, levels 1 to " + std::to_string(l) + ", Solidane / CGAL time";
    reporter.printRatio(label.c_str(), "BM_Solidane_DooSabin" + args, "BM_CGAL_DooSabin" + args);
  }
  return 0;
}
