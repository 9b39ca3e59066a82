/*
 * Turns a position, a view direction, an up vector and a frustum window into viewing and
 * projection matrices, and uses their product and its inverse to convert between world, normalised
 * and pixel coordinates. Setters only store values, clear the valid flags of the matrices that
 * depend on them and raise events; each matrix is rebuilt when it is next read. Between
 * startEdition and endEdition the events are held back, so that a group of changes is announced
 * once. Matrices are stored column by column, and normalised depth runs from -1 on the near plane
 * to 1 on the far plane.
 */
#include "kernel/KCamera.h"

#include <cmath>

#include "core/BoundingBoxAlgo.h"
#include "core/EnhancedMathFunctions.h"
#include "core/FloatToInt.h"
#include "core/MatRot4f.h"

namespace {

// The float nearest to pi, as the degree conversions of the camera use it.
constexpr float kPiFloat = 3.1415927f;
// sqrt(2) as a float: a normalised length of sqrt(2) spans the view's diagonal.
constexpr float kSqrt2 = 1.4142135f;
// Half of the initial field of view of 20 degrees, in radians.
constexpr double kHalfInitialFovRad = 0.17453294;

void transformPoint(Vector3f& out, const Matrix4f& m, const Vector3f& p) {
  EnhancedMathFunctions::getCurrent()->multMatrixVec3f(out.getValue(), m.getValue(),
                                                       p.getValue());
}

}  // namespace

const float KCamera::INITIAL_NEAR = 0.9f;
const float KCamera::INITIAL_FAR = 5000.0f;
const float KCamera::INITIAL_FOV = 20.0f;
const float KCamera::INITIAL_RATIO = 1.0f;

// The visible volume in normalised coordinates, against which bboxIntersectViewingVolume tests
// projected boxes.
BoundingBox KCamera::m_volumeNSC(Vector3f(-1.0f, -1.0f, -1.0f), Vector3f(1.0f, 1.0f, 1.0f));

KCamera::KCamera() : m_fov(INITIAL_FOV), m_orthoViewSize(10.0f), m_ratio(INITIAL_RATIO) {
  reset();
}

// Takes the cached matrices together with their valid flags, so what was current stays usable
// without recomputing. The edition count comes along too: a copy made inside an edition stays
// silent until its own endEdition brings the count to 0.
KCamera::KCamera(const KCamera& other)
    : KClass(other),
      KEventSource(other),
      m_viewingEventPending(other.m_viewingEventPending),
      m_projEventPending(other.m_projEventPending),
      m_nearFarEventPending(other.m_nearFarEventPending),
      m_matrixEventPending(other.m_matrixEventPending),
      m_renderingCount(other.m_renderingCount),
      m_editionCount(other.m_editionCount),
      m_upVector(other.m_upVector),
      m_position(other.m_position),
      m_viewDirection(other.m_viewDirection),
      m_viewingMatrix(other.m_viewingMatrix),
      m_viewportSize(other.m_viewportSize),
      m_left(other.m_left),
      m_right(other.m_right),
      m_bottom(other.m_bottom),
      m_top(other.m_top),
      m_near(other.m_near),
      m_far(other.m_far),
      m_fov(other.m_fov),
      m_orthoViewSize(other.m_orthoViewSize),
      m_ratio(other.m_ratio),
      m_orthoZoomFactor(other.m_orthoZoomFactor),
      m_viewMode(other.m_viewMode),
      m_projectionMatrix(other.m_projectionMatrix),
      m_matrix(other.m_matrix),
      m_inverseMatrix(other.m_inverseMatrix),
      m_projectionValid(other.m_projectionValid),
      m_viewingValid(other.m_viewingValid),
      m_matrixValid(other.m_matrixValid),
      m_inverseValid(other.m_inverseValid),
      m_glDriver(other.m_glDriver),
      m_cameraModifListeners(other.m_cameraModifListeners) {}

