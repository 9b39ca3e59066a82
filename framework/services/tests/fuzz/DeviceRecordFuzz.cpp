// Fuzz target of the device streams: the bytes are a tablet's description, the six-axis
// preferences, then records, each a kind byte followed by its fields: 'S' a libspnav record
// (type, six motion values, press, button: 32-bit each), 'T' a tablet message (code selector
// byte, then a packet's thirteen 32-bit fields), 'X' an XInput2 device event (pointer position,
// pressure range, a count byte and that many valuator values, all doubles), whose packet must
// hold values in range. Every six-axis record is offered to the
// six-axis server, every tablet message to the tablet driver, whose values are read after each.
// Findings: more than one command for one motion, a command whose numbers are not finite floats,
// a tablet value that is not finite, any crash or sanitizer report. Input that holds the
// description and the preferences is read.
#include "framework/foundation/CommandManager.h"
#include "framework/foundation/Param.h"
#include "framework/foundation/Preferences.h"
#include "framework/services/FDeviceMessage.h"
#include "framework/services/FSpaceMouseServer.h"
#include "framework/services/Win32TabletDriver.h"
#include "framework/testing/FakeDevices.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace {

int s_commands = 0;
bool s_accepted = false;

void check(bool condition) {
  if (!condition) std::abort();
}

// A number word of a camera command: the whole word is a number, finite as a float.
void checkNumber(const wxString& word) {
  const std::string text = word.ToStdString();
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  check(!text.empty() && end == text.c_str() + text.size());
  check(std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max());
}

scw_object* cameraManager(int count, scw_object** words) {
  ++s_commands;
  check(count == 2 || count == 3);
  const wxString action = words[0]->text;
  check(action == "rotate-xy" || action == "pan-xy" || action == "zoom-in");
  check((action == "zoom-in") == (count == 2));
  for (int i = 1; i < count; ++i) checkNumber(words[i]->text);
  return nullptr;
}

// Reads a little-endian field; false past the end.
template <typename T>
bool take(const uint8_t*& data, size_t& size, T& out) {
  if (size < sizeof(T)) return false;
  std::memcpy(&out, data, sizeof(T));
  data += sizeof(T);
  size -= sizeof(T);
  return true;
}

// The preferences the six-axis server reads (the registry owns them) and the camera probe.
struct Fixture {
  Fixture() {
    registry = std::make_unique<Preferences>();
    for (const char* key : {"use-space-mouse", "invert-mouse"})
      Preferences::add(new Param(key, Param::e_bool, "", 0), "hidden-group");
    for (const char* key : {"rotation-speed", "translation-speed"})
      Preferences::add(new Param(key, Param::e_float, "", 0), "hidden-group");
    Preferences::find("use-space-mouse")->setBoolValue(true, nullptr);
    CommandManager::addFunction(cameraManager, "camera-manager", 0, -1);
  }
  ~Fixture() { CommandManager::destroy(); }
  std::unique_ptr<Preferences> registry;
};

void checkTablet(Win32TabletDriver& driver) {
  float v[9] = {};
  driver.getPositionValues(v[0], v[1], v[2]);
  driver.getNormalPressureValues(v[3]);
  driver.getTangentPressureValues(v[4]);
  driver.getOrientationValues(v[5], v[6], v[7]);
  driver.getRotationValues(v[8], v[8], v[8]);
  for (float x : v) check(std::isfinite(x));
  const DEVICEID type = driver.getDeviceType();
  check(type >= 0 && type <= 7);
}

}  // namespace

