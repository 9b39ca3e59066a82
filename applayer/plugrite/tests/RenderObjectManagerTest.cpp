/*
 * Tests how the render-object manager turns a small scene, mostly a mesh of two quads and a
 * polyline of three points, into render objects. A test changes the scene graph, a shape or a
 * static setting, calls render(), and then looks at the manager's object groups and at the counts
 * kept by the recording creator. Those counts tell reuse from re-creation, while the global live
 * count shows that dropped objects were really deleted. Other tests follow the graph's update
 * queries and its start-of-frame hook, which marks display caches without rebuilding anything. The
 * creator has to be taken out before the scene is torn down, and static settings changed by a test
 * have to be put back.
 */
#include "geometry/Data/Geometry/VxDisplayLineStripPrimitive.h"
#include "geometry/Data/Geometry/VxDisplayPolygonPrimitive.h"
#include "geometry/Data/Geometry/VxDisplayTrianglePrimitive.h"
#include "geometry/Data/Geometry/VxEdgeData.h"
#include "geometry/Data/Geometry/VxPolylineData.h"
#include "applayer/corvane/VxFaceSetGeom.h"
#include "applayer/corvane/VxNodeBuilder.h"
#include "applayer/corvane/VxNodeLink.h"
#include "applayer/corvane/VxPath.h"
#include "applayer/corvane/VxRealtimeRenderer.h"
#include "applayer/corvane/VxSceneGraph.h"
#include "applayer/corvane/VxSelection.h"
#include "applayer/corvane/VxShape.h"
#include "applayer/corvane/tests/CorvaneTestSupport.h"
#include "applayer/plugrite/VxFaceDomainManager.h"
#include "applayer/plugrite/VxMaterial.h"
#include "applayer/plugrite/VxMaterialServer.h"
#include "applayer/plugrite/VxRenderObject.h"
#include "applayer/plugrite/VxRenderObjectCreator.h"
#include "applayer/plugrite/VxRenderObjectManager.h"
#include "applayer/plugrite/VxRenderSettings.h"
#include "applayer/plugrite/tests/RecordingCreator.h"

#include <functional>
#include <initializer_list>
#include <map>
#include <string>

namespace {

// A scene with the recording creator installed in its manager.
class RenderObjectManagerTest : public SceneTest {
protected:
  void SetUp() override {
    SceneTest::SetUp();
    // The live count is global, so objects counted by an earlier test must not carry over into
    // this one.
    g_alive = 0;
    manager = graph->getRenderer();
    manager->setRenderObjectCreator(&creator);
  }
  void TearDown() override {
    // Removing the creator deletes the objects made through it, which is why the live count is
    // expected to be zero right after, while the scene still exists.
    manager->setRenderObjectCreator(nullptr);
    EXPECT_EQ(g_alive, 0);
    SceneTest::TearDown();
  }

  // A 2 × 1 strip of quads; with two materials, face 0 in the first domain, face 1 in the second.
  VxShape* addTwoFaces(bool twoDomains, const MatAff4f& transform = MatAff4f::identity()) {
    VxFaceSetData two = gridFaceSet(2);
    // Keep the two bottom faces of the 2 × 2 grid.
    two.m_faces.resize(3);
    // The face and loop arrays hold starts plus a closing end, so two faces need three entries in
    // each. Two quads with 4 corners make 8 vertices, and the loops start at 0, 4 and end at 8.
    // All 9 points stay, so the three at y = 2 belong to no face.
    two.m_loops.resize(3);
    two.m_vertices.resize(8);
    VxShape* shape = VxNodeBuilder::createFaceSet(two, true);
    EXPECT_TRUE(graph->addObject(shape, transform, &facesPath, true));
    if (twoDomains) {
      VxFaceDomainManager* domains = shape->getFaceDomainManager();
      // A shape without added domains answers for index 0 with the default material. The first
      // domain added takes over that index, so red gets 0 and not 1.
      EXPECT_EQ(domains->addDomain(&red), 0);
      EXPECT_EQ(domains->addDomain(&blue), 1);
      EXPECT_TRUE(domains->setFaceDomain(0, 0));
      EXPECT_TRUE(domains->setFaceDomain(1, 1));
    }
    return shape;
  }
  VxShape* addPolyline() {
    VxPolylineData polyline;
    for (const Vector3f& p : {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 1, 0)}) polyline.m_points.push_back(p);
    VxShape* shape = VxNodeBuilder::createPolyline(polyline);
    EXPECT_TRUE(graph->addObject(shape, MatAff4f::identity(), &curvePath, true));
    return shape;
  }
  VxRenderObjectTriangle* triangle(int i) {
    // The cast and the index are unchecked: call this only after a render that is known to have
    // filled the triangle group.
    return static_cast<VxRenderObjectTriangle*>(manager->getTriangleObjects()[i]);
  }

