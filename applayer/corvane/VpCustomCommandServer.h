#pragma once

// The user's own commands, kept in a file of their own. No such file is read or written yet:
// load and save touch nothing and answer false. All static.
class VpCustomCommandServer {
public:
  VpCustomCommandServer() = delete;

  static bool load() { return false; }
  static bool save() { return false; }
};
