#pragma once

// Locks a running tool puts on the user's context: while the user selection is locked, the
// selection the tool works on is not replaced by clicks on other objects. Each lock counts; a
// restore lifts one lock and never goes below zero.
class VxToolContextMgr {
public:
  static void lockUserSelection() { ++s_userSelection; }
  static void restoreUserSelection() {
    if (s_userSelection > 0) --s_userSelection;
  }
  static bool isUserSelectionLocked() { return s_userSelection > 0; }
  static int getUserSelectionLocks() { return s_userSelection; }
  static void resetAll() { s_userSelection = 0; }

private:
  static inline int s_userSelection = 0;
};
