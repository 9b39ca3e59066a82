#pragma once

#include <wx/string.h>

// The application's name and company name, and the user's folders. All static.
class FApplication {
public:
  FApplication() = delete;

  static const wxString& getName() { return m_name; }
  static void setName(const wxString& name) { m_name = name; }
  static const wxString& getCompanyName() { return m_companyName; }
  static void setCompanyName(const wxString& name) { m_companyName = name; }

  // The process's working folder.
  static wxString getDirectory();
  static wxString getUserId();
  static wxString getUserName();
  // The folder under which per-user application data goes: $XDG_DATA_HOME, or
  // ~/.local/share when it is unset or not absolute. No application name in it.
  static wxString getUserDataDirectory();

private:
  static wxString m_name;
  static wxString m_companyName;
};
