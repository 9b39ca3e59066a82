#include "core/QsBoolArray.h"
#include "kernel/KSelectionModeServer.h"
#include "applayer/corvane/VxGlobals.h"
#include "applayer/corvane/VxNodeBuilder.h"
#include "applayer/corvane/VxNodeLink.h"
#include "applayer/corvane/VxNodePath.h"
#include "applayer/corvane/VxPath.h"
#include "applayer/corvane/VxPickMode.h"
#include "applayer/corvane/VxSDK.h"
#include "applayer/corvane/VxScenePick.h"
#include "applayer/corvane/VxSelection.h"
#include "applayer/corvane/VxSnapContext.h"
#include "applayer/corvane/VxSelectionServer.h"
#include "applayer/corvane/tests/CorvaneTestSupport.h"

#include <algorithm>
#include <vector>

namespace {

// Two 2 × 2 grids seen from above: the lower one at z = 0, the upper one at z = 0.1 (nearer the
// camera, its edges within a pixel of the lower one's), both over the square (0, 0) ... (2, 2).
constexpr float kUpper = 0.1f;

class PickModeTest : public PickTest {
protected:
  void SetUp() override {
    PickTest::SetUp();
    VxFaceSetData lowerData = gridFaceSet(2);
    VxFaceSetData upperData = gridFaceSet(2, kUpper);
    graph->addObject(VxNodeBuilder::createFaceSet(lowerData, false), MatAff4f::identity(), &lower, true);
    graph->addObject(VxNodeBuilder::createFaceSet(upperData, false), MatAff4f::identity(), &upper, true);
  }
  void TearDown() override {
    lower.clear();
    upper.clear();
    PickTest::TearDown();
  }
  void select(const VxPath& path) {
    auto* sel = new VxSelection;
    sel->addObject(path, nullptr, nullptr, nullptr);
    graph->setSelection(sel, false);
  }
  // The marks of item i of a selection: points, edges or faces.
  static std::vector<int> marks(const VxSelection& sel, int item, int kind) {
    QsArray<int> list;
    VxSubSelection* sub = sel.getSelectionItem(item)->getSubSelection(0);
    if (kind == KSelectionModeServer::e_points) sub->getPoints(list, 0);
    if (kind == KSelectionModeServer::e_edges) sub->getEdges(list, 2);
    if (kind == KSelectionModeServer::e_faces) sub->getFaces(list, 4);
    return std::vector<int>(list.begin(), list.end());
  }
  // The topology edge between two points of a grid.
  int edgeOf(const VxPath& path, int a, int b) const {
    const QsArray<VxEdgeData>& edges = *VxSDK::getEdges(path);
    for (int e = 0; e < edges.size(); ++e)
      if ((edges[e].getFirst() == a && edges[e].getSecond() == b) ||
          (edges[e].getFirst() == b && edges[e].getSecond() == a))
        return e;
    return -1;
  }
  QsArray<Vector2s> rectangle(float x0, float y0, float x1, float y1, float z) const {
    QsArray<Vector2s> polygon;
    for (const Vector3f& p : {Vector3f(x0, y0, z), Vector3f(x1, y0, z), Vector3f(x1, y1, z), Vector3f(x0, y1, z)})
      polygon.push_back(pixelOf(p));
    return polygon;
  }

  VxPath lower;
  VxPath upper;
};

}  // namespace

