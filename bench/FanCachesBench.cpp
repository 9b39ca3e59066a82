// Topology and normals of a cone whose side is a fan of 20,000 triangles around its apex, closed
// by a base fan of 20,000 more (a cylinder cap or a sphere's pole with many segments is such a
// fan): our face-set topology cache against OpenSubdiv building the same mesh's topology
// (TopologyRefinerFactory), and our face, smooth vertex and point normals against CGAL's face
// normals and equal-weight vertex normals on a Surface_mesh (bench/CgalEqualWeightNormals.h), in
// one run, reported as ratios of times. Before timing, both sides must agree: the same edges, the
// same faces around every edge and every point, the same edges around every point; the same
// face and point normals, and the same smooth normals at the apex and at the base's centre.
//
// The faces run against the numbering of the rim's points, so that the edges at the apex arrive
// in descending order, and the rim is a crease (threshold 0.5), so that the smooth normals group
// the faces around every point.
#include "bench/CgalEqualWeightNormals.h"
#include "bench/OsdTopologyCheck.h"
#include "bench/RatioReporter.h"
#include "bench/SameResults.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxFaceSetTopologyCacheData.h"
#include "geometry/Data/Geometry/VxNormalsCacheData.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using Kernel = CgalEqualWeightNormals::Kernel;
using SurfaceMesh = CgalEqualWeightNormals::SurfaceMesh;
using Refiner = OpenSubdiv::Far::TopologyRefiner;

constexpr int k_segments = 20000;
constexpr float k_creaseThreshold = 0.5f;
constexpr int k_apex = 0;
constexpr int k_baseCentre = k_segments + 1;

struct Cone {
  VxFaceSetData faceSet;
  std::vector<int> vertsPerFace;
  SurfaceMesh surface;
  VxFaceSetTopologyCacheData topology;  // built once, for the normals
};

// Apex 0, rim points 1 to k_segments, base centre k_segments + 1; the side faces first, then the
// base faces, each from the last segment to the first.
const Cone& cone() {
  static Cone mesh = [] {
    Cone out;
    VxFaceSetData& fs = out.faceSet;
    const int n = k_segments;
    fs.m_points.push_back(Vector3f(0.0f, 0.0f, 1.0f));
    for (int k = 0; k < n; ++k) {
      const double a = 2 * M_PI * k / n;
      fs.m_points.push_back(Vector3f(float(std::cos(a)), float(std::sin(a)), 0.0f));
    }
    fs.m_points.push_back(Vector3f(0.0f, 0.0f, 0.0f));
    auto rim = [n](int k) { return 1 + k % n; };
    for (int k = n - 1; k >= 0; --k) fs.m_vertices.insert(fs.m_vertices.vend(), {k_apex, rim(k), rim(k + 1)});
    for (int k = n - 1; k >= 0; --k)
      fs.m_vertices.insert(fs.m_vertices.vend(), {k_baseCentre, rim(k + 1), rim(k)});
    // A new face set holds one face offset and one loop offset already.
    const int numFaces = fs.m_vertices.size() / 3;
    fs.m_faces.resize(numFaces + 1);
    fs.m_loops.resize(numFaces + 1);
    for (int f = 0; f <= numFaces; ++f) {
      fs.m_faces[f] = f;
      fs.m_loops[f] = 3 * f;
    }
    out.vertsPerFace.assign(numFaces, 3);
    for (const Vector3f& p : fs.m_points) out.surface.add_vertex(Kernel::Point_3(p.x(), p.y(), p.z()));
    for (int f = 0; f < numFaces; ++f)
      out.surface.add_face(SurfaceMesh::Vertex_index(fs.m_vertices[3 * f]),
                           SurfaceMesh::Vertex_index(fs.m_vertices[3 * f + 1]),
                           SurfaceMesh::Vertex_index(fs.m_vertices[3 * f + 2]));
    out.topology.buildCache(31, fs);
    return out;
  }();
  return mesh;
}

std::unique_ptr<Refiner> peerTopology() {
  const Cone& mesh = cone();
  return osdTopology(mesh.faceSet.m_points.size(), mesh.vertsPerFace, mesh.faceSet.m_vertices.begin(),
                     OpenSubdiv::Sdc::SCHEME_LOOP);
}

// The adjacency both libraries derive: the same edges, the same faces around each edge, the same
// edges and faces around each point.
const Agreement& sameTopology() {
  static const Agreement same = [] {
    Agreement out;
    const Cone& mesh = cone();
    VxFaceSetTopologyCacheData ours;
    ours.buildCache(31, mesh.faceSet);
    const std::unique_ptr<Refiner> refiner = peerTopology();
    const OpenSubdiv::Far::TopologyLevel& level = refiner->GetLevel(0);
    compareTopologyCache(out, level, ours, mesh.faceSet.m_points.size());
    compareEdgeFaces(out, level, ours);
    return out;
  }();
  return same;
}

