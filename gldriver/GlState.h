#pragma once

// Small helpers over OpenGL's capability switches, shared by the driver's source files.

#include <GL/glew.h>

#include <initializer_list>

namespace glstate {

// Switches a capability, asking first so that an unchanged state issues no call.
inline void enableIf(GLenum capability, bool on) {
  const bool enabled = glIsEnabled(capability);
  if (on && !enabled) glEnable(capability);
  if (!on && enabled) glDisable(capability);
}

// Capabilities noted before a temporary change and put back afterwards.
class SavedCapabilities {
public:
  // Notes each capability; with disable, turns off those that were on.
  SavedCapabilities(std::initializer_list<GLenum> capabilities, bool disable) {
    for (GLenum capability : capabilities) {
      if (m_count == kMax) break;
      const bool on = glIsEnabled(capability);
      m_saved[m_count++] = {capability, on};
      if (disable && on) glDisable(capability);
    }
  }
  // Turns on again each noted capability that was on.
  void restore() const {
    for (int i = 0; i < m_count; ++i)
      if (m_saved[i].on) glEnable(m_saved[i].capability);
  }

private:
  struct Entry {
    GLenum capability;
    bool on;
  };
  static constexpr int kMax = 16;
  Entry m_saved[kMax] = {};
  int m_count = 0;
};

}  // namespace glstate
