#pragma once

#include "core/QsArray.h"

#include <wx/string.h>

class FLocalizationManager;

// Static access point to the installed localization manager, which it holds one reference on.
// getText is called wherever a text is shown: without a manager it answers the id itself.
class FLocalizationServer {
public:
  // Installs manager, or a new default manager when it is null.
  static void build(FLocalizationManager* manager = nullptr);
  // Takes a reference on the new manager before releasing the old one.
  static void setLocalizationManager(FLocalizationManager* manager);
  static FLocalizationManager* getLocalizationManager() { return m_localizationManager; }
  static void destroy();

  // The text of id, or the reference id itself: use it at once or copy it.
  static const wxString& getText(const wxString& id);
  // Reads the current language's texts; false without a manager.
  static bool load();

private:
  static FLocalizationManager* m_localizationManager;
};

// Small text functions of the framework.
class FStringServer {
public:
  FStringServer() = delete;
  // "%d".
  static wxString intToString(int value);
  // A base-10 integer; -1 for a text that is not one.
  static int stringToInt(const wxString& text);
  // Appends to out the pieces of source between the occurrences of separator: two in a row give
  // an empty piece, a trailing one none, an empty source nothing. An empty separator gives the
  // whole source as one piece.
  static void split(const wxString& source, const wxString& separator, QsArray<wxString>& out);
};
