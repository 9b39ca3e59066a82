// The renderer's fixed state, its lights and its fog as OpenGL reports them back.

#include "plugins/RenderPlug/tests/gui/RenderFixture.h"

#include "core/MatAff4f.h"
#include "plugins/RenderPlug/VxRenderStatesOGL.h"

namespace {

// Colours and positions fill all four floats; a scalar such as an attenuation fills only the
// first, and the others stay 0.
std::array<float, 4> light(GLenum which, GLenum name) {
  std::array<float, 4> v{};
  glGetLightfv(which, name, v.data());
  return v;
}

}  // namespace

TEST_F(RenderTest, TheRendererStateIsSetWhateverCameBefore) {
  // Each round first spoils the state, so a value that the set-up leaves alone shows up. The
  // one-sided round comes second and proves that the two-sided flag is also cleared, not just set.
  for (bool twoSided : {true, false}) {
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_BLEND);
    glLineWidth(3.0f);
    glPointSize(4.0f);
    glDepthFunc(GL_ALWAYS);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glShadeModel(GL_FLAT);
    setupRendererGLStates(twoSided);
    EXPECT_EQ(integer(GL_LIGHT_MODEL_LOCAL_VIEWER), 0);
    EXPECT_TRUE(glIsEnabled(GL_RESCALE_NORMAL));
    EXPECT_TRUE(glIsEnabled(GL_COLOR_MATERIAL));
    EXPECT_EQ(integer(GL_LIGHT_MODEL_COLOR_CONTROL), GL_SEPARATE_SPECULAR_COLOR);
    float ambient[4];
    glGetFloatv(GL_LIGHT_MODEL_AMBIENT, ambient);
    EXPECT_FLOAT_EQ(ambient[0], 0.3f);
    EXPECT_FLOAT_EQ(ambient[3], 1.0f);
    EXPECT_EQ(integer(GL_LIGHT_MODEL_TWO_SIDE), twoSided ? 1 : 0);
    EXPECT_FALSE(glIsEnabled(GL_LINE_SMOOTH));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(real(GL_LINE_WIDTH), 1.0f);
    EXPECT_EQ(real(GL_POINT_SIZE), 1.0f);
    EXPECT_EQ(integer(GL_DEPTH_FUNC), GL_LESS);
    // OpenGL returns two values here, front and back, so the one-value helper has no room for
    // them.
    GLint modes[2];
    glGetIntegerv(GL_POLYGON_MODE, modes);
    EXPECT_EQ(modes[0], GL_FILL);
    EXPECT_EQ(modes[1], GL_FILL);
    EXPECT_EQ(integer(GL_SHADE_MODEL), GL_SMOOTH);
  }
  // SetUp resets neither the two-sided flag nor normal rescaling, so they are put back here for
  // the tests that follow.
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);
  glDisable(GL_COLOR_MATERIAL);
  glDisable(GL_RESCALE_NORMAL);
}

TEST_F(RenderTest, TheTwoLightsTakeTheirShareOfTheirColourAtTheirPlaces) {
  MatAff4f toWorld;
  toWorld.setTranslate(Vector3f(1, 2, 3));
  const LightCamera camera{70.0f, 15.0f, 5.0f, toWorld};
  const Vector3f where = applyGlobalLights(camera, Color(1.0f, 0.5f, 0.25f, 1.0f),
                                           Color(0.5f, 0.5f, 0.5f, 0.5f));
  // The height is the translation's 2 plus 5, giving the place (1, 7, 3).
  EXPECT_NEAR(where.y(), 7.0f, 1e-5f);
  EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
  EXPECT_TRUE(glIsEnabled(GL_LIGHT1));
  // The model-view matrix is the identity here: eye positions are world positions.
  const auto position = light(GL_LIGHT0, GL_POSITION);
  EXPECT_NEAR(position[0], 1.0f, 1e-5f);
  EXPECT_NEAR(position[1], 7.0f, 1e-5f);
  EXPECT_NEAR(position[2], 3.0f, 1e-5f);
  // A fourth coordinate of 1 makes it a light at a place, not a direction.
  EXPECT_EQ(position[3], 1.0f);
  // The shares follow from the colours passed in: diffuse 0.5 * 0.72 = 0.36, ambient 1.0 * 0.2 =
  // 0.2, specular 0.25 * 0.4 = 0.1. The second light's alpha is scaled like a channel, again 0.5 *
  // 0.72.
  EXPECT_FLOAT_EQ(light(GL_LIGHT0, GL_DIFFUSE)[1], 0.36f);
  EXPECT_FLOAT_EQ(light(GL_LIGHT0, GL_AMBIENT)[0], 0.2f);
  EXPECT_FLOAT_EQ(light(GL_LIGHT0, GL_SPECULAR)[2], 0.1f);
  EXPECT_FLOAT_EQ(light(GL_LIGHT1, GL_DIFFUSE)[3], 0.36f);
  EXPECT_FLOAT_EQ(light(GL_LIGHT1, GL_CONSTANT_ATTENUATION)[0], 1.0f);
  EXPECT_FLOAT_EQ(light(GL_LIGHT1, GL_LINEAR_ATTENUATION)[0], 0.0f);
  EXPECT_FLOAT_EQ(light(GL_LIGHT1, GL_SPOT_EXPONENT)[0], 0.125f);
  // A cutoff of 180 means no cone: the light shines in every direction.
  EXPECT_FLOAT_EQ(light(GL_LIGHT1, GL_SPOT_CUTOFF)[0], 180.0f);
  glDisable(GL_LIGHT0);
  glDisable(GL_LIGHT1);
}

TEST_F(RenderTest, LinearFogTakesItsColourAndRange) {
  // The end is 10 * 0.5 = 5, and the start of 3 lies halfway between 1 and that scaled end, so the
  // start has to be computed from the scaled end and not from 10.
  applyLinearFog(Color(0.2f, 0.4f, 0.6f, 1.0f), fogStart(1.0f, fogEnd(10.0f, 0.5f)), fogEnd(10.0f, 0.5f));
  EXPECT_TRUE(glIsEnabled(GL_FOG));
  EXPECT_EQ(integer(GL_FOG_MODE), GL_LINEAR);
  EXPECT_FLOAT_EQ(real(GL_FOG_START), 3.0f);
  EXPECT_FLOAT_EQ(real(GL_FOG_END), 5.0f);
  float colour[4];
  glGetFloatv(GL_FOG_COLOR, colour);
  EXPECT_FLOAT_EQ(colour[1], 0.4f);
  // Neither SetUp nor clearView switches fog off, so it would tint later drawings.
  glDisable(GL_FOG);
}
