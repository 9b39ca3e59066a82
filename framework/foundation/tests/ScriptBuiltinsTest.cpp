/*
 * Runs script functions by name with text arguments and checks what they do to preferences, rooms,
 * launched addresses and messages. Most tests go through call(), which returns the result as text;
 * many ignored or refused commands come back as "none". Two plain functions, recordLaunch and
 * viewManager, take the place of the real launcher and view manager and write to file-level
 * vectors that SetUp empties. The last tests call the preference call-backs, directly or by
 * changing a Param they are attached to.
 */
#include "framework/foundation/CommandManager.h"
#include "framework/foundation/Framework.h"
#include "framework/foundation/Param.h"
#include "framework/foundation/ParamListener.h"
#include "framework/foundation/Preferences.h"
#include "framework/foundation/ScriptBuiltins.h"
#include "framework/services/ComponentManager.h"
#include "framework/testing/ScriptRegistryTest.h"
#include "framework/testing/TemporaryAppFolder.h"
#include "framework/testing/TestWorkspaceServer.h"
#include "kernel/KMessageServer.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

// An entry is the address, a bar and the folder, so an empty folder leaves a trailing bar.
std::vector<std::string> s_launched;

// Returns true, so a false result from launchHTML cannot have come from here.
bool recordLaunch(const wxString& url, const wxString& folder) {
  s_launched.push_back(url.ToStdString() + "|" + folder.ToStdString());
  return true;
}

std::vector<std::string> s_viewCommands;

// Stores one entry per call, with the words joined by bars: "split-mode" and "quad" give
// "split-mode|quad". A value broken into several commands or words would therefore show as extra
// entries or bars. The function's own name is not among the words.
scw_object* viewManager(int count, scw_object** words) {
  std::string call;
  for (int i = 0; i < count; ++i) {
    // Appended piece by piece: g++ 12 at -O3 raises a false -Wrestrict on "literal" + string.
    if (i) call += '|';
    call += words[i]->text.ToStdString();
  }
  s_viewCommands.push_back(call);
  return nullptr;
}

// The built-ins over a registry of their own, with a launcher that opens nothing.
class ScriptBuiltinsTest : public ScriptRegistryTest {
 protected:
  void SetUp() override {
    // The base is set up first and torn down last, so the launcher is swapped only while the base
    // fixture is in place.
    ScriptRegistryTest::SetUp();
    s_launched.clear();
    s_viewCommands.clear();
    // Kept so that TearDown can put it back; the launcher setting is not tied to the fixture's
    // lifetime.
    m_previousLauncher = setUrlLauncher(recordLaunch);
  }
  void TearDown() override {
    setUrlLauncher(m_previousLauncher);
    ScriptRegistryTest::TearDown();
  }

  static std::string call(const char* name, std::initializer_list<const char*> given) {
    return callScriptFunction(name, given);
  }

  // The registry takes the Param over; the returned pointer is for setting and checking values,
  // not for deleting.
  static Param* addBool(const wxString& key, bool value) {
    auto* p = new Param(key, Param::e_bool, "", 0);
    p->boolSetConfig(value, 1);
    Preferences::add(p, "");
    return p;
  }
  // The configured value also becomes the default: after addInt("size", 3) and setIntValue(4),
  // "get-default" still gives 3. The help text is derived from the key, so "size" gets
  // "size-help".
  static Param* addInt(const wxString& key, int value) {
    auto* p = new Param(key, Param::e_int, key + "-help", 0);
    p->intSetConfig(value, 1, false, 0, 100, 1);
    Preferences::add(p, "");
    return p;
  }

  UrlLauncher m_previousLauncher = nullptr;
};

}  // namespace

