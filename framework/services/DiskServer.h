#pragma once

#include <wx/datetime.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <string>

// The disk services of the framework: the application's folder, against which the program's own
// files (resources, plug-ins, the preference file) are found, and the file operations the
// preference files need. All static.
class wxWindow;

class DiskServer {
public:
  // Flag bits of fileSelector.
  enum { FILE_OPEN = 0x01, FILE_SAVE = 0x02, FILE_MUST_EXIST = 0x04, FILE_ASK_OVERWRITE = 0x10, FILE_MULTIPLE = 0x20 };

  // The entries a search returns: files and folders, folders only, files only (any other
  // value: files and folders).
  enum FileSpecifier { FILES_AND_FOLDERS = 0, FOLDERS_ONLY = 1, FILES_ONLY = 2 };
  // Path conventions of convertFilename2SystemFilename.
  enum FileSystem { SYSTEM_UNIX = 0, SYSTEM_MAC = 1, SYSTEM_WINDOWS = 2 };

  DiskServer() = delete;

  // False for an empty path; whether a folder exists there.
  static bool isDirectoryExists(const wxString& path);
  // Every backslash becomes a forward slash, in place.
  static void convertDos2UnixFilename(wxString& path);
  static bool setWorkingDirectory(const wxString& path);
  static wxString getWorkingDirectory();
  // One folder, permissions 0777 where the platform honours them.
  static bool makeDirectory(const wxString& path);
  // One empty folder.
  static bool removeDirectory(const wxString& path);
  static bool removeFile(const wxString& path);
  // The three parts joined in the platform's convention.
  static wxString makeFullPath(const wxString& folder, const wxString& name, const wxString& extension);
  // first's bytes followed by second's into to; false when a file cannot be read or written.
  static bool concatFiles(const wxString& first, const wxString& second, const wxString& to);
  // Starts the one process-wide search with a pattern (a folder and a name pattern such as
  // "txt/en/*.en"): the first entry's full path (the pattern's folder followed by the name),
  // empty when there is none. Entries come in name order. A new search abandons the running one.
  static wxString findFirstFile(const wxString& pattern, int specifier);
  // The next entry of the running search; empty when it is exhausted.
  static wxString findNextFile();
  // The last modification time of an existing file (invalid when unknown); the current time
  // for a path that is not an existing file.
  static wxDateTime getModificationTime(const wxString& path);
  // The length of an existing file; 0 otherwise.
  static int32_t getSizeFile(const wxString& path);
  // The toolkit's folder chooser starting at path; the choice goes into path (empty when
  // cancelled); whether one was chosen.
  static bool folderSelector(wxWindow* parent, wxString& path, const wxString& message,
                             const wxPoint& position, long style);
  // Moves the files (not the folders) of fromFolder into toFolder. Stops at the first file that
  // cannot be moved and answers false; true when every file moved.
  static bool moveFiles(const wxString& fromFolder, const wxString& toFolder);

  // The main program stores its folder at start-up; tests point it elsewhere.
  static void setAppPath(const wxString& path) { m_appPath = path; }
  // The stored folder, or, while none is stored, the folder of the running executable (never
  // the working folder, which depends on how the program was started).
  static wxString getAppPath();
  // The folder of the running executable, without a final separator; empty when unknown.
  static wxString getExecutableDirectory();

  // Whether a file can be made in the application folder: a file of a fresh name is created
  // there and deleted again, so no file of the user's is ever touched.
  static bool canWriteInTheDirectoryRootOfApp();
  // Copies one file, replacing `to`; false when it cannot.
  static bool copyFiles(const wxString& from, const wxString& to);
  // Renames or moves one file, replacing `to` in one step; false when it cannot.
  static bool renameFile(const wxString& from, const wxString& to);
  // Writes a whole file so that the name holds either its old bytes or all the new ones, never a
  // part: the bytes go to a new temporary file beside the target (created exclusively), which is
  // flushed to the disk, renamed over the target, and the folder is flushed so that the rename
  // lasts. The old file's permission bits are kept; a target that is a symbolic link is written
  // through to the file it names. On failure the temporary is removed, the old file is untouched,
  // and error says why (the system's text of the failing call). Costs one write and two fsyncs.
  static bool writeFileAtomically(const std::string& path, const uint8_t* data, size_t size,
                                  std::string& error);
  // writeFileAtomically, after an existing file is copied to backup (none when backup is empty).
  // False when the bytes did not all get there.
  static bool writeFileReplacing(const wxString& path, const std::string& bytes,
                                 const wxString& backup);

  // The folder, the name without extension and the extension (without the point) of path; any
  // output may be null. Always true.
  static bool splitPath(const wxString& path, wxString* folder, wxString* name, wxString* extension);
  // Whether a file (not a folder) exists at path; false for an empty path.
  static bool isFileExists(const wxString& path);
  // The toolkit's file dialog, modal, with a style from the flags (the default extension is not
  // used). The chosen path goes into path whatever the outcome. With FILE_ASK_OVERWRITE and an
  // existing file the question "save-overwrite" decides. True when the choice stands. The
  // working folder is the default folder while the dialog shows and is restored afterwards.
  static bool fileSelector(int flags, wxString& path, wxWindow* parent, int x, int y,
                           const wxString& message, const wxString& defaultFolder,
                           const wxString& defaultFile, const wxString& defaultExtension,
                           const wxString& wildcard);

private:
  static wxString m_appPath;
};

// For SYSTEM_UNIX and SYSTEM_MAC every backslash of path becomes a forward slash; other values
// leave it. Always true.
bool convertFilename2SystemFilename(wxString& path, DiskServer::FileSystem system);
