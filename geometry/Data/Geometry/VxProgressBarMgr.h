#pragma once

// Nested progress reporting with cancellation. Long operations bracket their loops with start
// and end and report with next or set; only the outermost loop counts steps. The host's
// call-back receives state 0 at the outermost start, 2 at every next and set (at any depth) and
// 1 at the outermost end, with the modal flag of the previous start. Every start clears the
// cancel request; next and set answer false once cancel was called.
class VxProgressBarMgr {
public:
  enum e_state { e_begin = 0, e_finished = 1, e_progress = 2 };
  using Callback = void (*)(int state, void* data, bool modal);

  // Null removes the call-back.
  static void setCallback(Callback callback, void* data);

  static void start(int steps, bool modal);
  static bool next(int k);
  static bool set(int value);
  // Closes the innermost open loop; each start is matched by one end.
  static void end();
  static bool cancel();

  // Current step * 100 / (steps - 1): a loop of n steps reaches 100 after n - 1 unit steps. A
  // loop of one step (or none) reports 0 until it moves, then 100.
  static double getPercentage();

  static bool m_cancel;
  static bool m_modal;

private:
  static void call(int state);

  static Callback m_callback;
  static void* m_callbackData;
  static int m_depth;
  static int m_numSteps;
  static int m_currentStep;
};
