#pragma once

#include "framework/foundation/CommandManager.h"
#include "platform/spaceware/SpaceWare.h"
#include "platform/wintab/Wintab.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

// A tablet that sends the messages a test queues, as the XInput2 tablet sends them: the packet
// of the system context's cursor to context 2, every other to context 1.
class FakeWintabTablet : public wintab::Tablet {
public:
  FakeWintabTablet() {
    m_info.name = "Wacom Intuos Pro M Pen stylus";
    m_info.outExtent[0] = 1024;
    m_info.outExtent[1] = 768;
    m_info.pressureMax = 1023;
    m_info.orientationMax[0] = 3600;
    m_info.orientationMax[1] = 900;
  }

  wintab::DeviceInfo& mutableInfo() { return m_info; }
  const wintab::DeviceInfo& info() const override { return m_info; }
  bool cursorInfo(uint32_t cursor, uint32_t& type, uint32_t& physId) const override {
    // Pucks (0, 3) are the tablet's 4D mice, the others pens and erasers.
    type = cursor == 0 || cursor == 3 ? 0x0004 : cursor == 2 || cursor == 5 ? 0x080A : 0x0802;
    physId = 100 + cursor;
    return cursor < 6;
  }
  void setSystemCursor(uint32_t cursor) override { systemCursor = cursor; }
  int descriptor() const override { return lost ? -1 : 42; }
  bool nextMessage(wintab::Message& message) override {
    if (lost || queue.empty()) return false;
    message = queue.front();
    queue.pop_front();
    // Routed when delivered: a cursor change before it may have moved the system context.
    if (message.message == wintab::kPacket) message.lParam = message.packet.cursor == systemCursor ? 2 : 1;
    return true;
  }
  bool isLost() const override { return lost; }

  // A cursor change to cursor, then its packet, as the tablet reports a tool that arrives.
  void arrive(const wintab::Packet& packet) {
    wintab::Message change;
    change.message = wintab::kCursorChange;
    change.wParam = ++serial;
    change.lParam = 1;
    change.packet = packet;
    queue.push_back(change);
    send(packet);
  }
  void send(const wintab::Packet& packet) {
    wintab::Message m;
    m.message = wintab::kPacket;
    m.wParam = ++serial;
    m.packet = packet;
    queue.push_back(m);
  }

  std::deque<wintab::Message> queue;
  uint32_t systemCursor = 255;
  uintptr_t serial = 0;
  bool lost = false;

private:
  wintab::DeviceInfo m_info;
};

// A six-axis device that delivers the events a test queues; it can be made lost.
class FakeSiDevice : public spaceware::SiDevice {
public:
  int descriptor() const override { return lost ? -1 : 43; }
  bool nextEvent(spaceware::SiEvent& event) override {
    if (lost || queue.empty()) return false;
    event = queue.front();
    queue.pop_front();
    return true;
  }
  bool isLost() const override { return lost; }

  std::deque<spaceware::SiEvent> queue;
  bool lost = false;
};

// The "camera-manager" commands evaluated since the last clear, each as its words joined by
// blanks; recordCameraCommand is the script function that records them.
inline std::vector<std::string>& recordedCameraCommands() {
  static std::vector<std::string> commands;
  return commands;
}

inline scw_object* recordCameraCommand(int count, scw_object** words) {
  std::string text;
  for (int i = 0; i < count; ++i) text.append(i ? " " : "").append(words[i]->text.ToStdString());
  recordedCameraCommands().push_back(text);
  return nullptr;
}

// Only the recording "camera-manager" is registered: the command language starts empty.
inline void recordCameraCommandsOnly() {
  CommandManager::destroy();
  CommandManager::addFunction(&recordCameraCommand, "camera-manager", 0, -1);
  recordedCameraCommands().clear();
}
