// The S-expression preference file: writing it, reading it back through the command language,
// and the theme preference that the file's loading depends on.
#include "framework/foundation/CommandManager.h"
#include "framework/foundation/FFile.h"
#include "framework/foundation/FStringConvert.h"
#include "framework/foundation/Framework.h"
#include "framework/foundation/Param.h"
#include "framework/foundation/Preferences.h"
#include "framework/foundation/ScriptConversions.h"
#include "framework/services/DiskServer.h"
#include "framework/services/ResourceServer.h"

#include <wx/filename.h>


namespace {

// UTF-8 of the text; a value that is no character (a lone surrogate) is written as U+FFFD so
// that the file stays well formed.
std::string toUtf8(const wxString& text) { return toKString(text).toUtf8(); }

// The value text of the preference's line, empty when the value equals its default.
wxString valueText(const Param& p) {
  const Value& value = p.getValue();
  const Value& standard = p.getDefaultValue();
  switch (p.getType()) {
    case Param::e_int:
      if (value.getIntValue() == standard.getIntValue()) return wxString();
      return scriptIntText(value.getIntValue());
    case Param::e_float:
      if (value.getFloatValue() == standard.getFloatValue()) return wxString();
      return scriptFixedText(value.getFloatValue());
    case Param::e_bool:
      if (value.getBoolValue() == standard.getBoolValue()) return wxString();
      return value.getBoolValue() ? "#t" : "#f";
    case Param::e_string:
      if (value.getStringValue().CmpNoCase(standard.getStringValue()) == 0) return wxString();
      return "\"" + escapeScriptString(value.getStringValue()) + "\"";
    case Param::e_v3f: {
      const Vector3f& v = value.getV3fValue();
      const Vector3f& d = standard.getV3fValue();
      if (v[0] == d[0] && v[1] == d[1] && v[2] == d[2]) return wxString();
      return "#3(" + scriptGeneralText(v[0], 8) + " " + scriptGeneralText(v[1], 8) + " " +
             scriptGeneralText(v[2], 8) + ")";
    }
  }
  return wxString();
}

bool isRelative(const wxString& path) { return !path.StartsWith("/"); }

// The folder a relative preference file name is taken in.
wxString preferenceFolder() {
  return DiskServer::canWriteInTheDirectoryRootOfApp() ? DiskServer::getAppPath() + "/"
                                                       : Framework::getCurrentUserHome();
}

}  // namespace

// A preference such as "fullscreen" set to true against a default of false becomes the line (quote
// (fullscreen #t)). The lines follow the registration order, because the loop walks the registry
// array from its start.
std::string Preferences::getPreferenceFileText() {
  std::string text = ";; Pref File\n\n(custom-set-variables \n";
  for (const Param* p : m_preferences) {
    // "theme-pref" and "pref-file" drop out here, since buildCommon turns their serialisation off.
    if (!p->getSerializationState()) continue;
    const wxString value = valueText(*p);
    // An empty text is the mark of a default value. A string preference changed to the empty text
    // is still written, because valueText puts quotes around it and returns two characters.
    if (value.empty()) continue;
    text += "(quote (" + toUtf8(p->getName()) + " " + toUtf8(value) + "))\n";
  }
  text += ")\n";
  return text;
}

wxString Preferences::getDefaultFilePath() { return preferenceFolder() + getDefaultFileName(); }

bool Preferences::saveIntoFile(const wxString& file) {
  // The theme goes to disk before the preferences are written, and stays there even when both
  // attempts below fail.
  ResourceServer::saveCurrentThemeToDisk();
  const wxString name = file.empty() ? getDefaultFileName() : file;
  const wxString path = isRelative(name) ? preferenceFolder() + name : name;
  const std::string text = getPreferenceFileText();
  if (DiskServer::writeFileReplacing(path, text, path + ".save")) return true;
  // The second attempt drops the folders of the given name: "/a/b/my.preferences" is tried as
  // "my.preferences" in the home. The home path is joined directly here and in preferenceFolder,
  // so it must already end with a separator.
  const wxString inHome = Framework::getCurrentUserHome() + wxFileName(name).GetFullName();
  // No second attempt is made when the first one already went to this path or when the home is
  // unknown.
  return inHome != path && !Framework::getCurrentUserHome().empty() && DiskServer::writeFileReplacing(inHome, text, inHome + ".save");
}

bool Preferences::readThemeFile() {
  // The theme name stored on disk decides the file, not the value of "theme-pref". A theme without
  // a script file loads nothing and still counts as success.
  const wxString file =
      ResourceServer::getFilenameFromTheme(ResourceServer::getCurrentThemeFromDisk());
  if (!file.empty()) CommandManager::load(Framework::getDataScriptPath() + file);
  return true;
}

bool Preferences::readInitFile(const wxString& file) {
  const wxString name = file.empty() ? getDefaultFileName() : file;
  const wxString path = isRelative(name) ? preferenceFolder() + name : name;
  // The copy is tried just when the file is missing and no earlier call has reached the flag
  // below, so the order of the three tests matters: copyFiles must stay last.
  if (!FFile::exists(path) && !m_preferenceFileLoaded &&
      !DiskServer::copyFiles(Framework::getDataScriptPath() + "preferences.scm", path))
    return false;
  CommandManager::load(path);
  // Clears whatever the loaded file set for "reboot", so a stored #t does not outlive the load.
  if (Param* reboot = find("reboot")) reboot->setBoolValue(false, nullptr);
  m_preferenceFileLoaded = true;
  return true;
}

bool Preferences::readUserFile() {
  // The lookup comes after readInitFile in build, so the preference file can still change which
  // user file is read. An application without this preference has no user file, which is not a
  // failure.
  const Param* userFile = find("user-file");
  if (!userFile) return true;
  const wxString path = userFile->getStringValue();
  if (!FFile::exists(path) &&
      !DiskServer::copyFiles(Framework::getDataScriptPath() + "user.scm", path))
    return false;
  CommandManager::load(path);
  return true;
}

bool Preferences::updateTheme() {
  Param* theme = find("theme-pref");
  // "pref-file" is required to exist here, but its value is not used.
  if (!theme || !find("pref-file")) return false;
  theme->setCallback(changeThemeCB, nullptr);
  const wxString startup = ResourceServer::getPreferenceStartupTheme();
  theme->addString(startup, -1);
  theme->stringSetConfig(startup, 2);
  // The value comes from the theme stored on disk, because "theme-pref" itself is not written to
  // the preference file.
  theme->setStringValue(ResourceServer::getCurrentThemeFromDisk(), nullptr);
  return true;
}
