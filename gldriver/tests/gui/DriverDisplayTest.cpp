/*
 * Runs DriverOpenGL against real windows and contexts and compares what it reports with what
 * OpenGL itself answers. A test opens a driver through the fixture and then mixes driver calls
 * with direct GL calls, which rely on that driver's context being current; in the sharing tests
 * begin3D picks the context to ask and end3D closes the section. Results are read back as GL state
 * or as single pixels. Further tests cover adopted contexts, off-screen, bitmap and full-screen
 * drawing, and windows that close before their drivers.
 */
#include "gldriver/tests/gui/GuiFixture.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gldriver/RenderRecords.h"
#include "kernel/KMessageManager.h"
#include "kernel/KMessageServer.h"
#include "platform/wgl/Wgl.h"

namespace {

using Rgba = std::array<uint8_t, 4>;

class ErrorRecorder : public KMessageManager {
public:
  std::vector<std::wstring> errors;

  int displayErrorDialog(const wchar_t* text) override {
    errors.emplace_back(text);
    return 0;
  }
  int displayRemovableErrorDialog(const wchar_t*, const wchar_t*) override { return 0; }
  void displayErrorStatus(const wchar_t*) override {}
  int displayInformationDialog(const wchar_t*) override { return 0; }
  int displayRemovableInformationDialog(const wchar_t*, const wchar_t*) override { return 0; }
  void displayInformationStatus(const wchar_t*) override {}
  void displayLog(const wchar_t*) override {}
  int displayQuestionDialog(const wchar_t*) override { return 0; }
  int displayReservedDialog(const wchar_t*) override { return 0; }
  int displayRemovableQuestionDialog(const wchar_t*, const wchar_t*) override { return 0; }
  int displayWarningDialog(const wchar_t*) override { return 0; }
  int displayRemovableWarningDialog(const wchar_t*, const wchar_t*) override { return 0; }
  void displayWarningStatus(const wchar_t*) override {}
};

// A context that cannot be made current on its window fails the opening: the user is told why
// through the message server, and the driver keeps no handles.
TEST_F(GuiDriverTest, ContextFailureIsReportedAndLeavesNoHandles) {
  auto* recorder = new ErrorRecorder;
  KMessageServer::setMessageManager(recorder);
  wxWindow* hidden = makeHiddenCanvas();
  driver = std::make_unique<DriverOpenGL>(nullptr, true);
  EXPECT_FALSE(driver->initDisplay(hidden, nullptr, kWidth, kHeight, 0x8, 24, 24, 8, 0, 8, 0));
  EXPECT_EQ(driver->getSystemContext()->drawable, nullptr);
  EXPECT_EQ(driver->getSystemContext()->context, nullptr);
  ASSERT_EQ(recorder->errors.size(), 1u);
  // rfind with start 0 can match at index 0 only, so this tests for a prefix.
  EXPECT_EQ(recorder->errors[0].rfind(L"GraphicDriver : Error creating win32 OpengGL context\n", 0),
            0u);
  // The fixed first line is 53 characters with its line break, so a size above 55 means a reason
  // follows it.
  EXPECT_GT(recorder->errors[0].size(), 55u);
  KMessageServer::destroy();
}

TEST_F(GuiDriverTest, OpensOnACanvasAndReportsTheImplementation) {
  driver = openDriver();
  ASSERT_TRUE(driver);
  const DRIVERINFO& info = driver->getDriverInfo();
  EXPECT_STREQ(info.version, "Version 0.7b");
  // Both strings are compared with what the current context answers, so opening must leave the
  // driver's context current.
  EXPECT_STREQ(info.renderer, reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  EXPECT_STREQ(info.vendor, reinterpret_cast<const char*>(glGetString(GL_VENDOR)));
  ASSERT_NE(info.description, nullptr);
  EXPECT_EQ(info.compiledCommands, 1);
  EXPECT_EQ(info.hasStencil, 1);
  // The bits obtained are read back from the canvas's visual.
  EXPECT_EQ(info.colorBits, 24u);
  EXPECT_EQ(info.depthBits, 24u);
  EXPECT_EQ(info.stencilBits, 8u);
  EXPECT_GT(info.maxTextureSize, 0u);
  EXPECT_GE(info.textureUnits, 1u);
  EXPECT_EQ(info.offscreenRendering, 0);
  EXPECT_EQ(info.occlusionBuffering, 0);
  // With stencil bits asked for the mask is 0xF; without them it is 0x7, as a later test shows, so
  // 0x8 stands for the stencil buffer.
  EXPECT_EQ(driver->getBufferMask(), 0xFu);
  uint32_t width = 0;
  uint32_t height = 0;
  driver->getRenderingDimensions(&width, &height);
  EXPECT_EQ(width, uint32_t(kWidth));
  EXPECT_EQ(height, uint32_t(kHeight));
  EXPECT_EQ(integer(GL_DRAW_BUFFER), GL_BACK);
}

// Mesa's software rasterisers are what the user must be warned about.
TEST_F(GuiDriverTest, SoftwareRasteriserIsAGenericImplementation) {
  driver = openDriver();
  ASSERT_TRUE(driver);
  const std::string renderer = driver->getDriverInfo().renderer;
  const bool software = renderer.find("llvmpipe") != std::string::npos ||
                        renderer.find("softpipe") != std::string::npos ||
                        renderer.find("Software Rasterizer") != std::string::npos;
  // Checked both ways: the flag must also stay 0 on a hardware renderer.
  EXPECT_EQ(driver->getDriverInfo().genericImplementation, software ? 1 : 0);
  // Mesa obeys this variable by using a software renderer, so a name that none of the three
  // searches finds shows up here as a failure.
  if (std::getenv("LIBGL_ALWAYS_SOFTWARE")) {
    EXPECT_TRUE(software);
  }
}

TEST_F(GuiDriverTest, InitialStateIsSet) {
  driver = openDriver();
  ASSERT_TRUE(driver);
  EXPECT_EQ(integer(GL_SHADE_MODEL), GL_SMOOTH);
  // OpenGL starts with dithering on, so the driver must have turned it off.
  EXPECT_FALSE(glIsEnabled(GL_DITHER));
  EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
  EXPECT_EQ(integer(GL_CULL_FACE_MODE), GL_BACK);
  EXPECT_EQ(integer(GL_FRONT_FACE), GL_CCW);
  EXPECT_EQ(integer(GL_DEPTH_FUNC), GL_LESS);
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
  EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
  GLfloat diffuse[4];
  glGetLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
  EXPECT_FLOAT_EQ(diffuse[0], 0.6f);
  EXPECT_TRUE(glIsEnabled(GL_LINE_SMOOTH));
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  // The factors are in place while blending is off, so enabling GL_BLEND alone gives normal
  // transparency.
  EXPECT_EQ(integer(GL_BLEND_SRC), GL_SRC_ALPHA);
  EXPECT_EQ(integer(GL_BLEND_DST), GL_ONE_MINUS_SRC_ALPHA);
  EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
  EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
  // Rows are packed without padding: three RGB pixels take 9 bytes, where OpenGL's default
  // alignment of 4 would make the row 12.
  EXPECT_EQ(integer(GL_UNPACK_ALIGNMENT), 1);
  EXPECT_EQ(integer(GL_PACK_ALIGNMENT), 1);
  EXPECT_EQ(integer(GL_ACTIVE_TEXTURE), GL_TEXTURE0);
  EXPECT_FLOAT_EQ(real(GL_DEPTH_CLEAR_VALUE), 1.0f);
}

// Fills colour, depth and stencil with known values, clears with the mode and reports which
// buffers changed.
struct Cleared {
  bool color;
  bool depth;
  bool stencil;
};

Cleared clearWith(DriverOpenGL& driver, int32_t mode) {
  glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
  glClearDepth(0.25);
  glClearStencil(5);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  // The second set of clear values differs from the first in each buffer, so a buffer the driver
  // skips keeps blue, 0.25 or 5. This needs clear() to use the current clear values and not set
  // its own.
  glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
  glClearDepth(1.0);
  glClearStencil(2);
  driver.clear(mode);
  uint8_t rgba[4];
  GLfloat depth = 0;
  GLint stencil = 0;
  // One pixel away from the corner stands for the whole buffer; the depth can be compared exactly
  // because 1.0 is the top of the range and is stored without rounding.
  glReadPixels(3, 3, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glReadPixels(3, 3, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
  glReadPixels(3, 3, 1, 1, GL_STENCIL_INDEX, GL_INT, &stencil);
  return {rgba[0] == 255 && rgba[2] == 0, depth == 1.0f, stencil == 2};
}

TEST_F(GuiDriverTest, ClearMinusOneClearsTheBuffersOfTheMask) {
  driver = openDriver();
  ASSERT_TRUE(driver);
  // Mode -1 goes by the buffer mask and mode 0 clears all three buffers; here the mask holds the
  // stencil too, so both give the same result.
  Cleared all = clearWith(*driver, -1);
  EXPECT_TRUE(all.color && all.depth && all.stencil);
  all = clearWith(*driver, 0);
  EXPECT_TRUE(all.color && all.depth && all.stencil);
}

TEST_F(GuiDriverTest, ClearMinusOneLeavesStencilWithoutStencilBitsAsked) {
  driver = openDriver(nullptr, 0);
  ASSERT_TRUE(driver);
  EXPECT_EQ(driver->getBufferMask(), 0x7u);
  const Cleared masked = clearWith(*driver, -1);
  EXPECT_TRUE(masked.color);
  EXPECT_TRUE(masked.depth);
  EXPECT_FALSE(masked.stencil);
  const Cleared all = clearWith(*driver, 0);
  // Mode 0 ignores the mask. The canvas must have stencil bits of its own for this to hold, though
  // the driver asked for none.
  EXPECT_TRUE(all.stencil);
}

TEST_F(GuiDriverTest, ClearedColourReadsBackExactly) {
  driver = openDriver();
  ASSERT_TRUE(driver);
  glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
  driver->clear(-1);
  // Components of 0 and 1 map to 0 and 255 without rounding, and the two opposite corners show
  // that the whole window was cleared.
  EXPECT_EQ(readPixel(0, 0), (Rgba{0, 255, 0, 255}));
  EXPECT_EQ(readPixel(kWidth - 1, kHeight - 1), (Rgba{0, 255, 0, 255}));
}

TEST_F(GuiDriverTest, ViewportRecordsTheRenderingSize) {
  driver = openDriver();
  ASSERT_TRUE(driver);
  driver->viewport(4, 6, 50, 40);
  GLint box[4];
  glGetIntegerv(GL_VIEWPORT, box);
  EXPECT_EQ(box[0], 4);
  EXPECT_EQ(box[1], 6);
  EXPECT_EQ(box[2], 50);
  EXPECT_EQ(box[3], 40);
  uint32_t width = 0;
  uint32_t height = 0;
  // The size now follows the viewport, not the window, and the origin 4, 6 is not part of it.
  driver->getRenderingDimensions(&width, &height);
  EXPECT_EQ(width, 50u);
  EXPECT_EQ(height, 40u);
}

TEST_F(GuiDriverTest, DisplayZeroesTheTransformDepthWithoutPopping) {
  driver = openDriver();
  ASSERT_TRUE(driver);
  driver->setTransformMode(TRANSFORM_MODELVIEW);
  EXPECT_EQ(driver->pushTransform(), 1);
  EXPECT_EQ(driver->pushTransform(), 2);
  driver->display(false);
  // Only the driver's own count returns to 0. OpenGL's stack starts at depth 1 and two pushes make
  // it 3, and it stays there.
  EXPECT_EQ(driver->getTransformDepth(), 0);
  EXPECT_EQ(integer(GL_MODELVIEW_STACK_DEPTH), 3);
}

TEST_F(GuiDriverTest, ResetPopsWhatWasPushed) {
  driver = openDriver();
  ASSERT_TRUE(driver);
  driver->setTransformMode(TRANSFORM_MODELVIEW);
  driver->pushTransform();
  driver->pushTransform();
  driver->begin3D();
  // Unlike display(), the reset really pops: the stack goes from 3 back to its starting depth of
  // 1, and the open 3D section is ended.
  EXPECT_TRUE(driver->resetGraphicDriverStatus());
  EXPECT_EQ(driver->getTransformDepth(), 0);
  EXPECT_EQ(integer(GL_MODELVIEW_STACK_DEPTH), 1);
  EXPECT_FALSE(driver->isIn3DRendering());
}

TEST_F(GuiDriverTest, TransformModeSelectsTheMatrix) {
  driver = openDriver();
  ASSERT_TRUE(driver);
  const struct {
    TRANSFORMMODE mode;
    GLint matrix;
  } cases[] = {{TRANSFORM_PROJECTION, GL_PROJECTION},
               {TRANSFORM_TEXTURE, GL_TEXTURE},
               {TRANSFORM_MODELVIEW, GL_MODELVIEW},
               {TRANSFORMMODE(4), GL_MODELVIEW}};
  // The last value is none of the three modes before it and must end on the modelview matrix.
  for (const auto& c : cases) {
    driver->setTransformMode(c.mode);
    EXPECT_EQ(integer(GL_MATRIX_MODE), c.matrix) << c.mode;
  }
}

TEST_F(GuiDriverTest, MatrixOperationsActOnTheCurrentMatrix) {
  driver = openDriver();
  ASSERT_TRUE(driver);
  driver->setTransformMode(TRANSFORM_MODELVIEW);
  driver->setIdentity();
  float move[3] = {1, 2, 3};
  float scale[3] = {2, 2, 2};
  driver->addTranslate(move);
  driver->addScale(scale);
  GLfloat m[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, m);
  // Matrices are column-major, so the translation sits in 12 to 14. Each call multiplies on the
  // right: translate then scale keeps 1, 2, 3, while the other order would give 2, 4, 6.
  EXPECT_FLOAT_EQ(m[0], 2);
  EXPECT_FLOAT_EQ(m[12], 1);
  EXPECT_FLOAT_EQ(m[13], 2);
  EXPECT_FLOAT_EQ(m[14], 3);
  float axis[3] = {0, 0, 1};
  driver->setIdentity();
  driver->addRotate(90, axis);
  glGetFloatv(GL_MODELVIEW_MATRIX, m);
  EXPECT_NEAR(m[1], 1, 1e-6);
  float loaded[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1};
  driver->loadMatrix(loaded);
  driver->multMatrix(loaded);
  glGetFloatv(GL_MODELVIEW_MATRIX, m);
  EXPECT_FLOAT_EQ(m[12], 10);
  // Nothing was pushed in this test, so the count goes below 0 to -1.
  EXPECT_EQ(driver->popTransform(), -1);
}

TEST_F(GuiDriverTest, ProjectAndUnProject) {
  driver = openDriver();
  ASSERT_TRUE(driver);
  driver->setTransformMode(TRANSFORM_PROJECTION);
  driver->setIdentity();
  driver->setTransformMode(TRANSFORM_MODELVIEW);
  driver->setIdentity();
  float object[3] = {0, 0, 0};
  float window[3] = {0, 0, 0};
  ASSERT_TRUE(driver->project(object, window));
  // With identity matrices the origin lands in the middle of the viewport, and depth 0 maps to (0
  // + 1) / 2 = 0.5.
  EXPECT_FLOAT_EQ(window[0], kWidth / 2.0f);
  EXPECT_FLOAT_EQ(window[1], kHeight / 2.0f);
  EXPECT_FLOAT_EQ(window[2], 0.5f);
  float back[3];
  ASSERT_TRUE(driver->unProject(window, back));
  EXPECT_NEAR(back[0], 0, 1e-6);

  float singular[16] = {};
  driver->loadMatrix(singular);
  driver->setTransformMode(TRANSFORM_PROJECTION);
  driver->loadMatrix(singular);
  // A singular projection gives w = 0.
  EXPECT_FALSE(driver->project(object, window));
  // window still held the earlier result, so the -1 values were written by the failed call.
  EXPECT_EQ(window[0], -1.0f);
  EXPECT_EQ(window[1], -1.0f);
  EXPECT_EQ(window[2], -1.0f);
}

TEST_F(GuiDriverTest, SharingDriverCallsTheOthersDisplayList) {
  driver = openDriver();
  ASSERT_TRUE(driver);
  const GLuint list = glGenLists(1);
  glNewList(list, GL_COMPILE);
  // A list that only sets the clear colour leaves a trace that can be read back as state, without
  // drawing.
  glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
  glEndList();
  auto second = openDriver(driver.get());
  ASSERT_TRUE(second);
  second->begin3D();
  EXPECT_TRUE(glIsList(list));
  // Zeroed first, so the blue of 1.0 below can only come from running the list.
  glClearColor(0, 0, 0, 0);
  glCallList(list);
  GLfloat color[4];
  glGetFloatv(GL_COLOR_CLEAR_VALUE, color);
  EXPECT_FLOAT_EQ(color[2], 1.0f);
  second->end3D();

  auto unshared = openDriver();
  ASSERT_TRUE(unshared);
  // The same number is asked for in a context with no sharing driver, where the list must be
  // unknown.
  unshared->begin3D();
  EXPECT_FALSE(glIsList(list));
  unshared->end3D();
}

// The contexts of one sharing group may open in any order: a driver whose sharing driver has no
// context yet shares with whatever context of the group is open, and the sharing driver, opened
// later, shares with it in turn. A driver outside the group sees none of it.
TEST_F(GuiDriverTest, DriversOfOneGroupShareWhicheverOpensFirst) {
  auto first = std::make_unique<DriverOpenGL>(nullptr, true);
  auto second = std::make_unique<DriverOpenGL>(first.get(), true);
  auto third = std::make_unique<DriverOpenGL>(first.get(), true);
  auto open = [this](DriverOpenGL& d) {
    return d.initDisplay(makeWindow(true), nullptr, kWidth, kHeight, 0x8, 24, 24, 0, 0, 8, 0);
  };
  // At this point first has no context yet, so second opens without one to share and makes the
  // list the others must find.
  ASSERT_TRUE(open(*second));
  second->begin3D();
  const GLuint list = glGenLists(1);
  glNewList(list, GL_COMPILE);
  glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
  glEndList();
  second->end3D();
  ASSERT_TRUE(open(*third));
  ASSERT_TRUE(open(*first));
  for (DriverOpenGL* d : {first.get(), third.get()}) {
    d->begin3D();
    EXPECT_TRUE(glIsList(list));
    d->end3D();
  }
  // The group outlives the driver it was made around: a driver made to share with it, not yet
  // open when it goes, still joins the group.
  auto fourth = std::make_unique<DriverOpenGL>(first.get(), true);
  first.reset();
  ASSERT_TRUE(open(*fourth));
  fourth->begin3D();
  EXPECT_TRUE(glIsList(list));
  fourth->end3D();

  driver = openDriver();
  ASSERT_TRUE(driver);
  driver->begin3D();
  EXPECT_FALSE(glIsList(list));
  driver->end3D();
}

TEST_F(GuiDriverTest, AdoptedContextStaysWithItsMakerUnlessLast) {
  driver = openDriver();
  ASSERT_TRUE(driver);
  const SystemContext* own = driver->getSystemContext();
  // The adopter gets the maker's drawable and context handles, so it draws through the same
  // context and must not destroy it when it closes.
  WglHandles handles{own->drawable, own->context};
  auto adopter = std::make_unique<DriverOpenGL>(nullptr, true);
  ASSERT_TRUE(adopter->initDisplay(window, &handles, kWidth, kHeight, 0x8, 24, 24, 8, 0, 8, 0));
  EXPECT_FALSE(adopter->ownsContext());
  EXPECT_EQ(adopter->getSystemContext()->context, own->context);
  // Its own off-screen buffer goes with it.
  RenderModeRecord record;
  record.offscreenWidth = 16;
  record.offscreenHeight = 16;
  adopter->setRenderState(RS_MODE, 0x100000, &record);
  EXPECT_TRUE(adopter->isOffscreenActive());
  adopter.reset();
  // The maker's context is still alive and current-able.
  driver->begin3D();
  EXPECT_EQ(Wgl::getCurrentContext(), own->context);
  EXPECT_NE(glGetString(GL_VERSION), nullptr);
  glClearColor(1, 1, 0, 1);
  driver->clear(-1);
  EXPECT_EQ(readPixel(1, 1), (Rgba{255, 255, 0, 255}));
  driver->end3D();
}

TEST_F(GuiDriverTest, OtherWindowGetsAChildCanvasWithTheAskedBits) {
  driver = openDriver(nullptr, 8, false);
  ASSERT_TRUE(driver);
  const DRIVERINFO& info = driver->getDriverInfo();
  // A window system may give more bits than asked, so these are lower bounds.
  EXPECT_GE(info.depthBits, 24u);
  EXPECT_GE(info.stencilBits, 8u);
  uint32_t width = 0;
  uint32_t height = 0;
  ASSERT_TRUE(Wgl::getDrawableSize(driver->getSystemContext()->drawable, &width, &height));
  EXPECT_EQ(width, uint32_t(kWidth));
  EXPECT_EQ(height, uint32_t(kHeight));
  // The canvas was laid out after the driver opened; Mesa's software rasteriser takes the new
  // size at the next swap, as a view's first frame would give it.
  driver->display(true);
  driver->viewport(0, 0, width, height);
  glClearColor(1, 0, 1, 1);
  driver->clear(-1);
  EXPECT_EQ(readPixel(2, 2), (Rgba{255, 0, 255, 255}));
  EXPECT_EQ(readPixel(kWidth - 1, kHeight - 1), (Rgba{255, 0, 255, 255}));
}

// Views may be closed before their drivers: the driver then closes without its window.
TEST_F(GuiDriverTest, DriverOutlivesItsWindow) {
  driver = openDriver(nullptr, 8, false);
  ASSERT_TRUE(driver);
  driver->setStipple(0.5f);
  auto second = openDriver();
  ASSERT_TRUE(second);
  closeWindows();
  // One driver is shut down by hand and the other only destroyed, so both ways of closing are
  // tried without a window.
  driver->shutDown();
  EXPECT_EQ(driver->getSystemContext(), nullptr);
  second.reset();
  driver.reset();
  EXPECT_EQ(DriverOpenGL::getNumberOfContexts(), 0);
}

TEST_F(GuiDriverTest, CanvasMakerGivesADrawingWindow) {
  wxWindow* frame = makeWindow(false);
  WglPixelFormat format;
  format.doubleBuffer = true;
  format.colorBits = 24;
  format.depthBits = 16;
  wxWindow* canvas = Wgl::makeCanvas(frame, format);
  ASSERT_NE(canvas, nullptr);
  driver = std::make_unique<DriverOpenGL>(nullptr, true);
  ASSERT_TRUE(driver->initDisplay(canvas, nullptr, 32, 32, 0x8, 24, 16, 0, 0, 0, 0));
  EXPECT_GE(driver->getDriverInfo().depthBits, 16u);
  EXPECT_EQ(Wgl::makeCanvas(nullptr, format), nullptr);
}

TEST_F(GuiDriverTest, OffscreenRenderingDrawsIntoItsOwnBuffer) {
  driver = openDriver();
  ASSERT_TRUE(driver);
  glClearColor(1, 0, 0, 1);
  driver->clear(-1);
  RenderModeRecord record;
  record.offscreenWidth = 40;
  record.offscreenHeight = 30;
  EXPECT_EQ(driver->setRenderState(RS_MODE, 0x100000, &record), 1);
  ASSERT_TRUE(driver->isOffscreenActive());
  driver->viewport(0, 0, 40, 30);
  glClearColor(0, 1, 0, 1);
  driver->clear(-1);
  // (39, 29) is the last pixel of a 40 by 30 buffer, so the buffer has at least the size asked
  // for.
  EXPECT_EQ(readPixel(39, 29), (Rgba{0, 255, 0, 255}));
  driver->display(true);
  EXPECT_EQ(driver->setRenderState(RS_MODE, 0x200000, nullptr), 1);
  EXPECT_FALSE(driver->isOffscreenActive());
  glReadBuffer(GL_BACK);
  // The red from the start is still in the window's back buffer: neither the green clear nor
  // display() while off-screen touched it.
  EXPECT_EQ(readPixel(5, 5), (Rgba{255, 0, 0, 255}));
}

TEST_F(GuiDriverTest, BitmapModeDrawsIntoAHiddenBuffer) {
  makeWindow();  // the toolkit's display connection is up
  WglDrawable* bitmap = Wgl::createBitmapDrawable(32, 16, 24);
  ASSERT_NE(bitmap, nullptr);
  driver = std::make_unique<DriverOpenGL>(nullptr, true);
  ASSERT_TRUE(driver->initDisplay(bitmap, nullptr, 32, 16, 0x20 | 0x8, 24, 24, 8, 16, 0, 0));
  // A memory bitmap has neither stencil nor accumulation bits.
  EXPECT_EQ(driver->getDriverInfo().stencilBits, 0u);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  glClearColor(0, 0, 1, 1);
  driver->clear(-1);
  EXPECT_EQ(readPixel(31, 15), (Rgba{0, 0, 255, 255}));
  driver->display(true);
  EXPECT_EQ(readPixel(31, 15), (Rgba{0, 0, 255, 255}));
  // The driver draws into the bitmap, so it goes first; the test made the bitmap and releases it
  // itself.
  driver.reset();
  Wgl::releaseDrawable(bitmap);
}

struct ModeCall {
  uint32_t width, height, bitsPerPixel, frequency;
};
// recordMode is handed over as a plain function with nowhere to keep its own data, so the calls
// and the answer live in globals that the test resets.
std::vector<ModeCall> s_modeCalls;
bool s_modeAnswer = true;

bool recordMode(uint32_t width, uint32_t height, uint32_t bitsPerPixel, uint32_t frequency) {
  s_modeCalls.push_back({width, height, bitsPerPixel, frequency});
  return s_modeAnswer;
}

// Full screen asks for the colour bits as the display's bits per pixel, and gives the mode back
// when the driver closes.
TEST_F(GuiDriverTest, FullScreenTakesTheColourBits) {
  wxWindow* target = makeWindow();
  s_modeCalls.clear();
  s_modeAnswer = true;
  // Put back at the end, so later tests do not run through the recorder.
  const auto previous = Wgl::setDisplayModeChanger(recordMode);
  driver = std::make_unique<DriverOpenGL>(nullptr, true);
  EXPECT_TRUE(driver->initDisplay(target, nullptr, kWidth, kHeight, 0x2 | 0x8, 24, 16, 8, 0, 8, 75));
  ASSERT_EQ(s_modeCalls.size(), 1u);
  EXPECT_EQ(s_modeCalls[0].width, uint32_t(kWidth));
  EXPECT_EQ(s_modeCalls[0].height, uint32_t(kHeight));
  EXPECT_EQ(s_modeCalls[0].bitsPerPixel, 24u);
  EXPECT_EQ(s_modeCalls[0].frequency, 75u);
  driver.reset();
  ASSERT_EQ(s_modeCalls.size(), 2u);
  // The call on closing passes zeros, which is how the driver gives the mode back.
  EXPECT_EQ(s_modeCalls[1].width, 0u);
  EXPECT_EQ(s_modeCalls[1].bitsPerPixel, 0u);

  s_modeAnswer = false;
  driver = std::make_unique<DriverOpenGL>(nullptr, true);
  EXPECT_FALSE(driver->initDisplay(target, nullptr, kWidth, kHeight, 0x2, 24, 16, 8, 0, 8, 0));
  driver.reset();
  // Two earlier calls and the refused one make 3: a driver whose mode change failed has nothing to
  // give back and does not call again.
  EXPECT_EQ(s_modeCalls.size(), 3u);
  Wgl::setDisplayModeChanger(previous);
}

TEST_F(GuiDriverTest, DriverBeyondTheTableCannotOpenAWindow) {
  wxWindow* target = makeWindow();
  std::vector<std::unique_ptr<DriverOpenGL>> drivers;
  for (int i = 0; i < DriverOpenGL::kMaxContexts; ++i)
    drivers.push_back(std::make_unique<DriverOpenGL>(nullptr, true));
  DriverOpenGL extra(nullptr, true);
  EXPECT_EQ(extra.getContextSlot(), -1);
  // The window is a real one, so the refusal comes from the missing slot.
  EXPECT_FALSE(extra.initDisplay(target, nullptr, kWidth, kHeight, 0x8, 24, 24, 8, 0, 8, 0));
  EXPECT_EQ(extra.getSystemContext()->context, nullptr);
  drivers.clear();
}

}  // namespace
