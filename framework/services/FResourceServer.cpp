/*
 * Finds and remembers the folders for program data, documentation and per-user files. The getters
 * fill their static strings when first needed, and the documentation folder is derived from the
 * resource folder, so setDirectory affects it only before that first use.
 */
#include "framework/services/FResourceServer.h"

#include "framework/foundation/FApplication.h"
#include "framework/foundation/FFile.h"
#include "framework/foundation/Framework.h"
#include "framework/services/DiskServer.h"

#include <wx/filefn.h>
#include <wx/filename.h>


wxString FResourceServer::m_directory;
wxString FResourceServer::m_documentationDirectory;
wxString FResourceServer::m_userDirectory;

const wxString& FResourceServer::getDirectory() {
  if (!m_directory.empty()) return m_directory;
  const wxString app = DiskServer::getAppPath();
  // The order decides when both exist: the folder inside the application folder wins over the one
  // a level up.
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
  // Neither reads nor fills m_documentationDirectory, so this path and getDocumentationDirectory
  // can name different folders.
  wxFileName path(Framework::findFile("data/") + "doc" + "/");
  path.Normalize(wxPATH_NORM_ENV_VARS | wxPATH_NORM_DOTS | wxPATH_NORM_TILDE |
                 wxPATH_NORM_ABSOLUTE | wxPATH_NORM_LONG | wxPATH_NORM_SHORTCUT);
  return path.GetFullPath();
}
