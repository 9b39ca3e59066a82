#pragma once

class FKeyEvent;
class FModifier;
class FMouseEvent;
class wxKeyEvent;
class wxMouseEvent;

// Classifies modifier states the same way everywhere (tools, views, feedback). All static.
class FModifierServer {
public:
  // Control (the command key) is held.
  static bool isControlCommandDown(const wxKeyEvent& event);
  static bool isControlCommandDown(const wxMouseEvent& event);
  static bool isControlCommandDown(const FModifier& modifier);
  static bool isControlCommandDown(int mask);
  static bool isControlCommandDown(const FMouseEvent& event);
  // Shift, Control or Alt is held; Meta does not count.
  static bool hasModifier(const wxKeyEvent& event);
  static bool hasModifier(const wxMouseEvent& event);
  static bool hasModifier(const FKeyEvent& event);
  static bool hasModifier(const FMouseEvent& event);
  // A mouse action that moves the camera: a wheel turn, the middle button, or the left or
  // right button under the camera modifier; a key event of Alt (307). The framework events
  // answer from their toolkit event (false without one).
  static bool isCameraModifEvent(const wxMouseEvent& event);
  static bool isCameraModifEvent(const wxKeyEvent& event);
  static bool isCameraModifEvent(const FMouseEvent& event);
  static bool isCameraModifEvent(const FKeyEvent& event);
  static bool isSelectionModifier(const FKeyEvent& event);
  static bool isSelectionModifier(const FMouseEvent& event);
  static bool isCameraModifier(const FKeyEvent& event);
  // From the toolkit event; from the event's mask when it has none.
  static bool isCameraModifier(const FMouseEvent& event);
  // A selection gesture: Alt is not held (Alt belongs to the camera).
  static bool isSelectionModifier(const FModifier& modifier);
  static bool isSelectionModifier(int mask);
  // The camera gesture: Alt held without Shift.
  static bool isCameraModifier(const FModifier& modifier);
  static bool isCameraModifier(int mask);
  static bool isCameraModifier(const wxKeyEvent& event);
  static bool isCameraModifier(const wxMouseEvent& event);
};
