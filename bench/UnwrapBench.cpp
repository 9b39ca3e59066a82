// Conformal unwrapping of one disc-like chart, a hemisphere of about 50,000 triangles, without
// pins: our VxLSCMUnwrapAlgo::unwrap(false) against CGAL's Surface_mesh_parameterization with
// LSCM_parameterizer_3 (two border vertices fixed, its Eigen solver) on the same mesh, one run
// each, reported as a ratio of times. Both fix two far vertices and solve the same least-squares
// conformal energy, so both flatten the hemisphere with the same small angle distortion: the
// mean over all triangle corners of |angle in the plane - angle in space| is checked before
// timing and reported for both.
#include "bench/RatioReporter.h"
#include "bench/SameResults.h"

#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxFaceSetTopologyCacheData.h"
#include "geometry/Data/Geometry/VxTriangleData.h"
#include "geometry/Operation/Unwrapping/VxLSCMUnwrapAlgo.h"

#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Simple_cartesian.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/Surface_mesh_parameterization/LSCM_parameterizer_3.h>
#include <CGAL/Surface_mesh_parameterization/parameterize.h>
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// 160 segments and 157 rings: 160 + 156 * 320 = 50,080 triangles.
constexpr int k_segments = 160;
constexpr int k_rings = 157;

using Kernel = CGAL::Simple_cartesian<double>;
using SurfaceMesh = CGAL::Surface_mesh<Kernel::Point_3>;
using CgalVertex = SurfaceMesh::Vertex_index;
using UVMap = SurfaceMesh::Property_map<CgalVertex, Kernel::Point_2>;
namespace SMP = CGAL::Surface_mesh_parameterization;

struct Hemisphere {
  std::vector<Vector3f> points;
  std::vector<std::array<int, 3>> triangles;
};

// The upper unit hemisphere: the pole, then rings of k_segments points down to the equator.
const Hemisphere& hemisphere() {
  static const Hemisphere h = [] {
    Hemisphere out;
    const double pi = std::acos(-1.0);
    out.points.push_back(Vector3f(0, 0, 1));
    for (int r = 1; r <= k_rings; ++r) {
      const double polar = 0.5 * pi * r / k_rings;
      for (int s = 0; s < k_segments; ++s) {
        const double a = 2.0 * pi * s / k_segments;
        out.points.push_back(Vector3f(float(std::sin(polar) * std::cos(a)), float(std::sin(polar) * std::sin(a)),
                                      float(std::cos(polar))));
      }
    }
    auto at = [](int ring, int s) { return 1 + (ring - 1) * k_segments + (s % k_segments); };
    for (int s = 0; s < k_segments; ++s) out.triangles.push_back({0, at(1, s), at(1, s + 1)});
    for (int r = 1; r < k_rings; ++r)
      for (int s = 0; s < k_segments; ++s) {
        out.triangles.push_back({at(r, s), at(r + 1, s), at(r + 1, s + 1)});
        out.triangles.push_back({at(r, s), at(r + 1, s + 1), at(r, s + 1)});
      }
    return out;
  }();
  return h;
}

double cornerAngle(double ax, double ay, double az, double bx, double by, double bz) {
  const double dot = ax * bx + ay * by + az * bz;
  const double cx = ay * bz - az * by, cy = az * bx - ax * bz, cz = ax * by - ay * bx;
  return std::atan2(std::sqrt(cx * cx + cy * cy + cz * cz), dot);
}

// Mean |angle in the plane - angle in space| over every corner; uv(t, k) gives corner k of
// triangle t in the plane.
template <class UV>
double meanAngleDistortion(const UV& uv) {
  const Hemisphere& h = hemisphere();
  double sum = 0.0;
  for (size_t t = 0; t < h.triangles.size(); ++t)
    for (int k = 0; k < 3; ++k) {
      const Vector3f& p = h.points[h.triangles[t][k]];
      const Vector3f& q = h.points[h.triangles[t][(k + 1) % 3]];
      const Vector3f& r = h.points[h.triangles[t][(k + 2) % 3]];
      const double space = cornerAngle(q.x() - p.x(), q.y() - p.y(), q.z() - p.z(), r.x() - p.x(), r.y() - p.y(),
                                       r.z() - p.z());
      const auto [pu, pv] = uv(t, k);
      const auto [qu, qv] = uv(t, (k + 1) % 3);
      const auto [ru, rv] = uv(t, (k + 2) % 3);
      const double plane = cornerAngle(qu - pu, qv - pv, 0.0, ru - pu, rv - pv, 0.0);
      sum += std::fabs(plane - space);
    }
  return sum / (3.0 * h.triangles.size());
}

