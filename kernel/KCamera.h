#pragma once

#include <cstdint>

#include "core/BoundingBox.h"
#include "core/MatAff4f.h"
#include "core/Matrix4f.h"
#include "core/Plane.h"
#include "core/QsLine.h"
#include "core/Vector2f.h"
#include "core/Vector2s.h"
#include "core/Vector3f.h"
#include "kernel/KCameraModifEvent.h"
#include "kernel/KEventSource.h"
#include "kernel/KListenerArray.h"

// Opaque graphic driver of the derived cameras; the kernel only hands the pointer on.
class KGLDriver;

// The kernel's view camera: eye position, view direction and up vector, a perspective frustum or
// an orthographic box, a viewport in pixels and the matrices that follow from them (viewing,
// projection, their product and its inverse), computed lazily and cached. It converts between
// world, normalised screen and window coordinates, casts picking rays, measures world lengths on
// screen and tests boxes against its viewing volume. Changes are announced to its listeners as
// KCameraModifEvent, at once or, inside startEdition/endEdition, once at the outermost end.
// The framework's views derive their cameras from it and override its virtual operations.
class KCamera : public KEventSource {
public:
  enum ViewMode : int32_t { e_perspective = 0, e_orthographic = 1 };
  enum ViewPoint : int32_t {
    e_front = 0,
    e_rear = 1,
    e_right = 2,
    e_left = 3,
    e_top = 4,
    e_bottom = 5,
    e_perspectiveView = 6,
    e_uv = 7
  };

  // The normalised-screen-coordinate cube (-1, -1, -1)..(1, 1, 1).
  static BoundingBox m_volumeNSC;

  KCamera();
  KCamera(const KCamera& other);
  KCamera& operator=(const KCamera& other);
  ~KCamera() override;

  // Copies the state of other (not its rendering count nor its listeners); fires nothing.
  void copyCamera(const KCamera& other);

  virtual bool isRendering() const;
  virtual void startEdition();
  virtual void endEdition();
  virtual KGLDriver* getGLDriver() const;
  virtual void reset();

  // Viewing.
  virtual void setViewing(const Vector3f& position, const Vector3f& direction,
                          const Vector3f& up);
  virtual void setPosition(const Vector3f& position);
  virtual const Vector3f& getPosition() const;
  virtual void setViewDirection(const Vector3f& direction);
  virtual const Vector3f& getViewDirection() const;
  virtual void setUpVector(const Vector3f& up);
  virtual const Vector3f& getUpVector() const;
  virtual const MatAff4f& getViewingMatrix() const;
  virtual const Vector2s& getViewportSize() const;
  virtual void setViewportSize(const Vector2s& size);

  // Projection.
  virtual float getTop() const;
  virtual void setTop(float top);
  virtual float getBottom() const;
  virtual void setBottom(float bottom);
  virtual float getLeft() const;
  virtual void setLeft(float left);
  virtual float getRight() const;
  virtual void setRight(float right);
  virtual float getNear() const;
  virtual void setNear(float near);
  virtual float getFar() const;
  virtual void setFar(float far);
  virtual float getViewportRight() const;
  virtual float getViewportLeft() const;
  virtual float getViewportTop() const;
  virtual float getViewportBottom() const;
  virtual ViewMode getViewMode() const;
  virtual void setViewMode(ViewMode mode);
  virtual const Matrix4f& getProjectionMatrix() const;
  // Copies the viewing and projection matrices (16 floats each); a null pointer skips one.
  virtual void getCameraMatrices(float* viewing, float* projection) const;
  // world to normalised screen coordinates, and its inverse.
  virtual const Matrix4f& getMatrix() const;
  virtual const Matrix4f& getInverseMatrix() const;
  // The world X, Y and Z axes expressed in eye coordinates.
  virtual void getCameraXYZAxis(Vector3f& x, Vector3f& y, Vector3f& z) const;
  virtual void setCameraFov(float degrees);
  virtual float getCameraFov() const;
  virtual void resetCameraFov();
  virtual float getRatio() const;
  virtual ViewPoint getViewpoint() const;

