/*
 * Exercises the scene graph through its public calls: nodes are built, placed under the root by a
 * link that carries a matrix, and reached again through paths. Most tests run on the scene fixture
 * and its graph, while those on types, edition brackets and typed records work on a lone node that
 * they reference and release themselves. The undo tests depend on call order, since nextUndo opens
 * the step into which the following changes are recorded and one undo takes back a whole step.
 * Several tests keep raw pointers to nodes or links to show that the same object comes back, so
 * the references they take decide how long those pointers may be used.
 */
#include "core/MultiRefObject.h"
#include "geometry/Data/Geometry/VxEdgeIndicesData.h"
#include "geometry/Data/Geometry/VxIndexedPolylineData.h"
#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Data/Geometry/VxPolylineSetData.h"
#include "applayer/corvane/VxFaceSetGeom.h"
#include "applayer/corvane/VxNode.h"
#include "applayer/corvane/VxNodeBuilder.h"
#include "applayer/corvane/VxNodeLink.h"
#include "applayer/corvane/VxNodePath.h"
#include "applayer/corvane/VxNurbsCurveShape.h"
#include "applayer/corvane/VxNurbsExt.h"
#include "applayer/corvane/VxObject.h"
#include "applayer/corvane/VxObjectToReplace.h"
#include "applayer/corvane/VxPath.h"
#include "applayer/corvane/VxPolylineSetGeom.h"
#include "applayer/corvane/VxSceneListeners.h"
#include "applayer/corvane/VxSelection.h"
#include "applayer/corvane/VxShape.h"
#include "applayer/corvane/tests/CorvaneTestSupport.h"

namespace {

// A node that counts its notifications.
class CountingShape : public VxShape {
public:
  int notified = 0;

protected:
  // Counts first and then hands on to the base, so that the shape still does its own work at the
  // end of an edition.
  void onEditionEnd() override {
    ++notified;
    VxShape::onEditionEnd();
  }
};

// One object listens to both sources and keeps separate counts, so a test can tell node changes
// from selection changes.
class GraphCounter : public VxNodeGraphListener, public VxSelectionListener {
public:
  void onNodeGraphChanged(VxSceneGraph*, VxNode*) override { ++nodes; }
  void onSelectionChanged(VxSceneGraph*) override { ++selections; }
  int nodes = 0;
  int selections = 0;
};

}  // namespace

// The second argument of createFaceSet decides what happens to the caller's data: true leaves the
// 4 faces of the 2 x 2 grid in place, whereas false, used in the swap test below, empties it.
TEST_F(SceneTest, BuildersGiveCountZeroAndAddObjectTakesTheNodeUnderANewRootLink) {
  VxFaceSetData data = gridFaceSet(2);
  VxShape* shape = VxNodeBuilder::createFaceSet(data, true);
  EXPECT_EQ(data.getNumFaces(), 4);  // copied, not taken
  VxPath path;
  ASSERT_TRUE(graph->addObject(shape, MatAff4f::translate(Vector3f(1, 2, 3)), &path, true));
  ASSERT_EQ(path.getLength(), 1);
  EXPECT_TRUE(path.isValid());
  EXPECT_EQ(path.getTailNode(), shape);
  EXPECT_EQ(graph->getRoot()->getNumChildren(), 1);
  EXPECT_EQ(shape->getParent(0), graph->getRoot());
  MatAff4f world;
  path.getTransform(world);
  Vector3f p;
  // The path has a single link, so the origin must land exactly on that link's translation, (1, 2,
  // 3).
  world.multRightVec3f(p, Vector3f(0, 0, 0));
  EXPECT_EQ(p, Vector3f(1, 2, 3));
  // Without an out path the object is still taken.
  EXPECT_TRUE(graph->addObject(VxNodeBuilder::createEmptyFaceSet(), MatAff4f::identity(), nullptr, false));
  EXPECT_EQ(graph->getRoot()->getNumChildren(), 2);
  EXPECT_FALSE(graph->addObject(nullptr, MatAff4f::identity(), &path, true));
}

