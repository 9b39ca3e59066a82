#pragma once

#include "framework/widgets/FAdjustable.h"
#include "framework/widgets/FWindow.h"

// A window that carries an adjustment model. It draws no bar and handles no mouse: the scroll
// window moves its value, and the adjustment events that whoever drives the bar sends move the
// scroll window's content.
class FScrollBar : public FWindow, public FAdjustable {
public:
  FScrollBar(FWindow* parent, Orientation orientation) : FWindow(parent), FAdjustable(orientation) {}

protected:
  ~FScrollBar() override = default;
};
