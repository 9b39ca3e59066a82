#pragma once

#include <GL/glew.h>

// An OpenGL context of its own, current on a GLX pixel buffer of size x size on the X display,
// with GLEW initialised, and an accumulation buffer of at least accumulationBits per colour when
// asked. ready() is false without a display or a usable configuration.
class OffscreenContext {
public:
  explicit OffscreenContext(int size, int accumulationBits = 0);
  ~OffscreenContext();
  OffscreenContext(const OffscreenContext&) = delete;
  OffscreenContext& operator=(const OffscreenContext&) = delete;

  bool ready() const { return m_ready; }
  // The step that failed when ready() is false ("" when ready), so that a refusal says why.
  const char* failure() const { return m_failure; }
  // Whether the implementation offers buffer objects.
  static bool hasBufferObjects();

private:
  struct Impl;
  Impl* m_impl;
  bool m_ready = false;
  const char* m_failure = "";
};
