/*
 * Tests the floor grid with its walls, the text of shortcut keys, and the ruler's geometry and
 * label placement. Cell counts and preferences go into Floor::build(), the first draw or an
 * explicit init() compiles the parts into numbered command lists, and draw() renders a choice of
 * them. The test driver numbers the lists in the order they are compiled, so a vector of numbers
 * tells which parts were drawn and in what order. Preferences are set before the Floor that should
 * see them is created, and each floor is destroyed with the driver that compiled its lists.
 */
#include "core/Color.h"
#include "framework/foundation/FShortCut.h"
#include "framework/foundation/Param.h"
#include "framework/foundation/Preferences.h"
#include "framework/testing/RecordingMessageManager.h"
#include "framework/testing/TestPreferences.h"
#include "framework/views/CameraView.h"
#include "framework/views/Floor.h"
#include "framework/views/RulerFeed.h"
#include "framework/views/tests/RecordingGraphicDriver.h"
#include "kernel/KMessageServer.h"
#include "kernel/KString.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// A driver that hands out command lists (or refuses them) and writes down the 3-D brackets and
// the lists it renders.
class ListDriver : public RecordingGraphicDriver {
public:
  // Bit 0 of an RS_COMMAND call opens a new list, answered with 1, 2, 3 and so on, or with -1 when
  // lists are refused; a refusal does not advance the count. Other calls go on to the recording
  // base class.
  int32_t setRenderState(RENDERSTATE type, uint32_t command, void* data) override {
    if (type == RS_COMMAND && (command & 1)) return refuseLists ? -1 : ++lastList;
    return RecordingGraphicDriver::setRenderState(type, command, data);
  }
  int32_t begin3D() override {
    ++open3D;
    return 1;
  }
  void end3D() override { --open3D; }
  int32_t renderCompiledCommands(int32_t list) override {
    rendered.push_back(list);
    return 1;
  }

  bool refuseLists = false;
  int32_t lastList = 0;
  // Zero after a call means that each begin3D() was met by its end3D(); a surplus end would take
  // it below zero.
  int open3D = 0;
  std::vector<int32_t> rendered;
};

class FloorTest : public ::testing::Test {
protected:
  void SetUp() override {
    messages = new RecordingMessageManager;
    KMessageServer::setMessageManager(messages);
    // build() fails without the grid colour, as BuildNeedsTheColourPreferences shows, so the
    // colours are in place before a test starts.
    for (const char* name : {"floor-grid-color", "floor-axis-color", "floor-plane-color"})
      preferences.addV3f(name, Vector3f(0.5f, 0.5f, 0.5f));
  }
  void TearDown() override {
    KMessageServer::setMessageManager(nullptr);
  }
  RecordingMessageManager* messages = nullptr;
  TestPreferences preferences;
};

}  // namespace

TEST_F(FloorTest, TwentyCellsOfWidthOneGiveFortyAndFortyFloorLines) {
  Floor floor;
  ASSERT_TRUE(floor.build(20, 20, 20, 1));
  // Each direction counts its cells on both sides of the axis, so 20 cells give 2 * 20 = 40 lines.
  EXPECT_EQ(floor.getGridLineCount(0), 40 + 40);
  // Three different cell counts show which two directions each plane uses. The width of 2 does not
  // enter the line counts.
  ASSERT_TRUE(floor.build(3, 5, 7, 2));
  EXPECT_EQ(floor.getGridLineCount(0), 6 + 14);   // floor: x and z
  EXPECT_EQ(floor.getGridLineCount(1), 10 + 14);  // left wall: y and z
  EXPECT_EQ(floor.getGridLineCount(2), 6 + 10);   // right wall: x and y
  int32_t x = 0, y = 0, width = 0;
  floor.getGridSize(&x, &y, &width);
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, 5);
  EXPECT_EQ(width, 2);
  // Null is accepted for outputs the caller does not want; the call only has to return.
  floor.getGridSize(nullptr, nullptr, nullptr);
}

