// Topology and normals of a 1000 x 1000 quad grid and of a torus of a million triangles: our
// face-set topology cache against OpenSubdiv building the same mesh's topology
// (TopologyRefinerFactory), and our face and smooth vertex normals against CGAL's face normals
// and equal-weight vertex normals on a Surface_mesh (bench/CgalEqualWeightNormals.h), in one
// run, reported as ratios of times. Before timing, both sides must agree: the same edges, each
// point's edges and faces, and the same normals.
#include "bench/CgalEqualWeightNormals.h"
#include "bench/RatioReporter.h"
#include "bench/OsdTopologyCheck.h"
#include "bench/SameResults.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxFaceSetTopologyCacheData.h"
#include "geometry/Data/Geometry/VxNormalsCacheData.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Kernel = CgalEqualWeightNormals::Kernel;
using SurfaceMesh = CgalEqualWeightNormals::SurfaceMesh;

// Counted in cells, so the grid has 1001 x 1001 points and 1,000,000 quads.
constexpr int k_gridSize = 1000;
// 500 x 1000 quads, each split into two triangles.
constexpr int k_torusRings = 500;
// Both directions wrap round, so the torus has 500 x 1000 = 500,000 points and no border, and 2 x
// 500,000 triangles.
constexpr int k_torusSegments = 1000;

// One mesh in the form each side reads. Point i and face f carry the same index in faceSet and in
// surface, because finish() adds both in order; sameNormals() pairs the normals by that index.
struct Mesh {
  VxFaceSetData faceSet;
  std::vector<int> vertsPerFace;
  SurfaceMesh surface;
  VxFaceSetTopologyCacheData topology;  // built once, for the normals
};

// Completes a mesh whose m_points and m_vertices are already filled. Every face must have
// cornersPerFace corners, as the face count and the loop starts are computed from that number
// alone.
void finish(Mesh& mesh, int cornersPerFace) {
  VxFaceSetData& fs = mesh.faceSet;
  const int numFaces = fs.m_vertices.size() / cornersPerFace;
  // One entry more than there are faces: the last one closes the last face. For the grid,
  // m_loops[1000000] is 4,000,000, the size of m_vertices.
  fs.m_faces.resize(numFaces + 1);
  fs.m_loops.resize(numFaces + 1);
  for (int f = 0; f <= numFaces; ++f) {
    // Each face has exactly one loop, so face f is loop f, and with 3 corners the loops start at
    // 0, 3, 6 and so on.
    fs.m_faces[f] = f;
    fs.m_loops[f] = f * cornersPerFace;
  }
  mesh.vertsPerFace.assign(numFaces, cornersPerFace);
  for (const Vector3f& p : fs.m_points) mesh.surface.add_vertex(Kernel::Point_3(p.x(), p.y(), p.z()));
  std::vector<SurfaceMesh::Vertex_index> face(cornersPerFace);
  for (int f = 0; f < numFaces; ++f) {
    for (int k = 0; k < cornersPerFace; ++k)
      face[k] = SurfaceMesh::Vertex_index(fs.m_vertices[f * cornersPerFace + k]);
    // Surface_mesh numbers the faces as they are added but refuses one that would make the surface
    // non-manifold, which would shift every later index. New meshes must therefore be manifold,
    // with neighbouring faces turning the same way.
    mesh.surface.add_face(face);
  }
  // Has to come after the faces and loops are filled in, since it reads them. The argument 31 is
  // the one ourTopology() times, so the check covers the same work.
  mesh.topology.buildCache(31, fs);
}

// Built on the first call and kept until the program ends, so the reference, and the address that
// checked() uses as a key, stay valid.
const Mesh& grid() {
  static Mesh mesh = [] {
    Mesh out;
    const int n = k_gridSize;
    const int row = n + 1;
    QsArray<Vector3f>& points = out.faceSet.m_points;
    points.reserve(row * row);
    // Heights run from 0 to 0.3 and differ between neighbours, so the faces do not all share one
    // normal: x = 3, y = 4 gives 12 % 7 = 5, a height of 0.25.
    for (int y = 0; y <= n; ++y)
      for (int x = 0; x <= n; ++x) points.push_back(Vector3f(float(x), float(y), 0.05f * float((x * y) % 7)));
    QsArray<int>& corners = out.faceSet.m_vertices;
    corners.reserve(4 * n * n);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        // Points are stored row by row, 1001 to a row. The cell x = 2, y = 1 has p = 1003 and
        // corners 1003, 1004, 2005, 2004, counter-clockwise seen from +z.
        const int p = y * row + x;
        corners.insert(corners.vend(), {p, p + 1, p + row + 1, p + row});
      }
    finish(out, 4);
    return out;
  }();
  return mesh;
}

