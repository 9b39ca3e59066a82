/*
 * Checks which faces a subdivision cache reports for a screen rectangle. An answer is a flat list
 * of pairs, first face and one past the last, so {1, 2, 5, 6} means faces 1 and 5. The tests turn
 * points of the plane into pixels through the picking camera, span a rectangle over them and
 * compare the runs, for single faces or whole blocks, over the mesh or within one domain. The last
 * test reaches the same kind of answer through the render manager, which takes the rectangle from
 * the render server's static state.
 */
#include "geometry/Data/Geometry/VxDisplayPolygonPrimitive.h"
#include "geometry/Data/Geometry/VxPolylineData.h"
#include "kernel/KRect2D.h"
#include "kernel/KRenderServer.h"
#include "applayer/corvane/VxFSSubdivCache.h"
#include "applayer/corvane/VxFaceSetGeom.h"
#include "applayer/corvane/VxNodeBuilder.h"
#include "applayer/corvane/VxPath.h"
#include "applayer/corvane/VxShape.h"
#include "applayer/corvane/tests/CorvaneTestSupport.h"
#include "applayer/plugrite/VxCatmullClarkShape.h"
#include "applayer/plugrite/VxFaceDomainManager.h"
#include "applayer/plugrite/VxRenderObject.h"
#include "applayer/plugrite/VxRenderObjectCreator.h"
#include "applayer/plugrite/VxRenderObjectManager.h"

#include <vector>

namespace {

// A 4 × 4 grid of unit quads under the picking camera, as a face-set shape; rectangles are given
// by the points of the plane whose pixels they span.
class FaceBlocsTest : public PickTest {
protected:
  void SetUp() override {
    PickTest::SetUp();
    // The poly edge test builds a second shape from grid, so the data must still be there after
    // this call.
    shape = VxNodeBuilder::createFaceSet(grid, true);
    // The shape is not put in the graph, so this reference is what keeps it alive until TearDown.
    shape->ref();
  }
  void TearDown() override {
    shape->unref();
    PickTest::TearDown();
  }
  // Grows an empty rectangle by the pixel of each point. One point gives a rectangle of a single
  // pixel, which still has to hit the face under it; two opposite corners cover everything between
  // them.
  KRect2D rectOver(const std::vector<Vector3f>& points) const {
    KRect2D r;
    for (const Vector3f& p : points) r.add(pixelOf(p));
    return r;
  }
  static std::vector<int> list(const QsArray<int>& a) { return std::vector<int>(a.begin(), a.end()); }
  // The faces the shape's cache answers, with the flag it gives.
  std::vector<int> visible(const KRect2D& rect, const MatAff4f& transform = MatAff4f::identity()) {
    // The flag says whether whole blocks are wanted, and it goes on to the query as the shape gave
    // it. A plain mesh sets it to false and so gets single faces.
    bool flag = true;
    VxFSSubdivCache* cache = shape->getSubdivCache()->getSubdivCache(flag);
    QsArray<int> blocks;
    cache->getVisibleFaceBlocsInRect(rect, &camera, transform, blocks, flag);
    return list(blocks);
  }
  // Here the test chooses the flag, so whole blocks can be asked of a plain mesh too. The numbers
  // answered count faces domain after domain, not in mesh order.
  std::vector<int> inDomain(int domain, const KRect2D& rect, bool flag) {
    QsArray<int> blocks;
    shape->getSubdivCache()->getDomainFaceBlocsInRect(domain, rect, &camera, MatAff4f::identity(), blocks, flag);
    return list(blocks);
  }
  // Puts face f in domain domainOf(f) of three domains, the last one hidden.
  template <class F>
  void setDomains(F domainOf) {
    VxFaceDomainManager* domains = shape->getFaceDomainManager();
    for (int d = 0; d < 3; ++d) domains->addDomain(nullptr);
    domains->setDomainVisible(2, false);
    // The bound equals the face count only when the last block is full: one block of 16 for the 4
    // × 4 grid. A mesh of 24 faces would give 32.
    for (int f = 0; f < shape->getSubdivCache()->getNumBlocks() * VxFSSubdivCache::kFacesPerBlock; ++f)
      domains->setFaceDomain(f, domainOf(f));
  }

