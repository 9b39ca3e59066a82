#pragma once

#include <wx/string.h>

// Loads the tool plug-ins: every file that matches a pattern ("folder/*.pgx") is loaded as a
// shared library with all its symbols resolved at once, and its exported "dllInit" is called
// once. Plug-ins are never unloaded. All static; start-up, user-interface thread.
class TDynLoader {
public:
  using Handle = void*;

  TDynLoader() = delete;

  // The number of matching files, in name order: a file that is no library or has no dllInit
  // is skipped, and counted all the same. The initialiser name is not used (always "dllInit").
  static int openAllLibs(const wxString& pattern, const wxString& initName);
  // Loads one library and calls its dllInit; always null (no handle is kept).
  static Handle openLib(const wxString& path);
  static void* getSymbol(Handle, const wxString&) { return nullptr; }
  static void closeLib(Handle) {}
  static wxString getDllExt() { return wxString(); }
};
