#pragma once

// The pen-tablet driver: the values of the last pen packet. Device type 7 means no device.
class TabletDriver {
public:
  virtual ~TabletDriver() = default;
  virtual int getDeviceType() = 0;
  virtual void getNormalPressureValues(float& pressure) = 0;
  virtual void getTangentPressureValues(float& pressure) = 0;
  virtual void getOrientationValues(float& x, float& y, float& z) = 0;
};

// Owner of the one tablet driver. No tablet interface exists on this platform, so the driver
// stays null unless one is installed (tests install their own, which stays theirs), build finds
// no device and no window message is ever the tablet's.
class FTabletServer {
public:
  FTabletServer() = delete;

  // Looks for a tablet for the top window (its native handle); false: none is found.
  static bool build(void* topWindow);
  // Whether the tablet used the window message; always false.
  static bool handleEvent(void* message);
  static void destroy() {}

  static TabletDriver* getTabletDriver() { return m_driver; }
  static void setTabletDriver(TabletDriver* driver) { m_driver = driver; }

private:
  static TabletDriver* m_driver;
};
