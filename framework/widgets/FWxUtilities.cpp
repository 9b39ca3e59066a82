/*
 * Translates colours, fonts, key codes and input events between toolkit and framework, and reads
 * the live keyboard and mouse state through a replaceable reader. A mouse conversion draws on the
 * toolkit event, the installed reader and the tablet driver, so its result depends also on the
 * moment of the call. The wheel conversion runs the plain mouse conversion first and then adds its
 * own fields. Event kinds are bare numbers, so the table in convertWxMouseEvent and the switch in
 * convertMouseEvent have to change together.
 */
#include "framework/widgets/FWxUtilities.h"

#include "framework/foundation/FInputEvent.h"
#include "framework/services/FTabletServer.h"
#include "framework/widgets/FKeyStateReader.h"

#include <wx/colour.h>
#include <wx/event.h>
#include <wx/font.h>
#include <wx/utils.h>

#include <algorithm>
#include <cmath>

namespace {

const FKeyStateReader s_defaultReader;
const FKeyStateReader* s_reader = nullptr;

unsigned char toByte(float component) {
  // Truncated toward zero like the toolkit's integer conversion, then kept in range: 1.5 is
  // full intensity, not a wrapped dark value.
  const float scaled = std::trunc(component * 255.0f);
  // Negated so that NaN also ends here as 0, since converting NaN to an integer type is undefined.
  // For ordinary values, 0.5 scales to 127.5 and gives 127, and -0.2 gives 0.
  if (!(scaled > 0.0f)) return 0;
  return static_cast<unsigned char>(std::min(scaled, 255.0f));
}

}  // namespace

int FKeyStateReader::readModifiers() const {
  const wxMouseState state = wxGetMouseState();
  // One bit for each button or key, so combinations add up: the left button with Shift held gives
  // 16 + 1 = 17. Shift, Alt and Control use the same bits as in convertWxKeyEvent.
  int mask = 0;
  if (state.LeftIsDown()) mask |= 16;
  if (state.MiddleIsDown()) mask |= 64;
  if (state.RightIsDown()) mask |= 32;
  if (wxGetKeyState(WXK_ALT)) mask |= 2;
  if (wxGetKeyState(WXK_CONTROL)) mask |= 4;
  if (wxGetKeyState(WXK_ESCAPE)) mask |= 8;
  if (wxGetKeyState(WXK_SHIFT)) mask |= 1;
  return mask;
}

bool FKeyStateReader::isKeyDown(int toolkitKeyCode) const {
  // The toolkit asserts on the mouse buttons' codes; they are no keys.
  if (toolkitKeyCode == WXK_LBUTTON || toolkitKeyCode == WXK_RBUTTON ||
      toolkitKeyCode == WXK_MBUTTON || toolkitKeyCode <= 0)
    return false;
  return wxGetKeyState(static_cast<wxKeyCode>(toolkitKeyCode));
}

bool FKeyStateReader::isMetaDown() const { return wxGetMouseState().MetaDown(); }

const FKeyStateReader& FKeyStateReader::get() { return s_reader ? *s_reader : s_defaultReader; }

// Null brings the default reader back. The result is null when the default was active, so passing
// it to a later install restores the earlier state. Only the pointer is kept: the reader must
// outlive its installation.
const FKeyStateReader* FKeyStateReader::install(const FKeyStateReader* reader) {
  const FKeyStateReader* old = s_reader;
  s_reader = reader;
  return old;
}

wxColour FWxUtilities::convertColor(const Color& color) {
  return wxColour(toByte(color.color.x()), toByte(color.color.y()), toByte(color.color.z()), 255);
}

Color FWxUtilities::convertWxColor(const wxColour& colour) {
  return Color(colour.Red() / 255.0f, colour.Green() / 255.0f, colour.Blue() / 255.0f, 1.0f);
}

wxFont FWxUtilities::convertFont(const FFont& font) {
  return wxFont(font.getSize(), wxFONTFAMILY_DEFAULT, font.isItalic() ? wxFONTSTYLE_ITALIC : wxFONTSTYLE_NORMAL,
                font.isBold() ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL, false, font.getFamily());
}

FFont FWxUtilities::convertWxFont(const wxFont& font) {
  // An invalid font becomes NULL_FONT, the value FWindow takes as "no font set". In a valid one
  // only the exact bold weight counts as bold; other weights turn into plain.
  if (!font.IsOk()) return FFont::NULL_FONT;
  int style = font.GetWeight() == wxFONTWEIGHT_BOLD ? FFont::BOLD : FFont::PLAIN;
  if (font.GetStyle() == wxFONTSTYLE_ITALIC) style += FFont::ITALIC;
  return FFont(font.GetFaceName(), style, font.GetPointSize());
}

