#pragma once

#include "core/QsArray.h"

#include <wx/string.h>

#include <cstddef>
#include <string>

class FCommand;
class FKeyEvent;
class FShortCut;
class FTheme;

// The keeper of the application's keyboard shortcuts. All static.
//
// The list holds one reference on every known shortcut (a key code and a whole modifier mask,
// bound to a command or to nothing). Bindings come from the commands (FCommandServer::addCommand)
// and from three XML files read in layers: the application file (every command's default), the
// current theme's file (other defaults) and the user file (the user's changes, the only file
// written). A file is a root element whose "shortCut" children carry "commandId", "modifiers"
// and "key"; an element with empty modifiers and key removes the command's default shortcut.
//
// Key codes are the framework's (FKeyEvent's), not the toolkit's: Page Up and Page Down arrive
// as 312 "Prior" and 313 "Next"; "PageUp" 368 and "PageDown" 369 come from no key. Modifier bits:
// 1 Shift, 2 Alt, 4 Control (written "Cmd"), 8 Meta; mouse bits take part in matching a key
// event but are never written.
class FShortCutServer {
public:
  // What the next loadFile does with what it reads, or a bar on saving.
  enum IOState : int {
    e_idle = 0,               // binds shortcuts, changes no command
    e_readingApplication = 2, // default and current shortcut
    e_readingTheme = 3,       // default; current where it was the default
    e_readingUser = 4,        // current; the key is taken from its earlier owner
    e_savingOff = 5           // saveUserFile writes nothing
  };

  static constexpr int kMaxDepth = 32;

  FShortCutServer() = delete;

  // The application file, the first theme's file, the user file; a file that is missing or
  // unreadable is skipped whole. Always true.
  static bool load();
  // Writes the user file: one line per command whose shortcut differs from its default, in
  // command id order. The old file is kept under its backup name (".xml" becoming "_save.xml");
  // with no changed command only the backup stays. The new text goes to a fresh file beside the
  // user file that then replaces it. False with saving off or when the file could not be written
  // (the old one then stays where it was).
  static bool saveUserFile();
  // Deletes the user file and its backup. Always true.
  static bool removeUserFile();
  // Runs the command bound to the event's key code and whole modifier mask; false when none is
  // bound, else the command's answer.
  static bool executeCommand(FKeyEvent& event);

  // The first shortcut of that key code and whole modifier mask, or null.
  static FShortCut* getShortCut(int keyCode, int modifiers);
  static FShortCut* getShortCut(const FKeyEvent& event);
  static FShortCut* getShortCut(int index);
  static int getNumberOfShortCuts() { return m_shortCuts.size(); }
  // Null: false. Appends with one reference, no test for duplicates.
  static bool addShortCut(FShortCut* shortCut);
  // Removes the first entry holding that very object.
  static bool removeShortCut(FShortCut* shortCut);
  static void removeAllShortCuts();
  // Releases every shortcut and theme and makes no theme current; the library's unloading does.
  static void releaseAll();
  // Unbinds every listed shortcut bound to the command (which is going away).
  static void unbindCommand(FCommand* command);

  // Themes are added, never removed; one reference each.
  static void addTheme(FTheme* theme);
  static int getNumberOfThemes() { return m_themes.size(); }
  static FTheme* getTheme(int index);
  // Exact (case-sensitive) id.
  static FTheme* getTheme(const wxString& id);
  static FTheme* getCurrentTheme() { return m_currentTheme; }
  // Makes the theme current and reads its file as a theme layer.
  static void setCurrentTheme(FTheme* theme);
  static void setCurrentTheme(const wxString& id) { setCurrentTheme(getTheme(id)); }

  // The shortcut folder: the resource folder's "shortCuts" until one is set.
  static const wxString& getDirectory();
  static void setDirectory(const wxString& directory) { m_directory = directory; }
  // The resource folder's "shortCuts/themes" until one is set; nothing reads files from it.
  static const wxString& getThemeDirectory();
  static void setThemeDirectory(const wxString& directory) { m_themeDirectory = directory; }
  static const wxString& getApplicationFilename() { return m_applicationFilename; }
  static void setApplicationfilename(const wxString& name) { m_applicationFilename = name; }
  static const wxString& getThemesFilename() { return m_themesFilename; }
  static void setThemesFilename(const wxString& name) { m_themesFilename = name; }
  static const wxString& getUserFilename() { return m_userFilename; }
  static void setUserFilename(const wxString& name) { m_userFilename = name; }
  static int getIOState() { return m_ioState; }
  static void setIOState(int state) { m_ioState = state; }

  // The text forms of the files. Modifiers are read by case-sensitive substrings ("Alt", "Cmd",
  // "Ctrl", "Meta", "Shift", in any order and company) and written "Alt", "Cmd", "Meta", "Shift"
  // in that order without separator. Key names compare ignoring case; the empty name gives 0; a
  // name not in the table gives its first character, "a" to "z" upper-cased. Codes that XML
  // cannot carry (0, other control characters, lone surrogates, beyond Unicode) are written as
  // the empty name.
  static int stringToModifiers(const wxString& text);
  static int stringToKeyCode(const wxString& text);
  static wxString modifiersToString(int modifiers);
  static wxString keyCodeToString(int keyCode);

protected:
  // Reads one file in the current I/O state; false when it is missing or not readable whole:
  // not well-formed UTF-8 XML, a document type (no entity is ever expanded) or nested deeper
  // than kMaxDepth. Such a file changes nothing.
  static bool loadFile(const wxString& path);
  static bool loadText(const char* data, size_t size);
  // The user file's bytes (UTF-8), empty when no command's shortcut differs from its default.
  static std::string getUserFileText();
  // Reads every "*.xml" file of the folder in the current I/O state. Always true.
  static bool loadDirectory(const wxString& folder);
  // Whether the themes file exists in the shortcut folder; reads nothing.
  static bool loadThemesFile();

private:
  static QsArray<FShortCut*> m_shortCuts;
  static QsArray<FTheme*> m_themes;
  static FTheme* m_currentTheme;
  static wxString m_directory;
  static wxString m_themeDirectory;
  static wxString m_applicationFilename;
  static wxString m_themesFilename;
  static wxString m_userFilename;
  static int m_ioState;
};
