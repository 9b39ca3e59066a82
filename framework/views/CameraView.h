#pragma once

#include "core/BoundingBox.h"
#include "core/MatRot4f.h"
#include "core/Quaternion.h"
#include "core/Vector2s.h"
#include "core/Vector3f.h"
#include "framework/foundation/FEventListener.h"
#include "framework/foundation/ParamListener.h"
#include "kernel/KCamera.h"

class GraphicDriver;
class Param;

// The plain kernel camera under the view camera.
class CameraViewBase : public KCamera {
public:
  CameraViewBase() = default;
};

// Position, direction and up of a camera at latitude / longitude (radians) on a sphere of the
// given radius around the origin; nothing for a radius below 1e-8. The position is relative to
// the target.
void polarToVector(Vector3f& position, Vector3f& direction, Vector3f& up, float latitude,
                   float longitude, float radius);
// The same, then direction and up moved as directions and the position as a point by m.
void polarToVector(Vector3f& position, Vector3f& direction, Vector3f& up, float latitude,
                   float longitude, float radius, const MatRot4f& m);
// a within 0.00001 of b, ends included; the third argument is not used.
bool isInRange(float a, float b, float c);

// The camera of one 3-D view: a kernel camera that orbits a target on a sphere (latitude,
// longitude, radius in a sphere frame whose vertical axis can be chosen), with the navigation
// of the views (orbit, step rotations to the principal viewpoints, strafe, zoom toward the
// mouse, framing a box, automatic near and far planes, orthographic mode) and smooth moves.
// Angles are radians unless a name says degrees (getLatitude, setPolarCoord, ...).
class CameraView : public CameraViewBase, public ParamListener, public FContainerListener {
public:
  CameraView();
  ~CameraView() override;

  // KCamera.
  void reset() override;
  void setViewMode(ViewMode mode) override;
  ViewPoint getViewpoint() const override { return m_viewpoint; }
  void fireMatrixEvent() override;
  void computeViewingMatrixGL() const override;
  void computeProjectionMatrixGL() const override;

  virtual void display(GraphicDriver* driver);
  virtual void reshape(GraphicDriver*) {}
  virtual const Vector3f& getTarget() const { return m_target; }
  virtual float getRadius() const;
  virtual const Vector3f& getSphereAxis() const { return m_sphereAxis; }
  virtual float getLatitude() const;
  virtual float getLatitudeRad() const;
  virtual float getLongitude() const;
  virtual float getLongitudeRad() const;
  virtual void setLastBoundingBox(const BoundingBox& box) { m_lastBBox = box; }
  virtual const BoundingBox& getLastBoundingBox() const { return m_lastBBox; }
  // The driver is the kernel camera's (getGLDriver), so whatever asks the current camera for
  // its driver finds the view's.
  virtual void setGraphicDriver(GraphicDriver* driver);
  virtual GraphicDriver* getGraphicDriver() const;

  // ParamListener, FContainerListener.
  void paramChangeCB(Param* param) override;
  void onContainerResized(FContainerEvent& event) override;

  // Orbit coordinates.
  void setRadius(float radius);
  void setPolarCoordRad(float latitude, float longitude, float radius);
  void setPolarCoord(float latitude, float longitude, float radius);
  void setLatitudeRad(float latitude);
  void setLongitudeRad(float longitude);
  void setLatitude(float degrees);
  void setLongitude(float degrees);
  void setCameraOrbit(float latitudeDegrees, float longitudeDegrees);
  void setTarget(const Vector3f& target);
  void setTargetAndPosition(const Vector3f& target, const Vector3f& position);
  void setSphereAxis(const Vector3f& axis);
  const MatRot4f& getSphereToWorld() const { return m_sphereToWorld; }

