// The jittered projections of the accumulation passes and the random light directions of the
// ambient-occlusion pass.

#include "plugins/RenderPlug/VxRenderOGL15.h"

#include <GL/glew.h>

#include <cmath>
#include <numbers>

void VxRenderOGL15::AoRandom::seed(uint32_t value) { m_state = value; }

int VxRenderOGL15::AoRandom::next() {
  // The portable generator of the C standard's example: 15 bits, 0 to 32767, on every platform
  // (the C library's own rand may reach 2^31 - 1, which would scatter the samples).
  m_state = m_state * 1103515245u + 12345u;
  return static_cast<int>((m_state / 65536u) % 32768u);
}

void VxRenderOGL15::accFrustum(double left, double right, double bottom, double top, double near,
                               double far, double pixdx, double pixdy) {
  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, viewport);
  // An empty viewport has no pixel to move by: the frustum is loaded as it is.
  const double dx = viewport[2] > 0 ? -pixdx * (right - left) / viewport[2] : 0.0;
  const double dy = viewport[3] > 0 ? -pixdy * (top - bottom) / viewport[3] : 0.0;
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glFrustum(left + dx, right + dx, bottom + dy, top + dy, near, far);
}

void VxRenderOGL15::accPerspective(double fovy, double aspect, double near, double far,
                                   double pixdx, double pixdy) {
  const double half = fovy * std::numbers::pi / 180.0 * 0.5;
  const double top = near / (std::cos(half) / std::sin(half));
  const double right = top * aspect;
  accFrustum(-right, right, -top, top, near, far, pixdx, pixdy);
}

void VxRenderOGL15::jitterAoDirection(int i, int j, float& latitude, float& longitude) {
  const int r1 = m_aoRandom.next();
  const int r2 = m_aoRandom.next();
  const double n1 = m_aoLatitudeSteps, n2 = m_aoLongitudeSteps;
  latitude = static_cast<float>(m_aoMinLatitude + m_aoLatitudeRange * i / n1 +
                                r1 * 180.0 / (n1 * AoRandom::kMax));
  longitude = static_cast<float>(360.0 * j / n2 + r2 * 720.0 / (n2 * AoRandom::kMax));
}
