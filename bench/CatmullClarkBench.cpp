// Catmull-Clark levels 1 to 3 of a quad torus and a triangle torus of about 40,000 faces with a
// texture channel that has seams: our full build against OpenSubdiv building its refiner,
// refining uniformly and interpolating positions and face-varying values, both from the control
// arrays. Then one moved control point at range 3: our incremental update, which recomputes
// only the points that depend on the moved one, against OpenSubdiv recomputing every point of
// the level through its stencil table (it has no update of a part). That ratio sets unlike work
// against each other, and its label says so: it shows what the incremental update saves over
// the peer's fastest full recomputation. Before timing, both sides must give the same points
// and texture values (the two number them apart, so they are compared as sets). Reported as
// ratios of times.
#include "bench/KeepFreedMemory.h"
#include "bench/RatioReporter.h"
#include "bench/SameResults.h"

#include "bench/OsdPrimvars.h"
#include "geometry/Operation/Subdivision/VxCatmullClarkAlgo.h"
#include "geometry/Operation/tests/CatmullClarkMeshes.h"

#include <benchmark/benchmark.h>
#include <opensubdiv/far/primvarRefiner.h>
#include <opensubdiv/far/stencilTable.h>
#include <opensubdiv/far/stencilTableFactory.h>
#include <opensubdiv/far/topologyDescriptor.h>
#include <opensubdiv/far/topologyRefinerFactory.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace OpenSubdiv;

// The first runs grow the heap; the measured ones reuse it.
constexpr double k_warmUp = 2.0;

const VxFaceSetData& mesh(bool triangles) {
  static const VxFaceSetData quads = ccmesh::torus(200, 200, false, true);
  static const VxFaceSetData tris = ccmesh::torus(142, 141, true, true);
  return triangles ? tris : quads;
}

using Point3 = OsdPoint3;

using Point2 = OsdPoint2;

struct Descriptor {
  std::vector<int> counts;
  Far::TopologyDescriptor::FVarChannel channel;
  Far::TopologyDescriptor desc;
  explicit Descriptor(const VxFaceSetData& m) {
    for (int f = 0; f < m.getNumFaces(); ++f) counts.push_back(m.getNumVertices(f, 0));
    desc.numVertices = m.getNumPoints();
    desc.numFaces = m.getNumFaces();
    desc.numVertsPerFace = counts.data();
    desc.vertIndicesPerFace = m.m_vertices.begin();
    channel.numValues = m.m_texCoords.m_uv.size();
    channel.valueIndices = m.m_texCoords.m_indices.begin();
    desc.numFVarChannels = 1;
    desc.fvarChannels = &channel;
  }
};

using Factory = Far::TopologyRefinerFactory<Far::TopologyDescriptor>;

Far::TopologyRefiner* makeRefiner(const Far::TopologyDescriptor& desc) {
  Sdc::Options options;
  options.SetVtxBoundaryInterpolation(Sdc::Options::VTX_BOUNDARY_EDGE_AND_CORNER);
  options.SetFVarLinearInterpolation(Sdc::Options::FVAR_LINEAR_ALL);
  return Factory::Create(desc, Factory::Options(Sdc::SCHEME_CATMARK, options));
}

std::vector<BenchPoint> pointsOf(const QsArray<Vector3f>& points) {
  std::vector<BenchPoint> out;
  out.reserve(points.size());
  for (const Vector3f& p : points) out.push_back({p.x(), p.y(), p.z()});
  return out;
}

std::vector<BenchPoint> pointsOf(const std::vector<Point3>& points) {
  std::vector<BenchPoint> out;
  out.reserve(points.size());
  for (const Point3& p : points) out.push_back({p.v[0], p.v[1], p.v[2]});
  return out;
}

// Texture values as points of the plane z = 0.
std::vector<BenchPoint> pointsOf(const QsArray<Vector2f>& values) {
  std::vector<BenchPoint> out;
  out.reserve(values.size());
  for (const Vector2f& v : values) out.push_back({v[0], v[1], 0.0});
  return out;
}

std::vector<BenchPoint> pointsOf(const std::vector<Point2>& values) {
  std::vector<BenchPoint> out;
  out.reserve(values.size());
  for (const Point2& v : values) out.push_back({v.v[0], v.v[1], 0.0});
  return out;
}

// Points and face-varying values of the last level, as OpenSubdiv computes them.
struct OsdLevel {
  std::vector<Point3> points;
  std::vector<Point2> uvs;
  int numFaces = 0;
};

