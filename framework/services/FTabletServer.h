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
// stays null unless one is installed (tests install their own, which stays theirs).
class FTabletServer {
public:
  FTabletServer() = delete;

  static TabletDriver* getTabletDriver() { return m_driver; }
  static void setTabletDriver(TabletDriver* driver) { m_driver = driver; }

private:
  static TabletDriver* m_driver;
};
