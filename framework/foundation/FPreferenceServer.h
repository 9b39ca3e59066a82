#pragma once

#include <wx/string.h>

#include <cstddef>
#include <string>

// The XML preference files beside the S-expression preference file: an application file in the
// preference folder, which may also set defaults, and a user file in the user folder, which
// keeps every changed preference from one run to the next. All static.
//
// A file is a root element ("root" when written; any name is read) holding one "preference"
// element a preference, with the attributes "id", "type" ("int", "float", "bool", "string" or
// "vector") and "value" ("%d", "%f", "true"/"false", the text, "%.8g %.8g %.8g"; numbers in the
// C locale), in that order.
//
// Reading is all or nothing: a file that is not well-formed UTF-8 XML, declares a document type
// (so no entity is ever expanded), or nests deeper than kMaxDepth is reported once, as "Failed
// to load " and the path in the kernel's log, and sets nothing. The depth is checked before the
// toolkit builds the document's tree, which it frees recursively.
class FPreferenceServer {
public:
  // What the next read does with the values (setIOState).
  enum IOState : int {
    e_idle = 0,
    e_readingApplication = 2,  // defaults and values
    e_readingUser = 4,         // values only
    e_savingOff = 5            // the user file is not written
  };
  static constexpr int kMaxDepth = 32;

  FPreferenceServer() = delete;

  // The application file's folder: the resource folder's "preferences" until one is set.
  static const wxString& getDirectory();
  static void setDirectory(const wxString& directory) { m_directory = directory; }
  static const wxString& getApplicationFilename() { return m_applicationFilename; }
  static void setApplicationFilename(const wxString& name) { m_applicationFilename = name; }
  static const wxString& getUserFilename() { return m_userFilename; }
  static void setUserFilename(const wxString& name) { m_userFilename = name; }
  static void setIOState(int state) { m_ioState = state; }
  static int getIOState() { return m_ioState; }

  // The application file (defaults and values), then the user file (values); a missing file is
  // skipped. Always true.
  static bool load();
  // Writes every serialised preference that differs from its default, in registration order, to
  // a fresh file beside the user file that then replaces it; the old one is first copied to the
  // backup name. False with saving off (nothing written) or when the file could not be written
  // whole (the old one stays).
  static bool saveUserFile();
  // Deletes the user file and its backup; true.
  static bool removeUserFile();

  // The user folder, the separator and the user file name.
  static wxString getUserFilePath();
  // The backup of a file: every ".xml" of the file name (never of its folders) becomes
  // "_save.xml"; a name without ".xml" gets "_save" appended.
  static wxString getBackupPath(const wxString& path);
  // The user file's bytes as saveUserFile writes them.
  static std::string getUserFileText();
  // Reads bytes as the file at path (named only in the report) in the current state; false when
  // they are refused.
  static bool loadText(const char* data, size_t size, const wxString& path);

protected:
  // False, silently, when no file is there; false, reported, when it is refused.
  static bool loadFile(const wxString& path);

private:
  static wxString m_directory;
  static wxString m_applicationFilename;
  static wxString m_userFilename;
  static int m_ioState;
};
