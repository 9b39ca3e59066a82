/*
 * Holds the steps that renderers share around a frame: registering with a scene graph's manager,
 * lending the driver a font, clearing a border, setting line smoothing and saving the back buffer.
 * Install and leave form a pair, as do binding and unbinding the font. The functions keep no state
 * of their own; what they change lives in the manager, the driver or the OpenGL context.
 */
#include "plugins/RenderPlug/VxRendererCommonOGL.h"

#include <GL/glew.h>

#include "fonts/FGFont.h"
#include "framework/foundation/FFont.h"
#include "geometry/Data/Geometry/VxSolidaneGlobals.h"
#include "geometry/Operation/Text/VxFontManager.h"
#include "gldriver/GraphicDriver.h"
#include "kernel/KString.h"
#include "applayer/corvane/VpLookAndFeelServer.h"
#include "applayer/corvane/VxImageImpl.h"
#include "applayer/corvane/VxSceneGraph.h"
#include "applayer/plugrite/VxRenderObjectManager.h"
#include "applayer/plugrite/VxRenderSettings.h"
#include "applayer/plugrite/VxSdkGlobals.h"

#include <cstdint>
#include <new>
#include <vector>

namespace {

constexpr int kInterfaceFontSize = 12;
// Colour, depth and stencil.
constexpr int32_t kBorderClearMask = 0x204;

}  // namespace

void installInRenderObjectManager(VxSceneGraph* graph, VxRealtimeRenderer* renderer,
                                  VxRenderObjectCreator* creator) {
  if (!graph) return;
  VxRenderObjectManager* manager = graph->getRenderer();
  manager->setRenderObjectCreator(creator);
  manager->setRenderer(renderer);
}

void leaveRenderObjectManager(VxSceneGraph* graph, VxRealtimeRenderer* renderer, VxRenderObjectCreator* creator) {
  if (!graph) return;
  VxRenderObjectManager* manager = graph->getRenderer();
  // When another renderer has taken over, its creator must stay too, so nothing is touched.
  if (manager->getRenderer() != renderer) return;
  if (manager->getRenderObjectCreator() == creator) manager->setRenderObjectCreator(nullptr);
  manager->setRenderer(nullptr);
}

std::unique_ptr<FGFont> bindInterfaceFont(GraphicDriver* driver) {
  VxFontManager* fonts = VxSolidaneGlobals::getFontManager();
  if (!driver || !fonts) return nullptr;
  const FFont& ui = VpLookAndFeelServer::getFont(0);
  std::unique_ptr<FGFont> font(new (std::nothrow) FGFont(
      KString::fromUtf8(ui.getFamily().utf8_str()), ui.isBold(), ui.isItalic(), false, false));
  // The driver gets a plain pointer while the caller owns the font, so unbindInterfaceFont has to
  // run before that font is destroyed.
  driver->setFontManager(fonts->getFGFontManager(), font.get(), kInterfaceFontSize);
  return font;
}

void unbindInterfaceFont(GraphicDriver* driver) {
  if (driver) driver->setFontManager(nullptr, nullptr, kInterfaceFontSize);
}

void clearWhiteBorder(GraphicDriver* driver, int w, int h) {
  glEnable(GL_SCISSOR_TEST);
  glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
  // Left, bottom, right and top strips as x, y, width, height. For w = 4 and h = 3 the frame is 6
  // x 5, with the right strip at x = 5 and the top one at y = 4.
  const int strips[4][4] = {{0, 0, 1, h + 2}, {0, 0, w + 2, 1}, {w + 1, 0, 1, h + 2}, {0, h + 1, w + 2, 1}};
  for (const auto& s : strips) {
    glScissor(s[0], s[1], s[2], s[3]);
    driver->clear(kBorderClearMask);
  }
  // glScissor rejects negative sizes and would leave the last strip's box in force, so they become
  // 0. The scissor test stays enabled for the drawing that follows.
  glScissor(1, 1, w > 0 ? w : 0, h > 0 ? h : 0);
}

bool setUpLineSmoothing() {
  const bool smooth = VxRenderSettings::getAntiAlias();
  if (smooth) {
    glEnable(GL_LINE_SMOOTH);
    // Smoothing writes a line's edge coverage into alpha, which shows only when blended.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
  } else {
    glDisable(GL_LINE_SMOOTH);
    glDisable(GL_BLEND);
  }
  return smooth;
}

void saveBackBufferPicture(int w, int h, KString& fileName) {
  if (w <= 0 || h <= 0) return;
  // Widening to size_t before multiplying keeps a large picture's byte count from overflowing int.
  std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 4u);
  // Rows packed tight whatever a drawer left in the pack state.
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  // Under an alignment of 8, a 3-pixel row of 12 bytes would be padded to 16 and the read would
  // run past the buffer.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glPixelStorei(GL_PACK_SKIP_ROWS, 0);
  glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // Restores the pixel-store settings only; GL_BACK remains the read buffer.
  glPopClientAttrib();
  if (VxImageImpl* image = VxSdkGlobals::getImageObj()) {
    // Rows come bottom first, as OpenGL reads them.
    image->setBitmap(pixels.data(), w, h, 1);
    image->setPacking(0);
    image->save(fileName.toUtf8(), 1, 0);
    // The bitmap is borrowed: the writer must not keep the buffer freed here.
    image->setBitmap(nullptr, 0, 0, 0);
  }
}
