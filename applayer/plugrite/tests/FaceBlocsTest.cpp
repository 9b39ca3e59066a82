#include "geometry/Data/Geometry/VxDisplayPolygonPrimitive.h"
#include "kernel/KRect2D.h"
#include "kernel/KRenderServer.h"
#include "applayer/corvane/VxFaceBlocs.h"
#include "applayer/corvane/VxNodeBuilder.h"
#include "applayer/corvane/VxPath.h"
#include "applayer/corvane/VxShape.h"
#include "applayer/corvane/tests/CorvaneTestSupport.h"
#include "applayer/plugrite/VxRenderObject.h"
#include "applayer/plugrite/VxRenderObjectCreator.h"
#include "applayer/plugrite/VxRenderObjectManager.h"

#include <vector>

namespace {

// A 4 × 4 grid of unit quads under the picking camera; rectangles are given by the points of
// the plane whose pixels they span.
class FaceBlocsTest : public PickTest {
protected:
  KRect2D rectOver(const std::vector<Vector3f>& points) const {
    KRect2D r;
    for (const Vector3f& p : points) r.add(pixelOf(p));
    return r;
  }
  static std::vector<int> list(const QsArray<int>& a) { return std::vector<int>(a.begin(), a.end()); }

  VxFaceSetData grid = gridFaceSet(4);
};

TEST_F(FaceBlocsTest, OneBlockPerFaceSeenWithRunsMerged) {
  struct Case {
    std::vector<Vector3f> over;
    std::vector<int> blocks;
  };
  const Case cases[] = {
      {{Vector3f(0.5f, 0.5f, 0)}, {0, 1}},                                                  // inside face 0
      {{Vector3f(0.5f, 0.5f, 0), Vector3f(2.5f, 0.5f, 0)}, {0, 3}},                        // faces 0 ... 2
      {{Vector3f(1.5f, 0.5f, 0), Vector3f(1.5f, 1.5f, 0)}, {1, 2, 5, 6}},                  // faces 1 and 5
      {{Vector3f(-0.5f, -0.5f, 0), Vector3f(4.5f, 4.5f, 0)}, {0, 16}},                     // everything
      {{Vector3f(9.0f, 9.0f, 0)}, {}},                                                      // beside the mesh
  };
  for (const Case& c : cases) {
    QsArray<int> blocks;
    getVisibleFaceBlocsInRect(grid, rectOver(c.over), &camera, MatAff4f::identity(), blocks);
    EXPECT_EQ(list(blocks), c.blocks) << c.over[0].x();
  }
}

TEST_F(FaceBlocsTest, TheTransformMovesTheFaces) {
  QsArray<int> blocks;
  // Face 0 moved by (2, 0, 0) lies where face 2 was.
  getVisibleFaceBlocsInRect(grid, rectOver({Vector3f(2.5f, 0.5f, 0)}), &camera,
                            MatAff4f::translate(Vector3f(2, 0, 0)), blocks);
  EXPECT_EQ(list(blocks), std::vector<int>({0, 1}));
}

TEST_F(FaceBlocsTest, DomainBlocksFollowTheDomainsBeforeIt) {
  QsArray<int> domains;
  for (int f = 0; f < 16; ++f) domains.push_back(f % 2);
  domains[4] = -1;  // hidden: no block in any domain
  const KRect2D row = rectOver({Vector3f(0.5f, 0.5f, 0), Vector3f(2.5f, 0.5f, 0)});
  QsArray<int> blocks;
  getDomainFaceBlocsInRect(grid, domains, 1, row, &camera, MatAff4f::identity(), blocks);
  // Domain 0 holds the 7 visible even faces, so face 1 is block 7.
  EXPECT_EQ(list(blocks), std::vector<int>({7, 8}));
  blocks.clear();
  getDomainFaceBlocsInRect(grid, domains, 0, row, &camera, MatAff4f::identity(), blocks);
  EXPECT_EQ(list(blocks), std::vector<int>({0, 2}));
}

TEST_F(FaceBlocsTest, NothingWithoutRectangleOrCamera) {
  QsArray<int> blocks;
  getVisibleFaceBlocsInRect(grid, KRect2D(), &camera, MatAff4f::identity(), blocks);
  getVisibleFaceBlocsInRect(grid, rectOver({Vector3f(0.5f, 0.5f, 0)}), nullptr, MatAff4f::identity(), blocks);
  QsArray<int> domains(16, 0);
  getDomainFaceBlocsInRect(grid, domains, 0, KRect2D(), &camera, MatAff4f::identity(), blocks);
  getDomainFaceBlocsInRect(grid, domains, -1, rectOver({Vector3f(0.5f, 0.5f, 0)}), &camera, MatAff4f::identity(),
                           blocks);
  EXPECT_TRUE(blocks.empty());
}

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
  graph->addObject(VxNodeBuilder::createFaceSet(grid, true), MatAff4f::identity(), nullptr, true);
  manager->render();
  ASSERT_EQ(manager->getFlatSegmentObjects().size(), 1);
  auto* edges = static_cast<VxRenderObjectPolyEdges*>(manager->getFlatSegmentObjects()[0]);

  KRenderServer::setPartRedrawModeSupport(true);
  KRenderServer::enablePartRedrawMode();
  ASSERT_TRUE(KRenderServer::setPartToRedraw(rectOver({Vector3f(1.5f, 0.5f, 0), Vector3f(1.5f, 1.5f, 0)})));
  QsArray<int> blocks;
  VxRenderObjectManager::findVisiblePolygonBlocks(edges->getPolygonPrimitive(), edges->getTransform(), blocks);
  EXPECT_EQ(list(blocks), std::vector<int>({1, 2, 5, 6}));
  KRenderServer::disablePartRedrawMode();
  KRenderServer::setPartRedrawModeSupport(false);

  // A primitive the managers do not know: its whole range.
  VxDisplayPolygonPrimitive unknown;
  blocks.clear();
  VxRenderObjectManager::findVisiblePolygonBlocks(&unknown, MatAff4f::identity(), blocks);
  EXPECT_EQ(list(blocks), std::vector<int>({0, 0}));
  manager->setRenderObjectCreator(nullptr);
}

}  // namespace
