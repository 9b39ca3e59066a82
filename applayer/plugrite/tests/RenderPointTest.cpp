/*
 * Checks how point markers are drawn by comparing complete, ordered logs of text lines. One log
 * comes from a driver that records the states and primitives sent to it, the other from a renderer
 * that takes the place of the built-in one and draws nothing. The installed renderer is shared
 * state, so a test that replaces it passes null to setObject before its own local renderer goes
 * out of scope.
 */
#include "framework/views/tests/RecordingGraphicDriver.h"
#include "gldriver/RenderRecords.h"
#include "applayer/plugrite/VxRenderPointFct.h"
#include "applayer/plugrite/VxRenderSettings.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Also writes down the point size handed over and each point drawn with its colour.
class PointRecordingDriver : public RecordingGraphicDriver {
public:
  // The size command is written as text only when it carries data; other states go to the base
  // recorder. Both use the same list, so the log keeps the order of the calls.
  int32_t setRenderState(RENDERSTATE type, uint32_t command, void* data) override {
    if (type == RS_MODE && command == 0x20 && data) {
      std::ostringstream line;
      line << "size " << static_cast<RenderModeRecord*>(data)->lineWidth;
      calls.push_back(line.str());
      return 0;
    }
    return RecordingGraphicDriver::setRenderState(type, command, data);
  }
  int32_t drawPrimitive(PRIMITIVETYPE primitive, VERTEXTYPE vertex, uint32_t count,
                        void* data) override {
    std::ostringstream line;
    line << "draw " << int(primitive) << ' ' << int(vertex) << ' ' << count;
    const float* v = static_cast<const float*>(data);
    // Six floats are read per vertex, colour first and then position: red at (1, 2, 3) gives "1 0
    // 0 1 2 3". With a count of 0 the loop does not run, so the data pointer is not read.
    for (uint32_t i = 0; i < 6 * count; ++i) line << ' ' << v[i];
    calls.push_back(line.str());
    return 0;
  }
};

// Counts what reaches it, to show the static entry points go through the installed renderer.
class CountingPointRenderer : public VxRenderPointFct {
public:
  void beginPoints(GraphicDriver*) override { log.push_back("begin"); }
  void endPoints(GraphicDriver*) override { log.push_back("end"); }
  void renderPoint(GraphicDriver*, int type, const Color* colour, const PointInput* input) override {
    // Absent arguments leave their part out, so the text shows whether a colour and an input
    // arrived. The x coordinate is cut to an int, hence the whole numbers in the tests.
    log.push_back("point " + std::to_string(type) + (colour ? " coloured" : "") +
                  (input ? " at " + std::to_string(int(input->position.x())) : ""));
  }
  std::vector<std::string> log;
};

// Uses the same default stream formatting as drawPrimitive above, so equal floats give equal text.
std::string colourText(const Color& c) {
  std::ostringstream text;
  text << c.color.x() << ' ' << c.color.y() << ' ' << c.color.z();
  return text.str();
}

}  // namespace

