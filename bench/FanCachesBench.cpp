// Topology and normals of a cone whose side is a fan of 20,000 triangles around its apex, closed
// by a base fan of 20,000 more (a cylinder cap or a sphere's pole with many segments is such a
// fan): our face-set topology cache against OpenSubdiv building the same mesh's topology
// (TopologyRefinerFactory), and our face, smooth vertex and point normals against CGAL's face
// normals and equal-weight vertex normals on a Surface_mesh, in one run, reported as ratios of
// times. Before the times are reported, both sides' results are compared: the same edges, the
// same faces around every edge and every point, the same edges around every point; the same
// face and point normals, and the same smooth normals at the apex and at the base's centre.
//
// The faces run against the numbering of the rim's points, so that the edges at the apex arrive
// in descending order, and the rim is a crease (threshold 0.5), so that the smooth normals group
// the faces around every point.
#include "bench/RatioReporter.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxFaceSetTopologyCacheData.h"
#include "geometry/Data/Geometry/VxNormalsCacheData.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/compute_normal.h>
#include <CGAL/Surface_mesh.h>
#include <benchmark/benchmark.h>
#include <opensubdiv/far/topologyDescriptor.h>
#include <opensubdiv/far/topologyRefinerFactory.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using SurfaceMesh = CGAL::Surface_mesh<Kernel::Point_3>;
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

std::unique_ptr<Refiner> openSubdivRefiner(const Cone& mesh) {
  using namespace OpenSubdiv;
  Far::TopologyDescriptor desc;
  desc.numVertices = mesh.faceSet.m_points.size();
  desc.numFaces = static_cast<int>(mesh.vertsPerFace.size());
  desc.numVertsPerFace = mesh.vertsPerFace.data();
  desc.vertIndicesPerFace = mesh.faceSet.m_vertices.begin();
  Sdc::Options options;
  options.SetVtxBoundaryInterpolation(Sdc::Options::VTX_BOUNDARY_EDGE_ONLY);
  using Factory = Far::TopologyRefinerFactory<Far::TopologyDescriptor>;
  return std::unique_ptr<Refiner>(Factory::Create(desc, Factory::Options(Sdc::SCHEME_LOOP, options)));
}

// Says what differs, on the error output; false.
bool fail(const char* what, int index) {
  std::fprintf(stderr, "The fan's %s %d differs from the peer's\n", what, index);
  return false;
}

template <class Indices>
std::set<int> setOf(const Indices& indices) {
  std::set<int> out;
  for (int k = 0; k < indices.size(); ++k) out.insert(indices[k]);
  return out;
}

// The adjacency both libraries derive: the same edges (OpenSubdiv's edge e is our edge
// ours[e]), the same faces around each edge and point, the same edges around each point.
bool sameTopology(const Cone& mesh, const VxFaceSetTopologyCacheData& cache, const Refiner& refiner) {
  const OpenSubdiv::Far::TopologyLevel& level = refiner.GetLevel(0);
  const QsArray<VxEdgeData>& edges = cache.m_edges.getEdges();
  if (level.GetNumEdges() != edges.size()) return fail("edge count", -1);
  std::vector<int> ours(edges.size());
  for (int e = 0; e < level.GetNumEdges(); ++e) {
    const auto points = level.GetEdgeVertices(e);
    ours[e] = cache.m_edges.findEdge(VxEdgeData(points[0], points[1]));
    if (ours[e] < 0) return fail("edge", e);
    const QsArray<int>& offsets = cache.m_edge2Faces.m_offsets;
    std::set<int> faces;
    for (int k = offsets[ours[e]]; k < offsets[ours[e] + 1]; ++k)
      faces.insert(cache.m_edge2Faces.m_faces[k].getIndex());
    if (faces != setOf(level.GetEdgeFaces(e))) return fail("faces of edge", e);
  }
  for (int p = 0; p < mesh.faceSet.m_points.size(); ++p) {
    const QsArray<int>& faceOffsets = cache.m_point2Faces.getOffsets();
    std::set<int> faces(cache.m_point2Faces.getList().begin() + faceOffsets[p],
                        cache.m_point2Faces.getList().begin() + faceOffsets[p + 1]);
    if (faces != setOf(level.GetVertexFaces(p))) return fail("faces of point", p);
    const QsArray<int>& edgeOffsets = cache.m_point2Edges.getOffsets();
    std::set<int> pointEdges;
    for (int k = edgeOffsets[p]; k < edgeOffsets[p + 1]; ++k)
      pointEdges.insert(cache.m_point2Edges.getList()[k].getIndex());
    std::set<int> peerEdges;
    for (int e : level.GetVertexEdges(p)) peerEdges.insert(ours[e]);
    if (pointEdges != peerEdges) return fail("edges of point", p);
  }
  return true;
}

void buildOurNormals(const Cone& mesh, VxNormalsCacheData& cache) {
  const VxFaceSetData& fs = mesh.faceSet;
  // The first request builds the face normals, the second the smooth and point normals.
  for (int pass = 0; pass < 2; ++pass)
    cache.buildCache(7, &fs.m_points, &fs.m_faces, &fs.m_loops, &fs.m_vertices, &mesh.topology.m_point2Faces,
                     &mesh.topology.m_point2Edges, &mesh.topology.m_edge2Faces, k_creaseThreshold);
}

