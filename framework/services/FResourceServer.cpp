#include "framework/services/FResourceServer.h"

#include "framework/foundation/FApplication.h"
#include "framework/foundation/FFile.h"
#include "framework/foundation/Framework.h"
#include "framework/services/DiskServer.h"

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <vector>

wxString FResourceServer::m_themesFile = "quadrel.themes";
wxString FResourceServer::m_startupTheme = "standard";
wxString FResourceServer::m_currentTheme = "standard";
wxString FResourceServer::m_directory;
wxString FResourceServer::m_documentationDirectory;
wxString FResourceServer::m_userDirectory;

const wxString& FResourceServer::getDirectory() {
  if (!m_directory.empty()) return m_directory;
  const wxString app = DiskServer::getAppPath();
  for (const wxString& candidate : {app + "/data", app + "/../data"}) {
    if (FFile::exists(candidate)) {
      m_directory = candidate;
      break;
    }
  }
  return m_directory;
}

const wxString& FResourceServer::getDocumentationDirectory() {
  if (m_documentationDirectory.empty())
    m_documentationDirectory = getDirectory() + FFile::PATH_SEPARATOR + "doc";
  return m_documentationDirectory;
}

const wxString& FResourceServer::getUserDirectory() {
  if (m_userDirectory.empty())
    m_userDirectory = FApplication::getUserDataDirectory() + FFile::PATH_SEPARATOR +
                      FApplication::getCompanyName() + FFile::PATH_SEPARATOR +
                      FApplication::getName() + wxString::Format(" %d", 2);
  if (!wxDirExists(m_userDirectory)) wxFileName::Mkdir(m_userDirectory, 0777, wxPATH_MKDIR_FULL);
  return m_userDirectory;
}

wxString FResourceServer::getDocumentationPath() {
  wxFileName path(Framework::findFile("data/") + "doc" + "/");
  path.Normalize(wxPATH_NORM_ENV_VARS | wxPATH_NORM_DOTS | wxPATH_NORM_TILDE |
                 wxPATH_NORM_ABSOLUTE | wxPATH_NORM_LONG | wxPATH_NORM_SHORTCUT);
  return path.GetFullPath();
}

// ---- Themes ---------------------------------------------------------------------------------

namespace {

struct ThemeInfo {
  wxString name;
  wxString file;
  wxString folder;
};

std::vector<ThemeInfo> s_themes;

const ThemeInfo* findTheme(const wxString& name) {
  for (const ThemeInfo& theme : s_themes)
    if (theme.name.CmpNoCase(name) == 0) return &theme;
  return nullptr;
}

}  // namespace

void FResourceServer::setPreferenceThemesFile(const wxString& themesFile,
                                              const wxString& startupTheme) {
  m_themesFile = themesFile;
  m_startupTheme = startupTheme;
}

void FResourceServer::saveCurrentThemeToDisk() {
  const wxString name = "quadrel.init";
  wxString path = Framework::findFile(name);
  if (path.empty())
    path = (DiskServer::canWriteInTheDirectoryRootOfApp() ? DiskServer::getAppPath() + "/"
                                                          : Framework::getCurrentUserHome()) +
           name;
  wxLogNull quiet;  // a choice file that cannot be written is skipped
  wxFFile file;
  if (!file.Open(path, "w")) return;
  const wxString theme = m_currentTheme.empty() ? m_startupTheme : m_currentTheme;
  const wxString line = "@THEME " + theme;
  const wxScopedCharBuffer bytes = line.utf8_str();
  file.Write(bytes.data(), bytes.length());
  file.Close();
}

bool FResourceServer::addTheme(const wxString& name, const wxString& file, const wxString& folder) {
  for (ThemeInfo& theme : s_themes) {
    if (theme.name.CmpNoCase(name) == 0) {
      theme.file = file;
      return true;
    }
  }
  s_themes.push_back({name, file, folder});
  return true;
}

int FResourceServer::getNumberOfThemes() { return static_cast<int>(s_themes.size()); }

wxString FResourceServer::getTheme(int index) {
  return index >= 0 && index < getNumberOfThemes() ? s_themes[index].name : wxString();
}

wxString FResourceServer::getFilenameFromTheme(const wxString& name) {
  const ThemeInfo* theme = findTheme(name);
  return theme ? theme->file : wxString();
}

wxString FResourceServer::getFolderFromTheme(const wxString& name) {
  const ThemeInfo* theme = findTheme(name);
  return theme ? theme->folder : wxString();
}

bool FResourceServer::setCurrentTheme(const wxString& name) {
  m_currentTheme = name;
  return true;
}

void FResourceServer::releaseThemes() { s_themes.clear(); }