  // Picking rays through a pixel or a normalised screen position, from the near plane outwards.
  virtual void getLine3D(QsLine& line, const Vector2s& pixel) const;
  virtual void getLine3D(QsLine& line, const Vector2f& ndc) const;
  // World length of the view's diagonal at the depth of p.
  virtual float getWorldDiagLength(const Vector3f& p) const;
  // The plane of the viewing volume named by which (0 near ... 5 bottom), normal inwards.
  virtual void getBoundingPlane(Plane& plane, const ViewPoint& which) const;
  // 1, 2 or 3: the XY, XZ or YZ plane across the view direction's dominant axis.
  virtual int getNormalPlane() const;
  virtual Vector3f getClosestVectorInNormalPlane(const Vector3f& v) const;
  // Whether box (moved by model when given) meets the viewing volume.
  virtual bool bboxIntersectViewingVolume(const BoundingBox& box, const Mat4fBase* model) const;
  virtual Vector2s world2window(const Vector3f& p, float& depth) const;
  virtual Vector2s world2window(const Vector3f& p) const;
  virtual Vector2f world2normalized(const Vector3f& p) const;
  virtual Vector3f world2NSC(const Vector3f& p) const;
  virtual Vector2f getNormalizedPosition(const Vector2s& pixel) const;
  virtual Vector2s getWindowPosition(const Vector2f& ndc) const;
  virtual void fireMatrixEvent();
  // Hooks for derived cameras that compute their matrices through the graphics library.
  virtual void computeViewingMatrixGL() const;
  virtual void computeProjectionMatrixGL() const;

  void changeViewMode();
  void setOrthoViewSize(float size);
  float getOrthoViewSize() const;
  float getOrthoScaleFactor() const;
  void setRatio(float ratio);
  void adjustViewRatio(Vector2s size);

  void computeViewingMatrix() const;
  void computeProjectionMatrix() const;
  void computeMatrixAndInv() const;

  // Pixels grow right and down from the top-left corner of the viewport.
  static void window2Normalized(Vector2f& out, const short* pixel, const Vector2s& viewport);
  static void normalized2Window(Vector2s& out, const float* ndc, const Vector2s& viewport);

  float getWorldLengthFromNSCAtPoint(float length, const Vector3f& p) const;
  float getWorldLengthFromPixelAtPoint(float pixels, const Vector3f& p) const;
  // Whether a surface at point with this normal faces the eye.
  bool isFront(const Vector3f& point, const Vector3f& normal) const;
  // Mask of the plane across the dominant axis of v: (0, 1, 1), (1, 0, 1) or (1, 1, 0).
  static Vector3f getNormalPlane(const Vector3f& v);

  void startRendering();
  void endRendering();

  void fireViewingEvent();
  void fireProjEvent();
  void fireNearFarEvent();
  void fireEvents();

  void addCameraModifListener(KCameraModifListener* listener);
  void removeCameraModifListener(KCameraModifListener* listener);
  void processCameraModifEvent(KCameraModifEvent& event);

protected:
  static const float INITIAL_NEAR;
  static const float INITIAL_FAR;
  static const float INITIAL_FOV;
  static const float INITIAL_RATIO;

  virtual void onStartRendering();
  virtual void onEndRendering();
  virtual void nearFarModified();
  virtual void viewingModified();
  virtual void projectionModified();
  virtual void matrixModified();

  bool m_viewingEventPending = false;
  bool m_projEventPending = false;
  bool m_nearFarEventPending = false;
  bool m_matrixEventPending = false;
  int32_t m_renderingCount = 0;
  int32_t m_editionCount = 0;
  Vector3f m_upVector;
  Vector3f m_position;
  Vector3f m_viewDirection;
  mutable MatAff4f m_viewingMatrix;
  Vector2s m_viewportSize;
  float m_left = 0.0f;
  float m_right = 0.0f;
  float m_bottom = 0.0f;
  float m_top = 0.0f;
  float m_near = 0.0f;
  float m_far = 0.0f;
  float m_fov = 0.0f;
  float m_orthoViewSize = 0.0f;
  float m_ratio = 0.0f;
  float m_orthoZoomFactor = 1.0f;
  ViewMode m_viewMode = e_perspective;
  mutable Matrix4f m_projectionMatrix;
  mutable Matrix4f m_matrix;
  mutable Matrix4f m_inverseMatrix;
  // Cache flags; any non-zero value counts as valid (derived cameras store their own codes).
  mutable int32_t m_projectionValid = 0;
  mutable int32_t m_viewingValid = 0;
  mutable int32_t m_matrixValid = 0;
  mutable int32_t m_inverseValid = 0;
  KGLDriver* m_glDriver = nullptr;
  KListenerArray<KCameraModifListener> m_cameraModifListeners;
};
