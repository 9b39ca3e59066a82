#include "geometry/Operation/Subdivision/VxCatmullClarkAlgo.h"

#include "geometry/Data/Geometry/VxIwBrepData.h"
#include "geometry/Data/Geometry/VxQuadMeshData.h"
#include "geometry/Operation/tests/CatmullClarkMeshes.h"
#include "platform/kit/IwAxis2Placement.h"
#include "platform/kit/IwBrep.h"
#include "platform/kit/IwSurface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

struct NurbsOutput {
  VxFaceSetData control;
  VxFaceSetDesc view;
  VxCatmullClarkAlgo cc;
  QsArray<std::unique_ptr<IwBSplineSurface>> surfaces;
  QsArray<VxQuadMeshData> grids;
  bool allQuads = false;

  NurbsOutput(const VxFaceSetData& mesh, int range) : control(mesh) {
    view.init(control);
    cc.setControl(view);
    cc.setRange(range);
  }
  bool build() { return cc.buildSmoothingSurfaces(surfaces, grids, allQuads); }
};

IwVector3d evaluate(const IwBSplineSurface& s, double u, double v, IwVector3d* normal = nullptr) {
  const IwExtent2d d = s.GetNaturalUVDomain();
  const IwVector2d uv(d.GetMin().x() + u * (d.GetMax().x() - d.GetMin().x()),
                      d.GetMin().y() + v * (d.GetMax().y() - d.GetMin().y()));
  IwVector3d p;
  s.EvaluatePoint(uv, p);
  if (normal) s.EvaluateNormal(uv, 1, 1, *normal);
  return p;
}

TEST(VxCatmullClarkNurbsTest, CubeGivesOneGridAndSurfacePerFaceThroughTheGridPoints) {
  struct Case {
    int range, side;
  };
  for (const Case& c : {Case{1, 3}, Case{2, 5}}) {
    NurbsOutput out(ccmesh::cube(), c.range);
    ASSERT_TRUE(out.build()) << c.range;
    EXPECT_TRUE(out.allQuads);
    ASSERT_EQ(out.grids.size(), 6);
    ASSERT_EQ(out.surfaces.size(), 6);
    for (int q = 0; q < 6; ++q) {
      const VxQuadMeshData& grid = out.grids[q];
      ASSERT_EQ(grid.m_nbRows, c.side);
      ASSERT_EQ(grid.m_nbColumns, c.side);
      ASSERT_TRUE(out.surfaces[q]) << q;
      const int n = c.side - 1;
      for (int y = 0; y <= n; ++y)
        for (int x = 0; x <= n; ++x) {
          const Vector3f& g = grid.m_points[x + y * c.side];
          // The kit's u runs along the grid's x.
          EXPECT_LT(evaluate(*out.surfaces[q], double(x) / n, double(y) / n).DistanceBetween(IwVector3d(g.x(), g.y(), g.z())),
                    1e-5)
              << q << " " << x << " " << y;
        }
    }
  }
}

TEST(VxCatmullClarkNurbsTest, NeighbouringSurfacesShareTheirNormalsAlongTheBorders) {
  // Torus grid: every point has four faces, so every border derivative runs through the
  // neighbouring grid.
  NurbsOutput out(ccmesh::torus(6, 4, false, false), 2);
  ASSERT_TRUE(out.build());
  const int side = out.grids[0].m_nbColumns, n = side - 1;
  int compared = 0;
  for (int a = 0; a < out.grids.size(); ++a)
    for (int b = a + 1; b < out.grids.size(); ++b)
      for (int i = 1; i < n; ++i) {
        // Border midpoints of grid a matched against border points of grid b.
        const int ax[4] = {i, n, i, 0}, ay[4] = {0, i, n, i};
        for (int s = 0; s < 4; ++s) {
          const Vector3f& P = out.grids[a].m_points[ax[s] + ay[s] * side];
          for (int t = 0; t < 4; ++t)
            for (int k = 1; k < n; ++k) {
              const int bx[4] = {k, n, k, 0}, by[4] = {0, k, n, k};
              if (!out.grids[b].m_points[bx[t] + by[t] * side].equalsEps(P, 1e-5f)) continue;
              IwVector3d na, nb;
              evaluate(*out.surfaces[a], double(ax[s]) / n, double(ay[s]) / n, &na);
              evaluate(*out.surfaces[b], double(bx[t]) / n, double(by[t]) / n, &nb);
              EXPECT_GT(std::fabs(na.Dot(nb)), std::cos(0.5 * 3.14159265 / 180)) << a << " " << b;
              ++compared;
            }
        }
      }
  EXPECT_GT(compared, 0);
}

