#include "framework/services/DiskServer.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <filesystem>
#include <system_error>

wxString DiskServer::m_appPath;

wxString DiskServer::getAppPath() { return m_appPath.empty() ? getExecutableDirectory() : m_appPath; }

wxString DiskServer::getExecutableDirectory() {
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return wxString();
  return wxString(exe.parent_path().wstring());
}

// The toolkit's file functions take the file names in the file system's encoding, whatever the
// locale; their failures are answers here, not messages for the user.
bool DiskServer::canWriteInTheDirectoryRootOfApp() {
  wxLogNull quiet;
  // A fresh name made by the system: a fixed name would truncate and then delete a file of that
  // name that the user keeps there.
  const wxString probe = wxFileName::CreateTempFileName(getAppPath() + "/.write-test-");
  if (probe.empty()) return false;
  wxRemoveFile(probe);
  return true;
}

bool DiskServer::copyFiles(const wxString& from, const wxString& to) {
  wxLogNull quiet;
  return wxCopyFile(from, to, true);
}

bool DiskServer::renameFile(const wxString& from, const wxString& to) {
  wxLogNull quiet;
  return wxRenameFile(from, to, true);
}
