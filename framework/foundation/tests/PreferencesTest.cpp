/*
 * Exercises the static preference registry: adding, finding and removing Params, the groups they
 * sit in, the common set, the cache and the adapter. The fixture installs a recording message
 * manager, then makes a Preferences instance; the tests work mostly through static functions on
 * data that the instance's destructor clears. Refusals show up as a false result and, for some, as
 * one more recorded message, so the message counts in a test build on the calls before them. A
 * Param that add accepts belongs to the registry until remove hands it back.
 */
#include "framework/foundation/Param.h"
#include "framework/foundation/Preferences.h"
#include "framework/testing/RecordingMessageManager.h"
#include "framework/testing/TemporaryAppFolder.h"
#include "kernel/KMessageServer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Each test starts from an empty registry: the instance's destructor empties the static data.
class PreferencesTest : public ::testing::Test {
protected:
  void SetUp() override {
    m_messages = new RecordingMessageManager;
    // Installed before the registry is made, so messages are recorded from its construction on.
    KMessageServer::setMessageManager(m_messages);
    m_registry = std::make_unique<Preferences>();
    // The mode is static and SecondParamWithAKeyIsRefused changes it, so it is set here explicitly
    // instead of relying on the new instance to do it.
    Preferences::setExistingPrefAddMode(Preferences::e_epadKeep);
  }
  void TearDown() override {
    // Reverse order of SetUp: the registry is destroyed while the message manager is still
    // installed.
    m_registry.reset();
    KMessageServer::setMessageManager(nullptr);
  }

  // The caller owns the result until Preferences::add accepts it, so tests that expect a refusal
  // hold it in a unique_ptr.
  static Param* makeParam(const wxString& key) { return new Param(key, Param::e_int, "", 0); }

  RecordingMessageManager* m_messages = nullptr;
  std::unique_ptr<Preferences> m_registry;
};

}  // namespace

TEST_F(PreferencesTest, AddFindsByExactKey) {
  Param* reboot = makeParam("reboot");
  ASSERT_TRUE(Preferences::add(reboot, "hidden-group"));
  EXPECT_EQ(Preferences::find("reboot"), reboot);
  EXPECT_EQ(reboot->getGroup(), "hidden-group");
  // Keys match by case and in full, unlike group names, whose case is ignored in GroupRules.
  EXPECT_EQ(Preferences::find("Reboot"), nullptr);
  EXPECT_EQ(Preferences::find("reboo"), nullptr);
  EXPECT_EQ(Preferences::find(""), nullptr);
  // The empty group is acceptable in itself, so it is the null Param that causes this refusal.
  EXPECT_FALSE(Preferences::add(nullptr, ""));
}

TEST_F(PreferencesTest, SecondParamWithAKeyIsRefused) {
  ASSERT_TRUE(Preferences::addTopGroup("group-a"));
  ASSERT_TRUE(Preferences::addTopGroup("group-b"));
  Param* first = makeParam("size");
  ASSERT_TRUE(Preferences::add(first, "group-a"));
  // A refused Param stays with the test; get() lends it to both add calls below and the unique_ptr
  // frees it.
  auto second = std::unique_ptr<Param>(makeParam("size"));
  EXPECT_FALSE(Preferences::add(second.get(), "group-b"));
  EXPECT_EQ(Preferences::find("size"), first);
  EXPECT_EQ(first->getGroup(), "group-a");

  // In this mode a duplicate key moves the Param already registered to the group named in the
  // call. The result is still false, because the new Param is not taken, and the count stays at 1.
  Preferences::setExistingPrefAddMode(Preferences::e_epadMoveToGroup);
  EXPECT_FALSE(Preferences::add(second.get(), "group-b"));
  EXPECT_EQ(first->getGroup(), "group-b");
  EXPECT_EQ(Preferences::getNumOfPreferences(), 1);
}

