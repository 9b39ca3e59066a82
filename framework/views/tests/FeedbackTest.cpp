/*
 * Exercises box and plane feedbacks: how a mouse press picks a face and what drawing sends to the
 * driver. The fixture installs a fixed camera as the current one in KCameraServer, and picking and
 * drawing reach the viewport and the recording driver through that shared camera. Picks go in as
 * hand-made mouse events and come out as a face index. Draws come out as a list of call strings
 * that is compared whole, so the order of the state changes is checked too.
 */
#include "framework/foundation/Preferences.h"
#include "framework/views/tests/RecordingGraphicDriver.h"
#include "framework/views/BoxFeed.h"
#include "framework/views/PlaneFeed.h"
#include "framework/views/tests/ToolTestSupport.h"
#include "kernel/KCamera.h"
#include "kernel/KCameraServer.h"

#include <wx/event.h>

namespace {

constexpr int kSize = 200;

// An orthographic camera over a 200 x 200 viewport, ten pixels to the world unit, looking
// along +y at the box face y = 0; it draws through the given driver.
class FrontCamera : public KCamera {
public:
  explicit FrontCamera(GraphicDriver* driver) {
    setViewportSize(Vector2s(kSize, kSize));
    adjustViewRatio(Vector2s(kSize, kSize));
    setViewMode(KCamera::e_orthographic);
    setOrthoViewSize(10);
    // The eye stands at x 0.5 and z 1.5, the centre of a face spanning x 0..1 and z 0..3, so that
    // this centre falls in the middle of the viewport, where pickFace() clicks.
    setViewing(Vector3f(0.5f, -50, 1.5f), Vector3f(0, 1, 0), Vector3f(0, 0, 1));
    m_glDriver = driver;
  }
};

// The button flags follow from the event type alone, so a type that is neither left nor right down
// leaves both of them false.
wxMouseEvent press(wxEventType type, int x, int y) {
  wxMouseEvent event(type);
  event.SetLeftDown(type == wxEVT_LEFT_DOWN);
  event.SetRightDown(type == wxEVT_RIGHT_DOWN);
  event.m_x = x;
  event.m_y = y;
  return event;
}

}  // namespace

class FeedbackTest : public ToolMachineryTest {
protected:
  void SetUp() override {
    ToolMachineryTest::SetUp();
    KCameraServer::setCurrentCamera(&camera);
  }
  // The server keeps a pointer to the camera member, so it is cleared before the fixture goes
  // away. The parameter is unregistered before it is deleted, so that no registry entry is left
  // pointing at freed memory; in tests that create none, the delete gets null and does nothing.
  void TearDown() override {
    KCameraServer::setCurrentCamera(nullptr);
    Preferences::remove("renderer-antialias");
    delete antialias;
    ToolMachineryTest::TearDown();
  }

  // The window point over the middle of the box face y = 0 (x 0..1, z 0..3).
  int pickFace(BoxFeed& box, wxEventType type = wxEVT_LEFT_DOWN) {
    // Mouse rows count from the top: a height of 100 above the lower edge becomes row 200 - 1 -
    // 100 = 99.
    wxMouseEvent event = press(type, 100, kSize - 1 - 100);
    EXPECT_FALSE(box.onMouseButton(event));
    return box.getFaceIndexPick();
  }

  // Must stay declared before the camera, which is given its address: members are built in this
  // order and destroyed in reverse.
  RecordingGraphicDriver driver;
  FrontCamera camera{&driver};
  Param* antialias = nullptr;
};

TEST_F(FeedbackTest, ANewFeedbackIsVisibleOpaqueAndOwnerless) {
  BaseFeed feed;
  EXPECT_TRUE(feed.isVisible());
  EXPECT_FALSE(feed.isTransparent());
  EXPECT_FALSE(feed.isGrabbing());
  EXPECT_FALSE(feed.isNotifying());
  EXPECT_EQ(feed.getOwner(), nullptr);
  // A minimum above the maximum marks an empty box, so a new feedback adds no extent to the shared
  // one.
  BoundingBox& all = Feedback::getFeedbacksBBox();
  EXPECT_GT(all.getMin().x(), all.getMax().x());
}

TEST_F(FeedbackTest, ALeftPressPicksTheBoxFaceUnderTheMouse) {
  BoxFeed box(Vector3f(0, 0, 0), Vector3f(1, 2, 3));
  EXPECT_EQ(box.getFaceIndexPick(), -1);
  EXPECT_EQ(pickFace(box), 1);
  Vector3f a, b, c, d;
  ASSERT_TRUE(box.getFaceIndexCoordinates(1, a, b, c, d));
  EXPECT_EQ(a, Vector3f(0, 0, 0));
  EXPECT_EQ(b, Vector3f(1, 0, 0));
  EXPECT_EQ(c, Vector3f(1, 0, 3));
  EXPECT_EQ(d, Vector3f(0, 0, 3));
  // Valid face numbers run from 1 to 6; 0 and 7 are the first values outside at either end.
  for (int face : {0, 7}) EXPECT_FALSE(box.getFaceIndexCoordinates(face, a, b, c, d));
}

