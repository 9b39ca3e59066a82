// Mid-edge retessellation (mode 2) of every face of a closed triangle torus of 80,000 faces:
// our in-place split against OpenSubdiv building its Loop topology, refining it uniformly to
// level 1 and interpolating the positions as varying data (which puts every new point at its
// edge's midpoint and keeps the old ones). Before timing, both must give the same point set and
// as many faces. Each side runs once before it is timed. Reported as a ratio of times.
#include "bench/OsdLevel1.h"
#include "bench/RatioReporter.h"

#include "core/QsBoolArray.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Operation/MeshEdit/VxTessSurfAlgo.h"
#include "geometry/Operation/tests/CatmullClarkMeshes.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

using namespace OpenSubdiv;

const VxFaceSetData& triangleTorus() {
  static const VxFaceSetData m = ccmesh::torus(200, 200, true, false);
  return m;
}

bool ourSplit(VxFaceSetData& result) {
  result = triangleTorus();
  const QsBoolArray all(result.getNumFaces(), true);
  return VxTessSurfAlgo::buildTesselation(result, 2, &all);
}

std::vector<OsdPoint3> peerSplit(int* faces = nullptr) {
  return osdLevel1Points(triangleTorus(), 3, Sdc::SCHEME_LOOP, true, faces);
}

const Agreement& sameSplit() {
  static const Agreement same = [] {
    Agreement out;
    VxFaceSetData ours;
    out.expect(ourSplit(ours), "our mid-edge split failed");
    int faces = 0;
    const std::vector<OsdPoint3> peer = peerSplit(&faces);
    if (out.agreed()) compareWithLevel1(out, ours, peer, faces, "mid-edge points");
    return out;
  }();
  return same;
}

void BM_Solidane(benchmark::State& state) {
  if (sameSplit().skipIfDiffer(state)) return;
  for (auto _ : state) {
    VxFaceSetData result;
    benchmark::DoNotOptimize(ourSplit(result));
  }
}
BENCHMARK(BM_Solidane)->Unit(benchmark::kMillisecond);

void BM_OpenSubdiv(benchmark::State& state) {
  if (sameSplit().skipIfDiffer(state)) return;
  for (auto _ : state) {
    std::vector<OsdPoint3> points = peerSplit();
    benchmark::DoNotOptimize(points.data());
  }
}
BENCHMARK(BM_OpenSubdiv)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  if (!runBenchmarks(argc, argv, reporter)) return 1;
  const double ratio = reporter.ratio("BM_Solidane", "BM_OpenSubdiv");
  if (ratio > 0)
    std::printf("Mid-edge split of an 80,000-triangle torus, Solidane / OpenSubdiv time: %.2f\n", ratio);
  return 0;
}
