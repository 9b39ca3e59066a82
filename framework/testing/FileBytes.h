#pragma once

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/string.h>

#include <csignal>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <vector>

// The bytes of files and the names in a folder, for tests of the code that writes them.

// The whole file; empty when it cannot be read.
inline std::string readBytes(const wxString& path) {
  wxFFile file(path, "rb");
  std::string bytes;
  if (!file.IsOpened()) return bytes;
  char buffer[4096];
  size_t got;
  while ((got = file.Read(buffer, sizeof buffer)) > 0) bytes.append(buffer, got);
  return bytes;
}

inline void writeBytes(const wxString& path, const std::string& bytes) {
  wxFFile file(path, "wb");
  file.Write(bytes.data(), bytes.size());
}

// The names of the files (hidden ones too, no folders) in a folder.
inline std::vector<wxString> filesIn(const wxString& folder) {
  std::vector<wxString> names;
  wxDir dir(folder);
  wxString name;
  for (bool more = dir.GetFirst(&name, "", wxDIR_FILES | wxDIR_HIDDEN); more;
       more = dir.GetNext(&name))
    names.push_back(name);
  return names;
}

// Runs save while files may grow to 64 bytes only, so that every longer write fails (with an
// error, not the signal that would end the process): what save answered, nothing when the
// limit could not be set.
template <class Save>
std::optional<bool> saveWithTinyFileLimit(Save save) {
  rlimit previous;
  getrlimit(RLIMIT_FSIZE, &previous);
  rlimit small = previous;
  small.rlim_cur = 64;
  const auto handler = std::signal(SIGXFSZ, SIG_IGN);
  if (setrlimit(RLIMIT_FSIZE, &small) != 0) {
    std::signal(SIGXFSZ, handler);
    return std::nullopt;
  }
  const bool saved = save();
  setrlimit(RLIMIT_FSIZE, &previous);
  std::signal(SIGXFSZ, handler);
  return saved;
}