TEST_F(SceneTest, OutOfRangeIndicesGiveNull) {
  VxShape* shape = VxNodeBuilder::createEmptyFaceSet();
  VxPath path;
  graph->addObject(shape, MatAff4f::identity(), &path, true);
  EXPECT_EQ(graph->getRoot()->getChildLink(1), nullptr);
  EXPECT_EQ(graph->getRoot()->getChild(-1), nullptr);
  EXPECT_EQ(shape->getParent(1), nullptr);
  EXPECT_EQ(path.getLink(5), nullptr);
  EXPECT_FALSE(path.push(0));  // the shape has no child
  EXPECT_EQ(path.getLength(), 1);
  // A path built without arguments starts at the root of the current scene, so pushing child 0
  // gives the same path that addObject returned.
  VxPath fromRoot;
  EXPECT_TRUE(fromRoot.push(0));
  EXPECT_EQ(fromRoot, path);
  EXPECT_FALSE(fromRoot.push(-1));
}

// The addition and the removal are recorded in separate steps. The first undo therefore takes back
// the removal alone, and the second takes back the addition.
TEST_F(SceneTest, UndoingARemovalBringsBackTheSameNodeUnderTheSameLink) {
  VxShape* shape = VxNodeBuilder::createEmptyFaceSet();
  VxPath path;
  VxUndoManager::nextUndo();
  graph->addObject(shape, MatAff4f::identity(), &path, true);
  VxNodeLink* link = path.getTailLink();
  VxUndoManager::nextUndo();
  ASSERT_TRUE(graph->removeObject(path));
  EXPECT_FALSE(path.isValid());
  EXPECT_EQ(graph->getRoot()->getNumChildren(), 0);
  EXPECT_FALSE(graph->removeObject(path));  // a detached path is refused
  ASSERT_TRUE(VxUndoManager::undo());
  EXPECT_TRUE(path.isValid());
  // Compares addresses: the link must be the very one that was removed, because paths taken
  // earlier refer to it and become valid again with it.
  EXPECT_EQ(graph->getRoot()->getChildLink(0), link);
  EXPECT_EQ(link->getChild(), shape);
  // Undoing the addition takes it out again; redo brings it back.
  ASSERT_TRUE(VxUndoManager::undo());
  EXPECT_EQ(graph->getRoot()->getNumChildren(), 0);
  ASSERT_TRUE(VxUndoManager::redo());
  EXPECT_EQ(graph->getRoot()->getChild(0), shape);
}

TEST_F(SceneTest, PathsSurviveReplaceNodeAndReplaceByNode) {
  VxObject object(true);
  VxShape* first = VxNodeBuilder::createEmptyFaceSet();
  graph->addObject(first, MatAff4f::identity(), &object.getPath(), true);
  // The copy is taken before either replacement and not updated by hand, so it shows that a path
  // held elsewhere follows the change of node.
  VxPath copy = object.getPath();
  VxShape* second = VxNodeBuilder::createEmptyPolylineSet();
  // The test needs its own reference because the second node is itself replaced further down and
  // is still passed to replaceNode after that. Without it the pointer would dangle there.
  second->ref();
  ASSERT_TRUE(graph->replaceNode(first, second));  // first is freed: nothing held it
  EXPECT_TRUE(copy.isValid());
  EXPECT_EQ(copy.getTailNode(), second);
  VxShape* third = VxNodeBuilder::createEmptyFaceSet();
  ASSERT_TRUE(object.replaceByNode(third));
  EXPECT_EQ(copy.getTailNode(), third);
  EXPECT_EQ(object.getNodeLink(), copy.getTailLink());
  EXPECT_FALSE(object.replaceByNode(nullptr));
  EXPECT_FALSE(graph->replaceNode(second, third));  // second left the scene
  second->unref();
}

// The link starts with a scale of 2 and the object is then asked for a world matrix that is a pure
// translation by 5. The scale must be gone from the result, so the link's matrix is solved anew
// and not multiplied onto the old one.
TEST_F(SceneTest, SetGlobalMatrixSolvesForTheLastLink) {
  VxObject object;
  graph->addObject(VxNodeBuilder::createEmptyFaceSet(), MatAff4f::scale(Vector3f(2, 2, 2)), &object.getPath(), true);
  ASSERT_TRUE(object.setGlobalMatrix(MatAff4f::translate(Vector3f(5, 0, 0))));
  MatAff4f world;
  object.getPath().getTransform(world);
  EXPECT_TRUE(world.equalsAff(MatAff4f::translate(Vector3f(5, 0, 0)), 1e-6f));
}