  RecordingCreator creator;
  VxRenderObjectManager* manager = nullptr;
  // The tests compare materials by address, so these belong to the fixture and outlive the scene
  // that uses them.
  VxMaterial red, blue;
  VxPath facesPath, curvePath;
};

TEST_F(RenderObjectManagerTest, TwoDomainsAndAPolylineGiveTwoTrianglesAndOneStrip) {
  addTwoFaces(true);
  addPolyline();
  manager->render();
  EXPECT_EQ(creator.calls["triangle"], 2);
  EXPECT_EQ(creator.calls["lineStrip"], 1);
  EXPECT_EQ(creator.total(), 3);
  ASSERT_EQ(manager->getTriangleObjects().size(), 2);
  ASSERT_EQ(manager->getFlatSegmentObjects().size(), 1);
  EXPECT_FALSE(graph->needUpdateRenderCaches());

  // Each domain draws its own face (two triangles, six indices) with its own material.
  for (int i = 0; i < 2; ++i) {
    VxRenderObjectTriangle* t = triangle(i);
    EXPECT_EQ(t->getDomain(), i);
    EXPECT_EQ(t->getMaterial(), i == 0 ? &red : &blue);
    // A quad gives two triangles, so six indices: domain 0 draws the range from 0 up to 6 and
    // domain 1 from 6 up to 12. The end is exclusive.
    EXPECT_EQ(t->getFirstIndex(), 6 * i);
    EXPECT_EQ(t->getEndIndex(), 6 * i + 6);
    EXPECT_EQ(t->getFirstBlock(), i);
    EXPECT_EQ(t->getEndBlock(), i + 1);
    ASSERT_NE(t->getTrianglePrimitive(), nullptr);
  }
  // Both domains draw from one shared primitive and differ only in their index range and block, so
  // the vertex data exists once per shape.
  EXPECT_EQ(triangle(0)->getPrimitive(), triangle(1)->getPrimitive());
  VxDisplayTrianglePrimitive* p = triangle(0)->getTrianglePrimitive();
  EXPECT_EQ(p->m_indices.size(), 12);
  // There are as many points as indices, 2 faces x 2 triangles x 3 corners, so triangles share no
  // display points.
  EXPECT_EQ(p->getNumPoints(), 12);
  ASSERT_EQ(p->m_blockOffsets.size(), 3);
  // Block offsets count indices, with a closing entry: 0, 6 and 12 for the two domains.
  EXPECT_EQ(p->m_blockOffsets[1], 6);
  // Face 1's corners all lie in the second unit square.
  for (int i = 6; i < 12; ++i) EXPECT_GE(p->getPoints()[p->m_indices[i]].x(), 1.0f);

  auto* strip = static_cast<VxRenderObjectLineStrip*>(manager->getFlatSegmentObjects()[0]);
  ASSERT_NE(strip->getLineStripPrimitive(), nullptr);
  EXPECT_EQ(strip->getLineStripPrimitive()->getNumPoints(), 3);
}

TEST_F(RenderObjectManagerTest, UnchangedSecondRenderCreatesNothing) {
  addTwoFaces(true);
  addPolyline();
  manager->render();
  // This is a copy of the pointers, not a reference to the live array, so the comparison below
  // proves that the very same objects were kept.
  const QsArray<VxRenderObject*> first = manager->getTriangleObjects();
  manager->render();
  EXPECT_EQ(creator.total(), 3);
  EXPECT_EQ(g_alive, 3);
  EXPECT_EQ(manager->getTriangleObjects(), first);
  EXPECT_EQ(manager->getFlatSegmentObjects().size(), 1);
}

