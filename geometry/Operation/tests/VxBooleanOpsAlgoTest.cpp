#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <ostream>
#include <utility>
#include <vector>

#include "core/BoundingBox.h"
#include "core/MatRot4f.h"
#include "geometry/Data/Geometry/VxFaceSetDesc.h"
#include "geometry/Data/Geometry/VxIwBrepData.h"
#include "geometry/Data/Geometry/VxIwPolyBrepData.h"
#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Data/Geometry/VxPolylineSetData.h"
#include "geometry/Data/Geometry/VxSMLibDataConvertor.h"
#include "geometry/Data/Geometry/VxSolidaneGlobals.h"
#include "geometry/Data/Geometry/VxTrianglesData.h"
#include "geometry/Operation/Boolean/VxBooleanOpsAlgo.h"
#include "geometry/Operation/tests/BooleanTestHelpers.h"
#include "geometry/Operation/tests/UvSphereMesh.h"
#include "platform/kit/IwOs.h"
#include "platform/kit/IwPolyBrep.h"

using BooleanTests::boxMesh;
using BooleanTests::closedAndOriented;
using BooleanTests::RecordingResult;
using BooleanTests::volume6;
using Op = VxBooleanOpsAlgo::BooleanOpType;

namespace {

BoundingBox boolBox(const VxFaceSetData& mesh) {
  BoundingBox box;
  for (const Vector3f& p : mesh.m_points) box.add(p);
  return box;
}

// Planar faces: the outer loop's area less its holes' (coplanar clean-up may leave a face with
// a hole where a boolean cut one out of a flat region).
double boolArea(const VxFaceSetData& mesh) {
  double area = 0.0;
  for (int f = 0; f < mesh.getNumFaces(); ++f)
    for (int l = 0; l < mesh.getNumLoops(f); ++l) {
      const int* v = mesh.getPtrVertices(f, l);
      Vector3f sum;
      for (int k = 1; k + 1 < mesh.getNumVertices(f, l); ++k)
        sum += (mesh.m_points[v[k]] - mesh.m_points[v[0]]).cross(mesh.m_points[v[k + 1]] - mesh.m_points[v[0]]);
      area += (l == 0 ? 0.5 : -0.5) * sum.normD();
    }
  return area;
}

// An engine set up on two meshes it describes; the meshes live with it.
struct TwoMeshes {
  TwoMeshes(const VxFaceSetData& a, const VxFaceSetData& b) : meshA(a), meshB(b), descA(meshA), descB(meshB) {
    EXPECT_TRUE(algo.setObject(VxTypedDataPtr(&descA), nullptr, nullptr, 0));
    EXPECT_TRUE(algo.setObject(VxTypedDataPtr(&descB), nullptr, nullptr, 1));
    EXPECT_TRUE(algo.computeBasicParts(Op::V1_OR_V2));
  }
  VxFaceSetData meshA, meshB;
  VxFaceSetDesc descA, descB;
  VxBooleanOpsAlgo algo;
};

// The single mesh a code delivers.
const VxFaceSetData* onlyMesh(const RecordingResult& result) {
  EXPECT_EQ(result.size(), 1);
  return result.size() == 1 ? result.as<VxFaceSetData>(0) : nullptr;
}

}  // namespace

TEST(VxBooleanOpsAlgoTest, OverlappingBoxes) {
  TwoMeshes run(boxMesh(Vector3f(0, 0, 0), Vector3f(2, 2, 2)), boxMesh(Vector3f(1, 1, 1), Vector3f(3, 3, 3)));
  struct Case {
    Op op;
    double volume;
    Vector3f lo, hi;
  };
  // Codes 1 and 2 come before 0 and 3 on the same operands: every run leaves them as they were.
  const Case cases[] = {
      {Op::V1_OR_V2, 15.0, {0, 0, 0}, {3, 3, 3}},
      {Op::V1_AND_V2, 1.0, {1, 1, 1}, {2, 2, 2}},
      {Op::V2_SUB_V1, 7.0, {1, 1, 1}, {3, 3, 3}},  // B minus A
      {Op::V1_SUB_V2, 7.0, {0, 0, 0}, {2, 2, 2}},  // A minus B
  };
  for (const Case& c : cases) {
    RecordingResult result;
    ASSERT_TRUE(run.algo.computeResult(result, c.op)) << c.op;
    const VxFaceSetData* mesh = onlyMesh(result);
    ASSERT_NE(mesh, nullptr) << c.op;
    EXPECT_FALSE(result.m_deliveries[0].firstFlag);
    EXPECT_TRUE(result.m_deliveries[0].secondFlag);
    EXPECT_NEAR(volume6(*mesh) / 6.0, c.volume, 1e-4) << c.op;
    EXPECT_TRUE(closedAndOriented(*mesh)) << c.op;
    const BoundingBox box = boolBox(*mesh);
    EXPECT_EQ(box.min, c.lo) << c.op;
    EXPECT_EQ(box.max, c.hi) << c.op;
  }
}

