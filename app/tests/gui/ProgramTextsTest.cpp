// The program's texts and start-up picture as a user sees them: the main frame's title is the
// English text of its text id, not the id; the splash screen shows the picture "splash-screen".
#include "app/tests/gui/ProgramHarness.h"

#include <wx/image.h>

#include <algorithm>
#include <string>

using namespace ProgramHarness;

namespace {

class ProgramTextsTest : public ProgramTest {};

}  // namespace

TEST_F(ProgramTextsTest, MainFrameTitleIsTheEnglishText) {
  writeUserPreferences("(quote (auto-save-pref #t))\n");
  ASSERT_TRUE(start(""));
  ASSERT_TRUE(handled());
  const std::vector<std::string> titles = display().topLevelTitles();
  // "Quadrel", a blank and the version.
  EXPECT_NE(std::find(titles.begin(), titles.end(), "Quadrel 1.0"), titles.end())
      << ::testing::PrintToString(titles);
  for (const std::string& title : titles) EXPECT_EQ(title.find("quadrel-main-frame"), std::string::npos);
  ASSERT_TRUE(command("framework 'quit\n"));
  EXPECT_EQ(finish(), 0) << m_stderr;
}

// The splash screen shows while the program starts, at the size of the picture
// "splash-screen" (400 x 240), which the image frame takes from the resource server: without
// its image it would show nothing. The test aid closes it as soon as it shows, saying its size.
TEST_F(ProgramTextsTest, SplashScreenShowsItsPicture) {
  writeUserPreferences("(quote (auto-save-pref #t))\n");
  wxImage picture;
  ASSERT_TRUE(loadPng(QUADREL_FACTORY_DATA "/pic/Default/splash.png", picture));
  EXPECT_EQ(run("framework 'quit\n"), 0) << m_stderr;
  const std::string said = "Quadrel test: splash screen " + std::to_string(picture.GetWidth()) + " x " +
                           std::to_string(picture.GetHeight()) + " closed";
  EXPECT_EQ(count(m_stderr, said), 1) << m_stderr;
}
