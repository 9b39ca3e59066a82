/*
 * Checks the list of themes and the small file that remembers the chosen one. Themes, the current
 * theme and the preference names are static in FResourceServer, so teardown releases the list and
 * puts the usual names back for the next test. A save writes the current theme, or the start-up
 * theme when that is empty, and the test reads the file back as raw bytes.
 */
#include "framework/services/DiskServer.h"
#include "framework/services/FResourceServer.h"
#include "framework/testing/TemporaryAppFolder.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>

#include <string>

namespace {

class ThemesTest : public ::testing::Test {
 protected:
  void TearDown() override {
    FResourceServer::releaseThemes();
    FResourceServer::setPreferenceThemesFile("quadrel.themes", "standard");
    FResourceServer::setCurrentTheme("standard");
  }
};

// Binary mode leaves line ends untouched, so a stray one would show. A file that cannot be opened
// gives an empty string, just as an empty file does.
std::string readBytes(const wxString& path) {
  wxFFile file(path, "rb");
  std::string bytes;
  char buffer[256];
  size_t got;
  while (file.IsOpened() && (got = file.Read(buffer, sizeof buffer)) > 0) bytes.append(buffer, got);
  return bytes;
}

}  // namespace

TEST_F(ThemesTest, NamesOfTheFilesAndTheStartUpTheme) {
  EXPECT_EQ(FResourceServer::getPreferenceThemesFile(), "quadrel.themes");
  EXPECT_EQ(FResourceServer::getPreferenceStartupTheme(), "standard");
  FResourceServer::setPreferenceThemesFile("other.themes", "dark");
  EXPECT_EQ(FResourceServer::getPreferenceThemesFile(), "other.themes");
  // With no choice to read from disk, the start-up theme set above is the answer.
  EXPECT_EQ(FResourceServer::getCurrentThemeFromDisk(), "dark");
}

TEST_F(ThemesTest, ThemeNamedAgainKeepsItsFolderAndTakesTheNewFile) {
  EXPECT_TRUE(FResourceServer::addTheme("Standard", "standard.scm", "std"));
  EXPECT_TRUE(FResourceServer::addTheme("dark", "dark.scm", "dark"));
  // Matches "Standard" whatever the case, so the count stays at 2. The file becomes new.scm, while
  // the first spelling and the folder std remain.
  EXPECT_TRUE(FResourceServer::addTheme("STANDARD", "new.scm", "other"));
  EXPECT_EQ(FResourceServer::getNumberOfThemes(), 2);
  EXPECT_EQ(FResourceServer::getTheme(0), "Standard");
  // With two themes the valid indexes are 0 and 1; others give an empty name.
  EXPECT_EQ(FResourceServer::getTheme(2), "");
  EXPECT_EQ(FResourceServer::getTheme(-1), "");
  EXPECT_EQ(FResourceServer::getFilenameFromTheme("standard"), "new.scm");
  EXPECT_EQ(FResourceServer::getFolderFromTheme("standard"), "std");
  EXPECT_EQ(FResourceServer::getFilenameFromTheme("none"), "");
  EXPECT_EQ(FResourceServer::getFolderFromTheme("none"), "");
}

TEST_F(ThemesTest, ChoiceFileHoldsTheThemeWithoutALineEnd) {
  // Has to exist before the save, which writes into its application folder.
  TemporaryAppFolder app;
  FResourceServer::setCurrentTheme("Dark Blue");
  FResourceServer::saveCurrentThemeToDisk();
  EXPECT_EQ(readBytes(app.app() + "/quadrel.init"), "@THEME Dark Blue");
  // An empty current theme writes the start-up theme.
  FResourceServer::setCurrentTheme("");
  FResourceServer::saveCurrentThemeToDisk();
  EXPECT_EQ(readBytes(app.app() + "/quadrel.init"), "@THEME standard");
}
