#include "core/BoundingBox.h"
#include "geometry/Data/Geometry/VxIwBrepData.h"
#include "geometry/Operation/Primitives/VxPrimitiveBuilder.h"
#include "applayer/corvane/VxBrepShape.h"
#include "applayer/corvane/VxFaceSetGeom.h"
#include "applayer/corvane/VxGlobals.h"
#include "applayer/corvane/VxNodeBuilder.h"
#include "applayer/corvane/VxPath.h"
#include "applayer/corvane/tests/CorvaneTestSupport.h"

namespace {

float topOfShownFaces(const VxBrepShape& shape) {
  const auto* faces = VxFaceSetGeom::cast(shape.getGeometry());
  BoundingBox box;
  for (int i = 0; faces && i < faces->getNumPoints(); ++i) box.add(faces->getFaceSetData().getPoint(i));
  return box.getMax().z();
}

}  // namespace

// An exchange of the b-rep is undone with its face set: after the undo the shape holds the
// cylinder again (a new tessellation shows the cylinder, not the sphere), and the redo brings
// the sphere back.
TEST_F(SceneTest, UndoRestoresTheBrepAndItsFaces) {
  VxBrepShape* tube = VxNodeBuilder::createNurbsConeCylinder(2, 2, 3, 8, 4, false, false);
  ASSERT_NE(tube, nullptr);
  VxPath path;
  ASSERT_TRUE(graph->addObject(tube, MatAff4f::identity(), &path, true));
  VxUndoManager::clearAll();
  VxUndoManager::nextUndo();
  VxIwBrepData sphere(0.001);
  ASSERT_TRUE(VxPrimitiveBuilder::makeBrepSphere(sphere, 1.0, Vector3f(0, 0, 0)));
  tube->swapBrep(sphere);
  // Only the first exchange of a step is kept: a second one in the step goes back to the start.
  VxIwBrepData small(0.001);
  ASSERT_TRUE(VxPrimitiveBuilder::makeBrepSphere(small, 0.5, Vector3f(0, 0, 0)));
  tube->swapBrep(small);
  EXPECT_NEAR(topOfShownFaces(*tube), 0.5f, 1e-2f);
  VxUndoManager::closeUndoStep();

  ASSERT_TRUE(VxGlobals::undo());
  EXPECT_NEAR(topOfShownFaces(*tube), 3.0f, 1e-3f);
  ASSERT_TRUE(VxUndoManager::redo());
  EXPECT_NEAR(topOfShownFaces(*tube), 0.5f, 1e-2f);
  // The b-rep itself follows: tessellated again (outside any step) it shows what was restored.
  VxUndoSuspension quiet;
  ASSERT_TRUE(tube->updateGeometry());
  EXPECT_NEAR(topOfShownFaces(*tube), 0.5f, 1e-2f);
  ASSERT_TRUE(VxGlobals::undo());
  ASSERT_TRUE(tube->updateGeometry());
  EXPECT_NEAR(topOfShownFaces(*tube), 3.0f, 1e-3f);
}
