/*
 * Checks the conversions between face-set meshes, poly b-reps and b-reps, and the record class
 * that owns a poly b-rep. A mesh is a chain of offsets: m_faces points into m_loops, m_loops into
 * m_vertices and m_vertices into m_points. VxToIw welds corners within a tolerance into vertices
 * and pairs the half-edges; IwToVx returns a point per corner, IwToVxSharingPoints a point per
 * used vertex. Calls that return a code give 1000 for success, and the refused inputs tried here
 * give 1001 and add nothing. Later tests judge merges of boxes by their enclosed volume.
 */
#include "geometry/Data/Geometry/VxSMLibDataConvertor.h"

#include "core/MatAff4f.h"
#include "geometry/Data/Geometry/VxDataType.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxIwPolyBrepData.h"
#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Data/Geometry/VxNurbsSurfaceData.h"
#include "geometry/Data/Geometry/VxQuadMeshData.h"
#include "geometry/Data/Geometry/VxSolidaneGlobals.h"
#include "geometry/Data/Geometry/tests/TestHelpers.h"
#include "platform/kit/IwBrep.h"
#include "platform/kit/IwPolyBrep.h"
#include "platform/kit/tests/KitPolyShapes.h"
#include "platform/kit/tests/KitTestShapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <unistd.h>

using GeometryTests::A;
using GeometryTests::makeCube;
using GeometryTests::makeFaces;

namespace {

IwContext& context() { return VxSolidaneGlobals::getIwContext(); }

// Counts the half-edges that have no partner, adding each bool as 0 or 1; a closed mesh gives 0.
int freeEdges(const IwPolyBrep& brep) {
  int n = 0;
  for (const IwPolyEdge* e : brep.PolyEdges()) n += e->IsFree();
  return n;
}

TEST(PolyBrepConversionTest, TwoTrianglesShareTheirEdge) {
  const VxFaceSetData mesh = makeFaces({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}, {1, 1, 0}, {0, 1, 0}},
                                       {{0, 1, 2}, {3, 4, 5}});
  IwPolyBrep brep(0.001);
  // Six points fall on four places, so four vertices remain. Of the six half-edges the two along
  // the diagonal pair up, which leaves four free.
  ASSERT_EQ(VxSMLibDataConvertor::VxToIw(brep, mesh), 1000);
  EXPECT_EQ(brep.PolyVertices().GetSize(), 4u);
  ASSERT_EQ(brep.PolyFaces().GetSize(), 2u);
  // The long value numbers the faces from 1, the first user index from 0.
  EXPECT_EQ(brep.PolyFaces()[0]->GetLongValue(), 1);
  EXPECT_EQ(brep.PolyFaces()[1]->GetLongValue(), 2);
  EXPECT_EQ(brep.PolyFaces()[0]->GetUserIndex1(), 0u);
  EXPECT_EQ(brep.PolyFaces()[1]->GetUserIndex1(), 1u);
  EXPECT_EQ(freeEdges(brep), 4);
  EXPECT_NEAR(brep.PolyFaces()[1]->GetStoredNormal().z(), 1.0, 1e-12);
}

// A positive tolerance is taken as given, so 0.5 ignores the relative value. Zero or less falls
// back on the diagonal times the relative value, 100.02 * 1e-5 = 0.0010002, and with a relative
// value of 0 on 0.001. An offset of 0.0009 then welds, leaving 5 vertices, while 0.0011 keeps 6.
TEST(PolyBrepConversionTest, ToleranceRule) {
  // Box diagonal 100.02; the second triangle's first corner lies offset from the origin.
  struct Case {
    double tolerance, relative, offset;
    double expectedTolerance;
    unsigned vertices;
  } cases[] = {
      {0.0, 1e-5, 0.0009, 0.0010002, 5}, {0.0, 1e-5, 0.0011, 0.0010002, 6}, {0.0, 0.0, 0.0009, 0.001, 5},
      {0.5, 1e-5, 0.4, 0.5, 5},          {-1.0, 0.0, 0.0011, 0.001, 6},
  };
  for (const Case& c : cases) {
    const float d = static_cast<float>(c.offset);
    const VxFaceSetData mesh = makeFaces({{0, 0, 0}, {100, 0, 0}, {0, 1, 0}, {d, 0, 0}, {10, -1, 0}, {10, 1, 0}},
                                         {{0, 1, 2}, {3, 4, 5}});
    // Starts at a tolerance none of the cases expects, so the check below proves that the
    // conversion sets it.
    IwPolyBrep brep(1.0);
    ASSERT_EQ(VxSMLibDataConvertor::VxToIw(brep, mesh, nullptr, c.tolerance, c.relative), 1000);
    EXPECT_NEAR(brep.GetTolerance(), c.expectedTolerance, 1e-7) << c.offset;
    EXPECT_EQ(brep.PolyVertices().GetSize(), c.vertices) << c.offset;
  }
}

