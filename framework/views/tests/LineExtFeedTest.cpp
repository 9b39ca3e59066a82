/*
 * Tests the drawing of dimension lines and arcs with their dots, arrowheads and labels. The driver
 * turns state changes, mode records and primitives into strings in one list, and keeps vertices
 * and text positions in two others. The fixture holds the settings of a line, and its draw()
 * passes them to LineExtFeed::immediateDraw(). Expected positions come from projecting the same
 * world points through the fixture's camera. The lists grow from call to call, so a test that
 * draws twice either clears them or counts on both results.
 */
#include "framework/views/LineExtFeed.h"
#include "framework/views/tests/RecordingGraphicDriver.h"
#include "gldriver/RenderRecords.h"
#include "framework/views/CameraView.h"
#include "kernel/KString.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Records also the drawing, the text and the mode records, on an 800 x 600 drawable; a text is
// 10 pixels wide per character and 12 high.
class DimensionDriver : public RecordingGraphicDriver {
public:
  int32_t setRenderState(RENDERSTATE type, uint32_t command, void* data) override {
    // The base class records the raw call first, and the decoded width or pattern follows as an
    // entry of its own. Any other mode command that carries data adds an empty string, which
    // matters when entries are counted.
    RecordingGraphicDriver::setRenderState(type, command, data);
    if (type == RS_MODE && data) {
      const auto* r = static_cast<const RenderModeRecord*>(data);
      std::ostringstream line;
      if (command == 32) line << "width " << r->lineWidth;
      if (command == 512) line << "pattern " << r->coverage << ' ' << r->linePattern;
      calls.push_back(line.str());
    }
    return 0;
  }
  int32_t drawPrimitive(PRIMITIVETYPE primitive, VERTEXTYPE vertex, uint32_t count, void* data) override {
    std::ostringstream line;
    line << "prim " << int(primitive) << ' ' << int(vertex) << ' ' << count;
    calls.push_back(line.str());
    // The data is read as tightly packed Vector3f and copied, so the tests can look at it after
    // the caller's buffer is gone.
    const auto* v = static_cast<const Vector3f*>(data);
    drawn.emplace_back(v, v + count);
    return 0;
  }
  void getRenderingDimensions(uint32_t* w, uint32_t* h) override {
    *w = 800;
    *h = 600;
  }
  int32_t begin3D() override {
    calls.push_back("begin3D");
    return 0;
  }
  void end3D() override { calls.push_back("end3D"); }
  void printSize(float& w, float& h, float, float, float, float, const KString& text) override {
    w = 10.0f * float(text.length());
    h = 12.0f;
  }
  void print(float x, float y, float angle, float scale, Color&, const KString&) override {
    printed.push_back({x, y, angle, scale});
  }

  // Looks for an exact match anywhere in the list, so it says nothing about order.
  bool has(const std::string& call) const {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
  }

  struct Print {
    float x, y, angle, scale;
  };
  std::vector<std::vector<Vector3f>> drawn;
  std::vector<Print> printed;
};

// Together with the 800 pixel drawable this gives 2 pixels to the millimetre.
int fourHundredMillimetres() { return 400; }

class LineExtFeedTest : public ::testing::Test {
protected:
  void SetUp() override {
    LineExtFeed::setDisplayWidthSource(fourHundredMillimetres);
    camera.setViewportSize(Vector2s(800, 600));
    camera.setViewing(Vector3f(0, 0, 10), Vector3f(0, 0, -1), Vector3f(0, 1, 0));
  }
  // The source is a static setting and would otherwise stay in force for later tests.
  void TearDown() override { LineExtFeed::setDisplayWidthSource(nullptr); }

  // Uses the fixture's current settings, so a test changes a field and draws again. The camera is
  // a parameter so that a test can pass null.
  void draw(Vector3f a, Vector3f b, CameraView* cam) {
    LineExtFeed::immediateDraw(&driver, a, b, lineColor, dotsColor, dotsMode, pattern, penSize,
                               labels, labelColor, labelMode, cam);
  }

  DimensionDriver driver;
  CameraView camera;
  Color lineColor = Color(0, 0, 0.7f, 1);
  Color dotsColor = Color(0, 1, 0, 1);
  Color labelColor = Color(0, 1, 1, 1);
  LineExtFeed::DotMode dotsMode = LineExtFeed::DOTS;
  LineExtFeed::LabelMode labelMode = LineExtFeed::LABEL_MIDDLE;
  int pattern = 65535;
  int penSize = 4;
  QsArray<wxString> labels;
};

}  // namespace