TEST(VxCatmullClarkNurbsTest, MixedControlsAreCutAtTheFirstLevelAndTooSmallRangesRefused) {
  const VxFaceSetData mixed = ccmesh::mixedClosed();
  int corners = 0;
  for (int f = 0; f < mixed.getNumFaces(); ++f) corners += mixed.getNumVertices(f, 0);
  NurbsOutput out(mixed, 2);
  ASSERT_TRUE(out.build());
  EXPECT_FALSE(out.allQuads);
  EXPECT_EQ(out.grids.size(), corners);
  for (const VxQuadMeshData& grid : out.grids) EXPECT_EQ(grid.m_nbColumns, 3);
  for (const auto& s : out.surfaces) EXPECT_TRUE(s);

  NurbsOutput low(mixed, 1);
  low.grids.resize(2);
  EXPECT_FALSE(low.build());
  EXPECT_EQ(low.grids.size(), 2);
}

TEST(VxCatmullClarkNurbsTest, OpenQuadGivesOneGridWithOneSidedBorders) {
  VxFaceSetData quad;
  quad.m_points = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0.2f}, {0, 1, 0}};
  ccmesh::addFace(quad, {0, 1, 2, 3});
  NurbsOutput out(quad, 1);
  ASSERT_TRUE(out.build());
  ASSERT_EQ(out.grids.size(), 1);
  EXPECT_EQ(out.grids[0].m_nbColumns, 3);
  ASSERT_TRUE(out.surfaces[0]);
  // The corner of a single face stays where it was.
  EXPECT_LT(evaluate(*out.surfaces[0], 0, 0).DistanceBetween(IwVector3d(0, 0, 0)), 1e-6);
}

TEST(VxCatmullClarkNurbsTest, OppositePointsOnlyAtValenceFourOrTwo) {
  // A 3 x 3 grid of points (2 x 2 quads): the middle point has four faces.
  const VxFaceSetData mesh = ccmesh::grid(2, 2);
  VxFaceSetTopologyCacheData topo;
  topo.buildMultiCache_E_F2E_E2F(mesh);
  topo.buildCache(4 | 8, mesh);
  // Point (i, j) at i + 3 j: the middle point 4 has four faces, 3 and 5 lie across it.
  EXPECT_EQ(findOppositePoint(mesh, topo.m_edges, topo.m_point2Edges, topo.m_point2Faces, 4, 3), 5);
  EXPECT_EQ(findOppositePoint(mesh, topo.m_edges, topo.m_point2Edges, topo.m_point2Faces, 4, 7), 1);
  // A border point has two faces: across it from its inner neighbour there is no point.
  EXPECT_EQ(findOppositePoint(mesh, topo.m_edges, topo.m_point2Edges, topo.m_point2Faces, 1, 4), -1);
  // A corner point has one face.
  EXPECT_EQ(findOppositePoint(mesh, topo.m_edges, topo.m_point2Edges, topo.m_point2Faces, 0, 1), -1);
}

TEST(VxCatmullClarkNurbsTest, CubeGivesSixSewnFacesBesideTheBrepsOwn) {
  for (int range : {1, 2}) {
    NurbsOutput out(ccmesh::cube(), range);
    VxIwBrepData brep;
    ASSERT_TRUE(out.cc.buildSmoothingNurbs(brep, false, false)) << range;
    EXPECT_EQ(brep.getNumFaces(), 6) << range;
    // Sewn: the twelve borders between the patches are shared edges of a closed body.
    EXPECT_EQ(brep.getNumEdges(), 12) << range;
    EXPECT_TRUE(brep.isSolid()) << range;
  }
  // Faces already in the b-rep stay.
  NurbsOutput out(ccmesh::cube(), 1);
  VxIwBrepData brep;
  NurbsOutput other(ccmesh::cube(), 1);
  ASSERT_TRUE(other.build());
  IwAxis2Placement away;
  ASSERT_EQ(away.SetCanonical(IwVector3d(50, 0, 0), IwVector3d(1, 0, 0), IwVector3d(0, 1, 0)), 1000);
  ASSERT_EQ(other.surfaces[0]->Transform(away, nullptr), 1000);
  ASSERT_EQ(brep.fillWithOneNURBS(other.surfaces[0].get(), false, false, false, nullptr), 1000);
  ASSERT_TRUE(out.cc.buildSmoothingNurbs(brep, false, false));
  EXPECT_EQ(brep.getNumFaces(), 7);
}

