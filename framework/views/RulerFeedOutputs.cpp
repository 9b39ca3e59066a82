// The ruler's values: life cycle, parameters, precision, the output computation and the
// conversions between world and relative coordinates.
#include "framework/foundation/Framework.h"
#include "framework/foundation/Param.h"
#include "framework/foundation/Preferences.h"
#include "framework/services/ComponentManager.h"
#include "framework/services/FModifierServer.h"
#include "framework/services/MouseManager.h"
#include "framework/views/CameraView.h"
#include "framework/views/FView.h"
#include "framework/views/RulerFeed.h"
#include "framework/views/Tool.h"
#include "kernel/KCameraServer.h"

#include <cmath>
#include <limits>

// Kept in step with the two integers below: the value is mantissa times ten to the power, so 1 and
// 0 give 1.0. It is static, so a change made through one ruler is the starting point of the next
// one's computePrecision().
float RulerFeed::m_askedPrecision = 1.0f;
int RulerFeed::m_askedPrecisionMant = 1;
int RulerFeed::m_askedPrecisionPower = 0;
// The two limits stop the keypad changes in increaseGraduation() and decreaseGraduation();
// setAskedPrecision() does not apply them.
float RulerFeed::m_precisionLimitInf = 0.02f;
float RulerFeed::m_precisionLimitSup = 10.0f;
QsArray<float> RulerFeed::m_gradSizeMask1;
QsArray<float> RulerFeed::m_gradSizeMask5;
RulerFeed::RulerValues RulerFeed::m_staticRulerInputs;
bool RulerFeed::s_firstRulerDone = false;

