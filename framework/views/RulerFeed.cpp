/*
 * Keeps a class-wide reference frame and lets rulers copy it, or take a frame of their own, as the
 * basis for their local axes, working plane and matrices. The global setters record axes, origin
 * and an orientation mode; the current ruler picks them up through the makeCurrentRuler functions.
 * That mode later decides in updatePlaneProjectorAndLocalAxis whether the axes are kept or derived
 * again from the camera. The use functions that take vectors check them before writing and return
 * false on bad input. The last part draws framed labels in window pixels.
 */
#include "framework/views/RulerFeed.h"

#include "core/BoundingBox.h"
#include "core/Color.h"
#include "core/Intersection.h"
#include "core/Matrix4f.h"
#include "core/QsLine.h"
#include "framework/foundation/FStringConvert.h"
#include "framework/foundation/Framework.h"
#include "framework/foundation/Param.h"
#include "framework/views/CameraView.h"
#include "framework/views/FDraw.h"
#include "gldriver/RenderRecords.h"
#include "kernel/KString.h"

#include <cmath>
#include <limits>

Vector3f RulerFeed::m_globalFrameX(1, 0, 0);
Vector3f RulerFeed::m_globalFrameY(0, 1, 0);
Vector3f RulerFeed::m_globalFrameZ(0, 0, 1);
Vector3f RulerFeed::m_globalFrameC;
int RulerFeed::m_globalModeOrient = RulerFeed::e_modeFrame;
int RulerFeed::m_globalModeOrigin = RulerFeed::e_originGiven;
int RulerFeed::m_globalModeAxis = 1;
int RulerFeed::m_globalPlaneType = RulerFeed::YZ;
int RulerFeed::m_globalSnapObjMode = 5;
Vector3f RulerFeed::m_lastOrigin;