TEST_F(PreferencesTest, UnknownGroupIsRefusedWithAMessage) {
  auto p = std::unique_ptr<Param>(makeParam("orphan"));
  EXPECT_FALSE(Preferences::add(p.get(), "no-such-group"));
  ASSERT_EQ(m_messages->calls.size(), 1u);
  EXPECT_EQ(m_messages->calls[0].text, L"invalid-pref-group");
  EXPECT_EQ(Preferences::find("orphan"), nullptr);
  // "hidden-group" (any case) and the empty group need no group record.
  EXPECT_TRUE(Preferences::add(p.release(), "HIDDEN-group"));
  EXPECT_TRUE(Preferences::add(makeParam("loose"), ""));
}

TEST_F(PreferencesTest, AfterRemoveEveryOtherPreferenceIsFound) {
  std::vector<wxString> keys;
  for (int i = 0; i < 300; ++i) keys.push_back(wxString::Format("view-%d-colour", i));
  for (const wxString& key : keys) ASSERT_TRUE(Preferences::add(makeParam(key), ""));
  // Positions in the shrinking key list.
  for (int removed : {0, 150, 297, 37}) {
    // The rounds take out view-0, view-151, view-299 and view-38: the first key, one in the
    // middle, the last one (position 297 of 298 left), and one more from a list that has already
    // shifted.
    Param* p = Preferences::find(keys[removed]);
    ASSERT_NE(p, nullptr);
    Preferences::remove(keys[removed]);
    delete p;  // the caller owns it again
    EXPECT_EQ(Preferences::find(keys[removed]), nullptr);
    keys.erase(keys.begin() + removed);
    // Comparing names as well as testing for null matters: positions left stale by a removal could
    // return a neighbouring preference instead of nothing.
    for (const wxString& key : keys) {
      const Param* found = Preferences::find(key);
      ASSERT_NE(found, nullptr) << key;
      EXPECT_EQ(found->getName(), key);
    }
  }
  EXPECT_EQ(Preferences::getNumOfPreferences(), 296);
  Preferences::remove("not-there");
  EXPECT_EQ(Preferences::getNumOfPreferences(), 296);
}

TEST_F(PreferencesTest, PreferencesKeepRegistrationOrder) {
  Param* a = makeParam("a");
  Param* b = makeParam("b");
  Preferences::add(a, "");
  Preferences::add(b, "");
  EXPECT_EQ(Preferences::getPreference(0), a);
  EXPECT_EQ(Preferences::getPreference(1), b);
  // With two preferences the valid indexes are 0 and 1; an index past either end gives null.
  EXPECT_EQ(Preferences::getPreference(2), nullptr);
  EXPECT_EQ(Preferences::getPreference(-1), nullptr);
}

TEST_F(PreferencesTest, GroupRules) {
  EXPECT_TRUE(Preferences::addTopGroup("group-3d"));
  // Group names are compared without regard to case and may not be empty. These two refusals
  // record one message each, hence the 2 below.
  EXPECT_FALSE(Preferences::addTopGroup("GROUP-3D"));
  EXPECT_FALSE(Preferences::addTopGroup(""));
  EXPECT_EQ(m_messages->calls.size(), 2u);

  EXPECT_TRUE(Preferences::addSubGroup("group-3d-light", "help", "group-3d", "caption", false));
  // A repeated name is refused even with another caption and option, and so is an empty parent.
  // Their two messages bring the count to 4.
  EXPECT_FALSE(Preferences::addSubGroup("group-3d-light", "help", "group-3d", "", true));
  EXPECT_FALSE(Preferences::addSubGroup("x", "help", "", "", true));
  EXPECT_EQ(m_messages->calls.size(), 4u);
  // A parent that is not a group: refused without a message.
  EXPECT_FALSE(Preferences::addSubGroup("y", "help", "no-parent", "", true));
  EXPECT_EQ(m_messages->calls.size(), 4u);

  const PrefGroupInfo* light = Preferences::findGroup("Group-3D-Light");
  ASSERT_NE(light, nullptr);
  EXPECT_EQ(light->parent, "group-3d");
  EXPECT_EQ(light->help, "help");
  EXPECT_EQ(light->caption, "caption");
  EXPECT_FALSE(light->option);
  // Top groups and subgroups share one count and one index, and refused groups leave no record.
  EXPECT_EQ(Preferences::getNumOfPreferencesGroups(), 2);
  EXPECT_EQ(Preferences::getPreferencesGroup(0)->name, "group-3d");
  EXPECT_TRUE(Preferences::getPreferencesGroup(0)->option);
  EXPECT_EQ(Preferences::getPreferencesGroup(2), nullptr);
}

