/*
 * Checks how preferences are saved as a readable command file and loaded back from it. Tests
 * register params with Preferences, change them, and compare the text or the file byte for byte,
 * or write a file by hand and read the params it sets. Each test works in a temporary application
 * folder and a resource folder of its own, from which missing files are made. The locale, the
 * application path, the themes and the signal manager are shared state, so tests that change them
 * put them back.
 */
#include "framework/foundation/CommandManager.h"
#include "framework/foundation/Framework.h"
#include "framework/foundation/Param.h"
#include "framework/foundation/Preferences.h"
#include "framework/foundation/SignalManager.h"
#include "framework/services/DiskServer.h"
#include "framework/services/FResourceServer.h"
#include "framework/services/ResourceServer.h"
#include "framework/testing/FileBytes.h"
#include "framework/testing/ScriptRegistryTest.h"
#include "framework/testing/TemporaryAppFolder.h"
#include "framework/testing/TestWorkspaceServer.h"
#include "kernel/KMessageServer.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filefn.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <csignal>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

// The expected bytes include the blank before the line break. The header has three line breaks and
// the closing parenthesis line adds a fourth, which the line count further down relies on.
const std::string kHeader = ";; Pref File\n\n(custom-set-variables \n";

// A registry with the built-in functions, an application folder of its own and a resource
// folder with the factory files.
class PreferenceFileTest : public ScriptRegistryTest {
 protected:
  void SetUp() override {
    ScriptRegistryTest::SetUp();
    m_data = m_app.root() + "/data";
    wxMkdir(m_data);
    wxMkdir(m_data + "/Script");
    // The directory belongs to the server and not to the fixture, so it outlasts the test unless
    // TearDown resets it.
    FResourceServer::setDirectory(m_data);
  }
  void TearDown() override {
    FResourceServer::setDirectory(wxString());
    ScriptRegistryTest::TearDown();
  }

  static Param* addInt(const wxString& key, int value) {
    auto* p = new Param(key, Param::e_int, "", 0);
    // The configured value is both the current value and the default, so the preference counts as
    // unchanged and stays out of the file until a test sets something else. The range is not
    // enforced, which lets a test use -12.
    p->intSetConfig(value, 1, false, 0, 100, 1);
    Preferences::add(p, "");
    return p;
  }
  static Param* addString(const wxString& key, const wxString& value) {
    auto* p = new Param(key, Param::e_string, "", 0);
    p->stringSetConfig(value, 1);
    Preferences::add(p, "");
    return p;
  }
  wxString appFile(const wxString& name) const { return m_app.app() + "/" + name; }

  TemporaryAppFolder m_app;
  wxString m_data;
};

}  // namespace

// An empty name means quadrel.preferences in the application folder. With nothing changed the
// frame is still written.
TEST_F(PreferenceFileTest, DefaultsWriteOnlyTheFrame) {
  m_registry->buildCommon();
  EXPECT_EQ(Preferences::getPreferenceFileText(), kHeader + ")\n");
  ASSERT_TRUE(Preferences::saveIntoFile(""));
  EXPECT_EQ(readBytes(appFile("quadrel.preferences")), kHeader + ")\n");
}

// Lines appear in the order the preferences were added, and "unchanged" is left out because it
// equals its default. A float gets six decimals, while vector components take their short form:
// 2.0 is written as 2.
TEST_F(PreferenceFileTest, OneLinePerChangedPreferenceByType) {
  addInt("size", 3)->setIntValue(-12, nullptr);
  auto* ratio = new Param("ratio", Param::e_float, "", 0);
  ratio->floatSetConfig(1.0f, 1, false, 0, 10, 1);
  ratio->setFloatValue(2.5f, nullptr);
  Preferences::add(ratio, "");
  auto* flag = new Param("flag", Param::e_bool, "", 0);
  flag->boolSetConfig(false, 1);
  flag->setBoolValue(true, nullptr);
  Preferences::add(flag, "");
  addString("font", "Sans")->setStringValue("Deja Vu", nullptr);
  auto* colour = new Param("colour", Param::e_v3f, "", 0);
  colour->v3fSetConfig(Vector3f(0, 0, 0), 1, "X", "Y", "Z", false, Vector3f(), Vector3f(),
                       Vector3f());
  colour->setV3fValue(Vector3f(0.1f, 2.0f, -3.25f), nullptr);
  Preferences::add(colour, "");
  addInt("unchanged", 7);

  EXPECT_EQ(Preferences::getPreferenceFileText(), kHeader +
                                                      "(quote (size -12))\n"
                                                      "(quote (ratio 2.500000))\n"
                                                      "(quote (flag #t))\n"
                                                      "(quote (font \"Deja Vu\"))\n"
                                                      "(quote (colour #3(0.1 2 -3.25)))\n"
                                                      ")\n");
}

