#pragma once

#include <wx/string.h>

// Loads a shared library and calls one of its functions. All static.
class FDynamicLibraryServer {
public:
  FDynamicLibraryServer() = delete;

  // False when no file is at path (nothing is tried) or the library does not load; true when it
  // has no function of that name; otherwise the function's answer (a bool () function). The
  // library stays loaded.
  static bool loadDynamicLibrary(const wxString& path, const wxString& function);
};
