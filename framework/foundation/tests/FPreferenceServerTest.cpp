#include "framework/foundation/FPreferenceServer.h"
#include "framework/foundation/FRecentFileServer.h"
#include "framework/foundation/Param.h"
#include "framework/foundation/Preferences.h"
#include "framework/services/FResourceServer.h"
#include "framework/testing/FileBytes.h"
#include "framework/testing/ScriptRegistryTest.h"
#include "framework/testing/TemporaryAppFolder.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <csignal>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

std::string document(const std::string& entries) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root>\n" + entries + "</root>\n";
}

std::string entry(const char* id, const char* type, const char* value) {
  return std::string(" <preference id=\"") + id + "\" type=\"" + type + "\" value=\"" + value +
         "\"/>\n";
}

// Reaches the protected reader of one file.
class OpenPreferenceServer : public FPreferenceServer {
public:
  using FPreferenceServer::loadFile;
};

}  // namespace

// A registry of its own, an application file folder and a user folder of their own.
class FPreferenceServerTest : public ScriptRegistryTest {
protected:
  void SetUp() override {
    ScriptRegistryTest::SetUp();
    m_applicationFolder = m_folder.root() + "/preferences";
    m_userFolder = m_folder.root() + "/user";
    wxMkdir(m_applicationFolder);
    wxMkdir(m_userFolder);
    FPreferenceServer::setDirectory(m_applicationFolder);
    FResourceServer::setUserDirectory(m_userFolder);
    FPreferenceServer::setIOState(FPreferenceServer::e_idle);
  }
  void TearDown() override {
    FPreferenceServer::setDirectory(wxString());
    FResourceServer::setUserDirectory(wxString());
    FPreferenceServer::setIOState(FPreferenceServer::e_idle);
    ScriptRegistryTest::TearDown();
  }

  wxString applicationFile() const { return m_applicationFolder + "/application.xml"; }
  wxString userFile() const { return m_userFolder + "/preferences.xml"; }

  static Param* add(const wxString& key, Param::Type type) {
    auto* p = new Param(key, type, "", 0);
    Preferences::add(p, "hidden-group");
    return p;
  }

  std::vector<std::wstring> logs() const {
    std::vector<std::wstring> texts;
    for (const auto& call : m_messages->calls)
      if (call.operation == "log") texts.push_back(call.text);
    return texts;
  }

  TemporaryAppFolder m_folder;
  wxString m_applicationFolder;
  wxString m_userFolder;
};

// The application file gives default and value, the user file only the value: reset goes back
// to the application file's value.
TEST_F(FPreferenceServerTest, ApplicationFileSetsDefaultsUserFileOnlyValues) {
  Param* count = add("count", Param::e_int);
  writeBytes(applicationFile(), document(entry("count", "int", "7")));
  ASSERT_TRUE(FPreferenceServer::load());
  EXPECT_EQ(count->getDefaultValue().getIntValue(), 7);
  EXPECT_EQ(count->getIntValue(), 7);

  writeBytes(userFile(), document(entry("count", "int", "9")));
  ASSERT_TRUE(FPreferenceServer::load());
  EXPECT_EQ(count->getIntValue(), 9);
  EXPECT_EQ(count->getDefaultValue().getIntValue(), 7);
  count->reset(nullptr);
  EXPECT_EQ(count->getIntValue(), 7);
  EXPECT_EQ(FPreferenceServer::getIOState(), FPreferenceServer::e_idle);
  EXPECT_TRUE(logs().empty());
}

