/*
 * Runs the description server against two XML documents on disk, the application's and the user's,
 * and checks which of them answers a look-up by id. SetUp creates the folders, points
 * FResourceServer at them and writes the application document before it builds the server; a test
 * may add a user document and calls load before asking for nodes. getNode picks the document by
 * the "layout-mode" preference, while getApplicationNode and getUserNode ignore it. Themes,
 * removal of the user file and the answers without a manager are covered at the end.
 */
#include "framework/foundation/FTheme.h"
#include "framework/services/FGUIDescriptionManager.h"
#include "framework/services/FGUIDescriptionServer.h"
#include "framework/services/FResourceServer.h"
#include "framework/testing/FileBytes.h"
#include "framework/testing/RecordingMessageManager.h"
#include "framework/testing/TemporaryAppFolder.h"
#include "framework/testing/TestPreferences.h"
#include "kernel/KMessageServer.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/xml/xml.h>

namespace {

class GUIDescriptionTest : public ::testing::Test {
protected:
  void SetUp() override {
    wxFileName::Mkdir(m_folder.app() + "/data/gui", 0777, wxPATH_MKDIR_FULL);
    wxFileName::Mkdir(m_folder.app() + "/user", 0777, wxPATH_MKDIR_FULL);
    FResourceServer::setDirectory(m_folder.app() + "/data");
    FResourceServer::setUserDirectory(m_folder.app() + "/user");
    // The id "open" occurs twice on purpose, once inside the menu and once directly under the
    // root, and "bar" has no id; the search-order test depends on both.
    writeBytes(m_folder.app() + "/data/gui/application.xml",
               "<gui id=\"root\"><menu id=\"file\"><item id=\"open\" from=\"app\"/></menu>"
               "<item id=\"open\" from=\"second\"/><bar/></gui>");
    m_messages = new RecordingMessageManager;
    KMessageServer::setMessageManager(m_messages);
    FGUIDescriptionServer::build();
  }
  void TearDown() override {
    FGUIDescriptionServer::destroy();
    KMessageServer::setMessageManager(nullptr);
    FResourceServer::setDirectory(wxString());
    FResourceServer::setUserDirectory(wxString());
  }
  void writeUser(const char* xml) { writeBytes(m_folder.app() + "/user/usergui.xml", xml); }
  // "none" tells a missing node from a node whose "from" attribute is empty.
  static wxString fromOf(wxXmlNode* node) { return node ? node->GetAttribute("from") : wxString("none"); }
  void setMode(const char* value) {
    // Created on first use, so a test that never calls this runs without the preference.
    if (!m_mode) m_mode = m_prefs.add("layout-mode", Param::e_string);
    m_mode->setStringValue(value, nullptr);
  }

  TemporaryAppFolder m_folder;
  TestPreferences m_prefs;
  Param* m_mode = nullptr;
  RecordingMessageManager* m_messages = nullptr;
};

}  // namespace

TEST_F(GUIDescriptionTest, FirstMatchInDepthFirstOrderRootNeverAnswers) {
  ASSERT_TRUE(FGUIDescriptionServer::load());
  // Depth first, the search enters the menu and meets "app" before the root's later child
  // "second"; level by level it would find "second" first.
  EXPECT_EQ(fromOf(FGUIDescriptionServer::getNode("open")), "app");
  EXPECT_EQ(FGUIDescriptionServer::getNode("root"), nullptr);
  wxXmlNode* unnamed = FGUIDescriptionServer::getNode("");
  ASSERT_NE(unnamed, nullptr);
  EXPECT_EQ(unnamed->GetName(), "bar");
}

TEST_F(GUIDescriptionTest, LayoutModeChoosesTheDocument) {
  writeUser("<gui><item id=\"open\" from=\"user\"/></gui>");
  FGUIDescriptionServer::load();
  const std::pair<const char*, const char*> cases[] = {
      {"layout-advanced", "user"}, {"layout-user", "user"}, {"layout-beginner", "app"}, {"other", "app"}};
  // The document was loaded once, before the loop, so a change of mode takes effect at the next
  // look-up without another load.
  for (const auto& [mode, from] : cases) {
    setMode(mode);
    EXPECT_EQ(fromOf(FGUIDescriptionServer::getNode("open")), from) << mode;
  }
  // A loaded chosen document answers even without the id.
  setMode("layout-advanced");
  EXPECT_EQ(FGUIDescriptionServer::getNode("file"), nullptr);
  EXPECT_NE(FGUIDescriptionServer::getApplicationNode("file"), nullptr);
  EXPECT_NE(FGUIDescriptionServer::getUserNode("open"), nullptr);
}

