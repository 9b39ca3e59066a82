// Fuzz target of the command language, the outside text the framework reads: the bytes are read
// as a script file (forms, entries and the commands they stand for) and, decoded as text, run
// through the evaluator with a function under every name that the file's commands use. Any
// crash, sanitizer report, hang or broken word invariant is a finding.
#include "framework/foundation/CommandManager.h"
#include "framework/foundation/FStringConvert.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

scw_object* probe(int count, scw_object** words) {
  check(count >= 0);
  for (int i = 0; i < count; ++i) check(words[i] && !words[i]->text.empty());
  check(words[count] == nullptr);
  // Returned values are the evaluator's to free, shared booleans excepted.
  return count % 2 ? scw_object::getSharedTrue() : new scw_object("value");
}

void registerProbes() {
  if (CommandManager::getNumberOfFunctions() > 0) return;
  for (const char* name : {"preference-manager", "shortcut-manager", "f", "tool-manager", ""})
    CommandManager::addFunction(probe, name, 0, -1);
  std::atexit(CommandManager::destroy);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  registerProbes();
  const char* bytes = reinterpret_cast<const char*>(data);

  QsArray<wxString> entries;
  wxString error;
  int line = 0;
  const bool whole = CommandManager::readForms(bytes, size, entries, &error, &line);
  check(whole || (!error.empty() && line >= 1));
  for (const wxString& command : CommandManager::commandsOfEntries(entries))
    CommandManager::eval(command, false);

  CommandManager::eval(fromUtf8OrLatin1(bytes, size), true);
  return 0;
}
