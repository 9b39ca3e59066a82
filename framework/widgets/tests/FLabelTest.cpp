/*
 * Checks what labels, separators, the status bar and the HTML window compute, without looking at
 * drawn pixels. Placement, wrapping and link commands are free or static functions called directly
 * with their inputs. Sizes and texts are asked of real widgets, which a holder or an explicit
 * reference keeps alive during the test.
 */
#include "framework/foundation/CommandManager.h"
#include "framework/foundation/ScriptQuoting.h"
#include "framework/widgets/FFrame.h"
#include "framework/widgets/FHtmlWindowWx.h"
#include "framework/widgets/FLabel.h"
#include "framework/widgets/FMultiLineLabel.h"
#include "framework/widgets/FSeparator.h"
#include "framework/widgets/FStatusBar.h"
#include "framework/widgets/ImageTextPlacement.h"
#include "framework/widgets/tests/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <wx/tokenzr.h>

namespace {

// One row of the table: the two inputs, then the expected start of the image and of the text on
// the axis.
struct PlaceCase {
  ImageTextPlacement::AxisPlace align;
  ImageTextPlacement::AxisPlace textPlace;
  int image;
  int text;
};

// Axis of 100 with margins 2, an image of 16, a text of 41, gap 4: every row of the placement
// tables of labels and buttons (vertical rows are the same with top for left, bottom for right).
TEST(ImageTextPlacementTest, PlacesAlongOneAxis) {
  using namespace ImageTextPlacement;
  // Expected values are spelled out as sums. With centred alignment and the text first, the block
  // is 41 + 4 + 16 = 61 long and its half is 30, so the text starts at 50 - 30 = 20 and the image
  // at 20 + 41 + 4 = 65. With a centred text position the two overlap around one middle and the
  // gap plays no part: 50 - 8 = 42 and 50 - 20 = 30.
  const PlaceCase cases[] = {
      {AXIS_CENTER, AXIS_CENTER, 50 - 8, 50 - 20},
      {AXIS_CENTER, AXIS_START, 50 - 30 + 41 + 4, 50 - 30},
      {AXIS_CENTER, AXIS_END, 50 - 30, 50 - 30 + 16 + 4},
      {AXIS_START, AXIS_CENTER, 2 + 20 - 8, 2 + 20 - 20},
      {AXIS_START, AXIS_START, 2 + 41 + 4, 2},
      {AXIS_START, AXIS_END, 2, 2 + 16 + 4},
      {AXIS_END, AXIS_CENTER, 100 - 2 - 20 - 8, 100 - 2 - 20 - 20},
      {AXIS_END, AXIS_START, 100 - 2 - 16, 100 - 2 - 16 - 4 - 41},
      {AXIS_END, AXIS_END, 100 - 2 - 41 - 16 - 4, 100 - 2 - 41},
      {AXIS_OTHER, AXIS_CENTER, 0, 0},
      {AXIS_CENTER, AXIS_OTHER, 0, 0},
  };
  for (const PlaceCase& c : cases) {
    // Starting at -1 proves that the rows expecting 0 are really written by the function.
    int image = -1, text = -1;
    placeOnAxis(c.align, c.textPlace, 100, 2, 2, 16, 41, 4, image, text);
    EXPECT_EQ(image, c.image) << c.align << " " << c.textPlace;
    EXPECT_EQ(text, c.text) << c.align << " " << c.textPlace;
  }
}

// An alignment that belongs to the other axis, or a combined one such as ALIGN_CENTER_LEFT asked
// vertically, yields AXIS_OTHER, which the placement above answers with 0 for both parts.
TEST(ImageTextPlacementTest, AxesReadTheirOwnAlignmentsAndPositions) {
  using namespace ImageTextPlacement;
  EXPECT_EQ(horizontalAlignment(ALIGN_LEFT), AXIS_START);
  EXPECT_EQ(horizontalAlignment(ALIGN_TOP), AXIS_OTHER);
  EXPECT_EQ(verticalAlignment(ALIGN_BOTTOM), AXIS_END);
  EXPECT_EQ(verticalAlignment(ALIGN_CENTER_LEFT), AXIS_OTHER);
  EXPECT_EQ(horizontalPosition(POSITION_LEFT), AXIS_START);
  EXPECT_EQ(horizontalPosition(POSITION_TOP), AXIS_OTHER);
  EXPECT_EQ(verticalPosition(POSITION_TOP), AXIS_START);
  EXPECT_EQ(verticalPosition(POSITION_BOTTOM), AXIS_END);
}

TEST(FLabelTest, PreferredSizeOfImageSizeAndMargins) {
  HeldWindow<FLabel> label;
  label->setImageSize(16, 12);
  int w = 0, h = 0;
  EXPECT_TRUE(label->computePreferredSize(w, h));
  EXPECT_EQ(w, 16 + 4);
  EXPECT_EQ(h, 12 + 4);
  label->setHorizontalTextPosition(POSITION_LEFT);  // no text: no gap
  label->computePreferredSize(w, h);
  EXPECT_EQ(w, 16 + 4);
}

// Empty tokens are kept, so an unwanted blank line at the start or end of the wrapped text fails
// the comparison.
std::vector<wxString> wrappedLines(const wxString& text) {
  std::vector<wxString> result;
  for (const wxString& line : wxStringTokenize(text, "\n", wxTOKEN_RET_EMPTY_ALL)) result.push_back(line);
  return result;
}

// A line holds 52 characters: 51 letters plus the hyphen, which leaves 60 - 51 = 9 letters for the
// second line.
TEST(FMultiLineLabelTest, LongWordIsCutWithAHyphen) {
  const wxString word(wxUniChar('w'), 60);
  EXPECT_EQ(wrappedLines(FMultiLineLabel::wrap(word)),
            (std::vector<wxString>{wxString(wxUniChar('w'), 51) + "-", wxString(wxUniChar('w'), 9)}));
}

TEST(FMultiLineLabelTest, WrapsAtSpacesAndHyphens) {
  const wxString a(wxUniChar('a'), 40);
  const wxString b(wxUniChar('b'), 20);
  // In these inputs a backslash followed by n breaks the line, while real newlines at the start
  // vanish. A lone backslash and a carriage return are dropped, and a tab becomes a space. The
  // words of 40 and 20 letters fit a line of 52 separately but not together.
  struct Case {
    wxString text;
    std::vector<wxString> expected;
  } cases[] = {
      // Fits: no empty first line.
      {"short text", {"short text"}},
      {"\n\nshort", {"short"}},
      {"one\\ntwo", {"one", "two"}},
      {"a\\b\tc\r", {"ab c"}},
      // A word that does not fit moves down whole, leaving one space behind.
      {a + "   " + b, {a + " ", b}},
      // After a hyphen the word moves whole too: its first letter is not left behind.
      {a + "-" + b, {a + "-", b}},
      // A hyphen that fills the line ends it.
      {wxString(wxUniChar('c'), 51) + "- x", {wxString(wxUniChar('c'), 51) + "-", "x"}},
  };
  for (const Case& c : cases) EXPECT_EQ(wrappedLines(FMultiLineLabel::wrap(c.text)), c.expected) << c.text;
}

// At 2049 characters a text comes back unbroken, although 60 letters in a row are already cut.
TEST(FMultiLineLabelTest, LongTextsStayVerbatim) {
  const wxString text(wxUniChar('z'), 2049);
  EXPECT_EQ(FMultiLineLabel::wrap(text), text);
  HeldWindow<FMultiLineLabel> label;
  // The label keeps the text as it was given and holds the wrapped form beside it, so reading the
  // text back does not expose the inserted breaks.
  label->setText("x\\ny");
  EXPECT_EQ(label->getText(), "x\\ny");
  EXPECT_EQ(label->getWrappedText(), "x\ny");
}

TEST(FStatusBarTest, TextOnlyOnceBuilt) {
  HeldWindow<FStatusBar> bar;
  // Before build() a message leaves the reported text empty, so callers have to build the bar
  // first.
  bar->displayInformation("early");
  EXPECT_EQ(bar->getText(), "");
  bar->build();
  bar->displayError("error");
  EXPECT_EQ(bar->getText(), "error");
  bar->displayWarning("warning");
  EXPECT_EQ(bar->getText(), "warning");
  EXPECT_EQ(bar->getLabel()->getHorizontalAlignment(), ALIGN_LEFT);
  // A frame holds its status bar without placing it.
  HeldWindow<FFrame> frame(nullptr, wxString());  // unnamed: no preferences
  frame->setStatusBar(bar.get());
  EXPECT_EQ(frame->getStatusBar(), bar.get());
  EXPECT_EQ(bar->getParent(), nullptr);
  // Detaches the bar while both windows are still alive.
  frame->setStatusBar(nullptr);
}

TEST(FSeparatorTest, FixedPreferredSize) {
  FSeparator* s = new FSeparator(nullptr, 7, 3);
  // Takes the reference that unref() gives back at the end; the pointer must not be used after
  // that.
  s->ref();
  int w = 0, h = 0;
  EXPECT_TRUE(s->computePreferredSize(w, h));
  EXPECT_EQ(w, 7);
  EXPECT_EQ(h, 3);
  s->unref();
}

TEST(FHtmlWindowWxTest, LinkTargetIsOneWord) {
  // The target holds a space, a quote and parentheses, which would split the command or close it
  // early if they were not quoted.
  const wxString target = "http://x.org/a b\") (framework 'quit";
  const wxString command = FHtmlWindowWx::linkCommand(target);
  EXPECT_EQ(command, "(framework 'launch-url " + quoteScriptString(target) + ")");
  // Strips the outer parentheses, since the splitter is given the words alone. The quoted target
  // must come back as the third word, unchanged.
  const QsArray<wxString> words = splitCommandWords(command.Mid(1, command.length() - 2));
  ASSERT_EQ(words.size(), 3);
  EXPECT_EQ(words[2], target);
}

}  // namespace
