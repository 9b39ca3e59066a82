#pragma once

#include "framework/foundation/Preferences.h"

// The application's preference registry: besides the framework's common preferences it
// declares every preference that the framework, the views, the floor, the renderer and the
// tools read and that no other code creates, each with the default a user expects, and gives
// the ones that act at once their call-backs (tooltips, full screen, floor, camera). The
// factory preference files ("preferences.scm", "user.scm") ship in the resource folder's
// "Script" folder beside the executable.
class VpPreferences : public Preferences {
public:
  // The ergonomics group first, then the framework's groups.
  void buildCommonGroups() override;
  void buildGroups() override;

  // The user file's default: "user.scm" in the user home.
  static wxString defaultUserFile();
};