TEST_F(RenderObjectManagerTest, GeometryChangeReusesObjectsAndRebuildsThePrimitive) {
  VxShape* shape = addTwoFaces(true);
  manager->render();
  const QsArray<VxRenderObject*> first = manager->getTriangleObjects();
  // Marked valid by hand, so that the invalid state found after the next render must come from the
  // geometry change.
  triangle(0)->validate();

  auto* geom = VxFaceSetGeom::cast(shape->getGeometry());
  // An edit goes between prepareForModif and validateModif; it is after the closing call that the
  // graph is found to need new caches.
  geom->prepareForModif(0);
  for (Vector3f& p : geom->getFaceSetDataForModif().m_points) p += Vector3f(0, 0, 5);
  geom->validateModif();
  EXPECT_TRUE(graph->needUpdateRenderCaches());
  manager->render();

  EXPECT_EQ(creator.total(), 2);
  EXPECT_EQ(manager->getTriangleObjects(), first);
  EXPECT_FALSE(triangle(0)->isValid());
  VxDisplayTrianglePrimitive* p = triangle(0)->getTrianglePrimitive();
  // The grid lies at z = 0, so a z of 5 everywhere shows that the primitive was filled again from
  // the moved points.
  for (const Vector3f& v : p->getPoints()) EXPECT_FLOAT_EQ(v.z(), 5.0f);
}

TEST_F(RenderObjectManagerTest, WithoutDomainsOneTriangleOfTheDefaultMaterial) {
  addTwoFaces(false);
  manager->render();
  ASSERT_EQ(manager->getTriangleObjects().size(), 1);
  EXPECT_EQ(triangle(0)->getMaterial(), VxMaterialServer::getDefaultSurfaceMaterial());
  // Without domains a single range covers the whole mesh: 2 faces x 6 indices = 12.
  EXPECT_EQ(triangle(0)->getEndIndex() - triangle(0)->getFirstIndex(), 12);
}

TEST_F(RenderObjectManagerTest, ObjectsTakeTheWorldTransform) {
  addTwoFaces(false, MatAff4f::translate(Vector3f(1, 2, 3)));
  manager->render();
  ASSERT_EQ(manager->getTriangleObjects().size(), 1);
  EXPECT_TRUE(triangle(0)->getTransform().equals(MatAff4f::translate(Vector3f(1, 2, 3)), 0.0f));

  // The new transform replaces the link's old one instead of adding to it: the expected move is
  // (0, 0, 1), not (1, 2, 4).
  facesPath.getTailLink()->setTransform(MatAff4f::translate(Vector3f(0, 0, 1)));
  manager->render();
  EXPECT_TRUE(triangle(0)->getTransform().equals(MatAff4f::translate(Vector3f(0, 0, 1)), 0.0f));
  EXPECT_EQ(creator.total(), 1);
}

TEST_F(RenderObjectManagerTest, RenderModeChoosesPolygonEdgesForFaceSets) {
  addTwoFaces(true);
  graph->setRenderMode(3);
  manager->render();
  // The edges do not depend on the material, so one object covers both domains, while the
  // triangles come as one object per domain.
  EXPECT_EQ(creator.calls["polyEdges"], 1);
  ASSERT_EQ(manager->getFlatSegmentObjects().size(), 1);
  auto* edges = static_cast<VxRenderObjectPolyEdges*>(manager->getFlatSegmentObjects()[0]);
  ASSERT_NE(edges->getPolygonPrimitive(), nullptr);
  EXPECT_EQ(edges->getFirstPolygon(), 0);
  // The polygon range is half open, 0 up to 2, and takes in both quads.
  EXPECT_EQ(edges->getEndPolygon(), 2);
  EXPECT_EQ(edges->getPolygonPrimitive()->getPolygonCounts()[1], 4);

  graph->setRenderMode(0);
  manager->render();
  EXPECT_TRUE(manager->getFlatSegmentObjects().empty());
  // Mode 0 drops the edge object and leaves the two triangle objects, one per domain.
  EXPECT_EQ(g_alive, 2);
}

TEST_F(RenderObjectManagerTest, HiddenAndRemovedObjectsLoseTheirRenderObjects) {
  addTwoFaces(true);
  addPolyline();
  manager->render();
  // Hiding keeps the polyline in the scene but takes its render object away; removal, further
  // down, does the same for the mesh.
  curvePath.getTailLink()->setVisible(false);
  manager->render();
  EXPECT_TRUE(manager->getFlatSegmentObjects().empty());
  EXPECT_EQ(g_alive, 2);

  ASSERT_TRUE(graph->removeObject(facesPath));
  manager->render();
  EXPECT_TRUE(manager->getTriangleObjects().empty());
  EXPECT_EQ(g_alive, 0);
}

