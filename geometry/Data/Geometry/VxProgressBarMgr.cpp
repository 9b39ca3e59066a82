/*
 * Keeps one process-wide progress state and reports it to a host call-back. Nested start and end
 * pairs move a depth counter that decides which loop owns the step count.
 */
#include "geometry/Data/Geometry/VxProgressBarMgr.h"

bool VxProgressBarMgr::m_cancel = false;
bool VxProgressBarMgr::m_modal = true;
VxProgressBarMgr::Callback VxProgressBarMgr::m_callback = nullptr;
void* VxProgressBarMgr::m_callbackData = nullptr;
int VxProgressBarMgr::m_depth = 0;
int VxProgressBarMgr::m_numSteps = 0;
int VxProgressBarMgr::m_currentStep = 0;

void VxProgressBarMgr::setCallback(Callback callback, void* data) {
  m_callback = callback;
  m_callbackData = data;
}

void VxProgressBarMgr::call(int state) {
  if (m_callback) m_callback(state, m_callbackData, m_modal);
}

void VxProgressBarMgr::start(int steps, bool modal) {
  if (m_depth == 0) {
    // The modal flag given here takes effect from the next call-back on.
    call(e_begin);
    m_currentStep = 0;
    m_numSteps = steps;
  }
  ++m_depth;
  m_cancel = false;
  m_modal = modal;
}

bool VxProgressBarMgr::next(int k) {
  // A nested loop's steps leave the count alone, though the call-back still runs.
  if (m_depth == 1) m_currentStep += k;
  call(e_progress);
  return !m_cancel;
}

bool VxProgressBarMgr::set(int value) {
  if (m_depth == 1) m_currentStep = value;
  call(e_progress);
  return !m_cancel;
}

void VxProgressBarMgr::end() {
  // Tests the depth before the decrement; an unmatched end would leave -1, and the next start
  // would not count as outermost.
  if (m_depth-- == 1) call(e_finished);
}

bool VxProgressBarMgr::cancel() {
  m_cancel = true;
  return true;
}

double VxProgressBarMgr::getPercentage() {
  // Keeps the divisor above zero; with 5 steps, step 2 gives 2 * 100 / 4 = 50.
  if (m_numSteps <= 1) return m_currentStep > 0 ? 100.0 : 0.0;
  return m_currentStep * 100.0 / (m_numSteps - 1);
}