// The shape belongs to no scene, so the reference taken here keeps it and its geometry alive
// through the casts, and the release at the end frees it.
TEST(VxTypeTest, CastInFollowsTheDeclaredParentsOnly) {
  VxShape* shape = VxNodeBuilder::createEmptyFaceSet();
  shape->ref();
  VxGeom* geom = shape->getGeometry();
  struct Case {
    KClass* object;
    const KType& type;
    bool derives;
  };
  const Case cases[] = {
      {shape, VxShape::getClassTypeID(), true},       {shape, VxNode::getClassTypeID(), true},
      {shape, VxBaseClass::getClassTypeID(), true},   {shape, VxNurbsCurveShape::getClassTypeID(), false},
      {shape, VxGroupNode::getClassTypeID(), false},  {geom, VxFaceSetGeom::getClassTypeID(), true},
      {geom, VxGeomWithFaces::getClassTypeID(), true}, {geom, VxGeomWithPoints::getClassTypeID(), true},
      {geom, VxGeom::getClassTypeID(), true},          {geom, VxPolylineSetGeom::getClassTypeID(), false},
  };
  for (const Case& c : cases) {
    // castIn and isDerivedFrom are asked the same question and must agree for every row of the
    // table.
    EXPECT_EQ(c.object->castIn(c.type) != nullptr, c.derives);
    EXPECT_EQ(c.object->getTypeID().isDerivedFrom(c.type), c.derives);
  }
  EXPECT_EQ(VxFaceSetGeom::cast(geom), geom);
  EXPECT_EQ(VxPolylineSetGeom::cast(geom), nullptr);
  EXPECT_EQ(VxNurbsCurveShape::cast(static_cast<KClass*>(shape)), nullptr);
  VxSelection* sel = new VxSelection;
  sel->ref();
  EXPECT_NE(sel->castIn(KEventSource::getClassTypeID()), nullptr);
  sel->unref();
  shape->unref();
}

// The depth runs 1, 2, 3, then back to 2 and 1 when the inner block ends, so nothing is notified
// until the last endEdition brings it to 0.
TEST(VxEditionTest, BracketsNestAndNotifyOnceAtTheOutermostClose) {
  auto* shape = new CountingShape;
  shape->ref();
  shape->startEdition();
  {
    // Opens a bracket that its destructor closes at the end of the block, mixed here with explicit
    // calls to show that both count on the same depth.
    VxInEdition inner(shape);
    shape->startEdition();
    shape->endEdition(true);
  }
  EXPECT_EQ(shape->notified, 0);
  shape->endEdition(true);
  EXPECT_EQ(shape->notified, 1);
  shape->startEdition();
  // Closing the outermost bracket with false ends the edition without a notification, so the count
  // stays at 1.
  shape->endEdition(false);
  EXPECT_EQ(shape->notified, 1);
  shape->endEdition(true);  // unbalanced: ignored
  EXPECT_EQ(shape->notified, 1);
  EXPECT_FALSE(shape->isInEdition());
  shape->unref();
}

TEST_F(SceneTest, TheSceneBracketDefersSelectionEventsAndNodesReachTheListeners) {
  GraphCounter counter;
  graph->addSelectionListener(&counter);
  graph->addNodeGraphListener(&counter);
  VxPath path;
  graph->addObject(VxNodeBuilder::createEmptyFaceSet(), MatAff4f::identity(), &path, true);
  EXPECT_GT(counter.nodes, 0);
  graph->startEdition();
  auto* sel = new VxSelection;
  sel->addObject(path, nullptr, nullptr, nullptr);
  graph->setSelection(sel, true);
  // A copy takes the place of the first selection while the bracket is still open. Two changes
  // thus wait for the close, and the listener must hear of them once.
  graph->setSelection(VxSelection::createCopy(sel, 3), true);
  EXPECT_EQ(counter.selections, 0);
  graph->endEdition(true);
  EXPECT_EQ(counter.selections, 1);
  // The counter is a local registered by address, so it has to be taken off both lists before the
  // test body ends and the graph is left with a dangling pointer.
  graph->removeSelectionListener(&counter);
  graph->removeNodeGraphListener(&counter);
}

