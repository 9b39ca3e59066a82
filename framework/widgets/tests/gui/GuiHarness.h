#pragma once

#include "framework/widgets/FWindow.h"

#include <wx/app.h>
#include <wx/frame.h>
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

}  // namespace GuiHarness
