#pragma once

#include <wx/string.h>

// Keeper of the resource folder (the program's data: images, scripts, fonts, texts, GUI
// descriptions, shortcut and preference files), the documentation folder inside it and the
// user folder that receives the per-user files. A stored non-empty value is answered from then
// on. All static.
class FResourceServer {
public:
  FResourceServer() = delete;

  // "data" in the application folder, else in its parent; empty (and searched again at the
  // next call) when neither exists.
  // Starts the named resources. Image lists and packed resource files are not read yet, so no
  // named image exists after it; true.
  static bool build() { return true; }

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

  // Themes: the names of the themes file and of the start-up theme (which the main program sets),
  // the list of themes (name, script file, image folder) and the current theme. Names are
  // compared ignoring case.
  static void setPreferenceThemesFile(const wxString& themesFile, const wxString& startupTheme);
  static const wxString& getPreferenceThemesFile() { return m_themesFile; }
  static const wxString& getPreferenceStartupTheme() { return m_startupTheme; }
  // The theme to start with: the start-up theme.
  static wxString getCurrentThemeFromDisk() { return m_startupTheme; }
  // Writes "@THEME " and the current theme (the start-up theme while it is empty), without a
  // line end, into the theme choice file "quadrel.init": the one Framework::findFile finds, else
  // the one in the application folder when it is writable, else the one in the user home.
  static void saveCurrentThemeToDisk();
  // A known name keeps its folder and takes the new file. Always true.
  static bool addTheme(const wxString& name, const wxString& file, const wxString& folder);
  static int getNumberOfThemes();
  // Empty outside 0 to count - 1.
  static wxString getTheme(int index);
  // Empty for an unknown theme.
  static wxString getFilenameFromTheme(const wxString& name);
  static wxString getFolderFromTheme(const wxString& name);
  // Not compared with the list. Always true.
  static bool setCurrentTheme(const wxString& name);
  static const wxString& getCurrentTheme() { return m_currentTheme; }
  // Forgets every theme (the names of the files and of the current theme stay).
  static void releaseThemes();

private:
  static wxString m_themesFile;
  static wxString m_startupTheme;
  static wxString m_currentTheme;
  static wxString m_directory;
  static wxString m_documentationDirectory;
  static wxString m_userDirectory;
};
