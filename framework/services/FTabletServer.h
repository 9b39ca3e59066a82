#pragma once

#include <cstdint>
#include <functional>

struct FDeviceMessage;

// Kinds of tool of the last packet (the tablet's cursor types); 7: no new packet, or a tool of
// none of these kinds.
using DEVICEID = int;
constexpr DEVICEID kNoTabletDevice = 7;
// The button change of the last packet: 0 none, 1 up, 2 down.
using BUTTONSTATE = int;

// The pen-tablet driver interface: the values of the last packet, normalised. The converter of
// mouse events asks getDeviceType once per event: a packet is reported to one event only.
class TabletDriver {
public:
  virtual ~TabletDriver() = default;
  virtual bool open(bool useTabletSettings) = 0;
  virtual void close() = 0;
  // Handles one device message; non-zero when it was the tablet's and handled.
  virtual int update(const FDeviceMessage& message) = 0;
  virtual bool getPositionValues(float& x, float& y, float& z) = 0;
  virtual bool getRotationValues(float& pitch, float& roll, float& yaw) = 0;
  virtual bool getNormalPressureValues(float& pressure) = 0;
  virtual int getNumberOfDevices() = 0;
  virtual int setDataDevice(int device) = 0;
  // The kind of tool of the last packet, once per packet; 7 after that.
  virtual DEVICEID getDeviceType() = 0;
  virtual bool getOrientationValues(float& azimuth, float& altitude, float& twist) = 0;
  virtual bool getTangentPressureValues(float& pressure) = 0;
  virtual bool getButtonsState(uint32_t& buttons, BUTTONSTATE& state) = 0;
  // Reads queued packets without a message; 1 when one was read.
  virtual int pollData() = 0;
};

// Owner of the one tablet driver, built at start-up for the top window. No tablet found means
// no driver: mouse events then carry no tablet values. All static; main thread only.
class FTabletServer {
public:
  FTabletServer() = delete;

  // Opens the tablet (preference "use-tablet-settings", false when absent) with a new driver;
  // false, and no driver, when none is found.
  static bool build(void* topWindow);
  // Takes driver (owned) and opens it; false, and the driver deleted, when it does not open.
  static bool build(TabletDriver* driver);
  // Closes and deletes the driver the server owns; forgets one that was only installed.
  static void destroy();

  static TabletDriver* getTabletDriver() { return m_tabletDriver; }
  // Installs a driver that stays its caller's (tests); null removes it.
  static void setTabletDriver(TabletDriver* driver);

  // False without a driver or message; else whether the driver handled the message.
  static bool handleEvent(const FDeviceMessage* message);
  static bool handleEvent(void* message) {
    return handleEvent(static_cast<const FDeviceMessage*>(message));
  }

  // The descriptor the event loop watches; -1 without a tablet or once it is lost.
  static int getDescriptor();
  // Hands every pending tablet message to offer; false once the tablet is gone (the loop then
  // stops watching).
  static bool processPending(const std::function<bool(const FDeviceMessage&)>& offer);

  // The driver's normal pressure; 0 without a driver.
  static float getCurrentPressure();
  // The driver's normalised altitude; 1 without a driver.
  static float getCurrentAngle();
  static bool isTabletEvent() { return m_tabletEvent; }
  static void setTabletEvent(bool tabletEvent) { m_tabletEvent = tabletEvent; }
  static void setCurrentPressure(float pressure) { m_currentPressure = pressure; }
  static void setCurrentAngle(float angle) { m_currentAngle = angle; }

private:
  static TabletDriver* m_tabletDriver;
  static bool m_owned;
  static bool m_tabletEvent;
  static float m_currentPressure;
  static float m_currentAngle;
};
