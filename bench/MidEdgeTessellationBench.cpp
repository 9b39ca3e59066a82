// Mid-edge retessellation (mode 2) of every face of a closed triangle torus of 80,000 faces:
// our in-place split against OpenSubdiv building its Loop topology, refining it uniformly to
// level 1 and interpolating the positions as varying data (which puts every new point at its
// edge's midpoint and keeps the old ones). Before timing, both must give the same point set and
// as many faces. Each side runs once before it is timed. Reported as a ratio of times.
#include "bench/OsdPrimvars.h"
#include "bench/OsdTopologyCheck.h"
#include "bench/RatioReporter.h"
#include "bench/SameResults.h"

#include "core/QsBoolArray.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Operation/MeshEdit/VxTessSurfAlgo.h"
#include "geometry/Operation/tests/CatmullClarkMeshes.h"

#include <benchmark/benchmark.h>
#include <opensubdiv/far/primvarRefiner.h>

#include <cstdio>
#include <memory>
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
  const VxFaceSetData& control = triangleTorus();
  static const std::vector<int> counts(control.getNumFaces(), 3);
  std::unique_ptr<Far::TopologyRefiner> refiner =
      osdTopology(control.getNumPoints(), counts, control.m_vertices.begin(), Sdc::SCHEME_LOOP);
  refiner->RefineUniform(Far::TopologyRefiner::UniformOptions(1));
  std::vector<OsdPoint3> base(control.getNumPoints());
  for (int i = 0; i < control.getNumPoints(); ++i)
    for (int c = 0; c < 3; ++c) base[i].v[c] = control.m_points[i][c];
  std::vector<OsdPoint3> out(refiner->GetLevel(1).GetNumVertices());
  OsdPoint3* dst = out.data();
  Far::PrimvarRefiner(*refiner).InterpolateVarying(1, base.data(), dst);
  if (faces) *faces = refiner->GetLevel(1).GetNumFaces();
  return out;
}

const Agreement& sameSplit() {
  static const Agreement same = [] {
    Agreement out;
    VxFaceSetData ours;
    out.expect(ourSplit(ours), "our mid-edge split failed");
    int faces = 0;
    const std::vector<OsdPoint3> peer = peerSplit(&faces);
    std::vector<BenchPoint> mine, theirs;
    for (const Vector3f& p : ours.m_points) mine.push_back({p.x(), p.y(), p.z()});
    for (const OsdPoint3& p : peer) theirs.push_back({p.v[0], p.v[1], p.v[2]});
    if (out.agreed()) out.equal(ours.getNumPoints(), (long long)peer.size(), "points");
    if (out.agreed()) out.equal(ours.getNumFaces(), faces, "faces");
    if (out.agreed()) comparePointSets(out, mine, theirs, 1e-5, "mid-edge points");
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
