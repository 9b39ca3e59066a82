#pragma once

#include <wx/string.h>

#include <functional>
#include <memory>

struct FDeviceMessage;
class Param;

namespace spaceware {
class SiDevice;
struct SiEvent;
}  // namespace spaceware

// The driver of a six-axis input device: motion becomes "camera-manager" commands, evaluated at
// once, and device buttons become function keys (with Control and Shift) for the keyboard
// focus chain. The device is opened once at start-up, only while the preference
// "use-space-mouse" is true; turning it off later makes the server pass every message on. All
// static; main thread only.
class FSpaceMouseServer {
public:
  FSpaceMouseServer() = delete;

  // The code of the device messages that carry a spaceware::SiEvent as their record.
  static constexpr uint32_t kEventMessage = 0x7FE0;

  // Opens the device when "use-space-mouse" is true; true when one was opened. The window is
  // the top window's native handle (unused here: the daemon serves the whole display).
  static bool build(void* topWindow);
  // Takes an already open device instead of asking the daemon (tests); false for null.
  static bool build(std::unique_ptr<spaceware::SiDevice> device);
  static bool isBuilt();
  static void destroy();

  // True when the message was a device event that the server consumed.
  static bool handleEvent(const FDeviceMessage* message);
  static bool handleEvent(void* message) {
    return handleEvent(static_cast<const FDeviceMessage*>(message));
  }

  // The descriptor the event loop watches; -1 without a device or once it is lost.
  static int getDescriptor();
  // Hands every pending device event to offer, as a device message. A device whose daemon went
  // away is closed: the answer is then false, and the loop stops watching.
  static bool processPending(const std::function<bool(const FDeviceMessage&)>& offer);

  // The command a motion stands for: only the first non-zero value of RX, RY, TX, TY, TZ
  // counts (RZ never); empty when there is none, or when a factor makes a number that is not
  // finite as a float. sign is -1 or 1, r and t the rotation and translation factors.
  static wxString commandForMotion(const int32_t motion[6], double sign, double r, double t);

private:
  static Param* m_prefSpaceMouse;
  static std::unique_ptr<spaceware::SiDevice> m_device;
};
