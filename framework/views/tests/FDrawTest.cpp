/*
 * Checks FDraw's overlay drawing twice: with no driver, where calls must simply return, and with a
 * recording driver that keeps the last primitive. The recorded vertices show the conversion from y
 * counted down from the top to y counted up from the bottom.
 */
#include "framework/views/FDraw.h"
#include "framework/views/tests/RecordingGraphicDriver.h"

#include <gtest/gtest.h>

#include <wx/image.h>

#include <vector>

TEST(FDrawTest, WithoutDriverEveryOperationDoesNothing) {
  FDraw draw;
  EXPECT_EQ(draw.getGraphicDriver(), nullptr);
  EXPECT_EQ(draw.getRenderer(), nullptr);
  wxImage image(8, 8);
  draw.drawLine3D(Vector3f(0, 0, 0), Vector3f(1, 1, 1), Vector3f(1, 0, 0));
  draw.drawLine2D(Vector2f(0, 0), Vector2f(10, 0), Vector3f(1, 0, 0));
  draw.drawCircle2D(Vector2f(5, 5), 3.0f, Vector3f(1, 0, 0));
  draw.drawRectangle2D(Vector2f(0, 0), Vector2f(1, 0), Vector2f(1, 1), Vector2f(0, 1),
                       Vector3f(1, 0, 0));
  draw.drawImage(Vector2f(0, 0), &image, true);
  // A null image must be tolerated as well as a missing driver.
  draw.drawImage(Vector2f(0, 0), nullptr, true);
  draw.setDotSize(2.0f);
  draw.drawPointCross(Vector3f(0, 0, 0), Vector3f(1, 0, 0));
  draw.drawPointSquare(Vector3f(0, 0, 0), Vector3f(1, 0, 0));
  draw.drawPointCircle(Vector3f(0, 0, 0), Vector3f(1, 0, 0));
  draw.setCameraView(nullptr);
  EXPECT_EQ(draw.getCameraView(), nullptr);
}

namespace {

// A driver that keeps what the overlay drawing hands it.
class OverlayDriver : public RecordingGraphicDriver {
public:
  int32_t drawPrimitive(PRIMITIVETYPE type, VERTEXTYPE vertex, uint32_t count, void* data) override {
    primitive = type;
    vertexType = vertex;
    const float* values = static_cast<const float*>(data);
    // Each vertex is three floats; they are copied because the caller's buffer need not outlive
    // the call.
    vertices.assign(values, values + 3 * count);
    return 0;
  }
  // The height of 50 is what the expected y values below are flipped against.
  void getRenderingDimensions(uint32_t* width, uint32_t* height) override {
    *width = 100;
    *height = 50;
  }
  PRIMITIVETYPE primitive = PRIMITIVETYPE(0);
  VERTEXTYPE vertexType = VERTEXTYPE(0);
  std::vector<float> vertices;
};

class DriverDraw : public FDraw {
public:
  explicit DriverDraw(GraphicDriver* driver) { m_graphicDriver = driver; }
  // This body runs before the base destructor, which therefore finds no driver; the driver belongs
  // to the test.
  ~DriverDraw() override { m_graphicDriver = nullptr; }
};

}  // namespace

TEST(FDrawTest, ACircleIsThirtyThreePointsClosingOnTheFirst) {
  OverlayDriver driver;
  DriverDraw draw(&driver);
  draw.drawCircle2D(Vector2f(50, 20), 10.0f, Vector3f(1, 1, 1));
  EXPECT_EQ(driver.primitive, PRIM_LINESTRIP);
  // There are 32 segments, and the first point is repeated to close the strip.
  ASSERT_EQ(driver.vertices.size(), 33u * 3);
  EXPECT_FLOAT_EQ(driver.vertices[0], 60.0f);
  // The circle starts at angle 0: x is 50 + 10, and y is flipped from 20 to 50 - 20 = 30.
  EXPECT_FLOAT_EQ(driver.vertices[1], 30.0f);
  // The comparison is exact, so the last point must match the first bit for bit in value, without
  // rounding drift.
  EXPECT_EQ(std::vector<float>(driver.vertices.end() - 3, driver.vertices.end()),
            std::vector<float>(driver.vertices.begin(), driver.vertices.begin() + 3));
}

TEST(FDrawTest, ALineAlongTheTopEdgeLandsAtTheFullHeight) {
  OverlayDriver driver;
  DriverDraw draw(&driver);
  draw.drawLine2D(Vector2f(0, 0), Vector2f(10, 0), Vector3f(1, 0, 0));
  EXPECT_EQ(driver.primitive, PRIM_LINES);
  // Flipping y = 0 gives 50 - 0 = 50, the full height and not 49.
  EXPECT_EQ(driver.vertices, (std::vector<float>{0, 50, 0, 10, 50, 0}));
}
