#pragma once

#include <wx/string.h>

// The disk services of the framework; for now the application's folder, against which the
// program's own files (resources, plug-ins) are found. All static.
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

private:
  static wxString m_appPath;
};
