#pragma once

#include <cstdio>

// Appends lines to "debug-file.txt" in the current folder, created (emptied) at the first use
// and kept open until the process ends.
class QsDebugFile {
public:
  static FILE* getDebugFile();
  // Writes at most the first 4095 bytes of text, ending them with a line feed, and flushes.
  static void writeDebugFile(const char* text);
};
