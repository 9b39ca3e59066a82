/*
 * Drives a ruler through its pointer, keyboard and parameter interfaces and checks the plane,
 * precision, snapping and caught lines that come out. The fixture supplies a camera whose geometry
 * is simple enough to work out by hand. Points travel from world to window pixel, through the
 * simulated cursor, and back as the ruler's published world point. The global frame, asked
 * precision and constraint parameter are static and shared by all rulers, so the fixture resets
 * the first two around each test. Precision depends on the measured view diagonal, so a test
 * either sets that diagonal or computes the outputs first.
 */
#include "framework/views/RulerFeed.h"

#include "framework/foundation/CommandManager.h"
#include "framework/foundation/Framework.h"
#include "framework/foundation/Param.h"
#include "framework/foundation/Preferences.h"
#include "framework/testing/TestPreferences.h"
#include "framework/views/CameraView.h"
#include "framework/views/tests/TopViewCamera.h"
#include "kernel/KCameraServer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

// Opens the protected steps the tests drive one by one.
class TestRuler : public RulerFeed {
public:
  using RulerFeed::computeRulerData;
  using RulerFeed::projectCursor;
  using RulerFeed::snap;
  // Puts a view diagonal in place directly, so the precision steps can be tested without measuring
  // a view.
  void setDiagonal(float d) { m_viewDiagLength = d; }
  // Sets the raw local coordinates that snap() rounds, bypassing the cursor projection.
  void setLocal(float h, float v) {
    m_localHorizontal = h;
    m_localVertical = v;
  }
};

// A 200 x 200 orthographic view looking down -Z with Y up, ten world units each side of the
// centre, made the current camera.
class RulerFeedTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The frame and the asked precision are static, so values from an earlier test would carry
    // over. The precision is a mantissa and a power of ten: (1, 0) is 1 and (5, -1) is 0.5.
    RulerFeed::resetGlobalFrame(nullptr);
    RulerFeed::setAskedPrecision(1, 0);
    setTopViewCamera(camera);
    // Made current before the ruler is constructed, and kept so until the ruler is gone.
    KCameraServer::setCurrentCamera(&camera);
    ruler = std::make_unique<TestRuler>();
  }
  void TearDown() override {
    // The ruler goes first, while its camera is still current. The camera is a member of the
    // fixture, so the server must drop its pointer before the fixture is destroyed.
    ruler.reset();
    KCameraServer::setCurrentCamera(nullptr);
    RulerFeed::resetGlobalFrame(nullptr);
    RulerFeed::setAskedPrecision(1, 0);
  }

  // The window pixel over a world point of the plane z = 0.
  Vector2s pixelOf(const Vector3f& p) const { return camera.world2window(p); }
  Vector3f worldPoint() const { return ruler->getWorldReturnPointParam()->getV3fValue(); }

  static wxKeyEvent key(int code, bool shift = false) {
    wxKeyEvent event(wxEVT_KEY_DOWN);
    event.m_keyCode = code;
    event.m_shiftDown = shift;
    return event;
  }

  // Declared before the camera and the ruler, so it is constructed before them and destroyed after
  // them.
  TestPreferences preferences;
  CameraView camera;
  std::unique_ptr<TestRuler> ruler;
};

TEST_F(RulerFeedTest, KeypadPlusAndMinusStepTheAskedPrecisionWithinItsLimits) {
  ruler->setDiagonal(1000.0f);
  // The steps alternate between 5 and 1 in each decade, from 1 down to 0.01. The repeated last
  // value shows that a press at the limit is still accepted but changes nothing.
  const float finer[] = {0.5f, 0.1f, 0.05f, 0.01f, 0.01f};
  for (float expected : finer) {
    wxKeyEvent plus = key(WXK_NUMPAD_ADD);
    EXPECT_TRUE(ruler->keyboardCB(plus));
    EXPECT_FLOAT_EQ(RulerFeed::m_askedPrecision, expected);
  }
  RulerFeed::setAskedPrecision(1, 0);
  // Upwards the limit is 10, again reached once and then held.
  const float coarser[] = {5.0f, 10.0f, 10.0f};
  for (float expected : coarser) {
    wxKeyEvent minus = key(WXK_NUMPAD_SUBTRACT);
    EXPECT_TRUE(ruler->keyboardCB(minus));
    EXPECT_FLOAT_EQ(RulerFeed::m_askedPrecision, expected);
  }
  // The framework's own keypad codes, and any key with Shift, are not the ruler's.
  RulerFeed::setAskedPrecision(1, 0);
  for (int code : {392, 394}) {
    wxKeyEvent other = key(code);
    EXPECT_FALSE(ruler->keyboardCB(other));
  }
  wxKeyEvent shifted = key(WXK_NUMPAD_ADD, true);
  EXPECT_FALSE(ruler->keyboardCB(shifted));
  EXPECT_FLOAT_EQ(RulerFeed::m_askedPrecision, 1.0f);
}