TEST_F(FeedbackTest, AFlatBoxHasNoFacesOnItsFlatSide) {
  BoxFeed box(Vector3f(0, 0, 0), Vector3f(1, 0, 3));
  EXPECT_EQ(box.getPickerObject().getPickingContainer().getNumOfPickableElements(), 4u);
  EXPECT_EQ(pickFace(box), -1);
  box.setCoordinates(Vector3f(0, 0, 0), Vector3f(1, 2, 3));
  // New corners rebuild the pickable elements, going from 4 to all 6, and the click that found
  // nothing now finds face 1.
  EXPECT_EQ(box.getPickerObject().getPickingContainer().getNumOfPickableElements(), 6u);
  EXPECT_EQ(pickFace(box), 1);
}

TEST_F(FeedbackTest, HiddenBoxesAndRightPressesLeaveThePickAlone) {
  BoxFeed box(Vector3f(0, 0, 0), Vector3f(1, 2, 3));
  EXPECT_EQ(pickFace(box, wxEVT_RIGHT_DOWN), -1);
  box.hide();
  EXPECT_EQ(pickFace(box), -1);
  box.show();
  EXPECT_EQ(pickFace(box), 1);
  // This time the box is hidden after a successful pick: the press is ignored, so the old result 1
  // is neither cleared nor replaced.
  box.hide();
  EXPECT_EQ(pickFace(box), 1);
}

TEST_F(FeedbackTest, TheBoxDrawsItsFaceOutlinesInsideTheFrame) {
  antialias = new Param("renderer-antialias", Param::e_bool, "", 0);
  antialias->setBoolValue(true, nullptr);
  ASSERT_TRUE(Preferences::add(antialias, "hidden-group"));
  driver.info.compiledVertexArrays = 1;
  BoxFeed box(Vector3f(0, 0, 0), Vector3f(1, 2, 3));
  // The alpha of 0.1 must not reach the driver: the colour recorded below ends in 1.00.
  box.setColor(Color(0.5f, 0.25f, 1, 0.1f));
  box.draw(nullptr);
  const std::vector<std::string> expected = {
      "push 192",        "state 64 2",           "state 16 2048",
      "draw 1024 5 0",   "draw 1024 9 0",        "draw 1024 10 0",
      "state 1 1024",    "state 32 2",           "state 128 16 0.50 0.25 1.00 1.00",
      "draw 512 2 8",    "state 1 16384",        "draw 4 2 8 : 0 1 5 4 0",
      "draw 4 2 8 : 2 3 7 6 2", "draw 4 2 8 : 5 1 2 6 5", "draw 4 2 8 : 0 4 7 3 0",
      "draw 4 2 8 : 4 5 6 7 4", "draw 4 2 8 : 3 2 1 0 3", "state 1 32768",
      "state 1 2048",    "state 32 1",           "pop"};
  EXPECT_EQ(driver.calls, expected);
  // Eight corners of three floats make 24 values, and entry 3 * 6 + 1 = 19 is the y of corner 6.
  ASSERT_EQ(driver.lastVertices.size(), 24u);
  EXPECT_EQ(driver.lastVertices[3 * 6 + 1], 2.0f);  // corner 6 is (1, 2, 3)
}

TEST_F(FeedbackTest, ThePlaneIsDrawnAtHalfOpacity) {
  PlaneFeed plane(Vector3f(), Vector3f(1, 0, 0), Vector3f(1, 1, 0), Vector3f(0, 1, 0));
  EXPECT_TRUE(plane.isTransparent());
  // Alpha goes in as 1 and is recorded as 0.50, so the opacity does not come from the colour set
  // here.
  plane.setColor(Color(1, 0, 0, 1));
  plane.draw(nullptr);
  const std::vector<std::string> expected = {
      "push 64",       "state 64 2",    "state 16 2048", "draw 1024 5 0",
      "draw 1024 9 0", "draw 1024 10 0", "state 32 2",   "state 128 16 1.00 0.00 0.00 0.50",
      "draw 512 2 4",  "draw 64 2 4 : 0 1 2 3", "state 32 1", "pop"};
  EXPECT_EQ(driver.calls, expected);
}

TEST_F(FeedbackTest, APlaneFromItsBaseHasItsCornersInDrawingOrder) {
  PlaneFeed plane{Vector3f(), Vector3f(), Vector3f(), Vector3f()};
  // With axes x and y, centre 0 and sizes 2 and 4, the corners lie 1 to either side in x and 2 in
  // y, starting at (-1, 2) and running clockwise as seen from +z.
  plane.setCoordinatesFromBase(Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 0), 2, 4);
  Vector3f corners[4];
  plane.getCoordinates(corners);
  EXPECT_EQ(corners[0], Vector3f(-1, 2, 0));
  EXPECT_EQ(corners[1], Vector3f(1, 2, 0));
  EXPECT_EQ(corners[2], Vector3f(1, -2, 0));
  EXPECT_EQ(corners[3], Vector3f(-1, -2, 0));
}

TEST_F(FeedbackTest, WithoutADriverNothingIsDrawn) {
  // The recording driver is reached through the current camera, so without one draw() has nothing
  // to draw with.
  KCameraServer::setCurrentCamera(nullptr);
  BoxFeed box(Vector3f(), Vector3f(1, 1, 1));
  box.draw(nullptr);
  EXPECT_TRUE(driver.calls.empty());
}
