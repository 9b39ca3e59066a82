#include "core/LUDecomp.h"
#include "core/QsBoolArray.h"
#include "geometry/Data/Geometry/VxEdgeData.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxFaceSetDesc.h"
#include "geometry/Data/Geometry/VxFaceSetTopologyCacheData.h"
#include "geometry/Data/Geometry/VxGeomModifData.h"
#include "geometry/Operation/Fillets/VxFilletGeometry.h"
#include "geometry/Operation/Fillets/VxFilletInfo.h"
#include "geometry/Operation/Fillets/VxFilletSurfaceAlgo.h"
#include "geometry/Operation/Primitives/VxPrimitiveBuilder.h"
#include "geometry/Operation/tests/FilletTestMeshes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using FilletTests::meshOf;
using FilletTests::unitCube;

// A pentagonal bipyramid: two five-valent apexes (points 5 and 6) and five four-valent points.
VxFaceSetData bipyramid() {
  std::vector<Vector3f> points;
  for (int k = 0; k < 5; ++k) {
    const float a = float(k) * 2.0f * 3.14159265f / 5.0f;
    points.emplace_back(std::cos(a), std::sin(a), 0.0f);
  }
  points.emplace_back(0.0f, 0.0f, 1.0f);
  points.emplace_back(0.0f, 0.0f, -1.0f);
  std::vector<std::vector<int>> faces;
  for (int k = 0; k < 5; ++k) {
    faces.push_back({k, (k + 1) % 5, 5});
    faces.push_back({(k + 1) % 5, k, 6});
  }
  return meshOf(points, faces);
}

struct FilletRun {
  bool built = false;
  VxFaceSetData out;
};

// Rounds the flagged edges (all when allEdges) of mesh with radius r at every point.
FilletRun filletMesh(VxFaceSetData mesh, float r, int range, bool allEdges, const std::vector<int>& edges = {},
                     const std::vector<int>& points = {}) {
  FilletRun run;
  VxFilletSurfaceAlgo algo;
  if (!algo.setControl(VxFaceSetDesc(mesh))) return run;
  QsBoolArray edgeFlags(allEdges ? 64 : 0, allEdges);
  for (int e : edges) edgeFlags.setAutoResize(e);
  QsBoolArray pointFlags;
  for (int p : points) pointFlags.setAutoResize(p);
  algo.setFlags(pointFlags, edgeFlags);
  algo.setRange(range);
  algo.setPointRadii(QsArray<float>(mesh.m_points.size(), r));
  run.built = algo.buildFilletSurface(run.out);
  LUDecomp::trashRESNUM();
  return run;
}

// Every index valid, every point finite, every loop at least three slots.
void expectSound(const VxFaceSetData& fs) {
  for (const Vector3f& p : fs.m_points)
    ASSERT_TRUE(std::isfinite(p.x()) && std::isfinite(p.y()) && std::isfinite(p.z()));
  for (int v : fs.m_vertices) {
    ASSERT_GE(v, 0);
    ASSERT_LT(v, fs.m_points.size());
  }
  for (int l = 0; l + 1 < fs.m_loops.size(); ++l) EXPECT_GE(fs.m_loops[l + 1] - fs.m_loops[l], 3);
}

struct Closure {
  bool closed = true;      // every edge in exactly two faces
  bool oriented = true;    // every directed edge once
  int euler = 0;           // V - E + F over the points used
};

Closure closureOf(const VxFaceSetData& fs) {
  Closure c;
  std::map<std::pair<int, int>, int> directed;
  std::map<std::pair<int, int>, int> undirected;
  std::vector<bool> used(fs.m_points.size(), false);
  for (int l = 0; l + 1 < fs.m_loops.size(); ++l) {
    const int b = fs.m_loops[l], n = fs.m_loops[l + 1] - b;
    for (int i = 0; i < n; ++i) {
      const int u = fs.m_vertices[b + i], v = fs.m_vertices[b + (i + 1) % n];
      used[u] = true;
      ++directed[{u, v}];
      ++undirected[{std::min(u, v), std::max(u, v)}];
    }
  }
  for (const auto& d : directed)
    if (d.second != 1) c.oriented = false;
  for (const auto& u : undirected)
    if (u.second != 2) c.closed = false;
  int numUsed = 0;
  for (bool u : used) numUsed += u ? 1 : 0;
  c.euler = numUsed - int(undirected.size()) + (fs.m_faces.size() - 1);
  return c;
}