TEST_F(RulerFeedTest, PrecisionFollowsTheViewDiagonal) {
  // Asks for 1 * 10 = 10. That is too coarse for a diagonal of 30, so both precisions are expected
  // one step lower, at 5.
  RulerFeed::setAskedPrecision(1, 1);
  ruler->setDiagonal(30.0f);
  ruler->computePrecision();
  ruler->computeDrawnPrecision();
  EXPECT_FLOAT_EQ(ruler->getPrecision(), 5.0f);
  EXPECT_FLOAT_EQ(ruler->getDrawnPrecision(), 5.0f);
  // A tiny view: the drawn precision climbs to 1/200 of it at least, the precision falls.
  ruler->setDiagonal(0.01f);
  // The bounds follow from the diagonal: 0.002 is a fifth of 0.01, and 0.01 / 200 is 0.00005.
  ruler->computePrecision();
  ruler->computeDrawnPrecision();
  EXPECT_LE(ruler->getPrecision(), 0.002f);
  EXPECT_GE(ruler->getDrawnPrecision(), 0.01f / 200.0f);
}

TEST_F(RulerFeedTest, SnapRoundsToTheNearestMultipleHalvesAwayFromZero) {
  RulerFeed::setAskedPrecision(5, -1);
  ruler->setDiagonal(100.0f);
  // Has to run before snap(), which rounds to the precision computed here and not to the asked
  // one.
  ruler->computePrecision();
  ASSERT_FLOAT_EQ(ruler->getPrecision(), 0.5f);
  // In steps of 0.5 the first value is 2.48, which rounds to 2 and gives 1.0. The second is
  // exactly -2.5, a true tie since -1.25 has an exact float form, and goes to -3, giving -1.5.
  ruler->setLocal(1.24f, -1.25f);
  ruler->snap();
  EXPECT_FLOAT_EQ(ruler->getLocalX1(), 1.0f);
  EXPECT_FLOAT_EQ(ruler->getLocalY1(), -1.5f);
}

TEST_F(RulerFeedTest, SequenceAxisMirrorsTheConstraintParameterAndSpaceCyclesIt) {
  // The parameter is static, yet setting it changes this ruler's axis at once; further down, the
  // Space key carries changes the other way.
  Param* constraint = RulerFeed::getStaticConstraintParam();
  ASSERT_TRUE(constraint->setStringValue("ruler-y", nullptr));
  EXPECT_EQ(ruler->getSequenceAxis(), 2);
  EXPECT_EQ(ruler->getSequenceAxisParam()->getStringValue(), "ruler-vertical");
  ASSERT_TRUE(constraint->setStringValue("ruler-xy", nullptr));
  EXPECT_EQ(ruler->getSequenceAxis(), 3);

  // The axes are numbered 1 for horizontal, 2 for vertical and 3 for both. Any other number is
  // refused and the setting stays.
  EXPECT_FALSE(ruler->setSequenceAxis(4));
  EXPECT_EQ(ruler->getSequenceAxisParam()->getStringValue(), "ruler-2-axis");

  // The ruler starts on both axes, so the first Space wraps round to horizontal, and the third
  // brings it back to where it was.
  const char* cycle[] = {"ruler-horizontal", "ruler-vertical", "ruler-2-axis"};
  const int axes[] = {1, 2, 3};
  const char* mirrored[] = {"ruler-x", "ruler-y", "ruler-xy"};
  for (int i = 0; i < 3; ++i) {
    wxKeyEvent space = key(WXK_SPACE);
    EXPECT_TRUE(ruler->keyboardCB(space));
    EXPECT_EQ(ruler->getSequenceAxisParam()->getStringValue(), cycle[i]);
    EXPECT_EQ(ruler->getSequenceAxis(), axes[i]);
    EXPECT_EQ(constraint->getStringValue(), mirrored[i]);
  }
  // The lock makes setSequenceAxis() refuse even a valid axis.
  ruler->setAllowChangeSeqAxis(false);
  EXPECT_FALSE(ruler->setSequenceAxis(1));
}

