/*
 * Drives scene selection end to end on a flat 2 × 2 face grid: a world point is turned into a
 * window position, picked, and turned into an item or into marks on its points, edges or faces.
 * The selection is then read back through the graph, the selection server or the SDK queries,
 * which should agree. Several cases depend on where the undo steps are cut, because an undo takes
 * back the whole step since the last cut. Faces count row by row, so face 1 lies around (1.5, 0.5)
 * and face 2 around (0.5, 1.5).
 */
#include "core/QsBoolArray.h"
#include "framework/foundation/Param.h"
#include "geometry/Data/Geometry/VxPolylineSetData.h"
#include "kernel/KSelectionModeServer.h"
#include "applayer/corvane/VxFaceSetGeom.h"
#include "applayer/corvane/VxGeom.h"
#include "applayer/corvane/VxGlobals.h"
#include "applayer/corvane/VxNode.h"
#include "applayer/corvane/VxNodeBuilder.h"
#include "applayer/corvane/VxNodeLink.h"
#include "applayer/corvane/VxNodePath.h"
#include "applayer/corvane/VxPath.h"
#include "applayer/corvane/VxSDK.h"
#include "applayer/corvane/VxSceneListeners.h"
#include "applayer/corvane/VxScenePick.h"
#include "applayer/corvane/VxSelection.h"
#include "applayer/corvane/VxShape.h"
#include "applayer/corvane/tests/CorvaneTestSupport.h"

namespace {

class SelectTest : public PickTest {
protected:
  // The base set-up runs first because graph is used right after it. Each test of this fixture
  // therefore starts with one selectable object, the grid at identity, spanning 0 to 2 in x and y.
  void SetUp() override {
    PickTest::SetUp();
    VxFaceSetData data = gridFaceSet(2);
    graph->addObject(VxNodeBuilder::createFaceSet(data, false), MatAff4f::identity(), &grid, true);
  }
  // Clicks at the world point with the selection mode and add mode given.
  void clickAt(const Vector3f& p, int mode, int addMode) {
    // A failed ASSERT in a helper returns from the helper alone; the calling test goes on to its
    // own checks.
    ASSERT_TRUE(VxSelectionServer::changeSelectionMode(mode));
    // The click must be stored before doSelection(), which takes just the add mode and has no
    // argument for a position.
    VxGlobals::setLastClick(pixelOf(p));
    ASSERT_TRUE(VxSelectionServer::doSelection(addMode));
  }
  // Looks the item up afresh on each call, since a click can change the items. The index must name
  // an existing item: getSelectionItem() gives null for a missing one and nothing here tests for
  // it.
  const VxSelectionContext& contextOf(int item) const {
    return graph->getVxSelection()->getSelectionItem(item)->getObject()->getSelectionContext();
  }

  // Filled in by addObject(); tests use it both to query the object and to compare with the path a
  // pick returns.
  VxPath grid;
};

}  // namespace

// Follows one item's face marks through the four add modes: {1} after the replace, {1, 2} after
// the add, {2} after the toggle, and none after the remove.
TEST_F(SelectTest, AClickOnAFaceInFaceModeSetsThatFacesBit) {
  clickAt(Vector3f(1.5f, 0.5f, 0), KSelectionModeServer::e_faces, VxSelectionServer::e_replace);
  ASSERT_EQ(graph->getVxSelection()->getNumItems(), 1);
  QsArray<int> faces;
  VxSubSelection* sub = graph->getVxSelection()->getSelectionItem(0)->getSubSelection(0);
  ASSERT_TRUE(sub->getFaces(faces, 4));
  ASSERT_EQ(faces.size(), 1);
  EXPECT_EQ(faces[0], 1);
  EXPECT_TRUE(graph->getVxSelection()->hasSelectedFaces());
  // One path gives one sub-selection, so index 1 is already past the end and yields null.
  EXPECT_EQ(graph->getVxSelection()->getSelectionItem(0)->getSubSelection(1), nullptr);
  EXPECT_FALSE(sub->getFaces(faces, 7));
  // Shift adds a second face, Ctrl toggles the first off, Alt removes the second.
  clickAt(Vector3f(0.5f, 1.5f, 0), KSelectionModeServer::e_faces, VxSelectionServer::e_add);
  EXPECT_TRUE(contextOf(0).getSelectedFaces().get(1));
  EXPECT_TRUE(contextOf(0).getSelectedFaces().get(2));
  clickAt(Vector3f(1.5f, 0.5f, 0), KSelectionModeServer::e_faces, VxSelectionServer::e_toggle);
  EXPECT_FALSE(contextOf(0).getSelectedFaces().get(1));
  clickAt(Vector3f(0.5f, 1.5f, 0), KSelectionModeServer::e_faces, VxSelectionServer::e_remove);
  // The item goes together with its last mark. Left in place with an empty context it would read
  // as the whole object being selected.
  EXPECT_EQ(graph->getVxSelection()->getNumItems(), 0);
}