OsdLevel osdBuild(const VxFaceSetData& control, const Descriptor& d, int levels) {
  std::unique_ptr<Far::TopologyRefiner> refiner(makeRefiner(d.desc));
  refiner->RefineUniform(Far::TopologyRefiner::UniformOptions(levels));
  Far::PrimvarRefiner primvar(*refiner);
  std::vector<std::vector<Point3>> points(levels + 1);
  std::vector<std::vector<Point2>> uvs(levels + 1);
  points[0].resize(control.getNumPoints());
  for (int i = 0; i < control.getNumPoints(); ++i)
    for (int c = 0; c < 3; ++c) points[0][i].v[c] = control.m_points[i][c];
  uvs[0].resize(control.m_texCoords.m_uv.size());
  for (int i = 0; i < control.m_texCoords.m_uv.size(); ++i)
    for (int c = 0; c < 2; ++c) uvs[0][i].v[c] = control.m_texCoords.m_uv[i][c];
  for (int l = 1; l <= levels; ++l) {
    points[l].resize(refiner->GetLevel(l).GetNumVertices());
    Point3* dst = points[l].data();
    primvar.Interpolate(l, points[l - 1].data(), dst);
    uvs[l].resize(refiner->GetLevel(l).GetNumFVarValues(0));
    Point2* dstUV = uvs[l].data();
    primvar.InterpolateFaceVarying(l, uvs[l - 1].data(), dstUV, 0);
  }
  OsdLevel out;
  out.points.swap(points[levels]);
  out.uvs.swap(uvs[levels]);
  out.numFaces = refiner->GetLevel(levels).GetNumFaces();
  return out;
}

// Points within this distance agree: the torus has radii of about 1 and 3, and the two sum
// their weights in different orders in single precision.
constexpr double k_tolerance = 1e-4;

// Our level against OpenSubdiv's: points, faces and texture values.
void compareLevel(Agreement& same, const VxFaceSetData& ours, const OsdLevel& peer) {
  same.equal(ours.getNumPoints(), (long long)peer.points.size(), "points");
  same.equal(ours.getNumFaces(), peer.numFaces, "faces");
  same.equal(ours.m_texCoords.m_uv.size(), (long long)peer.uvs.size(), "texture values");
  if (!same.agreed()) return;
  comparePointSets(same, pointsOf(ours.m_points), pointsOf(peer.points), k_tolerance, "points");
  comparePointSets(same, pointsOf(ours.m_texCoords.m_uv), pointsOf(peer.uvs), k_tolerance, "texture values");
}

// Whether both sides build the same levels of the mesh, checked once per configuration.
const Agreement& sameBuild(bool triangles, int levels) {
  static std::map<std::pair<bool, int>, Agreement> checked;
  const auto found = checked.find({triangles, levels});
  if (found != checked.end()) return found->second;
  VxFaceSetData control = mesh(triangles);
  VxFaceSetDesc view(control);
  VxCatmullClarkAlgo cc;
  cc.setControl(view);
  cc.setRange(levels);
  Agreement& same = checked[{triangles, levels}];
  same.expect(cc.buildSmoothing(), "our build failed");
  if (same.agreed()) compareLevel(same, cc.getSmoothingResult(levels), osdBuild(control, Descriptor(control), levels));
  return same;
}

void BM_Solidane_Build(benchmark::State& state) {
  const bool triangles = state.range(0) != 0;
  const int levels = static_cast<int>(state.range(1));
  if (sameBuild(triangles, levels).skipIfDiffer(state)) return;
  VxFaceSetData control = mesh(triangles);
  VxFaceSetDesc view(control);
  for (auto _ : state) {
    VxCatmullClarkAlgo cc;
    cc.setControl(view);
    cc.setRange(levels);
    cc.buildSmoothing();
    benchmark::DoNotOptimize(cc.getSmoothingResult(levels).m_points.begin());
  }
}

void BM_OpenSubdiv_Build(benchmark::State& state) {
  const bool triangles = state.range(0) != 0;
  const int levels = static_cast<int>(state.range(1));
  if (sameBuild(triangles, levels).skipIfDiffer(state)) return;
  const VxFaceSetData& control = mesh(triangles);
  const Descriptor d(control);
  for (auto _ : state) {
    const OsdLevel last = osdBuild(control, d, levels);
    benchmark::DoNotOptimize(last.points.data());
  }
}

constexpr int k_movedPoint = 1234;

// Our level 3 of the quad torus, updated from a moved control point: only the points that
// depend on it are recomputed.
struct OurIncrementalUpdate {
  VxFaceSetData control = mesh(false);
  VxFaceSetDesc view{control};
  VxCatmullClarkAlgo cc;
  bool built = false;
  OurIncrementalUpdate() {
    cc.setControl(view);
    cc.setRange(3);
    built = cc.buildSmoothing();
    VxGeomPointModif modif;
    modif.setModif(QsArray<int>{k_movedPoint});
    cc.setCtrlPointModif(modif);
  }
  bool move(float dz) {
    control.m_points[k_movedPoint] += Vector3f(0.0f, 0.0f, dz);
    return cc.updateSmoothingFromPointModif();
  }
  const QsArray<Vector3f>& points() { return cc.getSmoothingResult(3).m_points; }
};

