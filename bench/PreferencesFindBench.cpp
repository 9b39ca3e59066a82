// Finding preferences by key: the registry's Preferences::find against std::unordered_map (with
// the toolkit's string hash) over the same 3,000 keys shaped like the application's ("view3D-
// border-colour", "grid-major-width", ...), most of them ending in "-colour". Each iteration
// makes 10^6 finds, one in four a miss. Both must answer every query the same before either is
// timed; the program prints the longest
// bucket chain that the registry's former bucket function (which keeps little beyond the last
// characters of a key) gives these keys, and the longest run the registry's index compares.
#include "bench/RatioReporter.h"
#include "bench/SameResults.h"

#include "framework/foundation/Param.h"
#include "framework/foundation/Preferences.h"

#include <benchmark/benchmark.h>

#include <wx/hashmap.h>
#include <wx/init.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kKeys = 3000;
constexpr int kFinds = 1000000;
constexpr int kQueries = 1 << 16;

struct Data {
  std::vector<wxString> keys;
  std::vector<wxString> queries;
};

const Data& data() {
  static const Data d = [] {
    const char* areas[] = {"view3D", "view2D", "floor", "grid", "ruler", "selection", "curve",
                           "surface", "mesh", "light", "camera", "feedback", "snap", "tool",
                           "uv", "print", "backdrop", "magnet", "text", "dock"};
    const char* parts[] = {"border", "background", "highlight", "point", "edge", "face",
                           "major", "minor", "axis-x", "axis-y", "axis-z", "handle", "label",
                           "cursor", "locked", "hidden", "active", "inactive", "preview",
                           "control", "knot", "normal", "seam", "ghost", "guide"};
    const char* ends[] = {"-colour", "-colour", "-colour", "-colour", "-size", "-width",
                          "-mode", "-enabled"};
    Data d;
    uint64_t state = 0x2545F4914F6CDD1Dull;
    auto next = [&state] {
      state ^= state << 13, state ^= state >> 7, state ^= state << 17;
      return state;
    };
    std::vector<wxString> seen;
    while (static_cast<int>(d.keys.size()) < kKeys) {
      wxString key = wxString(areas[next() % 20]) + "-" + parts[next() % 25];
      if (next() % 3 == 0) key += wxString::Format("-%d", static_cast<int>(next() % 4) + 2);
      key += ends[next() % 8];
      if (std::find(d.keys.begin(), d.keys.end(), key) == d.keys.end()) d.keys.push_back(key);
    }
    for (int i = 0; i < kQueries; ++i) {
      wxString key = d.keys[next() % kKeys];
      if (i % 4 == 3) key.Replace("-colour", "-color");  // a miss, or a differently spelt hit
      if (i % 8 == 7) key += "-x";                       // a miss
      d.queries.push_back(key);
    }
    return d;
  }();
  return d;
}

using PeerMap = std::unordered_map<wxString, Param*, wxStringHash, wxStringEqual>;

struct Registries {
  std::unique_ptr<Preferences> preferences = std::make_unique<Preferences>();
  PeerMap peer;
  Registries() {
    for (const wxString& key : data().keys) {
      auto* p = new Param(key, Param::e_bool, "", 0);
      Preferences::add(p, "hidden-group");
      peer.emplace(key, p);
    }
  }
};

Registries& registries() {
  static Registries r;
  return r;
}

// The bucket function of the old 256-bucket table.
int oldBucket(const wxString& key) {
  uint32_t h = 0;
  for (wxUniChar c : key) h = (h ^ static_cast<uint32_t>(c.GetValue())) >> 1;
  return static_cast<int>((h + key.length()) % 256);
}

// Both registries answer every query with the same parameter, or both with none.
const Agreement& sameAnswers() {
  static const Agreement same = [] {
    Agreement out;
    const PeerMap& peer = registries().peer;
    for (const wxString& query : data().queries) {
      const auto it = peer.find(query);
      const Param* expected = it == peer.end() ? nullptr : it->second;
      if (Preferences::find(query) == expected) continue;
      out.fail("the answers for " + std::string(query.utf8_str()));
      break;
    }
    return out;
  }();
  return same;
}

void BM_PreferencesFind(benchmark::State& state) {
  if (sameAnswers().skipIfDiffer(state)) return;
  const std::vector<wxString>& queries = data().queries;
  for (auto _ : state) {
    int found = 0;
    for (int i = 0; i < kFinds; ++i) found += Preferences::find(queries[i & (kQueries - 1)]) != nullptr;
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * kFinds);
}

void BM_UnorderedMapFind(benchmark::State& state) {
  if (sameAnswers().skipIfDiffer(state)) return;
  const PeerMap& peer = registries().peer;
  const std::vector<wxString>& queries = data().queries;
  for (auto _ : state) {
    int found = 0;
    for (int i = 0; i < kFinds; ++i) found += peer.find(queries[i & (kQueries - 1)]) != peer.end();
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * kFinds);
}

BENCHMARK(BM_PreferencesFind)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnorderedMapFind)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  wxInitializer toolkit;
  RatioReporter reporter;
  if (!runBenchmarks(argc, argv, reporter)) return 1;

  const PeerMap& peer = registries().peer;
  const int misses = static_cast<int>(std::count_if(data().queries.begin(), data().queries.end(),
                                                    [&](const wxString& q) { return peer.find(q) == peer.end(); }));

  std::vector<int> buckets(256, 0);
  for (const wxString& key : data().keys) ++buckets[oldBucket(key)];
  const int colours = static_cast<int>(std::count_if(data().keys.begin(), data().keys.end(),
                                                     [](const wxString& k) { return k.EndsWith("-colour"); }));
  std::printf("%d keys (%d ending in -colour), %d of %d queries miss\n", kKeys, colours, misses,
              kQueries);
  std::printf("longest chain: old 256-bucket function %d, registry index %d\n",
              *std::max_element(buckets.begin(), buckets.end()), Preferences::getLongestChain());
  reporter.printRatio("Preferences::find / std::unordered_map::find time ratio", "BM_PreferencesFind",
                      "BM_UnorderedMapFind");
  registries().preferences.reset();
  return 0;
}
