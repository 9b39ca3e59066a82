#include "framework/foundation/CommandManager.h"
#include "framework/foundation/ScriptQuoting.h"
#include "framework/widgets/FHtmlWindowWx.h"
#include "framework/widgets/FLabel.h"
#include "framework/widgets/FMultiLineLabel.h"
#include "framework/widgets/FSeparator.h"
#include "framework/widgets/FStatusBar.h"
#include "framework/widgets/tests/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <wx/tokenzr.h>

namespace {

struct PlaceCase {
  FLabel::Side side;
  FLabel::Order order;
  int image;
  int text;
};

// Axis of 100 with margins 2, an image of 16, a text of 41, gap 4: every row of the placement
// tables (the vertical ones are the same rows with top for left and bottom for right).
TEST(FLabelTest, PlacesAlongOneAxis) {
  const PlaceCase cases[] = {
      {FLabel::SIDE_CENTER, FLabel::ORDER_OVER, 50 - 8, 50 - 20},
      {FLabel::SIDE_CENTER, FLabel::ORDER_TEXT_FIRST, 50 - 30 + 41 + 4, 50 - 30},
      {FLabel::SIDE_CENTER, FLabel::ORDER_IMAGE_FIRST, 50 - 30, 50 - 30 + 16 + 4},
      {FLabel::SIDE_START, FLabel::ORDER_OVER, 2 + 20 - 8, 2 + 20 - 20},
      {FLabel::SIDE_START, FLabel::ORDER_TEXT_FIRST, 2 + 41 + 4, 2},
      {FLabel::SIDE_START, FLabel::ORDER_IMAGE_FIRST, 2, 2 + 16 + 4},
      {FLabel::SIDE_END, FLabel::ORDER_OVER, 100 - 2 - 20 - 8, 100 - 2 - 20 - 20},
      {FLabel::SIDE_END, FLabel::ORDER_TEXT_FIRST, 100 - 2 - 16, 100 - 2 - 16 - 4 - 41},
      {FLabel::SIDE_END, FLabel::ORDER_IMAGE_FIRST, 100 - 2 - 41 - 16 - 4, 100 - 2 - 41},
      {FLabel::SIDE_NONE, FLabel::ORDER_OVER, 0, 0},
      {FLabel::SIDE_CENTER, FLabel::ORDER_NONE, 0, 0},
  };
  for (const PlaceCase& c : cases) {
    const FLabel::Places p = FLabel::place(c.side, c.order, 100, 2, 2, 16, 41, 4);
    EXPECT_EQ(p.image, c.image) << c.side << " " << c.order;
    EXPECT_EQ(p.text, c.text) << c.side << " " << c.order;
  }
}

TEST(FLabelTest, AxesReadTheirOwnAlignmentsAndPositions) {
  EXPECT_EQ(FLabel::horizontalSide(ALIGN_LEFT), FLabel::SIDE_START);
  EXPECT_EQ(FLabel::horizontalSide(ALIGN_TOP), FLabel::SIDE_NONE);
  EXPECT_EQ(FLabel::verticalSide(ALIGN_BOTTOM), FLabel::SIDE_END);
  EXPECT_EQ(FLabel::verticalSide(ALIGN_CENTER_LEFT), FLabel::SIDE_NONE);
  EXPECT_EQ(FLabel::horizontalOrder(POSITION_LEFT), FLabel::ORDER_TEXT_FIRST);
  EXPECT_EQ(FLabel::horizontalOrder(POSITION_TOP), FLabel::ORDER_NONE);
  EXPECT_EQ(FLabel::verticalOrder(POSITION_TOP), FLabel::ORDER_TEXT_FIRST);
  EXPECT_EQ(FLabel::verticalOrder(POSITION_BOTTOM), FLabel::ORDER_IMAGE_FIRST);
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

std::vector<wxString> lines(const wxString& text) {
  std::vector<wxString> result;
  for (const wxString& line : wxStringTokenize(text, "\n", wxTOKEN_RET_EMPTY_ALL)) result.push_back(line);
  return result;
}

TEST(FMultiLineLabelTest, LongWordIsCutWithAHyphen) {
  const wxString word(wxUniChar('w'), 60);
  EXPECT_EQ(lines(FMultiLineLabel::wrap(word)),
            (std::vector<wxString>{wxString(wxUniChar('w'), 51) + "-", wxString(wxUniChar('w'), 9)}));
}

TEST(FMultiLineLabelTest, WrapsAtSpacesAndHyphens) {
  const wxString a(wxUniChar('a'), 40);
  const wxString b(wxUniChar('b'), 20);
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
  for (const Case& c : cases) EXPECT_EQ(lines(FMultiLineLabel::wrap(c.text)), c.expected) << c.text;
}

TEST(FMultiLineLabelTest, LongTextsStayVerbatim) {
  const wxString text(wxUniChar('z'), 2049);
  EXPECT_EQ(FMultiLineLabel::wrap(text), text);
  HeldWindow<FMultiLineLabel> label;
  label->setText("x\\ny");
  EXPECT_EQ(label->getText(), "x\\ny");
  EXPECT_EQ(label->getWrappedText(), "x\ny");
}

TEST(FStatusBarTest, TextOnlyOnceBuilt) {
  HeldWindow<FStatusBar> bar;
  bar->displayInformation("early");
  EXPECT_EQ(bar->getText(), "");
  bar->build();
  bar->displayError("error");
  EXPECT_EQ(bar->getText(), "error");
  bar->displayWarning("warning");
  EXPECT_EQ(bar->getText(), "warning");
  EXPECT_EQ(bar->getLabel()->getHorizontalAlignment(), ALIGN_LEFT);
}

TEST(FSeparatorTest, FixedPreferredSize) {
  FSeparator* s = new FSeparator(nullptr, 7, 3);
  s->ref();
  int w = 0, h = 0;
  EXPECT_TRUE(s->computePreferredSize(w, h));
  EXPECT_EQ(w, 7);
  EXPECT_EQ(h, 3);
  s->unref();
}

TEST(FHtmlWindowWxTest, LinkTargetIsOneWord) {
  const wxString target = "http://x.org/a b\") (framework 'quit";
  const wxString command = FHtmlWindowWx::linkCommand(target);
  EXPECT_EQ(command, "(framework 'launch-url " + quoteScriptString(target) + ")");
  const QsArray<wxString> words = splitCommandWords(command.Mid(1, command.length() - 2));
  ASSERT_EQ(words.size(), 3);
  EXPECT_EQ(words[2], target);
}

}  // namespace
