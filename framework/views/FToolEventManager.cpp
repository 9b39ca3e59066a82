/*
 * Input events become tool events by way of one running mouse event, which each mouse input
 * overwrites and which is copied into the queue under the code that the click state calls for. A
 * left or right press leaves a click pending, and the release, the timer or a later motion
 * resolves it. handleEvent drains the queue through handleToolEvent, which brings the tools'
 * modifiers up to date before it delivers. The record of the event being handled is static, so all
 * managers share it.
 */
#include "framework/views/FToolEventManager.h"

#include "framework/services/FModifierServer.h"
#include "framework/services/FWorkspaceServer.h"
#include "framework/views/FToolManager.h"
#include "framework/views/FView.h"
#include "framework/views/ViewsInternal.h"
#include "kernel/KActionServer.h"

#include <wx/event.h>

FEvent* FToolEventManager::s_handledEvent = nullptr;

using ViewsInternal::kLeft;
using ViewsInternal::kRight;
using ViewsInternal::kToolKeyTypeId;
using ViewsInternal::kToolMouseTypeId;

namespace {

enum : int {
  kKeyTypeId = 75,
  kMouseTypeId = 77,
};

// FToolManager produces 1, 2, 6, 7 and 9 and dispatches tool events on these numbers as literals,
// so both places must change together. The codes 8, 10 and 11 come from the click recognition
// here.
enum : int {
  kMoved = 1,
  kDragged = 2,
  kPressed = 6,
  kReleased = 7,
  kClicked = 8,
  kDoubleClicked = 9,
  kLongClickStarted = 10,
  kLongClickEnded = 11,
};

// Keeps the record of the event being handled for the length of one call and gives the outer
// record back afterwards: a tool that runs a modal dialog re-enters handleEvent, and the outer
// event must still be consumable when the inner one is done.
class HandledEventRecord {
public:
  HandledEventRecord(FEvent*& record, FEvent& event) : m_record(record), m_saved(record) {
    m_record = &event;
  }
  HandledEventRecord(const HandledEventRecord&) = delete;
  HandledEventRecord& operator=(const HandledEventRecord&) = delete;
  // Runs on an exception too, so the record does not keep pointing at an event that has ended.
  ~HandledEventRecord() { m_record = m_saved; }

private:
  FEvent*& m_record;
  FEvent* m_saved;
};

}  // namespace

FToolEventManager::FToolEventManager(FToolManager& manager) : m_manager(manager) {
  m_runningEvent = new FToolMouseEvent;
  m_runningEvent->ref();
  clearEventContext();
}

FToolEventManager::~FToolEventManager() {
  // The timer must stop before the running event goes, because onTimerEnded copies that event.
  clearEventContext();
  m_runningEvent->unref();
}

FModifier FToolEventManager::getModifiersAtLastClick() const {
  return m_runningEvent->getModifiersAtClickStart();
}

Vector2s FToolEventManager::getMousePositionAtLastClick() const {
  return m_runningEvent->getMousePositionAtClickStart();
}

void FToolEventManager::clearEventContext() {
  stopTimer();
  m_timerStartTime = 0;
  m_leftClickPending = m_rightClickPending = false;
  m_leftDoubleClickPending = m_rightDoubleClickPending = false;
  m_leftLongClickOn = m_rightLongClickOn = false;
  m_leftLongDoubleClickOn = m_rightLongDoubleClickOn = false;
  m_queue.popAllEvents();
  m_motions.clear();
  m_inWFCTStep = false;
}

void FToolEventManager::handleEvent(FEvent& event) {
  KActionContext action;
  HandledEventRecord record(s_handledEvent, event);
  const int type = event.getTypeID();
  if (type == kKeyTypeId || type == kMouseTypeId) {
    translateEvent(event);
    while (m_queue.hasEvent()) m_queue.sendEvent(*this);
  }
  // When a release decides the click, the motions gathered for it last through the delivery above,
  // where tools can still read them, and are dropped here.
  if (!m_inWFCTStep) m_motions.clear();
}

void FToolEventManager::handleToolEvent(FToolEvent& event) {
  const int type = event.getTypeID();
  // Modifier listeners run first, so a tool that handles the event finds its modifier manager
  // already current.
  if (type == kToolKeyTypeId || type == kToolMouseTypeId)
    m_manager.updateToolsModifier(static_cast<FToolInputEvent&>(event).getModifiers());
  m_manager.sendEventToTools(event);
  // One consumed tool event is enough: if a release yields clicked and released and a tool takes
  // just one of them, the framework event counts as consumed.
  if (s_handledEvent && event.isConsumed()) s_handledEvent->consume();
}

