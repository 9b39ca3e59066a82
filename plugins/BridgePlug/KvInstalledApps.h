#pragma once

#include <wx/string.h>

#include <map>
#include <string>
#include <vector>

// The companion's installations listed in its maker's installed-applications file: an INI-style
// text whose section "installedapplications" names the installations (key "kvloftinstalls",
// blank-separated) and whose section "applicationpath" gives each one's folder. Keys are kept in
// lower case ("applicationpath.<name>"); an entry counts only when its folder holds the
// companion's executable. A file that cannot be read or parsed (a binary file) lists nothing.
class KvInstalledApps {
public:
  // The companion's executable, looked for in each installation folder.
  static const char* const kExecutable;

  // An empty path reads the default file (defaultPath()).
  explicit KvInstalledApps(const std::string& path);
  virtual ~KvInstalledApps() = default;

  // The user's data folder, then "Brevant 3D/kvInstall.ini".
  static std::string defaultPath();
  // Whether folder holds the executable as an executable regular file.
  static bool holdsExecutable(const std::string& folder);
  // The label shown for an installation key, empty for a key of no known edition.
  static wxString labelOf(const std::string& key);

  const std::string& getPath() const { return m_path; }
  int countLoftInstalls() const;
  // The keys containing "kvloft", in key order, and their labels in the same order.
  std::vector<std::string> getLoftInstallKeys() const;
  std::vector<wxString> getLoftInstalls() const;
  // Empty for a key without a folder.
  std::string installFolder(const std::string& key) const;
  void addInstall(const std::string& label, const std::string& folder);

private:
  void readInstalls();

  std::string m_path;
  std::map<std::string, std::string> m_installs;
};

// One value of the user's settings entry at keyPath (backslash-separated, as "SOFTWARE\a\b"):
// the file $XDG_CONFIG_HOME/SOFTWARE/a/b (~/.config without that variable), of "name=value"
// lines. False when the file or the name is missing.
bool readUserSetting(const std::string& keyPath, const std::string& name, std::string& value);

// Finds the companion's installations (the settings entry's two values first, then the
// installed-applications file), lets the user choose among several, and starts the chosen one
// in its folder with the bridge switch. None found: one message says where it looked. False
// when nothing was started.
bool startCompanionApp();
