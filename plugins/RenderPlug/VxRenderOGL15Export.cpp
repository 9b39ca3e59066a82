// The saved picture of a 3-D view: the scene drawn once more like a frame, but without the floor,
// border, part redraw, overlays and swap, on a transparent background, read back from the back
// buffer and handed to the tool SDK's image writer.

#include "plugins/RenderPlug/VxRenderOGL15.h"

#include <GL/glew.h>

#include "core/BoundingBox.h"
#include "core/Color.h"
#include "framework/foundation/SignalManager.h"
#include "framework/views/CameraView.h"
#include "framework/views/FView.h"
#include "framework/views/FWorkspaceView.h"
#include "gldriver/GraphicDriver.h"
#include "kernel/KString.h"
#include "applayer/corvane/VxSceneGraph.h"
#include "applayer/plugrite/VxRenderObjectManager.h"
#include "applayer/plugrite/VxRenderSettings.h"
#include "applayer/plugrite/VxSdkGlobals.h"
#include "plugins/RenderPlug/VxRendererCommonOGL.h"


namespace {

// Detaches a renderer's floor for a scope and attaches it again however the scope is left.
class FloorDetached {
public:
  explicit FloorDetached(BasicRenderer& renderer) : m_renderer(renderer), m_floor(renderer.getFloor()) {
    m_renderer.setFloor(nullptr);
  }
  FloorDetached(const FloorDetached&) = delete;
  FloorDetached& operator=(const FloorDetached&) = delete;
  ~FloorDetached() { m_renderer.setFloor(m_floor); }

private:
  BasicRenderer& m_renderer;
  Floor* m_floor;
};

}  // namespace

bool VxRenderOGL15::drawToImageFile(KString& fileName) {
  // Neither the floor nor its box takes part in the picture.
  FloorDetached detached(*this);
  if (FWorkspaceView::isRealtimeRenderingLocked() || SignalManager::isInDraw3D()) return false;
  GraphicDriver* driver = getGraphicDriver();
  // Without a driver there is no context to draw into or read from.
  if (!driver) return false;

  drawFrameBracketed(driver, [&](CameraView* camera) {
    driver->begin3D();
    VxSceneGraph* graph = getSceneGraph();
    if (graph && (graph->needUpdateRenderCaches() || graph->needUpdateRenderObjects())) {
      setRebuildSceneGraph(graph);
      rebuildRenderObjects(nullptr);
    }
    // Alpha 0 where nothing is drawn: transparent in the formats that keep alpha. The scissor
    // box of the last frame (inside a painted border) stays in force.
    const Color background = VxRenderSettings::get3DViewBackgroundColor();
    glClearColor(background.getColor3f().x(), background.getColor3f().y(),
                 background.getColor3f().z(), 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    BoundingBox fog;
    setUpViewing(driver, camera, graph != nullptr, fog);
    if (graph) {
      VxRenderObjectManager& manager = *graph->getRenderer();
      updateFog(fog);
      // Render modes 1 (shadows) and 2 (ambient occlusion) draw the plain scene pass until
      // their passes exist.
      drawScene(manager);
    }
    driver->end3D();

    int width = 0, height = 0;
    if (FView* view = getView()) view->getSize(width, height);
    saveBackBufferPicture(width, height, fileName);
  });
  return true;
}