void FToolEventManager::translateEvent(FEvent& event) {
  if (event.getTypeID() == kKeyTypeId)
    translateKey(static_cast<FKeyEvent&>(event));
  else if (event.getTypeID() == kMouseTypeId)
    translateMouse(static_cast<FMouseEvent&>(event));
}

void FToolEventManager::translateKey(FKeyEvent& event) {
  auto* key = new FToolKeyEvent(event.getSource());
  key->setTimeStamp(event.getTimeStamp());
  key->setWxEvent(event.getWxEvent());
  key->setModifiers(FModifier(event.getModifiers()));
  key->setKeyEvent(event.getKeyEvent());
  // Keeps the low byte only: 0x141 becomes 0x41.
  key->setKeyChar(char(event.getKeyChar() & 0xFF));
  key->setKeyCode(event.getKeyCode());
  m_queue.pushEvent(*key);
}

FToolMouseEvent& FToolEventManager::queueCopy(int code, int button) {
  // The queue's reference keeps the copy alive, so callers may use the returned event only until
  // the queue is drained.
  auto* copy = new FToolMouseEvent(*m_runningEvent);
  copy->setMouseEvent(code);
  copy->setMouseButton(button);
  m_queue.pushEvent(*copy);
  return *copy;
}

// Callers queue their own released or moved event after this call, so the outcome of the click
// comes first. One call resolves one state at most, trying a pending click, then a pending double
// click, then a long click.
bool FToolEventManager::resolveButton(int button) {
  const bool left = button == kLeft;
  bool& clickPending = left ? m_leftClickPending : m_rightClickPending;
  bool& doublePending = left ? m_leftDoubleClickPending : m_rightDoubleClickPending;
  bool& longOn = left ? m_leftLongClickOn : m_rightLongClickOn;
  bool& longDoubleOn = left ? m_leftLongDoubleClickOn : m_rightLongDoubleClickOn;
  int code = 0;
  if (clickPending) {
    clickPending = false;
    stopTimer();
    code = kClicked;
  } else if (doublePending) {
    doublePending = false;
    stopTimer();
    code = kDoubleClicked;
    // FTool::mouseDoubleClicked passes on only the window event, which at this point is the
    // release or motion that resolved the click. The new type lets buttonCB recognise the double
    // click.
    if (wxEvent* wx = m_runningEvent->getWxEvent())
      wx->SetEventType(left ? wxEVT_LEFT_DCLICK : wxEVT_RIGHT_DCLICK);
  } else if (longOn || longDoubleOn) {
    (longOn ? longOn : longDoubleOn) = false;
    code = kLongClickEnded;
  } else {
    return false;
  }
  m_inWFCTStep = false;
  queueCopy(code, button);
  if (code == kLongClickEnded) onEndLongClick();
  return true;
}

