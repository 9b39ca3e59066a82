// A 1000 x 1000 quad grid whose rows close into a tube: the quad-mesh topology cache (all parts)
// against OpenSubdiv building the same quads' topology (TopologyRefinerFactory), and the grid's
// face normals against CGAL's compute_face_normals on a Surface_mesh of the same quads, in one
// run, reported as ratios of times. Before timing, both must give the same edges, the same
// edges and faces around every point, and the same face normals.
#include "bench/OsdTopologyCheck.h"
#include "bench/RatioReporter.h"
#include "geometry/Data/Geometry/VxQuadMeshData.h"
#include "geometry/Data/Geometry/VxQuadMeshTopologyCacheData.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/compute_normal.h>
#include <CGAL/Surface_mesh.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using SurfaceMesh = CGAL::Surface_mesh<Kernel::Point_3>;

// Gives 1,000,000 points and, with the rows closed and the columns open, 999 x 1000 = 999,000
// quads.
constexpr int k_gridSize = 1000;

// One input in the form each library wants: the grid for our code, four point indices per quad
// with a list of 4s for OpenSubdiv, and a Surface_mesh for CGAL.
struct Tube {
  VxQuadMeshData grid;
  std::vector<int> corners;
  std::vector<int> vertsPerFace;
  SurfaceMesh surface;
};

const Tube& tube() {
  static Tube t = [] {
    Tube out;
    const int n = k_gridSize;
    VxQuadMeshData& g = out.grid;
    g.m_nbRows = n;
    g.m_nbColumns = n;
    g.m_closure.clear();
    g.m_closure.closeRows();
    g.m_points.reserve(n * n);
    for (int r = 0; r < n; ++r)
      for (int c = 0; c < n; ++c) {
        // Divides by n, not n - 1, so the last column stops one step short of the first (c = 999
        // gives about 6.277) and the closing quads fill the gap without doubled points.
        const float a = 6.2831853f * float(c) / float(n);
        g.m_points.push_back(Vector3f(std::cos(a), std::sin(a), 0.01f * float(r)));
      }
    VxQuadMeshTopologyCacheData cache;
    // The corners come from our own cache, so the peers get the same quads in the same order and
    // winding, and results can be compared index by index. Only m_vertices is read here, so the
    // other parts are not requested, unlike the 255 of the timed build.
    cache.buildCache(8, g);
    out.corners.assign(cache.m_vertices.m_vertices.vbegin(), cache.m_vertices.m_vertices.vend());
    out.vertsPerFace.assign(out.corners.size() / 4, 4);
    // Adding the points in grid order makes each Surface_mesh vertex index equal to the grid's
    // point index, which the faces below rely on.
    for (const Vector3f& p : g.m_points) out.surface.add_vertex(Kernel::Point_3(p.x(), p.y(), p.z()));
    std::vector<SurfaceMesh::Vertex_index> face(4);
    for (size_t f = 0; f < out.vertsPerFace.size(); ++f) {
      for (int k = 0; k < 4; ++k) face[k] = SurfaceMesh::Vertex_index(out.corners[4 * f + k]);
      // add_face adds nothing when a face would break the manifold; the face count compared in
      // sameNormals would show it.
      out.surface.add_face(face);
    }
    return out;
  }();
  return t;
}

std::unique_ptr<OpenSubdiv::Far::TopologyRefiner> peerTopology() {
  const Tube& t = tube();
  return osdTopology(t.grid.m_points.size(), t.vertsPerFace, t.corners.data(), OpenSubdiv::Sdc::SCHEME_CATMARK);
}