// Ours: the face set of triangles, its triangles as vertex slots (triangle f is face f's slots),
// the topology built before timing as the peer's halfedge mesh is.
struct Ours {
  VxFaceSetData mesh;
  VxFaceSetTopologyCacheData topology;
  QsArray<VxTriangleData> triangles;
  QsArray<int> offsets;

  Ours() {
    const Hemisphere& h = hemisphere();
    for (const Vector3f& p : h.points) mesh.m_points.push_back(p);
    for (const auto& t : h.triangles) {
      const int slot = mesh.m_vertices.size();
      for (int k = 0; k < 3; ++k) mesh.m_vertices.push_back(t[k]);
      mesh.m_loops.push_back(mesh.m_vertices.size());
      mesh.m_faces.push_back(mesh.m_loops.size() - 1);
      triangles.push_back(VxTriangleData(slot, slot + 1, slot + 2));
    }
    offsets.assignArithmeticalSuite(int(h.triangles.size()) + 1, 0, 1);
    topology.buildCache(1 | 2 | 8 | 16, mesh);
  }
  bool run() {
    mesh.clearUVs();
    VxLSCMUnwrapAlgo algo;
    algo.setFSData(&mesh, &topology);
    algo.setTriangles(&triangles, &offsets);
    algo.setInitProjType(0);
    algo.setInitProjAxis(Vector3f(0, 0, 1));
    return algo.unwrap(false);
  }
  double distortion() const {
    const VxCoordsUVWData& tex = mesh.getTexCoords();
    return meanAngleDistortion([&](size_t t, int k) {
      const Vector2f& uv = tex.m_uv[tex.m_indices[3 * t + k]];
      return std::pair<double, double>(uv.x(), uv.y());
    });
  }
};

struct Peer {
  SurfaceMesh mesh;
  UVMap uv;

  Peer() {
    const Hemisphere& h = hemisphere();
    for (const Vector3f& p : h.points) mesh.add_vertex(Kernel::Point_3(p.x(), p.y(), p.z()));
    for (const auto& t : h.triangles) mesh.add_face(CgalVertex(t[0]), CgalVertex(t[1]), CgalVertex(t[2]));
    uv = mesh.add_property_map<CgalVertex, Kernel::Point_2>("v:uv").first;
  }
  bool run() {
    const auto border = CGAL::Polygon_mesh_processing::longest_border(mesh).first;
    return SMP::parameterize(mesh, SMP::LSCM_parameterizer_3<SurfaceMesh>(), border, uv) == SMP::OK;
  }
  double distortion() const {
    const Hemisphere& h = hemisphere();
    return meanAngleDistortion([&](size_t t, int k) {
      const Kernel::Point_2& p = uv[CgalVertex(h.triangles[t][k])];
      return std::pair<double, double>(p.x(), p.y());
    });
  }
};

Ours& ours() {
  static Ours o;
  return o;
}
Peer& peer() {
  static Peer p;
  return p;
}

double s_oursDistortion = 0.0;
double s_peerDistortion = 0.0;

// Both solve and flatten with a small angle distortion, ours no worse than half as good again.
const Agreement& bothFlatten() {
  static const Agreement same = [] {
    Agreement out;
    out.expect(ours().run(), "our unwrap failed");
    out.expect(peer().run(), "the peer's parameterisation failed");
    s_oursDistortion = ours().distortion();
    s_peerDistortion = peer().distortion();
    out.expect(s_oursDistortion < 0.05, "our mean angle distortion " + std::to_string(s_oursDistortion));
    out.expect(s_peerDistortion < 0.05, "the peer's mean angle distortion " + std::to_string(s_peerDistortion));
    out.expect(s_oursDistortion <= 1.5 * s_peerDistortion + 1e-6, "ours distorts more than the peer");
    return out;
  }();
  return same;
}

void BM_Unwrap_Solidane(benchmark::State& state) {
  if (bothFlatten().skipIfDiffer(state)) return;
  for (auto _ : state) benchmark::DoNotOptimize(ours().run());
  state.counters["angle_distortion"] = s_oursDistortion;
}

void BM_Unwrap_CGAL(benchmark::State& state) {
  if (bothFlatten().skipIfDiffer(state)) return;
  for (auto _ : state) benchmark::DoNotOptimize(peer().run());
  state.counters["angle_distortion"] = s_peerDistortion;
}

BENCHMARK(BM_Unwrap_Solidane)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Unwrap_CGAL)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  if (!runBenchmarks(argc, argv, reporter)) return 1;
  std::printf("Mean angle distortion (radians): Solidane %.5f, CGAL %.5f\n", s_oursDistortion, s_peerDistortion);
  reporter.printRatio("Unwrap of a 50,000-triangle hemisphere, Solidane / CGAL time", "BM_Unwrap_Solidane/iterations:1",
                      "BM_Unwrap_CGAL/iterations:1");
  return 0;
}
