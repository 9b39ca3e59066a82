/*
 * Formats one log line on the stack and hands it to the installed function, which must copy the
 * text to keep it.
 */
#include "geometry/Data/Geometry/VxSolidaneLog.h"

#include <cstdarg>
#include <cstdio>

void (*VxSolidaneLog::m_outFunction)(const char* line) = nullptr;

bool VxSolidaneLog::out(const char* format, ...) {
  if (!format || !m_outFunction) return false;
  char buffer[m_bufferSize];
  va_list args;
  va_start(args, format);
  if (std::vsnprintf(buffer, sizeof buffer, format, args) < 0) buffer[0] = 0;
  va_end(args);
  m_outFunction(buffer);
  return true;
}
