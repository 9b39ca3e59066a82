// One frame of a 3-D view, inside the frame brackets of the renderer base: render objects brought
// up to date, full or part redraw, background with an optional white border, near and far
// planes, fog, the scene pass, the overlays and the swap.

#include "plugins/RenderPlug/VxRenderOGL15.h"

#include <GL/glew.h>

#include "core/BoundingBox.h"
#include "core/Color.h"
#include "framework/foundation/SignalManager.h"
#include "framework/services/FWorkspaceServer.h"
#include "framework/views/CameraView.h"
#include "framework/views/DrawFeed2D.h"
#include "framework/views/FToolManager.h"
#include "framework/views/FView.h"
#include "framework/views/FWorkspaceView.h"
#include "gldriver/GraphicDriver.h"
#include "kernel/KRect2D.h"
#include "kernel/KRenderServer.h"
#include "applayer/corvane/VxSceneGraph.h"
#include "applayer/plugrite/VxRenderObjectManager.h"
#include "applayer/plugrite/VxRenderSettings.h"
#include "plugins/RenderPlug/VxRendererCommonOGL.h"

#include <algorithm>

namespace {

// Colour, depth and stencil.
constexpr int32_t kClearAll = 0x204;

void clearColour(const Color& c) {
  glClearColor(c.getColor3f().x(), c.getColor3f().y(), c.getColor3f().z(), c.getAlpha());
}

// The drawing area of a view: origin (bx, by) and size w x h, inside the one-pixel border when
// one is painted; the view's full height fullH turns window rows into OpenGL rows.
struct Area {
  int bx = 0, by = 0, w = 0, h = 0, fullH = 0;
};

// The rectangle that changed in this frame and the two before it; false when it is not known
// well enough for a part redraw. The picture of the frame before is not read back from the front
// buffer (after a swap GLX leaves it undefined, black on Mesa): without the last frame's
// rectangles the frame is drawn in full.
bool changedPart(KRect2D& r) {
  if (!KRenderServer::isPartRedrawModeEnabled() || !KRenderServer::isModifiedPartValid() ||
      !KRenderServer::isFeedbackPartValid())
    return false;
  if (!KRenderServer::isLastModifiedPartValid() || !KRenderServer::isLastFeedbackPartValid())
    return false;
  r = KRenderServer::getModifiedPart();
  r.add(KRenderServer::getFeedbackPart());
  r.add(KRenderServer::getLastModifiedPart());
  r.add(KRenderServer::getLastFeedbackPart());
  if (KRenderServer::isPreviousModifiedPartValid()) r.add(KRenderServer::getPreviousModifiedPart());
  if (KRenderServer::isPreviousFeedbackPartValid()) r.add(KRenderServer::getPreviousFeedbackPart());
  return true;
}

}  // namespace

KRect2D VxRenderOGL15::grownWithin(const KRect2D& r, int n, int bx, int by, int w, int h) {
  KRect2D out = r;
  if (out.isEmpty()) return out;
  out.m_minX = std::max(out.m_minX - n, bx);
  out.m_minY = std::max(out.m_minY - n, by);
  out.m_maxX = std::min(out.m_maxX + n, bx + w - 1);
  out.m_maxY = std::min(out.m_maxY + n, by + h - 1);
  if (out.m_minX > out.m_maxX || out.m_minY > out.m_maxY) out.clear();
  return out;
}

void VxRenderOGL15::setUpViewing(GraphicDriver* driver, CameraView* camera, bool withScene,
                                 BoundingBox& fog) {
  // The planes are fitted to this frame's scene before its projection is loaded: fitted after,
  // a frame would show a changed scene through the last frame's planes.
  BoundingBox nearFar;
  if (withScene) {
    computeNearFarBoxes(nearFar, fog);
    if (camera) camera->setNearFarPlanesFrom(nearFar);
  }
  driver->setTransformMode(TRANSFORM_MODELVIEW);
  driver->setIdentity();
  updateViewingSystem();
  updateGlobalLight();
}

void VxRenderOGL15::drawFeedback(FView* view) {
  if (!view) return;
  if (view == FWorkspaceServer::getCurrentView())
    if (FToolManager* tools = FWorkspaceServer::getCurrentToolManager()) tools->draw(view);
  DrawFeed2D::draw(view);
}

bool VxRenderOGL15::drawInteractive() {
  VxSceneGraph* graph = getSceneGraph();
  if (graph) graph->invalidRenderCaches();
  if (FWorkspaceView::isRealtimeRenderingLocked() || SignalManager::isInDraw3D()) return false;
  GraphicDriver* driver = getGraphicDriver();
  // Without a driver there is nothing to draw into.
  if (!driver) return false;

  drawFrameBracketed(driver, [&](CameraView* camera) {
    startFPSCounter();
    driver->begin3D();
    if (graph && (graph->needUpdateRenderCaches() || graph->needUpdateRenderObjects())) {
      setRebuildSceneGraph(graph);
      rebuildRenderObjects(nullptr);
    }

    Area area;
    FView* view = getView();
    const bool border = view && isBorderPainted();
    if (view) {
      view->getSize(area.w, area.h);
      area.fullH = area.h;
      if (border) {
        area.bx = area.by = 1;
        area.w -= 2;
        area.h -= 2;
      }
      glDisable(GL_SCISSOR_TEST);
    }
    const Color background = VxRenderSettings::get3DViewBackgroundColor();

    // Part redraw: objects are drawn for the rectangle grown by 5 pixels that the server holds;
    // pixels are cleared and written only inside the one grown by 3.
    bool part = false;
    KRect2D changed;
    if (graph && view && changedPart(changed)) {
      const KRect2D cleared = grownWithin(changed, 3, area.bx, area.by, area.w, area.h);
      const KRect2D drawn = grownWithin(changed, 5, area.bx, area.by, area.w, area.h);
      if (KRenderServer::setPartToRedraw(drawn)) {
        part = true;
        glEnable(GL_SCISSOR_TEST);
        if (cleared.isEmpty())
          glScissor(0, 0, 0, 0);
        else
          glScissor(cleared.m_minX, area.fullH - cleared.m_maxY - 1, cleared.getWidth(),
                    cleared.getHeight());
        clearColour(background);
        driver->clear(kClearAll);
      }
    }

    if (!part) {
      if (border) {
        // A white frame one pixel wide, then the drawing area alone for the rest of the frame.
        clearWhiteBorder(driver, area.w, area.h);
      } else {
        glDisable(GL_SCISSOR_TEST);
      }
      clearColour(background);
      driver->clear(kClearAll);
    }

    BoundingBox fog;
    setUpViewing(driver, camera, graph != nullptr, fog);

    if (graph) {
      VxRenderObjectManager& manager = *graph->getRenderer();
      if (!part || !KRenderServer::getPartToRedraw().isEmpty()) {
        updateFog(fog);
        // Render modes 1 (shadows) and 2 (ambient occlusion) draw the plain scene pass until
        // their passes exist.
        drawScene(manager);
      }
    }
    stopFPSCounter();

    if (!part) {
      drawViewInfoText();
      displayViewInfo();
      drawHighlightName();
      drawToolParamsAtCursor();
    } else {
      if (border) glScissor(area.bx, area.by, area.w, area.h);
      else glDisable(GL_SCISSOR_TEST);
      drawFeedback(view);
    }

    driver->end3D();
    driver->display(true);
    KRenderServer::onSwapBuffers();
  });
  return true;
}
