#pragma once

// Drawing benchmarks that compare two ways of drawing one frame: the sides alternate frame by
// frame inside one benchmark, so that a busy machine shifts both alike, and the medians of their
// frame times are compared. Needs the OpenGL context current and GLEW initialised.

#include <GL/glew.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

// Mesa's software rasteriser with one thread, unless the environment says otherwise: both sides
// wait on the same rasteriser, and a busy machine shifts its threads' timing less.
inline void useOneSoftwareRasteriserThread() {
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
  setenv("LP_NUM_THREADS", "1", 0);
}

inline double medianOf(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

// Milliseconds of one frame: clear (the buffers of clearMask), draw, finish.
template <class F>
double timeFrame(GLbitfield clearMask, F&& frame) {
  const auto start = std::chrono::steady_clock::now();
  glClear(clearMask);
  frame();
  glFinish();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

// Two warm-up frames of each side, then one frame of each per iteration of state; the medians
// go to medianA and medianB.
template <class A, class B>
void interleaveFrames(benchmark::State& state, GLbitfield clearMask, A&& a, B&& b,
                      double& medianA, double& medianB) {
  for (int i = 0; i < 2; ++i) {
    timeFrame(clearMask, a);
    timeFrame(clearMask, b);
  }
  std::vector<double> timesA, timesB;
  for (auto _ : state) {
    timesA.push_back(timeFrame(clearMask, a));
    timesB.push_back(timeFrame(clearMask, b));
  }
  medianA = medianOf(timesA);
  medianB = medianOf(timesB);
}
