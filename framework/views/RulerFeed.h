#pragma once

#include "core/Color.h"
#include "core/MatRot4f.h"
#include "core/Plane.h"
#include "core/PlaneProjector.h"
#include "core/QsArray.h"
#include "core/QsLine.h"
#include "core/Vector2s.h"
#include "core/Vector3f.h"
#include "framework/foundation/ParamListener.h"
#include "framework/views/Feedback.h"
#include "gldriver/GraphicDriver.h"
#include "kernel/KCameraModifEvent.h"

#include <wx/event.h>
#include <wx/string.h>

class CameraView;
class Param;

// The ruler with which point-entry tools place their points. The mouse position in the current
// 3-D view becomes a world point on a working plane spanned by two local axes of a frame (the
// class-wide frame, the camera plane, a frame built from one direction, ...): the point is split
// into local coordinates along the sequence axis, rounded to graduations, caught by constraint
// lines and published in the vector parameter "ruler-world-point".
//
// Local X points to the right of the screen, local Y upward, local Z toward the viewer's side.
// One ruler is current at a time (Framework::getCurrentRulerFeed); opening one makes it current
// and closing it gives the previous one back. The class-wide state (frame, modes, asked
// precision, the three shared parameters) is shared by every ruler without locks.
class RulerFeed : public Feedback, public ParamListener, public KCameraModifListener {
public:
  // Axis codes and plane types (the plane named by its two spanning axes).
  static constexpr int X = 0, Y = 1, Z = 2, X1 = 3, Y1 = 4, Z1 = 5, NO_AXIS = -1;
  static constexpr int YZ = 0, XZ = 1, XY = 2;

  // Orientation modes of a frame: the frame as given (0), the camera plane (1), one direction
  // rebuilt from the view (2) or fixed (3), X and Y fixed (4), the frame with a fixed plane type
  // (5), an axis with a radius (6).
  enum ModeOrient {
    e_modeFrame = 0,
    e_modeCameraPlane = 1,
    e_modeOneDirection = 2,
    e_modeOneDirectionFixed = 3,
    e_modeXYFixed = 4,
    e_modeFixedPlaneType = 5,
    e_modeAxisRadius = 6
  };
  // Origin modes: with 0 or 1 a new ruler takes its given origin, with 2 the class-wide centre;
  // with 0 or 2 every origin set is remembered as the class-wide last origin.
  enum ModeOrigin { e_originGiven = 0, e_originGivenNotKept = 1, e_originGlobal = 2 };

  // Kinds of constraint line; 9 is the alignment guide made by a derived ruler.
  using ConstraintLineType = int;
  enum {
    e_lineNone = 0,
    e_lineToVertex = 1,
    e_lineParallel = 2,
    e_lineOrthogonal = 3,
    e_lineHorizontal = 4,
    e_lineVertical = 5,
    e_lineOnLine = 6,
    e_lineInter1 = 7,
    e_lineInter2 = 8,
    e_lineGuide = 9
  };

  // A line that catches the ruler's point: a fixed line holds it permanently, a guide only while
  // the mouse is on it. Markers: 0 none, 1 square, 2 circle, 3 cross.
  class ConstraintLine {
  public:
    ConstraintLine() = default;

    // The line through a with direction b - a; points closer than 1e-8 give type 0 and false.
    bool setLine(const Vector3f& a, const Vector3f& b, ConstraintLineType type);
    bool setLine(const QsLine& line, ConstraintLineType type);
    const QsLine& getLine() const { return m_line; }
    void setType(ConstraintLineType type) { m_type = type; }
    ConstraintLineType getType() const { return m_type; }
    bool isActive() const { return m_fixed || (m_guide && m_mouseIsOn); }
    void drawSegment(const Vector3f& a, const Vector3f& b);
    // Colours, dashes, markers and flags that the type implies.
    void computeAttributsFromType();
    void computeColorFromType();
    void computeDashFromType();

