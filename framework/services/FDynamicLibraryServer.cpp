#include "framework/services/FDynamicLibraryServer.h"

#include "framework/foundation/FFile.h"

#include <wx/dynlib.h>
#include <wx/log.h>

bool FDynamicLibraryServer::loadDynamicLibrary(const wxString& path, const wxString& function) {
  if (!FFile::exists(path)) return false;
  wxDynamicLibrary library;
  {
    wxLogNull quiet;  // the answer says it; no toolkit log window
    if (!library.Load(path, wxDL_NOW | wxDL_VERBATIM)) return false;
  }
  using Entry = bool (*)();
  void* symbol = nullptr;
  {
    wxLogNull quiet;
    symbol = library.GetSymbol(function);
  }
  // Kept loaded for the life of the process: what it registered stays valid.
  library.Detach();
  if (!symbol) return true;
  return reinterpret_cast<Entry>(symbol)();
}
