/*
 * Turns tablet messages into the state of two contexts and answers queries from it. processPending
 * drains the tablet's queue and offers each message to the caller; update takes such messages and
 * stores packets, tool changes and proximity in m_contexts. The getters read the context named by
 * m_dataDevice, which each stored packet sets to its own context. open must succeed before update
 * accepts anything, and close makes it refuse again while the last values stay readable.
 */
#include "framework/services/Win32TabletDriver.h"

#include "framework/services/FDeviceMessage.h"
#include "platform/wintab/Wintab.h"

#include <cmath>

namespace {

constexpr uint32_t kNoCursor = 255;

// a / b, or 0 where b is 0 or the quotient is not finite: no NaN reaches a mouse event.
float tabletRatio(float a, float b) {
  if (b == 0.0f) return 0.0f;
  const float q = a / b;
  // Catches overflow and non-finite input, which the zero test lets through.
  return std::isfinite(q) ? q : 0.0f;
}

// Decides in cursorChange who gives way: 0 and 3 yield the system context to 1, 2 or 4.
bool isPuck(uint32_t cursor) { return cursor == 0 || cursor == 3; }

}  // namespace

Win32TabletDriver::Win32TabletDriver(void* window) : m_window(window) {}

Win32TabletDriver::Win32TabletDriver(void* window, std::unique_ptr<wintab::Tablet> tablet)
    : m_window(window), m_given(std::move(tablet)) {}

Win32TabletDriver::~Win32TabletDriver() {
  if (m_opened) close();
  m_dataDevice = 0;
}

bool Win32TabletDriver::open(bool useTabletSettings) {
  // The given tablet is moved out, so it serves one open only; a later open looks for a device.
  m_library = m_given ? std::move(m_given) : wintab::openXInputTablet(useTabletSettings);
  if (!m_library) return false;
  const wintab::DeviceInfo& info = m_library->info();
  if (!wintab::isTabletName(info.name)) {
    m_library.reset();
    return false;
  }
  for (int i = 0; i < 2; ++i) {
    ContextRecord& c = m_contexts[i];
    c = ContextRecord();
    c.deviceName = info.name;
    for (int k = 0; k < 3; ++k) {
      c.outExtent[k] = info.outExtent[k];
      c.orientationMax[k] = info.orientationMax[k];
      c.rotationMax[k] = info.rotationMax[k];
    }
    c.pressureMax = info.pressureMax;
    // Must be set explicitly, since the record's default of 0 is a valid cursor.
    c.cursor = kNoCursor;
    // Handles are 1 and 2, because 0 marks a context that isn't open.
    c.context = i + 1;
  }
  // The system context accepts no tool until a cursor change gives it one.
  m_library->setSystemCursor(kNoCursor);
  m_opened = true;
  return true;
}

void Win32TabletDriver::close() {
  if (m_opened)
    for (ContextRecord& c : m_contexts) c.context = 0;
  m_opened = false;
  // Destroys the tablet, so code that calls out, such as processPending, has to test m_library
  // again afterwards.
  m_library.reset();
}

int Win32TabletDriver::getDescriptor() const {
  return m_opened && m_library ? m_library->descriptor() : -1;
}

bool Win32TabletDriver::processPending(const std::function<bool(const FDeviceMessage&)>& offer) {
  if (!m_opened || !m_library) return false;
  wintab::Message m;
  // m_library is tested on every round because offer may have closed the driver.
  while (m_library && m_library->nextMessage(m)) {
    FDeviceMessage message;
    message.message = m.message;
    message.wParam = m.wParam;
    message.lParam = m.lParam;
    // Points into the local m, which the next round overwrites, so a receiver must copy what it
    // wants to keep.
    message.record = &m.packet;
    offer(message);
  }
  // Checked after the queue is drained, so messages that were still waiting are delivered before
  // closing.
  if (m_library && m_library->isLost()) close();
  return m_opened;
}

uint32_t Win32TabletDriver::getCursor(int context) const {
  return context == 0 || context == 1 ? m_contexts[context].cursor : kNoCursor;
}