// Each type draws one point primitive of its size and shape (smoothing on for round markers),
// lighting off inside a saved state; no colour given means the type's default colour.
TEST(RenderPointTest, TypesDrawTheirMarker) {
  const Color param = VxRenderSettings::getParamColor();
  const Color point = VxRenderSettings::getPointColor();
  std::ostringstream dot;
  // The dot size and default colours are asked from the settings, so the expected text follows
  // them; the sizes 7, 6 and 4 are fixed per type.
  dot << "size " << VxRenderSettings::getDotSize();
  struct Case {
    int type;
    const Color* colour;
    std::string size;
    uint32_t shape;
    std::string rgb;
  } cases[] = {
      {VxRenderPointFct::e_control, nullptr, "size 7", 0x2000, colourText(param)},
      {VxRenderPointFct::e_handle, nullptr, "size 6", 0x1000, colourText(param)},
      {VxRenderPointFct::e_handle, &VxRenderPointFct::RP_F_RED, "size 6", 0x1000, "1 0 0"},
      {VxRenderPointFct::e_tangentMark, nullptr, "size 4", 0x1000, colourText(point)},
      {VxRenderPointFct::e_dot, nullptr, dot.str(), 0x2000, colourText(point)},
      // Unknown types draw as curve points.
      {-1, nullptr, dot.str(), 0x2000, colourText(point)},
      {VxRenderPointFct::e_numTypes, nullptr, dot.str(), 0x2000, colourText(point)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    PointRecordingDriver driver;
    VxRenderPointFct::renderOnePoint(&driver, c.type, c.colour,
                                     VxRenderPointFct::PointInput(Vector3f(1, 2, 3)));
    // Comparing the whole list also catches an extra, missing or misplaced call. The shape is
    // printed in decimal: 0x2000 gives "state 1 8192".
    const std::vector<std::string> expected = {
        "push " + std::to_string(RS_MODE | RS_LIGHT),
        "state 64 2",
        c.size,
        "state 1 " + std::to_string(c.shape),
        "draw 1 11 1 " + c.rgb + " 1 2 3",
        // The vertex and colour arrays disabled again: they pointed at the renderer's stack.
        "draw " + std::to_string(PRIM_DISABLEDATA) + " " + std::to_string(VERTEX_POSITION) + " 0",
        "draw " + std::to_string(PRIM_DISABLEDATA) + " " + std::to_string(VERTEX_FLOATCOLOR) + " 0",
        "pop"};
    EXPECT_EQ(driver.calls, expected);
  }
}

TEST(RenderPointTest, NoDriverDrawsNothing) {
  CountingPointRenderer counting;
  VxRenderPointFct::setObject(&counting);
  VxRenderPointFct::renderOnePoint(nullptr, 4, nullptr, VxRenderPointFct::PointInput());
  // The built-in renderer must be back before getObject below, which would otherwise return the
  // counting one.
  VxRenderPointFct::setObject(nullptr);
  EXPECT_TRUE(counting.log.empty());
  VxRenderPointFct* builtIn = VxRenderPointFct::getObject();
  builtIn->beginPoints(nullptr);
  builtIn->renderPoint(nullptr, 4, nullptr, nullptr);
  builtIn->endPoints(nullptr);
  // With a driver but no input the log must stay empty: not even the state push may happen.
  PointRecordingDriver driver;
  builtIn->renderPoint(&driver, 4, nullptr, nullptr);
  EXPECT_TRUE(driver.calls.empty());
}

// A series goes through the renderer that getObject gives; null puts the built-in one back.
TEST(RenderPointTest, InstalledRendererDrawsSeries) {
  CountingPointRenderer counting;
  // Taken before the replacement, so that the end of the test can show null brings back this same
  // object.
  VxRenderPointFct* builtIn = VxRenderPointFct::getObject();
  VxRenderPointFct::setObject(&counting);
  EXPECT_EQ(VxRenderPointFct::getObject(), &counting);
  PointRecordingDriver driver;
  VxRenderPointImpl::sStartRenderPoints(&driver);
  VxRenderPointImpl::sRenderPoint(&driver, 8, &VxRenderPointFct::RP_F_RED, Vector3f(5, 0, 0));
  VxRenderPointImpl::sRenderPoint(&driver, 4, nullptr, Vector3f(6, 0, 0));
  VxRenderPointImpl::sEndRenderPoints(&driver);
  // A single point brings its own begin and end, and the type number 19 reaches the renderer
  // unchanged.
  VxRenderPointFct::renderOnePoint(&driver, 19, nullptr, VxRenderPointFct::PointInput(Vector3f(7, 0, 0)));
  VxRenderPointFct::setObject(nullptr);
  EXPECT_EQ(VxRenderPointFct::getObject(), builtIn);
  const std::vector<std::string> expected = {"begin", "point 8 coloured at 5", "point 4 at 6", "end",
                                             "begin", "point 19 at 7", "end"};
  EXPECT_EQ(counting.log, expected);
  // The counting renderer ignores the driver, so any call recorded here would come from the static
  // entry points themselves.
  EXPECT_TRUE(driver.calls.empty());
}
