/*
 * Turns the toolkit's file calls into plain answers and adds an atomic file writer, a sorted
 * wildcard search and the file and folder dialogs. The writer fills a temporary file beside the
 * target and renames it into place, so the target holds either the old contents or the new ones
 * whole. A search lists the folder once in findFirstFile and hands the entries out through
 * findNextFile; its state is shared by the process, so starting a search drops the one before.
 * Many functions hold a local wxLogNull, which silences the toolkit's messages until they return.
 */
#include "framework/services/DiskServer.h"

#include "framework/foundation/MessageFunctions.h"
#include "framework/services/FLocalizationServer.h"

#include <wx/dir.h>
#include <wx/dirdlg.h>
#include <wx/ffile.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include <algorithm>
#include <filesystem>
#include <vector>
#include <system_error>

namespace {

// The atomic writer's parts.

bool atomicFailure(std::string& error, const char* what, const std::string& name) {
  // Reads errno, so a caller that cleans up first must save errno and put it back before coming
  // here. The result is false each time, which lets callers return it directly.
  error = std::string(what) + " " + name + ": " + std::strerror(errno);
  return false;
}

// The file a path finally names: links followed; the path itself when it is no link.
bool resolveLinkTarget(const std::string& path, std::string& target, std::string& error) {
  struct stat info {};
  // lstat looks at the link itself where stat would follow it. A path that does not exist counts
  // as its own target, so new files can be written.
  if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
    target = path;
    return true;
  }
  char resolved[PATH_MAX];
  // The rename at the end of the write would replace a link with a plain file, so the real file is
  // found first. A link whose target is missing fails here.
  if (!realpath(path.c_str(), resolved)) return atomicFailure(error, "cannot follow the link", path);
  target = resolved;
  return true;
}

bool writeAllBytes(int fd, const uint8_t* data, size_t size) {
  // One write may take only part of the data: if it takes 4 of 10 bytes, the loop goes on at byte
  // 4 with 6 left. Size 0 succeeds at once and gives an empty file.
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that returns 0 reports no error of its own, so errno is set to give the message a
      // reason.
      if (n == 0) errno = EIO;
      return false;
    }
    data += n;
    size -= size_t(n);
  }
  return true;
}

}  // namespace

wxString DiskServer::m_appPath;

wxString DiskServer::getAppPath() { return m_appPath.empty() ? getExecutableDirectory() : m_appPath; }

wxString DiskServer::getExecutableDirectory() {
  std::error_code error;
  // On Linux this link names the running program. The overload with an error code gives an empty
  // path on failure where the other would throw.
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
  // The copy has to come first, while path still holds the old bytes; a file written for the first
  // time has nothing to back up.
  if (!backup.empty() && isFileExists(path)) copyFiles(path, backup);
  std::string error;
  return writeFileAtomically(std::string(path.fn_str()),
                             reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), error);
}