TEST(PickModeFlagsTest, PrimitiveComesFromTheBitsOrTheSelectionMode) {
  VxSelectionServer::init();
  struct Case {
    int flags;
    int selectionMode;
    int primitive;
    bool selectedOnly;
    bool nearestPoint;
  } cases[] = {
      {0, KSelectionModeServer::e_objects, KSelectionModeServer::e_objects, false, false},
      {0, KSelectionModeServer::e_faces, KSelectionModeServer::e_faces, false, false},
      {18, KSelectionModeServer::e_faces, KSelectionModeServer::e_edges, true, false},
      {128, KSelectionModeServer::e_objects, KSelectionModeServer::e_objects, false, true},
      {128, KSelectionModeServer::e_points, KSelectionModeServer::e_points, false, true},
      {8 | 4, KSelectionModeServer::e_points, KSelectionModeServer::e_objects, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    ASSERT_TRUE(VxSelectionServer::changeSelectionMode(c.selectionMode));
    const VxPickMode mode(c.flags);
    EXPECT_EQ(mode.getPrimitive(), c.primitive);
    EXPECT_EQ(mode.isSelectedOnly(), c.selectedOnly);
    EXPECT_EQ(mode.withNearestPoint(), c.nearestPoint);
  }
  VxSelectionServer::exit();
}

// Mode 18 picks the edges of the selected objects: the edge of the selected lower grid under
// the upper one, which an edge pick without the restriction finds first.
TEST_F(PickModeTest, Mode18PicksTheEdgesOfTheSelectedObjectsOnly) {
  select(lower);
  // On the upper grid's edge from (0, 0) to (1, 0): the nearer in depth of two edges as near.
  VxGlobals::setLastClick(pixelOf(Vector3f(0.5f, 0, kUpper)));
  VxGlobals::setCurrentPickMode(VxPickMode(KSelectionModeServer::e_edges));
  VxSelection* plain = VxGlobals::pick(nullptr);
  plain->ref();
  ASSERT_EQ(plain->getNumItems(), 1);
  EXPECT_EQ(plain->getSelectionItem(0)->getPath(), upper);
  plain->unref();

  VxGlobals::setCurrentPickMode(VxPickMode(18));
  VxSelection* picked = VxGlobals::pick(nullptr);
  picked->ref();
  ASSERT_EQ(picked->getNumItems(), 1);
  EXPECT_EQ(picked->getSelectionItem(0)->getPath(), lower);
  EXPECT_EQ(marks(*picked, 0, KSelectionModeServer::e_edges), std::vector<int>{edgeOf(lower, 0, 1)});
  picked->unref();
}

// Mode 128 gives with an object or face pick the picked object's vertex nearest the cursor.
TEST_F(PickModeTest, Mode128MarksTheNearestVertex) {
  struct Case {
    int selectionMode;
    Vector3f at;
    int face;  // -1 for an object pick
    int point;
  } cases[] = {
      {KSelectionModeServer::e_objects, Vector3f(0.8f, 0.9f, kUpper), -1, 4},
      {KSelectionModeServer::e_faces, Vector3f(1.8f, 0.3f, kUpper), 1, 2},
  };
  VxGlobals::setCurrentPickMode(VxPickMode(128));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.point);
    ASSERT_TRUE(VxSelectionServer::changeSelectionMode(c.selectionMode));
    VxGlobals::setLastClick(pixelOf(c.at));
    VxSelection* picked = VxGlobals::pick(nullptr);
    picked->ref();
    ASSERT_EQ(picked->getNumItems(), 1);
    EXPECT_EQ(picked->getSelectionItem(0)->getPath(), upper);
    EXPECT_EQ(marks(*picked, 0, KSelectionModeServer::e_points), std::vector<int>{c.point});
    if (c.face >= 0) {
      EXPECT_EQ(marks(*picked, 0, KSelectionModeServer::e_faces), std::vector<int>{c.face});
    }
    picked->unref();
  }
}

TEST_F(PickModeTest, PickPointGivesTheVertexOrThePlaceOnTheObject) {
  // The upper grid raised by 0.5 through its link: world positions include the link.
  MatAff4f raise = MatAff4f::identity();
  raise.setTranslate(Vector3f(0, 0, 0.5f));
  upper.getTailLink()->setTransform(raise);
  const Vector2s at = pixelOf(Vector3f(0.9f, 0.8f, kUpper + 0.5f));
  Vector3f point(-7, -7, -7);
  VxSelection* picked = VxGlobals::pickPoint(false, false, true, false, point, nullptr, &at);
  picked->ref();
  ASSERT_EQ(picked->getNumItems(), 1);
  EXPECT_EQ(picked->getSelectionItem(0)->getPath(), upper);
  EXPECT_EQ(marks(*picked, 0, KSelectionModeServer::e_points), std::vector<int>{4});
  EXPECT_NEAR((point - Vector3f(1, 1, kUpper + 0.5f)).norm(), 0.0f, 1e-5f);

  // Without snapping the point is the place on the face under the cursor.
  VxGlobals::pickPoint(false, true, false, false, point, picked, &at);
  EXPECT_NEAR(point.z(), kUpper + 0.5f, 1e-4f);
  EXPECT_NEAR(point.x(), 0.9f, 0.02f);
  EXPECT_NEAR(point.y(), 0.8f, 0.02f);
  ASSERT_NE(graph->getLastHilight(), nullptr);
  EXPECT_EQ(graph->getLastHilight()->getNumItems(), 1);

  // Curves only, or only the selected objects with none selected: nothing, point untouched.
  const Vector3f before = point;
  VxGlobals::pickPoint(false, false, true, true, point, picked, &at);
  EXPECT_EQ(picked->getNumItems(), 0);
  VxGlobals::pickPoint(true, false, true, false, point, picked, &at);
  EXPECT_EQ(picked->getNumItems(), 0);
  EXPECT_EQ(point, before);
  // Only the selected objects: the lower grid under the upper one.
  select(lower);
  VxGlobals::pickPoint(true, false, true, false, point, picked, &at);
  ASSERT_EQ(picked->getNumItems(), 1);
  EXPECT_EQ(picked->getSelectionItem(0)->getPath(), lower);
  picked->unref();
}

