#pragma once

#include <cstdint>

// A message of an input device as the device event loop hands it to the device servers: the
// shape of a window message (code, wParam, lParam) and the record the device sent, whose kind
// the code tells. The record is borrowed for the call.
struct FDeviceMessage {
  uint32_t message = 0;
  uintptr_t wParam = 0;
  intptr_t lParam = 0;
  const void* record = nullptr;
};
