// The mesh boolean as the application runs it: VxBooleanOpsAlgo::computeResult (copies of the
// operands' polygonal b-reps, the kit's polygon merge, the result turned into a mesh and
// cleaned) for the union (code 1) and A minus B (code 3) of two offset spheres, against CGAL's
// Polygon_mesh_processing::corefine_and_compute_union and corefine_and_compute_difference on
// Surface_mesh copies of the same triangles (Epick). Spheres of 20,000 and of 100,000 triangles
// each; five single runs each, reported as ratios of their median times. The operands are converted once, outside the
// timed part (computeResult works on copies of them). Before timing, both results must enclose
// the same volume. The engine keeps each operand's coplanar clean-up between runs: a first run
// on operands just set, which makes them, is timed too (its second operand's clean-up runs on a
// thread of its own; the times are wall-clock times). Freed memory stays in the heap for both
// sides (keepFreedMemoryInTheHeap).

#include "bench/KeepFreedMemory.h"
#include "bench/MeshBooleanPeers.h"
#include "bench/RatioReporter.h"
#include "bench/SameResults.h"

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace meshpeers;

const Agreement& sameVolume(int triangles, int code) {
  static std::map<std::pair<int, int>, Agreement> checked;
  const auto key = std::make_pair(triangles, code);
  const auto found = checked.find(key);
  if (found != checked.end()) return found->second;
  Agreement& same = checked[key];
  Operands& in = offsetSpheres(triangles);
  checkSameVolume(same, in.algo, in.ma, in.mb, code);
  return same;
}

void BM_Ours(benchmark::State& state) {
  const int triangles = static_cast<int>(state.range(0)), code = static_cast<int>(state.range(1));
  if (sameVolume(triangles, code).skipIfDiffer(state)) return;
  Operands& in = offsetSpheres(triangles);
  for (auto _ : state) {
    LastMesh result;
    in.algo.computeResult(result, static_cast<VxBooleanOpsAlgo::BooleanOpType>(code));
    benchmark::DoNotOptimize(result.mesh.get());
    state.PauseTiming();
    result.mesh.reset();
    state.ResumeTiming();
  }
}

// The same on operands just set (timeFirstRun).
void BM_OursFirstRun(benchmark::State& state) {
  const int triangles = static_cast<int>(state.range(0)), code = static_cast<int>(state.range(1));
  if (sameVolume(triangles, code).skipIfDiffer(state)) return;
  Operands& in = offsetSpheres(triangles);
  timeFirstRun(state, in.descA, in.descB, code);
}

void BM_Cgal(benchmark::State& state) {
  const int triangles = static_cast<int>(state.range(0)), code = static_cast<int>(state.range(1));
  if (sameVolume(triangles, code).skipIfDiffer(state)) return;
  Operands& in = offsetSpheres(triangles);
  timeCgalBoolean(state, in.ma, in.mb, code == 1);
}

BENCHMARK(BM_Ours)->Args({20000, 1})->Args({20000, 3})->Args({100000, 1})->Args({100000, 3})->Iterations(1)->Repetitions(5)->Unit(
    benchmark::kMillisecond);
BENCHMARK(BM_OursFirstRun)->Args({20000, 1})->Args({20000, 3})->Args({100000, 1})->Args({100000, 3})->Iterations(1)->Repetitions(5)->Unit(
    benchmark::kMillisecond);
BENCHMARK(BM_Cgal)->Args({20000, 1})->Args({20000, 3})->Args({100000, 1})->Args({100000, 3})->Iterations(1)->Repetitions(5)->Unit(
    benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  keepFreedMemoryInTheHeap();
  RatioReporter reporter;
  if (!runBenchmarks(argc, argv, reporter)) return 1;
  for (const char* size : {"20000", "100000"})
    for (const char* code : {"1", "3"}) {
      const std::string args = std::string("/") + size + "/" + code + "/iterations:1/repeats:5";
      const std::string label = std::string("Mesh boolean code ") + code + " of two spheres of " + size +
                                " triangles, computeResult / CGAL corefinement time";
      reporter.printRatio(label.c_str(), "BM_Ours" + args, "BM_Cgal" + args);
      const std::string first = std::string("Mesh boolean code ") + code + " of two spheres of " + size +
                                " triangles, first run on operands just set / CGAL corefinement time";
      reporter.printRatio(first.c_str(), "BM_OursFirstRun" + args, "BM_Cgal" + args);
    }
  return 0;
}
