// The scene's surroundings: the two lights that follow the camera, the fog, the floor passes.

#include "plugins/RenderPlug/VxRenderOGL15.h"

#include <GL/glew.h>

#include "core/BoundingBox.h"
#include "framework/views/CameraView.h"
#include "framework/views/FView.h"
#include "framework/views/Floor.h"
#include "kernel/KRenderServer.h"
#include "applayer/plugrite/VxRenderSettings.h"
#include "plugins/RenderPlug/VxRenderStatesOGL.h"

namespace {

// Where the last updateGlobalLight of any view put OpenGL light 0 (the shadow passes' light).
Vector3f s_light0Position(0.0f, 0.0f, 0.0f);

constexpr uint32_t kNoFogOption = 0x40000;

}  // namespace

// The reference is to one variable shared by all renderers: it reads as the origin until the first
// update with a camera, and changes with the next view's update.
const Vector3f& VxRenderOGL15::getLight0Position() { return s_light0Position; }

// Without a camera, both the lights and the recorded position keep the values of the last update.
void VxRenderOGL15::updateGlobalLight() {
  CameraView* camera = getCamera();
  if (!camera) return;
  const LightCamera orbit{camera->getLatitude(), camera->getLongitude(), camera->getRadius(),
                          camera->getSphereToWorld()};
  // The settings number the two lights in the opposite order to OpenGL.
  s_light0Position = applyGlobalLights(orbit, VxRenderSettings::getGlobalLight1Color(),
                                       VxRenderSettings::getGlobalLight0Color());
}

void VxRenderOGL15::updateFog(const BoundingBox& sceneBox) {
  // OpenGL keeps its fog switch between frames, so fog turned on earlier has to be turned off
  // here, not just left alone.
  if (!VxRenderSettings::getFog() || isExtendedOptionEnabled(kNoFogOption)) {
    glDisable(GL_FOG);
    return;
  }
  float near = 0.0f, far = 0.0f;
  computeNearFar(sceneBox, near, far);
  // The end comes first because the start is worked out from it.
  const float end = fogEnd(far, VxRenderSettings::getFogLevel());
  applyLinearFog(VxRenderSettings::get3DViewBackgroundColor(), fogStart(near, end), end);
}

// Passes 0 and 1 go to the floor's draw, -1 to drawStill; another number draws nothing.
void VxRenderOGL15::updateFloorRendering(int pass) {
  if (!isFloorOK()) return;
  Floor* floor = getFloor();
  GraphicDriver* driver = getGraphicDriver();
  CameraView* camera = getCamera();
  switch (pass) {
    case 0: floor->draw(driver, camera, 0); break;
    case 1:
      // The entry point is null where the implementation lacks multitexturing, and the pass is
      // then skipped.
      if (isOn(getSecondFloorPassParam()) && glActiveTexture) {
        glActiveTexture(GL_TEXTURE0);
        floor->draw(driver, camera, 1);
      }
      break;
    case -1:
      // A part redraw may have left the scissor on the changed rectangle, so it is opened to the
      // whole drawing area first. With a border, an 800 x 600 view gives 798 x 598 from (1, 1),
      // which keeps the floor off the white frame.
      if (KRenderServer::isPartRedrawModeEnabled()) {
        FView* view = getView();
        if (isBorderPainted() && view) {
          int width = 0, height = 0;
          view->getSize(width, height);
          glScissor(1, 1, width - 2, height - 2);
        } else if (!isBorderPainted()) {
          glDisable(GL_SCISSOR_TEST);
        }
      }
      floor->drawStill(driver, camera);
      break;
    default: break;
  }
}
