/*
 * Reads scripts of parenthesised forms and runs command lines against a list of registered
 * handlers. A file's bytes go from load through loadText to readForms, which cuts out the
 * outermost forms and has FormReader flatten them into text entries; commandsOfEntries turns those
 * into command lines, and eval splits each line into words and calls the handler named by the
 * first. Handlers have to be registered before eval runs, since a line with an unknown name is
 * skipped without a message. The handler list and the latest entries are static, so nested loads
 * share them.
 */
#include "framework/foundation/CommandManager.h"

#include "framework/foundation/FStringConvert.h"
#include "framework/foundation/Framework.h"
#include "framework/foundation/MessageFunctions.h"
#include "framework/services/FLocalizationServer.h"

#include <wx/ffile.h>
#include <wx/log.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Owns its handlers; destroy deletes them.
QsArray<FunctionHandler*> CommandManager::m_funcList;
bool CommandManager::m_isInitialized = false;
// Entries of the text loaded last; a command that loads another file replaces them.
QsArray<wxString> CommandManager::formEntries;

namespace {

// Made when the library loads, freed when it unloads.
std::unique_ptr<scw_object> s_true = std::make_unique<scw_object>("#t");
std::unique_ptr<scw_object> s_false = std::make_unique<scw_object>("#f");

using Text = std::wstring_view;
constexpr size_t npos = Text::npos;

// The length goes along because a view need not end in a null character.
wxString toWx(Text text) { return wxString(text.data(), text.size()); }

bool equalsIgnoringCase(const wxString& a, const wxString& b) {
  return a.length() == b.length() && a.CmpNoCase(b) == 0;
}

// ---- Words of a command line ----------------------------------------------------------------

enum class WordMode { plain, string, vector };

// Splits a line by choosing a mode before each further word: plain words end at a blank, strings
// at the next double quote. The line shortcut-manager 'add "a b" gives the words shortcut-manager,
// add and a b.
std::vector<std::wstring> commandWords(Text rest) {
  std::vector<std::wstring> words;
  WordMode mode = WordMode::plain;
  for (;;) {
    const wchar_t delimiter = mode == WordMode::plain ? L' ' : L'"';
    const wchar_t separator =
        mode == WordMode::plain ? L' ' : (mode == WordMode::string ? L'"' : L'#');
    const size_t end = rest.find(delimiter);
    const Text word = rest.substr(0, end);
    if (word.empty()) break;
    // Unescaped only after the cut, so an escaped double quote inside the string cannot end it.
    if (mode == WordMode::string)
      words.push_back(unescapeScriptString(toWx(word)).ToStdWstring());
    else
      words.emplace_back(word);
    if (end == npos) break;
    const size_t at = rest.find(separator);
    rest = at == npos ? Text() : rest.substr(at + 1);
    // Blanks and quote marks before the next word are skipped, and the last one skipped decides: a
    // double quote there opens a string. A vector, marked by #3, keeps its blanks and runs to the
    // next double quote or the end of the line.
    size_t counted = 0;
    while (counted < rest.size() &&
           (rest[counted] == L' ' || rest[counted] == L'\'' || rest[counted] == L'"'))
      ++counted;
    if (counted > 0 && rest[counted - 1] == L'"')
      mode = WordMode::string;
    else if (counted + 1 < rest.size() && rest[counted] == L'#' && rest[counted + 1] == L'3')
      mode = WordMode::vector;
    else
      mode = WordMode::plain;
    rest.remove_prefix(counted);
  }
  return words;
}

// ---- The form reader ------------------------------------------------------------------------

// s cut after its first balanced form, and a leading double-quoted text after its closing quote.
Text firstForm(Text s) {
  // Parentheses inside quoted text count as well, which is one reason escapeScriptString escapes
  // them. A form that never closes is returned whole.
  if (!s.empty() && s[0] == L'(') {
    int depth = 0;
    for (size_t i = 0; i < s.size(); ++i) {
      if (s[i] == L'(') ++depth;
      if (s[i] == L')' && --depth == 0) {
        s = s.substr(0, i + 1);
        break;
      }
    }
  }
  if (!s.empty() && s[0] == L'"') {
    const size_t close = s.find(L'"', 1);
    if (close != npos) s = s.substr(0, close + 1);
  }
  return s;
}

// What follows the first blank (when something does), without surrounding double quotes.
Text unquoteAtom(Text s) {
  // A blank followed by "Face" becomes Face. A single blank has nothing after it and comes back
  // unchanged, which FormReader::read tests for.
  const size_t blank = s.find(L' ');
  if (blank != npos && blank + 1 < s.size()) s = s.substr(blank + 1);
  if (!s.empty() && s[0] == L'"' && s.find(L'"', 1) != npos) s = s.substr(1, s.size() - 2);
  return s;
}

// Every run of backslashes becomes one.
std::wstring collapseBackslashes(Text s) {
  std::wstring out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i)
    if (!(s[i] == L'\\' && i + 1 < s.size() && s[i + 1] == L'\\')) out.push_back(s[i]);
  return out;
}

