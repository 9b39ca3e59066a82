// The 2-D overlay registry, the screen-space feeds and the arc feed.
#include "framework/views/ArcFeed.h"
#include "framework/views/BasedOn2DFeed.h"
#include "framework/views/CameraView.h"
#include "framework/views/DrawFeed2D.h"
#include "framework/views/FView.h"
#include "framework/views/Tool.h"
#include "framework/views/tests/RecordingGraphicDriver.h"

#include <gtest/gtest.h>

#include <wx/brush.h>
#include <wx/event.h>
#include <wx/pen.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// A view that writes down the overlay lines and circles drawn through it.
class OverlayView : public FView {
public:
  // The reference taken here is the one TearDown gives back with unref(), so a view must be made
  // with new and never put on the stack.
  OverlayView() : FView(nullptr) {
    ref();
    m_graphicDriver = &driver;
  }
  // The driver is a member, destroyed after this body but before ~FView runs. Nulling the base
  // pointer here keeps the base destructor from seeing the address of a driver that is already
  // gone.
  ~OverlayView() override { m_graphicDriver = nullptr; }

  void setCurrent(bool current) override { m_isCurrent = current; }
  bool isCurrent() const override { return m_isCurrent; }
  void drawLine2D(const Vector2f& a, const Vector2f& b, const Vector3f& colour) override {
    std::ostringstream line;
    // The stream's default format drops trailing zeros, so a whole coordinate 1.0 is written as 1
    // and a colour part of 51/255 as 0.2. The expected strings rely on that form.
    line << "line " << a.x() << "," << a.y() << " " << b.x() << "," << b.y() << " "
         << colour.x() << "," << colour.y() << "," << colour.z();
    shapes.push_back(line.str());
  }
  void drawImage(const Vector2f& topLeft, wxImage* image, bool) override {
    std::ostringstream line;
    // The width is read straight from the image, so a caller must pass a non-null one.
    line << "image " << topLeft.x() << "," << topLeft.y() << " " << image->GetWidth();
    shapes.push_back(line.str());
  }
  // The colour is left out of the record, so a circle's line tells only centre and radius, as in
  // "circle 5,6 7".
  void drawCircle2D(const Vector2f& centre, float radius, const Vector3f&) override {
    std::ostringstream line;
    line << "circle " << centre.x() << "," << centre.y() << " " << radius;
    shapes.push_back(line.str());
  }

  RecordingGraphicDriver driver;
  std::vector<std::string> shapes;

private:
  // False until a test calls setCurrent(true). No test does so for `other`, which makes it the
  // view that is not current.
  bool m_isCurrent = false;
};

// A pointer source for the feeds: a fixed view size and a position the test moves.
class TestPointer : public ScreenPointer {
public:
  // Keeps the address of the caller's position but its own copy of the size. A test moves the
  // pointer by changing its local variable, which therefore has to outlive the reads.
  TestPointer(Vector2s* position, Vector2s size) : m_position(position), m_size(size) {}
  // Answers true without condition, so a feed given this source has a position for each event. The
  // case of no answer is tested by leaving a feed its own source.
  bool read(Vector2s& position, Vector2s& viewSize) const override {
    position = *m_position;
    viewSize = m_size;
    return true;
  }

private:
  Vector2s* m_position;
  Vector2s m_size;
};

// Stands in as a feed's owner and keeps the names of the accessory callbacks in the order they
// arrive, so a test can check both their number and their sequence.
class AccessoryTool : public Tool {
public:
  // The test puts this tool on the stack, so it holds a reference to itself that is not given
  // back. A feed that takes and returns one then leaves the count above zero.
  AccessoryTool() { ref(); }
  wxString getId() const override { return "accessory-tool"; }
  bool accessoryCB(const wxString& name) override {
    names.push_back(name.ToStdString());
    return true;
  }
  std::vector<std::string> names;
};

// Sets the left-button flag for a press only. Motion events therefore carry the button as up, even
// in the middle of a drag, and a feed has to follow the drag by its own state.
wxMouseEvent mouse(wxEventType type) {
  wxMouseEvent event(type);
  event.SetLeftDown(type == wxEVT_LEFT_DOWN);
  return event;
}

// Gives each test two fresh views over the one static registry. That registry outlives the test,
// so entries left behind would be drawn and counted in the next one.
class OverlayTest : public ::testing::Test {
protected:
  void TearDown() override {
    // Both views go before the count is checked. The zero is a duty on each test: whatever it
    // registers it must also remove, clear or let a feed take out.
    current->unref();
    other->unref();
    EXPECT_EQ(DrawFeed2D::getNumberOfItems(), 0);
  }

