// Corner normals of a cone of 100,000 segments, whose apex and base centre each carry 100,000
// faces: a point shared by that many faces is where a per-corner scan of the faces around the
// point would cost the square of their number.
//
// The kernel's corner normals (KNormalsCache, the point-to-faces table built once) against
// CGAL's vertex normals on a Surface_mesh of the same cone, in one run, reported as a ratio of
// times. The two compute the same thing when nothing is creased: the normalised sum of the
// normals of the faces around the point, each weighted equally, which is CGAL's equal-weight
// sum (bench/CgalEqualWeightNormals.h; CGAL's public compute_vertex_normals picks the most
// visible normal instead, another result, and takes minutes on this cone). Both sides compute
// the face normals first.
//
// No peer computes creased corner normals (each corner's sum taking only the faces whose normal
// lies within the crease of its own face's). Those of the kernel are timed alone, after their
// values at the apex, the base centre and the rim are checked against that definition read
// directly (the plain per-corner scan, on a sample of corners: it costs the square).
#include "bench/CgalEqualWeightNormals.h"
#include "bench/InterleavedRounds.h"
#include "bench/RatioReporter.h"
#include "bench/SameResults.h"
#include "kernel/KFSData.h"
#include "kernel/KFSTopoCache.h"
#include "kernel/KNormalsCache.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

using Kernel = CgalEqualWeightNormals::Kernel;
using SurfaceMesh = CgalEqualWeightNormals::SurfaceMesh;
using Vertex = SurfaceMesh::Vertex_index;

constexpr int k_segments = 100000;
// Below every cosine: no face is creased away.
constexpr float k_smooth = -2.0f;
// The crease of the kernel's geometry: the cosine of 50.5 degrees.
constexpr float k_creased = 0.63607824f;

struct Cone {
  KFSData faceSet;
  KFSTopoCache topology;
  SurfaceMesh surface;
};

const Cone& cone() {
  static Cone* c = [] {
    auto* out = new Cone;
    QsArray<Vector3f>& points = out->faceSet.getPoints();
    points.push_back(Vector3f(0.0f, 0.0f, 1.0f));  // apex
    points.push_back(Vector3f(0.0f, 0.0f, 0.0f));  // base centre
    for (int s = 0; s < k_segments; ++s) {
      const double a = 2.0 * M_PI * s / k_segments;
      points.push_back(Vector3f(float(std::cos(a)), float(std::sin(a)), 0.0f));
    }
    QsArray<int>& faces = out->faceSet.getFaces();
    QsArray<int>& loops = out->faceSet.getLoops();
    QsArray<int>& corners = out->faceSet.getIndices();
    faces.push_back(0);
    loops.push_back(0);
    for (const Vector3f& p : points) out->surface.add_vertex(Kernel::Point_3(p.x(), p.y(), p.z()));
    auto addTriangle = [&](int a, int b, int c) {
      corners.insert(corners.vend(), {a, b, c});
      loops.push_back(corners.size());
      faces.push_back(loops.size() - 1);
      out->surface.add_face(Vertex(a), Vertex(b), Vertex(c));
    };
    for (int s = 0; s < k_segments; ++s) {
      const int here = 2 + s, next = 2 + (s + 1) % k_segments;
      addTriangle(0, here, next);
      addTriangle(1, next, here);
    }
    out->topology.buildPointToFaces(out->faceSet);
    return out;
  }();
  return *c;
}

// Our corner normals, the face normals included.
void ours(KNormalsCache& normals, float minCos) {
  const Cone& c = cone();
  normals.clear();
  normals.buildVertexNormals(c.faceSet, c.topology.getPointToFacesGroups(), c.topology.getPointToFacesIndices(),
                             minCos);
}

using Peer = CgalEqualWeightNormals;

Peer& peer() {
  static Peer p(cone().surface);
  return p;
}

// Each corner's normal must be its point's normal. Our face normals are computed in single
// precision from triangles whose rim edges are 6e-5 long, where a cross product keeps about
// three digits; CGAL's are computed in double. The creased check reads our own face normals.
constexpr double k_smoothTolerance = 1e-3;
constexpr double k_tolerance = 1e-5;