// The comparison runs once, on the first call from either topology benchmark and before its timed
// loop; both then skip if it failed.
const Agreement& sameTopology() {
  static const Agreement same = [] {
    Agreement out;
    const VxQuadMeshData& grid = tube().grid;
    VxQuadMeshTopologyCacheData ours;
    ours.buildCache(255, grid);
    const std::unique_ptr<OpenSubdiv::Far::TopologyRefiner> refiner = peerTopology();
    // Level 0 is the unrefined mesh, the one our cache describes. The reference points into the
    // refiner, which must outlive it.
    const OpenSubdiv::Far::TopologyLevel& level = refiner->GetLevel(0);
    compareTopologyCache(out, level, ours, grid.m_points.size());
    return out;
  }();
  return same;
}

const Agreement& sameNormals() {
  static const Agreement same = [] {
    Agreement out;
    QsArray<Vector3f> ours;
    tube().grid.computeNormals(ours);
    // Copied because the shared tube is const and adding a property map changes the mesh.
    SurfaceMesh surface = tube().surface;
    auto peer = surface.add_property_map<SurfaceMesh::Face_index, Kernel::Vector_3>("f:n").first;
    CGAL::Polygon_mesh_processing::compute_face_normals(surface, peer);
    out.equal(ours.size(), surface.number_of_faces(), "face normals");
    // Stops at the first face that differs. The tolerance is needed because our normals are floats
    // while this kernel computes in doubles.
    for (int f = 0; f < ours.size() && out.agreed(); ++f)
      for (int k = 0; k < 3; ++k) out.near(ours[f][k], peer[SurfaceMesh::Face_index(f)][k], 1e-5, "face normal", f);
    return out;
  }();
  return same;
}

void ourTopology(benchmark::State& state) {
  if (sameTopology().skipIfDiffer(state)) return;
  const VxQuadMeshData& grid = tube().grid;
  for (auto _ : state) {
    // A new cache for each iteration, so allocating and freeing it are timed, as they are for the
    // peer's refiner.
    VxQuadMeshTopologyCacheData cache;
    cache.buildCache(255, grid);
    benchmark::DoNotOptimize(cache.m_edge2Faces.m_faces.begin());
  }
}

void openSubdivTopology(benchmark::State& state) {
  if (sameTopology().skipIfDiffer(state)) return;
  for (auto _ : state) {
    std::unique_ptr<OpenSubdiv::Far::TopologyRefiner> refiner = peerTopology();
    benchmark::DoNotOptimize(refiner.get());
  }
}

void ourNormals(benchmark::State& state) {
  if (sameNormals().skipIfDiffer(state)) return;
  const VxQuadMeshData& grid = tube().grid;
  QsArray<Vector3f> normals;  // kept across runs, as CGAL keeps its property map
  for (auto _ : state) {
    grid.computeNormals(normals);
    benchmark::DoNotOptimize(normals.begin());
  }
}

// The mesh copy and the property map are made before the loop, leaving only the normals to be
// timed.
void cgalNormals(benchmark::State& state) {
  if (sameNormals().skipIfDiffer(state)) return;
  SurfaceMesh surface = tube().surface;
  auto faceNormals = surface.add_property_map<SurfaceMesh::Face_index, Kernel::Vector_3>("f:n").first;
  for (auto _ : state) {
    CGAL::Polygon_mesh_processing::compute_face_normals(surface, faceNormals);
    benchmark::DoNotOptimize(&faceNormals[SurfaceMesh::Face_index(0)]);
  }
}

BENCHMARK(ourTopology)->Unit(benchmark::kMillisecond);
BENCHMARK(openSubdivTopology)->Unit(benchmark::kMillisecond);
BENCHMARK(ourNormals)->Unit(benchmark::kMillisecond);
BENCHMARK(cgalNormals)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  if (!runBenchmarks(argc, argv, reporter)) return 1;
  // These names must match the registered function names exactly; if either run is filtered out or
  // skipped, its line is not printed.
  reporter.printRatio("Topology of a 1000x1000 closed-row quad grid, Solidane / OpenSubdiv time", "ourTopology",
                      "openSubdivTopology");
  reporter.printRatio("Face normals of a 1000x1000 closed-row quad grid, Solidane / CGAL time", "ourNormals",
                      "cgalNormals");
  return 0;
}