  OverlayView* current = new OverlayView;
  OverlayView* other = new OverlayView;
};

}  // namespace

TEST_F(OverlayTest, NullDataRegistersNothing) {
  EXPECT_EQ(DrawFeed2D::addRectangleFeed2D(nullptr), nullptr);
  EXPECT_EQ(DrawFeed2D::addCircleFeed2D(nullptr), nullptr);
  EXPECT_EQ(DrawFeed2D::addPolylineFeed2D(nullptr), nullptr);
  EXPECT_EQ(DrawFeed2D::addBitmapFeed2D(nullptr), nullptr);
  EXPECT_EQ(DrawFeed2D::addBitmapFeed3D(nullptr), nullptr);
  EXPECT_EQ(DrawFeed2D::getNumberOfItems(), 0);
}

// A name without a resource image: no bitmap, and nothing drawn, with or without a camera.
TEST_F(OverlayTest, ABitmapWithoutAnImageDrawsNothing) {
  DrawFeed2DBitmapData flat("no-such-image");
  DrawFeed3DBitmapData pinned("no-such-image");
  EXPECT_EQ(flat.bitmap, nullptr);
  EXPECT_EQ(pinned.bitmap, nullptr);
  EXPECT_EQ(flat.name, "no-such-image");
  // Registration looks at the data pointer and not at the bitmap inside it: both records are
  // accepted although there is nothing to draw.
  DrawFeedInfo* a = DrawFeed2D::addBitmapFeed2D(&flat);
  DrawFeedInfo* b = DrawFeed2D::addBitmapFeed3D(&pinned);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  CameraView camera;
  current->setCameraView(&camera);
  current->setCurrent(true);
  DrawFeed2D::draw(current);
  EXPECT_TRUE(current->shapes.empty());
  // The camera is a local and dies when the test body ends, while the view lives on until
  // TearDown, so the view must let go of it first.
  current->setCameraView(nullptr);
  EXPECT_TRUE(DrawFeed2D::removeDrawingFunc(a));
  EXPECT_TRUE(DrawFeed2D::removeDrawingFunc(b));
}

TEST_F(OverlayTest, RemovingAnUnregisteredRecordAnswersFalse) {
  DrawFeed2DCircleData data;
  DrawFeedInfo* info = DrawFeed2D::addCircleFeed2D(&data);
  ASSERT_NE(info, nullptr);
  // This record was never handed out by an add function. The last check shows that the two refused
  // removals left the real entry in place.
  DrawFeedInfo stranger;
  EXPECT_FALSE(DrawFeed2D::removeDrawingFunc(&stranger));
  EXPECT_FALSE(DrawFeed2D::removeDrawingFunc(nullptr));
  EXPECT_TRUE(DrawFeed2D::removeDrawingFunc(info));
}

TEST_F(OverlayTest, ItemsDrawInOrderInTheCurrentViewUnlessForAllViews) {
  current->setCurrent(true);
  DrawFeed2DRectangleData rectangle;
  rectangle.first.setValue(1, 2);
  rectangle.second.setValue(3, 4);
  // The channels run from 0 to 255 and reach drawLine2D as fractions: 255, 0 and 51 become 1, 0
  // and 51/255 = 0.2.
  rectangle.colour.Set(255, 0, 51);
  DrawFeed2DCircleData circle;
  circle.centre.setValue(5, 6);
  circle.radius = 7;
  DrawFeedInfo* r = DrawFeed2D::addRectangleFeed2D(&rectangle);
  DrawFeedInfo* c = DrawFeed2D::addCircleFeed2D(&circle);
  // Only the circle is opened to all views, so it is the one shape expected in `other`, which is
  // not current.
  c->allViews = true;

  current->drawFeed2D();
  // The rectangle comes first because it was registered first. Its outline starts at the first
  // corner (1,2), changes y before x to pass (1,4), (3,4) and (3,2), and closes where it began.
  const std::vector<std::string> expected = {
      "line 1,2 1,4 1,0,0.2", "line 1,4 3,4 1,0,0.2", "line 3,4 3,2 1,0,0.2",
      "line 3,2 1,2 1,0,0.2", "circle 5,6 7"};
  EXPECT_EQ(current->shapes, expected);
  other->drawFeed2D();
  EXPECT_EQ(other->shapes, std::vector<std::string>{"circle 5,6 7"});

  // Depth test off and the pen as line width around each shape, then back on.
  EXPECT_EQ(current->driver.calls.front(), "state 4 2");
  EXPECT_EQ(current->driver.calls.back(), "state 4 1");
  DrawFeed2D::removeDrawingFunc(r);
  DrawFeed2D::removeDrawingFunc(c);
}

