/*
 * Keeps the process-wide application and company names with their starting values, and asks
 * wxWidgets or the environment for the user's identity and folders.
 */
#include "framework/foundation/FApplication.h"

#include <wx/filefn.h>
#include <wx/utils.h>

#include <cstdlib>

wxString FApplication::m_name = "Quadrel";
wxString FApplication::m_companyName = "Brevant 3D";

wxString FApplication::getDirectory() { return wxGetCwd(); }

wxString FApplication::getUserId() { return wxGetUserId(); }

wxString FApplication::getUserName() { return wxGetUserName(); }

wxString FApplication::getUserDataDirectory() {
  const char* data = std::getenv("XDG_DATA_HOME");
  // An empty value fails this test too.
  if (data && data[0] == '/') return wxString::FromUTF8(data);
  return wxGetHomeDir() + "/.local/share";
}
