#pragma once

#include "core/QsArray.h"
#include "core/Vector2s.h"
#include "framework/foundation/FEventQueue.h"
#include "framework/foundation/FInputEvent.h"
#include "framework/foundation/FToolEvent.h"

#include <wx/timer.h>

#include <cstdint>

class FToolManager;

// Stands between the views and the running tools: turns each key or mouse event a view gives to
// the tools into tool events (recognising clicks, double clicks and long clicks of the left and
// right buttons, with itself as the one-shot long-click timer), queues them and hands them one
// by one to its tool manager. One per FToolManager, a member of it.
//
// A long click is reached when the delay has passed since the press (equal counts), either when
// the timer fires or at the first motion after it; its long-click-started event reaches the tools
// with the next key or mouse event, ahead of that event's own. A click reaches the tools as
// clicked, then released; a double-click press queues nothing (the double click comes at the
// release); a press with the camera modifier never starts the timer; a motion without the button
// down resolves a click whose release was lost.
//
// Ownership: the queue and the running mouse event hold one reference on each event.
class FToolEventManager : public FEventHandler, public FToolEventHandler, public wxTimer {
public:
  explicit FToolEventManager(FToolManager& manager);
  FToolEventManager(const FToolEventManager&) = delete;
  FToolEventManager& operator=(const FToolEventManager&) = delete;
  ~FToolEventManager() override;

  void handleEvent(FEvent& event) override;
  void handleToolEvent(FToolEvent& event) override;

  FToolEventQueue& getToolEventQueue() { return m_queue; }
  int32_t getLongClickDelayInMS() const { return m_longClickDelay; }
  // Takes effect at the next press.
  void setLongClickDelayInMS(int32_t delay) { m_longClickDelay = delay; }
  // Of the last left or right press or double-click press.
  FModifier getModifiersAtLastClick() const;
  Vector2s getMousePositionAtLastClick() const;
  // The motions made while waiting to know the kind of a click.
  const QsArray<FToolMouseEvent>& getMotionEventInWFCTStep() const { return m_motions; }
  bool isInWFCTStep() const { return m_inWFCTStep; }
  // Stops the timer, forgets the click state, drops the queued events undelivered.
  void clearEventContext();

  // The framework event being handled, or null.
  static FEvent* getHandledEvent() { return s_handledEvent; }

protected:
  void translateEvent(FEvent& event);
  void startTimer(FEvent& event);
  void stopTimer();
  void onTimerEnded();
  void onStartLongClick();
  void onEndLongClick();

private:
  void Notify() override;

  void translateKey(FKeyEvent& event);
  void translateMouse(FMouseEvent& event);
  // Queues a copy of the running event with the given code and button.
  FToolMouseEvent& queueCopy(int code, int button);
  // Resolves the pending or long state of button (1 or 3), as a release would; false when the
  // button was idle.
  bool resolveButton(int button);

  FToolManager& m_manager;
  FToolEventQueue m_queue;
  FToolMouseEvent* m_runningEvent = nullptr;
  bool m_timerRunning = false;
  int32_t m_longClickDelay = 200;
  int32_t m_timerStartTime = 0;
  bool m_leftClickPending = false;
  bool m_rightClickPending = false;
  bool m_leftDoubleClickPending = false;
  bool m_rightDoubleClickPending = false;
  bool m_leftLongClickOn = false;
  bool m_rightLongClickOn = false;
  bool m_leftLongDoubleClickOn = false;
  bool m_rightLongDoubleClickOn = false;
  QsArray<FToolMouseEvent> m_motions;
  bool m_inWFCTStep = false;

  static FEvent* s_handledEvent;
};