TEST_F(FloorTest, BuildTakesThePreferencesForMinusOne) {
  preferences.addInt("floor-x", 4);
  preferences.addInt("floor-y", 6);
  preferences.addInt("floor-z", 8);
  preferences.addInt("floor-width", 3);
  Floor floor;
  // -1 asks for the preference, in each argument on its own. Other negative numbers are errors, as
  // the next test shows with -2 and -5.
  ASSERT_TRUE(floor.build(-1, -1, -1, -1));
  int32_t x = 0, y = 0, width = 0;
  floor.getGridSize(&x, &y, &width);
  EXPECT_EQ(x, 4);
  EXPECT_EQ(y, 6);
  EXPECT_EQ(width, 3);
  EXPECT_EQ(floor.getCellsZ(), 8);
}

TEST_F(FloorTest, BadSizesAreRefusedAndKeepTheFloor) {
  Floor floor;
  ASSERT_TRUE(floor.build(10, 10, 10, 1));
  // Covers zero, negatives other than -1, and counts or widths that are too large.
  const struct {
    int32_t x, y, z, width;
  } bad[] = {{0, 10, 10, 1}, {10, 10, 10, 0}, {-2, 10, 10, 1}, {10, 10, 10, -5},
             {300000, 10, 10, 1}, {10, 10, 10, 2000000000}};
  for (const auto& b : bad) {
    EXPECT_FALSE(floor.build(b.x, b.y, b.z, b.width));
    // 2 * 10 + 2 * 10 = 40 lines: the floor built before the loop survives each refusal.
    EXPECT_EQ(floor.getGridLineCount(0), 40);
  }
  // A negative preference is refused like a negative argument.
  preferences.addInt("floor-width", -3);
  Floor fromPrefs;
  EXPECT_FALSE(fromPrefs.build(5, 5, 5, -1));
}

TEST_F(FloorTest, BuildNeedsTheColourPreferences) {
  // The pointer is kept because remove() only takes the parameter out of the registry; the same
  // object is registered again at the end.
  Param* grid = Preferences::find("floor-grid-color");
  ASSERT_NE(grid, nullptr);
  Preferences::remove(grid->getName());
  Floor floor;
  EXPECT_FALSE(floor.build(20, 20, 20, 1));
  Preferences::add(grid, "hidden-group");
}

TEST_F(FloorTest, InitCompilesTenListsInsideOneBracket) {
  Floor floor;
  ASSERT_TRUE(floor.build(20, 20, 20, 1));
  ListDriver driver;
  floor.init(&driver);
  EXPECT_TRUE(floor.isInitialized());
  // Three planes with a grid, axes and a quad each make nine lists, and the checker is the tenth.
  EXPECT_EQ(driver.lastList, 10);
  EXPECT_EQ(driver.open3D, 0);
  floor.destroy(&driver);
  EXPECT_FALSE(floor.isInitialized());
}

TEST_F(FloorTest, AFailedInitClosesTheBracketAndReports) {
  Floor floor;
  ASSERT_TRUE(floor.build(20, 20, 20, 1));
  ListDriver driver;
  // The first list asked for comes back as -1, so init() has to give up with its 3-D bracket
  // already open. It must still close it, or the drawing that follows would run inside a stale
  // bracket.
  driver.refuseLists = true;
  floor.init(&driver);
  EXPECT_FALSE(floor.isInitialized());
  EXPECT_EQ(driver.open3D, 0);
  ASSERT_FALSE(messages->calls.empty());
  EXPECT_EQ(messages->calls.back().text, L"Can't compile the floor drawing commands");
  // The next draw tries again.
  CameraView camera;
  // draw() compiles on demand when the floor is not initialised, which is why the tests below draw
  // without calling init() first.
  driver.refuseLists = false;
  floor.draw(&driver, &camera, 0);
  EXPECT_TRUE(floor.isInitialized());
  EXPECT_EQ(driver.open3D, 0);
  floor.destroy(&driver);
}