// What each value text reads as. Numbers that are not finite (also once narrowed to float) are
// unreadable, as are words that are not whole numbers; unreadable numbers read as 0.
TEST_F(FPreferenceServerTest, ValueTextsReadInTheCLocale) {
  const struct {
    const char* type;
    const char* text;
    const char* expected;  // the value as valueToString-like text below
  } cases[] = {{"bool", "true", "1"},          {"bool", "True", "0"},
               {"bool", "1", "0"},             {"int", "-42", "-42"},
               {"int", " 12 ", "12"},          {"int", "12abc", "0"},
               {"int", "99999999999", "0"},    {"int", "1.5", "0"},
               {"float", "2.5", "2.5"},        {"float", "-1e-3", "-0.001"},
               {"float", "2,5", "0"},          {"float", "nan", "0"},
               {"float", "inf", "0"},          {"float", "-infinity", "0"},
               {"float", "1e40", "0"},         {"vector", "1 2.5 -3", "1 2.5 -3"},
               {"vector", "1 2", "1 2 0"},     {"vector", "1 nan 3", "1 0 0"},
               {"vector", "inf 1 1", "0 0 0"}, {"vector", "  4\t5 6 7", "4 5 6"},
               {"string", " a&amp;b ", " a&b "}};
  std::string entries;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::string id = std::string("v").append(std::to_string(i));
    entries += entry(id.c_str(), cases[i].type, cases[i].text);
  }
  writeBytes(userFile(), document(entries));
  FPreferenceServer::setIOState(FPreferenceServer::e_readingUser);
  ASSERT_TRUE(OpenPreferenceServer::loadFile(userFile()));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(std::string(cases[i].type) + " '" + cases[i].text + "'");
    const Param* p = Preferences::find(std::string("v").append(std::to_string(i)));
    ASSERT_NE(p, nullptr);
    wxString got;
    switch (p->getType()) {
      case Param::e_bool: got = p->getBoolValue() ? "1" : "0"; break;
      case Param::e_int: got = wxString::Format("%d", p->getIntValue()); break;
      case Param::e_float: got = wxString::FromCDouble(p->getFloatValue()); break;
      case Param::e_string: got = p->getStringValue(); break;
      case Param::e_v3f: {
        const Vector3f& v = p->getV3fValue();
        got = wxString::FromCDouble(v[0]) + " " + wxString::FromCDouble(v[1]) + " " +
              wxString::FromCDouble(v[2]);
        break;
      }
    }
    EXPECT_EQ(got.ToStdString(), cases[i].expected);
  }
}

// A user-file key that no code made becomes a hidden preference whose default is its type's
// zero; one the S-expression file could not write back, or an unknown type, makes nothing.
TEST_F(FPreferenceServerTest, UnknownKeysBecomeHiddenPreferencesOnlyWhenCarriable) {
  writeBytes(userFile(), document(entry("undeclared", "int", "5") + entry("two words", "int", "5") +
                                  entry("paren(", "string", "x") + entry("", "int", "5") +
                                  entry("odd-type", "colour", "5") +
                                  "<other id=\"other\" type=\"int\" value=\"1\"/>\n"));
  FPreferenceServer::load();
  const Param* hidden = Preferences::find("undeclared");
  ASSERT_NE(hidden, nullptr);
  EXPECT_EQ(hidden->getIntValue(), 5);
  EXPECT_EQ(hidden->getDefaultValue().getIntValue(), 0);
  for (const char* key : {"two words", "paren(", "", "odd-type", "other"})
    EXPECT_EQ(Preferences::find(key), nullptr) << key;
  EXPECT_EQ(Preferences::getNumOfPreferences(), 1);
}

