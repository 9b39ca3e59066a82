// What one mouse move costs the primitive tools, without drawing: the cylinder rebuild of
// 1000 × 100 points (the side built, copied into a face set and swapped into the object's
// geometry) and the pole sphere of 127 rows (built, copied, poles merged, swapped), against
// CGAL's Surface_mesh built from the same points and quads, reported as ratios of times. Before
// timing, both sides must give the same numbers of points and faces.
#include "bench/RatioReporter.h"
#include "bench/SameResults.h"

#include "core/MatAff4f.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxGeomModif.h"
#include "geometry/Data/Geometry/VxQuadMeshData.h"
#include "geometry/Operation/Primitives/VxPrimitiveBuilder.h"
#include "applayer/corvane/VxFaceSetGeom.h"
#include "applayer/corvane/VxNodeBuilder.h"
#include "applayer/corvane/VxShape.h"

#include <CGAL/Simple_cartesian.h>
#include <CGAL/Surface_mesh.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int k_columns = 1000;
constexpr int k_rows = 100;
constexpr int k_sphereRows = 127;
constexpr int k_sphereColumns = 2 * k_sphereRows - 2;

using Mesh = CGAL::Surface_mesh<CGAL::Simple_cartesian<float>::Point_3>;
using Vertex = Mesh::Vertex_index;

// Our rebuild: the builder's grid copied into a face set and swapped into the shape.
bool rebuildCylinder(VxShape* shape) {
  VxQuadMeshData grid;
  VxFaceSetData data;
  if (!VxPrimitiveBuilder::makeConeCylinder(grid, 2.0f, 2.0f, 3.0f, k_columns, k_rows, Vector3f(0, 0, 0)) ||
      !data.replaceData(grid, false))
    return false;
  VxGeomModif modif;
  modif.setUndefinedModif();
  return shape->swapGeomData(data, modif);
}

bool rebuildSphere(VxShape* shape) {
  VxQuadMeshData grid;
  VxFaceSetData data;
  if (!VxPrimitiveBuilder::makeSuperSphere(grid, 1.0f, k_sphereRows, k_sphereColumns, 1.0f, 1.0f) ||
      !data.replaceData(grid, false))
    return false;
  data.cleanFaceSet(true, nullptr, nullptr);
  VxGeomModif modif;
  modif.setUndefinedModif();
  return shape->swapGeomData(data, modif);
}

// The peer: the same side (rings of k_columns points from z = h down to 0, the last column
// joined to the first) as a Surface_mesh.
void cgalCylinder(Mesh& mesh) {
  mesh.clear();
  std::vector<Vertex> vertices;
  vertices.reserve(k_columns * k_rows);
  for (int r = 0; r < k_rows; ++r) {
    const float z = 3.0f * float(k_rows - 1 - r) / float(k_rows - 1);
    for (int c = 0; c < k_columns; ++c) {
      const float a = 2.0f * float(M_PI) * float(c) / float(k_columns);
      vertices.push_back(mesh.add_vertex({2.0f * std::cos(a), 2.0f * std::sin(a), z}));
    }
  }
  for (int r = 0; r + 1 < k_rows; ++r)
    for (int c = 0; c < k_columns; ++c) {
      const int d = (c + 1) % k_columns;
      mesh.add_face(vertices[r * k_columns + c], vertices[(r + 1) * k_columns + c], vertices[(r + 1) * k_columns + d],
                    vertices[r * k_columns + d]);
    }
}

