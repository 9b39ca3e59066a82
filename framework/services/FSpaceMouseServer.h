#pragma once

// The driver of a six-axis input device. No six-axis interface exists on this platform: build
// finds no device, no window message is ever the device's, and nothing is loaded or kept. All
// static.
class FSpaceMouseServer {
public:
  FSpaceMouseServer() = delete;

  // Looks for a device for the top window (its native handle); false: none is found.
  static bool build(void* topWindow);
  static bool isBuilt() { return false; }
  // Whether the device used the window message; always false.
  static bool handleEvent(void* message);
  static void destroy() {}
};
