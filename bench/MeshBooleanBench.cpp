// The mesh boolean as the application runs it: VxBooleanOpsAlgo::computeResult (copies of the
// operands' polygonal b-reps, the kit's polygon merge, the result turned into a mesh and
// cleaned) for the union (code 1) and A minus B (code 3) of two offset spheres, against CGAL's
// Polygon_mesh_processing::corefine_and_compute_union and corefine_and_compute_difference on
// Surface_mesh copies of the same triangles (Epick). Spheres of 20,000 and of 100,000 triangles
// each; one run each, reported as ratios of times. The operands are converted once, outside the
// timed part (computeResult works on copies of them). Before timing, both results must enclose
// the same volume. The engine keeps each operand's coplanar clean-up between runs: a first run
// on operands just set, which makes them, is timed too.

#include "bench/RatioReporter.h"
#include "bench/SameResults.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxFaceSetDesc.h"
#include "geometry/Data/Geometry/VxPolygonMeasures.h"
#include "geometry/Operation/Boolean/VxAlgoResult.h"
#include "geometry/Operation/Boolean/VxBooleanOpsAlgo.h"
#include "geometry/Operation/tests/UvSphereMesh.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/corefinement.h>
#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Surface_mesh.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Mesh = CGAL::Surface_mesh<Kernel::Point_3>;
namespace PMP = CGAL::Polygon_mesh_processing;

Mesh meshOf(const VxFaceSetData& s) {
  Mesh m;
  std::vector<Mesh::Vertex_index> v;
  for (const Vector3f& p : s.m_points) v.push_back(m.add_vertex(Kernel::Point_3(p.x(), p.y(), p.z())));
  for (int f = 0; f < s.getNumFaces(); ++f) {
    const int* t = s.getPtrVertices(f, 0);
    m.add_face(v[t[0]], v[t[1]], v[t[2]]);
  }
  return m;
}

double enclosedVolume(VxFaceSetData& mesh) {
  QsArray<Vector3f> normals;
  for (int f = 0; f < mesh.getNumFaces(); ++f) normals.push_back(mesh.getFaceNormal(f));
  return computeVolume(VxFaceSetDesc(mesh), normals);
}

// Keeps the last delivered mesh.
class LastMesh : public VxAlgoResult {
public:
  void setResult(VxTypedDataPtr data) override {
    if (data.getType() == VxFaceSetData::getDataClassType()) {
      mesh.reset(static_cast<VxFaceSetData*>(data.getPtr()));
      return;
    }
    data.deleteData();
  }
  std::unique_ptr<VxFaceSetData> mesh;
};

// Two spheres of about `triangles` triangles each, the second moved by 0.6 along a slanted line.
struct Input {
  VxFaceSetData a, b;
  VxFaceSetDesc descA, descB;
  VxBooleanOpsAlgo algo;
  Mesh ma, mb;
};

Input& input(int triangles) {
  static std::map<int, std::unique_ptr<Input>> inputs;
  std::unique_ptr<Input>& in = inputs[triangles];
  if (in) return *in;
  in = std::make_unique<Input>();
  in->a = uvSphereMeshOfAbout(triangles, Vector3f(0, 0, 0));
  in->b = uvSphereMeshOfAbout(triangles, Vector3f(0.6f, 0.13f, 0.07f));
  in->descA = VxFaceSetDesc(in->a);
  in->descB = VxFaceSetDesc(in->b);
  in->algo.setObject(VxTypedDataPtr(&in->descA), nullptr, nullptr, 0);
  in->algo.setObject(VxTypedDataPtr(&in->descB), nullptr, nullptr, 1);
  in->ma = meshOf(in->a);
  in->mb = meshOf(in->b);
  return *in;
}

bool cgalRun(Input& in, int code, Mesh& out) {
  Mesh a = in.ma, b = in.mb;
  return code == 1 ? PMP::corefine_and_compute_union(a, b, out) : PMP::corefine_and_compute_difference(a, b, out);
}

