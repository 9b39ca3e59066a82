// Fuzz target for STL files, the outside data the polygonal b-rep reads: the bytes are read as
// an STL file; a b-rep that comes back must hold together (loops closed, radial rings of
// half-edges that run against each other, values that are finite) and copy to an equal one. The
// input is read when the reader answers 1000. The variants keep the file's frame (the binary
// size and count, the ASCII keywords) and change coordinates, so that welding, collapsed facets,
// T-junctions and sewing get their turn behind the parser.
#include "platform/kit/IwContext.h"
#include "platform/kit/IwPolyBrep.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

bool s_accepted = false;

void check(bool condition) {
  if (!condition) std::abort();
}

void checkBrep(const IwPolyBrep& brep) {
  check(std::isfinite(brep.GetTolerance()) && brep.GetTolerance() > 0.0);
  for (const IwPolyFace* face : brep.PolyFaces()) {
    check(face->PolyLoops().GetSize() == 1);
    for (const IwPolyLoop* loop : face->PolyLoops()) {
      check(loop->PolyEdges().GetSize() >= 3);
      for (const IwPolyEdge* e : loop->PolyEdges()) {
        check(e->GetPolyLoop() == loop && e->GetNext()->GetPrevious() == e);
        const IwPolyEdge* r = e->GetRadial();
        check(r->GetRadial() == e);
        check(r == e || (r->GetStartVertex() == e->GetEndVertex() && r->GetEndVertex() == e->GetStartVertex()));
        const IwPoint3d& p = e->GetStartPoint();
        check(std::isfinite(p.x()) && std::isfinite(p.y()) && std::isfinite(p.z()));
      }
    }
  }
}

}  // namespace

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

// Coordinates worth trying: repeats of neighbours come from the file itself.
const double kValues[] = {0.0, -0.0, 1.0, 0.5, 1e-9, 2.0000001, -1e30, 1e300, 3.4e38};

uint32_t s_random = 1;
uint32_t nextRandom() {
  s_random ^= s_random << 13;
  s_random ^= s_random >> 17;
  s_random ^= s_random << 5;
  return s_random;
}

size_t mutateBinary(uint8_t* data, size_t size) {
  const size_t facets = (size - 84) / 50;
  if (facets == 0) return size;
  for (int n = 1 + nextRandom() % 3; n > 0; --n) {
    const size_t at = 84 + (nextRandom() % facets) * 50 + 12 + (nextRandom() % 9) * 4;
    float value;
    if (nextRandom() % 2) {  // a coordinate of another corner
      std::memcpy(&value, data + 84 + (nextRandom() % facets) * 50 + 12 + (nextRandom() % 9) * 4, 4);
    } else {
      value = static_cast<float>(kValues[nextRandom() % (sizeof kValues / sizeof *kValues)]);
    }
    std::memcpy(data + at, &value, 4);
  }
  return size;
}

size_t mutateAscii(uint8_t* data, size_t size, size_t maxSize) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<size_t> numbers;  // starts of the words after "vertex"
  for (size_t at = text.find("vertex"); at != std::string::npos; at = text.find("vertex", at + 6)) {
    size_t p = at + 6;
    for (int k = 0; k < 3; ++k) {
      while (p < text.size() && text[p] == ' ') ++p;
      numbers.push_back(p);
      while (p < text.size() && text[p] != ' ' && text[p] != '\n') ++p;
    }
  }
  if (numbers.empty()) return LLVMFuzzerMutate(data, size, maxSize);
  const size_t start = numbers[nextRandom() % numbers.size()];
  size_t end = start;
  while (end < text.size() && text[end] != ' ' && text[end] != '\n') ++end;
  std::string value;
  if (nextRandom() % 2) {
    const size_t from = numbers[nextRandom() % numbers.size()];
    size_t to = from;
    while (to < text.size() && text[to] != ' ' && text[to] != '\n') ++to;
    value = text.substr(from, to - from);
  } else {
    value = std::to_string(kValues[nextRandom() % (sizeof kValues / sizeof *kValues)]);
  }
  text.replace(start, end - start, value);
  if (text.size() > maxSize) return size;
  std::memcpy(data, text.data(), text.size());
  return text.size();
}

}  // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
  s_random = seed | 1;
  if (nextRandom() % 8 == 0) return LLVMFuzzerMutate(data, size, maxSize);
  const bool binary = size >= 84 && size == 84 + size_t(data[80] | data[81] << 8 | data[82] << 16 |
                                                         uint32_t(data[83]) << 24) * 50;
  return binary ? mutateBinary(data, size) : mutateAscii(data, size, maxSize);
}

extern "C" bool quadrelFuzzAccepted() { return s_accepted; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static IwContext context;
  IwPolyBrep* read = nullptr;
  s_accepted = IwPolyBrep::ReadFromSTLBuffer(context, reinterpret_cast<const char*>(data), size, read) == IW_SUCCESS;
  check(s_accepted == (read != nullptr));
  if (!read) return 0;
  std::unique_ptr<IwPolyBrep> owner(read);
  checkBrep(*read);
  const IwPolyBrep copy(*read);
  check(copy.PolyFaces().GetSize() == read->PolyFaces().GetSize());
  check(copy.PolyEdges().GetSize() == read->PolyEdges().GetSize());
  checkBrep(copy);
  return 0;
}
