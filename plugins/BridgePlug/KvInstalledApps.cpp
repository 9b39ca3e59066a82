/*
 * Finds where the companion is installed and starts it with the bridge switch. Candidates come
 * from two places: two folders in a settings text file, read by readUserSetting, and the list
 * KvInstalledApps parses in its constructor. startCompanionApp merges both into parallel keys and
 * labels, asks the user when more than one was counted, and looks up the chosen key's folder in
 * the same KvInstalledApps object. An installation without the executable in its folder is left
 * out before the choice is offered.
 */
#include "plugins/BridgePlug/KvInstalledApps.h"

#include "applayer/corvane/VpSelectLoftDialog.h"
#include "framework/foundation/FApplication.h"
#include "framework/services/FLocalizationServer.h"
#include "kernel/KMessageServer.h"

#include <boost/program_options/parsers.hpp>

#include <wx/utils.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <tuple>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const char kRegistryKey[] = "SOFTWARE\\Brevant\\Loft3";
constexpr size_t kMaxListBytes = 1 << 20;
const char kBridgeSwitch[] = "-qdrbridge";
const wchar_t kLabel3x32[] = L"Brevant Loft 3 (32 bits)";
const wchar_t kLabel3x64[] = L"Brevant Loft 3 (64 bits)";

std::string lowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

// The options of the file, each as (lower-case section.key, values); empty for a file that
// cannot be opened or is not text the parser takes.
std::vector<std::pair<std::string, std::vector<std::string>>> readOptions(const std::string& path) {
  std::vector<std::pair<std::string, std::vector<std::string>>> result;
  std::ifstream file(path, std::ios::binary);
  if (!file) return result;
  // A list of a few installations; anything far larger is not that file.
  std::string text(kMaxListBytes + 1, '\0');
  // One byte more than the limit is asked for, so a file of exactly 1,048,576 bytes passes and a
  // longer one shows up as too long without being read whole.
  file.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(file.gcount()));
  if (text.size() > kMaxListBytes || text.find('\0') != std::string::npos) return result;
  std::istringstream stream(text);
  try {
    namespace po = boost::program_options;
    // The option description is empty; the true accepts unregistered names, without which the
    // file's entries would be refused.
    po::parsed_options parsed = po::parse_config_file(stream, po::options_description(), true);
    for (const po::option& option : parsed.options)
      result.emplace_back(lowerCase(option.string_key), option.value);
  } catch (const std::exception&) {
    result.clear();
  }
  return result;
}

std::string configHome() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is ignored and HOME is used instead.
  if (config && config[0] == '/') return config;
  const char* home = std::getenv("HOME");
  return std::string(home ? home : "") + "/.config";
}

// With XDG_CONFIG_HOME set to "/cfg", the key "SOFTWARE\a\b" becomes "/cfg/SOFTWARE/a/b".
std::string settingsFile(const std::string& keyPath) {
  std::string relative = keyPath;
  std::replace(relative.begin(), relative.end(), '\\', '/');
  return configHome() + "/" + relative;
}

}  // namespace

const char* const KvInstalledApps::kExecutable = "BrevantLoft";

KvInstalledApps::KvInstalledApps(const std::string& path)
    : m_path(path.empty() ? defaultPath() : path) {
  readInstalls();
}

std::string KvInstalledApps::defaultPath() {
  return std::string(FApplication::getUserDataDirectory().utf8_str()) + "/Brevant 3D/kvInstall.ini";
}

