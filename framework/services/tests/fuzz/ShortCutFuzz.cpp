// Fuzz target of the shortcut files: the bytes are read as the user's shortcut file over a fixed
// set of commands (one of them defined with a shortcut, one with an id that needs escaping), the
// user file's text is made from the result and read again on a fresh set of the same commands.
// The saved text must always read back whole: whatever a file binds is written so that a reader
// takes it. Any crash, sanitizer report or refusal of the saved text is a finding. The input is
// read when the reader takes it whole.
#include "framework/foundation/CommandManager.h"
#include "framework/services/FCommandManager.h"
#include "framework/services/FShortCutServer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

bool s_accepted = false;

// The server's reading and writing of file text, without files.
class ShortCutText : public FShortCutServer {
public:
  static bool readUserText(const std::string& text) {
    setIOState(e_readingUser);
    const bool read = loadText(text.data(), text.size());
    setIOState(e_idle);
    return read;
  }
  static std::string userText() { return getUserFileText(); }
};

void buildCommands() {
  FShortCutServer::removeAllShortCuts();
  FCommandServer::build();
  for (const char* id : {"copy", "paste", "undo", "a&b<\"c\">"})
    FCommandServer::addCommand(id, "", "edit", "", "", -1, 0, false);
  FCommandServer::addCommand("cut", "", "edit", "", "", 'X', 4, false);
}

void tearDown() {
  FShortCutServer::removeAllShortCuts();
  FCommandServer::destroy();
  CommandManager::destroy();
}

}  // namespace

extern "C" bool quadrelFuzzAccepted() { return s_accepted; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!CommandManager::isInitialized()) {
    CommandManager::build();
    std::atexit(tearDown);
  }
  buildCommands();
  s_accepted = ShortCutText::readUserText(std::string(reinterpret_cast<const char*>(data), size));
  const std::string saved = ShortCutText::userText();
  if (saved.empty()) return 0;
  buildCommands();
  check(ShortCutText::readUserText(saved));
  return 0;
}
