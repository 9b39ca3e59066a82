/*
 * Pins down how makeMultilineText wraps a text to a width and reports the number of lines through
 * an optional pointer. A table of worked cases fixes the exact breaks, hyphens and escapes, and
 * single tests cover input that comes back unchanged, the narrowest width and characters beyond 16
 * bits. The last test checks general rules over generated texts instead of exact results.
 */
#include "framework/foundation/MessageFunctions.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct WrapCase {
  const char* text;
  int width;
  // Asks for a line feed in front of the text; it appears only if the text needs no other break.
  bool leadingBreak;
  const char* expected;
  // A leading break is not counted: "\nabc" is 1 line.
  int lineCount;
};

}  // namespace

TEST(MakeMultilineTextTest, WrapsAsTheTableSays) {
  // At width 5, "abc " keeps its space, but in "abcd efg" the space would be the fifth character
  // and gives way to the break. A word without a break point is split with a hyphen that counts in
  // the width: "abcdefgh" at 4 gives "abc-", "def-", "gh". A written backslash and n become a
  // break, and any other escape loses its backslash.
  const WrapCase cases[] = {
      {"abc defgh", 5, false, "abc \ndefgh", 2},
      {"abcd efg", 5, false, "abcd\nefg", 2},
      {"abcdefgh", 4, false, "abc-\ndef-\ngh", 3},
      {"well-known", 7, false, "well-\nknown", 2},
      {"abc", 10, true, "\nabc", 1},
      {"a\\nb", 10, false, "a\nb", 2},
      {"\n\nabc", 10, false, "\nabc", 1},
      {"short", 10, false, "short", 1},
      {"one two three", 6, false, "one \ntwo \nthree", 3},
      {"one two three", 7, false, "one two\nthree", 2},
      {"a\tb\rc", 10, false, "a bc", 1},
      {"a\\qb", 10, false, "aqb", 1},
      {"ab-cd", 3, false, "ab-\ncd", 2},
      {"abc-de", 3, false, "abc\n-de", 2},
      {"ab    cdef", 5, false, "ab  \ncdef", 2},
      {"ab  cdefg", 6, false, "ab \ncdefg", 2},
  };
  for (const WrapCase& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + std::to_string(c.width));
    // No wrap can give -5, so a count that was never written shows.
    int lines = -5;
    EXPECT_EQ(makeMultilineText(c.text, c.width, c.leadingBreak, &lines), c.expected);
    EXPECT_EQ(lines, c.lineCount);
  }
}

TEST(MakeMultilineTextTest, LeadingBreakIsDroppedWhenABreakWasNeeded) {
  int lines = 0;
  EXPECT_EQ(makeMultilineText("abc defgh", 5, true, &lines), "abc \ndefgh");
  EXPECT_EQ(lines, 2);
}

TEST(MakeMultilineTextTest, TooLongOrEmptyTextComesBackUnchanged) {
  // One character over the limit: the text comes back as it was and the count keeps its 42. At
  // 2048 the wrapping still takes place.
  const wxString longText(wxUniChar('a'), 2049);
  int lines = 42;
  EXPECT_EQ(makeMultilineText(longText, 10, false, &lines), longText);
  EXPECT_EQ(lines, 42);
  EXPECT_EQ(makeMultilineText("", 10, true, &lines), "");
  EXPECT_EQ(lines, 42);
  const wxString limit(wxUniChar('a'), 2048);
  EXPECT_NE(makeMultilineText(limit, 10, false, &lines), limit);
}

TEST(MakeMultilineTextTest, WidthBelowOneLeavesTheTextAsItIs) {
  for (int width : {0, -1, -100}) {
    SCOPED_TRACE(width);
    int lines = 42;
    // Even the written escape stays as it is, so the text is not processed at all.
    EXPECT_EQ(makeMultilineText("abc defgh-x\\n", width, true, &lines), "abc defgh-x\\n");
    EXPECT_EQ(lines, 42);
  }
}