KCamera& KCamera::operator=(const KCamera& other) {
  if (this == &other) return *this;
  // copyCamera leaves out the rendering count and the listeners, so a full assignment adds them
  // here.
  copyCamera(other);
  m_renderingCount = other.m_renderingCount;
  m_cameraModifListeners = other.m_cameraModifListeners;
  return *this;
}

KCamera::~KCamera() = default;

// Makes this camera show the same view but keeps its own listeners and rendering count. Nothing is
// sent. A new field that feeds a matrix must be added here and in the copy constructor, because
// the valid flags are copied as they stand.
void KCamera::copyCamera(const KCamera& other) {
  m_viewingEventPending = other.m_viewingEventPending;
  m_projEventPending = other.m_projEventPending;
  m_nearFarEventPending = other.m_nearFarEventPending;
  m_matrixEventPending = other.m_matrixEventPending;
  m_editionCount = other.m_editionCount;
  m_upVector = other.m_upVector;
  m_position = other.m_position;
  m_viewDirection = other.m_viewDirection;
  m_viewportSize = other.m_viewportSize;
  m_left = other.m_left;
  m_right = other.m_right;
  m_bottom = other.m_bottom;
  m_top = other.m_top;
  m_near = other.m_near;
  m_far = other.m_far;
  m_fov = other.m_fov;
  m_orthoViewSize = other.m_orthoViewSize;
  m_ratio = other.m_ratio;
  m_orthoZoomFactor = other.m_orthoZoomFactor;
  m_viewMode = other.m_viewMode;
  m_viewingMatrix = other.m_viewingMatrix;
  m_projectionMatrix = other.m_projectionMatrix;
  m_matrix = other.m_matrix;
  m_inverseMatrix = other.m_inverseMatrix;
  m_projectionValid = other.m_projectionValid;
  m_viewingValid = other.m_viewingValid;
  m_matrixValid = other.m_matrixValid;
  m_inverseValid = other.m_inverseValid;
  m_glDriver = other.m_glDriver;
}

bool KCamera::isRendering() const { return m_renderingCount > 0; }

void KCamera::startEdition() { ++m_editionCount; }

// Editions nest, and only the end that brings the count back to 0 sends what is pending. Calls
// must be balanced: the setters also compare the count with 0, so a count left above or below it
// keeps them silent.
void KCamera::endEdition() {
  if (--m_editionCount == 0) fireEvents();
}

KGLDriver* KCamera::getGLDriver() const { return m_glDriver; }

void KCamera::reset() {
  m_near = INITIAL_NEAR;
  m_far = INITIAL_FAR;
  m_fov = INITIAL_FOV;
  const float t = static_cast<float>(std::tan(kHalfInitialFovRad));
  // The factor 0.9 matches INITIAL_NEAR: the window's half height is near * tan(half angle), here
  // 0.9 * 0.1763 = 0.1587.
  m_bottom = -0.9f * t;
  m_top = -m_bottom;
  // Must follow the new bottom and top, because setRatio derives left and right from them.
  adjustViewRatio(m_viewportSize);
  m_orthoViewSize = 10.0f;
  m_orthoZoomFactor = 1.0f;
}

// --- viewing -------------------------------------------------------------------------------

void KCamera::setViewing(const Vector3f& position, const Vector3f& direction,
                         const Vector3f& up) {
  // The direction is stored as given, without the normalisation that setViewDirection does, so
  // callers should pass a unit vector. There is no test for equal values: each call invalidates
  // and notifies.
  m_position = position;
  m_viewDirection = direction;
  m_upVector = up;
  viewingModified();
}

void KCamera::setPosition(const Vector3f& position) {
  if (position.equals(m_position)) return;
  m_position = position;
  viewingModified();
}

const Vector3f& KCamera::getPosition() const { return m_position; }

void KCamera::setViewDirection(const Vector3f& direction) {
  Vector3f d = direction;
  // Normalised before the comparison, so that only a change of direction counts: (0, 0, -5) is no
  // change for a camera that already looks along (0, 0, -1).
  d.normalize();
  if (d.equals(m_viewDirection)) return;
  m_viewDirection = d;
  viewingModified();
}

