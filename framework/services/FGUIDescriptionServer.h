#pragma once

// The access point to the interface description files (the application's, the user's and the
// themes'). No description manager is installed yet, so every call answers its default and
// touches no file. All static.
class FGUIDescriptionServer {
public:
  FGUIDescriptionServer() = delete;

  // Writes the user's description file; false: there is no manager, nothing is written.
  static bool saveUserFile() { return false; }
};