TEST_F(ScriptBuiltinsTest, ElevenBuiltInsInOrder) {
  struct Expected {
    const char* name;
    int minimum;
    int maximum;
  };
  // Sorted by name, which is also the index order expected from CommandManager. The two numbers
  // limit the words after the function name: "set-value size 10" is three words, the most that
  // preference-manager takes.
  const Expected expected[] = {
      {"camera-manager", 1, 4},    {"component-manager", 1, 2},  {"framework", 1, 2},
      {"magicmenu-manager", 1, 1}, {"preference-manager", 1, 3}, {"print-3d", 7, 7},
      {"resource-manager", 1, 2},  {"room-manager", 1, 2},       {"ruler-feed", 1, 2},
      {"shortcut-manager", 3, 4},  {"tool-manager", 1, 3}};
  // An ASSERT, because the loop dereferences getFunction(i) for eleven indexes and must not run
  // when the count is wrong.
  ASSERT_EQ(CommandManager::getNumberOfFunctions(), 11);
  for (int i = 0; i < 11; ++i) {
    const FunctionHandler* f = CommandManager::getFunction(i);
    EXPECT_EQ(f->name, expected[i].name);
    EXPECT_EQ(f->minArgs, expected[i].minimum);
    EXPECT_EQ(f->maxArgs, expected[i].maximum);
  }
}

TEST_F(ScriptBuiltinsTest, SetValueOfAKnownIntegerSetsItAndNotifies) {
  Param* size = addInt("size", 3);
  CountingListener listener;
  listener.startListening(size);
  // A known key answers "#t", while setting an undeclared one answers "none" although it does
  // create a preference.
  EXPECT_EQ(call("preference-manager", {"set-value", "size", "10"}), "#t");
  EXPECT_EQ(size->getIntValue(), 10);
  EXPECT_EQ(listener.changes, 1);
  // Through a command line as a file's entry gives it.
  CommandManager::eval("preference-manager 'set-value size 12");
  EXPECT_EQ(size->getIntValue(), 12);
}

TEST_F(ScriptBuiltinsTest, UndeclaredKeysBecomeHiddenPreferences) {
  // The new preference takes its type from the text, so "10" makes an integer. "set-value" fills
  // in the current value and leaves the default at 0.
  EXPECT_EQ(call("preference-manager", {"set-value", "grid", "10"}), "none");
  const Param* grid = Preferences::find("grid");
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->getType(), Param::e_int);
  EXPECT_EQ(grid->getIntValue(), 10);
  EXPECT_EQ(grid->getDefaultValue().getIntValue(), 0);
  EXPECT_EQ(grid->getGroup(), "hidden-group");
  EXPECT_EQ(grid->getState(), 2);

  // "#t" is kept as a boolean, and this keyword fills in both the value and the default of the
  // preference it creates.
  call("preference-manager", {"set-default-value", "snap", "#t"});
  const Param* snap = Preferences::find("snap");
  ASSERT_NE(snap, nullptr);
  EXPECT_TRUE(snap->getBoolValue());
  EXPECT_TRUE(snap->getDefaultValue().getBoolValue());
  EXPECT_TRUE(m_messages->calls.empty());
}

TEST_F(ScriptBuiltinsTest, SetDefaultValueOfAKnownKeySetsBoth) {
  Param* size = addInt("size", 3);
  // Value and default both start at 3, so reading 9 from each shows that the command writes the
  // two of them.
  call("preference-manager", {"set-default-value", "size", "9"});
  EXPECT_EQ(size->getIntValue(), 9);
  EXPECT_EQ(size->getDefaultValue().getIntValue(), 9);
}

TEST_F(ScriptBuiltinsTest, GettersAndTheUnknownKey) {
  Param* size = addInt("size", 3);
  // Moves the value away from the default, so the two getters must give different answers, 4 and
  // 3.
  size->setIntValue(4, nullptr);
  EXPECT_EQ(call("preference-manager", {"get-value", "size"}), "4");
  EXPECT_EQ(call("preference-manager", {"get-default", "size"}), "3");
  EXPECT_EQ(call("preference-manager", {"get-help", "size"}), "size-help");
  EXPECT_TRUE(m_messages->calls.empty());

  EXPECT_EQ(call("preference-manager", {"get-value", "nokey"}), "none");
  ASSERT_EQ(m_messages->calls.size(), 1u);
  EXPECT_EQ(m_messages->calls[0].text, L"nokey : Preference not found");
  // A key with a format in it is shown as it is.
  call("preference-manager", {"get-help", "%s%n"});
  EXPECT_EQ(m_messages->calls.back().text, L"%s%n : Preference not found");
}