const Vector3f& KCamera::getViewDirection() const { return m_viewDirection; }

void KCamera::setUpVector(const Vector3f& up) {
  if (up.equals(m_upVector)) return;
  m_upVector = up;
  viewingModified();
}

const Vector3f& KCamera::getUpVector() const { return m_upVector; }

const MatAff4f& KCamera::getViewingMatrix() const {
  // Any number of changes between two reads costs one computation. The reference returned is to
  // the cache itself, so its contents change when the matrix is next rebuilt.
  if (!m_viewingValid) computeViewingMatrix();
  return m_viewingMatrix;
}

const Vector2s& KCamera::getViewportSize() const { return m_viewportSize; }

void KCamera::setViewportSize(const Vector2s& size) {
  // Outside an edition this sends two rounds, viewing plus matrix and then projection plus matrix.
  // The frustum ratio is left alone; adjustViewRatio is the call that fits it to a window size.
  m_viewportSize = size;
  viewingModified();
  projectionModified();
}

// --- projection ----------------------------------------------------------------------------

float KCamera::getTop() const { return m_top; }
float KCamera::getBottom() const { return m_bottom; }
float KCamera::getLeft() const { return m_left; }
float KCamera::getRight() const { return m_right; }
float KCamera::getNear() const { return m_near; }
float KCamera::getFar() const { return m_far; }
float KCamera::getViewportRight() const { return m_right; }
float KCamera::getViewportLeft() const { return m_left; }
float KCamera::getViewportTop() const { return m_top; }
float KCamera::getViewportBottom() const { return m_bottom; }

namespace {

// Stores value into field and reports whether it changed.
bool store(float& field, float value) {
  if (field == value) return false;
  field = value;
  return true;
}

}  // namespace

void KCamera::setTop(float top) {
  if (store(m_top, top)) projectionModified();
}
void KCamera::setBottom(float bottom) {
  if (store(m_bottom, bottom)) projectionModified();
}
void KCamera::setLeft(float left) {
  if (store(m_left, left)) projectionModified();
}
void KCamera::setRight(float right) {
  if (store(m_right, right)) projectionModified();
}
// Near and far raise a projection event: the near/far event comes only from nearFarModified,
// which derived cameras call when they fit the planes to the scene.
void KCamera::setNear(float near) {
  if (store(m_near, near)) projectionModified();
}
void KCamera::setFar(float far) {
  if (store(m_far, far)) projectionModified();
}

KCamera::ViewMode KCamera::getViewMode() const { return m_viewMode; }

void KCamera::setViewMode(ViewMode mode) {
  m_viewMode = mode;
  projectionModified();
}

void KCamera::changeViewMode() {
  m_viewMode = m_viewMode == e_perspective ? e_orthographic : e_perspective;
  projectionModified();
}

void KCamera::setOrthoViewSize(float size) {
  m_orthoViewSize = size;
  projectionModified();
}

float KCamera::getOrthoViewSize() const { return m_orthoViewSize; }

// Half the width of the orthographic box before the zoom factor: ratio 1.5 and size 10 give 15.
float KCamera::getOrthoScaleFactor() const { return m_ratio * m_orthoViewSize; }

void KCamera::setRatio(float ratio) {
  // The height stays and the width is derived from it: bottom -0.5, top 0.5 and ratio 2 give left
  // -1 and right 1. An off-centre left or right set earlier is overwritten.
  m_left = m_bottom * ratio;
  m_right = m_top * ratio;
  m_ratio = ratio;
  projectionModified();
}

// Measured on the frustum window, so it follows setLeft or setTop. The stored m_ratio does not,
// and it is the one that sets the orthographic width.
float KCamera::getRatio() const { return (m_right - m_left) / (m_top - m_bottom); }

void KCamera::adjustViewRatio(Vector2s size) {
  // A window without height would divide by zero, so it is treated as square.
  if (size.y() == 0)
    setRatio(1.0f);
  else
    setRatio(static_cast<float>(size.x()) / static_cast<float>(size.y()));
}

