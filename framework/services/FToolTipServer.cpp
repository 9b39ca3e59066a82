/*
 * Turns the enter, exit, press and close notifications received by a static front into showing and
 * hiding one shared tip frame. The front forwards to the installed manager, which remembers the
 * window last entered and drives three one-shot timers: one delays a tip, one marks a short period
 * after leaving in which the next tip comes at once, one takes a tip down. The timers report back
 * to onDelayElapsed, which tells them apart by event source. The manager's build must have run
 * before a tip can show, since showToolTip returns at once without the frame.
 */
#include "framework/services/FToolTipServer.h"

#include "core/Color.h"
#include "framework/foundation/FEvent.h"
#include "framework/foundation/FInputEvent.h"
#include "framework/foundation/FTimer.h"
#include "framework/foundation/Param.h"
#include "framework/foundation/Preferences.h"
#include "framework/services/CursorServer.h"
#include "framework/services/FScreenDeviceServer.h"
#include "framework/services/FWorkspaceServer.h"
#include "framework/services/MouseManager.h"
#include "framework/widgets/FBorderLayout.h"
#include "framework/widgets/FFrame.h"
#include "framework/widgets/FLabel.h"

#include <wx/tooltip.h>
#include <wx/window.h>

namespace {

FTimer* makeOneShotTimer(int delay, FTimerListener* listener) {
  auto* timer = new FTimer(delay, listener);
  timer->setRepeats(false);
  timer->ref();
  timer->build();
  return timer;
}

// Stopping and detaching come before unref: if something else still holds the timer, it must not
// call a listener that is being destroyed. The pointer is taken by reference so that the caller's
// field becomes null and a second call does nothing.
void releaseTimer(FTimer*& timer, FTimerListener* listener) {
  if (!timer) return;
  timer->stop();
  timer->removeTimerListener(listener);
  timer->unref();
  timer = nullptr;
}

}  // namespace

FToolTipManager::FToolTipManager() : ParamListener(wxString()) {
  m_showTimer = makeOneShotTimer(400, this);
  // This timer is only asked whether it is running; onDelayElapsed has no branch for its expiry.
  m_graceTimer = makeOneShotTimer(100, this);
  m_dismissTimer = makeOneShotTimer(6000, this);
}

FToolTipManager::~FToolTipManager() {
  releaseTimer(m_showTimer, this);
  releaseTimer(m_graceTimer, this);
  releaseTimer(m_dismissTimer, this);
  if (m_frame) m_frame->unref();
}

// The parent is whatever main frame FWorkspaceServer holds at this moment. One set there later is
// not picked up, because a second call returns at once.
void FToolTipManager::build() {
  if (m_frame) return;
  m_frame = new FFrame(FWorkspaceServer::getMainFrame(), wxString());
  m_frame->ref();
  m_frame->setDecorated(false);
  m_frame->build();
  m_frame->setPainted(false);
  m_frame->setBorderPainted(32);
  m_label = new FLabel(m_frame, wxString(), wxString());
  m_label->build();
  // Colour components run from 0 to 1, so the blue of 192 becomes 192 / 255, about 0.75.
  m_label->setBackgroundColor(Color(1, 1, 192 / 255.0f, 1));
  m_label->setForegroundColor(Color(0, 0, 0, 1));
  m_label->setMargin(0, 4, 0, 4);
  if (FBorderLayout* content = m_frame->getContentLayout()) {
    content->setTopMargin(1);
    content->setLeftMargin(1);
    content->setBottomMargin(1);
    content->setRightMargin(1);
    content->addContainer(m_label, FBorderLayout::BORDER_CENTER, ALIGN_CENTER, FILL_BOTH);
  }
  m_preference = Preferences::find("tooltips-enabled");
  if (m_preference) {
    startListening(m_preference);
    wxToolTip::Enable(m_preference->getBoolValue());
  }
}

// Governs only the native tips of wxWidgets; m_enabled, which gates the tips of this manager, is
// not touched.
void FToolTipManager::paramChangeCB(Param* param) {
  if (param && param == m_preference) wxToolTip::Enable(param->getBoolValue());
}

// Visibility alone cannot answer, since hideToolTip moves the frame away and leaves it visible.
// One coordinate other than -15000 is enough to count as shown.
bool FToolTipManager::isToolTipShown() {
  if (!m_frame || !m_frame->isVisible()) return false;
  return m_frame->getXPosition() != HIDDEN_POSITION || m_frame->getYPosition() != HIDDEN_POSITION;
}

void FToolTipManager::hideToolTip() {
  if (m_frame) m_frame->setPosition(HIDDEN_POSITION, HIDDEN_POSITION);
}

void FToolTipManager::stopTimers() {
  m_showTimer->stop();
  m_graceTimer->stop();
  m_dismissTimer->stop();
}

void FToolTipManager::placeToolTip(int mx, int my, int cursorHeight, int w, int h, bool above, int x0, int y0,
                                   int width, int height, int& x, int& y) {
  // Example: client rectangle 1920 x 1080 at (0, 0), pointer (1900, 1070), cursor height 32, tip
  // 100 x 20. Below the pointer y is 1070 + 16 = 1086; 1900 + 100 passes 1920, so x becomes 1820;
  // 1086 + 20 passes 1080, so the tip flips above the pointer, to y = 1050.
  y = above ? my - h : my + cursorHeight / 2;
  x = mx;
  if (mx + w > x0 + width) x = x0 + width - w;
  if (y + h > y0 + height) y = my - h;
}

