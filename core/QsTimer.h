#pragma once

#include "core/QsArray.h"

#include <cstdint>

// Measures elapsed time on the steady clock and keeps named laps. All timers share one origin,
// set by the first initTimingTools(); times are seconds since then. Labels are 16-bit texts
// that are not copied and must outlive the timer. print() sends one line per lap to
// m_outFunction.
class QsTimer {
public:
  QsTimer();

  static bool initTimingTools();
  // Seconds since initTimingTools(), 0 when it never succeeded.
  static double getElapsedTime();

  // Restarts the time from now and keeps the laps.
  void reset();
  // Restarts the time from now under a new name and drops the laps.
  void reset(const char16_t* name);
  double getElapsedTimeFromReset() const;
  void pushTime(const char16_t* label);
  // Time (since initialisation) of the first lap with that label; index -1 and 0.0 without one.
  // The last argument has no effect.
  double findTime(const char16_t* label, int& index, int unused = 0) const;
  // " i: label = time-from-reset  [time-from-previous-lap]" for each lap.
  void print() const;

  static bool timingInitDone;
  static void (*m_outFunction)(const char16_t*);

protected:
  QsArray<double> m_times;
  QsArray<const char16_t*> m_labels;
  const char16_t* m_name = nullptr;
  double m_resetTime = 0.0;

private:
  static int64_t s_originCount;
  static double s_secondsPerCount;
};
