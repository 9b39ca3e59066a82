/*
 * The one stopwatch is a function-local static that starts when first used, so an elapsed time
 * asked for before any reset counts from there.
 */
#include "framework/foundation/TimerServer.h"

#include <wx/datetime.h>
#include <wx/stopwatch.h>

namespace {

wxStopWatch& stopWatch() {
  static wxStopWatch watch;
  return watch;
}

}  // namespace

void TimerServer::reset() { stopWatch().Start(); }

unsigned long TimerServer::getElapsedTime() {
  return static_cast<unsigned long>(stopWatch().Time());
}

wxString TimerServer::getTime() { return wxDateTime::UNow().FormatISOTime(); }

wxString TimerServer::getDate() { return wxDateTime::UNow().FormatISODate(); }