void KCamera::setCameraFov(float degrees) {
  // An orthographic view has no opening angle, so the call changes nothing, not even the stored
  // m_fov.
  if (m_viewMode == e_orthographic) return;
  // Half the angle, in radians: 60 degrees give 0.5236, whose tangent 0.577 makes the window at
  // near distance 0.9 run from -0.52 to 0.52.
  const float a = degrees * 0.5f * kPiFloat / 180.0f;
  // A zero angle gives a 90-degree frustum rather than a degenerate one.
  const float k = a == 0.0f ? 1.0f : static_cast<float>(std::tan(static_cast<double>(a)));
  // Saved before it is overwritten, because the width is scaled by new bottom over old bottom:
  // going from -0.5 to -0.25 halves left and right. The old bottom must therefore not be 0.
  const float oldBottom = m_bottom;
  m_fov = degrees;
  m_bottom = -m_near * k;
  m_top = -m_bottom;
  // The width follows the height so that the window keeps its ratio.
  const float q = m_bottom / oldBottom;
  m_left *= q;
  m_right *= q;
  projectionModified();
}

float KCamera::getCameraFov() const {
  // Dividing by half of pi converts to degrees and doubles the half angle in one step: top 0.5196
  // over near 0.9 gives 30 degrees, hence 60. It reads the window rather than m_fov, so setNear
  // and setTop change the result, and it presumes a window centred vertically.
  return static_cast<float>(std::atan(static_cast<double>(getTop() / getNear())) * 180.0 /
                            (kPiFloat / 2.0f));
}

void KCamera::resetCameraFov() { setCameraFov(INITIAL_FOV); }

KCamera::ViewPoint KCamera::getViewpoint() const { return e_perspectiveView; }

const Matrix4f& KCamera::getProjectionMatrix() const {
  if (!m_projectionValid) computeProjectionMatrix();
  return m_projectionMatrix;
}

void KCamera::getCameraMatrices(float* viewing, float* projection) const {
  EnhancedMathFunctions* f = EnhancedMathFunctions::getCurrent();
  // Either pointer may be null when that matrix is not wanted; otherwise it must have room for 16
  // floats.
  if (viewing) f->copyMat4fTo(viewing, getViewingMatrix().getValue());
  if (projection) f->copyMat4fTo(projection, getProjectionMatrix().getValue());
}

const Matrix4f& KCamera::getMatrix() const {
  if (!m_matrixValid) computeMatrixAndInv();
  return m_matrix;
}

const Matrix4f& KCamera::getInverseMatrix() const {
  if (!m_inverseValid) computeMatrixAndInv();
  return m_inverseMatrix;
}

void KCamera::getCameraXYZAxis(Vector3f& x, Vector3f& y, Vector3f& z) const {
  const float* m = getViewingMatrix().getValue();
  x.setValue(m[0], m[1], m[2]);
  y.setValue(m[4], m[5], m[6]);
  z.setValue(m[8], m[9], m[10]);
}

void KCamera::computeViewingMatrix() const {
  // The camera's right-hand axis: direction (0, 0, -1) and up (0, 1, 0) give (1, 0, 0). An up
  // vector parallel to the direction makes the product zero and leaves no usable axis.
  Vector3f s = m_viewDirection.cross(m_upVector);
  s.normalize();
  // The camera looks along its own negative z, which the perspective matrix relies on when it
  // takes w from -z.
  const Vector3f back = -m_viewDirection;
  MatRot4f frame;
  frame.setFromAxis2XYZ(s, m_upVector, back, m_position);
  EnhancedMathFunctions::getCurrent()->copyMat4fTo(m_viewingMatrix.getValue(), frame.getValue());
  m_viewingValid = 1;
}