TEST_F(RenderObjectManagerTest, HiddenDomainHasNoObjectAndChangingDomainsRebuilds) {
  VxShape* shape = addTwoFaces(true);
  manager->render();
  ASSERT_EQ(manager->getTriangleObjects().size(), 2);
  VxFaceDomainManager* domains = shape->getFaceDomainManager();
  ASSERT_TRUE(domains->setDomainVisible(1, false));
  QsArray<int> visible = domains->getVisibleDomainsByFace();
  ASSERT_EQ(visible.size(), 2);
  EXPECT_EQ(visible[0], 0);
  // A face whose domain is hidden is reported as -1, so it falls into no drawn range.
  EXPECT_EQ(visible[1], -1);
  manager->render();
  ASSERT_EQ(manager->getTriangleObjects().size(), 1);
  // Only face 0 is left to draw, so the range ends at 6 instead of 12.
  EXPECT_EQ(triangle(0)->getEndIndex(), 6);
  EXPECT_EQ(g_alive, 1);
}

TEST_F(RenderObjectManagerTest, RemovingTheCreatorDeletesTheObjects) {
  addPolyline();
  manager->render();
  EXPECT_EQ(g_alive, 1);
  manager->setRenderObjectCreator(nullptr);
  // The objects go as soon as the creator does, without waiting for a render. The render that
  // follows has nothing to make objects with and leaves the count at zero.
  EXPECT_EQ(g_alive, 0);
  EXPECT_TRUE(manager->getFlatSegmentObjects().empty());
  manager->render();
  EXPECT_EQ(g_alive, 0);
  // A newly set creator makes the next render build the objects again, although nothing in the
  // scene has changed.
  manager->setRenderObjectCreator(&creator);
  manager->render();
  EXPECT_EQ(g_alive, 1);
}

TEST_F(RenderObjectManagerTest, FaceDomainsRefuseOutOfRangeIndices) {
  VxShape* shape = addTwoFaces(false);
  VxFaceDomainManager* domains = shape->getFaceDomainManager();
  EXPECT_EQ(domains->getNumFaceDomains(), 1);
  ASSERT_NE(domains->getDomainMaterial(0), nullptr);
  EXPECT_EQ(domains->getDomainMaterial(0)->getMaterial(), VxMaterialServer::getDefaultSurfaceMaterial());
  EXPECT_EQ(domains->getDomainMaterial(1), nullptr);
  EXPECT_EQ(domains->getDomainMaterial(-1), nullptr);
  // The mesh has faces 0 and 1 and the single domain 0, so these three calls go just past either
  // end of the faces and past the last domain. The last check shows that a refused call leaves the
  // assignment untouched.
  EXPECT_FALSE(domains->setFaceDomain(2, 0));
  EXPECT_FALSE(domains->setFaceDomain(-1, 0));
  EXPECT_FALSE(domains->setFaceDomain(0, 1));
  EXPECT_EQ(domains->getDomainsByFace(), QsArray<int>({0, 0}));
}

}  // namespace

// ---- The scene graph's render hooks of a frame. ----

