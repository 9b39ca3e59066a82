#pragma once

class FKeyEvent;

// The keeper of the application's keyboard shortcuts. For now only what the frames call: a key
// press that reaches a frame after its own key listeners is offered here. The shortcut list,
// its files and the commands it runs come with the command server; until then no key has a
// shortcut. All static.
class FShortCutServer {
public:
  FShortCutServer() = delete;

  // Runs the command bound to the event's key code and modifiers; false when none is bound.
  static bool executeCommand(FKeyEvent& event);

  // The shortcut files are not read or written yet: load and saveUserFile touch no file and
  // answer false; there is no shortcut to remove.
  static bool load() { return false; }
  static bool saveUserFile() { return false; }
  static void removeAllShortCuts() {}
};