bool DiskServer::writeFileAtomically(const std::string& path, const uint8_t* data, size_t size,
                                     std::string& error) {
  std::string target;
  if (!resolveLinkTarget(path, target, error)) return false;
  const size_t slash = target.rfind('/');
  // The temporary file goes into the target's own folder because rename cannot cross file systems.
  // "/data/a.cfg" gives "/data", "/a.cfg" gives "/" and a bare "a.cfg" gives ".".
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);

  struct stat old {};
  const bool existed = stat(target.c_str(), &old) == 0;

  // A name no one else uses: created exclusively, retried on the rare clash.
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
    // For "a.cfg" in process 4711 the first try is ".a.cfg.4711-0.tmp" and the next
    // ".a.cfg.4711-1.tmp".
    temporary = folder + "/." + base + "." + std::to_string(getpid()) + "-" + std::to_string(attempt) + ".tmp";
    // O_EXCL makes open fail on an existing name, so no other file is overwritten. Mode 0666 is
    // narrowed by the process's umask, which decides the permissions of a target that did not
    // exist before.
    fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // Only a name clash is worth another try; an error such as a missing folder would repeat each
    // time.
    if (fd < 0 && errno != EEXIST) return atomicFailure(error, "cannot create a file in", folder);
  }
  if (fd < 0) return atomicFailure(error, "cannot create a file in", folder);

  const auto abandon = [&](const char* what) {
    // close and unlink can change errno, and the message needs the error of the step that failed.
    const int saved = errno;
    close(fd);
    unlink(temporary.c_str());
    errno = saved;
    return atomicFailure(error, what, target);
  };
  // The mask drops the file type and keeps the mode bits, so 0100640 becomes 0640. It is done
  // before the bytes go in, so they are not written under the wider mode of a fresh file.
  if (existed && fchmod(fd, old.st_mode & 07777) != 0) return abandon("cannot keep the permissions of");
  if (!writeAllBytes(fd, data, size)) return abandon("cannot write");
  // The data must reach the disk before the rename; otherwise a crash could leave the target's
  // name on an incomplete file.
  if (fsync(fd) != 0) return abandon("cannot flush");
  // A late write error can show up here. The abandon helper is not used because it would close the
  // descriptor a second time.
  if (close(fd) != 0) {
    const int saved = errno;
    unlink(temporary.c_str());
    errno = saved;
    return atomicFailure(error, "cannot write", target);
  }
  // Up to this step the old target is untouched, and rename swaps it for the new file in one step.
  if (rename(temporary.c_str(), target.c_str()) != 0) {
    const int saved = errno;
    unlink(temporary.c_str());
    errno = saved;
    return atomicFailure(error, "cannot replace", target);
  }
  // The rename lasts only once the folder is on the disk too.
  const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // From here on a failure no longer means that the old contents remain: the target is already
  // replaced, only not surely kept after a crash.
  if (dir < 0) return atomicFailure(error, "cannot flush the folder", folder);
  const bool flushed = fsync(dir) == 0;
  const int saved = errno;
  close(dir);
  errno = saved;
  return flushed || atomicFailure(error, "cannot flush the folder", folder);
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
  // The working directory belongs to the whole process, so it is remembered here and set back
  // after the dialog, whether confirmed or not.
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
    // The inner block destroys the dialog before the overwrite question opens.
    wxFileDialog dialog(parent, message, defaultFolder, defaultFile, wildcard, style,
                        wxPoint(x, y));
    dialog.CentreOnParent();
    confirmed = dialog.ShowModal() == wxID_OK;
    // Written after a cancel too, so callers must go by the answer and not by the path.
    path = dialog.GetPath();
  }
  // Asked only for a confirmed choice that names an existing file; an answer other than 2 turns
  // the confirmation into a refusal.
  if (confirmed && (flags & FILE_ASK_OVERWRITE) && isFileExists(path))
    confirmed = printQuestion(L"%ls", FLocalizationServer::getText("save-overwrite").wc_str()) == 2;
  wxLogNull quiet;
  wxSetWorkingDirectory(working);
  return confirmed;
}

bool DiskServer::isDirectoryExists(const wxString& path) { return !path.empty() && wxDirExists(path); }

void DiskServer::convertDos2UnixFilename(wxString& path) { path.Replace("\\", "/"); }

bool convertFilename2SystemFilename(wxString& path, DiskServer::FileSystem system) {
  if (system == DiskServer::SYSTEM_UNIX || system == DiskServer::SYSTEM_MAC)
    DiskServer::convertDos2UnixFilename(path);
  return true;
}

bool DiskServer::setWorkingDirectory(const wxString& path) {
  wxLogNull quiet;
  return wxSetWorkingDirectory(path);
}

wxString DiskServer::getWorkingDirectory() { return wxGetCwd(); }

bool DiskServer::makeDirectory(const wxString& path) {
  wxLogNull quiet;
  return wxMkdir(path, 0777);
}

bool DiskServer::removeDirectory(const wxString& path) {
  wxLogNull quiet;
  return wxRmdir(path);
}

bool DiskServer::removeFile(const wxString& path) {
  wxLogNull quiet;
  return wxRemoveFile(path);
}