TEST_F(GUIDescriptionTest, UserModeWithoutUserDocumentAnswersFromTheApplication) {
  FGUIDescriptionServer::load();
  setMode("layout-user");
  EXPECT_EQ(fromOf(FGUIDescriptionServer::getNode("open")), "app");
}

TEST_F(GUIDescriptionTest, BrokenOrHostileDocumentsFindNothing) {
  // 300 elements inside one another are well formed, so this document tests depth and not syntax.
  std::string nested;
  for (int i = 0; i < 300; ++i) nested += "<a>";
  for (int i = 0; i < 300; ++i) nested += "</a>";
  for (const std::string& xml : {std::string("<gui><item id=\"open\"></gui>"),
                                 std::string("<!DOCTYPE g [<!ENTITY e \"x\">]><gui><item id=\"open\" from=\"&e;\"/></gui>"),
                                 nested}) {
    writeUser(xml.c_str());
    setMode("layout-user");
    FGUIDescriptionServer::load();
    // The application document does contain "open", so null shows that a broken user document does
    // not fall back to it, whereas an absent one does.
    EXPECT_EQ(FGUIDescriptionServer::getNode("open"), nullptr) << xml.substr(0, 40);
  }
  EXPECT_GE(m_messages->calls.size(), 3u);
  // Searching backwards from position 0 can match only at the start, so this is a prefix check.
  EXPECT_EQ(m_messages->calls[0].text.rfind(L"Failed to load ", 0), 0u);
}

TEST_F(GUIDescriptionTest, RemoveUserFileTakesTheSaveCopyToo) {
  FGUIDescriptionServer::setUserFilename("my.xml.xml");
  const wxString user = m_folder.app() + "/user/";
  writeBytes(user + "my.xml.xml", "<g/>");
  // The copy's name comes from replacing each ".xml" with "_save.xml", so "my.xml.xml" becomes
  // "my_save.xml_save.xml".
  writeBytes(user + "my_save.xml_save.xml", "<g/>");
  EXPECT_TRUE(FGUIDescriptionServer::removeUserFile());
  EXPECT_FALSE(wxFileExists(user + "my.xml.xml"));
  EXPECT_FALSE(wxFileExists(user + "my_save.xml_save.xml"));
}

TEST_F(GUIDescriptionTest, ThemesFirstAddedIsCurrent) {
  FGUIDescriptionManager* manager = FGUIDescriptionServer::getGUIDescriptionManager();
  auto* dark = new FTheme("dark", m_folder.app() + "/dark.xml");
  manager->addTheme(dark);
  manager->addTheme(new FTheme("light", "light.xml"));
  EXPECT_EQ(manager->getCurrentTheme(), dark);
  EXPECT_EQ(manager->getTheme(-1), nullptr);
  EXPECT_EQ(manager->getTheme(manager->getNumberOfThemes()), nullptr);
  // An unknown name clears the current theme; it does not keep the previous one.
  FGUIDescriptionServer::setCurrentTheme("none");
  EXPECT_EQ(manager->getCurrentTheme(), nullptr);
}

TEST(GUIDescriptionServerTest, DefaultsWithoutAManager) {
  // Without the fixture, this call ensures that there is no manager, whatever ran earlier in the
  // process.
  FGUIDescriptionServer::destroy();
  EXPECT_FALSE(FGUIDescriptionServer::load());
  EXPECT_FALSE(FGUIDescriptionServer::saveUserFile());
  EXPECT_EQ(FGUIDescriptionServer::getDirectory(), "");
  EXPECT_EQ(FGUIDescriptionServer::getIOState(), 0);
  EXPECT_EQ(FGUIDescriptionServer::getNode("x"), nullptr);
}