namespace {

// Both tables share one order, and the sequence axis is the index plus one: 1 horizontal, 2
// vertical, 3 both. Reordering one table alone would break the mirroring done in paramChangeCB().
const char* const kSequenceChoices[3] = {"ruler-horizontal", "ruler-vertical", "ruler-2-axis"};
const char* const kConstraintChoices[3] = {"ruler-x", "ruler-y", "ruler-xy"};

// Guards the entry points that take a point from outside: one NaN or infinite coordinate would
// spread through the dot products and into the published point.
bool finitePoint(const Vector3f& v) {
  return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

// A preference that is missing or of another type counts as false.
bool boolPreference(const char* key) {
  Param* p = Preferences::find(key);
  return p && p->getType() == Param::e_bool && p->getBoolValue();
}

// The class-wide parameters, made on first use and kept for the whole run: never deleted, so
// that a ruler let go late at exit still finds them.
Param* makeStringChoices(const char* name, const char* help, const char* const* choices,
                         int count, const char* value, int appearance) {
  auto* p = new Param(name, Param::e_string, help, 0);
  for (int i = 0; i < count; ++i) p->addString(choices[i], -1);
  p->stringSetConfig(value, 2);
  p->setMultiStringAppearance(appearance);
  return p;
}

}  // namespace

Param* RulerFeed::getStaticConstraintParam() {
  static Param* const param = makeStringChoices(
      "ruler-constraint", "ruler-constraint-ttip", kConstraintChoices, 3, "ruler-xy", 2);
  return param;
}

Param* RulerFeed::getWorkingPlaneParam() {
  static const char* const kChoices[3] = {"cp-working-plane-off", "cp-working-plane-on-turn",
                                          "cp-working-plane-on"};
  static Param* const param =
      makeStringChoices("working-plane-tool-param", "working-plane-tool-param-help", kChoices, 3,
                        "cp-working-plane-off", 6);
  return param;
}

Param* RulerFeed::getCameraPlaneParam() {
  static Param* const param = [] {
    auto* p =
        new Param("camera-plane-tool-param", Param::e_bool, "camera-plane-tool-param-help", 0);
    p->boolSetConfig(false, 2);
    p->addString("cp-camera-plane-off", -1);
    p->addString("cp-camera-plane-on", -1);
    return p;
  }();
  return param;
}

// ---- Life cycle ------------------------------------------------------------------------------

RulerFeed::RulerFeed() : ParamListener("") { initRulerFeed(m_lastOrigin, false); }

// A non-finite origin is replaced by the last one instead of being refused, since a constructor
// has no result to report it with.
RulerFeed::RulerFeed(const Vector3f& origin, bool free) : ParamListener("") {
  initRulerFeed(finitePoint(origin) ? origin : m_lastOrigin, free);
}

// The three deleted parameters belong to this ruler. The constraint parameter is shared and
// outlives it, so the ruler must leave its listeners here, or a later change would call a dead
// object.
RulerFeed::~RulerFeed() {
  if (m_open) KCameraServer::removeCurrentCameraModifListener(this);
  if (m_previousRuler) m_previousRuler->unref();
  delete m_sequenceAxisParam;
  delete m_worldPointParam;
  delete m_localAxesChangedParam;
  Param* constraint = getStaticConstraintParam();
  stopListening(constraint);
  constraint->setEditableByPE(false);
  m_constraintLines.clear();
}

void RulerFeed::initRulerFeed(const Vector3f& origin, bool free) {
  // Done once per run, by the first ruler built. Later changes of the snap preferences reach the
  // global mode only through another call of snapObjPrefToGlobalSnapObjMode().
  if (!s_firstRulerDone) {
    snapObjPrefToGlobalSnapObjMode();
    // Ten entries for mantissa 1 and two for mantissa 5: either way one turn of the mask spans a
    // power of ten, with the longest mark first and, for mantissa 1, a medium one halfway.
    m_gradSizeMask1 = {1.0f, 0.4f, 0.4f, 0.4f, 0.4f, 0.65f, 0.4f, 0.4f, 0.4f, 0.4f};
    m_gradSizeMask5 = {0.9f, 0.55f};
    s_firstRulerDone = true;
  }
  m_drawnPrecision = 0.0f;
  m_modeAxis = 0;
  useGlobalFrameOrigin(false);
  // useGlobalFrameOrigin() has to run first, because the origin mode tested here decides whether
  // the caller's origin is used.
  if (m_modeOrigin == e_originGiven || m_modeOrigin == e_originGivenNotKept) m_origin = origin;
  useGlobalFrameOrient(false);
  useGlobalSnapObjMode(false);
  m_lastOrigin = origin;

  m_edgeOnThreshold = 0.03f;
  // The square of the threshold above (0.03 x 0.03 = 0.0009); change both together.
  m_edgeOnThreshold2 = 0.0009f;
  m_free = free;
  // Must be set before computePrecision() below, which divides it by 5. With 1.0 the limit is 0.2,
  // so an asked precision of 1 goes to 0.5 and then starts at 0.1.
  m_viewDiagLength = 1.0f;
  m_drawHorizontal = m_drawVertical = true;
  if (FView* view = Framework::getCurrentView3D())
    m_mousePosition = MouseManager::getMousePosition(view->getWxWindow());
  m_relativePref = m_userOriginPref = m_antialiasPref = nullptr;
  for (int i = 0; i < 3; ++i) setLocalAxis(i, i, i == 0 ? m_localX : i == 1 ? m_localY : m_localZ);

  Param* constraint = getStaticConstraintParam();
  constraint->setEditableByPE(true);
  // Set before the ruler listens to it, and matching m_sequenceAxis = 3 below, so building a ruler
  // does not run paramChangeCB() on half-filled members.
  constraint->setStringValue("ruler-xy", this);

  // The choices in the order the Space key cycles them.
  static const char* const kCycle[3] = {"ruler-2-axis", "ruler-horizontal", "ruler-vertical"};
  m_sequenceAxisParam = makeStringChoices("ruler-sequence-axis", "ruler-sequence-axis-help",
                                          kCycle, 3, "ruler-2-axis", 1);
  m_sequenceAxis = 3;
  startListening(m_sequenceAxisParam);
  startListening(constraint);
  m_worldPointParam = new Param("ruler-world-point", Param::e_v3f, "params-no-help", 0);
  m_worldPointParam->v3fSetConfig(m_origin, 2, "X", "Y", "Z", false, Vector3f(0, 0, 0),
                                  Vector3f(1, 1, 1), Vector3f(0.1f, 0.1f, 0.1f));
  m_localAxesChangedParam = new Param("ruler-world-point", Param::e_bool, "params-no-help", 0);
  m_localAxesChangedParam->boolSetConfig(true, 2);

  computePrecision();
  m_showSegment = false;
  m_segment[0] = m_segment[1] = Vector3f();
  m_segmentColor = Vector3f(0, 1, 0);
  m_freeVector = Vector3f(1, 0, 0);
  m_linesIntersect = false;
  m_caughtLine = m_secondCaughtLine = -1;
  // A ruler used as it is publishes points from the first motion.
  setPointIsFromMouse();
}

// Makes this ruler the current one and remembers the one it replaces, so that closeFeed() can put
// it back. A second call while open does nothing, which keeps the listeners and references
// balanced.
void RulerFeed::openFeed() {
  if (m_open) return;
  m_open = true;
  RulerFeed* current = Framework::getCurrentRulerFeed();
  if (current != this) {
    // The new reference is taken before the old one is dropped: if both pointers name the same
    // ruler, the reverse order could delete it in between.
    if (current) current->ref();
    if (m_previousRuler) m_previousRuler->unref();
    m_previousRuler = current;
  }
  KCameraServer::addCurrentCameraModifListener(this);
  m_relativePref = Preferences::find("ruler-mode-relative");
  m_userOriginPref = Preferences::find("user-global-origin");
  m_antialiasPref = Preferences::find("renderer-antialias");
  m_guidedAlignPref = Preferences::find("guided-align-onoff");
  if (m_guidedAlignPref) startListening(m_guidedAlignPref);
  for (int i = 0; i < 8; ++i) {
    // Preferences that are not found stay null in the array; closeFeed() and paramChangeCB() both
    // test for that.
    m_guidedAnglePrefs[i] = Preferences::find(wxString::Format("guided-align-angle-%d", i));
    if (m_guidedAnglePrefs[i]) startListening(m_guidedAnglePrefs[i]);
  }
  // Computed before the ruler becomes current, so code that reaches it through the framework finds
  // values for the present cursor and camera.
  computeOutputs();
  Framework::setCurrentRulerFeed(this);
}

void RulerFeed::closeFeed() {
  if (!m_open) return;
  m_open = false;
  KCameraServer::removeCurrentCameraModifListener(this);
  if (m_guidedAlignPref) stopListening(m_guidedAlignPref);
  for (Param*& p : m_guidedAnglePrefs) {
    if (p) stopListening(p);
    p = nullptr;
  }
  m_guidedAlignPref = m_relativePref = m_userOriginPref = m_antialiasPref = nullptr;
  // The feed stack holds this ruler while it closes it; the framework's reference may go here.
  RulerFeed* previous = m_previousRuler;
  // The member is cleared before the framework lets go of this ruler, so that the destructor
  // cannot drop the same reference a second time. From here on only the local pointer is used.
  m_previousRuler = nullptr;
  // If another ruler has become current in the meantime, it stays so, and only the reference to
  // the previous one is released.
  if (Framework::getCurrentRulerFeed() == this) Framework::setCurrentRulerFeed(previous);
  if (previous) previous->unref();
}

// ---- Setters ---------------------------------------------------------------------------------

bool RulerFeed::setOrigin(const Vector3f& origin) {
  // A refused origin leaves the ruler as it was, with nothing recomputed or published.
  if (!finitePoint(origin)) return false;
  m_origin = origin;
  // The remembered origin serves as the default for later rulers, so an origin given in the
  // not-kept mode is left out of it.
  if (m_modeOrigin == e_originGiven || m_modeOrigin == e_originGlobal) m_lastOrigin = origin;
  computeOutputs();
  return true;
}

void RulerFeed::setDrawRulers(bool draw) {
  m_drawRulers = draw;
  computeRulerData();
}

// Switching computation back on recomputes nothing: the outputs stay as they were until the next
// motion, camera change or setter. With reset, disabling zeroes the local values and publishes the
// origin, so readers do not keep a stale point.
void RulerFeed::setDisableAllComputation(bool disable, bool reset) {
  m_disableAllComputation = disable;
  if (!disable || !reset) return;
  m_localHorizontal = m_localVertical = m_rawHorizontal = m_rawVertical = 0.0f;
  m_localPoint = m_horizontalProj = m_verticalProj = Vector3f();
  publishWorldPoint(m_origin);
}

// Accepts 1 to 3 and fails when the axis is locked. For example 2 stores "ruler-vertical" in the
// parameter.
bool RulerFeed::setSequenceAxis(int axis) {
  if (!m_allowChangeSeqAxis || axis < 1 || axis > 3) return false;
  m_sequenceAxis = axis;
  // No listener is named here, unlike in paramChangeCB(), so this ruler can hear the change itself
  // and carry the choice over to the shared constraint parameter.
  m_sequenceAxisParam->setStringValue(kSequenceChoices[axis - 1], nullptr);
  computeOutputs();
  return true;
}

// An unchanged point is not set again, which spares the listeners a notification on each motion
// that ends at the same place.
void RulerFeed::publishWorldPoint(const Vector3f& point) {
  if (m_worldPointParam->getV3fValue() != point) m_worldPointParam->setV3fValue(point, this);
}

// The three source flags exclude each other: each of these setters raises one and clears the other
// two, so they should not be written one by one.
void RulerFeed::setPointIsSnap() {
  m_pointIsSnap = true;
  m_pointIsFromMouse = m_pointIsPeripheral = false;
}

void RulerFeed::setPointIsFromMouse() {
  m_pointIsFromMouse = true;
  m_pointIsSnap = m_pointIsPeripheral = false;
}

void RulerFeed::setPointIsPeripheral() {
  m_pointIsPeripheral = true;
  m_pointIsSnap = m_pointIsFromMouse = false;
}

// The position of a key in the table is its bit in the mode, so the order must not change. Points
// and faces together give 1 + 32 = 33.
bool RulerFeed::snapObjPrefToGlobalSnapObjMode() {
  static const char* const kKeys[8] = {"cp-snapobj-points",       "cp-snapobj-edges",
                                       "cp-snapobj-mid-edges",    "cp-snapobj-third-edges",
                                       "cp-snapobj-quarter-edges", "cp-snapobj-faces",
                                       "cp-snapobj-faces-center", "cp-snapobj-objects-center"};
  int mode = 0;
  for (int i = 0; i < 8; ++i)
    if (boolPreference(kKeys[i])) mode |= 1 << i;
  m_globalSnapObjMode = mode;
  return true;
}

// ---- Class-wide helpers ----------------------------------------------------------------------

float RulerFeed::getWorldLengthFromNSCAtPoint(const CameraView* camera, float length,
                                              const Vector3f& point) {
  return camera ? camera->getWorldLengthFromNSCAtPoint(length, point) : 0.0f;
}

bool RulerFeed::peripheralDrvIsCapturing() {
  ComponentManager* manager = Framework::getComponentManager();
  return manager && manager->isPeripheralCapturingEvents();
}

Vector3f RulerFeed::peripheralPosition() {
  ComponentManager* manager = Framework::getComponentManager();
  return manager ? manager->getPeripheralPosition() : Vector3f();
}

// ---- Events ----------------------------------------------------------------------------------

bool RulerFeed::keyboardCB(wxKeyEvent& event) {
  if (event.AltDown() || event.ShiftDown() || FModifierServer::isControlCommandDown(event))
    return false;
  switch (event.GetKeyCode()) {
    case WXK_SPACE:
      // Only the parameter is cycled; paramChangeCB() then updates the axis, the constraint and
      // the outputs.
      if (m_allowChangeSeqAxis) m_sequenceAxisParam->cycleStringValue(false);
      return true;
    case WXK_NUMPAD_ADD:
      if (m_drawRulers && !m_free) {
        increaseGraduation();
        Framework::redrawViews(false);
      }
      return true;
    case WXK_NUMPAD_SUBTRACT:
      if (m_drawRulers && !m_free) {
        decreaseGraduation();
        Framework::redrawViews(false);
      }
      return true;
    default:
      return false;
  }
}

// Keeps the ruler's own axis parameter and the shared constraint parameter equal. Whichever
// changed is read, then copied to the other with this ruler as second argument, the listener not
// to be told, so the two do not answer each other endlessly.
void RulerFeed::paramChangeCB(Param* param) {
  Param* constraint = getStaticConstraintParam();
  if (param == m_sequenceAxisParam || param == constraint) {
    const wxString value = param->getStringValue();
    const char* const* names = param == constraint ? kConstraintChoices : kSequenceChoices;
    // Text that matches neither of the first two names counts as 3, both axes.
    m_sequenceAxis = value == names[0] ? 1 : value == names[1] ? 2 : 3;
    if (param == m_sequenceAxisParam)
      constraint->setStringValue(kConstraintChoices[m_sequenceAxis - 1], this);
    else
      m_sequenceAxisParam->setStringValue(kSequenceChoices[m_sequenceAxis - 1], this);
    // The mouse-over state belongs to the former axes, so it is dropped before the outputs are
    // computed for the new ones.
    resetAllMouseIsOn();
    computeOutputs();
    Framework::redrawViews(false);
    return;
  }
  if (!Framework::getCurrentCameraView()) return;
  for (Param* angle : m_guidedAnglePrefs)
    if (angle && param == angle) removeActiveOnMouseCLines();
}

// These events alter how the cursor projects into the world, so the whole computation is redone,
// plane included. Other camera events are ignored.
void RulerFeed::onCameraModif(KCameraModifEvent& event) {
  const int type = event.getCameraModifEventType();
  if (type == e_cameraViewingChanged || type == e_cameraProjectionChanged ||
      type == e_cameraCurrentChanged)
    computeOutputs();
}

// Handles a move between a start and an end of redraw, so the changes it causes are drawn
// together. It returns false even though it used the event, leaving it to other handlers.
bool RulerFeed::motionCB(wxMouseEvent& event) {
  Framework::startRedrawViews();
  m_lastMouseEvent = event;
  if (FView* view = Framework::getCurrentView3D())
    m_mousePosition = MouseManager::getMousePosition(view->getWxWindow());
  else
    m_mousePosition = Vector2s(short(event.GetX()), short(event.GetY()));
  // The lighter computation is enough here: moving the mouse leaves the camera alone, so the plane
  // and local axes from the last computeOutputs() still hold.
  computeOutputsFromMotion();
  if (m_drawRulers && isVisible()) Framework::getRedrawNeeded() = true;
  Framework::endRedrawViews(false);
  if (isNotifying() && m_owner) m_owner->motionCB(event);
  return false;
}

// ---- Outputs ---------------------------------------------------------------------------------

void RulerFeed::computeOutputs() {
  if (m_disableAllComputation) return;
  if (FView* view = Framework::getCurrentView3D()) {
    if (wxWindow* window = view->getWxWindow()) {
      Vector2s position = MouseManager::getMouseScreenPosition();
      Framework::screenToWindow(window, position);
      m_mousePosition = position;
    }
  }
  if (CameraView* camera = Framework::getCurrentCameraView()) {
    updatePlaneProjectorAndLocalAxis(*camera);
    computeOutputsFromMotion();
  }
}

// As computeOutputs(), but with the given window position in place of the real cursor, which stays
// in m_mousePosition afterwards.
void RulerFeed::simulateCursorPosition(const Vector2s& position) {
  if (m_disableAllComputation) return;
  m_mousePosition = position;
  if (CameraView* camera = Framework::getCurrentCameraView()) {
    updatePlaneProjectorAndLocalAxis(*camera);
    computeOutputsFromMotion();
  }
}

// Answers by moving the ruler there and back: the point is read from the world point parameter
// after the first simulation, and the second one restores the state. Listeners of that parameter
// may therefore hear both changes. With computation disabled, the point already published is
// returned.
Vector3f RulerFeed::projectCursor(const Vector2s& position) {
  Framework::startRedrawViews();
  const Vector2s saved = m_mousePosition;
  simulateCursorPosition(position);
  const Vector3f point = m_worldPointParam->getV3fValue();
  simulateCursorPosition(saved);
  Framework::endRedrawViews(false);
  return point;
}

// The common path of mouse, camera and setter updates. A capturing peripheral takes precedence
// over the cursor. Otherwise the steps must keep this order: cursor onto the plane, plane point to
// local values, local values to the published world point.
void RulerFeed::computeOutputsFromMotion() {
  if (m_disableAllComputation) return;
  if (peripheralDrvIsCapturing()) {
    computeOutputsFromPeripheralPoint();
    return;
  }
  CameraView* camera = Framework::getCurrentCameraView();
  if (!camera) return;
  updateMousePlaneInter(*camera);
  updateLocalPointAndProj();
  // In this mode the cursor still updates the plane point and projections, but the result is the
  // origin itself, hence a zero local point.
  if (m_publishOrigin) {
    setPointIsFromMouse();
    publishWorldPoint(m_origin);
    m_localPoint = Vector3f();
  } else {
    computeWorldPointFromProjections();
  }
  if (m_drawRulers) computeRulerData();
}

void RulerFeed::computeOutputsFromPeripheralPoint() {
  if (m_disableAllComputation) return;
  const Vector3f position = peripheralPosition();
  if (!finitePoint(position)) return;
  m_localPoint = Vector3f();
  // A free ruler travels with the device; otherwise the origin stays and only the measured point
  // moves.
  if (m_free) m_origin = position;
  setPointIsPeripheral();
  publishWorldPoint(position);
  // Snapping to graduations is barred for this one call, so the device's position is not rounded,
  // and the caller's setting is put back afterwards.
  const bool forbid = m_forbidGradSnap;
  m_forbidGradSnap = true;
  simulate3DPosition(position, true);
  m_forbidGradSnap = forbid;
  Framework::redrawViews(false);
}

// False is returned for a non-finite point only; with computation disabled or no camera it reports
// success without touching the outputs.
bool RulerFeed::simulate3DPosition(const Vector3f& point, bool updateDrawing) {
  if (!finitePoint(point)) return false;
  if (m_disableAllComputation) return true;
  if (!Framework::getCurrentCameraView()) return true;
  // Along the plane normal onto the working plane.
  m_mousePlanePoint = point - m_plane.normal * (m_plane.normal.dot(point) + m_plane.distance);
  // The flag describes the current view, while this point was given and not picked through it. It
  // is lowered for the update alone and then restored for the next real motion.
  const bool edgeOn = m_edgeOn;
  m_edgeOn = false;
  updateLocalPointAndProj();
  m_edgeOn = edgeOn;
  computeWorldPointFromProjections();
  if (updateDrawing && m_drawRulers) computeRulerData();
  return true;
}

// The angle is in radians, from -pi to pi, and 0 at the origin itself. A local point (3, 4) gives
// about 0.927 and a length of 5.
void RulerFeed::getLocalPolarCoords(float& angle, float& length) const {
  angle = std::atan2(m_localPoint.y(), m_localPoint.x());
  length = std::sqrt(m_localPoint.x() * m_localPoint.x() + m_localPoint.y() * m_localPoint.y());
}

// The three axis getters turn through the frame in a cycle: mode 1 gives Y, Z, X, mode 2 gives Z,
// X, Y, and other values give X, Y, Z. The order keeps the handedness of the frame.
const Vector3f& RulerFeed::getAxisRadiusVec() const {
  return m_modeAxis == 1 ? m_frameY : m_modeAxis == 2 ? m_frameZ : m_frameX;
}

Vector3f& RulerFeed::getAxisRadiusNextVec() {
  return m_modeAxis == 1 ? m_frameZ : m_modeAxis == 2 ? m_frameX : m_frameY;
}

Vector3f& RulerFeed::getAxisRadiusNextNextVec() {
  return m_modeAxis == 1 ? m_frameX : m_modeAxis == 2 ? m_frameY : m_frameZ;
}

// Both results are signed, being projections on two frame axes, and the part along the third axis
// is dropped. In mode 1 with the world axes as frame, an offset (1, 2, 3) gives 2 along and 3
// radial.
void RulerFeed::getAxisRadiusValues(float& along, float& radial) const {
  const Vector3f d = m_mousePlanePoint - m_origin;
  along = d.dot(getAxisRadiusVec());
  // Repeats the choice of getAxisRadiusNextVec(), which is not const and cannot be called here;
  // keep the two alike.
  const Vector3f& next = m_modeAxis == 1 ? m_frameZ : m_modeAxis == 2 ? m_frameX : m_frameY;
  radial = d.dot(next);
}

// ---- Relative coordinates --------------------------------------------------------------------

bool RulerFeed::getRelativePrefValue() {
  if (!m_relativePref) m_relativePref = Preferences::find("ruler-mode-relative");
  return m_relativePref && m_relativePref->getType() == Param::e_bool &&
         m_relativePref->getBoolValue();
}

// Falls back to a zero offset, which leaves coordinates unchanged.
Vector3f RulerFeed::getUserGlobalOriginPrefValue() {
  if (!m_userOriginPref) m_userOriginPref = Preferences::find("user-global-origin");
  if (!m_userOriginPref || m_userOriginPref->getType() != Param::e_v3f) return Vector3f();
  return m_userOriginPref->getV3fValue();
}

// Relative means one of two things: coordinates in the ruler's frame when the preference is on,
// otherwise world coordinates shifted by the user's origin. With an origin of (10, 0, 0) and the
// preference off, (1, 2, 3) becomes (11, 2, 3). worldToRelative() must take the same branch to
// undo it.
void RulerFeed::relativeToWorld(Vector3f& point) {
  if (getRelativePrefValue())
    point = m_frameToWorld * point;
  else
    point += getUserGlobalOriginPrefValue();
}

void RulerFeed::worldToRelative(Vector3f& point) {
  if (getRelativePrefValue())
    point = m_worldToFrame * point;
  else
    point -= getUserGlobalOriginPrefValue();
}

// Subtracting the image of the zero point removes the matrix's translation and leaves its linear
// part. In the other mode a shift of origin does not alter a direction, so nothing is done.
void RulerFeed::relativeToWorldAsDir(Vector3f& dir) {
  if (getRelativePrefValue()) dir = m_frameToWorld * dir - m_frameToWorld * Vector3f();
}

void RulerFeed::worldToRelativeAsDir(Vector3f& dir) {
  if (getRelativePrefValue()) dir = m_worldToFrame * dir - m_worldToFrame * Vector3f();
}

// ---- Precision -------------------------------------------------------------------------------

float RulerFeed::precisionValue(int mantissa, int power) {
  double value = mantissa;
  for (int i = 0; i < power; ++i) value *= 10.0;
  for (int i = 0; i > power; --i) value /= 10.0;
  return float(value);
}

// Steps through 0.1, 0.5, 1, 5, 10: from 5 the next value is 1 with the power raised, so (5, -1)
// becomes (1, 0). decrPrecision() is the exact reverse. Both expect a mantissa of 1 or 5.
void RulerFeed::incrPrecision(int& mantissa, int& power) {
  if (mantissa == 5) {
    mantissa = 1;
    ++power;
  } else {
    mantissa = 5;
  }
}

void RulerFeed::decrPrecision(int& mantissa, int& power) {
  if (mantissa == 5) {
    mantissa = 1;
  } else {
    mantissa = 5;
    --power;
  }
}

// A mantissa other than 5 is taken as 1, which the step functions rely on. The precision in use
// does not follow until computePrecision() runs.
void RulerFeed::setAskedPrecision(int mantissa, int power) {
  m_askedPrecisionMant = mantissa == 5 ? 5 : 1;
  m_askedPrecisionPower = power;
  m_askedPrecision = precisionValue(m_askedPrecisionMant, power);
}

namespace {
// Far beyond any float precision: the loops below stop there whatever the diagonal.
constexpr int kPowerBound = 38;
}  // namespace

// Refines the asked precision until it is at most a fifth of the view diagonal. The asked value
// itself is kept, so the ruler returns to it when the view widens.
void RulerFeed::computePrecision() {
  m_precisionMant = m_askedPrecisionMant;
  m_precisionPower = m_askedPrecisionPower;
  m_precision = precisionValue(m_precisionMant, m_precisionPower);
  const float limit = m_viewDiagLength / 5.0f;
  // With a zero diagonal the limit is 0 and the value would stay above it for a long time; the
  // power bound ends the loop.
  while (m_precision > limit && m_precisionPower > -kPowerBound) {
    decrPrecision(m_precisionMant, m_precisionPower);
    m_precision = precisionValue(m_precisionMant, m_precisionPower);
  }
}

// Starts from the result of computePrecision(), which must come first, and coarsens it until a
// step is at least 1/200 of the diagonal, so the marks do not crowd. A diagonal of 1000 gives a
// limit of 5, and a precision of 1 is drawn as 5.
void RulerFeed::computeDrawnPrecision() {
  m_drawnPrecisionMant = m_precisionMant;
  m_drawnPrecisionPower = m_precisionPower;
  m_drawnPrecision = precisionValue(m_drawnPrecisionMant, m_drawnPrecisionPower);
  const float limit = m_viewDiagLength / 200.0f;
  while (m_drawnPrecision < limit && m_drawnPrecisionPower < kPowerBound) {
    incrPrecision(m_drawnPrecisionMant, m_drawnPrecisionPower);
    m_drawnPrecision = precisionValue(m_drawnPrecisionMant, m_drawnPrecisionPower);
  }
}

// Follows the drawn mantissa, not the asked one, so it has to be called after
// computeDrawnPrecision().
void RulerFeed::computeGraduationSizeMask() {
  m_gradSizeMask = m_drawnPrecisionMant == 5 ? &m_gradSizeMask5 : &m_gradSizeMask1;
}

// More graduations means a smaller step. From 1 the presses give 0.5, 0.1, 0.05 and 0.01; the last
// is below the limit of 0.02 and ends the series.
void RulerFeed::increaseGraduation() {
  if (m_askedPrecision > m_precisionLimitInf) {
    decrPrecision(m_askedPrecisionMant, m_askedPrecisionPower);
    m_askedPrecision = precisionValue(m_askedPrecisionMant, m_askedPrecisionPower);
  }
  computePrecision();
  computeDrawnPrecision();
  computeGraduationSizeMask();
}

// The opposite way: from 1 the presses give 5 and 10, and 10 is no longer below the upper limit.
// The precisions are recomputed even when the asked one did not move.
void RulerFeed::decreaseGraduation() {
  if (m_askedPrecision < m_precisionLimitSup) {
    incrPrecision(m_askedPrecisionMant, m_askedPrecisionPower);
    m_askedPrecision = precisionValue(m_askedPrecisionMant, m_askedPrecisionPower);
  }
  computePrecision();
  computeDrawnPrecision();
  computeGraduationSizeMask();
}

// ---- Saved inputs ----------------------------------------------------------------------------

void RulerFeed::saveAllInputs() { saveAllInputs(m_staticRulerInputs); }

// Stores settings only, since restoreAllInputs() computes the outputs anew. The version without an
// argument uses one slot shared by the class, where a new save replaces the former one.
void RulerFeed::saveAllInputs(RulerValues& v) {
  v.frameX = m_frameX;
  v.frameY = m_frameY;
  v.frameZ = m_frameZ;
  v.origin = m_origin;
  v.modeOrient = m_modeOrient;
  v.modeOrigin = m_modeOrigin;
  v.modeAxis = m_modeAxis;
  v.snapObjMode = m_snapObjMode;
  v.free = m_free;
  v.allowChangeSeqAxis = m_allowChangeSeqAxis;
  v.allowChangeFrameOrient = m_allowChangeFrameOrient;
  v.allowChangeFrameOrigin = m_allowChangeFrameOrigin;
  v.allowConstraints = m_allowConstraints;
  v.allowAlignGuides = m_allowAlignGuides;
  v.printLocalProj = m_printLocalProj;
  v.printLocalProjUseGlobalPref = m_printLocalProjUseGlobalPref;
  v.drawGraduation = m_drawGraduation;
  v.drawRulers = m_drawRulers;
  v.extraFlag = m_extraFlag;
  v.forbidGradSnap = m_forbidGradSnap;
  v.forceGradSnap = m_forceGradSnap;
  v.drawLine = m_drawLine;
  v.sequenceAxis = m_sequenceAxisParam->getStringValue();
  v.saved = true;
}

bool RulerFeed::restoreAllInputs(ParamListener* notTold) {
  return restoreAllInputs(m_staticRulerInputs, notTold);
}

// Returns false and changes nothing if the values were never saved. Saving does not consume them,
// so they can be restored repeatedly.
bool RulerFeed::restoreAllInputs(const RulerValues& v, ParamListener* notTold) {
  if (!v.saved) return false;
  m_frameX = v.frameX;
  m_frameY = v.frameY;
  m_frameZ = v.frameZ;
  m_origin = v.origin;
  m_modeOrient = v.modeOrient;
  m_modeOrigin = v.modeOrigin;
  m_modeAxis = v.modeAxis;
  m_snapObjMode = v.snapObjMode;
  m_free = v.free;
  m_allowChangeSeqAxis = v.allowChangeSeqAxis;
  m_allowChangeFrameOrient = v.allowChangeFrameOrient;
  m_allowChangeFrameOrigin = v.allowChangeFrameOrigin;
  m_allowConstraints = v.allowConstraints;
  m_allowAlignGuides = v.allowAlignGuides;
  m_printLocalProj = v.printLocalProj;
  m_printLocalProjUseGlobalPref = v.printLocalProjUseGlobalPref;
  m_drawGraduation = v.drawGraduation;
  m_drawRulers = v.drawRulers;
  m_extraFlag = v.extraFlag;
  m_forbidGradSnap = v.forbidGradSnap;
  m_forceGradSnap = v.forceGradSnap;
  m_drawLine = v.drawLine;
  // Set after the other members, because a listener told of the change may compute at once and
  // must find them restored.
  m_sequenceAxisParam->setStringValue(v.sequenceAxis, notTold);
  // Read back here because the ruler itself may be the listener left out, in which case
  // paramChangeCB() does not update m_sequenceAxis.
  const wxString text = m_sequenceAxisParam->getStringValue();
  m_sequenceAxis = text == kSequenceChoices[0] ? 1 : text == kSequenceChoices[1] ? 2 : 3;
  computeOutputs();
  return true;
}

// Lowering the flag is enough to make the shared slot refuse a restore; the old values stay in it
// unused.
void RulerFeed::nothingSaved() { m_staticRulerInputs.saved = false; }
