// The smooth patch surface's face-set output of a closed 100 x 100 quad torus, every face
// flagged, at range L = 4 (each quad cut into 8 x 8 quads): our control set-up and build against
// OpenSubdiv's Bfr evaluating the limit surface of every face, from a topology refiner through
// RefinerSurfaceFactory, over a uniform Tessellation of rate 2L (quads kept), positions and facets
// into one array each. Reported as a ratio of times.
//
// Our surface passes through its control points, while a Catmull-Clark limit surface does not
// (over a ring of n points it shrinks by about (2 pi / n)^2 / 6 of the ring's radius). Like is
// compared with like: the peer's control points are solved once, before any timing and outside
// its timed work, so that its limit surface passes through the torus points (on this regular
// mesh every limit point is the tensor product stencil (1, 4, 1) / 6 in both directions,
// inverted ring by ring); our side starts from the torus points themselves. Before timing, both
// must then give the same points (compared as sets: Bfr repeats the points that neighbouring
// faces share): two smooth surfaces through the same points of the torus.
#include "bench/KeepFreedMemory.h"
#include "bench/RatioReporter.h"
#include "bench/SameResults.h"

#include "geometry/Operation/SmoothPatch/VxQuorlenSurfaceAlgo.h"
#include "geometry/Operation/tests/CatmullClarkMeshes.h"

#include <benchmark/benchmark.h>
#include <opensubdiv/bfr/refinerSurfaceFactory.h>
#include <opensubdiv/bfr/surface.h>
#include <opensubdiv/bfr/tessellation.h>
#include <opensubdiv/far/topologyDescriptor.h>
#include <opensubdiv/far/topologyRefinerFactory.h>

#include <memory>
#include <vector>

