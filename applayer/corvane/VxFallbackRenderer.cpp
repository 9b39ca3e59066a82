/*
 * Draws a frame made of the background colour and the floor. drawInteractive opens the 3-D
 * drawing, clears, sets up the camera, runs the three floor passes and displays the result, while
 * updateFloorRendering chooses the floor call for a pass. The erase colour is set before the
 * clear, and the near and far planes before updateViewingSystem.
 */
#include "applayer/corvane/VxFallbackRenderer.h"

#include "core/BoundingBox.h"
#include "core/Color.h"
#include "framework/foundation/SignalManager.h"
#include "framework/views/CameraView.h"
#include "framework/views/FView.h"
#include "framework/views/Floor.h"
#include "gldriver/GraphicDriver.h"
#include "applayer/corvane/VxSceneGraph.h"
#include "applayer/plugrite/VxRenderSettings.h"


VxFallbackRenderer::~VxFallbackRenderer() = default;

bool VxFallbackRenderer::drawInteractive() {
  if (VxSceneGraph* graph = getSceneGraph()) graph->invalidRenderCaches();
  GraphicDriver* driver = getGraphicDriver();
  // Refusing while a 3-D drawing is open keeps begin3D from being called inside another one.
  if (!driver || SignalManager::isInDraw3D()) return false;
  drawFrameBracketed(driver, [&](CameraView* camera) {
    startFPSCounter();
    driver->begin3D();
    if (FView* view = getView()) {
      int w = 0, h = 0;
      view->getSize(w, h);
      // A view without an area leaves the driver's viewport as it was.
      if (w > 0 && h > 0) driver->viewport(0, 0, uint32_t(w), uint32_t(h));
    }
    Color background = VxRenderSettings::get3DViewBackgroundColor();
    float rgba[4] = {background.getColor3f().x(), background.getColor3f().y(),
                     background.getColor3f().z(), background.getAlpha()};
    setEraseColor(rgba);
    driver->clear(0x204);
    // The frame goes on without a camera: the background is still cleared and displayed.
    if (camera) {
      BoundingBox nearFar, fog;
      computeNearFarBoxes(nearFar, fog);
      camera->setNearFarPlanesFrom(nearFar);
    }
    driver->setTransformMode(TRANSFORM_MODELVIEW);
    driver->setIdentity();
    updateViewingSystem();
    updateFloorRendering(0);
    updateFloorRendering(1);
    updateFloorRendering(-1);
    stopFPSCounter();
    displayViewInfo();
    driver->end3D();
    driver->display(true);
  });
  return true;
}

void VxFallbackRenderer::updateFloorRendering(int pass) {
  Floor* floor = getFloor();
  CameraView* camera = getCamera();
  GraphicDriver* driver = getGraphicDriver();
  if (!floor || !camera || !driver) return;
  switch (pass) {
    case 0: floor->draw(driver, camera, 0); break;
    case 1:
      if (isOn(getSecondFloorPassParam())) floor->draw(driver, camera, 1);
      break;
    case -1: floor->drawStill(driver, camera); break;
    default: break;
  }
}