TEST_F(LineExtFeedTest, TheFeedbackStartsWithTheDocumentedSettings) {
  LineExtFeed feed(Vector3f(0, 0, 0), Vector3f(1, 0, 0));
  EXPECT_TRUE(feed.isTransparent());
  EXPECT_EQ(feed.getLinePattern(), 65535);
  EXPECT_EQ(feed.getPenSize(), 4);
  EXPECT_EQ(feed.getDotsMode(), LineExtFeed::DOTS);
  EXPECT_EQ(feed.getLabelMode(), LineExtFeed::LABEL_MIDDLE);
  EXPECT_EQ(feed.getLineColor().getColor3f(), Vector3f(0, 0, 0.7f));
  feed.addLabel("a");
  EXPECT_EQ(feed.getNumOfLabels(), 1);
  EXPECT_EQ(feed.getLabel(0), "a");
  // An index past the last label gives an empty string instead of failing.
  EXPECT_EQ(feed.getLabel(1), "");
}

TEST_F(LineExtFeedTest, Pattern65535IsSolidAnd0x00ffIsStippledWithFactorTwo) {
  draw(Vector3f(0, 0, 0), Vector3f(1, 0, 0), &camera);
  // 65535 has all sixteen bits set, so the line has no gaps and stippling is never switched on.
  EXPECT_FALSE(driver.has("state 1 1073741824"));
  EXPECT_TRUE(driver.has("state 1 2147483648"));
  driver.calls.clear();
  pattern = 0x00ff;
  draw(Vector3f(0, 0, 0), Vector3f(1, 0, 0), &camera);
  const auto on = std::find(driver.calls.begin(), driver.calls.end(), "state 1 1073741824");
  ASSERT_NE(on, driver.calls.end());
  // The record holds the factor first and then the pattern, 0x00ff = 255.
  EXPECT_TRUE(driver.has("pattern 2 255"));
  // Always drawn over the scene, and the depth test restored afterwards.
  EXPECT_TRUE(driver.has("state 4 8192"));
  EXPECT_EQ(driver.calls.back(), "end3D");
  EXPECT_TRUE(driver.has("state 4 128"));
}

TEST_F(LineExtFeedTest, DotsAreDrawnWithThePenSizeAndTheLineOnePixelWide) {
  draw(Vector3f(0, 0, 0), Vector3f(1, 0, 0), &camera);
  const std::vector<std::string> widths = [&] {
    std::vector<std::string> w;
    for (const std::string& c : driver.calls)
      if (c.rfind("width", 0) == 0) w.push_back(c);
    return w;
  }();
  // The line comes first at width 1, then the dots at the pen size of 4, and then the width goes
  // back to 1 so that later drawing is not affected.
  EXPECT_EQ(widths, (std::vector<std::string>{"width 1", "width 4", "width 1"}));
  EXPECT_TRUE(driver.has("prim 2 2 2"));
  EXPECT_TRUE(driver.has("prim 1 2 2"));
}

TEST_F(LineExtFeedTest, ArrowheadsAreThreeMillimetresLongAndPointOutwards) {
  dotsMode = LineExtFeed::ARROWS;
  const Vector3f a(-2, 0, 0);
  const Vector3f b(2, 0, 0);
  draw(a, b, &camera);
  EXPECT_TRUE(driver.has("width 4"));
  ASSERT_EQ(driver.drawn.size(), 2u);
  // Entry 0 is the line itself. The heads are two triangles of three vertices, each with its tip
  // in the middle, at 1 and 4.
  const std::vector<Vector3f>& heads = driver.drawn[1];
  ASSERT_EQ(heads.size(), 6u);
  const Vector2s e = camera.world2window(b);
  const Vector2s s = camera.world2window(a);
  // 800 pixels over 400 mm: 3 mm are 6 pixels; the tips sit on the ends.
  EXPECT_EQ(heads[1], Vector3f(e.x(), 600 - e.y(), 0));
  EXPECT_EQ(heads[4], Vector3f(s.x(), 600 - s.y(), 0));
  EXPECT_FLOAT_EQ(heads[1].x() - heads[0].x(), 6.0f);
  EXPECT_FLOAT_EQ(std::abs(heads[0].y() - heads[2].y()), 4.0f);
  // The base of the left head lies to the right of its tip, and the right head is the other way
  // round, so both point away from the line.
  EXPECT_FLOAT_EQ(heads[3].x() - heads[4].x(), 6.0f);
}

TEST_F(LineExtFeedTest, MiddleLabelsKeepTheirAngleWhateverTheLinesDirection) {
  labels.push_back("10.0");
  draw(Vector3f(-2, -1, 0), Vector3f(2, 1, 0), &camera);
  draw(Vector3f(2, 1, 0), Vector3f(-2, -1, 0), &camera);
  ASSERT_EQ(driver.printed.size(), 2u);
  // Swapping the ends reverses the line but must not turn the text upside down.
  EXPECT_FLOAT_EQ(driver.printed[0].angle, driver.printed[1].angle);
  EXPECT_NE(driver.printed[0].angle, 0.0f);
  EXPECT_FLOAT_EQ(driver.printed[0].scale, 1.2f);
}