TEST_F(RenderObjectManagerTest, UpdateQueriesAnswerTrueOnlyAfterAChangeSinceTheLastRebuild) {
  VxShape* shape = addTwoFaces(false);
  EXPECT_TRUE(graph->needUpdateRenderObjects());
  manager->render();
  EXPECT_FALSE(graph->needUpdateRenderCaches());
  EXPECT_FALSE(graph->needUpdateRenderObjects());
  // The start of a frame changes nothing of that.
  graph->invalidRenderCaches();
  EXPECT_FALSE(graph->needUpdateRenderCaches());
  EXPECT_FALSE(graph->needUpdateRenderObjects());

  // A geometry change needs the caches rebuilt.
  auto* geom = VxFaceSetGeom::cast(shape->getGeometry());
  geom->prepareForModif(0);
  // No data was altered between the two calls: closing an edit counts as a change by itself.
  geom->validateModif();
  EXPECT_TRUE(graph->needUpdateRenderCaches());
  manager->render();
  EXPECT_FALSE(graph->needUpdateRenderCaches());

  // Structure, render mode (only when it changes), selection and a carried setting need the
  // objects rebuilt.
  const struct {
    const char* what;
    std::function<void()> change;
  } changes[] = {
      {"add", [&] { addPolyline(); }},
      {"render mode", [&] { graph->setRenderMode(3); }},
      {"visibility", [&] { facesPath.getTailLink()->setVisible(false); }},
      {"selection", [&] { graph->setSelection(nullptr, true); }},
      {"curve points", [&] { VxRenderSettings::setDisplayCurvePoints(true); }},
  };
  for (const auto& c : changes) {
    // The render at the end of each round clears the request, so every row has to raise it anew.
    // The rows share one scene, and the effects of earlier rows stay in place.
    c.change();
    EXPECT_TRUE(graph->needUpdateRenderObjects()) << c.what;
    manager->render();
    EXPECT_FALSE(graph->needUpdateRenderObjects()) << c.what;
  }
  // Mode 3 still holds from the table above, so setting it again is no change and asks for
  // nothing.
  graph->setRenderMode(3);
  EXPECT_FALSE(graph->needUpdateRenderObjects());
  VxRenderSettings::setDisplayCurvePoints(true);
  EXPECT_FALSE(graph->needUpdateRenderObjects());
  // The setting is static and would otherwise reach later tests.
  VxRenderSettings::setDisplayCurvePoints(false);
}

TEST_F(RenderObjectManagerTest, InvalidRenderCachesOnlyMarksTheChangedShapesPrimitives) {
  VxShape* changed = addTwoFaces(false);
  addPolyline();
  manager->render();
  VxDisplayTrianglePrimitive* triangles = triangle(0)->getTrianglePrimitive();
  auto* strip = static_cast<VxRenderObjectLineStrip*>(manager->getFlatSegmentObjects()[0]);
  // Both display caches are marked valid by hand, as if they had been drawn, so that any invalid
  // state seen later comes from the calls under test.
  triangles->getDisplayListCache().setValid();
  strip->getLineStripPrimitive()->getDisplayListCache().setValid();
  const int built = creator.total();

  auto* geom = VxFaceSetGeom::cast(changed->getGeometry());
  geom->prepareForModif(0);
  geom->validateModif();
  // Closing the edit leaves the primitive alone; its cache becomes invalid in the frame-start call
  // that follows.
  EXPECT_FALSE(triangles->getDisplayListCache().isInvalid());
  graph->invalidRenderCaches();
  EXPECT_TRUE(triangles->getDisplayListCache().isInvalid());
  EXPECT_FALSE(strip->getLineStripPrimitive()->getDisplayListCache().isInvalid());
  // Nothing was rebuilt, and the update is still due.
  EXPECT_EQ(creator.total(), built);
  // The primitive is still the one from before the change: the hook marks its cache, and replacing
  // its content is left to render().
  EXPECT_EQ(triangle(0)->getTrianglePrimitive(), triangles);
  EXPECT_TRUE(graph->needUpdateRenderCaches());
  // A second frame start has nothing more to mark.
  triangles->getDisplayListCache().setValid();
  // The shape was dealt with by the first call and has not changed since, so the cache marked
  // valid again stays valid.
  graph->invalidRenderCaches();
  EXPECT_FALSE(triangles->getDisplayListCache().isInvalid());
}

TEST_F(RenderObjectManagerTest, InvalidRenderCachesSurvivesAChangedShapeThatLeftTheScene) {
  VxShape* shape = addTwoFaces(false);
  manager->render();
  // This extra reference keeps the changed shape alive through its removal and the clearing of the
  // undo history. It is given back only after the render, so the frame-start call at the end must
  // manage without the shape.
  shape->ref();
  auto* geom = VxFaceSetGeom::cast(shape->getGeometry());
  geom->prepareForModif(0);
  geom->validateModif();
  graph->removeObject(facesPath);
  VxUndoManager::clearAll();
  manager->render();
  shape->unref();
  graph->invalidRenderCaches();
  EXPECT_EQ(manager->getTriangleObjects().size(), 0);
}

