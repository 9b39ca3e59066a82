/*
 * Keeps the current cursor name and a last-in, first-out stack of saved names, shared by all
 * callers; saving leaves the current name unchanged.
 */
#include "applayer/corvane/VxCursorManager.h"

void VxCursorManager::setCurrent3DCursor(const wxString& name, int) { s_current = name; }

void VxCursorManager::pushCurrentCursorOnSaveStack() { s_saved.push_back(s_current); }

bool VxCursorManager::restoreLastSavedCursor() {
  if (s_saved.empty()) return false;
  s_current = s_saved.back();
  s_saved.pop_back();
  return true;
}

void VxCursorManager::reset() {
  s_current = "arrow-cursor";
  s_saved.clear();
}
