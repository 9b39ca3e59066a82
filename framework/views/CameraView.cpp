/*
 * Implements an orbit camera on top of KCamera. The pose is held as position, direction and up;
 * latitude, longitude and radius about m_target are worked out from it when needed and turned back
 * by setPolarCoordRad through the sphere matrices. Those matrices contain the target and the
 * sphere axes, so a change to either has to be followed by computeSphereMatrices. Stepped turns
 * and viewpoint changes store an end pose and run smoothStep until finishSmoothMove sets it
 * exactly. The last bounding box is kept so that the near and far planes can be fitted again after
 * a zoom or a change of view mode.
 */
#include "framework/views/CameraView.h"

#include "core/BoundingBoxAlgo.h"
#include "core/Matrix4f.h"
#include "core/QsLine.h"
#include "framework/foundation/FEvent.h"
#include "framework/foundation/Framework.h"
#include "framework/foundation/Param.h"
#include "framework/foundation/Preferences.h"
#include "framework/services/ComponentManager.h"
#include "framework/services/FViewServer.h"
#include "framework/services/FWorkspaceServer.h"
#include "framework/views/FView.h"
#include "framework/views/ViewsInternal.h"
#include "framework/widgets/FContainer.h"
#include "gldriver/GraphicDriver.h"
#include "gldriver/RenderRecords.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

using ViewsInternal::kPi;

namespace {

constexpr float kHalfPi = kPi / 2.0f;
constexpr float kDegToRad = kPi * 0.0055555557f;
constexpr float kRadToDeg = 180.0f / kPi;
// -π/20, or 9° to the side of the front view.
constexpr float kPerspectiveLongitude = -0.15707964f;
constexpr float kStartRadius = 70.0f;
// Equal to kViewAllFactor × 1, the radius viewAll sets for the UV view with its extent of 1.
constexpr float kUVRadius = 3.53553385324144f;
constexpr float kViewAllFactor = 2.82842712474f / 0.8f;
constexpr float kMinDistance = 0.0001f;
constexpr float kMaxDistance = 65535.0f;

bool finite(float a) { return std::isfinite(a); }

// Truncation toward zero, as an integer count of quarter turns.
float quarterTurns(float angle) { return std::trunc(angle / kHalfPi); }

}  // namespace

bool CameraView::s_smoothMoving = true;
float CameraView::s_smoothTime = 0.2f;
bool CameraView::s_specificCentreSet = false;
Vector3f CameraView::s_specificCentre;

void polarToVector(Vector3f& position, Vector3f& direction, Vector3f& up, float latitude,
                   float longitude, float radius) {
  if (radius < 1e-8f) return;
  float cL = std::cos(latitude);
  float sL = std::sin(latitude);
  // At or beyond a pole the exact values replace cos and sin, whose rounding would leave a small
  // sideways part. Latitudes past 90° therefore stop at the pole.
  if (latitude >= kHalfPi) {
    cL = 0.0f;
    sL = 1.0f;
  } else if (latitude <= -kHalfPi) {
    cL = 0.0f;
    sL = -1.0f;
  }
  const float cO = std::cos(longitude);
  const float sO = std::sin(longitude);
  // At latitude 0, longitude 0 and radius 70 this gives direction (0,0,-1), position (0,0,70) and
  // up (0,1,0). At a pole, up still depends on the longitude, so the view keeps a definite heading
  // there.
  direction.setValue(-sO * cL, -sL, -cO * cL);
  direction.normalize();
  position = direction * -radius;
  up.setValue(-sO * sL, cL, -cO * sL);
  up.normalize();
}

void polarToVector(Vector3f& position, Vector3f& direction, Vector3f& up, float latitude,
                   float longitude, float radius, const MatRot4f& m) {
  if (radius < 1e-8f) return;
  Vector3f p;
  Vector3f d;
  Vector3f u;
  polarToVector(p, d, u, latitude, longitude, radius);
  // The position is transformed as a point and so gains the target's offset; direction and up are
  // only turned.
  m.multRightVec3f(position, p);
  m.multRightVec3fAsDir(direction, d);
  m.multRightVec3fAsDir(up, u);
  direction.normalize();
  up.normalize();
}

bool isInRange(float a, float b, float) { return a >= b - 0.00001f && a <= b + 0.00001f; }

