// The polygonal b-rep boolean: the kit's IwPolyMerge::ManifoldBoolean(0) union of two
// overlapping tori of 50,000 triangles each against CGAL's
// Polygon_mesh_processing::corefine_and_compute_union on Surface_mesh copies of the same
// triangles, one run each, reported as the ratio of times. The operands are copied outside the
// timed part (both booleans consume or change them). Before timing, both unions must enclose
// the same volume and be closed.

#include "bench/RatioReporter.h"
#include "bench/SameResults.h"
#include "platform/kit/IwContext.h"
#include "platform/kit/IwPolyBrep.h"
#include "platform/kit/IwPolyMerge.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/corefinement.h>
#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Surface_mesh.h>
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Mesh = CGAL::Surface_mesh<Kernel::Point_3>;
namespace PMP = CGAL::Polygon_mesh_processing;

// A torus of nu x nv quads cut into triangles, outward, moved by offset and turned about x.
struct Torus {
  std::vector<IwPoint3d> points;
  std::vector<std::array<int, 3>> triangles;
};

// Point (i, j) lies at angle u = 2 pi i / nu around the axis and v = 2 pi j / nv around the tube,
// and is stored at index i * nv + j. The triangles rely on that order.
Torus torus(int nu, int nv, double R, double r, const IwVector3d& offset, double turn) {
  Torus t;
  const double pi = 3.14159265358979323846;
  const double c = std::cos(turn), s = std::sin(turn);
  for (int i = 0; i < nu; ++i)
    for (int j = 0; j < nv; ++j) {
      const double u = 2 * pi * i / nu, v = 2 * pi * j / nv;
      const double x = (R + r * std::cos(v)) * std::cos(u), y = (R + r * std::cos(v)) * std::sin(u),
                   z = r * std::sin(v);
      // The turn comes before the offset, so the offset is measured along the fixed axes and is
      // not tilted itself.
      t.points.push_back(IwPoint3d(x, c * y - s * z, s * y + c * z) + offset);
    }
  // Wraps both indices, so the last row and column join the first without duplicate points: with
  // nu = 250 and nv = 100, at(250, 3) gives 3 and at(0, 100) gives 0.
  const auto at = [nu, nv](int i, int j) { return ((i + nu) % nu) * nv + (j + nv) % nv; };
  for (int i = 0; i < nu; ++i)
    for (int j = 0; j < nv; ++j) {
      // Both triangles share the diagonal from (i, j) to (i + 1, j + 1) and run along it in
      // opposite directions, which keeps their orientation consistent. At u = v = 0 the order goes
      // along +y, then +z, so the normal points to +x, outward.
      t.triangles.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
      t.triangles.push_back({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
    }
  return t;
}

IwContext& context() {
  static IwContext c;
  return c;
}

// Vertices are added once and shared, while each triangle adds its own three edges, so
// neighbouring faces are joined only by the sewing at the end. The caller owns the result.
IwPolyBrep* polyOf(const Torus& t) {
  auto* brep = new (context()) IwPolyBrep(1e-7);
  std::vector<IwPolyVertex*> v;
  for (const IwPoint3d& p : t.points) v.push_back(brep->AddVertex(p, 1e-7));
  for (const auto& tri : t.triangles) {
    IwPolyFace* face = new (context()) IwPolyFace(1e-7, *brep);
    IwPolyEdge* edge = nullptr;
    face->StartEdgeLoop();
    for (int k = 0; k < 3; ++k) {
      IwPolyVertex* a = v[tri[k]];
      // The modulo closes the loop: the edges run 0-1, 1-2, 2-0.
      IwPolyVertex* b = v[tri[(k + 1) % 3]];
      face->AddEdge(1e-7, a->GetPoint(), b->GetPoint(), a, b, *brep, edge);
    }
    face->FinishEdgeLoop(*brep);
    face->GetNormal(1, 1, nullptr);
  }
  int32_t sewn = 0, free = 0;
  brep->Sew(1e-7, 0, 0, 1, sewn, free, 0);
  return brep;
}

// Vertices go in by the order of t.points, so the same triangle indices serve this mesh and the
// b-rep.
Mesh meshOf(const Torus& t) {
  Mesh m;
  std::vector<Mesh::Vertex_index> v;
  for (const IwPoint3d& p : t.points) v.push_back(m.add_vertex(Kernel::Point_3(p.x(), p.y(), p.z())));
  for (const auto& tri : t.triangles) m.add_face(v[tri[0]], v[tri[1]], v[tri[2]]);
  return m;
}

struct Input {
  std::unique_ptr<IwPolyBrep> a, b;
  Mesh ma, mb;
};

const Input& input() {
  static Input in;
  // in.a doubles as the flag that the operands have been built; later calls return the same ones.
  if (in.a) return in;
  // 250 x 100 quads: 50,000 triangles each; the second torus shifted and tilted through the first.
  const Torus ta = torus(250, 100, 1.0, 0.4, IwVector3d(0, 0, 0), 0.0);
  const Torus tb = torus(250, 100, 1.0, 0.4, IwVector3d(0.9, 0.31, 0.17), 0.5);
  in.a.reset(polyOf(ta));
  in.b.reset(polyOf(tb));
  in.ma = meshOf(ta);
  in.mb = meshOf(tb);
  return in;
}


// Works on fresh copies, so the shared operands stay intact for the timed runs. Returns null if
// the merge yields nothing; otherwise the caller owns the result.
IwPolyBrep* ourUnion(const Input& in) {
  IwPolyMerge merge(context(), new (context()) IwPolyBrep(*in.a), new (context()) IwPolyBrep(*in.b), 1e-7,
                    0.3490658503988659);
  IwPolyBrep* out = nullptr;
  merge.ManifoldBoolean(0, out);
  return out;
}

// Runs both unions once, on the first call from either benchmark, and hands the same verdict to
// both.
const Agreement& sameVolume() {
  static Agreement same;
  static bool checked = false;
  if (checked) return same;
  // Set before the work, so the early return for a null union also counts as checked and keeps its
  // failure.
  checked = true;
  const Input& in = input();
  std::unique_ptr<IwPolyBrep> ours(ourUnion(in));
  same.expect(ours != nullptr, "our union failed");
  if (!ours) return same;
  int32_t free = 0;
  // A single free edge makes the sum nonzero and fails the check.
  for (const IwPolyEdge* e : ours->PolyEdges()) free += e->IsFree();
  same.expect(free == 0, "our union is not closed");
  // Corefinement changes its input meshes, hence the copies.
  Mesh a = in.ma, b = in.mb, out;
  same.expect(PMP::corefine_and_compute_union(a, b, out), "CGAL's union failed");
  same.near(ours->GetEnclosedVolume(), PMP::volume(out), 1e-6, "enclosed volume");
  return same;
}

void BM_Kit(benchmark::State& state) {
  if (sameVolume().skipIfDiffer(state)) return;
  const Input& in = input();
  for (auto _ : state) {
    state.PauseTiming();
    auto* a = new (context()) IwPolyBrep(*in.a);
    auto* b = new (context()) IwPolyBrep(*in.b);
    state.ResumeTiming();
    // The tolerance and the last argument match those in ourUnion, so the union timed here is the
    // one that was checked.
    IwPolyMerge merge(context(), a, b, 1e-7, 0.3490658503988659);
    IwPolyBrep* out = nullptr;
    merge.ManifoldBoolean(0, out);
    benchmark::DoNotOptimize(out);
    state.PauseTiming();
    // Each iteration gets a result of its own, which is freed with the clock stopped.
    delete out;
    state.ResumeTiming();
  }
}

void BM_Cgal(benchmark::State& state) {
  if (sameVolume().skipIfDiffer(state)) return;
  const Input& in = input();
  for (auto _ : state) {
    state.PauseTiming();
    Mesh a = in.ma, b = in.mb, out;
    state.ResumeTiming();
    PMP::corefine_and_compute_union(a, b, out);
    benchmark::DoNotOptimize(out.number_of_faces());
  }
}

// The fixed count becomes part of the benchmark's name, as "/iterations:1"; main looks the times
// up under that full name, so changing the count means changing the names there too.
BENCHMARK(BM_Kit)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cgal)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  if (!runBenchmarks(argc, argv, reporter)) return 1;
  reporter.printRatio("Polygonal union of two tori of 50,000 triangles, kit / CGAL corefinement time", "BM_Kit/iterations:1",
                      "BM_Cgal/iterations:1");
  return 0;
}