// Faces and edges inside a screen polygon: entirely inside, or by any of their points.
TEST_F(PickModeTest, PolygonPicksTakeWholeOrPartlyInsideElements) {
  upper.getTailLink()->setVisible(false);
  const QsArray<Vector2s> aroundFace0 = rectangle(-0.1f, -0.1f, 1.1f, 1.1f, 0);
  struct Case {
    bool face;
    bool entirely;
    std::vector<int> expected;
  } cases[] = {
      {true, true, {0}},
      {true, false, {0, 1, 2, 3}},  // every face has the centre point (1, 1)
      {false, true, {edgeOf(lower, 0, 1), edgeOf(lower, 1, 4), edgeOf(lower, 3, 4), edgeOf(lower, 0, 3)}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.expected.size());
    VxSelection* picked = c.face ? VxGlobals::pickFace(false, c.entirely, aroundFace0)
                                 : VxGlobals::pickEdge(false, c.entirely, aroundFace0);
    picked->ref();
    ASSERT_EQ(picked->getNumItems(), 1);
    EXPECT_EQ(picked->getSelectionItem(0)->getPath(), lower);
    std::vector<int> got = marks(*picked, 0, c.face ? KSelectionModeServer::e_faces : KSelectionModeServer::e_edges);
    std::sort(got.begin(), got.end());
    std::sort(c.expected.begin(), c.expected.end());
    EXPECT_EQ(got, c.expected);
    picked->unref();
  }
  // Fewer than three corners, or only the selected objects with none selected: nothing.
  QsArray<Vector2s> line;
  line.push_back(pixelOf(Vector3f(-1, -1, 0)));
  line.push_back(pixelOf(Vector3f(3, 3, 0)));
  for (VxSelection* empty : {VxGlobals::pickFace(false, false, line), VxGlobals::pickEdge(true, false, aroundFace0)}) {
    empty->ref();
    EXPECT_EQ(empty->getNumItems(), 0);
    empty->unref();
  }
}

// Snapping on object points works only inside a snapping context, lands on the vertex within
// reach and names the object; a node that switched point snapping off is left alone.
TEST_F(PickModeTest, SnappingOnPointsNamesTheObject) {
  upper.getTailLink()->setVisible(false);
  const Vector2s nearCentre = pixelOf(Vector3f(1.01f, 0.99f, 0));
  Vector3f point(-1, -1, -1);
  EXPECT_FALSE(VxSnapContext::snapOnPoints(camera, nearCentre, point));
  VxSnapContext::startSnap();
  VxSnapContext::startSnap();
  ASSERT_TRUE(VxSnapContext::snapOnPoints(camera, nearCentre, point));
  EXPECT_EQ(point, Vector3f(1, 1, 0));
  ASSERT_EQ(VxSnapContext::getLastSnapObjects().size(), 1u);
  EXPECT_EQ(VxSnapContext::getLastSnapObjects()[0], lower);
  EXPECT_FALSE(VxSnapContext::snapOnPoints(camera, pixelOf(Vector3f(0.5f, 0.5f, 0)), point));
  EXPECT_TRUE(VxSnapContext::getLastSnapObjects().empty());
  lower.getTailNode()->enableSnap(false, true);
  EXPECT_FALSE(VxSnapContext::snapOnPoints(camera, nearCentre, point));
  lower.getTailNode()->enableSnap(true, true);
  ASSERT_TRUE(VxSnapContext::snapOnPoints(camera, nearCentre, point));
  VxSnapContext::endSnap();
  EXPECT_TRUE(VxSnapContext::isSnapping());
  VxSnapContext::endSnap();
  VxSnapContext::endSnap();
  EXPECT_FALSE(VxSnapContext::isSnapping());
  EXPECT_TRUE(VxSnapContext::getLastSnapObjects().empty());
}
