// The mesh boolean's two other figures, against CGAL's Polygon_mesh_processing corefinement on
// Surface_mesh copies of the same triangles (Epick), five single runs each, reported as ratios
// of their median times:
// - the library's polygon merge alone, VxIwPolyMerge::ManifoldBoolean, type 0 (union) and
//   type 2 (first minus second) on the two offset spheres of the mesh boolean benchmark (20,000
//   and 100,000 triangles each), against corefine_and_compute_union and _difference. The
//   operands are the spheres as the engine converts them (tolerance 0.0001 as a float); the
//   merge consumes them, so each run gets fresh copies, made outside the timed part.
// - the whole computeResult, codes 1 and 3, on two grids of unit cubes with coincident faces:
//   two boxes of 24 x 24 x 24 unit cubes, their sides tessellated on the unit grid (two
//   triangles a square), the second moved by whole units (12, 12, 0), so that their tops and
//   bottoms lie in common planes and share grid lines there.
// Before timing, both results must enclose the same volume. Freed memory stays in the heap for
// both sides (keepFreedMemoryInTheHeap).

#include "bench/KeepFreedMemory.h"
#include "bench/MeshBooleanPeers.h"
#include "bench/RatioReporter.h"
#include "bench/SameResults.h"
#include "geometry/Data/Geometry/VxSMLibDataConvertor.h"
#include "geometry/Data/Geometry/VxSolidaneGlobals.h"
#include "geometry/Operation/Boolean/VxIwPolyMerge.h"
#include "platform/kit/IwPolyBrep.h"
#include "platform/kit/IwPolyBrepImage.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using namespace meshpeers;

// The merge's angle, as the engine gives it.
constexpr double kMergeAngle = 0.3490658503988659;

// ---- The merge on the spheres ----

// The offset spheres as the engine converts them, and CGAL's meshes of them.
struct Spheres {
  std::unique_ptr<IwPolyBrepImage> a, b;
  double tolerance = 0.0;
  const Mesh* ma = nullptr;
  const Mesh* mb = nullptr;
};

std::unique_ptr<IwPolyBrepImage> imageOf(const VxFaceSetData& mesh, double& tolerance) {
  IwPolyBrep brep(static_cast<double>(0.0001f));
  if (VxSMLibDataConvertor::VxToIw(brep, mesh, nullptr, 0.0, 0.00001) != 1000) return nullptr;
  tolerance = std::max(tolerance, brep.GetTolerance());
  return std::make_unique<IwPolyBrepImage>(brep);
}

Spheres& spheres(int triangles) {
  static std::map<int, std::unique_ptr<Spheres>> made;
  std::unique_ptr<Spheres>& in = made[triangles];
  if (in) return *in;
  in = std::make_unique<Spheres>();
  const Operands& operands = offsetSpheres(triangles);
  in->a = imageOf(operands.a, in->tolerance);
  in->b = imageOf(operands.b, in->tolerance);
  in->ma = &operands.ma;
  in->mb = &operands.mb;
  return *in;
}

// One merge of fresh copies; the result b-rep, or null when the merge fails.
std::unique_ptr<IwPolyBrep> merged(Spheres& in, int type, std::unique_ptr<IwPolyBrep> a, std::unique_ptr<IwPolyBrep> b) {
  VxIwPolyMerge merge(VxSolidaneGlobals::getIwContext(), a.release(), b.release(), in.tolerance, kMergeAngle);
  IwPolyBrep* out = nullptr;
  if (merge.ManifoldBoolean(type, out) != 1000) return nullptr;
  return std::unique_ptr<IwPolyBrep>(out);
}

const Agreement& sameMergeVolume(int triangles, int type) {
  static std::map<std::pair<int, int>, Agreement> checked;
  const auto key = std::make_pair(triangles, type);
  if (const auto found = checked.find(key); found != checked.end()) return found->second;
  Agreement& same = checked[key];
  Spheres& in = spheres(triangles);
  same.expect(in.a && in.b, "the spheres did not convert");
  if (!in.a || !in.b) return same;
  const std::unique_ptr<IwPolyBrep> out =
      merged(in, type, std::make_unique<IwPolyBrep>(*in.a), std::make_unique<IwPolyBrep>(*in.b));
  same.expect(out != nullptr, "our merge failed");
  Mesh cgal;
  same.expect(cgalBoolean(*in.ma, *in.mb, type == 0, cgal), "CGAL's boolean failed");
  if (out) same.near(out->GetEnclosedVolume(), PMP::volume(cgal), 1e-4, "enclosed volume");
  return same;
}

void BM_Merge(benchmark::State& state) {
  const int triangles = static_cast<int>(state.range(0)), type = static_cast<int>(state.range(1));
  if (sameMergeVolume(triangles, type).skipIfDiffer(state)) return;
  Spheres& in = spheres(triangles);
  for (auto _ : state) {
    state.PauseTiming();
    auto a = std::make_unique<IwPolyBrep>(*in.a);
    auto b = std::make_unique<IwPolyBrep>(*in.b);
    state.ResumeTiming();
    std::unique_ptr<IwPolyBrep> out = merged(in, type, std::move(a), std::move(b));
    benchmark::DoNotOptimize(out.get());
  }
}