// Leaves the cursor fields alone: they change with cursor, proximity and activation messages, not
// with packets.
void Win32TabletDriver::storePacket(ContextRecord& c, const wintab::Packet& p) {
  c.buttons = p.buttons;
  c.x = static_cast<float>(p.x);
  c.y = static_cast<float>(p.y);
  c.z = static_cast<float>(p.z);
  c.normalPressure = static_cast<float>(p.normalPressure);
  c.tangentPressure = static_cast<float>(p.tangentPressure);
  c.azimuth = static_cast<float>(p.azimuth);
  c.altitude = static_cast<float>(p.altitude);
  c.twist = static_cast<float>(p.twist);
  c.pitch = static_cast<float>(p.pitch);
  c.roll = static_cast<float>(p.roll);
  c.yaw = static_cast<float>(p.yaw);
}

void Win32TabletDriver::setCursorMask(uint32_t cursor) {
  if (m_library) m_library->setSystemCursor(cursor);
}

// Assigns the arriving tool to a context. Starting empty, cursor 0 takes the system context;
// cursor 1 then pushes it to the digitizing context and becomes the system cursor; a further 0 or
// 3 goes to the digitizing context. Returns 1 when the message counts as handled.
int Win32TabletDriver::cursorChange(const FDeviceMessage& message) {
  // The system context's own notice needs no work; the assignment is made on the digitizing
  // context's message.
  if (message.lParam == m_contexts[1].context) return 1;
  const auto* packet = static_cast<const wintab::Packet*>(message.record);
  if (!packet || packet->cursor >= 5) return 0;
  const uint32_t cursor = packet->cursor;
  // Both stay 0 if there is no tablet to ask.
  uint32_t type = 0, physId = 0;
  if (m_library) m_library->cursorInfo(cursor, type, physId);
  ContextRecord& digitizing = m_contexts[0];
  ContextRecord& system = m_contexts[1];
  if (system.cursor == kNoCursor) {
    digitizing.cursor = kNoCursor;
    system.cursor = cursor;
    system.cursorType = type;
    system.cursorPhysId = physId;
    setCursorMask(cursor);
  } else if (isPuck(system.cursor) && !isPuck(cursor)) {
    // The old system tool has to be copied out before its fields are overwritten below.
    digitizing.cursor = system.cursor;
    digitizing.cursorType = system.cursorType;
    digitizing.cursorPhysId = system.cursorPhysId;
    system.cursor = cursor;
    system.cursorType = type;
    system.cursorPhysId = physId;
    setCursorMask(cursor);
  } else {
    digitizing.cursor = cursor;
    digitizing.cursorType = type;
    digitizing.cursorPhysId = physId;
  }
  return 1;
}

int Win32TabletDriver::update(const FDeviceMessage& message) {
  if (!m_opened) return 0;
  switch (message.message) {
    case wintab::kActivate:
      if ((message.wParam & 0xFFFF) != 0) return 0;
      // With no system cursor left, the next tool to arrive claims the system context first.
      for (ContextRecord& c : m_contexts) c.cursor = kNoCursor;
      return 1;
    case wintab::kPacket: {
      const auto* packet = static_cast<const wintab::Packet*>(message.record);
      int index = -1;
      // The zero test keeps a message without a handle from matching a context whose handle is 0.
      for (int i = 0; i < 2; ++i)
        if (message.lParam != 0 && message.lParam == m_contexts[i].context) index = i;
      if (index < 0 || !packet) return 0;
      storePacket(m_contexts[index], *packet);
      // Overrides an earlier setDataDevice: the getters follow whichever context reported last.
      m_dataDevice = index;
      m_newPacket = true;
      return 1;
    }
    case wintab::kProximity: {
      if ((message.lParam & 0xFFFF) != 0) return 0;
      // Any handle but the system context's clears the digitizing cursor, yet the message is
      // reported as not handled.
      if (static_cast<intptr_t>(message.wParam) != m_contexts[1].context) {
        m_contexts[0].cursor = kNoCursor;
        return 0;
      }
      m_contexts[1].cursor = kNoCursor;
      setCursorMask(kNoCursor);
      return 1;
    }
    case wintab::kCursorChange: return cursorChange(message);
    default: return 0;
  }
}