TEST_F(RulerFeedTest, TopViewGivesTheXYPlaneWithTheWorldAxes) {
  ruler->computeOutputs();
  EXPECT_EQ(ruler->getPlaneType(), RulerFeed::XY);
  EXPECT_TRUE(ruler->getLocalX().equalsEps(Vector3f(1, 0, 0), 1e-5f));
  EXPECT_TRUE(ruler->getLocalY().equalsEps(Vector3f(0, 1, 0), 1e-5f));
  EXPECT_TRUE(ruler->getLocalZ().equalsEps(Vector3f(0, 0, 1), 1e-5f));
  EXPECT_EQ(ruler->getLocalXAxis(), RulerFeed::X);
  EXPECT_TRUE(ruler->getRulerColor(0).equalsEps(RulerFeed::m_red.getColor3f(), 0.0f));

  // Seen from below with X to the left, the local axes are signed to the screen.
  camera.setViewing(Vector3f(0, 0, -50), Vector3f(0, 0, 1), Vector3f(0, 1, 0));
  // The notifier signals by changing its value, so only the difference from the earlier value has
  // a meaning, not true or false itself.
  const bool notifierBefore = ruler->getLocalAxesChangedParam()->getBoolValue();
  ruler->computeOutputs();
  EXPECT_EQ(ruler->getLocalXAxis(), RulerFeed::X1);
  EXPECT_TRUE(ruler->getLocalX().equalsEps(Vector3f(-1, 0, 0), 1e-5f));
  EXPECT_TRUE(ruler->getLocalX().cross(ruler->getLocalY()).equalsEps(ruler->getLocalZ(), 1e-5f));
  EXPECT_NE(ruler->getLocalAxesChangedParam()->getBoolValue(), notifierBefore);
}

// Screen right halfway between X and -Y: the tie goes to frame Y, signed to the right.
TEST_F(RulerFeedTest, ATieBetweenTheSpanningAxesGoesToFrameY) {
  const float h = std::sqrt(0.5f);
  // Looking down -Z with up (h,h,0) puts screen right at (h,-h,0), equally far from X and -Y. With
  // local X on -Y and local Y on X, their cross product is +Z, as the last check expects.
  camera.setViewing(Vector3f(0, 0, 50), Vector3f(0, 0, -1), Vector3f(h, h, 0));
  ruler->computeOutputs();
  EXPECT_EQ(ruler->getPlaneType(), RulerFeed::XY);
  EXPECT_EQ(ruler->getLocalXAxis(), RulerFeed::Y1);
  EXPECT_EQ(ruler->getLocalYAxis(), RulerFeed::X);
  EXPECT_EQ(ruler->getLocalZAxis(), RulerFeed::Z);
}

// In the axis-radius mode the working plane stays as it was.
TEST_F(RulerFeedTest, TheAxisRadiusModeLeavesThePlane) {
  ruler->computeOutputs();
  // A copy, so that the later comparison is with the old plane and not with whatever the ruler
  // holds by then.
  const Plane before = ruler->getPlane();
  ASSERT_TRUE(ruler->useAxisRadius(Vector3f(1, 0, 0), Vector3f(0, 0, 5), 0, true));
  // Tilts the view away from the top view, so a recomputed plane would have a chance to differ.
  // The comparisons below allow no tolerance.
  camera.setViewing(Vector3f(30, 20, 40), Vector3f(-3, -2, -4), Vector3f(0, 0, 1));
  ruler->computeOutputs();
  EXPECT_TRUE(ruler->getPlane().normal.equalsEps(before.normal, 0.0f));
  EXPECT_EQ(ruler->getPlane().distance, before.distance);
}

