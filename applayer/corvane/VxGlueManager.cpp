#include "applayer/corvane/VxGlueManager.h"

#include "core/QsExit.h"
#include "framework/foundation/CommandManager.h"
#include "framework/foundation/Framework.h"
#include "framework/foundation/ScriptConversions.h"
#include "framework/services/FWorkspaceServer.h"
#include "framework/views/FWorkspaceDocument.h"
#include "applayer/corvane/VfWorkspaceManager.h"
#include "applayer/corvane/VxGlobals.h"
#include "applayer/corvane/VxIOManager.h"
#include "applayer/corvane/VxUndoManager.h"

namespace {

// The registry goes with the core's exit hooks at the end of the shut-down.
void startCommandLanguage() {
  if (CommandManager::isInitialized()) return;
  CommandManager::build();
  QsExit::addExitFun(CommandManager::destroy);
}

scw_object* undo(int, scw_object**) {
  const bool reverted = VxGlobals::undo();
  Framework::redrawViews(true);
  return bool2scw(reverted);
}

scw_object* redo(int, scw_object**) {
  const bool restored = VxUndoManager::redo();
  Framework::redrawViews(true);
  return bool2scw(restored);
}

// (workspace-manager 'open extension name): a file dropped on a view, opened as the current
// document when a translator takes its extension. 'save [name] saves the current document under
// name, or under its own name unless that is still a default one (then, as 'save-as without a
// name, the file selector asks). 'import [name] adds a file's objects to the current document.
scw_object* workspaceManager(int count, scw_object** given) {
  auto* manager = dynamic_cast<VfWorkspaceManager*>(FWorkspaceServer::getCurrentWorkspaceManager());
  if (!manager || count < 1) return bool2scw(false);
  const wxString& verb = given[0]->text;
  const wxString name = count > 1 ? given[count - 1]->text : wxString();
  bool done = false;
  if (verb == "open" && count == 3) {
    done = VxIOManager::getTranslator(given[1]->text.utf8_string()) && manager->openNamedFile(name, false, false) >= 0;
  } else if ((verb == "save" || verb == "save-as") && count <= 2) {
    FWorkspaceDocument* document = manager->getCurrentWorkspaceDocument();
    wxString target = name;
    if (target.empty() && verb == "save" && document && !document->hasDefaultFileName())
      target = document->getFileName();
    const wxString extension = "." + FWorkspaceDocument::getExtension();
    done = document && manager->saveWorkspaceDocument(target, "save", "", extension, "*" + extension) >= 0;
  } else if (verb == "import" && count <= 2) {
    done = manager->openNamedFile(name, true, true) >= 0;
  }
  Framework::redrawViews(true);
  return bool2scw(done);
}

}  // namespace

void VxGlueManager::buildGlueForSDK() { startCommandLanguage(); }

void VxGlueManager::buildGlueForVellor() {
  startCommandLanguage();
  CommandManager::addFunction(undo, "undo", 0, 0);
  CommandManager::addFunction(redo, "redo", 0, 0);
  CommandManager::addFunction(workspaceManager, "workspace-manager", 1, 3);
}