TEST_F(FloorTest, DrawOrderAndVisibility) {
  Floor floor;
  ASSERT_TRUE(floor.build(20, 20, 20, 1));
  ListDriver driver;
  CameraView camera;
  camera.setViewPoint(KCamera::e_perspectiveView, false, false);
  camera.reset();
  // No visibility preference: the floor grid and its axes only (walls need one set true).
  floor.draw(&driver, &camera, 0);
  EXPECT_EQ(driver.rendered, (std::vector<int32_t>{1, 2}));
  // Lists: 1 floor grid, 2 floor axes, 3 floor quad, 4 left grid, 5 left axes, 6 left quad,
  // 7 right grid, 8 right axes, 9 right quad, 10 checker. Floor, right wall, left wall.
  preferences.addBool("floor-visible", true);
  // A fresh floor sees the new preference, and a fresh driver starts numbering at 1 again, so the
  // same numbers stand for the same parts.
  Floor withWalls;
  ASSERT_TRUE(withWalls.build(20, 20, 20, 1));
  ListDriver second;
  withWalls.draw(&second, &camera, 0);
  // Only grids and axes are rendered: the quads 3, 6 and 9 and the checker 10 are compiled but
  // stay out.
  EXPECT_EQ(second.rendered, (std::vector<int32_t>{1, 2, 7, 8, 4, 5}));
  // List numbers mean something only to the driver that handed them out, so each floor is
  // destroyed with its own.
  floor.destroy(&driver);
  withWalls.destroy(&second);
}

TEST_F(FloorTest, TheCheckerReplacesTheFloorGridUnlessABackdropIsOn) {
  preferences.addBool("floor-checker", true);
  Floor floor;
  ASSERT_TRUE(floor.build(20, 20, 20, 1));
  ListDriver driver;
  CameraView camera;
  floor.draw(&driver, &camera, 0);
  // The checker stands in for the axes as well as the grid: neither 1 nor 2 appears. No wall
  // follows, as no visibility preference is set.
  EXPECT_EQ(driver.rendered, std::vector<int32_t>{10});
  driver.rendered.clear();
  floor.draw(&driver, &camera, 1);  // opaque: pass 0 only
  EXPECT_TRUE(driver.rendered.empty());
  // An unreadable backdrop leaves its plane untextured, and any backdrop turns the checker off.
  floor.setBackdropXYFile("/nonexistent/backdrop.png");
  floor.setBackdropXY(true);
  EXPECT_EQ(floor.getBackdropTextureName(Floor::kXY), -1);
  driver.rendered.clear();
  floor.draw(&driver, &camera, 0);
  // With a backdrop on, the grid leads again, even though its image could not be loaded and has no
  // texture.
  EXPECT_EQ(driver.rendered.front(), 1);
  EXPECT_EQ(std::count(driver.rendered.begin(), driver.rendered.end(), 10), 0);
  floor.destroy(&driver);
}

TEST_F(FloorTest, BoxOfTheFloorAndWalls) {
  Floor floor;
  ASSERT_TRUE(floor.build(2, 3, 4, 1));
  BoundingBox box = floor.getBBox(false);
  // The counts 2 and 3 reach to both sides of the origin in x and z, while the height starts at 0
  // and takes twice its count, 2 * 4 = 8.
  EXPECT_EQ(box.getMin(), Vector3f(-2, 0, -3));
  EXPECT_EQ(box.getMax(), Vector3f(2, 8, 3));
  preferences.addBool("left-grid-visible", false);
  preferences.addBool("right-grid-visible", false);
  Floor flat;
  ASSERT_TRUE(flat.build(2, 3, 4, 1));
  // Without both walls nothing rises above the floor, so the height shrinks from 8 to 0.
  EXPECT_EQ(flat.getBBox(false).getMax(), Vector3f(2, 0, 3));
  // This box was never given an extent, so a caller has to ask isInitialized() before using its
  // corners.
  EXPECT_FALSE(flat.getBBox(true).isInitialized());
}

