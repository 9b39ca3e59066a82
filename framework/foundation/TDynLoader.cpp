#include "framework/foundation/TDynLoader.h"

#include "framework/services/FDynamicLibraryServer.h"

#include <wx/arrstr.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <algorithm>

int TDynLoader::openAllLibs(const wxString& pattern, const wxString& /*initName*/) {
  const wxFileName spec(pattern);
  const wxString folder = spec.GetPath().empty() ? wxString(".") : spec.GetPath();
  if (!wxDir::Exists(folder)) return 0;
  wxArrayString names;
  {
    wxLogNull quiet;
    wxDir dir(folder);
    if (!dir.IsOpened()) return 0;
    wxString name;
    for (bool more = dir.GetFirst(&name, spec.GetFullName(), wxDIR_FILES); more;
         more = dir.GetNext(&name))
      names.Add(name);
  }
  // The directory's own order varies between file systems: load in name order.
  names.Sort();
  int count = 0;
  for (const wxString& name : names) {
    ++count;
    openLib(wxFileName(folder, name).GetFullPath());
  }
  return count;
}

TDynLoader::Handle TDynLoader::openLib(const wxString& path) {
  // What dllInit answers is the plug-in's business: it reports its own failures.
  FDynamicLibraryServer::loadDynamicLibrary(path, "dllInit");
  return nullptr;
}