TEST_F(SelectTest, AClickOnNothingInReplaceModeClearsTheSelection) {
  clickAt(Vector3f(1, 1, 0), KSelectionModeServer::e_objects, VxSelectionServer::e_replace);
  ASSERT_EQ(graph->getVxSelection()->getNumItems(), 1);
  // An item with an empty context stands for the whole object, which is what object mode produces.
  EXPECT_TRUE(contextOf(0).isEmpty());
  // (5, 5) lies outside the grid. In add mode such a click leaves the selection alone, and
  // doSelection() still returns true, as clickAt() asserts.
  clickAt(Vector3f(5, 5, 0), KSelectionModeServer::e_objects, VxSelectionServer::e_add);
  EXPECT_EQ(graph->getVxSelection()->getNumItems(), 1);
  clickAt(Vector3f(5, 5, 0), KSelectionModeServer::e_objects, VxSelectionServer::e_replace);
  EXPECT_EQ(graph->getVxSelection()->getNumItems(), 0);
}

TEST_F(SelectTest, PointsAndEdgesArePickedWithinFivePixels) {
  struct Case {
    int mode;
    Vector3f at;
    int index;
  };
  // Point 4 is the grid's centre (1, 1); the edge from (0, 0) to (1, 0) is found by its midpoint.
  const QsArray<VxEdgeData>& edges = *VxSDK::getEdges(grid);
  // The edge is searched by its end points so that the test doesn't rely on the order in which
  // edges are built.
  int bottomLeft = -1;
  for (int e = 0; e < edges.size(); ++e)
    if (edges[e].getFirst() == 0 && edges[e].getSecond() == 1) bottomLeft = e;
  // Stops here if the edge wasn't found, as -1 would be a meaningless index to expect from the
  // pick.
  ASSERT_GE(bottomLeft, 0);
  const Case cases[] = {{KSelectionModeServer::e_points, Vector3f(1, 1, 0), 4},
                        {KSelectionModeServer::e_edges, Vector3f(0.5f, 0, 0), bottomLeft}};
  for (const Case& c : cases) {
    VxPickResult hit;
    ASSERT_TRUE(VxScenePick::pick(*graph, camera, pixelOf(c.at), c.mode, hit));
    EXPECT_EQ(hit.kind, c.mode);
    EXPECT_EQ(hit.index, c.index);
    EXPECT_EQ(hit.path, grid);
    Vector2s away = pixelOf(c.at);
    // Moves the click by 3 and 12 pixels, about 12.4 from the point and 12 across the horizontal
    // edge, both well beyond the five allowed.
    away.setValue(away.x() + 3, away.y() + 12);
    // A pick at the shifted place may still find some other element, so the check fails just when
    // the same index comes back.
    EXPECT_FALSE(VxScenePick::pick(*graph, camera, away, c.mode, hit) && hit.index == c.index);
  }
}

TEST_F(SelectTest, TheNearerObjectWinsAndHiddenLinksAreNotPicked) {
  VxFaceSetData data = gridFaceSet(2, 1.0f);
  VxPath upper;
  graph->addObject(VxNodeBuilder::createFaceSet(data, false), MatAff4f::identity(), &upper, true);
  VxPickResult hit;
  // Mode 8 is the object bit, paired with "selection-object" in the mode table further down. Both
  // grids lie under this click.
  ASSERT_TRUE(VxScenePick::pick(*graph, camera, pixelOf(Vector3f(1.2f, 1.2f, 0)), 8, hit));
  EXPECT_EQ(hit.path, upper);
  // Hiding the link takes the upper grid out of the pick, which uncovers the one behind it.
  upper.getTailLink()->setVisible(false);
  ASSERT_TRUE(VxScenePick::pick(*graph, camera, pixelOf(Vector3f(1.2f, 1.2f, 0)), 8, hit));
  EXPECT_EQ(hit.path, grid);
  // A moved link moves the object.
  grid.getTailLink()->setTransform(MatAff4f::translate(Vector3f(-10, 0, 0)));
  // The grid now spans x from -10 to -8, and the upper one is still hidden, so nothing is left
  // under the click.
  EXPECT_FALSE(VxScenePick::pick(*graph, camera, pixelOf(Vector3f(1.2f, 1.2f, 0)), 8, hit));
}

