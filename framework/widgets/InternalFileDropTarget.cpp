/*
 * Turns a drop into script commands: OnDropFiles runs dropFiles under the exception guard, and
 * dropFiles either opens the first name or compares the names with the noted drag command.
 */
#include "framework/widgets/InternalFileDropTarget.h"

#include "framework/foundation/CommandManager.h"
#include "framework/foundation/ScriptQuoting.h"
#include "framework/widgets/FExceptionGuard.h"

#include <wx/filename.h>

wxString InternalFileDropTarget::s_draggedCommand;

bool InternalFileDropTarget::OnDropFiles(wxCoord, wxCoord, const wxArrayString& files) {
  bool result = false;
  // The answer stays false unless dropFiles runs to its end.
  runGuarded([&] { result = dropFiles(files); });
  return result;
}

wxString InternalFileDropTarget::openCommand(const wxString& path) {
  return scriptCommand("workspace-manager", "open", {wxFileName(path).GetExt(), path});
}

bool InternalFileDropTarget::dropFiles(const wxArrayString& files) {
  if (files.empty()) return false;
  // The first name alone chooses between opening and comparing.
  if (wxFileName::FileExists(files[0])) {
    CommandManager::eval(openCommand(files[0]), false);
    return true;
  }
  for (const wxString& name : files)
    if (!s_draggedCommand.empty() && name == s_draggedCommand) CommandManager::eval(name, false);
  return true;
}
