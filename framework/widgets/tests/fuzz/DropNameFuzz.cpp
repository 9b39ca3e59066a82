// Fuzz target of the file drop: the bytes, decoded as text, are a dropped file name. The command
// that opens it must call the workspace manager exactly once, with the operation and two words,
// and nothing else, whatever the name holds. Any other call, crash or sanitizer report is a
// finding. Every name is read: it opens.
#include "framework/foundation/CommandManager.h"
#include "framework/foundation/FStringConvert.h"
#include "framework/widgets/InternalFileDropTarget.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

int s_opens = 0;
int s_others = 0;

void check(bool condition) {
  if (!condition) std::abort();
}

scw_object* workspaceManager(int count, scw_object** words) {
  ++s_opens;
  check(count >= 1 && words[0]->text == "open");
  return nullptr;
}

scw_object* other(int, scw_object**) {
  ++s_others;
  return nullptr;
}

void registerProbes() {
  if (CommandManager::getNumberOfFunctions() > 0) return;
  CommandManager::addFunction(workspaceManager, "workspace-manager", 0, -1);
  for (const char* name : {"framework", "probe", "open", "quit", "preference-manager", ""})
    CommandManager::addFunction(other, name, 0, -1);
  std::atexit(CommandManager::destroy);
}

}  // namespace

extern "C" bool quadrelFuzzAccepted() { return s_opens == 1; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  registerProbes();
  const wxString name = fromUtf8OrLatin1(reinterpret_cast<const char*>(data), size);
  s_opens = 0;
  s_others = 0;
  CommandManager::eval(InternalFileDropTarget::openCommand(name), false);
  check(s_opens == 1);
  check(s_others == 0);
  return 0;
}
