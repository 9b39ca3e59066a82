/*
 * Drives the command language from its text side: lines given to eval, files given to load, and
 * the splitting and escaping of words beneath them. The registered functions do no real work; they
 * write what they received into s_calls, and a test compares that journal with the calls it
 * expects, in order. Every fixture test starts from an emptied function list and its own temporary
 * folder, because the list and the journal are shared by the whole process. The later tests cover
 * broken files, which report through a recording message manager, and functions that load or
 * evaluate again while one is running.
 */
#include "framework/foundation/CommandManager.h"
#include "framework/testing/RecordingMessageManager.h"
#include "kernel/KMessageServer.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/filename.h>

#include <string>
#include <vector>

namespace {

// What the registered functions heard: "name:word|word|...".
std::vector<std::string> s_calls;

// Gives one journal entry, such as "alpha:x|y", or "alpha:" when there are no words. The text is
// converted as UTF-8 explicitly, so that accented words compare byte for byte whatever the locale.
std::string join(const char* name, int count, scw_object** words) {
  std::string call = std::string(name) + ":";
  for (int i = 0; i < count; ++i) {
    // Appended piece by piece: g++ 12 at -O3 raises a false -Wrestrict on "literal" + string.
    if (i) call += '|';
    call += words[i]->text.ToStdString(wxConvUTF8);
  }
  return call;
}

scw_object* alpha(int count, scw_object** words) {
  s_calls.push_back(join("alpha", count, words));
  return new scw_object("result");  // freed by the evaluator
}
scw_object* beta(int count, scw_object** words) {
  s_calls.push_back(join("beta", count, words));
  return scw_object::getSharedTrue();  // never freed
}
// Registered as "ALPHA" after alpha, and differs from it only in the name it journals, which shows
// which of the two registrations answered.
scw_object* second(int count, scw_object** words) {
  s_calls.push_back(join("second", count, words));
  return nullptr;
}
wxString s_nestedFile;  // loaded by the key "nested"

// Stands in for the preference manager. The loader sends the action in words[0] and the key in
// words[1], so the count is tested before the key is read; the key "nested" starts a second load
// while the first is still under way.
scw_object* prefs(int count, scw_object** words) {
  s_calls.push_back(join("preference-manager", count, words));
  if (count >= 2 && words[1]->text == "nested") CommandManager::load(s_nestedFile);
  return words[0];  // one of its own words: not freed twice
}
scw_object* shortcuts(int count, scw_object** words) {
  s_calls.push_back(join("shortcut-manager", count, words));
  return nullptr;
}

class CommandManagerTest : public ::testing::Test {
protected:
  // The order of registration matters: tests look functions up by index, 0 being "Alpha" and 3
  // "preference-manager". The destroy at the start drops whatever an earlier test left in the
  // shared list.
  void SetUp() override {
    CommandManager::destroy();
    s_calls.clear();
    CommandManager::addFunction(alpha, "Alpha", 0, -1);
    CommandManager::addFunction(beta, "beta", 0, -1);
    CommandManager::addFunction(second, "ALPHA", 0, -1);
    CommandManager::addFunction(prefs, "preference-manager", 1, 3);
    CommandManager::addFunction(shortcuts, "shortcut-manager", 3, 4);
    // CreateTempFileName creates an empty file to reserve a unique name. That file has to go
    // before a folder can take the same name.
    m_folder = wxFileName::CreateTempFileName("cmdmgr");
    wxRemoveFile(m_folder);
    wxFileName::Mkdir(m_folder);
  }
  void TearDown() override {
    CommandManager::destroy();
    wxFileName::Rmdir(m_folder, wxPATH_RMDIR_RECURSIVE);
  }

  // Binary mode keeps NUL, line ends and Latin-1 bytes exactly as given. The file is closed when
  // the function returns, so a load that follows sees all of it. Each call overwrites the same
  // file.scm, so two files needed at once must have different names.
  wxString writeFile(const std::string& bytes) {
    const wxString path = m_folder + "/file.scm";
    wxFFile file(path, "wb");
    file.Write(bytes.data(), bytes.size());
    return path;
  }

