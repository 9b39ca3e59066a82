#pragma once

#include "framework/widgets/FFrame.h"

// A frame that holds one window, the dockable window, filling its content area; the dock server
// routes it to the dock under the mouse while it is dragged.
class FDockableFrame : public FFrame {
public:
  FDockableFrame(FWindow* parent, const wxString& id) : FFrame(parent, id) {}

  virtual FWindow* getDockableWindow() const { return m_dockableWindow; }
  // Not referenced; a window becomes the frame's child in the centre of its content.
  virtual void setDockableWindow(FWindow* window);

private:
  FWindow* m_dockableWindow = nullptr;
};
