#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Stand-in for the Wintab pen-tablet interface, over the X server's input extension (XInput2):
// libXi is loaded at run time and the tablet is read on a display connection of its own, so the
// program runs unchanged where neither is present. A tablet is a pointer device with pressure
// and tilt axes whose name begins with "Wacom" (any case). Its pens and erasers are Wintab's
// cursors: each device that reports arrives as a cursor change, then as packets.
namespace wintab {

// Window messages of the interface.
constexpr uint32_t kActivate = 6;
constexpr uint32_t kPacket = 0x7FF0;
constexpr uint32_t kProximity = 0x7FF5;
constexpr uint32_t kCursorChange = 0x7FF7;

// Wintab cursor indices and the tablet's cursor types of the tools found.
constexpr uint32_t kPenCursor = 1;
constexpr uint32_t kEraserCursor = 2;
constexpr uint32_t kPenType = 0x0802;
constexpr uint32_t kEraserType = 0x080A;

// The values of one packet, as absolute device values.
struct Packet {
  uint32_t cursor = 0;
  uint32_t buttons = 0;  // low word button number or mask, high word 0 none, 1 up, 2 down
  int32_t x = 0, y = 0, z = 0;
  uint32_t normalPressure = 0, tangentPressure = 0;
  int32_t azimuth = 0, altitude = 0, twist = 0;
  int32_t pitch = 0, roll = 0, yaw = 0;
};

// One message: the code, wParam (a packet serial, or the activation state), lParam (the
// context: 1 digitizing, 2 system; for proximity the entering flag in its low word) and the
// packet it is about.
struct Message {
  uint32_t message = 0;
  uintptr_t wParam = 0;
  intptr_t lParam = 0;
  Packet packet;
};

// The tablet's description: its name, the output extents of the contexts, the maxima of the
// normal-pressure, orientation (azimuth, altitude, twist) and rotation axes.
struct DeviceInfo {
  std::string name;
  float outExtent[3] = {0, 0, 0};
  float pressureMax = 0;
  float orientationMax[3] = {0, 0, 0};
  float rotationMax[3] = {0, 0, 0};
};

// What the driver needs of an open tablet. Main thread only.
class Tablet {
public:
  virtual ~Tablet() = default;
  virtual const DeviceInfo& info() const = 0;
  // CSR_TYPE and CSR_PHYSID of a cursor; false for a cursor the tablet does not have.
  virtual bool cursorInfo(uint32_t cursor, uint32_t& type, uint32_t& physId) const = 0;
  // Which cursor the system context accepts (255: none); the others go to the digitizing one.
  virtual void setSystemCursor(uint32_t cursor) = 0;
  // The descriptor to watch; -1 when there is none.
  virtual int descriptor() const = 0;
  // The next pending message; false when none is pending. A broken connection makes the tablet
  // lost: it then answers false for good.
  virtual bool nextMessage(Message& message) = 0;
  virtual bool isLost() const = 0;
};

// Whether a device of this name is taken as a tablet: it begins with "wacom", ignoring case.
bool isTabletName(const std::string& name);

// The axes of one tablet device: valuator numbers (-1 absent) and ranges.
struct Axes {
  int pressure = -1, tiltX = -1, tiltY = -1, wheel = -1, rotation = -1;
  double pressureMin = 0, pressureMax = 0;
  double wheelMin = 0, wheelMax = 0;
  double rotationMin = 0, rotationMax = 0;
};

// The packet of one device event: the pointer's screen position (y downwards) and the values of
// the valuators the event carries (NaN for the ones it does not). Values outside the axes'
// ranges, or not finite, are clamped or taken as absent: every field is a whole number in range.
Packet makePacket(uint32_t cursor, const Axes& axes, double rootX, double rootY,
                  const std::vector<double>& valuators);

// Opens the tablet of the display named by $DISPLAY; null without libXi, a display, the input
// extension 2.0 or a tablet device. useTabletSettings keeps the X server's mapping of the
// tablet to the screen, which is the only one XInput2 offers: it changes nothing.
std::unique_ptr<Tablet> openXInputTablet(bool useTabletSettings);

}  // namespace wintab
