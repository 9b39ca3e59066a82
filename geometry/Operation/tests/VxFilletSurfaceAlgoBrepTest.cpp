/*
 * Rounds edges of solid bodies with VxFilletSurfaceAlgo and judges the result mainly by the volume
 * that disappears. Each run sets the control body, type, flags and radii before
 * buildFilletSurface, and reads the error edges only afterwards. Flags and edge radii are indexed
 * in the order in which GetEdges lists the edges of the control body. The expected losses are
 * worked out by hand from the cross-section cut off along an edge.
 */
#include "geometry/Data/Geometry/VxIwBrepData.h"
#include "geometry/Operation/Fillets/VxFilletSurfaceAlgo.h"
#include "geometry/Operation/Primitives/VxPrimitiveBuilder.h"
#include "platform/kit/IwBrep.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

float brepVolume(const VxIwBrepData& brep) {
  float area = 0, volume = 0;
  // A failure is recorded but does not end the test, so the caller still gets a number to compare.
  EXPECT_TRUE(brep.getProperties(area, volume, 1e-6f));
  return volume;
}

int brepEdgeCount(const VxIwBrepData& brep) {
  IwTA<IwEdge*> edges;
  brep.getIwBrep()->GetEdges(edges);
  return static_cast<int>(edges.GetSize());
}

QsBoolArray edgeFlags(int count, std::initializer_list<int> flagged) {
  QsBoolArray flags(count, false);
  for (int i : flagged) flags.set(i);
  return flags;
}

}  // namespace

TEST(VxFilletSurfaceAlgoBrepTest, OneBoxEdgeLosesTheFilletCrossSection) {
  VxIwBrepData box;
  ASSERT_TRUE(VxPrimitiveBuilder::makeBrepCube(box, Vector3f(1, 1, 1)));
  const int n = brepEdgeCount(box);
  ASSERT_EQ(n, 12);
  const float r = 0.1f;
  struct Case {
    int type;
    float r0, r1;
    double loss;
  };
  // Along an edge of length 1 the loss equals the cross-section: a square of side r less a quarter
  // disc, 0.2146 * 0.01 = 0.002146. Type 3 cuts straight across instead and loses the triangle r *
  // r / 2 = 0.005.
  const double fillet = (1.0 - M_PI / 4.0) * r * r;
  for (const Case& c : {Case{1, r, r, fillet}, Case{2, r, r, fillet}, Case{3, r, r, r * r / 2.0},
                        Case{1, 0.0f, 0.0f, 0.0}}) {
    VxFilletSurfaceAlgo algo;
    ASSERT_TRUE(algo.setControl(&box));
    algo.setRange(1);
    algo.setFilletType(c.type);
    algo.setFlags(QsBoolArray(), edgeFlags(n, {0}));
    algo.setEdgeRadii(QsArray<float>(n, c.r0), QsArray<float>(n, c.r1));
    VxIwBrepData out;
    ASSERT_TRUE(algo.buildFilletSurface(out)) << c.type;
    // The floor of 1e-6 serves the zero-radius case, where one percent of the loss would leave no
    // tolerance.
    EXPECT_NEAR(1.0 - brepVolume(out), c.loss, std::max(c.loss * 0.01, 1e-6)) << c.type;
    QsArray<int> errors;
    algo.getErrorEdges(errors);
    EXPECT_TRUE(errors.empty()) << c.type;
  }
  // The control body keeps its full volume, so the builds did not cut into it.
  EXPECT_NEAR(brepVolume(box), 1.0f, 1e-5f);
}

TEST(VxFilletSurfaceAlgoBrepTest, AllBoxEdgesAndPointRadii) {
  VxIwBrepData box;
  ASSERT_TRUE(VxPrimitiveBuilder::makeBrepCube(box, Vector3f(1, 1, 1)));
  const int n = brepEdgeCount(box);
  VxFilletSurfaceAlgo algo;
  algo.setControl(&box);
  algo.setRange(1);
  algo.setFilletType(2);
  QsBoolArray all(n, true);
  algo.setFlags(QsBoolArray(), all);
  algo.setPointRadii(QsArray<float>(8, 0.1f));
  VxIwBrepData out;
  ASSERT_TRUE(algo.buildFilletSurface(out));
  // Twelve quarter-round edges and eight sphere corners.
  const double r = 0.1;
  // Each edge fillet spans only 1 - 2r = 0.8 between the corners, giving 0.0206 for twelve. Each
  // corner loses a cube of side r less an eighth of a ball, giving 0.0038 for eight. The total is
  // about 0.0244.
  const double loss = 12.0 * (1.0 - M_PI / 4.0) * r * r * (1.0 - 2.0 * r) + 8.0 * (r * r * r - M_PI * r * r * r / 6.0) +
                      0.0;
  EXPECT_NEAR(1.0 - brepVolume(out), loss, loss * 0.02);
}

