#pragma once

#include "framework/services/FWorkspaceServer.h"

#include <wx/string.h>

// The application library's workspace server: build makes the application's current objects
// and puts them into the framework's workspace slots, in this order:
//   1. the preference registry (VpPreferences, built: groups, common preferences, then the
//      preference files), the command manager, the signal manager;
//   2. the tool database (VxToolDatabase) and the tool manager with its base tool;
//   3. the component manager;
//   4. the tool plug-ins: every "*.pgx" of the plug-in folder ("Plugins" beside the executable,
//      never the working folder), each with its "dllInit" called;
//   5. the component manager's build (the tool database's post-initialisation).
// clean undoes it in the reverse order: every object made is deleted and its slot cleared. A
// second build without clean, or a clean without build, does nothing. Start-up and shut-down,
// user-interface thread.
class VfWorkspaceServer : public FWorkspaceServer {
public:
  static bool build();
  static void clean();
  static bool isBuilt() { return s_built; }

  // "Plugins" beside the executable.
  static wxString getPluginFolder();

private:
  static bool s_built;
};