// CGAL's face normals and, per vertex, the normalised equal-weight sum of the normals of the
// faces around it. CGAL's public compute_vertex_normals picks the most visible normal instead,
// whose search at the apex of this fan grows faster than the square of its valence; the
// equal-weight sum is its internal compute_vertex_normal_as_sum_of_weighted_normals with
// NO_WEIGHT, the sum our caches make.
struct PeerNormals {
  using Vertex = SurfaceMesh::Vertex_index;
  using Face = SurfaceMesh::Face_index;

  explicit PeerNormals(const SurfaceMesh& mesh) : surface(mesh) {}

  void compute() {
    namespace PMP = CGAL::Polygon_mesh_processing;
    PMP::compute_face_normals(surface, faceNormals);
    const auto points = get(CGAL::vertex_point, surface);
    const Kernel traits;
    for (Vertex v : surface.vertices()) {
      const Kernel::Vector_3 sum = PMP::internal::compute_vertex_normal_as_sum_of_weighted_normals(
          v, PMP::internal::NO_WEIGHT, faceNormals, points, surface, traits);
      const double length = std::sqrt(sum.squared_length());
      vertexNormals[v] = length > 0.0 ? sum / length : sum;
    }
  }

  SurfaceMesh surface;
  SurfaceMesh::Property_map<Face, Kernel::Vector_3> faceNormals =
      surface.add_property_map<Face, Kernel::Vector_3>("f:n").first;
  SurfaceMesh::Property_map<Vertex, Kernel::Vector_3> vertexNormals =
      surface.add_property_map<Vertex, Kernel::Vector_3>("v:n").first;
};

bool near(const Vector3f& ours, const Kernel::Vector_3& peer, double tolerance) {
  return std::abs(ours.x() - peer.x()) <= tolerance && std::abs(ours.y() - peer.y()) <= tolerance &&
         std::abs(ours.z() - peer.z()) <= tolerance;
}

// Every face normal; every point normal (the equal-weight sum over all faces at the point);
// and the smooth normals at the apex and the base's centre, where every face around the point
// is in one smooth group. The smooth normals at the rim, two per point (side and base, the rim
// being a crease), have no counterpart there.
bool sameNormals(const Cone& mesh, const VxNormalsCacheData& ours, const PeerNormals& peer) {
  const QsArray<Vector3f>& faceNormals = ours.m_faceNormals.m_normals;
  if (faceNormals.size() != static_cast<int>(peer.surface.number_of_faces())) return fail("face count", -1);
  for (int f = 0; f < faceNormals.size(); ++f)
    if (!near(faceNormals[f], peer.faceNormals[SurfaceMesh::Face_index(f)], 2e-4)) return fail("face normal", f);
  const QsArray<Vector3f>& pointNormals = ours.m_pointNormals.m_normals;
  if (pointNormals.size() != static_cast<int>(peer.surface.number_of_vertices())) return fail("point count", -1);
  for (int p = 0; p < pointNormals.size(); ++p)
    if (!near(pointNormals[p], peer.vertexNormals[SurfaceMesh::Vertex_index(p)], 2e-4))
      return fail("point normal", p);
  const VxSmoothNormalsCacheData& smooth = ours.m_smoothNormals;
  const QsArray<int>& vertices = mesh.faceSet.m_vertices;
  for (int s = 0; s < vertices.size(); ++s) {
    const int p = vertices[s];
    if (p != k_apex && p != k_baseCentre) continue;
    if (!near(smooth.getVertexNormal(s), peer.vertexNormals[SurfaceMesh::Vertex_index(p)], 1e-4))
      return fail("normal of point", p);
  }
  return true;
}

void ourTopology(benchmark::State& state) {
  const Cone& mesh = cone();
  for (auto _ : state) {
    VxFaceSetTopologyCacheData cache;
    cache.buildCache(31, mesh.faceSet);
    benchmark::DoNotOptimize(cache.m_point2Edges.m_list.begin());
  }
}

void openSubdivTopology(benchmark::State& state) {
  const Cone& mesh = cone();
  for (auto _ : state) {
    std::unique_ptr<Refiner> refiner = openSubdivRefiner(mesh);
    benchmark::DoNotOptimize(refiner.get());
  }
}

void ourNormals(benchmark::State& state) {
  const Cone& mesh = cone();
  for (auto _ : state) {
    VxNormalsCacheData cache;
    buildOurNormals(mesh, cache);
    benchmark::DoNotOptimize(cache.m_smoothNormals.m_vertexNormals.begin());
  }
}

void cgalNormals(benchmark::State& state) {
  PeerNormals peer(cone().surface);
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
  const Cone& mesh = cone();
  VxFaceSetTopologyCacheData topology;
  topology.buildCache(31, mesh.faceSet);
  if (!sameTopology(mesh, topology, *openSubdivRefiner(mesh))) {
    std::fprintf(stderr, "The fan's topology differs from OpenSubdiv's\n");
    return 1;
  }
  VxNormalsCacheData normals;
  buildOurNormals(mesh, normals);
  PeerNormals peer(mesh.surface);
  peer.compute();
  if (!sameNormals(mesh, normals, peer)) {
    std::fprintf(stderr, "The fan's normals differ from CGAL's\n");
    return 1;
  }

  RatioReporter reporter;
  if (!runBenchmarks(argc, argv, reporter)) return 1;
  reporter.printRatio("Topology of a fan of 20,000 triangles (a closed cone), Solidane / OpenSubdiv time",
                      "ourTopology", "openSubdivTopology");
  reporter.printRatio("Normals of a fan of 20,000 triangles (a closed cone), Solidane / CGAL time", "ourNormals",
                      "cgalNormals");
  return 0;
}