wxString DiskServer::makeFullPath(const wxString& folder, const wxString& name,
                                  const wxString& extension) {
  return wxFileName(folder, name, extension).GetFullPath();
}

bool DiskServer::concatFiles(const wxString& first, const wxString& second, const wxString& to) {
  wxLogNull quiet;
  return wxConcatFiles(first, second, to);
}

namespace {

// The one process-wide search: the entries found, in name order, and the next to answer.
struct FileSearch {
  // Keeps its trailing separator, so that a found name can simply be appended.
  wxString folder;
  std::vector<wxString> names;
  size_t next = 0;
};
FileSearch s_search;

}  // namespace

wxString DiskServer::findFirstFile(const wxString& pattern, int specifier) {
  s_search = FileSearch();
  const size_t slash = pattern.find_last_of("/\\");
  s_search.folder = slash == wxString::npos ? wxString() : pattern.Left(slash + 1);
  const wxString spec = slash == wxString::npos ? pattern : pattern.Mid(slash + 1);
  const int flags = specifier == FOLDERS_ONLY ? wxDIR_DIRS
                    : specifier == FILES_ONLY ? wxDIR_FILES
                                              : wxDIR_FILES | wxDIR_DIRS;
  wxLogNull quiet;
  const wxString folder = s_search.folder.empty() ? wxString(".") : s_search.folder;
  if (!wxDirExists(folder)) return wxString();
  wxDir dir(folder);
  if (!dir.IsOpened()) return wxString();
  wxString name;
  // Hidden entries are included whatever the specifier.
  for (bool more = dir.GetFirst(&name, spec, flags | wxDIR_HIDDEN); more; more = dir.GetNext(&name))
    s_search.names.push_back(name);
  // The order no longer depends on the file system. The comparison is case-sensitive, so "B.png"
  // comes before "a.png".
  std::sort(s_search.names.begin(), s_search.names.end());
  return findNextFile();
}

wxString DiskServer::findNextFile() {
  // An empty string marks the end, and further calls keep giving it until a new search starts.
  if (s_search.next >= s_search.names.size()) return wxString();
  return s_search.folder + s_search.names[s_search.next++];
}

wxDateTime DiskServer::getModificationTime(const wxString& path) {
  // A missing file counts as modified just now, so callers that need to tell the cases apart must
  // test for the file first.
  if (!isFileExists(path)) return wxDateTime::Now();
  wxLogNull quiet;
  return wxFileName(path).GetModificationTime();
}

int32_t DiskServer::getSizeFile(const wxString& path) {
  if (!isFileExists(path)) return 0;
  const wxULongLong size = wxFileName::GetSize(path);
  // An unreadable size gives 0, the same answer as for a missing or an empty file.
  if (size == wxInvalidSize) return 0;
  return static_cast<int32_t>(size.GetValue());
}

bool DiskServer::folderSelector(wxWindow* parent, wxString& path, const wxString& message,
                                const wxPoint& position, long style) {
  wxDirDialog dialog(parent, message, path, style, position);
  // The path is both the folder shown at first and the result, so a cancel clears the caller's
  // value.
  path = dialog.ShowModal() == wxID_OK ? dialog.GetPath() : wxString();
  return !path.empty();
}

bool DiskServer::moveFiles(const wxString& fromFolder, const wxString& toFolder) {
  // The files are listed once: a file that cannot be moved stays in the source folder, and a
  // search after each move would find it first again and never end.
  for (wxString from = findFirstFile(fromFolder + "/*", FILES_ONLY); !from.empty();) {
    // The search is the shared one, so a caller in the middle of its own search loses it by
    // calling moveFiles.
    const wxString next = findNextFile();
    wxString name, extension;
    splitPath(from, nullptr, &name, &extension);
    // "a.tar.gz" is split into "a.tar" and "gz" and joined again under the new folder, where a
    // file of that name is replaced. The first failure ends the loop, and files moved before it
    // stay moved.
    if (!renameFile(from, makeFullPath(toFolder, name, extension))) return false;
    from = next;
  }
  return true;
}