CameraView::CameraView() : ParamListener("CameraView") {
  // A preference that is not found leaves a null pointer, so each later use tests it.
  m_freeNear = Preferences::find("camera-free-near");
  m_freeFar = Preferences::find("camera-free-far");
  m_freeNearFar = Preferences::find("camera-free-nearfar");
  m_translationSpeed = Preferences::find("translation-speed");
  m_rotationSpeed = Preferences::find("rotation-speed");
  m_zoomOnMouse = Preferences::find("camera-zoom-on-mouse");
  m_orthoPref = Preferences::find("orthographic-mode");
  KCamera::setViewMode(m_orthoPref && m_orthoPref->getBoolValue() ? e_orthographic
                                                                  : e_perspective);
  if (m_orthoPref) startListening(m_orthoPref);
  m_rotationLocked = false;
  reset();
}

CameraView::~CameraView() = default;

// ---- Kernel camera --------------------------------------------------------------------------

void CameraView::reset() {
  startEdition();
  KCamera::reset();
  m_sphereX.setValue(1, 0, 0);
  m_sphereAxis.setValue(0, 1, 0);
  m_sphereZ.setValue(0, 0, 1);
  m_smoothRunning = false;
  m_elapsed = 0.0f;
  m_target = m_viewpoint == e_uv ? Vector3f(0.5f, 0.5f, 0) : Vector3f(0, 5, 0);
  // Must follow the new target and axes, since setPolarCoordRad in the cases below converts
  // through these matrices.
  computeSphereMatrices();
  switch (m_viewpoint) {
    case e_front:
    case e_rear:
    case e_right:
    case e_left:
      setPolarCoordRad(0.0f, kPerspectiveLongitude, kStartRadius);
      // Set before setViewPoint, which animates in perspective only; a reset thus reaches its
      // viewpoint at once.
      setViewMode(e_orthographic);
      setViewPoint(m_viewpoint, false, false);
      break;
    case e_top:
    case e_bottom:
      // Longitude 0 is set here because viewpointAngles gives top and bottom no longitude of their
      // own.
      setPolarCoordRad(m_viewpoint == e_top ? kHalfPi : -kHalfPi, 0.0f, kStartRadius);
      setViewMode(e_orthographic);
      setViewPoint(m_viewpoint, false, false);
      break;
    case e_uv:
      setPolarCoordRad(0.0f, 0.0f, kUVRadius);
      setViewMode(e_orthographic);
      setViewPoint(e_uv, false, false);
      viewAll(BoundingBox(Vector3f(0, 0, 0), Vector3f(1, 1, 0)));
      break;
    default:
      m_viewpoint = e_perspectiveView;
      setViewMode(e_perspective);
      setPolarCoordRad(0.0f, kPerspectiveLongitude, kStartRadius);
      break;
  }
  endEdition();
}

void CameraView::setViewMode(ViewMode mode) {
  KCamera::setViewMode(mode);
  // With no box recorded yet, this leaves the planes as they are.
  setNearFarPlanesFrom(m_lastBBox);
}

void CameraView::fireMatrixEvent() {
  KCamera::fireMatrixEvent();
  if (ComponentManager* manager = Framework::getComponentManager())
    manager->updatingCameraViewMatrix();
}

void CameraView::setGraphicDriver(GraphicDriver* driver) { m_glDriver = driver; }

GraphicDriver* CameraView::getGraphicDriver() const {
  // Only setGraphicDriver stores a driver here.
  return static_cast<GraphicDriver*>(m_glDriver);
}

void CameraView::computeViewingMatrixGL() const {
  GraphicDriver* driver = getGraphicDriver();
  if (!driver) return;
  ViewRecord view = {};
  // The driver receives eye, looked-at point and up vector, so the direction is turned into a
  // point one direction vector ahead of the eye.
  const Vector3f centre = m_position + m_viewDirection;
  for (int i = 0; i < 3; ++i) {
    view.words[i] = m_position[i];
    view.words[3 + i] = centre[i];
    view.words[6 + i] = m_upVector[i];
  }
  driver->setRenderState(RS_VIEW, 0x4, &view);
  getViewingMatrix();
}

void CameraView::computeProjectionMatrixGL() const {
  GraphicDriver* driver = getGraphicDriver();
  if (!driver) return;
  ViewRecord view = {};
  if (m_viewMode == e_orthographic) {
    // The same box as the kernel's orthographic matrix: the zoom factor is 1 after a reset.
    const float top = m_orthoViewSize * m_orthoZoomFactor;
    const float right = top * m_ratio;
    view.words[0] = -right;
    view.words[1] = right;
    view.words[2] = -top;
    view.words[3] = top;
    view.words[4] = m_near;
    view.words[5] = m_far;
    driver->setRenderState(RS_VIEW, 0x2, &view);
  } else {
    view.words[0] = m_left;
    view.words[1] = m_right;
    view.words[2] = m_bottom;
    view.words[3] = m_top;
    view.words[4] = m_near;
    view.words[5] = m_far;
    driver->setRenderState(RS_VIEW, 0x1, &view);
  }
  getProjectionMatrix();
}