    QsLine m_line;
    ConstraintLineType m_type = e_lineNone;
    bool m_fixed = true;
    bool m_guide = false;
    Vector3f m_lineColor;
    bool m_dashed = true;
    int m_marker = 0;
    Vector3f m_markerColor;
    int m_idleMarker = 0;
    Vector3f m_idleMarkerColor;
    int m_mouseOnMarker = 0;
    Vector3f m_mouseOnMarkerColor;
    Vector3f m_segment[2];
    Vector3f m_segmentColor;
    bool m_hasSegment = false;
    bool m_showLabel = false;
    wxString m_label = "constructor";
    Vector2s m_labelOffset;
    bool m_mouseIsOn = false;
  };

  // Every input of a ruler, saved to be given back to this or another ruler.
  struct RulerValues {
    Vector3f frameX, frameY, frameZ, origin;
    int modeOrient = 0, modeOrigin = 0, modeAxis = 0, snapObjMode = 0;
    bool free = false, allowChangeSeqAxis = true, allowChangeFrameOrient = true,
         allowChangeFrameOrigin = true, allowConstraints = true, allowAlignGuides = true,
         printLocalProj = false, printLocalProjUseGlobalPref = true, drawGraduation = true,
         drawRulers = true, extraFlag = false, forbidGradSnap = false, forceGradSnap = false;
    bool drawLine = false;
    wxString sequenceAxis;
    bool saved = false;
  };

  RulerFeed();
  RulerFeed(const Vector3f& origin, bool free);
  ~RulerFeed() override;

  // Feedback
  void openFeed() override;
  void closeFeed() override;
  void draw(FView* view) override;
  bool keyboardCB(wxKeyEvent& event) override;
  bool motionCB(wxMouseEvent& event) override;
  // ParamListener
  void paramChangeCB(Param* param) override;
  // KCameraModifListener
  void onCameraModif(KCameraModifEvent& event) override;

  virtual void saveAllInputs();
  virtual void saveAllInputs(RulerValues& values);
  virtual bool restoreAllInputs(ParamListener* notTold);
  virtual bool restoreAllInputs(const RulerValues& values, ParamListener* notTold);
  virtual void nothingSaved();
  virtual void computeWorldPointFromProjections();

  // ---- The class-wide frame ------------------------------------------------------------------

  static Vector3f m_globalFrameX;
  static Vector3f m_globalFrameY;
  static Vector3f m_globalFrameZ;
  static Vector3f m_globalFrameC;
  static int m_globalModeOrient;
  static int m_globalModeOrigin;
  static int m_globalModeAxis;
  static int m_globalPlaneType;
  static int m_globalSnapObjMode;
  static Vector3f m_lastOrigin;
  static int getGlobalModeOrient() { return m_globalModeOrient; }
  static const Vector3f& getGlobalFrameX() { return m_globalFrameX; }
  static const Vector3f& getGlobalFrameY() { return m_globalFrameY; }
  static const Vector3f& getGlobalFrameZ() { return m_globalFrameZ; }

  static void resetGlobalFrame(const Vector3f* centre);
  static void setGlobalFrameOrigin(int modeOrigin, const Vector3f* centre);
  // The shared frame's axes (normalised); orientation mode 0.
  static void setGlobalFrameOrient(const Vector3f& x, const Vector3f& y, const Vector3f& z);
  static void setGlobalFrame(const Vector3f& x, const Vector3f& y, const Vector3f& z,
                             const Vector3f& centre);
  static void setGlobalFrameWithXYAndFix(const Vector3f& x, const Vector3f& y, const Vector3f& z);
  // The shared plane type when given; orientation mode 5.
  static void setGlobalFrameByFixingPlaneType(const int* type);
  static void setGlobalFrameCameraPlane(const Vector3f* centre);
  static void setGlobalFrameWithOneDir(const Vector3f& dir, const Vector3f& centre, int axis);
  static void setGlobalFrameWithOneDirAndFix(const Vector3f& dir, const Vector3f& centre,
                                             int axis);
  static void setGlobalFrameUsingOneDir(const Vector3f& dir, const Vector3f& centre, int axis);
  static void makeCurrentRulerUseGlobalFrame(const Vector3f* centre, bool update);
  // The current ruler, when there is one and it allows orientation changes, takes the shared
  // orientation (useGlobalFrameOrient).
  static void makeCurrentRulerUseGlobalOrient(bool update);
  static void makeCurrentRulerUseGlobalOrigin(bool update);
  static void makeCurrentRulerUseGlobalSnapObjMode(bool update);
  static void setGlobalSnapObjMode(int mode) { m_globalSnapObjMode = mode; }
  static bool snapObjPrefToGlobalSnapObjMode();