// The peer's pole sphere: one point per pole, triangles around the poles, quads between.
void cgalSphere(Mesh& mesh) {
  mesh.clear();
  const int rings = k_sphereRows - 2;
  std::vector<Vertex> vertices;
  vertices.reserve(rings * k_sphereColumns);
  const Vertex north = mesh.add_vertex({0, 0, 1});
  for (int s = 1; s <= rings; ++s) {
    const float theta = float(M_PI) * float(s) / float(k_sphereRows - 1);
    for (int c = 0; c < k_sphereColumns; ++c) {
      const float a = 2.0f * float(M_PI) * float(c) / float(k_sphereColumns);
      vertices.push_back(
          mesh.add_vertex({std::sin(theta) * std::cos(a), std::sin(theta) * std::sin(a), std::cos(theta)}));
    }
  }
  const Vertex south = mesh.add_vertex({0, 0, -1});
  for (int c = 0; c < k_sphereColumns; ++c) {
    const int d = (c + 1) % k_sphereColumns;
    mesh.add_face(north, vertices[c], vertices[d]);
    for (int s = 0; s + 1 < rings; ++s)
      mesh.add_face(vertices[s * k_sphereColumns + c], vertices[(s + 1) * k_sphereColumns + c],
                    vertices[(s + 1) * k_sphereColumns + d], vertices[s * k_sphereColumns + d]);
    mesh.add_face(vertices[(rings - 1) * k_sphereColumns + d], vertices[(rings - 1) * k_sphereColumns + c], south);
  }
}

// A face-set shape held for the run.
VxShape* shapeFor(bool (*rebuild)(VxShape*)) {
  VxShape* shape = VxNodeBuilder::createEmptyFaceSet();
  shape->ref();
  rebuild(shape);
  return shape;
}

const Agreement& sameCounts(bool sphere) {
  static Agreement cylinder, pole;
  static bool made[2] = {false, false};
  Agreement& out = sphere ? pole : cylinder;
  if (!made[sphere]) {
    made[sphere] = true;
    VxShape* shape = shapeFor(sphere ? rebuildSphere : rebuildCylinder);
    const VxFaceSetData& ours = VxFaceSetGeom::cast(shape->getGeometry())->getFaceSetData();
    Mesh mesh;
    (sphere ? cgalSphere : cgalCylinder)(mesh);
    out.equal(ours.getNumPoints(), (long long)mesh.number_of_vertices(), "points");
    out.equal(ours.getNumFaces(), (long long)mesh.number_of_faces(), "faces");
    shape->unref();
  }
  return out;
}

void BM_CylinderCorvane(benchmark::State& state) {
  if (sameCounts(false).skipIfDiffer(state)) return;
  VxShape* shape = shapeFor(rebuildCylinder);
  for (auto _ : state) benchmark::DoNotOptimize(rebuildCylinder(shape));
  shape->unref();
}
BENCHMARK(BM_CylinderCorvane)->Unit(benchmark::kMillisecond);

void BM_CylinderCGAL(benchmark::State& state) {
  if (sameCounts(false).skipIfDiffer(state)) return;
  Mesh mesh;
  for (auto _ : state) {
    cgalCylinder(mesh);
    benchmark::DoNotOptimize(mesh.number_of_faces());
  }
}
BENCHMARK(BM_CylinderCGAL)->Unit(benchmark::kMillisecond);

void BM_SphereCorvane(benchmark::State& state) {
  if (sameCounts(true).skipIfDiffer(state)) return;
  VxShape* shape = shapeFor(rebuildSphere);
  for (auto _ : state) benchmark::DoNotOptimize(rebuildSphere(shape));
  shape->unref();
}
BENCHMARK(BM_SphereCorvane)->Unit(benchmark::kMillisecond);

void BM_SphereCGAL(benchmark::State& state) {
  if (sameCounts(true).skipIfDiffer(state)) return;
  Mesh mesh;
  for (auto _ : state) {
    cgalSphere(mesh);
    benchmark::DoNotOptimize(mesh.number_of_faces());
  }
}
BENCHMARK(BM_SphereCGAL)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  if (!runBenchmarks(argc, argv, reporter)) return 1;
  const double cylinder = reporter.ratio("BM_CylinderCorvane", "BM_CylinderCGAL");
  if (cylinder > 0)
    std::printf("Cylinder rebuild of %d x %d points, Corvane / CGAL time: %.2f\n", k_columns, k_rows, cylinder);
  const double sphere = reporter.ratio("BM_SphereCorvane", "BM_SphereCGAL");
  if (sphere > 0) std::printf("Pole sphere of %d rows, Corvane / CGAL time: %.2f\n", k_sphereRows, sphere);
  return 0;
}
