/*
 * Keeps the registered preferences in an array in registration order, with a hash index beside it
 * that maps each name to its array position. Registration, removal and destruction must change
 * both together, since a lookup trusts the position the index gives. Groups live in their own list
 * and are made first at start-up, because a preference is refused when its group is unknown; the
 * script files are read last, once there are preferences for them to set. The cache holds plain
 * pointers into the registry and is therefore cleared whenever a preference leaves it.
 */
#include "framework/foundation/Preferences.h"

#include "framework/foundation/MessageFunctions.h"
#include "framework/foundation/Param.h"
#include "framework/foundation/SignalManager.h"
#include "framework/services/FLocalizationServer.h"

#include <cstdint>
#include <cwchar>
#include <vector>

QsArray<Param*> Preferences::m_preferences;
// The groups are allocated by addTopGroup and addSubGroup and deleted in the destructor.
QsPtrList<PrefGroupInfo> Preferences::m_prefGroups;
bool Preferences::m_preferenceFileLoaded = false;
Preferences::_EPAD Preferences::m_existingPrefAddMode = Preferences::e_epadKeep;
wxString Preferences::m_startFrameImageFile = "start.png";
wxString Preferences::m_appUserDir;
Param* Preferences::m_paramToLoad = nullptr;

Param* PreferencesCache::m_colourView3DBorder = nullptr;
Param* PreferencesCache::m_fullScreen = nullptr;
Param* PreferencesCache::m_rightHanded = nullptr;

namespace {

// The key index: open addressing over a power-of-two table of (hash, position) slots, at most
// half full. Keys of the application share long prefixes and suffixes ("...-colour"), so the
// whole key is hashed (FNV-1a over its characters); the stored hash spares most comparisons.
class PreferenceIndex {
public:
  struct Slot {
    uint32_t hash = 0;
    int32_t position = -1;  // in the registration order; -1 for a free slot
  };

  static uint32_t hashOf(const wchar_t* text, size_t length) {
    // The hash takes one whole character per round, not one byte, and relies on unsigned
    // arithmetic wrapping at 32 bits. An empty key keeps the starting value.
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < length; ++i) {
      h ^= static_cast<uint32_t>(text[i]);
      h *= 16777619u;
    }
    return h;
  }

  int find(const wxString& key, const QsArray<Param*>& preferences) const {
    // Before the first insert and after clear there is no table, and the probe below would read
    // outside it.
    if (m_slots.empty()) return -1;
    const wchar_t* text = key.wc_str();
    const size_t length = key.length();
    const uint32_t hash = hashOf(text, length);
    // Probing walks to the next slot and wraps at the end: with 16 slots the mask is 15, so a key
    // whose home is 14 looks at 14, 15, 0, 1 and so on. The walk ends because at least half of the
    // slots are free.
    for (size_t i = hash & m_mask;; i = (i + 1) & m_mask) {
      const Slot& slot = m_slots[i];
      // A free slot proves the key absent. This holds because no slot is ever freed on its own: a
      // removal rebuilds the whole table.
      if (slot.position < 0) return -1;
      if (slot.hash != hash) continue;
      const wxString& name = preferences[slot.position]->getName();
      // The lengths are compared first, so wmemcmp reads the same number of characters from both
      // texts. The match is exact, including case.
      if (name.length() == length && std::wmemcmp(name.wc_str(), text, length) == 0)
        return slot.position;
    }
  }

  void insert(const wxString& key, int position) {
    // Grows before the table would be more than half full: with 16 slots the ninth key gives 2 * 9
    // = 18 > 16 and the table doubles to 32. An empty table grows to 16 at the first key by the
    // same test.
    if (2 * (m_count + 1) > m_slots.size()) grow();
    place({hashOf(key.wc_str(), key.length()), position});
    ++m_count;
  }

  void rebuild(const QsArray<Param*>& preferences) {
    // The size must be a power of two, since the mask replaces a division. Sixteen is the size
    // grow starts with too.
    m_slots.assign(16, Slot());
    m_mask = m_slots.size() - 1;
    m_count = 0;
    for (int i = 0; i < preferences.size(); ++i) insert(preferences[i]->getName(), i);
  }

  void clear() {
    m_slots.clear();
    m_mask = 0;
    m_count = 0;
  }

  // The most slots one lookup of a registered key compares.
  int longestChain() const {
    int longest = 0;
    for (size_t i = 0; i < m_slots.size(); ++i) {
      if (m_slots[i].position < 0) continue;
      const size_t home = m_slots[i].hash & m_mask;
      // Masking the difference handles a run that wrapped: in a table of 16, a key with home 15
      // stored in slot 1 gives (1 - 15) & 15 = 2, plus 1 makes 3 slots compared, namely 15, 0 and
      // 1.
      const int run = static_cast<int>(((i - home) & m_mask) + 1);
      if (run > longest) longest = run;
    }
    return longest;
  }

private:
  void grow() {
    std::vector<Slot> old;
    old.swap(m_slots);
    m_slots.assign(old.empty() ? 16 : old.size() * 2, Slot());
    // The home of a key depends on the mask, so every used slot has to be placed again. The stored
    // hashes are enough for that; no name is read.
    m_mask = m_slots.size() - 1;
    for (const Slot& slot : old)
      if (slot.position >= 0) place(slot);
  }