void CameraView::onEndRendering() {
  Framework::startRedrawViews();
  Framework::endRedrawViews(true);
}

void CameraView::display(GraphicDriver* driver) {
  // Null keeps the driver set before.
  if (driver) setGraphicDriver(driver);
  computeViewingMatrixGL();
  computeProjectionMatrixGL();
}

void CameraView::paramChangeCB(Param* param) {
  if (!param || param->getName() != "orthographic-mode" || m_viewpoint == e_uv) return;
  FView* selected = FViewServer::getSelectedView();
  // The preference is shared by the cameras that listen to it, but only the one in the selected
  // view follows the change.
  if (!selected || selected->getCameraView() != this) return;
  if (param->getBoolValue()) {
    startEdition();
    // Snaps to the nearest of pole, horizon and opposite pole: 50° becomes 90° and 30° becomes 0°.
    // Longitude goes to a quarter turn by adding 45° and truncating: 100° gives 145 / 90,
    // truncated to 1, so 90°.
    float latitude = getLatitudeRad();
    if (latitude > kPi / 4.0f)
      latitude = kHalfPi;
    else if (latitude > -kPi / 4.0f)
      latitude = 0.0f;
    else
      latitude = -kHalfPi;
    const float longitude = kHalfPi * quarterTurns(getLongitudeRad() + kPi / 4.0f);
    setPolarCoordRad(latitude, longitude, getRadius());
    setViewMode(e_orthographic);
    endEdition();
  } else {
    setViewMode(e_perspective);
  }
  Framework::redrawViews(true);
}

void CameraView::onContainerResized(FContainerEvent& event) {
  const FContainer* container = event.getContainerSource();
  if (!container) return;
  const Vector2s size(int16_t(container->getWidth()), int16_t(container->getHeight()));
  setViewportSize(size);
  adjustViewRatio(size);
  reshape(nullptr);
}

// ---- Orbit coordinates ----------------------------------------------------------------------

void CameraView::computeSphereMatrices() {
  // Both matrices have m_target as their origin. If one were left stale after a move,
  // setPolarCoordRad would place the camera around the old target.
  m_worldToSphere.setFromAxis2XYZ(m_sphereX, m_sphereAxis, m_sphereZ, m_target);
  m_sphereToWorld.setFromXYZ2Axis(m_sphereX, m_sphereAxis, m_sphereZ, m_target);
}

float CameraView::getRadius() const { return (m_position - m_target).norm(); }

void CameraView::setRadius(float radius) {
  // Written as a negated test so that NaN is refused too. The eye then moves along the unchanged
  // view direction while the target stays put.
  if (!(radius > kMinDistance) || !finite(radius)) return;
  setPosition(m_target - m_viewDirection * radius);
}

float CameraView::getLatitudeRad() const {
  const float d = m_viewDirection.dot(m_sphereAxis);
  const float a = std::asin(d);
  // Rounding can push d slightly past ±1, where asin gives NaN; the sign of d then picks the pole.
  // Looking down makes d negative, which means a positive latitude.
  if (!finite(a)) return d > 0.0f ? -kHalfPi : kHalfPi;
  return std::clamp(-a, -kHalfPi, kHalfPi);
}

float CameraView::getLongitudeRad() const {
  // The angle is taken from the view's side vector, not from the eye's position, so it is still
  // defined at the poles, where the eye lies on the axis. At longitude 0 the side vector equals
  // m_sphereX.
  const Vector3f side = m_viewDirection.cross(m_upVector);
  return m_sphereX.angleOrient(side, m_sphereAxis);
}

float CameraView::getLatitude() const { return getLatitudeRad() * kRadToDeg; }
float CameraView::getLongitude() const { return getLongitudeRad() * kRadToDeg; }

void CameraView::setPolarCoordRad(float latitude, float longitude, float radius) {
  if (!finite(latitude) || !finite(longitude) || !finite(radius) || radius < 1e-8f) return;
  Vector3f position;
  Vector3f direction;
  Vector3f up;
  polarToVector(position, direction, up, latitude, longitude, radius, m_sphereToWorld);
  setViewing(position, direction, up);
}