void BM_MergeCgal(benchmark::State& state) {
  const int triangles = static_cast<int>(state.range(0)), type = static_cast<int>(state.range(1));
  if (sameMergeVolume(triangles, type).skipIfDiffer(state)) return;
  Spheres& in = spheres(triangles);
  timeCgalBoolean(state, *in.ma, *in.mb, type == 0);
}

// ---- computeResult on the grids of unit cubes ----

// The box [origin, origin + n]^3, its sides tessellated on the unit grid, facing out.
VxFaceSetData unitCubeGrid(int n, const Vector3f& origin) {
  VxFaceSetData s;
  std::map<std::tuple<int, int, int>, int> index;
  const auto point = [&](int x, int y, int z) {
    const auto [at, made] = index.emplace(std::make_tuple(x, y, z), s.m_points.size());
    if (made) s.m_points.push_back(origin + Vector3f(float(x), float(y), float(z)));
    return at->second;
  };
  const auto triangle = [&s](int a, int b, int c) {
    for (int v : {a, b, c}) s.m_vertices.push_back(v);
    s.m_loops.push_back(s.m_vertices.size());
    s.m_faces.push_back(s.m_loops.size() - 1);
  };
  // Each side: the axis across it, at 0 or n, its grid squares turned to face out.
  for (int axis = 0; axis < 3; ++axis)
    for (int side = 0; side < 2; ++side)
      for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
          const auto corner = [&](int di, int dj) {
            int c[3];
            c[axis] = side * n;
            c[(axis + 1) % 3] = i + di;
            c[(axis + 2) % 3] = j + dj;
            return point(c[0], c[1], c[2]);
          };
          const int p00 = corner(0, 0), p10 = corner(1, 0), p11 = corner(1, 1), p01 = corner(0, 1);
          if (side == 1) {
            triangle(p00, p10, p11);
            triangle(p00, p11, p01);
          } else {
            triangle(p00, p11, p10);
            triangle(p00, p01, p11);
          }
        }
  return s;
}

constexpr int kGrid = 24;

// The two grids, made once.
Operands& grids() {
  static const std::unique_ptr<Operands> in = std::make_unique<Operands>(
      unitCubeGrid(kGrid, Vector3f(0, 0, 0)), unitCubeGrid(kGrid, Vector3f(kGrid / 2, kGrid / 2, 0)));
  return *in;
}

const Agreement& sameGridVolume(int code) {
  static std::map<int, Agreement> checked;
  if (const auto found = checked.find(code); found != checked.end()) return found->second;
  Agreement& same = checked[code];
  Operands& in = grids();
  checkSameVolume(same, in.algo, in.ma, in.mb, code);
  return same;
}

// A first run on operands just set (timeFirstRun).
void BM_Grids(benchmark::State& state) {
  const int code = static_cast<int>(state.range(0));
  if (sameGridVolume(code).skipIfDiffer(state)) return;
  Operands& in = grids();
  timeFirstRun(state, in.descA, in.descB, code);
}

void BM_GridsCgal(benchmark::State& state) {
  const int code = static_cast<int>(state.range(0));
  if (sameGridVolume(code).skipIfDiffer(state)) return;
  Operands& in = grids();
  timeCgalBoolean(state, in.ma, in.mb, code == 1);
}

// Five single runs each, compared by their medians.
BENCHMARK(BM_Merge)->Args({20000, 0})->Args({20000, 2})->Args({100000, 0})->Args({100000, 2})->Iterations(1)->Repetitions(5)->Unit(
    benchmark::kMillisecond);
BENCHMARK(BM_MergeCgal)->Args({20000, 0})->Args({20000, 2})->Args({100000, 0})->Args({100000, 2})->Iterations(1)->Repetitions(5)->Unit(
    benchmark::kMillisecond);
BENCHMARK(BM_Grids)->Arg(1)->Arg(3)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridsCgal)->Arg(1)->Arg(3)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  keepFreedMemoryInTheHeap();
  RatioReporter reporter;
  if (!runBenchmarks(argc, argv, reporter)) return 1;
  for (const char* size : {"20000", "100000"})
    for (const char* type : {"0", "2"}) {
      const std::string args = std::string("/") + size + "/" + type + "/iterations:1/repeats:5";
      const std::string label = std::string("Polygon merge type ") + type + " of two spheres of " + size +
                                " triangles, VxIwPolyMerge::ManifoldBoolean / CGAL corefinement time";
      reporter.printRatio(label.c_str(), "BM_Merge" + args, "BM_MergeCgal" + args);
    }
  for (const char* code : {"1", "3"}) {
    const std::string args = std::string("/") + code + "/iterations:1/repeats:5";
    const std::string label = std::string("Mesh boolean code ") + code +
                              " of two grids of unit cubes with coincident faces, first run / CGAL corefinement time";
    reporter.printRatio(label.c_str(), "BM_Grids" + args, "BM_GridsCgal" + args);
  }
  return 0;
}