TEST_F(SelectTest, APathWithADetachedLinkIsRefused) {
  // The polygon tool selects a shape it never added; a removed object's path is refused too.
  VxShape* loose = VxNodeBuilder::createEmptyFaceSet();
  loose->ref();
  VxSelection* sel = new VxSelection;
  sel->ref();
  VxPath empty;
  EXPECT_FALSE(sel->addObject(empty, nullptr, nullptr, nullptr));
  // The copy is taken before the removal, so the test still holds a path to the link that the
  // graph has dropped.
  VxPath removed = grid;
  graph->removeObject(grid);
  EXPECT_FALSE(sel->addObject(removed, nullptr, nullptr, nullptr));
  // A refused add leaves no trace: there is no item, reading index 0 gives null, and removing an
  // index past the end returns false.
  EXPECT_EQ(sel->getNumItems(), 0);
  EXPECT_EQ(sel->getSelectionItem(0), nullptr);
  EXPECT_FALSE(sel->removeItem(3));
  sel->unref();
  loose->unref();
}

TEST_F(SelectTest, RemovingAnObjectDropsItsItemsAndUndoBringsThemBack) {
  VxUndoManager::nextUndo();
  VxSelectionServer::selectAll();
  // Cuts the undo history between selecting and removing. Without this cut the single undo below
  // would take back selectAll() as well, and no item would return.
  VxUndoManager::nextUndo();
  graph->removeObject(grid);
  EXPECT_EQ(graph->getVxSelection()->getNumItems(), 0);
  VxUndoManager::undo();
  ASSERT_EQ(graph->getVxSelection()->getNumItems(), 1);
  EXPECT_TRUE(graph->getVxSelection()->getSelectionItem(0)->getPath().isValid());
}

TEST_F(SelectTest, DeepCopiesKeepTheirMarksApart) {
  // One bit for each of the grid's four faces, with face 2 marked.
  QsBoolArray faces(4, false);
  faces.set(2);
  VxSelection* sel = new VxSelection;
  sel->ref();
  ASSERT_TRUE(sel->addObject(grid, nullptr, nullptr, &faces));
  VxSelection* copy = VxSelection::createCopy(sel, 3);
  copy->ref();
  // Clears the marks of the copy alone. If the two shared their marks, sel would lose its face too
  // and the next check would fail.
  copy->clearSelectedFaces(false);
  EXPECT_TRUE(sel->hasSelectedFaces());
  EXPECT_FALSE(copy->hasSelectedFaces());
  EXPECT_TRUE(sel->containsSelection(*copy));
  EXPECT_FALSE(copy->containsSelection(*sel));
  copy->unref();
  sel->unref();
}

// Checks the link in both directions: a mode change must reach the param's word and the kernel's
// bits, and a word written to the param must reach the server.
TEST_F(SelectTest, TheModeParamAndTheKernelBitsFollowEachOther) {
  struct Case {
    int bits;
    const char* word;
  };
  const Case cases[] = {{8, "selection-object"}, {1, "selection-point"}, {2, "selection-edge"}, {4, "selection-face"}};
  Param* param = VxSelectionServer::getSelectionModeParam();
  ASSERT_NE(param, nullptr);
  for (const Case& c : cases) {
    ASSERT_TRUE(VxSelectionServer::changeSelectionMode(c.bits));
    EXPECT_EQ(param->getStringValue(), c.word);
    EXPECT_EQ(KSelectionModeServer::getSelectionMode(), c.bits);
  }
  param->setStringValue("selection-edge", nullptr);
  EXPECT_EQ(VxSelectionServer::getSelectionMode(), 2);
  // 3 combines the point and edge bits. It is refused, and the mode stays at 2 as set through the
  // param.
  EXPECT_FALSE(VxSelectionServer::changeSelectionMode(3));
  EXPECT_EQ(VxSelectionServer::getSelectionMode(), 2);
}

