#pragma once

// One screen of the display, as the screen facade lists them. It carries no data: callers get
// the primary display's size from the facade itself.
class FScreenDevice {
public:
  virtual ~FScreenDevice() = default;
};