int FWxUtilities::convertToFkKeyCode(int code) {
  switch (code) {
    // Page up and page down can take 312 and 313 because the shift by two vacates them: the
    // toolkit's End (312) and Home (313) become 314 and 315.
    case WXK_PAGEUP: return 312;
    case WXK_PAGEDOWN: return 313;
    case WXK_END:
    case WXK_HOME:
    case WXK_LEFT:
    case WXK_UP:
    case WXK_RIGHT:
    case WXK_DOWN:
    case WXK_PRINT:
    case WXK_INSERT:
    case WXK_HELP:
    case WXK_DECIMAL:
    case WXK_NUMLOCK:
    case WXK_SCROLL:
    case WXK_NUMPAD_ENTER: return code + 2;
    case WXK_NUMPAD_MULTIPLY:
    case WXK_NUMPAD_ADD:
    case WXK_NUMPAD_SUBTRACT:
    case WXK_NUMPAD_DECIMAL:
    case WXK_NUMPAD_DIVIDE: return code + 4;
    default: break;
  }
  if ((code >= WXK_NUMPAD0 && code <= WXK_NUMPAD9) || (code >= WXK_F1 && code <= WXK_F24)) return code + 2;
  return code;
}

void FWxUtilities::convertWxKeyEvent(const wxKeyEvent& w, FKeyEvent& f) {
  const wxEventType type = w.GetEventType();
  if (type == wxEVT_KEY_DOWN)
    f.setKeyEvent(1);
  else if (type == wxEVT_KEY_UP)
    f.setKeyEvent(2);
  f.setTimeStamp(static_cast<int32_t>(convertWxTimeStamp(w.GetTimestamp())));
  int code = convertToFkKeyCode(w.GetKeyCode());
  // code is already converted, so it is compared with the converted keypad Enter, not with the
  // toolkit constant. The key then reports 13, the same code as the main Enter key.
  if (code == convertToFkKeyCode(WXK_NUMPAD_ENTER)) code = 13;
  f.setKeyCode(code);
  f.setKeyChar(static_cast<wchar_t>(w.GetUnicodeKey()));
  int mask = 0;
  if (w.ShiftDown()) mask |= 1;
  if (w.AltDown()) mask |= 2;
  if (w.ControlDown()) mask |= 4;
  if (w.MetaDown()) mask |= 8;
  f.setModifiers(mask);
  // This is the address of the caller's event, not a copy. Code that keeps f after the toolkit
  // handler has returned must not follow it.
  f.setWxEvent(const_cast<wxKeyEvent*>(&w));
}

wxKeyEvent FWxUtilities::convertKeyEvent(const FKeyEvent& f) {
  // Any kind other than 2 becomes a key-down event, also one that was never set.
  wxKeyEvent w(f.getKeyEvent() == 2 ? wxEVT_KEY_UP : wxEVT_KEY_DOWN);
  w.SetTimestamp(convertTimeStamp(f.getTimeStamp()));
  w.m_keyCode = f.getKeyCode();
  w.SetAltDown(f.isAltDown());
  w.SetControlDown(f.isControlDown());
  w.SetMetaDown(f.isMetaDown());
  w.SetShiftDown(f.isShiftDown());
  return w;
}

