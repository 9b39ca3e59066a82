#pragma once

class FModifier;
class wxKeyEvent;
class wxMouseEvent;

// Classifies modifier states the same way everywhere (tools, views, feedback). All static.
class FModifierServer {
public:
  // A selection gesture: Alt is not held (Alt belongs to the camera).
  static bool isSelectionModifier(const FModifier& modifier);
  static bool isSelectionModifier(int mask);
  // The camera gesture: Alt held without Shift.
  static bool isCameraModifier(const FModifier& modifier);
  static bool isCameraModifier(int mask);
  static bool isCameraModifier(const wxKeyEvent& event);
  static bool isCameraModifier(const wxMouseEvent& event);
};
