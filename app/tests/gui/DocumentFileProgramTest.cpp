// The program keeps a document in a file and opens it again: view 0 of a program started with
// the saved file shows what it showed when the file was saved (the stored cameras go to the
// views, the floor and scene come with the document).
#include "app/tests/gui/ProgramHarness.h"

#include <wx/image.h>
#include <wx/init.h>

#include <cstdlib>
#include <filesystem>
#include <string>

using namespace ProgramHarness;

namespace {

class DocumentFileProgramTest : public SingleViewProgramTest {};

}  // namespace

TEST_F(DocumentFileProgramTest, StartedWithASavedFileViewZeroReadsBackAsBeforeTheSave) {
  wxInitializer toolkit;
  ASSERT_TRUE(display().isOpen()) << "no X display with the test extension at "
                                   << (std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "(none)");
  const std::string file = (m_root / "turned.qdl").string();

  // The camera turned and moved closer, then the document saved under a name.
  ASSERT_TRUE(start("")) << m_stderr;
  ScreenRect view = viewZero();
  ASSERT_GT(view.width, 100) << m_stderr;
  pointTo(view.x + view.width / 2, view.y + view.height / 2);
  const wxImage untouched = screen();
  drag(1, "Alt_L", view.x + view.width / 2, view.y + view.height / 2, 50, 20);
  wheel(1);
  const wxImage saved = screen();
  ASSERT_GT(differingPixels(untouched, saved), view.width * view.height / 100);
  ASSERT_GT(countColour(saved, kGridColour[0], kGridColour[1], kGridColour[2]), 200);
  EXPECT_TRUE(command("workspace-manager 'save-as \"" + file + "\"\n"));
  EXPECT_TRUE(command("framework 'quit\n"));
  EXPECT_EQ(finish(), 0) << m_stderr;
  ASSERT_TRUE(std::filesystem::exists(file)) << m_stderr;

  // Started with the file, view 0 shows the saved picture, not the default one.
  ASSERT_TRUE(start("test-document-count\n", {file})) << m_stderr;
  view = viewZero();
  // The pointer where the drag left it: what the views show under the pointer is the same.
  pointTo(view.x + view.width / 2 + 50, view.y + view.height / 2 + 20);
  const wxImage reopened = screen();
  // The floor's axes lie in the grid's plane: where an axis and a grid line meet, which one shows
  // follows the last digits of the depth range, which each frame fits anew from the last one. A
  // few such pixels may differ; a camera not read back changes the whole picture.
  const int apart = differingPixels(saved, reopened);
  EXPECT_GE(apart, 0);
  EXPECT_LE(apart, view.width * view.height / 10000);
  EXPECT_GT(differingPixels(untouched, reopened), view.width * view.height / 100);
  EXPECT_NE(m_stderr.find("Quadrel test: 2 documents"), std::string::npos) << m_stderr;
  EXPECT_TRUE(command("framework 'quit\n"));
  EXPECT_EQ(finish(), 0) << m_stderr;
  EXPECT_EQ(m_stderr.find("Sanitizer"), std::string::npos) << m_stderr;
}
