// Fuzz target of the model records the companion writes into the model block: the bytes are
// read as a record; one that is read must hold only counts, strings and indices that lie inside
// it, and must write again (as this program's record) to exactly its computed size and read
// back as the same mesh. Any crash or
// sanitizer report is a finding. The input is read when the record is accepted.
#include "plugins/BridgePlug/BridgeRecord.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

bool s_accepted = false;

void check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" bool quadrelFuzzAccepted() { return s_accepted; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  BridgeModelRecord record;
  std::string error;
  s_accepted = readCompanionRecord(data, size, record, error);
  if (!s_accepted) {
    check(!error.empty());
    return 0;
  }
  check(record.faceStarts.size() == record.faceMaterials.size() + 1);
  check(record.corners.size() == 3 * static_cast<size_t>(record.faceStarts.back()));
  for (size_t i = 0; i < record.corners.size(); i += 3) {
    check(record.corners[i] >= 0 && record.corners[i] < record.numPoints());
    check(record.corners[i + 1] >= 0);
  }
  // Every byte read came from the input: what was read cannot outgrow it.
  check(record.points.size() * 4 <= size && record.texCoords.size() * 4 <= size);
  const int64_t expected = bridgeRecordSize(record);
  if (expected < 0) return 0;
  std::vector<uint8_t> bytes(static_cast<size_t>(expected));
  check(writeBridgeRecord(record, bytes.data(), bytes.size()) == expected);
  // What we write reads back as the same mesh.
  BridgeModelRecord again;
  check(readOwnRecord(bytes.data(), bytes.size(), again, error));
  check(again.points.size() == record.points.size() && again.corners == record.corners &&
        again.faceMaterials == record.faceMaterials && again.materials.size() == record.materials.size());
  return 0;
}
