/*
 * Checks how FLocalizationManager chooses its language and reads its texts, and how FStringServer
 * converts and splits strings. The manager takes its locale from the "lang" preference and derives
 * its folder from it, so the tests set the preference and the resource directory before they
 * create one. Texts are kept by id, and a missing or empty text is answered with the id itself,
 * which is how many checks here recognise that nothing was read.
 */
#include "framework/services/FLocalizationManager.h"
#include "framework/services/FLocalizationServer.h"
#include "framework/services/FResourceServer.h"
#include "framework/testing/FileBytes.h"
#include "framework/testing/RecordingMessageManager.h"
#include "framework/testing/TemporaryAppFolder.h"
#include "framework/testing/TestPreferences.h"
#include "kernel/KMessageServer.h"

#include <gtest/gtest.h>

#include <wx/filename.h>

namespace {

// A manager held for one test.
struct HeldManager {
  // Takes one reference for the scope and gives it back at the end. A copy would give back a
  // reference it never took, so a holder must not be copied.
  FLocalizationManager* manager = new FLocalizationManager;
  HeldManager() { manager->ref(); }
  ~HeldManager() { manager->unref(); }
  FLocalizationManager* operator->() const { return manager; }
};

Param* addLang(TestPreferences& prefs, const wxString& value) {
  Param* lang = prefs.add("lang", Param::e_string);
  // The third choice matches no known locale and is there to show how the manager treats one.
  for (const char* choice : {"locale-english", "locale-french", "locale-klingon"}) lang->addString(choice, -1);
  lang->stringSetConfig(value, 2);
  return lang;
}

}  // namespace

TEST(FLocalizationManagerTest, LangPreferenceChoosesTheLocaleAndTheFolder) {
  TemporaryAppFolder folder;
  FResourceServer::setDirectory(folder.app() + "/data");
  {
    HeldManager english;  // no preference "lang"
    EXPECT_EQ(english->getCurrentLocale(), FLocale::ENGLISH);
    EXPECT_EQ(english->getNumberOfLocales(), 0);
    EXPECT_EQ(english->getDirectory(), folder.app() + "/data/txt/en");
  }
  TestPreferences prefs;
  addLang(prefs, "locale-french");
  {
    HeldManager french;
    EXPECT_EQ(french->getCurrentLocale(), FLocale::FRENCH);
    EXPECT_EQ(french->getNumberOfLocales(), 2);  // the unknown choice is dropped
    EXPECT_EQ(french->getLocale(1), FLocale::FRENCH);
    // Only 0 and 1 are valid here, yet -1 and 2 still answer with a locale. French is both the
    // current one and the last in the list.
    EXPECT_EQ(french->getLocale(-1), FLocale::FRENCH);
    EXPECT_EQ(french->getLocale(2), FLocale::FRENCH);
    EXPECT_EQ(french->getDirectory(), folder.app() + "/data/txt/fr");
    // Fixed at first use.
    french->setCurrentLocale(FLocale::ENGLISH);
    EXPECT_EQ(french->getDirectory(), folder.app() + "/data/txt/fr");
  }
  Preferences::find("lang")->setStringValue("locale-klingon", nullptr);
  {
    HeldManager unknown;
    EXPECT_EQ(unknown->getCurrentLocale(), FLocale::UNKNOWN);
    // An unknown locale adds no folder name, so the path ends at the slash.
    EXPECT_EQ(unknown->getDirectory(), folder.app() + "/data/txt/");
  }
  FResourceServer::setDirectory(wxString());
}

TEST(FLocalizationManagerTest, ChangingTheLanguageShowsTheRestartNotice) {
  TestPreferences prefs;
  Param* lang = addLang(prefs, "locale-english");
  auto* messages = new RecordingMessageManager;
  KMessageServer::setMessageManager(messages);
  HeldManager manager;
  // Added before the language changes, to show afterwards that the running manager keeps its texts
  // and only announces the restart.
  manager->addText("k", "v");
  lang->setStringValue("locale-french", nullptr);
  ASSERT_EQ(messages->calls.size(), 1u);
  EXPECT_EQ(messages->calls[0].operation, "informationDialog");
  // No text was loaded for this id, so the dialog shows the id itself.
  EXPECT_EQ(messages->calls[0].text, L"modif-need-reboot");
  EXPECT_EQ(manager->getText("k"), "v");
  KMessageServer::setMessageManager(nullptr);
}

