/*
 * Prints small documents to PostScript and checks the pages drawn, the progress maximum, the
 * messages shown and the file written. The documents record each page they are asked to draw, and
 * a recording message manager keeps the dialogs, so nothing needs a user or a printer. The fixture
 * sets up a temporary home, the preferences and the message manager before the server, and takes
 * the server down first.
 */
#include "framework/foundation/Param.h"
#include "framework/foundation/Preferences.h"
#include "framework/services/PostscriptPrinter.h"
#include "framework/services/PrintDocument.h"
#include "framework/services/PrinterServer.h"
#include "framework/testing/RecordingMessageManager.h"
#include "framework/testing/TemporaryHome.h"
#include "framework/testing/TestPreferences.h"
#include "kernel/KMessageServer.h"

#include <gtest/gtest.h>

#include <wx/cmndata.h>
#include <wx/dc.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A document of pages min to max that asks for from to to and records the pages it draws.
class PagesDocument : public PrintDocument {
public:
  // The range asked for may lie outside min to max; the clamping test depends on that.
  PagesDocument(int min, int max, int from, int to) : m_min(min), m_max(max), m_from(from), m_to(to) {}
  void getPageInfo(int* minPage, int* maxPage, int* fromPage, int* toPage) override {
    *minPage = m_min;
    *maxPage = m_max;
    *fromPage = m_from;
    *toPage = m_to;
  }
  bool hasPage(int page) override { return page >= m_min && page <= m_max; }
  void drawPagePS(wxDC* dc, int page, bool) override {
    drawn.push_back(page);
    dc->DrawLine(0, 0, 720, 0);
  }
  std::vector<int> drawn;

private:
  int m_min, m_max, m_from, m_to;
};