// Flattens nested forms into a list: a form opens an entry with its head, and atoms are appended
// after blanks. The text (custom-set-variables '(a 1) '(b 2)) gives the entries
// custom-set-variables, a 1 and b 2, so the nesting is lost and only the order remains.
class FormReader {
public:
  explicit FormReader(std::vector<std::wstring>& entries) : m_entries(entries) {}

  // Reads the form text t (which begins with its "("), appending its entries; returns where it
  // stopped. depth bounds the recursion whatever the text.
  size_t read(Text t, int depth) {
    size_t blank = t.find(L' ');
    Text head;
    if (blank != npos) {
      head = t.substr(0, blank);
    } else {
      // A form without blank and without ")" (the outermost form, whose ")" the file reader
      // keeps back) is all head: cutting it to nothing would read the same text forever.
      const size_t close = t.rfind(L')');
      head = close == npos ? t : t.substr(0, close);
    }
    const size_t start = head.size();
    if (!head.empty()) head.remove_prefix(1);
    m_entries.emplace_back(unquoteAtom(head));

    size_t pending = npos;
    for (size_t i = start; i < t.size();) {
      const wchar_t c = t[i];
      if (c == L'(') {
        // The same limit as in readForms, with the outermost form counted as 1; the rest of the
        // form is dropped here.
        if (depth >= CommandManager::kMaxFormDepth) return t.size();
        const size_t stop = read(firstForm(t.substr(i)), depth + 1);
        // For a nested form that ends in an atom, stop is the index of its ")" and the 1 steps
        // over it: (a 1) returns 4, so i moves by 5.
        i += stop + 1;
        pending = npos;
      } else if (c == L')') {
        if (pending == npos) {
          ++i;
          continue;
        }
        // Unlike the atoms before it, the last atom keeps its double quotes: (a "x") gives the
        // entry a "x", which commandWords later reads as a string.
        appendToLast(collapseBackslashes(firstForm(t.substr(pending, i - pending))));
        return i;
      } else if (c == L' ' || c == L'\'') {
        if (pending != npos) {
          const Text atom = unquoteAtom(t.substr(pending, i - pending));
          if (atom != L" ") appendToLast(std::wstring(atom));
        }
        // The waiting atom starts at its separator; the next separator or the closing parenthesis
        // shows where it ends.
        pending = i;
        ++i;
      } else if (c == L'#') {
        // A vector takes all that is left up to the form's last ")", blanks and inner parentheses
        // included: (a #3(1 2)) gives the entry a #3(1 2).
        const size_t close = t.rfind(L')');
        const Text vector = t.substr(i, close == npos || close < i ? npos : close - i);
        appendToLast(L" " + std::wstring(vector));
        return i + vector.size();
      } else {
        ++i;
      }
    }
    return t.size();
  }

private:
  void appendToLast(std::wstring text) {
    // There is an entry to extend because read adds the head first. After a nested form, the last
    // entry is the nested one's.
    if (text.empty() || text[0] != L' ') text.insert(text.begin(), L' ');
    m_entries.back() += text;
  }

  std::vector<std::wstring>& m_entries;
};

wxString firstWord(const wxString& entry) { return entry.BeforeFirst(L' '); }

}  // namespace

// ---- Values ---------------------------------------------------------------------------------

