#pragma once

// Runs the built program as a user would, from a fresh folder holding its home and XDG folders,
// with the test aid's script (QUADREL_TEST_SCRIPT), and reads what it leaves behind.
#include <gtest/gtest.h>

#include <wx/image.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace ProgramHarness {

namespace fs = std::filesystem;

inline std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void writeAll(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Written through a stream: g++ 12 at -O3 warns falsely (-Wrestrict) on a literal + std::string.
inline std::string quoted(const std::string& text) {
  std::ostringstream out;
  out << '\'' << text << '\'';
  return out.str();
}

inline int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The number of pixels of exactly that colour.
inline int countColour(const wxImage& image, unsigned char r, unsigned char g, unsigned char b) {
  int n = 0;
  for (int y = 0; y < image.GetHeight(); ++y)
    for (int x = 0; x < image.GetWidth(); ++x)
      n += image.GetRed(x, y) == r && image.GetGreen(x, y) == g && image.GetBlue(x, y) == b;
  return n;
}

// User preferences for reading a view back: no antialiasing, fog or wall grids, auto-save on, a
// background of grey 51 and a floor grid in a colour nothing else uses, (204, 102, 153).
inline const char* const kPlainFloorPreferences =
    "(quote (renderer-antialias #f))\n"
    "(quote (renderer-fog #f))\n"
    "(quote (left-grid-visible #f))\n"
    "(quote (right-grid-visible #f))\n"
    "(quote (auto-save-pref #t))\n"
    "(quote (view3D-background-colour #3(0.2 0.2 0.2)))\n"
    "(quote (floor-grid-color #3(0.8 0.4 0.6)))\n";

// A fresh folder with the program's home in it; the program's preference file beside the
// executable is put back as it was afterwards, since a run saves into it.
class ProgramTest : public ::testing::Test {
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

  // Runs the program with the script and the arguments after its path; its exit code, or -1
  // when it did not exit normally.
  int run(const std::string& script, const std::vector<std::string>& arguments = {}) {
    writeAll(m_root / "script.txt", script);
    const fs::path home = m_root / "home";
    std::string command = "cd " + quoted(m_root.string()) +
                          " && env HOME=" + quoted(home.string()) +
                          " XDG_DATA_HOME=" + quoted((home / ".local/share").string()) +
                          " XDG_CONFIG_HOME=" + quoted((home / ".config").string()) +
                          " XDG_CACHE_HOME=" + quoted((home / ".cache").string()) +
                          " XDG_STATE_HOME=" + quoted((home / ".local/state").string()) +
                          " QUADREL_TEST_SCRIPT=" + quoted((m_root / "script.txt").string()) +
                          " timeout 120 " + quoted(QUADREL_PROGRAM);
    for (const std::string& argument : arguments) command += " " + quoted(argument);
    command += " 2> " + quoted((m_root / "stderr.txt").string());
    const int status = std::system(command.c_str());
    m_stderr = readAll(m_root / "stderr.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path m_root;
  fs::path m_savedPreferences;
  std::optional<std::string> m_previousPreferences;
  std::string m_stderr;
};

}  // namespace ProgramHarness
