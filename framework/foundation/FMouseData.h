#pragma once

#include "core/Vector2s.h"
#include "core/Vector3f.h"

#include <cstdint>

// What a mouse event and a tool mouse event share: the mouse event code, the button (0 none,
// 1 left, 2 middle, 3 right), the position, and the tablet values (device type 7 means no
// tablet device). The tablet values are read only when the event says it has them.
class FMouseData {
public:
  int getMouseEvent() const { return m_mouseEvent; }
  void setMouseEvent(int mouseEvent) { m_mouseEvent = mouseEvent; }
  int getMouseButton() const { return m_mouseButton; }
  void setMouseButton(int mouseButton) { m_mouseButton = mouseButton; }
  const Vector2s& getMousePosition() const { return m_mousePosition; }
  void setMousePosition(const Vector2s& position) { m_mousePosition = position; }

  void setHasTablet(bool hasTablet) { m_hasTablet = hasTablet; }
  bool hasTablet() const { return m_hasTablet; }
  // Stores the four values; whether they count is setHasTablet's business.
  void setTabletInfo(int deviceType, float normalPressure, float tangentPressure,
                     const Vector3f& orientation);
  // The outputs are written only when the event has tablet values; the result says so.
  bool getTabletInfo(int& deviceType, float& normalPressure, float& tangentPressure,
                     Vector3f& orientation) const;

private:
  int32_t m_mouseEvent = 0;
  int32_t m_mouseButton = 0;
  Vector2s m_mousePosition;
  bool m_hasTablet = false;
  int32_t m_deviceType = 7;
  float m_normalPressure = 0.0f;
  float m_tangentPressure = 0.0f;
  Vector3f m_orientation{0.0f, 1.0f, 0.0f};
};
