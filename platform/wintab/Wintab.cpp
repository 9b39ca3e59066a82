/*
 * Reads a pen tablet through XInput2 and turns its events into Wintab messages. openXInputTablet
 * loads libXi, opens a display connection, has lookUpTools collect the devices and their axes, and
 * selects their events before an XInputTablet takes the connection over. From then on nextMessage
 * drains it: readDeviceEvent matches an event to its Tool, lets makePacket scale the values and
 * queues a packet, preceded by a cursor change when the tool differs from the last one. Queue,
 * serial and connection have no lock, so calls must not overlap.
 */
#include "platform/wintab/Wintab.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

namespace wintab {

bool isTabletName(const std::string& name) {
  static const char kVendor[] = "wacom";
  // Keeps the loop below inside the name: "Wac" is refused here, while "WACOM Pen" passes both
  // tests.
  if (name.size() < 5) return false;
  for (size_t i = 0; i < 5; ++i)
    if (std::tolower(static_cast<unsigned char>(name[i])) != kVendor[i]) return false;
  return true;
}

namespace {

constexpr double kPi = 3.141592653589793;

// The valuator's value, or NaN when the event does not carry it or it is not finite.
double valueOf(const std::vector<double>& valuators, int index) {
  // Index -1 marks an axis the device lacks; an index past the end means the event's values
  // stopped before that valuator.
  if (index < 0 || static_cast<size_t>(index) >= valuators.size()) return std::nan("");
  const double v = valuators[static_cast<size_t>(index)];
  return std::isfinite(v) ? v : std::nan("");
}

// A whole number in [lo, hi] from any double: NaN counts as 0.
int32_t clampToInt(double v, double lo, double hi) {
  // NaN is replaced first because it fails both comparisons and would reach lround. The limits are
  // applied while the value is still a double, so lo and hi must themselves fit an int32_t.
  if (std::isnan(v)) v = 0.0;
  if (v < lo) v = lo;
  if (v > hi) v = hi;
  return static_cast<int32_t>(std::lround(v));
}

// The position of v in [min, max] as a whole number from 0 to max − min (0 when absent).
uint32_t fromRange(double v, double min, double max) {
  // Written as !(max > min) so that an empty range and NaN limits are both refused. In a range
  // from 100 to 1100, 350 gives 250 and 1200 gives 1000. The cap of 2.0e9 keeps the result within
  // int32_t.
  if (!std::isfinite(v) || !(max > min)) return 0;
  return static_cast<uint32_t>(clampToInt(v - min, 0.0, std::min(max - min, 2.0e9)));
}

}  // namespace

Packet makePacket(uint32_t cursor, const Axes& axes, double rootX, double rootY,
                  const std::vector<double>& valuators) {
  Packet p;
  p.cursor = cursor;
  p.x = clampToInt(rootX, -1.0e6, 1.0e6);
  p.y = clampToInt(rootY, -1.0e6, 1.0e6);
  p.normalPressure = fromRange(valueOf(valuators, axes.pressure), axes.pressureMin, axes.pressureMax);
  p.tangentPressure = fromRange(valueOf(valuators, axes.wheel), axes.wheelMin, axes.wheelMax);
  // Tilt in degrees from the vertical along x (to the right) and y (towards the user) gives
  // Wintab's orientation in tenths of a degree: the azimuth clockwise from the tablet's top,
  // the altitude above the tablet's plane.
  double tx = valueOf(valuators, axes.tiltX);
  double ty = valueOf(valuators, axes.tiltY);
  // A tilt the event does not carry counts as 0, the same as upright on that axis.
  tx = std::isfinite(tx) ? std::clamp(tx, -90.0, 90.0) : 0.0;
  ty = std::isfinite(ty) ? std::clamp(ty, -90.0, 90.0) : 0.0;
  // An upright pen points nowhere: azimuth 0.
  double azimuth = tx == 0.0 && ty == 0.0 ? 0.0 : std::atan2(tx, -ty) * 1800.0 / kPi;
  // atan2 gives −1800 to 1800 here, and the negative half moves up a full turn. A tilt of 30 to
  // the right gives 900, 30 to the left gives −900 and so 2700, 30 towards the user gives 1800.
  if (azimuth < 0) azimuth += 3600.0;
  // The limit is 3599 because 3600 would be the same direction as 0; 3599.7 is cut to 3599 before
  // rounding.
  p.azimuth = clampToInt(azimuth, 0.0, 3599.0);
  // The two tilts combine as a length: 30 and 40 make 50 degrees from the vertical, so the
  // altitude is 400. An upright pen has 900.
  p.altitude = clampToInt((90.0 - std::min(90.0, std::hypot(tx, ty))) * 10.0, 0.0, 900.0);
  // The device's range is stretched over one turn: with a range from 0 to 360, a value of 90 gives
  // 900 and 360 is held at 3599. Without a usable range twist keeps its default of 0.
  if (axes.rotation >= 0 && axes.rotationMax > axes.rotationMin) {
    const double r = valueOf(valuators, axes.rotation);
    p.twist = std::isfinite(r) ? clampToInt((r - axes.rotationMin) * 3600.0 /
                                                (axes.rotationMax - axes.rotationMin),
                                            0.0, 3599.0)
                               : 0;
  }
  return p;
}

namespace {

// The libXi entry points, looked up in the library loaded at run time.
struct XiLibrary {
  void* handle = nullptr;
  Status (*queryVersion)(Display*, int*, int*) = nullptr;
  XIDeviceInfo* (*queryDevice)(Display*, int, int*) = nullptr;
  void (*freeDeviceInfo)(XIDeviceInfo*) = nullptr;
  int (*selectEvents)(Display*, Window, XIEventMask*, int) = nullptr;