// Sound, closed, consistently oriented and of Euler characteristic 2.
void expectClosedSolid(const VxFaceSetData& fs) {
  expectSound(fs);
  const Closure c = closureOf(fs);
  EXPECT_TRUE(c.closed);
  EXPECT_TRUE(c.oriented);
  EXPECT_EQ(c.euler, 2);
}

int countFacesOfSize(const VxFaceSetData& fs, int size) {
  int count = 0;
  for (int l = 0; l + 1 < fs.m_loops.size(); ++l) count += fs.m_loops[l + 1] - fs.m_loops[l] == size ? 1 : 0;
  return count;
}

VxFaceSetData octahedron() {
  return meshOf({{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}},
                {{0, 1, 4}, {1, 2, 4}, {2, 3, 4}, {3, 0, 4}, {1, 0, 5}, {2, 1, 5}, {3, 2, 5}, {0, 3, 5}});
}
// An L-shaped prism: a concave edge along z at (1, 1).
VxFaceSetData lPrism() {
  std::vector<Vector3f> pts = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}};
  for (int k = 0; k < 6; ++k) pts.push_back(pts[k] + Vector3f(0, 0, 1));
  std::vector<std::vector<int>> faces = {{0, 5, 4, 3, 2, 1}, {6, 7, 8, 9, 10, 11}};
  for (int k = 0; k < 6; ++k) faces.push_back({k, (k + 1) % 6, (k + 1) % 6 + 6, k + 6});
  return meshOf(pts, faces);
}
int edgeCountOf(VxFaceSetData mesh) {
  VxFaceSetTopologyCacheData topo;
  topo.buildCache(1, mesh);
  return topo.m_edges.getEdges().size();
}

int edgeIndex(VxFaceSetData mesh, int a, int b) {
  VxFaceSetTopologyCacheData topo;
  topo.buildCache(1, mesh);
  const QsArray<VxEdgeData>& edges = topo.m_edges.getEdges();
  for (int e = 0; e < edges.size(); ++e)
    if (edges[e].getFirst() == std::min(a, b) && edges[e].getSecond() == std::max(a, b)) return e;
  return -1;
}

}  // namespace

TEST(VxFilletSurfaceAlgoMeshTest, NothingFlaggedCopiesEveryPointOnceAndEveryFace) {
  // The cube, and a square with a square hole: one face of two loops.
  VxFaceSetData holed = meshOf({{0, 0, 0}, {3, 0, 0}, {3, 3, 0}, {0, 3, 0}, {1, 1, 0}, {1, 2, 0}, {2, 2, 0}, {2, 1, 0}},
                               {{0, 1, 2, 3}, {4, 5, 6, 7}});
  holed.m_faces = {0, 2};
  for (const VxFaceSetData& mesh : {unitCube(), holed}) {
    const FilletRun run = filletMesh(mesh, 0.2f, 2, false);
    ASSERT_TRUE(run.built);
    ASSERT_EQ(run.out.m_points.size(), mesh.m_points.size());
    for (int p = 0; p < mesh.m_points.size(); ++p) EXPECT_EQ(run.out.m_points[p], mesh.m_points[p]);
    EXPECT_EQ(run.out.m_faces, mesh.m_faces);
    EXPECT_EQ(run.out.m_loops, mesh.m_loops);
    EXPECT_EQ(run.out.m_vertices, mesh.m_vertices);
  }
}

TEST(VxFilletSurfaceAlgoMeshTest, CubeWithAllEdgesRoundedIsClosedWithSphereCorners) {
  const float r = 0.2f;
  for (int range : {0, 1, 2, 3}) {
    SCOPED_TRACE(range);
    const FilletRun run = filletMesh(unitCube(), r, range, true);
    ASSERT_TRUE(run.built);
    expectClosedSolid(run.out);
    // 6 face copies, 12 strips of 2h quads, 8 sphere portions of 3h^2 quads (a triangle at h = 0).
    const int h = range;
    const int strip = h > 0 ? 2 * h : 1;
    EXPECT_EQ(run.out.getNumFaces(), 6 + 12 * strip + 8 * (h > 0 ? 3 * h * h : 1));
    // Every point in a corner box lies on that corner's sphere.
    for (const Vector3f& p : run.out.m_points) {
      Vector3f centre;
      bool inCorner = true;
      for (int a = 0; a < 3; ++a) {
        const bool low = p[a] <= r + 1e-5f, high = p[a] >= 1.0f - r - 1e-5f;
        inCorner = inCorner && (low || high);
        centre[a] = p[a] < 0.5f ? r : 1.0f - r;
      }
      if (inCorner) {
        EXPECT_NEAR((p - centre).norm(), r, r * 0.0005f) << p.x() << " " << p.y() << " " << p.z();
      }
    }
  }
}