TEST_F(RenderObjectManagerTest, ObjectsCarryTheBoxOfTheirShapeAndCurvesTheirPointSetting) {
  addTwoFaces(false);
  addPolyline();
  VxRenderSettings::setDisplayCurvePoints(true);
  manager->render();
  float lo[3], hi[3];
  triangle(0)->getBBox(lo, hi);
  EXPECT_EQ(Vector3f(lo[0], lo[1], lo[2]), Vector3f(0, 0, 0));
  // The box covers only points used by faces. The mesh still holds the top row of the 2 x 2 grid
  // at y = 2, yet the upper corner is at y = 1.
  EXPECT_EQ(Vector3f(hi[0], hi[1], hi[2]), Vector3f(2, 1, 0));
  auto* strip = static_cast<VxRenderObjectLineStrip*>(manager->getFlatSegmentObjects()[0]);
  EXPECT_TRUE(strip->pointsAreDisplayed());
  VxRenderSettings::setDisplayCurvePoints(false);
  EXPECT_TRUE(graph->needUpdateRenderObjects());
  manager->render();
  // The strip pointer was fetched before the second render, so this line relies on the object
  // being reused and updated in place.
  EXPECT_FALSE(strip->pointsAreDisplayed());
}

namespace {

// The selection objects of the scene's groups, by kind.
template <class Kind>
Kind* onlyObject(QsArray<VxRenderObject*>& group) {
  // A wrong count is reported without stopping the test, and the caller then gets null, as it does
  // for an object of another kind. Callers must check the pointer before using it.
  EXPECT_EQ(group.size(), 1);
  return group.size() == 1 ? dynamic_cast<Kind*>(group[0]) : nullptr;
}

QsBoolArray marks(int size, std::initializer_list<int> set) {
  // The size has to fit the elements the flags stand for. On the two-face mesh that is 6 for the
  // points used by faces, 7 for the edges (4 + 4 with one shared) and 2 for the faces.
  QsBoolArray flags(size, false);
  for (int i : set) flags.set(i);
  return flags;
}

// A renderer that records the primitives whose caches it was asked to free.
class CacheRecordingRenderer : public VxRealtimeRenderer {
public:
  // Nothing is freed here and the base class is not called; the order of the calls is kept so that
  // a test can compare it.
  void clearAllGLCaches(VxDisplayPrimitive* primitive) override { cleared.push_back(primitive); }
  std::vector<VxDisplayPrimitive*> cleared;
};

}  // namespace

TEST_F(RenderObjectManagerTest, SelectionAndHighlightMakeTheirObjectsWithTheirFlags) {
  addTwoFaces(false);
  auto* selection = new VxSelection;
  QsBoolArray points = marks(6, {1, 4});
  QsBoolArray faces = marks(2, {1});
  ASSERT_TRUE(selection->addObject(facesPath, &points, nullptr, &faces));
  // The selection marks points and faces, the highlight points and edges. The points object
  // therefore gets both kinds of flags, the edges object only highlighted ones and the faces
  // object only selected ones.
  graph->setSelection(selection, true);
  auto* highlight = new VxSelection;
  QsBoolArray edges = marks(7, {2});
  QsBoolArray morePoints = marks(6, {4});
  ASSERT_TRUE(highlight->addObject(facesPath, &morePoints, &edges, nullptr));
  graph->setLastHilight(highlight);
  // Half red is set before the render so that the colour found on the object can be traced to this
  // setting.
  VxRenderSettings::setSelectedEntityColor(Color(0.5f, 0, 0, 1));
  manager->render();

  auto* selPoints = onlyObject<VxRenderObjectSelPoints>(manager->getPointsObjects());
  auto* selEdges = onlyObject<VxRenderObjectSelEdges>(manager->getEdgesObjects());
  auto* selFaces = onlyObject<VxRenderObjectSelFaces>(manager->getFacesObjects());
  ASSERT_TRUE(selPoints && selEdges && selFaces);
  // The flags are handed over before each draw, from the object's own copies.
  for (VxRenderObjectSelPrim* o : {static_cast<VxRenderObjectSelPrim*>(selPoints), static_cast<VxRenderObjectSelPrim*>(selEdges),
                                   static_cast<VxRenderObjectSelPrim*>(selFaces)})
    o->validateCaches();
  ASSERT_NE(selPoints->getSelectedFlags(), nullptr);
  EXPECT_TRUE(*selPoints->getSelectedFlags() == points);
  ASSERT_NE(selPoints->getHighlightedFlags(), nullptr);
  EXPECT_TRUE(*selPoints->getHighlightedFlags() == morePoints);
  EXPECT_EQ(selEdges->getSelectedFlags(), nullptr);
  ASSERT_NE(selEdges->getHighlightedFlags(), nullptr);
  EXPECT_TRUE(*selEdges->getHighlightedFlags() == edges);
  EXPECT_EQ(selFaces->getHighlightedFlags(), nullptr);
  EXPECT_EQ(selPoints->getSelectedColor().color, Vector3f(0.5f, 0, 0));
  EXPECT_EQ(selPoints->getHighlightedColor().color, VxRenderSettings::getHighlightedColor().color);

  // Geometry: the mesh's points, its edges as pairs, the faces' triangles with one more start.
  EXPECT_EQ(selPoints->getPositions().size(), 9);
  const QsArray<VxEdgeData>& meshEdges = VxFaceSetGeom::cast(
      static_cast<VxShape*>(facesPath.getTailNode())->getGeometry())->getEdges();
  ASSERT_EQ(selEdges->getEdgePairs().size(), 2 * meshEdges.size());
  // Edge i takes the entries 2i and 2i + 1, so edge 2 is found at 4 and 5.
  EXPECT_EQ(selEdges->getEdgePairs()[4], meshEdges[2].getFirst());
  EXPECT_EQ(selEdges->getEdgePairs()[5], meshEdges[2].getSecond());
  EXPECT_FLOAT_EQ(selEdges->getEdgeWidth(), VxRenderSettings::getSelectionEdgeWidth());
  // Starts count triangles, not indices. Face 0 owns triangles 0 and 1, face 1 owns 2 and 3, and
  // the last entry closes the list. Four triangles make the 12 indices checked next.
  EXPECT_EQ(selFaces->getFaceTriangleStarts(), (QsArray<int>{0, 2, 4}));
  EXPECT_EQ(selFaces->getTriangleIndices().size(), 12);
  EXPECT_EQ(selFaces->getFaceNormals().size(), 2);
  // The colour is a static setting, so the half red must not stay behind for other tests.
  VxRenderSettings::setSelectedEntityColor(Color(1, 0, 0, 1));

  // Without marks, no objects.
  graph->setSelection(nullptr, true);
  graph->setLastHilight(nullptr);
  manager->render();
  EXPECT_EQ(manager->getPointsObjects().size(), 0);
  EXPECT_EQ(manager->getEdgesObjects().size(), 0);
  EXPECT_EQ(manager->getFacesObjects().size(), 0);
}