TEST(VxBooleanOpsAlgoTest, AChangedOperandIsCleanedAfresh) {
  // The engine keeps each operand's coplanar clean-up between runs: a changed operand, moved in
  // place or replaced, must be cleaned again, and turning the clean-up off must use the operand
  // as it is.
  TwoMeshes run(boxMesh(Vector3f(0, 0, 0), Vector3f(2, 2, 2)), boxMesh(Vector3f(1, 1, 1), Vector3f(3, 3, 3)));
  const auto unionVolume = [&run]() {
    RecordingResult result;
    EXPECT_TRUE(run.algo.computeResult(result, Op::V1_OR_V2));
    const VxFaceSetData* mesh = onlyMesh(result);
    EXPECT_TRUE(mesh && closedAndOriented(*mesh));
    return mesh ? volume6(*mesh) / 6.0 : 0.0;
  };
  EXPECT_NEAR(unionVolume(), 15.0, 1e-4);
  // B moved in place to [1, 4] x [1, 2] x [1, 2]: 8 + 3 - 1.
  run.meshB = boxMesh(Vector3f(1, 1, 1), Vector3f(4, 2, 2));
  run.descB = VxFaceSetDesc(run.meshB);
  ASSERT_TRUE(run.algo.notifyObjectsChanged(1, true));
  EXPECT_NEAR(unionVolume(), 10.0, 1e-4);
  run.algo.setCleanInputCoplanarFaces(false);
  EXPECT_NEAR(unionVolume(), 10.0, 1e-4);
  run.algo.setCleanInputCoplanarFaces(true);
  // A replaced by a unit box away from B: 1 + 3.
  VxFaceSetData small = boxMesh(Vector3f(5, 5, 5), Vector3f(6, 6, 6));
  VxFaceSetDesc smallDesc(small);
  ASSERT_TRUE(run.algo.setObject(VxTypedDataPtr(&smallDesc), nullptr, nullptr, 0));
  EXPECT_NEAR(unionVolume(), 4.0, 1e-4);
}

TEST(VxBooleanOpsAlgoTest, RunsAfterTheFirstGiveWhatAFreshEngineGives) {
  // The first run with the clean-up cleans the operands' own b-reps and keeps images of them
  // before and after; later runs, with the clean-up or without, start from the images. Each
  // run's mesh is the one an engine set up afresh for that run gives, point for point.
  const VxFaceSetData a = uvSphereMesh(27, 54, Vector3f(0, 0, 0));
  const VxFaceSetData b = uvSphereMesh(27, 54, Vector3f(0.6f, 0.13f, 0.07f));
  const auto meshOf = [](VxBooleanOpsAlgo& algo, Op op, bool clean) {
    algo.setCleanInputCoplanarFaces(clean);
    RecordingResult result;
    EXPECT_TRUE(algo.computeResult(result, op));
    const VxFaceSetData* mesh = onlyMesh(result);
    return mesh ? *mesh : VxFaceSetData();
  };
  const auto same = [](const VxFaceSetData& x, const VxFaceSetData& y) {
    return x.m_points.size() > 0 && x.m_points == y.m_points && x.m_vertices == y.m_vertices &&
           x.m_loops == y.m_loops && x.m_faces == y.m_faces;
  };
  TwoMeshes run(a, b);
  const struct {
    Op op;
    bool clean;
  } runs[] = {{Op::V1_OR_V2, true}, {Op::V1_OR_V2, true}, {Op::V1_SUB_V2, false},
              {Op::V1_SUB_V2, true}, {Op::V2_SUB_V1, false}, {Op::V1_AND_V2, true}};
  for (const auto& r : runs) {
    TwoMeshes fresh(a, b);
    EXPECT_TRUE(same(meshOf(run.algo, r.op, r.clean), meshOf(fresh.algo, r.op, r.clean)))
        << r.op << (r.clean ? " cleaned" : " uncleaned");
  }
}

TEST(VxBooleanOpsAlgoTest, FacesOfOneOperandAndPieces) {
  TwoMeshes run(boxMesh(Vector3f(0, 0, 0), Vector3f(2, 2, 2)), boxMesh(Vector3f(1, 1, 1), Vector3f(3, 3, 3)));
  struct Case {
    Op op;
    double area;
    Vector3f lo, hi;
  };
  // Each side of the overlap cube is 1 x 1: A's faces inside B are three of them.
  const Case cases[] = {
      {Op::S1_AND_V2, 3.0, {1, 1, 1}, {2, 2, 2}},
      {Op::S2_AND_V1, 3.0, {1, 1, 1}, {2, 2, 2}},
      {Op::S1_SUB_V2, 21.0, {0, 0, 0}, {2, 2, 2}},
      {Op::S2_SUB_V1, 21.0, {1, 1, 1}, {3, 3, 3}},
  };
  for (const Case& c : cases) {
    RecordingResult result;
    ASSERT_TRUE(run.algo.computeResult(result, c.op)) << c.op;
    const VxFaceSetData* mesh = onlyMesh(result);
    ASSERT_NE(mesh, nullptr) << c.op;
    EXPECT_NEAR(boolArea(*mesh), c.area, 1e-4) << c.op;
    const BoundingBox box = boolBox(*mesh);
    EXPECT_EQ(box.min, c.lo) << c.op;
    EXPECT_EQ(box.max, c.hi) << c.op;
  }

  // Pieces: A's first, then B's, each a mesh of its own; together they hold all 48 units of area.
  RecordingResult pieces;
  ASSERT_TRUE(run.algo.computeResult(pieces, Op::S1_OR_S2));
  ASSERT_GE(pieces.size(), 4);
  double total = 0.0;
  bool inB = false;
  for (int i = 0; i < pieces.size(); ++i) {
    const VxFaceSetData* piece = pieces.as<VxFaceSetData>(i);
    ASSERT_NE(piece, nullptr);
    total += boolArea(*piece);
    const BoundingBox box = boolBox(*piece);
    const bool ofB = box.min.x() >= 1.0f && box.min.y() >= 1.0f && box.min.z() >= 1.0f &&
                     (box.max.x() > 2.0f || box.max.y() > 2.0f || box.max.z() > 2.0f || inB);
    EXPECT_FALSE(inB && !ofB) << "a piece of A after B's, piece " << i;
    inB = inB || ofB;
  }
  EXPECT_NEAR(total, 48.0, 1e-3);

  RecordingResult onlyA, onlyB;
  ASSERT_TRUE(run.algo.computeResult(onlyA, Op::SEP_S1));
  ASSERT_TRUE(run.algo.computeResult(onlyB, Op::SEP_S2));
  EXPECT_EQ(onlyA.size() + onlyB.size(), pieces.size());
}

