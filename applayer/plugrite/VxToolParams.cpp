/*
 * Derives the display points of angle and distance parameters from their values, or the value from
 * the points, and tells which tangents a Bezier control type has.
 */
#include "applayer/plugrite/VxToolParams.h"

#include "core/MatRot4f.h"

#include <cmath>

K_DEFINE_CLASS(VxFloatParam, "VxFloatParam", VxParam)
K_DEFINE_CLASS(VxAngleParam, "VxAngleParam", VxFloatParam)
K_DEFINE_CLASS(VxDistanceParam, "VxDistanceParam", VxFloatParam)
K_DEFINE_CLASS(VxSweepScaleParam, "VxSweepScaleParam", VxDistanceParam)
K_DEFINE_CLASS(VxTangentParam, "VxTangentParam", VxVectorParam)
K_DEFINE_CLASS(VxPointParam, "VxPointParam", VxParam)
K_DEFINE_CLASS(VxBezierParam, "VxBezierParam", VxParam)

VxFloatParam::~VxFloatParam() = default;
VxAngleParam::~VxAngleParam() = default;
VxDistanceParam::~VxDistanceParam() = default;
VxSweepScaleParam::~VxSweepScaleParam() = default;
VxTangentParam::~VxTangentParam() = default;
VxPointParam::~VxPointParam() = default;
VxBezierParam::~VxBezierParam() = default;

// The angle already held is applied to the new geometry: with 180, centre (0, 0, 0), start (1, 0,
// 0) and normal (0, 0, 1), the end lands at about (-1, 0, 0).
void VxAngleParam::init(const Vector3f& center, const Vector3f& start, const Vector3f& normal, bool) {
  m_center = center;
  m_start = start;
  m_normal = normal;
  placeEnd();
}

void VxAngleParam::setAngle(float degrees) {
  // The inherited setValue does not move the end point, so placeEnd has to follow it.
  setValue(degrees);
  placeEnd();
}

void VxAngleParam::placeEnd() {
  Vector3f axis = m_normal;
  if (axis.normalize() == 0.0f || !std::isfinite(getValue())) {
    m_end = m_start;
    return;
  }
  MatRot4f turn;
  turn.setRotateAround(axis, getValue() * float(M_PI / 180.0), m_center);
  m_end = turn * m_start;
}

void VxDistanceParam::setPoints(const Vector3f& first, const Vector3f& second) {
  m_first = first;
  m_second = second;
  Vector3f d = second - first;
  const float length = d.normalize();
  setValue(length);
  // From (1, 0, 0) to (1, 3, 4) the value is 5 and the support (0, 0.6, 0.8). Coincident points
  // give value 0 and keep the previous support.
  if (length > 0.0f && std::isfinite(length)) m_support = d;
}

void VxDistanceParam::modifSupport(const Vector3f& direction) {
  Vector3f d = direction;
  const float length = d.normalize();
  if (!(length > 0.0f) || !std::isfinite(length)) return;
  m_support = d;
  // The first point and the value stay: first (1, 0, 0), value 5 and direction (0, 0, 2) put the
  // second point at (1, 0, 5).
  m_second = m_first + d * getValue();
}

// Corner and closure controls, and any unlisted type, have neither tangent.
bool VxBezierControl::hasLeftTan(int32_t type) {
  return type == e_smooth || type == e_broken || type == e_leftOnly;
}

bool VxBezierControl::hasRightTan(int32_t type) {
  return type == e_smooth || type == e_broken || type == e_rightOnly;
}
