#pragma once

#include "core/QsArray.h"
#include "core/QsPtrList.h"
#include "framework/foundation/ParamListener.h"

#include <wx/string.h>

class Param;

// One preference group: its key, its parent's key (empty for a top group), and the help and
// caption text keys and option flag that the preference dialog reads.
struct PrefGroupInfo {
  wxString name;
  wxString parent;
  wxString help;
  wxString caption;
  bool option = true;
};

// The registry of every preference of the application: each is a Param registered under its
// name (unique, case-sensitive) and a group, found through a hash index. The data is static, one
// set per process; an instance (the application derives its own) drives the start-up build and
// hears parameter commands. The registry owns what it registered; remove gives a Param back.
//
// The key "hidden-group" holds preferences no dialog shows; it need not exist as a group.
class Preferences : public ParamListener {
public:
  // What add does with a key that is registered already.
  enum _EPAD { e_epadKeep = 0, e_epadMoveToGroup = 1 };

  Preferences();
  // Deletes every group and every registered Param, and empties the index.
  ~Preferences() override;

  virtual void buildCommon();
  virtual void buildCommonGroups();
  virtual void build();
  virtual void buildGroups() {}

  // Registration and lookup. add takes ownership only when it answers true.
  static bool add(Param* p, const wxString& group, bool unused = false);
  static Param* find(const wxString& key);
  // Takes the preference out (not deleted: the caller owns it again); every other one stays
  // findable.
  static void remove(const wxString& key);
  static int getNumOfPreferences() { return m_preferences.size(); }
  static Param* getPreference(int index);
  static void setExistingPrefAddMode(_EPAD mode) { m_existingPrefAddMode = mode; }
  static _EPAD getExistingPrefAddMode() { return m_existingPrefAddMode; }

  // Groups (names compared ignoring case).
  static bool addTopGroup(const wxString& name);
  static bool addSubGroup(const wxString& name, const wxString& help, const wxString& parent,
                          const wxString& caption, bool option);
  static PrefGroupInfo* findGroup(const wxString& name);
  static int getNumOfPreferencesGroups() { return m_prefGroups.size(); }
  static PrefGroupInfo* getPreferencesGroup(int index);

  // False while "theme-pref" or "pref-file" is missing.
  static bool updateTheme();
  static bool isPreferenceFileLoaded() { return m_preferenceFileLoaded; }
  static void setPreferenceStartFrameImageFile(const wxString& file) { m_startFrameImageFile = file; }
  static const wxString& getPreferenceStartFrameImageFile() { return m_startFrameImageFile; }
  static void setAppUserDirPreference(const wxString& dir) { m_appUserDir = dir; }
  static const wxString& getAppUserDirPreference() { return m_appUserDir; }
  static Param* getCurrentParamToLoad() { return m_paramToLoad; }

  // The longest run of keys that one lookup may have to compare (for measurements).
  static int getLongestChain();

private:
  static QsArray<Param*> m_preferences;
  static QsPtrList<PrefGroupInfo> m_prefGroups;
  static bool m_preferenceFileLoaded;
  static _EPAD m_existingPrefAddMode;
  static wxString m_startFrameImageFile;
  static wxString m_appUserDir;
  static Param* m_paramToLoad;
};

// Three often-read preferences, looked up on first use and kept once found (a failed lookup is
// repeated at the next call).
class PreferencesCache {
public:
  virtual ~PreferencesCache() = default;

  static Param* getColourView3DBorder();
  static Param* getFullScreen();
  static Param* getRightHanded();

private:
  friend class Preferences;
  // Forgets what was found, when the registry gives preferences back or deletes them.
  static void clear();

  static Param* m_colourView3DBorder;
  static Param* m_fullScreen;
  static Param* m_rightHanded;
};

namespace QuadrelFramework {

// Read-only view of the preference registry for plug-ins.
class IPreferences {
public:
  virtual ~IPreferences() = default;
  virtual int GetNumGroups() const = 0;
  // index must be in range.
  virtual const PrefGroupInfo& GetGroup(int index) const = 0;
  virtual int GetNumPreferences() const = 0;
  // index must be in range.
  virtual const Param& GetPreference(int index) const = 0;
};

class PreferencesAdapter : public IPreferences {
public:
  int GetNumGroups() const override;
  const PrefGroupInfo& GetGroup(int index) const override;
  int GetNumPreferences() const override;
  const Param& GetPreference(int index) const override;
};

// One adapter for the whole process, made on first call.
IPreferences* GetPreferences();

}  // namespace QuadrelFramework