bool KvInstalledApps::holdsExecutable(const std::string& folder) {
  std::string file = folder + "/" + kExecutable;
  struct stat status {};
  // An empty folder would otherwise test for the executable in the root directory. stat follows
  // links, so a link to a regular file counts.
  return !folder.empty() && stat(file.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
         access(file.c_str(), X_OK) == 0;
}

wxString KvInstalledApps::labelOf(const std::string& key) {
  if (contains(key, "kvloft3installdir")) return kLabel3x32;
  // The "-64" form has to be tested first, as the shorter name below is contained in it. Keys are
  // expected in lower case.
  if (contains(key, "kvloft4installdir-64")) return L"Brevant Loft 4 (64 bits)";
  if (contains(key, "kvloft4installdir")) return L"Brevant Loft 4 (32 bits)";
  return wxString();
}

void KvInstalledApps::readInstalls() {
  m_installs.clear();
  // The names are gathered before the folders, so the order of the file's sections does not
  // matter. A listed "KvLoft4InstallDir-64" picks up the folder under
  // "applicationpath.kvloft4installdir-64"; a folder whose name is not listed is passed over.
  const auto options = readOptions(m_path);
  std::vector<std::string> names;
  for (const auto& [name, values] : options) {
    if (name != "installedapplications.kvloftinstalls") continue;
    for (const std::string& value : values) {
      std::istringstream words(value);
      for (std::string word; words >> word;) names.push_back(word);
    }
  }
  for (const auto& [name, values] : options) {
    if (!contains(name, "applicationpath") || values.empty()) continue;
    for (const std::string& install : names) {
      if ("applicationpath." + lowerCase(install) == name) {
        m_installs[name] = values.front();
        break;
      }
    }
  }
  for (auto it = m_installs.begin(); it != m_installs.end();) {
    if (!contains(it->first, "kvloft") || !holdsExecutable(it->second))
      it = m_installs.erase(it);
    else
      ++it;
  }
}

int KvInstalledApps::countLoftInstalls() const {
  return static_cast<int>(getLoftInstallKeys().size());
}

std::vector<std::string> KvInstalledApps::getLoftInstallKeys() const {
  std::vector<std::string> keys;
  // Entries added by startCompanionApp have their label as key, which lacks "kvloft", so they do
  // not show up here.
  for (const auto& entry : m_installs)
    if (contains(entry.first, "kvloft")) keys.push_back(entry.first);
  return keys;
}

std::vector<wxString> KvInstalledApps::getLoftInstalls() const {
  std::vector<wxString> labels;
  for (const std::string& key : getLoftInstallKeys()) labels.push_back(labelOf(key));
  return labels;
}

std::string KvInstalledApps::installFolder(const std::string& key) const {
  auto it = m_installs.find(key);
  return it == m_installs.end() ? std::string() : it->second;
}

void KvInstalledApps::addInstall(const std::string& label, const std::string& folder) {
  m_installs[label] = folder;
}

bool readUserSetting(const std::string& keyPath, const std::string& name, std::string& value) {
  std::ifstream file(settingsFile(keyPath));
  for (std::string line; std::getline(file, line);) {
    size_t equals = line.find('=');
    // The whole text before the first '=' must equal the name, so "InstallPath-64=/x" does not
    // answer for "InstallPath". Blanks are not trimmed, the first match wins, and value is left
    // alone when none is found.
    if (equals == std::string::npos || line.compare(0, equals, name) != 0 || equals != name.size())
      continue;
    value = line.substr(equals + 1);
    // A file written on Windows keeps its carriage returns.
    if (!value.empty() && value.back() == '\r') value.pop_back();
    return true;
  }
  return false;
}

bool startCompanionApp() {
  std::string path32, path64;
  const bool read32 = readUserSetting(kRegistryKey, "InstallPath", path32);
  const bool read64 = readUserSetting(kRegistryKey, "InstallPath-64", path64);
  KvInstalledApps apps("");
  const int total = apps.countLoftInstalls() + (read32 ? 1 : 0) + (read64 ? 1 : 0);
  if (total == 0) {
    KMessageServer::displayInformationDialog(
        L"%ls", wxString::Format(FLocalizationServer::getText("brevant-not-found"),
                                 wxString::FromUTF8(settingsFile(kRegistryKey)),
                                 wxString::FromUTF8(apps.getPath()))
                    .wc_str());
    return false;
  }
  // Only keys of a known edition take part, so that keys and labels stay parallel.
  std::vector<std::string> keys;
  std::vector<wxString> labels;
  for (const std::string& key : apps.getLoftInstallKeys()) {
    wxString label = KvInstalledApps::labelOf(key);
    if (label.empty()) continue;
    keys.push_back(key);
    labels.push_back(label);
  }
  // The 32-bit edition ends up first, then the 64-bit one.
  for (const auto& [read, folder, label] :
       {std::make_tuple(read64, path64, kLabel3x64), std::make_tuple(read32, path32, kLabel3x32)}) {
    if (!read || !KvInstalledApps::holdsExecutable(folder)) continue;
    // The label doubles as the key under which the folder is stored, so installFolder finds it
    // like a listed one.
    std::string key = wxString(label).utf8_string();
    apps.addInstall(key, folder);
    keys.insert(keys.begin(), key);
    labels.insert(labels.begin(), label);
  }
  std::string key;
  if (total > 1) {
    if (VpSelectLoftDialog::displayDialog(labels) != 0) return false;
    int chosen = VpSelectLoftDialog::dialogInstance()->getSelectedNumber();
    if (chosen < 0 || chosen >= static_cast<int>(keys.size())) return false;
    key = keys[chosen];
  } else if (!keys.empty()) {
    key = keys.front();
  } else {
    return false;
  }
  const std::string folder = apps.installFolder(key);
  const std::string executable = folder + "/" + KvInstalledApps::kExecutable;
  // The arguments go as an array with a closing null, not as one command line, so blanks in the
  // folder need no quoting.
  const char* const argv[] = {executable.c_str(), kBridgeSwitch, nullptr};
  wxExecuteEnv environment;
  environment.cwd = wxString::FromUTF8(folder);
  // A filled map makes up the child's whole environment, so it begins as a copy of this process's.
  wxGetEnvMap(&environment.env);
  // An asynchronous start returns the process id at once and 0 on failure; true therefore says
  // nothing yet about the channel.
  return wxExecute(argv, wxEXEC_ASYNC, nullptr, &environment) > 0;
}
