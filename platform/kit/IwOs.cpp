/*
 * Sends error reports to one replaceable sink and block requests to a pool, with standard error
 * and a shared default pool standing in for null.
 */
#include "platform/kit/IwOs.h"

#include "platform/kit/IwMemPool.h"

#include <cstdio>

namespace {

void toStandardError(int32_t code, const char* file, int32_t line, const char* text) {
  std::fprintf(stderr, "kit error %d at %s:%d%s%s\n", static_cast<int>(code), file ? file : "?",
               static_cast<int>(line), text ? ": " : "", text ? text : "");
}

IwErrorSink g_sink = &toStandardError;

// Built on first use, so that a request made during static initialisation already finds it.
const IwMemPool& defaultPool() {
  static const IwMemPool pool;
  return pool;
}

}  // namespace

void iwos_ErrorMessage(int32_t code, const char* file, int32_t line, const char* text) {
  g_sink(code, file, line, text);
}

IwErrorSink iwos_SetErrorSink(IwErrorSink sink) {
  IwErrorSink previous = g_sink;
  // Keeps g_sink non-null, which iwos_ErrorMessage relies on.
  g_sink = sink ? sink : &toStandardError;
  return previous;
}

void* iwos_Calloc(size_t count, size_t size, const IwMemPool* pool) {
  return (pool ? *pool : defaultPool()).Calloc(count, size);
}

void iwos_Free(void* block) { IwMemPool::Free(block); }