void KCamera::computeProjectionMatrix() const {
  const float n = m_near;
  const float f = m_far;
  float* m = m_projectionMatrix.getValue();
  // The two modes fill different elements, so all are cleared first; otherwise m[11] of a
  // perspective matrix would survive a switch to orthographic.
  for (int i = 0; i < 16; ++i) m[i] = 0.0f;
  if (m_viewMode != e_orthographic) {
    const float l = m_left, r = m_right, b = m_bottom, t = m_top;
    m[0] = 2.0f * n / (r - l);
    m[5] = 2.0f * n / (t - b);
    // These two shift an off-centre window to the middle; they are 0 when left = -right and bottom
    // = -top.
    m[8] = (r + l) / (r - l);
    m[9] = (t + b) / (t - b);
    // With m[14] this maps depth to -1..1 after the division by w. For near 1 and far 3 the
    // elements are -2 and -3: z = -1 gives -1 / 1 = -1, and z = -3 gives 3 / 3 = 1. Near and far
    // must differ.
    m[10] = -(f + n) / (f - n);
    m[11] = -1.0f;
    m[14] = -2.0f * f * n / (f - n);
  } else {
    // A box symmetric about the view axis; the frustum window plays no part here.
    const float h = m_orthoViewSize * m_orthoZoomFactor;
    const float w = m_ratio * h;
    // w and h are half extents: size 10 with zoom 1 shows y from -10 to 10, so m[5] is 0.1.
    m[0] = 2.0f / (2.0f * w);
    m[5] = 2.0f / (2.0f * h);
    // Depth is linear here, as w stays 1. Near 1 and far 3 give -1 and -2, so z = -1 becomes -1
    // and z = -3 becomes 1.
    m[10] = -2.0f / (f - n);
    m[14] = -(f + n) / (f - n);
    m[15] = 1.0f;
  }
  m_projectionValid = 1;
}

void KCamera::computeMatrixAndInv() const {
  EnhancedMathFunctions* f = EnhancedMathFunctions::getCurrent();
  // Fetched through the getters, so that a stale factor is rebuilt before the product uses it.
  const Matrix4f& projection = getProjectionMatrix();
  const MatAff4f& viewing = getViewingMatrix();
  // Projection stands on the left, so a world point goes through the viewing matrix first. Product
  // and inverse are computed together, as every change invalidates both.
  f->multMatrices(m_matrix.getValue(), projection.getValue(), viewing.getValue());
  f->inverseMatrix(m_inverseMatrix.getValue(), m_matrix.getValue());
  m_matrixValid = 1;
  m_inverseValid = 1;
}

void KCamera::computeViewingMatrixGL() const {}

void KCamera::computeProjectionMatrixGL() const {}

// --- coordinates ---------------------------------------------------------------------------

Vector3f KCamera::world2NSC(const Vector3f& p) const { return getMatrix() * p; }

Vector2f KCamera::world2normalized(const Vector3f& p) const {
  const Vector3f q = world2NSC(p);
  return Vector2f(q.x(), q.y());
}

Vector2s KCamera::world2window(const Vector3f& p) const {
  const Vector3f q = getMatrix() * p;
  return getWindowPosition(Vector2f(q.x(), q.y()));
}

Vector2s KCamera::world2window(const Vector3f& p, float& depth) const {
  const Vector3f q = getMatrix() * p;
  // Depth relative to the clipping planes, -1 at near and 1 at far, not a world distance.
  depth = q.z();
  return getWindowPosition(Vector2f(q.x(), q.y()));
}

void KCamera::window2Normalized(Vector2f& out, const short* pixel, const Vector2s& viewport) {
  const float w = static_cast<float>(viewport.x());
  const float h = static_cast<float>(viewport.y());
  // Pixels count down from the top while normalised y points up, hence the reversed sign: in a 200
  // x 100 viewport pixel (50, 25) becomes (-0.5, 0.5). Neither viewport side may be 0.
  out.setValue(2.0f * static_cast<float>(pixel[0]) / w - 1.0f,
               1.0f - 2.0f * static_cast<float>(pixel[1]) / h);
}