TEST_F(RulerFeedTest, CameraPlaneModeMakesTheLocalMatricesTheFrameOnes) {
  // The eye at (30,20,40) looks along (-3,-2,-4), straight at the origin and along none of the
  // world axes, so a frame taken from the camera cannot be mistaken for the world frame.
  camera.setViewing(Vector3f(30, 20, 40), Vector3f(-3, -2, -4), Vector3f(0, 0, 1));
  ASSERT_TRUE(ruler->useCameraPlane(Vector3f(1, 2, 3), true));
  EXPECT_EQ(ruler->getPlaneType(), RulerFeed::XY);
  // The tolerance of 0 asks for identical elements; matrices that went through different rounding
  // would fail.
  EXPECT_TRUE(ruler->getMatrixLocalToWorld().equalsAff(ruler->getMatrixFrameToWorld(), 0.0f));
  EXPECT_TRUE(ruler->getMatrixWorldToLocal().equalsAff(ruler->getMatrixWorldToFrame(), 0.0f));
}

TEST_F(RulerFeedTest, ThePointerPublishesTheSnappedPlanePoint) {
  // Snapping is switched on by preference. With a precision of 1 the point (2.3, -1.2) is
  // published as (2, -1), which also absorbs the error from whole pixels.
  preferences.addBool("snap-feed", true);
  // The first drawing measures the view (a diagonal of about 28) and sets the precision to 1.
  ruler->computeOutputs();
  ruler->computePrecision();
  ASSERT_FLOAT_EQ(ruler->getPrecision(), 1.0f);
  ruler->simulateCursorPosition(pixelOf(Vector3f(2.3f, -1.2f, 0)));
  const Vector3f p = worldPoint();
  EXPECT_NEAR(p.x(), 2.0f, 1e-4f);
  EXPECT_NEAR(p.y(), -1.0f, 1e-4f);
  EXPECT_NEAR(p.z(), 0.0f, 1e-4f);
  EXPECT_TRUE(ruler->pointIsFromMouse());

  // Another position answered without moving the published point.
  const Vector3f other = ruler->projectCursor(pixelOf(Vector3f(-4.2f, 0.4f, 0)));
  EXPECT_TRUE(other.equalsEps(Vector3f(-4, 0, 0), 1e-4f));
  EXPECT_TRUE(worldPoint().equalsEps(p, 0.0f));
}

TEST_F(RulerFeedTest, FixedLinesCatchThePointOnlyOnBothAxes) {
  RulerFeed::ConstraintLine a, b;
  // In the plane this line is y = x + 1 and the next is x = 4, so they meet at (4, 5). Lines of
  // this type catch without regard to distance: the pointer at (-3, -3) is far from both.
  ASSERT_TRUE(a.setLine(Vector3f(0, 1, 0), Vector3f(1, 2, 0), RulerFeed::e_lineOnLine));
  ASSERT_TRUE(b.setLine(Vector3f(4, 0, 0), Vector3f(4, 1, 0), RulerFeed::e_lineOnLine));
  ruler->addConstraintLine(a);
  ruler->addConstraintLine(b);
  ruler->simulateCursorPosition(pixelOf(Vector3f(-3, -3, 0)));
  EXPECT_TRUE(ruler->linesIntersect());
  EXPECT_TRUE(worldPoint().equalsEps(Vector3f(4, 5, 0), 1e-4f));

  // One axis only: the lines change nothing.
  ASSERT_TRUE(ruler->setSequenceAxis(1));
  ruler->simulateCursorPosition(pixelOf(Vector3f(-3, -3, 0)));
  EXPECT_FALSE(ruler->linesIntersect());
  EXPECT_NEAR(worldPoint().x(), -3.0f, 0.1f);
  EXPECT_NEAR(worldPoint().y(), 0.0f, 1e-5f);
}