const Mesh& torus() {
  static Mesh mesh = [] {
    Mesh out;
    const int rings = k_torusRings;
    const int segments = k_torusSegments;
    QsArray<Vector3f>& points = out.faceSet.m_points;
    points.reserve(rings * segments);
    for (int r = 0; r < rings; ++r) {
      // u runs round the tube (radius 1) and v round the z axis (radius 3). Both stop one step
      // short of the full turn, so no point is stored twice at the seams.
      const double u = 2 * M_PI * r / rings;
      for (int s = 0; s < segments; ++s) {
        const double v = 2 * M_PI * s / segments;
        points.push_back(Vector3f(float((3 + std::cos(u)) * std::cos(v)), float((3 + std::cos(u)) * std::sin(v)),
                                  float(std::sin(u))));
      }
    }
    QsArray<int>& corners = out.faceSet.m_vertices;
    corners.reserve(6 * rings * segments);
    // The remainders join the last ring and segment to the first: at(500, 3) is point 3 and at(0,
    // 1000) is point 0.
    auto at = [&](int r, int s) { return (r % rings) * segments + s % segments; };
    for (int r = 0; r < rings; ++r)
      for (int s = 0; s < segments; ++s) {
        // Both triangles share the diagonal a-c and face out of the tube. The first cell gives 0,
        // 1, 1001 and 0, 1001, 1000.
        const int a = at(r, s), b = at(r, s + 1), c = at(r + 1, s + 1), d = at(r + 1, s);
        corners.insert(corners.vend(), {a, b, c, a, c, d});
      }
    finish(out, 3);
    return out;
  }();
  return mesh;
}

using Scheme = OpenSubdiv::Sdc::SchemeType;

std::unique_ptr<OpenSubdiv::Far::TopologyRefiner> peerTopology(const Mesh& mesh, Scheme scheme) {
  return osdTopology(mesh.faceSet.m_points.size(), mesh.vertsPerFace, mesh.faceSet.m_vertices.begin(), scheme);
}

// Our topology (built once, in mesh.topology) against OpenSubdiv's.
Agreement sameTopology(const Mesh& mesh, Scheme scheme) {
  Agreement same;
  const std::unique_ptr<OpenSubdiv::Far::TopologyRefiner> refiner = peerTopology(mesh, scheme);
  // Level 0 is the unrefined input mesh. The refiner owns it, so it must outlive the comparison.
  const OpenSubdiv::Far::TopologyLevel& level = refiner->GetLevel(0);
  compareTopologyCache(same, level, mesh.topology, mesh.faceSet.m_points.size());
  return same;
}

// Our face normals are computed in single precision, CGAL's in double: on the torus's small
// triangles (sides of 0.006) they agree to a few 1e-5.
constexpr double k_tolerance = 1e-4;

// Our face normals and smooth vertex normals against CGAL's.
Agreement sameNormals(const Mesh& mesh) {
  Agreement same;
  const VxFaceSetData& fs = mesh.faceSet;
  VxNormalsCacheData ours;
  // The same two calls on one cache object as in ourNormals(); what is compared is the state after
  // the second.
  for (int pass = 0; pass < 2; ++pass)
    ours.buildCache(3, &fs.m_points, &fs.m_faces, &fs.m_loops, &fs.m_vertices, &mesh.topology.m_point2Faces,
                    &mesh.topology.m_point2Edges, &mesh.topology.m_edge2Faces, -1.5f);
  CgalEqualWeightNormals peer(mesh.surface);
  peer.compute();
  const QsArray<Vector3f>& faceNormals = ours.m_faceNormals.m_normals;
  same.equal(faceNormals.size(), (long long)mesh.vertsPerFace.size(), "face normals");
  for (int f = 0; f < faceNormals.size() && same.agreed(); ++f) {
    const Kernel::Vector_3& theirs = peer.faceNormals[SurfaceMesh::Face_index(f)];
    for (int k = 0; k < 3; ++k) same.near(faceNormals[f][k], theirs[k], k_tolerance, "face normal", f);
  }
  // A slot is a face corner, not a point, so m_vertices gives the CGAL vertex to compare with. A
  // point is compared once for each corner that uses it, six times on the torus.
  for (int slot = 0; slot < fs.m_vertices.size() && same.agreed(); ++slot) {
    const Vector3f& mine = ours.m_smoothNormals.getVertexNormal(slot);
    const Kernel::Vector_3& theirs = peer.vertexNormals[SurfaceMesh::Vertex_index(fs.m_vertices[slot])];
    for (int k = 0; k < 3; ++k) same.near(mine[k], theirs[k], k_tolerance, "vertex normal of slot", slot);
  }
  return same;
}