  // axis 0, 1 or 2: that axis becomes dir normalised; anything else (or a zero or non-finite
  // dir) changes nothing.
  static void setAxis(Vector3f& x, Vector3f& y, Vector3f& z, int axis, const Vector3f& dir);
  // a and b complete dir into a right-handed frame (dir, a, b) chosen from the view.
  static void computeFrameWithOneDirection(Vector3f& a, Vector3f& b, const CameraView& camera,
                                           const Vector3f& dir, const Vector3f& extra);
  static void computeFrameWithOneDirection(Vector3f& x, Vector3f& y, Vector3f& z,
                                           const CameraView& camera, int axis,
                                           const Vector3f& extra);
  static void computeFrameWithOneDirection(Vector3f& x, Vector3f& y, Vector3f& z,
                                           const CameraView& camera, int axis,
                                           const Vector3f& dir, const Vector3f& extra);
  // The plane type whose normal axis is most aligned with n; ties go to z, then to y.
  static int findPlaneType(const Vector3f& x, const Vector3f& y, const Vector3f& z,
                           const Vector3f& n);
  // Screen right and up of a camera in world space, unit length.
  static Vector3f screenRight(const CameraView& camera);
  static Vector3f screenUp(const CameraView& camera);

  // ---- This ruler's frame --------------------------------------------------------------------

  // Refused (false, nothing changed) for zero, non-finite or parallel axes or a non-finite
  // origin.
  bool useFrame(const Vector3f& x, const Vector3f& y, const Vector3f& z, const Vector3f& origin,
                bool update);
  void useGlobalFrameOrigin(bool update);
  // This ruler's frame: the shared axes and mode; in mode 5 the shared plane type too.
  void useGlobalFrameOrient(bool update);
  void useGlobalSnapObjMode(bool update);
  bool useCameraPlane(const Vector3f& origin, bool update);
  bool useOneDirection(const Vector3f& dir, const Vector3f& origin, int axis, bool update);
  bool useOneDirectionAndFix(const Vector3f& dir, const Vector3f& origin, int axis, bool update);
  bool useXYAndFix(const Vector3f& x, const Vector3f& y, const Vector3f& origin, bool update);
  bool useAxisRadius(const Vector3f& axis, const Vector3f& origin, int axisIndex, bool update);
  // Refused (false) for a non-finite point.
  bool setOrigin(const Vector3f& origin);
  const Vector3f& getOrigin() const { return m_origin; }
  const Vector3f& getFrameX() const { return m_frameX; }
  const Vector3f& getFrameY() const { return m_frameY; }
  const Vector3f& getFrameZ() const { return m_frameZ; }
  const Vector3f& getLocalX() const { return m_localX; }
  const Vector3f& getLocalY() const { return m_localY; }
  const Vector3f& getLocalZ() const { return m_localZ; }
  int getLocalXAxis() const { return m_localXAxis; }
  int getLocalYAxis() const { return m_localYAxis; }
  int getLocalZAxis() const { return m_localZAxis; }
  int getModeOrient() const { return m_modeOrient; }
  int getModeOrigin() const { return m_modeOrigin; }
  int getModeAxis() const { return m_modeAxis; }
  int getSnapObjMode() const { return m_snapObjMode; }
  int getPlaneType() const { return m_planeType; }
  const Plane& getPlane() const { return m_plane; }
  const MatRot4f& getMatrixLocalToWorld() const { return m_localToWorld; }
  const MatRot4f& getMatrixWorldToLocal() const { return m_worldToLocal; }
  const MatRot4f& getMatrixWorldToFrame() const { return m_worldToFrame; }
  const MatRot4f& getMatrixFrameToWorld() const { return m_frameToWorld; }
  // The working plane and local axes for the view (see the implementation for the modes).
  void updatePlaneProjectorAndLocalAxis(CameraView& camera);
  Vector3f getNormalTowardCamera(CameraView* camera) const;

