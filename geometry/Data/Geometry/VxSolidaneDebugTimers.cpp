/*
 * Defines the timing switches and the four timer pointers, and creates the timers on request. The
 * pointers stay null until init has run, so host code must call it before using a timer, although
 * m_timersEnabled and m_timeBrush start out true.
 */
#include "geometry/Data/Geometry/VxSolidaneDebugTimers.h"

#include "core/QsTimer.h"

bool VxSolidaneDebugTimers::m_timersEnabled = true;
bool VxSolidaneDebugTimers::m_timeFindNearest = false;
bool VxSolidaneDebugTimers::m_timeHighlight = false;
bool VxSolidaneDebugTimers::m_timeSmoothing = false;
bool VxSolidaneDebugTimers::m_timeBrush = true;
QsTimer* VxSolidaneDebugTimers::m_findNearestTimer = nullptr;
QsTimer* VxSolidaneDebugTimers::m_highlightTimer = nullptr;
QsTimer* VxSolidaneDebugTimers::m_smoothingTimer = nullptr;
QsTimer* VxSolidaneDebugTimers::m_brushTimer = nullptr;

bool VxSolidaneDebugTimers::init(void (*out)(const char16_t* line)) {
  QsTimer::initTimingTools();
  QsTimer::m_outFunction = out;
  m_findNearestTimer = new QsTimer;
  m_highlightTimer = new QsTimer;
  m_smoothingTimer = new QsTimer;
  m_brushTimer = new QsTimer;
  return true;
}