  // Expects a free slot and a key that is not in the table yet. It leaves m_count alone, so that
  // grow can move slots without counting them twice.
  void place(const Slot& slot) {
    size_t i = slot.hash & m_mask;
    while (m_slots[i].position >= 0) i = (i + 1) & m_mask;
    m_slots[i] = slot;
  }

  std::vector<Slot> m_slots;
  size_t m_mask = 0;
  size_t m_count = 0;
};

PreferenceIndex s_index;

void reportInvalidGroup() {
  printError(L"%ls", FLocalizationServer::getText("invalid-pref-group").wc_str());
}

}  // namespace

// The listener starts with an empty registered name, so it does not pass for a "ParamEditor".
Preferences::Preferences() : ParamListener(wxString()) {}

Preferences::~Preferences() {
  for (int i = 0; i < m_prefGroups.size(); ++i) delete m_prefGroups.getData(i);
  m_prefGroups.removeAll();
  QsArray<Param*> preferences;
  // The registry, the index and the cache are emptied before the first Param is deleted, so a
  // lookup made during the deletions finds nothing instead of a dangling pointer.
  preferences.swap(m_preferences);
  s_index.clear();
  PreferencesCache::clear();
  for (Param* p : preferences) delete p;
  // What the file set is gone with the registry: a new registry reads its file afresh.
  m_preferenceFileLoaded = false;
}

// ---- Registration ---------------------------------------------------------------------------

bool Preferences::add(Param* p, const wxString& group, bool) {
  if (!p) return false;
  // The answer is false in both modes, even when the existing preference has moved to the new
  // group: the caller still owns p and has to delete it.
  if (Param* existing = find(p->getName())) {
    if (m_existingPrefAddMode == e_epadMoveToGroup) existing->setGroup(group);
    return false;
  }
  // An empty group and "hidden-group" (any case) need no group object; any other name must have
  // been added before.
  if (group.CmpNoCase("hidden-group") != 0 && !group.empty() && !findGroup(group)) {
    reportInvalidGroup();
    return false;
  }
  m_preferences.push_back(p);
  // The array is extended first, so the last position is the new preference's own.
  s_index.insert(p->getName(), m_preferences.size() - 1);
  p->setGroup(group);
  return true;
}

Param* Preferences::find(const wxString& key) {
  const int position = s_index.find(key, m_preferences);
  return position < 0 ? nullptr : m_preferences[position];
}

void Preferences::remove(const wxString& key) {
  // Nothing is returned, so a caller that wants the Param must fetch it with find before removing
  // it. An unknown key changes nothing.
  for (int i = 0; i < m_preferences.size(); ++i) {
    if (m_preferences[i]->getName() == key) {
      m_preferences.erase(m_preferences.begin() + i);
      // Positions after it moved down by one: the index is made again.
      s_index.rebuild(m_preferences);
      // One of the cached pointers may be the preference just given back; the next access looks it
      // up again.
      PreferencesCache::clear();
      return;
    }
  }
}

Param* Preferences::getPreference(int index) {
  return index >= 0 && index < m_preferences.size() ? m_preferences[index] : nullptr;
}

int Preferences::getLongestChain() { return s_index.longestChain(); }

// ---- Groups ---------------------------------------------------------------------------------

bool Preferences::addTopGroup(const wxString& name) {
  // Top groups and subgroups share one set of names, so a top group cannot take the name of a
  // subgroup, not even in another case.
  if (name.empty() || findGroup(name)) {
    reportInvalidGroup();
    return false;
  }
  m_prefGroups.append(new PrefGroupInfo{name, wxString(), wxString(), wxString(), true});
  return true;
}

bool Preferences::addSubGroup(const wxString& name, const wxString& help, const wxString& parent,
                              const wxString& caption, bool option) {
  if (name.empty() || findGroup(name) || parent.empty()) {
    reportInvalidGroup();
    return false;
  }
  // An unknown parent is refused without a message, unlike the faults above. Parents must
  // therefore be added before their subgroups.
  if (!findGroup(parent)) return false;
  m_prefGroups.append(new PrefGroupInfo{name, parent, help, caption, option});
  return true;
}

PrefGroupInfo* Preferences::findGroup(const wxString& name) {
  for (int i = 0; i < m_prefGroups.size(); ++i) {
    PrefGroupInfo* group = m_prefGroups.getData(i);
    if (group->name.CmpNoCase(name) == 0) return group;
  }
  return nullptr;
}

PrefGroupInfo* Preferences::getPreferencesGroup(int index) { return m_prefGroups.getData(index); }

// ---- Start-up -------------------------------------------------------------------------------

