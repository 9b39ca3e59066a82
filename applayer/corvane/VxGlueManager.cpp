#include "applayer/corvane/VxGlueManager.h"

#include "core/QsExit.h"
#include "framework/foundation/CommandManager.h"
#include "framework/foundation/Framework.h"
#include "framework/foundation/ScriptConversions.h"
#include "applayer/corvane/VxGlobals.h"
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

}  // namespace

void VxGlueManager::buildGlueForSDK() { startCommandLanguage(); }

void VxGlueManager::buildGlueForVellor() {
  startCommandLanguage();
  CommandManager::addFunction(undo, "undo", 0, 0);
  CommandManager::addFunction(redo, "redo", 0, 0);
}
