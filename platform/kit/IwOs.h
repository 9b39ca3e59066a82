#pragma once

#include <cstddef>
#include <cstdint>

class IwMemPool;

// The kit's error report. Every report goes to one sink: standard error unless a program or a
// test installed its own. Callers expect nothing back.
using IwErrorSink = void (*)(int32_t code, const char* file, int32_t line, const char* text);
void iwos_ErrorMessage(int32_t code, const char* file, int32_t line, const char* text);
// Installs sink (null: back to standard error) and returns the one it replaces.
IwErrorSink iwos_SetErrorSink(IwErrorSink sink);

// count × size zeroed bytes, 8-aligned, from pool (the kit's default pool when null); null on
// overflow or when the pool is exhausted. Freed with iwos_Free.
void* iwos_Calloc(size_t count, size_t size, const IwMemPool* pool = nullptr);
void iwos_Free(void* block);
