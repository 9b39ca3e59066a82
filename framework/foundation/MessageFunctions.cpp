#include "framework/foundation/MessageFunctions.h"

#include "framework/services/FLocalizationServer.h"
#include "kernel/KMessageServer.h"

#include <wx/msgdlg.h>

#include <cstdarg>
#include <cwchar>
#include <optional>

namespace {

wchar_t s_messageBuffer[kMessageBufferSize];

// Formats into the shared buffer and copies the text out.
wxString formatMessage(const wchar_t* format, va_list args) {
  // The C library leaves the cut text in place when it does not fit; terminate it here.
  vswprintf(s_messageBuffer, kMessageBufferSize, format, args);
  s_messageBuffer[kMessageBufferSize - 1] = L'\0';
  return wxString(s_messageBuffer);
}

// The kernel's display operations format again: the finished text goes in as the argument of a
// format that copies it.
int errorDialog(const wxString& text) { return KMessageServer::displayErrorDialog(L"%ls", text.wc_str()); }
int informationDialog(const wxString& text) {
  return KMessageServer::displayInformationDialog(L"%ls", text.wc_str());
}
int warningDialog(const wxString& text) { return KMessageServer::displayWarningDialog(L"%ls", text.wc_str()); }
int questionDialog(const wxString& text) { return KMessageServer::displayQuestionDialog(L"%ls", text.wc_str()); }
int informationStatus(const wxString& text) {
  KMessageServer::displayInformationStatus(L"%ls", text.wc_str());
  return 0;
}

using KernelCall = int (*)(const wxString&);

// The kernel's answer, or nothing for a null format (nothing is formatted or shown).
std::optional<int> show(KernelCall call, const wchar_t* format, va_list args) {
  if (!format) return std::nullopt;
  return call(formatMessage(format, args));
}

int shownResult(const std::optional<int>& answer) { return answer ? 1 : -1; }

}  // namespace

int printError(const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  const std::optional<int> answer = show(errorDialog, format, args);
  va_end(args);
  return shownResult(answer);
}

int printInfo(const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  const std::optional<int> answer = show(informationDialog, format, args);
  va_end(args);
  return shownResult(answer);
}

int printWarning(const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  const std::optional<int> answer = show(warningDialog, format, args);
  va_end(args);
  return shownResult(answer);
}

int printQuestion(const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  const std::optional<int> answer = show(questionDialog, format, args);
  va_end(args);
  if (!answer) return -1;
  if (*answer < 0 || *answer > 2) return 2;
  return *answer == 2 ? 1 : 0;
}

int printMessage(const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  const std::optional<int> answer = show(informationStatus, format, args);
  va_end(args);
  return shownResult(answer);
}

int printBug(const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  const std::optional<int> answer = show(errorDialog, format, args);
  va_end(args);
  return shownResult(answer);
}

int printLog(const wchar_t*, ...) { return 1; }

long messageBoxStyle(int flags) {
  long style = wxICON_INFORMATION | wxCENTRE;
  if (flags & 2) style |= wxOK;
  return style;
}

int messageBox(int flags, const wchar_t* format, ...) {
  if (!format) return wxID_OK;
  va_list args;
  va_start(args, format);
  const wxString text = formatMessage(format, args);
  va_end(args);
  const wxString caption = FLocalizationServer::getText("message");
  wxMessageDialog dialog(nullptr, text, caption, messageBoxStyle(flags), wxDefaultPosition);
  dialog.ShowModal();
  return wxID_OK;
}

namespace {

// Tabs become spaces, carriage returns go, backslash-n becomes a line feed and any other
// backslash is dropped (the character after it stays).
std::wstring normaliseForWrapping(const std::wstring& text) {
  std::wstring out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const wchar_t c = text[i];
    if (c == L'\t') {
      out += L' ';
    } else if (c == L'\r') {
      continue;
    } else if (c == L'\\') {
      if (i + 1 < text.size() && text[i + 1] == L'n') {
        out += L'\n';
        ++i;
      }
    } else {
      out += c;
    }
  }
  return out;
}

bool isWrapSeparator(wchar_t c) { return c == L'\n' || c == L' ' || c == L'-'; }

