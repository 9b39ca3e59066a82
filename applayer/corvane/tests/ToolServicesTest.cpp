// The services the creation tools call: the point-entry sub-tool and its ruler, the closure
// sub-tool, the cursor stack, the component manager and the primitive node builders.
#include "framework/foundation/Framework.h"
#include "framework/foundation/Param.h"
#include "framework/views/Scheduler.h"
#include "kernel/KCamera.h"
#include "kernel/KCameraServer.h"
#include "framework/views/tests/ToolTestSupport.h"
#include "geometry/Data/Geometry/VxQuadMeshData.h"
#include "geometry/Operation/Primitives/VxPrimitiveBuilder.h"
#include "core/BoundingBox.h"
#include "geometry/Data/Geometry/VxIwBrepData.h"
#include "applayer/corvane/VxBrepShape.h"
#include "applayer/corvane/VxClosureTools.h"
#include "applayer/corvane/VxNurbsExt.h"
#include "applayer/corvane/VxComponentManager.h"
#include "applayer/corvane/VxCursorManager.h"
#include "applayer/corvane/VxFaceSetGeom.h"
#include "applayer/corvane/VxGetPointTool.h"
#include "applayer/corvane/VxNodeBuilder.h"
#include "applayer/corvane/VxRulerFeed.h"
#include "applayer/corvane/VxSDK.h"
#include "applayer/corvane/VxSculptShape.h"
#include "applayer/corvane/VxShape.h"

#include <wx/event.h>

#include <cmath>