void KCamera::normalized2Window(Vector2s& out, const float* ndc, const Vector2s& viewport) {
  const float w = static_cast<float>(viewport.x());
  const float h = static_cast<float>(viewport.y());
  // A point projected from NaN or far outside the window still gets a defined pixel.
  out.setValue(truncateToInt<short>((ndc[0] + 1.0f) * w * 0.5f), truncateToInt<short>((1.0f - ndc[1]) * h * 0.5f));
}

Vector2f KCamera::getNormalizedPosition(const Vector2s& pixel) const {
  Vector2f out;
  window2Normalized(out, pixel.getValue(), getViewportSize());
  return out;
}

Vector2s KCamera::getWindowPosition(const Vector2f& ndc) const {
  Vector2s out;
  normalized2Window(out, ndc.getValue(), getViewportSize());
  return out;
}

void KCamera::getLine3D(QsLine& line, const Vector2s& pixel) const {
  getLine3D(line, getNormalizedPosition(pixel));
}

void KCamera::getLine3D(QsLine& line, const Vector2f& ndc) const {
  // The pixel's line of sight is found by taking its points on the near and far planes back to
  // world space. This works in both view modes. The origin lies on the near plane, not at the
  // camera position, and the direction points away from the viewer.
  const Matrix4f& inverse = getInverseMatrix();
  Vector3f nearPoint;
  Vector3f farPoint;
  transformPoint(nearPoint, inverse, Vector3f(ndc.x(), ndc.y(), -1.0f));
  transformPoint(farPoint, inverse, Vector3f(ndc.x(), ndc.y(), 1.0f));
  Vector3f direction = farPoint - nearPoint;
  direction.normalize();
  line.origin = nearPoint;
  line.direction = direction;
}

// --- measures and tests --------------------------------------------------------------------

float KCamera::getWorldDiagLength(const Vector3f& p) const {
  // The depth of p is kept for both corners, so the result is the world length of the view's
  // diagonal at that depth. In perspective it grows with the distance from the camera.
  const float z = world2NSC(p).z();
  const Matrix4f& inverse = getInverseMatrix();
  Vector3f a;
  Vector3f b;
  transformPoint(a, inverse, Vector3f(1.0f, 1.0f, z));
  transformPoint(b, inverse, Vector3f(-1.0f, -1.0f, z));
  return (a - b).norm();
}

float KCamera::getWorldLengthFromNSCAtPoint(float length, const Vector3f& p) const {
  // The length is taken as a share of the diagonal: where that measures 10 world units, 0.7071
  // gives 5.
  return getWorldDiagLength(p) * length / kSqrt2;
}

float KCamera::getWorldLengthFromPixelAtPoint(float pixels, const Vector3f& p) const {
  const Vector2s& size = getViewportSize();
  const float w = static_cast<float>(size.x());
  const float h = static_cast<float>(size.y());
  const float d = std::sqrt(w * w + h * h);
  if (d <= 0.0f) return 0.0f;
  // In a 300 x 400 viewport the diagonal d is 500 pixels, so 50 pixels come out as a tenth of the
  // world diagonal at p. The sqrt(2) here cancels the division in the function called.
  return getWorldLengthFromNSCAtPoint(pixels * kSqrt2 / d, p);
}

bool KCamera::isFront(const Vector3f& point, const Vector3f& normal) const {
  // In perspective the line of sight differs from point to point; in orthographic views it is the
  // same everywhere.
  const Vector3f v = m_viewMode != e_perspective ? getViewDirection() : point - getPosition();
  // A face is in front when its normal points against the line of sight; the small margin excludes
  // faces seen edge-on. Neither vector is normalised here, so the margin is relative to their
  // lengths.
  return normal.dot(v) < -0.0001f;
}