void CameraView::setPolarCoord(float latitude, float longitude, float radius) {
  setPolarCoordRad(latitude * kDegToRad, longitude * kDegToRad, radius);
}

void CameraView::setLatitudeRad(float latitude) {
  setPolarCoordRad(latitude, getLongitudeRad(), getRadius());
}

void CameraView::setLongitudeRad(float longitude) {
  setPolarCoordRad(getLatitudeRad(), longitude, getRadius());
}

void CameraView::setLatitude(float degrees) { setLatitudeRad(degrees * kDegToRad); }
void CameraView::setLongitude(float degrees) { setLongitudeRad(degrees * kDegToRad); }

void CameraView::setCameraOrbit(float latitudeDegrees, float longitudeDegrees) {
  setPolarCoord(latitudeDegrees, longitudeDegrees, getRadius());
}

void CameraView::setTarget(const Vector3f& target) {
  if (!finite(target.x()) || !finite(target.y()) || !finite(target.z())) return;
  // The eye moves by the same offset as the target, keeping radius and direction. This has to come
  // before m_target is overwritten, since the offset needs the old value.
  setPosition(m_position + (target - m_target));
  m_target = target;
  computeSphereMatrices();
}

void CameraView::setTargetAndPosition(const Vector3f& target, const Vector3f& position) {
  Vector3f direction = target - position;
  if (direction.norm() <= 0.0f || !finite(direction.norm())) return;
  direction.normalize();
  // Up is the sphere axis with its part along the view direction taken out, which keeps the view
  // free of roll. Looking straight along the axis leaves nothing, so -m_sphereZ serves instead;
  // for a view straight down this matches the up vector of latitude 90°, longitude 0.
  Vector3f up = m_sphereAxis - direction * m_sphereAxis.dot(direction);
  if (up.norm() < 0.0001f) {
    const Vector3f z = m_sphereZ * -1.0f;
    up = z - direction * z.dot(direction);
  }
  up.normalize();
  m_target = target;
  setViewing(position, direction, up);
  // A freely placed eye no longer matches a fixed viewpoint such as front or top.
  m_viewpoint = e_perspectiveView;
  computeSphereMatrices();
}

void CameraView::setSphereAxis(const Vector3f& axis) {
  Vector3f a = axis;
  if (a.normalize() <= 0.0f) return;
  // X and Z are turned by the same rotation that links Y to the new axis, so the three sphere axes
  // stay perpendicular. A zero axis was refused above.
  MatRot4f rotation(Vector3f(0, 1, 0), a, Vector3f());
  rotation.multRightVec3fAsDir(m_sphereX, Vector3f(1, 0, 0));
  rotation.multRightVec3fAsDir(m_sphereZ, Vector3f(0, 0, 1));
  m_sphereAxis = a;
  computeSphereMatrices();
}

// ---- Navigation -----------------------------------------------------------------------------

float CameraView::getSpeed() const { return m_rotationSpeed ? m_rotationSpeed->getFloatValue() : 1.0f; }

void CameraView::setSpecificCameraRotationCenter(const Vector3f& point) {
  // Static, so one centre serves all cameras. Removing it clears whatever centre is set, without
  // looking at the point passed.
  s_specificCentre = point;
  s_specificCentreSet = true;
}

void CameraView::removeSpecificCameraRotationCenter(const Vector3f&) { s_specificCentreSet = false; }

void CameraView::hRotateCamera(float angle, bool step) {
  // The rotation lock stops free turns but not stepped ones.
  if (angle == 0.0f || !finite(angle) || (m_rotationLocked && !step)) return;
  if (!step) {
    setLongitudeRad(getLongitudeRad() + angle);
    return;
  }
  const float longitude = getLongitudeRad();
  float target;
  if (angle > 0.0f) {
    // A step uses only the sign of angle and goes to the next quarter turn: from 100° up to 180°
    // or down to 90°. The 0.0001 margin makes a longitude that rounding left just beside a quarter
    // turn count as being on it, so the step does not stop where it began.
    target = kHalfPi * (quarterTurns(longitude + 0.0001f) + 1.0f);
  } else {
    float n = quarterTurns(longitude - 0.0001f);
    // Stepping down from 0 wraps to 270°, as truncation would otherwise give 0 again.
    if (longitude < 0.0001f && n == 0.0f) n = 3.0f;
    target = kHalfPi * n;
  }
  if (s_smoothMoving) {
    const float latitude = getLatitudeRad();
    const float radius = getRadius();
    prepareSmoothOrbitMoving(latitude, longitude, radius, m_target, latitude, target, radius,
                             m_target);
    doSmoothMoving();
  } else {
    setLongitudeRad(target);
  }
}

