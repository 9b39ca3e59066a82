/*
 * Copies each message into one shared static buffer and sends it to the lazily opened file as a
 * single write followed by a flush.
 */
#include "core/QsDebugFile.h"

#include <cstring>

namespace {
FILE* s_file = nullptr;
char s_line[4096];
}  // namespace

FILE* QsDebugFile::getDebugFile() {
  if (!s_file) s_file = std::fopen("debug-file.txt", "w");
  return s_file;
}

void QsDebugFile::writeDebugFile(const char* text) {
  FILE* file = getDebugFile();
  if (!file || !text) return;
  // Stops at 4095 bytes so that an added line feed still fits in the buffer.
  size_t length = strnlen(text, sizeof s_line - 1);
  std::memcpy(s_line, text, length);
  if (length == 0 || s_line[length - 1] != '\n') s_line[length++] = '\n';
  std::fwrite(s_line, 1, length, file);
  std::fflush(file);
}