  // ---- Flags ---------------------------------------------------------------------------------

  void setFree(bool free) { m_free = free; }
  bool isFree() const { return m_free; }
  void setAllowChangeSeqAxis(bool allow) { m_allowChangeSeqAxis = allow; }
  void setAllowChangeFrameOrient(bool allow) { m_allowChangeFrameOrient = allow; }
  bool getAllowChangeFrameOrient() const { return m_allowChangeFrameOrient; }
  void setAllowChangeFrameOrigin(bool allow) { m_allowChangeFrameOrigin = allow; }
  bool getAllowChangeFrameOrigin() const { return m_allowChangeFrameOrigin; }
  void setAllowConstraints(bool allow) { m_allowConstraints = allow; }
  void setAllowAlignGuides(bool allow) { m_allowAlignGuides = allow; }
  void setPrintLocalProj(bool print) { m_printLocalProj = print; }
  void setPrintLocalProjUseGlobalPref(bool use) { m_printLocalProjUseGlobalPref = use; }
  void setDrawGraduation(bool draw) { m_drawGraduation = draw; }
  void setDrawRulers(bool draw);
  bool getDrawRulers() const { return m_drawRulers; }
  void setForbidGradSnap(bool forbid) { m_forbidGradSnap = forbid; }
  void setForceGradSnap(bool force) { m_forceGradSnap = force; }
  void drawLine(bool draw) { m_drawLine = draw; }
  void setDisableAllComputation(bool disable, bool reset);
  // 1 horizontal only, 2 vertical only, 3 both; refused (false) otherwise or when not allowed.
  bool setSequenceAxis(int axis);
  int getSequenceAxis() const { return m_sequenceAxis; }
  Param* getSequenceAxisParam() const { return m_sequenceAxisParam; }
  Param* getWorldReturnPointParam() const { return m_worldPointParam; }
  Param* getLocalAxesChangedParam() const { return m_localAxesChangedParam; }

  // ---- Outputs -------------------------------------------------------------------------------

  void computeOutputs();
  // Takes the window position as the mouse's and recomputes from it.
  void simulateCursorPosition(const Vector2s& position);
  // The point projected on the working plane along its normal; refused (false) when not finite.
  bool simulate3DPosition(const Vector3f& point, bool updateDrawing);
  const Vector3f& getLocalPoint() const { return m_localPoint; }
  const Vector3f& getMousePlanePoint() const { return m_mousePlanePoint; }
  float getLocalX1() const { return m_localHorizontal; }
  float getLocalY1() const { return m_localVertical; }
  float getRawLocalX() const { return m_rawHorizontal; }
  float getRawLocalY() const { return m_rawVertical; }
  const Vector3f& getHorizontalProjection() const { return m_horizontalProj; }
  const Vector3f& getVerticalProjection() const { return m_verticalProj; }
  void getLocalPolarCoords(float& angle, float& length) const;
  void getAxisRadiusValues(float& along, float& radial) const;
  const Vector2s& getMousePosition() const { return m_mousePosition; }
  const wxMouseEvent& getLastMouseEvent() const { return m_lastMouseEvent; }
  bool pointIsSnap() const { return m_pointIsSnap; }
  bool pointIsFromMouse() const { return m_pointIsFromMouse; }
  bool pointIsPeripheral() const { return m_pointIsPeripheral; }
  bool isEdgeOn() const { return m_edgeOn; }
  bool isWorldPointChanged() const { return m_worldPointChanged; }