TEST_F(PreferenceFileTest, CaseOnlyChangesAndUnserialisedPreferencesAreNotWritten) {
  m_registry->buildCommon();
  // "SANS" differs from the default "Sans" by letter case only, which counts as no change for the
  // file. The other two really do change and are still left out.
  addString("font", "Sans")->setStringValue("SANS", nullptr);
  Preferences::find("theme-pref")->setStringValue("dark", nullptr);
  Preferences::find("pref-file")->setStringValue("other.preferences", nullptr);
  EXPECT_EQ(Preferences::getPreferenceFileText(), kHeader + ")\n");
}

// A locale with a decimal comma: the installed one, else one compiled into the test's folder.
bool useDecimalCommaLocale(const wxString& folder) {
  // A successful setlocale has already switched the process to the new locale, so the caller must
  // restore the old one.
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) return true;
  const std::string command =
      "localedef -i de_DE -f UTF-8 '" + folder.ToStdString() + "/de_DE.UTF-8' >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return false;
  // LOCPATH is set only around this one lookup, so that the freshly compiled locale is found and
  // later lookups are not sent to the test's folder.
  setenv("LOCPATH", folder.ToStdString().c_str(), 1);
  const bool made = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
  unsetenv("LOCPATH");
  return made;
}

TEST_F(PreferenceFileTest, NumbersUseThePointWhateverTheLocale) {
  // Copied into a string because a later setlocale call may overwrite the storage behind the
  // returned pointer.
  const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
  if (!useDecimalCommaLocale(m_app.root()))
    GTEST_SKIP() << "no locale with a decimal comma can be had";
  ASSERT_EQ(std::string(localeconv()->decimal_point), ",");
  auto* ratio = new Param("ratio", Param::e_float, "", 0);
  ratio->floatSetConfig(0.0f, 1, false, 0, 10, 1);
  Preferences::add(ratio, "");
  // Both directions run under the decimal comma: reading 2.5 here and writing it on the next line.
  // A number parser that follows the locale would stop at the point and give 2.
  CommandManager::eval("preference-manager 'set-value ratio 2.5");
  const std::string text = Preferences::getPreferenceFileText();
  // Restored before the checks, so the comparisons and their messages run under the usual locale.
  std::setlocale(LC_NUMERIC, previous.c_str());
  EXPECT_FLOAT_EQ(ratio->getFloatValue(), 2.5f);
  EXPECT_NE(text.find("(quote (ratio 2.500000))"), std::string::npos);
}

TEST_F(PreferenceFileTest, AwkwardStringsSurviveASaveAndALoad) {
  const wxString values[] = {
      wxString::FromUTF8("say \"hi\"\\ \nnext line"),
      "  leading and   inner blanks and trailing  ",
      "(parentheses) #3(1 2 3) ;; not a comment; it's",
      "tab\tcarriage\rreturn \\x41 stays",
      wxString::FromUTF8("Zo\xC3\xAB \xF0\x9D\x84\x9E caf\xC3\xA9"),
  };
  std::vector<Param*> params;
  for (size_t i = 0; i < std::size(values); ++i) {
    params.push_back(addString(wxString::Format("text-%d", int(i)), "default"));
    params.back()->setStringValue(values[i], nullptr);
  }
  ASSERT_TRUE(Preferences::saveIntoFile(""));
  const std::string saved = readBytes(appFile("quadrel.preferences"));
  // UTF-8, and one physical line a preference.
  EXPECT_NE(saved.find("caf\xC3\xA9"), std::string::npos);
  // Four lines belong to the frame and five to the values, nine in all. The first value contains a
  // line break, so writing it raw instead of escaped would make ten.
  EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), 4 + int(std::size(values)));

  // Back to "default" first; otherwise the values would still be there and the comparison would
  // pass even if the load did nothing.
  for (Param* p : params) p->reset(nullptr);
  ASSERT_TRUE(Preferences::readInitFile(appFile("quadrel.preferences")));
  for (size_t i = 0; i < std::size(values); ++i)
    EXPECT_EQ(params[i]->getStringValue(), values[i]) << i;
  EXPECT_TRUE(m_messages->calls.empty());
}