void CameraView::vRotateCamera(float angle, bool step) {
  if (angle == 0.0f || !finite(angle) || (m_rotationLocked && !step)) return;
  // While a move runs, the latitude counts from where that move will end, not from the pose it is
  // passing through.
  const float latitude = m_smoothRunning ? m_endLatitude : getLatitudeRad();
  if (!step) {
    setLatitudeRad(std::clamp(latitude + angle, -kHalfPi, kHalfPi));
    return;
  }
  // A step knows two goals, the horizon and the upper pole. From 20° any upward step goes to 90°;
  // from -60° a step of 10° still ends below 0 and so goes to the horizon, as do downward steps.
  const float target = (angle > 0.0f && latitude + angle > 0.0f) ? kHalfPi : 0.0f;
  if (s_smoothMoving && m_viewMode == e_perspective) {
    const float longitude = getLongitudeRad();
    const float radius = getRadius();
    prepareSmoothOrbitMoving(getLatitudeRad(), longitude, radius, m_target, target, longitude,
                             radius, m_target);
    doSmoothMoving();
  } else {
    setLatitudeRad(target);
  }
}

void CameraView::rotateCameraWithQuadrant(float dLatitude, float dLongitude) {
  if (m_rotationLocked || !finite(dLatitude) || !finite(dLongitude)) return;
  const float latitude = m_smoothRunning ? m_endLatitude : getLatitudeRad();
  float longitude = m_smoothRunning ? m_endLongitude : getLongitudeRad();
  float latitudeTarget;
  // Latitude goes to the horizon or the upper pole, except that a zero change with a positive
  // latitude keeps it.
  if (latitude + dLatitude <= 0.0f)
    latitudeTarget = 0.0f;
  else if (dLatitude > 0.0f)
    latitudeTarget = kHalfPi;
  else if (dLatitude == 0.0f)
    latitudeTarget = latitude;
  else
    latitudeTarget = 0.0f;
  if (longitude == 6.2831855f || longitude == -6.2831855f) longitude = 0.0f;
  const float l = longitude + dLongitude;
  const float n = quarterTurns(l);
  float longitudeTarget;
  // From 100°, a change of 10° goes to 180° and one of -20° to 0°. From 0°, -10° wraps to 270°. A
  // change of exactly 0 still snaps, taking 100° to 90°.
  if (dLongitude > 0.0f)
    longitudeTarget = kHalfPi * (n + 1.0f);
  else if (l < 0.0f && n == 0.0f)
    longitudeTarget = 3.0f * kHalfPi;
  else
    longitudeTarget = kHalfPi * n;
  const float radius = getRadius();
  if (s_smoothMoving) {
    prepareSmoothOrbitMoving(getLatitudeRad(), getLongitudeRad(), radius, m_target,
                             latitudeTarget, longitudeTarget, radius, m_target);
    doSmoothMoving();
  } else {
    setPolarCoordRad(latitudeTarget, longitudeTarget, radius);
  }
}

void CameraView::rotateCameraAroundPoint(float dLatitude, float dLongitude, const Vector3f& centre,
                                         bool force) {
  if (m_rotationLocked && !force) return;
  if ((dLatitude == 0.0f && dLongitude == 0.0f) || !finite(dLatitude) || !finite(dLongitude))
    return;
  const float latitude = getLatitudeRad();
  // Limits the tilt so that the latitude stays 0.001 radians short of either pole, where the up
  // vector could not be derived from the sphere axis. At latitude 80° the largest upward tilt is
  // about 0.1735 radians.
  const float clamped =
      std::clamp(dLatitude, 0.001f - (kHalfPi + latitude), kHalfPi - latitude - 0.001f);
  Vector3f side = m_upVector.cross(m_viewDirection);
  side.normalize();
  MatRot4f tilt;
  tilt.setRotateAround(side, clamped, centre);
  MatRot4f turn;
  turn.setRotateAround(m_sphereAxis, dLongitude, centre);
  const MatRot4f rotation = turn * tilt;
  Vector3f target;
  Vector3f position;
  // Eye and target turn by the same matrix, so their distance is kept although the centre may be a
  // third point. setTargetAndPosition then derives a fresh up vector.
  rotation.multRightVec3f(target, m_target);
  rotation.multRightVec3f(position, m_position);
  setTargetAndPosition(target, position);
}

