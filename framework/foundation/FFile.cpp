/*
 * Answers questions about paths and works on files through the wxWidgets file functions. Existence
 * tests ask the disk, while the folder-or-file test only reads the text, so the two can disagree
 * about one path. Renaming goes through DiskServer.
 */
#include "framework/foundation/FFile.h"

#include "framework/services/DiskServer.h"

#include <wx/arrstr.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/tokenzr.h>

const wxString FFile::PATH_SEPARATOR = "/";

wxString FFilenameFilter::getFilter() const { return m_path + FFile::PATH_SEPARATOR + m_motif; }

bool FFile::exists(const wxString& path) {
  return !path.empty() && (wxFileExists(path) || wxDirExists(path));
}

// The joined path is never empty, so an empty name tests the folder itself.
bool FFile::exists(const wxString& folder, const wxString& name) {
  return exists(folder + PATH_SEPARATOR + name);
}

bool FFile::fileExists(const wxString& path) { return !path.empty() && wxFileExists(path); }

// "a/b/" leaves name and extension empty, and so does an empty path, which therefore counts as a
// folder.
bool FFile::isDirectory(const wxString& path) {
  wxString name, extension;
  wxFileName::SplitPath(path, nullptr, &name, &extension);
  return name.empty() && extension.empty();
}

bool FFile::isFile(const wxString& path) { return !isDirectory(path); }

bool FFile::rename(const wxString& from, const wxString& to) {
  return DiskServer::renameFile(from, to);
}

bool FFile::remove(const wxString& path) {
  // Silences the toolkit's log message; failure shows only in the result.
  wxLogNull quiet;
  return wxFileExists(path) && wxRemoveFile(path);
}

void FFile::lists(const FFilenameFilter& filter, QsArray<wxString>& out) {
  wxLogNull quiet;  // a folder that cannot be read lists nothing
  if (!wxDirExists(filter.getPath())) return;
  // This mode skips empty tokens: "*.png;;*.jpg" gives two patterns.
  wxStringTokenizer patterns(filter.getMotif(), ";", wxTOKEN_STRTOK);
  while (patterns.HasMoreTokens()) {
    const wxString pattern = patterns.GetNextToken();
    wxArrayString found;
    // Without wxDIR_DIRS the search stays out of subfolders.
    wxDir::GetAllFiles(filter.getPath(), &found, pattern, wxDIR_FILES);
    // The toolkit returns the folder's own order, which the file system decides.
    found.Sort();
    for (const wxString& file : found) out.push_back(file);
  }
}
