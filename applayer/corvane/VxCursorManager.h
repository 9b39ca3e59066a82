#pragma once

#include <wx/string.h>

#include <vector>

// The cursors of the 3-D views by name ("arrow-cursor", "visor-cursor", "tesselate-cursor",
// "tesselate-pick-cursor", ...), with a stack on which tools save the cursor they found. The
// names are kept, and the views show the toolkit's stock cursor; tests read the names back.
class VxCursorManager {
public:
  // mode 0 sets the cursor of the 3-D views; 3 also that of the other windows (same here).
  static void setCurrent3DCursor(const wxString& name, int mode);
  static const wxString& getCurrent3DCursor() { return s_current; }
  static void pushCurrentCursorOnSaveStack();
  // False (nothing changes) when nothing is saved.
  static bool restoreLastSavedCursor();
  static int getSaveStackSize() { return int(s_saved.size()); }
  // Back to the arrow with an empty stack.
  static void reset();

private:
  static inline wxString s_current = "arrow-cursor";
  static inline std::vector<wxString> s_saved;
};
