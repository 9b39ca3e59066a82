// Fuzz target of the localisation files: the bytes are read as one file of texts. A file that
// does not read adds nothing; every text read is found by its id. The input is read when it is
// one well-formed document.
#include "framework/services/FLocalizationManager.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

bool s_accepted = false;

// Counts the texts it is given.
class CountingManager : public FLocalizationManager {
public:
  void addText(const wxString& id, const wxString& value) override {
    ++added;
    FLocalizationManager::addText(id, value);
    check(getText(id) == (value.empty() ? id : value));
  }
  int added = 0;
};

}  // namespace

extern "C" bool quadrelFuzzAccepted() { return s_accepted; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto* manager = new CountingManager;
  manager->ref();
  s_accepted = manager->loadBytes(std::string(reinterpret_cast<const char*>(data), size));
  if (!s_accepted) check(manager->added == 0);
  manager->unref();
  return 0;
}