TEST_F(SelectTest, SdkQueriesReadTheSelectionAndThePathsTail) {
  VxGroupNode* group = new VxGroupNode;
  VxPath groupPath;
  graph->addObject(group, MatAff4f::identity(), &groupPath, true);
  VxSelectionServer::selectAll();
  QsArray<VxNodePath*> list;
  EXPECT_EQ(VxSDK::getSelectedObjects(list, 3), 2);  // the group included
  EXPECT_TRUE(list[1]->isGroup());
  // With 0 as the filter the group is left out and just the grid counts.
  EXPECT_EQ(VxSDK::getSelectedObjects(list, 0), 1);
  EXPECT_EQ(VxSDK::getFirstSelectedObject()->getGeomType(), 4);
  VxShape* shape = nullptr;
  VxFaceSetGeom* geom = nullptr;
  MatAff4f matrix;
  ASSERT_TRUE(VxSDK::getTailAsFaces(grid, shape, geom, matrix));
  // The group's path ends in a node that isn't a face set, so there is nothing to hand out.
  EXPECT_FALSE(VxSDK::getTailAsFaces(groupPath, shape, geom, matrix));
  EXPECT_FALSE(VxSDK::isCurve(grid));
  int count = 0;
  EXPECT_NE(VxSDK::getPoints(grid, count), nullptr);
  EXPECT_EQ(count, 9);
  // The inner edge between faces 0 and 1 lies on both, once reversed (low bit).
  const QsArray<VxEdgeData>& edges = *VxSDK::getEdges(grid);
  int inner = -1;
  for (int e = 0; e < edges.size(); ++e)
    if (edges[e].getFirst() == 1 && edges[e].getSecond() == 4) inner = e;
  QsArray<int> faces;
  // If the search found no edge, inner is still -1, which this call refuses, so the assertion also
  // covers the lookup.
  ASSERT_TRUE(VxSDK::getEdge2Faces(grid, inner, faces));
  ASSERT_EQ(faces.size(), 2);
  EXPECT_NE(faces[0] & 1, faces[1] & 1);
  // Each entry is the face index times two plus the reversed bit. Faces 0 and 1 could come as 0
  // and 3: low bits 0 and 1, shifted values 0 + 1 = 1. The sum holds in either order.
  EXPECT_EQ((faces[0] >> 1) + (faces[1] >> 1), 1);
  EXPECT_FALSE(VxSDK::getEdge2Faces(grid, edges.size(), faces));
  EXPECT_FALSE(VxSDK::getEdge2Faces(grid, -1, faces));
  QsArray<Vector3f> normals;
  ASSERT_TRUE(VxSDK::getFaceNormals(grid, normals));
  EXPECT_EQ(normals.size(), 4);
}

TEST_F(SelectTest, TransfoPointsBakesTheLinkTransformAndUndoesAsOneStep) {
  grid.getTailLink()->setTransform(MatAff4f::translate(Vector3f(0, 0, 5)));
  // The cut comes after the link is moved, so the undo below returns to the moved link and not to
  // identity.
  VxUndoManager::nextUndo();
  ASSERT_TRUE(VxSDK::transfoPoints(grid, true, false));
  // The translation goes from the link into the points: point 0 moves from z = 0 to z = 5 while
  // the link returns to identity, so the object keeps its place in the world.
  EXPECT_TRUE(grid.getTailLink()->getTransform().equalsAff(MatAff4f::identity(), 0));
  EXPECT_EQ(VxSDK::getFaceSetData(grid)->getPoint(0), Vector3f(0, 0, 5));
  VxUndoManager::undo();
  EXPECT_EQ(VxSDK::getFaceSetData(grid)->getPoint(0), Vector3f(0, 0, 0));
  EXPECT_TRUE(grid.getTailLink()->getTransform().equalsAff(MatAff4f::translate(Vector3f(0, 0, 5)), 0));
}

TEST_F(SelectTest, DeleteSelectedFacesErasesTheMarkedFacesInOneUndoableStep) {
  QsBoolArray faces(4, false);
  faces.set(0);
  faces.set(3);
  auto* sel = new VxSelection;
  sel->addObject(grid, nullptr, nullptr, &faces);
  VxUndoManager::nextUndo();
  // The test takes no reference of its own, so the later checks read the selection through the
  // graph.
  graph->setSelection(sel, true);
  // Puts the deletion in a step of its own, so that one undo restores the faces and their marks
  // but keeps the selection.
  VxUndoManager::nextUndo();
  ASSERT_TRUE(VxSelectionServer::deleteSelectedFaces(grid, false));
  EXPECT_EQ(VxSDK::getFaceSetData(grid)->getNumFaces(), 2);
  // The marks must go with the faces: the two remaining ones are renumbered, and the old bit 0
  // would now name a face that wasn't selected.
  EXPECT_FALSE(graph->getVxSelection()->hasSelectedFaces());
  EXPECT_FALSE(VxSelectionServer::deleteSelectedFaces(grid, false));  // nothing marked now
  VxUndoManager::undo();
  EXPECT_EQ(VxSDK::getFaceSetData(grid)->getNumFaces(), 4);
  EXPECT_TRUE(graph->getVxSelection()->hasSelectedFaces());
}

