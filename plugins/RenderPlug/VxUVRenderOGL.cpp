// The UV editor's renderer: its preferences, the scene graph it installs itself in, the driver
// binding and the pure rules of its grid and texture quad.

#include "plugins/RenderPlug/VxUVRenderOGL.h"

#include "fonts/FGFont.h"
#include "framework/foundation/Param.h"
#include "framework/foundation/Preferences.h"
#include "plugins/RenderPlug/VxRendererCommonOGL.h"

#include <cmath>

Param* VxUVRenderOGL::preference(const char* key, int type) {
  Param* p = Preferences::find(wxString::FromAscii(key));
  return p && p->getType() == type ? p : nullptr;
}

VxUVRenderOGL::VxUVRenderOGL()
    : m_axisColor(0.7f, 0.7f, 0.7f, 1.0f),
      m_gridColor(0.3f, 0.3f, 0.3f, 1.0f),
      // Looked up once, in this order. A preference of another type than the renderer reads is
      // taken as missing.
      m_displayGridParam(preference("uv-display-grid", Param::e_bool)),
      m_displayTextureParam(preference("uv-display-texture", Param::e_bool)),
      m_repeatSpaceParam(preference("uv-repeat-space", Param::e_int)),
      m_gridStepsParam(preference("uv-grid-num-step", Param::e_int)),
      m_meshColorParam(preference("uv-mesh-color", Param::e_v3f)),
      m_textureAttenuationParam(preference("uv-texture-attenuation", Param::e_float)) {
  m_gridBox.set(Vector2f(0.0f, 0.0f));
  m_gridBox.add(Vector2f(1.0f, 1.0f));
}

VxUVRenderOGL::~VxUVRenderOGL() {
  leaveRenderObjectManager(getSceneGraph(), this, &m_renderObjectCreator);
  // The driver keeps the font of the latest binding: it must not keep one that is gone.
  if (m_font) unbindInterfaceFont(getGraphicDriver());
}

void VxUVRenderOGL::setSceneGraph(VxSceneGraph* graph) {
  VxRealtimeRenderer::setSceneGraph(graph);
  installInRenderObjectManager(getSceneGraph(), this, &m_renderObjectCreator);
}

void VxUVRenderOGL::setGraphicDriver(GraphicDriver* driver) {
  VxRealtimeRenderer::setGraphicDriver(driver);
  // The font of the binding before goes once the driver has the new one.
  if (std::unique_ptr<FGFont> font = bindInterfaceFont(driver)) m_font = std::move(font);
}

QsArray<float> VxUVRenderOGL::gridLines(float lo, float hi, int n) {
  QsArray<float> lines;
  // A step of 1 / n for a positive count; 0.1 otherwise (a negative count would never end).
  const float step = n > 0 ? 1.0f / float(n) : 0.1f;
  const int perUnit = n > 0 ? n : 10;
  const double span = double(hi) - double(lo);
  if (!(span >= 0.0) || !std::isfinite(span)) return lines;
  const double cap = std::floor(span * perUnit) + 1.0;
  for (float u = lo; u <= hi && double(lines.size()) < cap;) {
    lines.push_back(u);
    const float next = u + step;
    // A step too small to move the value in single precision ends the lines here.
    if (next == u) break;
    u = next;
  }
  return lines;
}

VxUVRenderOGL::TextureQuad VxUVRenderOGL::textureQuad(int nu, int nv) {
  return TextureQuad{-(nu / 2), -(nv / 2), nu / 2 + 1, nv / 2 + 1};
}