void FWxUtilities::convertWxMouseEvent(const wxMouseEvent& w, FMouseEvent& f) {
  const wxEventType type = w.GetEventType();
  struct Kind {
    wxEventType type;
    int kind;
    int button;
  };
  const Kind kinds[] = {
      {wxEVT_ENTER_WINDOW, 4, 0}, {wxEVT_LEAVE_WINDOW, 5, 0},
      {wxEVT_LEFT_DOWN, 6, 1},    {wxEVT_LEFT_UP, 7, 1},     {wxEVT_LEFT_DCLICK, 9, 1},
      {wxEVT_MIDDLE_DOWN, 6, 2},  {wxEVT_MIDDLE_UP, 7, 2},   {wxEVT_MIDDLE_DCLICK, 9, 2},
      {wxEVT_RIGHT_DOWN, 6, 3},   {wxEVT_RIGHT_UP, 7, 3},    {wxEVT_RIGHT_DCLICK, 9, 3},
  };
  if (type == wxEVT_MOTION) {
    // Motion has two kinds: 2 while any button is held, 1 otherwise. convertMouseEvent maps both
    // back to wxEVT_MOTION, where the button flags still tell them apart.
    f.setMouseEvent(w.ButtonIsDown(wxMOUSE_BTN_ANY) ? 2 : 1);
  } else {
    // A type outside the table leaves the kind and button of f as they were. Wheel events pass
    // through this way and get their kind from convertWxMouseWheelEvent. Enter and leave have
    // button 0, which skips setMouseButton.
    for (const Kind& k : kinds)
      if (k.type == type) {
        f.setMouseEvent(k.kind);
        if (k.button) f.setMouseButton(k.button);
        break;
      }
  }
  f.setTimeStamp(static_cast<int32_t>(convertWxTimeStamp(w.GetTimestamp())));
  f.setModifiers(FKeyStateReader::get().readModifiers());
  f.setMousePosition(Vector2s(static_cast<int16_t>(w.GetX()), static_cast<int16_t>(w.GetY())));
  f.setWxEvent(const_cast<wxMouseEvent*>(&w));
  // Cleared first and set again only after the tablet data is stored, so an event without a driver
  // or a reported device never claims to have any.
  f.setHasTablet(false);
  TabletDriver* driver = FTabletServer::getTabletDriver();
  // Asked once: the driver reports a packet's device type to one event only.
  const DEVICEID deviceType = driver ? driver->getDeviceType() : kNoTabletDevice;
  if (driver && deviceType != kNoTabletDevice) {
    float normal = 0.0f;
    float tangent = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    driver->getNormalPressureValues(normal);
    driver->getTangentPressureValues(tangent);
    driver->getOrientationValues(x, y, z);
    f.setTabletInfo(deviceType, normal, tangent, Vector3f(x, y, z));
    f.setHasTablet(true);
  }
}

void FWxUtilities::convertWxMouseWheelEvent(const wxMouseEvent& w, FMouseWheelEvent& f) {
  convertWxMouseEvent(w, f);
  if (w.GetEventType() != wxEVT_MOUSEWHEEL) return;
  f.setMouseEvent(3);
  f.setScrollType(1);
  // Whole notches, by integer division: a rotation of -240 with a delta of 120 gives -2, and 60
  // gives 0. With a delta of 0 the division is skipped and the rotation of f stays untouched.
  if (w.GetWheelDelta() != 0) f.setWheelRotation(w.GetWheelRotation() / w.GetWheelDelta());
}

wxMouseEvent FWxUtilities::convertMouseEvent(const FMouseEvent& f) {
  wxEventType type = wxEVT_NULL;
  const int button = f.getMouseButton();
  // A press, release or double click needs a button from 1 to 3 to choose its toolkit type. With
  // any other number the type stays wxEVT_NULL, as it does for kinds the switch does not list,
  // such as the wheel's 3.
  const bool knownButton = button >= 1 && button <= 3;
  switch (f.getMouseEvent()) {
    case 1:
    case 2: type = wxEVT_MOTION; break;
    case 4: type = wxEVT_ENTER_WINDOW; break;
    case 5: type = wxEVT_LEAVE_WINDOW; break;
    case 6:
      if (knownButton) type = button == 1 ? wxEVT_LEFT_DOWN : button == 2 ? wxEVT_MIDDLE_DOWN : wxEVT_RIGHT_DOWN;
      break;
    // Kinds 7 and 8 both become a button release, so converting an 8 to the toolkit and back
    // yields a 7.
    case 7:
    case 8:
      if (knownButton) type = button == 1 ? wxEVT_LEFT_UP : button == 2 ? wxEVT_MIDDLE_UP : wxEVT_RIGHT_UP;
      break;
    case 9:
      if (knownButton) type = button == 1 ? wxEVT_LEFT_DCLICK : button == 2 ? wxEVT_MIDDLE_DCLICK : wxEVT_RIGHT_DCLICK;
      break;
    default: break;
  }
  wxMouseEvent w(type);
  w.SetTimestamp(convertTimeStamp(f.getTimeStamp()));
  w.SetPosition(wxPoint(f.getMousePosition().x(), f.getMousePosition().y()));
  w.SetAltDown(f.isAltDown());
  w.SetControlDown(f.isControlDown());
  w.SetMetaDown(f.isMetaDown());
  w.SetShiftDown(f.isShiftDown());
  w.SetLeftDown(f.isMouseLeftDown());
  w.SetMiddleDown(f.isMouseMiddleDown());
  w.SetRightDown(f.isMouseRightDown());
  return w;
}