TEST_F(SelectTest, CountsAndGeometryFiltersOfTheSelection) {
  VxPath curve;
  graph->addObject(VxNodeBuilder::createEmptyPolylineSet(), MatAff4f::identity(), &curve, true);
  VxSelectionServer::selectAll();
  int counts[9];
  EXPECT_EQ(graph->countSelectedNodes(counts), 2);
  EXPECT_EQ(counts[1], 1);
  EXPECT_EQ(counts[2], 1);
  VxSelection* copy = VxSelection::createCopy(graph->getVxSelection(), 3);
  copy->ref();
  // Filters a copy, so the graph's own selection isn't the one being cut down. The polyline set
  // has no faces and drops out.
  EXPECT_EQ(copy->keepAllItemWithGeom(VxGeomWithFaces::getClassTypeID()), 1);
  ASSERT_EQ(copy->getNumItems(), 1);
  EXPECT_EQ(copy->getSelectionItem(0)->getPath(), grid);
  copy->unref();
}

// Runs on PickTest, without the fixture's grid, which would otherwise lie under the hole and be
// hit through it.
TEST_F(PickTest, AClickInAFacesHoleMissesItAndTheRingIsPicked) {
  VxFaceSetData data;
  for (Vector3f p : {Vector3f(0, 0, 0), Vector3f(3, 0, 0), Vector3f(3, 3, 0), Vector3f(0, 3, 0), Vector3f(1, 1, 0),
                     Vector3f(1, 2, 0), Vector3f(2, 2, 0), Vector3f(2, 1, 0)})
    data.m_points.push_back(p);
  data.m_faces.clear();
  data.m_loops.clear();
  for (int v : {0, 1, 2, 3, 4, 5, 6, 7}) data.m_vertices.push_back(v);
  // Loops and faces are lists of start offsets closed by an end value. Loop 0 takes vertices 0 to
  // 3, the outline, and loop 1 takes 4 to 7, the hole; face 0 owns both loops.
  for (int l : {0, 4, 8}) data.m_loops.push_back(l);
  for (int f : {0, 2}) data.m_faces.push_back(f);
  VxPath holed;
  // After the shift the outline spans -0.5 to 2.5 and the hole 0.5 to 1.5, so (1, 1) is inside the
  // hole and (0.2, 1) on the ring's left side.
  graph->addObject(VxNodeBuilder::createFaceSet(data, false), MatAff4f::translate(Vector3f(-0.5f, -0.5f, 0)),
                   &holed, true);
  VxPickResult hit;
  EXPECT_FALSE(VxScenePick::pick(*graph, camera, pixelOf(Vector3f(1, 1, 0)), 4, hit));  // the hole's centre
  ASSERT_TRUE(VxScenePick::pick(*graph, camera, pixelOf(Vector3f(0.2f, 1, 0)), 4, hit));
  EXPECT_EQ(hit.index, 0);
  EXPECT_EQ(hit.path, holed);
}

TEST_F(SelectTest, MarksBeyondTheGeometryAreRefused) {
  struct Case {
    int point, edge, face;
    bool accepted;
  };
  // The 2 × 2 grid: 9 points, 12 edges, 4 faces.
  const Case cases[] = {{8, -1, -1, true}, {9, -1, -1, false}, {-1, 11, -1, true},
                        {-1, 12, -1, false}, {-1, -1, 3, true}, {-1, -1, 4, false}};
  for (const Case& c : cases) {
    QsBoolArray points, edges, faces;
    if (c.point >= 0) points.setAutoResize(c.point);
    if (c.edge >= 0) edges.setAutoResize(c.edge);
    if (c.face >= 0) faces.setAutoResize(c.face);
    VxSelection* sel = new VxSelection;
    sel->ref();
    EXPECT_EQ(sel->addObject(grid, &points, &edges, &faces), c.accepted);
    EXPECT_EQ(sel->getNumItems(), c.accepted ? 1 : 0);
    sel->unref();
  }
}

TEST_F(SelectTest, SelectionEventsHeldByTheBracketAreSentEvenWhenItClosesQuietly) {
  struct Counter : VxSelectionListener {
    void onSelectionChanged(VxSceneGraph*) override { ++calls; }
    int calls = 0;
  } counter;
  graph->addSelectionListener(&counter);
  graph->startEdition();
  VxSelectionServer::selectAll();
  EXPECT_EQ(counter.calls, 0);
  // Passing false closes the bracket quietly, yet the held selection change is still delivered,
  // once.
  graph->endEdition(false);
  EXPECT_EQ(counter.calls, 1);
  // The listener lives on the stack, so it must be unregistered before the test returns.
  graph->removeSelectionListener(&counter);
}