TEST_F(OverlayTest, ADisabledItemStaysRegisteredAndDrawsNowhere) {
  current->setCurrent(true);
  DrawFeed2DCircleData circle;
  circle.radius = 3;
  DrawFeedInfo* info = DrawFeed2D::addCircleFeed2D(&circle);
  // With allViews set, neither view has another reason to skip the circle, so the empty lists can
  // only come from the disabled flag.
  info->allViews = true;
  info->enabled = false;
  current->drawFeed2D();
  other->drawFeed2D();
  EXPECT_TRUE(current->shapes.empty());
  EXPECT_TRUE(other->shapes.empty());
  EXPECT_EQ(DrawFeed2D::getNumberOfItems(), 1);
  EXPECT_TRUE(DrawFeed2D::removeDrawingFunc(info));
}

TEST_F(OverlayTest, DegenerateShapesDrawNothing) {
  current->setCurrent(true);
  // One point gives no segment, and closing the polyline must not add a line from the point to
  // itself.
  DrawFeed2DPolylineData single;
  single.points.push_back(Vector2s(1, 1));
  single.closed = true;
  // The radius stays at its default, which draws nothing.
  DrawFeed2DCircleData dot;
  DrawFeed2DPolylineData triangle;
  triangle.points.push_back(Vector2s(0, 0));
  triangle.points.push_back(Vector2s(10, 0));
  triangle.points.push_back(Vector2s(0, 10));
  // Closing adds the third line, from the last point (0,10) back to (0,0). Three points left open
  // would give two lines.
  triangle.closed = true;
  DrawFeedInfo* items[] = {DrawFeed2D::addPolylineFeed2D(&single),
                           DrawFeed2D::addCircleFeed2D(&dot),
                           DrawFeed2D::addPolylineFeed2D(&triangle)};
  current->drawFeed2D();
  const std::vector<std::string> expected = {"line 0,0 10,0 1,1,1", "line 10,0 0,10 1,1,1",
                                             "line 0,10 0,0 1,1,1"};
  EXPECT_EQ(current->shapes, expected);
  for (DrawFeedInfo* item : items) DrawFeed2D::removeDrawingFunc(item);
}

TEST_F(OverlayTest, ClearForgetsTheEntries) {
  DrawFeed2DCircleData circle;
  DrawFeedInfo* info = DrawFeed2D::addCircleFeed2D(&circle);
  EXPECT_TRUE(DrawFeed2D::clear());
  EXPECT_EQ(DrawFeed2D::getNumberOfItems(), 0);
  // clear() drops the entries without freeing the records, so the caller still has to delete this
  // one. Tests that call removeDrawingFunc() on a record make no such delete.
  delete info;
}

TEST_F(OverlayTest, TheDefaultStylesAreTheToolkitsSolidPenAndTransparentBrush) {
  // The style fields hold the toolkit's enum values as plain integers, hence the casts.
  EXPECT_EQ(DrawFeed2DRectangleData().penStyle, int(wxPENSTYLE_SOLID));
  EXPECT_EQ(DrawFeed2DRectangleData().fillStyle, int(wxBRUSHSTYLE_TRANSPARENT));
  EXPECT_EQ(DrawFeed2DCircleData().fillColour, wxColour(127, 127, 127, 255));
}

TEST_F(OverlayTest, HideKeepsTheItemAndDestroyingTheFeedRemovesIt) {
  DrawFeed2DCircleData circle;
  auto* feed = new BasedOn2DFeed(DrawFeed2D::addCircleFeed2D(&circle));
  // From here the feed answers for the record: giving back this reference destroys the feed, which
  // takes its item out of the registry without a call to removeDrawingFunc().
  feed->ref();
  feed->hide();
  EXPECT_FALSE(feed->getItem()->enabled);
  // Hiding works on the item's enabled flag alone. isVisible() does not follow that flag and still
  // answers true.
  EXPECT_TRUE(feed->isVisible());
  EXPECT_EQ(DrawFeed2D::getNumberOfItems(), 1);
  feed->show();
  EXPECT_TRUE(feed->getItem()->enabled);
  feed->unref();
  EXPECT_EQ(DrawFeed2D::getNumberOfItems(), 0);
}

