/*
 * Assignment resets the target's time stamp and consumed flag.
 */
#include "kernel/KEvent.h"

KEvent& KEvent::operator=(const KEvent& other) {
  m_eventSource = other.m_eventSource;
  m_eventId = other.m_eventId;
  m_timeStamp = 0;
  m_consumed = false;
  return *this;
}
