#pragma once

#include "framework/views/FView.h"
#include "gldriver/GraphicDriver.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

// The pixel (x, y) of the current context's read buffer, y growing upwards as in OpenGL.
inline std::array<uint8_t, 4> readCurrentPixel(int x, int y) {
  std::array<uint8_t, 4> rgba{};
  glFinish();
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  return rgba;
}

// The view's last frame as RGB rows from the top. Mesa's software rasteriser swaps by copying,
// so the back buffer still holds the frame shown; the view's context is current inside its
// driver's 3-D bracket.
inline std::vector<uint8_t> readViewRows(FView* view) {
  const int w = view->getWidth(), h = view->getHeight();
  std::vector<uint8_t> up(size_t(w) * size_t(h) * 3), rows(up.size());
  view->getGraphicDriver()->begin3D();
  glFinish();
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, up.data());
  view->getGraphicDriver()->end3D();
  for (int y = 0; y < h; ++y)
    std::copy_n(&up[size_t(h - 1 - y) * w * 3], size_t(w) * 3, &rows[size_t(y) * w * 3]);
  return rows;
}

// The colour at window position (x, y) of the view's last frame, y growing downwards.
inline std::array<int, 3> readViewPixel(FView* view, int x, int y) {
  std::array<uint8_t, 3> rgb{};
  view->getGraphicDriver()->begin3D();
  glFinish();
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, view->getHeight() - 1 - y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  view->getGraphicDriver()->end3D();
  return {rgb[0], rgb[1], rgb[2]};
}