void buildOurNormals(const Cone& mesh, VxNormalsCacheData& cache) {
  const VxFaceSetData& fs = mesh.faceSet;
  // The first request builds the face normals, the second the smooth and point normals.
  for (int pass = 0; pass < 2; ++pass)
    cache.buildCache(7, &fs.m_points, &fs.m_faces, &fs.m_loops, &fs.m_vertices, &mesh.topology.m_point2Faces,
                     &mesh.topology.m_point2Edges, &mesh.topology.m_edge2Faces, k_creaseThreshold);
}

void nearVector(Agreement& same, const Vector3f& ours, const Kernel::Vector_3& peer, double tolerance,
                const char* what, int index) {
  for (int k = 0; k < 3; ++k) same.near(ours[k], peer[k], tolerance, what, index);
}

// Every face normal; every point normal (the equal-weight sum over all faces at the point);
// and the smooth normals at the apex and the base's centre, where every face around the point
// is in one smooth group. The smooth normals at the rim, two per point (side and base, the rim
// being a crease), have no counterpart there.
const Agreement& sameNormals() {
  static const Agreement same = [] {
    Agreement out;
    const Cone& mesh = cone();
    VxNormalsCacheData ours;
    buildOurNormals(mesh, ours);
    CgalEqualWeightNormals peer(mesh.surface);
    peer.compute();
    const QsArray<Vector3f>& faceNormals = ours.m_faceNormals.m_normals;
    out.equal(faceNormals.size(), peer.surface.number_of_faces(), "face normals");
    for (int f = 0; f < faceNormals.size() && out.agreed(); ++f)
      nearVector(out, faceNormals[f], peer.faceNormals[SurfaceMesh::Face_index(f)], 2e-4, "face normal", f);
    const QsArray<Vector3f>& pointNormals = ours.m_pointNormals.m_normals;
    out.equal(pointNormals.size(), peer.surface.number_of_vertices(), "point normals");
    for (int p = 0; p < pointNormals.size() && out.agreed(); ++p)
      nearVector(out, pointNormals[p], peer.vertexNormals[SurfaceMesh::Vertex_index(p)], 2e-4, "point normal", p);
    const QsArray<int>& vertices = mesh.faceSet.m_vertices;
    for (int s = 0; s < vertices.size() && out.agreed(); ++s) {
      const int p = vertices[s];
      if (p != k_apex && p != k_baseCentre) continue;
      nearVector(out, ours.m_smoothNormals.getVertexNormal(s), peer.vertexNormals[SurfaceMesh::Vertex_index(p)], 1e-4,
                 "smooth normal of slot", s);
    }
    return out;
  }();
  return same;
}

void ourTopology(benchmark::State& state) {
  if (sameTopology().skipIfDiffer(state)) return;
  const Cone& mesh = cone();
  for (auto _ : state) {
    VxFaceSetTopologyCacheData cache;
    cache.buildCache(31, mesh.faceSet);
    benchmark::DoNotOptimize(cache.m_point2Edges.m_list.begin());
  }
}

void openSubdivTopology(benchmark::State& state) {
  if (sameTopology().skipIfDiffer(state)) return;
  for (auto _ : state) {
    std::unique_ptr<Refiner> refiner = peerTopology();
    benchmark::DoNotOptimize(refiner.get());
  }
}

void ourNormals(benchmark::State& state) {
  if (sameNormals().skipIfDiffer(state)) return;
  const Cone& mesh = cone();
  for (auto _ : state) {
    VxNormalsCacheData cache;
    buildOurNormals(mesh, cache);
    benchmark::DoNotOptimize(cache.m_smoothNormals.m_vertexNormals.begin());
  }
}

void cgalNormals(benchmark::State& state) {
  if (sameNormals().skipIfDiffer(state)) return;
  CgalEqualWeightNormals peer(cone().surface);
  for (auto _ : state) {
    peer.compute();
    benchmark::DoNotOptimize(&peer.vertexNormals[SurfaceMesh::Vertex_index(0)]);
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
  reporter.printRatio("Topology of a fan of 20,000 triangles (a closed cone), Solidane / OpenSubdiv time",
                      "ourTopology", "openSubdivTopology");
  reporter.printRatio("Normals of a fan of 20,000 triangles (a closed cone), Solidane / CGAL time", "ourNormals",
                      "cgalNormals");
  return 0;
}
