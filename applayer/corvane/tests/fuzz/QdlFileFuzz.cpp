// Fuzz target of the ".qdl" document files: the bytes are read as a document. A document that
// reads is written again, the writing read, and written once more: both writings must be the
// same bytes (load then save is exact), and the scene must hold as many nodes as node chunks were
// read. A document that does not read must leave nothing behind. Any crash, sanitizer report or
// allocation beyond what the input's size allows is a finding. The input is read when it loads.
//
// Its mutator keeps the variants past the checksums, which byte changes would almost never get
// through: a variant changes one chunk (its payload's bytes, one of its 32-bit values, its
// removal, a copy of it, or an exchange with its neighbour) and frames every chunk anew with the
// right lengths and checksums. Now and then the bytes change as they are, frames and all.
#include "applayer/corvane/VxNode.h"
#include "applayer/corvane/VxQdlFile.h"
#include "applayer/corvane/VxQdlStream.h"
#include "applayer/corvane/VxSceneGraph.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

bool s_accepted = false;

void check(bool condition) {
  if (!condition) std::abort();
}

int countNodes(const VxNode* node) {
  int n = 0;
  for (int i = 0; i < node->getNumChildren(); ++i) n += 1 + countNodes(node->getChild(i));
  return n;
}

struct Chunk {
  std::string tag;
  std::vector<uint8_t> payload;
};

// The chunks of a file whose frames hold together (checksums not looked at); false otherwise.
bool splitChunks(const uint8_t* data, size_t size, std::vector<Chunk>& chunks) {
  if (size < 16) return false;
  size_t at = 16;
  while (at < size) {
    if (size - at < 20) return false;
    uint64_t length = 0;
    std::memcpy(&length, data + at + 4, 8);
    if (length > size - at - 20) return false;
    chunks.push_back({std::string(reinterpret_cast<const char*>(data + at), 4),
                      std::vector<uint8_t>(data + at + 12, data + at + 12 + length)});
    at += 20 + length;
  }
  return true;
}

class Dice {
public:
  explicit Dice(unsigned seed) : m_state(seed * 2654435761u + 1) {}
  unsigned below(unsigned n) {
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    return n == 0 ? 0 : m_state % n;
  }

private:
  unsigned m_state;
};

}  // namespace

extern "C" bool quadrelFuzzAccepted() { return s_accepted; }

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
  Dice dice(seed);
  std::vector<Chunk> chunks;
  if (dice.below(10) == 0 || !splitChunks(data, size, chunks) || chunks.empty())
    return LLVMFuzzerMutate(data, size, maxSize);
  const size_t k = dice.below(unsigned(chunks.size()));
  std::vector<uint8_t>& payload = chunks[k].payload;
  switch (dice.below(6)) {
    case 0:
    case 1: {
      // A 32-bit value: a count, an index, a float's bits.
      if (payload.size() < 4) break;
      const size_t at = dice.below(unsigned(payload.size() - 3));
      uint32_t value = 0;
      std::memcpy(&value, payload.data() + at, 4);
      const uint32_t changes[] = {value + 1, value - 1, 0, 0xFFFFFFFFu, value ^ (1u << dice.below(32)), 0x7FC00000u};
      value = changes[dice.below(6)];
      std::memcpy(payload.data() + at, &value, 4);
      break;
    }
    case 2: {
      const size_t room = payload.size() + 64;
      std::vector<uint8_t> bytes(payload);
      bytes.resize(room);
      bytes.resize(LLVMFuzzerMutate(bytes.data(), payload.size(), room));
      payload.swap(bytes);
      break;
    }
    case 3:
      chunks.erase(chunks.begin() + long(k));
      break;
    case 4:
      chunks.insert(chunks.begin() + long(k), chunks[k]);
      break;
    default:
      if (k + 1 < chunks.size()) std::swap(chunks[k], chunks[k + 1]);
      break;
  }
  VxQdlOut out;
  out.raw(data, 16);
  for (const Chunk& c : chunks) {
    out.beginChunk(c.tag.c_str());
    out.raw(c.payload.data(), c.payload.size());
    out.endChunk();
  }
  if (out.bytes().size() > maxSize) return size;
  std::memcpy(data, out.bytes().data(), out.bytes().size());
  return out.bytes().size();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  VxQdlContents contents;
  contents.loadImages = false;
  VxQdlReadError error;
  s_accepted = vxReadQdl(data, size, contents, error);
  if (!s_accepted) {
    check(contents.getScene() == nullptr && contents.materials.empty() && contents.cameras.empty());
    check(error.kind != VxQdlReadError::e_none);
    return 0;
  }
  std::vector<uint8_t> first;
  std::string why;
  check(vxWriteQdl(contents, std::string(), first, why));
  VxQdlContents again;
  again.loadImages = false;
  check(vxReadQdl(first.data(), first.size(), again, error));
  check(countNodes(again.getScene()->getRoot()) == countNodes(contents.getScene()->getRoot()));
  std::vector<uint8_t> second;
  check(vxWriteQdl(again, std::string(), second, why));
  check(first == second);
  return 0;
}