TEST_F(ScriptBuiltinsTest, ToggleInvertsOnlyBooleans) {
  Param* flag = addBool("flag", false);
  Param* size = addInt("size", 3);
  call("preference-manager", {"toggle", "flag"});
  EXPECT_TRUE(flag->getBoolValue());
  call("preference-manager", {"toggle", "size"});
  EXPECT_EQ(size->getIntValue(), 3);
  call("preference-manager", {"toggle", "nokey"});

  // This keyword takes no key: it toggles the preference that has the keyword's own name, here
  // from true to false.
  Param* transparent = addBool("transparent-if-sub-selection", true);
  call("preference-manager", {"transparent-if-sub-selection"});
  EXPECT_FALSE(transparent->getBoolValue());
}

TEST_F(ScriptBuiltinsTest, WrongCountsAndKeywordsDoNothing) {
  Param* flag = addBool("flag", false);
  Param* size = addInt("size", 3);
  // Counts are checked at two levels. No words at all, or four of them, fall outside the 1 to 3 of
  // preference-manager, but "set-value size" and "toggle flag extra" fit that range and have to be
  // turned down by the keyword itself.
  EXPECT_EQ(call("preference-manager", {}), "none");
  EXPECT_EQ(call("preference-manager", {"set-value", "size"}), "none");
  call("preference-manager", {"set-value", "size", "5", "6"});
  // Keywords are matched by case, so "Toggle" is not "toggle".
  call("preference-manager", {"Toggle", "flag"});
  call("preference-manager", {"toggle", "flag", "extra"});
  call("preference-manager", {"editor"});
  EXPECT_FALSE(flag->getBoolValue());
  EXPECT_EQ(size->getIntValue(), 3);
  // Still the two added above: none of these calls created a hidden preference on the side.
  EXPECT_EQ(Preferences::getNumOfPreferences(), 2);
  EXPECT_TRUE(m_messages->calls.empty());
}

TEST_F(ScriptBuiltinsTest, SaveWritesTheDefaultFile) {
  TemporaryAppFolder app;
  addInt("size", 3)->setIntValue(4, nullptr);
  EXPECT_EQ(call("preference-manager", {"save"}), "#t");
  EXPECT_TRUE(wxFileExists(app.app() + "/quadrel.preferences"));
}

TEST_F(ScriptBuiltinsTest, LaunchUrlOpensOnlyWebAddresses) {
  // The script keyword decodes %20 to a blank before launching, whereas launchHTML, called
  // directly below, passes its text on unchanged.
  call("framework", {"launch-url", "http://a%20b"});
  EXPECT_EQ(s_launched, (std::vector<std::string>{"http://a b|"}));
  // Other schemes, no scheme, an empty text and a web address with a line break are all refused,
  // so the list keeps the one entry from above.
  for (const char* refused :
       {"file:///x", "x", "javascript:alert(1)", "ftp://host/", "", "http://a\nb", "/bin/sh"}) {
    call("framework", {"launch-url", refused});
    EXPECT_EQ(s_launched.size(), 1u) << refused;
  }
  // The scheme is matched without regard to case, and the address keeps its capitals.
  EXPECT_TRUE(launchHTML("HTTPS://example.org/a%20b", "folder"));
  EXPECT_EQ(s_launched.back(), "HTTPS://example.org/a%20b|folder");
  EXPECT_FALSE(launchHTML("file:///etc/passwd", ""));
}

TEST_F(ScriptBuiltinsTest, FrameworkKeywords) {
  Param* fullscreen = addBool("fullscreen", false);
  call("framework", {"toggle-fullscreen"});
  EXPECT_TRUE(fullscreen->getBoolValue());
  // No main frame: iconizing does nothing ("quit" has tests of its own).
  call("framework", {"iconize"});
  EXPECT_TRUE(fullscreen->getBoolValue());
}