TEST_F(RenderObjectManagerTest, SelectionObjectsAreRemadeAtEveryGeometryChange) {
  VxShape* shape = addTwoFaces(false);
  auto* selection = new VxSelection;
  QsBoolArray faces = marks(2, {0});
  ASSERT_TRUE(selection->addObject(facesPath, nullptr, nullptr, &faces));
  graph->setSelection(selection, true);
  manager->render();
  EXPECT_EQ(creator.calls["selFaces"], 1);
  // A frame with nothing changed keeps the object.
  manager->render();
  // The count has to stand still here; otherwise the 2 expected after the geometry change would
  // prove nothing.
  EXPECT_EQ(creator.calls["selFaces"], 1);

  // The faces become three: the object is made anew over the new triangles.
  auto* geom = VxFaceSetGeom::cast(shape->getGeometry());
  geom->prepareForModif(0);
  VxFaceSetData& data = geom->getFaceSetDataForModif();
  data.m_points.push_back(Vector3f(3, 0, 0));
  data.m_points.push_back(Vector3f(3, 1, 0));
  // The new points have the indices 9 and 10. With points 2 at (2, 0) and 5 at (2, 1) they form a
  // third quad to the right of the strip.
  for (int v : {2, 9, 10, 5}) data.m_vertices.push_back(v);
  data.m_loops.push_back(data.m_vertices.size());
  // The loop's end must be added first: the loop array then has 4 entries and the face array gets
  // 3. In the reverse order it would get 2, and the new face would have no loop.
  data.m_faces.push_back(data.m_loops.size() - 1);
  geom->validateModif();
  manager->render();
  EXPECT_EQ(creator.calls["selFaces"], 2);
  auto* selFaces = onlyObject<VxRenderObjectSelFaces>(manager->getFacesObjects());
  ASSERT_NE(selFaces, nullptr);
  // Three faces need four starts, and the 9 old points plus 2 new ones make the 11 positions.
  EXPECT_EQ(selFaces->getFaceTriangleStarts().size(), geom->getNumFaces() + 1);
  EXPECT_EQ(selFaces->getPositions().size(), 11);
}

