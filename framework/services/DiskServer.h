#pragma once

#include <wx/string.h>

// The disk services of the framework: the application's folder, against which the program's own
// files (resources, plug-ins, the preference file) are found, and the file operations the
// preference files need. All static.
class DiskServer {
public:
  DiskServer() = delete;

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

private:
  static wxString m_appPath;
};
