/*
 * Wraps a label's text once, when it is set, and measures and paints from that stored result.
 * Wrapping first cleans the text, then makes one pass that copies characters while counting those
 * on the current line, going back over the output when a word turns out not to fit. Measuring and
 * painting split the result at its line breaks and advance by the same height per line, so the two
 * must be changed together.
 */
#include "framework/widgets/FMultiLineLabel.h"

#include "framework/widgets/FGraphics.h"

#include <wx/tokenzr.h>

#include <algorithm>

namespace {

bool endsWord(wxUniChar c) { return c == ' ' || c == '-' || c == '\n'; }

wxString cleanForWrapping(const wxString& text) {
  wxString clean;
  for (size_t i = 0; i < text.length(); ++i) {
    const wxUniChar c = text[i];
    if (c == '\t') {
      clean += ' ';
    } else if (c == '\r') {
    } else if (c == '\\') {
      if (i + 1 < text.length() && text[i + 1] == 'n') {
        clean += '\n';
        ++i;
      }
    } else {
      clean += c;
    }
  }
  // Leading line breaks are dropped, and a text of nothing else becomes empty.
  const size_t start = clean.find_first_not_of('\n');
  return start == wxString::npos ? wxString() : clean.substr(start);
}

// Lines of a wrapped text, a trailing empty line included.
wxArrayString splitLines(const wxString& text) { return wxStringTokenize(text, "\n", wxTOKEN_RET_EMPTY_ALL); }

}  // namespace

FMultiLineLabel::FMultiLineLabel(FWindow* parent, const wxString& text) : FLabel(parent, text, wxString()) {
  // The base constructor cannot reach this class's override, so the wrapped text is filled here.
  setText(text);
}

wxString FMultiLineLabel::wrap(const wxString& text) {
  // An overlong text is returned as given, without even the cleaning.
  if (text.empty() || text.length() > MAX_WRAPPED_LENGTH) return text;
  const wxString s = cleanForWrapping(text);
  const size_t n = s.length();
  wxString out;
  // count is the number of characters on the current output line; wordStart is the index in s
  // where the current word begins.
  int count = 0;
  size_t wordStart = 0;
  auto skipSpaces = [&](size_t& i) {
    while (i + 1 < n && s[i + 1] == ' ') ++i;
  };
  for (size_t i = 0; i < n; ++i) {
    const wxUniChar c = s[i];
    if (c == '\n') {
      out += c;
      count = 0;
      wordStart = i + 1;
    } else if (c == ' ') {
      // A space is kept only if a letter still fits after it: at count 50 it is added, at 51 it
      // becomes the line break and the spaces after it are skipped.
      if (count + 1 < LINE_LENGTH) {
        out += c;
        ++count;
      } else {
        out += '\n';
        count = 0;
        skipSpaces(i);
      }
      wordStart = i + 1;
    } else if (c == '-') {
      if (count == LINE_LENGTH) {
        out += '\n';
        count = 0;
      }
      out += c;
      // A hyphen that fills the line breaks it at once, so the next word starts at column 0.
      if (++count == LINE_LENGTH) {
        out += '\n';
        count = 0;
        skipSpaces(i);
      }
      wordStart = i + 1;
    } else if (count < LINE_LENGTH) {
      out += c;
      ++count;
    } else {
      size_t wordEnd = i;
      while (wordEnd < n && !endsWord(s[wordEnd])) ++wordEnd;
      const int wordLength = static_cast<int>(wordEnd - wordStart);
      if (wordLength > LINE_LENGTH) {
        // Cut: the line's last letter gives way to a hyphen and starts the next line.
        const wxUniChar last = out.Last();
        out.RemoveLast();
        out += "-\n";
        // A 60-letter word at the start of a line gives 51 letters and a hyphen, then the other 9
        // letters below. wordStart stays put, so a still longer word is cut again.
        out += last;
        out += c;
        count = 2;
        continue;
      }
      // The word moves down whole: what of it is on this line goes, whether a space or a
      // hyphen stands before it, and the spaces before it shrink to one.
      const int onLine = static_cast<int>(i - wordStart);
      out.RemoveLast(static_cast<size_t>(onLine));
      count -= onLine;
      while (out.length() >= 2 && out.Last() == ' ' && out[out.length() - 2] == ' ') {
        out.RemoveLast();
        --count;
      }
      // Dropping spaces can make room: 36 characters, 5 spaces and a 15-letter word shrink to 37 +
      // 15 = 52 and stay on one line. With 40 characters and one space, 41 + 15 = 56, so the word
      // moves down.
      if (count + wordLength > LINE_LENGTH) {
        out += '\n';
        count = 0;
      }
      out += s.substr(wordStart, static_cast<size_t>(wordLength));
      count += wordLength;
      // The loop's increment then lands on the character that ended the word.
      i = wordEnd - 1;
    }
  }
  return out;
}

void FMultiLineLabel::setText(const wxString& text) {
  FLabel::setText(text);
  m_wrappedText = wrap(text);
}

bool FMultiLineLabel::computePreferredSize(int& w, int& h) {
  // A size set by the user is left as it is, whatever the text needs.
  if (!isUserPreferredSize()) {
    int widest = 0;
    int height = 0;
    for (const wxString& line : splitLines(m_wrappedText)) {
      int lw = 0, lh = 0;
      getStringSize(line, lw, lh);
      widest = std::max(widest, lw);
      height += lh + 2;
    }
    storePreferredSize(2 * MARGIN + widest, 2 * MARGIN + height);
  }
  getPreferredSize(w, h);
  return true;
}

void FMultiLineLabel::paint(FGraphics& g) {
  if (!g.getDC()) return;
  g.setColor(getBackgroundColor());
  g.clear();
  g.setFont(getFont());
  int pw, ph;
  computePreferredSize(pw, ph);
  // Centres the preferred height: a height of 100 and a preferred 40 start at 30. A label lower
  // than its text starts at a negative y.
  int y = getHeight() / 2 - ph / 2;
  g.setColor(getForegroundColor());
  for (const wxString& line : splitLines(m_wrappedText)) {
    int lw = 0, lh = 0;
    getStringSize(line, lw, lh);
    g.drawString(line, MARGIN, y);
    y += lh + 2;
  }
}
