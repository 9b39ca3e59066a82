// Runs the built program as a user would, from a fresh folder holding its home and XDG folders,
// with the test aid's script (QUADREL_TEST_SCRIPT), and checks how it ends.
#include <gtest/gtest.h>

#include <wx/image.h>
#include <wx/init.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeAll(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Written through a stream: g++ 12 at -O3 warns falsely (-Wrestrict) on a literal + std::string.
std::string quoted(const fs::path& path) {
  std::ostringstream text;
  text << '\'' << path.string() << '\'';
  return text.str();
}

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// A fresh folder with the program's home in it; the program's preference file beside the
// executable is put back as it was afterwards, since a run saves into it.
class ProgramStartupTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "quadrel-start-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_root = pattern;
    m_savedPreferences = fs::path(QUADREL_PROGRAM).parent_path() / "quadrel.preferences";
    if (fs::exists(m_savedPreferences)) m_previousPreferences = readAll(m_savedPreferences);
  }
  void TearDown() override {
    if (m_previousPreferences)
      writeAll(m_savedPreferences, *m_previousPreferences);
    else
      fs::remove(m_savedPreferences);
    std::error_code ignored;
    fs::remove_all(m_root, ignored);
  }

  // The user's preference file, read after the program's own.
  void writeUserPreferences(const std::string& entries) {
    writeAll(m_root / "home" / "Brevant 3D" / "Quadrel" / "user.scm",
             ";; Pref File\n\n(custom-set-variables \n" + entries + ")\n");
  }

  // Runs the program with the script; its exit code, or -1 when it did not exit normally.
  int run(const std::string& script) {
    writeAll(m_root / "script.txt", script);
    const fs::path home = m_root / "home";
    std::string command = "cd " + quoted(m_root) + " && env HOME=" + quoted(home) +
                          " XDG_DATA_HOME=" + quoted(home / ".local/share") +
                          " XDG_CONFIG_HOME=" + quoted(home / ".config") +
                          " XDG_CACHE_HOME=" + quoted(home / ".cache") +
                          " XDG_STATE_HOME=" + quoted(home / ".local/state") +
                          " QUADREL_TEST_SCRIPT=" + quoted(m_root / "script.txt") + " timeout 120 " +
                          quoted(QUADREL_PROGRAM) + " 2> " + quoted(m_root / "stderr.txt");
    const int status = std::system(command.c_str());
    m_stderr = readAll(m_root / "stderr.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path m_root;
  fs::path m_savedPreferences;
  std::optional<std::string> m_previousPreferences;
  std::string m_stderr;
};

}  // namespace

// "framework 'quit" ends the program through its whole shut-down: exit code 0 and nothing
// leaked (a sanitizer report would change the exit code).
TEST_F(ProgramStartupTest, QuitEndsTheProgramCleanly) {
  writeUserPreferences("(quote (auto-save-pref #t))\n");
  EXPECT_EQ(run("framework 'quit\n"), 0) << m_stderr;
  EXPECT_EQ(m_stderr.find("Sanitizer"), std::string::npos) << m_stderr;
  EXPECT_EQ(count(m_stderr, "Quadrel question"), 0) << m_stderr;
}

// With "auto-save-pref" false the user is asked "save-prefs" once, by the quit; the shut-down
// that follows keeps that answer.
TEST_F(ProgramStartupTest, SavePrefsIsAskedOnce) {
  writeUserPreferences("(quote (auto-save-pref #f))\n");
  EXPECT_EQ(run("framework 'quit\n"), 0) << m_stderr;
  EXPECT_EQ(count(m_stderr, "Quadrel question: save-prefs"), 1) << m_stderr;
}

// The picture of view 0 as a user sees it at start, drawn by the renderer plug-in: split-one, no
// antialiasing, fog or walls, a floor grid in a colour nothing else uses. The background shows just below the middle of the
// top edge; hundreds of pixels have exactly the grid colour, all in the lower half (the camera
// looks down at the floor).
TEST_F(ProgramStartupTest, ViewZeroDrawsTheFloor) {
  writeUserPreferences(
      "(quote (split-mode \"split-one\"))\n"
      "(quote (renderer-antialias #f))\n"
      "(quote (renderer-fog #f))\n"
      "(quote (left-grid-visible #f))\n"
      "(quote (right-grid-visible #f))\n"
      "(quote (auto-save-pref #t))\n"
      "(quote (view3D-background-colour #3(0.2 0.2 0.2)))\n"
      "(quote (floor-grid-color #3(0.8 0.4 0.6)))\n");
  const fs::path png = m_root / "view0.png";
  ASSERT_EQ(run("test-save-view-png \"" + png.string() + "\"\nframework 'quit\n"), 0) << m_stderr;
  EXPECT_EQ(m_stderr.find("Sanitizer"), std::string::npos) << m_stderr;
  // The renderer plug-in beside the program draws the views, not the fallback renderer.
  EXPECT_NE(m_stderr.find("view 0 is drawn by VxRenderOGL15\n"), std::string::npos) << m_stderr;

  wxInitializer toolkit;
  wxImage::AddHandler(new wxPNGHandler);
  wxImage image;
  ASSERT_TRUE(image.LoadFile(png.string(), wxBITMAP_TYPE_PNG)) << m_stderr;
  int w = 0, h = 0;
  ASSERT_EQ(std::sscanf(m_stderr.substr(m_stderr.find("view 0 is")).c_str(), "view 0 is %d x %d", &w, &h), 2);
  EXPECT_EQ(image.GetWidth(), w);
  EXPECT_EQ(image.GetHeight(), h);
  ASSERT_GT(w, 100);
  ASSERT_GT(h, 100);
  // Just below the middle of the top edge.
  EXPECT_EQ(image.GetRed(w / 2, 3), 51);
  EXPECT_EQ(image.GetGreen(w / 2, 3), 51);
  EXPECT_EQ(image.GetBlue(w / 2, 3), 51);
  int grid = 0, upper = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (image.GetRed(x, y) == 204 && image.GetGreen(x, y) == 102 && image.GetBlue(x, y) == 153) {
        ++grid;
        if (y < h / 2) ++upper;
      }
  EXPECT_GE(grid, 200);
  EXPECT_EQ(upper, 0);
}
