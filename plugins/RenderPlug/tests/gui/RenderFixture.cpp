/*
 * Gives the OpenGL drawing tests one off-screen context, a known state to start from, and helpers
 * that read pixels and state back. Context and driver are built on first use and live on across
 * tests, so whatever a test changes in OpenGL reaches the next one unless SetUp resets it. A test
 * draws through the driver, copies the view once with readView and asks the pixel helpers about
 * that copy. The two scoped types change render-server settings that are global, and take them
 * back in their destructors.
 */
#include "plugins/RenderPlug/tests/gui/RenderFixture.h"

#include "geometry/Data/Geometry/VxDisplayPrimitive.h"
#include "kernel/KRect2D.h"
#include "kernel/KRenderServer.h"
#include "plugins/RenderPlug/VxRenderObjectUtilsOGL.h"
#include "applayer/plugrite/VxRenderSettings.h"

#include <cstdlib>

OffscreenContext& RenderTest::context() {
  // Never destroyed: closing the display unloads Mesa's driver, whose remaining blocks would
  // then show as leaks from an unknown module.
  static OffscreenContext* c = new OffscreenContext(kSize);
  return *c;
}

DriverOpenGL& RenderTest::driver() {
  static DriverOpenGL d(nullptr, false);
  return d;
}

void RenderTest::SetUp() {
  // The test display always offers one: without it every drawing test would prove nothing.
  const char* display = std::getenv("DISPLAY");
  ASSERT_TRUE(context().ready()) << "no off-screen OpenGL context on display "
                                 << (display ? display : "(none set)") << ": " << context().failure();
  VxRenderObjectUtilsOGL::setVBOSupported(OffscreenContext::hasBufferObjects());
  VxRenderSettings::setShowBackfaces(false);
  setCacheMode(0);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // The volume is 64 / 32 = 2 units wide over 64 pixels, so one unit is 32 pixels. The half pixel
  // in -16.5 puts x = 0 at window position 16.5, the middle of pixel 16, which keeps points and
  // lines at round coordinates off pixel borders.
  glOrtho(-16.5 / 32, 47.5 / 32, -16.5 / 32, 47.5 / 32, -1.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glCullFace(GL_BACK);
  glLineWidth(1.0f);
  glPointSize(1.0f);
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  // A renderer's first binding switches colour material on for the context: every test starts
  // with it off, whatever ran before.
  glDisable(GL_COLOR_MATERIAL);
  clearView();
}

void RenderTest::TearDown() {
  setCacheMode(0);
  // GoogleTest runs TearDown even when the assertion in SetUp failed, and then there is no context
  // to question.
  if (!context().ready()) return;
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

void RenderTest::clearView() {
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClearDepth(1.0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDisable(GL_DEPTH_TEST);
  // Drawing after clearView starts from GL_LESS: a test that wants another depth function has to
  // set it after this call.
  glDepthFunc(GL_LESS);
  glDisable(GL_LIGHTING);
  glDisable(GL_CULL_FACE);
}

void RenderTest::setCacheMode(int mode) {
  VxDisplayPrimitive::enableVBO(mode == 1);
  VxDisplayPrimitive::enableDisplayLists(mode == 2);
}

std::vector<uint8_t> RenderTest::readView() {
  glFinish();
  std::vector<uint8_t> rgba(size_t(kSize) * kSize * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  return rgba;
}

std::array<uint8_t, 4> RenderTest::pixel(const std::vector<uint8_t>& view, int x, int y) {
  // Rows are packed without gaps: pixel (17, 16) starts at byte (16 * 64 + 17) * 4 = 4164. Both
  // coordinates must lie in 0 ... 63.
  const size_t at = (size_t(y) * kSize + size_t(x)) * 4;
  return {view[at], view[at + 1], view[at + 2], view[at + 3]};
}

bool RenderTest::isLit(const std::vector<uint8_t>& view, int x, int y) {
  const auto p = pixel(view, x, y);
  return p[0] > 0 || p[1] > 0 || p[2] > 0;
}

int RenderTest::countLit(const std::vector<uint8_t>& view) {
  int n = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) n += isLit(view, x, y) ? 1 : 0;
  return n;
}

GLint RenderTest::integer(GLenum name) {
  GLint value = 0;
  glGetIntegerv(name, &value);
  return value;
}

float RenderTest::real(GLenum name) {
  GLfloat value = 0;
  glGetFloatv(name, &value);
  return value;
}

bool RenderTest::noClientArrayEnabled() {
  return !glIsEnabled(GL_VERTEX_ARRAY) && !glIsEnabled(GL_NORMAL_ARRAY) &&
         !glIsEnabled(GL_TEXTURE_COORD_ARRAY);
}

LowResolutionAsked::LowResolutionAsked() {
  KRenderServer::setCurrentManager(manager);
  // Required and current type differ on purpose, so a drawer that switches to low resolution can
  // be seen to change the current one.
  manager->setRequiredRenderType(e_lowResRender);
  manager->setCurrentRenderType(e_fullRender);
}

LowResolutionAsked::~LowResolutionAsked() { KRenderServer::setCurrentManager(nullptr); }

PartialRedrawMode::PartialRedrawMode() {
  KRenderServer::setPartRedrawModeSupport(true);
  KRenderServer::enablePartRedrawMode();
  KRenderServer::setPartToRedraw(KRect2D());
}

PartialRedrawMode::~PartialRedrawMode() {
  KRenderServer::disablePartRedrawMode();
  KRenderServer::setPartRedrawModeSupport(false);
}

void RenderTest::drawBlueQuadInFront() {
  // With the fixture's projection z = 0.9 becomes depth 0.05, while the plane z = 0 lies at 0.5.
  // Blue stays the current colour afterwards.
  glColor4f(0, 0, 1, 1);
  glBegin(GL_QUADS);
  glVertex3f(-1, -1, 0.9f);
  glVertex3f(2, -1, 0.9f);
  glVertex3f(2, 2, 0.9f);
  glVertex3f(-1, 2, 0.9f);
  glEnd();
}
