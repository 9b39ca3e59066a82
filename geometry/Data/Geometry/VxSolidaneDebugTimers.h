#pragma once

class QsTimer;

// Named performance timers and their switches, with which host code times its find-nearest,
// highlight, smoothing and brush operations. The library reads none of them.
class VxSolidaneDebugTimers {
public:
  // Initialises the core timing tools, installs out as the timers' output function and creates
  // the four timers. A second call creates four new timers; timers live to the end of the
  // process.
  static bool init(void (*out)(const char16_t* line));

  static bool m_timersEnabled;
  static bool m_timeFindNearest;
  static bool m_timeHighlight;
  static bool m_timeSmoothing;
  static bool m_timeBrush;
  static QsTimer* m_findNearestTimer;
  static QsTimer* m_highlightTimer;
  static QsTimer* m_smoothingTimer;
  static QsTimer* m_brushTimer;
};
