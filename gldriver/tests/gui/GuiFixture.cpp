/*
 * Starts the wxWidgets toolkit once for the test program and gives each test real windows with an
 * OpenGL driver on them. Frames go into one list as they are made; `TearDown` destroys the
 * fixture's driver first, then deletes the frames, then checks that no context is left. A test
 * that opens further drivers must therefore let them go before its body ends or hand them to the
 * fixture.
 */
#include "gldriver/tests/gui/GuiFixture.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/glcanvas.h>
#include <wx/panel.h>
#include <wx/utils.h>

#include <cstdio>
#include <cstdlib>

namespace {

// wxWidgets must be running before any window exists; the environment starts it once for the
// whole test program and ends it after the last test.
class WxEnvironment : public ::testing::Environment {
public:
  void SetUp() override {
    // GTK reads this while it starts, so it has to be set before `wxEntryStart`; it turns the
    // accessibility bridge off.
    setenv("NO_AT_BRIDGE", "1", 1);
    // Static, so that the argument list stays valid after `SetUp` has returned.
    static int argc = 1;
    static char name[] = "GlimmerGuiTests";
    static char* argv[] = {name, nullptr};
    wxApp::SetInstance(new wxApp);
    // A failed environment makes GoogleTest report every test as skipped, which CTest counts
    // as no failure: without the toolkit the program ends as failed instead.
    if (!wxEntryStart(argc, argv)) {
      std::fprintf(stderr, "The toolkit does not start: no usable X display.\n");
      std::fflush(stdout);
      // `_Exit` runs no destructors and flushes no streams, hence the explicit flush of stdout
      // just before.
      std::_Exit(1);
    }
  }
  void TearDown() override { wxEntryCleanup(); }
};

[[maybe_unused]] ::testing::Environment* const s_environment =
    ::testing::AddGlobalTestEnvironment(new WxEnvironment);

// Waits at most about one second (200 rounds of 5 ms) and then returns without reporting a
// failure. The ten further rounds let events that follow the showing be handled too.
void waitUntilShown(wxWindow* window) {
  for (int i = 0; i < 200 && !window->IsShownOnScreen(); ++i) {
    wxTheApp->Yield(true);
    wxMilliSleep(5);
  }
  for (int i = 0; i < 10; ++i) {
    wxTheApp->Yield(true);
    wxMilliSleep(2);
  }
}

}  // namespace

void GuiDriverTest::SetUp() {}

void GuiDriverTest::TearDown() {
  // The driver goes while its window still exists; the frames may only be deleted after it.
  driver.reset();
  closeWindows();
  EXPECT_EQ(DriverOpenGL::getNumberOfContexts(), 0);
}

wxWindow* GuiDriverTest::makeHiddenCanvas() {
  auto frame = new wxFrame(nullptr, wxID_ANY, "Glimmer");
  m_frames.push_back(frame);
  return new wxGLCanvas(frame, wxID_ANY, nullptr, wxPoint(0, 0), wxSize(kWidth, kHeight));
}

void GuiDriverTest::closeWindows() {
  for (wxFrame* frame : m_frames) delete frame;
  m_frames.clear();
  window = nullptr;
}

wxWindow* GuiDriverTest::makeWindow(bool canvas) {
  auto frame = new wxFrame(nullptr, wxID_ANY, "Glimmer");
  frame->SetClientSize(kWidth, kHeight);
  m_frames.push_back(frame);
  wxWindow* child = nullptr;
  if (canvas) {
    wxGLAttributes attributes;
    attributes.PlatformDefaults().RGBA().DoubleBuffer().MinRGBA(8, 8, 8, 8).Depth(24).Stencil(8)
        .EndList();
    child = new wxGLCanvas(frame, attributes, wxID_ANY, wxPoint(0, 0), wxSize(kWidth, kHeight));
  } else {
    child = new wxPanel(frame, wxID_ANY, wxPoint(0, 0), wxSize(kWidth, kHeight));
  }
  frame->Show();
  waitUntilShown(frame);
  return child;
}

std::unique_ptr<DriverOpenGL> GuiDriverTest::openDriver(GraphicDriver* shareWith,
                                                        uint32_t stencilBits, bool canvas) {
  wxWindow* target = makeWindow(canvas);
  auto result = std::make_unique<DriverOpenGL>(shareWith, true);
  const bool opened = result->initDisplay(target, nullptr, kWidth, kHeight, 0x8, 24, 24,
                                          stencilBits, 0, 8, 0);
  EXPECT_TRUE(opened);
  // The frame of a failed opening stays in the list and is deleted by `closeWindows`.
  if (!opened) return nullptr;
  // A child canvas gets its size once the toolkit has laid it out.
  if (!canvas) waitUntilShown(target->GetParent());
  // Only the first opened window is kept here; a window from `makeWindow` alone does not set it.
  if (!window) window = target;
  return result;
}

std::array<uint8_t, 4> GuiDriverTest::readPixel(int x, int y) {
  std::array<uint8_t, 4> rgba{};
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  return rgba;
}

GLint GuiDriverTest::integer(GLenum name) {
  GLint value = 0;
  glGetIntegerv(name, &value);
  return value;
}

float GuiDriverTest::real(GLenum name) {
  GLfloat value = 0;
  glGetFloatv(name, &value);
  return value;
}
