#pragma once

#include "core/QsArray.h"

#include <wx/string.h>

// A folder and the file patterns to look for in it, separated by ";" ("*.png;*.jpg").
class FFilenameFilter {
public:
  FFilenameFilter(const wxString& path, const wxString& motif) : m_path(path), m_motif(motif) {}
  virtual ~FFilenameFilter() = default;

  const wxString& getPath() const { return m_path; }
  const wxString& getMotif() const { return m_motif; }
  // The folder, the separator and the motif.
  wxString getFilter() const;

private:
  wxString m_path;
  wxString m_motif;
};

// File-system helpers of the framework: PATH_SEPARATOR is what the framework puts between a
// folder and a name. All static.
class FFile {
public:
  FFile() = delete;

  static const wxString PATH_SEPARATOR;

  // False for an empty path; true when a file or a folder of that name exists.
  static bool exists(const wxString& path);
  static bool exists(const wxString& folder, const wxString& name);
  // False for an empty path; true when a file (not a folder) exists.
  static bool fileExists(const wxString& path);
  // Read from the text alone, never from the disk: a path ending with a separator names a
  // folder, any other path a file.
  static bool isDirectory(const wxString& path);
  static bool isFile(const wxString& path);
  // Renames or moves a file, replacing an existing target.
  static bool rename(const wxString& from, const wxString& to);
  // Deletes a file.
  static bool remove(const wxString& path);
  // Appends to out the files (never folders) of the filter's folder that match each pattern of
  // its motif: pattern by pattern in the motif's order, each pattern's matches in name order.
  // Nothing is cleared and a file matching two patterns is listed twice.
  static void lists(const FFilenameFilter& filter, QsArray<wxString>& out);
};
