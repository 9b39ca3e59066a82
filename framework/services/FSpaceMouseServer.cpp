/*
 * Turns the input of a six-axis device into camera commands and function key presses.
 * processPending drains the device and wraps each event in a device message for its callback;
 * handleEvent unwraps such a message and either evaluates the text from commandForMotion or feeds
 * a key event to KeyboardManager. The open device and the preference pointer are shared state. One
 * of the build methods has to run first, since handleEvent refuses every message while that
 * pointer is null, and destroy clears both.
 */
#include "framework/services/FSpaceMouseServer.h"

#include "framework/foundation/CommandManager.h"
#include "framework/foundation/Param.h"
#include "framework/foundation/Preferences.h"
#include "framework/foundation/ScriptConversions.h"
#include "framework/services/FDeviceMessage.h"
#include "framework/services/KeyboardManager.h"
#include "platform/spaceware/SpaceWare.h"

#include <wx/event.h>

#include <cmath>
#include <limits>

Param* FSpaceMouseServer::m_prefSpaceMouse = nullptr;
std::unique_ptr<spaceware::SiDevice> FSpaceMouseServer::m_device;

namespace {

constexpr double kSixAxisPi = 3.141592653589793;
// The toolkit's key code of F1 is 340: device button n becomes function key F n.
constexpr int kFirstFunctionKeyBefore = 339;

// A preference that does not exist counts as off.
bool isPreferenceOn(const char* key) {
  const Param* p = Preferences::find(key);
  return p && p->getBoolValue();
}

// The preference's value over divisor, or fallback without the preference.
double speedFactor(const char* key, double divisor, double fallback) {
  // The fallback is used as it stands, not divided: a missing "rotation-speed" gives 0.05, the
  // same as a stored 1 over 20.
  const Param* p = Preferences::find(key);
  return p ? p->getFloatValue() / divisor : fallback;
}

// The camera reads the numbers as floats: one beyond a float's range would reach it as infinity.
bool fitsFloat(double v) { return std::fabs(v) <= std::numeric_limits<float>::max(); }

wxString cameraCommand(const char* action, double a, double b) {
  // A NaN fails the comparison in fitsFloat too, so it also ends in the empty command.
  if (!fitsFloat(a) || !fitsFloat(b)) return wxString();
  return wxString("camera-manager '") + action + " '" + scriptFixedText(a) + " '" +
         scriptFixedText(b);
}

}  // namespace

bool FSpaceMouseServer::build(void*) {
  m_prefSpaceMouse = Preferences::find("use-space-mouse");
  if (!m_prefSpaceMouse || !m_prefSpaceMouse->getBoolValue()) return false;
  return build(spaceware::openSpnavDevice("Quadrel"));
}

bool FSpaceMouseServer::build(std::unique_ptr<spaceware::SiDevice> device) {
  // Needed when the other build has not run: without the pointer handleEvent would turn down this
  // device's events.
  if (!m_prefSpaceMouse) m_prefSpaceMouse = Preferences::find("use-space-mouse");
  m_device = std::move(device);
  return m_device != nullptr;
}

bool FSpaceMouseServer::isBuilt() { return m_device != nullptr; }

void FSpaceMouseServer::destroy() {
  m_device.reset();
  m_prefSpaceMouse = nullptr;
}

int FSpaceMouseServer::getDescriptor() { return m_device ? m_device->descriptor() : -1; }

bool FSpaceMouseServer::processPending(const std::function<bool(const FDeviceMessage&)>& offer) {
  if (!m_device) return false;
  spaceware::SiEvent event;
  // The device is tested again on each round because offer may lead to destroy. The record points
  // at the local event, which the next round overwrites, so it is valid only during the call.
  while (m_device && m_device->nextEvent(event)) {
    FDeviceMessage message;
    message.message = kEventMessage;
    message.record = &event;
    offer(message);
  }
  // Tested after the loop, so events still read from a lost device are offered before it is
  // closed.
  if (m_device && m_device->isLost()) m_device.reset();
  return m_device != nullptr;
}

wxString FSpaceMouseServer::commandForMotion(const int32_t motion[6], double s, double r,
                                             double t) {
  using namespace spaceware;
  // The declared value is both test and factor, so a zero axis falls through to the next. Degrees
  // become radians: 100 with s 1 and r 0.05 is 5 degrees, about 0.0873.
  if (const double rx = motion[kRX]) return cameraCommand("rotate-xy", 0.0, rx * s * kSixAxisPi * r / 180.0);
  if (const double ry = motion[kRY]) return cameraCommand("rotate-xy", -(s * ry * kSixAxisPi * r) / 180.0, 0.0);
  if (const double tx = motion[kTX]) return cameraCommand("pan-xy", tx * s * t, 0.0);
  if (const double ty = motion[kTY]) return cameraCommand("pan-xy", 0.0, -(s * ty * t));
  if (const double tz = motion[kTZ]) {
    const double amount = tz * s * t * 0.5;
    if (!fitsFloat(amount)) return wxString();
    return "camera-manager 'zoom-in '" + scriptFixedText(amount) + " ";
  }
  return wxString();
}

bool FSpaceMouseServer::handleEvent(const FDeviceMessage* message) {
  if (!m_prefSpaceMouse || !m_prefSpaceMouse->getBoolValue() || !message) return false;
  if (message->message != kEventMessage || !message->record) return false;
  const auto& event = *static_cast<const spaceware::SiEvent*>(message->record);
  // Sign and speeds are looked up for each event, so a changed preference acts on the next one.
  const double sign = isPreferenceOn("invert-mouse") ? -1.0 : 1.0;
  const double r = speedFactor("rotation-speed", 20.0, 0.05);
  const double t = speedFactor("translation-speed", 500.0, 1.0);
  switch (event.type) {
    case spaceware::kButtonEvent:
      if (event.button != spaceware::kNoButton) {
        wxKeyEvent key(wxEVT_KEY_DOWN);
        // Button 1 gives 340, which is F1.
        key.m_keyCode = kFirstFunctionKeyBefore + event.button;
        key.SetControlDown(true);
        key.SetShiftDown(true);
        KeyboardManager::processKeyboardEvent(key, true);
      }
      return true;
    case spaceware::kMotionEvent: {
      const wxString command = commandForMotion(event.motion, sign, r, t);
      // Motion without a usable command is still consumed.
      if (!command.empty()) CommandManager::eval(command, true);
      return true;
    }
    case spaceware::kZeroEvent: return true;
    default: return false;
  }
}
