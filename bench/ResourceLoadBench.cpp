// Loading the resource files and finding named images. Loading: 3,000 texts (a text file),
// 2,000 image entries (an image list) and a GUI description of 5,000 elements, read by the
// resource server and the GUI description manager (checked XML, UTF-8 lines, sorted buckets),
// against a plain wxXmlDocument::Load of the same description and a plain line read of the two
// entry files. Finding: ResourceServer::getBitmapInfo against std::unordered_map over the same
// 2,000 names, 10^6 finds an iteration, one in four a miss. Both sides must agree (the texts and
// images found, the elements carrying ids) before either is timed.
#include "bench/RatioReporter.h"
#include "bench/SameResults.h"

#include "framework/services/DiskServer.h"
#include "framework/services/FGUIDescriptionManager.h"
#include "framework/services/FResourceServer.h"
#include "framework/services/ResourceServer.h"

#include <benchmark/benchmark.h>

#include <wx/filename.h>
#include <wx/init.h>
#include <wx/xml/xml.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kTexts = 3000, kImages = 2000, kElements = 5000;
constexpr int kFinds = 1000000;
// A power of two, so that i & (kQueries - 1) wraps around the list without a division. The
// 1,000,000 finds go through the 65,536 queries a little over 15 times.
constexpr int kQueries = 1 << 16;

// A GUI description manager that reads its application document on request.
class BenchGuiManager : public FGUIDescriptionManager {
public:
  bool loadApplication() { return loadApplicationFile(); }
};

// Writes the whole resource tree into a temporary folder, points the servers at it, and keeps the
// generated names for the checks and queries. The tree is removed with the object.
struct Files {
  wxString root, data, texts, images, gui;
  std::vector<wxString> imageNames, textKeys, queries;
  Files() {
    // CreateTempFileName creates a file to reserve the name; it is removed so that a folder can
    // take its place.
    root = wxFileName::CreateTempFileName("resbench");
    wxRemoveFile(root);
    data = root + "/data";
    for (const char* sub : {"/txt/en", "/pic/Default", "/gui", "/Script"})
      wxFileName::Mkdir(data + sub, 0777, wxPATH_MKDIR_FULL);
    // A xorshift generator with a fixed seed, so each run gets the same names and queries. The
    // seed must not be 0, since the shifts and xors would then return 0 for ever.
    uint64_t state = 0x9E3779B97F4A7C15ull;
    auto next = [&state] {
      state ^= state << 13, state ^= state >> 7, state ^= state << 17;
      return state;
    };
    const char* words[] = {"open", "save", "close", "move", "scale", "rotate", "mirror", "extrude",
                           "bevel", "loft", "sweep", "split", "join", "weld", "snap", "grid"};
    // The number at the end keeps names distinct when the same two words are drawn again.
    auto name = [&](int i) {
      return wxString(words[next() % 16]) + "-" + words[next() % 16] + wxString::Format("-%d", i);
    };
    std::string text;
    for (int i = 0; i < kTexts; ++i) {
      textKeys.push_back(name(i));
      // Each entry takes two non-empty lines, which is what the line count in sameLoad expects.
      text += "@ " + std::string(textKeys.back().utf8_str()) + "\nThe words of text " + std::to_string(i) + "\n";
    }
    std::string list;
    for (int i = 0; i < kImages; ++i) {
      imageNames.push_back(name(i) + (i % 3 ? "-n" : "-d"));
      list += "@ " + std::string(imageNames.back().utf8_str()) + "\nicon" + std::to_string(i) + " 1 0 0 0\n";
    }
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<gui>\n";
    // 1000 menus of one element plus four items make the 5000 elements with ids; the last is
    // "item-999-3", which sameLoad looks up.
    for (int i = 0; i < kElements / 5; ++i) {
      xml += "  <menu id=\"menu-" + std::to_string(i) + "\" label=\"m\">\n";
      for (int j = 0; j < 4; ++j)
        xml += "    <item id=\"item-" + std::to_string(i) + "-" + std::to_string(j) + "\" command=\"(c)\"/>\n";
      xml += "  </menu>\n";
    }
    xml += "</gui>\n";
    texts = data + "/txt/en/texts.en";
    images = data + "/pic/images.lst";
    gui = data + "/gui/application.xml";
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete before anything reads them.
    std::ofstream(texts.fn_str(), std::ios::binary) << text;
    std::ofstream(images.fn_str(), std::ios::binary) << list;
    std::ofstream(gui.fn_str(), std::ios::binary) << xml;
    for (int i = 0; i < kQueries; ++i) {
      wxString query = imageNames[next() % kImages];
      // Stored names end in "-n" or "-d", so an added "x" can't match another one. This makes
      // 16,384 of the 65,536 queries misses.
      if (i % 4 == 3) query += "x";  // a miss
      queries.push_back(query);
    }
    DiskServer::setAppPath(root);
    FResourceServer::setDirectory(data);
  }
  ~Files() { wxFileName::Rmdir(root, wxPATH_RMDIR_RECURSIVE); }
};

Files& files() {
  static Files f;
  return f;
}

// Ours: the servers' loading. The number of elements with an id reached through the manager.
int loadOurs(BenchGuiManager& manager) {
  // Drops what an earlier call loaded, so that each iteration measures a full load.
  ResourceServer::releaseAll();
  ResourceServer::loadTextResources();
  ResourceServer::loadBitmapResources();
  // Reports only whether the GUI description loaded, as 1 or 0; the texts and images are checked
  // one by one in sameLoad.
  return manager.loadApplication() ? 1 : 0;
}