TEST(VxBooleanOpsAlgoTest, DisjointIdenticalAndTouchingBoxes) {
  const VxFaceSetData unit = boxMesh(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
  struct Case {
    const char* name;
    VxFaceSetData b;
    Op op;
    double volume;
    int faces;  // -1: not checked
  };
  const Case cases[] = {
      {"disjoint union keeps every face", boxMesh(Vector3f(5, 0, 0), Vector3f(6, 1, 1)), Op::V1_OR_V2, 2.0, 12},
      {"disjoint intersection", boxMesh(Vector3f(5, 0, 0), Vector3f(6, 1, 1)), Op::V1_AND_V2, 0.0, 0},
      {"disjoint difference is the primary", boxMesh(Vector3f(5, 0, 0), Vector3f(6, 1, 1)), Op::V1_SUB_V2, 1.0, 6},
      {"identical union", unit, Op::V1_OR_V2, 1.0, -1},
      {"identical intersection", unit, Op::V1_AND_V2, 1.0, -1},
      {"identical difference", unit, Op::V1_SUB_V2, 0.0, 0},
      {"shared face union", boxMesh(Vector3f(1, 0, 0), Vector3f(2, 1, 1)), Op::V1_OR_V2, 2.0, -1},
      {"shared face intersection", boxMesh(Vector3f(1, 0, 0), Vector3f(2, 1, 1)), Op::V1_AND_V2, 0.0, 0},
      {"shared face difference", boxMesh(Vector3f(1, 0, 0), Vector3f(2, 1, 1)), Op::V1_SUB_V2, 1.0, -1},
      {"shared edge union", boxMesh(Vector3f(1, 1, 0), Vector3f(2, 2, 1)), Op::V1_OR_V2, 2.0, -1},
      {"shared edge intersection", boxMesh(Vector3f(1, 1, 0), Vector3f(2, 2, 1)), Op::V1_AND_V2, 0.0, 0},
      {"shared vertex union", boxMesh(Vector3f(1, 1, 1), Vector3f(2, 2, 2)), Op::V1_OR_V2, 2.0, -1},
      {"face inside a face, union", boxMesh(Vector3f(0.25f, 0.25f, 1), Vector3f(0.75f, 0.75f, 2)), Op::V1_OR_V2,
       1.25, -1},
      {"face inside a face, difference", boxMesh(Vector3f(0.25f, 0.25f, 1), Vector3f(0.75f, 0.75f, 2)),
       Op::V1_SUB_V2, 1.0, -1},
      {"empty operand, union", VxFaceSetData(), Op::V1_OR_V2, 1.0, 6},
      {"empty operand, intersection", VxFaceSetData(), Op::V1_AND_V2, 0.0, 0},
  };
  for (const Case& c : cases) {
    TwoMeshes run(unit, c.b);
    RecordingResult result;
    ASSERT_TRUE(run.algo.computeResult(result, c.op)) << c.name;
    const VxFaceSetData* mesh = onlyMesh(result);
    ASSERT_NE(mesh, nullptr) << c.name;
    EXPECT_NEAR(volume6(*mesh) / 6.0, c.volume, 1e-4) << c.name;
    if (c.faces >= 0) {
      EXPECT_EQ(mesh->getNumFaces(), c.faces) << c.name;
    }
    if (c.volume > 0.0) {
      EXPECT_TRUE(closedAndOriented(*mesh)) << c.name;
    }
  }
}

TEST(VxBooleanOpsAlgoTest, AFaceInsideACoplanarFaceUnitesIntoIt) {
  // Coplanar faces facing the same way, one inside the other: the union is the outer face
  // alone (the inner one used to stay beside it, in a hole of the outer face). As sheets in
  // either order, and as the top of a box with a smaller box inside it that reaches its top.
  const VxFaceSetData outer = meshOf({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, {{{0, 1, 2, 3}}});
  const VxFaceSetData inner = meshOf({{1, 1, 0}, {3, 1, 0}, {3, 3, 0}, {1, 3, 0}}, {{{0, 1, 2, 3}}});
  struct Case {
    const char* name;
    VxFaceSetData a, b;
    int faces;
    double area;  // of every face together
    double volume;
  };
  const Case cases[] = {
      {"inner square second", outer, inner, 1, 16.0, 0.0},
      {"inner square first", inner, outer, 1, 16.0, 0.0},
      {"box reaching the top", boxMesh(Vector3f(0, 0, 0), Vector3f(4, 4, 4)),
       boxMesh(Vector3f(1, 1, 2), Vector3f(3, 3, 4)), 6, 96.0, 64.0},
  };
  for (const Case& c : cases) {
    TwoMeshes run(c.a, c.b);
    RecordingResult result;
    ASSERT_TRUE(run.algo.computeResult(result, Op::V1_OR_V2)) << c.name;
    const VxFaceSetData* mesh = onlyMesh(result);
    ASSERT_NE(mesh, nullptr) << c.name;
    ASSERT_EQ(mesh->getNumFaces(), c.faces) << c.name;
    double area = 0.0;
    for (int f = 0; f < mesh->getNumFaces(); ++f) {
      EXPECT_EQ(mesh->getNumLoops(f), 1) << c.name;
      EXPECT_EQ(mesh->getNumVertices(f, 0), 4) << c.name;
      const int* v = mesh->getPtrVertices(f, 0);
      area += 0.5 * (mesh->m_points[v[2]] - mesh->m_points[v[0]]).cross(mesh->m_points[v[3]] - mesh->m_points[v[1]]).normD();
    }
    EXPECT_NEAR(area, c.area, 1e-4) << c.name;
    EXPECT_NEAR(volume6(*mesh) / 6.0, c.volume, 1e-3) << c.name;
  }
}

TEST(VxBooleanOpsAlgoTest, CodesThatNameNoOperationDeliverOneEmptyMesh) {
  TwoMeshes run(boxMesh(Vector3f(0, 0, 0), Vector3f(2, 2, 2)), boxMesh(Vector3f(1, 1, 1), Vector3f(3, 3, 3)));
  for (int code : {17, -1, 30, 32, 40, 47, 60, 99}) {
    RecordingResult result;
    ASSERT_TRUE(run.algo.computeResult(result, static_cast<Op>(code))) << code;
    const VxFaceSetData* mesh = onlyMesh(result);
    ASSERT_NE(mesh, nullptr) << code;
    EXPECT_EQ(mesh->getNumFaces(), 0) << code;
  }
  // Code -1 even when the operands could not be converted (slots naming missing points).
  VxFaceSetData bad = BooleanTests::meshOf({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{{0, 1, 5}}});
  VxFaceSetDesc badA(bad), badB(bad);
  VxBooleanOpsAlgo refused;
  EXPECT_FALSE(refused.setObject(VxTypedDataPtr(&badA), nullptr, nullptr, 0));
  EXPECT_FALSE(refused.setObject(VxTypedDataPtr(&badB), nullptr, nullptr, 1));
  RecordingResult union_;
  EXPECT_FALSE(refused.computeResult(union_, Op::V1_OR_V2));
  EXPECT_EQ(union_.size(), 0);
  RecordingResult noOp;
  ASSERT_TRUE(refused.computeResult(noOp, Op::NO_OP));
  ASSERT_EQ(noOp.size(), 1);
  ASSERT_NE(noOp.as<VxFaceSetData>(0), nullptr);
  EXPECT_EQ(noOp.as<VxFaceSetData>(0)->getNumFaces(), 0);
}

TEST(VxBooleanOpsAlgoTest, OperandsThatMakeNothing) {
  VxBooleanOpsAlgo algo;
  // Two NURBS curves: true, nothing; two b-reps: false.
  VxNurbsCurveData curveA, curveB;
  EXPECT_TRUE(algo.setObject(VxTypedDataPtr(&curveA), nullptr, nullptr, 0));
  EXPECT_TRUE(algo.setObject(VxTypedDataPtr(&curveB), nullptr, nullptr, 1));
  RecordingResult curves;
  EXPECT_TRUE(algo.computeResult(curves, Op::V1_OR_V2));
  EXPECT_EQ(curves.size(), 0);
  EXPECT_FALSE(algo.computeBasicParts(Op::V1_OR_V2));

  VxIwBrepData brepA, brepB;
  algo.setObject(VxTypedDataPtr(&brepA), nullptr, nullptr, 0);
  algo.setObject(VxTypedDataPtr(&brepB), nullptr, nullptr, 1);
  RecordingResult breps;
  EXPECT_FALSE(algo.computeResult(breps, Op::V1_OR_V2));
  EXPECT_EQ(breps.size(), 0);

  // Null operands and indices outside 0 and 1.
  EXPECT_TRUE(algo.setObject(VxTypedDataPtr(), nullptr, nullptr, 0));
  EXPECT_FALSE(algo.setObject(VxTypedDataPtr(&brepA), nullptr, nullptr, 2));
  EXPECT_FALSE(algo.setObject(VxTypedDataPtr(&brepA), nullptr, nullptr, -1));
  RecordingResult nothing;
  EXPECT_FALSE(algo.computeResult(nothing, Op::V1_OR_V2));
  EXPECT_EQ(nothing.size(), 0);

  // A described mesh whose slots name missing points converts to nothing: false now and later.
  VxFaceSetData bad = BooleanTests::meshOf({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{{0, 1, 5}}});
  VxFaceSetData good = boxMesh(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
  VxFaceSetDesc badDesc(bad), goodDesc(good);
  EXPECT_TRUE(algo.setObject(VxTypedDataPtr(&goodDesc), nullptr, nullptr, 0));
  EXPECT_FALSE(algo.setObject(VxTypedDataPtr(&badDesc), nullptr, nullptr, 1));
  RecordingResult refused;
  EXPECT_FALSE(algo.computeResult(refused, Op::V1_OR_V2));
  EXPECT_EQ(refused.size(), 0);
}

TEST(VxBooleanOpsAlgoTest, PolygonalBrepOperandsAreTakenOver) {
  IwContext& context = VxSolidaneGlobals::getIwContext();
  auto polyBrepOf = [&](const VxFaceSetData& mesh) {
    IwPolyBrep* brep = new (context) IwPolyBrep(0.001);
    EXPECT_EQ(VxSMLibDataConvertor::VxToIw(*brep, mesh), 1000);
    return std::make_unique<VxIwPolyBrepData>(brep, Vx_SWAP);
  };
  auto a = polyBrepOf(boxMesh(Vector3f(0, 0, 0), Vector3f(2, 2, 2)));
  auto b = polyBrepOf(boxMesh(Vector3f(1, 1, 1), Vector3f(3, 3, 3)));
  VxBooleanOpsAlgo algo;
  ASSERT_TRUE(algo.setObject(VxTypedDataPtr(a.get()), nullptr, nullptr, 0));
  ASSERT_TRUE(algo.setObject(VxTypedDataPtr(b.get()), nullptr, nullptr, 1));
  // The operands now hold empty b-reps.
  ASSERT_NE(a->getIwPolyBrep(), nullptr);
  EXPECT_EQ(a->getIwPolyBrep()->PolyFaces().GetSize(), 0u);
  EXPECT_EQ(b->getIwPolyBrep()->PolyFaces().GetSize(), 0u);
  RecordingResult result;
  ASSERT_TRUE(algo.computeResult(result, Op::V1_SUB_V2));
  const VxFaceSetData* mesh = onlyMesh(result);
  ASSERT_NE(mesh, nullptr);
  EXPECT_NEAR(volume6(*mesh) / 6.0, 7.0, 1e-4);
}

TEST(VxBooleanOpsAlgoTest, TriangulatedOperandIsCombinedAsItsTriangles) {
  // A's top face described as one quad, combined as the two triangles given for it (the other
  // faces as their own two triangles each).
  VxFaceSetData a = boxMesh(Vector3f(0, 0, 0), Vector3f(2, 2, 2));
  VxTrianglesData triangles;
  triangles.m_triangles.clear();
  triangles.m_faceOffsets.clear();
  triangles.m_faceOffsets.push_back(0);
  for (int f = 0; f < 6; ++f) {
    triangles.m_triangles.push_back(VxTriangleData(4 * f, 4 * f + 1, 4 * f + 2));
    triangles.m_triangles.push_back(VxTriangleData(4 * f, 4 * f + 2, 4 * f + 3));
    triangles.m_faceOffsets.push_back(triangles.m_triangles.size());
  }
  VxFaceSetData b = boxMesh(Vector3f(5, 5, 5), Vector3f(6, 6, 6));
  VxFaceSetDesc descA(a), descB(b);
  VxBooleanOpsAlgo algo;
  ASSERT_TRUE(algo.setObject(VxTypedDataPtr(&descA), &triangles, nullptr, 0));
  ASSERT_TRUE(algo.setObject(VxTypedDataPtr(&descB), nullptr, nullptr, 1));
  algo.setCleanInputCoplanarFaces(false);
  algo.setCleanInputCoplanarEdges(false);
  RecordingResult result;
  ASSERT_TRUE(algo.computeResult(result, Op::V1_SUB_V2));
  const VxFaceSetData* mesh = onlyMesh(result);
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->getNumFaces(), 12);
  EXPECT_NEAR(volume6(*mesh) / 6.0, 8.0, 1e-4);

  // A triangle corner outside the described slots refuses the operand.
  triangles.m_triangles.push_back(VxTriangleData(0, 1, 99));
  EXPECT_FALSE(algo.setObject(VxTypedDataPtr(&descA), &triangles, nullptr, 0));
}

TEST(VxBooleanOpsAlgoTest, CurvesOverASurfaceCutIt) {
  // A 3 x 3 grid of unit quads in z = 0 and the square [1, 2]² drawn above it.
  VxFaceSetData grid = BooleanTests::gridMesh(3);
  VxPolylineSetData curves;
  const Vector3f square[4] = {Vector3f(1, 1, 2), Vector3f(2, 1, 2), Vector3f(2, 2, 2), Vector3f(1, 2, 2)};
  curves.addPolyline(square, 4, true);
  const BoundingBox curveBox(Vector3f(1, 1, 2), Vector3f(2, 2, 2));
  const BoundingBox surfaceBox(Vector3f(0, 0, 0), Vector3f(3, 3, 0));

  VxFaceSetDesc surface(grid);
  VxBooleanOpsAlgo algo;
  Vector3f first, second;
  VxBooleanOpsAlgo::computeExtrudeExtremities(first, second, curveBox, surfaceBox, Vector3f(0, 0, -1));
  algo.setSCCurveBBox(curveBox);
  algo.setSCSurfaceBBox(surfaceBox);
  algo.setSCExtrudeExtr(first, second);
  ASSERT_TRUE(algo.setObject(VxTypedDataPtr(&surface), nullptr, nullptr, 0));
  ASSERT_TRUE(algo.setObject(VxTypedDataPtr(&curves), nullptr, nullptr, 1));
  ASSERT_TRUE(algo.computeBasicParts(Op::SC_IN_TRIM));

  struct Case {
    Op op;
    int meshes;
    double area;  // of the first mesh
  };
  const Case cases[] = {
      {Op::SC_IN_TRIM, 1, 1.0},
      {Op::SC_OUT_TRIM, 1, 8.0},
      {Op::SC_ALL_TRIM, 2, -1.0},  // the grid's pieces inside and outside the square
      {Op::NO_OP, 1, 0.0},
      {static_cast<Op>(17), 0, -1.0},  // no surface-curve code: true, nothing
  };
  for (const Case& c : cases) {
    RecordingResult result;
    ASSERT_TRUE(algo.computeResult(result, c.op)) << c.op;
    ASSERT_EQ(result.size(), c.meshes) << c.op;
    if (c.area >= 0.0) {
      ASSERT_NE(result.as<VxFaceSetData>(0), nullptr);
      EXPECT_NEAR(boolArea(*result.as<VxFaceSetData>(0)), c.area, 1e-4) << c.op;
    }
  }

  // A figure-eight drawn over the surface refuses the curve operand.
  VxPolylineSetData eight;
  const Vector3f crossing[4] = {Vector3f(1, 1, 2), Vector3f(2, 2, 2), Vector3f(2, 1, 2), Vector3f(1, 2, 2)};
  eight.addPolyline(square, 4, true);
  eight.addPolyline(crossing, 4, true);
  EXPECT_FALSE(algo.setObject(VxTypedDataPtr(&eight), nullptr, nullptr, 1));
  RecordingResult refused;
  EXPECT_FALSE(algo.computeResult(refused, Op::SC_IN_TRIM));
  EXPECT_EQ(refused.size(), 0);
}

namespace {

std::vector<int> copyErrorCodes;
void keepCopyError(int32_t code, const char*, int32_t line, const char*) {
  copyErrorCodes.push_back(code);
  EXPECT_GT(line, 0);
}

}  // namespace

TEST(VxBooleanOpsAlgoTest, PolyBrepCopyRebuildsOrReportsItsFailure) {
  IwContext& context = VxSolidaneGlobals::getIwContext();
  std::unique_ptr<IwPolyBrep> cube(new (context) IwPolyBrep(0.001));
  ASSERT_EQ(VxSMLibDataConvertor::VxToIw(*cube, boxMesh(Vector3f(0, 0, 0), Vector3f(1, 1, 1))), 1000);
  std::unique_ptr<IwPolyBrep> copy(new (context) IwPolyBrep(0.01));
  ASSERT_EQ(polyBrepCopy(copy.get(), cube.get()), 1000);
  EXPECT_EQ(copy->PolyFaces().GetSize(), 6u);
  EXPECT_NEAR(copy->GetEnclosedVolume(), 1.0, 1e-9);

  // Into a b-rep that is not empty: the kit refuses, the failure is reported and answered.
  copyErrorCodes.clear();
  const IwErrorSink previous = iwos_SetErrorSink(keepCopyError);
  EXPECT_EQ(polyBrepCopy(copy.get(), cube.get()), 1001);
  EXPECT_EQ(polyBrepCopy(copy.get(), nullptr), 1001);
  iwos_SetErrorSink(previous);
  EXPECT_EQ(copyErrorCodes, (std::vector<int>{1001, 1001}));
  EXPECT_EQ(copy->PolyFaces().GetSize(), 6u);
}

TEST(VxBooleanOpsAlgoTest, ClosedOperandsGiveClosedResultsWhoseVolumesAddUp) {
  // A cube turned about a slanted axis through a box, and an octahedron through a cube's corner.
  VxFaceSetData turned = boxMesh(Vector3f(-0.5f, -0.5f, -0.5f), Vector3f(0.5f, 0.5f, 0.5f));
  MatRot4f turn;
  turn.setValue(Vector3f(1, 2, 3), 0.7f, Vector3f(0.9f, 0.8f, 0.7f));
  for (Vector3f& p : turned.m_points) p = turn * p;
  const VxFaceSetData octahedron = BooleanTests::meshOf(
      {{2, 1, 1}, {0, 1, 1}, {1, 2, 1}, {1, 0, 1}, {1, 1, 2}, {1, 1, 0}},
      {{{0, 2, 4}}, {{2, 1, 4}}, {{1, 3, 4}}, {{3, 0, 4}}, {{2, 0, 5}}, {{1, 2, 5}}, {{3, 1, 5}}, {{0, 3, 5}}});
  struct Case {
    const char* name;
    VxFaceSetData a, b;
  };
  const Case cases[] = {
      {"turned cube", boxMesh(Vector3f(0, 0, 0), Vector3f(1.5f, 1.2f, 1.1f)), turned},
      {"octahedron", boxMesh(Vector3f(0, 0, 0), Vector3f(1, 1, 1)), octahedron},
  };
  for (const Case& c : cases) {
    TwoMeshes run(c.a, c.b);
    double volume[4] = {0, 0, 0, 0};
    for (int code = 0; code < 4; ++code) {
      RecordingResult result;
      ASSERT_TRUE(run.algo.computeResult(result, static_cast<Op>(code))) << c.name << " " << code;
      const VxFaceSetData* mesh = onlyMesh(result);
      ASSERT_NE(mesh, nullptr) << c.name << " " << code;
      EXPECT_TRUE(closedAndOriented(*mesh)) << c.name << " " << code;
      volume[code] = volume6(*mesh) / 6.0;
    }
    const double a = volume6(c.a) / 6.0, b = volume6(c.b) / 6.0;
    EXPECT_GT(volume[2], 0.01) << c.name;  // they do overlap
    EXPECT_NEAR(volume[1] + volume[2], a + b, 1e-4) << c.name;
    EXPECT_NEAR(volume[3], a - volume[2], 1e-4) << c.name;  // A minus B
    EXPECT_NEAR(volume[0], b - volume[2], 1e-4) << c.name;  // B minus A
  }
}

TEST(VxBooleanOpsAlgoTest, IntersectionCurvesOfTwoBoxes) {
  // The boxes' surfaces meet along one closed hexagonal path of six unit segments; code 8
  // chains them, and the union on the same operands afterwards is unaffected.
  VxFaceSetData meshA = boxMesh(Vector3f(0, 0, 0), Vector3f(2, 2, 2));
  VxFaceSetData meshB = boxMesh(Vector3f(1, 1, 1), Vector3f(3, 3, 3));
  VxFaceSetDesc descA(meshA), descB(meshB);
  VxBooleanOpsAlgo algo;
  ASSERT_TRUE(algo.setObject(VxTypedDataPtr(&descA), nullptr, nullptr, 0));
  ASSERT_TRUE(algo.setObject(VxTypedDataPtr(&descB), nullptr, nullptr, 1));
  for (int run = 0; run < 2; ++run) {
    RecordingResult result;
    ASSERT_TRUE(algo.computeResult(result, Op::S1_AND_S2)) << run;
    ASSERT_EQ(result.size(), 1) << run;
    const VxPolylineSetData* curves = result.as<VxPolylineSetData>(0);
    ASSERT_NE(curves, nullptr);
    double length = 0.0;
    for (int i = 0; i < curves->getNumPolylines(); ++i) {
      const Vector3f* p = curves->getPoints(i);
      const int n = curves->getNumPoints(i);
      for (int k = 0; k < curves->getNumEdges(i); ++k) length += (p[(k + 1) % n] - p[k]).normD();
      for (int k = 0; k < n; ++k) {
        // On both surfaces: every coordinate between 1 and 2, one of them 2 and one 1.
        bool onA = false, onB = false;
        for (int c = 0; c < 3; ++c) {
          EXPECT_GE(p[k][c], 1.0f);
          EXPECT_LE(p[k][c], 2.0f);
          onA = onA || p[k][c] == 2.0f;
          onB = onB || p[k][c] == 1.0f;
        }
        EXPECT_TRUE(onA && onB);
      }
    }
    EXPECT_NEAR(length, 6.0, 1e-5) << run;
  }
  RecordingResult union_;
  ASSERT_TRUE(algo.computeResult(union_, Op::V1_OR_V2));
  const VxFaceSetData* mesh = onlyMesh(union_);
  ASSERT_NE(mesh, nullptr);
  EXPECT_TRUE(closedAndOriented(*mesh));
  EXPECT_NEAR(volume6(*mesh), 6.0 * 15.0, 1e-3);
}

namespace {

// Every edge between two vertex slots is run as often one way as the other. Unlike
// closedAndOriented it does not round positions: the edges where the curve passes a vertex
// within the tolerance are shorter than its grid.
bool closedBySlots(const VxFaceSetData& mesh) {
  std::map<std::pair<int, int>, int> directed;
  for (int f = 0; f < mesh.getNumFaces(); ++f)
    for (int l = 0; l < mesh.getNumLoops(f); ++l) {
      const int* v = mesh.getPtrVertices(f, l);
      const int n = mesh.getNumVertices(f, l);
      for (int k = 0; k < n; ++k) ++directed[{v[k], v[(k + 1) % n]}];
    }
  for (const auto& [edge, count] : directed) {
    const auto back = directed.find({edge.second, edge.first});
    if (back == directed.end() || back->second != count) return false;
  }
  return !directed.empty();
}

// Two UV spheres of radius 1, the second moved: the curve where they meet passes within the
// tolerance of vertices and edges of the cleaned quads (beside an edge's end, near a corner
// of the face it crosses, near two edges at one vertex, two crossings welded onto one
// vertex) and, uncleaned, across the slivers next to the poles, narrower than the tolerance.
// Each left the curve open in one operand, whose inside and outside then made one region: a
// region of A inside B was kept, or all of A. The first case is the smallest found; the
// second is the benchmark's 20,000-triangle pair. In the last two the curve crosses a narrow
// corner through a point on both its edges and runs on along one of them towards the tip
// (cleaned, on a triangle the clean-up left; uncleaned, next to a pole): the tip kept a
// sliver beyond the curve that joined the faces on either side of it. The 93-ring pair
// once more as b-reps of tolerance 0.0001 (about three times the conversion's): two meeting
// points stood for one vertex of A, and the one kept lay beside the edge of B the other lay
// on, so the curve ended loose in B's faces on either side of that edge.
struct OffsetSpheres {
  int rings;
  Vector3f offset;
  double tolerance;  // of the operands handed over as b-reps; 0: meshes, converted
};

void PrintTo(const OffsetSpheres& c, std::ostream* os) {
  *os << c.rings << " rings at (" << c.offset[0] << ", " << c.offset[1] << ", " << c.offset[2]
      << "), tolerance " << c.tolerance;
}

class VxBooleanOpsAlgoSpheresTest : public ::testing::TestWithParam<OffsetSpheres> {};

}  // namespace

// Each pair is a test of its own: the larger ones take a while, and side by side they end sooner.
TEST_P(VxBooleanOpsAlgoSpheresTest, OffsetSpheresGiveClosedResultsWithOrWithoutTheCoplanarCleanUp) {
  const OffsetSpheres& c = GetParam();
  IwContext& context = VxSolidaneGlobals::getIwContext();
  const double pi = 3.14159265358979323846;
  const VxFaceSetData a = uvSphereMesh(c.rings, 2 * c.rings, Vector3f(0, 0, 0));
  const VxFaceSetData b = uvSphereMesh(c.rings, 2 * c.rings, c.offset);
  // The smooth spheres' lens; the polygons lie a fraction of a percent inside.
  const double d = c.offset.normD();
  const double lens = pi * (4 + d) * (2 - d) * (2 - d) / 12, ball = 4 * pi / 3;
  const double smooth[4] = {0, 2 * ball - lens, lens, ball - lens};
  double volume[2][4] = {};
  for (int clean = 0; clean < 2; ++clean) {
    VxFaceSetData meshA(a), meshB(b);
    VxFaceSetDesc descA(meshA), descB(meshB);
    std::unique_ptr<VxIwPolyBrepData> brepA, brepB;
    VxBooleanOpsAlgo algo;
    if (c.tolerance > 0.0) {
      for (auto* slot : {&brepA, &brepB}) {
        IwPolyBrep* brep = new (context) IwPolyBrep(c.tolerance);
        ASSERT_EQ(VxSMLibDataConvertor::VxToIw(*brep, slot == &brepA ? a : b, nullptr, c.tolerance), 1000);
        *slot = std::make_unique<VxIwPolyBrepData>(brep, Vx_SWAP);
      }
      ASSERT_TRUE(algo.setObject(VxTypedDataPtr(brepA.get()), nullptr, nullptr, 0));
      ASSERT_TRUE(algo.setObject(VxTypedDataPtr(brepB.get()), nullptr, nullptr, 1));
    } else {
      ASSERT_TRUE(algo.setObject(VxTypedDataPtr(&descA), nullptr, nullptr, 0));
      ASSERT_TRUE(algo.setObject(VxTypedDataPtr(&descB), nullptr, nullptr, 1));
    }
    algo.setCleanInputCoplanarFaces(clean == 1);
    for (int code = 1; code <= 3; ++code) {
      RecordingResult result;
      ASSERT_TRUE(algo.computeResult(result, static_cast<Op>(code))) << c.rings << " " << code;
      const VxFaceSetData* mesh = onlyMesh(result);
      ASSERT_NE(mesh, nullptr) << c.rings << " " << code;
      EXPECT_TRUE(closedBySlots(*mesh)) << c.rings << " code " << code << " clean " << clean;
      volume[clean][code] = volume6(*mesh) / 6.0;
      EXPECT_NEAR(volume[clean][code], smooth[code], 0.015 * smooth[code]) << c.rings << " code " << code;
    }
  }
  // The clean-up merges faces; the solids stay the same.
  for (int code = 1; code <= 3; ++code)
    EXPECT_NEAR(volume[1][code], volume[0][code], 1e-5) << c.rings << " code " << code;
}

INSTANTIATE_TEST_SUITE_P(Pairs, VxBooleanOpsAlgoSpheresTest,
                         ::testing::Values(OffsetSpheres{28, {0.3f, 0.2f, 0.1f}, 0.0},
                                           OffsetSpheres{71, {0.6f, 0.13f, 0.07f}, 0.0},
                                           OffsetSpheres{49, {0.37f, 0.29f, 0.05f}, 0.0},
                                           OffsetSpheres{72, {0.5f, 0.21f, -0.11f}, 0.0},
                                           OffsetSpheres{73, {0.5f, 0.21f, -0.11f}, 0.0},
                                           OffsetSpheres{93, {0.5f, 0.21f, -0.11f}, 0.0},
                                           OffsetSpheres{114, {0.3f, 0.2f, 0.1f}, 0.0},
                                           OffsetSpheres{93, {0.5f, 0.21f, -0.11f}, 0.0001}));
