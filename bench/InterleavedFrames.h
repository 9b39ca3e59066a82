#pragma once

// Drawing benchmarks that compare two ways of drawing one frame, alternating frame by frame (see
// InterleavedRounds.h). Needs the OpenGL context current and GLEW initialised.

#include <GL/glew.h>

#include "bench/InterleavedRounds.h"
#include "bench/SameResults.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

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

// The colour buffer of the size x size square at the origin, RGBA, after the frame is finished.
inline std::vector<uint8_t> readFrame(int size) {
  glFinish();
  std::vector<uint8_t> pixels(size_t(4) * size * size);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size, size, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

// The two sides drew the same picture, and it differs from the empty frame somewhere (two
// empty frames would agree too). Exact: on one context both sides reach the same rasteriser
// with the same vertices and state, so any difference is one of the drawing.
inline void comparePictures(Agreement& agreement, const std::vector<uint8_t>& empty,
                            const std::vector<uint8_t>& ours, const std::vector<uint8_t>& peer) {
  if (ours.size() != peer.size() || ours.size() != empty.size()) {
    agreement.fail("the pictures differ in size");
    return;
  }
  size_t different = 0, drawn = 0;
  for (size_t i = 0; i < ours.size(); i += 4) {
    bool same = true, blank = true;
    for (size_t c = 0; c < 3; ++c) {
      same = same && ours[i + c] == peer[i + c];
      blank = blank && ours[i + c] == empty[i + c];
    }
    different += !same;
    drawn += !blank;
  }
  if (different > 0) {
    size_t first = 0;
    while (first < ours.size() && ours[first] == peer[first]) ++first;
    const size_t pixel = first / 4, width = size_t(std::sqrt(double(ours.size() / 4)));
    agreement.fail(std::to_string(different) + " of " + std::to_string(ours.size() / 4) +
                   " pixels of the two pictures differ, the first at (" + std::to_string(pixel % width) + ", " +
                   std::to_string(pixel / width) + ")");
  }
  else if (drawn == 0)
    agreement.fail("both pictures are the empty frame: nothing was drawn");
}

// Reads the empty frame, then draws one frame of each side (clear, draw, finish), reads both
// back and compares them.
template <class A, class B>
Agreement drawSamePicture(int size, GLbitfield clearMask, A&& a, B&& b) {
  glClear(GL_COLOR_BUFFER_BIT | clearMask);
  const std::vector<uint8_t> empty = readFrame(size);
  glClear(clearMask);
  a();
  const std::vector<uint8_t> ours = readFrame(size);
  glClear(clearMask);
  b();
  const std::vector<uint8_t> peer = readFrame(size);
  Agreement agreement;
  comparePictures(agreement, empty, ours, peer);
  return agreement;
}