scw_object* scw_object::getSharedTrue() { return s_true.get(); }
scw_object* scw_object::getSharedFalse() { return s_false.get(); }
// eval asks this before deleting a callback's result, since the two shared values must survive the
// call.
bool scw_object::isShared(const scw_object* value) {
  return value && (value == s_true.get() || value == s_false.get());
}

// ---- Splitting ------------------------------------------------------------------------------

void split(const wxString& text, const wchar_t& separator, QsArray<wxString>& out) {
  const std::wstring whole = text.ToStdWstring();
  Text rest(whole);
  // Pieces are appended to what out already holds. An empty piece between two separators is kept,
  // but none follows a final separator: with a comma, "a,,b," gives a, an empty text and b.
  while (!rest.empty()) {
    const size_t at = rest.find(separator);
    if (at == npos) {
      out.push_back(toWx(rest));
      break;
    }
    out.push_back(toWx(rest.substr(0, at)));
    rest.remove_prefix(at + 1);
  }
}

QsArray<wxString> splitCommandWords(const wxString& line) {
  const std::wstring text = line.ToStdWstring();
  QsArray<wxString> out;
  for (const std::wstring& word : commandWords(text)) out.push_back(wxString(word));
  return out;
}

// ---- Escapes of double-quoted texts ---------------------------------------------------------

namespace {

// Characters that the file reader or the word splitter would take for syntax (quotes, the
// parentheses of forms, the vector mark, comments, the escape itself) or would change (line
// breaks and tabs read as blanks, runs of blanks read as one).
bool mustEscape(wchar_t c, wchar_t previous, bool last) {
  switch (c) {
    case L'"':
    case L'\\':
    case L'(':
    case L')':
    case L'\'':
    case L'#':
    case L';':
      return true;
    case L' ':
      // Only blanks that would be lost are escaped: of two blanks between a and b the first stays
      // and the second becomes \x20.
      return previous == 0 || previous == L' ' || last;
    default:
      return c < 0x20 || c == 0x7F;
  }
}

int hexDigit(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  return -1;
}

}  // namespace

// The result holds no character that the readers take for syntax, apart from the backslashes of
// the escapes, and no two backslashes in a row, so collapseBackslashes leaves it alone. For
// example, (hi) becomes \x28hi\x29.
wxString escapeScriptString(const wxString& text) {
  const std::wstring in = text.ToStdWstring();
  std::wstring out;
  out.reserve(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    const wchar_t c = in[i];
    if (mustEscape(c, i == 0 ? 0 : in[i - 1], i + 1 == in.size())) {
      static const wchar_t digits[] = L"0123456789abcdef";
      out += L"\\x";
      // Two digits are enough because mustEscape picks only characters below 0x80.
      out.push_back(digits[(c >> 4) & 0xF]);
      out.push_back(digits[c & 0xF]);
    } else {
      out.push_back(c);
    }
  }
  return wxString(out.data(), out.size());
}

wxString unescapeScriptString(const wxString& text) {
  const std::wstring in = text.ToStdWstring();
  if (in.find(L'\\') == npos) return text;
  std::wstring out;
  out.reserve(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] == L'\\' && i + 3 < in.size() && in[i + 1] == L'x') {
      const int high = hexDigit(in[i + 2]);
      const int low = hexDigit(in[i + 3]);
      // A bad digit gives code 0, which the next test turns away together with \x00 and codes from
      // 80 up; the backslash is then copied as it stands.
      const int code = high < 0 || low < 0 ? 0 : high * 16 + low;
      if (code > 0 && code < 0x80) {
        // A decoded character is not looked at again, so \x5cx41 gives the text \x41 and not the
        // letter A.
        out.push_back(static_cast<wchar_t>(code));
        i += 3;
        continue;
      }
    }
    out.push_back(in[i]);
  }
  return wxString(out.data(), out.size());
}

// ---- Functions ------------------------------------------------------------------------------

void CommandManager::build() {
  // Clearing the list first keeps a second build from registering the functions twice.
  destroy();
  Framework::buildGlue();
  m_isInitialized = true;
}

