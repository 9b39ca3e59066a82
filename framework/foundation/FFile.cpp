#include "framework/foundation/FFile.h"

#include <wx/filefn.h>

const wxString FFile::PATH_SEPARATOR = "/";

bool FFile::exists(const wxString& path) {
  return !path.empty() && (wxFileExists(path) || wxDirExists(path));
}

bool FFile::exists(const wxString& folder, const wxString& name) {
  return exists(folder + PATH_SEPARATOR + name);
}

bool FFile::fileExists(const wxString& path) { return !path.empty() && wxFileExists(path); }