void CameraView::hStrafeCamera(float amount) {
  if (!finite(amount)) return;
  Vector3f side = m_upVector.cross(m_viewDirection);
  Vector3f move = getClosestVectorInNormalPlane(side);
  if (move.normalize() <= 0.0f) return;
  const float speed = m_translationSpeed ? m_translationSpeed->getFloatValue() : 1.0f;
  // The move scales with the radius, so panning feels alike near and far: with speed 1, an amount
  // of 1 moves one unit at radius 70 and half a unit at 35. setTarget carries the eye along.
  setTarget(m_target + move * (getRadius() / 70.0f * amount * speed));
}

void CameraView::vStrafeCamera(float amount) {
  if (!finite(amount)) return;
  Vector3f move = getClosestVectorInNormalPlane(m_upVector);
  if (move.normalize() <= 0.0f) return;
  const float speed = m_translationSpeed ? m_translationSpeed->getFloatValue() : 1.0f;
  setTarget(m_target + move * (getRadius() / 70.0f * amount * speed));
}

void CameraView::slideCamera(float amount, const Vector2s* mousePosition) {
  if (!finite(amount)) return;
  amount = std::clamp(amount, -1.0f, 1.0f);
  // The factor applied to the distance: an amount of 0.06 takes a radius of 70 to 65.8, and a
  // negative amount moves away.
  const float k = 1.0f - amount;
  startEdition();
  const float radius = getRadius();
  if (!mousePosition) {
    setRadius(radius * k);
    setOrthoViewSize(getOrthoViewSize() * k);
    setNearFarPlanesFrom(m_lastBBox);
  } else if (m_viewMode == e_orthographic) {
    const Vector2f ndc = getNormalizedPosition(*mousePosition);
    const Matrix4f& inverse = getInverseMatrix();
    // v is the world offset from the centre of the view to the point under the mouse. Moving the
    // target by v × amount while the view size shrinks by k leaves that point at v × k from the
    // centre, so it stays under the mouse.
    const Vector3f v = inverse * Vector3f(ndc.x(), ndc.y(), 0.0f) - inverse * Vector3f(0, 0, 0);
    const float r = radius * k;
    if (r > kMinDistance && r < kMaxDistance) {
      m_target = m_target + v * amount;
      setPosition(m_target - m_viewDirection * r);
      setOrthoViewSize(getOrthoViewSize() * k);
      setNearFarPlanesFrom(m_lastBBox);
      computeSphereMatrices();
    }
  } else {
    QsLine ray;
    getLine3D(ray, getNormalizedPosition(*mousePosition));
    Vector3f direction = ray.direction;
    direction.normalize();
    // The eye travels along the ray through the mouse, and the target is placed k × radius ahead
    // of it in the unchanged view direction. The new radius is thus the same as for a zoom without
    // the mouse.
    const Vector3f position = m_position + direction * (amount * radius);
    const Vector3f target = position + m_viewDirection * (k * radius);
    const float distance = (target - position).norm();
    // A step that would leave the allowed range is dropped whole, not shortened.
    if (distance > kMinDistance && distance < kMaxDistance) {
      m_target = target;
      setPosition(position);
      setOrthoViewSize(getOrthoViewSize() * k);
      setNearFarPlanesFrom(m_lastBBox);
      computeSphereMatrices();
    }
  }
  endEdition();
}

void CameraView::slideCamera_Pref(float amount, const Vector2s* mousePosition) {
  const bool onMouse = m_zoomOnMouse && m_zoomOnMouse->getBoolValue();
  slideCamera(amount, onMouse ? mousePosition : nullptr);
}

void CameraView::viewAll(const BoundingBox& box) {
  if (!box.isInitialized()) return;
  const Vector3f size = box.getMax() - box.getMin();
  Vector3f target = box.getCenter();
  float extent;
  // The extent comes from the box sides that the viewpoint faces: right and left look along x, so
  // they compare y and z.
  switch (m_viewpoint) {
    case e_right:
    case e_left: extent = std::max(size.y(), size.z()); break;
    case e_top:
    case e_bottom: extent = std::max(size.x(), size.z()); break;
    case e_perspectiveView: extent = std::max({size.x(), size.y(), size.z()}); break;
    case e_uv:
      target.setValue(0.5f, 0.5f, 0.0f);
      extent = 1.0f;
      break;
    default: extent = std::max(size.x(), size.y()); break;
  }
  if (!finite(extent)) return;
  startEdition();
  // The target comes first, because setRadius measures from it. For a 10 × 4 × 2 box in the
  // perspective view the extent is 10 and the radius about 35.4.
  setTarget(target);
  setRadius(extent * kViewAllFactor);
  setOrthoViewSize(extent);
  m_lastBBox = box;
  setNearFarPlanesFrom(m_lastBBox);
  endEdition();
}