  VxFaceSetData grid = gridFaceSet(4);
  VxShape* shape = nullptr;
};

TEST_F(FaceBlocsTest, APlainMeshAnswersTheFacesSeenWithRunsMerged) {
  struct Case {
    std::vector<Vector3f> over;
    std::vector<int> blocks;
  };
  // A face's number is 4 · row + column, so (1.5, 1.5) lies in face 5. Consecutive numbers join to
  // one pair, while 1 and 5 stay two pairs although the faces touch in the grid.
  const Case cases[] = {
      {{Vector3f(0.5f, 0.5f, 0)}, {0, 1}},                                                  // inside face 0
      {{Vector3f(0.5f, 0.5f, 0), Vector3f(2.5f, 0.5f, 0)}, {0, 3}},                        // faces 0 ... 2
      {{Vector3f(1.5f, 0.5f, 0), Vector3f(1.5f, 1.5f, 0)}, {1, 2, 5, 6}},                  // faces 1 and 5
      {{Vector3f(-0.5f, -0.5f, 0), Vector3f(4.5f, 4.5f, 0)}, {0, 16}},                     // everything
      {{Vector3f(9.0f, 9.0f, 0)}, {}},                                                      // beside the mesh
  };
  for (const Case& c : cases) EXPECT_EQ(visible(rectOver(c.over)), c.blocks) << c.over[0].x();
}

TEST_F(FaceBlocsTest, TheTransformMovesTheFaces) {
  // Face 0 moved by (2, 0, 0) lies where face 2 was.
  EXPECT_EQ(visible(rectOver({Vector3f(2.5f, 0.5f, 0)}), MatAff4f::translate(Vector3f(2, 0, 0))),
            std::vector<int>({0, 1}));
}

TEST_F(FaceBlocsTest, DomainFacesFollowTheDomainsBeforeIt) {
  // Odd faces in domain 1, even ones in 0, face 4 in the hidden domain 2.
  setDomains([](int f) { return f == 4 ? 2 : f % 2; });
  // Covers faces 0, 1 and 2: two of domain 0 with one of domain 1 between them.
  const KRect2D row = rectOver({Vector3f(0.5f, 0.5f, 0), Vector3f(2.5f, 0.5f, 0)});
  // Domain 0 holds the 7 visible even faces, so face 1 is number 7.
  EXPECT_EQ(inDomain(1, row, false), std::vector<int>({7, 8}));
  // Faces 0 and 2 are not consecutive in the mesh, but they are numbers 0 and 1 of the domain, so
  // they form one run.
  EXPECT_EQ(inDomain(0, row, false), std::vector<int>({0, 2}));
  // Whole blocks: every face of the domain in the one block seen.
  EXPECT_EQ(inDomain(1, row, true), std::vector<int>({7, 15}));
  // Domain 0 has faces 0, 2, 6, 8, 10, 12 and 14, hence 7; the 8 odd faces follow as 7 to 14.
  EXPECT_EQ(inDomain(0, row, true), std::vector<int>({0, 7}));
  // Face 4 lies in the block seen, but a hidden domain answers nothing.
  EXPECT_EQ(inDomain(2, row, true), std::vector<int>());
}

TEST_F(FaceBlocsTest, NothingWithoutRectangleCameraOrFaceSet) {
  QsArray<int> blocks;
  VxFSSubdivCache* cache = shape->getSubdivCache();
  const KRect2D over = rectOver({Vector3f(0.5f, 0.5f, 0)});
  // Each call lacks one thing: the rectangle, the camera or a valid domain number. Both ways of
  // answering have to cope with that.
  for (bool flag : {false, true}) {
    cache->getVisibleFaceBlocsInRect(KRect2D(), &camera, MatAff4f::identity(), blocks, flag);
    cache->getVisibleFaceBlocsInRect(over, nullptr, MatAff4f::identity(), blocks, flag);
    cache->getDomainFaceBlocsInRect(0, KRect2D(), &camera, MatAff4f::identity(), blocks, flag);
    cache->getDomainFaceBlocsInRect(-1, over, &camera, MatAff4f::identity(), blocks, flag);
  }
  // A polyline shape has no faces to answer.
  VxPolylineData line;
  line.m_points.push_back(Vector3f(0, 0, 0));
  line.m_points.push_back(Vector3f(4, 4, 0));
  VxShape* curve = VxNodeBuilder::createPolyline(line);
  curve->ref();
  bool flag = true;
  VxFSSubdivCache* curveCache = curve->getSubdivCache()->getSubdivCache(flag);
  EXPECT_FALSE(flag);
  EXPECT_EQ(curveCache->getNumBlocks(), 0);
  // Whole blocks are asked for although the shape reported false, so that this way meets a cache
  // of zero blocks as well.
  curveCache->getVisibleFaceBlocsInRect(over, &camera, MatAff4f::identity(), blocks, true);
  curveCache->getDomainFaceBlocsInRect(0, over, &camera, MatAff4f::identity(), blocks, true);
  curve->unref();
  EXPECT_TRUE(blocks.empty());
}

// An 8 × 8 grid: four blocks of 16 faces, two rows of the grid each.
TEST_F(FaceBlocsTest, BlocksAreRunsOfFacesAnsweredWholeForASubdividedSurface) {
  VxFaceSetData big = gridFaceSet(8);
  VxGeomModif modif;
  modif.setUndefinedModif();
  ASSERT_TRUE(shape->swapGeomData(big, modif));
  VxFSSubdivCache* cache = shape->getSubdivCache();
  // 64 faces at 16 to a block. Block b holds faces 16b to 16b + 15.
  EXPECT_EQ(cache->getNumBlocks(), 4);
  struct Case {
    std::vector<Vector3f> over;
    bool whole;
    std::vector<int> blocks;
  };
  // Here a face's number is 8 · row + column and its block that number / 16. Rows 2 to 4 of column
  // 0 are faces 16, 24 and 32, so blocks 1 and 2, joined to {16, 48}. Asked for single faces, a
  // column gives one pair per row, 8 apart.
  const Case cases[] = {
      {{Vector3f(0.5f, 0.5f, 0)}, false, {0, 1}},
      {{Vector3f(0.5f, 0.5f, 0)}, true, {0, 16}},
      {{Vector3f(0.5f, 4.5f, 0)}, true, {32, 48}},                                  // face 32, block 2
      {{Vector3f(0.5f, 2.5f, 0), Vector3f(0.5f, 4.5f, 0)}, true, {16, 48}},          // blocks 1 and 2
      {{Vector3f(0.5f, 0.5f, 0), Vector3f(0.5f, 6.5f, 0)}, false, {0, 1, 8, 9, 16, 17, 24, 25, 32, 33, 40, 41, 48, 49}},
      {{Vector3f(-1, -1, 0), Vector3f(9, 9, 0)}, true, {0, 64}},                     // the whole view
      {{Vector3f(-1, -1, 0), Vector3f(9, 9, 0)}, false, {0, 64}},
      {{Vector3f(12, 12, 0)}, true, {}},                                            // outside
  };
  for (const Case& c : cases) {
    QsArray<int> blocks;
    // The flag comes from the case and not from the shape, so one plain mesh serves for both ways
    // of answering.
    cache->getVisibleFaceBlocsInRect(rectOver(c.over), &camera, MatAff4f::identity(), blocks, c.whole);
    EXPECT_EQ(list(blocks), c.blocks) << c.over[0].y() << " " << c.whole;
  }
}

// The boxes are made once and kept; a change of the geometry makes them again.
TEST_F(FaceBlocsTest, TheBlocksFollowTheGeometry) {
  const KRect2D corner = rectOver({Vector3f(0.5f, 0.5f, 0)});
  // This query has to come before the swap: it makes the boxes that would give a stale answer
  // later.
  EXPECT_EQ(visible(corner), std::vector<int>({0, 1}));
  // The grid moved 20 units away along x: nothing left under the corner.
  VxFaceSetData moved = gridFaceSet(4);
  for (Vector3f& p : moved.m_points) p.setValue(p.x() + 20.0f, p.y(), p.z());
  VxGeomModif modif;
  modif.setUndefinedModif();
  ASSERT_TRUE(shape->swapGeomData(moved, modif));
  EXPECT_EQ(visible(corner), std::vector<int>());
  // Face 0 is found again at its new place, so the boxes were made anew and not just dropped.
  EXPECT_EQ(visible(rectOver({Vector3f(20.5f, 0.5f, 0)})), std::vector<int>({0, 1}));
  // Another geometry in its place: the blocks of that one.
  VxFaceSetData small = gridFaceSet(1);
  // This replaces the geometry object itself, where the step before changed the data inside it;
  // the cache has to follow both.
  auto* other = new VxFaceSetGeom;
  other->swapData(small, modif);
  shape->setGeometry(other);
  // A single face still needs a block, though it fills only 1 of its 16 places.
  EXPECT_EQ(shape->getSubdivCache()->getNumBlocks(), 1);
  EXPECT_EQ(visible(corner), std::vector<int>({0, 1}));
}

// A Catmull-Clark cube at range 2 seen from above: 96 faces, the 16 of each control face one
// block. Control face 1 (the top) is in domain 1.
TEST_F(FaceBlocsTest, ASubdividedSurfaceAnswersTheWholeBlocksOfADomain) {
  VxFaceSetData cube = cubeFaceSet();
  VxShape* control = VxNodeBuilder::createFaceSet(cube, false);
  control->getFaceDomainManager()->addDomain(nullptr);
  control->getFaceDomainManager()->addDomain(nullptr);
  // Set before the smooth shape is built, so its surface starts out with the domains.
  ASSERT_TRUE(control->getFaceDomainManager()->setFaceDomain(1, 1));
  VxCatmullClarkShape* smooth = VxNodeBuilder::createCatmullClarkShape(control, 2);
  ASSERT_NE(smooth, nullptr);
  smooth->ref();
  bool flag = false;
  VxFSSubdivCache* cache = smooth->getSubdivCache()->getSubdivCache(flag);
  ASSERT_TRUE(flag);
  // Range 2 gives 6 · 16 = 96 faces, and 96 / 16 = 6 blocks.
  EXPECT_EQ(cache->getNumBlocks(), 6);
  struct Case {
    KRect2D rect;
    int domain;
    std::vector<int> blocks;
  };
  const KRect2D whole = rectOver({Vector3f(-2, -2, 0), Vector3f(4, 4, 0)});
  // The top's faces are 16 to 31 in the surface but 80 to 95 here, because the 5 · 16 faces of
  // domain 0 are counted first. The underside is included: blocks are chosen by the rectangle, not
  // by the way they face.
  const Case cases[] = {
      {whole, 0, {0, 80}},  // five control faces
      {whole, 1, {80, 96}}, // the top, after the 80 faces of domain 0
      {rectOver({Vector3f(9, 9, 0)}), 0, {}},
      {rectOver({Vector3f(9, 9, 0)}), 1, {}},
      {whole, 2, {}},       // no such domain
  };
  for (const Case& c : cases) {
    QsArray<int> blocks;
    cache->getDomainFaceBlocsInRect(c.domain, c.rect, &camera, MatAff4f::identity(), blocks, flag);
    EXPECT_EQ(list(blocks), c.blocks) << c.domain;
  }
  QsArray<int> blocks;
  cache->getVisibleFaceBlocsInRect(whole, &camera, MatAff4f::identity(), blocks, flag);
  // Without a domain the surface's own numbers count, and six neighbouring blocks join to one run.
  EXPECT_EQ(list(blocks), std::vector<int>({0, 96}));
  smooth->unref();
}

// Its drawing methods are empty, so a render pass can run without using a graphics driver.
class EdgesOnly : public VxRenderObjectPolyEdges {
public:
  void draw(GraphicDriver*, VxRenderObjectManager*) override {}
  void drawSegments() override {}
};

// Makes poly edges only.
class EdgesCreator : public VxRenderObjectCreator {
public:
  VxRenderObject* createTriangle() override { return nullptr; }
  VxRenderObject* createLineStrip() override { return nullptr; }
  // The other kinds answer null, so an object in the manager's lists can only come from here. The
  // new object goes to the caller and is not kept.
  VxRenderObject* createPolyEdges() override { return new EdgesOnly; }
  VxRenderObject* createSelBrepEdges() override { return nullptr; }
  VxRenderObject* createSelBrepIso() override { return nullptr; }
  VxRenderObject* createSelPoints() override { return nullptr; }
  VxRenderObject* createSelEdges() override { return nullptr; }
  VxRenderObject* createSelFaces() override { return nullptr; }
  VxRenderObject* createSelSpecificEdges() override { return nullptr; }
  VxRenderObject* createBBox() override { return nullptr; }
  VxRenderObject* createCenter() override { return nullptr; }
  VxRenderObject* createSymmetry() override { return nullptr; }
  VxRenderObject* createAngle() override { return nullptr; }
  VxRenderObject* createBezier() override { return nullptr; }
  VxRenderObject* createDistance() override { return nullptr; }
  VxRenderObject* createPointBmp() override { return nullptr; }
  VxRenderObject* createSweepScale() override { return nullptr; }
  VxRenderObject* createTangent() override { return nullptr; }
  VxRenderObject* createVector() override { return nullptr; }
};

TEST_F(FaceBlocsTest, PolyEdgeFinderAnswersThePolygonsOfTheFacesSeen) {
  EdgesCreator creator;
  VxRenderObjectManager* manager = graph->getRenderer();
  manager->setRenderObjectCreator(&creator);
  graph->setRenderMode(3);
  // The fixture's own shape is not in the graph, so the render pass needs this second one.
  graph->addObject(VxNodeBuilder::createFaceSet(grid, true), MatAff4f::identity(), nullptr, true);
  manager->render();
  ASSERT_EQ(manager->getFlatSegmentObjects().size(), 1);
  // The cast holds because the creator makes no other kind of object, and the size check before it
  // guards the index.
  auto* edges = static_cast<VxRenderObjectPolyEdges*>(manager->getFlatSegmentObjects()[0]);

  KRenderServer::setPartRedrawModeSupport(true);
  KRenderServer::enablePartRedrawMode();
  // No rectangle is passed to the finder below, so it has to be set here first, after part redraw
  // is supported and enabled. It spans faces 1 and 5.
  ASSERT_TRUE(KRenderServer::setPartToRedraw(rectOver({Vector3f(1.5f, 0.5f, 0), Vector3f(1.5f, 1.5f, 0)})));
  QsArray<int> blocks;
  VxRenderObjectManager::findVisiblePolygonBlocks(edges->getPolygonPrimitive(), edges->getTransform(), blocks);
  EXPECT_EQ(list(blocks), std::vector<int>({1, 2, 5, 6}));
  // The mode is static state of the server, so it is undone in reverse order to keep it from
  // reaching later tests.
  KRenderServer::disablePartRedrawMode();
  KRenderServer::setPartRedrawModeSupport(false);

  // A primitive the managers do not know: its whole range.
  VxDisplayPolygonPrimitive unknown;
  // Drops the earlier runs, so the comparison sees this call's answer alone.
  blocks.clear();
  VxRenderObjectManager::findVisiblePolygonBlocks(&unknown, MatAff4f::identity(), blocks);
  // A new primitive has an empty range, which comes back as the pair 0, 0 and not as an empty
  // list.
  EXPECT_EQ(list(blocks), std::vector<int>({0, 0}));
  // The creator is a local object, so the manager must let go of it before the test ends.
  manager->setRenderObjectCreator(nullptr);
}

}  // namespace
