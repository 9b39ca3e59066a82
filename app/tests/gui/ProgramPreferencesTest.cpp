#include "app/tests/gui/ProgramHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace ProgramHarness;
namespace fs = std::filesystem;

namespace {

class ProgramPreferencesTest : public ProgramTest {
protected:
  // The user preference files the program wrote under its home.
  std::vector<fs::path> userFiles() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::recursive_directory_iterator(m_root / "home"))
      if (entry.is_regular_file() && entry.path().filename() == "preferences.xml")
        found.push_back(entry.path());
    return found;
  }
};

}  // namespace

// A script sets one preference and quits with saving: the user folder then holds
// preferences.xml, whose element for that preference carries the value set.
TEST_F(ProgramPreferencesTest, QuittingWithSavingWritesTheUserPreferenceFile) {
  writeUserPreferences("(quote (auto-save-pref #t))\n");
  ASSERT_EQ(run("preference-manager 'set-value quadrel-test-count 42\nframework 'quit\n"), 0)
      << m_stderr;
  EXPECT_EQ(m_stderr.find("Sanitizer"), std::string::npos) << m_stderr;
  const std::vector<fs::path> files = userFiles();
  ASSERT_EQ(files.size(), 1u) << m_stderr;
  EXPECT_NE(files[0].parent_path().string().find("Quadrel"), std::string::npos) << files[0];
  const std::string text = readAll(files[0]);
  EXPECT_EQ(count(text, "<preference id=\"quadrel-test-count\" type=\"int\" value=\"42\"/>"), 1)
      << text;
  EXPECT_EQ(text.rfind("<?xml", 0), 0u) << text;
}