extern "C" bool quadrelFuzzAccepted() { return s_accepted; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Fixture fixture;
  s_accepted = false;
  auto tablet = std::make_unique<FakeWintabTablet>();
  wintab::DeviceInfo& info = tablet->mutableInfo();
  float description[9];
  for (float& f : description)
    if (!take(data, size, f)) return 0;
  for (int k = 0; k < 3; ++k) info.outExtent[k] = description[k];
  info.pressureMax = description[3];
  for (int k = 0; k < 3; ++k) info.orientationMax[k] = description[4 + k];
  for (int k = 0; k < 2; ++k) info.rotationMax[k] = description[7 + k];
  uint8_t invert = 0;
  float rotation = 0, translation = 0;
  if (!take(data, size, invert) || !take(data, size, rotation) || !take(data, size, translation))
    return 0;
  s_accepted = true;
  Preferences::find("invert-mouse")->setBoolValue(invert & 1, nullptr);
  Preferences::find("rotation-speed")->setFloatValue(rotation, nullptr);
  Preferences::find("translation-speed")->setFloatValue(translation, nullptr);

  FakeWintabTablet* raw = tablet.get();
  Win32TabletDriver driver(nullptr, std::move(tablet));
  check(driver.open(false));
  FSpaceMouseServer::build(std::make_unique<FakeSiDevice>());

  uint8_t kind = 0;
  while (take(data, size, kind)) {
    if (kind == 'S') {
      spaceware::SpnavRecord record;
      int32_t press = 0;
      if (!take(data, size, record.type)) break;
      for (int32_t& m : record.motion)
        if (!take(data, size, m)) return 0;
      if (!take(data, size, press) || !take(data, size, record.button)) break;
      record.press = press != 0;
      spaceware::SiEvent event;
      if (!spaceware::toSiEvent(record, event)) continue;
      FDeviceMessage message;
      message.message = FSpaceMouseServer::kEventMessage;
      message.record = &event;
      s_commands = 0;
      FSpaceMouseServer::handleEvent(&message);
      check(s_commands <= 1);
      check(event.type == spaceware::kMotionEvent || s_commands == 0);
    } else if (kind == 'X') {
      double rootX = 0, rootY = 0;
      wintab::Axes axes;
      axes.pressure = 2;
      axes.tiltX = 3;
      axes.tiltY = 4;
      axes.wheel = 5;
      uint8_t count = 0;
      if (!take(data, size, rootX) || !take(data, size, rootY) ||
          !take(data, size, axes.pressureMin) || !take(data, size, axes.pressureMax) ||
          !take(data, size, count))
        break;
      axes.wheelMin = axes.pressureMin;
      axes.wheelMax = axes.pressureMax;
      std::vector<double> valuators(count % 9);
      for (double& v : valuators)
        if (!take(data, size, v)) return 0;
      wintab::Message m;
      m.message = wintab::kPacket;
      m.packet = wintab::makePacket(1, axes, rootX, rootY, valuators);
      const wintab::Packet& p = m.packet;
      check(p.x >= -1000000 && p.x <= 1000000 && p.y >= -1000000 && p.y <= 1000000);
      check(p.azimuth >= 0 && p.azimuth < 3600 && p.altitude >= 0 && p.altitude <= 900);
      check(p.normalPressure <= 2000000000u && p.tangentPressure <= 2000000000u);
      raw->queue.push_back(m);
      driver.processPending([&](const FDeviceMessage& message) { return driver.update(message) != 0; });
      checkTablet(driver);
    } else if (kind == 'T') {
      uint8_t selector = 0;
      wintab::Message m;
      if (!take(data, size, selector)) break;
      static const uint32_t codes[] = {wintab::kPacket, wintab::kCursorChange, wintab::kProximity,
                                       wintab::kActivate};
      m.message = codes[selector % 4];
      m.wParam = selector >> 2;
      m.lParam = (selector >> 4) & 3;
      wintab::Packet& p = m.packet;
      uint32_t* fields[] = {&p.cursor, &p.buttons, &p.normalPressure, &p.tangentPressure};
      for (uint32_t* f : fields)
        if (!take(data, size, *f)) return 0;
      int32_t* values[] = {&p.x, &p.y, &p.z, &p.azimuth, &p.altitude, &p.twist, &p.pitch, &p.roll, &p.yaw};
      for (int32_t* v : values)
        if (!take(data, size, *v)) return 0;
      raw->queue.push_back(m);
      driver.processPending([&](const FDeviceMessage& message) { return driver.update(message) != 0; });
      checkTablet(driver);
    }
  }
  FSpaceMouseServer::destroy();
  return 0;
}