TEST(VxFilletSurfaceAlgoMeshTest, StripsBetweenArcsAreQuadsAndAgainstAPointFans) {
  // One cube edge between points 0 and 1: each end is a three-edge point with one filleted edge,
  // so the strip runs between two arcs, 2h quadrilaterals (one at range 0). With point 0 flagged
  // as well, that end stays a sharp peak and the strip is a fan of 2h triangles (one at range 0).
  const int edge = edgeIndex(unitCube(), 0, 1);
  for (int range : {0, 1, 2}) {
    SCOPED_TRACE(range);
    const int strip = range > 0 ? 2 * range : 1;
    const FilletRun arcs = filletMesh(unitCube(), 0.2f, range, false, {edge});
    ASSERT_TRUE(arcs.built);
    expectClosedSolid(arcs.out);
    EXPECT_EQ(arcs.out.getNumFaces(), 6 + strip);
    const FilletRun fan = filletMesh(unitCube(), 0.2f, range, false, {edge}, {0});
    ASSERT_TRUE(fan.built);
    expectClosedSolid(fan.out);
    EXPECT_EQ(fan.out.getNumFaces(), 6 + strip);
    EXPECT_EQ(countFacesOfSize(fan.out, 3), strip);
  }
}

TEST(VxFilletSurfaceAlgoMeshTest, OneRoundedEdgeCutsTheOppositeFacesAlongTheArc) {
  for (int range : {1, 3}) {
    SCOPED_TRACE(range);
    const FilletRun run = filletMesh(unitCube(), 0.25f, range, false, {0});
    ASSERT_TRUE(run.built);
    expectClosedSolid(run.out);
    // The two faces across the edge's ends each take the whole arc: 4 - 1 + 2h + 1 corners.
    EXPECT_EQ(countFacesOfSize(run.out, 4 + 2 * range), 2);
    EXPECT_EQ(run.out.getNumFaces(), 6 + 2 * range);
  }
}

TEST(VxFilletSurfaceAlgoMeshTest, BipyramidClosesWithGregoryAndCoonsCorners) {
  for (int range : {1, 2, 3}) {
    SCOPED_TRACE(range);
    const int h = range;
    const FilletRun run = filletMesh(bipyramid(), 0.15f, range, true);
    ASSERT_TRUE(run.built);
    expectClosedSolid(run.out);
    // 10 face copies, 15 strips of 2h quads, two five-sided corners of 5h^2 quads and five
    // four-sided corners of 4h^2.
    EXPECT_EQ(run.out.getNumFaces(), 10 + 15 * 2 * h + 2 * 5 * h * h + 5 * 4 * h * h);
    // Arc points (2h per edge end), Gregory points 1 + 5h(h - 1) per apex, Coons (2h - 1)^2.
    EXPECT_EQ(run.out.m_points.size(),
              30 * 2 * h + 2 * (1 + 5 * h * (h - 1)) + 5 * (2 * h - 1) * (2 * h - 1));
  }
}

