#pragma once

#include <wx/string.h>

class FWindow;

// Framework windows kept by identifier; the server holds one reference on each window in it.
// All static.
class FWindowServer {
public:
  FWindowServer() = delete;

  // False for a null window or an empty identifier. A window already kept under the same
  // identifier is replaced (and its reference released).
  static bool addWindow(FWindow* window);
  // Removes the entry of the window's identifier, releasing its reference; false when there was
  // none.
  static bool removeWindow(FWindow* window);
  // Null when no window has the identifier.
  static FWindow* getWindow(const wxString& id);
  static int getNumberOfWindows();
};
