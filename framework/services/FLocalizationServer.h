#pragma once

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

private:
  static FLocalizationManager* m_localizationManager;
};