void FToolTipManager::showToolTip() {
  if (!m_enabled || !m_currentWindow || !m_frame || !m_label) return;
  const wxString text = m_currentWindow->getToolTipText();
  // The tip of the window entered before may still be up, so a window without a usable text has to
  // take it down.
  if (text.empty() || !m_currentWindow->isToolTipEnabled()) {
    hideToolTip();
    return;
  }
  m_label->setText(text);
  // The frame must take the size of the new text before it is placed, because its width and height
  // feed the edge tests of placeToolTip.
  m_frame->invalidatePreferredSize();
  m_frame->fit();
  const Vector2s mouse = MouseManager::getMouseScreenPosition();
  int x0 = 0, y0 = 0, width = 0, height = 0;
  FScreenDeviceServer::getClientSize(x0, y0, width, height);
  int x = 0, y = 0;
  placeToolTip(mouse.x(), mouse.y(), CursorServer::getStandardCursorHeight(), m_frame->getWidth(),
               m_frame->getHeight(), m_currentWindow->getToolTipPosition() == 4, x0, y0, width, height, x, y);
  m_frame->setPosition(x, y);
  if (!m_frame->isVisible()) m_frame->setVisible(true);
  // Read before Raise, so that a focus lost through raising can be noticed and restored.
  wxWindow* focused = wxWindow::FindFocus();
  if (wxWindow* peer = m_frame->getWxWindow()) peer->Raise();
  m_mustBeRaised = false;
  // Raising may take the focus from a field being typed into: give it back.
  if (focused && wxWindow::FindFocus() != focused && focused->GetName() == "FTextCtrlWx") focused->SetFocus();
}

// Event sources are untyped pointers to an FWindow. The frame is cast to FWindow first because an
// FFrame address may differ from that of its FWindow part.
bool FToolTipManager::isFromFrame(const FMouseEvent& e) const {
  return m_frame && e.getSource() == static_cast<const void*>(static_cast<FWindow*>(m_frame));
}

void FToolTipManager::onMouseEnteredSimulated(FMouseEvent& e) {
  auto* source = static_cast<FWindow*>(e.getSource());
  if (!m_enabled || source == m_currentWindow || isFromFrame(e)) return;
  m_currentWindow = source;
  m_showTimer->stop();
  // The dismiss time counts from entry, not from display: a tip that waited 400 ms has about 5600
  // ms left.
  m_dismissTimer->start();
  if (m_graceTimer->isRunning()) {
    m_graceTimer->stop();
    showToolTip();
  } else if (isToolTipShown()) {
    showToolTip();
  } else {
    m_showTimer->start();
  }
}

// An exit from a window other than the current one is ignored, so a late exit cannot hide the tip
// of a window already entered.
void FToolTipManager::onMouseExitedSimulated(FMouseEvent& e) {
  if (!m_enabled || e.getSource() != static_cast<void*>(m_currentWindow) || isFromFrame(e)) return;
  m_showTimer->stop();
  m_graceTimer->start();
  m_dismissTimer->stop();
  hideToolTip();
}

// The current window is kept: entering it again is ignored, and no tip returns until another
// window is entered or a close clears it.
void FToolTipManager::onMousePressedSimulated(FMouseEvent&) {
  if (!m_enabled) return;
  stopTimers();
  hideToolTip();
}

void FToolTipManager::onWindowClosedSimulated(FWindowEvent& e) {
  // A closing current window is forgotten even while disabled: it is about to be freed.
  if (e.getSource() == static_cast<void*>(m_currentWindow)) m_currentWindow = nullptr;
  if (!m_enabled) return;
  stopTimers();
  hideToolTip();
  m_currentWindow = nullptr;
}

void FToolTipManager::onDelayElapsed(FTimerEvent& e) {
  if (e.getSource() == static_cast<void*>(m_showTimer)) {
    showToolTip();
  } else if (e.getSource() == static_cast<void*>(m_dismissTimer)) {
    hideToolTip();
  }
}

void FToolTipServer::build(FToolTipManager* manager) {
  if (!manager) manager = new FToolTipManager;
  manager->build();
  setToolTipManager(manager);
}

FToolTipManager* FToolTipServer::m_toolTipManager = nullptr;

// Referencing first keeps a manager alive when it is installed again over itself. The old one is
// released after the slot has changed, so calls made during its destruction reach the new manager
// or none.
void FToolTipServer::setToolTipManager(FToolTipManager* manager) {
  if (manager) manager->ref();
  FToolTipManager* old = m_toolTipManager;
  m_toolTipManager = manager;
  if (old) old->unref();
}

void FToolTipServer::setEnabled(bool enabled) {
  if (m_toolTipManager) m_toolTipManager->setEnabled(enabled);
}

bool FToolTipServer::isEnabled() { return m_toolTipManager && m_toolTipManager->isEnabled(); }

void FToolTipServer::onContainerHiddenSimulated(FContainerEvent& event) {
  if (m_toolTipManager) m_toolTipManager->onContainerHiddenSimulated(event);
}

void FToolTipServer::onMouseEnteredSimulated(FMouseEvent& event) {
  if (m_toolTipManager) m_toolTipManager->onMouseEnteredSimulated(event);
}

void FToolTipServer::onMouseExitedSimulated(FMouseEvent& event) {
  if (m_toolTipManager) m_toolTipManager->onMouseExitedSimulated(event);
}

void FToolTipServer::onMousePressedSimulated(FMouseEvent& event) {
  if (m_toolTipManager) m_toolTipManager->onMousePressedSimulated(event);
}

void FToolTipServer::onWindowClosedSimulated(FWindowEvent& event) {
  if (m_toolTipManager) m_toolTipManager->onWindowClosedSimulated(event);
}

void FToolTipServer::mustBeRaised() {
  if (m_toolTipManager) m_toolTipManager->mustBeRaised();
}
