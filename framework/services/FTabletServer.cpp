/*
 * Holds the one tablet driver and forwards device messages and value queries to it. A driver
 * arrives either through build, which opens it and makes the server its owner, or through
 * setTabletDriver, which leaves ownership with the caller. Both call destroy first, and m_owned
 * decides there whether the old driver is closed and deleted.
 */
#include "framework/services/FTabletServer.h"

#include "framework/foundation/Param.h"
#include "framework/foundation/Preferences.h"
#include "framework/services/FDeviceMessage.h"
#include "framework/services/Win32TabletDriver.h"

TabletDriver* FTabletServer::m_tabletDriver = nullptr;
bool FTabletServer::m_owned = false;
bool FTabletServer::m_tabletEvent = false;
float FTabletServer::m_currentPressure = 0.0f;
float FTabletServer::m_currentAngle = 0.0f;

bool FTabletServer::build(void* topWindow) { return build(new Win32TabletDriver(topWindow)); }

bool FTabletServer::build(TabletDriver* driver) {
  // Runs before driver is used, so driver must not be the object the server already owns.
  destroy();
  if (!driver) return false;
  const Param* settings = Preferences::find("use-tablet-settings");
  if (!driver->open(settings && settings->getBoolValue())) {
    delete driver;
    return false;
  }
  m_tabletDriver = driver;
  m_owned = true;
  return true;
}

void FTabletServer::destroy() {
  if (m_tabletDriver && m_owned) {
    m_tabletDriver->close();
    delete m_tabletDriver;
  }
  m_tabletDriver = nullptr;
  m_owned = false;
}

void FTabletServer::setTabletDriver(TabletDriver* driver) {
  destroy();
  // m_owned stays false after destroy, so this driver is never deleted here.
  m_tabletDriver = driver;
}

bool FTabletServer::handleEvent(const FDeviceMessage* message) {
  if (!m_tabletDriver || !message) return false;
  return m_tabletDriver->update(*message) != 0;
}

int FTabletServer::getDescriptor() {
  // The cast gives null for no driver as well as for another kind of driver; both yield -1.
  auto* driver = dynamic_cast<Win32TabletDriver*>(m_tabletDriver);
  return driver ? driver->getDescriptor() : -1;
}

bool FTabletServer::processPending(const std::function<bool(const FDeviceMessage&)>& offer) {
  auto* driver = dynamic_cast<Win32TabletDriver*>(m_tabletDriver);
  return driver && driver->processPending(offer);
}

float FTabletServer::getCurrentPressure() {
  // Stays 0 if the driver leaves it unwritten.
  float pressure = 0.0f;
  if (m_tabletDriver) m_tabletDriver->getNormalPressureValues(pressure);
  return pressure;
}

float FTabletServer::getCurrentAngle() {
  if (!m_tabletDriver) return 1.0f;
  float azimuth = 0.0f, altitude = 0.0f, twist = 0.0f;
  m_tabletDriver->getOrientationValues(azimuth, altitude, twist);
  return altitude;
}