// Keys that nobody registered become params in a hidden group, with the type taken from the
// written value: 10 is an int, 1.5 a float, #f a bool. Saving must then give the same lines again,
// so settings of features that are not registered survive.
TEST_F(PreferenceFileTest, HiddenPreferencesAreKeptAndWrittenBack) {
  writeBytes(appFile("in.preferences"),
             "(custom-set-variables\n"
             "  (quote (count 10))\n"
             "  (quote (scale 1.5))\n"
             "  (quote (shown #f))\n"
             "  (quote (label \"two words\"))\n"
             "  (quote (offset #3(1 -2 0.5)))\n"
             "  (quote (zero 0))\n"
             ")\n");
  ASSERT_TRUE(Preferences::readInitFile(appFile("in.preferences")));
  struct Case {
    const char* key;
    Param::Type type;
  };
  for (const Case& c :
       {Case{"count", Param::e_int}, Case{"scale", Param::e_float}, Case{"shown", Param::e_bool},
        Case{"label", Param::e_string}, Case{"offset", Param::e_v3f}, Case{"zero", Param::e_int}}) {
    const Param* p = Preferences::find(c.key);
    ASSERT_NE(p, nullptr) << c.key;
    EXPECT_EQ(p->getType(), c.type) << c.key;
    EXPECT_EQ(p->getGroup(), "hidden-group") << c.key;
  }
  EXPECT_EQ(Preferences::find("count")->getIntValue(), 10);
  EXPECT_EQ(Preferences::find("count")->getDefaultValue().getIntValue(), 0);
  // Only values that differ from their default are saved, so the default is chosen to differ:
  // false gets true, and the vector (1, -2, 0.5) gets its negative. A number gets 0.
  EXPECT_TRUE(Preferences::find("shown")->getDefaultValue().getBoolValue());
  EXPECT_EQ(Preferences::find("offset")->getDefaultValue().getV3fValue(), Vector3f(-1, 2, -0.5f));
  // A zero equals its default: it is not written back.
  EXPECT_EQ(Preferences::getPreferenceFileText(), kHeader +
                                                      "(quote (count 10))\n"
                                                      "(quote (scale 1.500000))\n"
                                                      "(quote (shown #f))\n"
                                                      "(quote (label \"two words\"))\n"
                                                      "(quote (offset #3(1 -2 0.5)))\n"
                                                      ")\n");
}

TEST_F(PreferenceFileTest, KeysTheFileCannotCarryAreRefused) {
  CommandManager::eval("preference-manager 'set-value a\"b 1");
  // In C++ source this is the key a\b with a single backslash. Each refused key gives one message
  // and adds no preference.
  CommandManager::eval("preference-manager 'set-value a\\b 1");
  EXPECT_EQ(Preferences::getNumOfPreferences(), 0);
  ASSERT_EQ(m_messages->calls.size(), 2u);
  EXPECT_NE(m_messages->calls[0].text.find(L"a\"b"), std::wstring::npos);
}

TEST_F(PreferenceFileTest, BrokenFileIsReportedAndKeepsWhatItSetBefore) {
  Param* a = addInt("a", 0);
  Param* b = addInt("b", 0);
  writeBytes(appFile("broken.preferences"),
             "(custom-set-variables (quote (a 5)))\n"
             "(custom-set-variables\n"
             "  (quote (b 6))\n");
  ASSERT_TRUE(Preferences::readInitFile(appFile("broken.preferences")));
  EXPECT_EQ(a->getIntValue(), 5);
  EXPECT_EQ(b->getIntValue(), 0);
  ASSERT_EQ(m_messages->calls.size(), 1u);
  EXPECT_NE(m_messages->calls[0].text.find(L"broken.preferences:2:"), std::wstring::npos);
}