  bool load() {
    // The static makes dlopen run once per process; a failure is remembered as well, so later
    // calls do not try again.
    static void* const loaded = dlopen("libXi.so.6", RTLD_NOW | RTLD_LOCAL);
    handle = loaded;
    if (!handle) return false;
    queryVersion = reinterpret_cast<Status (*)(Display*, int*, int*)>(dlsym(handle, "XIQueryVersion"));
    queryDevice =
        reinterpret_cast<XIDeviceInfo* (*)(Display*, int, int*)>(dlsym(handle, "XIQueryDevice"));
    freeDeviceInfo = reinterpret_cast<void (*)(XIDeviceInfo*)>(dlsym(handle, "XIFreeDeviceInfo"));
    selectEvents = reinterpret_cast<int (*)(Display*, Window, XIEventMask*, int)>(
        dlsym(handle, "XISelectEvents"));
    if (queryVersion && queryDevice && freeDeviceInfo && selectEvents) return true;
    unload();
    return false;
  }
  // libXi stays loaded once loaded: the toolkit's own display uses it too, and its extension
  // records of closed displays are its own business.
  void unload() { *this = XiLibrary(); }
};

// One pen or eraser device of the tablet.
struct Tool {
  int deviceId = 0;
  uint32_t cursor = kPenCursor;
  uint32_t type = kPenType;
  Axes axes;
};

class XInputTablet : public Tablet {
public:
  // Takes over the display connection, which the destructor closes; the caller must not close it
  // too.
  XInputTablet(Display* display, XiLibrary library, int opcode, DeviceInfo info,
               std::vector<Tool> tools)
      : m_display(display), m_library(library), m_opcode(opcode), m_info(std::move(info)),
        m_tools(std::move(tools)) {}
  ~XInputTablet() override {
    XCloseDisplay(m_display);
    m_library.unload();
  }

  const DeviceInfo& info() const override { return m_info; }

  bool cursorInfo(uint32_t cursor, uint32_t& type, uint32_t& physId) const override {
    for (const Tool& t : m_tools)
      if (t.cursor == cursor) {
        type = t.type;
        // The physical id is the X device id, which tells the pen from the eraser.
        physId = static_cast<uint32_t>(t.deviceId);
        return true;
      }
    return false;
  }

  void setSystemCursor(uint32_t cursor) override { m_systemCursor = cursor; }
  // Once this becomes readable, nextMessage should be called until it returns false: Xlib may read
  // several events at once into its own queue, and the descriptor does not signal those again.
  int descriptor() const override { return m_lost ? -1 : ConnectionNumber(m_display); }
  bool isLost() const override { return m_lost; }

