// Quad retessellation (mode 0) of every face of closed quad tori of 10,000 and 100,000 faces:
// our face-by-face rebuild against OpenSubdiv building its bilinear topology, refining it
// uniformly to level 1 and interpolating the positions (which puts a point at every face's
// centre and edge's midpoint and keeps the old ones). Before timing, both must give the same
// point set and as many faces. Each side runs once before it is timed. Reported as a ratio of
// times per size, and as our time per face at 100,000 faces over that at 10,000 (1 when linear).
#include "bench/OsdLevel1.h"
#include "bench/RatioReporter.h"

#include "core/QsBoolArray.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Operation/MeshEdit/VxTessSurfAlgo.h"
#include "geometry/Operation/tests/CatmullClarkMeshes.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace OpenSubdiv;

constexpr int c_smallTorus = 10000;
constexpr int c_largeTorus = 100000;

// The quad torus of the given face count: 100 x 100 or 400 x 250.
const VxFaceSetData& quadTorus(int faces) {
  static const VxFaceSetData small = ccmesh::torus(100, 100, false, false);
  static const VxFaceSetData large = ccmesh::torus(400, 250, false, false);
  return faces == c_smallTorus ? small : large;
}

bool ourQuads(int faces, VxFaceSetData& result) {
  result = quadTorus(faces);
  const QsBoolArray all(result.getNumFaces(), true);
  return VxTessSurfAlgo::buildTesselation(result, 0, &all);
}

std::vector<OsdPoint3> peerQuads(int size, int* faces = nullptr) {
  return osdLevel1Points(quadTorus(size), 4, Sdc::SCHEME_BILINEAR, false, faces);
}

const Agreement& sameQuads(int size) {
  static std::map<int, Agreement> checked;
  const auto found = checked.find(size);
  if (found != checked.end()) return found->second;
  Agreement out;
  VxFaceSetData ours;
  out.expect(ourQuads(size, ours), "our quad tessellation failed");
  int faces = 0;
  const std::vector<OsdPoint3> peer = peerQuads(size, &faces);
  if (out.agreed()) compareWithLevel1(out, ours, peer, faces, "quad points");
  return checked.emplace(size, out).first->second;
}

void BM_Solidane(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  if (sameQuads(size).skipIfDiffer(state)) return;
  for (auto _ : state) {
    VxFaceSetData result;
    benchmark::DoNotOptimize(ourQuads(size, result));
  }
}
BENCHMARK(BM_Solidane)->Arg(c_smallTorus)->Arg(c_largeTorus)->Unit(benchmark::kMillisecond);

void BM_OpenSubdiv(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  if (sameQuads(size).skipIfDiffer(state)) return;
  for (auto _ : state) {
    std::vector<OsdPoint3> points = peerQuads(size);
    benchmark::DoNotOptimize(points.data());
  }
}
BENCHMARK(BM_OpenSubdiv)->Arg(c_smallTorus)->Arg(c_largeTorus)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  if (!runBenchmarks(argc, argv, reporter)) return 1;
  const std::string small = "/" + std::to_string(c_smallTorus), large = "/" + std::to_string(c_largeTorus);
  reporter.printRatio("Quad retessellation of a 10,000-quad torus, Solidane / OpenSubdiv time", "BM_Solidane" + small,
                      "BM_OpenSubdiv" + small);
  reporter.printRatio("Quad retessellation of a 100,000-quad torus, Solidane / OpenSubdiv time",
                      "BM_Solidane" + large, "BM_OpenSubdiv" + large);
  const double perFaceSmall = reporter.time("BM_Solidane" + small) / c_smallTorus;
  const double perFaceLarge = reporter.time("BM_Solidane" + large) / c_largeTorus;
  if (perFaceSmall > 0 && perFaceLarge > 0)
    std::printf("Solidane time per face, 100,000 / 10,000 quads: %.2f\n", perFaceLarge / perFaceSmall);
  return 0;
}
