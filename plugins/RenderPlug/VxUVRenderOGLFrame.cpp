// One frame of the UV view and the layout saved as a square picture.

#include "plugins/RenderPlug/VxUVRenderOGL.h"

#include <GL/glew.h>

#include "core/BoundingBox.h"
#include "core/Color.h"
#include "framework/foundation/SignalManager.h"
#include "framework/views/CameraView.h"
#include "framework/views/FView.h"
#include "framework/views/FWorkspaceView.h"
#include "gldriver/GraphicDriver.h"
#include "kernel/KRenderServer.h"
#include "kernel/KString.h"
#include "applayer/plugrite/VxRenderSettings.h"
#include "plugins/RenderPlug/VxRenderOGL15.h"
#include "plugins/RenderPlug/VxRendererCommonOGL.h"

#include <algorithm>

namespace {

// The UV plane seen straight on: nothing in front or behind the unit square's plane.
void fitNearFarToUVPlane(CameraView* camera) {
  if (camera) camera->setNearFarPlanesFrom(BoundingBox(Vector3f(0, 0, 0), Vector3f(1, 1, 0)));
}

// State a 3-D frame drawn earlier in the same context may have left, which the flat UV drawing
// must not inherit: depth, lighting, culling (faces wound either way in texture space), fog.
void flatUVState() {
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  glDisable(GL_CULL_FACE);
  glDisable(GL_FOG);
}

}  // namespace

bool VxUVRenderOGL::drawUVBracketed(const std::function<void(GraphicDriver&)>& body) {
  if (FWorkspaceView::isRealtimeRenderingLocked() || SignalManager::isInDraw3D()) return false;
  GraphicDriver* driver = getGraphicDriver();
  // Without a driver there is nothing to draw into or read from.
  if (!driver) return false;
  drawFrameBracketed(driver, [&](CameraView* camera) {
    driver->begin3D();
    fitNearFarToUVPlane(camera);
    body(*driver);
  });
  return true;
}

bool VxUVRenderOGL::drawInteractive() {
  return drawUVBracketed([this](GraphicDriver& driver) {
    FView* view = getView();
    int w = 0, h = 0;
    if (view) view->getSize(w, h);
    const bool border = view && isBorderPainted();
    if (border) {
      // A white frame one pixel wide, then the drawing area alone for the rest of the frame.
      clearWhiteBorder(&driver, w - 2, h - 2);
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    const Color background = VxRenderSettings::get3DViewBackgroundColor();
    glClearColor(background.getColor3f().x(), background.getColor3f().y(), background.getColor3f().z(),
                 background.getAlpha());
    glClear(GL_COLOR_BUFFER_BIT);
    flatUVState();

    updateViewingSystem();
    drawUVTexture();
    drawUVGrid();
    drawUVLayouts(true);
    VxRenderOGL15::drawFeedback(view);
    displayViewInfo();

    driver.end3D();
    driver.display(true);
    driver.flushDatas();
    KRenderServer::onSwapBuffers();
  });
}

bool VxUVRenderOGL::drawToImageFile(KString& fileName) {
  return drawUVBracketed([this, &fileName](GraphicDriver& driver) {
    int w = 0, h = 0;
    if (FView* view = getView()) view->getSize(w, h);
    const int s = std::max(std::min(w, h), 0);
    glViewport(0, 0, s, s);
    // The whole square is the picture: a painted border's scissor box of the last frame would
    // keep its white frame in it.
    glDisable(GL_SCISSOR_TEST);
    // Alpha 0 where nothing is drawn: the layout comes out on a transparent background.
    const Color background = VxRenderSettings::get3DViewBackgroundColor();
    glClearColor(background.getColor3f().x(), background.getColor3f().y(), background.getColor3f().z(), 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    flatUVState();

    // The unit square fills the viewport.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glTranslatef(-1.0f, -1.0f, 0.0f);
    glScalef(2.0f, 2.0f, 0.0f);
    drawUVLayouts(false);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    driver.end3D();

    // A view of no size has no picture: nothing is read and no file is written.
    saveBackBufferPicture(s, s, fileName);
  });
}
