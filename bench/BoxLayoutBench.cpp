// Laying out one row: FBoxLayout with 1,000 peerless windows (preferred 10 x 10, filling both
// ways, each expanding with weight 1) against wxBoxSizer with 1,000 spacers of the same size,
// proportion 1 and wxEXPAND. Each iteration lays the row out 1,000 times, alternating between
// two sizes so that every child is resized and moved each time. Both must give the first child
// the same width.
#include "bench/RatioReporter.h"

#include "framework/widgets/FBoxLayout.h"
#include "framework/widgets/FWindow.h"

#include <benchmark/benchmark.h>

#include <wx/init.h>
#include <wx/sizer.h>

#include <cstdio>
#include <vector>

namespace {

constexpr int kChildren = 1000;
constexpr int kLayouts = 1000;
constexpr int kWidths[2] = {20000, 30000};
constexpr int kHeights[2] = {100, 150};

struct Row {
  Row() : layout(new FBoxLayout(HORIZONTAL, 0)) {
    layout->ref();
    for (int i = 0; i < kChildren; ++i) {
      auto* child = new FWindow(nullptr);
      child->setPreferredSize(10, 10);
      layout->addContainer(child, ALIGN_CENTER, FILL_BOTH, 1);
      children.push_back(child);
    }
  }
  ~Row() { layout->unref(); }
  Row(const Row&) = delete;
  Row& operator=(const Row&) = delete;

  FBoxLayout* layout;
  std::vector<FWindow*> children;  // held by the layout
};

void BM_FBoxLayout(benchmark::State& state) {
  Row row;
  for (auto _ : state) {
    for (int i = 0; i < kLayouts; ++i) row.layout->setSize(kWidths[i % 2], kHeights[i % 2]);
    benchmark::DoNotOptimize(row.children.front()->getWidth());
  }
}

void BM_WxBoxSizer(benchmark::State& state) {
  wxBoxSizer sizer(wxHORIZONTAL);
  for (int i = 0; i < kChildren; ++i) sizer.Add(10, 10, 1, wxEXPAND);
  for (auto _ : state) {
    for (int i = 0; i < kLayouts; ++i) sizer.SetDimension(wxPoint(0, 0), wxSize(kWidths[i % 2], kHeights[i % 2]));
    benchmark::DoNotOptimize(sizer.GetItem(static_cast<size_t>(0))->GetSize().x);
  }
}

BENCHMARK(BM_FBoxLayout)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WxBoxSizer)->Unit(benchmark::kMillisecond);

// Both lay out the last size of a run the same way: the first child's width.
bool sameResult() {
  Row row;
  row.layout->setSize(kWidths[1], kHeights[1]);
  wxBoxSizer sizer(wxHORIZONTAL);
  for (int i = 0; i < kChildren; ++i) sizer.Add(10, 10, 1, wxEXPAND);
  sizer.SetDimension(wxPoint(0, 0), wxSize(kWidths[1], kHeights[1]));
  const int ours = row.children.front()->getWidth();
  const int theirs = sizer.GetItem(static_cast<size_t>(0))->GetSize().x;
  if (ours != theirs) std::printf("first child width differs: %d against %d\n", ours, theirs);
  return ours == theirs;
}

}  // namespace

int main(int argc, char** argv) {
  wxInitializer toolkit;
  if (!sameResult()) return 1;
  RatioReporter reporter;
  if (!runBenchmarks(argc, argv, reporter)) return 1;
  reporter.printRatio("FBoxLayout / wxBoxSizer time ratio", "BM_FBoxLayout", "BM_WxBoxSizer");
  return 0;
}
