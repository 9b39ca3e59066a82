/*
 * Turns steady-clock counts into seconds since a shared origin and records laps in two parallel
 * arrays, times and labels. The first timer constructed sets the origin unless initTimingTools()
 * ran earlier; later calls leave it alone. Laps are stored relative to that origin, and print()
 * subtracts the reset time when it formats them.
 */
#include "core/QsTimer.h"

#include <chrono>
#include <cstdio>
#include <string_view>

bool QsTimer::timingInitDone = false;
void (*QsTimer::m_outFunction)(const char16_t*) = nullptr;
int64_t QsTimer::s_originCount = 0;
double QsTimer::s_secondsPerCount = 0.0;

namespace {

using Clock = std::chrono::steady_clock;

int64_t currentCount() { return Clock::now().time_since_epoch().count(); }

// Appends narrow ASCII text to a 16-bit buffer, keeping room for the terminator.
void appendText(char16_t* buffer, int& length, int capacity, const char* text) {
  // The last element stays free for the terminator print() writes. The cast through unsigned char
  // prevents sign extension.
  for (; *text && length < capacity - 1; ++text) buffer[length++] = static_cast<unsigned char>(*text);
}

void appendText(char16_t* buffer, int& length, int capacity, const char16_t* text) {
  for (; text && *text && length < capacity - 1; ++text) buffer[length++] = *text;
}

}  // namespace

QsTimer::QsTimer() {
  // Must come before reset(), which reads the clock relative to the origin set here.
  initTimingTools();
  reset(u"");
}

bool QsTimer::initTimingTools() {
  if (timingInitDone) return true;
  constexpr double secondsPerCount = double(Clock::period::num) / double(Clock::period::den);
  if (secondsPerCount <= 0.0) return false;
  s_secondsPerCount = secondsPerCount;
  s_originCount = currentCount();
  timingInitDone = true;
  return true;
}

double QsTimer::getElapsedTime() { return double(currentCount() - s_originCount) * s_secondsPerCount; }

void QsTimer::reset() { m_resetTime = getElapsedTime(); }

void QsTimer::reset(const char16_t* name) {
  m_name = name;
  m_resetTime = getElapsedTime();
  m_times.clear();
  m_labels.clear();
  m_times.reserve(15);
  m_labels.reserve(15);
}

double QsTimer::getElapsedTimeFromReset() const { return getElapsedTime() - m_resetTime; }

void QsTimer::pushTime(const char16_t* label) {
  m_times.push_back(getElapsedTime());
  m_labels.push_back(label);
}

double QsTimer::findTime(const char16_t* label, int& index, int) const {
  for (int i = 0; i < m_labels.size(); ++i) {
    const char16_t* lap = m_labels[i];
    // Two non-null labels compare by text; a null label matches only another null, as a string
    // view cannot be built from one.
    bool same = (lap && label) ? std::u16string_view(lap) == std::u16string_view(label) : lap == label;
    if (same) {
      index = i;
      return m_times[i];
    }
  }
  index = -1;
  return 0.0;
}

void QsTimer::print() const {
  if (!m_outFunction || m_times.empty()) return;
  constexpr int kLineLength = 100;  // a longer line is cut
  // The first lap has no predecessor, so its interval counts from the reset.
  double previous = m_resetTime;
  for (int i = 0; i < m_times.size(); ++i) {
    char16_t line[kLineLength];
    int length = 0;
    char number[64];
    std::snprintf(number, sizeof number, " %d: ", i);
    appendText(line, length, kLineLength, number);
    appendText(line, length, kLineLength, m_labels[i]);
    // With a reset at 2.0 and laps at 2.5 and 3.25, the lines end in 0.50000 [0.50000] and 1.25000
    // [0.75000].
    std::snprintf(number, sizeof number, " = %.5f  [%.5f]", m_times[i] - m_resetTime, m_times[i] - previous);
    appendText(line, length, kLineLength, number);
    line[length] = 0;
    previous = m_times[i];
    m_outFunction(line);
  }
}
