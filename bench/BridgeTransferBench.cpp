// One model of 1,000,000 triangles on its way to the companion application.
//
// Transfer: the bridge's shared-memory segment (POSIX objects with the holders' flock, the
// reference header and the semaphore) created, attached, locked, filled with the record's bytes,
// unlocked, detached and released, against Boost.Interprocess doing the same with a
// shared_memory_object, a mapped_region and a named_semaphore, on the same bytes.
//
// Serialize: the record written by the node exporter's writer against a memcpy of its bytes
// into the same (already touched) block.
//
// Both pairs run interleaved in one benchmark each (bench/InterleavedRounds.h); each prints our
// median time over the peer's.
#include "bench/InterleavedRounds.h"
#include "bench/RatioReporter.h"
#include "plugins/BridgePlug/BridgeRecord.h"
#include "plugins/BridgePlug/SharedMemorySegment.h"

#include <boost/interprocess/mapped_region.hpp>
#include <boost/interprocess/shared_memory_object.hpp>
#include <boost/interprocess/sync/named_semaphore.hpp>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace bip = boost::interprocess;

constexpr int k_side = 708;  // 2 · 707 · 707 ≈ 1,000,000 triangles

// A grid of k_side × k_side points, two triangles a cell.
const BridgeModelRecord& model() {
  static const BridgeModelRecord* record = [] {
    auto* r = new BridgeModelRecord;
    r->objectName = "grid";
    for (int j = 0; j < k_side; ++j)
      for (int i = 0; i < k_side; ++i) r->points.insert(r->points.end(), {float(i), float(j), 0.0f});
    r->texCoords = {0, 0};
    for (int j = 0; j + 1 < k_side; ++j)
      for (int i = 0; i + 1 < k_side; ++i) {
        const int a = j * k_side + i;
        const int triangles[2][3] = {{a, a + 1, a + k_side + 1}, {a, a + k_side + 1, a + k_side}};
        for (const auto& t : triangles) {
          r->beginFace(-1);
          for (int p : t) r->addCorner(p, 0, 0);
        }
      }
    return r;
  }();
  return *record;
}

const std::vector<uint8_t>& modelBytes() {
  static const std::vector<uint8_t>* bytes = [] {
    auto* b = new std::vector<uint8_t>(static_cast<size_t>(bridgeRecordSize(model())));
    writeBridgeRecord(model(), b->data(), b->size());
    return b;
  }();
  return *bytes;
}

const std::string& key() {
  static const std::string k = "QUADREL_BENCH_" + std::to_string(getpid());
  return k;
}

void oursTransfer() {
  const std::vector<uint8_t>& bytes = modelBytes();
  SharedMemorySegment segment(key());
  segment.create(static_cast<int32_t>(bytes.size()));
  segment.attach(1);
  segment.lock();
  std::memcpy(segment.data(), bytes.data(), bytes.size());
  segment.unlock();
  segment.detach();
  segment.release();
}

void peerTransfer() {
  const std::vector<uint8_t>& bytes = modelBytes();
  const std::string name = key() + "-peer";
  {
    bip::shared_memory_object block(bip::create_only, name.c_str(), bip::read_write);
    block.truncate(static_cast<bip::offset_t>(bytes.size()));
    bip::mapped_region region(block, bip::read_write);
    bip::named_semaphore lock(bip::open_or_create, (name + "-lock").c_str(), 1);
    lock.wait();
    std::memcpy(region.get_address(), bytes.data(), bytes.size());
    lock.post();
  }
  bip::shared_memory_object::remove(name.c_str());
  bip::named_semaphore::remove((name + "-lock").c_str());
}

double s_transferOurs = 0, s_transferPeer = 0;
double s_serializeOurs = 0, s_serializePeer = 0;

void BM_Transfer_SegmentVsInterprocess(benchmark::State& state) {
  modelBytes();
  interleaveRounds(state, oursTransfer, peerTransfer, s_transferOurs, s_transferPeer);
  state.counters["segment_ms"] = s_transferOurs;
  state.counters["interprocess_ms"] = s_transferPeer;
}

void BM_Serialize_WriterVsMemcpy(benchmark::State& state) {
  const std::vector<uint8_t>& bytes = modelBytes();
  std::vector<uint8_t> block(bytes.size(), 1);
  std::vector<uint8_t> written(bytes.size(), 1);
  interleaveRounds(
      state,
      [&] { benchmark::DoNotOptimize(writeBridgeRecord(model(), written.data(), written.size())); },
      [&] {
        std::memcpy(block.data(), bytes.data(), bytes.size());
        benchmark::ClobberMemory();
      },
      s_serializeOurs, s_serializePeer);
  if (written != bytes) state.SkipWithError("the writer's bytes differ");
  state.counters["writer_ms"] = s_serializeOurs;
  state.counters["memcpy_ms"] = s_serializePeer;
}

BENCHMARK(BM_Transfer_SegmentVsInterprocess)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_Serialize_WriterVsMemcpy)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  if (!runBenchmarks(argc, argv, reporter)) return 1;
  if (s_transferOurs > 0 && s_transferPeer > 0)
    std::printf("Model block of 1,000,000 triangles, segment / Boost.Interprocess time: %.2f\n",
                s_transferOurs / s_transferPeer);
  if (s_serializeOurs > 0 && s_serializePeer > 0)
    std::printf("Record of 1,000,000 triangles, writer / memcpy time: %.2f\n",
                s_serializeOurs / s_serializePeer);
  return 0;
}
