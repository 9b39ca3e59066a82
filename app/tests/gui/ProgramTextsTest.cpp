// The program's texts as a user sees them: the main frame's title is the English text of its
// text id, not the id.
#include "app/tests/gui/ProgramHarness.h"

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
