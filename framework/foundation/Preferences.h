#pragma once

#include "core/QsArray.h"
#include "core/QsPtrList.h"
#include "framework/foundation/ParamListener.h"

#include <wx/string.h>

#include <string>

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
  // Deletes every group and every registered Param, empties the index and forgets that a
  // preference file was loaded.
  ~Preferences() override;

  // Browsing for an image file is not offered yet; every command is ignored.
  // "browse" and "browse-save" choose an image file for the parameter through the file
  // selector, then the current document's floor is set up again in the current view.
  void paramCommandCB(Param* param, const wxString& command) override;
  // The current document's floor initialised again with the current view's driver, and the
  // view repainted; nothing without both.
  static void refreshCurrentFloor();
  virtual void buildCommon();
  virtual void buildCommonGroups();
  // Groups, common preferences, then the theme's script file, the preference file and the
  // user file.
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

  // The preference file. The default one is "quadrel.preferences" in the application folder,
  // or in the user home when the application folder is not writable; a relative name is taken
  // in the same folder. Files are read with CommandManager::load: a file that does not parse is
  // reported (file and line) and what it set before the fault stays.
  static wxString getDefaultFileName() { return "quadrel.preferences"; }
  static wxString getDefaultFilePath();
  // The current theme's script file.
  static bool readThemeFile();
  // The preference file (the default one for an empty name); a missing one is first made from
  // the factory file "preferences.scm", once per process. False when that copy fails.
  static bool readInitFile(const wxString& file);
  // The file that the preference "user-file" names, made from "user.scm" when missing.
  static bool readUserFile();
  // Writes the preference file: the old file is first copied to the name + ".save", then the
  // new text goes to a fresh file in the same folder that replaces the old one in one step, so
  // that a save that fails leaves the old file whole. Falls back to the user home; false when
  // neither place takes the file.
  static bool saveIntoFile(const wxString& file);
  // The file's text, UTF-8: three header lines, one line a serialised preference whose value
  // differs from its default (texts compared ignoring case), ")" last.
  static std::string getPreferenceFileText();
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

// Value call-backs the application installs on its own preferences (Param::setCallback).
// The view split mode: evaluates "view-manager 'split-mode" with the value (only with null data).
void changeSplitModeCB(Param* param, void* data);
void changeTooltipsCB(Param* param, void* data);
// The main frame's full-screen state follows the boolean value.
void changeFullscreenCB(Param* param, void* data);
// "smooth-camera" and "smooth-camera-maxtime": the camera of the views.
void changeCameraModeCB(Param* param, void* data);
void changeMainBackColourCB(Param* param, void* data);
// The floor's backdrops and grid.
void change3DFloor(Param* param, void* data);
void changeThemeCB(Param* param, void* data);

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
