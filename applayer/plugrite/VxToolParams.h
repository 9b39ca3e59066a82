#pragma once

#include "core/Color.h"
#include "core/Vector3f.h"
#include "applayer/plugrite/VxParam.h"

#include <cstdint>

// A parameter holding one number.
class VxFloatParam : public VxParam {
  K_DECLARE_CLASS(VxFloatParam)

  VxFloatParam() = default;
  ~VxFloatParam() override;

  float getValue() const { return m_value; }
  void setValue(float value) { m_value = value; }

private:
  float m_value = 0.0f;
};

// An angle in degrees (the float value) about an axis: a centre, the point where the angle
// starts, the end point and the axis (normal). init() and setAngle() place the end point on the
// start turned by the angle about the normal through the centre; setEndPoint() places it
// anywhere (a tool showing where the cursor is).
class VxAngleParam : public VxFloatParam {
  K_DECLARE_CLASS(VxAngleParam)

  VxAngleParam() = default;
  ~VxAngleParam() override;

  // The flag is kept for the callers that pass it; the value stays as it is.
  void init(const Vector3f& center, const Vector3f& start, const Vector3f& normal, bool flag);
  void setAngle(float degrees);
  void setEndPoint(const Vector3f& end) { m_end = end; }

  const Vector3f& getCenter() const { return m_center; }
  const Vector3f& getStart() const { return m_start; }
  const Vector3f& getEnd() const { return m_end; }
  const Vector3f& getNormal() const { return m_normal; }

private:
  // The start turned by the value about the normal (the start itself for a zero normal).
  void placeEnd();

  Vector3f m_center{0.0f, 0.0f, 0.0f};
  Vector3f m_start{1.0f, 0.0f, 0.0f};
  Vector3f m_end{1.0f, 0.0f, 0.0f};
  Vector3f m_normal{0.0f, 0.0f, 1.0f};
};

// A length measured from a first point along a support direction: the value is the length, the
// two display points are the ends. End-dot flags: bit 0, a dot at the second point only; bit 1,
// a dot at the first point only (bit 0 wins); neither, both dots.
class VxDistanceParam : public VxFloatParam {
  K_DECLARE_CLASS(VxDistanceParam)

  VxDistanceParam() = default;
  ~VxDistanceParam() override;

  // Value = |second - first|; the support follows second - first unless the points coincide.
  void setPoints(const Vector3f& first, const Vector3f& second);
  const Vector3f& getFirstPoint() const { return m_first; }
  const Vector3f& getSecondPoint() const { return m_second; }
  // Unit direction from the first to the second point.
  const Vector3f& getSupport() const { return m_support; }
  // Lays the measurement out along direction: the second point becomes first + value along it.
  // A zero or non-finite direction leaves the parameter as it is.
  void modifSupport(const Vector3f& direction);

  int32_t getDotFlags() const { return m_dotFlags; }
  void setDotFlags(int32_t flags) { m_dotFlags = flags; }

private:
  Vector3f m_first{0.0f, 0.0f, 0.0f};
  Vector3f m_second{0.0f, 0.0f, 0.0f};
  Vector3f m_support{1.0f, 0.0f, 0.0f};
  int32_t m_dotFlags = 0;
};

// A scale factor of a sweep, shown as a distance laid out across the sweep direction.
class VxSweepScaleParam : public VxDistanceParam {
  K_DECLARE_CLASS(VxSweepScaleParam)

  VxSweepScaleParam() = default;
  ~VxSweepScaleParam() override;

  const Vector3f& getDirection() const { return m_direction; }
  void setDirection(const Vector3f& direction) { m_direction = direction; }

private:
  Vector3f m_direction{0.0f, 0.0f, 1.0f};
};

// A tangent: a vector parameter whose ends carry dots by mode: 0 both, 1 the end point only, 2
// the start point only, any other value none.
class VxTangentParam : public VxVectorParam {
  K_DECLARE_CLASS(VxTangentParam)

  VxTangentParam() = default;
  ~VxTangentParam() override;

  int32_t getDotMode() const { return m_dotMode; }
  void setDotMode(int32_t mode) { m_dotMode = mode; }

private:
  int32_t m_dotMode = 0;
};

// A point of a tool, shown as a point mark of its render type and colour.
class VxPointParam : public VxParam {
  K_DECLARE_CLASS(VxPointParam)

  VxPointParam() = default;
  ~VxPointParam() override;

  const Vector3f& getValue() const { return m_value; }
  void setValue(const Vector3f& p) { m_value = p; }
  int32_t getRenderType() const { return m_renderType; }
  void setRenderType(int32_t type) { m_renderType = type; }
  const Color& getRenderColor() const { return m_renderColor; }
  void setRenderColor(const Color& c) { m_renderColor = c; }

private:
  Vector3f m_value{0.0f, 0.0f, 0.0f};
  int32_t m_renderType = 8;
  Color m_renderColor{1.0f, 0.0f, 0.0f, 1.0f};
};

// A control point of a Bezier curve: its point, its type and its two tangent vectors. The type
// says which tangents the control has.
class VxBezierControl {
public:
  enum Type : int32_t {
    e_corner = 0,     // no tangent
    e_smooth = 1,     // both, aligned
    e_broken = 2,     // both, free
    e_leftOnly = 3,   // the incoming tangent
    e_rightOnly = 4,  // the outgoing tangent
    e_closure = 6,    // closes the curve on its first control; never drawn
  };

  static bool hasLeftTan(int32_t type);
  static bool hasRightTan(int32_t type);

  Vector3f m_point{0.0f, 0.0f, 0.0f};
  Vector3f m_leftTgt{0.0f, 0.0f, 0.0f};
  Vector3f m_rightTgt{0.0f, 0.0f, 0.0f};
  int32_t m_type = e_corner;
};

// The parameter of one Bezier control (its handle in the views).
class VxBezierParam : public VxParam {
  K_DECLARE_CLASS(VxBezierParam)

  VxBezierParam() = default;
  ~VxBezierParam() override;

  int32_t getType() const { return m_control.m_type; }
  void setType(int32_t type) { m_control.m_type = type; }
  const Vector3f& getPoint() const { return m_control.m_point; }
  void setPoint(const Vector3f& p) { m_control.m_point = p; }
  const Vector3f& getLeftTgt() const { return m_control.m_leftTgt; }
  void setLeftTgt(const Vector3f& t) { m_control.m_leftTgt = t; }
  const Vector3f& getRightTgt() const { return m_control.m_rightTgt; }
  void setRightTgt(const Vector3f& t) { m_control.m_rightTgt = t; }
  const VxBezierControl& getControl() const { return m_control; }
  void setControl(const VxBezierControl& control) { m_control = control; }

private:
  VxBezierControl m_control;
};