void CommandManager::destroy() {
  // Emptied first, so that a handler's destructor that looks at the list finds no freed record.
  QsArray<FunctionHandler*> functions;
  functions.swap(m_funcList);
  for (FunctionHandler* function : functions) delete function;
  // The built-in functions went with the rest: whoever starts the language next builds them again.
  m_isInitialized = false;
}

bool CommandManager::addFunction(scw_callback callback, const wxString& name, int16_t minArgs,
                                 int16_t maxArgs) {
  // Names are not checked for duplicates; findFunction returns the first match, so an earlier
  // handler hides a later one of the same name.
  m_funcList.push_back(new FunctionHandler(callback, name, minArgs, maxArgs));
  return true;
}

const FunctionHandler* CommandManager::getFunction(int index) {
  return index >= 0 && index < m_funcList.size() ? m_funcList[index] : nullptr;
}

FunctionHandler* CommandManager::findFunction(const wxString& name) {
  for (FunctionHandler* function : m_funcList)
    if (equalsIgnoringCase(function->name, name)) return function;
  return nullptr;
}

// ---- Evaluation -----------------------------------------------------------------------------

void CommandManager::eval(const wxString& command, bool) {
  QsArray<wxString> lines;
  split(command, L'\n', lines);
  for (const wxString& whole : lines) {
    std::wstring line = whole.ToStdWstring();
    if (!line.empty() && line[0] == L'(') {
      // Text after the last ")" is ignored, and a form that is never closed leaves an empty line.
      // For (a b) the index is 4, so the 3 characters a b remain.
      const size_t close = line.rfind(L')');
      line = close == npos ? std::wstring() : line.substr(1, close - 1);
    }
    const wxString name(line.substr(0, line.find(L' ')));
    FunctionHandler* function = findFunction(name);
    if (!function || !function->callback) continue;
    // The handler record is not touched after this line, so a callback may rebuild the function
    // list while it runs.
    const scw_callback callback = function->callback;

    // The words live for the length of the call only.
    std::vector<std::unique_ptr<scw_object>> words;
    for (const std::wstring& word : commandWords(line))
      words.push_back(std::make_unique<scw_object>(wxString(word)));
    std::vector<scw_object*> arguments;
    for (size_t i = 1; i < words.size(); ++i) arguments.push_back(words[i].get());
    arguments.push_back(nullptr);  // a callback that reads one past its count finds null

    // The count leaves out both the command's name and the closing null: a line of three words
    // passes 2.
    scw_object* result =
        callback(static_cast<int>(arguments.size() - 1), arguments.data());
    // A result is deleted here unless it is null, one of the shared values or one of the words,
    // which words frees itself; deleting it then would free it twice.
    bool owned = result && !scw_object::isShared(result);
    for (const auto& word : words)
      if (word.get() == result) owned = false;
    if (owned) delete result;
  }
}

// ---- Files ----------------------------------------------------------------------------------

bool CommandManager::readForms(const char* bytes, size_t size, QsArray<wxString>& entries,
                               wxString* error, int* errorLine) {
  std::vector<std::wstring> read;
  FormReader reader(read);
  // Each way out passes through here, so the entries of forms completed before a fault are still
  // handed over. On success error and errorLine are left untouched.
  auto finish = [&](const char* fault, int line) {
    for (const std::wstring& entry : read) entries.push_back(wxString(entry));
    if (fault) {
      if (error) *error = FLocalizationServer::getText(fault);
      if (errorLine) *errorLine = line;
    }
    return fault == nullptr;
  };

  std::string record;
  int depth = 0;
  int line = 1;
  int formLine = 1;
  for (size_t i = 0; i < size; ++i) {
    const char c = bytes[i];
    if (c == '\0') return finish("script-file-nul-byte", line);
    // This holds inside quoted text too, so a semicolon there has to be escaped. The skip stops
    // just before the line break, which the next round then counts.
    if (c == ';' && i + 1 < size && bytes[i + 1] == ';') {
      // A comment runs to the end of its line, however long the line is.
      while (i + 1 < size && bytes[i + 1] != '\n' && bytes[i + 1] != '\0') ++i;
      continue;
    }
    if (c == '\n') ++line;
    if (c == '(') {
      if (depth == 0) formLine = line;
      if (depth >= kMaxFormDepth) return finish("script-file-too-deep", line);
      ++depth;
    } else if (c == ')') {
      // A ")" with no open form closes nothing; it does not hide the forms after it.
      if (depth == 0) continue;
      if (--depth == 0) {
        // The closing ")" has not been added to the record, and with depth back at 0 it will not
        // be. Converting the whole form at once keeps characters of several bytes together.
        const wxString form = fromUtf8OrLatin1(record.data(), record.size());
        const std::wstring text = form.ToStdWstring();
        reader.read(text, 1);
        record.clear();
      }
    }
    // FormReader separates atoms at blanks only, so line breaks and tabs must become blanks. Text
    // outside the forms is dropped.
    if (depth > 0) record.push_back(c == '\n' || c == '\r' || c == '\t' ? ' ' : c);
  }
  // Reports the line where the outermost open form began, since the end of the text would not help
  // to find it.
  if (depth > 0) return finish("script-file-unclosed-form", formLine);
  return finish(nullptr, 0);
}