void KCamera::getBoundingPlane(Plane& plane, const ViewPoint& which) const {
  const Matrix4f m = getMatrix();
  const float* e = m.getValue();
  // Row i of the matrix is (e[i], e[4 + i], e[8 + i], e[12 + i]).
  auto row = [e](int i, float sign, float out[4]) {
    for (int c = 0; c < 4; ++c) out[c] += sign * e[4 * c + i];
  };
  // Starts from the w row, because a visible point satisfies -w <= x, y, z <= w. Adding or
  // subtracting another row yields one side of that test: w + x >= 0 is the left plane, w - x >= 0
  // the right one. The normals therefore point into the view volume.
  float abcd[4] = {e[3], e[7], e[11], e[15]};
  switch (which) {
    case e_front: row(2, 1.0f, abcd); break;
    case e_rear: row(2, -1.0f, abcd); break;
    case e_right: row(0, -1.0f, abcd); break;
    case e_left: row(0, 1.0f, abcd); break;
    case e_top: row(1, -1.0f, abcd); break;
    case e_bottom: row(1, 1.0f, abcd); break;
    // Any other view point names no plane, and the caller's plane stays as it was.
    default: return;
  }
  Vector3f normal(abcd[0], abcd[1], abcd[2]);
  // Taken before normalising, since the constant term must be divided by the same length as the
  // normal.
  const float length = normal.norm();
  normal.normalize();
  plane.normal = normal;
  plane.distance = abcd[3] / length;
}

Vector3f KCamera::getNormalPlane(const Vector3f& v) {
  // The result has a 0 on the axis where v is largest and 1 on the two axes of the plane across
  // it: (0.2, -0.9, 0.1) gives (1, 0, 1). When no axis is strictly the largest of x and y, the xy
  // plane is chosen.
  const float ax = std::fabs(v.x()), ay = std::fabs(v.y()), az = std::fabs(v.z());
  if (ax > ay && ax > az) return Vector3f(0.0f, 1.0f, 1.0f);
  if (ay > ax && ay > az) return Vector3f(1.0f, 0.0f, 1.0f);
  return Vector3f(1.0f, 1.0f, 0.0f);
}

int KCamera::getNormalPlane() const {
  // Turns the mask into a number: 1 for the xy plane, 2 for xz, 3 for yz.
  const Vector3f m = getNormalPlane(getViewDirection());
  if (std::fabs(m.z()) <= 0.0001f) return 1;
  if (std::fabs(m.y()) <= 0.0001f) return 2;
  return 3;
}

Vector3f KCamera::getClosestVectorInNormalPlane(const Vector3f& v) const {
  // Keeps only the larger of v's two components in the plane most square to the view, with sign
  // and length. Looking along z, (3, -5, 1) gives (0, -5, 0). On a tie the later axis wins.
  const Vector3f m = getNormalPlane(m_viewDirection);
  if (m.x() == 0.0f) {
    return std::fabs(v.z()) < std::fabs(v.y()) ? Vector3f(0.0f, v.y(), 0.0f)
                                               : Vector3f(0.0f, 0.0f, v.z());
  }
  if (m.y() == 0.0f) {
    return std::fabs(v.z()) < std::fabs(v.x()) ? Vector3f(v.x(), 0.0f, 0.0f)
                                               : Vector3f(0.0f, 0.0f, v.z());
  }
  return std::fabs(v.y()) < std::fabs(v.x()) ? Vector3f(v.x(), 0.0f, 0.0f)
                                             : Vector3f(0.0f, v.y(), 0.0f);
}

bool KCamera::bboxIntersectViewingVolume(const BoundingBox& box, const Mat4fBase* model) const {
  BoundingBox result;
  // With a model matrix the box is in model coordinates and goes through the model first; null
  // means it is already in world coordinates.
  const Matrix4f transform = model ? getMatrix() * *model : getMatrix();
  const float n = getNear(), f = getFar();
  BoundingBoxAlgo::cameraProjBBox(result, box, transform, (f + n) / (f - n));
  if (!result.isInitialized()) return false;
  const BoundingBox& v = m_volumeNSC;
  for (int axis = 0; axis < 3; ++axis) {
    // One separated axis is enough to reject, and boxes that merely touch count as intersecting.
    // Since the extents of the projected box are compared, a box just outside can still be
    // accepted, so true means possibly visible.
    if (result.getMin()[axis] > v.getMax()[axis] || v.getMin()[axis] > result.getMax()[axis])
      return false;
  }
  return true;
}