  // World and relative coordinates: the frame when "ruler-mode-relative" is on, else an offset
  // by "user-global-origin". The direction forms rotate in relative mode and leave a direction
  // as it is otherwise (an origin does not move a direction).
  void relativeToWorld(Vector3f& point);
  void worldToRelative(Vector3f& point);
  void relativeToWorldAsDir(Vector3f& dir);
  void worldToRelativeAsDir(Vector3f& dir);
  bool getRelativePrefValue();
  Vector3f getUserGlobalOriginPrefValue();

  // ---- Precision -----------------------------------------------------------------------------

  // mantissa (1 or 5) × 10^power, kept as integers.
  static float precisionValue(int mantissa, int power);
  static void incrPrecision(int& mantissa, int& power);
  static void decrPrecision(int& mantissa, int& power);
  static float m_askedPrecision;
  static int m_askedPrecisionMant;
  static int m_askedPrecisionPower;
  static float m_precisionLimitInf;
  static float m_precisionLimitSup;
  static void setAskedPrecision(int mantissa, int power);
  void computePrecision();
  void computeDrawnPrecision();
  void computeGraduationSizeMask();
  void increaseGraduation();
  void decreaseGraduation();
  float getPrecision() const { return m_precision; }
  float getDrawnPrecision() const { return m_drawnPrecision; }
  const QsArray<float>* getGradSizeMask() const { return m_gradSizeMask; }
  float getViewDiagLength() const { return m_viewDiagLength; }
  static QsArray<float> m_gradSizeMask1;
  static QsArray<float> m_gradSizeMask5;

  // ---- Constraint lines ----------------------------------------------------------------------

  void addConstraintLine(const ConstraintLine& line);
  ConstraintLine* getConstraintLine(ConstraintLineType type);
  int getNumberOfConstraintLines() const { return m_constraintLines.size(); }
  ConstraintLine& getConstraintLineAt(int index) { return m_constraintLines[index]; }
  void removeAllConstraints();
  bool removeConstraintLines(ConstraintLineType type);
  bool removeConstraintLines(ConstraintLineType type, const Vector3f& point);
  bool removeConstraintLines(const Vector3f& point);
  bool removeActiveOnMouseCLines();
  bool hasNoActiveConstraint() const;
  bool fixActiveConstraintLine(bool firstOnly);
  bool switchFixActiveConstraintLine(bool firstOnly);
  void resetAllMouseIsOn();
  void setConstraintLineWithPickedPoints(const Vector3f& a, const Vector3f& b,
                                         ConstraintLineType type);
  void addAlignementGuides(const Vector3f&) {}
  int getCaughtLine() const { return m_caughtLine; }
  int getSecondCaughtLine() const { return m_secondCaughtLine; }
  bool linesIntersect() const { return m_linesIntersect; }
  void setShowSegment(bool show, const Vector3f& a, const Vector3f& b) {
    m_showSegment = show;
    m_segment[0] = a;
    m_segment[1] = b;
  }

  // ---- Class-wide parameters and helpers -----------------------------------------------------

  static Param* getStaticConstraintParam();
  static Param* getWorkingPlaneParam();
  static Param* getCameraPlaneParam();
  static float getWorldLengthFromPixelAtPoint(const CameraView* camera, float pixels,
                                              const Vector3f& point);
  static float getWorldLengthFromNSCAtPoint(const CameraView* camera, float length,
                                            const Vector3f& point);
  static bool peripheralDrvIsCapturing();
  static Vector3f peripheralPosition();

  // ---- Drawing -------------------------------------------------------------------------------