TEST_F(LineExtFeedTest, EndLabelsStackAroundTheEndOnTheOuterSide) {
  labelMode = LineExtFeed::LABEL_END;
  for (const char* text : {"a", "b", "c"}) labels.push_back(text);
  const Vector3f left(-2, 0, 0);
  const Vector3f right(2, 0, 0);
  draw(left, right, &camera);
  const Vector2s end = camera.world2window(right);
  ASSERT_EQ(driver.printed.size(), 3u);
  // Three labels of 12 pixels make a stack of 36 centred on the end: the first starts at 36 / 2 =
  // 18, and each next one is 12 pixels higher on the window, at 6 and -6.
  const float ys[] = {18.0f, 6.0f, -6.0f};
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(driver.printed[i].y, end.y() + ys[i]);
    EXPECT_FLOAT_EQ(driver.printed[i].x, end.x() + 6.0f);
  }
  driver.printed.clear();
  draw(right, left, &camera);
  const Vector2s leftEnd = camera.world2window(left);
  // On the left the text has to end 6 pixels before the point, so its own width of 10 is taken off
  // as well.
  EXPECT_FLOAT_EQ(driver.printed[0].x, leftEnd.x() - (6.0f + 10.0f));
}

TEST_F(LineExtFeedTest, WithoutCameraTheDriverIsRestoredAndNothingDrawn) {
  draw(Vector3f(0, 0, 0), Vector3f(1, 0, 0), nullptr);
  EXPECT_TRUE(driver.drawn.empty());
  EXPECT_EQ(driver.calls.front(), "begin3D");
  EXPECT_EQ(driver.calls.back(), "end3D");
  // The early exit still has to restore the saved state, exactly once.
  EXPECT_EQ(std::count(driver.calls.begin(), driver.calls.end(), "pop"), 1);
  Vector3f a;
  Vector3f b;
  // A null driver must be tolerated; the call only has to return.
  LineExtFeed::immediateDraw(nullptr, a, b, lineColor, dotsColor, dotsMode, pattern, penSize,
                             labels, labelColor, labelMode, &camera);
}

#include "framework/views/ArcFeed.h"

TEST_F(LineExtFeedTest, TheArcIsOneStripWithItsLabelBesideItsMiddle) {
  Vector3f centre(0, 0, 0);
  Vector3f base(2, 0, 0);
  Vector3f axis(0, 0, 1);
  float angle = 90.0f;
  Color arc(0, 0, 0.7f, 1);
  int arcPattern = 0x00ff;
  int pen = 3;
  float scale = 1.0f;
  wxString label = "90";
  Color text(0, 1, 1, 1);
  Vector3f first;
  Vector3f last;
  ArcFeed::immediateDraw(&driver, centre, base, axis, angle, arc, arcPattern, pen, scale, label,
                         text, &first, &last, &camera);
  ASSERT_EQ(driver.drawn.size(), 1u);
  // Either number of points will do, so the next check builds its text from the actual size.
  EXPECT_TRUE(driver.drawn[0].size() == 25u || driver.drawn[0].size() == 26u);
  EXPECT_TRUE(driver.has("prim 4 2 " + std::to_string(driver.drawn[0].size())));
  EXPECT_TRUE(driver.has("width 3"));
  EXPECT_FALSE(driver.has("state 1 1073741824"));  // the pattern is not used
  // The arc starts at the base point (2, 0, 0), and a turn of 90 degrees about z ends at (0, 2,
  // 0).
  EXPECT_NEAR(first.x(), 2.0f, 1e-5f);
  EXPECT_NEAR(last.y(), 2.0f, 1e-5f);
  ASSERT_EQ(driver.printed.size(), 1u);
  // The middle of the arc is at 45 degrees on radius 2, where x and y are both 2 * cos 45° =
  // sqrt(2).
  const Vector2s anchor = camera.world2window(Vector3f(std::sqrt(2.0f), std::sqrt(2.0f), 0));
  EXPECT_NEAR(driver.printed[0].x, anchor.x(), 1.0f);  // right of the centre: starts there
  EXPECT_NEAR(driver.printed[0].y, anchor.y(), 1.0f);
  // Without a camera the arc is drawn without its label.
  driver.printed.clear();
  ArcFeed::immediateDraw(&driver, centre, base, axis, angle, arc, arcPattern, pen, scale, label,
                         text, nullptr, nullptr, nullptr);
  EXPECT_TRUE(driver.printed.empty());
  // The strip of the first call is still in the list, so 2 means one more was drawn. Unlike the
  // line, the arc does not need a camera, nor the two end point outputs.
  EXPECT_EQ(driver.drawn.size(), 2u);
}
