#pragma once

#include "gldriver/Renderer.h"

// The application's renderers stand in as this double: a basic renderer whose drawing counts
// its calls and whose protected settings the tests reach.
class TestRenderer : public BasicRenderer {
public:
  using Renderer::isBBoxInFrustum;
  using Renderer::sphereInFrustum;

  void wantGlobalLight(bool wanted) { m_globalLight = wanted; }
  void setPlane(int i, float a, float b, float c, float d) {
    m_frustum[i][0] = a;
    m_frustum[i][1] = b;
    m_frustum[i][2] = c;
    m_frustum[i][3] = d;
  }
  double cpuTime() { return getCPUTime(); }

  int renders = 0;

protected:
  bool render() override {
    ++renders;
    return true;
  }
};
