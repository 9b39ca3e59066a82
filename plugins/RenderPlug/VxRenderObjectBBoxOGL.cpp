#include "plugins/RenderPlug/VxRenderObjectBBoxOGL.h"

#include <GL/glew.h>

VxRenderObjectBBoxOGL::VxRenderObjectBBoxOGL() = default;
VxRenderObjectBBoxOGL::~VxRenderObjectBBoxOGL() = default;

void VxRenderObjectBBoxOGL::draw(GraphicDriver*, VxRenderObjectManager*) {
  glLineWidth(1.0f);
  const Color& colour = getColor();
  const GLfloat rgba[4] = {colour.color.x(), colour.color.y(), colour.color.z(), colour.alpha};
  glColor4fv(rgba);
  const Vector3f& lo = getMin();
  const Vector3f& hi = getMax();
  const float x[2] = {lo.x(), hi.x()}, y[2] = {lo.y(), hi.y()}, z[2] = {lo.z(), hi.z()};
  // The corners of one face in loop order: (x0, y0), (x1, y0), (x1, y1), (x0, y1).
  constexpr int kLoopX[4] = {0, 1, 1, 0};
  constexpr int kLoopY[4] = {0, 0, 1, 1};
  if (isWholeBox()) {
    for (int k = 0; k < 2; ++k) {
      glBegin(GL_LINE_LOOP);
      for (int i = 0; i < 4; ++i) glVertex3f(x[kLoopX[i]], y[kLoopY[i]], z[k]);
      glEnd();
    }
    glBegin(GL_LINES);
    for (int i = 0; i < 4; ++i) {
      glVertex3f(x[kLoopX[i]], y[kLoopY[i]], z[0]);
      glVertex3f(x[kLoopX[i]], y[kLoopY[i]], z[1]);
    }
    glEnd();
    return;
  }
  // Ticks 0.15 of each extent long, from every corner towards the inside.
  const float tick[3] = {0.15f * (x[1] - x[0]), 0.15f * (y[1] - y[0]), 0.15f * (z[1] - z[0])};
  glBegin(GL_LINES);
  for (int k = 0; k < 2; ++k) {
    for (int i = 0; i < 4; ++i) {
      const int ix = kLoopX[i], iy = kLoopY[i];
      const float cx = x[ix], cy = y[iy], cz = z[k];
      // Inwards: plus the tick from a minimum coordinate, minus it from a maximum.
      const float sx = ix ? -tick[0] : tick[0], sy = iy ? -tick[1] : tick[1], sz = k ? -tick[2] : tick[2];
      glVertex3f(cx, cy, cz);
      glVertex3f(cx + sx, cy, cz);
      glVertex3f(cx, cy, cz);
      glVertex3f(cx, cy + sy, cz);
      glVertex3f(cx, cy, cz);
      glVertex3f(cx, cy, cz + sz);
    }
  }
  glEnd();
}