  static const Color m_red, m_green, m_blue;
  static const Color m_redCoordSegColor, m_greenCoordSegColor, m_blueCoordSegColor;
  static const Color m_redTranspPrintColor, m_greenTranspPrintColor, m_blueTranspPrintColor;
  static const Color m_guideTextColor, m_guideFillColor, m_guideFrameColor;
  static const Vector3f m_graduationColor;
  // The extents along local X and local Y (from, to) and whether each ruler is drawn.
  float getHorizontalFrom() const { return m_horizontalFrom; }
  float getHorizontalTo() const { return m_horizontalTo; }
  float getVerticalFrom() const { return m_verticalFrom; }
  float getVerticalTo() const { return m_verticalTo; }
  bool drawsHorizontalRuler() const { return m_drawHorizontal; }
  bool drawsVerticalRuler() const { return m_drawVertical; }
  const Vector3f& getRulerColor(int localAxis) const { return m_rulerColor[localAxis]; }
  // Ticks of one ruler over [from, to) at step precision, in the order drawn: positions and mask
  // entries. Nothing for a span that is not finite or would need more than 100000 ticks.
  static bool graduationTicks(float from, float to, float precision, const QsArray<float>& mask,
                              QsArray<float>& positions, QsArray<float>& sizes);

  // The two world points where the line through point along dir enters and leaves the visible
  // volume; a line that misses it gives the points at -2 and 2 around the image of point.
  static void clipInViewingVolume(Vector3f& from, Vector3f& to, const Vector3f& point,
                                  const Vector3f& dir, const CameraView& camera);
  // A framed label at a window position (pixels, y down). offset 0 centres the box on the
  // anchor along that coordinate; a negative offset ends the box there, a positive one starts
  // it there.
  static void drawEncapsulatedText(const wxString& text, const Vector2s& anchor,
                                   const Vector2s& offset, const Color& textColour,
                                   const Color& fill, const Color& frame, CameraView* camera,
                                   GraphicDriver* driver);
  // The same at the window image of a world point.
  static void drawEncapsulatedText(const wxString& text, const Vector3f& anchor,
                                   const Vector2s& offset, const Color& textColour,
                                   const Color& fill, const Color& frame, CameraView* camera,
                                   GraphicDriver* driver);
  // A primitive whose vertices are in normalised screen units, placed at the screen image of
  // a world point.
  static void draw2DPrimitive(GraphicDriver* driver, PRIMITIVETYPE type, VERTEXTYPE vertexType,
                              uint32_t count, void* vertices, const Vector3f& position);

protected:
  void initRulerFeed(const Vector3f& origin, bool free);
  void computeOutputsFromMotion();
  // The world point the ruler would publish for a window position; the ruler is left as it was
  // (recomputed for that position, then for its own).
  Vector3f projectCursor(const Vector2s& position);
  void computeOutputsFromPeripheralPoint();
  bool updateMousePlaneInter(CameraView& camera);
  bool updateLocalPointAndProj();
  void snap();
  void computeRulerData();
  void drawRuler(FView& view, CameraView& camera, GraphicDriver& driver);
  void publishWorldPoint(const Vector3f& point);
  // Lines (pairs of vertices) in one colour, in the current transform.
  static void drawLines(GraphicDriver& driver, QsArray<Vector3f>& vertices, const Vector3f& colour);
  static void drawRulerLine(GraphicDriver& driver, const Vector3f& a, const Vector3f& b,
                            const Vector3f& colour);
  void setPointIsSnap();
  void setPointIsFromMouse();
  void setPointIsPeripheral();
  const Vector3f& getAxisRadiusVec() const;
  Vector3f& getAxisRadiusNextVec();
  Vector3f& getAxisRadiusNextNextVec();
  void setMousePosition(const Vector2s& position) { m_mousePosition = position; }
  bool graduationSnapping() const;
  void setLocalAxis(int index, int code, const Vector3f& axis);
  void updateMatrices();

