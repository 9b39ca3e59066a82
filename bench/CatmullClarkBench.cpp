// Catmull-Clark levels 1 to 3 of a quad torus and a triangle torus of about 40,000 faces with a
// texture channel that has seams: our full build against OpenSubdiv building its refiner,
// refining uniformly and interpolating positions and face-varying values, both from the control
// arrays. Then one moved control point at range 3: our incremental update against OpenSubdiv
// recomputing every point through its stencil table. Reported as ratios of times.
#include "bench/RatioReporter.h"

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
#include <malloc.h>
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

void BM_Solidane_Build(benchmark::State& state) {
  const bool triangles = state.range(0) != 0;
  const int levels = static_cast<int>(state.range(1));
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
  const VxFaceSetData& control = mesh(triangles);
  const Descriptor d(control);
  for (auto _ : state) {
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
    benchmark::DoNotOptimize(points[levels].data());
  }
}

// One control point moves back and forth; every run recomputes what depends on it at range 3.
void BM_Solidane_Update(benchmark::State& state) {
  VxFaceSetData control = mesh(false);
  VxFaceSetDesc view(control);
  VxCatmullClarkAlgo cc;
  cc.setControl(view);
  cc.setRange(3);
  cc.buildSmoothing();
  VxGeomPointModif modif;
  modif.setModif(QsArray<int>{1234});
  cc.setCtrlPointModif(modif);
  float sign = 1.0f;
  for (auto _ : state) {
    control.m_points[1234] += Vector3f(0.0f, 0.0f, 0.1f * sign);
    sign = -sign;
    cc.updateSmoothingFromPointModif();
    benchmark::DoNotOptimize(cc.getResPointModif().getModifIndices().begin());
  }
}

void BM_OpenSubdiv_Update(benchmark::State& state) {
  const VxFaceSetData& control = mesh(false);
  const Descriptor d(control);
  std::unique_ptr<Far::TopologyRefiner> refiner(makeRefiner(d.desc));
  refiner->RefineUniform(Far::TopologyRefiner::UniformOptions(3));
  Far::StencilTableFactory::Options options;
  options.generateIntermediateLevels = false;
  options.generateOffsets = true;
  std::unique_ptr<const Far::StencilTable> stencils(Far::StencilTableFactory::Create(*refiner, options));
  std::vector<Point3> points(control.getNumPoints());
  for (int i = 0; i < control.getNumPoints(); ++i)
    for (int c = 0; c < 3; ++c) points[i].v[c] = control.m_points[i][c];
  std::vector<Point3> out(stencils->GetNumStencils());
  float sign = 1.0f;
  for (auto _ : state) {
    points[1234].v[2] += 0.1f * sign;
    sign = -sign;
    stencils->UpdateValues(points.data(), out.data());
    benchmark::DoNotOptimize(out.data());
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
BENCHMARK(BM_Solidane_Update)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenSubdiv_Update)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // Both libraries allocate level arrays of tens of megabytes on every run. Left to the
  // defaults, each run maps them afresh and the times measure the page faults of the machine;
  // keeping freed memory in the heap lets the runs measure the subdivision itself.
  mallopt(M_MMAP_MAX, 0);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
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
  reporter.printRatio("One moved point at range 3, Solidane update / OpenSubdiv stencil update time",
                      "BM_Solidane_Update", "BM_OpenSubdiv_Update");
  return 0;
}