// Malformed, truncated, non-UTF-8, too deep or entity-declaring files are refused whole:
// reported once with the path, and not even the entry before the fault is set.
TEST_F(FPreferenceServerTest, BadFilesAreReportedOnceAndSetNothing) {
  const std::string good = entry("count", "int", "3");
  std::string deep;
  for (int i = 0; i < FPreferenceServer::kMaxDepth; ++i) deep += "<a>";
  for (int i = 0; i < FPreferenceServer::kMaxDepth; ++i) deep += "</a>";
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"malformed", document(good + "<preference id=\"x\" type=\"int\" value=\"1\">\n")},
      {"truncated", document(good).substr(0, document(good).size() - 4)},
      {"not UTF-8", document(good + entry("s", "string", "caf\xE9"))},
      {"Latin-1 declared", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<root>" + good +
                               "</root>"},
      {"too deep", document(good + deep)},
      {"entities", "<?xml version=\"1.0\"?>\n<!DOCTYPE root [<!ENTITY a \"aaaa\">]>\n<root>" +
                       good + "<preference id=\"s\" type=\"string\" value=\"&a;\"/></root>"},
      {"document type only", "<!DOCTYPE root>\n<root>" + good + "</root>"},
      {"empty", ""},
      {"no root", "<?xml version=\"1.0\"?>\n"},
      {"two roots", "<root>" + good + "</root><root/>"},
      {"NUL byte", document(good) + std::string(1, '\0')},
  };
  Param* count = add("count", Param::e_int);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    m_messages->calls.clear();
    writeBytes(userFile(), c.bytes);
    FPreferenceServer::setIOState(FPreferenceServer::e_readingUser);
    EXPECT_FALSE(OpenPreferenceServer::loadFile(userFile()));
    EXPECT_EQ(count->getIntValue(), 0);
    EXPECT_EQ(Preferences::getNumOfPreferences(), 1);
    ASSERT_EQ(logs().size(), 1u);
    EXPECT_EQ(logs()[0], (L"Failed to load " + userFile()).ToStdWstring());
  }
  // The same nesting one level less deep is read.
  writeBytes(userFile(), document(good + deep.substr(3, deep.size() - 7)));
  EXPECT_TRUE(OpenPreferenceServer::loadFile(userFile()));
  EXPECT_EQ(count->getIntValue(), 3);
}

// 300,000 nested elements (about 2 MB) would crash the toolkit when it frees its tree: the
// depth is refused before the tree is built.
TEST_F(FPreferenceServerTest, DeepNestingIsRefusedBeforeTheToolkitBuildsItsTree) {
  std::string bytes = "<root>";
  bytes.reserve(2200000);
  for (int i = 0; i < 300000; ++i) bytes += "<a>";
  for (int i = 0; i < 300000; ++i) bytes += "</a>";
  bytes += "</root>";
  EXPECT_FALSE(FPreferenceServer::loadText(bytes.data(), bytes.size(), "deep.xml"));
  ASSERT_EQ(logs().size(), 1u);
  EXPECT_EQ(logs()[0], L"Failed to load deep.xml");
}

TEST_F(FPreferenceServerTest, AMissingFileIsSkippedSilently) {
  EXPECT_FALSE(OpenPreferenceServer::loadFile(m_userFolder + "/none.xml"));
  EXPECT_TRUE(FPreferenceServer::load());
  EXPECT_TRUE(m_messages->calls.empty());
}

// Serialised preferences that differ from their default, in registration order, with the
// attributes in the order id, type, value and the values in their C-locale forms.
TEST_F(FPreferenceServerTest, SavedFileHoldsTheChangedPreferencesInOrder) {
  add("z-int", Param::e_int)->setIntValue(-3, nullptr);
  add("unchanged", Param::e_int);
  add("a-float", Param::e_float)->setFloatValue(0.5f, nullptr);
  add("tiny", Param::e_float)->setFloatValue(1e-9f, nullptr);  // "%f" cannot tell it from 0
  add("flag", Param::e_bool)->setBoolValue(true, nullptr);
  add("text", Param::e_string)->setStringValue("a<\"b\">&\tc\x01", nullptr);
  add("vec", Param::e_v3f)->setV3fValue(Vector3f(0.1f, -2, 1e10f), nullptr);
  Param* quiet = add("quiet", Param::e_int);
  quiet->setIntValue(4, nullptr);
  quiet->setSerializationState(false);

  ASSERT_TRUE(FPreferenceServer::saveUserFile());
  EXPECT_EQ(readBytes(userFile()),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root>\n"
            " <preference id=\"z-int\" type=\"int\" value=\"-3\"/>\n"
            " <preference id=\"a-float\" type=\"float\" value=\"0.500000\"/>\n"
            " <preference id=\"flag\" type=\"bool\" value=\"true\"/>\n"
            " <preference id=\"text\" type=\"string\" value=\"a&lt;&quot;b&quot;&gt;&amp;&#x9;c\"/>\n"
            " <preference id=\"vec\" type=\"vector\" value=\"0.1 -2 1e+10\"/>\n"
            "</root>\n");
}

