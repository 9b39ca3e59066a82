// Binding a graphic driver: the driver's font, the first binding's set-up, the render mode.

#include "plugins/RenderPlug/VxRenderOGL15.h"

#include <GL/glew.h>

#include "fonts/FGFont.h"
#include "framework/foundation/Param.h"
#include "framework/foundation/Preferences.h"
#include "framework/services/FLocalizationServer.h"
#include "gldriver/GraphicDriver.h"
#include "kernel/KMessageServer.h"
#include "applayer/plugrite/VxRenderSettings.h"
#include "plugins/RenderPlug/VxRenderObjectUtilsOGL.h"
#include "plugins/RenderPlug/VxRenderStatesOGL.h"
#include "plugins/RenderPlug/VxRendererCommonOGL.h"

#include <new>

bool VxRenderOGL15::s_openGLCheckPending = true;

namespace {

bool buffersOffered() { return GLEW_ARB_vertex_buffer_object && glBindBuffer != nullptr; }

// The cache preference follows what the implementation offers.
void updateCachePreference(Param& cache, bool buffers) {
  if (!buffers && cache.getStringValue().IsSameAs("renderer-use-vbo", false))
    cache.setStringValue("renderer-use-displaylists", nullptr);
  cache.enableString("renderer-use-vbo", buffers);
}

}  // namespace

void VxRenderOGL15::setGraphicDriver(GraphicDriver* driver) {
  VxRealtimeRenderer::setGraphicDriver(driver);
  // A view takes its driver back with a null one: there is nothing to set up then.
  if (!driver) return;
  // The driver prints in the interface font's family and style, at size 12. The renderer owns
  // the font it hands over; the one of the binding before goes once the driver has the new one.
  std::unique_ptr<FGFont> font = bindInterfaceFont(driver);
  if (!font) return;
  m_font = std::move(font);

  if (m_firstBindingPending) {
    driver->begin3D();
    setupGLStates(driver);
    m_firstBindingPending = false;
    if (buffersOffered()) VxRenderObjectUtilsOGL::setVBOSupported(true);
    if (Param* cache = Preferences::find("renderer-use-cache"))
      updateCachePreference(*cache, VxRenderObjectUtilsOGL::isVBOSupported());
    if (s_openGLCheckPending) {
      s_openGLCheckPending = false;
      checkOpenGL(driver);
    }
    driver->end3D();
  }

  if (const Param* mode = Preferences::find("renderer-advanced-mode")) {
    const wxString value = mode->getStringValue();
    if (value.IsSameAs("render-gl", false)) setRenderMode(RenderMode(0));
    else if (value.IsSameAs("render-shadow", false)) setRenderMode(RenderMode(1));
  }
}

void VxRenderOGL15::checkOpenGL(GraphicDriver* driver) {
  if (!isOpenGLVersionAtLeast14(driver->getDriverInfo().glVersion)) {
    KMessageServer::displayInformationDialog(
        L"%ls", FLocalizationServer::getText("ogl14-bad-version").wc_str());
    return;
  }
  GLint units = 0;
  glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
  if (glActiveTexture && glClientActiveTexture && units >= 2) return;
  KMessageServer::displayRemovableInformationDialog(
      L"show-dialog-not-enough-texture-unit", L"%ls",
      FLocalizationServer::getText("not-enough-texture-unit").wc_str());
}

void VxRenderOGL15::initRenderingStates() {
  if (isGraphicDriverOK()) setupGLStates(getGraphicDriver());
}

bool VxRenderOGL15::setupGLStates(GraphicDriver*) {
  setupRendererGLStates(VxRenderSettings::getTwoSidedLighting());
  return true;
}