// The peer: a plain XML load and a plain line read; the number of lines and elements.
size_t loadPlain(wxXmlDocument& document) {
  size_t lines = 0;
  for (const wxString& path : {files().texts, files().images}) {
    std::ifstream in(path.fn_str(), std::ios::binary);
    std::string line;
    while (std::getline(in, line)) lines += !line.empty();
  }
  document.Load(files().gui, "utf-8");
  return lines;
}

// Counts the elements below node that have a non-empty id, at any depth, but not node itself. The
// root is therefore left out, and a null node, as after a failed load, gives 0.
int countIds(wxXmlNode* node) {
  int n = 0;
  for (wxXmlNode* child = node ? node->GetChildren() : nullptr; child; child = child->GetNext())
    if (child->GetType() == wxXML_ELEMENT_NODE) n += !child->GetAttribute("id").empty() + countIds(child);
  return n;
}

const Agreement& sameLoad() {
  static const Agreement same = [] {
    Agreement out;
    auto* manager = new BenchGuiManager;
    manager->ref();
    loadOurs(*manager);
    wxXmlDocument plain;
    const size_t lines = loadPlain(plain);
    // Two lines for each of the 5000 entries: 10,000.
    if (lines != size_t(2 * (kTexts + kImages))) out.fail("the plain line count");
    // getText handing back the key itself is taken as a miss; no generated text equals its key, so
    // a found text can't be mistaken for one.
    for (const wxString& key : files().textKeys)
      if (ResourceServer::getText(key) == key) {
        out.fail("a text not found: " + std::string(key.utf8_str()));
        break;
      }
    for (const wxString& name : files().imageNames)
      if (!ResourceServer::getBitmapInfo(name)) {
        out.fail("an image not found: " + std::string(name.utf8_str()));
        break;
      }
    if (countIds(plain.GetRoot()) != kElements) out.fail("the plain element count");
    if (!manager->getApplicationNode("item-999-3") || !manager->getApplicationNode("menu-0"))
      out.fail("an element not found");
    manager->unref();
    return out;
  }();
  return same;
}

void BM_ResourceServersLoad(benchmark::State& state) {
  if (sameLoad().skipIfDiffer(state)) return;
  for (auto _ : state) {
    // The manager is created and released inside the timed loop, as the peer's document is.
    auto* manager = new BenchGuiManager;
    manager->ref();
    benchmark::DoNotOptimize(loadOurs(*manager));
    manager->unref();
  }
}

void BM_PlainXmlAndLineRead(benchmark::State& state) {
  if (sameLoad().skipIfDiffer(state)) return;
  for (auto _ : state) {
    wxXmlDocument document;
    benchmark::DoNotOptimize(loadPlain(document));
  }
}

using PeerMap = std::unordered_map<wxString, BitmapInfo*>;

// The map keeps pointers to the entries of this one load, while loadOurs releases and reloads
// them. It must therefore be built after the load benchmarks are done, which holds because the
// find benchmarks are registered last and call it first. Loading here also lets the finds run
// alone under a filter.
PeerMap& peer() {
  static PeerMap map = [] {
    PeerMap m;
    ResourceServer::releaseAll();
    ResourceServer::loadBitmapResources();
    for (const wxString& name : files().imageNames) m.emplace(name, ResourceServer::getBitmapInfo(name));
    return m;
  }();
  return map;
}

const Agreement& sameFinds() {
  static const Agreement same = [] {
    Agreement out;
    for (const wxString& query : files().queries) {
      const auto it = peer().find(query);
      // Compares pointers, not just found or not: a hit must give the very entry stored in the map
      // and a miss must give null.
      if (ResourceServer::getBitmapInfo(query) == (it == peer().end() ? nullptr : it->second)) continue;
      out.fail("the answers for " + std::string(query.utf8_str()));
      break;
    }
    return out;
  }();
  return same;
}

void BM_GetBitmapInfo(benchmark::State& state) {
  if (sameFinds().skipIfDiffer(state)) return;
  const std::vector<wxString>& queries = files().queries;
  for (auto _ : state) {
    int found = 0;
    // Summing the hits uses each result, so the compiler can't drop the lookups; the peer's loop
    // does the same work around its find.
    for (int i = 0; i < kFinds; ++i) found += ResourceServer::getBitmapInfo(queries[i & (kQueries - 1)]) != nullptr;
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * kFinds);
}

void BM_UnorderedMapFind(benchmark::State& state) {
  if (sameFinds().skipIfDiffer(state)) return;
  const std::vector<wxString>& queries = files().queries;
  const PeerMap& map = peer();
  for (auto _ : state) {
    int found = 0;
    for (int i = 0; i < kFinds; ++i) found += map.find(queries[i & (kQueries - 1)]) != map.end();
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * kFinds);
}

// Runs follow this order. The load benchmarks have to stay ahead of the find benchmarks, whose map
// would otherwise hold entries that a later load has released.
BENCHMARK(BM_ResourceServersLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainXmlAndLineRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetBitmapInfo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnorderedMapFind)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Declared first so that wxWidgets is set up before files() uses it and stays up until main
  // returns. Calling files() here keeps writing the test files out of the benchmarks.
  wxInitializer toolkit;
  files();
  RatioReporter reporter;
  if (!runBenchmarks(argc, argv, reporter)) return 1;
  reporter.printRatio("resource servers' load / plain XML load and line read, time ratio",
                      "BM_ResourceServersLoad", "BM_PlainXmlAndLineRead");
  reporter.printRatio("ResourceServer::getBitmapInfo / std::unordered_map::find time ratio",
                      "BM_GetBitmapInfo", "BM_UnorderedMapFind");
  // Empties the servers while the toolkit is still initialised.
  ResourceServer::releaseAll();
  FResourceServer::setDirectory(wxString());
  return 0;
}