// OpenSubdiv's level 3 of the same torus, every point recomputed through its stencil table.
struct OsdFullRecomputation {
  std::unique_ptr<const Far::StencilTableReal<float>> stencils;
  std::vector<Point3> control;
  std::vector<Point3> points;
  OsdFullRecomputation() {
    const VxFaceSetData& m = mesh(false);
    const Descriptor d(m);
    std::unique_ptr<Far::TopologyRefiner> refiner(makeRefiner(d.desc));
    refiner->RefineUniform(Far::TopologyRefiner::UniformOptions(3));
    // The float factory itself: StencilTableFactory::Create casts its result down to a type it
    // is not (the sanitizer's downcast check stops there).
    using Factory = Far::StencilTableFactoryReal<float>;
    Factory::Options options;
    options.generateIntermediateLevels = false;
    options.generateOffsets = true;
    stencils.reset(Factory::Create(*refiner, options));
    control.resize(m.getNumPoints());
    for (int i = 0; i < m.getNumPoints(); ++i)
      for (int c = 0; c < 3; ++c) control[i].v[c] = m.m_points[i][c];
    points.resize(stencils->GetNumStencils());
  }
  void move(float dz) {
    control[k_movedPoint].v[2] += dz;
    stencils->UpdateValues(control.data(), points.data());
  }
};

constexpr float k_move = 0.1f;

// Whether both sides give the same level 3 once the point has moved.
const Agreement& sameUpdate() {
  static const Agreement same = [] {
    Agreement out;
    OurIncrementalUpdate ours;
    out.expect(ours.built && ours.move(k_move), "our build or update failed");
    OsdFullRecomputation peer;
    peer.move(k_move);
    if (!out.agreed()) return out;
    out.equal(ours.points().size(), (long long)peer.points.size(), "points");
    if (out.agreed())
      comparePointSets(out, pointsOf(ours.points()), pointsOf(peer.points), k_tolerance, "points after the move");
    return out;
  }();
  return same;
}

// The point moves up and back down on alternate runs.
void BM_Solidane_IncrementalUpdate(benchmark::State& state) {
  if (sameUpdate().skipIfDiffer(state)) return;
  OurIncrementalUpdate ours;
  float dz = k_move;
  for (auto _ : state) {
    ours.move(dz);
    dz = -dz;
    benchmark::DoNotOptimize(ours.cc.getResPointModif().getModifIndices().begin());
  }
}

void BM_OpenSubdiv_FullStencilUpdate(benchmark::State& state) {
  if (sameUpdate().skipIfDiffer(state)) return;
  OsdFullRecomputation peer;
  float dz = k_move;
  for (auto _ : state) {
    peer.move(dz);
    dz = -dz;
    benchmark::DoNotOptimize(peer.points.data());
  }
}

void buildArgs(benchmark::internal::Benchmark* b) {
  b->ArgNames({"triangles", "levels"});
  for (int t : {0, 1})
    for (int l : {1, 2, 3}) b->Args({t, l});
  b->Unit(benchmark::kMillisecond)->MinWarmUpTime(k_warmUp);
}

BENCHMARK(BM_Solidane_Build)->Apply(buildArgs);
BENCHMARK(BM_OpenSubdiv_Build)->Apply(buildArgs);
BENCHMARK(BM_Solidane_IncrementalUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenSubdiv_FullStencilUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  keepFreedMemoryInTheHeap();
  RatioReporter reporter;
  if (!runBenchmarks(argc, argv, reporter)) return 1;
  for (int t : {0, 1})
    for (int l : {1, 2, 3}) {
      const std::string args = "/triangles:" + std::to_string(t) + "/levels:" + std::to_string(l) +
                               "/min_warmup_time:" + std::to_string(k_warmUp).substr(0, 5);
      const std::string label = std::string(t ? "Triangle" : "Quad") + " torus, levels 1 to " + std::to_string(l) +
                                ", Solidane / OpenSubdiv build time";
      reporter.printRatio(label.c_str(), "BM_Solidane_Build" + args, "BM_OpenSubdiv_Build" + args);
    }
  // Unlike work, as the label says: the peer has no update of a part.
  reporter.printRatio("One moved point at range 3, Solidane incremental update (the dependent points) / "
                      "OpenSubdiv full recomputation (every point, stencil table) time",
                      "BM_Solidane_IncrementalUpdate", "BM_OpenSubdiv_FullStencilUpdate");
  return 0;
}
