#pragma once

#include "core/QsArray.h"

#include <wx/string.h>

class Param;

// The recently opened files, kept in ten string preferences "recent-file-0" .. "recent-file-9"
// (the slots) and "last-recent-file", so that the list is saved with the other preferences. The
// slots form a ring: once all are full, a new file overwrites the slot after the most recent
// one, which holds the oldest. Every change goes through the preferences' setters, so their
// listeners (menus) hear it. All static.
//
// The slots are the registry's Params, found or made by build: build again after the registry
// was replaced.
class FRecentFileServer {
public:
  static constexpr int kSlots = 10;

  FRecentFileServer() = delete;

  // Finds or makes the ten slots and "last-recent-file" (string preferences in "hidden-group",
  // empty); a later call finds them again and still keeps ten.
  static bool build();
  // A file already listed changes nothing; otherwise it goes to the first empty slot or, with
  // every slot full, to the slot after the one holding "last-recent-file" (after slot 9 comes 0;
  // the last slot counts as holding it when none does, slot 0 when it is empty), and becomes
  // the last recent file.
  static bool addFile(const wxString& path);
  // Empties the slots that name no existing file, moves the remaining names toward slot 0 in
  // their order, and empties "last-recent-file" when its file is gone.
  static bool clean();
  // The number of the first empty slot, or 10 when none is.
  static int getNumberOfFiles();
  // The slot's file; empty outside 0 .. 9.
  static wxString getFile(int index);

private:
  static QsArray<Param*> m_recentFiles;
  static Param* m_lastRecentFile;
};