TEST(PolyBrepConversionTest, CubeComesBackAsTwentyFourPoints) {
  const VxFaceSetData cube = makeCube();
  IwPolyBrep brep(0.001);
  ASSERT_EQ(VxSMLibDataConvertor::VxToIw(brep, cube), 1000);
  EXPECT_EQ(brep.PolyVertices().GetSize(), 8u);
  EXPECT_EQ(freeEdges(brep), 0);
  // Marks one face by hand, to show that the second output list carries this index in face order.
  brep.PolyFaces()[4]->SetUserIndex2(40);
  VxFaceSetData back;
  // The two old entries must be replaced, not added to: first comes back with exactly six.
  QsArray<int> first(2, 7), second;
  ASSERT_EQ(VxSMLibDataConvertor::IwToVx(back, brep, &first, &second, nullptr, nullptr), 1000);
  // A point is written per corner, 6 * 4 = 24, although the b-rep has just 8 vertices.
  EXPECT_EQ(back.m_points.size(), 24);
  EXPECT_EQ(back.getNumFaces(), 6);
  EXPECT_TRUE(back.isValid());
  EXPECT_EQ(first, A({0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(second, A({0, 0, 0, 0, 40, 0}));
  // Corner order is kept: face 0 starts at the cube's point 0 and runs 0, 3, 2, 1.
  for (int k = 0; k < 4; ++k) EXPECT_EQ(back.m_points[k], cube.m_points[cube.m_vertices[k]]) << k;
}

TEST(PolyBrepConversionTest, HoleBecomesASecondLoopAndANullFaceIsSkipped) {
  VxFaceSetData mesh;
  mesh.m_points = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {1, 1, 0}, {1, 3, 0}, {3, 3, 0}, {3, 1, 0}};
  mesh.m_vertices = A({0, 1, 2, 3, 4, 5, 6, 7});
  mesh.m_loops = A({0, 4, 8});
  // One face spanning loops 0 and 1: corners 0 to 3 are the outline and 4 to 7 the hole, wound the
  // other way.
  mesh.m_faces = A({0, 2});
  IwPolyBrep brep(0.001);
  ASSERT_EQ(VxSMLibDataConvertor::VxToIw(brep, mesh), 1000);
  ASSERT_EQ(brep.PolyFaces().GetSize(), 1u);
  EXPECT_EQ(brep.PolyFaces()[0]->PolyLoops().GetSize(), 2u);

  IwTA<IwPolyFace*> faces;
  // A null entry in a list is passed over, whereas a null face given by itself is refused with
  // 1001.
  faces.Add(nullptr);
  faces.Add(brep.PolyFaces()[0]);
  VxFaceSetData back;
  QsArray<int> first;
  ASSERT_EQ(VxSMLibDataConvertor::IwToVx(back, faces, &first, nullptr, nullptr, nullptr), 1000);
  EXPECT_EQ(back.m_faces, A({0, 2}));
  EXPECT_EQ(back.m_loops, A({0, 4, 8}));
  // The entry is the face's own first user index, 0, and not its position 1 in the list.
  EXPECT_EQ(first, A({0}));
  EXPECT_EQ(VxSMLibDataConvertor::IwToVx(back, static_cast<const IwPolyFace*>(nullptr), nullptr, nullptr), 1001);
}

TEST(PolyBrepConversionTest, BadMeshesAddNothing) {
  // Index 3 is one past the last of three points.
  VxFaceSetData beyond = makeFaces({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {{0, 1, 3}});
  // The first face is good and the second has two corners. The whole mesh must be checked before
  // anything is added, or the first face would be left behind in the b-rep.
  VxFaceSetData twoCorners = makeFaces({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {{0, 1, 2}, {0, 1}});
  VxFaceSetData notFinite = makeFaces({{0, 0, 0}, {1, 0, 0}, {NAN, 1, 0}}, {{0, 1, 2}});
  VxFaceSetData negative = makeFaces({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {{0, -1, 2}});
  for (const VxFaceSetData* mesh : {&beyond, &twoCorners, &notFinite, &negative}) {
    IwPolyBrep brep(0.001);
    EXPECT_EQ(VxSMLibDataConvertor::VxToIw(brep, *mesh), 1001);
    EXPECT_EQ(brep.PolyFaces().GetSize(), 0u);
    EXPECT_EQ(brep.PolyVertices().GetSize(), 0u);
  }
  // Face normals given but too few of them.
  const VxFaceSetData two = makeFaces({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {{0, 1, 2}, {0, 2, 1}});
  // One normal for two faces: a normals array that is given needs an entry for each face.
  QsArray<Vector3f> oneNormal(1, Vector3f(0, 0, 1));
  IwPolyBrep brep(0.001);
  EXPECT_EQ(VxSMLibDataConvertor::VxToIw(brep, two.m_faces, two.m_loops, two.m_vertices, two.m_points, &oneNormal,
                                         0.0, 1e-5),
            1001);
  EXPECT_EQ(brep.PolyFaces().GetSize(), 0u);
}

// Points no face uses may be anything: the two triangles weld along their edge as they do
// without them, whatever the unused point is.
TEST(PolyBrepConversionTest, UnusedPointsLeaveTheWeldAlone) {
  for (const float odd : {NAN, INFINITY, -INFINITY, 1e30f}) {
    SCOPED_TRACE(odd);
    const VxFaceSetData mesh = makeFaces({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}, {1, 1, 0}, {0, 1, 0}, {odd, odd, 0}},
                                         {{0, 1, 2}, {3, 4, 5}});
    IwPolyBrep brep(0.001);
    // Neither face names point 6, so the result has to match the plain two-triangle case: four
    // vertices and four free half-edges.
    ASSERT_EQ(VxSMLibDataConvertor::VxToIw(brep, mesh.m_faces, mesh.m_loops, mesh.m_vertices, mesh.m_points, nullptr,
                                           0.001, 0.0),
              1000);
    EXPECT_EQ(brep.PolyVertices().GetSize(), 4u);
    EXPECT_EQ(freeEdges(brep), 4);
  }
}

TEST(PolyBrepConversionTest, QuadSetLayoutConvertsOnlyWithItsOffsets) {
  VxFaceSetData quads = makeCube();
  // The offsets are cut down to a single 0 and the layout is left to the all-quads flag. The
  // conversion reads the offsets, so it succeeds with no faces.
  quads.m_faces = A({0});
  quads.m_loops = A({0});
  quads.m_allQuads = true;
  IwPolyBrep empty(0.001);
  EXPECT_EQ(VxSMLibDataConvertor::VxToIw(empty, quads), 1000);
  EXPECT_EQ(empty.PolyFaces().GetSize(), 0u);
  // Writes the loop and face offsets out in full, after which the same mesh gives its six faces.
  quads.generateFacesLoopsForQuadSet();
  IwPolyBrep full(0.001);
  EXPECT_EQ(VxSMLibDataConvertor::VxToIw(full, quads), 1000);
  EXPECT_EQ(full.PolyFaces().GetSize(), 6u);
}

TEST(PolyBrepConversionTest, CloseCornersOfOneFaceBecomeOneVertex) {
  // Corners 1 and 2 of the quad lie within the tolerance of each other: the sewing makes them
  // one vertex, and the later triangle's corner at point 2 takes that vertex as well.
  const VxFaceSetData mesh = makeFaces({{0, 0, 0}, {1, 0, 0}, {1, 0.004f, 0}, {0, 1, 0}, {2, 1, 0}},
                                       {{0, 1, 2, 3}, {2, 4, 3}});
  IwPolyBrep brep(0.001);
  // Points 1 and 2 are 0.004 apart, below the 0.01 given here, so five points become four
  // vertices.
  ASSERT_EQ(VxSMLibDataConvertor::VxToIw(brep, mesh, nullptr, 0.01, 0.0), 1000);
  EXPECT_EQ(brep.PolyVertices().GetSize(), 4u);
  // Half-edges are listed in corner order, so quad[k] starts at corner k and quad[1], from point 1
  // to point 2, starts and ends at one vertex.
  const IwPolyEdgeList& quad = brep.PolyFaces()[0]->PolyLoops()[0]->PolyEdges();
  const IwPolyEdgeList& triangle = brep.PolyFaces()[1]->PolyLoops()[0]->PolyEdges();
  EXPECT_EQ(quad[2]->GetStartVertex(), quad[1]->GetStartVertex());
  EXPECT_EQ(triangle[0]->GetStartVertex(), quad[1]->GetStartVertex());
  EXPECT_EQ(triangle[2]->GetRadial(), quad[2]);  // sewn across the quad's side from point 2 to 3
}

// A jittered grid of triangles in shuffled order, its corners sometimes on copies of their
// point within a quarter of the tolerance along each axis, and some triangles with a corner
// doubled within the tolerance (a quad).
VxFaceSetData jitteredGrid(unsigned seed, float tolerance) {
  std::mt19937 random(seed);
  // A quarter of the tolerance on either side, so a point and its copy differ by at most that much
  // along an axis.
  std::uniform_real_distribution<float> jitter(-0.25f * tolerance, 0.25f * tolerance);
  const int n = 12;
  VxFaceSetData mesh;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      mesh.m_points.push_back(Vector3f(float(i) * 0.01f + jitter(random), float(j) * 0.01f + jitter(random), 0));
  std::vector<std::array<int, 3>> triangles;
  for (int i = 0; i + 1 < n; ++i)
    for (int j = 0; j + 1 < n; ++j) {
      const int p = i * n + j;
      triangles.push_back({p, p + n, p + n + 1});
      triangles.push_back({p, p + n + 1, p + 1});
    }
  std::shuffle(triangles.begin(), triangles.end(), random);
  for (const auto& t : triangles) {
    // One draw decides for the whole triangle: 0 to 2 put all three corners on fresh copies, 7
    // doubles the middle corner, and 3 to 6 use the grid points themselves.
    const unsigned kind = random() % 8;
    for (int k = 0; k < 3; ++k) {
      if (kind < 3 || (kind == 7 && k == 1)) {
        mesh.m_points.push_back(mesh.m_points[t[k]] + Vector3f(jitter(random), jitter(random), jitter(random)));
        mesh.m_vertices.push_back(mesh.m_points.size() - 1);
      } else {
        mesh.m_vertices.push_back(t[k]);
      }
      // The doubled corner is the copy followed by the original point, which turns the triangle
      // into a quad with one very short side.
      if (kind == 7 && k == 1) mesh.m_vertices.push_back(t[k]);
    }
    // Closes the triangle as one loop and one face. Both lists hold end offsets after a leading 0:
    // a first triangle of three corners gives loops 0, 3 and faces 0, 1.
    mesh.m_loops.push_back(mesh.m_vertices.size());
    mesh.m_faces.push_back(mesh.m_loops.size() - 1);
  }
  return mesh;
}

TEST(PolyBrepConversionTest, CornersOfOnePointWeldAsCornersOnCopiesOfIt) {
  // Corners sharing a point index may take the vertex found for the first of them; they must
  // end where corners on copies of the point, each searched for by itself, end.
  for (unsigned seed = 1; seed <= 12; ++seed)
    for (float tolerance : {0.001f, 0.004f, 0.008f}) {
      const VxFaceSetData shared = jitteredGrid(seed, tolerance);
      // Keeps the loops and faces and gives each corner its own point, so corner k simply uses
      // point k and no index is shared.
      VxFaceSetData copies = shared;
      copies.m_points.clear();
      for (int k = 0; k < shared.m_vertices.size(); ++k) {
        copies.m_points.push_back(shared.m_points[shared.m_vertices[k]]);
        copies.m_vertices[k] = k;
      }
      IwPolyBrep a(0.0), b(0.0);
      ASSERT_EQ(VxSMLibDataConvertor::VxToIw(a, shared, nullptr, tolerance, 0.0), 1000);
      ASSERT_EQ(VxSMLibDataConvertor::VxToIw(b, copies, nullptr, tolerance, 0.0), 1000);
      ASSERT_EQ(a.PolyVertices().GetSize(), b.PolyVertices().GetSize()) << seed << " " << tolerance;
      for (uint32_t k = 0; k < a.PolyVertices().GetSize(); ++k) {
        // Coordinates are compared exactly, not within a tolerance: both runs must choose the same
        // corner as the vertex, not just a close one.
        const IwPoint3d& p = a.PolyVertices()[k]->GetPoint();
        const IwPoint3d& q = b.PolyVertices()[k]->GetPoint();
        ASSERT_TRUE(p.x() == q.x() && p.y() == q.y() && p.z() == q.z()) << seed << " " << k;
      }
      const IwTA<IwPolyEdge*>& ea = a.PolyEdges();
      const IwTA<IwPolyEdge*>& eb = b.PolyEdges();
      ASSERT_EQ(ea.GetSize(), eb.GetSize());
      uint32_t ia = 0, ib = 0;
      for (uint32_t k = 0; k < ea.GetSize(); ++k) {
        // The two b-reps have different objects, so vertices and half-edges are compared by their
        // positions in the lists.
        ASSERT_TRUE(a.PolyVertices().FindElement(ea[k]->GetStartVertex(), ia));
        ASSERT_TRUE(b.PolyVertices().FindElement(eb[k]->GetStartVertex(), ib));
        ASSERT_EQ(ia, ib) << seed << " " << tolerance << " half-edge " << k;
        // A partner has to be in the edge list for free half-edges as well, so this lookup must
        // succeed for each one.
        ASSERT_TRUE(ea.FindElement(ea[k]->GetRadial(), ia));
        ASSERT_TRUE(eb.FindElement(eb[k]->GetRadial(), ib));
        ASSERT_EQ(ia, ib) << seed << " " << tolerance << " half-edge " << k;
      }
    }
}

// A mesh sharing one point per vertex cleans to the mesh of a point per corner: vertices listed
// in another order than their first use, one never used, two at one place, two within the
// clean's tolerance, a face with a hole, and jittered grids whose close copies the clean merges.
TEST(PolyBrepConversionTest, SharedPointsCleanAsPointsPerCorner) {
  std::vector<std::unique_ptr<IwPolyBrep>> breps;
  for (unsigned seed = 1; seed <= 6; ++seed) {
    breps.emplace_back(new IwPolyBrep(0.0));
    // The weld tolerance of 1e-9 is far below the jitter of up to 1e-5, so close copies stay
    // separate vertices and are left for the clean to merge.
    ASSERT_EQ(VxSMLibDataConvertor::VxToIw(*breps.back(), jitteredGrid(seed, 4e-5f), nullptr, 1e-9, 0.0), 1000);
  }
  IwPolyBrep* brep = new IwPolyBrep(1e-7);
  // The vector owns the b-rep from here on; the plain pointer just serves to fill it.
  breps.emplace_back(brep);
  // Places 1 and 8 are the same, 10 lies 1e-6 from 2, and 9 is used by no face.
  const IwPoint3d at[] = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {1, 1, 0},        {1, 3, 0},
                          {3, 3, 0}, {3, 1, 0}, {4, 0, 0}, {9, 9, 9}, {4.000001, 4, 0}, {8, 2, 0}};
  std::vector<IwPolyVertex*> v(12);
  // Added from last to first, so the vertex list runs against the order in which the faces use
  // them.
  for (int k = 11; k >= 0; --k) v[k] = brep->AddVertex(at[k], 1e-7);
  IwPolyFace* holed = new IwPolyFace(1e-7, *brep);
  // Two loops started on the same face make the second one a hole.
  for (const std::vector<int>& loop : {std::vector<int>{0, 1, 2, 3}, std::vector<int>{4, 5, 6, 7}}) {
    holed->StartEdgeLoop();
    IwPolyEdge* edge = nullptr;
    for (size_t k = 0; k < loop.size(); ++k) {
      IwPolyVertex* a = v[loop[k]];
      // The remainder brings the last corner back to the first, closing the loop.
      IwPolyVertex* b = v[loop[(k + 1) % loop.size()]];
      holed->AddEdge(1e-7, a->GetPoint(), b->GetPoint(), a, b, *brep, edge);
    }
    holed->FinishEdgeLoop(*brep);
  }
  polyFaceOf(*brep, {v[8], v[11], v[10]});

  for (size_t b = 0; b < breps.size(); ++b) {
    VxFaceSetData perCorner, shared;
    ASSERT_EQ(VxSMLibDataConvertor::IwToVx(perCorner, *breps[b], nullptr, nullptr, nullptr, nullptr), 1000);
    // Writes a point per vertex in use, while the call before writes one per corner; after
    // cleaning the two must agree exactly in points, indices and offsets.
    ASSERT_EQ(VxSMLibDataConvertor::IwToVxSharingPoints(shared, *breps[b]), 1000);
    EXPECT_EQ(shared.m_vertices.size(), perCorner.m_vertices.size());
    const int beforeClean = shared.m_points.size();
    perCorner.cleanFaceSet(true, nullptr, nullptr);
    shared.cleanFaceSet(true, nullptr, nullptr);
    EXPECT_EQ(shared.m_points, perCorner.m_points) << b;
    EXPECT_EQ(shared.m_vertices, perCorner.m_vertices) << b;
    EXPECT_EQ(shared.m_loops, perCorner.m_loops) << b;
    EXPECT_EQ(shared.m_faces, perCorner.m_faces) << b;
    EXPECT_EQ(shared.m_numAddedPoints, perCorner.m_numAddedPoints) << b;
    // The clean merged points in every case: close copies, or two vertices at one place.
    EXPECT_LT(shared.m_points.size(), beforeClean) << b;
    // Only the hand-made b-rep, the last in the vector, has counts known beforehand.
    if (b + 1 == breps.size()) {
      EXPECT_EQ(beforeClean, 11);  // every vertex but the unused one
      // Of the 11 points, 8 merges with 1 and 10 with 2, which leaves 9. The loops keep their 4, 4
      // and 3 corners.
      EXPECT_EQ(shared.m_points.size(), 9);
      EXPECT_EQ(shared.m_loops, A({0, 4, 8, 11}));
    }
  }
}

TEST(PolyBrepConversionTest, PlanarFacesFromAMesh) {
  IwBrep* brep = nullptr;
  // Without sewing the six faces keep four edges each, 24 in all; the sewn cube below shares them
  // and has 12.
  ASSERT_EQ(VxSMLibDataConvertor::VxToIw(brep, makeCube(), false), 1000);
  // The conversion hands back a new b-rep through the pointer, and the caller has to delete it.
  std::unique_ptr<IwBrep> owner(brep);
  IwTA<IwFace*> faces;
  brep->GetFaces(faces);
  EXPECT_EQ(faces.GetSize(), 6u);
  EXPECT_DOUBLE_EQ(brep->GetTolerance(), 0.01);
  IwTA<IwEdge*> edges;
  brep->GetEdges(edges);
  EXPECT_EQ(edges.GetSize(), 24u);

  IwBrep* sewn = nullptr;
  ASSERT_EQ(VxSMLibDataConvertor::VxToIw(sewn, makeCube(), true), 1000);
  std::unique_ptr<IwBrep> sewnOwner(sewn);
  sewn->GetEdges(edges);
  EXPECT_EQ(edges.GetSize(), 12u);
}

// A b-rep of natural faces on the given surfaces.
std::unique_ptr<IwBrep> brepOf(std::initializer_list<IwSurface*> surfaces) {
  auto brep = std::unique_ptr<IwBrep>(new (context()) IwBrep(context(), 1e-6));
  for (IwSurface* surface : surfaces) {
    IwFace* face = nullptr;
    EXPECT_EQ(brep->CreateFaceFromSurface(surface, surface->GetNaturalUVDomain(), face), 1000);
  }
  return brep;
}

TEST(TessIwBrepToTriQuadTest, GridPerSurface) {
  const auto brep = brepOf({makeSurface(context(), wavySurface(4, 4, false)), makeSurface(context(), wavySurface(5, 4, true))});
  VxFaceSetData mesh = makeCube();
  // One step per direction gives 2 x 2 points and one quad per surface. The cube already in the
  // mesh is replaced, not extended.
  ASSERT_TRUE(VxSMLibDataConvertor::TessIwBrepToTriQuad(mesh, brep.get(), 1));
  EXPECT_EQ(mesh.m_points.size(), 8);
  EXPECT_EQ(mesh.m_vertices.size(), 8);
  EXPECT_EQ(mesh.m_loops, A({0, 4, 8}));
  EXPECT_EQ(mesh.m_faces, A({0, 1, 2}));

  const auto one = brepOf({makeSurface(context(), wavySurface(4, 4, false))});
  ASSERT_TRUE(VxSMLibDataConvertor::TessIwBrepToTriQuad(mesh, one.get(), 2));
  EXPECT_EQ(mesh.m_points.size(), 9);
  // v runs fastest: with two steps, point (i, j) is i * 3 + j, so the first quad is 0, 3, 4, 1.
  EXPECT_EQ(QsArray<int>(mesh.m_vertices.begin(), mesh.m_vertices.begin() + 4), A({0, 3, 4, 1}));
  IwTA<IwFace*> faces;
  one->GetFaces(faces);
  IwVector3d corner;
  // Point 5 is i = 1, j = 2, that is halfway in u and at the end of v.
  faces[0]->GetSurface()->EvaluatePoint(faces[0]->GetSurface()->GetNaturalUVDomain().Evaluate(0.5, 1.0), corner);
  EXPECT_EQ(mesh.m_points[5], Vector3f(float(corner.x()), float(corner.y()), float(corner.z())));
}

TEST(TessIwBrepToTriQuadTest, KitTrianglesKeepTheirVertices) {
  const auto brep = brepOf({unitSphere(context())});
  VxFaceSetData mesh;
  // A step count of 0 takes the kit's own triangles instead of a grid. Points are not shared: each
  // triangle brings three, and the indices simply count up.
  ASSERT_TRUE(VxSMLibDataConvertor::TessIwBrepToTriQuad(mesh, brep.get(), 0));
  const int n = mesh.m_points.size();
  ASSERT_GT(n, 30);
  ASSERT_EQ(n % 3, 0);
  EXPECT_EQ(mesh.getNumFaces(), n / 3);
  EXPECT_EQ(mesh.m_loops.back(), n);
  EXPECT_EQ(mesh.m_vertices.size(), n);
  for (int k = 0; k < n; ++k) EXPECT_EQ(mesh.m_vertices[k], k);
  EXPECT_TRUE(mesh.isValid());
  for (const Vector3f& p : mesh.m_points) EXPECT_NEAR(p.norm(), 1.0f, 0.35f);
}

TEST(BuildNSidedPatchTest, ThreeSidesGiveThreePatchesAndTwoRefuse) {
  const Vector3f corners[3] = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}};
  QsArray<VxNurbsCurveData> sides(3);
  for (int k = 0; k < 3; ++k) {
    const Vector3f a = corners[k], b = corners[(k + 1) % 3];
    // Poles at the thirds make the cubic a straight side, and each side ends where the next one
    // starts.
    const Vector3f poles[4] = {a, a + (b - a) / 3.0f, a + (b - a) * (2.0f / 3.0f), b};
    sides[k].setCubicBezier(poles);
  }
  QsArray<VxNurbsSurfaceData> patches;
  ASSERT_TRUE(VxSMLibDataConvertor::buildNSidedPatch(sides, patches));
  EXPECT_EQ(patches.size(), 3);
  QsArray<VxNurbsCurveData> two(sides.begin(), sides.begin() + 2);
  // Two sides are refused and the output keeps the three patches of the earlier call.
  EXPECT_FALSE(VxSMLibDataConvertor::buildNSidedPatch(two, patches));
  EXPECT_EQ(patches.size(), 3);
}

TEST(CreateBezierCurveTest, IsTheCubicOfTheFourPoles) {
  const Vector3f poles[4] = {{0, 0, 0}, {1, 2, 0}, {2, -1, 1}, {3, 0, 2}};
  IwBSplineCurve* curve = nullptr;
  VxSMLibDataConvertor::CreateBezierCurve(poles, curve);
  ASSERT_NE(curve, nullptr);
  // The curve is made by the call, so the caller owns it and deletes it.
  std::unique_ptr<IwBSplineCurve> owner(curve);
  Vector3f samples[5];
  VxSMLibDataConvertor::TessBezierCurve(poles, 5, samples);
  // Both forms are read at t = 0, 0.25, 0.5, 0.75 and 1, so the curve has to run over the
  // parameters 0 to 1.
  for (int k = 0; k < 5; ++k) {
    IwVector3d p;
    curve->EvaluatePoint(0.25 * k, p);
    EXPECT_NEAR(p.x(), samples[k].x(), 1e-6);
    EXPECT_NEAR(p.z(), samples[k].z(), 1e-6);
  }
}

TEST(VxIwPolyBrepDataTest, OwnershipCopiesAndTransforms) {
  // A new record already owns an empty b-rep, so conversions can write into it at once.
  VxIwPolyBrepData empty;
  ASSERT_NE(empty.getIwPolyBrep(), nullptr);
  EXPECT_DOUBLE_EQ(empty.getIwPolyBrep()->GetTolerance(), 0.001);
  EXPECT_EQ(empty.getIwPolyBrep()->PolyFaces().GetSize(), 0u);
  EXPECT_STREQ(VxIwPolyBrepData::getDataClassType()->getName(), "IwPolyBrepData");

  IwPolyBrep* cube = new (context()) IwPolyBrep(0.001);
  ASSERT_EQ(VxSMLibDataConvertor::VxToIw(*cube, makeCube()), 1000);
  // Vx_SWAP makes the record take over the b-rep itself, without a copy.
  VxIwPolyBrepData held(cube, Vx_SWAP);
  EXPECT_EQ(held.getIwPolyBrep(), cube);  // the caller's variable keeps its value
  // Copying a record duplicates the b-rep: another object with the same six faces, so changing the
  // copy leaves the first alone.
  VxIwPolyBrepData copy(held);
  EXPECT_NE(copy.getIwPolyBrep(), cube);
  EXPECT_EQ(copy.getIwPolyBrep()->PolyFaces().GetSize(), 6u);

  // A scale of (-1, 1, 1) mirrors once across x: the face on x = 0 (face 5 of the cube, normal
  // -x) lands on x = 0 with normal +x, so the solid stays outward.
  MatAff4f mirror;
  mirror.setScale(Vector3f(-1, 1, 1));
  ASSERT_EQ(VxIwPolyBrepData::transform(*copy.getIwPolyBrep(), mirror), 1000);
  const IwPolyFace* face = copy.getIwPolyBrep()->PolyFaces()[5];
  EXPECT_NEAR(face->GetStoredNormal().x(), 1.0, 1e-6);
  EXPECT_NEAR(face->PolyLoops()[0]->PolyEdges()[0]->GetStartPoint().x(), 0.0, 1e-6);
  // Face 3 lies on x = 1 and must move to x = -1, which shows that the points are mirrored along
  // with the normals.
  EXPECT_NEAR(copy.getIwPolyBrep()->PolyFaces()[3]->PolyLoops()[0]->PolyEdges()[0]->GetStartPoint().x(), -1.0, 1e-6);

  const Vector3f origin(1, 2, 3), x(2, 0, 0), y(0, 5, 0);
  // Changes the held b-rep in place, so the effect can be read through cube, which still points to
  // it.
  EXPECT_EQ(held.transform(origin, x, y, nullptr), 1000);
  EXPECT_DOUBLE_EQ(cube->PolyVertices()[0]->GetPoint().z(), 3.0);
  // A zero x axis spans no frame, so the call must report something other than success.
  EXPECT_NE(held.transform(origin, Vector3f(0, 0, 0), y, nullptr), 1000);

  IwPolyBrep* other = new (context()) IwPolyBrep(0.5);
  // The record takes the new b-rep and hands its old one back through the same variable, which is
  // why the test deletes other afterwards.
  held.swapData(other);
  EXPECT_EQ(other, cube);
  EXPECT_DOUBLE_EQ(held.getIwPolyBrep()->GetTolerance(), 0.5);
  delete other;
  held.copyData(copy.getIwPolyBrep());
  EXPECT_EQ(held.getIwPolyBrep()->PolyFaces().GetSize(), 6u);
}

}  // namespace

namespace {

// A record holding the poly b-rep of an axis box mesh.
VxIwPolyBrepData* boxRecord(const Vector3f& lo, const Vector3f& hi) {
  // Stretches the cube by replacing coordinates: a 0 becomes the low bound of its axis and
  // anything else the high bound. The caller owns the record returned.
  VxFaceSetData cube = makeCube();
  for (Vector3f& p : cube.m_points)
    for (int c = 0; c < 3; ++c) p[c] = p[c] == 0 ? lo[c] : hi[c];
  auto* record = new VxIwPolyBrepData();
  EXPECT_EQ(VxSMLibDataConvertor::VxToIw(*record->getIwPolyBrep(), cube), 1000);
  return record;
}


TEST(VxIwPolyBrepDataMergeTest, ThreeRecordsAccumulateIntoTheFirst) {
  QsArray<VxIwPolyBrepData*> records;
  records.push_back(boxRecord({0, 0, 0}, {1, 1, 1}));
  records.push_back(boxRecord({0.5f, 0.25f, 0.3f}, {1.5f, 1.25f, 1.3f}));
  records.push_back(boxRecord({0, 0, 0}, {1, 1, 1}));
  MatAff4f shift;
  shift.setTranslate(Vector3f(-0.6f, 0.125f, 0.2f));  // the third box overlaps the first only
  QsArray<MatAff4f*> matrices;
  // A null matrix leaves the record where it is; the lists need one entry per record.
  matrices.push_back(nullptr);
  matrices.push_back(nullptr);
  matrices.push_back(&shift);
  VxIwPolyBrepData target;
  ASSERT_EQ(target.brepMerge(records, matrices, true, 0, 1e-6, 0.3490658503988659), 1000);
  // With true the merge takes the records over and empties the list, so this test deletes none of
  // them.
  EXPECT_TRUE(records.empty());
  // Box 1 + box 2 - their overlap, then + box 3 - its overlap with that union.
  const double first = 2.0 - 0.5 * 0.75 * 0.7;
  // The shifted box covers x from -0.6 to 0.4 and the second starts at 0.5, so they do not meet.
  // The volume is 1.7375 + 0.72 = 2.4575.
  const double third = 1.0 - 0.4 * 0.875 * 0.8;
  EXPECT_NEAR(target.getIwPolyBrep()->GetEnclosedVolume(), first + third, 1e-5);
}

TEST(VxIwPolyBrepDataMergeTest, BadListsChangeNothing) {
  VxIwPolyBrepData target;
  QsArray<VxIwPolyBrepData*> none;
  QsArray<MatAff4f*> noMatrices;
  // An empty list counts as success and does nothing.
  EXPECT_EQ(target.brepMerge(none, noMatrices, true, 0, 1e-6, 0.35), 1000);

  std::unique_ptr<VxIwPolyBrepData> a(boxRecord({0, 0, 0}, {1, 1, 1}));
  std::unique_ptr<VxIwPolyBrepData> b(boxRecord({0.5f, 0.25f, 0.3f}, {1.5f, 1.25f, 1.3f}));
  QsArray<VxIwPolyBrepData*> two;
  two.push_back(a.get());
  two.push_back(b.get());
  QsArray<MatAff4f*> oneMatrix(1, nullptr);
  // Two records with one matrix are refused before anything is taken, so the list and the records'
  // b-reps remain.
  EXPECT_EQ(target.brepMerge(two, oneMatrix, true, 0, 1e-6, 0.35), 1001);
  EXPECT_EQ(two.size(), 2);
  EXPECT_NE(a->getIwPolyBrep(), nullptr);

  QsArray<VxIwPolyBrepData*> withItself = two;
  // The target may not appear among the records it merges, even when the counts agree.
  withItself.push_back(&target);
  QsArray<MatAff4f*> threeMatrices(3, nullptr);
  EXPECT_EQ(target.brepMerge(withItself, threeMatrices, true, 0, 1e-6, 0.35), 1001);
  EXPECT_EQ(withItself.size(), 3);

  QsArray<VxIwPolyBrepData*> single(1, a.get());
  // The counts match here as well, but a merge needs at least two records.
  EXPECT_EQ(target.brepMerge(single, oneMatrix, false, 0, 1e-6, 0.35), 1001);
  EXPECT_EQ(target.getIwPolyBrep()->PolyFaces().GetSize(), 0u);

  // Copies leave the records as they were.
  QsArray<MatAff4f*> twoMatrices(2, nullptr);
  // Operation 1 gives the overlap, 0.5 * 0.75 * 0.7 = 0.2625, where 0 gave the union. With false
  // the records are copied, so their owners here can still delete them.
  ASSERT_EQ(target.brepMerge(two, twoMatrices, false, 1, 1e-6, 0.35), 1000);
  EXPECT_NEAR(target.getIwPolyBrep()->GetEnclosedVolume(), 0.5 * 0.75 * 0.7, 1e-6);
  EXPECT_EQ(a->getIwPolyBrep()->PolyFaces().GetSize(), 6u);
}

TEST(BooleanOperationTest, WritesTheUnionOrNothing) {
  char folder[] = "/tmp/polyBooleanXXXXXX";
  // mkdtemp writes the final name over the X's, so folder has to be a writable array.
  ASSERT_NE(mkdtemp(folder), nullptr);
  char previous[4096];
  ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
  // booleanOperation writes its result under a fixed name in the current folder, so the test works
  // in a folder of its own and returns to the previous one at the end.
  ASSERT_EQ(chdir(folder), 0);
  std::unique_ptr<VxIwPolyBrepData> a(boxRecord({0, 0, 0}, {1, 1, 1}));
  std::unique_ptr<VxIwPolyBrepData> b(boxRecord({0.5f, 0.25f, 0.3f}, {1.5f, 1.25f, 1.3f}));
  ASSERT_EQ(a->getIwPolyBrep()->WriteToSTLFile("a.stl"), 1000);
  ASSERT_EQ(b->getIwPolyBrep()->WriteToSTLFile("b.stl"), 1000);
  VxSMLibDataConvertor::booleanOperation("a.stl", "missing.stl");
  // One missing input must leave no result file behind. This has to be checked before the good
  // run, which creates it.
  EXPECT_NE(access("booleanResult.stl", F_OK), 0);
  VxSMLibDataConvertor::booleanOperation("a.stl", "b.stl");
  IwPolyBrep* result = nullptr;
  ASSERT_EQ(IwPolyBrep::ReadFromSTLFile(context(), "booleanResult.stl", result), 1000);
  std::unique_ptr<IwPolyBrep> owner(result);
  EXPECT_NEAR(result->GetEnclosedVolume(), 2.0 - 0.2625, 1e-5);
  // The files go first because rmdir removes only an empty folder.
  for (const char* name : {"a.stl", "b.stl", "booleanResult.stl"}) std::remove(name);
  ASSERT_EQ(chdir(previous), 0);
  rmdir(folder);
}

}  // namespace

namespace {

TEST(AdjustBoundaryCurveTest, SideFollowsTheCurveAndBadCurvesChangeNothing) {
  std::unique_ptr<IwBSplineSurface> kit(makeSurface(context(), wavySurface(4, 4, false)));
  ASSERT_NE(kit, nullptr);
  VxNurbsSurfaceData surface;
  ASSERT_EQ(VxSMLibDataConvertor::IwToVx(surface, *kit), 1000);
  const IwExtent2d domain = kit->GetNaturalUVDomain();
  IwVector3d a, b;
  kit->EvaluatePoint(domain.Evaluate(0, 0), a);
  kit->EvaluatePoint(domain.Evaluate(1, 0), b);
  const Vector3f pa(float(a.x()), float(a.y()), float(a.z())), pb(float(b.x()), float(b.y()), float(b.z()));
  // The curve joins the two ends of the v-min side, with its inner poles raised by 1 in z. At the
  // middle that lifts the straight line by 3/8 + 3/8 = 0.75, far more than the tolerance of the
  // check.
  const Vector3f poles[4] = {pa, pa + (pb - pa) / 3.0f + Vector3f(0, 0, 1), pa + (pb - pa) * (2.0f / 3.0f) + Vector3f(0, 0, 1), pb};
  VxNurbsCurveData curve;
  curve.setCubicBezier(poles);

  VxNurbsSurfaceData untouched = surface;
  // A curve with no data is refused, and control points and knots must stay as they were.
  EXPECT_FALSE(VxSMLibDataConvertor::adjustBoundaryCurve(untouched, VxNurbsCurveData(), true, false, 0.001f));
  EXPECT_EQ(untouched.getCVs()->m_points, surface.getCVs()->m_points);
  EXPECT_EQ(*untouched.getUKnots(), *surface.getUKnots());

  ASSERT_TRUE(VxSMLibDataConvertor::adjustBoundaryCurve(surface, curve, true, false, 0.001f));
  IwBSplineSurface adjusted;
  ASSERT_EQ(VxSMLibDataConvertor::VxToIw(adjusted, surface), 1000);
  // The domain is read again from the adjusted surface, so the check does not depend on the old
  // parameter range.
  const IwExtent2d newDomain = adjusted.GetNaturalUVDomain();
  Vector3f expected[3];
  // Three samples lie at t = 0, 0.5 and 1, so expected[1] is the point to meet halfway along the
  // side.
  VxSMLibDataConvertor::TessBezierCurve(poles, 3, expected);
  IwVector3d middle;
  adjusted.EvaluatePoint(newDomain.Evaluate(0.5, 0.0), middle);
  EXPECT_NEAR(middle.x(), expected[1].x(), 1e-4);
  EXPECT_NEAR(middle.z(), expected[1].z(), 1e-4);
}

}  // namespace
