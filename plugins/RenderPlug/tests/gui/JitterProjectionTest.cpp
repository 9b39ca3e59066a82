// The jittered projections of the accumulation passes in a real context.

#include "plugins/RenderPlug/tests/gui/RenderFixture.h"

#include "plugins/RenderPlug/VxRenderOGL15.h"

#include <cmath>

namespace {

class JitterProjectionTest : public RenderTest {
protected:
  // OpenGL returns matrices column by column, so element 8 is the first row of the third column.
  static std::array<float, 16> matrix(GLenum which) {
    std::array<float, 16> m{};
    glGetFloatv(which, m.data());
    return m;
  }
};

}  // namespace

TEST_F(JitterProjectionTest, NoJitterIsThePlainPerspectiveAndAPixelMovesByItsWidth) {
  glViewport(0, 0, kSize, kSize);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // Not the identity, so that a reset of the model view by accPerspective would show in the
  // comparison below.
  glTranslatef(1.0f, 2.0f, 3.0f);
  const std::array<float, 16> modelView = matrix(GL_MODELVIEW_MATRIX);
  const double n = 1.0, f = 100.0, aspect = 2.0;
  // Half of the 60 degree field of view is 30 degrees, so cot is about 1.732 and p[0] about 0.866.
  const double cot = 1.0 / std::tan(60.0 * M_PI / 360.0);

  VxRenderOGL15::accPerspective(60.0, aspect, n, f, 0.0, 0.0);
  EXPECT_EQ(integer(GL_MATRIX_MODE), GL_PROJECTION);
  std::array<float, 16> p = matrix(GL_PROJECTION_MATRIX);
  EXPECT_NEAR(p[0], cot / aspect, 1e-5);
  EXPECT_NEAR(p[5], cot, 1e-5);
  EXPECT_NEAR(p[8], 0.0, 1e-6);
  EXPECT_NEAR(p[9], 0.0, 1e-6);
  EXPECT_NEAR(p[10], (f + n) / (n - f), 1e-5);
  EXPECT_NEAR(p[11], -1.0, 1e-6);
  EXPECT_NEAR(p[14], 2 * f * n / (n - f), 1e-4);

  // Half a pixel right and a quarter up: the picture moves by that much of its 2-unit width.
  VxRenderOGL15::accPerspective(60.0, aspect, n, f, 0.5, 0.25);
  p = matrix(GL_PROJECTION_MATRIX);
  // The perspective divide is by -z, so a negative entry in the z column moves the picture towards
  // positive x, here by 1 / kSize units, which is half a pixel.
  EXPECT_NEAR(p[8], -2.0 * 0.5 / kSize, 1e-6);
  EXPECT_NEAR(p[9], -2.0 * 0.25 / kSize, 1e-6);
  EXPECT_NEAR(p[5], cot, 1e-5);
  EXPECT_EQ(matrix(GL_MODELVIEW_MATRIX), modelView);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