TEST_F(RenderObjectManagerTest, TrianglesCarryTheMeshsCornerNormalsAndUVs) {
  VxFaceSetData quad = gridFaceSet(1);
  for (const Vector3f& n : {Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1), Vector3f(0, 0, -1)})
    quad.m_normals.push_back(n);
  // Indices are stored per corner slot, not per point. With four different normals, a mix-up of
  // slots shows in the comparison below.
  quad.m_normalIndices = {0, 1, 2, 3};
  VxCoordsUVWData& uv = quad.getTexCoords();
  for (const Vector2f& t : {Vector2f(0, 0), Vector2f(1, 0), Vector2f(1, 1), Vector2f(0, 1)}) uv.m_uv.push_back(t);
  uv.m_indices = {0, 1, 2, 3};
  VxShape* shape = VxNodeBuilder::createFaceSet(quad, true);
  ASSERT_TRUE(graph->addObject(shape, MatAff4f::identity(), &facesPath, true));
  manager->render();
  VxDisplayTrianglePrimitive* p = triangle(0)->getTrianglePrimitive();
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(p->hasUVs());
  ASSERT_EQ(p->getUVs().size(), p->getNumPoints());
  ASSERT_EQ(p->getNormals().size(), p->getNumPoints());
  // Each display vertex takes the normal and coordinates of the slot at its point.
  for (int i = 0; i < p->getNumPoints(); ++i) {
    const Vector3f& at = p->getPoints()[i];
    // The position is turned back into a grid point, x + 2y, and then into a slot. The quad runs
    // through the points 0, 1, 3, 2, so points 2 and 3 swap: (1, 1) is point 3 and slot 2, (0, 1)
    // is point 2 and slot 3.
    const int point = int(at.x()) + 2 * int(at.y());
    const int slot = point == 3 ? 2 : point == 2 ? 3 : point;
    EXPECT_EQ(p->getNormals()[i], quad.m_normals[slot]) << i;
    EXPECT_EQ(p->getUVs()[i], uv.m_uv[slot]) << i;
  }

  // Without normals for every slot the faces keep their own normal, and without UVs none.
  graph->removeObject(facesPath);
  VxFaceSetData plain = gridFaceSet(1);
  plain.m_normals.push_back(Vector3f(1, 0, 0));
  // There is one normal, so index 5 points outside the array. One bad slot discards the corner
  // normals altogether: even the corners with index 0 get the face's (0, 0, 1) and not (1, 0, 0).
  plain.m_normalIndices = {0, 0, 5, 0};
  ASSERT_TRUE(graph->addObject(VxNodeBuilder::createFaceSet(plain, true), MatAff4f::identity(), &facesPath, true));
  manager->render();
  p = triangle(0)->getTrianglePrimitive();
  EXPECT_FALSE(p->hasUVs());
  for (const Vector3f& n : p->getNormals()) EXPECT_EQ(n, Vector3f(0, 0, 1));
}

TEST_F(RenderObjectManagerTest, PrimitivesOfAShapeThatLeftAreFreedThroughTheRenderer) {
  auto* renderer = new CacheRecordingRenderer;
  // The test holds its own reference, so the recorder and its list can still be read until unref
  // at the end, whatever the manager does with its pointer.
  renderer->ref();
  manager->setRenderer(renderer);
  addTwoFaces(false);
  graph->setRenderMode(1);
  manager->render();
  ASSERT_EQ(manager->getTriangleObjects().size(), 1);
  // The primitives' addresses are noted now, because the objects that lead to them are gone after
  // the removal. Later they are only compared, not followed.
  VxDisplayPrimitive* triangles = triangle(0)->getPrimitive();
  VxDisplayPrimitive* polygons = manager->getFlatSegmentObjects()[0]->getPrimitive();
  EXPECT_TRUE(renderer->cleared.empty());
  graph->removeObject(facesPath);
  manager->render();
  // Both primitives of the shape, the triangles and the polygons of mode 1, are handed to the
  // renderer once each, triangles first. The comparison is strict about that order.
  EXPECT_EQ(renderer->cleared, (std::vector<VxDisplayPrimitive*>{triangles, polygons}));
  // The manager has to let go of the renderer before the test gives up its reference.
  manager->setRenderer(nullptr);
  graph->setRenderMode(0);
  renderer->unref();
}