  wxString m_folder;
};

}  // namespace

TEST(SplitTest, PiecesBetweenSeparators) {
  struct Case {
    const char* text;
    std::vector<std::string> pieces;
  };
  // Only a separator at the very end yields no empty piece: "a," gives one piece, while ",a" and
  // "a,,b" keep their empty ones. Empty text gives no pieces at all.
  const Case cases[] = {{"", {}},
                        {"a", {"a"}},
                        {"a,b", {"a", "b"}},
                        {"a,", {"a"}},
                        {"a,,b", {"a", "", "b"}},
                        {",a", {"", "a"}}};
  for (const Case& c : cases) {
    QsArray<wxString> out;
    split(c.text, L',', out);
    std::vector<std::string> got;
    for (const wxString& piece : out) got.push_back(piece.ToStdString());
    EXPECT_EQ(got, c.pieces) << c.text;
  }
}

TEST(SplitCommandWordsTest, ThreeModes) {
  struct Case {
    const char* line;
    std::vector<std::string> words;
  };
  // The first word has to start at the first character, so a leading blank leaves the list empty.
  // Runs of blanks between plain words count as one, quote marks before a symbol are dropped, an
  // empty quoted text yields no word, and a missing closing quote lets the text run to the end of
  // the line.
  const Case cases[] = {
      {"f 'sym \"two words\" 12", {"f", "sym", "two words", "12"}},
      {"f #3(1 2 3)", {"f", "#3(1 2 3)"}},
      {"f", {"f"}},
      {"f   a    b", {"f", "a", "b"}},
      {"f \"\" after", {"f", "after"}},
      {"f x \"\"", {"f", "x"}},
      {"f ''set-value key", {"f", "set-value", "key"}},
      {"f \"a  b\"", {"f", "a  b"}},
      {"", {}},
      {" leading", {}},
      {"f \"unclosed text", {"f", "unclosed text"}},
      {"f #3(1 2 3) \"x\" #3", {"f", "#3(1 2 3) ", "3(1", "2", "3)", "x", "#3"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> got;
    for (const wxString& word : splitCommandWords(c.line)) got.push_back(word.ToStdString());
    EXPECT_EQ(got, c.words) << c.line;
  }
}

TEST_F(CommandManagerTest, NameIgnoresCaseWithOrWithoutParentheses) {
  CommandManager::eval("(aLPha x)", true);
  CommandManager::eval("ALPHA y", false);
  // The first registration of a name answers, never the later one.
  EXPECT_EQ(s_calls, (std::vector<std::string>{"alpha:x", "alpha:y"}));
}

// Each line of the text is a command of its own, run from top to bottom; empty text calls nothing.
TEST_F(CommandManagerTest, LinesCallFunctionsInOrder) {
  CommandManager::eval("(beta 1)\n(alpha 2)");
  EXPECT_EQ(s_calls, (std::vector<std::string>{"beta:1", "alpha:2"}));
  s_calls.clear();
  CommandManager::eval("");
  EXPECT_TRUE(s_calls.empty());
}

// The vector arrives as a single word with its inner blanks, so a function has to take it apart
// itself. A call without arguments still reaches the function, with a count of zero.
TEST_F(CommandManagerTest, WordsReachTheFunction) {
  CommandManager::eval("(alpha 'sym \"two words\" 42)");
  CommandManager::eval("(alpha #3(1.5 2 -3))");
  CommandManager::eval("(alpha)");
  EXPECT_EQ(s_calls, (std::vector<std::string>{"alpha:sym|two words|42", "alpha:#3(1.5 2 -3)",
                                               "alpha:"}));
}

TEST_F(CommandManagerTest, UnknownBrokenAndEmptyLinesDoNothing) {
  for (const char* text : {"(gamma 1)", "(alpha 1", "()", "(", ")", "\n\n", " alpha", "alpha\r"})
    CommandManager::eval(text);
  // "(alpha 1" has no ")" and becomes empty; "alpha\r" keeps its carriage return in the name.
  EXPECT_TRUE(s_calls.empty());
}

// A name registered twice keeps both places in the list, which makes five entries here although
// "Alpha" and "ALPHA" are the same name to a lookup. An index past the end or below zero gives
// null.
TEST_F(CommandManagerTest, FunctionsAreListedInRegistrationOrder) {
  EXPECT_EQ(CommandManager::getNumberOfFunctions(), 5);
  EXPECT_EQ(CommandManager::getFunction(0)->name, "Alpha");
  EXPECT_EQ(CommandManager::getFunction(3)->minArgs, 1);
  EXPECT_EQ(CommandManager::getFunction(3)->maxArgs, 3);
  EXPECT_EQ(CommandManager::getFunction(5), nullptr);
  EXPECT_EQ(CommandManager::getFunction(-1), nullptr);
}

// What SetUp registered is lost in build, so functions of one's own have to be added after it.
TEST_F(CommandManagerTest, BuildStartsAgainFromAnEmptyList) {
  CommandManager::build();
  EXPECT_TRUE(CommandManager::isInitialized());
  EXPECT_EQ(CommandManager::findFunction("alpha"), nullptr);
}

// destroy frees the built-ins with the rest, so it must say the language is no longer started:
// a caller that builds only when it is not would otherwise go on without them.
TEST_F(CommandManagerTest, DestroyEndsTheInitialisedLanguage) {
  CommandManager::build();
  // "framework" is not registered by the fixture, so finding it proves that build put its own
  // functions in the list before destroy empties it.
  ASSERT_NE(CommandManager::findFunction("framework"), nullptr);
  CommandManager::destroy();
  EXPECT_FALSE(CommandManager::isInitialized());
  EXPECT_EQ(CommandManager::getNumberOfFunctions(), 0);
}

// beta returns the same shared object each time. Were the evaluator to free it like an ordinary
// result, the second round would already use a dead object.
TEST_F(CommandManagerTest, SharedBooleansOutliveEveryEvaluation) {
  for (int i = 0; i < 3; ++i) CommandManager::eval("beta");
  EXPECT_EQ(scw_object::getSharedTrue()->text, "#t");
  EXPECT_EQ(scw_object::getSharedFalse()->text, "#f");
}

TEST_F(CommandManagerTest, PreferenceFileEvaluatesOneCommandPerEntry) {
  CommandManager::load(writeFile(";; Pref File\n"
                                 "\n"
                                 "(custom-set-variables \n"
                                 "(quote (grid-size 12))\n"
                                 "(quote (title \"My  scene\"))\n"
                                 "(quote (back-colour #3(0.1 0.2 0.3)))\n"
                                 "(quote (snap #t))\n"
                                 ")\n"));
  // Each quoted pair turns into one call with the action, the key and the value. The two blanks
  // inside "My  scene" come back as one, which is why escapeScriptString has to protect runs of
  // blanks.
  EXPECT_EQ(s_calls,
            (std::vector<std::string>{"preference-manager:set-value|grid-size|12",
                                      "preference-manager:set-value|title|My scene",
                                      "preference-manager:set-value|back-colour|#3(0.1 0.2 0.3)",
                                      "preference-manager:set-value|snap|#t"}));
  // The vector is one entry: no further entry for the numbers inside it.
  EXPECT_EQ(CommandManager::getFormEntries().size(), 9);
}

// The head of the form picks the action: default variables are sent as set-default-value, and an
// unknown head sends nothing. A file that does not exist is likewise passed over without a call.
TEST_F(CommandManagerTest, DefaultVariablesAndOtherKinds) {
  CommandManager::load(writeFile("(custom-set-default-variables (quote (a 1)))"));
  EXPECT_EQ(s_calls, (std::vector<std::string>{"preference-manager:set-default-value|a|1"}));
  s_calls.clear();
  CommandManager::load(writeFile("(something-else (quote (a 1)))"));
  EXPECT_TRUE(s_calls.empty());
  CommandManager::load(m_folder + "/missing.scm");
  EXPECT_TRUE(s_calls.empty());
}

// After the context, the forms are taken in pairs, a key and then its command. The key loses its
// parentheses while the command keeps them, since it is itself a script to be evaluated later:
// (ctrl-o) (open) gives ctrl-o and "(open)".
TEST_F(CommandManagerTest, ShortcutFileBuildsAddCommands) {
  CommandManager::load(writeFile("(custom-set-shortcuts global (ctrl-s) (save-file) (ctrl-o) (open))"));
  // The context text is left without its closing quote.
  EXPECT_EQ(s_calls, (std::vector<std::string>{"shortcut-manager:add|ctrl-s|(save-file)|global",
                                               "shortcut-manager:add|ctrl-o|(open)|global"}));
}

TEST_F(CommandManagerTest, FormWithoutBlankEndsItsHead) {
  // The outermost form of this file has neither blank nor ")" once its last ")" is held back.
  CommandManager::load(writeFile("(custom-set-variables)"));
  ASSERT_EQ(CommandManager::getFormEntries().size(), 1);
  EXPECT_EQ(CommandManager::getFormEntries()[0], "custom-set-variables");
}

// The comment ends in a complete form that would set a to 1. If so long a line were read in
// pieces, its tail would no longer begin with ";;" and that form would run.
TEST_F(CommandManagerTest, LongCommentLineStaysAComment) {
  CommandManager::load(writeFile(";; " + std::string(600, 'x') + " (custom-set-variables (quote (a 1)))\n"
                                 "(custom-set-variables (quote (b 2)))\n"));
  EXPECT_EQ(s_calls, (std::vector<std::string>{"preference-manager:set-value|b|2"}));
}

// A ")" with no form open is passed over, and reading goes on with the next form.
TEST_F(CommandManagerTest, StrayClosingParenthesisHidesNothing) {
  CommandManager::load(writeFile(")\n(custom-set-variables (quote (b 2)))\n"));
  EXPECT_EQ(s_calls, (std::vector<std::string>{"preference-manager:set-value|b|2"}));
}

// The first text is valid UTF-8; the second holds a lone E9 byte, which is not, and is read as
// Latin-1. Having both in one file shows that one such byte does not change how the other text is
// read.
TEST_F(CommandManagerTest, Utf8AndLatin1TextsReadAsWritten) {
  CommandManager::load(writeFile("(custom-set-variables (quote (name \"Caf\xC3\xA9\")) "
                                 "(quote (old \"Caf\xE9\")))"));
  ASSERT_EQ(s_calls.size(), 2u);
  EXPECT_EQ(s_calls[0], "preference-manager:set-value|name|Caf\xC3\xA9");
  EXPECT_EQ(s_calls[1], "preference-manager:set-value|old|Caf\xC3\xA9");
}

// The parameter is the faulty text that ends the file and the line number the report must give.
class CommandFileFaultTest : public CommandManagerTest,
                             public ::testing::WithParamInterface<std::pair<std::string, int>> {
protected:
  void SetUp() override {
    CommandManagerTest::SetUp();
    m_messages = new RecordingMessageManager;
    KMessageServer::setMessageManager(m_messages);
  }
  void TearDown() override {
    KMessageServer::setMessageManager(nullptr);
    CommandManagerTest::TearDown();
  }
  RecordingMessageManager* m_messages = nullptr;
};

// A broken file is reported once, with its line, and the forms before the fault still count.
TEST_P(CommandFileFaultTest, ReportsOnceAndKeepsTheFormsBefore) {
  const std::string fault = GetParam().first;
  const wxString path = writeFile("(custom-set-variables (quote (a 1))\n(quote (b 2)))\n;; next\n" + fault);
  CommandManager::load(path);
  EXPECT_EQ(s_calls, (std::vector<std::string>{"preference-manager:set-value|a|1",
                                               "preference-manager:set-value|b|2"}));
  ASSERT_EQ(m_messages->calls.size(), 1u);
  // Only the start of the message, path and line, is compared, so its wording may change freely.
  const std::wstring expected = path.ToStdWstring() + L":" + std::to_wstring(GetParam().second) + L":";
  EXPECT_EQ(m_messages->calls[0].text.substr(0, expected.size()), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, CommandFileFaultTest,
    ::testing::Values(std::make_pair(std::string("(quote\n (c 3)"), 4),  // never closes
                      std::make_pair(std::string("\n(quote (c \0 3)))", 16), 5),
                      std::make_pair(std::string(100000, '('), 4)),
    [](const auto& info) { return std::string(info.index == 0 ? "Unclosed" : info.index == 1 ? "Nul" : "TooDeep"); });

// The inner file runs to its end in the middle of the outer one, whose remaining entries must
// survive it. The inner file has its own name because writeFile would overwrite it.
TEST_F(CommandManagerTest, CommandMayLoadAnotherFile) {
  s_nestedFile = m_folder + "/inner.scm";
  {
    wxFFile file(s_nestedFile, "wb");
    file.Write(wxString("(custom-set-variables (quote (inner 1)))"));
  }
  CommandManager::load(writeFile("(custom-set-variables (quote (nested 1)) (quote (after 2)))"));
  EXPECT_EQ(s_calls, (std::vector<std::string>{"preference-manager:set-value|nested|1",
                                               "preference-manager:set-value|inner|1",
                                               "preference-manager:set-value|after|2"}));
}

// The inner eval runs while the outer text still has a line to go, so the outer call must not lose
// its place.
TEST_F(CommandManagerTest, CallbackMayEvaluateAgain) {
  CommandManager::addFunction(
      [](int, scw_object**) -> scw_object* {
        CommandManager::eval("(beta inner)");
        return nullptr;
      },
      "outer", 0, 0);
  CommandManager::eval("outer\nalpha after");
  EXPECT_EQ(s_calls, (std::vector<std::string>{"beta:inner", "alpha:after"}));
}

TEST(ScriptEscapeTest, EscapedTextsReadBackAsOneWord) {
  struct Case {
    const char* text;
    const char* escaped;
  };
  // Line breaks and characters with a meaning in scripts become \x and two hexadecimal digits. A
  // blank is escaped at the start, at the end or after another blank, so " a  b " keeps one plain
  // blank between a and b. The backslash is escaped too; otherwise the literal text "\x41" would
  // read back as "A".
  const Case cases[] = {
      {"plain words", "plain words"},
      {"say \"hi\"", "say \\x22hi\\x22"},
      {"back\\slash", "back\\x5cslash"},
      {"two\nlines\r", "two\\x0alines\\x0d"},
      {" a  b ", "\\x20a \\x20b\\x20"},
      {"(x) #3 ;; it's", "\\x28x\\x29 \\x233 \\x3b\\x3b it\\x27s"},
      {"\\x41", "\\x5cx41"},
  };
  for (const Case& c : cases) {
    const wxString escaped = escapeScriptString(c.text);
    EXPECT_EQ(escaped, c.escaped) << c.text;
    EXPECT_EQ(unescapeScriptString(escaped), c.text) << c.text;
    // Inside quotes splitCommandWords undoes the escapes itself, so a function receives the
    // original text and must not unescape it again.
    const QsArray<wxString> words = splitCommandWords("f key \"" + escaped + "\"");
    ASSERT_EQ(words.size(), 3) << c.text;
    EXPECT_EQ(words[2], c.text);
  }
}

TEST(ScriptEscapeTest, OnlyWellFormedEscapesAreRead) {
  // Plain words keep their backslashes; so do escapes without two digits, of NUL or above 7F.
  EXPECT_EQ(splitCommandWords("f a\\x41")[1], "a\\x41");
  for (const char* kept : {"\\x4", "\\xg1", "\\x00", "\\x80", "\\y41", "end\\"})
    EXPECT_EQ(unescapeScriptString(kept), kept);
  // Both values lie in the accepted range of 01 to 7F: 41 is "A" and 7E is "~".
  EXPECT_EQ(unescapeScriptString("\\x41\\x7e"), "A~");
}
