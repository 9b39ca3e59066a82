/*
 * Ties the main window's idle, activation and closing events to the undo step, the image check and
 * the program's exit.
 */
#include "applayer/corvane/VpMainFrame.h"

#include "framework/foundation/FEvent.h"
#include "framework/foundation/Framework.h"
#include "framework/foundation/Preferences.h"
#include "applayer/corvane/VxUndoManager.h"

#include <wx/event.h>
#include <wx/window.h>

wxApp* VpMainFrame::s_app = nullptr;
VpMainFrame* VpMainFrame::s_mainFrame = nullptr;

namespace {

constexpr int kWindowClosing = 8;

}  // namespace

VpMainFrame::VpMainFrame(FWindow* parent, const wxString& id) : FFrame(parent, id) {
  s_mainFrame = this;
}

VpMainFrame::~VpMainFrame() {
  // A frame constructed later may already have taken the pointer, which must then stay.
  if (s_mainFrame == this) s_mainFrame = nullptr;
}

void VpMainFrame::build() {
  FFrame::build();
  // The peer is asked for only after the base's build; without one, nothing is bound.
  if (wxWindow* peer = getWxWindow()) {
    peer->Bind(wxEVT_IDLE, [](wxIdleEvent& event) {
      onIdle();
      // Skip lets the event go on to other handlers.
      event.Skip();
    });
    peer->Bind(wxEVT_ACTIVATE, [this](wxActivateEvent& event) {
      onActivated(event.GetActive());
      event.Skip();
    });
  }
}

void VpMainFrame::processWindowEvent(FWindowEvent& e) {
  // The base runs first, so listeners hear of the closing before exit begins.
  FFrame::processWindowEvent(e);
  if (e.getId() == kWindowClosing) Framework::exit(false);
}

Param* VpMainFrame::getFullScreenPreference() const { return PreferencesCache::getFullScreen(); }

void VpMainFrame::onActivated(bool active) {
  // Files may change only while another program has the input.
  if (active) m_imageCheckNeeded = true;
}

void VpMainFrame::onIdle() { VxUndoManager::closeUndoStep(); }