TEST(MakeMultilineTextTest, NarrowestWidthEndsAndKeepsEveryLetter) {
  int lines = 0;
  // Width 1 leaves no room for a letter and a hyphen, so only the letters and the end of the loop
  // are checked, not the line lengths.
  const wxString wrapped = makeMultilineText("ab cd-ef", 1, false, &lines);
  wxString letters;
  for (wxUniChar c : wrapped)
    if (c >= wxUniChar(L'a') && c <= wxUniChar(L'z')) letters += c;
  EXPECT_EQ(letters, "abcdef");
  EXPECT_GT(lines, 1);
}

TEST(MakeMultilineTextTest, CallerStringIsUntouchedAndNullCountIsAllowed) {
  const wxString text = "a\\nb\tc";
  // After the break, "b c" is exactly 3 wide and fits.
  EXPECT_EQ(makeMultilineText(text, 3, false, nullptr), "a\nb c");
  EXPECT_EQ(text, "a\\nb\tc");
}

TEST(MakeMultilineTextTest, CharactersBeyondSixteenBitsAreKeptWhole) {
  // Two characters of four bytes each. Counted as UTF-16 units they would take 4 and overrun the
  // width of 3; counted whole they take 2, and the space becomes the break.
  const wxString text = wxString::FromUTF8("\xF0\x9F\x98\x80\xF0\x9F\x98\x80 ab");
  int lines = 0;
  EXPECT_EQ(makeMultilineText(text, 3, false, &lines), wxString::FromUTF8("\xF0\x9F\x98\x80\xF0\x9F\x98\x80\nab"));
  EXPECT_EQ(lines, 2);
}

namespace {

// Drops what wrapping may add or remove. Both sides go through it, because the input has spaces,
// hyphens and line feeds of its own.
wxString withoutSeparators(const wxString& text) {
  wxString letters;
  for (wxUniChar c : text)
    if (c != ' ' && c != '-' && c != '\n') letters += c;
  return letters;
}

}  // namespace

// Over many generated texts: the letters survive in order; from width 2 on, lines respect the
// width and the line count matches the breaks. (At width 1 a split word's two characters overrun
// the line, and a break made for a first space is dropped with the leading line feed.)
TEST(MakeMultilineTextTest, GeneratedTextsKeepTheirLettersAndFitTheWidth) {
  const wchar_t alphabet[] = L"abcxyz  -\n";
  // The fixed seed gives the same 3000 texts in each run, so a failure can be repeated. The
  // unsigned arithmetic wraps by definition.
  unsigned state = 12345;
  auto next = [&state]() {
    state = state * 1103515245u + 12345u;
    return (state >> 16) & 0x7fff;
  };
  for (int round = 0; round < 3000; ++round) {
    wxString text;
    const int length = 1 + static_cast<int>(next() % 60);
    // The - 1 leaves out the terminating null: 11 elements, 10 to choose from, two of them spaces.
    for (int i = 0; i < length; ++i) text += alphabet[next() % (sizeof(alphabet) / sizeof(wchar_t) - 1)];
    const int width = 1 + static_cast<int>(next() % 12);
    const bool leading = next() % 4 == 0;
    SCOPED_TRACE(text + " / " + std::to_string(width));
    int lines = -1;
    const wxString wrapped = makeMultilineText(text, width, leading, &lines);
    ASSERT_EQ(withoutSeparators(wrapped), withoutSeparators(text));
    if (width < 2) continue;
    const bool startsWithBreak = !wrapped.empty() && wrapped[0] == '\n';
    const int feeds = static_cast<int>(wrapped.Freq('\n'));
    // A single line behind a leading break has one feed but counts as 1; otherwise each feed adds
    // a line, so "a\nb" gives 2.
    EXPECT_EQ(lines, startsWithBreak && lines == 1 ? 1 : feeds + 1);
    size_t lineStart = 0;
    // Runs one step past the last character, so that the final line, which has no feed after it,
    // is measured too.
    for (size_t i = 0; i <= wrapped.length(); ++i) {
      if (i == wrapped.length() || wrapped[i] == '\n') {
        EXPECT_LE(static_cast<int>(i - lineStart), width);
        lineStart = i + 1;
      }
    }
  }
}