// What a save writes reads back as the same values, and saving again gives the same bytes.
TEST_F(FPreferenceServerTest, ASaveReadsBackToTheSameValuesAndBytes) {
  add("i", Param::e_int)->setIntValue(123456789, nullptr);
  add("f", Param::e_float)->setFloatValue(-1234.5678f, nullptr);
  add("s", Param::e_string)->setStringValue(wxString::FromUTF8("line\nnext \xC3\xA9 \xF0\x9F\x99\x82"), nullptr);
  add("v", Param::e_v3f)->setV3fValue(Vector3f(0.123456789f, 3e-8f, -7), nullptr);
  ASSERT_TRUE(FPreferenceServer::saveUserFile());
  const std::string first = readBytes(userFile());

  m_registry = std::make_unique<Preferences>();
  FPreferenceServer::load();
  EXPECT_EQ(Preferences::find("i")->getIntValue(), 123456789);
  EXPECT_EQ(Preferences::find("f")->getFloatValue(), -1234.5678f);
  EXPECT_EQ(Preferences::find("s")->getStringValue(),
            wxString::FromUTF8("line\nnext \xC3\xA9 \xF0\x9F\x99\x82"));
  EXPECT_EQ(Preferences::find("v")->getV3fValue(), Vector3f(0.123456789f, 3e-8f, -7));
  ASSERT_TRUE(FPreferenceServer::saveUserFile());
  EXPECT_EQ(readBytes(userFile()), first);
}

// The old file is kept under the backup name, which changes only the file name, and the new one
// replaces it in one step.
TEST_F(FPreferenceServerTest, SavingKeepsABackupNamedInTheFileNameOnly) {
  const wxString folder = m_folder.root() + "/settings.xml.d";
  wxMkdir(folder);
  FResourceServer::setUserDirectory(folder);
  const wxString path = folder + "/preferences.xml";
  EXPECT_EQ(FPreferenceServer::getBackupPath(path), folder + "/preferences_save.xml");
  EXPECT_EQ(FPreferenceServer::getBackupPath("prefs"), "prefs_save");
  writeBytes(path, "old");
  add("n", Param::e_int)->setIntValue(1, nullptr);
  ASSERT_TRUE(FPreferenceServer::saveUserFile());
  EXPECT_EQ(readBytes(folder + "/preferences_save.xml"), "old");
  EXPECT_NE(readBytes(path).find("id=\"n\""), std::string::npos);
  EXPECT_EQ(filesIn(folder).size(), 2u);

  ASSERT_TRUE(FPreferenceServer::removeUserFile());
  EXPECT_TRUE(filesIn(folder).empty());
}

// With saving off nothing is written; a write that fails answers false and leaves the old file
// as it was, with no stray file beside it.
TEST_F(FPreferenceServerTest, FailedOrSwitchedOffSavesAnswerFalse) {
  writeBytes(userFile(), "old");
  add("long", Param::e_string)->setStringValue(wxString('x', 4096), nullptr);
  FPreferenceServer::setIOState(FPreferenceServer::e_savingOff);
  EXPECT_FALSE(FPreferenceServer::saveUserFile());
  EXPECT_EQ(readBytes(userFile()), "old");
  FPreferenceServer::setIOState(FPreferenceServer::e_idle);

  // Files may grow to a few bytes only: every write of the new text fails.
  EXPECT_EQ(saveWithTinyFileLimit([] { return FPreferenceServer::saveUserFile(); }),
            std::optional<bool>(false));
  EXPECT_EQ(readBytes(userFile()), "old");
  EXPECT_EQ(filesIn(m_userFolder).size(), 2u);  // the file and its backup

  // A folder where the file should be: the rename fails.
  wxRemoveFile(userFile());
  wxMkdir(userFile());
  EXPECT_FALSE(FPreferenceServer::saveUserFile());
  EXPECT_TRUE(wxDirExists(userFile()));
  wxRmdir(userFile());
}

