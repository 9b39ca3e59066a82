#pragma once

#include "framework/widgets/FContainer.h"
#include "framework/widgets/FWidgetTypes.h"

// What the layout managers share: integer halves, the two alignment tests most layouts use,
// and placing a child.
namespace LayoutPlacement {

// Truncates toward zero, as every half of the layouts does.
inline int half(int v) { return v / 2; }

// Offset of an extent in a span by the horizontal test: only ALIGN_LEFT and ALIGN_RIGHT are
// known; everything else centres.
inline int alongX(Alignment a, int start, int span, int extent) {
  if (a == ALIGN_LEFT) return start;
  if (a == ALIGN_RIGHT) return start + span - extent;
  return start + half(span) - half(extent);
}

// The same by the vertical test: only ALIGN_TOP and ALIGN_BOTTOM are known.
inline int alongY(Alignment a, int start, int span, int extent) {
  if (a == ALIGN_TOP) return start;
  if (a == ALIGN_BOTTOM) return start + span - extent;
  return start + half(span) - half(extent);
}

inline bool fillsX(Filling f) { return f == FILL_HORIZONTAL || f == FILL_BOTH; }
inline bool fillsY(Filling f) { return f == FILL_VERTICAL || f == FILL_BOTH; }

// A layout's own rectangle and margins, as the placement formulas name them.
struct LayoutBox {
  explicit LayoutBox(const FContainer& layout)
      : X(layout.getXPosition()), Y(layout.getYPosition()), W(layout.getWidth()), H(layout.getHeight()) {
    layout.getMargin(T, L, B, R);
  }
  int X, Y, W, H;
  int T = 0, L = 0, B = 0, R = 0;
};

// Size first, then position, then the child's own layout.
inline void place(FContainer* child, int x, int y, int w, int h) {
  child->setSize(w, h);
  child->setPosition(x, y);
  child->layout();
}

}  // namespace LayoutPlacement