namespace {

Vector3f normalised(const Vector3f& v) {
  Vector3f n = v;
  n.normalize();
  return n;
}

bool finiteVector(const Vector3f& v) {
  return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

// A usable axis: finite and not (nearly) zero.
bool usableAxis(const Vector3f& v) { return finiteVector(v) && v.norm() > 1e-6f; }

// The global axis most aligned with v: ties prefer X over Y and both over Z.
const Vector3f& mostAlignedGlobalAxis(const Vector3f& v) {
  // Absolute values make an axis count as aligned whether v runs along it or against it.
  const float dx = std::fabs(v.dot(RulerFeed::m_globalFrameX));
  const float dy = std::fabs(v.dot(RulerFeed::m_globalFrameY));
  const float dz = std::fabs(v.dot(RulerFeed::m_globalFrameZ));
  if (dx >= dy && dx >= dz) return RulerFeed::m_globalFrameX;
  if (dy >= dz) return RulerFeed::m_globalFrameY;
  return RulerFeed::m_globalFrameZ;
}

Vector3f screenImage(const CameraView& camera, const Vector3f& ndc) {
  const Matrix4f& inverse = camera.getInverseMatrix();
  // Subtracting the image of the origin cancels the camera's translation, so what remains is a
  // world direction and not a point.
  Vector3f v = inverse * ndc - inverse * Vector3f(0, 0, 0);
  v.normalize();
  return v;
}

}  // namespace

// ---- Class-wide frame ------------------------------------------------------------------------

void RulerFeed::resetGlobalFrame(const Vector3f* centre) {
  m_globalFrameX = Vector3f(1, 0, 0);
  m_globalFrameY = Vector3f(0, 1, 0);
  m_globalFrameZ = Vector3f(0, 0, 1);
  m_globalFrameC = centre && finiteVector(*centre) ? *centre : Vector3f();
  m_lastOrigin = m_globalFrameC;
  m_globalModeOrient = e_modeFrame;
  m_globalModeOrigin = e_originGiven;
}

// The mode is stored even when the centre is missing or not finite; in that case the previous
// centre stays in force.
void RulerFeed::setGlobalFrameOrigin(int modeOrigin, const Vector3f* centre) {
  if (centre && finiteVector(*centre)) {
    m_globalFrameC = *centre;
    m_lastOrigin = *centre;
  }
  m_globalModeOrigin = modeOrigin;
}

// All three axes are accepted or none, so a bad one cannot leave a mixed frame. They are brought
// to unit length but not made perpendicular to each other.
void RulerFeed::setGlobalFrameOrient(const Vector3f& x, const Vector3f& y, const Vector3f& z) {
  if (!usableAxis(x) || !usableAxis(y) || !usableAxis(z)) return;
  m_globalFrameX = normalised(x);
  m_globalFrameY = normalised(y);
  m_globalFrameZ = normalised(z);
  m_globalModeOrient = e_modeFrame;
}

void RulerFeed::setGlobalFrame(const Vector3f& x, const Vector3f& y, const Vector3f& z,
                               const Vector3f& centre) {
  // The axes are checked here although setGlobalFrameOrient repeats it: that function returns
  // silently on a bad axis, and the new centre would otherwise be paired with the old orientation.
  if (!usableAxis(x) || !usableAxis(y) || !usableAxis(z) || !finiteVector(centre)) return;
  setGlobalFrameOrient(x, y, z);
  m_globalFrameC = centre;
  m_lastOrigin = centre;
}

// Builds Z from the cross product of X and Y, which therefore must not be parallel. For unit
// vectors the length of the cross product is the sine of their angle, hence the 1e-6 limit. The
// third argument is ignored and the centre stays as it is.
void RulerFeed::setGlobalFrameWithXYAndFix(const Vector3f& x, const Vector3f& y,
                                           const Vector3f&) {
  const Vector3f nx = normalised(x), ny = normalised(y);
  if (!usableAxis(x) || !usableAxis(y) || nx.cross(ny).norm() < 1e-6f) return;
  m_globalModeOrient = e_modeXYFixed;
  m_globalFrameX = nx;
  m_globalFrameY = ny;
  m_globalFrameZ = normalised(x.cross(y));
}

// A null type keeps the stored plane type and just switches the mode.
void RulerFeed::setGlobalFrameByFixingPlaneType(const int* type) {
  if (type) m_globalPlaneType = *type;
  m_globalModeOrient = e_modeFixedPlaneType;
}

// No axes are computed here: in this mode a ruler reads them from its camera in
// updatePlaneProjectorAndLocalAxis.
void RulerFeed::setGlobalFrameCameraPlane(const Vector3f* centre) {
  if (centre && finiteVector(*centre)) {
    m_globalFrameC = *centre;
    m_lastOrigin = *centre;
  }
  m_globalModeOrient = e_modeCameraPlane;
}

// Stores the direction as one axis and leaves the other two alone, since in this mode a ruler
// works them out again from the camera whenever it updates.
void RulerFeed::setGlobalFrameWithOneDir(const Vector3f& dir, const Vector3f& centre, int axis) {
  if (!finiteVector(centre)) return;
  setAxis(m_globalFrameX, m_globalFrameY, m_globalFrameZ, axis, dir);
  m_globalFrameC = centre;
  m_lastOrigin = centre;
  m_globalModeAxis = axis;
  m_globalModeOrient = e_modeOneDirection;
}

// Fixes the other two axes from the camera as it stands now, which is why a current camera is
// required.
void RulerFeed::setGlobalFrameWithOneDirAndFix(const Vector3f& dir, const Vector3f& centre,
                                               int axis) {
  CameraView* camera = Framework::getCurrentCameraView();
  if (!camera || !finiteVector(centre)) return;
  setGlobalFrameWithOneDir(dir, centre, axis);
  computeFrameWithOneDirection(m_globalFrameX, m_globalFrameY, m_globalFrameZ, *camera, axis,
                               centre);
  // Replaces the mode set by the call above; with e_modeOneDirection, a ruler would recompute the
  // two axes whenever the view changed and it updated.
  m_globalModeOrient = e_modeOneDirectionFixed;
}

// Also derives the axes from the current camera, but leaves an ordinary frame behind: in
// e_modeFrame the ruler then picks the frame plane that best faces the view.
void RulerFeed::setGlobalFrameUsingOneDir(const Vector3f& dir, const Vector3f& centre, int axis) {
  CameraView* camera = Framework::getCurrentCameraView();
  if (!camera || !finiteVector(centre)) return;
  m_globalFrameC = centre;
  m_lastOrigin = centre;
  computeFrameWithOneDirection(m_globalFrameX, m_globalFrameY, m_globalFrameZ, *camera, axis, dir,
                               centre);
  m_globalModeOrient = e_modeFrame;
}

// Needs permission to change both orientation and origin, otherwise nothing changes. Without a
// centre the origin becomes the camera's target, not the global centre. It is written straight to
// the field so that outputs are computed at most once, in the orientation call.
void RulerFeed::makeCurrentRulerUseGlobalFrame(const Vector3f* centre, bool update) {
  RulerFeed* ruler = Framework::getCurrentRulerFeed();
  CameraView* camera = Framework::getCurrentCameraView();
  if (!ruler || !camera) return;
  if (!ruler->getAllowChangeFrameOrient() || !ruler->getAllowChangeFrameOrigin()) return;
  ruler->m_modeOrigin = m_globalModeOrigin;
  const Vector3f origin = centre ? *centre : camera->getTarget();
  if (finiteVector(origin)) ruler->m_origin = origin;
  ruler->useGlobalFrameOrient(update);
}

void RulerFeed::makeCurrentRulerUseGlobalOrient(bool update) {
  RulerFeed* ruler = Framework::getCurrentRulerFeed();
  if (ruler && ruler->getAllowChangeFrameOrient()) ruler->useGlobalFrameOrient(update);
}

// With update the origin goes through setOrigin; without it the field alone is written, and the
// matrices and plane here keep their former origin until the next update.
void RulerFeed::makeCurrentRulerUseGlobalOrigin(bool update) {
  RulerFeed* ruler = Framework::getCurrentRulerFeed();
  if (!ruler || !ruler->getAllowChangeFrameOrigin()) return;
  ruler->m_modeOrigin = m_globalModeOrigin;
  if (update)
    ruler->setOrigin(m_globalFrameC);
  else
    ruler->m_origin = m_globalFrameC;
}

void RulerFeed::makeCurrentRulerUseGlobalSnapObjMode(bool update) {
  if (RulerFeed* ruler = Framework::getCurrentRulerFeed()) ruler->useGlobalSnapObjMode(update);
}

// Writes the one axis chosen by index 0, 1 or 2. An unusable direction or another index leaves all
// three as they were.
void RulerFeed::setAxis(Vector3f& x, Vector3f& y, Vector3f& z, int axis, const Vector3f& dir) {
  if (!usableAxis(dir)) return;
  switch (axis) {
    case 0: x = normalised(dir); break;
    case 1: y = normalised(dir); break;
    case 2: z = normalised(dir); break;
    default: break;
  }
}

Vector3f RulerFeed::screenRight(const CameraView& camera) {
  return screenImage(camera, Vector3f(1, 0, 0));
}

Vector3f RulerFeed::screenUp(const CameraView& camera) {
  return screenImage(camera, Vector3f(0, 1, 0));
}

// Finds two axes perpendicular to dir, the first leaning as closely as possible towards the global
// axis that best matches screen up. Since b is dir x a, the triple a, b, dir is right-handed. For
// dir = (0,0,1) and reference (0,1,0), a is (0,1,0) and b is (-1,0,0).
void RulerFeed::computeFrameWithOneDirection(Vector3f& a, Vector3f& b, const CameraView& camera,
                                             const Vector3f& dir, const Vector3f&) {
  // This has to be a copy: callers may pass the global axes themselves as a and b, and the
  // reference is still needed after a has been written.
  const Vector3f reference = mostAlignedGlobalAxis(screenUp(camera));
  const Vector3f t = dir.cross(reference);
  if (t.norm() > 0.0001f) {
    a = normalised(dir.cross(t));
    // Crossing with dir twice yields the reference's perpendicular part with its sign reversed, so
    // a is turned back to the reference's side.
    if (a.dot(reference) < 0.0f) a = a * -1.0f;
  } else {
    // When dir is almost parallel to the first reference, their cross product is too short to give
    // a direction, so the axis nearest to screen right is used instead.
    const Vector3f reference2 = mostAlignedGlobalAxis(screenRight(camera));
    Vector3f h = dir.cross(reference2);
    if (h.norm() < 0.0001f) h = dir.cross(reference2.cross(reference));
    h.normalize();
    a = normalised(dir.cross(h));
  }
  b = normalised(dir.cross(a));
}

void RulerFeed::computeFrameWithOneDirection(Vector3f& x, Vector3f& y, Vector3f& z,
                                             const CameraView& camera, int axis,
                                             const Vector3f& extra) {
  // The argument order is a cyclic shift of x, y, z, which keeps the frame right-handed whichever
  // axis is the given one.
  switch (axis) {
    case 0: computeFrameWithOneDirection(y, z, camera, x, extra); break;
    case 1: computeFrameWithOneDirection(z, x, camera, y, extra); break;
    case 2: computeFrameWithOneDirection(x, y, camera, z, extra); break;
    default: break;
  }
}

void RulerFeed::computeFrameWithOneDirection(Vector3f& x, Vector3f& y, Vector3f& z,
                                             const CameraView& camera, int axis,
                                             const Vector3f& dir, const Vector3f& extra) {
  setAxis(x, y, z, axis, dir);
  computeFrameWithOneDirection(x, y, z, camera, axis, extra);
}

// Chooses the plane whose normal is most nearly parallel to n, in either sense. Ties prefer XY,
// then XZ: n = (0.7, 0.7, 0) gives XZ.
int RulerFeed::findPlaneType(const Vector3f& x, const Vector3f& y, const Vector3f& z,
                             const Vector3f& n) {
  const float dx = std::fabs(n.dot(x));
  const float dy = std::fabs(n.dot(y));
  const float dz = std::fabs(n.dot(z));
  if (dz >= dx && dz >= dy) return XY;
  if (dy >= dx) return XZ;
  return YZ;
}

// ---- This ruler's frame ----------------------------------------------------------------------

bool RulerFeed::useFrame(const Vector3f& x, const Vector3f& y, const Vector3f& z,
                         const Vector3f& origin, bool update) {
  if (!usableAxis(x) || !usableAxis(y) || !usableAxis(z) || !finiteVector(origin)) return false;
  const Vector3f nx = normalised(x), ny = normalised(y), nz = normalised(z);
  // The triple product of unit axes is near zero when they lie in one plane; such a frame could
  // not be inverted. Taking the absolute value lets left-handed frames through.
  if (std::fabs(nx.dot(ny.cross(nz))) < 1e-6f) return false;
  m_frameX = nx;
  m_frameY = ny;
  m_frameZ = nz;
  m_origin = origin;
  m_modeOrient = e_modeFrame;
  if (update) computeOutputs();
  return true;
}

void RulerFeed::useGlobalFrameOrigin(bool update) {
  m_modeOrigin = m_globalModeOrigin;
  m_origin = m_globalFrameC;
  if (update) computeOutputs();
}

void RulerFeed::useGlobalFrameOrient(bool update) {
  m_frameX = m_globalFrameX;
  m_frameY = m_globalFrameY;
  m_frameZ = m_globalFrameZ;
  m_modeOrient = m_globalModeOrient;
  // The plane type is copied for this mode alone, because in e_modeFrame it is chosen afresh from
  // the view direction.
  if (m_modeOrient == e_modeFixedPlaneType) m_planeType = m_globalPlaneType;
  if (update) computeOutputs();
}

void RulerFeed::useGlobalSnapObjMode(bool update) {
  m_snapObjMode = m_globalSnapObjMode;
  if (update) computeOutputs();
}

// The frame axes keep their old values until updatePlaneProjectorAndLocalAxis next reads the
// camera.
bool RulerFeed::useCameraPlane(const Vector3f& origin, bool update) {
  if (!finiteVector(origin)) return false;
  m_origin = origin;
  m_modeOrient = e_modeCameraPlane;
  if (update) computeOutputs();
  return true;
}

bool RulerFeed::useOneDirection(const Vector3f& dir, const Vector3f& origin, int axis,
                                bool update) {
  if (!usableAxis(dir) || !finiteVector(origin)) return false;
  m_modeAxis = axis;
  m_modeOrient = e_modeOneDirection;
  setAxis(m_frameX, m_frameY, m_frameZ, axis, dir);
  m_origin = origin;
  if (update) computeOutputs();
  return true;
}

bool RulerFeed::useOneDirectionAndFix(const Vector3f& dir, const Vector3f& origin, int axis,
                                      bool update) {
  if (!usableAxis(dir) || !finiteVector(origin)) return false;
  m_origin = origin;
  m_modeOrient = e_modeOneDirectionFixed;
  m_modeAxis = axis;
  CameraView* camera = Framework::getCurrentCameraView();
  // Without a camera the origin, mode and axis index are already stored and the call still
  // succeeds, but the frame axes are not touched.
  if (!camera) return true;
  // Computed once here, since the fixed mode does not derive these axes again when the camera
  // moves. Without a full update, the local axes, plane and matrices are still refreshed to match.
  computeFrameWithOneDirection(m_frameX, m_frameY, m_frameZ, *camera, axis, dir, origin);
  if (update)
    computeOutputs();
  else
    updatePlaneProjectorAndLocalAxis(*camera);
  return true;
}

bool RulerFeed::useXYAndFix(const Vector3f& x, const Vector3f& y, const Vector3f& origin,
                            bool update) {
  const Vector3f nx = normalised(x), ny = normalised(y);
  // Parallel directions span no plane and would give a zero Z axis, so they are refused before any
  // member is changed.
  if (!usableAxis(x) || !usableAxis(y) || !finiteVector(origin) || nx.cross(ny).norm() < 1e-6f)
    return false;
  m_origin = origin;
  m_modeOrient = e_modeXYFixed;
  CameraView* camera = Framework::getCurrentCameraView();
  if (!camera) return true;
  m_frameX = x;
  m_frameY = y;
  m_frameZ = normalised(x.cross(y));
  if (update)
    computeOutputs();
  else
    updatePlaneProjectorAndLocalAxis(*camera);
  return true;
}

// In this mode the local axes simply repeat the frame axes, and the working plane and plane type
// are left as they were.
bool RulerFeed::useAxisRadius(const Vector3f& axis, const Vector3f& origin, int axisIndex,
                              bool update) {
  if (!usableAxis(axis) || !finiteVector(origin)) return false;
  m_modeOrient = e_modeAxisRadius;
  m_modeAxis = axisIndex;
  setAxis(m_frameX, m_frameY, m_frameZ, axisIndex, axis);
  m_origin = origin;
  if (update) computeOutputs();
  return true;
}

// Stores a local axis with a code naming the frame axis it follows, plus 3 when it runs the
// opposite way. The index must be 0 to 2, as it is not checked.
void RulerFeed::setLocalAxis(int index, int code, const Vector3f& axis) {
  Vector3f* locals[3] = {&m_localX, &m_localY, &m_localZ};
  int* codes[3] = {&m_localXAxis, &m_localYAxis, &m_localZAxis};
  *locals[index] = axis;
  *codes[index] = code;
  const Color* rulers[3] = {&m_red, &m_green, &m_blue};
  const Color* segments[3] = {&m_redCoordSegColor, &m_greenCoordSegColor, &m_blueCoordSegColor};
  const Color* prints[3] = {&m_redTranspPrintColor, &m_greenTranspPrintColor,
                            &m_blueTranspPrintColor};
  // Colour follows the frame axis and not the local slot: code 4, the reversed Y axis, gives 1 and
  // so the green set even when it serves as local X.
  const int set = code % 3;
  m_rulerColor[index] = rulers[set]->getColor3f();
  m_coordSegColor[index] = segments[set]->getColor3f();
  m_printColor[index] = *prints[set];
}

// Builds both directions of the frame and local transforms around the same origin. It must run
// after a change of axes or origin, or the matrices describe the former frame.
void RulerFeed::updateMatrices() {
  m_frameToWorld.setFromXYZ2Axis(m_frameX, m_frameY, m_frameZ, m_origin);
  m_worldToFrame.setFromAxis2XYZ(m_frameX, m_frameY, m_frameZ, m_origin);
  m_localToWorld.setFromXYZ2Axis(m_localX, m_localY, m_localZ, m_origin);
  m_worldToLocal.setFromAxis2XYZ(m_localX, m_localY, m_localZ, m_origin);
}

// Turns the frame into local axes suited to the current view, according to the orientation mode,
// then refreshes the matrices.
void RulerFeed::updatePlaneProjectorAndLocalAxis(CameraView& camera) {
  // Copies of the old axes, taken before setLocalAxis overwrites them, for the change test at the
  // end.
  const Vector3f oldX = m_localX, oldY = m_localY;
  const Vector3f right = screenRight(camera);
  const Vector3f up = screenUp(camera);
  const auto setPlane = [this](const Vector3f& normal) {
    m_plane.setFromNormalPoint(normal, m_origin);
    m_planeProjector.setPlane(m_plane);
  };
  const auto frameAsLocal = [this] {
    setLocalAxis(0, X, m_frameX);
    setLocalAxis(1, Y, m_frameY);
    setLocalAxis(2, Z, m_frameZ);
  };
  switch (m_modeOrient) {
    case e_modeFrame:
    case e_modeFixedPlaneType: {
      if (m_modeOrient == e_modeFrame)
        m_planeType = findPlaneType(m_frameX, m_frameY, m_frameZ, camera.getViewDirection());
      const Vector3f* axes[3] = {&m_frameX, &m_frameY, &m_frameZ};
      // The spanning axes and the normal of each plane type (YZ, XZ, XY); a tie in the
      // comparison with screen right goes to the second spanning axis.
      static const int kSpan[3][3] = {{Y, Z, X}, {X, Z, Y}, {X, Y, Z}};
      // A plane type outside the table is read as XY, which keeps the lookup below within bounds.
      const int type = m_planeType >= YZ && m_planeType <= XY ? m_planeType : XY;
      const int first = kSpan[type][0], second = kSpan[type][1], normal = kSpan[type][2];
      // The spanning axis closer to screen right becomes local X, and signs are then chosen to run
      // right and up. With world axes, type XY, right (0.6, 0.8, 0) and up (-0.8, 0.6, 0), local X
      // is Y with code 1 and local Y is -X with code 3.
      const bool firstWins =
          std::fabs(right.dot(*axes[first])) > std::fabs(right.dot(*axes[second]));
      const int xAxis = firstWins ? first : second;
      const int yAxis = firstWins ? second : first;
      const bool xPlus = right.dot(*axes[xAxis]) > 0.0f;
      const bool yPlus = up.dot(*axes[yAxis]) > 0.0f;
      const Vector3f lx = *axes[xAxis] * (xPlus ? 1.0f : -1.0f);
      const Vector3f ly = *axes[yAxis] * (yPlus ? 1.0f : -1.0f);
      // The normal's sign is taken from the cross product, so the local axes stay right-handed
      // after the swaps and sign changes above.
      const bool zPlus = lx.cross(ly).dot(*axes[normal]) > 0.0f;
      setLocalAxis(0, xPlus ? xAxis : xAxis + 3, lx);
      setLocalAxis(1, yPlus ? yAxis : yAxis + 3, ly);
      setLocalAxis(2, zPlus ? normal : normal + 3, *axes[normal] * (zPlus ? 1.0f : -1.0f));
      setPlane(m_localZ);
      break;
    }
    case e_modeCameraPlane:
      // The ruler's own frame is overwritten with the screen directions at every update, so it
      // turns with the camera.
      m_frameX = right;
      m_frameY = up;
      m_frameZ = normalised(right.cross(up));
      frameAsLocal();
      setPlane(m_frameZ);
      m_planeType = XY;
      break;
    case e_modeOneDirection:
    case e_modeOneDirectionFixed:
    case e_modeXYFixed:
      // Of the three modes sharing this branch, this one alone follows the camera; the fixed ones
      // keep the axes computed when they were set.
      if (m_modeOrient == e_modeOneDirection)
        computeFrameWithOneDirection(m_frameX, m_frameY, m_frameZ, camera, m_modeAxis, m_origin);
      frameAsLocal();
      setPlane(m_frameZ);
      m_planeType = XY;
      break;
    case e_modeAxisRadius:
    default:
      frameAsLocal();
      break;
  }
  updateMatrices();
  // The signal is sent after the matrices are rebuilt, so whatever reacts to it finds them
  // matching the new axes. The comparison is exact, and an unchanged X and Y send nothing.
  if ((!(oldX == m_localX) || !(oldY == m_localY)) && m_localAxesChangedParam)
    m_localAxesChangedParam->toggleBoolValue(this);
}

// Flips the plane normal when it points away from the viewer: (0,0,1) with a camera offset of
// (0,0,-5) gives a dot product of -5 and so (0,0,-1). Without a camera the normal is returned as
// stored.
Vector3f RulerFeed::getNormalTowardCamera(CameraView* camera) const {
  Vector3f normal = m_plane.normal;
  if (camera && normal.dot(camera->getPosition() - camera->getTarget()) < 0.0f)
    normal = normal * -1.0f;
  return normal;
}

float RulerFeed::getWorldLengthFromPixelAtPoint(const CameraView* camera, float pixels,
                                                const Vector3f& point) {
  return camera ? camera->getWorldLengthFromPixelAtPoint(pixels, point) : 0.0f;
}

// Finds where the line through point along dir enters and leaves the visible volume. The work is
// done in the camera's normalised space, where that volume is a simple box, and both ends are
// mapped back to world space.
void RulerFeed::clipInViewingVolume(Vector3f& from, Vector3f& to, const Vector3f& point,
                                    const Vector3f& dir, const CameraView& camera) {
  const Matrix4f& matrix = camera.getMatrix();
  const Vector3f a = matrix * point;
  // A second point along dir is transformed because a direction alone does not pass through a
  // perspective matrix correctly.
  const Vector3f b = matrix * (point + dir * 100.0f);
  QsLine line;
  line.origin = a;
  line.direction = b - a;
  line.direction.normalize();
  // Slightly larger than the unit cube, so that rounding does not lose a line lying on one of its
  // faces.
  const BoundingBox volume(Vector3f(-1.001f, -1.001f, -1.001f), Vector3f(1.001f, 1.001f, 1.001f));
  float tIn = 0.0f;
  float tOut = 0.0f;
  interLineBoundingBox(tIn, tOut, line, volume);
  if (tIn == std::numeric_limits<float>::epsilon()) tIn = 0.0f;
  if (tOut == std::numeric_limits<float>::max()) tOut = 0.0f;
  // When the intersection leaves no usable range, a stretch of 2 to either side of the point is
  // taken, so the result still has length.
  if (tIn == 0.0f && tOut == 0.0f) {
    tIn = -2.0f;
    tOut = 2.0f;
  }
  const Matrix4f& inverse = camera.getInverseMatrix();
  from = inverse * (line.origin + line.direction * tIn);
  to = inverse * (line.origin + line.direction * tOut);
}

namespace {

// One edge pair of a framed label: offset 0 centres, a negative offset ends the box at
// anchor + offset, a positive one starts it there.
void labelEdges(float anchor, float offset, float size, float& low, float& high) {
  // The 3-pixel margins make the box 6 wider than the text in every case. For anchor 100 and size
  // 40, offset 0 gives 77 to 123, offset -10 gives 44 to 90 and offset 10 gives 110 to 156.
  if (offset == 0.0f) {
    low = anchor - size / 2.0f - 3.0f;
    high = anchor + size / 2.0f + 3.0f;
  } else if (offset < 0.0f) {
    high = anchor + offset;
    low = high - size - 6.0f;
  } else {
    low = anchor + offset;
    high = low + size + 6.0f;
  }
}

void setCurrentColour(GraphicDriver& driver, const Color& colour) {
  MaterialRecord material;
  const Vector3f& rgb = colour.getColor3f();
  material.currentColor[0] = rgb.x();
  material.currentColor[1] = rgb.y();
  material.currentColor[2] = rgb.z();
  material.currentColor[3] = colour.getAlpha();
  driver.setRenderState(RS_MATERIAL, 16, &material);
}

}  // namespace

// Draws a filled, outlined box sized to the text, then the text inside it. Measuring and printing
// use the same scale of 1, so the margins come out right.
void RulerFeed::drawEncapsulatedText(const wxString& text, const Vector2s& anchor,
                                     const Vector2s& offset, const Color& textColour,
                                     const Color& fill, const Color& frame, CameraView* camera,
                                     GraphicDriver* driver) {
  if (!camera || !driver) return;
  const KString label = toKString(text);
  float w = 0.0f;
  float h = 0.0f;
  driver->printSize(w, h, 0.0f, 0.0f, 0.0f, 1.0f, label);
  float left, right, top, bottom;
  labelEdges(anchor.x(), offset.x(), w, left, right);
  labelEdges(anchor.y(), offset.y(), h, top, bottom);

  const Vector2s viewport = camera->getViewportSize();
  // Returns before the divisions by the viewport size and before any state is pushed, so nothing
  // has to be undone.
  if (viewport.x() <= 0 || viewport.y() <= 0) return;
  // Converts window pixels to the range -1 to 1, with y reversed because it counts down in the
  // window: at a height of 600, y = 0 becomes 1 and y = 600 becomes -1.
  auto nx = [&](float x) { return 2.0f * x / float(viewport.x()) - 1.0f; };
  auto ny = [&](float y) { return 1.0f - 2.0f * y / float(viewport.y()); };
  const float x0 = nx(left), x1 = nx(right), y0 = ny(top), y1 = ny(bottom);

  driver->pushRenderingState(RS_LIGHT);
  // With both matrices set to identity, the box corners can be given directly in normalised
  // coordinates. Each matrix is pushed first so that the scene's transforms come back afterwards.
  driver->setTransformMode(TRANSFORM_PROJECTION);
  driver->pushTransform();
  driver->setIdentity();
  driver->setTransformMode(TRANSFORM_MODELVIEW);
  driver->pushTransform();
  driver->setIdentity();
  driver->setRenderState(RS_CULLING, 2, nullptr);
  driver->setRenderState(RS_LIGHT, 2, nullptr);
  driver->setRenderState(RS_DEPTH, 1, nullptr);
  driver->setRenderState(RS_DEPTH, 8192, nullptr);
  driver->setRenderState(RS_BLEND, 2, nullptr);
  driver->setRenderState(RS_MODE, 2048, nullptr);
  // The fifth point repeats the first to close the line strip; the filled quad uses just the first
  // four.
  float outline[5 * 3] = {x0, y0, 0, x1, y0, 0, x1, y1, 0, x0, y1, 0, x0, y0, 0};
  setCurrentColour(*driver, fill);
  driver->drawPrimitive(PRIM_QUADS, VERTEX_POSITION, 4, outline);
  setCurrentColour(*driver, frame);
  driver->drawPrimitive(PRIM_LINESTRIP, VERTEX_POSITION, 5, outline);
  // A pop acts on the selected matrix, so the mode is switched before each one.
  driver->setTransformMode(TRANSFORM_PROJECTION);
  driver->popTransform();
  driver->setTransformMode(TRANSFORM_MODELVIEW);
  driver->popTransform();
  driver->setRenderState(RS_DEPTH, 128, nullptr);
  driver->popRenderingState();
  Color colour = textColour;
  // Printing takes window pixels, so it follows the restored transforms. The larger y is the lower
  // edge, and the 3 pixels step inside the margin that labelEdges added.
  driver->print(left + 3.0f, std::max(top, bottom) - 3.0f, 0.0f, 1.0f, colour, label);
  driver->setRenderState(RS_BLEND, 1, nullptr);
}

void RulerFeed::drawEncapsulatedText(const wxString& text, const Vector3f& anchor,
                                     const Vector2s& offset, const Color& textColour,
                                     const Color& fill, const Color& frame, CameraView* camera,
                                     GraphicDriver* driver) {
  // The camera is needed here to project the anchor; a null driver is caught by the
  // window-position overload.
  if (!camera) return;
  drawEncapsulatedText(text, camera->world2window(anchor), offset, textColour, fill, frame,
                       camera, driver);
}

void RulerFeed::draw2DPrimitive(GraphicDriver* driver, PRIMITIVETYPE type, VERTEXTYPE vertexType,
                                uint32_t count, void* vertices, const Vector3f& position) {
  FDraw::drawScreenAnchored(driver, type, vertexType, count, vertices, position);
}
