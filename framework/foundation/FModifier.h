#pragma once

// Which modifier keys and mouse buttons are held, as a mask: 1 shift, 2 alt, 4 control (also
// the control-or-command key), 8 meta, 16 left, 32 right, 64 middle mouse button. The four low
// bits are the key part (kKeyMask), the three next the mouse part (kMouseMask).
class FModifier {
public:
  enum Bits : int {
    e_shift = 1,
    e_alt = 2,
    e_control = 4,
    e_meta = 8,
    e_mouseLeft = 16,
    e_mouseRight = 32,
    e_mouseMiddle = 64
  };
  static constexpr int kKeyMask = 15;
  static constexpr int kMouseMask = 112;

  FModifier() = default;
  FModifier(int mask) : m_mask(mask) {}

  operator int() const { return m_mask; }
  int getMask() const { return m_mask; }
  void setMask(int mask) { m_mask = mask; }
  // Adds the bits asked for; bits already set stay set.
  void setMask(bool shift, bool control, bool alt);
  void clear() { m_mask = 0; }

  bool noKeyModifierDown() const { return (m_mask & kKeyMask) == 0; }
  // The key part is exactly that one key; mouse bits do not matter.
  bool isOnlyShiftDown() const { return (m_mask & kKeyMask) == e_shift; }
  bool isOnlyAltDown() const { return (m_mask & kKeyMask) == e_alt; }
  bool isOnlyControlDown() const { return (m_mask & kKeyMask) == e_control; }
  bool isOnlyMetaDown() const { return (m_mask & kKeyMask) == e_meta; }
  bool isOnlyControlCommandDown() const { return isOnlyControlDown(); }

  bool isShiftDown() const { return (m_mask & e_shift) != 0; }
  bool isAltDown() const { return (m_mask & e_alt) != 0; }
  bool isControlDown() const { return (m_mask & e_control) != 0; }
  bool isMetaDown() const { return (m_mask & e_meta) != 0; }
  bool isMouseLeftDown() const { return (m_mask & e_mouseLeft) != 0; }
  bool isMouseRightDown() const { return (m_mask & e_mouseRight) != 0; }
  bool isMouseMiddleDown() const { return (m_mask & e_mouseMiddle) != 0; }
  bool isControlCommandDown() const { return isControlDown(); }

  // The shared selection test of the modifier server.
  bool isSelectionModifier() const;

private:
  int m_mask = 0;
};