const Agreement& sameSmoothNormals() {
  static const Agreement same = [] {
    Agreement out;
    KNormalsCache normals;
    ours(normals, k_smooth);
    Peer& p = peer();
    p.compute();
    const QsArray<int>& corners = cone().faceSet.getIndices();
    const QsArray<Vector3f>& mine = normals.getVertexNormals();
    out.equal(mine.size(), corners.size(), "corner normals");
    for (int c = 0; c < mine.size() && out.agreed(); ++c) {
      const Kernel::Vector_3& theirs = p.vertexNormals[Vertex(corners[c])];
      for (int k = 0; k < 3; ++k) out.near(mine[c][k], theirs[k], k_smoothTolerance, "corner normal", c);
    }
    return out;
  }();
  return same;
}

// The creased corner normal of corner c as its definition reads: the normalised sum of the
// normals of the faces around its point that lie within the crease of its own face's normal.
Vector3f creasedByScan(const KNormalsCache& normals, int face, int corner) {
  const Cone& c = cone();
  const QsArray<int>& groups = c.topology.getPointToFacesGroups();
  const QsArray<int>& around = c.topology.getPointToFacesIndices();
  const QsArray<Vector3f>& faceNormals = normals.getFaceNormals();
  const Vector3f& own = faceNormals[face];
  const int p = c.faceSet.getIndices()[corner];
  double sum[3] = {0.0, 0.0, 0.0};
  for (int i = groups[p]; i < groups[p + 1]; ++i) {
    const Vector3f& n = faceNormals[around[i]];
    if (n.dot(own) < k_creased) continue;
    for (int k = 0; k < 3; ++k) sum[k] += n[k];
  }
  const double length = std::sqrt(sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]);
  if (length == 0.0) return own;
  return Vector3f(float(sum[0] / length), float(sum[1] / length), float(sum[2] / length));
}

const Agreement& creasedNormalsAsDefined() {
  static const Agreement same = [] {
    Agreement out;
    KNormalsCache normals;
    ours(normals, k_creased);
    const QsArray<Vector3f>& mine = normals.getVertexNormals();
    out.equal(mine.size(), cone().faceSet.getIndices().size(), "corner normals");
    // Faces 2s (side) and 2s + 1 (base), corners 3f, 3f + 1, 3f + 2: apex or centre, then rim.
    for (int s = 0; s < k_segments && out.agreed(); s += k_segments / 64)
      for (int f : {2 * s, 2 * s + 1})
        for (int corner = 3 * f; corner < 3 * f + 3; ++corner) {
          const Vector3f expected = creasedByScan(normals, f, corner);
          for (int k = 0; k < 3; ++k) out.near(mine[corner][k], expected[k], k_tolerance, "creased corner normal", corner);
        }
    return out;
  }();
  return same;
}

double s_oursMedian = 0.0;
double s_peerMedian = 0.0;

void BM_Smooth_ScenekeepVsCGAL(benchmark::State& state) {
  if (sameSmoothNormals().skipIfDiffer(state)) return;
  KNormalsCache normals;
  Peer& p = peer();
  interleaveRounds(
      state, [&] { ours(normals, k_smooth); }, [&] { p.compute(); }, s_oursMedian, s_peerMedian);
  state.counters["scenekeep_ms"] = s_oursMedian;
  state.counters["cgal_ms"] = s_peerMedian;
}

void BM_Creased_Scenekeep(benchmark::State& state) {
  if (creasedNormalsAsDefined().skipIfDiffer(state)) return;
  KNormalsCache normals;
  for (auto _ : state) {
    ours(normals, k_creased);
    benchmark::DoNotOptimize(normals.getVertexNormals().begin());
  }
}

BENCHMARK(BM_Smooth_ScenekeepVsCGAL)->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(BM_Creased_Scenekeep)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  if (!runBenchmarks(argc, argv, reporter)) return 1;
  if (s_oursMedian > 0.0 && s_peerMedian > 0.0)
    std::printf("Corner normals of a cone of 100,000 segments, nothing creased, Scenekeep / CGAL time: %.2f\n",
                s_oursMedian / s_peerMedian);
  return 0;
}