  bool nextMessage(Message& message) override {
    if (m_lost) return false;
    if (!m_queue.empty()) {
      message = m_queue.front();
      m_queue.erase(m_queue.begin());
      // Routed when delivered: the cursor change before it may have moved the system context.
      if (message.message == kPacket)
        message.lParam = message.packet.cursor == m_systemCursor ? 2 : 1;
      return true;
    }
    // XNextEvent blocks on an empty queue, so it runs only after XPending has counted at least one
    // event.
    while (XPending(m_display) > 0) {
      XEvent event;
      XNextEvent(m_display, &event);
      if (event.type != GenericEvent || event.xcookie.extension != m_opcode) continue;
      // The cookie's data is valid only between this call and XFreeEventData, so readDeviceEvent
      // copies what it needs.
      if (!XGetEventData(m_display, &event.xcookie)) continue;
      readDeviceEvent(event.xcookie);
      XFreeEventData(m_display, &event.xcookie);
      // The queue is filled now, so this call ends in the branch above and goes one level deep. An
      // event that queued nothing lets the loop go on.
      if (!m_queue.empty()) return nextMessage(message);
    }
    return false;
  }

private:
  void readDeviceEvent(const XGenericEventCookie& cookie) {
    const int type = cookie.evtype;
    if (type != XI_Motion && type != XI_ButtonPress && type != XI_ButtonRelease) return;
    const auto* e = static_cast<const XIDeviceEvent*>(cookie.data);
    const Tool* tool = nullptr;
    // An event can name the tool as its source or as the reporting device, so both ids are
    // compared.
    for (const Tool& t : m_tools)
      if (t.deviceId == e->sourceid || t.deviceId == e->deviceid) tool = &t;
    if (!tool) return;
    // The values the event carries, by valuator number; the others stay NaN.
    std::vector<double> values;
    // The array is packed: it has entries only for the bits set in the mask, so v advances only on
    // those. Bits 0 and 2 with the values 5 and 7 become 5, NaN, 7.
    const double* v = e->valuators.values;
    for (int bit = 0; bit < e->valuators.mask_len * 8 && bit < 64; ++bit) {
      values.resize(static_cast<size_t>(bit) + 1, std::nan(""));
      if (XIMaskIsSet(e->valuators.mask, bit)) values[static_cast<size_t>(bit)] = *v++;
    }
    Packet packet = makePacket(tool->cursor, tool->axes, e->root_x, e->root_y, values);
    if (type == XI_ButtonPress || type == XI_ButtonRelease) {
      // X counts buttons from 1, Wintab from 0. Pressing button 1 gives 0x20000, releasing button
      // 3 gives 0x10002.
      const uint32_t button = static_cast<uint32_t>(std::clamp(e->detail - 1, 0, 0xFFFF));
      packet.buttons = button | ((type == XI_ButtonPress ? 2u : 1u) << 16);
    } else {
      uint32_t held = 0;
      // Button b becomes bit b − 1, so buttons 1 and 3 held give 5. Stopping at 16 leaves the high
      // word 0, which stands for no press or release.
      for (int b = 1; b <= 16 && b < e->buttons.mask_len * 8; ++b)
        if (XIMaskIsSet(e->buttons.mask, b)) held |= 1u << (b - 1);
      packet.buttons = held;
    }
    ++m_serial;
    // The cursor change goes in front of the packet and shares its serial, so the receiver knows
    // the tool before its first values arrive.
    if (tool->cursor != m_lastCursor) {
      m_lastCursor = tool->cursor;
      Message change;
      change.message = kCursorChange;
      change.wParam = m_serial;
      change.lParam = 1;
      change.packet = packet;
      m_queue.push_back(change);
    }
    Message m;
    m.message = kPacket;
    m.wParam = m_serial;
    m.packet = packet;
    m_queue.push_back(m);
  }