TEST(VxFilletSurfaceAlgoMeshTest, FivePointCornerMakesAClosedLoopOfFiveArcs) {
  const VxFaceSetData mesh = bipyramid();
  // Apex 5: edges to 0 ... 4 and faces k = (k, k + 1, 5), in fan order edge k between faces
  // k - 1 and k.
  QsArray<VxEdgeData> edges;
  for (int k = 0; k < 5; ++k) edges.push_back(VxEdgeData(k, 5));
  VxFilletInfo info;
  info.m_radius = info.m_radius2 = 0.2f;
  info.m_edgeArcs.assign(5);
  info.m_faceArcs.assign(5);
  for (int k = 0; k < 5; ++k) {
    info.m_edgeArcs[k].Init_FILLET_ARC(k);
    info.m_faceArcs[k].Init_FILLET_ARC(2 * k);
  }
  info.m_numFilletEdges = 5;
  const QsBoolArray edgeFlags(5, true);
  const QsBoolArray pointFlags;
  const int h = 2;
  VxFaceSetData out;
  info.ComputeArcsPoints(out, mesh, edges, edgeFlags, pointFlags, 5, h);
  ASSERT_TRUE(info.m_flags & VxFilletInfo::PATCH);
  ASSERT_EQ(out.m_points.size(), 5 * 2 * h);
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(info.m_edgeArcs[k].m_type, VxFilletArc::FILLET_ARC);
    EXPECT_EQ(info.m_edgeArcs[k].m_lastIndex, info.m_edgeArcs[(k + 1) % 5].m_firstIndex);
    // Each face is cut at one point: the meeting point of its two arcs.
    EXPECT_EQ(info.m_faceArcs[k].m_type, VxFilletArc::FILLET_POINT);
    EXPECT_EQ(info.m_faceArcs[k].m_firstIndex, info.m_edgeArcs[(k + 1) % 5].m_firstIndex);
  }
  VxGeomModifData modif;
  info.GenSurfaceByVertex(out, modif, mesh, edges, edgeFlags, pointFlags, 5, h, Vector3f(0, 0, 1));
  EXPECT_EQ(out.m_points.size(), 5 * 2 * h + 1 + 5 * h * (h - 1));
  EXPECT_EQ(out.getNumFaces(), 5 * h * h);
  expectSound(out);
}

TEST(VxFilletSurfaceAlgoMeshTest, BorderPointOfFiveEdgesIsAPeakWithoutPatch) {
  VxFilletInfo info;
  info.m_edgeArcs.assign(6);
  info.m_faceArcs.assign(5);
  info.m_numFilletEdges = 4;
  info.m_flags = VxFilletInfo::PATCH;
  VxFaceSetData out, control;
  VxGeomModifData modif;
  info.GenSurfaceByVertex(out, modif, control, QsArray<VxEdgeData>(), QsBoolArray(), QsBoolArray(), 0, 2,
                          Vector3f(0, 0, 1));
  EXPECT_TRUE(info.m_flags & VxFilletInfo::PEAK);
  EXPECT_EQ(out.getNumFaces(), 0);
  EXPECT_EQ(out.m_points.size(), 0);
}

TEST(VxFilletSurfaceAlgoMeshTest, FlaggedBorderEdgeIsNotRounded) {
  // Two quads side by side: every edge but the middle one is a border edge.
  const VxFaceSetData sheet =
      meshOf({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}}, {{0, 1, 4, 3}, {1, 2, 5, 4}});
  const FilletRun flagged = filletMesh(sheet, 0.2f, 2, true);
  const FilletRun plain = filletMesh(sheet, 0.2f, 2, false);
  ASSERT_TRUE(flagged.built);
  ASSERT_TRUE(plain.built);
  expectSound(flagged.out);
  EXPECT_EQ(plain.out.m_vertices, sheet.m_vertices);
  // The middle edge between two coplanar faces is rounded flat; no border edge makes a strip.
  EXPECT_EQ(flagged.out.getNumFaces(), 2 + 2 * 2);
}

