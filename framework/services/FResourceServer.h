#pragma once

#include <wx/string.h>

// Keeper of the resource folder (the program's data: images, scripts, fonts, texts, GUI
// descriptions, shortcut and preference files), the documentation folder inside it and the
// user folder that receives the per-user files. A stored non-empty value is answered from then
// on. All static. The themes live in ResourceServer.
class FResourceServer {
public:
  FResourceServer() = delete;

  // "data" in the application folder, else in its parent; empty (and searched again at the
  // next call) when neither exists.
  static const wxString& getDirectory();
  static void setDirectory(const wxString& directory) { m_directory = directory; }
  // The resource folder's "doc", fixed at first use.
  static const wxString& getDocumentationDirectory();
  static void setDocumentationDirectory(const wxString& directory) {
    m_documentationDirectory = directory;
  }
  // The user data folder + company + application name and " 2"; created (with its parents)
  // whenever it is missing.
  static const wxString& getUserDirectory();
  static void setUserDirectory(const wxString& directory) { m_userDirectory = directory; }
  // The documentation folder of the "data/" that Framework::findFile finds, as a full path.
  static wxString getDocumentationPath();

private:
  static wxString m_directory;
  static wxString m_documentationDirectory;
  static wxString m_userDirectory;
};
