/*
 * Free functions that hold no state and settle start-up questions for the caller, which acts on
 * the answers. The folder from programFolder feeds mustChangeFolder, where an empty one means no
 * change.
 */
#include "app/QuadrelStartup.h"

#include "framework/services/DiskServer.h"

#include <wx/filefn.h>
#include <wx/filename.h>

#include <cmath>

namespace QuadrelStartup {

wxString programFolder(const wxString& argv0) {
  const wxString executable = DiskServer::getExecutableDirectory();
  if (!executable.empty()) return executable;
  wxFileName name(argv0);
  if (!name.FileExists()) return wxString();
  name.MakeAbsolute();
  return name.GetPath();
}

bool mustChangeFolder(const wxString& programFolder, const wxString& currentFolder) {
  if (programFolder.empty() || !wxDirExists(programFolder)) return false;
  // DirName takes the whole string as a folder, so GetPath keeps its last part and a trailing
  // slash makes no difference.
  wxFileName program = wxFileName::DirName(programFolder);
  wxFileName current = wxFileName::DirName(currentFolder);
  program.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
  current.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
  return program.GetPath() != current.GetPath();
}

wxString firstInputFile(const wxArrayString& args, const wxString& startFolder) {
  wxString file;
  bool switches = true;
  for (size_t i = 1; i < args.size() && file.empty(); ++i) {
    const wxString& arg = args[i];
    // Only the first "--" is consumed; a second one is taken as a file name.
    if (switches && arg == "--") {
      switches = false;
    } else if (switches && arg.StartsWith("-")) {
      continue;
    } else if (!arg.empty()) {
      file = arg;
    }
  }
  if (file.empty()) return wxString();
  wxFileName name(file);
  if (!name.IsAbsolute()) name.MakeAbsolute(startFolder);
  return name.GetFullPath();
}

namespace {

// The component cut to an int, or fallback when it has no int value.
int cut(float value, int fallback) {
  // Tested before the cast, because converting NaN or an out-of-range float to int is undefined.
  // The cast drops the fraction: -10.7 gives -10.
  if (!std::isfinite(value) || value <= -2147483649.0f || value >= 2147483648.0f) return fallback;
  return static_cast<int>(value);
}

}  // namespace

Placement framePlacement(int x, int y, int width, int height, const Vector3f& position,
                         const Vector3f& size) {
  Placement p{x, y, width, height};
  // The first component alone decides for both: (0, 50) keeps the work area's x and y, while (100,
  // 0) gives x 100 and y 0.
  if (position[0] != 0.0f) {
    p.x = cut(position[0], x);
    p.y = cut(position[1], y);
  }
  if (size[0] != 0.0f) {
    p.width = cut(size[0], width);
    p.height = cut(size[1], height);
  }
  return p;
}

}  // namespace QuadrelStartup