TEST_F(PreferencesTest, CommonGroupsSkipTheErgonomicsChildrenWithoutTheirParent) {
  m_registry->buildCommonGroups();
  // The ergonomics children are left out silently while their parent is missing. With the parent
  // added first the total is 21: these 18, group-ergonomics itself and two children,
  // group-printing among them.
  EXPECT_EQ(Preferences::getNumOfPreferencesGroups(), 18);
  EXPECT_EQ(Preferences::findGroup("group-printing"), nullptr);
  EXPECT_EQ(Preferences::findGroup("group-debug-general")->caption, "group-debug-general ");
  EXPECT_TRUE(m_messages->calls.empty());

  // The old instance must go before the new one is made. Assigning make_unique directly would
  // construct the new registry first and then run the old destructor, which empties the static
  // data they share.
  m_registry.reset();
  m_registry = std::make_unique<Preferences>();
  Preferences::addTopGroup("group-ergonomics");
  m_registry->buildCommonGroups();
  EXPECT_EQ(Preferences::getNumOfPreferencesGroups(), 21);
  EXPECT_EQ(Preferences::findGroup("group-printing")->caption, "group-printing");
}

TEST_F(PreferencesTest, CommonPreferencesAreHidden) {
  TemporaryAppFolder app;  // build reads (and may make) the preference file there
  m_registry->build();
  const Param* reboot = Preferences::find("reboot");
  ASSERT_NE(reboot, nullptr);
  EXPECT_EQ(reboot->getType(), Param::e_bool);
  EXPECT_FALSE(reboot->getBoolValue());
  EXPECT_EQ(reboot->getState(), 2);
  EXPECT_EQ(reboot->getGroup(), "hidden-group");
  EXPECT_TRUE(reboot->getSerializationState());
  // These two are registered like "reboot" but are kept out of serialization.
  EXPECT_FALSE(Preferences::find("theme-pref")->getSerializationState());
  EXPECT_FALSE(Preferences::find("pref-file")->getSerializationState());
  EXPECT_TRUE(Preferences::updateTheme());
}

TEST_F(PreferencesTest, CacheKeepsWhatItFound) {
  // A miss is not remembered: the same getter finds the preference once it has been added.
  EXPECT_EQ(PreferencesCache::getFullScreen(), nullptr);
  Param* full = makeParam("fullscreen");
  Preferences::add(full, "");
  EXPECT_EQ(PreferencesCache::getFullScreen(), full);
  EXPECT_EQ(PreferencesCache::getRightHanded(), nullptr);
  // A preference taken out of the registry is forgotten by the cache too.
  Preferences::remove("fullscreen");
  // Had the cache kept its pointer, the next getFullScreen would return this deleted Param.
  delete full;
  EXPECT_EQ(PreferencesCache::getFullScreen(), nullptr);
}

TEST_F(PreferencesTest, AdapterShowsTheRegistry) {
  QuadrelFramework::IPreferences* adapter = QuadrelFramework::GetPreferences();
  ASSERT_EQ(adapter, QuadrelFramework::GetPreferences());
  // Added after the adapter was fetched, so the counts below show that it reads the registry when
  // asked and holds no snapshot.
  Preferences::addTopGroup("group-io");
  Preferences::add(makeParam("a"), "group-io");
  EXPECT_EQ(adapter->GetNumGroups(), 1);
  EXPECT_EQ(adapter->GetGroup(0).name, "group-io");
  EXPECT_EQ(adapter->GetNumPreferences(), 1);
  EXPECT_EQ(adapter->GetPreference(0).getName(), "a");
}