namespace {

using namespace OpenSubdiv;

constexpr int k_range = 4;
constexpr double k_warmUp = 1.0;

constexpr int k_around = 100;

const VxFaceSetData& quadTorus() {
  static const VxFaceSetData m = ccmesh::torus(k_around, k_around, false, false);
  return m;
}

// Solves (x[i - 1] + 4 x[i] + x[i + 1]) / 6 = b[i] on a closed ring of n values, stride apart,
// in place: Jacobi steps, each shrinking the error by half at least.
void solveRing(double* values, int n, int stride) {
  std::vector<double> b(n), x(n), next(n);
  for (int i = 0; i < n; ++i) b[i] = x[i] = values[i * stride];
  for (int step = 0; step < 60; ++step) {
    for (int i = 0; i < n; ++i) next[i] = (6.0 * b[i] - x[(i + n - 1) % n] - x[(i + 1) % n]) / 4.0;
    x.swap(next);
  }
  for (int i = 0; i < n; ++i) values[i * stride] = x[i];
}

// The torus's control points moved so that the Catmull-Clark limit passes through the original
// ones: point (i, j) sits at i + j * k_around (ccmesh::torus), rings along i then along j.
const std::vector<float>& bfrControl() {
  static const std::vector<float> points = [] {
    const VxFaceSetData& control = quadTorus();
    std::vector<float> out(3 * control.getNumPoints());
    for (int c = 0; c < 3; ++c) {
      std::vector<double> coordinate(control.getNumPoints());
      for (int p = 0; p < control.getNumPoints(); ++p) coordinate[p] = control.m_points[p][c];
      for (int j = 0; j < k_around; ++j) solveRing(&coordinate[j * k_around], k_around, 1);
      for (int i = 0; i < k_around; ++i) solveRing(&coordinate[i], k_around, k_around);
      for (int p = 0; p < control.getNumPoints(); ++p) out[3 * p + c] = float(coordinate[p]);
    }
    return out;
  }();
  return points;
}

bool ourSurface(VxFaceSetDesc& view, int numFaces, VxFaceSetData& result) {
  VxQuorlenSurfaceAlgo algo;
  algo.m_range = k_range;
  algo.m_faceFlags.assign(numFaces, true);
  algo.setControl(view);
  return algo.buildSmoothing(result);
}

// The limit points of every face's tessellation, three floats each.
std::vector<float> bfrSurface() {
  const VxFaceSetData& control = quadTorus();
  std::vector<int> counts(control.getNumFaces(), 4);
  Far::TopologyDescriptor desc;
  desc.numVertices = control.getNumPoints();
  desc.numFaces = control.getNumFaces();
  desc.numVertsPerFace = counts.data();
  desc.vertIndicesPerFace = control.m_vertices.begin();
  Sdc::Options sdc;
  sdc.SetVtxBoundaryInterpolation(Sdc::Options::VTX_BOUNDARY_EDGE_ONLY);
  using Factory = Far::TopologyRefinerFactory<Far::TopologyDescriptor>;
  const float* meshPoints = bfrControl().data();
  const Bfr::Tessellation::Options tessOptions = Bfr::Tessellation::Options().SetFacetSize(4).PreserveQuads(true);
  std::unique_ptr<Far::TopologyRefiner> refiner(Factory::Create(desc, Factory::Options(Sdc::SCHEME_CATMARK, sdc)));
  Bfr::RefinerSurfaceFactory<> factory(*refiner);
  Bfr::Surface<float> surface;
  std::vector<float> patchPoints, coords, positions;
  std::vector<int> facets;
  for (int face = 0; face < desc.numFaces; ++face) {
    if (!factory.InitVertexSurface(face, &surface)) continue;
    Bfr::Tessellation tess(surface.GetParameterization(), 2 * k_range, tessOptions);
    patchPoints.resize(3 * surface.GetNumPatchPoints());
    surface.PreparePatchPoints(meshPoints, 3, patchPoints.data(), 3);
    const int numCoords = tess.GetNumCoords();
    coords.resize(2 * numCoords);
    tess.GetCoords(coords.data());
    const size_t base = positions.size();
    positions.resize(base + 3 * numCoords);
    for (int k = 0; k < numCoords; ++k) surface.Evaluate(&coords[2 * k], patchPoints.data(), 3, &positions[base + 3 * k]);
    const size_t facetBase = facets.size();
    facets.resize(facetBase + 4 * tess.GetNumFacets());
    tess.GetFacets(&facets[facetBase]);
  }
  benchmark::DoNotOptimize(facets.data());
  return positions;
}

const Agreement& sameSurface() {
  static const Agreement same = [] {
    Agreement out;
    VxFaceSetData control = quadTorus();
    VxFaceSetDesc view(control);
    VxFaceSetData ours;
    out.expect(ourSurface(view, control.getNumFaces(), ours), "our build failed");
    const std::vector<float> peer = bfrSurface();
    std::vector<BenchPoint> mine, theirs;
    for (const Vector3f& p : ours.m_points) mine.push_back({p.x(), p.y(), p.z()});
    for (size_t i = 0; i + 2 < peer.size(); i += 3) theirs.push_back({peer[i], peer[i + 1], peer[i + 2]});
    // Faces of 8 x 8 quads each.
    if (out.agreed()) out.equal(ours.getNumFaces(), 64LL * control.getNumFaces(), "faces");
    // The torus has radii of 1 and 3; the two surfaces are built in different ways.
    if (out.agreed()) comparePointSets(out, mine, theirs, 1e-4, "surface points");
    return out;
  }();
  return same;
}

void BM_Solidane_SmoothPatch(benchmark::State& state) {
  if (sameSurface().skipIfDiffer(state)) return;
  VxFaceSetData control = quadTorus();
  VxFaceSetDesc view(control);
  for (auto _ : state) {
    VxFaceSetData result;
    ourSurface(view, control.getNumFaces(), result);
    benchmark::DoNotOptimize(result.m_points.begin());
  }
}

void BM_OpenSubdiv_Bfr(benchmark::State& state) {
  if (sameSurface().skipIfDiffer(state)) return;
  for (auto _ : state) {
    const std::vector<float> positions = bfrSurface();
    benchmark::DoNotOptimize(positions.data());
  }
}

BENCHMARK(BM_Solidane_SmoothPatch)->Unit(benchmark::kMillisecond)->MinWarmUpTime(k_warmUp);
BENCHMARK(BM_OpenSubdiv_Bfr)->Unit(benchmark::kMillisecond)->MinWarmUpTime(k_warmUp);

}  // namespace

int main(int argc, char** argv) {
  keepFreedMemoryInTheHeap();
  // The first build would otherwise pay for bringing a few hundred megabytes of fresh heap into
  // the process (page faults are slow on a loaded virtual machine), which the warm-up time does
  // not always absorb: touch them once, for both sides alike.
  {
    std::vector<char> heap(size_t(256) << 20, 1);
    benchmark::DoNotOptimize(heap.data());
  }
  RatioReporter reporter;
  if (!runBenchmarks(argc, argv, reporter)) return 1;
  const std::string warm = "/min_warmup_time:" + std::to_string(k_warmUp).substr(0, 5);
  reporter.printRatio("Smooth patch face set, 100 x 100 quad torus, L = 4, Solidane / OpenSubdiv Bfr time",
                      "BM_Solidane_SmoothPatch" + warm, "BM_OpenSubdiv_Bfr" + warm);
  return 0;
}