int Win32TabletDriver::setDataDevice(int device) {
  // Other values change nothing, so setDataDevice(-1) just returns the current device.
  if (device == 0 || device == 1) m_dataDevice = device;
  return m_dataDevice;
}

// Answers once per stored packet: the flag is consumed here, so a second call gives
// kNoTabletDevice until another packet arrives. The type is the one recorded at the last cursor
// change.
DEVICEID Win32TabletDriver::getDeviceType() {
  if (!m_newPacket) return kNoTabletDevice;
  m_newPacket = false;
  const uint32_t t = m_contexts[m_dataDevice].cursorType;
  // These patterns take precedence over the top two bits: 0x8802 masks to 0x802 and gives 3,
  // although 0x8000 alone would give 2 below.
  switch (t & 0xF06) {
    case 0x802: return 3;
    case 0x902: return 4;
    case 4: return 5;
    case 6: return 6;
    default: break;
  }
  switch (t & 0xC000) {
    case 0x4000: return 0;
    case 0xC000: return 1;
    case 0x8000: return 2;
    default: return kNoTabletDevice;
  }
}

// Divides by extent minus one, the highest coordinate, and flips y. With extents of 1001, x = 500
// gives 0.5 and y = 250 gives 0.75. z is doubled, so 250 gives 0.5 and 1000 gives 2.
bool Win32TabletDriver::getPositionValues(float& x, float& y, float& z) {
  const ContextRecord& c = m_contexts[m_dataDevice];
  x = tabletRatio(c.x, c.outExtent[0] - 1.0f);
  // Without an extent y is 0 like x, not 1 − 0.
  y = c.outExtent[1] - 1.0f == 0.0f ? 0.0f : 1.0f - tabletRatio(c.y, c.outExtent[1] - 1.0f);
  z = tabletRatio(2.0f * c.z, c.outExtent[2] - 1.0f);
  return true;
}

bool Win32TabletDriver::getRotationValues(float& pitch, float& roll, float& yaw) {
  // Zeroed although the result is false, so a caller that ignores it still reads defined values.
  pitch = roll = yaw = 0.0f;
  return false;
}

bool Win32TabletDriver::getNormalPressureValues(float& pressure) {
  const ContextRecord& c = m_contexts[m_dataDevice];
  pressure = tabletRatio(c.normalPressure, c.pressureMax);
  return true;
}

bool Win32TabletDriver::getTangentPressureValues(float& pressure) {
  const ContextRecord& c = m_contexts[m_dataDevice];
  // Shares the maximum of the normal pressure; the record holds no separate one.
  pressure = tabletRatio(c.tangentPressure, c.pressureMax);
  return true;
}

bool Win32TabletDriver::getOrientationValues(float& azimuth, float& altitude, float& twist) {
  const ContextRecord& c = m_contexts[m_dataDevice];
  // Each angle has its own maximum: 900 of 3600 gives 0.25.
  azimuth = tabletRatio(c.azimuth, c.orientationMax[0]);
  altitude = tabletRatio(c.altitude, c.orientationMax[1]);
  twist = tabletRatio(c.twist, c.orientationMax[2]);
  return true;
}

bool Win32TabletDriver::getButtonsState(uint32_t& buttons, BUTTONSTATE& state) {
  const uint32_t b = m_contexts[m_dataDevice].buttons;
  // The low half is the button value, the high half the change: 0x00010002 gives buttons 2 and
  // state 1.
  buttons = b & 0xFFFF;
  const uint32_t change = b >> 16;
  // A change above 2 leaves state as the caller set it, and the result is still true, so
  // initialise it first.
  if (change <= 2) state = static_cast<BUTTONSTATE>(change);
  return true;
}