// The scan of the wrapping: the output so far, where its current line starts, where the last
// separator written on that line ends, the column and the number of breaks made.
class LineWrapper {
public:
  LineWrapper(const std::wstring& text, int width) : m_text(text), m_width(width) {}

  std::wstring wrap(bool leadingBreak, int* lineCount) {
    size_t i = 0;
    if (leadingBreak || (!m_text.empty() && m_text[0] == L'\n')) {
      m_out += L'\n';
      startLine();
      while (i < m_text.size() && m_text[i] == L'\n') ++i;
    }
    m_wordStart = i;
    while (i < m_text.size()) i = step(i);
    if (m_breaks > 0 && !m_out.empty() && m_out[0] == L'\n') m_out.erase(0, 1);
    if (lineCount) *lineCount = m_breaks + 1;
    return m_out;
  }

private:
  // Handles the character at i; returns the index of the next one to look at.
  size_t step(size_t i) {
    const wchar_t c = m_text[i];
    if (c == L'\n') {
      m_out += c;
      breakDone();
      m_wordStart = i + 1;
      return i + 1;
    }
    if (c == L' ') {
      if (m_column + 1 < m_width) {
        m_out += c;
        ++m_column;
        m_separatorEnd = m_out.size();
        m_wordStart = i + 1;
        return i + 1;
      }
      newLine();
      return m_wordStart = skipSpaces(i + 1);
    }
    if (c == L'-') {
      if (m_column == m_width) newLine();
      m_out += c;
      ++m_column;
      m_separatorEnd = m_out.size();
      size_t next = i + 1;
      if (m_column == m_width) {
        newLine();
        next = skipSpaces(next);
      }
      return m_wordStart = next;
    }
    if (m_column < m_width) {
      m_out += c;
      ++m_column;
      return i + 1;
    }
    return wrapWord(i);
  }

  // The line is full inside a word.
  size_t wrapWord(size_t i) {
    size_t wordEnd = i;
    while (wordEnd < m_text.size() && !isWrapSeparator(m_text[wordEnd])) ++wordEnd;
    const int wordLength = static_cast<int>(wordEnd - m_wordStart);
    if (wordLength > m_width) {
      // Split: the line's last character gives way to a hyphen and opens the next line.
      const wchar_t moved = m_out.back();
      m_out.back() = L'-';
      m_out += L'\n';
      breakDone();
      m_out += moved;
      m_out += m_text[i];
      m_column = 2;
      m_wordStart = i - 1;
      return i + 1;
    }
    // Move the word as a whole: cut the line back to its last separator, a run of trailing
    // spaces kept as one (none on a line of spaces alone).
    m_out.erase(m_separatorEnd);
    size_t kept = m_out.size();
    while (kept > m_lineStart && m_out[kept - 1] == L' ') --kept;
    if (kept < m_out.size()) m_out.erase(kept == m_lineStart ? kept : kept + 1);
    int column = static_cast<int>(m_out.size() - m_lineStart);
    if (wordLength > m_width - column) {
      newLine();
      column = 0;
    }
    m_separatorEnd = m_out.size();
    m_out.append(m_text, m_wordStart, wordEnd - m_wordStart);
    m_column = column + wordLength;
    return wordEnd;
  }

  size_t skipSpaces(size_t i) const {
    while (i < m_text.size() && m_text[i] == L' ') ++i;
    return i;
  }
  void newLine() {
    m_out += L'\n';
    breakDone();
  }
  void breakDone() {
    ++m_breaks;
    startLine();
  }
  void startLine() {
    m_column = 0;
    m_lineStart = m_separatorEnd = m_out.size();
  }

  const std::wstring& m_text;
  const int m_width;
  std::wstring m_out;
  size_t m_lineStart = 0;
  size_t m_separatorEnd = 0;
  size_t m_wordStart = 0;
  int m_column = 0;
  int m_breaks = 0;
};

}  // namespace

wxString makeMultilineText(const wxString& text, int width, bool leadingBreak, int* lineCount) {
  // A width below 1 leaves no room for any character: nothing to wrap to.
  if (text.length() > 2048 || text.empty() || width < 1) return text;
  const std::wstring normalised = normaliseForWrapping(text.ToStdWstring());
  const std::wstring wrapped = LineWrapper(normalised, width).wrap(leadingBreak, lineCount);
  return wxString(wrapped.data(), wrapped.size());
}
