/*
 * Tests the dynamic loader on temporary folders filled with real plug-in libraries and junk files.
 * Each test opens a folder or a single library, then compares what the loader returned with what
 * reached the tool database, since a library can be counted without adding a tool.
 */
#include "framework/foundation/CommandManager.h"
#include "framework/foundation/TDynLoader.h"
#include "framework/views/tests/ToolTestSupport.h"

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>

namespace {

// A folder of its own for each test: the same library copied twice is loaded twice.
class PluginFolder {
public:
  PluginFolder() {
    // CreateTempFileName also creates a file of that name, which has to go before a folder can
    // take its place.
    m_path = wxFileName::CreateTempFileName("plugins");
    wxRemoveFile(m_path);
    wxMkdir(m_path);
  }
  ~PluginFolder() { wxFileName::Rmdir(m_path, wxPATH_RMDIR_RECURSIVE); }

  void copy(const char* plugin, const wxString& as) {
    // A failed assertion marks the test as failed but returns only from this helper; the test
    // itself runs on.
    ASSERT_TRUE(wxCopyFile(wxString(QUADREL_TEST_PLUGINS) + "/" + plugin, m_path + "/" + as));
  }
  void write(const wxString& name, const char* text) {
    wxFFile file(m_path + "/" + name, "w");
    file.Write(text);
  }
  wxString pattern() const { return m_path + "/*.pgx"; }

private:
  wxString m_path;
};

}  // namespace

class TDynLoaderTest : public ToolMachineryTest {
protected:
  void TearDown() override {
    ToolMachineryTest::TearDown();
    // Clears the script functions the plug-ins added, so that they do not carry over into the next
    // test.
    CommandManager::destroy();
  }
};

TEST_F(TDynLoaderTest, AnEmptyFolderLoadsNothing) {
  PluginFolder folder;
  EXPECT_EQ(TDynLoader::openAllLibs(folder.pattern(), "dllInit"), 0);
  EXPECT_EQ(TDynLoader::openAllLibs("/no/such/folder/*.pgx", "dllInit"), 0);
  EXPECT_EQ(ToolDatabase::getSize(), 0);
}

TEST_F(TDynLoaderTest, EveryMatchIsCountedAndEachPluginInitialisedOnce) {
  PluginFolder folder;
  folder.copy("TestToolPlug.pgx", "ATestToolPlug.pgx");
  folder.copy("TestNoInitPlug.pgx", "BNoInitPlug.pgx");
  folder.write("CBrokenPlug.pgx", "this is no library");
  folder.write("notes.txt", "not a plug-in name");
  // The plug-in without an init function and the broken file count as well; only notes.txt misses
  // the pattern. The tool is registered although the name passed is "ignored".
  EXPECT_EQ(TDynLoader::openAllLibs(folder.pattern(), "ignored"), 3);
  EXPECT_EQ(ToolDatabase::getSize(), 1);
  ToolInfo* info = ToolDatabase::getToolInfo("plug-test-tool");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->category, "primitives");
  EXPECT_TRUE(messages->calls.empty());

  // The plug-in's tool runs from its script text and shares its scheduler between runs.
  CommandManager::eval("(plug-test-tool count 4)", false);
  Tool* tool = manager->getCurrentMasterTool();
  ASSERT_EQ(idOf(tool), "plug-test-tool");
  EXPECT_EQ(tool->getScheduler(), info->scheduler);
  EXPECT_EQ(tool->getOption("count", false)->getIntValue(), 4);
  EXPECT_TRUE(manager->abortTool(""));
}

TEST_F(TDynLoaderTest, ATwinPluginIsRefusedByTheDatabase) {
  PluginFolder folder;
  folder.copy("TestToolPlug.pgx", "ATestToolPlug.pgx");
  folder.copy("TestTwinPlug.pgx", "BTestTwinPlug.pgx");
  // Both libraries count as opened, but the first record stays and the second costs one warning.
  EXPECT_EQ(TDynLoader::openAllLibs(folder.pattern(), "dllInit"), 2);
  EXPECT_EQ(ToolDatabase::getSize(), 1);
  EXPECT_EQ(ToolDatabase::getToolInfo("plug-test-tool")->category, "primitives");
  EXPECT_EQ(shown("warningDialog").size(), 1u);
}

TEST_F(TDynLoaderTest, OpenLibAnswersNullEvenForAPlugin) {
  PluginFolder folder;
  folder.copy("TestToolPlug.pgx", "TestToolPlug.pgx");
  folder.copy("TestToolPlug.pgx", "Copy.pgx");
  // Null does not mean that loading failed: the database size of 1 shows that the plug-in's
  // initialisation ran.
  EXPECT_EQ(TDynLoader::openLib(folder.pattern().BeforeLast('/') + "/TestToolPlug.pgx"), nullptr);
  EXPECT_EQ(ToolDatabase::getSize(), 1);
  EXPECT_EQ(TDynLoader::openLib(folder.pattern().BeforeLast('/') + "/missing.pgx"), nullptr);
  EXPECT_EQ(TDynLoader::getSymbol(nullptr, "dllInit"), nullptr);
  EXPECT_TRUE(TDynLoader::getDllExt().empty());
}
