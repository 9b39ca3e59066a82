// Connected groups and boundary contours of face selections on a 1000 x 1000 quad grid, against
// CGAL on a Surface_mesh of the same faces (same vertex and face numbering), in one run,
// reported as ratios of times:
// - every face grouped across all edges but those between rows (a stop edge for us, a
//   constrained edge for CGAL): groupConnectedFaces against
//   Polygon_mesh_processing::connected_components with an edge_is_constrained_map, each
//   labelling every face;
// - the faces of even row and even column (250,000 lone quads): buildPolylinesByBoundary against
//   Polygon_mesh_processing::extract_boundary_cycles on a Face_filtered_graph of the selected
//   faces, each giving every contour's points in order.
// Both sides start from their built topology. Before timing, both must agree: the same
// partition of the faces, and the same contours (as point cycles, whatever their first point).
#include "bench/RatioReporter.h"
#include "bench/SameResults.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxFaceSetTopologyCacheData.h"
#include "geometry/Operation/Selection/VxGroupConnectedAlgo.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/border.h>
#include <CGAL/Polygon_mesh_processing/connected_components.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/boost/graph/Face_filtered_graph.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <vector>

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using SurfaceMesh = CGAL::Surface_mesh<Kernel::Point_3>;
using Vertex = SurfaceMesh::Vertex_index;
using Face = SurfaceMesh::Face_index;
using Edge = SurfaceMesh::Edge_index;
using Halfedge = SurfaceMesh::Halfedge_index;
namespace PMP = CGAL::Polygon_mesh_processing;

constexpr int k_side = 1000;

int point(int i, int j) { return j * (k_side + 1) + i; }

struct Grid {
  VxFaceSetData faceSet;
  VxFaceSetTopologyCacheData topology;
  SurfaceMesh surface;
  // Every face, as bits and as a list; the stop edges between rows, ours and CGAL's.
  QsBoolArray allFaces;
  QsArray<int> allFaceList;
  QsBoolArray stopEdges;
  SurfaceMesh::Property_map<Edge, bool> constrained;
  // The faces of even row and even column.
  QsBoolArray lone;
  std::vector<Face> loneFaces;
};

const Grid& grid() {
  static Grid g = [] {
    Grid out;
    VxFaceSetData& fs = out.faceSet;
    for (int j = 0; j <= k_side; ++j)
      for (int i = 0; i <= k_side; ++i) fs.m_points.push_back(Vector3f(float(i), float(j), 0.0f));
    fs.m_faces.clear();
    fs.m_loops.clear();
    for (int r = 0; r < k_side; ++r)
      for (int c = 0; c < k_side; ++c)
        fs.m_vertices.insert(fs.m_vertices.vend(), {point(c, r), point(c + 1, r), point(c + 1, r + 1), point(c, r + 1)});
    const int numFaces = k_side * k_side;
    for (int f = 0; f <= numFaces; ++f) {
      fs.m_faces.push_back(f);
      fs.m_loops.push_back(4 * f);
    }
    out.topology.buildCache(31, fs);
    for (const Vector3f& p : fs.m_points) out.surface.add_vertex(Kernel::Point_3(p.x(), p.y(), p.z()));
    for (int f = 0; f < numFaces; ++f)
      out.surface.add_face(Vertex(fs.m_vertices[4 * f]), Vertex(fs.m_vertices[4 * f + 1]),
                           Vertex(fs.m_vertices[4 * f + 2]), Vertex(fs.m_vertices[4 * f + 3]));
    out.allFaces.assign(numFaces, true);
    out.allFaceList.assignArithmeticalSuite(numFaces, 0, 1);
    // Edges between rows: both ends on one interior row.
    auto betweenRows = [](int a, int b) {
      const int row = a / (k_side + 1);
      return row == b / (k_side + 1) && row > 0 && row < k_side;
    };
    const QsArray<VxEdgeData>& edges = out.topology.m_edges.m_edges;
    out.stopEdges.assign(edges.size(), false);
    for (int e = 0; e < edges.size(); ++e)
      if (betweenRows(edges[e].getFirst(), edges[e].getSecond())) out.stopEdges.set(e);
    out.constrained = out.surface.add_property_map<Edge, bool>("e:constrained", false).first;
    for (Edge e : out.surface.edges())
      out.constrained[e] = betweenRows(int(out.surface.vertex(e, 0)), int(out.surface.vertex(e, 1)));
    out.lone.assign(numFaces, false);
    for (int r = 0; r < k_side; r += 2)
      for (int c = 0; c < k_side; c += 2) {
        out.lone.set(r * k_side + c);
        out.loneFaces.push_back(Face(r * k_side + c));
      }
    return out;
  }();
  return g;
}

void ourGroups(KTGroup<int>& groups) {
  const Grid& g = grid();
  VxGroupConnectedAlgo::groupConnectedFaces(groups, g.allFaces, g.allFaceList, &g.topology.m_edge2Faces,
                                            &g.topology.m_faceAsEdges, g.faceSet, &g.stopEdges);
}