TEST(VxCatmullClarkNurbsTest, QuadsOfAMixedControlBecomeOneFaceEach) {
  // Two pentagons, four quads, two triangles: 5 + 5 + 3 + 3 first-level patches for the other
  // faces and one merged face per quad.
  const VxFaceSetData mixed = ccmesh::mixedClosed();
  NurbsOutput grids(mixed, 2);
  QsArray<VxSubDivItem> items;
  ASSERT_TRUE(grids.cc.buildSmoothingSurfaces(grids.surfaces, grids.grids, grids.allQuads, &items));
  ASSERT_EQ(items.size(), mixed.getNumFaces());
  NurbsOutput out(mixed, 2);
  VxIwBrepData brep;
  ASSERT_TRUE(out.cc.buildSmoothingNurbs(brep, false, false));
  ASSERT_EQ(brep.getNumFaces(), 16 + 4);
  // Sewn into a closed body: a merged quad's side lies against two first-level patches of its
  // neighbour, and the sewing splits it where they meet.
  QsArray<IwEdge*> open;
  brep.getEdgesFromType(open, 2);
  EXPECT_EQ(open.size(), 0);
  EXPECT_TRUE(brep.isSolid());
  // Each quad's merged face runs through the grid points of its four quarters; the quad's centre
  // (the last point of quarter (0, 0)) lies inside it and on no other face.
  const int samples = 81;
  QsArray<QsArray<IwVector3d>> clouds(brep.getNumFaces());
  for (int f = 0; f < brep.getNumFaces(); ++f) {
    const IwBSplineSurface* s = nullptr;
    ASSERT_TRUE(brep.getSurface(f, s));
    for (int j = 0; j < samples; ++j)
      for (int i = 0; i < samples; ++i) clouds[f].push_back(evaluate(*s, double(i) / (samples - 1), double(j) / (samples - 1)));
  }
  auto distance = [](const QsArray<IwVector3d>& cloud, const Vector3f& p) {
    double best = 1e30;
    for (const IwVector3d& c : cloud) best = std::min(best, c.DistanceBetween(IwVector3d(p.x(), p.y(), p.z())));
    return best;
  };
  int quads = 0;
  for (const VxSubDivItem& item : items) {
    if (!item.m_quad) continue;
    ++quads;
    const VxQuadMeshData& first = grids.grids[item.m_child00];
    const Vector3f& centre = first.m_points[first.m_points.size() - 1];
    int holder = -1, holders = 0;
    for (int f = 0; f < clouds.size(); ++f)
      if (distance(clouds[f], centre) < 0.01) holder = f, ++holders;
    ASSERT_EQ(holders, 1);
    for (int child : {item.m_child00, item.m_child10, item.m_child01, item.m_child11})
      for (const Vector3f& g : grids.grids[child].m_points) EXPECT_LT(distance(clouds[holder], g), 0.01) << holder;
  }
  EXPECT_EQ(quads, 4);
}

TEST(VxCatmullClarkNurbsTest, RefusedOutputLeavesTheBrepAlone) {
  struct Case {
    VxFaceSetData control;
    int range;
  };
  for (const Case& c : {Case{ccmesh::mixedClosed(), 1}, Case{VxFaceSetData(), 2}}) {
    NurbsOutput out(c.control, c.range);
    VxIwBrepData brep;
    EXPECT_FALSE(out.cc.buildSmoothingNurbs(brep, false, false)) << c.range;
    EXPECT_EQ(brep.getNumFaces(), 0);
  }
  IwBrep* none = nullptr;
  VxIwBrepData empty(none, Vx_SWAP);
  NurbsOutput out(ccmesh::cube(), 1);
  EXPECT_FALSE(out.cc.buildSmoothingNurbs(empty, false, false));
}

}  // namespace
