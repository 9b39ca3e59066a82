// Runs the built program as a user would, from a fresh folder holding its home and XDG folders,
// with the test aid's script (QUADREL_TEST_SCRIPT), and checks how it ends.
#include "app/tests/gui/ProgramHarness.h"

#include <wx/image.h>
#include <wx/init.h>

#include <filesystem>
#include <string>

using namespace ProgramHarness;
namespace fs = std::filesystem;

namespace {

class ProgramStartupTest : public ProgramTest {};

}  // namespace

// "framework 'quit" ends the program through its whole shut-down: exit code 0 and nothing
// leaked (a sanitizer report would change the exit code).
TEST_F(ProgramStartupTest, QuitEndsTheProgramCleanly) {
  writeUserPreferences("(quote (auto-save-pref #t))\n");
  EXPECT_EQ(run("framework 'quit\n"), 0) << m_stderr;
  EXPECT_EQ(m_stderr.find("Sanitizer"), std::string::npos) << m_stderr;
  EXPECT_EQ(count(m_stderr, "Quadrel question"), 0) << m_stderr;
}

// With "auto-save-pref" false the user is asked "save-prefs", in its English words, once, by the
// quit; the shut-down that follows keeps that answer.
TEST_F(ProgramStartupTest, SavePrefsIsAskedOnce) {
  writeUserPreferences("(quote (auto-save-pref #f))\n");
  EXPECT_EQ(run("framework 'quit\n"), 0) << m_stderr;
  EXPECT_EQ(count(m_stderr, "Quadrel question: Save the preferences before quitting?"), 1) << m_stderr;
}

// The picture of view 0 as a user sees it at start, drawn by the renderer plug-in and read from
// the screen: no antialiasing, fog or walls, a floor grid in a colour nothing else uses. The
// background shows just below the middle of the top edge; hundreds of pixels have exactly the
// grid colour, all in the lower half (the camera looks down at the floor). In split-one and in
// the default layout (split-four, where view 0 shares the window with three more): the script
// runs only once view 0 is on screen, so the picture is there in every run.
TEST_F(ProgramStartupTest, ViewZeroDrawsTheFloor) {
  for (const std::string layout : {"(quote (split-mode \"split-one\"))\n", ""}) {
    SCOPED_TRACE(layout.empty() ? "default layout" : "split-one");
    writeUserPreferences(layout + kPlainFloorPreferences);
    const fs::path png = m_root / "view0.png";
    fs::remove(png);
    ASSERT_EQ(run("test-save-view-png \"" + png.string() + "\"\nframework 'quit\n"), 0) << m_stderr;
    EXPECT_EQ(m_stderr.find("Sanitizer"), std::string::npos) << m_stderr;
    // The renderer plug-in beside the program draws the views, not the fallback renderer.
    EXPECT_NE(m_stderr.find("view 0 is drawn by VxRenderOGL15\n"), std::string::npos) << m_stderr;

    wxInitializer toolkit;
    wxImage image;
    ASSERT_TRUE(loadPng(png, image)) << m_stderr;
    const ScreenRect view = viewZero();
    EXPECT_EQ(image.GetWidth(), view.width);
    EXPECT_EQ(image.GetHeight(), view.height);
    const int w = image.GetWidth(), h = image.GetHeight();
    ASSERT_GT(w, 100);
    ASSERT_GT(h, 100);
    // Just below the middle of the top edge.
    EXPECT_EQ(image.GetRed(w / 2, 3), kBackground);
    EXPECT_EQ(image.GetGreen(w / 2, 3), kBackground);
    EXPECT_EQ(image.GetBlue(w / 2, 3), kBackground);
    int grid = 0, upper = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (isGridColour(image, x, y)) {
          ++grid;
          if (y < h / 2) ++upper;
        }
    EXPECT_GE(grid, 200);
    EXPECT_EQ(upper, 0);
  }
}
