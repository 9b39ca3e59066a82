#pragma once

#include "framework/foundation/Framework.h"

// A redraw bracket by scope: the views redraw once, when the outermost bracket closes, also when
// an exception passes.
class RedrawHold {
public:
  RedrawHold() { Framework::startRedrawViews(); }
  RedrawHold(const RedrawHold&) = delete;
  RedrawHold& operator=(const RedrawHold&) = delete;
  ~RedrawHold() {
    if (m_open) Framework::endRedrawViews(true);
  }
  // Closes the bracket before the scope ends (once).
  void close() {
    if (!m_open) return;
    m_open = false;
    Framework::endRedrawViews(true);
  }

private:
  bool m_open = true;
};
