// Fuzz target of the preference file: the bytes are loaded as a preference file into a registry
// that holds the common preferences (undeclared keys become hidden preferences), the registry is
// saved, the saved text loaded again and saved a second time. Both saves must be the same bytes
// and the saved text must read without fault: whatever a file sets is written back so that it
// reads back as it was. Any crash, sanitizer report or difference is a finding. The input is read
// when the reader takes it whole.
#include "framework/foundation/CommandManager.h"
#include "framework/foundation/Preferences.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

bool s_accepted = false;

}  // namespace

extern "C" bool quadrelFuzzAccepted() { return s_accepted; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!CommandManager::isInitialized()) {
    CommandManager::build();
    std::atexit(CommandManager::destroy);
  }
  Preferences registry;
  registry.buildCommon();

  QsArray<wxString> read;
  s_accepted = CommandManager::readForms(reinterpret_cast<const char*>(data), size, read);
  CommandManager::loadText(reinterpret_cast<const char*>(data), size, "fuzz.preferences");
  const std::string first = Preferences::getPreferenceFileText();

  QsArray<wxString> entries;
  check(CommandManager::readForms(first.data(), first.size(), entries));
  CommandManager::loadText(first.data(), first.size(), "first.preferences");
  const std::string second = Preferences::getPreferenceFileText();
  check(first == second);
  return 0;
}
