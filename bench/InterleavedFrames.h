#pragma once

// Drawing benchmarks that compare two ways of drawing one frame, alternating frame by frame (see
// InterleavedRounds.h). Needs the OpenGL context current and GLEW initialised.

#include <GL/glew.h>

#include "bench/InterleavedRounds.h"

#include <cstdlib>

// Mesa's software rasteriser with one thread, unless the environment says otherwise: both sides
// wait on the same rasteriser, and a busy machine shifts its threads' timing less.
inline void useOneSoftwareRasteriserThread() {
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
  setenv("LP_NUM_THREADS", "1", 0);
}

// Milliseconds of one frame: clear (the buffers of clearMask), draw, finish.
template <class F>
double timeFrame(GLbitfield clearMask, F&& frame) {
  return timeRound([&] {
    glClear(clearMask);
    frame();
    glFinish();
  });
}

// Two warm-up frames of each side, then one frame of each per iteration of state; the medians
// go to medianA and medianB.
template <class A, class B>
void interleaveFrames(benchmark::State& state, GLbitfield clearMask, A&& a, B&& b,
                      double& medianA, double& medianB) {
  interleaveRounds(
      state, [&] { timeFrame(clearMask, a); }, [&] { timeFrame(clearMask, b); }, medianA, medianB);
}