TEST_F(PreferenceFileTest, SaveKeepsABackupAndReplacesTheFileWhole) {
  Param* size = addInt("size", 0);
  const wxString path = appFile("quadrel.preferences");
  writeBytes(path, "old contents\n");
  size->setIntValue(4, nullptr);
  ASSERT_TRUE(Preferences::saveIntoFile(""));
  // The previous contents move to a .save file beside the new one, byte for byte.
  EXPECT_EQ(readBytes(path + ".save"), "old contents\n");
  EXPECT_EQ(readBytes(path), kHeader + "(quote (size 4))\n)\n");
  // Nothing else is left beside them (no temporary file).
  std::vector<wxString> files = filesIn(m_app.app());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<wxString>{"quadrel.init", "quadrel.preferences",
                                          "quadrel.preferences.save"}));
}

TEST_F(PreferenceFileTest, FailedSaveLeavesTheOldFileWhole) {
  Param* label = addString("label", "");
  const wxString path = appFile("quadrel.preferences");
  const std::string old = kHeader + "(quote (label \"kept\"))\n)\n";
  writeBytes(path, old);
  // The text is made long so that it cannot fit under the small file limit used below.
  label->setStringValue(wxString('x', 4096), nullptr);

  // Files may grow to a few bytes only: every write of the new text fails.
  const std::optional<bool> saved =
      saveWithTinyFileLimit([] { return Preferences::saveIntoFile(""); });
  // An empty optional would fail this comparison as well, so the save must really have run and
  // answered false.
  EXPECT_EQ(saved, std::optional<bool>(false));
  EXPECT_EQ(readBytes(path), old);
  for (const wxString& name : filesIn(m_app.app()))
    EXPECT_TRUE(name.StartsWith("quadrel.preferences") || name == "quadrel.init") << name;
  EXPECT_LE(filesIn(m_app.app()).size(), 3u);
}

// When the folder of the given path does not exist, only the file name is kept and the file goes
// to the user's home. The save still answers true, so the caller cannot tell from the answer where
// the file went.
TEST_F(PreferenceFileTest, SaveFallsBackToTheUserHome) {
  addInt("size", 0)->setIntValue(9, nullptr);
  ASSERT_TRUE(Preferences::saveIntoFile(m_app.root() + "/missing-folder/mine.preferences"));
  EXPECT_EQ(readBytes(Framework::getCurrentUserHome() + "mine.preferences"),
            kHeader + "(quote (size 9))\n)\n");
  // A copy left behind could satisfy the check above in a later run even if nothing had been
  // written.
  wxRemoveFile(Framework::getCurrentUserHome() + "mine.preferences");
}

// Finding out whether the folder is writable must not overwrite a file already there, nor leave a
// trial file behind.
TEST_F(PreferenceFileTest, WriteTestTouchesNoFileOfTheUser) {
  writeBytes(appFile("dummy.txt"), "mine");
  EXPECT_TRUE(DiskServer::canWriteInTheDirectoryRootOfApp());
  EXPECT_EQ(readBytes(appFile("dummy.txt")), "mine");
  EXPECT_EQ(filesIn(m_app.app()), (std::vector<wxString>{"dummy.txt"}));
  DiskServer::setAppPath(m_app.root() + "/no-such-folder");
  EXPECT_FALSE(DiskServer::canWriteInTheDirectoryRootOfApp());
  // The path is shared by the process, so the valid folder is put back after the failing case.
  DiskServer::setAppPath(m_app.app());
}

TEST_F(PreferenceFileTest, MissingFileIsMadeFromTheFactoryFileOncePerRegistry) {
  writeBytes(m_data + "/Script/preferences.scm",
             "(custom-set-variables (quote (reboot #t)) (quote (size 3)))\n");
  // Supplies the "reboot" preference, which the factory file sets and the test looks up
  // afterwards.
  m_registry->buildCommon();
  Param* size = addInt("size", 0);
  // The file does not exist yet: it is first copied byte for byte from Script/preferences.scm,
  // then read, which sets size to 3.
  ASSERT_TRUE(Preferences::readInitFile(""));
  EXPECT_TRUE(Preferences::isPreferenceFileLoaded());
  EXPECT_EQ(size->getIntValue(), 3);
  EXPECT_FALSE(Preferences::find("reboot")->getBoolValue());  // reset after every read
  EXPECT_EQ(readBytes(appFile("quadrel.preferences")),
            readBytes(m_data + "/Script/preferences.scm"));

  // The copy is made once for a registry: after the file is deleted, a second read answers true
  // but does not bring it back.
  wxRemoveFile(appFile("quadrel.preferences"));
  EXPECT_TRUE(Preferences::readInitFile(""));
  EXPECT_FALSE(wxFileExists(appFile("quadrel.preferences")));
}