QsArray<wxString> CommandManager::commandsOfEntries(const QsArray<wxString>& given) {
  QsArray<wxString> commands;
  if (given.empty()) return commands;
  QsArray<wxString> entries = given;
  for (wxString& entry : entries) entry.Trim(true).Trim(false);

  // The first entry of the whole text decides how all the others are read; with any other kind no
  // commands result.
  const wxString kind = firstWord(entries[0]);
  if (equalsIgnoringCase(kind, "custom-set-variables") ||
      equalsIgnoringCase(kind, "custom-set-default-variables")) {
    const wxString prefix = equalsIgnoringCase(kind, "custom-set-variables")
                                ? "preference-manager 'set-value "
                                : "preference-manager 'set-default-value ";
    // A form written as (quote (a 1)) leaves an entry quote before a 1; only the second is a
    // setting.
    for (int i = 1; i < entries.size(); ++i)
      if (!equalsIgnoringCase(entries[i], "quote")) commands.push_back(prefix + entries[i]);
  } else if (equalsIgnoringCase(kind, "custom-set-shortcuts") && entries.size() > 2) {
    wxString context = entries[0].AfterFirst(L' ').Trim(true).Trim(false);
    // Entries come in pairs, a command and its keys: save followed by ctrl s gives a line starting
    // shortcut-manager 'add save "(ctrl s)". The bound keeps i + 1 inside the list, so a last
    // entry without a partner is dropped.
    for (int i = 1; i < entries.size() - 1;) {
      // A further shortcuts form in the same text changes the context for the pairs after it.
      if (equalsIgnoringCase(firstWord(entries[i]), "custom-set-shortcuts")) {
        context = entries[i].AfterFirst(L' ').Trim(true).Trim(false);
        i += 1;
      } else {
        commands.push_back("shortcut-manager 'add " + entries[i] + " \"(" + entries[i + 1] +
                           ")\" \"" + context);
        i += 2;
      }
    }
  }
  return commands;
}

void CommandManager::load(const wxString& path) {
  wxFFile file;
  {
    wxLogNull quiet;  // a missing file is not an error here
    if (!file.Open(path, "rb")) return;
  }
  std::string bytes;
  char buffer[4096];
  for (;;) {
    // A read shorter than the buffer ends the loop, whether at the end of the file or on an error;
    // what was read until then is loaded.
    const size_t got = file.Read(buffer, sizeof buffer);
    bytes.append(buffer, got);
    if (got < sizeof buffer) break;
  }
  file.Close();
  loadText(bytes.data(), bytes.size(), path);
}

void CommandManager::loadText(const char* bytes, size_t size, const wxString& name) {
  formEntries.clear();
  wxString error;
  int line = 0;
  QsArray<wxString> entries;
  // A fault is reported but does not stop the load: the commands of the forms completed before it
  // still run below.
  if (!readForms(bytes, size, entries, &error, &line))
    printError(L"%ls:%d: %ls", name.wc_str(), line, error.wc_str());
  formEntries = entries;

  // Evaluated from a copy, so that a command that loads another file cannot pull the entries
  // from under this loop.
  for (const wxString& command : commandsOfEntries(entries)) eval(command, false);
}
