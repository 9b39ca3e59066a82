// The vector drawer: what each display type shows, on top of the scene, and the state it leaves.

#include "plugins/RenderPlug/tests/gui/RenderFixture.h"

#include "applayer/plugrite/VxParam.h"
#include "plugins/RenderPlug/VxRenderObjectVectorOGL.h"

namespace {

// Pairs a vector parameter with the object that draws it. The object is given the address of
// param, so param is declared first: it is constructed before the object and destroyed after it.
struct Vector {
  VxVectorParam param;
  VxRenderObjectVectorOGL object;

  Vector(int32_t type, const Vector3f& start, const Vector3f& end) {
    param.setDisplayType(type);
    param.setStartPoint(start);
    param.setEndPoint(end);
    object.setParam(&param);
  }
};

}  // namespace

TEST_F(RenderTest, VectorDisplayTypesDrawTheirSegmentAndDots) {
  struct Case {
    int32_t type;
    bool segment, startDot, endDot;
  };
  // Types 4 and 8 look alike here because the view is empty; type 8 gets its own test against
  // geometry in front. The unlisted kinds 9 and -1 are expected to draw nothing.
  const Case cases[] = {{0, false, true, true},  {1, false, true, false}, {2, false, false, true},
                        {3, false, false, false}, {4, true, true, true},   {5, false, false, false},
                        {6, false, false, false}, {7, false, false, false}, {8, true, true, true},
                        {9, false, false, false}, {-1, false, false, false}};
  for (const Case& c : cases) {
    clearView();
    // White is the current colour, so the pure green expected of the segment below can only be a
    // colour the drawer sets itself.
    glColor4f(1, 1, 1, 1);
    Vector vector(c.type, Vector3f(0, 0, 0), Vector3f(1, 0, 0));
    vector.object.draw(&driver(), nullptr);
    const auto view = readView();
    // Beside the ends, only a 5-pixel dot reaches.
    EXPECT_EQ(isLit(view, 32, 16), c.segment) << c.type;
    // One unit is 32 pixels: the ends land at x = 16 and x = 48. The segment stops there, so x =
    // 14 and x = 50 are lit by a dot alone.
    EXPECT_EQ(isLit(view, 14, 16), c.startDot) << c.type;
    EXPECT_EQ(isLit(view, 50, 16), c.endDot) << c.type;
    EXPECT_EQ(isLit(view, 16, 18), c.startDot) << c.type;
    if (c.segment) {
      const auto p = pixel(view, 32, 16);
      EXPECT_EQ(p[0], 0);
      EXPECT_EQ(p[1], 255);
      EXPECT_EQ(p[2], 0);
    }
    // Checked for the types that draw nothing as well: the driver is remembered whatever the
    // display type.
    EXPECT_EQ(vector.object.getDriver(), &driver());
  }
}

TEST_F(RenderTest, VectorTypeTwoDrawsOneFivePixelDotAtTheEnd) {
  glColor4f(1, 1, 1, 1);
  Vector vector(2, Vector3f(0, 0, 0), Vector3f(1, 1, 0));
  vector.object.draw(&driver(), nullptr);
  const auto view = readView();
  // The end (1, 1, 0) lands on pixel (48, 48), and a square dot covers 46 to 50 both ways, 5 x 5 =
  // 25. Together with the loop, the count proves that no other pixel is lit.
  EXPECT_EQ(countLit(view), 25);
  for (int y = 46; y <= 50; ++y)
    for (int x = 46; x <= 50; ++x) EXPECT_TRUE(isLit(view, x, y)) << x << "," << y;
}

TEST_F(RenderTest, VectorTypeThreeDrawsNothingAndResetsWidthsAndDepth) {
  // Values other than the defaults, so that the resets show. Width, point size and depth function
  // go to fixed values, not back to what the caller had set.
  glLineWidth(3.0f);
  glPointSize(4.0f);
  glDepthFunc(GL_GEQUAL);
  glEnable(GL_LIGHTING);
  Vector vector(3, Vector3f(0, 0, 0), Vector3f(1, 1, 0));
  vector.object.draw(&driver(), nullptr);
  EXPECT_EQ(countLit(readView()), 0);
  EXPECT_EQ(real(GL_LINE_WIDTH), 1.0f);
  EXPECT_EQ(real(GL_POINT_SIZE), 1.0f);
  EXPECT_EQ(integer(GL_DEPTH_FUNC), GL_LESS);
  // The lighting state is saved and restored around the draw.
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
  glDisable(GL_LIGHTING);
}

TEST_F(RenderTest, VectorTypeEightDrawsOverGeometryInFront) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  drawBlueQuadInFront();
  Vector vector(8, Vector3f(0, 0, 0), Vector3f(1, 1, 0));
  vector.object.draw(&driver(), nullptr);
  const auto view = readView();
  // The middle of the segment, both ends, and two pixels that only the dots reach. Under GL_LESS
  // the quad would hide them all, so green without blue means that the drawer overrides the depth
  // test.
  for (const auto& [x, y] : {std::pair{32, 32}, std::pair{16, 16}, std::pair{48, 48},
                             std::pair{14, 16}, std::pair{50, 48}}) {
    const auto p = pixel(view, x, y);
    EXPECT_EQ(p[1], 255) << x << "," << y;
    EXPECT_EQ(p[2], 0) << x << "," << y;
  }
  // Off the diagonal the quad stays blue.
  EXPECT_EQ(pixel(view, 10, 40)[2], 255);
  glDisable(GL_DEPTH_TEST);
}

// Without a driver or a vector parameter, draw returns before it touches any state. That differs
// from type 3, which draws nothing either but still resets the point size and depth function.
TEST_F(RenderTest, VectorWithoutDriverOrParameterChangesNothing) {
  glPointSize(4.0f);
  glDepthFunc(GL_GEQUAL);
  Vector vector(8, Vector3f(0, 0, 0), Vector3f(1, 1, 0));
  vector.object.draw(nullptr, nullptr);
  VxRenderObjectVectorOGL noParam;
  noParam.draw(&driver(), nullptr);
  // A parameter of another kind is no vector.
  VxParam other;
  noParam.setParam(&other);
  noParam.draw(&driver(), nullptr);
  noParam.paramChanged(nullptr, 12345);
  EXPECT_EQ(countLit(readView()), 0);
  EXPECT_EQ(real(GL_POINT_SIZE), 4.0f);
  EXPECT_EQ(integer(GL_DEPTH_FUNC), GL_GEQUAL);
  glPointSize(1.0f);
  glDepthFunc(GL_LESS);
}