namespace {

// A master tool that records the messages its sub-tools send.
class ListeningMaster : public Tool {
public:
  wxString getId() const override { return "listening-master"; }
  bool accessoryCB(const wxString& name) override {
    heard.push_back(name.ToStdString());
    return false;
  }
  std::vector<std::string> heard;
};

TEST_F(ToolMachineryTest, ThePointToolOpensItsRulerAndGivesItsPointInTheLocalFrame) {
  auto* points = new VxGetPointTool(false);
  points->ref();
  ASSERT_TRUE(manager->pushMasterTool(points));
  VxRulerFeed* ruler = points->getRulers();
  ASSERT_NE(ruler, nullptr);
  EXPECT_EQ(Framework::getCurrentRulerFeed(), ruler);
  EXPECT_EQ(points->getCurrentPoint(), Vector3f(0, 0, 0));
  ASSERT_TRUE(ruler->setOrigin(Vector3f(1, 2, 3)));
  ruler->getWorldReturnPointParam()->setV3fValue(Vector3f(4, 0, 3), nullptr);
  EXPECT_EQ(points->getCurrentPoint(), Vector3f(4, 0, 3));
  EXPECT_EQ(ruler->getLocalCoordinates(), Vector3f(3, -2, 0));
  ruler->allowSnapOnPoints(true);
  EXPECT_TRUE(ruler->getAllowSnapOnPoints());
  EXPECT_TRUE(manager->popTool(true));
  // The ruler is closed with the sub-tool and lives as long as it.
  EXPECT_NE(Framework::getCurrentRulerFeed(), ruler);
  EXPECT_EQ(points->getRulers(), ruler);
  points->unref();
}

TEST_F(ToolMachineryTest, CloseAllFillsBothEndsOfEachOfferedMeshAndTellsTheMaster) {
  auto* master = new ListeningMaster;
  master->ref();
  ASSERT_TRUE(manager->pushMasterTool(master));
  auto* closures = new VxClosureQuadMeshTool;
  closures->ref();
  // Nothing offered: nothing to tell.
  EXPECT_TRUE(closures->accessoryCB("close-all"));
  EXPECT_TRUE(master->heard.empty());
  VxQuadMeshData tube;
  ASSERT_TRUE(VxPrimitiveBuilder::makeConeCylinder(tube, 1, 1, 2, 8, 3, Vector3f(0, 0, 0)));
  EXPECT_TRUE(closures->addQuadMesh(tube, 48, nullptr, nullptr));
  ASSERT_TRUE(master->pushSubTool(closures));
  EXPECT_FALSE(closures->accessoryCB("closure-done"));
  EXPECT_TRUE(closures->accessoryCB("CLOSE-ALL"));
  ASSERT_EQ(master->heard, std::vector<std::string>{"all-closures-done"});
  ASSERT_NE(closures->getClosure(0), nullptr);
  EXPECT_TRUE(closures->getClosure(0)->getClosure().isUpFilled());
  EXPECT_TRUE(closures->getClosure(0)->getClosure().isDownFilled());
  EXPECT_EQ(closures->getClosure(1), nullptr);
  EXPECT_EQ(closures->refillFromSelection(nullptr), 0);
  EXPECT_EQ(closures->getNumClosures(), 0);
  Scheduler scheduler;
  scheduler.addStep(0, "step");
  EXPECT_TRUE(VxClosureBaseTool::addAccessoryCloseAll(scheduler, 0));
  EXPECT_NE(scheduler.getAccessory("close-all"), nullptr);
  EXPECT_TRUE(manager->popTool(false));
  closures->unref();
  master->unref();
}

// A click on an open end of an offered tube toggles that end's fill and tells the master; the
// nearer ring wins where both contain the click, and a click beside both is not taken.
TEST_F(ToolMachineryTest, AClickOnAnEndTogglesItsFill) {
  KCamera camera;
  camera.setViewportSize(Vector2s(400, 400));
  camera.adjustViewRatio(Vector2s(400, 400));
  camera.setViewing(Vector3f(1, 1, 10), Vector3f(0, 0, -1), Vector3f(0, 1, 0));
  KCameraServer::setCurrentCamera(&camera);
  auto* master = new ListeningMaster;
  master->ref();
  ASSERT_TRUE(manager->pushMasterTool(master));
  auto* closures = new VxClosureQuadMeshTool;
  closures->ref();
  // The builder's tube stands along z around the origin, its up end (row 0) at z = 2. Moved
  // around (1, 1): the up ring at z = 2, the down ring at z = 0. The second tube, around (6, 1),
  // is turned upside down: its down end is the nearer one.
  VxQuadMeshData tube;
  ASSERT_TRUE(VxPrimitiveBuilder::makeConeCylinder(tube, 1, 1, 2, 8, 3, Vector3f(0, 0, 0)));
  MatAff4f standing = MatAff4f::identity();
  standing.setTranslate(Vector3f(1, 1, 0));
  ASSERT_TRUE(closures->addQuadMesh(tube, 48, &standing, nullptr));
  MatAff4f upsideDown = MatAff4f::identity();
  upsideDown.setBase(Vector3f(1, 0, 0), Vector3f(0, -1, 0), Vector3f(0, 0, -1), Vector3f(6, 1, 2));
  ASSERT_TRUE(closures->addQuadMesh(tube, 48, &upsideDown, nullptr));
  ASSERT_TRUE(master->pushSubTool(closures));
  struct Case {
    Vector3f at;
    int closure;
    int end;
  } cases[] = {{Vector3f(1, 1, 0), 0, 0}, {Vector3f(6, 1, 0), 1, 1}, {Vector3f(3.5f, 1, 0), -1, 0}};
  for (const Case& c : cases) {
    int end = -1;
    EXPECT_EQ(closures->pickClosureEnd(camera.world2window(c.at), end), c.closure);
    if (c.closure >= 0) {
      EXPECT_EQ(end, c.end);
    }
  }
  wxMouseEvent click(wxEVT_LEFT_DOWN);
  const Vector2s onFirst = camera.world2window(Vector3f(1, 1, 0));
  click.m_x = onFirst.x();
  click.m_y = onFirst.y();
  const bool filledBefore = closures->getClosure(0)->getClosure().isUpFilled();
  EXPECT_TRUE(closures->buttonCB(click));
  EXPECT_EQ(closures->getClosure(0)->getClosure().isUpFilled(), !filledBefore);
  EXPECT_EQ(closures->getClosureIndexPicked(), 0);
  EXPECT_EQ(master->heard, std::vector<std::string>{"closure-done"});
  EXPECT_TRUE(closures->buttonCB(click));
  EXPECT_EQ(closures->getClosure(0)->getClosure().isUpFilled(), filledBefore);
  const Vector2s beside = camera.world2window(Vector3f(3.5f, 1, 0));
  click.m_x = beside.x();
  click.m_y = beside.y();
  EXPECT_FALSE(closures->buttonCB(click));
  EXPECT_EQ(master->heard.size(), 2u);
  KCameraServer::setCurrentCamera(nullptr);
  EXPECT_EQ(closures->getClosureIndexPicked(), -1);
  EXPECT_TRUE(manager->popTool(false));
  closures->unref();
  master->unref();
}

TEST(ToolServices, CursorsStackAndTheComponentManagerCountsSchedulingTools) {
  VxCursorManager::reset();
  EXPECT_FALSE(VxCursorManager::restoreLastSavedCursor());
  VxCursorManager::setCurrent3DCursor("visor-cursor", 0);
  VxCursorManager::pushCurrentCursorOnSaveStack();
  VxCursorManager::setCurrent3DCursor("tesselate-cursor", 3);
  EXPECT_TRUE(VxCursorManager::restoreLastSavedCursor());
  EXPECT_EQ(VxCursorManager::getCurrent3DCursor(), "visor-cursor");
  VxCursorManager::reset();

  VxComponentManager::toolIsScheduling();  // none exists: nothing happens
  {
    VxComponentManager components;
    EXPECT_EQ(VxComponentManager::getInstance(), &components);
    VxComponentManager::toolIsScheduling();
    EXPECT_EQ(components.getSchedulingCount(), 1);
  }
  EXPECT_EQ(VxComponentManager::getInstance(), nullptr);
}

// The pole sphere of n rows has 2n - 2 meridians and one point per pole; bad counts and sizes
// make no node.
TEST(ToolServices, PrimitiveBuildersMakeFaceSetShapesOrNothing) {
  VxShape* sphere = VxNodeBuilder::createSphere(1, 10);
  ASSERT_NE(sphere, nullptr);
  sphere->ref();
  const auto* faces = VxFaceSetGeom::cast(sphere->getGeometry());
  ASSERT_NE(faces, nullptr);
  EXPECT_EQ(faces->getNumPoints(), 8 * 18 + 2);
  EXPECT_TRUE(VxSDK::transformQMGeomToFSGeom(sphere));
  sphere->unref();

  VxShape* sculpt = VxNodeBuilder::createSculptSphere(1, 64);
  ASSERT_NE(VxSculptShape::cast(sculpt), nullptr);
  sculpt->ref();
  EXPECT_EQ(VxFaceSetGeom::cast(sculpt->getGeometry())->getNumPoints(), 62 * 64 + 2);
  sculpt->unref();

  VxShape* tube = VxNodeBuilder::createConeCylinder(Vector3f(0, 0, 0), 2, 2, 3, 8, 4);
  ASSERT_NE(tube, nullptr);
  tube->ref();
  EXPECT_EQ(VxFaceSetGeom::cast(tube->getGeometry())->getNumPoints(), 8 * 4);
  tube->unref();

  EXPECT_EQ(VxNodeBuilder::createSphere(1, 1), nullptr);
  EXPECT_EQ(VxNodeBuilder::createSphere(NAN, 8), nullptr);
  EXPECT_EQ(VxNodeBuilder::createConeCylinder(Vector3f(0, 0, 0), 1, 1, 1, 8, 1), nullptr);
  EXPECT_FALSE(VxSDK::transformQMGeomToFSGeom(nullptr));
}

}  // namespace

