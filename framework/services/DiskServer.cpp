#include "framework/services/DiskServer.h"

#include "framework/foundation/MessageFunctions.h"
#include "framework/services/FLocalizationServer.h"

#include <wx/ffile.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <sys/stat.h>
#include <unistd.h>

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

bool DiskServer::writeFileReplacing(const wxString& path, const std::string& bytes,
                                    const wxString& backup) {
  wxLogNull quiet;  // failures are the caller's answer
  struct stat old;
  const bool existed = ::stat(path.fn_str(), &old) == 0;
  if (existed && !backup.empty()) copyFiles(path, backup);

  const wxString temporary = wxFileName::CreateTempFileName(path + ".");
  if (temporary.empty()) return false;
  bool written = false;
  {
    wxFFile file(temporary, "wb");
    if (file.IsOpened()) {
      written = file.Write(bytes.data(), bytes.size()) == bytes.size() && file.Flush() &&
                ::fsync(fileno(file.fp())) == 0;
      written = file.Close() && written;
    }
  }
  // The replacement keeps the permissions the user gave the old file.
  if (written && existed) ::chmod(temporary.fn_str(), old.st_mode & 07777);
  if (!written || !renameFile(temporary, path)) {
    wxRemoveFile(temporary);
    return false;
  }
  return true;
}

bool DiskServer::splitPath(const wxString& path, wxString* folder, wxString* name,
                           wxString* extension) {
  wxFileName::SplitPath(path, folder, name, extension);
  return true;
}

bool DiskServer::isFileExists(const wxString& path) { return !path.empty() && wxFileExists(path); }

bool DiskServer::fileSelector(int flags, wxString& path, wxWindow* parent, int x, int y,
                              const wxString& message, const wxString& defaultFolder,
                              const wxString& defaultFile, const wxString&,
                              const wxString& wildcard) {
  const wxString working = wxGetCwd();
  if (!defaultFolder.empty()) {
    wxLogNull quiet;
    wxSetWorkingDirectory(defaultFolder);
  }
  long style = 0;
  if (flags & FILE_OPEN) style |= wxFD_OPEN;
  if (flags & FILE_SAVE) style |= wxFD_SAVE;
  if (flags & FILE_MUST_EXIST) style |= wxFD_FILE_MUST_EXIST;
  if (flags & FILE_MULTIPLE) style |= wxFD_MULTIPLE;
  bool confirmed = false;
  {
    wxFileDialog dialog(parent, message, defaultFolder, defaultFile, wildcard, style,
                        wxPoint(x, y));
    dialog.CentreOnParent();
    confirmed = dialog.ShowModal() == wxID_OK;
    path = dialog.GetPath();
  }
  if (confirmed && (flags & FILE_ASK_OVERWRITE) && isFileExists(path))
    confirmed = printQuestion(L"%ls", FLocalizationServer::getText("save-overwrite").wc_str()) == 2;
  wxLogNull quiet;
  wxSetWorkingDirectory(working);
  return confirmed;
}
