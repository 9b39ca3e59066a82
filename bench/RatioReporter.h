#pragma once

// The console table of Google Benchmark, keeping each run's time per iteration so that a
// benchmark program can print our time over the peer library's after the runs. A benchmark
// repeated (Repetitions) counts with the median of its repetitions, which a busy machine
// disturbs far less than a single run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration && !run.error_occurred && run.iterations > 0)
        m_times[run.benchmark_name()].push_back(run.GetAdjustedRealTime());
    ConsoleReporter::ReportRuns(runs);
  }

  // The time per iteration of a run by name (the median of its repetitions), 0 when it did not
  // run.
  double time(const std::string& name) const {
    const auto it = m_times.find(name);
    if (it == m_times.end() || it->second.empty()) return 0.0;
    std::vector<double> times = it->second;
    std::sort(times.begin(), times.end());
    const size_t n = times.size();
    return n % 2 ? times[n / 2] : 0.5 * (times[n / 2 - 1] + times[n / 2]);
  }

  // ours / peer, or 0 when either did not run.
  double ratio(const std::string& ours, const std::string& peer) const {
    const double o = time(ours), p = time(peer);
    return o > 0.0 && p > 0.0 ? o / p : 0.0;
  }

  // Prints "label: ratio" when both ran (above 1: ours is slower).
  void printRatio(const char* label, const std::string& ours, const std::string& peer) const {
    const double r = ratio(ours, peer);
    if (r > 0.0) std::printf("%s: %.2f\n", label, r);
  }

private:
  std::map<std::string, std::vector<double>> m_times;
};

// Runs the registered benchmarks through reporter; false on unrecognised arguments.
inline bool runBenchmarks(int& argc, char** argv, RatioReporter& reporter) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return false;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return true;
}