// A file that cannot be opened gives an empty string, so a missing output fails the comparison
// that follows.
std::string readAll(const wxString& path) {
  std::ifstream in(path.ToStdString(), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class PrinterServerTest : public testing::Test {
protected:
  void SetUp() override {
    m_messages = new RecordingMessageManager;
    KMessageServer::setMessageManager(m_messages);
    m_server = std::make_unique<PrinterServer>();
    // Directs the prompt-free printing into the temporary home; the print data is reached through
    // the server, so this follows its construction.
    PrinterServer::getPrintData()->SetFilename((m_home.root() / "printed.ps").string());
  }
  void TearDown() override {
    // The server goes while the message manager is still set and the preferences still exist.
    m_server.reset();
    KMessageServer::setMessageManager(nullptr);
  }

  // Members are built in this order and destroyed in reverse, so the home outlasts the
  // preferences, and the registry outlasts the entries added through m_prefs.
  TemporaryHome m_home;
  Preferences m_registry;
  TestPreferences m_prefs;
  RecordingMessageManager* m_messages = nullptr;
  std::unique_ptr<PrinterServer> m_server;
};

TEST_F(PrinterServerTest, PageRangeIsClampedIntoTheDocument) {
  // Asks for pages 0 to 9 of a document that has 1 to 5; both ends are pulled in, which leaves
  // five pages and a progress maximum of 5.
  PagesDocument document(1, 5, 0, 9);
  EXPECT_TRUE(PrinterServer::printPSWithoutPrompt(&document));
  EXPECT_EQ(document.drawn, (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(PrinterServer::getLastProgressMaximum(), 5);
  // Searching backwards from position 0 can match at the very start alone, so this tests how the
  // file begins.
  EXPECT_EQ(readAll(PrinterServer::getPrintData()->GetFilename()).rfind("%!PS-Adobe", 0), 0u);
}

TEST_F(PrinterServerTest, CopiesRepeatTheRange) {
  PagesDocument document(1, 3, 1, 3);
  EXPECT_TRUE(PrinterServer::printPSWithoutPrompt(&document, 2));
  EXPECT_EQ(PrinterServer::getLastProgressMaximum(), 6);
  // The whole range is repeated, not each page in turn; the progress maximum counts both passes, 3
  // * 2 = 6.
  EXPECT_EQ(document.drawn, (std::vector<int>{1, 2, 3, 1, 2, 3}));
}

TEST_F(PrinterServerTest, CancellingPrintsNoFurtherPage) {
  struct CancelAfterFirst : PagesDocument {
    CancelAfterFirst() : PagesDocument(1, 4, 1, 4) {}
    void drawPagePS(wxDC* dc, int page, bool toFile) override {
      PagesDocument::drawPagePS(dc, page, toFile);
      // The abort is requested while page 1 is being drawn, so that page is completed and the
      // request has to be noticed before page 2.
      PostscriptPrinter::requestAbort();
    }
  } document;
  // Cancelling is not a failure: the answer is still true and the user gets an information dialog,
  // not an error. The second copy is not started either.
  EXPECT_TRUE(PrinterServer::printPSWithoutPrompt(&document, 2));
  EXPECT_EQ(document.drawn, std::vector<int>{1});
  ASSERT_FALSE(m_messages->calls.empty());
  EXPECT_EQ(m_messages->calls.back().operation, "informationDialog");
  EXPECT_NE(m_messages->calls.back().text.find(L"printing-cancel"), std::wstring::npos);
}

TEST_F(PrinterServerTest, OutputNameFollowsThePreference) {
  // Without this preference the name is "output.ps", as the PostScript file test below relies on.
  m_prefs.add("printing-file-output", Param::e_string)->setStringValue("plan.ps", nullptr);
  PrintDocument document;
  EXPECT_EQ(document.getFilenameOutput(), "plan.ps");
}

TEST_F(PrinterServerTest, DocumentWithoutPagesIsAPrintingProblem) {
  PrintDocument document;
  // The base class is used as it stands and offers no page, which is reported in an error dialog
  // as well as by the answer.
  EXPECT_FALSE(PrinterServer::printPS(&document));
  ASSERT_FALSE(m_messages->calls.empty());
  EXPECT_EQ(m_messages->calls.back().operation, "errorDialog");
  EXPECT_NE(m_messages->calls.back().text.find(L"printing-problem"), std::wstring::npos);
  EXPECT_FALSE(PrinterServer::printPS(nullptr));
}

TEST_F(PrinterServerTest, PostScriptFileHasRoundLinesAndGoesToTheDocumentsFolder) {
  PagesDocument document(1, 1, 1, 1);
  EXPECT_EQ(document.getFilenameOutput(), "output.ps");
  EXPECT_TRUE(PrinterServer::printPSToFile(&document));
  // A bare file name is placed in the user's documents folder.
  const wxFileName expected(wxStandardPaths::Get().GetDocumentsDir(), "output.ps");
  // Makes sure that this folder lies inside the temporary home, so the test does not write among
  // the real user's documents.
  EXPECT_TRUE(wxString(expected.GetFullPath()).StartsWith(wxString(m_home.root().string())));
  const std::string text = readAll(expected.GetFullPath());
  // In PostScript, 1 means round for both the line cap and the line join.
  EXPECT_NE(text.find("1 setlinecap\n1 setlinejoin\n"), std::string::npos);
  EXPECT_EQ(document.drawn, std::vector<int>{1});
}

TEST_F(PrinterServerTest, ResolutionFollowsThePreference) {
  // One inch drawn at the resolution asked is one inch on the page: 720 units at the default
  // 720, 600 at "printing-ppi" 60, the same PostScript either way.
  struct InchDocument : PrintDocument {
    int units = 0;
    void drawPagePS(wxDC* dc, int, bool) override { dc->DrawLine(0, 0, units, 0); }
  };
  InchDocument defaultInch;
  defaultInch.units = 720;
  // A full path is used as it is, unlike the bare name that goes to the documents folder.
  defaultInch.setFilenameOutput((m_home.root() / "default.ps").string());
  ASSERT_TRUE(PrinterServer::printPSToFile(&defaultInch));
  // Added after the first file is written, because that one must be printed at the default
  // resolution.
  m_prefs.add("printing-ppi", Param::e_int)->setIntValue(60, nullptr);
  InchDocument sixty;
  sixty.units = 600;
  sixty.setFilenameOutput((m_home.root() / "sixty.ps").string());
  ASSERT_TRUE(PrinterServer::printPSToFile(&sixty));
  // 72 points from the left edge, in both (the height depends on the paper).
  for (const wxString& file : {defaultInch.getFilenameOutput(), sixty.getFilenameOutput()})
    EXPECT_NE(readAll(file).find("\n72.000000 "), std::string::npos) << file;
}

TEST_F(PrinterServerTest, UnwritableOutputAnswersFalse) {
  PagesDocument document(1, 1, 1, 1);
  // The parent folder does not exist, so the file cannot be opened; printing must report that and
  // not create the folder and file itself.
  document.setFilenameOutput((m_home.root() / "no-such-folder" / "out.ps").string());
  EXPECT_FALSE(PrinterServer::printPSToFile(&document));
  EXPECT_FALSE(wxFileName::FileExists(document.getFilenameOutput()));
}

}  // namespace
