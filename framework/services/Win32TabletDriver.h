#pragma once

#include "framework/services/FTabletServer.h"

#include <cstdint>
#include <memory>
#include <string>

namespace wintab {
class Tablet;
struct Packet;
}  // namespace wintab

// The tablet driver over the Wintab stand-in (platform/wintab). Two contexts: the digitizing
// context (0) gets the packets of every tool, the system context (1) the packets of the first
// tool that arrived; a pen or eraser takes the system context over from a puck. The getters
// report the values of the data device's last packet, normalised; a maximum or extent of 0 gives
// 0, never a division by it.
class Win32TabletDriver : public TabletDriver {
public:
  // window: the top window's native handle (unused: the tablet maps onto the whole screen).
  explicit Win32TabletDriver(void* window);
  // A driver whose open uses tablet rather than looking for one (tests, fuzzing).
  Win32TabletDriver(void* window, std::unique_ptr<wintab::Tablet> tablet);
  ~Win32TabletDriver() override;

  bool open(bool useTabletSettings) override;
  void close() override;
  int update(const FDeviceMessage& message) override;
  bool getPositionValues(float& x, float& y, float& z) override;
  bool getRotationValues(float& pitch, float& roll, float& yaw) override;
  bool getNormalPressureValues(float& pressure) override;
  int getNumberOfDevices() override { return 2; }
  int setDataDevice(int device) override;
  DEVICEID getDeviceType() override;
  bool getOrientationValues(float& azimuth, float& altitude, float& twist) override;
  bool getTangentPressureValues(float& pressure) override;
  bool getButtonsState(uint32_t& buttons, BUTTONSTATE& state) override;
  // No packet queue is kept apart from the messages: 0.
  int pollData() override { return 0; }

  bool isOpened() const { return m_opened; }
  int getDescriptor() const;
  // Hands each pending tablet message to offer; false once the tablet is gone.
  bool processPending(const std::function<bool(const FDeviceMessage&)>& offer);
  // The cursor (255: none) of context 0 or 1, for tests.
  uint32_t getCursor(int context) const;

  struct ContextRecord {
    std::string deviceName;
    intptr_t context = 0;  // 0 when not open
    uint32_t cursor = 0;
    uint32_t cursorPhysId = 0;
    uint32_t cursorType = 0;
    float outExtent[3] = {0, 0, 0};
    float pressureMax = 0;
    float orientationMax[3] = {0, 0, 0};
    float rotationMax[3] = {0, 0, 0};
    uint32_t buttons = 0;
    float normalPressure = 0, tangentPressure = 0;
    float x = 0, y = 0, z = 0;
    float pitch = 0, roll = 0, yaw = 0;
    float azimuth = 0, altitude = 0, twist = 0;
  };

private:
  void storePacket(ContextRecord& record, const wintab::Packet& packet);
  int cursorChange(const FDeviceMessage& message);
  void setCursorMask(uint32_t cursor);

  bool m_opened = false;
  void* m_window;
  std::unique_ptr<wintab::Tablet> m_library;
  std::unique_ptr<wintab::Tablet> m_given;
  ContextRecord m_contexts[2];
  int m_dataDevice = 0;
  bool m_newPacket = false;
};
