// Laying out one row: FBoxLayout with 1,000 peerless windows (preferred 10 x 10, filling both
// ways, each expanding with weight 1) against wxBoxSizer with 1,000 spacers of the same size,
// proportion 1 and wxEXPAND. Each iteration lays the row out 1,000 times, alternating between
// two sizes so that every child is resized and moved each time. Before timing, both must give
// every child the same place and size.
#include "bench/RatioReporter.h"
#include "bench/SameResults.h"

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

// Both lay out each size of a run the same way: every child's place and size.
const Agreement& sameLayout() {
  static const Agreement same = [] {
    Agreement out;
    Row row;
    wxBoxSizer sizer(wxHORIZONTAL);
    for (int i = 0; i < kChildren; ++i) sizer.Add(10, 10, 1, wxEXPAND);
    for (int s = 0; s < 2; ++s) {
      row.layout->setSize(kWidths[s], kHeights[s]);
      sizer.SetDimension(wxPoint(0, 0), wxSize(kWidths[s], kHeights[s]));
      for (int i = 0; i < kChildren && out.agreed(); ++i) {
        const FWindow* ours = row.children[i];
        const wxSizerItem* theirs = sizer.GetItem(static_cast<size_t>(i));
        out.equal(ours->getXPosition(), theirs->GetPosition().x, "x of child", i);
        out.equal(ours->getYPosition(), theirs->GetPosition().y, "y of child", i);
        out.equal(ours->getWidth(), theirs->GetSize().x, "width of child", i);
        out.equal(ours->getHeight(), theirs->GetSize().y, "height of child", i);
      }
    }
    return out;
  }();
  return same;
}

void BM_FBoxLayout(benchmark::State& state) {
  if (sameLayout().skipIfDiffer(state)) return;
  Row row;
  for (auto _ : state) {
    for (int i = 0; i < kLayouts; ++i) row.layout->setSize(kWidths[i % 2], kHeights[i % 2]);
    benchmark::DoNotOptimize(row.children.front()->getWidth());
  }
}

void BM_WxBoxSizer(benchmark::State& state) {
  if (sameLayout().skipIfDiffer(state)) return;
  wxBoxSizer sizer(wxHORIZONTAL);
  for (int i = 0; i < kChildren; ++i) sizer.Add(10, 10, 1, wxEXPAND);
  for (auto _ : state) {
    for (int i = 0; i < kLayouts; ++i) sizer.SetDimension(wxPoint(0, 0), wxSize(kWidths[i % 2], kHeights[i % 2]));
    benchmark::DoNotOptimize(sizer.GetItem(static_cast<size_t>(0))->GetSize().x);
  }
}

BENCHMARK(BM_FBoxLayout)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WxBoxSizer)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  wxInitializer toolkit;
  RatioReporter reporter;
  if (!runBenchmarks(argc, argv, reporter)) return 1;
  reporter.printRatio("FBoxLayout / wxBoxSizer time ratio", "BM_FBoxLayout", "BM_WxBoxSizer");
  return 0;
}
