#pragma once

#include "core/Color.h"
#include "core/Vector3f.h"

#include <cstdint>

// One item of debug drawing (a point, a segment, a label) for a host-side debug drawer. The
// values of its two enumerations are the drawer's; the record only carries them. Names and
// texts are cut to 99 characters.
class VxDrawnDebugInfo {
public:
  enum DebugInfoType : int32_t {};
  enum RenderPointType : int32_t {};
  static constexpr int m_textSize = 100;

  VxDrawnDebugInfo() = default;
  VxDrawnDebugInfo(const VxDrawnDebugInfo&) = default;
  VxDrawnDebugInfo& operator=(const VxDrawnDebugInfo&) = default;

  void setType(DebugInfoType type) { m_type = type; }
  void setName(const char16_t* name);
  void setText(const char16_t* text, const Vector3f& position);
  void setPoint(const Vector3f& point) { m_point = point; }
  void setPoint2(const Vector3f& point) { m_point2 = point; }
  void setColor(const Color& color) { m_color = color; }
  void setDrawPointType(RenderPointType type) { m_drawPointType = type; }

  DebugInfoType m_type = DebugInfoType(0);
  char16_t m_name[m_textSize] = {};
  Vector3f m_point;
  Vector3f m_point2;
  Vector3f m_textPosition;
  Color m_color;
  char16_t m_text[m_textSize] = {};
  RenderPointType m_drawPointType = RenderPointType(0);
};
