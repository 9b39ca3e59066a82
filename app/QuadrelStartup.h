#pragma once

#include "core/Vector3f.h"

#include <wx/arrstr.h>
#include <wx/string.h>

// The decisions of the program's start-up that depend only on their inputs, apart from the
// toolkit so that they can be tested alone.
namespace QuadrelStartup {

// The folder of the program's own path: the running executable's folder; the folder of argv0
// only when the system does not tell the executable (argv0 is often a bare name found on PATH).
wxString programFolder(const wxString& argv0);

// Whether the working folder must become programFolder: it exists and differs from the current
// one. Folders on this system differ by case too.
bool mustChangeFolder(const wxString& programFolder, const wxString& currentFolder);

// The first input file, absolute: the first argument after the program's path that is not a
// switch. Every argument starting with "-" is a switch, known or not, and is ignored; after "--"
// every argument is a file name, so that a file whose name starts with "-" can be opened. A
// relative name is taken in startFolder, the working folder the program was started in, before
// start-up changes it. Empty without one.
wxString firstInputFile(const wxArrayString& args, const wxString& startFolder);

// Where the main frame goes: the work area (x, y, w, h) for a position whose x is 0 and a size
// whose x is 0; otherwise the preference's first two components cut to integers. A component
// that is not finite or lies outside the range of an int gives the work area's value.
struct Placement {
  int x, y, width, height;
};
Placement framePlacement(int x, int y, int width, int height, const Vector3f& position,
                         const Vector3f& size);

}  // namespace QuadrelStartup