  // Navigation.
  void hRotateCamera(float angle, bool step);
  void vRotateCamera(float angle, bool step);
  void rotateCameraWithQuadrant(float dLatitude, float dLongitude);
  void rotateCameraAroundPoint(float dLatitude, float dLongitude, const Vector3f& centre,
                               bool force);
  void hStrafeCamera(float amount);
  void vStrafeCamera(float amount);
  // mousePosition (window pixels) may be null.
  void slideCamera(float amount, const Vector2s* mousePosition);
  void zoomCamera(float amount, const Vector2s* mousePosition) { slideCamera(amount, mousePosition); }
  // Pass the mouse position only when "camera-zoom-on-mouse" is true.
  void slideCamera_Pref(float amount, const Vector2s* mousePosition);
  void zoomCamera_Pref(float amount, const Vector2s* mousePosition) {
    slideCamera_Pref(amount, mousePosition);
  }
  void viewAll(const BoundingBox& box);
  void setNearFarPlanesFrom(const BoundingBox& box);
  void setViewPoint(ViewPoint viewpoint, bool keepLatitude, bool keepLongitude);
  // Only the name of the viewpoint, the camera staying where it is (a stored camera read back).
  void setStoredViewpoint(ViewPoint viewpoint) { m_viewpoint = viewpoint; }
  void lockRotate(bool locked) { m_rotationLocked = locked; }
  bool getLockRotate() const { return m_rotationLocked; }
  // "rotation-speed", or 1 without it.
  float getSpeed() const;

  static void setSpecificCameraRotationCenter(const Vector3f& point);
  static void removeSpecificCameraRotationCenter(const Vector3f& point);
  static bool hasSpecificCameraRotationCenter() { return s_specificCentreSet; }
  static const Vector3f& getSpecificCameraRotationCenter() { return s_specificCentre; }

  // Smooth moves.
  static void enableSmoothMoving() { s_smoothMoving = true; }
  static void disableSmoothMoving() { s_smoothMoving = false; }
  static bool isSmoothMovingEnabled() { return s_smoothMoving; }
  static void setSmoothMaxTime(float seconds) { s_smoothTime = seconds; }
  static float getSmoothMaxTime() { return s_smoothTime; }
  void prepareSmoothOrbitMoving(float latitude0, float longitude0, float radius0,
                                const Vector3f& target0, float latitude1, float longitude1,
                                float radius1, const Vector3f& target1);
  void resetSmoothOrbitMoving(float latitude, float longitude);
  // Drives the running move to its end, repainting the current view between steps.
  void doSmoothMoving();
  bool isSmoothMoving() const { return m_smoothRunning; }

protected:
  void onStartRendering() override {}
  void onEndRendering() override;
  void computeSphereMatrices();
  // One step of a smooth move; true while there is more to do.
  bool smoothStep();
  void finishSmoothMove(bool requestIdle);
  // Seconds on the monotonic clock.
  static float now();
  void viewpointAngles(ViewPoint viewpoint, float& latitude, float& longitude) const;

  Vector3f m_target;
  Vector3f m_sphereX{1, 0, 0};
  Vector3f m_sphereAxis{0, 1, 0};
  Vector3f m_sphereZ{0, 0, 1};
  MatRot4f m_worldToSphere;
  MatRot4f m_sphereToWorld;
  Param* m_orthoPref = nullptr;
  ViewPoint m_viewpoint = e_front;
  BoundingBox m_lastBBox;
  bool m_rotationLocked = false;
  bool m_smoothRunning = false;
  Quaternion m_startOrientation;
  Quaternion m_endOrientation;
  float m_startRadius = 0.0f;
  float m_endRadius = 0.0f;
  float m_endLatitude = 0.0f;
  float m_endLongitude = 0.0f;
  Vector3f m_startTarget;
  Vector3f m_endTarget;
  float m_startTime = 0.0f;
  float m_elapsed = 0.0f;
  float m_currentTime = 0.0f;
  bool m_inStep = false;
  Param* m_freeNear = nullptr;
  Param* m_freeFar = nullptr;
  Param* m_freeNearFar = nullptr;
  Param* m_translationSpeed = nullptr;
  Param* m_rotationSpeed = nullptr;
  Param* m_zoomOnMouse = nullptr;

  static bool s_smoothMoving;
  static float s_smoothTime;
  static bool s_specificCentreSet;
  static Vector3f s_specificCentre;
};