// Unlike a feed built around an existing item, this one has no item until openFeed() registers it,
// and closeFeed() takes it out again before the feed itself is released.
TEST_F(OverlayTest, CircleFeedRegistersWhileOpen) {
  auto* feed = new BasedOn2DCircleFeed;
  feed->ref();
  EXPECT_EQ(feed->getItem(), nullptr);
  feed->openFeed();
  EXPECT_EQ(DrawFeed2D::getNumberOfItems(), 1);
  feed->setCircle(Vector2s(4, 5), 6.0f);
  EXPECT_EQ(feed->getCenter(), Vector2s(4, 5));
  feed->reset();
  EXPECT_EQ(feed->getRadius(), 0.0f);
  feed->closeFeed();
  EXPECT_EQ(DrawFeed2D::getNumberOfItems(), 0);
  feed->unref();
}

TEST_F(OverlayTest, RectangleInCentreModeKeepsTheViewsProportions) {
  Vector2s pointer(400, 300);
  // False selects centre mode: the pressed point becomes the middle of the rectangle instead of a
  // corner.
  auto* feed = new BasedOn2DRectangleFeed(false);
  feed->ref();
  feed->setPointer(new TestPointer(&pointer, Vector2s(800, 600)));
  wxMouseEvent move = mouse(wxEVT_MOTION);
  EXPECT_TRUE(feed->motionCB(move));  // state 0 ignores motion
  EXPECT_EQ(feed->getState(), 0);
  wxMouseEvent press = mouse(wxEVT_LEFT_DOWN);
  feed->buttonCB(press);
  EXPECT_EQ(feed->getState(), 1);
  // The pointer is now 100 pixels right of the centre and 10 below it. The half width is 100 and
  // the half height 100 * 600 / 800 = 75, not 10, which gives the corners (300,225) and (500,375).
  pointer.setValue(500, 310);
  EXPECT_TRUE(feed->motionCB(move));
  EXPECT_EQ(feed->getState(), 2);
  EXPECT_EQ(feed->getFirstPoint(), Vector2s(300, 225));
  EXPECT_EQ(feed->getSecondPoint(), Vector2s(500, 375));
  QsArray<Vector2s> corners;
  // The corners go round the outline: entry 1 pairs the second point's x with the first point's y,
  // and entry 3 does the reverse.
  feed->getPointsArray(corners);
  ASSERT_EQ(corners.size(), 4);
  EXPECT_EQ(corners[1], Vector2s(500, 225));
  EXPECT_EQ(corners[3], Vector2s(300, 375));
  feed->unref();
}

TEST_F(OverlayTest, RectangleReportsToItsOwnerAndStopsWhenSetByProgram) {
  Vector2s pointer(10, 20);
  AccessoryTool owner;
  // True selects corner mode, in which the second point is simply the pointer and the view's
  // proportions play no part.
  auto* feed = new BasedOn2DRectangleFeed(true);
  feed->ref();
  feed->setOwner(&owner);
  feed->setPointer(new TestPointer(&pointer, Vector2s(800, 600)));
  wxMouseEvent press = mouse(wxEVT_LEFT_DOWN);
  wxMouseEvent release = mouse(wxEVT_LEFT_UP);
  wxMouseEvent move = mouse(wxEVT_MOTION);
  EXPECT_FALSE(feed->buttonCB(press));
  // A release without a drag sends nothing.
  feed->buttonCB(release);
  EXPECT_EQ(owner.names, std::vector<std::string>{"rect-feed-first-point"});
  pointer.setValue(700, 30);
  feed->motionCB(move);
  EXPECT_EQ(feed->getSecondPoint(), Vector2s(700, 30));  // corners follow freely
  feed->buttonCB(release);
  EXPECT_EQ(owner.names.back(), "rect-feed-done");
  // Setting the rectangle by program ends the pointer's hold on it. The next motion is refused
  // although the pointer is still at (700,30), and the corner stays at (2,2).
  feed->setRectangle(Vector2s(1, 1), Vector2s(2, 2));
  EXPECT_FALSE(feed->motionCB(move));
  EXPECT_EQ(feed->getSecondPoint(), Vector2s(2, 2));
  feed->reset();
  EXPECT_EQ(feed->getState(), 0);
  feed->unref();
}