  // Frame.
  Vector3f m_frameX = Vector3f(1, 0, 0);
  Vector3f m_frameY = Vector3f(0, 1, 0);
  Vector3f m_frameZ = Vector3f(0, 0, 1);
  Vector3f m_origin;
  int m_modeOrient = e_modeFrame;
  int m_modeOrigin = e_originGiven;
  int m_modeAxis = 0;
  int m_snapObjMode = 0;
  // Behaviour.
  bool m_free = false;
  bool m_allowChangeSeqAxis = true;
  bool m_allowChangeFrameOrient = true;
  bool m_allowChangeFrameOrigin = true;
  bool m_allowConstraints = true;
  bool m_allowAlignGuides = true;
  bool m_printLocalProj = false;
  bool m_printLocalProjUseGlobalPref = true;
  bool m_drawGraduation = true;
  bool m_drawRulers = true;
  bool m_extraFlag = false;
  bool m_forbidGradSnap = false;
  bool m_forceGradSnap = false;
  bool m_drawLine = false;
  bool m_disableAllComputation = false;
  // Output and point source.
  Param* m_worldPointParam = nullptr;
  bool m_pointIsSnap = false;
  bool m_pointIsFromMouse = false;
  bool m_pointIsPeripheral = false;
  Vector3f m_localPoint;
  Vector3f m_mousePlanePoint;
  Vector3f m_localX = Vector3f(1, 0, 0);
  Vector3f m_localY = Vector3f(0, 1, 0);
  Vector3f m_localZ = Vector3f(0, 0, 1);
  MatRot4f m_localToWorld, m_worldToLocal, m_worldToFrame, m_frameToWorld;
  Vector3f m_horizontalProj, m_verticalProj;
  float m_localHorizontal = 0.0f, m_localVertical = 0.0f;
  float m_rawHorizontal = 0.0f, m_rawVertical = 0.0f;
  bool m_worldPointChanged = false;
  Vector2s m_mousePosition;
  // Working plane.
  PlaneProjector m_planeProjector;
  Plane m_plane;
  int m_planeType = YZ;
  int m_localXAxis = X, m_localYAxis = Y, m_localZAxis = Z;
  Vector3f m_rulerColor[3], m_coordSegColor[3];
  Color m_printColor[3];
  float m_edgeOnThreshold = 0.03f;
  float m_edgeOnThreshold2 = 0.0009f;
  bool m_edgeOn = false;
  wxMouseEvent m_lastMouseEvent;
  // Drawing data.
  Vector3f m_sequenceDir;
  float m_viewDiagLength = 1.0f;
  bool m_drawHorizontal = true, m_drawVertical = true;
  float m_horizontalFrom = 0.0f, m_horizontalTo = 0.0f;
  float m_verticalFrom = 0.0f, m_verticalTo = 0.0f;
  // Sequence axis and change notifier.
  Param* m_sequenceAxisParam = nullptr;
  int m_sequenceAxis = 3;
  Param* m_localAxesChangedParam = nullptr;
  // Preferences looked up at open.
  Param* m_relativePref = nullptr;
  Param* m_userOriginPref = nullptr;
  Param* m_antialiasPref = nullptr;
  Param* m_guidedAlignPref = nullptr;
  Param* m_guidedAnglePrefs[8] = {};
  // Precision.
  float m_precision = 1.0f;
  int m_precisionMant = 1, m_precisionPower = 0;
  float m_drawnPrecision = 0.0f;
  int m_drawnPrecisionMant = 1, m_drawnPrecisionPower = 0;
  const QsArray<float>* m_gradSizeMask = nullptr;
  // Constraint lines.
  QsArray<ConstraintLine> m_constraintLines;
  int m_caughtLine = -1, m_secondCaughtLine = -1;
  bool m_publishOrigin = false;
  bool m_linesIntersect = false;
  Vector3f m_freeVector = Vector3f(1, 0, 0);
  bool m_showSegment = false;
  Vector3f m_segment[2];
  Vector3f m_segmentColor = Vector3f(0, 1, 0);
  RulerFeed* m_previousRuler = nullptr;
  bool m_open = false;

  static RulerValues m_staticRulerInputs;
  static bool s_firstRulerDone;
};