  Display* m_display;
  XiLibrary m_library;
  int m_opcode;
  DeviceInfo m_info;
  std::vector<Tool> m_tools;
  std::vector<Message> m_queue;
  // No tool has cursor 255, so until setSystemCursor is called packets go to context 1.
  uint32_t m_systemCursor = 255;
  // Also 255, so the first event of any tool is announced by a cursor change.
  uint32_t m_lastCursor = 255;
  uintptr_t m_serial = 0;
  bool m_lost = false;
};

// The X error handler is process-wide and the toolkit's: the connection of the tablet makes no
// request that may fail once its devices are known.
bool lookUpTools(Display* display, XiLibrary& xi, std::vector<Tool>& tools, DeviceInfo& info) {
  int count = 0;
  // libXi owns this array until freeDeviceInfo below, so names are copied into strings and the
  // loop skips devices with continue, never with return.
  XIDeviceInfo* devices = xi.queryDevice(display, XIAllDevices, &count);
  if (!devices) return false;
  for (int i = 0; i < count; ++i) {
    const XIDeviceInfo& d = devices[i];
    if (d.use != XISlavePointer || !d.name || !isTabletName(d.name)) continue;
    Tool tool;
    tool.deviceId = d.deviceid;
    for (int c = 0; c < d.num_classes; ++c) {
      if (d.classes[c]->type != XIValuatorClass) continue;
      const auto* v = reinterpret_cast<const XIValuatorClassInfo*>(d.classes[c]);
      // A label of 0 is no atom, and asking the server for its name would raise an X error.
      char* label = v->label ? XGetAtomName(display, v->label) : nullptr;
      const std::string name = label ? label : "";
      if (label) XFree(label);
      // The label tells which axis this is; the valuator number is stored so that makePacket can
      // find the value in later events.
      if (name == "Abs Pressure") {
        tool.axes.pressure = v->number;
        tool.axes.pressureMin = v->min;
        tool.axes.pressureMax = v->max;
      } else if (name == "Abs Tilt X") {
        tool.axes.tiltX = v->number;
      } else if (name == "Abs Tilt Y") {
        tool.axes.tiltY = v->number;
      } else if (name == "Abs Wheel") {
        tool.axes.wheel = v->number;
        tool.axes.wheelMin = v->min;
        tool.axes.wheelMax = v->max;
      } else if (name == "Abs Rotation") {
        tool.axes.rotation = v->number;
        tool.axes.rotationMin = v->min;
        tool.axes.rotationMax = v->max;
      }
    }
    // A device of the right name without pressure or both tilts cannot act as a pen and is passed
    // over.
    if (tool.axes.pressure < 0 || tool.axes.tiltX < 0 || tool.axes.tiltY < 0) continue;
    std::string lower(d.name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    const bool eraser = lower.find("eraser") != std::string::npos;
    tool.cursor = eraser ? kEraserCursor : kPenCursor;
    tool.type = eraser ? kEraserType : kPenType;
    // The first usable device describes the whole tablet. The maximum is the span of the range, as
    // fromRange counts from 0: a range from 100 to 1100 gives 1000.
    if (info.name.empty()) {
      info.name = d.name;
      info.pressureMax = static_cast<float>(tool.axes.pressureMax - tool.axes.pressureMin);
    }
    // One tool for each cursor index: a second pen is left out, so cursorInfo has a single answer.
    bool taken = false;
    for (const Tool& t : tools) taken = taken || t.cursor == tool.cursor;
    if (!taken) tools.push_back(tool);
  }
  xi.freeDeviceInfo(devices);
  return !tools.empty();
}

}  // namespace

std::unique_ptr<Tablet> openXInputTablet(bool) {
  XiLibrary xi;
  if (!xi.load()) return nullptr;
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    xi.unload();
    return nullptr;
  }
  // The version is passed in both directions: 2.0 is what this client asks for, and the server's
  // answer overwrites it.
  int opcode = 0, event = 0, error = 0, major = 2, minor = 0;
  std::vector<Tool> tools;
  DeviceInfo info;
  // The order matters: the extension must exist before its version is agreed, and the version must
  // be agreed before devices are queried.
  if (!XQueryExtension(display, "XInputExtension", &opcode, &event, &error) ||
      xi.queryVersion(display, &major, &minor) != Success ||
      !lookUpTools(display, xi, tools, info)) {
    XCloseDisplay(display);
    xi.unload();
    return nullptr;
  }
  // The whole tablet maps onto the whole screen: the X server's pointer position is the packet's.
  info.outExtent[0] = static_cast<float>(DisplayWidth(display, DefaultScreen(display)));
  info.outExtent[1] = static_cast<float>(DisplayHeight(display, DefaultScreen(display)));
  info.outExtent[2] = 0.0f;
  info.orientationMax[0] = 3600.0f;
  info.orientationMax[1] = 900.0f;
  bool rotation = false;
  for (const Tool& t : tools) rotation = rotation || t.axes.rotation >= 0;
  // A maximum of 0 tells the caller that no tool reports twist.
  info.orientationMax[2] = rotation ? 3600.0f : 0.0f;
  unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
  XISetMask(bits, XI_Motion);
  XISetMask(bits, XI_ButtonPress);
  XISetMask(bits, XI_ButtonRelease);
  std::vector<XIEventMask> masks;
  // The entries all point to the same bits array, which therefore has to live until selectEvents
  // has run.
  for (const Tool& t : tools) masks.push_back(XIEventMask{t.deviceId, sizeof(bits), bits});
  xi.selectEvents(display, DefaultRootWindow(display), masks.data(), static_cast<int>(masks.size()));
  // Nothing here waits for a reply, so without the flush the selection could stay in Xlib's output
  // buffer.
  XFlush(display);
  return std::make_unique<XInputTablet>(display, xi, opcode, std::move(info), std::move(tools));
}

}  // namespace wintab
