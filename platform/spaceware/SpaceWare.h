#pragma once

#include <cstdint>
#include <memory>

// Stand-in for the SpaceWare six-axis input interface, over libspnav and its daemon. The library
// "libspnav.so.0" is loaded at run time on the first open (and stays loaded), so the program runs unchanged where it
// is missing; no library, no daemon or no device means no device.
namespace spaceware {

// Event types and results of the SpaceWare interface.
constexpr int kButtonEvent = 1;
constexpr int kMotionEvent = 2;
constexpr int kZeroEvent = 4;
constexpr int kIsEvent = 5;
constexpr int kNoButton = -1;

// The motion values in the interface's order.
enum Axis { kTX = 0, kTY, kTZ, kRX, kRY, kRZ };

// One device event. A button event carries the number of the button that went down (the
// device's buttons count from 1), or kNoButton for a release.
struct SiEvent {
  int type = 0;
  int32_t motion[6] = {0, 0, 0, 0, 0, 0};
  int button = kNoButton;
};

// One record as libspnav delivers it: its event type (1 motion, 2 button, others are the
// daemon's own business), the six motion values x, y, z, rx, ry, rz, and for a button whether
// it went down and its number (from 0).
struct SpnavRecord {
  int type = 0;
  int32_t motion[6] = {0, 0, 0, 0, 0, 0};
  bool press = false;
  int32_t button = 0;
};

// The device event a record stands for; false for a record that is none (daemon messages, a
// button number the interface cannot count). A motion at rest (all six zero) is a zero event.
bool toSiEvent(const SpnavRecord& record, SiEvent& event);

// An open device. Main thread only.
class SiDevice {
public:
  virtual ~SiDevice() = default;
  // The descriptor to watch for input; -1 when there is none.
  virtual int descriptor() const = 0;
  // The next pending device event; false when none is pending. Records that are no device
  // events are skipped. A connection the daemon closed or broke makes the device lost: it then
  // answers false at once and for good.
  virtual bool nextEvent(SiEvent& event) = 0;
  virtual bool isLost() const = 0;
};

// Opens the device through the daemon for the named application; null when libspnav, the daemon
// or a device is missing. One device at a time: libspnav keeps one connection per process.
std::unique_ptr<SiDevice> openSpnavDevice(const char* applicationName);

}  // namespace spaceware