TEST_F(RulerFeedTest, LinesThatDifferOnlyInZAreParallelAndTheSameLineCatchesOnce) {
  RulerFeed::ConstraintLine alongZ, alongX;
  // This line runs along Z and has no direction within the XY plane. The two lines do meet in
  // space, at (1, 0, 2), but they count as parallel here and give no crossing.
  ASSERT_TRUE(alongZ.setLine(Vector3f(1, 0, 0), Vector3f(1, 0, 1), RulerFeed::e_lineOnLine));
  ASSERT_TRUE(alongX.setLine(Vector3f(0, 0, 2), Vector3f(1, 0, 2), RulerFeed::e_lineOnLine));
  ruler->addConstraintLine(alongZ);
  ruler->addConstraintLine(alongX);
  ruler->simulateCursorPosition(pixelOf(Vector3f(2, 2, 0)));
  EXPECT_FALSE(ruler->linesIntersect());
  EXPECT_EQ(ruler->getSecondCaughtLine(), -1);
  // One of the two is still caught. Which one is left open on purpose, so only a valid index is
  // asked for.
  EXPECT_GE(ruler->getCaughtLine(), 0);

  ruler->removeAllConstraints();
  ruler->addConstraintLine(alongX);
  // Added twice, the line takes two places in the list. The first is caught, and the copy must not
  // count as a second line to cross with.
  ruler->addConstraintLine(alongX);
  ruler->simulateCursorPosition(pixelOf(Vector3f(2, 2, 0)));
  EXPECT_EQ(ruler->getCaughtLine(), 0);
  EXPECT_EQ(ruler->getSecondCaughtLine(), -1);
}

TEST_F(RulerFeedTest, AGuideCatchesWithinTwoHundredthsOfTheView) {
  const Vector2s mouse(100, 100);
  const Vector2f ndc = camera.getNormalizedPosition(mouse);
  struct Case {
    float offset;
    bool caught;
  };
  // The offsets lie on either side of the limit of 0.02 in normalized coordinates, which is 2
  // pixels in this view of 200.
  for (const Case& c : {Case{0.019f, true}, Case{0.021f, false}}) {
    SCOPED_TRACE(c.offset);
    ruler->removeAllConstraints();
    // The inverse camera matrix takes a normalized point to the world, so the guide's distance
    // from the pointer is set in the same units as the limit.
    const Vector3f at = camera.getInverseMatrix() * Vector3f(ndc.x() + c.offset, ndc.y(), 0.0f);
    RulerFeed::ConstraintLine guide;
    ASSERT_TRUE(guide.setLine(at, at + Vector3f(0, 1, 0), RulerFeed::e_lineGuide));
    // Fills in the attributes that go with the guide type, and is done before the line is handed
    // to the ruler.
    guide.computeAttributsFromType();
    ruler->addConstraintLine(guide);
    ruler->simulateCursorPosition(mouse);
    EXPECT_EQ(ruler->getConstraintLineAt(0).m_mouseIsOn, c.caught);
    EXPECT_EQ(ruler->getCaughtLine(), c.caught ? 0 : -1);
  }
}

TEST_F(RulerFeedTest, BadInputIsRefusedAndChangesNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  ASSERT_TRUE(ruler->setOrigin(Vector3f(1, 2, 3)));
  EXPECT_FALSE(ruler->setOrigin(Vector3f(nan, 0, 0)));
  EXPECT_FALSE(ruler->simulate3DPosition(Vector3f(0, inf, 0), true));
  EXPECT_TRUE(ruler->getOrigin().equalsEps(Vector3f(1, 2, 3), 0.0f));

  // Neither frame can be built: here X and Y are parallel, and in the next call X has no length.
  EXPECT_FALSE(ruler->useFrame(Vector3f(1, 0, 0), Vector3f(2, 0, 0), Vector3f(0, 0, 1),
                               Vector3f(), true));
  EXPECT_FALSE(ruler->useFrame(Vector3f(0, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1),
                               Vector3f(), true));
  // The two directions are opposite, so they lie on one line and define no plane.
  EXPECT_FALSE(ruler->useXYAndFix(Vector3f(1, 1, 0), Vector3f(-2, -2, 0), Vector3f(), true));
  EXPECT_TRUE(ruler->getFrameX().equalsEps(Vector3f(1, 0, 0), 0.0f));
  EXPECT_EQ(ruler->getModeOrient(), RulerFeed::e_modeFrame);

  Vector3f x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
  // Index 3 is outside the three axes, numbered 0 to 2, and in the next call the index is valid
  // but the vector has no length. Both calls must leave x as it was.
  RulerFeed::setAxis(x, y, z, 3, Vector3f(0, 1, 1));
  RulerFeed::setAxis(x, y, z, 0, Vector3f(0, 0, 0));
  EXPECT_TRUE(x.equalsEps(Vector3f(1, 0, 0), 0.0f));
}

