// Fuzz target of the font packet files: a packet that reads is written again, and what is
// written reads back to the same bytes. A packet that does not read whole leaves nothing
// behind. The input is read when it holds one whole packet.
#include "framework/services/TrueTypeServer.h"
#include "gldriver/RenderRecords.h"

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
  wxString name;
  FONTPACKET packet;
  s_accepted = decodeFontPacket(data, size, name, packet);
  if (!s_accepted) {
    check(packet.count == 0 && packet.codes == nullptr);
    return 0;
  }
  check(name.length() < 80);
  const std::string written = encodeFontPacket(name, packet);
  cleanFontPacketCacheLoading();
  wxString again;
  FONTPACKET reread;
  check(decodeFontPacket(reinterpret_cast<const uint8_t*>(written.data()), written.size(), again, reread));
  check(again == name && reread.count == packet.count);
  check(encodeFontPacket(again, reread) == written);
  cleanFontPacketCacheLoading();
  return 0;
}
