#pragma once

#include <wx/string.h>

// Time for the whole process: one stopwatch, and the current local time and date as ISO 8601
// text. All static.
class TimerServer {
public:
  TimerServer() = delete;

  // Restarts the stopwatch.
  static void reset();
  // Milliseconds since the last reset (or the first use); does not restart the stopwatch.
  static unsigned long getElapsedTime();
  // "HH:MM:SS", 24-hour clock.
  static wxString getTime();
  // "YYYY-MM-DD".
  static wxString getDate();
};