void Preferences::build() {
  // These are virtual calls, so the versions of a derived class run. The files come after all
  // registration and are loaded one after another, so a later file can override a value that an
  // earlier one set.
  buildCommonGroups();
  buildCommon();
  buildGroups();
  readThemeFile();
  readInitFile(wxString());
  readUserFile();
}

void Preferences::buildCommonGroups() {
  struct Sub {
    const char* name;
    const char* help;
    const char* parent;
    const char* caption;
    bool option;
  };
  auto subs = [](std::initializer_list<Sub> groups) {
    for (const Sub& g : groups) {
      // The groups under "group-ergonomics" exist only when a derived class made it first.
      if (wxString(g.parent) == "group-ergonomics" && !findGroup(g.parent)) continue;
      addSubGroup(g.name, g.help, g.parent, g.caption, g.option);
    }
  };
  addTopGroup("group-2d");
  subs({{"group-2d-general", "group-2d-help", "group-2d", "", true},
        {"group-2d-colors", "group-2d-help", "group-2d", "", false},
        {"group-2d-colors-2", "group-2d-help", "group-2d", "", false},
        {"group-2d-colors-3", "group-2d-help", "group-2d", "", false},
        {"group-ergonomics-grid", "group-ergonomics-grid-help", "group-2d", "", true},
        {"group-ergonomics-ruler", "group-ergonomics-ruler-help", "group-2d", "", true},
        {"group-2d-misc", "group-2d-help", "group-2d", "", true},
        {"group-ergonomics-microscribe", "group-ergonomics-microscribe-help", "group-ergonomics",
         "", false}});
  addTopGroup("group-3d");
  subs({{"group-3d-entity", "group-3d-entity-help", "group-3d", "", true},
        {"group-3d-selection", "group-3d-selection-help", "group-3d", "", true},
        {"group-3d-advanced", "group-3d-advanced-help", "group-3d", "", true},
        {"group-3d-lighting", "group-3d-lighting-help", "group-3d", "", true},
        {"group-printing", "group-printing-help", "group-ergonomics", "group-printing", false}});
  addTopGroup("group-debug");
  subs({{"group-debug-general", "group-debug-general-help", "group-debug", "group-debug-general ",
         true},
        {"group-debug-picking", "group-debug-picking-help", "group-debug", "group-debug-picking",
         true},
        {"group-debug-nurbs", "group-debug-nurbs-help", "group-debug", "group-debug-nurbs",
         true}});
  addTopGroup("group-io");
}

void Preferences::buildCommon() {
  auto make = [](const char* key, Param::Type type, const char* help) {
    Param* p = new Param(key, type, help, 0);
    // A refused Param still belongs to this function. This happens when the application has
    // registered the key beforehand; the null answer then leaves the existing preference's
    // configuration untouched.
    if (!add(p, "hidden-group")) {
      delete p;
      return static_cast<Param*>(nullptr);
    }
    return p;
  };
  if (Param* reboot = make("reboot", Param::e_bool, "pref-reboot")) reboot->boolSetConfig(false, 2);
  if (Param* theme = make("theme-pref", Param::e_string, "theme-pref-help"))
    theme->setSerializationState(false);
  if (Param* file = make("pref-file", Param::e_string, "pref-preffile"))
    file->setSerializationState(false);
  // The signal goes out when the common preferences exist, but during build the files have not
  // been read yet, so receivers do not see the values stored there.
  SignalManager::signalAfterPreferencesInitialization();
}


// ---- Cache ----------------------------------------------------------------------------------

namespace {

Param* cached(Param*& slot, const char* key) {
  if (!slot) slot = Preferences::find(key);
  return slot;
}

}  // namespace

Param* PreferencesCache::getColourView3DBorder() {
  return cached(m_colourView3DBorder, "view3D-border-colour");
}
Param* PreferencesCache::getFullScreen() { return cached(m_fullScreen, "fullscreen"); }
Param* PreferencesCache::getRightHanded() { return cached(m_rightHanded, "pref-right-handed"); }

void PreferencesCache::clear() {
  m_colourView3DBorder = nullptr;
  m_fullScreen = nullptr;
  m_rightHanded = nullptr;
}

// ---- Adapter --------------------------------------------------------------------------------

namespace QuadrelFramework {

int PreferencesAdapter::GetNumGroups() const { return Preferences::getNumOfPreferencesGroups(); }
const PrefGroupInfo& PreferencesAdapter::GetGroup(int index) const {
  return *Preferences::getPreferencesGroup(index);
}
int PreferencesAdapter::GetNumPreferences() const { return Preferences::getNumOfPreferences(); }
const Param& PreferencesAdapter::GetPreference(int index) const {
  return *Preferences::getPreference(index);
}

IPreferences* GetPreferences() {
  // The adapter holds no data of its own and lives until the process ends, so callers must not
  // delete it.
  static PreferencesAdapter adapter;
  return &adapter;
}

}  // namespace QuadrelFramework
