/*
 * Exercises a Catmull-Clark shape built over a cube: its type, its geometry at several ranges,
 * undo, edits of the control, face domains, the subdivision cache and the collapse to a plain face
 * set. The fixture starts at range 1 in the scene with an empty undo history; a test then changes
 * the range, the control or the domains and reads the outcome back from the shape. Expected counts
 * follow from the cube's 8 points, 12 edges and 6 faces. The last test works without the scene and
 * asks the builder for shapes it must refuse.
 */
#include "geometry/Data/Geometry/VxPolylineData.h"
#include "applayer/corvane/VxFSSubdivCache.h"
#include "applayer/corvane/VxGlobals.h"
#include "applayer/corvane/VxNodeBuilder.h"
#include "applayer/corvane/VxNodePath.h"
#include "applayer/corvane/VxSDK.h"
#include "applayer/corvane/tests/CorvaneTestSupport.h"
#include "applayer/plugrite/VxCatmullClarkShape.h"
#include "applayer/plugrite/VxFaceDomainManager.h"
#include "applayer/plugrite/VxMaterial.h"

#include <vector>

namespace {

// A node that gives no shape, or a shape whose geometry is no face set, ends in one shared empty
// set, so a wrong node shows up as a count of 0.
const VxFaceSetData& facesOf(const VxNode* node) {
  static const VxFaceSetData none;
  const VxShape* shape = VxShape::cast(node);
  const auto* geom = VxFaceSetGeom::cast(shape ? shape->getGeometry() : nullptr);
  return geom ? geom->getFaceSetData() : none;
}

// A Catmull-Clark shape over the unit cube in the scene.
class CatmullClarkShapeTest : public SceneTest {
protected:
  void SetUp() override {
    SceneTest::SetUp();
    VxFaceSetData cube = cubeFaceSet();
    control = VxNodeBuilder::createFaceSet(cube, false);
    shape = VxNodeBuilder::createCatmullClarkShape(control, 1);
    // A fatal failure in SetUp keeps googletest from running the test body, so the tests can use
    // shape without checking it again.
    ASSERT_NE(shape, nullptr);
    shape->setName("smooth");
    graph->addObject(shape, MatAff4f::identity(), nullptr, true);
    // Clears whatever building and adding recorded, so that undo step counts in the tests start
    // from zero.
    VxUndoManager::clearAll();
  }