TEST_F(RulerFeedTest, AnEdgeOnPlaneKeepsTheLastDiagonal) {
  ruler->computeOutputs();
  ruler->computeRulerData();
  const float diagonal = ruler->getViewDiagLength();
  // Makes sure a real measurement exists; otherwise the comparison after the change of plane could
  // pass on a default.
  ASSERT_GT(diagonal, 1.0f);
  // The XZ plane fixed while looking down Z: seen edge-on.
  const int type = RulerFeed::XZ;
  // The view direction -Z lies within the XZ plane, so the rays of the view do not cross it and no
  // new diagonal can be measured. The ruler keeps the last one, which keeps the precision above
  // zero, and the mouse point falls back to the origin.
  RulerFeed::setGlobalFrameByFixingPlaneType(&type);
  ruler->useGlobalFrameOrient(true);
  ruler->computeRulerData();
  ruler->computePrecision();
  EXPECT_FLOAT_EQ(ruler->getViewDiagLength(), diagonal);
  EXPECT_GT(ruler->getPrecision(), 0.0f);
  EXPECT_TRUE(ruler->isEdgeOn());
  EXPECT_TRUE(ruler->getMousePlanePoint().equalsEps(ruler->getOrigin(), 0.0f));
}

// The rulers span the view; with "ruler-quarter-axis" each keeps the half on the point's side.
TEST_F(RulerFeedTest, RulerExtentsFollowTheViewAndTheQuarterPreference) {
  // The signs of this point decide the halves kept below: x = -3 keeps the negative side of the
  // horizontal ruler, y = 2 the positive side of the vertical one.
  ruler->simulateCursorPosition(pixelOf(Vector3f(-3, 2, 0)));
  ruler->computeRulerData();
  // Ten units to the edge of the view and a margin of 0.01. The diagonal leaves the margin out:
  // the square root of 20 * 20 + 20 * 20 = 800.
  EXPECT_NEAR(ruler->getHorizontalFrom(), -10.01f, 1e-3f);
  EXPECT_NEAR(ruler->getHorizontalTo(), 10.01f, 1e-3f);
  EXPECT_NEAR(ruler->getViewDiagLength(), std::sqrt(800.0f), 1e-3f);
  preferences.addBool("ruler-quarter-axis", true);
  ruler->computeRulerData();
  EXPECT_NEAR(ruler->getHorizontalFrom(), -10.01f, 1e-3f);
  EXPECT_EQ(ruler->getHorizontalTo(), 0.0f);
  EXPECT_EQ(ruler->getVerticalFrom(), 0.0f);
  EXPECT_NEAR(ruler->getVerticalTo(), 10.01f, 1e-3f);
  ASSERT_TRUE(ruler->setSequenceAxis(2));
  EXPECT_FALSE(ruler->drawsHorizontalRuler());
  EXPECT_TRUE(ruler->drawsVerticalRuler());
}

TEST_F(RulerFeedTest, RelativeConversions) {
  Param* origin = preferences.addV3f("user-global-origin", Vector3f(1, 2, 3));
  ASSERT_NE(origin, nullptr);
  // With the relative mode off, the origin that applies is the user's global one, so the zero
  // point maps to (1, 2, 3) and back.
  preferences.addBool("ruler-mode-relative", false);
  Vector3f p;
  ruler->relativeToWorld(p);
  EXPECT_TRUE(p.equalsEps(Vector3f(1, 2, 3), 0.0f));
  ruler->worldToRelative(p);
  EXPECT_TRUE(p.equalsEps(Vector3f(0, 0, 0), 0.0f));
  // A direction does not move with an origin.
  Vector3f d(0, 0, 1);
  ruler->relativeToWorldAsDir(d);
  ruler->worldToRelativeAsDir(d);
  EXPECT_TRUE(d.equalsEps(Vector3f(0, 0, 1), 0.0f));
}