TEST_F(FloorTest, TheTrihedralAnchorCountsFromTheFarEdge) {
  Floor floor;
  ASSERT_TRUE(floor.build(20, 20, 20, 1));
  ListDriver driver;
  CameraView camera;
  camera.setViewportSize(Vector2s(300, 200));
  camera.adjustViewRatio(Vector2s(300, 200));
  floor.drawStill(&driver, &camera);
  Vector2s min, max;
  floor.getTriedraPickMinMax(min, max);
  // The anchor is 40 pixels from the left and 40 from the far edge in y, 200 - 40 = 160. The pick
  // square reaches 25 pixels to each side of it.
  EXPECT_EQ(min, Vector2s(40 - 25, 160 - 25));
  EXPECT_EQ(max, Vector2s(40 + 25, 160 + 25));
  EXPECT_EQ(floor.getTriedraPickableFace(RulerFeed::XY)->getNumOfPoints(), 4u);
  // An index that names no plane gives null, so callers must check the result.
  EXPECT_EQ(floor.getTriedraPickableFace(3), nullptr);
  // Nothing still in the UV view.
  CameraView uv;
  uv.setViewPoint(KCamera::e_uv, false, false);
  uv.reset();
  // Drops what the first drawStill() recorded, so that an empty list speaks for the UV view alone.
  driver.calls.clear();
  floor.drawStill(&driver, &uv);
  EXPECT_TRUE(driver.calls.empty());
}

TEST_F(FloorTest, TheKeysOverlayNamesModifiersAndKey) {
  wxKeyEvent event(wxEVT_KEY_DOWN);
  event.SetControlDown(true);
  event.SetShiftDown(true);
  event.m_keyCode = 'a';
  // Modifiers come first, Ctrl before Shift, joined by hyphens, and the letter is shown in upper
  // case although the event carries 'a'.
  EXPECT_EQ(Floor::keysText(event), "Ctrl-Shift-A");
  event.m_keyCode = 306;  // the shift key itself adds nothing
  EXPECT_EQ(Floor::keysText(event), "Ctrl-Shift");
}

TEST(FShortCutTest, KeyTexts) {
  // No key gives an empty text rather than a placeholder.
  EXPECT_EQ(FShortCut::getKeyText(-1), "");
  EXPECT_EQ(FShortCut::getKeyText('q'), "Q");
  // Both ends of each run are checked: 326 to 335 are #0 to #9 (335 - 326 = 9), and 342 to 365 are
  // F1 to F24 (365 - 342 = 23).
  EXPECT_EQ(FShortCut::getKeyText(326), "#0");
  EXPECT_EQ(FShortCut::getKeyText(335), "#9");
  EXPECT_EQ(FShortCut::getKeyText(342), "F1");
  EXPECT_EQ(FShortCut::getKeyText(365), "F24");
  EXPECT_EQ(FShortCut::getKeyText(392), "#+");
  EXPECT_EQ(FShortCut::getKeyText(396), "#/");
}

TEST(RulerFrameTest, PlaneTypeOfAViewDirection) {
  const Vector3f x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
  // The result is the plane that faces the view, named by its two axes: looking along z gives XY.
  // The sign does not matter, as the negative directions here show.
  EXPECT_EQ(RulerFeed::findPlaneType(x, y, z, Vector3f(0, 0, -1)), RulerFeed::XY);
  EXPECT_EQ(RulerFeed::findPlaneType(x, y, z, Vector3f(0, -1, 0)), RulerFeed::XZ);
  EXPECT_EQ(RulerFeed::findPlaneType(x, y, z, Vector3f(1, 0, 0)), RulerFeed::YZ);
  EXPECT_EQ(RulerFeed::findPlaneType(x, y, z, Vector3f(1, 0, 1)), RulerFeed::XY);  // z wins ties
  EXPECT_EQ(RulerFeed::findPlaneType(x, y, z, Vector3f(1, 1, 0)), RulerFeed::XZ);  // y over x
  // Without a camera there is no scale to convert with, and the length is 0.
  EXPECT_EQ(RulerFeed::getWorldLengthFromPixelAtPoint(nullptr, 10.0f, Vector3f()), 0.0f);
}

