#pragma once

#include <wx/string.h>

// File-system helpers of the framework: PATH_SEPARATOR is what the framework puts between a
// folder and a name. All static.
class FFile {
public:
  FFile() = delete;

  static const wxString PATH_SEPARATOR;

  // False for an empty path; true when a file or a folder of that name exists.
  static bool exists(const wxString& path);
  static bool exists(const wxString& folder, const wxString& name);
  // False for an empty path; true when a file (not a folder) exists.
  static bool fileExists(const wxString& path);
};