// --- editing, rendering and events ---------------------------------------------------------

void KCamera::startRendering() {
  // The hook runs for the outermost call only and before the count rises, so isRendering is still
  // false inside it.
  if (!isRendering()) onStartRendering();
  ++m_renderingCount;
}

void KCamera::endRendering() {
  // Lowered first, so that isRendering is already false inside onEndRendering. Each call needs a
  // matching startRendering.
  --m_renderingCount;
  if (!isRendering()) onEndRendering();
}

void KCamera::onStartRendering() {}

void KCamera::onEndRendering() {}

void KCamera::viewingModified() {
  m_viewingEventPending = true;
  // Cleared before any event goes out, so that a listener reading a matrix gets the new one. The
  // projection does not depend on the viewing values and stays valid.
  m_viewingValid = m_matrixValid = m_inverseValid = 0;
  if (m_editionCount == 0) fireEvents();
}

void KCamera::projectionModified() {
  m_projEventPending = true;
  // The counterpart of viewingModified: here the viewing matrix stays valid, while product and
  // inverse are lost as well.
  m_projectionValid = m_matrixValid = m_inverseValid = 0;
  if (m_editionCount == 0) fireEvents();
}

void KCamera::nearFarModified() {
  m_nearFarEventPending = true;
  m_projectionValid = m_matrixValid = m_inverseValid = 0;
  if (m_editionCount == 0) fireEvents();
}

void KCamera::matrixModified() {
  m_matrixValid = m_inverseValid = 0;
  if (m_editionCount == 0) fireEvents();
}

void KCamera::fireViewingEvent() {
  if (isRendering()) {
    m_viewingEventPending = true;
    return;
  }
  KCameraModifEvent event(this, e_cameraViewingChanged);
  processCameraModifEvent(event);
}

void KCamera::fireProjEvent() {
  if (isRendering()) {
    m_projEventPending = true;
    return;
  }
  KCameraModifEvent event(this, e_cameraProjectionChanged);
  processCameraModifEvent(event);
}

void KCamera::fireNearFarEvent() {
  if (isRendering()) {
    m_nearFarEventPending = true;
    return;
  }
  KCameraModifEvent event(this, e_cameraNearFarChanged);
  processCameraModifEvent(event);
}

void KCamera::fireMatrixEvent() {
  if (isRendering()) {
    m_matrixEventPending = true;
    return;
  }
  KCameraModifEvent event(this, e_cameraMatrixChanged);
  processCameraModifEvent(event);
}

// Projection, near/far, viewing, then one matrix event for all of them.
void KCamera::fireEvents() {
  if (m_projEventPending) fireProjEvent();
  if (m_nearFarEventPending) fireNearFarEvent();
  if (m_viewingEventPending) fireViewingEvent();
  if (m_projEventPending || m_nearFarEventPending || m_viewingEventPending) fireMatrixEvent();
  // Cleared last, because the test for the matrix event still reads these flags.
  m_projEventPending = m_nearFarEventPending = m_viewingEventPending = false;
}

void KCamera::addCameraModifListener(KCameraModifListener* listener) {
  m_cameraModifListeners.addListener(listener);
}

void KCamera::removeCameraModifListener(KCameraModifListener* listener) {
  m_cameraModifListeners.removeListener(listener);
}

void KCamera::processCameraModifEvent(KCameraModifEvent& event) {
  KListenerArray<KCameraModifListener>& list = m_cameraModifListeners;
  list.startReadArray();
  // Read once before the first call, so the loop's length is fixed even if a listener adds
  // another.
  const int n = list.getNumListeners();
  for (int i = 0; i < n; ++i) {
    if (KCameraModifListener* l = list.getListener(i)) l->onCameraModif(event);
  }
  list.endReadArray();
}
