/*
 * Draws polyline sets through a feed into a recording driver and checks the calls that arrive, so
 * no graphics device is needed. A set goes in with addData next to an optional matrix, and
 * drawWith turns it into transform pushes and line strips. The recorder writes these down as text
 * in call order, so points, matrix and colour can be checked by comparing strings. The feed reads
 * the caller's set while drawing, so the set must outlive it.
 */
#include "framework/views/tests/RecordingGraphicDriver.h"
#include "geometry/Data/Geometry/VxPolylineSetData.h"
#include "applayer/corvane/VxPolylineFeed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Also writes down each line strip with its points, and the transform pushes.
class StripRecordingDriver : public RecordingGraphicDriver {
public:
  // A primitive other than a line strip leaves a question mark in the text, so it cannot match an
  // expected string. The line goes into calls for its place among the other calls and into strips
  // for the geometry alone.
  int32_t drawPrimitive(PRIMITIVETYPE primitive, VERTEXTYPE, uint32_t count, void* data) override {
    std::ostringstream line;
    line << "strip" << (primitive == PRIM_LINESTRIP ? "" : "?");
    const auto* p = static_cast<const Vector3f*>(data);
    for (uint32_t i = 0; i < count; ++i) line << " (" << p[i].x() << ' ' << p[i].y() << ' ' << p[i].z() << ')';
    calls.push_back(line.str());
    strips.push_back(line.str());
    return 0;
  }
  int32_t pushTransform() override {
    calls.push_back("push transform");
    return 0;
  }
  // Element 12 is the x translation of the column-major matrix, cut to an int: a move by 10 reads
  // "mult 10".
  void multMatrix(float* m) override { calls.push_back("mult " + std::to_string(int(m[12]))); }
  int32_t popTransform() override {
    calls.push_back("pop transform");
    return 0;
  }
  std::vector<std::string> strips;
};

VxPolylineSetData twoPolylines() {
  VxPolylineSetData set;
  const Vector3f open[] = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 1, 0)};
  const Vector3f closed[] = {Vector3f(5, 0, 0), Vector3f(6, 0, 0), Vector3f(6, 1, 0)};
  set.addPolyline(open, 3, false);
  set.addPolyline(closed, 3, true);
  return set;
}

}  // namespace

TEST(PolylineFeedTest, EachPolylineIsOneStripClosedOnesBackToTheirStart) {
  VxPolylineSetData set = twoPolylines();
  VxPolylineFeed feed;
  EXPECT_FALSE(feed.addData(nullptr, nullptr));
  MatAff4f moved = MatAff4f::identity();
  moved.setTranslate(Vector3f(10, 0, 0));
  ASSERT_TRUE(feed.addData(&set, &moved));
  feed.setColor(Color(1, 0, 0, 1));
  StripRecordingDriver driver;
  feed.drawWith(&driver);
  const std::vector<std::string> strips = {"strip (0 0 0) (1 0 0) (1 1 0)", "strip (5 0 0) (6 0 0) (6 1 0) (5 0 0)"};
  EXPECT_EQ(driver.strips, strips);
  // Each strip through the set's matrix, in the feed's colour, over the scene.
  int pushes = 0;
  for (size_t i = 0; i < driver.calls.size(); ++i)
    if (driver.calls[i] == "push transform") {
      ++pushes;
      EXPECT_EQ(driver.calls[i + 1], "mult 10");
    }
  EXPECT_EQ(pushes, 2);
  EXPECT_NE(std::find(driver.calls.begin(), driver.calls.end(), "state 128 16 1.00 0.00 0.00 1.00"), driver.calls.end());

  // The set is read at each draw; cleared, nothing is drawn.
  set.addPolyline(std::vector<Vector3f>{Vector3f(0, 0, 0), Vector3f(0, 0, 1)}.data(), 2, false);
  // The set was not added again: the two strips from before and the new one make three.
  StripRecordingDriver again;
  feed.drawWith(&again);
  EXPECT_EQ(again.strips.size(), 3u);
  feed.clearDatas();
  StripRecordingDriver none;
  feed.drawWith(&none);
  EXPECT_TRUE(none.calls.empty());
}

TEST(PolylineFeedTest, NormalsMarkTheInnerPointsAndShortInputDrawsNothing) {
  VxPolylineSetData set = twoPolylines();
  VxPolylineFeed feed;
  feed.addData(&set, nullptr);
  feed.setDisplayNormals(true);
  StripRecordingDriver driver;
  feed.drawWith(&driver);
  // One mark at the inner point of each polyline: at (1, 0, 0) towards (-0.1, 0.1, 0) scaled.
  ASSERT_EQ(driver.strips.size(), 4u);
  // rfind at position 0 tests for a prefix only, so the far end of the mark stays unchecked.
  EXPECT_EQ(driver.strips[1].rfind("strip (1 0 0) (", 0), 0u);

  StripRecordingDriver single;
  const Vector3f one[] = {Vector3f(0, 0, 0)};
  // One point makes no segment, and a null driver has to be turned away before it is used.
  VxBaseFeed::drawPolyline(&single, one, 1, Color(), 1.0f, nullptr, true);
  VxBaseFeed::drawPolyline(nullptr, one, 1, Color(), 1.0f, nullptr, true);
  EXPECT_TRUE(single.calls.empty());
}