TEST(FLocalizationManagerTest, TextsOfTheRootsTextChildren) {
  // The read column is the result of loadBytes, which is about well-formedness: a document without
  // usable texts still gives true. Only direct "text" children of the root count, and of two with
  // the same id the later one wins.
  const struct { const char* xml; const char* id; const char* text; bool read; } cases[] = {
      {"<texts><text id=\"a\" localization=\"Alpha\"/></texts>", "a", "Alpha", true},
      {"<texts><text id=\"a\"/></texts>", "a", "a", true},  // empty text shows the id
      {"<texts><group><text id=\"a\" localization=\"deep\"/></group></texts>", "a", "a", true},
      {"<texts><other id=\"a\" localization=\"x\"/></texts>", "a", "a", true},
      {"<texts><text id=\"a\" localization=\"1\"/><text id=\"a\" localization=\"2\"/></texts>", "a", "2", true},
      {"<texts><text id=\"a\" localization=\"x\"></texts>", "a", "a", false},  // not well formed
      {"<!DOCTYPE t [<!ENTITY e \"boom\">]><t><text id=\"a\" localization=\"&e;\"/></t>", "a", "a", false},
      {"", "a", "a", false}};
  for (const auto& c : cases) {
    // A new manager for each case, since several cases reuse the id "a" and would otherwise see
    // earlier texts.
    HeldManager manager;
    EXPECT_EQ(manager->loadBytes(c.xml), c.read) << c.xml;
    EXPECT_EQ(manager->getText(c.id), c.text) << c.xml;
  }
}

TEST(FLocalizationManagerTest, LoadReadsEveryXmlFileOfTheFolder) {
  TemporaryAppFolder folder;
  const wxString texts = folder.app() + "/data/txt/en";
  wxFileName::Mkdir(texts, 0777, wxPATH_MKDIR_FULL);
  writeBytes(texts + "/a.xml", "<t><text id=\"quadrel-main-frame\" localization=\"Quadrel\"/></t>");
  writeBytes(texts + "/b.xml", "<t><text id=\"b\" localization=\"B\"/>");  // broken: skipped
  writeBytes(texts + "/c.txt", "<t><text id=\"c\" localization=\"C\"/></t>");
  FResourceServer::setDirectory(folder.app() + "/data");
  FLocalizationServer::build();
  // One broken file does not make the whole load fail: b.xml is passed over and a.xml is still
  // read.
  EXPECT_TRUE(FLocalizationServer::load());
  EXPECT_EQ(FLocalizationServer::getText("quadrel-main-frame"), "Quadrel");
  // c.txt holds a text for this id but lacks the .xml extension, so the id comes back.
  EXPECT_EQ(FLocalizationServer::getText("c"), "c");
  FLocalizationServer::destroy();
  EXPECT_FALSE(FLocalizationServer::load());
  FResourceServer::setDirectory(wxString());
}

TEST(FStringServerTest, NumbersAndSplitting) {
  EXPECT_EQ(FStringServer::intToString(-5), "-5");
  // -1 is a valid number and also the answer for trailing characters, empty input and values too
  // large for int, so a caller cannot tell these apart.
  const std::pair<const char*, int> numbers[] = {{"42", 42}, {"-1", -1}, {"4x", -1}, {"", -1}, {"99999999999", -1}};
  for (auto [text, value] : numbers) EXPECT_EQ(FStringServer::stringToInt(text), value) << text;
  // Empty pieces at the front and in the middle are kept, but one after the last separator is
  // dropped: "a;" gives one piece and ";a" gives two.
  const std::pair<const char*, std::vector<wxString>> cases[] = {
      {"*.png;*.jpg", {"*.png", "*.jpg"}}, {"a;;b", {"a", "", "b"}}, {";a", {"", "a"}},
      {"a;", {"a"}}, {"", {}}};
  for (const auto& [source, pieces] : cases) {
    QsArray<wxString> out;
    FStringServer::split(source, ";", out);
    EXPECT_EQ(std::vector<wxString>(out.begin(), out.end()), pieces) << source;
  }
}