  // The fixture takes no reference on these two, so a test that takes the shape out of the graph
  // must hold its own before using them again.
  VxShape* control = nullptr;
  VxCatmullClarkShape* shape = nullptr;
};

TEST_F(CatmullClarkShapeTest, TypeIsASmoothingShapeNamedAsTheBridgeExpects) {
  const KType& type = shape->getTypeID();
  EXPECT_TRUE(type.getName() == "CatmullClarkShape");
  for (const KType* parent : {&VxSmoothingShape::getClassTypeID(), &VxDynamicShape::getClassTypeID(),
                              &VxShape::getClassTypeID(), &VxNode::getClassTypeID()})
    EXPECT_TRUE(type.isDerivedFrom(*parent)) << parent->getName().toUtf8();
  EXPECT_TRUE(VxSmoothingShape::isSmoothing(shape));
  EXPECT_FALSE(VxSmoothingShape::isSmoothing(control));
  EXPECT_FALSE(shape->isNurbsSmoothing());
  EXPECT_TRUE(VxSDK::isDynamic(shape));
  EXPECT_EQ(shape->getControl(), control);
  EXPECT_EQ(VxCatmullClarkShape::cast(static_cast<VxNode*>(shape)), shape);
}

// Level R of a cube: 6 · 4^R quads; points: the level below's points, edges and faces.
TEST_F(CatmullClarkShapeTest, TheGeometryIsTheFinestLevelOfTheRange) {
  struct Case {
    int range;
    int points;
    int faces;
  };
  // A closed quad mesh has twice as many edges as faces, which gives the points: 8 + 12 + 6 = 26,
  // then 26 + 48 + 24 = 98, then 98 + 192 + 96 = 386.
  for (const Case& c : {Case{1, 26, 24}, Case{2, 98, 96}, Case{3, 386, 384}}) {
    // The first case sets the range the shape already has, so true means accepted, not changed.
    ASSERT_TRUE(shape->setRange(c.range));
    const VxFaceSetData& result = facesOf(shape);
    EXPECT_EQ(result.getNumPoints(), c.points) << c.range;
    EXPECT_EQ(result.getNumFaces(), c.faces) << c.range;
    // The listed layout every reader takes.
    EXPECT_FALSE(result.m_allQuads);
    EXPECT_EQ(result.getNumLoops(), c.faces);
    EXPECT_EQ(shape->getAlgo().getRange(), c.range);
  }
}

// A cube corner has three faces and three edges: at level 1 it moves to (Q + 2R) / 3, Q the mean
// of the face points (1/3 each) and R of the edge midpoints (1/6 each): 2/9 along each axis.
TEST_F(CatmullClarkShapeTest, CornersMoveInwards) {
  const VxFaceSetData& result = facesOf(shape);
  ASSERT_EQ(result.getNumPoints(), 26);
  // The first 8 points of level 1 are the control's corners in their old order, so index i pairs a
  // corner with its moved point. A coordinate of 1 mirrors the 2/9 to 1 - 2/9 = 7/9.
  for (int i = 0; i < 8; ++i) {
    const Vector3f corner = facesOf(control).m_points[i];
    for (int axis = 0; axis < 3; ++axis)
      EXPECT_NEAR(result.m_points[i][axis], corner[axis] == 0 ? 2.0f / 9.0f : 7.0f / 9.0f, 1e-5f) << i;
  }
}

TEST_F(CatmullClarkShapeTest, RangeOutsideItsBoundsIsRefusedAndARangeIsUndone) {
  // Valid ranges start at 1 and end at kMaxRange; a refused value must leave the current range as
  // it was.
  for (int range : {0, -1, VxSmoothingShape::kMaxRange + 1}) EXPECT_FALSE(shape->setRange(range)) << range;
  EXPECT_EQ(shape->getRange(), 1);
  // Opens a step of its own, so the single undo below takes back setRange(2).
  VxUndoManager::nextUndo();
  ASSERT_TRUE(shape->setRange(2));
  EXPECT_EQ(facesOf(shape).getNumFaces(), 96);
  ASSERT_TRUE(VxGlobals::undo());
  EXPECT_EQ(shape->getRange(), 1);
  // Undo must bring back the surface as well as the number: 6 · 4 = 24 faces here, 6 · 16 = 96
  // again after the redo.
  EXPECT_EQ(facesOf(shape).getNumFaces(), 24);
  ASSERT_TRUE(VxUndoManager::redo());
  EXPECT_EQ(shape->getRange(), 2);
  EXPECT_EQ(facesOf(shape).getNumFaces(), 96);
}

TEST_F(CatmullClarkShapeTest, AChangeOfTheControlComputesAgain) {
  VxFaceSetData moved = cubeFaceSet();
  for (Vector3f& p : moved.m_points) p.setValue(p.x() + 10.0f, p.y(), p.z());
  VxGeomModif modif;
  modif.setUndefinedModif();
  ASSERT_TRUE(control->swapGeomData(moved, modif));
  // Nothing asks the shape to recompute; reading its geometry has to be enough. Point 0 comes from
  // a corner at x = 0, so it lies 2/9 inside the moved cube.
  EXPECT_NEAR(facesOf(shape).m_points[0].x(), 10.0f + 2.0f / 9.0f, 1e-5f);
}

// Face f of level 1 descends from control face f / 4 (one quad per corner of the control face).
TEST_F(CatmullClarkShapeTest, FacesTakeTheDomainOfTheirControlFace) {
  VxMaterial red;
  VxFaceDomainManager* domains = control->getFaceDomainManager();
  // Domains are numbered in the order they are added: this one is 0 and the red one 1.
  domains->addDomain(nullptr);
  domains->addDomain(&red);
  ASSERT_TRUE(domains->setFaceDomain(2, 1));
  // Domains are no change of the geometry: a new range computes again.
  ASSERT_TRUE(shape->setRange(2));
  // Back to level 1, where one control face has 4 descendants; at level 2 the divisor below would
  // have to be 16.
  ASSERT_TRUE(shape->setRange(1));
  const QsArray<int> byFace = shape->getFaceDomainManager()->getDomainsByFace();
  ASSERT_EQ(byFace.size(), 24);
  // Control face 2 gives faces 8 to 11, and only these may be in domain 1.
  for (int f = 0; f < 24; ++f) EXPECT_EQ(byFace[f], f / 4 == 2 ? 1 : 0) << f;
  EXPECT_EQ(shape->getFaceDomainManager()->getDomainMaterial(1)->getMaterial(), &red);
}

TEST_F(CatmullClarkShapeTest, ItsSubdivisionCacheAnswersWholeBlocks) {
  // Starts as the opposite of the expected answer, so the call has to write it. The plain control
  // must then turn the same variable back to false.
  bool flag = false;
  EXPECT_EQ(shape->getSubdivCache()->getSubdivCache(flag), shape->getSubdivCache());
  EXPECT_TRUE(flag);
  EXPECT_EQ(shape->getSubdivCache()->getNumBlocks(), 2);  // 24 faces: 16 and 8
  control->getSubdivCache()->getSubdivCache(flag);
  EXPECT_FALSE(flag);
}

// Collapsed aside: a plain face set of the subdivided surface with the domains, the scene as it was.
TEST_F(CatmullClarkShapeTest, CollapsedShapeIsAPlainCopyMadeAside) {
  VxMaterial red;
  shape->getFaceDomainManager()->addDomain(nullptr);
  shape->getFaceDomainManager()->addDomain(&red);
  ASSERT_TRUE(shape->getFaceDomainManager()->setFaceDomain(5, 1));
  VxShape* plain = VxSDK::getCollapsedShape(shape, true);
  ASSERT_NE(plain, nullptr);
  // The new shape has no parent to hold it, so the test takes a reference and drops it when done.
  plain->ref();
  EXPECT_FALSE(plain->isDynamic());
  EXPECT_EQ(plain->getParent(0), nullptr);
  EXPECT_EQ(plain->getName(), shape->getName());
  EXPECT_EQ(facesOf(plain).getNumPoints(), 26);
  EXPECT_EQ(facesOf(plain).getNumFaces(), 24);
  EXPECT_EQ(facesOf(plain).m_points[0], facesOf(shape).m_points[0]);
  // The collapse keeps the face order, so the domain is still found at face 5.
  EXPECT_EQ(plain->getFaceDomainManager()->getDomainsByFace()[5], 1);
  EXPECT_EQ(plain->getFaceDomainManager()->getDomainMaterial(1)->getMaterial(), &red);
  plain->unref();
  // Without domains: one default domain.
  plain = VxSDK::getCollapsedShape(shape, false);
  ASSERT_NE(plain, nullptr);
  plain->ref();
  EXPECT_EQ(plain->getFaceDomainManager()->getNumFaceDomains(), 1);
  plain->unref();

  EXPECT_EQ(shape->getParent(0), graph->getRoot());
  // SetUp emptied the history, so zero steps shows that neither collapse was recorded. The two
  // calls after this have nothing to collapse: a plain face set and null.
  EXPECT_EQ(VxUndoManager::getNumUndoSteps(), 0);
  EXPECT_EQ(VxSDK::getCollapsedShape(control, true), nullptr);
  EXPECT_EQ(VxSDK::getCollapsedShape(nullptr, true), nullptr);
}

// In the scene the collapse keeps the domains too.
TEST_F(CatmullClarkShapeTest, CollapseInTheSceneKeepsTheDomains) {
  VxMaterial red;
  shape->getFaceDomainManager()->addDomain(nullptr);
  shape->getFaceDomainManager()->addDomain(&red);
  ASSERT_TRUE(shape->getFaceDomainManager()->setFaceDomain(3, 1));
  VxShape* plain = graph->collapseDynamicShape(shape, true);
  ASSERT_NE(plain, nullptr);
  // Unlike the copy made aside, this one stands in the scene, directly under the root like the
  // shape it came from.
  EXPECT_EQ(plain->getParent(0), graph->getRoot());
  EXPECT_EQ(plain->getFaceDomainManager()->getDomainsByFace()[3], 1);
}

TEST(CatmullClarkShapeBuilderTest, RefusedControlsAndRangesGiveNoShape) {
  VxPolylineData line;
  line.m_points.push_back(Vector3f(0, 0, 0));
  line.m_points.push_back(Vector3f(1, 0, 0));
  VxShape* curve = VxNodeBuilder::createPolyline(line);
  // Each control is held before the builder sees it, so a reference taken and dropped on the way
  // to a refusal cannot delete it.
  curve->ref();
  EXPECT_EQ(VxNodeBuilder::createCatmullClarkShape(curve, 1), nullptr);
  VxShape* empty = VxNodeBuilder::createEmptyFaceSet();
  empty->ref();
  EXPECT_EQ(VxNodeBuilder::createCatmullClarkShape(empty, 1), nullptr);
  VxFaceSetData cube = cubeFaceSet();
  VxShape* control = VxNodeBuilder::createFaceSet(cube, false);
  control->ref();
  // The control is a good one here, so the range of 0 alone must cause the refusal.
  EXPECT_EQ(VxNodeBuilder::createCatmullClarkShape(control, 0), nullptr);
  EXPECT_EQ(VxNodeBuilder::createCatmullClarkShape(nullptr, 1), nullptr);
  // The controls live on with their holders.
  EXPECT_EQ(curve->getRefCount(), 1);
  EXPECT_EQ(control->getRefCount(), 1);
  curve->unref();
  empty->unref();
  control->unref();
}

}  // namespace