TEST(VxFilletSurfaceAlgoMeshTest, RefusedInputLeavesTheOutputUntouched) {
  const VxFaceSetData cube = unitCube();
  VxFaceSetData bad = cube;
  bad.m_points[3] = Vector3f(std::numeric_limits<float>::quiet_NaN(), 0, 0);
  VxFilletSurfaceAlgo refused;
  EXPECT_FALSE(refused.setControl(VxFaceSetDesc()));
  EXPECT_FALSE(refused.setControl(VxFaceSetDesc(bad)));
  // A point on no face: the fans cannot be built.
  VxFaceSetData loose = cube;
  loose.m_points.push_back(Vector3f(5, 5, 5));
  VxFilletSurfaceAlgo alone;
  EXPECT_FALSE(alone.setControl(VxFaceSetDesc(loose)));

  const VxFaceSetData marker = meshOf({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, {{0, 1, 2}});
  auto untouched = [&marker](const VxFaceSetData& out) {
    EXPECT_EQ(out.m_points.size(), marker.m_points.size());
    EXPECT_EQ(out.m_vertices, marker.m_vertices);
    EXPECT_EQ(out.m_loops, marker.m_loops);
  };
  struct Case {
    const char* what;
    bool control, range, radii, shortRadii, nanRadius;
  };
  const Case cases[] = {
      {"no control", false, true, true, false, false},     {"no range", true, false, true, false, false},
      {"no radius", true, true, false, false, false},      {"radii short", true, true, true, true, false},
      {"radius not finite", true, true, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VxFilletSurfaceAlgo algo;
    VxFaceSetData mesh = cube;
    if (c.control) {
      ASSERT_TRUE(algo.setControl(VxFaceSetDesc(mesh)));
    }
    if (c.range) algo.setRange(1);
    QsArray<float> radii(c.shortRadii ? 7 : 8, 0.2f);
    if (c.nanRadius) radii[2] = std::numeric_limits<float>::infinity();
    if (c.radii) algo.setPointRadii(radii);
    algo.setFlags(QsBoolArray(), QsBoolArray(12, true));
    VxFaceSetData out = marker;
    EXPECT_FALSE(algo.buildFilletSurface(out));
    untouched(out);
  }
  VxFaceSetData out = marker;
  EXPECT_FALSE(refused.buildFilletSurface(out));
  untouched(out);
}

TEST(VxFilletSurfaceAlgoMeshTest, OversizedRadiiAndDegenerateEdgesStaySound) {
  // A cube whose top face has collapsed to a segment (points 4 = 5 and 6 = 7); radii far larger
  // than the faces, zero or negative: the result may fold but stays finite with valid indices.
  VxFaceSetData squashed = unitCube();
  squashed.m_points[5] = squashed.m_points[4];
  squashed.m_points[6] = squashed.m_points[7];
  // Two cubes touching at one corner: that point has two fans of faces. The second cube's
  // corner 0 is the first's corner 6, its corners 1 ... 7 are points 8 ... 14.
  const VxFaceSetData cube = unitCube();
  std::vector<Vector3f> points(cube.m_points.vbegin(), cube.m_points.vend());
  for (int p = 1; p < 8; ++p) points.push_back(cube.m_points[p] + Vector3f(1, 1, 1));
  std::vector<std::vector<int>> faces;
  for (int c = 0; c < 2; ++c)
    for (int f = 0; f < 6; ++f) {
      std::vector<int> loop;
      for (int slot = cube.m_loops[f]; slot < cube.m_loops[f + 1]; ++slot) {
        const int v = cube.m_vertices[slot];
        loop.push_back(c == 0 ? v : (v == 0 ? 6 : 7 + v));
      }
      faces.push_back(loop);
    }
  const VxFaceSetData touching = meshOf(points, faces);
  for (const VxFaceSetData& mesh : {squashed, unitCube(), touching}) {
    for (float r : {0.2f, 5.0f, 0.0f, -0.2f}) {
      for (int range : {0, 2}) {
        const FilletRun run = filletMesh(mesh, r, range, true, {}, {});
        ASSERT_TRUE(run.built);
        expectSound(run.out);
      }
    }
  }
}


TEST(VxFilletSurfaceAlgoMeshTest, EveryCornerKindKeepsTheSolidClosedAndOriented) {
  // Corners of three faces (sphere, torus and the special torus of two filleted edges at the
  // L prism's concave corner), of four edges (one, two neighbouring, three or all filleted), of
  // five with plain edges, and a rounded point.
  struct Case {
    const char* name;
    VxFaceSetData mesh;
    bool all;
    std::vector<std::pair<int, int>> edges;
    std::vector<int> points;
  };
  const Case cases[] = {
      {"octahedron, all edges", octahedron(), true, {}, {}},
      {"octahedron, one edge", octahedron(), false, {{0, 1}}, {}},
      {"octahedron, two neighbouring edges", octahedron(), false, {{0, 1}, {0, 4}}, {}},
      {"octahedron, two opposite edges", octahedron(), false, {{0, 1}, {0, 3}}, {}},
      {"octahedron, three edges of a point", octahedron(), false, {{0, 1}, {0, 4}, {0, 3}}, {}},
      {"cube, two edges of a corner", unitCube(), false, {{0, 1}, {0, 3}}, {}},
      {"cube, rounded corner", unitCube(), false, {}, {6}},
      {"L prism, all edges", lPrism(), true, {}, {}},
      {"L prism, concave edge", lPrism(), false, {{3, 9}}, {}},
      {"L prism, concave edge and one more", lPrism(), false, {{2, 3}, {3, 9}}, {}},
      {"L prism, the other two at the concave corner", lPrism(), false, {{3, 4}, {3, 9}}, {}},
      {"L prism, two convex edges at the concave corner", lPrism(), false, {{2, 3}, {3, 4}}, {}},
      {"L prism, three edges at the concave corner", lPrism(), false, {{2, 3}, {3, 4}, {3, 9}}, {}},
      {"bipyramid, apex with plain edges", bipyramid(), false, {{0, 5}, {1, 5}, {3, 5}, {0, 1}, {1, 2}}, {}},
      {"bipyramid, apex with one plain edge", bipyramid(), false, {{0, 5}, {1, 5}, {2, 5}, {3, 5}}, {}},
      {"bipyramid, apexes and equator mixed", bipyramid(), false, {{0, 1}, {1, 2}, {2, 3}, {0, 5}, {1, 6}, {2, 5}}, {}},
  };
  for (const Case& c : cases) {
    std::vector<int> edges;
    for (const auto& e : c.edges) edges.push_back(edgeIndex(c.mesh, e.first, e.second));
    for (int range : {0, 1, 2}) {
      SCOPED_TRACE(std::string(c.name) + ", range " + std::to_string(range));
      const FilletRun run = filletMesh(c.mesh, 0.15f, range, c.all, edges, c.points);
      ASSERT_TRUE(run.built);
      expectClosedSolid(run.out);
    }
  }
}

TEST(VxFilletSurfaceAlgoMeshTest, ConvexSolidsLoseMaterialOnly) {
  // Rounding every edge of a convex solid only cuts material away: every new point lies inside
  // every face plane, and the new points stay within the radius' reach of the old surface.
  const VxFaceSetData solids[] = {unitCube(), octahedron(), bipyramid()};
  for (const VxFaceSetData& solid : solids) {
    for (int range : {1, 3}) {
      SCOPED_TRACE(range);
      const float r = 0.12f;
      const FilletRun run = filletMesh(solid, r, range, true);
      ASSERT_TRUE(run.built);
      for (const Vector3f& p : run.out.m_points) {
        float nearest = 1e9f;
        for (int f = 0; f < solid.getNumFaces(); ++f) {
          const Vector3f n = solid.getFaceNormal(f);
          const float d = n * (p - solid.m_points[solid.m_vertices[solid.m_loops[solid.m_faces[f]]]]);
          EXPECT_LE(d, 1e-4f);
          nearest = std::fmin(nearest, -d);
        }
        EXPECT_LE(nearest, 2.0f * r);
      }
    }
  }
}

TEST(VxFilletSurfaceAlgoMeshTest, RefusedNSidedPatchClosesTheCornerWithOnePolygon) {
  // Five sides whose Bezier curves do not meet end to end: the N-sided algorithm refuses them,
  // and the corner is closed by one polygon through its 5 * 2h boundary points.
  const int h = 2;
  VxFaceSetData out;
  QsArray<VxFilletArc> arcs(5);
  for (int s = 0; s < 5; ++s) {
    arcs[s].m_type = VxFilletArc::FILLET_ARC;
    arcs[s].m_firstIndex = s * 2 * h;
    arcs[s].m_lastIndex = ((s + 1) % 5) * 2 * h;
    for (int k = 0; k < 4; ++k) arcs[s].m_bezier[k] = Vector3f(float(s), float(k), 0.0f);
  }
  for (int i = 0; i < 5 * 2 * h; ++i) out.m_points.push_back(Vector3f(float(i), 0, 0));
  QsArray<VxFilletArc*> sides;
  for (VxFilletArc& arc : arcs) sides.push_back(&arc);
  GenGregorySurf(out, sides, h, nullptr, nullptr);
  ASSERT_EQ(out.getNumFaces(), 1);
  EXPECT_EQ(out.m_points.size(), 5 * 2 * h);
  ASSERT_EQ(out.m_vertices.size(), 5 * 2 * h);
  for (int i = 0; i < 5 * 2 * h; ++i) EXPECT_EQ(out.m_vertices[i], i);
  // Range 0: one polygon of the sides' first points; fewer than three sides make nothing.
  VxFaceSetData flat;
  for (int i = 0; i < 5 * 2 * h; ++i) flat.m_points.push_back(Vector3f(float(i), 0, 0));
  GenGregorySurf(flat, sides, 0, nullptr, nullptr);
  ASSERT_EQ(flat.getNumFaces(), 1);
  EXPECT_EQ(flat.m_vertices.size(), 5);
  sides.resize(2);
  GenGregorySurf(flat, sides, h, nullptr, nullptr);
  EXPECT_EQ(flat.getNumFaces(), 1);
}

TEST(VxFilletSurfaceAlgoMeshTest, ArcHelpers) {
  // The conic on a symmetric corner polygon is the circular arc tangent to both legs.
  QsArray<Vector3f> samples;
  conicArcPoints(Vector3f(1, 0, 0), Vector3f(0, 0, 0), Vector3f(0, 1, 0), 4, samples);
  ASSERT_EQ(samples.size(), 9);
  EXPECT_EQ(samples[0], Vector3f(1, 0, 0));
  EXPECT_EQ(samples[8], Vector3f(0, 1, 0));
  for (const Vector3f& p : samples) EXPECT_NEAR((p - Vector3f(1, 1, 0)).norm(), 1.0f, 1e-5f);
  conicArcPoints(Vector3f(1, 0, 0), Vector3f(0, 0, 0), Vector3f(0, 1, 0), 0, samples);
  EXPECT_EQ(samples.size(), 2);
  // Coincident control points give finite samples.
  conicArcPoints(Vector3f(1, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 0, 0), 3, samples);
  for (const Vector3f& p : samples) EXPECT_EQ(p, Vector3f(1, 0, 0));

  // Zero vectors are never parallel; a short step is not scaled; the straight piece's Bezier.
  EXPECT_FALSE(areParallel(Vector3f(0, 0, 0), Vector3f(1, 0, 0)));
  EXPECT_TRUE(areParallel(Vector3f(2, 0, 0), Vector3f(-1, 0, 0)));
  EXPECT_FALSE(areParallel(Vector3f(1, 0, 0), Vector3f(1, 1, 0)));
  EXPECT_EQ(pointTowards(Vector3f(0, 0, 0), Vector3f(0.00005f, 0, 0), 2.0f), Vector3f(0.0001f, 0, 0));
  Vector3f bezier[4];
  straightPoints(Vector3f(0, 0, 0), Vector3f(3, 0, 0), 5, samples, bezier);
  ASSERT_EQ(samples.size(), 5);
  EXPECT_NEAR(samples[2].x(), 1.5f, 1e-6f);
  EXPECT_EQ(bezier[1], Vector3f(1, 0, 0));
  // The arc through a corner hands back the Bezier it sampled.
  arcThroughCorner(Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 0), 2, samples, bezier);
  EXPECT_EQ(bezier[0], samples[0]);
  EXPECT_EQ(bezier[3], samples[4]);
}

TEST(VxFilletSurfaceAlgoMeshTest, AnyFlagsAndRadiiKeepClosedSolidsClosed) {
  // Seeded choices of flagged edges and points, radii and ranges over closed meshes with points
  // of three, four and five edges, convex and concave: every build succeeds and gives a closed,
  // consistently oriented solid with finite points.
  VxFaceSetData sphere;
  ASSERT_TRUE(VxPrimitiveBuilder::makeGeodesicSphere(sphere, 1.0f, 3, 1.0f, 1.0f));
  const VxFaceSetData meshes[] = {sphere, bipyramid(), lPrism(), octahedron()};
  std::mt19937 random(7);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  for (const VxFaceSetData& mesh : meshes) {
    const int numEdges = edgeCountOf(mesh);
    for (int trial = 0; trial < 16; ++trial) {
      SCOPED_TRACE(trial);
      VxFaceSetData control = mesh;
      VxFilletSurfaceAlgo algo;
      ASSERT_TRUE(algo.setControl(VxFaceSetDesc(control)));
      QsBoolArray edgeFlags(numEdges, false), pointFlags(mesh.m_points.size(), false);
      for (int e = 0; e < numEdges; ++e)
        if (unit(random) < 0.5f) edgeFlags.set(e);
      for (int p = 0; p < mesh.m_points.size(); ++p)
        if (unit(random) < 0.1f) pointFlags.set(p);
      QsArray<float> radii(mesh.m_points.size());
      for (float& r : radii) r = 0.02f + 0.3f * unit(random);
      algo.setFlags(pointFlags, edgeFlags);
      algo.setRange(trial % 3);
      algo.setPointRadii(radii);
      VxFaceSetData out;
      ASSERT_TRUE(algo.buildFilletSurface(out));
      expectClosedSolid(out);
      LUDecomp::trashRESNUM();
    }
  }
}