const Agreement& sameVolume(int triangles, int code) {
  static std::map<std::pair<int, int>, Agreement> checked;
  const auto key = std::make_pair(triangles, code);
  const auto found = checked.find(key);
  if (found != checked.end()) return found->second;
  Agreement& same = checked[key];
  Input& in = input(triangles);
  LastMesh ours;
  same.expect(in.algo.computeResult(ours, static_cast<VxBooleanOpsAlgo::BooleanOpType>(code)) && ours.mesh,
              "our boolean failed");
  Mesh out;
  same.expect(cgalRun(in, code, out), "CGAL's boolean failed");
  if (ours.mesh) same.near(enclosedVolume(*ours.mesh), PMP::volume(out), 1e-4, "enclosed volume");
  return same;
}

void BM_Ours(benchmark::State& state) {
  const int triangles = static_cast<int>(state.range(0)), code = static_cast<int>(state.range(1));
  if (sameVolume(triangles, code).skipIfDiffer(state)) return;
  Input& in = input(triangles);
  for (auto _ : state) {
    LastMesh result;
    in.algo.computeResult(result, static_cast<VxBooleanOpsAlgo::BooleanOpType>(code));
    benchmark::DoNotOptimize(result.mesh.get());
    state.PauseTiming();
    result.mesh.reset();
    state.ResumeTiming();
  }
}

// The same on operands just set: the engine keeps each operand's coplanar clean-up between
// runs, and this is the first run's time, which makes it.
void BM_OursFirstRun(benchmark::State& state) {
  const int triangles = static_cast<int>(state.range(0)), code = static_cast<int>(state.range(1));
  if (sameVolume(triangles, code).skipIfDiffer(state)) return;
  Input& in = input(triangles);
  for (auto _ : state) {
    state.PauseTiming();
    auto algo = std::make_unique<VxBooleanOpsAlgo>();
    algo->setObject(VxTypedDataPtr(&in.descA), nullptr, nullptr, 0);
    algo->setObject(VxTypedDataPtr(&in.descB), nullptr, nullptr, 1);
    LastMesh result;
    state.ResumeTiming();
    algo->computeResult(result, static_cast<VxBooleanOpsAlgo::BooleanOpType>(code));
    benchmark::DoNotOptimize(result.mesh.get());
    state.PauseTiming();
    result.mesh.reset();
    algo.reset();
    state.ResumeTiming();
  }
}

void BM_Cgal(benchmark::State& state) {
  const int triangles = static_cast<int>(state.range(0)), code = static_cast<int>(state.range(1));
  if (sameVolume(triangles, code).skipIfDiffer(state)) return;
  Input& in = input(triangles);
  for (auto _ : state) {
    state.PauseTiming();
    Mesh a = in.ma, b = in.mb, out;
    state.ResumeTiming();
    if (code == 1)
      PMP::corefine_and_compute_union(a, b, out);
    else
      PMP::corefine_and_compute_difference(a, b, out);
    benchmark::DoNotOptimize(out.number_of_faces());
  }
}

BENCHMARK(BM_Ours)->Args({20000, 1})->Args({20000, 3})->Args({100000, 1})->Args({100000, 3})->Iterations(1)->Unit(
    benchmark::kMillisecond);
BENCHMARK(BM_OursFirstRun)->Args({20000, 1})->Args({20000, 3})->Args({100000, 1})->Args({100000, 3})->Iterations(1)->Unit(
    benchmark::kMillisecond);
BENCHMARK(BM_Cgal)->Args({20000, 1})->Args({20000, 3})->Args({100000, 1})->Args({100000, 3})->Iterations(1)->Unit(
    benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  if (!runBenchmarks(argc, argv, reporter)) return 1;
  for (const char* size : {"20000", "100000"})
    for (const char* code : {"1", "3"}) {
      const std::string args = std::string("/") + size + "/" + code + "/iterations:1";
      const std::string label = std::string("Mesh boolean code ") + code + " of two spheres of " + size +
                                " triangles, computeResult / CGAL corefinement time";
      reporter.printRatio(label.c_str(), "BM_Ours" + args, "BM_Cgal" + args);
      const std::string first = std::string("Mesh boolean code ") + code + " of two spheres of " + size +
                                " triangles, first run on operands just set / CGAL corefinement time";
      reporter.printRatio(first.c_str(), "BM_OursFirstRun" + args, "BM_Cgal" + args);
    }
  return 0;
}
