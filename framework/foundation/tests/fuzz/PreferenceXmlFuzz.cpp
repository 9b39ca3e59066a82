// Fuzz target of the XML preference files: the bytes are loaded as the user file into a registry
// that holds the common preferences (unknown keys become hidden preferences), the registry is
// saved, the saved text loaded again and saved a second time. The saved text must be read
// without refusal and both saves must be the same bytes: whatever a file sets is written back so
// that it reads back as it was. Any crash, sanitizer report or difference is a finding. The input
// is read when the reader accepts it.
#include "framework/foundation/FPreferenceServer.h"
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
  Preferences registry;
  registry.buildCommon();
  FPreferenceServer::setIOState(FPreferenceServer::e_readingUser);
  s_accepted =
      FPreferenceServer::loadText(reinterpret_cast<const char*>(data), size, "fuzz.xml");
  const std::string first = FPreferenceServer::getUserFileText();
  check(FPreferenceServer::loadText(first.data(), first.size(), "first.xml"));
  const std::string second = FPreferenceServer::getUserFileText();
  check(first == second);
  FPreferenceServer::setIOState(FPreferenceServer::e_idle);
  return 0;
}
