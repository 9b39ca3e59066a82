/*
 * Turns tool mouse events into named click reports for an owning tool, and passes raw mouse motion
 * on to it. A press stores the click's start position and modifier bits, then each button handler
 * goes through one dispatcher that picks a left or right callback, which sends its name to the
 * owner's accessoryCB. Entering and leaving bracket the feed's active time, and leaving an entered
 * feed wipes the stored click. With m_autoEnterLeave set, showing and hiding or opening and
 * closing the feed do this bracketing themselves.
 */
#include "framework/views/ClickFeed.h"

#include "framework/foundation/FToolEvent.h"
#include "framework/views/Tool.h"
#include "framework/views/ViewsInternal.h"

#include <wx/event.h>

using ViewsInternal::kLeft;
using ViewsInternal::kRight;

namespace {

// FModifier's Shift 1, Alt 2, Control 4, Meta 8 as click bits Shift 1, Control 2, Alt 4, Meta 8.
int clickBits(const FModifier& modifier) {
  // The two layouts swap Control and Alt, so the bits are rebuilt one by one: Shift with Control
  // is 5 in FModifier but 3 here.
  return (modifier.isShiftDown() ? ClickFeed::e_shift : 0) |
         (modifier.isControlDown() ? ClickFeed::e_control : 0) |
         (modifier.isAltDown() ? ClickFeed::e_alt : 0) |
         (modifier.isMetaDown() ? ClickFeed::e_meta : 0);
}

}  // namespace

ClickFeed::ClickFeed() { leave(); }

ClickFeed::~ClickFeed() { leave(); }

// Repeated calls do nothing until leave() clears m_entered. The qualified Feedback::show()
// bypasses ClickFeed::show(), which itself calls enter().
void ClickFeed::enter() {
  if (m_entered) return;
  m_entered = true;
  Feedback::show();
}

void ClickFeed::leave() {
  if (!m_entered) return;
  m_clickPosition = Vector2s();
  m_clickModifiers = 0;
  m_entered = false;
  Feedback::hide();
}

void ClickFeed::show() {
  if (m_autoEnterLeave) enter();
  Feedback::show();
}

void ClickFeed::hide() {
  if (m_autoEnterLeave) leave();
  Feedback::hide();
}

void ClickFeed::openFeed() {
  if (m_autoEnterLeave) enter();
}

void ClickFeed::closeFeed() {
  if (m_autoEnterLeave) leave();
}

// Takes over only the stored click; the entered state and the owner stay as they were.
void ClickFeed::reinit(const ClickFeed& other) {
  m_clickPosition = other.m_clickPosition;
  m_clickModifiers = other.m_clickModifiers;
}

// False means there is no owner to tell; dispatch() ignores this result.
bool ClickFeed::report(const char* name) {
  if (!m_owner) return false;
  m_owner->accessoryCB(wxString(name));
  return true;
}

bool ClickFeed::onLeftStartClick() { return report("left-start-click"); }
bool ClickFeed::onLeftStartDoubleClick() { return report("left-start-double-click"); }
bool ClickFeed::onLeftClick() { return report("left-click"); }
bool ClickFeed::onRightClick() { return report("right-click"); }
bool ClickFeed::onLeftLongClick() { return report("left-long-click"); }
bool ClickFeed::onRightLongClick() { return report("right-long-click"); }
bool ClickFeed::onLeftDoubleClick() { return report("left-double-click"); }
bool ClickFeed::onRightDoubleClick() { return report("right-double-click"); }
bool ClickFeed::onLeftLongDoubleClick() { return report("left-long-double-click"); }
bool ClickFeed::onRightLongDoubleClick() { return report("right-long-double-click"); }
bool ClickFeed::onEndLeftLongClick() { return report("end-left-long-click"); }
bool ClickFeed::onEndRightLongClick() { return report("end-right-long-click"); }
bool ClickFeed::onEndLeftLongDoubleClick() { return report("end-left-long-double-click"); }
bool ClickFeed::onEndRightLongDoubleClick() { return report("end-right-long-double-click"); }

// A null callback means that button has nothing to report for this event.
void ClickFeed::dispatch(FToolMouseEvent& event, bool (ClickFeed::*onLeft)(),
                         bool (ClickFeed::*onRight)()) {
  if (event.getMouseButton() == kLeft && onLeft)
    (this->*onLeft)();
  else if (event.getMouseButton() == kRight && onRight)
    (this->*onRight)();
  // Consumption depends on this flag alone, so an event is consumed even when no callback ran or
  // no owner exists.
  if (m_catchButtonCB) event.consume();
}

// The click is stored before dispatching, so the owner can already read it during
// "left-start-click". A right press is stored too, but not reported.
void ClickFeed::mousePressed(FToolMouseEvent& event) {
  m_clickPosition = event.getMousePositionAtClickStart();
  m_clickModifiers = clickBits(event.getModifiersAtClickStart());
  dispatch(event, &ClickFeed::onLeftStartClick, nullptr);
}

void ClickFeed::mouseReleased(FToolMouseEvent& event) { dispatch(event, nullptr, nullptr); }

void ClickFeed::mouseClicked(FToolMouseEvent& event) {
  dispatch(event, &ClickFeed::onLeftClick, &ClickFeed::onRightClick);
}

void ClickFeed::mouseDoubleClicked(FToolMouseEvent& event) {
  dispatch(event, &ClickFeed::onLeftDoubleClick, &ClickFeed::onRightDoubleClick);
}

void ClickFeed::mouseLongClickStarted(FToolMouseEvent& event) {
  dispatch(event, &ClickFeed::onLeftLongClick, &ClickFeed::onRightLongClick);
}

void ClickFeed::mouseLongClickEnded(FToolMouseEvent& event) {
  dispatch(event, &ClickFeed::onEndLeftLongClick, &ClickFeed::onEndRightLongClick);
}

void ClickFeed::mouseMoved(FToolMouseEvent& event) {
  if (!m_notify || !m_owner) return;
  // Only a real wxMouseEvent is forwarded, yet the tool event is consumed either way.
  if (auto* wx = dynamic_cast<wxMouseEvent*>(event.getWxEvent())) m_owner->motionCB(*wx);
  event.consume();
}

bool MotionFeed::motionCB(wxMouseEvent& event) {
  if (!m_notify || !m_owner) return false;
  m_owner->motionCB(event);
  return true;
}
