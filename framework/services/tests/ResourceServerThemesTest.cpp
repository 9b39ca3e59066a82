/*
 * Checks the list of themes, the start-up theme and the saved choice of ResourceServer, adding
 * themes directly instead of reading a themes file. All of this is static state, so the fixture
 * empties the server and restores the default names after each test.
 */
#include "framework/services/DiskServer.h"
#include "framework/services/ResourceServer.h"
#include "framework/testing/FileBytes.h"
#include "framework/testing/TemporaryAppFolder.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>

#include <string>

namespace {

class ThemesTest : public ::testing::Test {
 protected:
  void TearDown() override {
    ResourceServer::releaseAll();
    ResourceServer::setPreferenceThemesFile("quadrel.themes", "standard");
    ResourceServer::setCurrentTheme("standard");
  }
};


}  // namespace

TEST_F(ThemesTest, NamesOfTheFilesAndTheStartUpTheme) {
  EXPECT_EQ(ResourceServer::getPreferenceThemesFile(), "quadrel.themes");
  EXPECT_EQ(ResourceServer::getPreferenceStartupTheme(), "standard");
  ResourceServer::setPreferenceThemesFile("other.themes", "dark");
  EXPECT_EQ(ResourceServer::getPreferenceThemesFile(), "other.themes");
  EXPECT_EQ(ResourceServer::getCurrentThemeFromDisk(), "dark");
}

TEST_F(ThemesTest, ThemeNamedAgainKeepsItsFolderAndTakesTheNewFile) {
  EXPECT_TRUE(ResourceServer::addTheme("Standard", "standard.scm", "std"));
  EXPECT_TRUE(ResourceServer::addTheme("dark", "dark.scm", "dark"));
  // Theme names match in any case, so this call succeeds without adding a theme: the count stays
  // 2, and the first spelling and the folder std remain.
  EXPECT_TRUE(ResourceServer::addTheme("STANDARD", "new.scm", "other"));
  EXPECT_EQ(ResourceServer::getNumberOfThemes(), 2);
  EXPECT_EQ(ResourceServer::getTheme(0), "Standard");
  // Two themes have the indices 0 and 1; an index on either side gives an empty string.
  EXPECT_EQ(ResourceServer::getTheme(2), "");
  EXPECT_EQ(ResourceServer::getTheme(-1), "");
  EXPECT_EQ(ResourceServer::getFilenameFromTheme("standard"), "new.scm");
  EXPECT_EQ(ResourceServer::getFolderFromTheme("standard"), "std");
  EXPECT_EQ(ResourceServer::getFilenameFromTheme("none"), "");
  EXPECT_EQ(ResourceServer::getFolderFromTheme("none"), "");
}

TEST_F(ThemesTest, ChoiceFileHoldsTheThemeWithoutALineEnd) {
  // quadrel.init is written to the application folder, so the temporary one has to exist before
  // the save.
  TemporaryAppFolder app;
  ResourceServer::setCurrentTheme("Dark Blue");
  ResourceServer::saveCurrentThemeToDisk();
  EXPECT_EQ(readBytes(app.app() + "/quadrel.init"), "@THEME Dark Blue");
  // An empty current theme writes the start-up theme.
  ResourceServer::setCurrentTheme("");
  ResourceServer::saveCurrentThemeToDisk();
  EXPECT_EQ(readBytes(app.app() + "/quadrel.init"), "@THEME standard");
}