TEST_F(OverlayTest, FeedsWithoutACurrentViewIgnoreThePointer) {
  // No current 3-D view: the real pointer source has no answer and nothing changes.
  auto* rectangle = new BasedOn2DRectangleFeed(false);
  rectangle->ref();
  // Puts the feed in state 1 with both corners at (5,5). The motion that follows would lead to
  // state 2 if the pointer had a position.
  rectangle->setFirstPoint(Vector2s(5, 5));
  wxMouseEvent move = mouse(wxEVT_MOTION);
  rectangle->motionCB(move);
  EXPECT_EQ(rectangle->getState(), 1);
  EXPECT_EQ(rectangle->getSecondPoint(), Vector2s(5, 5));
  rectangle->unref();

  auto* polyline = new BasedOn2DPolylineFeed;
  polyline->ref();
  // Creates two points at the same place, a fixed one and the moving end. The ignored motion and
  // press leave the count at 2 and the end at (1,1).
  polyline->initFirstPoint(Vector2s(1, 1));
  polyline->motionCB(move);
  wxMouseEvent press = mouse(wxEVT_LEFT_DOWN);
  polyline->buttonCB(press);
  EXPECT_EQ(polyline->getPoints().size(), 2);
  EXPECT_EQ(polyline->getPoints()[1], Vector2s(1, 1));
  polyline->unref();

  // A view of width 0 has no proportions: centre mode leaves the rectangle alone.
  Vector2s pointer(50, 50);
  auto* flat = new BasedOn2DRectangleFeed(false);
  flat->ref();
  flat->setPointer(new TestPointer(&pointer, Vector2s(0, 600)));
  flat->setFirstPoint(Vector2s(5, 5));
  flat->motionCB(move);
  EXPECT_EQ(flat->getSecondPoint(), Vector2s(5, 5));
  flat->unref();
}

TEST_F(OverlayTest, PolylineClicksAndFreehandTracing) {
  Vector2s pointer(10, 10);
  auto* feed = new BasedOn2DPolylineFeed;
  feed->ref();
  feed->setPointer(new TestPointer(&pointer, Vector2s(800, 600)));
  wxMouseEvent press = mouse(wxEVT_LEFT_DOWN);
  feed->buttonCB(press);
  EXPECT_EQ(feed->getPoints().size(), 2);  // a fixed point and the moving end
  pointer.setValue(30, 10);
  wxMouseEvent move = mouse(wxEVT_MOTION);
  EXPECT_TRUE(feed->motionCB(move));
  EXPECT_EQ(feed->getPoints().size(), 2);
  EXPECT_EQ(feed->getPoints()[1], Vector2s(30, 10));

  // Freehand mode measures from the last fixed point, here (10,10), and not from the moving end.
  // Measured from the end at (30,10), the next point would be 17 pixels away and would be added
  // instead of moving the end.
  feed->setMode(1);
  feed->addPoint(Vector2s(13, 10));  // 3 pixels from the fixed point: the end moves
  EXPECT_EQ(feed->getPoints().size(), 2);
  feed->addPoint(Vector2s(16, 10));  // 6 pixels: a new point
  EXPECT_EQ(feed->getPoints().size(), 3);
  feed->unref();

  BasedOn2DPolylineFeed empty;
  empty.addPoint(Vector2s(1, 2));  // click mode: nothing on an empty polyline
  EXPECT_TRUE(empty.getPoints().empty());
}

TEST(ArcFeedTest, DefaultsAndAccessors) {
  ArcFeed arc(Vector3f(1, 2, 3), Vector3f(1, 0, 0), Vector3f(0, 0, 1), 90.0f);
  EXPECT_EQ(arc.getPenSize(), 1);
  EXPECT_EQ(arc.getArcPattern(), 0xFFFF);
  EXPECT_TRUE(arc.getLabel().empty());
  EXPECT_EQ(arc.getArcColor().getColor3f(), Vector3f(0, 0, 0.7f));
  EXPECT_EQ(arc.getLabelColor().getColor3f(), Color::CYAN);
  EXPECT_EQ(arc.getLabelColor().getAlpha(), 1.0f);
  // An angle of zero is kept as given, and changing the angle leaves the centre and the base
  // vector as they were.
  arc.setAngle(0.0f);
  EXPECT_EQ(arc.getCenter(), Vector3f(1, 2, 3));
  EXPECT_EQ(arc.getBaseVector(), Vector3f(1, 0, 0));
  EXPECT_EQ(arc.getAngle(), 0.0f);
}
