// A mesh turned into the kit's polygonal b-rep as the boolean engine does when an operand is set
// (VxSMLibDataConvertor::VxToIw: corners welded within 1e-5 of the box diagonal, faces and loops
// of half-edges, the half-edges sewn into pairs), against CGAL building its half-edge mesh from
// the same indexed triangles (Polygon_mesh_processing::polygon_soup_to_polygon_mesh into a
// Surface_mesh, Epick), which pairs the half-edges through the shared point indices and welds
// nothing else. UV spheres of 20,000 and of 100,000 triangles; one conversion a run, reported as
// ratios of times. Before timing, both sides must give the same counts of vertices and
// half-edges, every half-edge paired.

#include "bench/RatioReporter.h"
#include "bench/SameResults.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxSMLibDataConvertor.h"
#include "geometry/Operation/tests/UvSphereMesh.h"
#include "platform/kit/IwPolyBrep.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/polygon_soup_to_polygon_mesh.h>
#include <CGAL/Surface_mesh.h>
#include <benchmark/benchmark.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Mesh = CGAL::Surface_mesh<Kernel::Point_3>;
namespace PMP = CGAL::Polygon_mesh_processing;

struct Input {
  VxFaceSetData mesh;
  std::vector<Kernel::Point_3> points;
  std::vector<std::array<std::size_t, 3>> triangles;
};

// The boolean benchmark's first sphere.
Input& input(int triangles) {
  static std::map<int, std::unique_ptr<Input>> inputs;
  std::unique_ptr<Input>& in = inputs[triangles];
  if (in) return *in;
  in = std::make_unique<Input>();
  in->mesh = uvSphereMeshOfAbout(triangles, Vector3f(0, 0, 0));
  for (const Vector3f& p : in->mesh.m_points) in->points.emplace_back(p.x(), p.y(), p.z());
  for (int f = 0; f < in->mesh.getNumFaces(); ++f) {
    const int* t = in->mesh.getPtrVertices(f, 0);
    in->triangles.push_back({std::size_t(t[0]), std::size_t(t[1]), std::size_t(t[2])});
  }
  return *in;
}

int ours(const Input& in, IwPolyBrep& brep) {
  const VxFaceSetData& m = in.mesh;
  return VxSMLibDataConvertor::VxToIw(brep, m.m_faces, m.m_loops, m.m_vertices, m.m_points, nullptr, 0.0, 0.00001);
}

void cgal(const Input& in, Mesh& mesh) { PMP::polygon_soup_to_polygon_mesh(in.points, in.triangles, mesh); }

const Agreement& sameCounts(int triangles) {
  static std::map<int, Agreement> checked;
  const auto found = checked.find(triangles);
  if (found != checked.end()) return found->second;
  Agreement& same = checked[triangles];
  const Input& in = input(triangles);
  IwPolyBrep brep(0.0);
  same.expect(ours(in, brep) == 1000, "our conversion failed");
  Mesh mesh;
  cgal(in, mesh);
  same.equal(brep.PolyVertices().GetSize(), static_cast<long long>(mesh.number_of_vertices()), "vertices");
  same.equal(brep.PolyEdges().GetSize(), static_cast<long long>(mesh.number_of_halfedges()), "half-edges");
  long long free = 0;
  for (const IwPolyEdge* e : brep.PolyEdges()) free += e->IsFree();
  same.equal(free, 0, "our free half-edges");
  long long border = 0;
  for (Mesh::Halfedge_index h : mesh.halfedges()) border += mesh.is_border(h);
  same.equal(border, 0, "CGAL's border half-edges");
  return same;
}

void BM_Ours(benchmark::State& state) {
  const int triangles = static_cast<int>(state.range(0));
  if (sameCounts(triangles).skipIfDiffer(state)) return;
  const Input& in = input(triangles);
  for (auto _ : state) {
    auto brep = std::make_unique<IwPolyBrep>(0.0);
    ours(in, *brep);
    benchmark::DoNotOptimize(brep.get());
    state.PauseTiming();
    brep.reset();
    state.ResumeTiming();
  }
}

void BM_Cgal(benchmark::State& state) {
  const int triangles = static_cast<int>(state.range(0));
  if (sameCounts(triangles).skipIfDiffer(state)) return;
  const Input& in = input(triangles);
  for (auto _ : state) {
    auto mesh = std::make_unique<Mesh>();
    cgal(in, *mesh);
    benchmark::DoNotOptimize(mesh.get());
    state.PauseTiming();
    mesh.reset();
    state.ResumeTiming();
  }
}

BENCHMARK(BM_Ours)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cgal)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  if (!runBenchmarks(argc, argv, reporter)) return 1;
  for (const char* size : {"20000", "100000"}) {
    const std::string label = std::string("Mesh of a sphere of ") + size +
                              " triangles to a polygonal b-rep / CGAL's soup to Surface_mesh time";
    reporter.printRatio(label.c_str(), std::string("BM_Ours/") + size, std::string("BM_Cgal/") + size);
  }
  return 0;
}