TEST_F(RulerFeedTest, SavedInputsComeBackAndAFreshRecordRestoresNothing) {
  RulerFeed::RulerValues values;
  // Nothing has been saved into this record yet, so the restore answers false.
  EXPECT_FALSE(ruler->restoreAllInputs(values, nullptr));
  ASSERT_TRUE(ruler->setSequenceAxis(2));
  ruler->setFree(true);
  ruler->saveAllInputs(values);
  // Restoring into a second ruler shows that the record itself carries the inputs, including the
  // free flag set on the first.
  TestRuler other;
  EXPECT_TRUE(other.restoreAllInputs(values, nullptr));
  EXPECT_EQ(other.getSequenceAxis(), 2);
  EXPECT_TRUE(other.isFree());
}

TEST_F(RulerFeedTest, GraduationTicksFollowTheMaskAndRefuseRunawaySpans) {
  QsArray<float> positions, sizes;
  // Ticks fall at -0.3, -0.2, -0.1, 0, 0.1 and 0.2; the next, 0.3, lies beyond 0.25. The tick at
  // zero has index 3 and gets the full size 1, the others 0.4.
  ASSERT_TRUE(RulerFeed::graduationTicks(-0.3f, 0.25f, 0.1f, RulerFeed::m_gradSizeMask1,
                                         positions, sizes));
  ASSERT_EQ(positions.size(), 6);
  const float expected[] = {0.4f, 0.4f, 0.4f, 1.0f, 0.4f, 0.4f};
  for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(sizes[i], expected[i]) << i;
  EXPECT_NEAR(positions[3], 0.0f, 1e-6f);
  // A span of 1e6 in steps of 0.001 would need 1e9 ticks, so the request is refused before any
  // such list is built.
  EXPECT_FALSE(RulerFeed::graduationTicks(0.0f, 1e6f, 0.001f, RulerFeed::m_gradSizeMask1,
                                          positions, sizes));
  EXPECT_FALSE(RulerFeed::graduationTicks(-std::numeric_limits<float>::infinity(), 1.0f, 0.1f,
                                          RulerFeed::m_gradSizeMask1, positions, sizes));
  // At 1e30 a float cannot hold the added 1 or a step of 0.1: both ends are the same number and a
  // position would never advance.
  EXPECT_FALSE(RulerFeed::graduationTicks(1e30f, 1e30f + 1.0f, 0.1f, RulerFeed::m_gradSizeMask1,
                                          positions, sizes));
}

TEST(RulerConstraintLineTest, DegenerateLinesAndEmptyRemovals) {
  RulerFeed::ConstraintLine line;
  // Two equal points give no direction, so the line is refused and its type stays e_lineNone.
  EXPECT_FALSE(line.setLine(Vector3f(1, 1, 1), Vector3f(1, 1, 1), RulerFeed::e_lineOnLine));
  EXPECT_EQ(line.getType(), RulerFeed::e_lineNone);
  RulerFeed ruler;
  // The answer tells whether something was removed, so an empty ruler gives false.
  EXPECT_FALSE(ruler.removeConstraintLines(RulerFeed::e_lineGuide));
  ruler.setConstraintLineWithPickedPoints(Vector3f(1, 0, 0), Vector3f(2, 0, 0),
                                          RulerFeed::e_lineParallel);
  ASSERT_NE(ruler.getConstraintLine(RulerFeed::e_lineParallel), nullptr);
  EXPECT_EQ(ruler.getConstraintLine(RulerFeed::e_lineParallel)->m_label, "parallel");
  EXPECT_TRUE(ruler.removeConstraintLines(RulerFeed::e_lineParallel));
}

}  // namespace

namespace {

TEST_F(RulerFeedTest, TheRulerFeedCommandSetsTheCurrentRulersSequenceAxis) {
  CommandManager::build();
  // The commands are registered only if they are not there yet, so the glue is not built a second
  // time over an existing registration.
  if (!CommandManager::findFunction("ruler-feed")) Framework::buildGlue();
  auto* current = new RulerFeed;
  current->ref();
  Framework::setCurrentRulerFeed(current);
  CommandManager::eval("ruler-feed 'vertical", true);
  EXPECT_EQ(current->getSequenceAxis(), 2);
  CommandManager::eval("ruler-feed '2-axis", true);
  EXPECT_EQ(current->getSequenceAxis(), 3);
  // The framework must forget the ruler before its reference is given back, or it would keep a
  // pointer to a destroyed object.
  Framework::setCurrentRulerFeed(nullptr);
  current->unref();
  CommandManager::destroy();
}

}  // namespace