namespace {

// The b-rep shapes show their b-rep tessellated: a NURBS cylinder side at fixed counts, and a
// kit sphere exchanged into an existing shape.
TEST(ToolServices, BrepShapesShowTheirBrepTessellated) {
  VxBrepShape* tube = VxNodeBuilder::createNurbsConeCylinder(2, 2, 3, 8, 4, false, false);
  ASSERT_NE(tube, nullptr);
  tube->ref();
  EXPECT_TRUE(VxBrepShape::cast(tube) != nullptr);
  EXPECT_EQ(tube->getBrepData().getNumFaces(), 1);
  EXPECT_EQ(tube->getNurbsExt()->getTessDriver().m_fixedCountU, 8);
  const auto* faces = VxFaceSetGeom::cast(tube->getGeometry());
  ASSERT_NE(faces, nullptr);
  EXPECT_GT(faces->getFaceSetData().getNumFaces(), 0);
  BoundingBox box;
  for (int i = 0; i < faces->getNumPoints(); ++i) box.add(faces->getFaceSetData().getPoint(i));
  EXPECT_NEAR(box.getMax().x(), 2.0f, 1e-3f);
  EXPECT_NEAR(box.getMax().z(), 3.0f, 1e-3f);

  VxIwBrepData sphere(0.001);
  ASSERT_TRUE(VxPrimitiveBuilder::makeBrepSphere(sphere, 1.0, Vector3f(0, 0, 0)));
  tube->swapBrep(sphere);
  EXPECT_EQ(sphere.getNumFaces(), 1);
  BoundingBox round;
  for (int i = 0; i < faces->getNumPoints(); ++i) round.add(faces->getFaceSetData().getPoint(i));
  EXPECT_NEAR(round.getMax().z(), 1.0f, 1e-2f);
  tube->unref();

  EXPECT_EQ(VxNodeBuilder::createNurbsConeCylinder(NAN, 2, 3, 8, 4, false, false), nullptr);
}

}  // namespace
