#pragma once

// The geometry library's log: printf-style lines handed to an output function that the host
// installs. Text from outside the library (names, messages) goes in as an argument of a literal
// format, out("%s", text), never as the format itself.
class VxSolidaneLog {
public:
  static constexpr int m_bufferSize = 1024;

  // Formats into a buffer of m_bufferSize bytes (a longer text is cut to m_bufferSize - 1
  // characters) and calls the output function once with it, adding nothing. False, with nothing
  // written, when format is null or no output function is installed.
  [[gnu::format(printf, 1, 2)]] static bool out(const char* format, ...);

  static void (*m_outFunction)(const char* line);
};