TEST(VxFilletSurfaceAlgoBrepTest, BadEdgesAreReportedAndTheOthersRounded) {
  VxIwBrepData box;
  ASSERT_TRUE(VxPrimitiveBuilder::makeBrepCube(box, Vector3f(1, 1, 1)));
  const int n = brepEdgeCount(box);
  // A type without a solver: every flagged edge is an error edge; the build still succeeds.
  VxFilletSurfaceAlgo unknown;
  unknown.setControl(&box);
  unknown.setFilletType(7);
  unknown.setFlags(QsBoolArray(), edgeFlags(n, {1, 4}));
  unknown.setEdgeRadii(QsArray<float>(n, 0.1f));
  VxIwBrepData out;
  ASSERT_TRUE(unknown.buildFilletSurface(out));
  QsArray<int> errors;
  unknown.getErrorEdges(errors);
  EXPECT_EQ(errors, (QsArray<int>{1, 4}));
  EXPECT_NEAR(brepVolume(out), 1.0f, 1e-5f);

  // A radius larger than the faces allow: false, out untouched, the kit's error id kept.
  VxFilletSurfaceAlgo tooLarge;
  tooLarge.setControl(&box);
  tooLarge.setFilletType(1);
  tooLarge.setFlags(QsBoolArray(), QsBoolArray(n, true));
  // Fillets on opposite edges of a face would need 2 * 0.8 = 1.6 of its width, but a cube face is
  // only 1 wide.
  tooLarge.setEdgeRadii(QsArray<float>(n, 0.8f));
  VxIwBrepData untouched;
  EXPECT_FALSE(tooLarge.buildFilletSurface(untouched));
  EXPECT_NE(tooLarge.getErrorId(), -1);
  EXPECT_EQ(brepEdgeCount(untouched), 0);

  VxFilletSurfaceAlgo noControl;
  EXPECT_FALSE(noControl.buildFilletSurface(untouched));
}

TEST(VxFilletSurfaceAlgoBrepTest, EdgeBetweenTangentFacesIsReported) {
  VxIwBrepData cylinder;
  ASSERT_TRUE(VxPrimitiveBuilder::makeNurbsConeCylinder(cylinder, 1, 1, 2, true, true));
  IwTA<IwEdge*> edges;
  cylinder.getIwBrep()->GetEdges(edges);
  const int n = static_cast<int>(edges.GetSize());
  int seam = -1;
  QsArray<int> circles;
  for (int i = 0; i < n; ++i) {
    IwTA<IwFace*> faces;
    edges[i]->GetFaces(faces);
    // The seam borders the same side face twice, so the face list has one entry. The manifold test
    // keeps out an open border edge, which would also list one face.
    if (faces.GetSize() == 1 && edges[i]->IsManifold()) seam = i;
    if (faces.GetSize() == 2) circles.push_back(i);
  }
  ASSERT_GE(seam, 0);
  QsBoolArray flags(n, false);
  flags.set(seam);
  for (int i : circles) flags.set(i);
  VxFilletSurfaceAlgo algo;
  algo.setControl(&cylinder);
  algo.setFilletType(1);
  algo.setFlags(QsBoolArray(), flags);
  algo.setEdgeRadii(QsArray<float>(n, 0.1f));
  VxIwBrepData out;
  ASSERT_TRUE(algo.buildFilletSurface(out));
  QsArray<int> errors;
  algo.getErrorEdges(errors);
  // The surface runs smoothly across the seam, leaving no angle to round. It is reported while
  // both circles are still filleted.
  EXPECT_EQ(errors, (QsArray<int>{seam}));
  // Two quarter rounds of (1 - pi/4) r^2 swept about the axis at their centroid's radius.
  const double r = 0.1, area = (1.0 - M_PI / 4.0) * r * r;
  // By Pappus, each ring has the volume area * 2 pi * centroid radius. The centroid sits 0.2234 r
  // inside the rim, at 0.9777, so both rings together remove about 0.0264 from 2 pi.
  const double centroid = 1.0 - r * (10.0 - 3.0 * M_PI) / (3.0 * (4.0 - M_PI));
  EXPECT_EQ(out.getIwBrep()->IsManifoldSolid(), 1);
  EXPECT_NEAR(brepVolume(out), 2.0 * M_PI - 2.0 * 2.0 * M_PI * centroid * area, 1e-4);
}

TEST(VxFilletSurfaceAlgoBrepTest, PointRadiusMinusOneLeavesThatEndAtZero) {
  VxIwBrepData box;
  ASSERT_TRUE(VxPrimitiveBuilder::makeBrepCube(box, Vector3f(1, 1, 1)));
  IwTA<IwEdge*> edges;
  IwTA<IwVertex*> vertices;
  box.getIwBrep()->GetEdges(edges);
  box.getIwBrep()->GetVertices(vertices);
  vertices[0]->SetUserIndex1(77);
  QsArray<float> radii(vertices.GetSize(), 0.2f);
  radii[0] = -1.0f;
  VxFilletSurfaceAlgo algo;
  algo.setControl(&box);
  algo.setPointRadii(radii);
  // The mark placed on the vertex beforehand must still be there after setPointRadii.
  EXPECT_EQ(vertices[0]->GetUserIndex1(), 77u);
  // One edge at vertex 0, constant radius (r0 + r1) / 2 = (0 + 0.2) / 2.
  int atVertex0 = -1;
  // Whether vertex 0 starts or ends the edge does not matter, as the mean of the two radii is the
  // same.
  for (uint32_t i = 0; i < edges.GetSize() && atVertex0 < 0; ++i)
    if (edges[i]->GetStartVertex() == vertices[0] || edges[i]->GetEndVertex() == vertices[0]) atVertex0 = int(i);
  ASSERT_GE(atVertex0, 0);
  algo.setFilletType(1);
  algo.setFlags(QsBoolArray(), edgeFlags(edges.GetSize(), {atVertex0}));
  VxIwBrepData out;
  ASSERT_TRUE(algo.buildFilletSurface(out));
  // The mean radius 0.1 gives a loss of 0.002146. Had vertex 0 taken 0.2 like the others, the loss
  // would be four times as large.
  const double loss = (1.0 - M_PI / 4.0) * 0.1 * 0.1;
  EXPECT_NEAR(1.0 - brepVolume(out), loss, loss * 0.01);
}