std::size_t cgalGroups(const SurfaceMesh& surface, SurfaceMesh::Property_map<Face, std::size_t>& component) {
  return PMP::connected_components(surface, component, PMP::parameters::edge_is_constrained_map(grid().constrained));
}

void ourContours(KTGroup<int>& contours) {
  const Grid& g = grid();
  VxGroupConnectedAlgo::buildPolylinesByBoundary(contours, g.lone, &g.topology.m_edges.m_edges,
                                                 &g.topology.m_edge2Faces, g.faceSet.m_points.size());
}

// The contours of the selected faces, each as its points in order: CGAL's border halfedges run
// against the faces, so each cycle is walked backwards to follow the faces as ours do.
void cgalContours(std::vector<std::vector<int>>& contours) {
  const Grid& g = grid();
  CGAL::Face_filtered_graph<SurfaceMesh> selected(g.surface, g.loneFaces);
  std::vector<Halfedge> cycles;
  PMP::extract_boundary_cycles(selected, std::back_inserter(cycles));
  contours.resize(cycles.size());
  for (std::size_t k = 0; k < cycles.size(); ++k) {
    contours[k].clear();
    for (Halfedge h : CGAL::halfedges_around_face(cycles[k], selected))
      contours[k].push_back(int(target(h, selected)));
    std::reverse(contours[k].begin(), contours[k].end());
  }
}

// A cycle turned to start at its smallest point.
std::vector<int> canonical(std::vector<int> cycle) {
  std::rotate(cycle.begin(), std::min_element(cycle.begin(), cycle.end()), cycle.end());
  return cycle;
}

const Agreement& sameResults() {
  static const Agreement same = [] {
    Agreement out;
    const Grid& g = grid();
    KTGroup<int> groups;
    ourGroups(groups);
    SurfaceMesh surface = g.surface;
    auto component = surface.add_property_map<Face, std::size_t>("f:component", 0).first;
    const std::size_t count = cgalGroups(surface, component);
    out.equal(groups.getNumGroups(), static_cast<long long>(count), "groups");
    std::map<std::size_t, int> groupOfComponent;
    for (int k = 0; k < groups.getNumGroups() && out.agreed(); ++k) {
      for (int f : groups.getIndGroups()[k]) {
        const auto found = groupOfComponent.emplace(component[Face(f)], k).first;
        out.equal(found->second, k, "group of face", f);
      }
    }
    KTGroup<int> ours;
    ourContours(ours);
    std::vector<std::vector<int>> peer;
    cgalContours(peer);
    out.equal(ours.getNumGroups(), static_cast<long long>(peer.size()), "contours");
    std::vector<std::vector<int>> a, b;
    for (int k = 0; k < ours.getNumGroups(); ++k)
      a.push_back(canonical(std::vector<int>(ours.getGroupStart(k), ours.getGroupEnd(k))));
    for (const auto& c : peer) b.push_back(canonical(c));
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    out.expect(a == b, "contour points");
    return out;
  }();
  return same;
}

void ourConnectedFaces(benchmark::State& state) {
  if (sameResults().skipIfDiffer(state)) return;
  for (auto _ : state) {
    KTGroup<int> groups;
    ourGroups(groups);
    benchmark::DoNotOptimize(groups.getIndGroupsEdit().begin());
  }
}

void cgalConnectedFaces(benchmark::State& state) {
  if (sameResults().skipIfDiffer(state)) return;
  SurfaceMesh surface = grid().surface;
  auto component = surface.add_property_map<Face, std::size_t>("f:component", 0).first;
  for (auto _ : state) {
    std::size_t count = cgalGroups(surface, component);
    benchmark::DoNotOptimize(count);
  }
}

void ourBoundaryContours(benchmark::State& state) {
  if (sameResults().skipIfDiffer(state)) return;
  for (auto _ : state) {
    KTGroup<int> contours;
    ourContours(contours);
    benchmark::DoNotOptimize(contours.getIndicesEdit().begin());
  }
}

void cgalBoundaryContours(benchmark::State& state) {
  if (sameResults().skipIfDiffer(state)) return;
  std::vector<std::vector<int>> contours;
  for (auto _ : state) {
    cgalContours(contours);
    benchmark::DoNotOptimize(contours.data());
  }
}

BENCHMARK(ourConnectedFaces)->Unit(benchmark::kMillisecond);
BENCHMARK(cgalConnectedFaces)->Unit(benchmark::kMillisecond);
BENCHMARK(ourBoundaryContours)->Unit(benchmark::kMillisecond);
BENCHMARK(cgalBoundaryContours)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  if (!runBenchmarks(argc, argv, reporter)) return 1;
  reporter.printRatio("Connected faces of a 1000 x 1000 grid in strips, Solidane / CGAL time", "ourConnectedFaces",
                      "cgalConnectedFaces");
  reporter.printRatio("Boundary contours of 250,000 lone quads of the grid, Solidane / CGAL time",
                      "ourBoundaryContours", "cgalBoundaryContours");
  return 0;
}
