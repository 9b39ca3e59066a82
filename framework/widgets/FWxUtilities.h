#pragma once

#include "core/Color.h"
#include "framework/foundation/FFont.h"

class FKeyEvent;
class FMouseEvent;
class FMouseWheelEvent;
class wxColour;
class wxFont;
class wxKeyEvent;
class wxMouseEvent;

// Conversions between the framework's values and events and the toolkit's. All static.
class FWxUtilities {
public:
  FWxUtilities() = delete;

  // Each component times 255, truncated and clamped to 0..255; alpha always 255.
  static wxColour convertColor(const Color& color);
  // Components divided by 255, alpha 1.
  static Color convertWxColor(const wxColour& colour);
  static wxFont convertFont(const FFont& font);
  static FFont convertWxFont(const wxFont& font);

  static void convertWxKeyEvent(const wxKeyEvent& w, FKeyEvent& f);
  static wxKeyEvent convertKeyEvent(const FKeyEvent& f);
  // Modifiers come from the live state (FKeyStateReader), not from the toolkit event.
  static void convertWxMouseEvent(const wxMouseEvent& w, FMouseEvent& f);
  static void convertWxMouseWheelEvent(const wxMouseEvent& w, FMouseWheelEvent& f);
  static wxMouseEvent convertMouseEvent(const FMouseEvent& f);

  // The framework key code of a toolkit key code: navigation, numeric-pad and function keys
  // move up by two (the numeric pad's operators by four), page up and page down become 312 and
  // 313.
  static int convertToFkKeyCode(int wxKeyCode);

protected:
  static long convertWxTimeStamp(long stamp) { return stamp; }
  static long convertTimeStamp(long stamp) { return stamp; }
};
