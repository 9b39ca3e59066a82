#pragma once

#include "core/Vector3f.h"
#include "kernel/KClass.h"

#include <cstdint>

// Base of a tool's parameters shown in the views (points, angles, distances, vectors ...).
// Registered with the kernel's types, so a drawer tells the kinds apart with castIn.
class VxParam : public virtual KClass {
  K_DECLARE_CLASS(VxParam)

  VxParam() = default;
  ~VxParam() override;
  VxParam(const VxParam&) = delete;
  VxParam& operator=(const VxParam&) = delete;
};

// A vector parameter: a segment from a start to an end point and how it shows. Display types:
// 0 dots at both ends, 1 at the start, 2 at the end, 3 none, 4 and 8 the segment with both
// dots; every other type shows nothing.
class VxVectorParam : public VxParam {
  K_DECLARE_CLASS(VxVectorParam)

  VxVectorParam() = default;
  ~VxVectorParam() override;

  const Vector3f& getStartPoint() const { return m_start; }
  const Vector3f& getEndPoint() const { return m_end; }
  void setStartPoint(const Vector3f& p) { m_start = p; }
  void setEndPoint(const Vector3f& p) { m_end = p; }
  int32_t getDisplayType() const { return m_displayType; }
  void setDisplayType(int32_t type) { m_displayType = type; }

private:
  Vector3f m_start{0.0f, 0.0f, 0.0f};
  Vector3f m_end{0.0f, 0.0f, 0.0f};
  int32_t m_displayType = 4;
};
