// Thickening of a flat open grid of 100,000 quads into a closed solid (type 33: the skin
// reversed, an offset skin and a rim along the boundary) against CGAL's extrude_mesh with normal
// functors: the bottom left in place, the top moved by the thickness along the equal-weight
// vertex normals (bench/CgalEqualWeightNormals.h), which CGAL computes inside the timed loop as
// our thickening computes its point normals. Before timing, both must give the same point set,
// and our faces must be CGAL's with each of its rim triangle pairs one quad. Each side runs once
// before it is timed. Reported as a ratio of times.
#include "bench/CgalEqualWeightNormals.h"
#include "bench/RatioReporter.h"
#include "bench/SameResults.h"

#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxFaceSetDesc.h"
#include "geometry/Operation/MeshEdit/VxThicknessAlgo.h"

#include <CGAL/Polygon_mesh_processing/extrude.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

using Kernel = CgalEqualWeightNormals::Kernel;
using SurfaceMesh = CgalEqualWeightNormals::SurfaceMesh;
using Vertex = SurfaceMesh::Vertex_index;

constexpr int k_columns = 400;
constexpr int k_rows = 250;
constexpr float k_thickness = 0.5f;

struct Grid {
  VxFaceSetData faceSet;
  SurfaceMesh surface;
};

// Point (i, j) at index i + j (columns + 1), faces counter-clockwise seen from +z.
const Grid& grid() {
  static const Grid* g = [] {
    auto* out = new Grid;
    const int row = k_columns + 1;
    for (int j = 0; j <= k_rows; ++j)
      for (int i = 0; i <= k_columns; ++i) {
        out->faceSet.m_points.push_back(Vector3f(float(i), float(j), 0.0f));
        out->surface.add_vertex(Kernel::Point_3(i, j, 0.0));
      }
    for (int j = 0; j < k_rows; ++j)
      for (int i = 0; i < k_columns; ++i) {
        const int a = i + j * row, b = a + 1, c = b + row, d = a + row;
        out->faceSet.addFace(QsArray<int>{a, b, c, d});
        out->surface.add_face(Vertex(a), Vertex(b), Vertex(c), Vertex(d));
      }
    return out;
  }();
  return *g;
}

bool ourThickening(VxFaceSetData& result) {
  static VxFaceSetData shape = grid().faceSet;
  VxThicknessAlgo algo;
  algo.setShape(VxFaceSetDesc(shape));
  algo.setThickness(k_thickness);
  return algo.buildThickness(result);
}

// The top copy's points moved along the input's vertex normals.
struct MoveAlongNormal {
  SurfaceMesh* output;
  const CgalEqualWeightNormals* normals;
  void operator()(Vertex in, Vertex out) const {
    output->point(out) = output->point(out) + normals->vertexNormals[in] * double(k_thickness);
  }
};

struct LeaveInPlace {
  void operator()(Vertex, Vertex) const {}
};

void peerThickening(CgalEqualWeightNormals& normals, SurfaceMesh& output) {
  normals.compute();
  CGAL::Polygon_mesh_processing::extrude_mesh(normals.surface, output, LeaveInPlace(),
                                              MoveAlongNormal{&output, &normals});
}

const Agreement& sameThickening() {
  static const Agreement same = [] {
    Agreement out;
    VxFaceSetData ours;
    out.expect(ourThickening(ours), "our thickening failed");
    CgalEqualWeightNormals normals(grid().surface);
    SurfaceMesh peer;
    peerThickening(normals, peer);
    const long long faces = k_columns * k_rows, rimTriangles = (long long)peer.number_of_faces() - 2 * faces;
    if (out.agreed()) out.equal(ours.getNumPoints(), peer.number_of_vertices(), "points");
    if (out.agreed()) out.equal(ours.getNumFaces(), 2 * faces + rimTriangles / 2, "faces");
    if (out.agreed()) {
      std::vector<BenchPoint> mine, theirs;
      for (const Vector3f& p : ours.m_points) mine.push_back({p.x(), p.y(), p.z()});
      for (Vertex v : peer.vertices()) {
        const Kernel::Point_3& p = peer.point(v);
        theirs.push_back({p.x(), p.y(), p.z()});
      }
      comparePointSets(out, mine, theirs, 1e-5, "thickened points");
    }
    return out;
  }();
  return same;
}

void BM_Solidane(benchmark::State& state) {
  if (sameThickening().skipIfDiffer(state)) return;
  for (auto _ : state) {
    VxFaceSetData result;
    benchmark::DoNotOptimize(ourThickening(result));
  }
}
BENCHMARK(BM_Solidane)->Unit(benchmark::kMillisecond);

void BM_CGAL(benchmark::State& state) {
  if (sameThickening().skipIfDiffer(state)) return;
  CgalEqualWeightNormals normals(grid().surface);
  for (auto _ : state) {
    SurfaceMesh output;
    peerThickening(normals, output);
    benchmark::DoNotOptimize(output.number_of_faces());
  }
}
BENCHMARK(BM_CGAL)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  if (!runBenchmarks(argc, argv, reporter)) return 1;
  const double ratio = reporter.ratio("BM_Solidane", "BM_CGAL");
  if (ratio > 0) std::printf("Type-33 thickening of a 100,000-quad grid, Solidane / CGAL time: %.2f\n", ratio);
  return 0;
}
