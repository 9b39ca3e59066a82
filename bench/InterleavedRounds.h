#pragma once

// Benchmarks that compare two ways of doing the same work: the sides alternate round by round
// inside one benchmark, so that a busy machine shifts both alike, and the medians of their round
// times are compared. A figure from two benchmarks run one after the other moves with whatever
// else the machine did meanwhile.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

inline double medianOf(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

// Milliseconds that one call of round takes.
template <class F>
double timeRound(F&& round) {
  const auto start = std::chrono::steady_clock::now();
  round();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

// Two warm-up rounds of each side, then one round of each per iteration of state; the medians
// of their times (milliseconds) go to medianA and medianB.
template <class A, class B>
void interleaveRounds(benchmark::State& state, A&& a, B&& b, double& medianA, double& medianB) {
  for (int i = 0; i < 2; ++i) {
    a();
    b();
  }
  std::vector<double> timesA, timesB;
  for (auto _ : state) {
    timesA.push_back(timeRound(a));
    timesB.push_back(timeRound(b));
  }
  medianA = medianOf(timesA);
  medianB = medianOf(timesB);
}