TEST_F(ScriptBuiltinsTest, ResourceAndRulerKeywords) {
  EXPECT_EQ(call("resource-manager", {"get-text", "save-overwrite"}), "save-overwrite");
  // One word is within the function's range of 1 to 2, so it is the keyword that misses its own
  // argument.
  EXPECT_EQ(call("resource-manager", {"get-text"}), "none");
  // The two start at opposite values so that a toggle is seen in both directions. The keywords
  // "horizontal" and "advanced" have no preference here and must leave both alone.
  Param* snap = addBool("snap-feed", false);
  Param* guided = addBool("guided-align-onoff", true);
  call("ruler-feed", {"snap"});
  call("ruler-feed", {"guided-align"});
  call("ruler-feed", {"horizontal"});
  call("ruler-feed", {"advanced"});
  EXPECT_TRUE(snap->getBoolValue());
  EXPECT_FALSE(guided->getBoolValue());
}

TEST_F(ScriptBuiltinsTest, RoomManagerSwitchesThroughTheComponentManager) {
  call("room-manager", {"switch", "Render"});  // no component manager: nothing
  ComponentManager manager;
  ComponentManager::addRoom(new Room("Modeling"));
  ComponentManager::addRoom(new Room("Render"));
  TestWorkspaceServer::setCurrentComponentManager(&manager);
  // The room is found despite the small initial, and the current name keeps the spelling it was
  // added with.
  call("room-manager", {"switch", "render"});
  EXPECT_EQ(Framework::getCurrentRoomName(), "Render");
  call("room-manager", {"get-current"});
  call("component-manager", {"refresh", "status-bar"});
  EXPECT_EQ(Framework::getCurrentRoomName(), "Render");
  // The manager is a local variable, so the server has to let go of it before the test returns.
  TestWorkspaceServer::setCurrentComponentManager(nullptr);
}

TEST_F(ScriptBuiltinsTest, KeywordsWithoutTheirObjectsDoNothing) {
  // Registered so that a change of projection would be noticed. The calls below pass three words,
  // which fits three of the four functions; magicmenu-manager takes one, so there the count alone
  // is enough to refuse.
  Param* ortho = addBool("orthographic-mode", false);
  for (const char* name :
       {"camera-manager", "tool-manager", "magicmenu-manager", "shortcut-manager"})
    for (const char* keyword : {"zoom-in", "projection", "abort", "popup", "add"})
      EXPECT_EQ(call(name, {keyword, "a", "b"}), "none") << name << " " << keyword;
  // Seven words, exactly what print-3d demands, so the call is not refused for its count.
  EXPECT_EQ(call("print-3d", {"text", "1", "2", "1", "0", "0", "1"}), "none");
  EXPECT_FALSE(ortho->getBoolValue());
}

TEST_F(ScriptBuiltinsTest, SplitModeValueStaysOneCommand) {
  // Not one of the eleven built-ins, so it is added here to catch the command that
  // changeSplitModeCB sends. The maximum of -1 sets no upper limit: two words get through.
  CommandManager::addFunction(viewManager, "view-manager", 0, -1);
  Param* fullscreen = addBool("fullscreen", false);
  Param mode("split-mode", Param::e_string, "", 0);
  mode.setCallback(changeSplitModeCB, nullptr);
  // The double quote, line feed and carriage return are dropped from the value, which joins "quad"
  // and "framework" into one word. If the line feed survived, the rest could run as a command of
  // its own and switch fullscreen on.
  mode.setStringValue("quad\"\nframework 'toggle-fullscreen\r", nullptr);
  EXPECT_FALSE(fullscreen->getBoolValue());
  EXPECT_EQ(s_viewCommands,
            (std::vector<std::string>{"split-mode|quadframework 'toggle-fullscreen"}));

  // With data the call-back is not for the view manager.
  int data = 0;
  mode.setCallback(changeSplitModeCB, &data);
  mode.setStringValue("single", nullptr);
  EXPECT_EQ(s_viewCommands.size(), 1u);
}

TEST_F(ScriptBuiltinsTest, CallbacksWithoutTheirObjectsDoNothing) {
  Param fullscreen("fullscreen", Param::e_bool, "", 0);
  for (Param::Callback callback : {changeFullscreenCB, changeTooltipsCB, changeCameraModeCB,
                                   changeMainBackColourCB, change3DFloor, changeThemeCB}) {
    // The call-backs get a Param first and then null, with no window, camera or view set up by the
    // test; they must return quietly in both cases.
    callback(&fullscreen, nullptr);
    callback(nullptr, nullptr);
  }
  EXPECT_TRUE(m_messages->calls.empty());
}