TEST_F(SceneTest, SwapDataNextUndoAndUndoRestoreTheEarlierFaceSet) {
  VxFaceSetData data = gridFaceSet(2);
  VxShape* shape = VxNodeBuilder::createFaceSet(data, false);
  EXPECT_EQ(data.getNumFaces(), 0);  // exchanged into the shape
  VxPath path;
  graph->addObject(shape, MatAff4f::identity(), &path, true);
  auto* geom = VxFaceSetGeom::cast(shape->getGeometry());
  ASSERT_NE(geom, nullptr);
  EXPECT_FALSE(geom->hasTopologyCache());
  // Asking for the edges is what builds the cache. An n x n grid has 2n(n + 1) edges: 12 for n =
  // 2, and 24 for n = 3 after the swap.
  EXPECT_EQ(geom->getEdges().size(), 12);
  EXPECT_TRUE(geom->hasTopologyCache());
  VxUndoManager::nextUndo();
  VxFaceSetData bigger = gridFaceSet(3);
  VxGeomModif modif;
  modif.setUndefinedModif();
  geom->swapData(bigger, modif);
  EXPECT_FALSE(geom->hasTopologyCache());  // dropped by the swap
  EXPECT_EQ(geom->getNumFaces(), 9);
  EXPECT_EQ(geom->getEdges().size(), 24);
  VxFaceSetData third = gridFaceSet(1);
  geom->swapData(third, modif);  // same step: the first record stays
  // The face count went from 4 to 9 to 1 within one step. A single undo must return to 4, the
  // state before the step, and not to the 9 of the swap in between.
  ASSERT_TRUE(VxUndoManager::undo());
  EXPECT_EQ(geom->getNumFaces(), 4);
  EXPECT_EQ(geom->getEdges().size(), 12);
  // An edit in place is recorded at prepareForModif.
  VxUndoManager::nextUndo();
  // This has to come before the write, because the record must hold the old points; validateModif
  // then closes the edit.
  geom->prepareForModif(1);
  geom->getFaceSetDataForModif().m_points[0] = Vector3f(9, 9, 9);
  geom->validateModif();
  VxUndoManager::undo();
  // Point 0 of the grid lies at the origin, so reading it there shows that the (9, 9, 9) written
  // in place was taken back.
  EXPECT_EQ(geom->getFaceSetData().getPoint(0), Vector3f(0, 0, 0));
}

TEST_F(SceneTest, ANurbsCurveShapeResamplesAtEachSwapAndUndoRestoresTheCurve) {
  VxNurbsCurveData curve;
  VxPolylineData cvs;
  // Gives the zigzag (0, 0), (1, 1), (2, 0), (3, 1).
  for (int i = 0; i < 4; ++i) cvs.m_points.push_back(Vector3f(float(i), float(i % 2), 0));
  ASSERT_TRUE(curve.setCanonical(cvs, 3, false, VxFillKnotsMode::e_uniform));
  VxNurbsCurveShape* shape = VxNodeBuilder::createNurbsCurve(curve, 1, false);
  shape->getNurbsExt()->setRange(12);
  // The new range is set after the shape was built, so the polyline is sampled again here before
  // its point count is noted for the comparison after the undo.
  shape->updateSampling();
  VxPath path;
  graph->addObject(shape, MatAff4f::identity(), &path, true);
  EXPECT_EQ(shape->getNurbsExt()->getBuiltByNurbs(), VxNurbsExt::e_curve);
  const int sampled = shape->getPolylineSetGeom()->getNumPoints();
  EXPECT_GT(sampled, 4);
  VxUndoManager::nextUndo();
  VxNurbsCurveData empty;
  shape->swapNurbsCurve(empty);
  // An empty curve must leave an empty polyline; points kept from the former curve would show a
  // shape that no longer exists.
  EXPECT_EQ(shape->getPolylineSetGeom()->getNumPoints(), 0);
  VxUndoManager::undo();
  EXPECT_EQ(shape->getNurbsCurve().getCVs()->getNumPoints(), 4);
  // The undo restores the curve and its sampling together: the 4 control points are back, and so
  // is the point count noted earlier.
  EXPECT_EQ(shape->getPolylineSetGeom()->getNumPoints(), sampled);
  VxNodePath* object = path.getObject();
  object->ref();
  EXPECT_EQ(object->getGeomType(), 2);
  object->unref();
}