TEST(RulerFrameTest, ALineThatMissesTheVolumeSpansMinusTwoToTwo) {
  CameraView camera;
  camera.setViewportSize(Vector2s(200, 200));
  camera.adjustViewRatio(Vector2s(200, 200));
  Vector3f from, to;
  // Along the view axis through the target: it enters and leaves the volume.
  RulerFeed::clipInViewingVolume(from, to, camera.getTarget(), camera.getViewDirection(), camera);
  EXPECT_GT((to - from).norm(), 0.0f);
  // Far beside the volume, parallel to the view: clipped to nothing, drawn from -2 to 2.
  const Vector3f aside = camera.getTarget() + Vector3f(1e5f, 1e5f, 0);
  RulerFeed::clipInViewingVolume(from, to, aside, Vector3f(1, 0, 0), camera);
  // The distance of 2 is measured after projection, from the image of the point the line passes
  // through, so both ends are projected before they are compared.
  const Vector3f a = camera.world2NSC(from);
  const Vector3f b = camera.world2NSC(to);
  const Vector3f image = camera.world2NSC(aside);
  const Vector3f direction = camera.world2NSC(aside + Vector3f(100, 0, 0)) - image;
  // The tolerance grows with the projected length of a 100 unit step. Coordinates near 1e5 are
  // coarse in float, with neighbouring values about 0.008 apart.
  EXPECT_NEAR((a - image).norm(), 2.0f, 1e-2f * (1 + direction.norm()));
  EXPECT_NEAR((b - image).norm(), 2.0f, 1e-2f * (1 + direction.norm()));
}

namespace {

// Text of 20 x 10 pixels; the print position is written down.
class TextDriver : public RecordingGraphicDriver {
public:
  // The fixed size makes the expected positions plain arithmetic, independent of font and scale.
  void printSize(float& width, float& height, float, float, float, float,
                 const KString&) override {
    width = 20.0f;
    height = 10.0f;
  }
  void print(float x, float y, float, float, Color&, const KString&) override {
    printed.push_back({x, y});
  }
  std::vector<std::pair<float, float>> printed;
};

}  // namespace

TEST(RulerFrameTest, FramedLabelsSitBesideTheirAnchor) {
  CameraView camera;
  camera.setViewportSize(Vector2s(400, 300));
  TextDriver driver;
  const Color white(1, 1, 1, 1);
  // Offset (10, -10): left edge 10 pixels right of the anchor, the box from 26 to 10 pixels
  // above it; the text starts 3 pixels inside the left edge, 3 above the lower edge.
  RulerFeed::drawEncapsulatedText("label", Vector2s(100, 100), Vector2s(10, -10), white, white,
                                  white, &camera, &driver);
  // Offset 0 centres the box: from anchor - w/2 - 3 to anchor + w/2 + 3.
  RulerFeed::drawEncapsulatedText("label", Vector2s(100, 100), Vector2s(0, 0), white, white,
                                  white, &camera, &driver);
  ASSERT_EQ(driver.printed.size(), 2u);
  // x is 100 + 10 + 3 = 113 and y is 100 - 10 - 3 = 87, with y growing downwards.
  EXPECT_EQ(driver.printed[0], std::make_pair(113.0f, 87.0f));
  // The text itself is centred: x is 100 - 20 / 2 = 90, and its lower edge is at 100 + 10 / 2 =
  // 105.
  EXPECT_EQ(driver.printed[1], std::make_pair(90.0f, 105.0f));
  // Without a camera nothing is drawn.
  RulerFeed::drawEncapsulatedText("label", Vector2s(1, 1), Vector2s(0, 0), white, white, white,
                                  nullptr, &driver);
  EXPECT_EQ(driver.printed.size(), 2u);
}