void CameraView::setNearFarPlanesFrom(const BoundingBox& box) {
  if (!box.isInitialized()) return;
  m_lastBBox = box;
  BoundingBox projected;
  const float ratio = (m_far + m_near) / (m_far - m_near);
  BoundingBoxAlgo::cameraProjBBox(projected, box, Matrix4f(getViewingMatrix()), ratio);
  // The camera looks along negative z, so the nearest point has the largest z. A box from z -5 to
  // -20 gives 5 and 20, widened below to 4.5 and 22.
  float nearPlane = -projected.getMax().z();
  float farPlane = -projected.getMin().z();
  // A negative value means the box reaches behind the eye; the near plane then becomes a small
  // fraction of the far one.
  if (nearPlane < 0.0f) nearPlane = farPlane * 0.0001f;
  if (m_freeNearFar && m_freeNearFar->getBoolValue() && !projected.isInitialized()) {
    if (m_freeNear) nearPlane = m_freeNear->getFloatValue();
    if (m_freeFar) farPlane = m_freeFar->getFloatValue();
  } else {
    nearPlane *= 0.9f;
    farPlane *= 1.1f;
  }
  // A box wholly behind the eye projects to nothing: keep the planes.
  if (!finite(nearPlane) || !finite(farPlane)) return;
  if (nearPlane == m_near && farPlane == m_far) return;
  const float oldNear = m_near;
  startEdition();
  if (nearPlane > 0.0001f) setNear(nearPlane);
  setFar(std::fabs(farPlane));
  const float newNear = m_near;
  // The frustum's sides are measured on the near plane, so they must scale with it or the field of
  // view would change. Moving near from 4.5 to 9 doubles all four.
  if (oldNear != 0.0f && newNear != 0.0f && oldNear != newNear) {
    const float scale = newNear / oldNear;
    m_left *= scale;
    m_right *= scale;
    m_bottom *= scale;
    m_top *= scale;
    projectionModified();
  }
  endEdition();
}

void CameraView::viewpointAngles(ViewPoint viewpoint, float& latitude, float& longitude) const {
  switch (viewpoint) {
    case e_front: latitude = 0.0f, longitude = 0.0f; break;
    case e_rear: latitude = 0.0f, longitude = kPi; break;
    case e_right: latitude = 0.0f, longitude = kHalfPi; break;
    case e_left: latitude = 0.0f, longitude = 3.0f * kHalfPi; break;
    // Top and bottom leave longitude untouched, so the caller's value stands and the view keeps
    // its heading.
    case e_top: latitude = kHalfPi; break;
    case e_bottom: latitude = -kHalfPi; break;
    case e_perspectiveView: latitude = 0.0f, longitude = kPerspectiveLongitude; break;
    case e_uv: latitude = 0.0f, longitude = 0.0f; break;
  }
}

void CameraView::setViewPoint(ViewPoint viewpoint, bool keepLatitude, bool keepLongitude) {
  // A viewpoint chosen during a move starts from that move's end angles, not from the angles in
  // between.
  const float startLatitude = m_smoothRunning ? m_endLatitude : getLatitudeRad();
  const float startLongitude = m_smoothRunning ? m_endLongitude : getLongitudeRad();
  m_viewpoint = viewpoint;
  float latitude = startLatitude;
  float longitude = startLongitude;
  viewpointAngles(viewpoint, latitude, longitude);
  if (keepLatitude) latitude = startLatitude;
  if (keepLongitude) longitude = startLongitude;
  const float radius = getRadius();
  if (s_smoothMoving && m_viewMode == e_perspective) {
    prepareSmoothOrbitMoving(startLatitude, startLongitude, radius, m_target, latitude, longitude,
                             radius, m_target);
  } else {
    // Without animation the end pose is stored directly. m_smoothRunning must be true, or
    // smoothStep would return at once and the camera would not move.
    m_endLatitude = latitude;
    m_endLongitude = longitude;
    m_startRadius = m_endRadius = radius;
    m_startTarget = m_endTarget = m_target;
    m_smoothRunning = true;
  }
  doSmoothMoving();
}

// ---- Smooth moves ---------------------------------------------------------------------------

float CameraView::now() {
  using namespace std::chrono;
  // Time counts from the first call, which keeps the float small enough to resolve fractions of a
  // second; the steady clock ignores changes of the system time.
  static const steady_clock::time_point origin = steady_clock::now();
  return duration<float>(steady_clock::now() - origin).count();
}