// The fixture creates the Script folder but puts nothing in it, so there is no file to copy and
// the read fails.
TEST_F(PreferenceFileTest, MissingFactoryFileFails) {
  EXPECT_FALSE(Preferences::readInitFile(""));
  EXPECT_FALSE(Preferences::isPreferenceFileLoaded());
}

TEST_F(PreferenceFileTest, UserFileIsNamedByAPreference) {
  writeBytes(m_data + "/Script/user.scm", "(custom-set-variables (quote (size 8)))\n");
  Param* size = addInt("size", 0);
  EXPECT_TRUE(Preferences::readUserFile());  // no "user-file": nothing to read
  EXPECT_EQ(size->getIntValue(), 0);
  // The named file does not exist yet; the read makes it from Script/user.scm and then takes size
  // 8 from it.
  addString("user-file", appFile("mine.scm"));
  EXPECT_TRUE(Preferences::readUserFile());
  EXPECT_EQ(size->getIntValue(), 8);
  EXPECT_TRUE(wxFileExists(appFile("mine.scm")));
}

TEST_F(PreferenceFileTest, ThemeFileOfTheCurrentThemeIsRead) {
  ResourceServer::addTheme("standard", "standard.scm", "std");
  writeBytes(m_data + "/Script/standard.scm", "(custom-set-variables (quote (size 2)))\n");
  Param* size = addInt("size", 0);
  EXPECT_TRUE(Preferences::readThemeFile());
  EXPECT_EQ(size->getIntValue(), 2);
  // Themes are held by the server, so "standard" would otherwise stay registered for the tests
  // that follow.
  ResourceServer::releaseAll();
}

namespace {

// An application's signal manager that overrides nothing.
class PlainSignalManager : public SignalManager {};

}  // namespace

TEST_F(PreferenceFileTest, EndOfInitialisationBringsTheThemeUp) {
  PlainSignalManager signals;
  // The signal manager has to be current while buildCommon runs, since the theme is brought up
  // from there. It is taken out again straight afterwards, because it is a local object that ends
  // with this test.
  TestWorkspaceServer::setCurrentSignalManager(&signals);
  m_registry->buildCommon();
  TestWorkspaceServer::setCurrentSignalManager(nullptr);
  const Param* theme = Preferences::find("theme-pref");
  ASSERT_NE(theme, nullptr);
  EXPECT_EQ(theme->getStringValue(), "standard");
  EXPECT_EQ(theme->getDefaultValue().getStringValue(), "standard");
  EXPECT_EQ(theme->getState(), 2);
  ASSERT_EQ(theme->getNumberOfStrings(), 1);
  EXPECT_EQ(theme->getString(0), "standard");
}

// Tried with neither preference, with one and with both: the update answers true only once
// "theme-pref" and "pref-file" are both registered.
TEST_F(PreferenceFileTest, ThemeUpdateNeedsBothPreferences) {
  EXPECT_FALSE(Preferences::updateTheme());
  addString("theme-pref", "");
  EXPECT_FALSE(Preferences::updateTheme());
  addString("pref-file", "");
  EXPECT_TRUE(Preferences::updateTheme());
}

TEST_F(PreferenceFileTest, RelativeNamesAreTakenInTheApplicationFolder) {
  Param* size = addInt("size", 0);
  size->setIntValue(6, nullptr);
  ASSERT_TRUE(Preferences::saveIntoFile("mine.preferences"));
  EXPECT_TRUE(wxFileExists(appFile("mine.preferences")));
  // Takes size back to 0, so the 6 at the end can only have come from the file.
  size->reset(nullptr);
  ASSERT_TRUE(Preferences::readInitFile("mine.preferences"));
  EXPECT_EQ(size->getIntValue(), 6);
}
