#pragma once

#include "framework/widgets/FWindow.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <chrono>
#include <thread>

// What the widget tests on screen share: a top window whose peer is a shown frame, and a
// pump that lets the toolkit deliver what is queued.
namespace GuiHarness {

class RootFrame : public FWindow {
public:
  explicit RootFrame(FWindow* parent) : FWindow(parent) {}
  void build() override {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "test", wxPoint(50, 50), wxSize(400, 300));
    setWxObject(frame);
    frame->Show();
    frame->Raise();
  }
};

inline void pump(int milliseconds = 200) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (std::chrono::steady_clock::now() < end) {
    wxYield();
    wxTheApp->ProcessIdle();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// Moves the pointer to (x, y) of window and presses and releases the left button there, the
// press and the release apart so that each arrives with the live button state.
inline void clickAt(FWindow* window, int x, int y) {
  window->windowToScreen(x, y);
  wxUIActionSimulator sim;
  sim.MouseMove(x, y);
  pump(100);
  sim.MouseDown();
  pump(100);
  sim.MouseUp();
  pump(300);
}

}  // namespace GuiHarness
