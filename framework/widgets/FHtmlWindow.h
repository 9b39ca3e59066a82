#pragma once

#include "framework/widgets/FWindow.h"

// Hosts the toolkit's HTML view. Pages load from local files and archives only; a clicked
// link never navigates here but runs the launch-url command with its target.
class FHtmlWindow : public FWindow {
public:
  explicit FHtmlWindow(FWindow* parent) : FWindow(parent) {}

  // Makes the HTML peer under the parent's peer; without a parent peer, none.
  void build() override;

protected:
  ~FHtmlWindow() override = default;
};