// ---- Recent files ---------------------------------------------------------------------------

class FRecentFileServerTest : public FPreferenceServerTest {
protected:
  void SetUp() override {
    FPreferenceServerTest::SetUp();
    FRecentFileServer::build();
  }
  static Param* slot(int i) { return Preferences::find(wxString::Format("recent-file-%d", i)); }
  static wxString last() { return Preferences::find("last-recent-file")->getStringValue(); }
  void fill() {
    for (int i = 0; i < 10; ++i) FRecentFileServer::addFile(wxString::Format("/f%d", i));
  }
};

TEST_F(FRecentFileServerTest, BuildMakesTenHiddenSlotsOnceAndKeepsThem) {
  EXPECT_EQ(Preferences::getNumOfPreferences(), 11);
  FRecentFileServer::build();
  EXPECT_EQ(Preferences::getNumOfPreferences(), 11);
  fill();
  EXPECT_EQ(FRecentFileServer::getNumberOfFiles(), 10);
  EXPECT_EQ(FRecentFileServer::getFile(9), "/f9");
  EXPECT_EQ(FRecentFileServer::getFile(10), "");
  EXPECT_EQ(FRecentFileServer::getFile(-1), "");
  EXPECT_EQ(slot(3)->getHelp(), "recent-file-3-help");
}

// A full ring writes the slot after the one holding "last-recent-file": the last slot counts as
// holding it when none does, slot 0 when it is empty; after slot 9 comes slot 0.
TEST_F(FRecentFileServerTest, AFullRingOverwritesTheSlotAfterTheLastFile) {
  fill();
  const struct {
    const char* last;
    int written;
  } cases[] = {{"/f3", 4}, {"/f9", 0}, {"/elsewhere", 0}, {"", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.last);
    for (int i = 0; i < 10; ++i) slot(i)->setStringValue(wxString::Format("/f%d", i), nullptr);
    Preferences::find("last-recent-file")->setStringValue(c.last, nullptr);
    ASSERT_TRUE(FRecentFileServer::addFile("/new"));
    EXPECT_EQ(FRecentFileServer::getFile(c.written), "/new");
    EXPECT_EQ(last(), "/new");
    for (int i = 0; i < 10; ++i) {
      if (i == c.written) continue;
      EXPECT_EQ(FRecentFileServer::getFile(i), wxString::Format("/f%d", i));
    }
  }
}

TEST_F(FRecentFileServerTest, AListedFileChangesNothing) {
  FRecentFileServer::addFile("/a");
  FRecentFileServer::addFile("/b");
  EXPECT_EQ(last(), "/b");
  FRecentFileServer::addFile("/a");
  EXPECT_EQ(last(), "/b");
  EXPECT_EQ(FRecentFileServer::getNumberOfFiles(), 2);
}

// Slots 0 and 2 name files that are gone: slot 1 moves to 0, slot 3 to 1, and so on.
TEST_F(FRecentFileServerTest, CleanPacksTheExistingFilesTowardSlotZero) {
  std::vector<wxString> files;
  for (int i = 0; i < 5; ++i) {
    files.push_back(m_userFolder + wxString::Format("/doc%d.qdl", i));
    writeBytes(files.back(), "x");
    FRecentFileServer::addFile(files.back());
  }
  wxRemoveFile(files[0]);
  wxRemoveFile(files[2]);
  wxRemoveFile(files[4]);  // the last recent file
  ASSERT_TRUE(FRecentFileServer::clean());
  EXPECT_EQ(FRecentFileServer::getFile(0), files[1]);
  EXPECT_EQ(FRecentFileServer::getFile(1), files[3]);
  EXPECT_EQ(FRecentFileServer::getNumberOfFiles(), 2);
  EXPECT_EQ(last(), "");
}