void CameraView::prepareSmoothOrbitMoving(float latitude0, float longitude0, float radius0,
                                          const Vector3f& target0, float latitude1,
                                          float longitude1, float radius1,
                                          const Vector3f& target1) {
  // When start and end are equal nothing is stored, so a move already under way keeps its own end
  // pose.
  if (latitude0 == latitude1 && longitude0 == longitude1 && radius0 == radius1 &&
      target0 == target1)
    return;
  m_endLatitude = latitude1;
  m_endLongitude = longitude1;
  m_endRadius = radius1;
  m_startRadius = radius0;
  m_startOrientation.setValue(-latitude0, longitude0, 0.0f);
  m_endOrientation.setValue(-latitude1, longitude1, 0.0f);
  m_startTarget = target0;
  m_endTarget = target1;
  m_startTime = now();
  m_elapsed = 0.0f;
  m_smoothRunning = true;
}

void CameraView::resetSmoothOrbitMoving(float latitude, float longitude) {
  m_endLatitude = latitude;
  m_endLongitude = longitude;
  m_startRadius = m_endRadius = getRadius();
  m_startTarget = m_endTarget = m_target;
  m_smoothRunning = true;
  // No animation runs here: the end values are applied at once, with the current radius and
  // target.
  finishSmoothMove(true);
}

void CameraView::doSmoothMoving() {
  // Blocks until the move is over, repainting the current view after each unfinished step.
  // Switching smooth moving off ends the loop.
  while (smoothStep()) {
    if (FView* view = FWorkspaceServer::getCurrentView()) view->repaint();
    if (!s_smoothMoving) break;
  }
}

bool CameraView::smoothStep() {
  // m_inStep stops a nested call, made while a step is changing the camera, from starting another
  // step.
  if (m_inStep || !m_smoothRunning) return false;
  m_inStep = true;
  bool more = false;
  if (!s_smoothMoving || m_viewMode == e_orthographic) {
    finishSmoothMove(!s_smoothMoving);
  } else {
    m_currentTime = now();
    // Elapsed time cannot run backward, and a value forced to the full duration below is kept for
    // the next step.
    m_elapsed = std::max(m_elapsed, m_currentTime - m_startTime);
    if (m_elapsed > s_smoothTime) {
      finishSmoothMove(true);
    } else {
      // After 0.05 of 0.2 seconds t is 0.25, so the radius is a quarter of the end value plus
      // three quarters of the start. A duration of 0 gives 0 instead of a division by zero.
      const float t = s_smoothTime > 0.0f ? m_elapsed / s_smoothTime : 0.0f;
      Quaternion orientation;
      orientation.setSLERP(m_startOrientation, m_endOrientation, t);
      // An interpolated quaternion near zero length has no usable direction. This step leaves the
      // pose alone and jumps the clock to the end of the move.
      if (orientation.norm() < 0.0001f) {
        m_elapsed = s_smoothTime;
      } else {
        orientation.normalize();
        const float radius = t * m_endRadius + (1.0f - t) * m_startRadius;
        const Vector3f target = m_endTarget * t + m_startTarget * (1.0f - t);
        Vector3f up = orientation.applyOn(Vector3f(0, 1, 0));
        Vector3f direction = orientation.applyOn(Vector3f(0, 0, -1));
        up.normalize();
        direction.normalize();
        const Vector3f offset = direction * -radius;
        // Comes before the conversions below, since it rebuilds m_sphereToWorld around the
        // interpolated target.
        setTarget(target);
        Vector3f position;
        Vector3f worldDirection;
        Vector3f worldUp;
        m_sphereToWorld.multRightVec3f(position, offset);
        m_sphereToWorld.multRightVec3fAsDir(worldDirection, direction);
        m_sphereToWorld.multRightVec3fAsDir(worldUp, up);
        setViewing(position, worldDirection, worldUp);
      }
      more = true;
    }
  }
  m_inStep = false;
  return more;
}

void CameraView::finishSmoothMove(bool requestIdle) {
  if (requestIdle) Framework::requestMoreIdle(false);
  m_smoothRunning = false;
  // The stored end values are applied directly, so no interpolation error remains. The angles are
  // set around the present target, and setTarget then shifts eye and target together, which keeps
  // them.
  setPolarCoordRad(m_endLatitude, m_endLongitude, m_endRadius);
  setTarget(m_endTarget);
  fireViewingEvent();
  fireMatrixEvent();
  Framework::redrawViews(true);
}
