#pragma once

// What the mesh boolean benchmarks share: CGAL's side (Surface_mesh copies of our triangles,
// Epick, and its corefinement union or difference), the operands of both sides (the offset
// spheres among them), the volume our result encloses, a result holder keeping the last mesh,
// and the timed first run of the engine on operands just set.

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

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace meshpeers {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Mesh = CGAL::Surface_mesh<Kernel::Point_3>;
namespace PMP = CGAL::Polygon_mesh_processing;

// A triangle mesh as CGAL's Surface_mesh.
inline Mesh meshOf(const VxFaceSetData& s) {
  Mesh m;
  std::vector<Mesh::Vertex_index> v;
  for (const Vector3f& p : s.m_points) v.push_back(m.add_vertex(Kernel::Point_3(p.x(), p.y(), p.z())));
  for (int f = 0; f < s.getNumFaces(); ++f) {
    const int* t = s.getPtrVertices(f, 0);
    m.add_face(v[t[0]], v[t[1]], v[t[2]]);
  }
  return m;
}

// CGAL's union (uniting) or difference first − second; corefining changes both operands.
inline bool corefine(Mesh& first, Mesh& second, bool uniting, Mesh& out) {
  return uniting ? PMP::corefine_and_compute_union(first, second, out)
                 : PMP::corefine_and_compute_difference(first, second, out);
}

// The same of copies of a and b.
inline bool cgalBoolean(const Mesh& a, const Mesh& b, bool uniting, Mesh& out) {
  Mesh first = a, second = b;
  return corefine(first, second, uniting, out);
}

// The same, timed without the copies.
inline void timeCgalBoolean(benchmark::State& state, const Mesh& a, const Mesh& b, bool uniting) {
  for (auto _ : state) {
    state.PauseTiming();
    Mesh first = a, second = b, out;
    state.ResumeTiming();
    corefine(first, second, uniting, out);
    benchmark::DoNotOptimize(out.number_of_faces());
  }
}

inline double enclosedVolume(VxFaceSetData& mesh) {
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

// Two operands as both sides take them: the meshes, set on one engine, and as CGAL meshes.
struct Operands {
  Operands(VxFaceSetData first, VxFaceSetData second) : a(std::move(first)), b(std::move(second)) {
    descA = VxFaceSetDesc(a);
    descB = VxFaceSetDesc(b);
    algo.setObject(VxTypedDataPtr(&descA), nullptr, nullptr, 0);
    algo.setObject(VxTypedDataPtr(&descB), nullptr, nullptr, 1);
    ma = meshOf(a);
    mb = meshOf(b);
  }
  // The descriptions and the engine point into a and b.
  Operands(const Operands&) = delete;
  Operands& operator=(const Operands&) = delete;

  VxFaceSetData a, b;
  VxFaceSetDesc descA, descB;
  VxBooleanOpsAlgo algo;
  Mesh ma, mb;
};

// Two UV spheres of about `triangles` triangles each, the second moved by 0.6 along a slanted
// line; made once for each size.
inline Operands& offsetSpheres(int triangles) {
  static std::map<int, std::unique_ptr<Operands>> made;
  std::unique_ptr<Operands>& in = made[triangles];
  if (!in)
    in = std::make_unique<Operands>(uvSphereMeshOfAbout(triangles, Vector3f(0, 0, 0)),
                                    uvSphereMeshOfAbout(triangles, Vector3f(0.6f, 0.13f, 0.07f)));
  return *in;
}

// Whether code 1 (union) or 3 (A − B) of the engine and CGAL's on the same triangles enclose the
// same volume.
inline void checkSameVolume(Agreement& same, VxBooleanOpsAlgo& algo, const Mesh& a, const Mesh& b, int code) {
  LastMesh ours;
  same.expect(algo.computeResult(ours, static_cast<VxBooleanOpsAlgo::BooleanOpType>(code)) && ours.mesh,
              "our boolean failed");
  Mesh theirs;
  same.expect(cgalBoolean(a, b, code == 1, theirs), "CGAL's boolean failed");
  if (ours.mesh) same.near(enclosedVolume(*ours.mesh), PMP::volume(theirs), 1e-4, "enclosed volume");
}

// computeResult on operands just set, timed: the engine keeps each operand's coplanar clean-up
// between runs, and this is the first run's time, which makes it.
inline void timeFirstRun(benchmark::State& state, VxFaceSetDesc& a, VxFaceSetDesc& b, int code) {
  for (auto _ : state) {
    state.PauseTiming();
    auto algo = std::make_unique<VxBooleanOpsAlgo>();
    algo->setObject(VxTypedDataPtr(&a), nullptr, nullptr, 0);
    algo->setObject(VxTypedDataPtr(&b), nullptr, nullptr, 1);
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

}  // namespace meshpeers
