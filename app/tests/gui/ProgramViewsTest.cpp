// The built program's views and command line, as a user meets them at start-up.
#include "app/tests/gui/ProgramHarness.h"

#include <gtest/gtest.h>

#include <wx/image.h>
#include <wx/init.h>

#include <set>
#include <string>
#include <vector>

namespace {

using ProgramHarness::count;
using ProgramHarness::countColour;

class ProgramViewsTest : public ProgramHarness::ProgramTest {};

}  // namespace

// The default four-view layout: perspective (view 0), top (1), front (2) and right (3). The floor
// grid, in a colour nothing else uses, shows in each of them: the orthographic side views see the
// floor turned to face them, not edge on.
TEST_F(ProgramViewsTest, EveryViewOfTheFourDrawsTheFloorGrid) {
  writeUserPreferences(std::string("(quote (split-mode \"split-four\"))\n") +
                       ProgramHarness::kPlainFloorPreferences);
  std::string script;
  for (int view = 0; view < 4; ++view)
    script += "test-save-view-png \"" + (m_root / ("view" + std::to_string(view) + ".png")).string() +
              "\" " + std::to_string(view) + "\n";
  script += "framework 'quit\n";
  ASSERT_EQ(run(script), 0) << m_stderr;
  EXPECT_EQ(m_stderr.find("Sanitizer"), std::string::npos) << m_stderr;

  wxInitializer toolkit;
  wxImage::AddHandler(new wxPNGHandler);
  for (int view = 0; view < 4; ++view) {
    SCOPED_TRACE("view " + std::to_string(view));
    wxImage image;
    ASSERT_TRUE(image.LoadFile((m_root / ("view" + std::to_string(view) + ".png")).string(),
                               wxBITMAP_TYPE_PNG))
        << m_stderr;
    ASSERT_GT(image.GetWidth(), 100);
    ASSERT_GT(image.GetHeight(), 100);
    // The background is there (the picture was drawn), and so is a grid seen face on: grid
    // pixels on many rows and many columns, where a floor seen edge on is one line.
    EXPECT_GT(countColour(image, 51, 51, 51), image.GetWidth() * image.GetHeight() / 10);
    std::set<int> rows, columns;
    for (int y = 0; y < image.GetHeight(); ++y)
      for (int x = 0; x < image.GetWidth(); ++x)
        if (image.GetRed(x, y) == 204 && image.GetGreen(x, y) == 102 && image.GetBlue(x, y) == 153)
          rows.insert(y), columns.insert(x);
    EXPECT_GE(rows.size(), 20u);
    EXPECT_GE(columns.size(), 20u);
  }
}

// Switches, the program's own or unknown, are parsed and ignored: none is opened as a document,
// and the program keeps its one document. A file name after them is opened (its format is not
// read yet, which the message says, naming the file).
TEST_F(ProgramViewsTest, SwitchesAreNeverOpenedAsDocuments) {
  writeUserPreferences("(quote (auto-save-pref #t))\n");
  const std::string script = "test-document-count\nframework 'quit\n";
  const std::vector<std::vector<std::string>> switchesOnly = {
      {"-kvl"}, {"--brevantlaunch"}, {"--no-such-switch", "-x"}};
  for (const std::vector<std::string>& arguments : switchesOnly) {
    SCOPED_TRACE(arguments.front());
    ASSERT_EQ(run(script, arguments), 0) << m_stderr;
    EXPECT_EQ(m_stderr.find("Sanitizer"), std::string::npos) << m_stderr;
    EXPECT_EQ(m_stderr.find("document-read-failed"), std::string::npos) << m_stderr;
    EXPECT_EQ(count(m_stderr, "Quadrel test: 1 documents\n"), 1) << m_stderr;
  }

  ASSERT_EQ(run(script, {"-kvl", "scene.qdl"}), 0) << m_stderr;
  // The file does not exist: one message names it.
  EXPECT_EQ(count(m_stderr, "document-read-failed"), 1) << m_stderr;
  EXPECT_NE(m_stderr.find((m_root / "scene.qdl").string()), std::string::npos) << m_stderr;
  EXPECT_EQ(m_stderr.find("-kvl"), std::string::npos) << m_stderr;
  EXPECT_EQ(count(m_stderr, "Quadrel test: 2 documents\n"), 1) << m_stderr;
}
