/*
 * Checks that dropped files turn into script commands that open exactly the named file, and that
 * the quoting behind this keeps a text together as one word. The fixture registers two recording
 * commands and makes a folder for real files; a test drops paths and then looks at which commands
 * ran and with which words. The quoting functions are also tested directly, by reading quoted
 * texts back through the word splitter.
 */
#include "framework/foundation/CommandManager.h"
#include "framework/foundation/ScriptQuoting.h"
#include "framework/widgets/InternalFileDropTarget.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <string>
#include <vector>

namespace {

// Kept outside the fixture because the command manager is given plain functions, which have no
// object to record into. SetUp() therefore has to empty both for each test.
std::vector<std::vector<wxString>> s_opens;
int s_probes = 0;

// The words are the arguments without the command's own name, so "open" is at index 0. Their text
// is copied, so it can be read after the call.
scw_object* workspaceManager(int count, scw_object** words) {
  std::vector<wxString> call;
  for (int i = 0; i < count; ++i) call.push_back(words[i]->text);
  s_opens.push_back(call);
  return nullptr;
}

// Stands for a command that must not run by way of a file name; a count above zero means that part
// of a name was executed.
scw_object* probe(int, scw_object**) {
  ++s_probes;
  return nullptr;
}

class InternalFileDropTargetTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Starts from an empty command table, whatever ran before.
    CommandManager::destroy();
    CommandManager::addFunction(workspaceManager, "workspace-manager", 0, -1);
    CommandManager::addFunction(probe, "probe", 0, -1);
    s_opens.clear();
    s_probes = 0;
    m_folder = wxFileName::CreateTempFileName("drop");
    // CreateTempFileName() also creates a file of that name, which has to go before a folder can
    // take its place.
    wxRemoveFile(m_folder);
    wxFileName::Mkdir(m_folder);
  }
  void TearDown() override {
    // The dragged command is static and would otherwise turn the next test's drop into a command
    // run.
    InternalFileDropTarget::clearDraggedCommand();
    CommandManager::destroy();
    wxFileName::Rmdir(m_folder, wxPATH_RMDIR_RECURSIVE);
  }

  // Writes a real file of one byte, since a path to a missing file opens nothing. The file is
  // closed when the function returns.
  wxString makeFile(const wxString& name) {
    const wxString path = m_folder + "/" + name;
    wxFFile file(path, "wb");
    file.Write("x", 1);
    return path;
  }

  wxString m_folder;
};

}  // namespace

// The names a user may well drop: blanks, parentheses, single quotes, semicolons, non-ASCII.
TEST_F(InternalFileDropTargetTest, ADroppedFileOpensAsOneCommandWithItsNameUnchanged) {
  const wxString names[] = {"plain.qdl", "with blank (copy 2).qdl", "it's; (framework 'quit).obj",
                            wxString::FromUTF8("r\xc3\xa9sum\xc3\xa9 \xe2\x82\xac.3dm")};
  for (const wxString& name : names) {
    s_opens.clear();
    const wxString path = makeFile(name);
    wxArrayString files;
    files.Add(path);
    EXPECT_TRUE(InternalFileDropTarget::dropFiles(files));
    // One call of three words: blanks or quotes in the path must not split it into more.
    ASSERT_EQ(s_opens.size(), 1u) << name;
    ASSERT_EQ(s_opens[0].size(), 3u) << name;
    EXPECT_EQ(s_opens[0][0], "open");
    EXPECT_EQ(s_opens[0][1], wxFileName(path).GetExt()) << name;
    EXPECT_EQ(s_opens[0][2], path) << name;
  }
  EXPECT_EQ(s_probes, 0);
}

// A quote or a line feed in a name once ended the word and ran what followed as commands.
TEST_F(InternalFileDropTargetTest, QuotesAndLineFeedsInANameRunNothingElse) {
  // In the last name a backslash stands right before a quote. Escaping the quote alone would leave
  // a pair of backslashes followed by a bare quote, which would end the word early.
  const wxString names[] = {"a\" \"b\")\n(probe).qdl", "x\n(probe)", "q\"(probe)\".obj", "back\\slash\\\".obj"};
  for (const wxString& name : names) {
    s_opens.clear();
    wxArrayString files;
    files.Add(makeFile(name));
    EXPECT_TRUE(InternalFileDropTarget::dropFiles(files));
    EXPECT_EQ(s_opens.size(), 1u) << name;
  }
  EXPECT_EQ(s_probes, 0);
}

TEST_F(InternalFileDropTargetTest, OnlyTheFirstOfSeveralFilesOpens) {
  wxArrayString files;
  files.Add(makeFile("one.qdl"));
  files.Add(makeFile("two.qdl"));
  files.Add(makeFile("three.qdl"));
  EXPECT_TRUE(InternalFileDropTarget::dropFiles(files));
  ASSERT_EQ(s_opens.size(), 1u);
  EXPECT_EQ(s_opens[0][2], files[0]);
  // An empty drop is turned down, unlike a drop whose files do not exist, which is accepted
  // without opening anything.
  EXPECT_FALSE(InternalFileDropTarget::dropFiles(wxArrayString()));
}

TEST_F(InternalFileDropTargetTest, OnlyTheApplicationsOwnButtonDragRunsItsCommand) {
  wxArrayString foreign;
  foreign.Add("(probe)");
  foreign.Add(m_folder + "/missing.qdl");
  // With no dragged command set, "(probe)" is just the name of a missing file.
  EXPECT_TRUE(InternalFileDropTarget::dropFiles(foreign));
  EXPECT_EQ(s_probes, 0);
  EXPECT_TRUE(s_opens.empty());
  InternalFileDropTarget::setDraggedCommand("(probe)");
  // The same drop again, but now the stored command runs and the file list is passed over.
  EXPECT_TRUE(InternalFileDropTarget::dropFiles(foreign));
  EXPECT_EQ(s_probes, 1);
  EXPECT_TRUE(s_opens.empty());
}

TEST(ScriptQuotingTest, WordsAreOneStringWord) {
  EXPECT_EQ(quoteScriptString("a b"), "\"a b\"");
  EXPECT_EQ(quoteScriptString("say \"hi\""), "\"" + escapeScriptString("say \"hi\"") + "\"");
  EXPECT_EQ(scriptCommand("framework", "launch-url", {"http://x.org/a b"}),
            "(framework 'launch-url \"http://x.org/a b\")");
}

// The word splitter gives every quoted text back unchanged, as one word.
TEST(ScriptQuotingTest, TheReaderReadsEveryTextBack) {
  // The path ends in a backslash, which would swallow the closing quote if it were not escaped.
  // The control character is followed by z because that is no hex digit and so ends the \x01
  // escape.
  const wxString texts[] = {wxString("a b (c) 'd' ;e"), wxString("http://h/p?q=1&r=(2)"),
                            wxString("say \"hi\")"), wxString("c:\\x41\\"), wxString("l1\nl2\r\t"),
                            wxString("a\x01z #t"), wxString(" two  blanks ")};
  for (const wxString& text : texts) {
    const QsArray<wxString> words = splitCommandWords("workspace-manager 'open " + quoteScriptString(text));
    // Three words: the command, 'open and the quoted text, which is therefore at index 2.
    ASSERT_EQ(words.size(), 3) << text;
    EXPECT_EQ(words[2], text);
  }
}