// A node keeps typed records by kind and deletes them with itself or on clearing; queries out
// of range give a null record.
TEST(NodeTypedDataTest, RecordsByKindAndIndex) {
  VxNode* node = VxNodeBuilder::createEmptyFaceSet();
  node->ref();
  auto* edges = new VxEdgeIndicesData;
  edges->m_indices.push_back(DirIndex(3, true));
  // The node takes over the record, so the test keeps the raw pointer for comparison and does not
  // delete it.
  EXPECT_TRUE(node->addTypedData(7, VxTypedDataPtr(edges, VxEdgeIndicesData::getDataClassType())));
  EXPECT_TRUE(node->addTypedData(7, VxTypedDataPtr(new VxIndexedPolylineData, VxIndexedPolylineData::getDataClassType())));
  // A record with a type but a null pointer is refused, which is why the count below is 2 and not
  // 3.
  EXPECT_FALSE(node->addTypedData(7, VxTypedDataPtr(nullptr, VxEdgeIndicesData::getDataClassType())));
  EXPECT_EQ(node->getNumTypedData(7), 2);
  EXPECT_EQ(node->getNumTypedData(8), 0);
  const VxTypedDataPtr first = node->getTypedData(7, 0);
  EXPECT_EQ(first.getType(), VxEdgeIndicesData::getDataClassType());
  EXPECT_EQ(first.getPtr(), edges);
  EXPECT_EQ(node->getTypedData(7, 1).getType(), VxIndexedPolylineData::getDataClassType());
  // The three queries are an index one past the end, a negative index, and a kind that holds no
  // records.
  for (const auto& [kind, index] : {std::pair{7, 2}, std::pair{7, -1}, std::pair{8, 0}}) {
    EXPECT_EQ(node->getTypedData(kind, index).getPtr(), nullptr);
    EXPECT_EQ(node->getTypedData(kind, index).getType(), nullptr);
  }
  node->clearTypedData(7);
  EXPECT_EQ(node->getNumTypedData(7), 0);
  // Records added again are deleted with the node (the leak checker sees them otherwise).
  node->addTypedData(9, VxTypedDataPtr(new VxEdgeIndicesData, VxEdgeIndicesData::getDataClassType()));
  node->unref();
}

// The object keeps its path across the replacement of its node and is read back with the new
// node; the old node lives until the replacement is over.
TEST_F(SceneTest, AnObjectToReplaceReadsTheNewNodeThroughItsPath) {
  VxPath path;
  ASSERT_TRUE(graph->addObject(VxNodeBuilder::createEmptyFaceSet(), MatAff4f::identity(), &path, true));
  VxNode* old = path.getTailNode();
  VxNode* other = VxNodeBuilder::createEmptyFaceSet();
  // This node never enters the scene, so the test's own reference is what keeps it until the
  // release at the end.
  other->ref();
  VxObjectToReplace object;
  EXPECT_FALSE(object.init(VxPath()));
  ASSERT_TRUE(object.init(path));
  EXPECT_FALSE(object.beforeReplaceNode(other));  // not the path's tail
  // From here the object holds the old node. Without that hold replaceNode could free it, as it
  // does in the replacement test above, and the check on its scene graph would read freed memory.
  ASSERT_TRUE(object.beforeReplaceNode(old));
  VxNode* fresh = VxNodeBuilder::createEmptyFaceSet();
  ASSERT_TRUE(graph->replaceNode(old, fresh));
  EXPECT_FALSE(old->getSceneGraph());  // held, not deleted
  // True because the path's tail is now a different node from the one handed to beforeReplaceNode.
  EXPECT_TRUE(object.afterReplaceNode());
  VxNodePath* read = object.getObject();
  ASSERT_NE(read, nullptr);
  read->ref();
  EXPECT_EQ(read->getNode(), fresh);
  read->unref();
  // Nothing replaced: false.
  ASSERT_TRUE(object.init(path));
  ASSERT_TRUE(object.beforeReplaceNode(fresh));
  // The tail is still the node announced just before, so there is no replacement to report, and
  // asking a second time gives the same answer.
  EXPECT_FALSE(object.afterReplaceNode());
  EXPECT_FALSE(object.afterReplaceNode());
  other->unref();
}