// Each check once per mesh.
const Agreement& checked(const char* what, const Mesh& mesh, Agreement (*check)(const Mesh&)) {
  // The key holds the name and the mesh but not the function, so each check needs a name of its
  // own. Map entries do not move, so returned references survive later insertions.
  static std::map<std::pair<std::string, const Mesh*>, Agreement> done;
  const auto key = std::make_pair(std::string(what), &mesh);
  const auto found = done.find(key);
  return found != done.end() ? found->second : done.emplace(key, check(mesh)).first->second;
}

// The first face stands for all, as finish() gives every face the same number of corners. Loop
// subdivision takes triangles only; an empty mesh falls to Catmark before the vector is indexed.
Scheme schemeOf(const Mesh& mesh) {
  return mesh.vertsPerFace.empty() || mesh.vertsPerFace[0] == 4 ? OpenSubdiv::Sdc::SCHEME_CATMARK
                                                                : OpenSubdiv::Sdc::SCHEME_LOOP;
}

// On true the caller must return without entering its timed loop. The lambda captures nothing, so
// it converts to the plain function pointer that checked() takes.
bool skipUnlessSameTopology(benchmark::State& state, const Mesh& mesh) {
  return checked("topology", mesh, [](const Mesh& m) { return sameTopology(m, schemeOf(m)); }).skipIfDiffer(state);
}

bool skipUnlessSameNormals(benchmark::State& state, const Mesh& mesh) {
  return checked("normals", mesh, sameNormals).skipIfDiffer(state);
}

void ourTopology(benchmark::State& state, const Mesh& mesh) {
  if (skipUnlessSameTopology(state, mesh)) return;
  for (auto _ : state) {
    // A new cache for each iteration, so making and destroying it is timed, as it is for the
    // refiner in openSubdivTopology().
    VxFaceSetTopologyCacheData cache;
    cache.buildCache(31, mesh.faceSet);
    benchmark::DoNotOptimize(cache.m_point2Edges.m_list.begin());
  }
}

void openSubdivTopology(benchmark::State& state, const Mesh& mesh) {
  if (skipUnlessSameTopology(state, mesh)) return;
  const Scheme scheme = schemeOf(mesh);
  for (auto _ : state) {
    std::unique_ptr<OpenSubdiv::Far::TopologyRefiner> refiner = peerTopology(mesh, scheme);
    benchmark::DoNotOptimize(refiner.get());
  }
}

// Face normals and one smooth normal per point (nothing creased), the topology given.
void ourNormals(benchmark::State& state, const Mesh& mesh) {
  if (skipUnlessSameNormals(state, mesh)) return;
  const VxFaceSetData& fs = mesh.faceSet;
  for (auto _ : state) {
    VxNormalsCacheData cache;
    for (int pass = 0; pass < 2; ++pass)
      cache.buildCache(3, &fs.m_points, &fs.m_faces, &fs.m_loops, &fs.m_vertices, &mesh.topology.m_point2Faces,
                       &mesh.topology.m_point2Edges, &mesh.topology.m_edge2Faces, -1.5f);
    benchmark::DoNotOptimize(cache.m_smoothNormals.m_vertexNormals.begin());
  }
}

void cgalNormals(benchmark::State& state, const Mesh& mesh) {
  if (skipUnlessSameNormals(state, mesh)) return;
  // Made once, outside the timed loop: only compute() is measured, run again and again on the same
  // object.
  CgalEqualWeightNormals peer(mesh.surface);
  for (auto _ : state) {
    peer.compute();
    benchmark::DoNotOptimize(&peer.vertexNormals[SurfaceMesh::Vertex_index(0)]);
  }
}

// The captured call to grid() runs inside the benchmark, before the function's body, so building
// the mesh is neither done at registration nor timed. The benchmark is named ourTopology/grid,
// which main() looks up.
BENCHMARK_CAPTURE(ourTopology, grid, grid())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(openSubdivTopology, grid, grid())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ourTopology, torus, torus())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(openSubdivTopology, torus, torus())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ourNormals, grid, grid())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(cgalNormals, grid, grid())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ourNormals, torus, torus())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(cgalNormals, torus, torus())->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  // The ratios are read from the results gathered here, so the run comes first.
  if (!runBenchmarks(argc, argv, reporter)) return 1;
  // The names must match the registered function and case exactly. A ratio below 1 means that our
  // side is faster.
  reporter.printRatio("Topology of a 1000x1000 quad grid, Solidane / OpenSubdiv time", "ourTopology/grid",
                      "openSubdivTopology/grid");
  reporter.printRatio("Topology of a torus of 1M triangles, Solidane / OpenSubdiv time", "ourTopology/torus",
                      "openSubdivTopology/torus");
  reporter.printRatio("Normals of a 1000x1000 quad grid, Solidane / CGAL time", "ourNormals/grid",
                      "cgalNormals/grid");
  reporter.printRatio("Normals of a torus of 1M triangles, Solidane / CGAL time", "ourNormals/torus",
                      "cgalNormals/torus");
  return 0;
}