void FToolEventManager::translateMouse(FMouseEvent& event) {
  FToolMouseEvent& running = *m_runningEvent;
  const FModifier modifiers(event.getModifiers());
  running.setSource(event.getSource());
  running.setTimeStamp(event.getTimeStamp());
  running.setWxEvent(event.getWxEvent());
  running.setModifiers(modifiers);
  running.setMousePosition(event.getMousePosition());
  running.setMouseEvent(event.getMouseEvent());
  running.setMouseButton(event.getMouseButton());
  running.setHasTablet(event.hasTablet());
  int deviceType = 0;
  float normal = 0.0f;
  float tangent = 0.0f;
  Vector3f orientation;
  if (event.getTabletInfo(deviceType, normal, tangent, orientation))
    running.setTabletInfo(deviceType, normal, tangent, orientation);

  const int code = event.getMouseEvent();
  const int button = event.getMouseButton();
  const int32_t elapsed = event.getTimeStamp() - m_timerStartTime;
  switch (code) {
    case kMoved:
    case kDragged: {
      // With the default delay of 200, a press at 1000 and a motion at 1150 leave the click
      // pending, while a motion at 1200 makes it long even if the timer has not fired yet. The
      // elapsed time has a meaning only while the timer runs.
      if (m_timerRunning && elapsed >= m_longClickDelay) {
        stopTimer();
        onTimerEnded();
      } else {
        bool resolved = false;
        // With the button still down nothing is resolved, so a short drag can still end as a
        // click. If the left button is resolved here, the right one waits for the next motion.
        if (!modifiers.isMouseLeftDown()) resolved = resolveButton(kLeft);
        if (!resolved && !modifiers.isMouseRightDown()) resolveButton(kRight);
      }
      // Drags go out as moved too, since sendEventToTool has no case for code 2.
      FToolMouseEvent& motion = queueCopy(kMoved, button);
      if (m_inWFCTStep) m_motions.push_back(motion);
      break;
    }
    case kPressed:
      m_motions.clear();
      // Other buttons get no click recognition: a middle press and release yield just pressed and
      // released.
      if (button != kLeft && button != kRight) {
        queueCopy(kPressed, button);
        break;
      }
      stopTimer();
      // The new press takes over: with a left click pending, a right press drops it, and the left
      // release then yields released without clicked.
      m_leftClickPending = button == kLeft;
      m_rightClickPending = button == kRight;
      m_leftDoubleClickPending = m_rightDoubleClickPending = false;
      m_inWFCTStep = true;
      // Without the timer a camera press stays pending, so even a late release counts as a click.
      if (!FModifierServer::isCameraModifier(modifiers)) startTimer(event);
      // Set before queueCopy so that the pressed copy carries them; they stay in the running event
      // for the later copies of this click.
      running.setModifiersAtClickStart(modifiers);
      running.setMousePositionAtClickStart(event.getMousePosition());
      queueCopy(kPressed, button);
      break;
    case kReleased:
      if (button == kLeft || button == kRight) resolveButton(button);
      queueCopy(kReleased, button);
      break;
    // The toolkit sends this in place of the second press. A whole double click thus reaches the
    // tools as pressed, clicked, released, double-clicked, released.
    case kDoubleClicked:
      if (button != kLeft && button != kRight) break;
      stopTimer();
      m_leftClickPending = m_rightClickPending = false;
      m_leftDoubleClickPending = button == kLeft;
      m_rightDoubleClickPending = button == kRight;
      m_inWFCTStep = false;
      if (!FModifierServer::isCameraModifier(modifiers)) startTimer(event);
      running.setModifiersAtClickStart(modifiers);
      running.setMousePositionAtClickStart(event.getMousePosition());
      break;
    default:
      break;
  }
}

void FToolEventManager::startTimer(FEvent& event) {
  // Event time rather than clock time, because translateMouse subtracts it from the time stamps of
  // later events.
  m_timerStartTime = event.getTimeStamp();
  m_timerRunning = true;
  wxTimer::Start(m_longClickDelay, wxTIMER_ONE_SHOT);
}

void FToolEventManager::stopTimer() {
  m_timerRunning = false;
  wxTimer::Stop();
}

void FToolEventManager::Notify() { onTimerEnded(); }

void FToolEventManager::onTimerEnded() {
  int button = 0;
  bool* pending = nullptr;
  bool* longFlag = nullptr;
  // At most one of the four flags is set, since a press or double-click press clears the others,
  // so the order of these tests does not matter.
  if (m_leftClickPending) {
    button = kLeft, pending = &m_leftClickPending, longFlag = &m_leftLongClickOn;
  } else if (m_leftDoubleClickPending) {
    button = kLeft, pending = &m_leftDoubleClickPending, longFlag = &m_leftLongDoubleClickOn;
  } else if (m_rightClickPending) {
    button = kRight, pending = &m_rightClickPending, longFlag = &m_rightLongClickOn;
  } else if (m_rightDoubleClickPending) {
    button = kRight, pending = &m_rightDoubleClickPending, longFlag = &m_rightLongDoubleClickOn;
  } else {
    return;
  }
  stopTimer();
  *pending = false;
  *longFlag = true;
  m_inWFCTStep = false;
  queueCopy(kLongClickStarted, button);
  onStartLongClick();
}

void FToolEventManager::onStartLongClick() {
  FView* view = FWorkspaceServer::getCurrentView();
  // Capture keeps the motions and the release coming to the view when the pointer leaves it during
  // the long click.
  if (view && !view->isMouseCaptured()) view->captureMouse();
}

void FToolEventManager::onEndLongClick() {
  FView* view = FWorkspaceServer::getCurrentView();
  if (view && view->isMouseCaptured()) view->releaseMouse();
}
